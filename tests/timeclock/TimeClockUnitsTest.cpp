// The time clock's login, database choice and the texts of its durations.
#include "TimeClockFixture.h"

#include "Artifacts.h"
#include "TestEnvironment.h"

#include "u_ErrorTranslation.h"
#include "ui_vpr_frm_DBList.h"
#include "ui_vpr_frm_Prihlaseni.h"
#include "vpr_frm_DBList.h"
#include "vpr_frm_Prihlaseni.h"
#include "vpr_u_StopkyRows.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/runtime/ac_IniFiles.h"

#include "fb/Services.h"
#include "fb/Statement.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using kis::test::SaveArtifact;

// Durations are fractions of a day, and a day has 1440 minutes: Days(1, 23) is 83 / 1440.
double Days(int hours, int minutes)
{
    return (hours * 60 + minutes) / 1440.0;
}

// The duration text wraps at 24 hours while the total keeps counting: 25 h 30 min reads 01:30 in
// the first and 25:30 in the second. In brackets stands a rounded time, 01:25 for 01:23. For 23:58
// it is expected to stay within the day as 23:59.
TEST(TimeClockTextsTest, DurationsAndTheDaysTotal)
{
    const struct
    {
        double days;
        const char* duration;
        const char* total;
    } cases[] = {
        {0, "00:00 (00:00)", "00:00"},
        {Days(1, 23), "01:23 (01:25)", "01:23"},
        {Days(23, 58), "23:58 (23:59)", "23:58"},
        {Days(25, 30), "01:30 (01:30)", "25:30"},
        {Days(48, 5), "00:05 (00:05)", "48:05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StopkyDurationText(c.days), QLatin1String(c.duration)) << c.days;
        EXPECT_EQ(StopkyTotalText(c.days), QLatin1String(c.total)) << c.days;
    }
}

// The login without stored settings or ini file: empty server, the default port, the full layout
// and the name to type first; the port keeps digits only; the name and server come back next time.
class TimeClockLoginTest : public ::testing::Test
{
protected:
    // One temporary folder serves as the settings' place and as the program folder given to the
    // core, so an ini file written there by a test counts as the one beside the program.
    void SetUp() override
    {
        TAppCore::SetUserSettingsFile(QDir(folder.path()).filePath(QStringLiteral("TimeClock.conf")));
        core = std::make_unique<TAppCore>(connection, folder.path());
    }
    void TearDown() override { TAppCore::SetUserSettingsFile({}); }

    QTemporaryDir folder;
    TdmConnection connection;
    // Declared after the connection and the folder, so it is destroyed before them without a reset
    // in TearDown.
    std::unique_ptr<TAppCore> core;
};

// The first dialog lives in a block of its own, so it is gone before the stored settings are read
// and the second dialog is built from them.
TEST_F(TimeClockLoginTest, FirstStartAndTheNext)
{
    {
        TVprFrmPrihlaseni login;
        login.show();
        // Focus is checked below, and QApplication::focusWidget() needs an active window, so the
        // dialog is activated and the pending events are processed first.
        QApplication::setActiveWindow(&login);
        QCoreApplication::processEvents();
        Ui::TVprFrmPrihlaseni& form = login.Form();
        EXPECT_EQ(form.edServer->text(), QString());
        EXPECT_EQ(form.edPort->text(), QStringLiteral("35050"));
        EXPECT_FALSE(login.Compact());
        EXPECT_TRUE(form.edServer->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), form.edJmeno);
        EXPECT_FALSE(form.btnOK->isEnabled());
        QTest::keyClicks(form.edJmeno, QStringLiteral("novak"));
        QTest::keyClick(form.edJmeno, Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("heslo"));
        EXPECT_TRUE(form.btnOK->isEnabled()) << "an empty server means this computer";
        // The port is required although the server is not: clearing it disables OK again.
        form.edPort->clear();
        EXPECT_FALSE(form.btnOK->isEnabled());
        // The space and the letter are dropped as they are typed, so "3 5a050" leaves 35050.
        QTest::keyClicks(form.edPort, QStringLiteral("3 5a050"));
        EXPECT_EQ(form.edPort->text(), QStringLiteral("35050"));
        QTest::keyClicks(form.edServer, QStringLiteral("db.firma.cz"));
        EXPECT_TRUE(SaveArtifact(login, QStringLiteral("TimeClockLogin.png")));
        // Enter in an edit field accepts the dialog just as OK would, which is possible only
        // because the port is filled in again.
        QTest::keyClick(form.edServer, Qt::Key_Return);
        EXPECT_EQ(login.result(), QDialog::Accepted);
        EXPECT_EQ(login.Port(), 35050);
    }
    const std::unique_ptr<QSettings> stored = TAppCore::UserSettings();
    EXPECT_EQ(stored->value(QStringLiteral("VprFrmPrihlaseni/Jmeno")).toString(), QStringLiteral("novak"));
    // Only the absence of the password is checked here; the name from the same dialog must have
    // been stored.
    EXPECT_FALSE(stored->contains(QStringLiteral("VprFrmPrihlaseni/Heslo")));

    TVprFrmPrihlaseni again;
    again.show();
    QApplication::setActiveWindow(&again);
    QCoreApplication::processEvents();
    EXPECT_TRUE(again.Compact()) << "a known server hides the server and port";
    EXPECT_FALSE(again.Form().edServer->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), again.Form().edHeslo);
    // The option button brings back the hidden fields, and the server typed last time must still
    // be in them.
    QTest::mouseClick(again.Form().btnOption, Qt::LeftButton);
    EXPECT_TRUE(again.Form().edServer->isVisible());
    EXPECT_EQ(again.Form().edServer->text(), QStringLiteral("db.firma.cz"));
}

