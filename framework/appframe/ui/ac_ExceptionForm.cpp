/*
 * Shows an exception with the choice to send a report or decline, and opens the full report on
 * request. The constructor places the parts by hand from top to bottom, each below the one before,
 * so a longer error text or a larger font pushes the rest down and makes the dialog taller. Send
 * posts the report and tells the outcome, while a click on the details label reaches ShowDetails
 * through the event filter. Both windows are modal, so each is finished before its opener goes on.
 */
#include "ac_ExceptionForm.h"

#include "ac_DialogUnits.h"
#include "ac_Dialogs.h"
#include "ac_Dialogs_Consts.h"
#include "appframe/appframeStrings.h"
#include "appframe/runtime/ac_Exception.h"
#include "appframe/runtime/ac_ExceptionInfo.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

using namespace ac_Dialogs_Consts;

namespace {

constexpr int PictureSize = 48;

// Works from the window's current size, so it has to follow the call that fixes the size. On a
// 1920 by 1080 screen at the origin the centre is (959, 539), and a window of 450 by 300 goes to
// (734, 389).
void CentreOnScreen(QWidget* window)
{
    const QRect screen = QApplication::primaryScreen()->geometry();
    window->move(screen.center() - QPoint(window->width() / 2, window->height() / 2));
}

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Keeps QLabel from reading an error text that contains tags as rich text.
    label->setTextFormat(Qt::PlainText);
    // The font is set before the label is returned, because callers measure the label right away
    // to place it.
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// Restores the normal cursor also when sending raises.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TacExceptionForm::TacExceptionForm(const EacException& exception, const QString& text)
    : m_exception(exception)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setLayoutDirection(QApplication::layoutDirection());
    setWindowTitle(u' ' + QString::fromUtf8(appframeStrings::SError));
    const TacDialogUnits units(font());
    // With an average character width of 7, the margin is 8 * 7 / 4 = 14 pixels and the spacing 10
    // * 7 / 4 = 17, rounded down.
    const int horzMargin = units.X(8), vertMargin = units.Y(8), horzSpacing = units.X(10);
    const int clientWidth = 450;

    m_header = new QFrame(this);
    m_header->setObjectName(QStringLiteral("Header"));
    // Without this the frame would not fill its background and the palette colour set below would
    // not show.
    m_header->setAutoFillBackground(true);
    QPalette headerPalette = m_header->palette();
    headerPalette.setColor(QPalette::Window, headerPalette.color(QPalette::Base));
    m_header->setPalette(headerPalette);
    m_header->setGeometry(0, 0, clientWidth, 2 * vertMargin + PictureSize);

    m_bevel = new QFrame(this);
    m_bevel->setObjectName(QStringLiteral("Bevel"));
    m_bevel->setFrameShape(QFrame::HLine);
    m_bevel->setFrameShadow(QFrame::Sunken);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the first free
    // row. A header 80 high ends at row 79 and the bevel starts at 80.
    m_bevel->setGeometry(0, m_header->geometry().bottom() + 1, clientWidth, 2);

    m_picture = new QLabel(m_header);
    m_picture->setObjectName(QStringLiteral("Picture"));
    m_picture->setPixmap(QPixmap(QStringLiteral(":/appframe/stethoscope.png")));
    m_picture->setGeometry(horzMargin, vertMargin, PictureSize, PictureSize);

    m_heading = AddLabel(m_header, "Message", QString::fromUtf8(SUnHandledError), true);
    m_heading->adjustSize();
    // Centres the heading on the picture's height: with a margin of 16 and a heading 20 high, its
    // top is 16 + (48 - 20) / 2 = 30.
    m_heading->move(horzMargin + PictureSize + 10, vertMargin + (PictureSize - m_heading->height()) / 2);

    m_errorText = AddLabel(this, "ErrorText", QString::fromUtf8(SErrorText) + acDialogText(text), false);
    m_errorText->setWordWrap(true);
    const int textWidth = clientWidth - 2 * horzMargin;
    // The width is fixed first and the height follows from the wrapped text, so a long message is
    // not cut off.
    m_errorText->setGeometry(horzMargin, m_bevel->geometry().bottom() + 1 + 10, textWidth,
                             m_errorText->heightForWidth(textWidth));

    m_informations = AddLabel(this, "lblInformations", QString::fromUtf8(SExceptionInformations), true);
    m_informations->setWordWrap(true);
    // Only the left margin is taken off, so this text may run up to the right edge.
    const int informationWidth = clientWidth - horzMargin;
    m_informations->setGeometry(horzMargin, m_errorText->geometry().bottom() + 1 + horzSpacing,
                                informationWidth, m_informations->heightForWidth(informationWidth));

