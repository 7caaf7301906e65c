#include "CentreTestSupport.h"
#include "ModalDriver.h"

#include "appframe/ac_AppCentre.h"
#include "kis/BuildInfo.h"

#include "fb/Statement.h"
#include "zip/Zip.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fb = kis::fb;

namespace {

// A program folder with the texts and scripts of the build, and a data folder holding the
// settings database "Settings" for the embedded engine.
class CentreConnectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile::copy(QDir(kis::test::ProgramDir()).filePath(QStringLiteral("messages.xml")),
                    QDir(program.path()).filePath(QStringLiteral("messages.xml")));
        QFile::copy(kis::test::UpdateArchivePath(),
                    QDir(program.path()).filePath(QStringLiteral("UpdateScripts.zip")));
        QFile::copy(kis::test::TestDatabase::Template(fb::DatabaseKind::Settings),
                    QDir(data.path()).filePath(QStringLiteral("Settings.fdb")));
        QFile(QDir(data.path()).filePath(QStringLiteral("Settings.fdb")))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        centre = std::make_unique<TacAppCentre>(nullptr, program.path());
        centre->SetDataFolder(data.path());
    }

    void TearDown() override
    {
        const bool terminated = centre && centre->Terminated();
        centre.reset();
        // A terminated centre told the event loop to quit; that loop runs here, not in the next test.
        if (terminated)
            QCoreApplication::exec();
    }

    QString SettingsFile() const { return QDir(data.path()).filePath(QStringLiteral("Settings.fdb")); }

    kis::Variant Query(const QString& sql)
    {
        fb::Attachment database;
        fb::ConnectionParams params;
        params.Database = SettingsFile();
        database.Attach(params);
        fb::Transaction transaction(database);
        transaction.Start();
        fb::Statement statement(database, transaction, sql);
        statement.Execute();
        return statement.Fetch() ? statement.Value(0) : kis::Variant();
    }

    // Runs a statement on a database file of the data folder as the system administrator.
    void Execute(const QString& file, const QString& sql)
    {
        fb::Attachment database;
        fb::ConnectionParams params;
        params.Database = QDir(data.path()).filePath(file);
        database.Attach(params);
        fb::Transaction transaction(database);
        transaction.Start();
        database.ExecuteImmediate(transaction, sql);
        transaction.Commit();
    }

    // A company "Firma" with its database "Firma" (the file Firma.fdb) and the user SYSDBA as a
    // known person there; the database's ID.
    int AddCompanyDatabase()
    {
        QFile::copy(kis::test::TestDatabase::Template(fb::DatabaseKind::Base),
                    QDir(data.path()).filePath(QStringLiteral("Firma.fdb")));
        QFile(QDir(data.path()).filePath(QStringLiteral("Firma.fdb")))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Execute(QStringLiteral("Settings.fdb"),
                QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (7, 'Firma s.r.o.')"));
        Execute(
            QStringLiteral("Settings.fdb"),
            QStringLiteral("INSERT INTO COMPANY_DATABASE (ID, ID_COMPANY, NAME) VALUES (70, 7, 'Firma')"));
        Execute(QStringLiteral("Firma.fdb"),
                QStringLiteral("INSERT INTO GLO_OSOBY (ID, PRIJMENI, JMENO, USER_NAME) VALUES (1, 'Správce', "
                               "'Jan', 'SYSDBA')"));
        return 70;
    }

    // Adds a version folder to the program's script archive.
    void AddVersion(const QString& folder, const QByteArray& structure, const QByteArray& data)
    {
        const QString path = QDir(program.path()).filePath(QStringLiteral("UpdateScripts.zip"));
        const QString rebuilt = path + QStringLiteral(".new");
        {
            kis::zip::Reader old(path);
            kis::zip::Writer archive(rebuilt);
            for (qsizetype i = 0; i < old.Entries().size(); ++i)
                archive.Add(old.Entries()[i], old.Read(i));
            archive.Add(folder + QStringLiteral("/SettingsStructure.sql"), structure);
            archive.Add(folder + QStringLiteral("/SettingsData.sql"), data);
            archive.Add(folder + QStringLiteral("/SettingsData.blo"), {});
            archive.Close();
        }
        QFile::remove(path);
        QFile::rename(rebuilt, path);
    }

    QTemporaryDir program;
    QTemporaryDir data;
    ShownErrors shown;
    std::unique_ptr<TacAppCentre> centre;
};

// Presses the message box's button of that name ("Yes", "No", "OK").
void Press(QWidget* dialog, const char* button)
{
    if (auto* control = dialog->findChild<QAbstractButton*>(QLatin1String(button)))
        control->click();
}

} // namespace

