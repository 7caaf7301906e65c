/*
 * A line edit for dates that keeps two things in step: m_date, the value, and the text, which may
 * be a short or unfinished form of it. ParseTyped turns text into a date, ChangeDate stores it and
 * emits dateChanged only on a real change, and ShowDate writes m_date back in the display format.
 * While the user types, only a whole date or an emptied field reaches m_date; leaving the field or
 * Commit goes through Take, which accepts the short forms and puts the old date back when the text
 * is refused. The calendar popup is built on its first opening, reused afterwards, and hands its
 * choice to setDate.
 */
#include "DateEdit.h"

#include "Values.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

namespace kis::ui {

namespace {

// A year typed with one or two digits: this century, unless that lies more than twenty years ahead.
int FullYear(int year, int digits, QDate today)
{
    // The number of digits typed decides, not the value: "0026" stays the year 26.
    if (digits > 2)
        return year;
    // With today in 2026, 46 gives 2046, while 47 would give 2047, past the limit of 2046, and
    // becomes 1947.
    const int thisCentury = today.year() / 100 * 100 + year;
    return thisCentury > today.year() + 20 ? thisCentury - 100 : thisCentury;
}

std::optional<QDate> DateOf(int day, int month, int year)
{
    // Turns away days the month does not have, such as 31.2., before a QDate is made, so the
    // result is either nullopt or a valid date.
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

// Digits alone: "1" or "15" a day of this month, "0101" a day of this year, "010126", "01012026".
std::optional<QDate> ParseDigits(const QString& digits, QDate today)
{
    const auto number = [&](qsizetype from, qsizetype count) { return digits.mid(from, count).toInt(); };
    // Three, five or seven digits are refused because they do not split into two-digit day and
    // month. "311226" splits into 31, 12 and 26.
    switch (digits.size()) {
    case 1:
    case 2:
        return DateOf(number(0, digits.size()), today.month(), today.year());
    case 4:
        return DateOf(number(0, 2), number(2, 2), today.year());
    case 6:
        return DateOf(number(0, 2), number(2, 2), FullYear(number(4, 2), 2, today));
    case 8:
        return DateOf(number(0, 2), number(2, 2), number(4, 4));
    default:
        return std::nullopt;
    }
}

// The calendar button's picture: a small sheet with a header, drawn in the palette's colours.
QIcon CalendarIcon(const QPalette& palette)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(palette.color(QPalette::Text));
    painter.setBrush(palette.color(QPalette::Base));
    painter.drawRect(2, 3, 11, 10);
    painter.fillRect(3, 4, 10, 3, palette.color(QPalette::Highlight));
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            painter.fillRect(4 + column * 3, 8 + row * 3, 2, 2, palette.color(QPalette::Text));
    return QIcon(pixmap);
}

} // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent)
{
    // The limit also cuts text set by ShowDate, so a display format must not yield more than 20
    // characters.
    setMaxLength(20);
    m_button = addAction(CalendarIcon(palette()), QLineEdit::TrailingPosition);
    m_button->setObjectName(QStringLiteral("actCalendar"));
    m_button->setToolTip(QStringLiteral("Kalendář (Alt+šipka dolů)"));
    connect(m_button, &QAction::triggered, this, &DateEdit::ShowCalendar);
    // textEdited comes only from the user's edits, not from setText, so ShowDate does not lead
    // back into TextEdited.
    connect(this, &QLineEdit::textEdited, this, &DateEdit::TextEdited);
    connect(this, &QLineEdit::editingFinished, this, [this] { Commit(); });
}

DateEdit::~DateEdit() = default;

QString DateEdit::InvalidDateText()
{
    return QStringLiteral("Neplatné datum");
}

// There are three outcomes: nullopt for text that is no date, a null QDate for blank text, and a
// valid date. Callers must test the optional first and then, where empty matters, the date.
std::optional<QDate> DateEdit::ParseTyped(const QString& text, QDate today)
{
    QString plain = text.simplified();
    plain.remove(QLatin1Char(' '));
    if (plain.isEmpty())
        return QDate();
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d+$"));
    if (digitsOnly.match(plain).hasMatch())
        return ParseDigits(plain, today);
    // Day, month and year with dots (or slashes, dashes); month and year may be left out.
    static const QRegularExpression parts(
        QStringLiteral("^(\\d{1,2})[./-](?:(\\d{1,2})(?:[./-](\\d{2}|\\d{4})?)?)?$"));
    // "15." takes month and year from today, "15.3" only the year, and "1.3/26" passes with mixed
    // separators. A year of one or three digits does not match.
    const QRegularExpressionMatch match = parts.match(plain);
    if (!match.hasMatch())
        return std::nullopt;
    const int day = match.captured(1).toInt();
    const int month = match.captured(2).isEmpty() ? today.month() : match.captured(2).toInt();
    const QString year = match.captured(3);
    return DateOf(day, month,
                  year.isEmpty() ? today.year() : FullYear(year.toInt(), int(year.size()), today));
}

void DateEdit::setDate(QDate date)
{
    if (!date.isValid())
        date = QDate();
    // Compared before m_date is overwritten; the signal waits until the text is settled. The text
    // is checked even when the date stays the same, so setting the same date again replaces typed
    // text that says something else.
    const bool changed = date != m_date;
    m_date = date;
    // A date being typed keeps its text while it says the same date.
    if (!hasFocus() || ParseTyped(text()) != m_date)
        ShowDate();
    if (changed)
        emit dateChanged(m_date);
}

void DateEdit::clear()
{
    setDate(QDate());
}

void DateEdit::setDisplayFormat(const QString& format)
{
    m_displayFormat = format.isEmpty() ? QStringLiteral("dd.MM.yyyy") : format;
    ShowDate();
}

void DateEdit::ShowDate()
{
    const QString text = m_date.isValid() ? CzechLocale().toString(m_date, m_displayFormat) : QString();
    // Setting equal text again would still move the cursor and drop the selection.
    if (QLineEdit::text() != text)
        setText(text);
}

// Unlike setDate this leaves the text alone, so typing is not disturbed. A date already taken
// while typing is not announced again by Take.
void DateEdit::ChangeDate(QDate date)
{
    if (date == m_date)
        return;
    m_date = date;
    emit dateChanged(m_date);
}

void DateEdit::TextEdited(const QString& text)
{
    // While typing only a whole date counts: "1.1.20" on its way to "1.1.2026" is no year 2020.
    static const QRegularExpression whole(QStringLiteral("^\\s*\\d{1,2}\\.\\s*\\d{1,2}\\.\\s*\\d{4}\\s*$"));
    // "31.2.2026" looks whole but does not parse, so m_date keeps its former value; short forms
    // such as "1.3.26" wait for Take.
    if (text.trimmed().isEmpty())
        ChangeDate(QDate());
    else if (whole.match(text).hasMatch())
        if (const std::optional<QDate> date = ParseTyped(text); date && date->isValid())
            ChangeDate(*date);
}

bool DateEdit::Commit()
{
    return Take(false);
}

bool DateEdit::Take(bool tellLater)
{
    const QString typed = text();
    const std::optional<QDate> date = ParseTyped(typed);
    if (!date) {
        // The old date is back in the field before anyone hears of the refusal, which is why the
        // typed text was copied first.
        ShowDate();
        if (!isSignalConnected(QMetaMethod::fromSignal(&DateEdit::Refused))) {
            QToolTip::showText(mapToGlobal(QPoint(0, height())), InvalidDateText(), this);
            return false;
        }
        const QString reason =
            QStringLiteral("„%1“ není datum. Datum se píše například 1.3.2026 nebo 010326.")
                .arg(typed.trimmed());
        // The reason is captured by copy because the signal may be emitted after this method has
        // returned.
        TellRefusal(this, tellLater, [this, reason] { emit Refused(reason); });
        return false;
    }
    // Slots of dateChanged run while the field still holds the typed text; ShowDate then turns
    // "010326" into "01.03.2026".
    ChangeDate(*date);
    ShowDate();
    return true;
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool down = event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier;
    if ((down || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) && !isReadOnly()) {
        ShowCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent* event)
{
    // The calendar taking the focus is no leaving.
    if (!IsCalendarShown())
        Take(true);
    // The base handler can emit editingFinished, which calls Commit. Take has to run before it, or
    // a refusal would be told at once, in the middle of the focus change.
    QLineEdit::focusOutEvent(event);
}

void DateEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ReadOnlyChange || event->type() == QEvent::EnabledChange)
        m_button->setEnabled(!isReadOnly() && isEnabled());
    // The icon is a pixmap painted in fixed colours, so a new palette needs a new picture.
    if (event->type() == QEvent::PaletteChange)
        m_button->setIcon(CalendarIcon(palette()));
    QLineEdit::changeEvent(event);
}

