// A problem report raised in the time clock: the exception dialog, its report sent to the tracker.
#include "HttpSink.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"
#include "TrackerAnswers.h"

#include "../appframe/TestFolders.h"

#include "dm_Connection.h"
#include "u_AppCore.h"
#include "u_Application.h"
#include "vpr_frm_Prihlaseni.h"

#include "appframe/runtime/ac_SystemInfo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using kis::test::EnvOverride;
using kis::test::HttpSink;

// A tracker with the project "Kestrovan IS" that files every issue.
HttpSink::Response Tracker(const HttpSink::Request& request)
{
    // An operation not singled out below gets the plain integer 123, which is also what filing an
    // issue returns. The project list holds one project with the ID 7, and each mc_enum_ operation
    // gets an empty array.
    const QString operation = kis::test::TrackerOperation(request);
    QString inner = QStringLiteral("<return xsi:type=\"xsd:integer\">123</return>");
    if (operation == QLatin1String("mc_projects_get_user_accessible"))
        inner =
            QStringLiteral("<return SOAP-ENC:arrayType=\"ns1:ProjectData[1]\" xsi:type=\"SOAP-ENC:Array\">"
                           "<item xsi:type=\"ns1:ProjectData\"><id xsi:type=\"xsd:integer\">7</id>"
                           "<name xsi:type=\"xsd:string\">Kestrovan IS</name></item></return>");
    else if (operation.startsWith(QLatin1String("mc_enum_")))
        inner =
            QStringLiteral("<return SOAP-ENC:arrayType=\"ns1:ObjectRef[0]\" xsi:type=\"SOAP-ENC:Array\"/>");
    return {200, kis::test::TrackerAnswer(operation, inner)};
}

// Takes the first mc_issue_add request and returns its description, or an empty string when none
// was sent. Carriage returns are removed so that the text can be searched and split by line feeds
// alone.
QString IssueDescription(const HttpSink& sink)
{
    for (const HttpSink::Request& request : sink.Requests()) {
        if (kis::test::TrackerOperation(request) != QLatin1String("mc_issue_add"))
            continue;
        QDomDocument document;
        document.setContent(request.Body, true);
        return document.elementsByTagName(QStringLiteral("description"))
            .item(0)
            .toElement()
            .text()
            .remove(u'\r');
    }
    return {};
}

// The value of the report's line "name: value " (empty when there is no such line).
QString ReportItem(const QString& report, const QString& name)
{
    // The name must open the line: "ClassName: " also occurs inside "ParentClassName: ", and a
    // plain search could return the wrong value. For "AppName" the value begins at position 7 + 2
    // = 9, after the colon and the space. The first matching line wins.
    for (const QString& line : report.split(u'\n'))
        if (line.startsWith(name + QStringLiteral(": ")))
            return line.mid(name.size() + 2).trimmed();
    return {};
}