    m_details = AddLabel(this, "lblDetails", QString::fromUtf8(SDetailReport), false);
    QFont linkFont = m_details->font();
    linkFont.setUnderline(true);
    m_details->setFont(linkFont);
    QPalette linkPalette = m_details->palette();
    linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Highlight));
    m_details->setPalette(linkPalette);
    m_details->setCursor(Qt::PointingHandCursor);
    m_details->adjustSize();
    m_details->move(horzMargin, m_informations->geometry().bottom() + 1 + horzSpacing);
    // QLabel has no signal for a plain click, so the mouse events are picked up in eventFilter.
    m_details->installEventFilter(this);

    const int buttonTop = m_details->geometry().bottom() + 1 + horzSpacing;
    const int buttonHeight = units.Y(14);
    m_send = new QPushButton(QString::fromUtf8(SSend), this);
    m_send->setObjectName(QStringLiteral("btnSend"));
    m_dontSend = new QPushButton(QString::fromUtf8(SDontSend), this);
    m_dontSend->setObjectName(QStringLiteral("btnDontSend"));
    // At least as wide as the form's design, and as wide as the caption needs in this font.
    const int dontSendWidth = std::max(80, m_dontSend->sizeHint().width());
    const int sendWidth = std::max(150, m_send->sizeHint().width());
    // The buttons are placed from the right edge inwards, this one first because the other is
    // positioned from its left side. With a margin of 14, a spacing of 17 and widths of 80 and
    // 180, they start at 356 and 159.
    m_dontSend->setGeometry(clientWidth - horzMargin - dontSendWidth, buttonTop, dontSendWidth, buttonHeight);
    m_send->setGeometry(m_dontSend->x() - horzSpacing - sendWidth, buttonTop, sendWidth, buttonHeight);
    m_send->setDefault(true);
    setTabOrder(m_send, m_dontSend);
    connect(m_send, &QPushButton::clicked, this, &TacExceptionForm::Send);
    connect(m_dontSend, &QPushButton::clicked, this, [this] { done(mrOk); });

    // The height is known only now that the button row has its place.
    setFixedSize(clientWidth, buttonTop + buttonHeight + vertMargin);
    CentreOnScreen(this);
    // The focus starts on the declining button, so pressing the space bar by accident sends
    // nothing.
    m_dontSend->setFocus();
}

// The dialog stays open after sending, so the details can still be read.
void TacExceptionForm::Send()
{
    bool sent = false;
    {
        // The inner block ends the wait cursor before the message box appears.
        const WaitCursor wait;
        // Success needs every step that was asked for. The mail call stands first in its
        // condition, so it is made even when the post has failed, and the outcome is still
        // reported as an error.
        sent = m_exception.PostProblemToMantisBugTracker();
        // A report that asked for mail goes by mail too, now that the user has agreed to send it.
        if (m_exception.SendMail())
            sent = m_exception.SendMessageByMail() && sent;
    }
    acShowMessage(
        QString::fromUtf8(sent ? appframeStrings::EMantisPostOk : appframeStrings::EMantisPostError));
}

void TacExceptionForm::ShowDetails()
{
    QDialog report(this);
    report.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    report.setWindowTitle(u' ' + QString::fromUtf8(SDetailReportFormCaption));
    report.setFixedSize(500, 500);

    auto* ok = new QPushButton(QString::fromUtf8(SOKButton), &report);
    ok->setObjectName(QStringLiteral("btnOK"));
    const TacDialogUnits units(report.font());
    ok->resize(units.X(50), units.Y(14));
    // Placed before the memo, whose height is taken from the button's top. A button 28 high starts
    // at 500 - 8 - 28 = 464, which leaves the memo 454 and a gap of 10.
    ok->move((report.width() - ok->width()) / 2, report.height() - 8 - ok->height());
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, &report, [&report] { report.done(mrOk); });

    auto* memo = new QPlainTextEdit(&report);
    memo->setObjectName(QStringLiteral("Memo"));
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Drops carriage returns so that line feeds alone break the lines.
    memo->setPlainText(FormatExceptionInfo(m_exception.SenderObject(), &m_exception).remove(u'\r'));
    memo->setGeometry(0, 0, report.width(), ok->y() - 10);

    CentreOnScreen(&report);
    ok->setFocus();
    report.exec();
}

bool TacExceptionForm::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, as only then is the event known to be a QMouseEvent.
    // Other buttons and other events go on to QDialog.
    if (watched == m_details && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ShowDetails();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
