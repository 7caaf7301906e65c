/*
 * Drives the message, input and exception dialogs as a user would, with keys and clicks, and
 * checks layout, texts and results. A modal call blocks until its dialog closes, so each test
 * first registers a callback with WhenModal and only then opens the dialog; the callback must
 * close it or the test never goes on. What a callback sees is copied to local variables and
 * compared after the call returns. Some boxes are only created, not shown, when their layout or
 * texts are enough. Tests of the error log install a temporary default logger.
 */
#include "Artifacts.h"
#include "HttpSink.h"
#include "ModalDriver.h"
#include "TestFolders.h"
#include "appframe/runtime/ac_Exception.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/runtime/ac_SystemInfo.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ExceptionForm.h"
#include "appframe/ui/ac_InputForm.h"
#include "appframe/ui/ac_MessageForm.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using kis::test::WhenModal;

namespace {

// Uses object names, which stay the same whatever caption a button shows.
QStringList ButtonNames(const TacMessageForm& box)
{
    QStringList names;
    for (const QPushButton* button : box.Buttons())
        names << button->objectName();
    return names;
}

// No widget gives an empty name, so a case can expect "no such button" by writing "".
QString NameOf(const QWidget* widget)
{
    return widget ? widget->objectName() : QString();
}

// Where a window centred on the primary screen has its corner. On a 1920 by 1080 screen the centre
// is (959, 539), so a window of 300 by 100 belongs at (809, 489).
QPoint CentredTopLeft(const QWidget& window)
{
    const QRect screen = QApplication::primaryScreen()->geometry();
    return screen.center() - QPoint(window.width() / 2, window.height() / 2);
}

// A default logger for the life of the object, counting the lines written.
class CountingLog
{
public:
    // The interval is manual, so the log is saved when Text asks for it.
    CountingLog()
    {
        m_logger.SetFileName(m_dir.filePath(QStringLiteral("KestrovanIS.log")));
        m_logger.SetLoggingInterval(TacLoggerInterval::Manual);
        m_logger.SetEnabled(true);
        SetDefaultLogger(&m_logger);
    }
    // The default logger is a bare pointer to the member, which must not stay set once the member
    // is destroyed.
    ~CountingLog() { SetDefaultLogger(nullptr); }
    // Each CR LF pair in the saved log counts as one line.
    int Lines() { return int(Text().count(QStringLiteral("\r\n"))); }
    QString Text()
    {
        // Lines still held in memory have to reach the file before it is read.
        m_logger.SaveLog();
        return QString::fromUtf8(kis::test::ReadFile(m_logger.FileName()));
    }

private:
    // Declared before the logger and therefore destroyed after it, so the folder still exists
    // while the logger shuts down.
    QTemporaryDir m_dir;
    TacLogger m_logger;
};

} // namespace

