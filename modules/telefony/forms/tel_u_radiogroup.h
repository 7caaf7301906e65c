#pragma once

#include <QGroupBox>
#include <QVariant>

#include <vector>

class QButtonGroup;

// A framed choice of one value by radio buttons, bound to its field like any data control: the
// checked button's value, null when none is checked.
class TelRadioGroup : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(QVariant Value READ Value WRITE SetValue NOTIFY ValueChanged USER true)
public:
    TelRadioGroup(const QString& title, const std::vector<std::pair<QString, int>>& items, int columns,
                  QWidget* parent = nullptr);

    QVariant Value() const;
    void SetValue(const QVariant& value);

signals:
    void ValueChanged();

private:
    QButtonGroup* m_buttons;
};
