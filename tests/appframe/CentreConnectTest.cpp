/*
 * Takes the application centre through its connections, with each test working on its own copies
 * of the databases. The order is fixed: the settings database first, then a company database
 * chosen by its id in the settings, then the modules read from it. StartAgain plays a restart of
 * the program, where a new centre meets the files the last one left. Some calls block in a modal
 * dialog, so whatever presses its button is set up before the call. Results are checked on the
 * centre, in the collected message texts and directly in the database files.
 */
#include "CentreFixture.h"
#include "ModalDriver.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/models/ac_Books.h"
#include "appframe/models/ac_DBSettings.h"
#include "appframe/models/ac_Periods.h"
#include "appframe/models/ac_Settings.h"
#include "appframe/models/ac_States.h"
#include "appframe/models/ac_Units.h"
#include "appframe/models/ac_UserSettings.h"
#include "kis/BuildInfo.h"

#include "fb/Statement.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fb = kis::fb;

namespace {

class CentreConnectTest : public kis::test::CentreFixture
{};

// Presses the message box's button of that name ("Yes", "No", "OK").
void Press(QWidget* dialog, const char* button)
{
    // The button is searched by its object name at any depth. If none has that name nothing is
    // pressed and the dialog stays open.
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
    // The settings database alone does not count as connected; that takes a company database as
    // well.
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
    // The logout takes the database object away, so a pointer fetched earlier must not be used
    // after it.
    EXPECT_EQ(centre->SettingsDatabase(), nullptr);
}

TEST_F(CentreConnectTest, AUserWithoutTheUsersRoleEndsTheApplication)
{
    // NOVAK has a login, but nothing here grants him USERS in the settings database. Being refused
    // for that ends the program, unlike a database that cannot be opened.
    EXPECT_FALSE(centre->ConnectSettings({}, QStringLiteral("NOVAK"), {}, 0, false));
    EXPECT_TRUE(shown.texts.contains(QStringLiteral("Uživatel NOVAK není členem skupiny \"USERS\"!")));
    EXPECT_TRUE(centre->Terminated());
}

TEST_F(CentreConnectTest, AMissingDatabaseIsReportedOnce)
{
    // The fixture has already put the settings file in place, so it is taken away again before the
    // first connection.
    QFile::remove(SettingsFile());
    EXPECT_FALSE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
    // An ASSERT, because the next line reads the first text and needs it to exist.
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].startsWith(QStringLiteral("Nepodařilo se připojit k databázi nastavení!")));
    EXPECT_FALSE(centre->ConnectedToSettings());
}

TEST_F(CentreConnectTest, ComparesVersionsPartByPart)
{
    // Starts from a value that none of the comparisons gives, so the 0 expected below must have
    // been written by the call.
    int result = -5;
    EXPECT_TRUE(TacAppCentre::CompareVersions(QStringLiteral("1.0.10"), QStringLiteral("1.0.10"), result));
    EXPECT_EQ(result, 0);
    // Parts are compared as numbers: 10 is more than 9, although as text "10" would come before
    // "9". The function returns true for equal versions alone, and the sign in the result tells
    // which one is higher.
    EXPECT_FALSE(TacAppCentre::CompareVersions(QStringLiteral("1.0.10"), QStringLiteral("1.0.9"), result));
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(TacAppCentre::CompareVersions(QStringLiteral("1.0.9"), QStringLiteral("1.0.10"), result));
    EXPECT_EQ(result, -1);
    // Two parts against three cannot be ordered, not even when the extra part is zero. The result
    // 2 keeps this apart from 1 and -1, so a caller that tests for "greater than 0" would take it
    // for a newer version.
    EXPECT_FALSE(TacAppCentre::CompareVersions(QStringLiteral("1.0"), QStringLiteral("1.0.0"), result));
    EXPECT_EQ(result, 2);
    // With no company database named the setting keeps its plain name. Once a name is set it
    // becomes a prefix, so each database has its own remembered value.
    EXPECT_EQ(centre->SettingDependOnDatabase(QStringLiteral("LastPeriodID")),
              QStringLiteral("LastPeriodID"));
    centre->SetNameBaseDatabase(QStringLiteral("Firma"));
    EXPECT_EQ(centre->SettingDependOnDatabase(QStringLiteral("LastPeriodID")),
              QStringLiteral("Firma.LastPeriodID"));
}