QSize DateEdit::sizeHint() const
{
    const QSize base = QLineEdit::sizeHint();
    const int text = fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000"));
    return {std::max(base.width(), text + 2 * 16), base.height()};
}

QSize DateEdit::minimumSizeHint() const
{
    // The whole date and the calendar button.
    const int text = fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000"));
    return {text + 16 + 14, QLineEdit::minimumSizeHint().height()};
}

void DateEdit::BuildCalendar()
{
    // The popup is a child of the field and is destroyed with it. Closing only hides it, so both
    // pointers stay good for the next opening.
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setObjectName(QStringLiteral("DateEditPopup"));
    m_popup->setFrameShape(QFrame::StyledPanel);
    m_popup->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(2, 2, 2, 2);
    m_calendar = new QCalendarWidget(m_popup);
    m_calendar->setObjectName(QStringLiteral("Calendar"));
    m_calendar->setLocale(CzechLocale());
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setGridVisible(true);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(m_calendar);
    auto* buttons = new QHBoxLayout;
    auto* today = new QPushButton(QStringLiteral("Dnes"), m_popup);
    today->setObjectName(QStringLiteral("btnToday"));
    auto* empty = new QPushButton(QStringLiteral("Prázdné"), m_popup);
    empty->setObjectName(QStringLiteral("btnEmpty"));
    buttons->addStretch();
    buttons->addWidget(today);
    buttons->addWidget(empty);
    layout->addLayout(buttons);
    connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::CalendarChosen);
    // A choice by mouse and one by Enter arrive through different signals. If both come for the
    // same date, the second finds nothing changed and emits nothing.
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::CalendarChosen);
    connect(today, &QPushButton::clicked, this, [this] { CalendarChosen(QDate::currentDate()); });
    connect(empty, &QPushButton::clicked, this, [this] { CalendarChosen(QDate()); });
}

