/*
 * Supplies TypedEdit with the reading, display and refusal text of a time of day; the base decides
 * when each one runs.
 */
#include "TimeEdit.h"

#include "TypedNumbers.h"

namespace kis::ui {

TimeEdit::TimeEdit(QWidget* parent) : TypedEdit(parent)
{
    setMaxLength(8);
}

std::optional<QVariant> TimeEdit::Read(const QString& text) const
{
    return ReadTimeOfDay(text);
}

QString TimeEdit::Show(const QVariant& value) const
{
    return TimeOfDayText(value.toTime());
}

QString TimeEdit::Reason(const QString& text) const
{
    return NotATimeText(text);
}

QVariant TimeEdit::Normal(const QVariant& value) const
{
    // Seconds are not typed here.
    const QTime time = value.toTime();
    // A set 07:30:45 is kept as 07:30, so it equals the same time typed.
    return time.isValid() ? QVariant(QTime(time.hour(), time.minute())) : QVariant();
}

QSize TimeEdit::sizeHint() const
{
    const QSize base = QLineEdit::sizeHint();
    // The sample is one digit longer than a shown time.
    return {fontMetrics().horizontalAdvance(QStringLiteral("00:000")) + 16, base.height()};
}

} // namespace kis::ui