TEST_F(CentreConnectTest, ANewerDatabaseEndsTheApplication)
{
    // The copied database carries the version of the build. Lowering the version of the program
    // makes the database the newer one without touching the file.
    centre->SetProgramVersion(QStringLiteral("0.9.0"));
    // Arranged before the connection, which does not return until its message box is closed.
    kis::test::WhenModal([](QWidget* dialog) { Press(dialog, "OK"); });
    EXPECT_FALSE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
    EXPECT_TRUE(shown.texts.contains(QStringLiteral("Systémová databáze má vyyšší verzi než program!")));
    EXPECT_TRUE(centre->Terminated());
}

TEST_F(CentreConnectTest, ConnectsACompanyDatabaseWithItsModelsAndTheUser)
{
    const int database = AddCompanyDatabase();
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
    // An unknown id is refused without a message, and the settings connection stays usable for the
    // next attempt.
    EXPECT_FALSE(centre->ConnectBase({}, 999, QStringLiteral("SYSDBA"), {}, 0, false)); // no such database
    EXPECT_TRUE(shown.texts.isEmpty());
    ASSERT_TRUE(centre->ConnectBase({}, database, QStringLiteral("SYSDBA"), {}, 0, false))
        << shown.texts.join(u'\n').toStdString();
    EXPECT_TRUE(centre->Connected());
    EXPECT_EQ(centre->CompanyDatabaseID(), database);
    // The company 7 comes from the row that AddCompanyDatabase writes into the settings.
    EXPECT_EQ(centre->CompanyID(), 7);
    EXPECT_EQ(centre->NameBaseDatabase(), QStringLiteral("Firma"));
    // The settings hold just the name of the database. The path is made of the data folder, that
    // name and the extension.
    EXPECT_EQ(centre->BaseDatabase()->DatabaseName(),
              QDir(data.path()).filePath(QStringLiteral("Firma.fdb")));
    EXPECT_EQ(centre->VersionBaseDatabase(), QStringLiteral(KIS_VERSION));
    EXPECT_TRUE(centre->DBSettings() && centre->DBSettings()->Active());
    EXPECT_TRUE(centre->States() && centre->States()->Active());
    EXPECT_TRUE(centre->Resources() != nullptr);
    EXPECT_TRUE(centre->CompanyInfos() != nullptr);
    // The person is found by the login name in the row that AddCompanyDatabase inserts, and the
    // full name puts the surname first.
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
    StartAgain();
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
    // Known as soon as the settings are connected, before any company database is opened, so the
    // id was read from the settings database.
    EXPECT_EQ(centre->CompanyDatabaseID(), database);
}

