/*
 * Runs the centre's services that need no database connection: messages to forms, action logging,
 * focus colours, help, the list of running windows, restart and error display. The tests work on a
 * temporary program folder that starts with messages.xml copied in, so help pages and the updater
 * are missing until a test writes them. Log lines and error texts go into lists instead of a log
 * or a box, and the tests compare those lists. Where a test changes the folder or a global
 * setting, it destroys the centre and builds a new one, as a new start of the program would.
 */
#include "CentreTestSupport.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/runtime/ac_Component.h"
#include "appframe/ui/ac_FocusHighLighter.h"
#include "appframe/ui/ac_Form.h"
#include "appframe/ui/ac_HelpWindow.h"
#include "appframe/ui/ac_WindowMessages.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Lies in Qt's range for user events (1000 to 65535), so it can't collide with an event that Qt
// itself sends to the forms.
constexpr QEvent::Type WM_TEST = static_cast<QEvent::Type>(1900);

} // namespace

// A form that counts the test message.
class TMessageCountingForm : public TacForm
{
    Q_OBJECT
public:
    using TacForm::TacForm;
    // Never reset, so the checks compare running totals: 1 after the send, 2 once the posted
    // message has been handled.
    int received = 0;

protected:
    // Counts first and then still hands the event to TacForm, whose result is returned, so the
    // form behaves as it would without the counter.
    bool event(QEvent* event) override
    {
        if (event->type() == WM_TEST)
            ++received;
        return TacForm::event(event);
    }
};

namespace {

// Gives the tests a centre on its own folder. Members are destroyed in reverse order of
// declaration, so the centre goes first, while the logger, the error display and the folder it was
// given still exist. Keep `centre` last.
class CentreServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile::copy(QDir(kis::test::ProgramDir()).filePath(QStringLiteral("messages.xml")),
                    QDir(program.path()).filePath(QStringLiteral("messages.xml")));
        centre = std::make_unique<TacAppCentre>(nullptr, program.path());
        // Applies to this centre only; a test that builds another one has to repeat the call if it
        // wants to hand over the logger.
        centre->SetDefaultLogger(&log.Logger());
    }

    QTemporaryDir program;
    LoggedLines log;
    ShownErrors shown;
    std::unique_ptr<TacAppCentre> centre;
};

} // namespace

TEST_F(CentreServicesTest, MessagesReachEveryOpenFormOfTheClass)
{
    QObject owner;
    auto* first = CreateComponent<TMessageCountingForm>(&owner);
    auto* second = CreateComponent<TMessageCountingForm>(&owner);
    auto* other = CreateComponent<TacForm>(&owner);
    Q_UNUSED(other);
    // The name is in lower case on purpose: the lookup ignores case. A sent message is handled
    // before the call returns, so the counts can be checked at once.
    EXPECT_TRUE(centre->SendMessageToFormClass(QStringLiteral("tmessagecountingform"), WM_TEST, 1, 0));
    EXPECT_EQ(first->received, 1);
    EXPECT_EQ(second->received, 1);
    EXPECT_TRUE(centre->PostMessageToFormClass(QStringLiteral("TMessageCountingForm"), WM_TEST, 1, 0));
    EXPECT_EQ(first->received, 1); // posted: handled by the event loop
    QCoreApplication::processEvents();
    EXPECT_EQ(first->received, 2);
    // With no open form of that class the result is false, which tells the caller that nobody
    // received the message.
    EXPECT_FALSE(centre->SendMessageToFormClass(QStringLiteral("TNoSuchForm"), WM_TEST, 1, 0));
}

