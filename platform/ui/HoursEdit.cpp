/*
 * An edit field for hours whose value is held either in hours or as a fraction of a day. Typed
 * text is parsed as hours, checked against the maximum and then converted to the held unit;
 * display converts back. The setters show the value again at once.
 */
#include "HoursEdit.h"

#include "TypedNumbers.h"

namespace kis::ui {

HoursEdit::HoursEdit(QWidget* parent) : TypedEdit(parent)
{
    setMaxLength(10);
    setAlignment(Qt::AlignRight);
}

void HoursEdit::setDayFraction(bool dayFraction)
{
    m_dayFraction = dayFraction;
    ShowValue();
}

void HoursEdit::setClock(bool clock)
{
    m_clock = clock;
    ShowValue();
}

void HoursEdit::setDecimals(int decimals)
{
    m_decimals = decimals;
    ShowValue();
}

std::optional<double> HoursEdit::TypedHours(const QString& text) const
{
    const std::optional<QVariant> hours = ReadHours(text);
    if (!hours || hours->isNull())
        return std::nullopt;
    return hours->toDouble();
}

std::optional<QVariant> HoursEdit::Read(const QString& text) const
{
    const std::optional<QVariant> hours = ReadHours(text);
    // A failed parse and a null value stay distinct for the caller, and both skip the range check.
    if (!hours || hours->isNull())
        return hours;
    const double value = hours->toDouble();
    // The limit is in hours, so it is tested before the division; zero or less means no limit. As
    // a day fraction, 12 becomes 0.5.
    if (m_maximum > 0 && value > m_maximum)
        return std::nullopt;
    return QVariant(m_dayFraction ? value / 24 : value);
}

QString HoursEdit::Show(const QVariant& value) const
{
    const double hours = m_dayFraction ? value.toDouble() * 24 : value.toDouble();
    return m_clock ? ClockHoursText(hours) : DecimalText(hours, m_decimals);
}

QString HoursEdit::Reason(const QString& text) const
{
    if (const std::optional<double> hours = TypedHours(text); hours && m_maximum > 0 && *hours > m_maximum)
        return OutOfRangeText(text, QStringLiteral("0"), DecimalText(m_maximum, 0));
    return NotHoursText(text);
}

// Numeric text becomes a double, and what doesn't convert becomes null instead of 0.
QVariant HoursEdit::Normal(const QVariant& value) const
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? QVariant(number) : QVariant();
}

QSize HoursEdit::sizeHint() const
{
    const QSize base = QLineEdit::sizeHint();
    return {fontMetrics().horizontalAdvance(QStringLiteral("0000:000")) + 16, base.height()};
}

} // namespace kis::ui