// The time clock as its start sets it up, logged in to a company database whose file is gone.
class TimeClockReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This changes the application's global names, which TearDown puts back from the copies
        // kept in the fixture's members.
        SetUpTimeClockApplication();
        TAppCore::SetUserSettingsFile(QDir(folder.path()).filePath(QStringLiteral("TimeClock.conf")));
        core = std::make_unique<TAppCore>(connection, folder.path());
        core->SetDataFolder(folder.path());
    }
    void TearDown() override
    {
        // The core is released while the connection it was constructed on still exists, since that
        // one is a member and lives until the fixture is destroyed.
        core.reset();
        TAppCore::SetUserSettingsFile({});
        QApplication::setOrganizationName(organizationName);
        QApplication::setApplicationName(applicationName);
        QApplication::setApplicationDisplayName(displayName);
        AppInfo().SetReportTitle({});
    }

    // Connects to the missing database; in the exception dialog that follows sends the report and
    // closes the dialog. The texts the dialog and the box after sending showed.
    QStringList ConnectAndSend()
    {
        QStringList shown;
        // The steps are registered before ConnectBase because that call does not return until the
        // exception dialog is closed. The second step is registered inside the first, just before
        // the click that opens the box.
        kis::test::WhenModal([&shown](QWidget* dialog) {
            shown << dialog->findChild<QLabel*>(QStringLiteral("ErrorText"))->text();
            kis::test::WhenModal(
                [&shown](QWidget* box) {
                    shown << box->findChild<QLabel*>(QStringLiteral("Message"))->text();
                    QTest::keyClick(box, Qt::Key_Return);
                },
                dialog);
            // The box after sending is shown and answered within this click, so its text is
            // already in the list when the next line looks at the dialog. The list therefore reads
            // error text, box text, state of the dialog.
            QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("btnSend")), Qt::LeftButton);
            shown << (dialog->isVisible() ? QStringLiteral("still open") : QStringLiteral("closed"));
            // Sending leaves the dialog open, so this second button is what closes it and lets
            // ConnectBase return.
            QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("btnDontSend")),
                              Qt::LeftButton);
        });
        EXPECT_FALSE(core->ConnectBase({}, 0, QStringLiteral("Chybi"), QStringLiteral("novak"), {}));
        // Zero means that both registered steps ran; a dialog that never appeared would leave its
        // step pending.
        EXPECT_EQ(kis::test::pendingModalSteps, 0);
        return shown;
    }

    // These initialisers run when the fixture is constructed, before SetUp, and so hold the names
    // from before the time clock set its own.
    const QString organizationName = QApplication::organizationName();
    const QString applicationName = QApplication::applicationName();
    const QString displayName = QApplication::applicationDisplayName();
    QTemporaryDir folder;
    TdmConnection connection;
    std::unique_ptr<TAppCore> core;
};

// The report names the program by its file and keeps the time clock's items; the windows keep "Stopky".
TEST_F(TimeClockReportTest, ReportGoesToTheTrackerUnderTheProgramsFileName)
{
    // The sink comes first because the override needs its address. Both last until the end of the
    // test, so the override is undone before the sink goes.
    HttpSink sink(Tracker);
    const EnvOverride url("KIS_TRACKER_URL", sink.Url(QStringLiteral("/webservice/mantisconnect.php")));
    EXPECT_EQ(ConnectAndSend(),
              (QStringList{QStringLiteral("Stručný popis chyby: Nepodařilo se připojit k datové databázi!"),
                           QStringLiteral("Informace o problému byly úspěšně odeslány."),
                           QStringLiteral("still open")}));

    const QString report = IssueDescription(sink);
    // Each search starts one character after the last item found, with -1 making the first one
    // start at 0. The pattern ties a name to the start of a line, so "ClassName" is not found
    // inside "ParentClassName".
    int at = -1;
    for (const char* name :
         {"Message", "SenderClass", "SenderName", "ClassName", "ParentClassName", "Address", "AppName",
          "AppPath", "AppVer", "Date", "User", "Computer", "OperatingSystem", "ModuleName", "SourceFile",
          "SourceLine", "SourceProc", "SourceModule"}) {
        const int next =
            report.indexOf(QRegularExpression(QStringLiteral("(^|\n)%1: ").arg(QLatin1String(name))), at + 1);
        EXPECT_GT(next, at) << name << " missing or out of order in\n" << report.toStdString();
        // A missing item gives -1, and the maximum then keeps the last good position, so one
        // missing name does not make the search for the following names start over.
        at = std::max(at, next);
    }
    EXPECT_TRUE(ReportItem(report, QStringLiteral("Message")).startsWith(QStringLiteral("I/O error")))
        << report.toStdString();
    EXPECT_EQ(ReportItem(report, QStringLiteral("AppName")),
              QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    EXPECT_EQ(ReportItem(report, QStringLiteral("AppPath")), QCoreApplication::applicationFilePath());
    // The time clock keeps no log, so nothing is attached.
    for (const HttpSink::Request& request : sink.Requests())
        EXPECT_NE(kis::test::TrackerOperation(request), QStringLiteral("mc_issue_attachment_add"));

    // Checked after the report was sent: the file name used in the report must not have replaced
    // the display name of the windows.
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Stopky"));
    const TVprFrmPrihlaseni login;
    EXPECT_EQ(login.windowTitle(), QStringLiteral("Přihlášení"));
}

} // namespace
