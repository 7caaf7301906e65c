// The program set up on a Firebird server that holds nothing yet: the first start says so, offers
// to create the settings database and a first company database there, and works on them.
#include "ServerStart.h"

#include "../appframe/CentreTestSupport.h"
#include "Artifacts.h"
#include "TestEnvironment.h"

#include "DemoDatabases.h"
#include "Host.h"
#include "MainWindow.h"

#include "appframe/ac_AppCentre.h"

#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "fb/UpdateArchive.h"
#include "zip/Zip.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

using namespace kis::test;

namespace {

// Answers the question about the missing settings database, after a look at it.
void AnswerSetUp(QWidget* question, const QString& answer, QString& text)
{
    text = question->findChild<QLabel*>(QStringLiteral("Message"))->text();
    SaveArtifact(*question, QStringLiteral("server-setup-question.png"));
    auto* button = question->findChild<QAbstractButton*>(answer);
    ASSERT_NE(button, nullptr) << answer.toStdString();
    button->click();
}

// The server as a new firm gets it: no database of the program.
void EmptyServer()
{
    FirebirdServer& server = FirebirdServer::Shared();
    for (const char* name : {"Settings", "Demo"}) {
        kis::fb::Attachment database;
        try {
            database.Attach(server.Params(QLatin1String(name)));
        } catch (const kis::fb::Error& error) {
            ASSERT_TRUE(error.IsMissingDatabase()) << error.Text().toStdString();
            continue;
        }
        database.Drop();
    }
}

kestrovan::ServerLogin Administrator()
{
    const FirebirdServer& server = FirebirdServer::Shared();
    return {server.Host(), server.Port(), QStringLiteral("SYSDBA"), server.AdminPassword()};
}

// The texts of the first column of every row of a select on a database of the server.
QStringList Rows(const QString& database, const QString& sql)
{
    kis::fb::Attachment attachment;
    attachment.Attach(FirebirdServer::Shared().Params(database));
    kis::fb::Transaction transaction(attachment);
    transaction.Start();
    kis::fb::Statement select(attachment, transaction, sql);
    select.Execute();
    QStringList rows;
    while (select.Fetch())
        rows << select.Value(0).AsString();
    return rows;
}

// A new installation whose company database holds only what the set-up writes into it, so that
// the set-ups cut short are quick: the settings database's scripts of the build, a company database
// of persons, and sample data of two persons.
class SmallInstallation
{
public:
    SmallInstallation()
    {
        const QString settings[] = {kis::fb::UpdateArchive::StructureScript(kis::fb::DatabaseKind::Settings),
                                    kis::fb::UpdateArchive::DataScript(kis::fb::DatabaseKind::Settings),
                                    kis::fb::UpdateArchive::BlobFile(kis::fb::DatabaseKind::Settings)};
        const kis::zip::Reader build(UpdateArchivePath());
        kis::zip::Writer archive(Setup().UpdateArchive);
        for (qsizetype i = 0; i < build.Entries().size(); ++i)
            if (std::any_of(std::begin(settings), std::end(settings),
                            [&](const QString& file) { return build.Entries()[i].endsWith(u'/' + file); }))
                archive.Add(build.Entries()[i], build.Read(i));
        // The persons in the first version, nothing in later ones.
        QByteArray persons =
            "CREATE SEQUENCE G_GLO_OSOBY;\n"
            "CREATE TABLE GLO_OSOBY (ID INTEGER NOT NULL PRIMARY KEY, PRIJMENI VARCHAR(60),\n"
            "    JMENO VARCHAR(60), USER_NAME VARCHAR(31));\n";
        const kis::fb::UpdateArchive versions(UpdateArchivePath());
        for (const QString& folder : versions.VersionFolders()) {
            archive.Add(folder + u'/' + kis::fb::UpdateArchive::StructureScript(kis::fb::DatabaseKind::Base),
                        std::exchange(persons, {}));
            archive.Add(folder + u'/' + kis::fb::UpdateArchive::DataScript(kis::fb::DatabaseKind::Base), {});
            archive.Add(folder + u'/' + kis::fb::UpdateArchive::BlobFile(kis::fb::DatabaseKind::Base), {});
        }
        archive.Close();
        QFile sample(Setup().SampleData);
        EXPECT_TRUE(sample.open(QIODevice::WriteOnly));
        sample.write("INSERT INTO GLO_OSOBY (ID, PRIJMENI) VALUES (NEXT VALUE FOR G_GLO_OSOBY, 'Malá');\n"
                     "INSERT INTO GLO_OSOBY (ID, PRIJMENI) VALUES (NEXT VALUE FOR G_GLO_OSOBY, 'Horák');\n");
    }

    kestrovan::DemoSetup Setup() const
    {
        return {{},
                m_folder.filePath(QStringLiteral("UpdateScripts.zip")),
                m_folder.filePath(QStringLiteral("DemoData.sql")),
                {}};
    }

