#pragma once

#include "TypedEdit.h"

#include <QTime>

namespace kis::ui {

// A time of day as people type it: "7:30", "07:30", "7.30", "0730", "730", "7"; shown "07:30". An
// empty field is no time; a text that is no time is refused.
class TimeEdit : public TypedEdit
{
    Q_OBJECT
public:
    explicit TimeEdit(QWidget* parent = nullptr);

    // An invalid time for an empty field.
    QTime time() const { return value().toTime(); }
    void setTime(const QTime& time) { setValue(time.isValid() ? QVariant(time) : QVariant()); }

    QSize sizeHint() const override;

protected:
    std::optional<QVariant> Read(const QString& text) const override;
    QString Show(const QVariant& value) const override;
    QString Reason(const QString& text) const override;
    QVariant Normal(const QVariant& value) const override;
};

} // namespace kis::ui
