// A report whose one query runs for minutes (a cross join of the catalogue), stored where every user
// of the firm reads reports, on a Firebird server with real logins: the user who previews it stops
// it with Esc in the progress window that comes meanwhile, the server runs it no longer and the
// program goes on; SIGTERM ends the program while it waits, query and all.
#include "ProgramEnvironment.h"
#include "ServerStart.h"

#include "../appframe/CentreTestSupport.h"
#include "Artifacts.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"

#include "Host.h"
#include "MainWindow.h"

#include "appframe/runtime/ac_IniFiles.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <csignal>

using namespace kis::test;

namespace {

const QString Settings = QStringLiteral("Settings");
const QString Company = QStringLiteral("Demo");
const QString User = QStringLiteral("CEKAJICI");
const QString Password = QStringLiteral("Heslo-Cekajici");
const QString Folder = QStringLiteral("Ukázkové sestavy");
const QString EndlessReport = QStringLiteral("Součty všeho se vším");
const QString QuickReport = QStringLiteral("Počet řádků databáze");
// What only the endless query holds.
const QString EndlessText = QStringLiteral("CROSS JOIN RDB$FIELDS");

// Statements of the firm's database the server keeps for connections other than the one asking, whose
// text holds `text`; with `running` only those that run now.
int ServerStatements(const QString& text, bool running)
{
    kis::fb::Attachment sysdba;
    sysdba.Attach(FirebirdServer::Shared().Params(Company));
    kis::fb::Transaction transaction(sysdba, {"read", "concurrency"});
    transaction.Start();
    kis::fb::Statement count(sysdba, transaction,
                             QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS "
                                            "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                            "AND MON$SQL_TEXT CONTAINING :T AND (:R = 0 OR MON$STATE = 1)"));
    count.SetParam(QStringLiteral("T"), text);
    count.SetParam(QStringLiteral("R"), running ? 1 : 0);
    count.Execute();
    return count.Fetch() ? count.Value(0).AsInt() : -1;
}

// A report of one query in the sample reports' folder, as another user of the firm saved it.
void AddReport(const QString& name, const QString& caption, const QString& sql)
{
    kis::fb::Attachment sysdba;
    sysdba.Attach(FirebirdServer::Shared().Params(Company));
    kis::fb::Transaction transaction(sysdba);
    transaction.Start();
    kis::fb::Statement insert(
        sysdba, transaction,
        QStringLiteral(
            "INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, SYSTEM_REPORT, REPORT, REPORT_QUERIES) "
            "VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Registry' AND ID_PARENT IS "
            "NULL), :N, :C, 0, :L, :Q)"));
    insert.SetParam(QStringLiteral("N"), name);
    insert.SetParam(QStringLiteral("C"), caption);
    insert.SetParam(QStringLiteral("L"),
                    QByteArray("<?xml version=\"1.0\"?><KestrovanReport version=\"1\">"
                               "<Report Name=\"R\" DataPipeline=\"plR\"/></KestrovanReport>"));
    insert.SetParam(QStringLiteral("Q"),
                    (QStringLiteral("[REPORT_QUERIES]\r\nR=") + sql + QStringLiteral("\r\n")).toUtf8());
    insert.Execute();
    transaction.Commit();
}

class ServerLongQuery : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        EnsureDemoFirm(Settings, Company, Company);
        AddServerUser(Settings, Company, User, Password, {QStringLiteral("USERS")});
        AddReport(QStringLiteral("Nekonecna"), EndlessReport,
                  QStringLiteral("SELECT COUNT(*) AS R FROM RDB$FIELDS A CROSS JOIN RDB$FIELDS B ") +
                      EndlessText + QStringLiteral(" C"));
        AddReport(QStringLiteral("Rychla"), QuickReport,
                  QStringLiteral("SELECT COUNT(*) AS R FROM RDB$DATABASE"));
    }

    // The user's program, logged in, with the report explorer open on the sample reports' folder.
    void OpenExplorer()
    {
        host = std::make_unique<kestrovan::TKestrovanHost>(
            kestrovan::TKestrovanHost::Options{ProgramDir(), start.DataFolder(), start.IniFile()});
        WhenLoginAsks(User, Password);
        ASSERT_TRUE(host->Start()) << shown.texts.join(u'\n').toStdString();
        TfrmMain* main = host->MainWindow();
        main->resize(1366, 768);
        QAction* explorer = main->findChild<QAction*>(QStringLiteral("actReportExplorer"));
        ASSERT_NE(explorer, nullptr);
        explorer->trigger();
        QMdiSubWindow* sub = main->MdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        window = sub->widget();
        auto* folders = window->findChild<QTreeWidget*>(QStringLiteral("tvFolders"));
        ASSERT_NE(folders, nullptr);
        const QList<QTreeWidgetItem*> folder =
            folders->findItems(Folder, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(folder.size(), 1);
        QTest::mouseClick(folders->viewport(), Qt::LeftButton, {},
                          folders->visualItemRect(folder.front()).center());
    }

    // Chooses the report in the explorer's list, as a click on its row does.
    void ChooseReport(const QString& caption)
    {
        QTreeView* reports = window->findChild<kis::ui::Grid*>(QStringLiteral("Grid"))->View();
        QModelIndex row;
        ASSERT_TRUE(WaitFor([&] {
            for (int column = 0; column < reports->model()->columnCount() && !row.isValid(); ++column) {
                const QModelIndexList found = reports->model()->match(
                    reports->model()->index(0, column), Qt::DisplayRole, caption, 1, Qt::MatchExactly);
                row = found.value(0);
            }
            return row.isValid();
        })) << caption.toStdString();
        QTest::mouseClick(reports->viewport(), Qt::LeftButton, {}, reports->visualRect(row).center());
        // The explorer takes the row as its report a moment after the click: its status bar names it.
        const auto* status = window->findChild<QLabel*>(QStringLiteral("lblStatus2"));
        ASSERT_NE(status, nullptr);
        ASSERT_TRUE(WaitFor([&] {
            return status->text() == QStringLiteral(" Sestava: ") + caption && preview()->isEnabled();
        })) << status->text().toStdString();
    }

    QAction* preview() const { return window->findChild<QAction*>(QStringLiteral("actPrintPreview")); }

    ServerStart start{FirebirdServer::Shared()};
    ShownErrors shown;
    std::unique_ptr<kestrovan::TKestrovanHost> host;
    QWidget* window = nullptr;
};

} // namespace

