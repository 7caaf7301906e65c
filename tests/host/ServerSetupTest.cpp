// The program set up on a Firebird server that holds nothing yet: the first start says so, offers
// to create the settings database and a first company database there, and works on them.
#include "ServerStart.h"
#include "WizardDriver.h"

#include "../appframe/CentreTestSupport.h"
#include "Artifacts.h"
#include "TestEnvironment.h"

#include "Host.h"
#include "MainWindow.h"
#include "NewInstallation.h"

#include "appframe/centre/ac_AppCentre.h"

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
    for (const char* name : {"Settings", "db"}) {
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

// A new installation whose settings database is made by the scripts of the build alone, so that the
// set-ups cut short are quick.
class SmallInstallation
{
public:
    SmallInstallation()
    {
        const QString settings[] = {kis::fb::UpdateArchive::StructureScript(kis::fb::DatabaseKind::Settings),
                                    kis::fb::UpdateArchive::DataScript(kis::fb::DatabaseKind::Settings),
                                    kis::fb::UpdateArchive::BlobFile(kis::fb::DatabaseKind::Settings)};
        const kis::zip::Reader build(UpdateArchivePath());
        kis::zip::Writer archive(Archive());
        for (qsizetype i = 0; i < build.Entries().size(); ++i)
            if (std::any_of(std::begin(settings), std::end(settings),
                            [&](const QString& file) { return build.Entries()[i].endsWith(u'/' + file); }))
                archive.Add(build.Entries()[i], build.Read(i));
        archive.Close();
    }

    QString Archive() const { return m_folder.filePath(QStringLiteral("UpdateScripts.zip")); }

    // Runs the set-up in a child program until it announces the step, then kills it there.
    void KillSetUpAt(const QString& step) const
    {
        const kestrovan::ServerLogin login = Administrator();
        const KilledChild child =
            KillWhenStopped(QStringLiteral(KIS_SERVER_SETUP_CHILD),
                            {ProgramDir(), Archive(), login.Server, QString::number(login.Port), login.User,
                             login.Password, step});
        ASSERT_TRUE(child.Stopped) << child.Output.toStdString();
    }

private:
    QTemporaryDir m_folder;
};

} // namespace

// A set-up cut short is found unfinished by the next start, which makes the settings database anew:
// cut short before the database was made and after it was made empty.
TEST(ServerSetup, ASettingsDatabaseCutShortIsMadeAnewByTheNextStart)
{
    const SmallInstallation installation;
    const struct
    {
        const char* Step;
        kestrovan::TServerDatabases Found;
    } cases[] = {
        {"Vytvářím databázi nastavení..", kestrovan::TServerDatabases::SettingsMissing},
        {"Zapisuji verzi 1_0_0 databáze nastavení..", kestrovan::TServerDatabases::SettingsUnfinished}};
    for (const auto& cut : cases) {
        SCOPED_TRACE(cut.Step);
        EmptyServer();
        installation.KillSetUpAt(QString::fromUtf8(cut.Step));
        EXPECT_EQ(kestrovan::ServerDatabasesState(Administrator(), QStringLiteral("Settings")), cut.Found);
        kestrovan::CreateServerSettingsDatabase(installation.Archive(), Administrator(),
                                                QStringLiteral("Settings"));
        EXPECT_EQ(kestrovan::ServerDatabasesState(Administrator(), QStringLiteral("Settings")),
                  kestrovan::TServerDatabases::Ready);
        EXPECT_EQ(Rows(QStringLiteral("Settings"), QStringLiteral("SELECT COUNT(*) FROM P_DB_VERSION_READ")),
                  QStringList{QStringLiteral("1")});
    }
}

// The first start on a server that holds nothing: declined, nothing is made; accepted, the settings
// database is made there and the configuration wizard makes the first company with its database,
// demonstration data being its first choice. The next start only logs in.
TEST(ServerSetup, TheFirstStartOnAnEmptyServerMakesTheSettingsDatabaseAndRunsTheWizard)
{
    EmptyServer();
    FirebirdServer& server = FirebirdServer::Shared();
    const ServerStart start(server);
    const ShownErrors shown;
    const QString password = server.AdminPassword();
    QString asked;
    QStringList wizardPages;
    {
        kestrovan::TKestrovanHost host({ProgramDir(), start.DataFolder(), start.IniFile()});
        // Declined first: nothing is made and the login comes back.
        WhenModal([&](QWidget* login) {
            LogIn(login, QStringLiteral("SYSDBA"), password);
            WhenModal([&](QWidget* question) {
                AnswerSetUp(question, QStringLiteral("No"), asked);
                WhenModal([&](QWidget* again) {
                    EXPECT_FALSE(
                        QFileInfo::exists(QDir(server.DataDir()).filePath(QStringLiteral("Settings.fdb"))));
                    LogIn(again, QStringLiteral("SYSDBA"), password);
                    WhenModal([&](QWidget* question) {
                        AnswerSetUp(question, QStringLiteral("Yes"), asked);
                        WhenModal(
                            [&](QWidget* wizard) { wizardPages = FinishWizardWithItsProposals(wizard); });
                    });
                });
            });
        });
        ASSERT_TRUE(host.Start()) << shown.texts.join(u'\n').toStdString();
        EXPECT_EQ(asked,
                  QStringLiteral("Na serveru %1/%2 není databáze nastavení \"Settings\".\n"
                                 "Chcete na něm vytvořit databázi nastavení? Jejím vlastníkem a správcem "
                                 "programu bude uživatel SYSDBA. První databázi firmy pak založí průvodce "
                                 "nastavením.")
                      .arg(server.Host())
                      .arg(server.Port()));
        EXPECT_EQ(wizardPages,
                  (QStringList{"tsWelcome", "tsCompany", "tsDatabase", "tsDemoData", "tsFinish"}));
        TacAppCentre* centre = host.Centre();
        EXPECT_TRUE(centre->Connected());
        EXPECT_EQ(centre->NameBaseDatabase(), QStringLiteral("db"));
        EXPECT_EQ(centre->UserFullName(), QStringLiteral("Správce"));
        EXPECT_EQ(host.MainWindow()->windowTitle(), QStringLiteral("Kestrovan IS - db"));
        for (const char* file : {"Settings.fdb", "db"})
            EXPECT_TRUE(QFileInfo::exists(QDir(server.DataDir()).filePath(QLatin1String(file)))) << file;
        // The demonstration data, and nothing on this computer.
        EXPECT_FALSE(Rows(QStringLiteral("db"), QStringLiteral("SELECT NAZEV FROM GLO_FIRMY")).isEmpty());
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