void DateEdit::ShowCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    // What was typed counts first: the calendar opens at it.
    const std::optional<QDate> typed = ParseTyped(text());
    // Text that does not parse is not refused here; the calendar then opens at the last date
    // taken.
    if (typed)
        ChangeDate(*typed);
    if (!m_popup)
        BuildCalendar();
    // An empty field opens at today, but m_date stays null until the user picks something.
    const QDate shown = m_date.isValid() ? m_date : QDate::currentDate();
    m_calendar->setSelectedDate(shown);
    // The calendar is reused and may still stand at the month the user last paged to.
    m_calendar->setCurrentPage(shown.year(), shown.month());
    // The height and width used below for placing the popup are right only after this.
    m_popup->adjustSize();
    QPoint place = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // With the field's lower edge at 1000, a popup 200 high and the area ending at 1039, 1200
        // is too low, so the popup goes above the field.
        if (place.y() + m_popup->height() > area.bottom())
            place.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires; a popup wider than the screen starts at its left edge.
        place.setX(
            std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - m_popup->width())));
    }
    m_popup->move(place);
    m_popup->show();
    m_calendar->setFocus();
}

bool DateEdit::IsCalendarShown() const
{
    return m_popup && m_popup->isVisible();
}

QCalendarWidget* DateEdit::Calendar() const
{
    return m_calendar;
}

void DateEdit::CalendarChosen(QDate date)
{
    // Hidden first, so that IsCalendarShown is false again and the next loss of focus counts as
    // leaving the field.
    if (m_popup)
        m_popup->hide();
    setFocus(Qt::PopupFocusReason);
    setDate(date);
    // With everything selected, the next key typed replaces the chosen date.
    selectAll();
}

} // namespace kis::ui