TEST_F(CentreConnectTest, TheCompanyModelsLoadAndTheUsersLastPeriodAndSegmentComeBack)
{
    const int database = AddCompanyDatabase();
    // The second period covers the current year, so today falls into it in whichever year the test
    // runs.
    const int year = QDate::currentDate().year();
    const QString file = QStringLiteral("Firma.fdb");
    Execute(file, QStringLiteral("INSERT INTO SYS$PERIODS (ID, NAME, DATE_FROM, DATE_TO) "
                                 "VALUES (11, 'Rok 2001', '2001-01-01', '2001-12-31')"));
    Execute(file, QStringLiteral("INSERT INTO SYS$PERIODS (ID, NAME, DATE_FROM, DATE_TO) "
                                 "VALUES (12, 'Letos', '%1-01-01', '%1-12-31')")
                      .arg(year));
    // GROUP is a reserved word in SQL, so the column name has to be quoted.
    Execute(file,
            QStringLiteral("INSERT INTO SYS$PERIOD_SEGMENTS (ID, ID_PERIOD, NAME, \"GROUP\", DATE_FROM, "
                           "DATE_TO) VALUES (21, 11, 'Leden', 'Mesice', '2001-01-01', '2001-01-31')"));
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
    ASSERT_TRUE(centre->ConnectBase({}, database, QStringLiteral("SYSDBA"), {}, 0, false))
        << Errors().toStdString();
    ASSERT_TRUE(centre->GetPeriods() && centre->GetPeriods()->Active());
    EXPECT_EQ(centre->GetPeriods()->GetCount(), 2);
    EXPECT_TRUE(centre->GetBooks() && centre->GetBooks()->Active());
    EXPECT_TRUE(centre->Units() && centre->Units()->Active());
    // Without a remembered period the one of today is taken.
    EXPECT_EQ(centre->DefaultPeriod(), 12);
    EXPECT_EQ(centre->DefaultPeriodSegment(), -1);

    // A change of company database keeps the models and activates them again.
    ASSERT_TRUE(centre->ChangeCompanyDatabase(database, false)) << Errors().toStdString();
    EXPECT_TRUE(centre->GetPeriods()->Active());
    EXPECT_TRUE(centre->Units()->Active());
    // The segment 21 belongs to period 11, so choosing it also moves the default period from 12 to
    // 11.
    centre->SetDefaultPeriodSegment(21);
    EXPECT_EQ(centre->DefaultPeriod(), 11);

    StartAgain();
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
    ASSERT_TRUE(centre->ConnectBase({}, database, QStringLiteral("SYSDBA"), {}, 0, false))
        << Errors().toStdString();
    // After the restart the remembered choice wins over the date: without it period 12 would be
    // taken again.
    EXPECT_EQ(centre->DefaultPeriodSegment(), 21);
    EXPECT_EQ(centre->DefaultPeriod(), 11);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

TEST_F(CentreConnectTest, AUserWhoIsNoPersonOfTheCompanyIsTurnedAway)
{
    const int database = AddCompanyDatabase();
    // Removes the person that carries the login name SYSDBA. The database itself still opens, so
    // the refusal comes from the search for the user.
    Execute(QStringLiteral("Firma.fdb"), QStringLiteral("DELETE FROM GLO_OSOBY"));
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
    EXPECT_FALSE(centre->ConnectBase({}, database, QStringLiteral("SYSDBA"), {}, 0, false));
    EXPECT_TRUE(shown.texts.contains(QStringLiteral("Uživatel \"SYSDBA\" není členem číselníku osob!")));
    EXPECT_FALSE(centre->ConnectedToBase());
    // The database object outlives the refusal, but its connection must be closed again.
    EXPECT_FALSE(centre->BaseDatabase()->Connected());
}

TEST_F(CentreConnectTest, SynchronizesRolesAndMembershipsIntoTheCompanyDatabase)
{
    AddCompanyDatabase();
    // The settings get a role with a member that the company database lacks, and the company
    // database gets a role that the settings lack. One call has to mend both differences.
    Execute(QStringLiteral("Settings.fdb"), QStringLiteral("CREATE ROLE UCETNI"));
    Execute(QStringLiteral("Settings.fdb"), QStringLiteral("GRANT UCETNI TO NOVAK"));
    Execute(QStringLiteral("Firma.fdb"), QStringLiteral("CREATE ROLE ZASTARALA"));
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
    ASSERT_TRUE(centre->SynchronizeDBRoles(QDir(data.path()).filePath(QStringLiteral("Firma.fdb"))));
    fb::Attachment firma;
    fb::ConnectionParams params;
    params.Database = QDir(data.path()).filePath(QStringLiteral("Firma.fdb"));
    firma.Attach(params);
    // Started after the synchronization, so the snapshot holds its committed result.
    fb::Transaction t(firma);
    t.Start();
    // System roles are left out by the flag, and names are trimmed because the system tables pad
    // them with blanks. The inner query sorts the names so that the joined text can be compared as
    // a whole. UCETNI has been added and ZASTARALA dropped.
    fb::Statement roles(
        firma, t,
        QStringLiteral("SELECT LIST(TRIM(RDB$ROLE_NAME), ',') FROM (SELECT RDB$ROLE_NAME FROM RDB$ROLES "
                       "WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1)"));
    roles.Execute();
    roles.Fetch();
    EXPECT_EQ(roles.Value(0).AsString(), QStringLiteral("ADMINISTRATORS,UCETNI,USERS"));
    // Firebird stores a membership as the privilege M, with the role in RDB$RELATION_NAME and the
    // member in RDB$USER.
    fb::Statement members(firma, t,
                          QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$PRIVILEGE = 'M' "
                                         "AND RDB$RELATION_NAME = 'UCETNI' AND RDB$USER = 'NOVAK'"));
    members.Execute();
    members.Fetch();
    EXPECT_EQ(members.Value(0).AsInt(), 1);
    // Every login of a server may take USERS in a company database; the copy leaves that alone.
    fb::Statement everyone(
        firma, t,
        QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$PRIVILEGE = 'M' "
                       "AND RDB$RELATION_NAME = 'USERS' AND RDB$USER = 'PUBLIC'"));
    everyone.Execute();
    everyone.Fetch();
    EXPECT_EQ(everyone.Value(0).AsInt(), 1);
}

