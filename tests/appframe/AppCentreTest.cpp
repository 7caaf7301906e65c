/*
 * Tests the application centre against a temporary program folder: starting with and without a
 * usable messages file, setters with no models behind them, the lock by an administration window,
 * the MDI state, and the administrator check on test databases. The fixture provides the folder
 * and collects the errors shown and the lines logged. The messages file is written before the
 * centre is built, because a centre that cannot read it terminates. A terminated centre leaves a
 * quit behind, which has to be used up after the centre is gone.
 */
#include "CentreTestSupport.h"

#include "../db/DbSession.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Ends the quit that Terminate leaves for a later event loop, so that further tests may run loops.
void ConsumeTermination()
{
    // Call it only after a centre has terminated: with no quit waiting, exec() would not return.
    QCoreApplication::exec();
}

// A program folder of its own for a centre.
class TacAppCentreTest : public ::testing::Test
{
protected:
    void WriteFile(const QString& name, const QByteArray& content)
    {
        QFile file(QDir(folder.path()).filePath(name));
        // A failed ASSERT leaves only this helper; the test is marked as failed but its body goes
        // on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void WriteMessages()
    {
        // The element names form the key of a text: this one is read as
        // "messages.errors.cannot_open_data".
        WriteFile(QStringLiteral("messages.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><messages><errors>"
                  "<cannot_open_data>Nepodařilo se otevřít data!</cannot_open_data></errors></messages>");
    }

    // The centres are local to the test bodies and so are destroyed before these members; a logger
    // handed to a centre outlives it.
    QTemporaryDir folder;
    // Exists before any centre does, so it also catches errors shown by the centre's constructor.
    ShownErrors shown;
    LoggedLines log;
};

TEST_F(TacAppCentreTest, MessagesFileThatCannotBeReadEndsTheApplication)
{
    struct Case
    {
        const char* content; // none: no file at all
        const char* message;
    };
    // The order matters: the case without a file must come first, since the file written for the
    // second stays in the shared folder.
    const Case cases[] = {
        {nullptr, "Nebyl nalezen soubor \"%1\"!"},
        {"<messages><errors>", "Soubor \"%1\" nelze načíst!"},
    };
    for (const Case& c : cases) {
        if (c.content)
            WriteFile(QStringLiteral("messages.xml"), c.content);
        // Drops the error of the previous case, so the comparison below also proves that exactly
        // one error was shown.
        shown.texts.clear();
        {
            TacAppCentre centre(nullptr, folder.path());
            centre.SetDefaultLogger(&log.Logger());
            const QString file =
                QDir::toNativeSeparators(QDir(folder.path()).filePath(QStringLiteral("messages.xml")));
            EXPECT_EQ(shown.texts, QStringList{QString::fromUtf8(c.message).arg(file)});
            EXPECT_TRUE(centre.Terminated());
            // Cleared so that the count of 1 covers just the lookup below: a missing text gives an
            // empty string and one logged line.
            log.lines.clear();
            EXPECT_EQ(centre.GetMessage(QStringLiteral("messages.errors.cannot_open_data")), QString());
            EXPECT_EQ(log.lines.size(), 1);
        }
        // Each case terminates a centre of its own and leaves a quit of its own, so this belongs
        // inside the loop.
        ConsumeTermination();
    }
}

TEST_F(TacAppCentreTest, StartsWithNothingChosen)
{
    WriteMessages();
    QDir(folder.path()).mkdir(QStringLiteral("help"));
    // The page has to lie in "help" under the program folder for HelpFileExists to be true.
    WriteFile(QStringLiteral("help/index.html"), "<html></html>");
    {
        // The block ends the centre's life before the test does, so that the global AppCentre can
        // be seen to return to null.
        TacAppCentre centre(nullptr, folder.path());
        EXPECT_EQ(AppCentre, &centre);
        EXPECT_FALSE(centre.Terminated());
        EXPECT_TRUE(shown.texts.isEmpty());
        EXPECT_EQ(centre.GetMessage(QStringLiteral("messages.errors.cannot_open_data")),
                  QStringLiteral("Nepodařilo se otevřít data!"));
        // The path ends with a slash, so a file name can be appended to it directly.
        EXPECT_EQ(centre.ProgramPath(), QDir(folder.path()).absolutePath() + u'/');
        EXPECT_TRUE(centre.HelpFileExists());
        // -1 stands for nothing chosen, in the companies as well as in the periods.
        EXPECT_EQ(centre.CompanyID(), -1);
        EXPECT_EQ(centre.CompanyDatabaseID(), -1);
        EXPECT_EQ(centre.DefaultPeriod(), -1);
        EXPECT_EQ(centre.DefaultPeriodSegment(), -1);
        EXPECT_EQ(centre.NameSettingsDatabase(), QStringLiteral("Settings"));
        EXPECT_FALSE(centre.Connected());
        EXPECT_EQ(centre.GetDatabases().Base, nullptr);

        // Terminate runs once and closes the texts.
        centre.Terminate();
        EXPECT_TRUE(centre.Terminated());
        EXPECT_EQ(centre.GetMessage(QStringLiteral("messages.errors.cannot_open_data")), QString());
        centre.Terminate();
    }
    EXPECT_EQ(AppCentre, nullptr);
    ConsumeTermination();
}

TEST_F(TacAppCentreTest, SettersAndTheirEdgeCases)
{
    WriteMessages();
    TacAppCentre centre(nullptr, folder.path());

    // The settings database alone does not count as connected; the state turns true once the base
    // database is connected too.
    centre.SetConnectedToSettings(true);
    EXPECT_FALSE(centre.Connected());
    centre.SetConnectedToBase(true);
    EXPECT_TRUE(centre.Connected());

    // Without the companies model no ID but -1 is accepted; an unknown database belongs to a new
    // company only when a company is chosen.
    centre.SetCompanyID(5);
    EXPECT_EQ(centre.CompanyID(), -1);
    centre.SetCompanyDatabaseID(5);
    EXPECT_EQ(centre.CompanyDatabaseID(), -1);
    EXPECT_FALSE(centre.IsNewCompany(-1));
    EXPECT_FALSE(centre.IsNewCompany(5));
    // Without periods the period is not set and an unknown segment clears both.
    centre.SetDefaultPeriod(3);
    EXPECT_EQ(centre.DefaultPeriod(), -1);
    centre.SetDefaultPeriodSegment(4);
    EXPECT_EQ(centre.DefaultPeriodSegment(), -1);
    EXPECT_EQ(centre.DefaultPeriod(), -1);

    // With no roles loaded both indexes are out of range, -1 below it and 0 already past its end,
    // and both give an empty text.
    EXPECT_EQ(centre.GetUserRoles(-1), QString());
    EXPECT_EQ(centre.GetUserRoles(0), QString());
    EXPECT_EQ(centre.GetUserRolesCount(), 0);

    // Both callbacks write to one list with different prefixes, so a setter that called the wrong
    // one, or both, would show.
    QStringList versions;
    centre.OnSplashScreenVersionBaseDatabase = [&](const QString& text) {
        versions << QStringLiteral("base ") + text;
    };
    centre.OnSplashScreenVersionSystemDatabase = [&](const QString& text) {
        versions << QStringLiteral("settings ") + text;
    };
    centre.SetVersionBaseDatabase(QStringLiteral("1.0.0"));
    centre.SetVersionSettingsDatabase(QStringLiteral("1.0.1"));
    EXPECT_EQ(versions, (QStringList{QStringLiteral("base 1.0.0"), QStringLiteral("settings 1.0.1")}));
    EXPECT_EQ(centre.VersionSettingsDatabase(), QStringLiteral("1.0.1"));

    // Takes a bare file name that is placed in the program folder, unlike SetLoggFileName below,
    // which is given a full path.
    centre.SetIniFileName(QStringLiteral("KestrovanIS.ini"));
    EXPECT_EQ(centre.IniFilePath(), centre.ProgramPath() + QStringLiteral("KestrovanIS.ini"));
    // Set before the log's file name, which is expected to reach this logger.
    centre.SetDefaultLogger(&log.Logger());
    centre.SetLoggFileName(QDir(folder.path()).filePath(QStringLiteral("jiny.log")));
    EXPECT_EQ(log.Logger().FileName(), QDir(folder.path()).filePath(QStringLiteral("jiny.log")));
}

TEST_F(TacAppCentreTest, AdministrationWindowInItsOwnModeLocksTheCentre)
{
    WriteMessages();
    TacAppCentre centre(nullptr, folder.path());
    auto settings = std::make_unique<TacDatabase>();
    // Ownership moves to the centre below; the plain pointer is kept only to compare with what the
    // centre returns.
    TacDatabase* settingsDatabase = settings.get();
    centre.SetSettingsDatabase(std::move(settings));
    // A settings database alone does not lock the centre; there is no administration window yet.
    EXPECT_FALSE(centre.TestAdministration());

    // The widget is neither shown nor handed to the centre: its object name is enough to make it
    // count. Without a "Mode" property it locks the centre.
    QWidget administration;
    administration.setObjectName(QStringLiteral("TfrmAdministration"));
    EXPECT_TRUE(centre.TestAdministration());
    EXPECT_EQ(centre.GetDatabases().Settings, nullptr);
    EXPECT_EQ(centre.GetPeriods(), nullptr);
    // Two messages for the two refused calls, GetDatabases and GetPeriods; TestAdministration
    // itself shows none.
    EXPECT_EQ(shown.texts, (QStringList(2, QStringLiteral("Neoprávněný přístup do aplikačního centra!"))));

    // Mode 0 lifts the lock and the databases are available again, while mode 2 locks like the
    // missing property did.
    administration.setProperty("Mode", 0);
    EXPECT_FALSE(centre.TestAdministration());
    EXPECT_EQ(centre.GetDatabases().Settings, settingsDatabase);
    administration.setProperty("Mode", 2);
    EXPECT_TRUE(centre.TestAdministration());
}

TEST_F(TacAppCentreTest, FirstReadOfTheMDIStateIsTheRestoredOne)
{
    WriteMessages();
    TacAppCentre centre(nullptr, folder.path());
    // The value set is given out by one read only, which is why the same question is asked twice.
    centre.SetIsMDIMaximized(true);
    EXPECT_TRUE(centre.IsMDIMaximized());
    // Later reads ask the main window, and there is none.
    EXPECT_FALSE(centre.IsMDIMaximized());

    // Created after the centre and never passed to it, so the centre has to find the window
    // itself.
    QMainWindow mainWindow;
    // Owned by the main window once it is the central widget, as the child window is by the area;
    // neither needs deleting.
    auto* area = new QMdiArea;
    mainWindow.setCentralWidget(area);
    QMdiSubWindow* child = area->addSubWindow(new QWidget);
    mainWindow.show();
    child->showMaximized();
    area->setActiveSubWindow(child);
    EXPECT_TRUE(centre.IsMDIMaximized());
    child->showNormal();
    EXPECT_FALSE(centre.IsMDIMaximized());
}

TEST(TacAppCentreAdministrator, TestRunsAsTheSystemAdministratorWithTheNameBound)
{
    kis::test::TestDatabase settings(kis::fb::DatabaseKind::Settings);
    kis::test::TestDatabase base(kis::fb::DatabaseKind::Base);
    // NOVAK has a role but not the administrators' one, so the refusal below is not merely that of
    // an unknown user.
    kis::test::GrantRoles(settings, QStringLiteral("NOVAK"), {QStringLiteral("USERS")});
    // The inner quotes make this a delimited identifier, which the apostrophe requires.
    kis::test::GrantRoles(settings, QStringLiteral("\"O'BRIEN\""),
                          {QStringLiteral("USERS"), QStringLiteral("ADMINISTRATORS")});

    EXPECT_TRUE(TacAppCentre::TestAdministrator(dbtSettings, settings.Path(), QStringLiteral("SYSDBA")));
    // Accepted although the roles were granted to O'BRIEN: the case of the name does not matter,
    // and the apostrophe does not break the query.
    EXPECT_TRUE(TacAppCentre::TestAdministrator(dbtSettings, settings.Path(), QStringLiteral("O'Brien")));
    EXPECT_FALSE(TacAppCentre::TestAdministrator(dbtSettings, settings.Path(), QStringLiteral("NOVAK")));
    // Pasted into the query, this text would close the string; bound as a value, it is just a name
    // without roles.
    EXPECT_FALSE(TacAppCentre::TestAdministrator(dbtSettings, settings.Path(), QStringLiteral("x'); --")));
    // The roles were granted in the settings database only, so the same user is refused here.
    EXPECT_FALSE(TacAppCentre::TestAdministrator(dbtBase, base.Path(), QStringLiteral("O'Brien")));
    // SYSDBA passes without any grant, in lower case too.
    EXPECT_TRUE(TacAppCentre::TestAdministrator(dbtBase, base.Path(), QStringLiteral("sysdba")));
}

} // namespace