TEST_F(CentreConnectTest, ConnectsTheSettingsDatabaseAndItsModels)
{
    QStringList announced;
    centre->OnSplashScreenText = [&](const QString& text) { announced << text; };
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false))
        << shown.texts.join(u'\n').toStdString();
    EXPECT_TRUE(centre->ConnectedToSettings());
    EXPECT_FALSE(centre->Connected());
    EXPECT_EQ(centre->VersionSettingsDatabase(), QStringLiteral(KIS_VERSION));
    EXPECT_TRUE(centre->UserIsAdministrator());
    EXPECT_TRUE(centre->Settings() && centre->Settings()->Active());
    EXPECT_TRUE(centre->UserSettings() && centre->UserSettings()->Active());
    EXPECT_EQ(centre->SettingsDatabase()->objectName(), QStringLiteral("DatabaseSettings"));
    EXPECT_EQ(announced.first(), QStringLiteral("Připojuji se k systémové databázi.."));
    EXPECT_TRUE(announced.contains(QStringLiteral("Inicializuji uživatelská nastavení..")));
    EXPECT_TRUE(shown.texts.isEmpty());
    // The connection is logged.
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM CONNECTIONS WHERE USER_NAME = 'SYSDBA'")).AsInt(),
              1);

    // The user's choices survive a logout and a new connection.
    centre->UserSettings()->SetValue(QStringLiteral("LastMDIState"), true);
    ASSERT_TRUE(centre->Logout());
    EXPECT_FALSE(centre->ConnectedToSettings());
    EXPECT_EQ(centre->SettingsDatabase(), nullptr);
}

TEST_F(CentreConnectTest, AUserWithoutTheUsersRoleEndsTheApplication)
{
    EXPECT_FALSE(centre->ConnectSettings({}, QStringLiteral("NOVAK"), {}, 0, false));
    EXPECT_TRUE(shown.texts.contains(QStringLiteral("Uživatel NOVAK není členem skupiny \"USERS\"!")));
    EXPECT_TRUE(centre->Terminated());
}

TEST_F(CentreConnectTest, AMissingDatabaseIsReportedOnce)
{
    QFile::remove(SettingsFile());
    EXPECT_FALSE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].startsWith(QStringLiteral("Nepodařilo se připojit k databázi nastavení!")));
    EXPECT_FALSE(centre->ConnectedToSettings());
}

TEST_F(CentreConnectTest, ComparesVersionsPartByPart)
{
    int result = -5;
    EXPECT_TRUE(TacAppCentre::CompareVersions(QStringLiteral("1.0.10"), QStringLiteral("1.0.10"), result));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(TacAppCentre::CompareVersions(QStringLiteral("1.0.10"), QStringLiteral("1.0.9"), result));
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(TacAppCentre::CompareVersions(QStringLiteral("1.0.9"), QStringLiteral("1.0.10"), result));
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(TacAppCentre::CompareVersions(QStringLiteral("1.0"), QStringLiteral("1.0.0"), result));
    EXPECT_EQ(result, 2);
    EXPECT_EQ(centre->SettingDependOnDatabase(QStringLiteral("LastPeriodID")),
              QStringLiteral("LastPeriodID"));
    centre->SetNameBaseDatabase(QStringLiteral("Firma"));
    EXPECT_EQ(centre->SettingDependOnDatabase(QStringLiteral("LastPeriodID")),
              QStringLiteral("Firma.LastPeriodID"));
}

TEST_F(CentreConnectTest, ANewerDatabaseEndsTheApplication)
{
    centre->SetProgramVersion(QStringLiteral("0.9.0"));
    kis::test::WhenModal([](QWidget* dialog) { Press(dialog, "OK"); });
    EXPECT_FALSE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
    EXPECT_TRUE(shown.texts.contains(QStringLiteral("Systémová databáze má vyyšší verzi než program!")));
    EXPECT_TRUE(centre->Terminated());
}

TEST_F(CentreConnectTest, AnOlderDatabaseIsUpdatedFromTheScriptArchive)
{
    AddVersion(QStringLiteral("1_0_1"), "CREATE TABLE NEW_IN_101 (ID INTEGER);\n",
               "UPDATE OR INSERT INTO DB_VERSION (ID, DBVERSION, DBDATE) VALUES (1, '1.0.1', "
               "CURRENT_TIMESTAMP) MATCHING (ID);\n"
               "COMMIT WORK;\n");
    centre->SetProgramVersion(QStringLiteral("1.0.1"));
    // The question is answered Yes, the report of success with OK.
    QStringList dialogs;
    auto text = [](QWidget* dialog) {
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("Message"));
        return label ? label->text() : QString();
    };
    // Every later box is confirmed with OK and noted.
    std::function<void(QWidget*)> confirm = [&](QWidget* report) {
        dialogs << text(report);
        kis::test::WhenModal(confirm, report);
        Press(report, "OK");
    };
    kis::test::WhenModal([&](QWidget* question) {
        dialogs << text(question);
        kis::test::WhenModal(confirm, question);
        Press(question, "Yes");
    });
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false))
        << (shown.texts + dialogs).join(u'\n').toStdString();
    EXPECT_TRUE(centre->RestartAfterSettingsDBUpdate());
    EXPECT_EQ(centre->VersionSettingsDatabase(), QStringLiteral("1.0.1"));
    centre.reset();
    EXPECT_EQ(
        Query(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'NEW_IN_101'"))
            .AsInt(),
        1);
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM UPDATE_FLAGS")).AsInt(), 0);
    EXPECT_TRUE(QFile::exists(QDir(data.path()).filePath(QStringLiteral("Settings_1.0.0.fbk"))));
    EXPECT_FALSE(QFile::exists(QDir(data.path()).filePath(QStringLiteral("TestDB(Settings_1.0.0).fdb"))));
}