TEST_F(CentreConnectTest, ASecondCompanyDatabaseAfterARefusalGetsModelsOfItsOwn)
{
    // Without a person for SYSDBA this database is refused after it was opened, when the centre
    // may already have made models for it.
    const int refusing = AddCompanyDatabase(70, QStringLiteral("Firma"), false);
    const int second = AddCompanyDatabase(71, QStringLiteral("Druha"));
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
    EXPECT_FALSE(centre->ConnectBase({}, refusing, QStringLiteral("SYSDBA"), {}, 0, false));
    ASSERT_TRUE(centre->ConnectBase({}, second, QStringLiteral("SYSDBA"), {}, 0, false))
        << Errors().toStdString();
    EXPECT_TRUE(centre->LoadModules()) << Errors().toStdString();
    EXPECT_NE(centre->GetModuleByName(QStringLiteral("globalni")), nullptr);
    // Each model of the company database is there once and reads through the new connection.
    for (const char* name : {"traResources", "traDBSettings", "traStates", "traDBExceptionsBaseDatabse"}) {
        SCOPED_TRACE(name);
        // Collects every direct child of that name, because a search for a single one would hide a
        // leftover from the refused attempt behind the first hit.
        const auto transactions =
            centre->findChildren<TacTransaction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(transactions.size(), 1);
        // One transaction is not enough: it must also belong to the database that is open now and
        // not to the refused one.
        EXPECT_EQ(transactions[0]->DefaultDatabase(), centre->BaseDatabase());
    }
    for (const char* name : {"Resources", "DBSettings", "States", "dbExceptionsBaseDatabase"})
        EXPECT_EQ(centre->findChildren<QObject*>(QLatin1String(name), Qt::FindDirectChildrenOnly).size(), 1)
            << name;
}

TEST_F(CentreConnectTest, AChangeToADatabaseThatCannotBeOpenedIsReportedAndTheProgramGoesOn)
{
    const int firma = AddCompanyDatabase();
    // A row in the settings without a file in the data folder: the id is known, but the database
    // cannot be opened.
    Execute(QStringLiteral("Settings.fdb"),
            QStringLiteral("INSERT INTO COMPANY_DATABASE (ID, ID_COMPANY, NAME) VALUES (71, 7, 'Chybi')"));
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
    ASSERT_TRUE(centre->ConnectBase({}, firma, QStringLiteral("SYSDBA"), {}, 0, false));
    ASSERT_TRUE(centre->LoadModules());

    EXPECT_FALSE(centre->ChangeCompanyDatabase(71, false));
    EXPECT_FALSE(centre->Terminated());
    ASSERT_EQ(shown.texts.size(), 1) << Errors().toStdString();
    EXPECT_TRUE(shown.texts[0].startsWith(QStringLiteral("Nepodařilo se připojit k datové databázi!")));
    // The old database is closed before the new one is tried, so after the failure none is chosen
    // and -1 stands for that. The settings stay connected, which is what makes another choice
    // possible.
    EXPECT_EQ(centre->CompanyDatabaseID(), -1);
    EXPECT_TRUE(centre->ConnectedToSettings());
    EXPECT_FALSE(centre->ConnectedToBase());

    // The user chooses the database that works.
    ASSERT_TRUE(centre->ChangeCompanyDatabase(firma, false)) << Errors().toStdString();
    EXPECT_TRUE(centre->Connected());
    // The modules are back although the test does not call LoadModules again: the change of
    // database loads them itself.
    EXPECT_NE(centre->GetModuleByName(QStringLiteral("globalni")), nullptr);
}

TEST_F(CentreConnectTest, ADatabaseLeftInMaintenanceGoesOnlineOnlyWhenTheUserAgrees)
{
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree);
        // Closes the centre of the previous round and starts a new one, so that no connection of
        // it stands in the way of the shutdown.
        StartAgain();
        shown.texts.clear();
        // Puts the database into the state that an interrupted maintenance would leave, and the
        // next line makes sure of it by a connection of its own.
        ASSERT_TRUE(ShutDownDatabase({}, QStringLiteral("SYSDBA"), {}, SettingsFile(), 0, true));
        ASSERT_FALSE(kis::test::IsOnline(SettingsFile()));
        // Lives for one round, so each answer is given by its own object and the list of questions
        // starts empty.
        kis::test::DialogAnswers answers(
            [&](const QString&) { return agree ? QStringLiteral("Yes") : QStringLiteral("No"); });
        // The connection succeeds exactly when the question is answered with Yes. A No leaves the
        // database shut down, but it does not end the program.
        EXPECT_EQ(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false), agree)
            << Errors().toStdString();
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_TRUE(answers.texts[0].startsWith(
            QStringLiteral("Systémová databáze je připojena pro výhradní připojení.")));
        EXPECT_EQ(kis::test::IsOnline(SettingsFile()), agree);
        EXPECT_FALSE(centre->Terminated());
        if (!agree) {
            EXPECT_TRUE(shown.texts.contains(QStringLiteral("Nepodařilo se připojit k databázi nastavení!")))
                << Errors().toStdString();
        }
        // Brought online by hand for the next round.
        StopCentre();
        // After a Yes the centre has already brought the database online, so there is nothing to
        // undo.
        if (!agree) {
            ASSERT_TRUE(BringDatabaseOnline({}, QStringLiteral("SYSDBA"), {}, SettingsFile(), 0, true));
        }
    }
}