    // Runs the set-up in a child program until it announces the step, then kills it there.
    void KillSetUpAt(const QString& step) const
    {
        const kestrovan::ServerLogin login = Administrator();
        const KilledChild child =
            KillWhenStopped(QStringLiteral(KIS_SERVER_SETUP_CHILD),
                            {ProgramDir(), Setup().UpdateArchive, Setup().SampleData, login.Server,
                             QString::number(login.Port), login.User, login.Password, step});
        ASSERT_TRUE(child.Stopped) << child.Output.toStdString();
    }

private:
    QTemporaryDir m_folder;
};

} // namespace

// A set-up cut short is found unfinished by the next start, which finishes it: one company
// database "Demo" with the administrator and the sample data once, registered once. Cut short
// after the company database was made (with a settings database cut short in its build as well),
// after it was filled, and before it was registered in a whole settings database.
TEST(ServerSetup, ASetUpCutShortIsFinishedByTheNextStart)
{
    const SmallInstallation installation;
    const struct
    {
        const char* Step;
        bool PartialSettings;
    } cases[] = {{"Zapisuji ukázková data..", true},
                 {"Vytvářím databázi nastavení..", false},
                 {"Registruji databázi firmy..", false}};
    for (const auto& cut : cases) {
        SCOPED_TRACE(cut.Step);
        EmptyServer();
        installation.KillSetUpAt(QString::fromUtf8(cut.Step));
        if (cut.PartialSettings)
            kis::fb::Attachment().Create(FirebirdServer::Shared().Params(QStringLiteral("Settings")));
        EXPECT_NE(kestrovan::ServerDatabasesState(Administrator(), QStringLiteral("Settings")),
                  kestrovan::TServerDatabases::Ready);
        kestrovan::CreateServerDemoDatabases(installation.Setup(), Administrator(),
                                             QStringLiteral("Settings"));
        EXPECT_EQ(kestrovan::ServerDatabasesState(Administrator(), QStringLiteral("Settings")),
                  kestrovan::TServerDatabases::Ready);
        EXPECT_EQ(Rows(QStringLiteral("Settings"),
                       QStringLiteral("SELECT NAME FROM PCOMPANY_DATABASE_READ(NULL, NULL)")),
                  QStringList{QStringLiteral("Demo")});
        EXPECT_EQ(Rows(QStringLiteral("Demo"), QStringLiteral("SELECT PRIJMENI FROM GLO_OSOBY ORDER BY ID")),
                  (QStringList{QStringLiteral("Správce"), QStringLiteral("Malá"), QStringLiteral("Horák")}));
    }
}

TEST(ServerSetup, TheFirstStartOnAnEmptyServerCreatesTheDatabasesThere)
{
    EmptyServer();
    FirebirdServer& server = FirebirdServer::Shared();
    const ServerStart start(server);
    const ShownErrors shown;
    const QString password = server.AdminPassword();
    QString asked;
    {
        kestrovan::TKestrovanHost host({ProgramDir(), start.DataFolder(), start.IniFile()});
        // Declined first: nothing is made and the login comes back.
        WhenModal([&](QWidget* login) {
            LogIn(login, QStringLiteral("SYSDBA"), password);
            WhenModal([&](QWidget* question) {
                AnswerSetUp(question, QStringLiteral("No"), asked);
                WhenModal([&](QWidget* again) {
                    EXPECT_FALSE(QFileInfo::exists(QDir(server.DataDir()).filePath(QStringLiteral("Demo"))));
                    LogIn(again, QStringLiteral("SYSDBA"), password);
                    WhenModal(
                        [&](QWidget* question) { AnswerSetUp(question, QStringLiteral("Yes"), asked); });
                });
            });
        });
        ASSERT_TRUE(host.Start()) << shown.texts.join(u'\n').toStdString();
        EXPECT_EQ(asked, QStringLiteral("Na serveru %1/%2 není databáze nastavení \"Settings\".\n"
                                        "Chcete na něm vytvořit databázi nastavení a první databázi firmy "
                                        "(ukázkovou firmu s ukázkovými daty)? Jejich vlastníkem a správcem "
                                        "firmy bude uživatel SYSDBA.")
                             .arg(server.Host())
                             .arg(server.Port()));
        TacAppCentre* centre = host.Centre();
        EXPECT_TRUE(centre->Connected());
        EXPECT_EQ(centre->NameBaseDatabase(), QStringLiteral("Demo"));
        EXPECT_EQ(centre->UserFullName(), QStringLiteral("Správce Jan"));
        EXPECT_EQ(host.MainWindow()->windowTitle(), QStringLiteral("Kestrovan IS - Demo"));
        for (const char* file : {"Settings.fdb", "Demo"})
            EXPECT_TRUE(QFileInfo::exists(QDir(server.DataDir()).filePath(QLatin1String(file)))) << file;
        // Nothing was made on this computer.
        EXPECT_FALSE(QFileInfo::exists(QDir(start.DataFolder()).filePath(QStringLiteral("Settings.fdb"))));
        host.MainWindow()->close();
    }
    // The next start finds the databases and only logs in.
    kestrovan::TKestrovanHost again({ProgramDir(), start.DataFolder(), start.IniFile()});
    WhenLoginAsks(QStringLiteral("SYSDBA"), password);
    ASSERT_TRUE(again.Start()) << shown.texts.join(u'\n').toStdString();
    EXPECT_TRUE(again.Centre()->Connected());
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
    again.MainWindow()->close();
}