TEST(DialogsTest, ButtonsStandInFixedOrderWithTheirDefaultAndEscapeButtons)
{
    struct Case
    {
        TMsgDlgButtons buttons;
        QStringList order;
        QString defaultButton;
        QString escapeButton;
    };
    // The sets are written out of order to show that the order on screen does not depend on them.
    // Esc goes to Cancel, else to No, else to OK; Abort, Retry and Ignore have none of these, so
    // their escape button is empty. The last case has neither a default nor an escape button.
    const Case cases[] = {
        {{mbCancel, mbNo, mbYes}, {"Yes", "No", "Cancel"}, "Yes", "Cancel"},
        {{mbIgnore, mbRetry, mbAbort}, {"Abort", "Retry", "Ignore"}, "Retry", ""},
        {{mbOK}, {"OK"}, "OK", "OK"},
        {{mbYes, mbNo}, {"Yes", "No"}, "Yes", "No"},
        {{mbCancel, mbOK}, {"OK", "Cancel"}, "OK", "Cancel"},
        {{mbHelp, mbYesToAll, mbAll, mbNoToAll}, {"All", "NoToAll", "YesToAll", "Help"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order.join(u',').toStdString());
        const auto box = acCreateMessageDialog(QStringLiteral("Text"), mtConfirmation, c.buttons);
        EXPECT_EQ(ButtonNames(*box), c.order);
        EXPECT_EQ(NameOf(box->DefaultButton()), c.defaultButton);
        EXPECT_EQ(NameOf(box->EscapeButton()), c.escapeButton);
        // Starts left of any valid position. Each button must then stand further right than the
        // one before, so the order on screen matches the order of the list.
        int left = -1;
        for (const QPushButton* button : box->Buttons()) {
            EXPECT_GT(button->x(), left);
            left = button->x();
        }
    }
}

TEST(DialogsTest, KeysAnswerWithTheModalResultOfTheirButton)
{
    struct Case
    {
        TMsgDlgButtons buttons;
        Qt::Key key;
        int result;
    };
    const Case cases[] = {
        {{mbYes, mbNo, mbCancel}, Qt::Key_Escape, mrCancel},
        {{mbYes, mbNo}, Qt::Key_Escape, mrNo},
        {{mbYes, mbNo, mbCancel}, Qt::Key_Return, mrYes},
        {{mbRetry, mbCancel}, Qt::Key_Return, mrRetry},
    };
    for (const Case& c : cases) {
        // Sends the key to the box itself, not to a button, so the box has to find the button that
        // answers.
        WhenModal([&](QWidget* box) { QTest::keyClick(box, c.key); });
        EXPECT_EQ(acMessageDlg(QStringLiteral("Pokračovat?"), mtConfirmation, c.buttons, 0), c.result);
    }

    // Without Cancel, No or OK nothing answers Esc; the box stays until a button is pressed.
    bool stayed = false;
    WhenModal([&](QWidget* box) {
        QTest::keyClick(box, Qt::Key_Escape);
        // The check is made 50 ms later so that a wrong close has time to happen. Ignore is then
        // clicked, since the call below would otherwise not return. With the box as context the
        // timer is dropped if the box is already gone.
        QTimer::singleShot(50, box, [&stayed, box] {
            stayed = box->isVisible();
            box->findChild<QPushButton*>(QStringLiteral("Ignore"))->click();
        });
    });
    EXPECT_EQ(acMessageDlg(QStringLiteral("Disk"), mtError, {mbAbort, mbRetry, mbIgnore}, 0), mrIgnore);
    EXPECT_TRUE(stayed);
}

TEST(DialogsTest, CtrlCPutsCaptionMessageAndButtonsOnTheClipboard)
{
    const auto box =
        acCreateMessageDialog(QStringLiteral("Uložit změny?"), mtConfirmation, {mbYes, mbNo, mbCancel});
    // Cleared first, so that text left from earlier cannot satisfy the comparison.
    QApplication::clipboard()->clear();
    QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier);
    // Caption, message and buttons stand between lines of 27 dashes. Each button caption is
    // followed by three spaces, the last one too, and carries no "&".
    const QString dashes = QString(27, u'-') + u'\n';
    EXPECT_EQ(QApplication::clipboard()->text(), dashes + QStringLiteral("Potvrzení\n") + dashes +
                                                     QStringLiteral("Uložit změny?\n") + dashes +
                                                     QStringLiteral("Ano   Ne   Zrušit   \n") + dashes);
}

TEST(DialogsTest, TypeGivesCaptionAndIcon)
{
    struct Case
    {
        TMsgDlgType type;
        QString caption;
        bool icon;
    };
    // A custom box has no caption of its own type and takes the application's title; it is also
    // the one without an icon.
    const Case cases[] = {
        {mtWarning, QStringLiteral("Varování"), true},
        {mtError, QStringLiteral("Chyba"), true},
        {mtInformation, QStringLiteral("Informace"), true},
        {mtConfirmation, QStringLiteral("Potvrzení"), true},
        {mtCustom, AppInfo().Title(), false},
    };
    for (const Case& c : cases) {
        const auto box = acCreateMessageDialog(QStringLiteral("Text"), c.type, {mbOK});
        EXPECT_EQ(box->windowTitle(), c.caption);
        EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("Image")) != nullptr, c.icon);
        EXPECT_EQ(box->findChild<QPushButton*>(QStringLiteral("OK"))->text(), QStringLiteral("&OK"));
    }
}