TEST_F(TimeClockLoginTest, IniFileGivesTheDefaults)
{
    // The file has to be written before the dialog is constructed, which is when its defaults are
    // expected to be in place.
    QFile ini(QDir(folder.path()).filePath(QStringLiteral("KestrovanIS.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Connection]\nServer=server.firma.cz\nPort=3050\n");
    ini.close();
    TVprFrmPrihlaseni login;
    login.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(login.Form().edServer->text(), QStringLiteral("server.firma.cz"));
    EXPECT_EQ(login.Form().edPort->text(), QStringLiteral("3050"));
    // A server known only from the ini file does not hide the server and port; in the test above,
    // a server accepted at an earlier login does.
    EXPECT_FALSE(login.Compact());
}

// The user's own KestrovanIS.ini under his configuration folder wins over the one beside the
// program where it sets a key; the keys it leaves out come from the program's.
TEST_F(TimeClockLoginTest, TheUsersOwnIniFileWinsOverTheProgramsOne)
{
    QFile ini(QDir(folder.path()).filePath(QStringLiteral("KestrovanIS.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Connection]\nServer=server.firma.cz\nPort=3050\n");
    ini.close();
    // This path lies outside the test's temporary folder, so its directory may have to be created
    // and the file is not removed along with the folder.
    const QString userFile = TacIniFiles::UserFileOf(QStringLiteral("KestrovanIS.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(userFile).path()));
    QFile own(userFile);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("[Connection]\nServer=db.doma.cz\n");
    own.close();
    TVprFrmPrihlaseni login;
    login.show();
    QCoreApplication::processEvents();
    // Removed as soon as the dialog has taken its values and before the checks, so that the file
    // does not give its server to later logins.
    QFile::remove(userFile);
    EXPECT_EQ(login.Form().edServer->text(), QStringLiteral("db.doma.cz"));
    // The user's file sets no port, so 3050 can only come from the program's file; the default
    // would be 35050.
    EXPECT_EQ(login.Form().edPort->text(), QStringLiteral("3050"));
}

using TimeClockDatabaseChoiceTest = kis::test::TimeClockFixture;

// A user with exactly one company database never sees the choice; its names are kept.
TEST_F(TimeClockDatabaseChoiceTest, TheOnlyDatabaseIsTakenAtOnce)
{
    // The fixture has already filled in "Demo", so the name is cleared to show that the dialog
    // sets it.
    core->DatabaseName.clear();
    TVprFrmDBList choice;
    // The choice is made during construction: the dialog is never shown here, and a caller can ask
    // Decided() to learn whether it has to be.
    EXPECT_TRUE(choice.Decided()) << Errors().toStdString();
    EXPECT_EQ(core->DatabaseName, QStringLiteral("Demo"));
    EXPECT_EQ(core->DatabaseFullName, QStringLiteral("Firma s.r.o. - Demo"));
    const std::unique_ptr<QSettings> stored = TAppCore::UserSettings();
    EXPECT_EQ(stored->value(QStringLiteral("VprFrmPrihlaseni/DB")).toString(), QStringLiteral("Demo"));

    // With a second one the user chooses.
    AddCompanyDatabase(71, QStringLiteral("Archiv"), false);
    // A new dialog is needed, as the first one was built while there was only one database.
    TVprFrmDBList several;
    EXPECT_FALSE(several.Decided());
    EXPECT_EQ(several.Form().cmbList->count(), 2);
    EXPECT_TRUE(several.Form().btnOK->isEnabled());
    // The entry is found by its data, the short database name, and not by the text shown in the
    // list. It is chosen explicitly so that the result does not depend on the order of the
    // entries.
    several.Form().cmbList->setCurrentIndex(several.Form().cmbList->findData(QStringLiteral("Demo")));
    several.show();
    EXPECT_TRUE(SaveArtifact(several, QStringLiteral("TimeClockDatabases.png")));
    several.Form().btnOK->click();
    EXPECT_EQ(core->DatabaseName, QStringLiteral("Demo"));
}

} // namespace

namespace {

// The errors the time clock words itself, raised by the real company database.
TEST_F(TimeClockDatabaseChoiceTest, DatabaseErrorsInTheTimeClocksWords)
{
    // Connected as the worker, because the refusal tested further down depends on who is logged
    // in.
    ASSERT_TRUE(core->ConnectBase({}, 0, QStringLiteral("Demo"), QStringLiteral("novak"), {}))
        << Errors().toStdString();
    // Runs one statement in a transaction of its own, so a failed one does not burden the next.
    // The result is the time clock's wording of the error, or no value when it has none for that
    // kind of error.
    const auto errorOf = [&](const QString& sql) -> std::optional<QString> {
        TacTransaction transaction;
        transaction.SetDefaultDatabase(&core->Database());
        transaction.StartTransaction();
        try {
            kis::fb::Statement(core->Database(), transaction, sql).Execute();
        } catch (const std::exception& error) {
            return TimeClockErrorText(error, QStringLiteral("Akce"),
                                      [&](const QString& key) { return core->GetMessage(key); });
        }
        return QStringLiteral("no error");
    };
    const std::optional<QString> unknown = errorOf(QStringLiteral("SELECT * FROM NEZNAMA_TABULKA"));
    ASSERT_TRUE(unknown.has_value());
    // A general database error is worded as the action's name, two carriage returns and then the
    // details, which must still name the unknown table.
    EXPECT_TRUE(unknown->startsWith(QStringLiteral("Akce\r\r"))) << unknown->toStdString();
    EXPECT_TRUE(unknown->contains(QStringLiteral("NEZNAMA_TABULKA"))) << unknown->toStdString();
    // A database exception says its own text alone: another worker's activity is not Novák's to change.
    const int other = DemoInt(QStringLiteral("SELECT ID FROM GLO_OSOBY_VSECHNY WHERE USER_NAME = 'SYSDBA'"));
    // The row belongs to another person, SYSDBA, and is inserted through the fixture rather than
    // through the worker's connection.
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO VPR_STOPKY (DATUM_CINNOSTI, POPIS, ID_PRACOVNIKA) "
                           "VALUES (CURRENT_DATE, 'Cizí', %1)")
                .arg(other));
    const int foreign = DemoInt(QStringLiteral("SELECT ID FROM VPR_STOPKY WHERE POPIS = 'Cizí'"));
    // The procedure is called over the worker's connection on the other person's row, so the
    // refusal comes from the database itself.
    const std::optional<QString> refused = errorOf(
        QStringLiteral("EXECUTE PROCEDURE P_VPR_STOPKY_U(%1, CURRENT_DATE, NULL, NULL, 'Moje', NULL, 0)")
            .arg(foreign));
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(refused->startsWith(QStringLiteral("Akce"))) << refused->toStdString();
    EXPECT_FALSE(refused->isEmpty());
    // An exception that does not come from the database yields no value at all, which leaves the
    // wording to the caller.
    EXPECT_FALSE(
        TimeClockErrorText(std::runtime_error("jiná chyba"), QStringLiteral("Akce"), [](const QString&) {
            return QString();
        }).has_value());
}

} // namespace

namespace {

// A company database left shut down (an unfinished update) is offered back for ordinary use: No
// leaves it shut and the connection fails; Yes brings it online, which the administrator may and an
// ordinary user may not (the refusal goes to the caller).
TEST_F(TimeClockDatabaseChoiceTest, ShutDownDatabaseIsBroughtOnlineOnYes)
{
    // The centre works on the same database, so it is stopped before the database is shut down.
    StopCentre();
    const kis::fb::Services services({QString(), 0, QStringLiteral("SYSDBA"), QString()});
    services.Shutdown(DataFile(QStringLiteral("Demo.fdb")), kis::fb::Services::ShutdownMethod::Forced, 0);
    const QString question = QStringLiteral("\nChcete databázi připojit pro standartní použití?");
    {
        // The block ends the life of the refusing answers before the agreeing ones are set up
        // below.
        kis::test::DialogAnswers no([](const QString&) { return QStringLiteral("No"); });
        EXPECT_FALSE(core->ConnectBase({}, 0, QStringLiteral("Demo"), QStringLiteral("novak"), {}));
        ASSERT_EQ(no.texts.size(), 1);
        EXPECT_TRUE(no.texts[0].endsWith(question));
        EXPECT_EQ(shown.texts.size(), 1) << Errors().toStdString();
    }
    kis::test::DialogAnswers yes;
    // The worker agrees to the question, but bringing a database online needs rights he does not
    // have. The exception reaches the caller, and no connection may be left open.
    EXPECT_THROW(core->ConnectBase({}, 0, QStringLiteral("Demo"), QStringLiteral("novak"), {}),
                 std::exception);
    EXPECT_FALSE(core->Database().Connected());
    // The failed attempt left the database shut, so the administrator is asked the same question.
    // This time the answer takes effect and the connection is made.
    EXPECT_TRUE(core->ConnectBase({}, 0, QStringLiteral("Demo"), QStringLiteral("SYSDBA"), {}))
        << Errors().toStdString();
    EXPECT_TRUE(core->Database().Connected());
    // One question for the worker's attempt and one for the administrator's.
    EXPECT_EQ(yes.texts.size(), 2);
}

} // namespace
