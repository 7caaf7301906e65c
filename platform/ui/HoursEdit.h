#pragma once

#include "TypedEdit.h"

namespace kis::ui {

// A number of hours as people type it: "6:30", "6,5", "6.5", "630", "0630", "7". Its value is a double of
// hours, or of days where the field keeps durations as fractions of a day; it is shown as hours and
// minutes ("06:30") or as decimal hours ("6,50"). An empty field is no value; a text that is no
// number of hours, or more than the maximum, is refused.
class HoursEdit : public TypedEdit
{
    Q_OBJECT
    // The value is a fraction of a day (1.0 = 24 hours).
    Q_PROPERTY(bool dayFraction READ dayFraction WRITE setDayFraction)
    // Shown as hours and minutes; otherwise as decimal hours.
    Q_PROPERTY(bool clock READ clock WRITE setClock)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
    // The most hours it takes; 0 for no limit.
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
public:
    explicit HoursEdit(QWidget* parent = nullptr);

    bool dayFraction() const { return m_dayFraction; }
    void setDayFraction(bool dayFraction);
    bool clock() const { return m_clock; }
    void setClock(bool clock);
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    double maximum() const { return m_maximum; }
    void setMaximum(double maximum) { m_maximum = maximum; }

    QSize sizeHint() const override;

protected:
    std::optional<QVariant> Read(const QString& text) const override;
    QString Show(const QVariant& value) const override;
    QString Reason(const QString& text) const override;
    QVariant Normal(const QVariant& value) const override;

private:
    std::optional<double> TypedHours(const QString& text) const;

    bool m_dayFraction = false;
    bool m_clock = true;
    int m_decimals = 2;
    double m_maximum = 0;
};

} // namespace kis::ui