// The preview waits for the endless query: after a second the progress window offers "Přerušit", Esc
// stops the statement on the server within moments, the user is told, and the next report previews.
TEST_F(ServerLongQuery, APreviewWaitingForAnEndlessQueryIsStoppedByEscAndTheProgramGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(OpenExplorer());
    ASSERT_NO_FATAL_FAILURE(ChooseReport(EndlessReport));
    QStringList progressTexts;
    int runningWhenShown = -1;
    QElapsedTimer sinceEsc;
    WhenProgressShows([&](QWidget* progress) {
        runningWhenShown = ServerStatements(EndlessText, true);
        for (const QLabel* label : progress->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty() && label->pixmap().isNull())
                progressTexts << label->text();
        const auto* stop = progress->findChild<QPushButton*>(QStringLiteral("btnStop"));
        if (stop && stop->isVisible())
            progressTexts << stop->text();
        SaveArtifact(*progress, QStringLiteral("server-long-query-progress.png"));
        sinceEsc.start();
        QTest::keyClick(progress, Qt::Key_Escape);
    });
    preview()->trigger();
    EXPECT_LT(sinceEsc.elapsed(), 3000);
    EXPECT_EQ(runningWhenShown, 1);
    EXPECT_TRUE(progressTexts.contains(QStringLiteral("Načítání dat")))
        << progressTexts.join(u'|').toStdString();
    EXPECT_TRUE(progressTexts.contains(QStringLiteral("Přerušit"))) << progressTexts.join(u'|').toStdString();
    EXPECT_EQ(shown.texts, QStringList{QStringLiteral("Načítání dat bylo přerušeno.")});
    EXPECT_EQ(ServerStatements(EndlessText, false), 0);
    EXPECT_TRUE(host->MainWindow()->isEnabled());
    // The user goes on once the main window is his again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(host->MainWindow()));

    shown.texts.clear();
    ASSERT_NO_FATAL_FAILURE(ChooseReport(QuickReport));
    QString previewed;
    WhenModal([&](QWidget* modal) {
        previewed = QString::fromLatin1(modal->metaObject()->className());
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    preview()->trigger();
    EXPECT_EQ(previewed, QStringLiteral("kis::report::PreviewWindow"));
    EXPECT_EQ(pendingModalSteps, 0);
    EXPECT_EQ(shown.texts, QStringList());
    host->MainWindow()->close();
}

// The program, started as the user starts it, waits in the preview for the endless query; SIGTERM
// then ends it as usual within seconds, and the server runs the query no longer.
TEST_F(ServerLongQuery, SigtermEndsTheProgramThatWaitsForAnEndlessQuery)
{
    QTemporaryDir home;
    QTemporaryDir out;
    QProcessEnvironment environment = FirstStartEnvironment(home);
    {
        const QDir config(home.filePath(QStringLiteral("config/Kestrovan")));
        ASSERT_TRUE(config.mkpath(QStringLiteral(".")));
        QSettings own(config.filePath(QStringLiteral("KestrovanIS.ini")), QSettings::IniFormat);
        own.setValue(QStringLiteral("Connection/Server"), FirebirdServer::Shared().Host());
        own.setValue(QStringLiteral("Connection/Port"), FirebirdServer::Shared().Port());
    }
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KIS_PROGRAM_DRIVER));
    environment.insert(QStringLiteral("KIS_DRIVER_OUT"), out.path());
    environment.insert(QStringLiteral("KIS_DRIVER_USER"), User);
    environment.insert(QStringLiteral("KIS_DRIVER_PASSWORD"), Password);
    environment.insert(QStringLiteral("KIS_DRIVER_PREVIEW"), Folder + u'/' + EndlessReport);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KIS_PROGRAM_FILE), {});
    ASSERT_TRUE(program.waitForStarted());
    const auto stop = qScopeGuard([&] {
        program.kill();
        program.waitForFinished();
    });
    ASSERT_TRUE(WaitFor(
        [&] { return program.state() != QProcess::Running || ServerStatements(EndlessText, true) == 1; },
        120000));
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();

    QElapsedTimer sinceSignal;
    sinceSignal.start();
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(15000)) << "still running after the signal";
    EXPECT_LT(sinceSignal.elapsed(), 5000);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(QDir(out.path()).filePath(QStringLiteral("unexpected.txt"))));
    EXPECT_EQ(ServerStatements(EndlessText, false), 0);
}