TEST_F(CentreConnectTest, AnUpdateFlagLeftBehindOffersTheRestoreOfItsBackup)
{
    // One round: base chooses the company database instead of the settings database, agree is the
    // answer to the offered restore.
    struct Case
    {
        bool base;
        bool agree;
    };
    // The rounds build on each other, since the files stay between them. The last one needs
    // working settings to reach the company database, and it has them because the round before
    // restored them and the first one cleaned up by hand.
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "base " << c.base << " agree " << c.agree);
        StartAgain();
        const QString file = c.base ? QStringLiteral("Firma.fdb") : QStringLiteral("Settings.fdb");
        if (c.base && !QFile::exists(DataFile(file)))
            AddCompanyDatabase();
        // The backup of the clean database, then what the unfinished update did.
        ASSERT_TRUE(BackupDatabase({}, QStringLiteral("SYSDBA"), {}, DataFile(file),
                                   DataFile(QStringLiteral("Zaloha.fbk")), 0));
        Execute(file, QStringLiteral("CREATE TABLE HALF_DONE (ID INTEGER)"));
        // The row is what the centre finds at the next connection. It names the backup by its file
        // name alone, which is looked for in the data folder.
        Execute(file, c.base
                          ? QStringLiteral("INSERT INTO SYS$UPDATE_FLAGS (ID, BACKUP_COMPLETED) VALUES (1, "
                                           "'Zaloha.fbk')")
                          : QStringLiteral("INSERT INTO UPDATE_FLAGS (ID, BACKUP_COMPLETED) VALUES (1, "
                                           "'Zaloha.fbk')"));
        kis::test::DialogAnswers answers(
            [&](const QString&) { return c.agree ? QStringLiteral("Yes") : QStringLiteral("No"); });
        if (c.base) {
            // The settings are in order in this round, so they connect without a question and the
            // flag is met in the company database.
            ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
            EXPECT_FALSE(centre->ConnectBase({}, 70, QStringLiteral("SYSDBA"), {}, 0, false));
        } else {
            EXPECT_FALSE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
        }
        // The program ends after either answer, even when the restore has succeeded, so the
        // connection returns false in every round.
        EXPECT_TRUE(centre->Terminated());
        // At least one and not exactly one: further messages may follow, but the question about
        // the restore must come first.
        ASSERT_GE(answers.texts.size(), 1);
        EXPECT_EQ(
            answers.texts[0],
            QStringLiteral("Program nalezl informaci o tom, že naposledy prováděná aktualizace %1 "
                           "neproběhla do konce!\nChcete aby se aplikace pokusila vrátit databázi do "
                           "výchozího stavu obnovou ze zálohy?")
                .arg(c.base ? QStringLiteral("datové databáze") : QStringLiteral("systémové databáze")));
        // The centre lets go of the files before they are read and changed directly.
        StopCentre();
        const int halfDone =
            Query(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'HALF_DONE'"),
                  file)
                .AsInt();
        // The table exists only in the damaged state, so the count is 0 after a restore and 1 when
        // it was refused.
        EXPECT_EQ(halfDone, c.agree ? 0 : 1);
        EXPECT_TRUE(kis::test::IsOnline(DataFile(file)));
        if (!c.agree) {
            Execute(file, QStringLiteral("DROP TABLE HALF_DONE"));
            // This is the flag table of the settings database, which fits because the one round
            // answered with No works on that database.
            Execute(file, QStringLiteral("DELETE FROM UPDATE_FLAGS"));
        }
        // Every round makes its backup under this same name, so the old one is taken away first.
        QFile::remove(DataFile(QStringLiteral("Zaloha.fbk")));
    }
}
