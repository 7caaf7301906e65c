#include "NumberSpinBoxes.h"

#include "TypedNumbers.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>
#include <functional>

namespace kis::ui {

namespace {

bool LeavesForAnotherWindow(const QFocusEvent* event)
{
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

bool IsEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The typed text without the box's prefix and suffix.
QString Clean(const QString& text, const QString& prefix, const QString& suffix)
{
    QString clean = text;
    if (!prefix.isEmpty() && clean.startsWith(prefix))
        clean.remove(0, prefix.size());
    if (!suffix.isEmpty() && clean.endsWith(suffix))
        clean.chop(suffix.size());
    return clean.trimmed();
}

// What both boxes do when the user leaves one: a text that reads stays, an empty text is no value
// where the box shows none, anything else is refused.
struct Leaving
{
    QAbstractSpinBox& Spin;
    QString Clean;
    std::function<void()> SetNull;
    std::function<void()> ShowLastValue;
    std::function<QString()> Reason;
    std::function<void(const QString& reason)> Tell;
};

bool Take(const Leaving& leaving, bool tellLater)
{
    QString text = leaving.Spin.text();
    int position = 0;
    if (leaving.Spin.validate(text, position) == QValidator::Acceptable) {
        leaving.Spin.interpretText();
        return true;
    }
    if (leaving.Clean.isEmpty() && !leaving.Spin.specialValueText().isEmpty()) {
        leaving.SetNull();
        return true;
    }
    const QString reason = leaving.Clean.isEmpty() ? QStringLiteral("Zadejte číslo.") : leaving.Reason();
    leaving.ShowLastValue();
    TellRefusal(&leaving.Spin, tellLater, [tell = leaving.Tell, reason] { tell(reason); });
    return false;
}

// A box that shows no value (its special value text, a blank) is typed into from an empty text:
// wherever the click put the cursor, the typed number does not mix with the blank.
void TypeOverNoValue(QAbstractSpinBox& spin, QLineEdit& edit, const QKeyEvent& event)
{
    const QString typed = event.text();
    if (spin.isReadOnly() || spin.specialValueText().isEmpty() || edit.text() != spin.specialValueText() ||
        typed.isEmpty() || !typed.front().isPrint() ||
        event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return;
    edit.clear();
}

// The smallest value a user may type: a box that shows no value at its minimum starts one higher.
template <class Spin> auto TypedMinimum(const Spin& spin)
{
    return spin.specialValueText().isEmpty() ? spin.minimum() : spin.minimum() + 1;
}

} // namespace

IntegerSpinBox::IntegerSpinBox(QWidget* parent) : QSpinBox(parent)
{
    // The value changes when the typed text is taken, so that a refused one leaves it as it was.
    setKeyboardTracking(false);
}

std::optional<int> IntegerSpinBox::Typed(const QString& text) const
{
    const std::optional<double> number = ReadNumber(Clean(text, prefix(), suffix()));
    if (!number || std::trunc(*number) != *number || std::fabs(*number) > 2147483647.0)
        return std::nullopt;
    return int(*number);
}

QValidator::State IntegerSpinBox::validate(QString& input, int& position) const
{
    const QValidator::State state = QSpinBox::validate(input, position);
    if (state == QValidator::Acceptable)
        return state;
    // Blanks may group the thousands; what does not read yet may be on its way to a number, and
    // leaving decides.
    if (const std::optional<int> number = Typed(input);
        number && *number >= minimum() && *number <= maximum())
        return QValidator::Acceptable;
    return QValidator::Intermediate;
}

int IntegerSpinBox::valueFromText(const QString& text) const
{
    if (const std::optional<int> number = Typed(text))
        return *number;
    return QSpinBox::valueFromText(text);
}

bool IntegerSpinBox::Take(bool tellLater)
{
    const QString clean = Clean(text(), prefix(), suffix());
    return kis::ui::Take({*this, clean, [this] { setValue(minimum()); }, [this] { setValue(value()); },
                          [this, clean] {
                              const std::optional<double> number = ReadNumber(clean);
                              if (!number)
                                  return NotANumberText(clean);
                              if (std::trunc(*number) != *number)
                                  return NotAWholeNumberText(clean);
                              return OutOfRangeText(clean, QString::number(TypedMinimum(*this)),
                                                    QString::number(maximum()));
                          },
                          [this](const QString& reason) { emit Refused(reason); }},
                         tellLater);
}

bool IntegerSpinBox::Commit()
{
    return Take(false);
}

void IntegerSpinBox::focusOutEvent(QFocusEvent* event)
{
    if (!LeavesForAnotherWindow(event) && !isReadOnly())
        Take(true);
    QSpinBox::focusOutEvent(event);
}

void IntegerSpinBox::keyPressEvent(QKeyEvent* event)
{
    if (IsEnter(event) && !isReadOnly() && !Take(false)) {
        event->accept();
        return;
    }
    TypeOverNoValue(*this, *lineEdit(), *event);
    QSpinBox::keyPressEvent(event);
}

DecimalSpinBox::DecimalSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    setKeyboardTracking(false);
}

std::optional<double> DecimalSpinBox::Typed(const QString& text) const
{
    return ReadNumber(Clean(text, prefix(), suffix()));
}

QValidator::State DecimalSpinBox::validate(QString& input, int& position) const
{
    const QValidator::State state = QDoubleSpinBox::validate(input, position);
    if (state == QValidator::Acceptable)
        return state;
    // A decimal point reads as the comma does; more decimals than the box keeps are rounded.
    if (const std::optional<double> number = Typed(input);
        number && *number >= minimum() && *number <= maximum())
        return QValidator::Acceptable;
    return QValidator::Intermediate;
}

double DecimalSpinBox::valueFromText(const QString& text) const
{
    if (const std::optional<double> number = Typed(text))
        return *number;
    return QDoubleSpinBox::valueFromText(text);
}

bool DecimalSpinBox::Take(bool tellLater)
{
    const QString clean = Clean(text(), prefix(), suffix());
    return kis::ui::Take({*this, clean, [this] { setValue(minimum()); }, [this] { setValue(value()); },
                          [this, clean] {
                              if (!ReadNumber(clean))
                                  return NotANumberText(clean);
                              return OutOfRangeText(clean, DecimalText(TypedMinimum(*this), decimals()),
                                                    DecimalText(maximum(), decimals()));
                          },
                          [this](const QString& reason) { emit Refused(reason); }},
                         tellLater);
}

bool DecimalSpinBox::Commit()
{
    return Take(false);
}

void DecimalSpinBox::focusOutEvent(QFocusEvent* event)
{
    if (!LeavesForAnotherWindow(event) && !isReadOnly())
        Take(true);
    QDoubleSpinBox::focusOutEvent(event);
}

void DecimalSpinBox::keyPressEvent(QKeyEvent* event)
{
    if (IsEnter(event) && !isReadOnly() && !Take(false)) {
        event->accept();
        return;
    }
    TypeOverNoValue(*this, *lineEdit(), *event);
    const bool page = event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    if (page && m_largeStep > 0 && singleStep() > 0 && !isReadOnly()) {
        const int steps = qRound(m_largeStep / singleStep());
        stepBy(event->key() == Qt::Key_PageUp ? steps : -steps);
        event->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

} // namespace kis::ui