TEST(DialogsTest, ShownBoxesStandCentredOrWhereAsked)
{
    QPoint shownAt, centred;
    // Position and size are read while the box is open, because the centre depends on its final
    // size and the box is gone after the call.
    WhenModal([&](QWidget* box) {
        shownAt = box->pos();
        centred = CentredTopLeft(*box);
        box->close();
    });
    acShowMessage(QStringLiteral("Hotovo"));
    EXPECT_EQ(shownAt, centred);

    WhenModal([&](QWidget* box) {
        shownAt = box->pos();
        centred = CentredTopLeft(*box);
        box->close();
    });
    // A coordinate of -1 means centred on that axis, so x is 100 and y stays in the middle.
    // Closing the box without a button gives mrCancel, although it only offers OK.
    EXPECT_EQ(acMessageDlgPos(QStringLiteral("Hotovo"), mtInformation, {mbOK}, 0, 100, -1), mrCancel);
    EXPECT_EQ(shownAt, QPoint(100, centred.y()));
}

TEST(DialogsTest, LongTextsWrapAtHalfTheScreenUnlessOneWordIsLonger)
{
    const int halfScreen = QApplication::primaryScreen()->geometry().width() / 2;
    // Two hundred short words are far wider than half the screen, so the text has to wrap. A
    // height of more than three lines shows that it did and was not simply cut.
    const auto words =
        acCreateMessageDialog(QString(QStringLiteral("slovo ")).repeated(200), mtCustom, {mbOK});
    EXPECT_LE(words->MessageLabel()->width(), halfScreen);
    EXPECT_GT(words->MessageLabel()->height(), 3 * words->fontMetrics().height());

    // One word without a place to break. On a screen 1920 wide it has 960 / 4 = 240 letters, which
    // exceeds the 960 limit as soon as a letter is wider than 4 pixels. The label must then grow
    // past the limit to show the word whole.
    const QString word(halfScreen / 4, u'W');
    const auto single = acCreateMessageDialog(word, mtCustom, {mbOK});
    EXPECT_GE(single->MessageLabel()->width(), single->fontMetrics().horizontalAdvance(word));
    EXPECT_GT(single->width(), single->MessageLabel()->width());
}

// The system's texts break their lines with CR, as the database-error messages do ("text", an empty
// line, the cause): the boxes show them on lines of their own.
TEST(DialogsTest, LinesBrokenWithCarriageReturnsStandOnLinesOfTheirOwn)
{
    // The reference box uses plain line feeds. Texts with CR or CR LF must end up with the same
    // label text.
    const QString lines =
        QStringLiteral("Nepodařilo se smazat záznamy!\n\nZáznam je využíván v tabulce \"Obce\"!");
    const auto expected = acCreateMessageDialog(lines, mtError, {mbOK});
    for (const QString& text :
         {QStringLiteral("Nepodařilo se smazat záznamy!\r\rZáznam je využíván v tabulce \"Obce\"!"),
          QStringLiteral("Nepodařilo se smazat záznamy!\r\n\r\nZáznam je využíván v tabulce \"Obce\"!")}) {
        const auto box = acCreateMessageDialog(text, mtError, {mbOK});
        EXPECT_EQ(box->MessageLabel()->text(), lines) << text.toStdString();
        // Equal sizes show that the breaks also count in the layout and not just in the stored
        // text.
        EXPECT_EQ(box->MessageLabel()->size(), expected->MessageLabel()->size()) << text.toStdString();
        EXPECT_EQ(box->size(), expected->size()) << text.toStdString();
    }
    kis::test::SaveArtifact(*expected, QStringLiteral("MessageBox-lines.png"));

    QString description;
    WhenModal([&](QWidget* dialog) {
        description = dialog->findChild<QLabel*>(QStringLiteral("ErrorText"))->text();
        dialog->close();
    });
    // The exception dialog treats a CR in the message the same way.
    const EacException e(QStringLiteral("Období nelze uložit!\rDatum do je před datem od."));
    acExceptionDlg(&e, QString(), nullptr, true, true);
    EXPECT_EQ(description,
              QStringLiteral("Stručný popis chyby: Období nelze uložit!\nDatum do je před datem od."));
}

