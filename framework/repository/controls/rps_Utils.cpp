/*
 * Holds free helpers for the framework's forms: decimal rounding, splitting text into words,
 * moving the focus, testing window sizes, sizing combo boxes and naming record states. They share
 * no data and need no order of calls, but DockHookupEvents leaves an object on the dock panel that
 * follows its focus from then on. WordPosition finds where a word starts and ExtractWord cuts it
 * out from there, while the focus helpers agree through CanFocus on which controls qualify.
 */
#include "rps_Utils.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/models/ac_States.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>

#include <cmath>
#include <stdexcept>

namespace {

// The integer part plus the integer part of twice the fraction: half goes away from zero.
double RoundHalfAway(double value)
{
    // Worked through: 2.5 gives 2 + trunc(1.0) = 3, 2.4 gives 2 + trunc(0.8) = 2, and -2.5 gives
    // -2 + trunc(-1.0) = -3.
    const double whole = std::trunc(value);
    return whole + std::trunc(2.0 * (value - whole));
}

bool CanFocus(const QWidget* control)
{
    return control && control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
}

// Remembers the focused control of a dock panel while the panel has the focus, and gives the
// focus back after the panel was docked, undocked or moved.
class TDockFocusKeeper : public QObject
{
public:
    explicit TDockFocusKeeper(QDockWidget* dock) : QObject(dock), m_dock(dock)
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Remember(now); });
        // Queued, so that Restore runs from the event loop, after the code that emitted the signal
        // has returned.
        connect(dock, &QDockWidget::topLevelChanged, this, &TDockFocusKeeper::Restore, Qt::QueuedConnection);
        connect(dock, &QDockWidget::dockLocationChanged, this, &TDockFocusKeeper::Restore,
                Qt::QueuedConnection);
    }

private:
    void Remember(QWidget* focused)
    {
        // Focus that leaves the application (null) or goes outside the panel does not touch the
        // remembered control, so Restore still finds the last one inside.
        if (!focused || !m_dock->isAncestorOf(focused))
            return;
        m_control = focused;
        if (const auto* edit = qobject_cast<QLineEdit*>(focused)) {
            // Without a selection the cursor position is kept with length 0, and setSelection then
            // only places the cursor.
            m_selectionStart = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            m_selectionLength = edit->selectedText().length();
        }
    }

    void Restore()
    {
        QWidget* control = m_control;
        if (!CanFocus(control) || !m_dock->isAncestorOf(control))
            return;
        control->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setSelection(m_selectionStart, m_selectionLength);
        control->update();
    }

    QDockWidget* m_dock;
    // Becomes null by itself when the control is deleted, and CanFocus then turns it away.
    QPointer<QWidget> m_control;
    int m_selectionStart = 0;
    int m_selectionLength = 0;
};

} // namespace

double ClassicRoundTo(double value, int digits)
{
    if (digits < -12 || digits > 12)
        throw std::range_error("RoundN: Value must be in -12..12");
    // A whole power of ten for either sign, so negative digits divide by 100 instead of
    // multiplying by an inexact 0.01: 1250 to -2 digits becomes 12.5, then 13, then 1300.
    const double scale = std::pow(10.0, std::abs(digits));
    if (digits >= 0)
        return RoundHalfAway(value * scale) / scale;
    return RoundHalfAway(value / scale) * scale;
}

int WordPosition(int n, const QString& text, const QString& delimiters)
{
    int count = 0;
    qsizetype i = 0;
    const qsizetype length = text.size();
    // Each pass skips delimiters, counts the word that starts there and then skips the word. For
    // word 2 of "a;b" the second pass stops at index 2 and returns 3. An n of zero or less ends in
    // 0.
    while (i < length && count != n) {
        while (i < length && delimiters.contains(text.at(i)))
            ++i;
        if (i < length)
            ++count;
        if (count == n)
            return static_cast<int>(i) + 1;
        while (i < length && !delimiters.contains(text.at(i)))
            ++i;
    }
    return 0;
}

QString ExtractWord(int n, const QString& text, const QString& delimiters)
{
    const int position = WordPosition(n, text, delimiters);
    if (position == 0)
        return {};
    // Back from the 1-based position to an index; the word ends at the next delimiter or at the
    // end of the text.
    qsizetype end = position - 1;
    while (end < text.size() && !delimiters.contains(text.at(end)))
        ++end;
    return text.mid(position - 1, end - (position - 1));
}

void FocusSome(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls) {
        if (!CanFocus(control))
            continue;
        if (const auto* radio = qobject_cast<QRadioButton*>(control); radio && !radio->isChecked())
            continue;
        // An exception while the focus moves counts as a refusal, and the next control in the list
        // is tried.
        try {
            control->setFocus();
            return;
        } catch (...) {
        }
    }
}

void Focus(QWidget* control)
{
    if (!CanFocus(control))
        return;
    try {
        control->setFocus();
    } catch (...) {
    }
}

bool TestFormSidesRatio(int width, int height)
{
    if (height == 0)
        return false;
    // Both limits belong to the range: 800 by 600 gives 1.33 and passes, 600 by 600 gives 1 and
    // fails.
    const double ratio = static_cast<double>(width) / height;
    return ratio >= ciFormSizeRatioMin && ratio <= ciFormSizeRatioMax;
}

TTestMaxFormSizeTypes TestMaxFormSize(int width, int height)
{
    // The width is tested first, so 900 by 700 reports mfsWidthOver although both sides are too
    // large.
    if (width > ciFormWidthMax)
        return mfsWidthOver;
    if (height > ciFormHeightMax)
        return mfsHeightOver;
    return mfsOk;
}

void AdjustComboBoxWidth(QComboBox* combo, int maxWidth)
{
    if (!combo || combo->count() == 0)
        return;
    const QFontMetrics metrics(combo->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
    // A widest text of 100 pixels gives 128; with a maxWidth of 128 or less the combo box keeps
    // the width it has.
    const int width = widest + 28;
    if (width < maxWidth)
        combo->setFixedWidth(width);
}

void DockHookupEvents(QDockWidget* dock)
{
    static constexpr char hooked[] = "rpsDockHooked";
    if (!dock || dock->property(hooked).toBool())
        return;
    // The mark makes a second call return early; without it the panel would get two keepers.
    dock->setProperty(hooked, true);
    // The dock is the parent, so the keeper is deleted together with it.
    new TDockFocusKeeper(dock);
}

void MoveTabPages(QTabWidget& from, QTabWidget& to)
{
    // Removing page 0 moves the rest down, so index 0 is the next page each time. removeTab does
    // not delete the page, and addTab takes it over. The two widgets must differ, as the loop ends
    // only when the first is empty.
    while (from.count() > 0) {
        QWidget* page = from.widget(0);
        const QString caption = from.tabText(0);
        from.removeTab(0);
        to.addTab(page, caption);
    }
}

QString RecordStateName(int index)
{
    static const char* const names[] = {
        "Pořízeno",   "Zařazeno", "Kontrolováno", "Aktivováno pro bilanci", "Aktivováno pro účetnictví",
        "Aktivováno", "Uzavřeno"};
    // The catalogue's name comes first. An empty name or a std::exception falls through to the
    // fixed names, and an index outside 0 to 6 then gives an empty string.
    if (AppCentre && AppCentre->States()) {
        try {
            const QString name = AppCentre->States()->GetState(index);
            if (!name.isEmpty())
                return name;
        } catch (const std::exception&) {
            // an inactive catalogue: the system's own name
        }
    }
    return index >= 0 && index < int(std::size(names)) ? QString::fromUtf8(names[index]) : QString();
}
