/*
 * Builds a message box whose size is computed once, in the constructor, from the text, the icon
 * and the requested buttons. Fonts come first, then measurements, then the fixed window size, and
 * only then the child widgets, since their places depend on all of these. Buttons are created from
 * the ButtonKinds table, which also supplies the object names used to find the default and Esc
 * buttons afterwards. A click ends the dialog with the button's modal result, except for Help,
 * which leaves it open.
 */
#include "ac_MessageForm.h"

#include "ac_DialogUnits.h"
#include "ac_Dialogs_Consts.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/runtime/ac_SystemInfo.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <array>
#include <optional>

using namespace ac_Dialogs_Consts;

namespace {

struct ButtonKind
{
    const char* Name;
    const char* Caption;
    int ModalResult;
};

// Indexed directly by the TMsgDlgBtn value, so the rows must stay in the order of that enum, from
// mbYes to mbHelp. The names become object names and are looked up again with findChild.
constexpr std::array<ButtonKind, 11> ButtonKinds{{
    {"Yes", SMsgDlgYes, mrYes},
    {"No", SMsgDlgNo, mrNo},
    {"OK", SMsgDlgOK, mrOk},
    {"Cancel", SMsgDlgCancel, mrCancel},
    {"Abort", SMsgDlgAbort, mrAbort},
    {"Retry", SMsgDlgRetry, mrRetry},
    {"Ignore", SMsgDlgIgnore, mrIgnore},
    {"All", SMsgDlgAll, mrAll},
    {"NoToAll", SMsgDlgNoToAll, mrNoToAll},
    {"YesToAll", SMsgDlgYesToAll, mrYesToAll},
    {"Help", SMsgDlgHelp, mrNone},
}};

constexpr int HorzMargin = 8, VertMargin = 8, HorzSpacing = 10, VertSpacing = 10;
constexpr int ButtonWidth = 50, ButtonHeight = 14, ButtonSpacing = 4;
constexpr int IconSize = 32;

QString Caption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QString::fromUtf8(SMsgDlgWarning);
    case mtError:
        return QString::fromUtf8(SMsgDlgError);
    case mtInformation:
        return QString::fromUtf8(SMsgDlgInformation);
    case mtConfirmation:
        return QString::fromUtf8(SMsgDlgConfirm);
    case mtCustom:
        break;
    }
    // A custom box has no caption of its own and shows the application's title.
    return AppInfo().Title();
}

std::optional<QStyle::StandardPixmap> IconOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QStyle::SP_MessageBoxWarning;
    case mtError:
        return QStyle::SP_MessageBoxCritical;
    case mtInformation:
        return QStyle::SP_MessageBoxInformation;
    case mtConfirmation:
        return QStyle::SP_MessageBoxQuestion;
    case mtCustom:
        break;
    }
    // No value means no picture, and the constructor then reserves no room for one.
    return std::nullopt;
}

// Measured once per button kind and kept for the life of the program.
int CaptionWidth(TMsgDlgBtn button, const QFontMetrics& metrics)
{
    static QHash<int, int> widths;
    const auto found = widths.constFind(button);
    if (found != widths.cend())
        return *found;
    QString caption = QString::fromUtf8(ButtonKinds[button].Caption);
    // The ampersand only marks the access key and is not drawn, so it must not add to the width.
    caption.remove(u'&');
    const int width = metrics.horizontalAdvance(caption) + 8;
    widths.insert(button, width);
    return width;
}