TEST(DialogsTest, InputQueryGivesTheEditedValueOnlyAfterOk)
{
    QString value = QStringLiteral("původní");
    // The old value is selected when the box opens, so typing replaces it. Esc must leave the
    // caller's variable as it was, although the edit had already changed.
    WhenModal([](QWidget* box) {
        auto* edit = box->findChild<QLineEdit*>(QStringLiteral("Edit"));
        EXPECT_EQ(edit->selectedText(), QStringLiteral("původní"));
        QTest::keyClicks(edit, QStringLiteral("nova"));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_FALSE(acInputQuery(QStringLiteral("Název"), QStringLiteral("Zadejte název:"), value));
    EXPECT_EQ(value, QStringLiteral("původní"));

    WhenModal([](QWidget* box) {
        auto* edit = box->findChild<QLineEdit*>(QStringLiteral("Edit"));
        // Typing 300 characters leaves 255 in the edit, and these 255 are what Return hands back.
        QTest::keyClicks(edit, QString(300, u'x'));
        EXPECT_EQ(edit->text().size(), 255);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_TRUE(acInputQuery(QStringLiteral("Název"), QStringLiteral("Zadejte název:"), value));
    EXPECT_EQ(value, QString(255, u'x'));
}

// The prompt stands on one line while it fits the edit's width, and wraps at that width beyond it;
// the edit stands below it either way.
TEST(DialogsTest, InputPromptWrapsOnlyBeyondTheEditWidth)
{
    // With lines set to 1 the prompt has to stay on one line. A 0 means it has to wrap, without
    // saying into how many lines, since that depends on the font.
    struct Case
    {
        QString prompt;
        int lines;
    };
    const QList<Case> cases = {
        {QStringLiteral("Vyberte název pro uložený filtr:"), 1},
        {QStringLiteral("Zadejte název, pod kterým se aktuální nastavení sloupců, třídění a filtrů "
                        "uloží pro všechny uživatele firmy:"),
         0},
    };
    for (const Case& c : cases) {
        WhenModal([&c](QWidget* box) {
            const auto* prompt = box->findChild<QLabel*>(QStringLiteral("Prompt"));
            const auto* edit = box->findChild<QLineEdit*>(QStringLiteral("Edit"));
            const int lineHeight = prompt->fontMetrics().height();
            // Less than two line heights can only be a single line. A wrapped prompt is recognised
            // by having exactly the width of the edit.
            if (c.lines == 1)
                EXPECT_LT(prompt->height(), 2 * lineHeight) << c.prompt.toStdString();
            else
                EXPECT_EQ(prompt->width(), edit->width()) << c.prompt.toStdString();
            // The label must be at least as high as its text needs at this width, or the last line
            // would be cut off.
            EXPECT_GE(prompt->height(), prompt->heightForWidth(prompt->width())) << c.prompt.toStdString();
            EXPECT_GT(edit->y(), prompt->geometry().bottom()) << c.prompt.toStdString();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QString value;
        acInputQuery(QStringLiteral("Název filtru"), c.prompt, value);
    }
}

TEST(DialogsTest, MaskedInputFollowsTheEditMask)
{
    // The two notations use the digits the other way round: an optional digit is 9 in the edit
    // mask and 0 in Qt, a required one 0 and 9. Likewise L becomes A and l becomes a, while an
    // escaped character is kept. The leading "!" and the middle field disappear, and the last
    // field becomes Qt's blank character.
    EXPECT_EQ(EditMaskToInputMask(QStringLiteral("!99/99/0000;1;_")), QStringLiteral("00/00/9999;_"));
    EXPECT_EQ(EditMaskToInputMask(QStringLiteral(">LL<ll\\A;0; ")), QStringLiteral(">AA<aa\\A; "));

    QString value;
    WhenModal([](QWidget* box) {
        // The mask takes digits only, so the "a" is ignored, and the cursor skips the fixed space.
        // The remaining 12345 gives "123 45", with the space kept in the value.
        QTest::keyClicks(box->findChild<QLineEdit*>(QStringLiteral("Edit")), QStringLiteral("12a345"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_TRUE(acInputQueryMasked(QStringLiteral("PSČ"), QStringLiteral("PSČ:"), value,
                                   QStringLiteral("000 00;1;_"), 0));
    EXPECT_EQ(value, QStringLiteral("123 45"));
}

TEST(DialogsTest, ExceptionDialogWrapsForeignExceptionsAndLogsOnlyTheWrapper)
{
    // Has to exist before the exceptions are created, because an EacException writes its line on
    // construction.
    CountingLog log;
    QString description;
    WhenModal([&](QWidget* dialog) {
        description = dialog->findChild<QLabel*>(QStringLiteral("ErrorText"))->text();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral(" Chyba v aplikaci"));
        EXPECT_EQ(dialog->focusWidget(), dialog->findChild<QPushButton*>(QStringLiteral("btnDontSend")));
        dialog->findChild<QPushButton*>(QStringLiteral("btnDontSend"))->click();
    });
    // A standard exception logs nothing itself, so the one line counted below belongs to the
    // wrapper made by the dialog.
    const std::runtime_error foreign("X");
    acExceptionDlg(&foreign, QString(), nullptr, true, true);
    EXPECT_EQ(description, QStringLiteral("Stručný popis chyby: X"));
    EXPECT_EQ(log.Lines(), 1);
    // Where a foreign exception was raised is unknown: the report names no place, least of all
    // the dialog that wrapped it.
    const QString report = log.Text();
    for (const char* empty : {"Address", "ModuleName", "SourceFile", "SourceLine", "SourceProc"})
        EXPECT_TRUE(report.contains(QStringLiteral(" %1:  ").arg(QLatin1String(empty))))
            << empty << ": " << report.left(1500).toStdString();
    EXPECT_FALSE(report.contains(QLatin1String("acExceptionDlg")));
    EXPECT_FALSE(report.contains(QLatin1String("ac_Dialogs")));

    const EacException own(QStringLiteral("Vlastní"));
    // The second line was written by creating the exception. The count is still 2 after the
    // dialog, so showing an EacException does not log it again.
    EXPECT_EQ(log.Lines(), 2);
    WhenModal([&](QWidget* dialog) {
        description = dialog->findChild<QLabel*>(QStringLiteral("ErrorText"))->text();
        dialog->close();
    });
    // A text given by the caller replaces the exception's message in the short description.
    acExceptionDlg(&own, QStringLiteral("Nelze uložit"), nullptr, true, true);
    EXPECT_EQ(description, QStringLiteral("Stručný popis chyby: Nelze uložit"));
    EXPECT_EQ(log.Lines(), 2);
}

// The buttons of the exception dialog are as wide as their captions need, side by side inside it.
TEST(DialogsTest, ExceptionDialogButtonsShowTheirWholeCaptions)
{
    // Collects the captions of badly placed buttons, so a failure names them. A button counts if
    // it is narrower than its size hint, reaches outside the dialog or overlaps the one before;
    // the first is compared with an empty rectangle, which overlaps nothing.
    QStringList cut;
    WhenModal([&](QWidget* dialog) {
        const QRect inside = dialog->rect();
        QRect previous;
        for (const char* name : {"btnSend", "btnDontSend"}) {
            const auto* button = dialog->findChild<QPushButton*>(QLatin1String(name));
            if (button->width() < button->sizeHint().width() || !inside.contains(button->geometry()) ||
                previous.intersects(button->geometry()))
                cut << button->text();
            previous = button->geometry();
        }
        dialog->close();
    });
    const EacException e(QStringLiteral("Tlačítka"));
    acExceptionDlg(&e, QString(), nullptr, true, true);
    EXPECT_EQ(cut, QStringList());
}

TEST(DialogsTest, DetailsLinkShowsTheReport)
{
    QString report;
    WhenModal([&](QWidget* dialog) {
        // The handler for the report window is registered before the click on the link, since that
        // click opens the window. It reads the report, closes the window and then the dialog
        // underneath, so both modal calls can return.
        WhenModal(
            [&](QWidget* window) {
                EXPECT_EQ(window->windowTitle(), QStringLiteral(" Protokol o chybě"));
                report = window->findChild<QPlainTextEdit*>()->toPlainText();
                window->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
                dialog->close();
            },
            dialog);
        QTest::mouseClick(dialog->findChild<QLabel*>(QStringLiteral("lblDetails")), Qt::LeftButton);
    });
    // The report names the class and the object name of the sender, here QObject and qMain.
    QObject sender;
    sender.setObjectName(QStringLiteral("qMain"));
    const EacException e(QStringLiteral("Podrobnosti"));
    acExceptionDlg(&e, QString(), &sender, true, true);
    EXPECT_TRUE(report.startsWith(
        QStringLiteral("Message: Podrobnosti \nSenderClass: QObject \nSenderName: qMain \n")))
        << report.left(200).toStdString();
}

TEST(DialogsTest, SendingTheReportConfirmsAndKeepsTheDialogOpen)
{
    int issues = 0;
    kis::test::HttpSink tracker([&issues](const kis::test::HttpSink::Request& request) {
        const bool listing = request.Headers.value("soapaction").contains("mc_projects_get_user_accessible");
        const bool adding = request.Headers.value("soapaction").contains("mc_issue_add");
        issues += adding;
        const QByteArray inner = listing ? "<return><item><id>1</id><name>Kestrovan IS</name></item></return>"
                                         : "<return>1</return>";
        return kis::test::HttpSink::Response{
            200, "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><r>" + inner +
                     "</r></e:Body></e:Envelope>"};
    });
    // Set before the dialog opens, so that the report is sent to the local server.
    const kis::test::EnvOverride url("KIS_TRACKER_URL",
                                     tracker.Url(QStringLiteral("/webservice/mantisconnect.php")));

    QStringList confirmations;
    // Registers the handler for the confirmation first, then clicks Send. The handler notes the
    // text and closes the box; the next step runs from a zero timer, so the box can leave its own
    // event loop before anything else is clicked.
    const auto confirm = [&](QWidget* dialog, std::function<void()> next) {
        WhenModal(
            [&confirmations, next](QWidget* box) {
                confirmations << static_cast<TacMessageForm*>(box)->MessageLabel()->text();
                box->close();
                QTimer::singleShot(0, next);
            },
            dialog);
        dialog->findChild<QPushButton*>(QStringLiteral("btnSend"))->click();
    };
    WhenModal([&](QWidget* dialog) {
        // Sends twice from the same dialog and closes it only after the second confirmation. The
        // second click is possible only if the first sending left the dialog open, hence two
        // issues and two equal confirmations.
        confirm(dialog, [&, dialog] {
            confirm(dialog,
                    [dialog] { dialog->findChild<QPushButton*>(QStringLiteral("btnDontSend"))->click(); });
        });
    });
    const EacException e(QStringLiteral("Odeslat"));
    acExceptionDlg(&e, QString(), nullptr, true, true);
    EXPECT_EQ(issues, 2);
    EXPECT_EQ(confirmations, QStringList(2, QStringLiteral("Informace o problému byly úspěšně odeslány.")));
}