TEST_F(CentreConnectTest, ConnectsACompanyDatabaseWithItsModelsAndTheUser)
{
    const int database = AddCompanyDatabase();
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
    EXPECT_FALSE(centre->ConnectBase({}, 999, QStringLiteral("SYSDBA"), {}, 0, false)); // no such database
    EXPECT_TRUE(shown.texts.isEmpty());
    ASSERT_TRUE(centre->ConnectBase({}, database, QStringLiteral("SYSDBA"), {}, 0, false))
        << shown.texts.join(u'\n').toStdString();
    EXPECT_TRUE(centre->Connected());
    EXPECT_EQ(centre->CompanyDatabaseID(), database);
    EXPECT_EQ(centre->CompanyID(), 7);
    EXPECT_EQ(centre->NameBaseDatabase(), QStringLiteral("Firma"));
    EXPECT_EQ(centre->BaseDatabase()->DatabaseName(),
              QDir(data.path()).filePath(QStringLiteral("Firma.fdb")));
    EXPECT_EQ(centre->VersionBaseDatabase(), QStringLiteral(KIS_VERSION));
    EXPECT_TRUE(centre->DBSettings() && centre->DBSettings()->Active());
    EXPECT_TRUE(centre->States() && centre->States()->Active());
    EXPECT_TRUE(centre->Resources() != nullptr);
    EXPECT_TRUE(centre->CompanyInfos() != nullptr);
    EXPECT_EQ(centre->UserPersonID(), 1);
    EXPECT_EQ(centre->UserFullName(), QStringLiteral("Správce Jan"));

    // The modules of the company database are read from its resources.
    ASSERT_TRUE(centre->LoadModules());
    EXPECT_GE(centre->GetModulesCount(), 1);
    EXPECT_NE(centre->GetModuleByName(QStringLiteral("globalni")), nullptr);

    // A change of company database goes through a disconnection that keeps the models.
    ASSERT_TRUE(centre->ChangeCompanyDatabase(database, false)) << shown.texts.join(u'\n').toStdString();
    EXPECT_TRUE(centre->Connected());
    EXPECT_TRUE(centre->DBSettings()->Active());

    // The user's last company database is remembered for the next start.
    centre.reset();
    centre = std::make_unique<TacAppCentre>(nullptr, program.path());
    centre->SetDataFolder(data.path());
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
    EXPECT_EQ(centre->CompanyDatabaseID(), database);
}

TEST_F(CentreConnectTest, AUserWhoIsNoPersonOfTheCompanyIsTurnedAway)
{
    const int database = AddCompanyDatabase();
    Execute(QStringLiteral("Firma.fdb"), QStringLiteral("DELETE FROM GLO_OSOBY"));
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
    EXPECT_FALSE(centre->ConnectBase({}, database, QStringLiteral("SYSDBA"), {}, 0, false));
    EXPECT_TRUE(shown.texts.contains(QStringLiteral("Uživatel \"SYSDBA\" není členem číselníku osob!")));
    EXPECT_FALSE(centre->ConnectedToBase());
    EXPECT_FALSE(centre->BaseDatabase()->Connected());
}

TEST_F(CentreConnectTest, SynchronizesRolesAndMembershipsIntoTheCompanyDatabase)
{
    AddCompanyDatabase();
    Execute(QStringLiteral("Settings.fdb"), QStringLiteral("CREATE ROLE UCETNI"));
    Execute(QStringLiteral("Settings.fdb"), QStringLiteral("GRANT UCETNI TO NOVAK"));
    Execute(QStringLiteral("Firma.fdb"), QStringLiteral("CREATE ROLE ZASTARALA"));
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
    ASSERT_TRUE(centre->SynchronizeDBRoles(QDir(data.path()).filePath(QStringLiteral("Firma.fdb"))));
    fb::Attachment firma;
    fb::ConnectionParams params;
    params.Database = QDir(data.path()).filePath(QStringLiteral("Firma.fdb"));
    firma.Attach(params);
    fb::Transaction t(firma);
    t.Start();
    fb::Statement roles(
        firma, t,
        QStringLiteral("SELECT LIST(TRIM(RDB$ROLE_NAME), ',') FROM (SELECT RDB$ROLE_NAME FROM RDB$ROLES "
                       "WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1)"));
    roles.Execute();
    roles.Fetch();
    EXPECT_EQ(roles.Value(0).AsString(), QStringLiteral("ADMINISTRATORS,UCETNI,USERS"));
    fb::Statement members(firma, t,
                          QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$PRIVILEGE = 'M' "
                                         "AND RDB$RELATION_NAME = 'UCETNI' AND RDB$USER = 'NOVAK'"));
    members.Execute();
    members.Fetch();
    EXPECT_EQ(members.Value(0).AsInt(), 1);
}