// The order of the candidates is the priority, not the order of the buttons in the box.
std::optional<TMsgDlgBtn> FirstOf(TMsgDlgButtons buttons, std::initializer_list<TMsgDlgBtn> candidates)
{
    for (const TMsgDlgBtn candidate : candidates) {
        if (buttons.Contains(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace

TacMessageForm::TacMessageForm(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons)
{
    const QString text = acDialogText(message);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setLayoutDirection(QApplication::layoutDirection());
    // Must come before the dialog units and metrics below, which are taken from this font.
    setFont(QApplication::font("QMessageBox"));
    setWindowTitle(Caption(type));

    const TacDialogUnits units(font());
    const QFontMetrics metrics(font());
    const int horzMargin = units.X(HorzMargin), vertMargin = units.Y(VertMargin);
    const int horzSpacing = units.X(HorzSpacing), vertSpacing = units.Y(VertSpacing);
    const int buttonHeight = units.Y(ButtonHeight), buttonSpacing = units.X(ButtonSpacing);

    // All buttons share one width: the standard one, or that of the widest requested caption if it
    // is larger.
    int buttonWidth = units.X(ButtonWidth);
    int buttonCount = 0;
    for (int button = mbYes; button <= mbHelp; ++button) {
        if (buttons.Contains(TMsgDlgBtn(button))) {
            ++buttonCount;
            buttonWidth = std::max(buttonWidth, CaptionWidth(TMsgDlgBtn(button), metrics));
        }
    }

    const QRect screen = QApplication::primaryScreen()->geometry();
    // Text wraps at half the screen width. The zero height is no limit, as the returned rectangle
    // grows downwards with the lines.
    const QRect textRect =
        metrics.boundingRect(QRect(0, 0, screen.width() / 2, 0), Qt::TextWordWrap | Qt::TextExpandTabs, text);
    const std::optional<QStyle::StandardPixmap> icon = IconOf(type);
    // The icon adds its own width and a gap beside the text, and the block is never lower than the
    // icon.
    const int blockWidth = icon ? textRect.width() + IconSize + horzSpacing : textRect.width();
    const int blockHeight = icon ? std::max(IconSize, textRect.height()) : textRect.height();
    // Gaps stand only between buttons: three of 75 with a spacing of 6 take 3 * 75 + 2 * 6 = 237.
    // With no buttons the width is 0 rather than minus one gap.
    const int groupWidth = buttonCount ? buttonCount * buttonWidth + (buttonCount - 1) * buttonSpacing : 0;
    const int clientWidth = std::max(blockWidth, groupWidth) + 2 * horzMargin;
    const int clientHeight = blockHeight + buttonHeight + vertSpacing + 2 * vertMargin;
    // Has to precede the visualRect calls, which mirror positions within rect() for right-to-left
    // layouts.
    setFixedSize(clientWidth, clientHeight);

    if (icon) {
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image"));
        image->setPixmap(style()->standardIcon(*icon, nullptr, this).pixmap(IconSize, IconSize));
        image->setGeometry(
            QStyle::visualRect(layoutDirection(), rect(), QRect(horzMargin, vertMargin, IconSize, IconSize)));
    }
    m_message = new QLabel(text, this);
    m_message->setObjectName(QStringLiteral("Message"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    // The text is aligned to the right end of the block. With a 200 wide text, a gap of 15 and a
    // margin of 12, the block is 247 and the text starts at 247 - 200 + 12 = 59, just past icon
    // and gap.
    m_message->setGeometry(QStyle::visualRect(
        layoutDirection(), rect(),
        QRect(blockWidth - textRect.width() + horzMargin, vertMargin, textRect.width(), textRect.height())));

    // The row is centred in the window, which may be wider than the buttons because of the text.
    int left = (clientWidth - groupWidth) / 2;
    const int top = blockHeight + vertMargin + vertSpacing;
    for (int button = mbYes; button <= mbHelp; ++button) {
        if (!buttons.Contains(TMsgDlgBtn(button)))
            continue;
        AddButton(TMsgDlgBtn(button), buttonWidth, buttonHeight);
        m_buttons.last()->setGeometry(left, top, buttonWidth, buttonHeight);
        left += buttonWidth + buttonSpacing;
    }

    // A Yes / No / Cancel box gets Yes as default and Cancel for Esc; a Yes / No box gets Yes and
    // No. With none of the candidates present the pointer stays null.
    if (const auto defaultKind = FirstOf(buttons, {mbOK, mbYes, mbRetry})) {
        m_defaultButton = findChild<QPushButton*>(QLatin1String(ButtonKinds[*defaultKind].Name));
        m_defaultButton->setDefault(true);
        m_defaultButton->setFocus();
    }
    if (const auto escapeKind = FirstOf(buttons, {mbCancel, mbNo, mbOK}))
        m_escapeButton = findChild<QPushButton*>(QLatin1String(ButtonKinds[*escapeKind].Name));

    move(screen.center() - QPoint(width() / 2, height() / 2));
}

void TacMessageForm::AddButton(TMsgDlgBtn button, int width, int height)
{
    const ButtonKind& kind = ButtonKinds[button];
    auto* control = new QPushButton(QString::fromUtf8(kind.Caption), this);
    control->setObjectName(QLatin1String(kind.Name));
    control->resize(width, height);
    // The help context is read at the click, so SetHelpContext still takes effect after
    // construction. Without a centre link the click does nothing.
    if (button == mbHelp) {
        connect(control, &QPushButton::clicked, this, [this] {
            if (TacCentreLink* centre = CentreLink())
                centre->ShowHelp(m_helpContext);
        });
    } else {
        const int modalResult = kind.ModalResult;
        connect(control, &QPushButton::clicked, this, [this, modalResult] { done(modalResult); });
    }
    // The constructor relies on the new button being last in this list when it sets the geometry.
    m_buttons << control;
}

QString TacMessageForm::ClipboardText() const
{
    // The frame is a line of 27 dashes. Captions are written without ampersands, each followed by
    // three spaces.
    const QString dashes = QString(27, u'-') + u'\n';
    QString captions;
    for (const QPushButton* button : m_buttons)
        captions += QString(button->text()).remove(u'&') + QStringLiteral("   ");
    return dashes + windowTitle() + u'\n' + dashes + m_message->text() + u'\n' + dashes + captions + u'\n' +
           dashes;
}

void TacMessageForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier) {
        QApplication::beep();
        QApplication::clipboard()->setText(ClipboardText());
        return;
    }
    // Handled here so that QDialog does not turn Esc into reject(). A box without an Esc button
    // swallows the key and stays open, though closing the window still answers mrCancel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_escapeButton)
            m_escapeButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TacMessageForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

void TacMessageForm::reject()
{
    // Closing the window answers cancel, whatever buttons the box has.
    done(mrCancel);
}