// Three actions give two lines. The caption loses its "&" and is followed by the name in brackets;
// without a caption the name takes its place in the quotes; without a name nothing is logged.
TEST_F(CentreServicesTest, ActionsAreLoggedByNameAndCaption)
{
    QAction named(QStringLiteral("&Kontakty"));
    named.setObjectName(QStringLiteral("actKontakty"));
    QAction bare;
    bare.setObjectName(QStringLiteral("actRefresh"));
    QAction nameless(QStringLiteral("Bez jména"));
    for (const QAction* action : {&named, &bare, &nameless})
        centre->AppOnActionExecute(action);
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("Byla spuštěna akce \"Kontakty\" [actKontakty]."),
                                      QStringLiteral("Byla spuštěna akce \"actRefresh\".")}));
    log.lines.clear();
    // The lines about actions count as programmer logs, so switching those off silences them even
    // for an action with both name and caption.
    log.Logger().Options().SetProgrammerLogs(false);
    centre->AppOnActionExecute(&named);
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(CentreServicesTest, TheFocusedEditFieldIsHighlightedWhenTheProgramWantsIt)
{
    for (const bool use : {true, false}) {
        // Released first, because make_unique would otherwise build the new centre while the old
        // one is still alive.
        centre.reset();
        // The global holds `use` only while the centre is being constructed and then gets its
        // former value back. What the constructor saw must therefore decide the colours checked
        // below, and later tests find the setting unchanged.
        const bool wanted = std::exchange(UseFocusHighLighting, use);
        centre = std::make_unique<TacAppCentre>(nullptr, program.path());
        UseFocusHighLighting = wanted;

        QWidget window;
        auto* first = new QLineEdit(&window);
        auto* second = new QLineEdit(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        // Activation is asynchronous, and setFocus() gives a field the real focus only in an
        // active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // This is the default palette for the field's class, not the field's own, so a highlight
        // already set on the field can't slip into the expected colour.
        const QColor plain = QApplication::palette(first).color(QPalette::Base);
        const QColor highlight = QApplication::palette().color(QPalette::ToolTipBase);
        // Were both colours the same, the checks below would pass without proving anything.
        ASSERT_NE(plain, highlight);

        first->setFocus();
        EXPECT_EQ(TFocusHighLighter::ControlColor(first), use ? highlight : plain) << use;
        second->setFocus();
        // Moving the focus on must also give the field just left its plain colour back.
        EXPECT_EQ(TFocusHighLighter::ControlColor(first), plain) << use;
        EXPECT_EQ(TFocusHighLighter::ControlColor(second), use ? highlight : plain) << use;
    }
}

TEST_F(CentreServicesTest, HelpShowsThePageOfItsContextInTheProgramsHelpWindow)
{
    // What the build puts beside the program; the test's program folder has no help yet.
    EXPECT_TRUE(QFileInfo::exists(QDir(kis::test::ProgramDir()).filePath(QStringLiteral("help/index.html"))));
    EXPECT_FALSE(centre->HelpFileExists());
    centre->ShowHelp(1200);
    EXPECT_EQ(centre->HelpWindow(), nullptr);

    const QDir folder(program.path());
    folder.mkpath(QStringLiteral("help"));
    // An ASSERT in a lambda leaves only the lambda: a page that can't be written marks the test as
    // failed, but the test runs on.
    const auto write = [&folder](const char* name, const char* title) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("<html><head><title>") + title + "</title></head><body><p>" + title +
                   "</p></body></html>");
    };
    write("help/index.html", "Nápověda – Obsah");
    write("help/1200.html", "Nápověda – Kraje");
    // Lies beside the help folder and really exists, so its refusal below is due to its place and
    // not to a missing file.
    write("tajne.html", "Mimo nápovědu");
    centre.reset();
    centre = std::make_unique<TacAppCentre>(nullptr, program.path());
    EXPECT_TRUE(centre->HelpFileExists());

    centre->ShowHelp(1200);
    TacHelpWindow* help = centre->HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // The temporary folder may be reached through a symbolic link, so the expected address is
    // built from the canonical path.
    EXPECT_EQ(help->Source(),
              QUrl::fromLocalFile(
                  QFileInfo(folder.filePath(QStringLiteral("help/1200.html"))).canonicalFilePath()));
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Nápověda – Kraje"));
    // A context without a page shows the contents, and Back goes to the page before.
    centre->ShowHelp(1300);
    EXPECT_EQ(help->Source().fileName(), QStringLiteral("index.html"));
    QTest::mouseClick(help->findChild<QPushButton*>(QStringLiteral("btnBack")), Qt::LeftButton);
    EXPECT_EQ(help->Source().fileName(), QStringLiteral("1200.html"));

    // A topic is a page of the help folder and nothing else.
    EXPECT_FALSE(centre->HTMLHelp_Topic(QStringLiteral("chybi.html")));
    // The relative path climbs out of the help folder and the next one is absolute; both are
    // refused, and the page shown stays as it was.
    EXPECT_FALSE(centre->HTMLHelp_Topic(QStringLiteral("../tajne.html")));
    EXPECT_FALSE(centre->HTMLHelp_Topic(folder.filePath(QStringLiteral("tajne.html"))));
    EXPECT_EQ(help->Source().fileName(), QStringLiteral("1200.html"));
    // An empty topic is no error: it opens the contents.
    EXPECT_TRUE(centre->HTMLHelp_Topic(QString()));
    EXPECT_EQ(help->Source().fileName(), QStringLiteral("index.html"));
    // Escape only hides the window. The same pointer is used again below, so the window has to
    // outlive its closing.
    QTest::keyClick(help, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());

    // Over a modal dialog the help takes the input, not the dialog.
    QDialog dialog;
    Qt::WindowModality modality = Qt::NonModal;
    // Queued before exec() and run by the dialog's own event loop, that is, while the dialog is
    // modal. The reject() at the end lets exec() return; without it the test would hang.
    QTimer::singleShot(0, &dialog, [&] {
        centre->ShowHelp(1200);
        modality = help->windowModality();
        help->close();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(modality, Qt::ApplicationModal);
    // The modality is set anew at each of these calls: with the dialog gone, the same window no
    // longer blocks the others.
    centre->ShowHelp(1200);
    EXPECT_EQ(help->windowModality(), Qt::NonModal);
}

TEST_F(CentreServicesTest, RunningWindowsLeaveOutTheMainWindowHiddenOnesAndTheHostsOwn)
{
    QMainWindow main;
    main.setObjectName(QStringLiteral("TfrmMain"));
    main.setCentralWidget(new QMdiArea);
    main.show();
    // Never shown, so it must not count although it is a top-level window.
    QWidget hidden;
    EXPECT_FALSE(centre->GetFormsRunnig());
    // A window of the host, tagged as the centre's shutdown knows it: neither counted nor closed.
    QWidget hosts;
    hosts.setProperty("Tag", acHostWindowTag);
    hosts.show();
    EXPECT_FALSE(centre->GetFormsRunnig());
    EXPECT_TRUE(centre->CloseAllModules());
    EXPECT_TRUE(hosts.isVisible());
    // Differs from the host's window in having no tag, and that is enough to turn the answer to
    // true.
    QWidget dialog;
    dialog.show();
    EXPECT_TRUE(centre->GetFormsRunnig());
}

TEST_F(CentreServicesTest, RestartStartsTheUpdaterInRestartModeOrSaysItIsMissing)
{
    const QString updater = QDir(program.path()).filePath(QStringLiteral("update"));
    // A missing updater is reported with its full path, and the program carries on instead of
    // ending without a successor.
    centre->Restart(true);
    EXPECT_EQ(shown.texts, QStringList{QStringLiteral("Nebyl nalezen soubor \"%1\"!").arg(updater)});
    EXPECT_FALSE(centre->Terminated());

    // An updater that writes down how it was started.
    const QString arguments = QDir(program.path()).filePath(QStringLiteral("arguments.txt"));
    {
        // Writes the working folder and then the arguments, one to a line, into a ".part" file and
        // renames it at the end, so whoever waits for the final name never reads a half-written
        // file. The inner block closes the script before it is started.
        QFile script(updater);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(
            QStringLiteral(
                "#!/bin/sh\nprintf '%s\\n' \"$(pwd -P)\" \"$@\" > \"%1.part\"\nmv \"%1.part\" \"%1\"\n")
                .arg(arguments)
                .toUtf8());
    }
    QFile::setPermissions(updater, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    centre->Restart(true);
    EXPECT_TRUE(centre->Terminated());
    centre.reset();
    // exec() returns when it takes that quit; left pending, it could end the event loop of a later
    // test.
    QCoreApplication::exec(); // the quit that the termination left
    // The updater is a process of its own, so its file may appear some time after Restart() has
    // returned.
    ASSERT_TRUE(kis::test::WaitFor([&] { return QFile::exists(arguments); }));
    QFile written(arguments);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Three lines are expected: the program folder as working folder, the path of the running
    // program, and "-r" for the restart mode. The script's `pwd -P` resolves links, hence
    // canonicalPath().
    EXPECT_EQ(QString::fromUtf8(written.readAll()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QDir(program.path()).canonicalPath(), QCoreApplication::applicationFilePath(),
                           QStringLiteral("-r")}));
}

// An exception without a known translation reaches the user with its own text, in exactly one box.
TEST_F(CentreServicesTest, ApplicationErrorsAreTranslatedOrShown)
{
    centre->AppException(nullptr, std::runtime_error("Nečekaná chyba"));
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].contains(QStringLiteral("Nečekaná chyba")));
}

#include "CentreServicesTest.moc"
