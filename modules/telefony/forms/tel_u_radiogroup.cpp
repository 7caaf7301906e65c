/*
 * Lays out radio buttons in a grid and uses each button's id in the group as its value, so no
 * separate mapping is kept.
 */
#include "tel_u_radiogroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TelRadioGroup::TelRadioGroup(const QString& title, const std::vector<std::pair<QString, int>>& items,
                             int columns, QWidget* parent)
    : QGroupBox(title, parent), m_buttons(new QButtonGroup(this))
{
    auto* layout = new QGridLayout(this);
    int index = 0;
    for (const auto& [caption, value] : items) {
        auto* button = new QRadioButton(caption, this);
        m_buttons->addButton(button, value);
        // Fills row by row: with 2 columns, index 3 lands in row 1, column 1. The number of
        // columns must not be zero.
        layout->addWidget(button, index / columns, index % columns);
        ++index;
    }
    // idClicked comes from clicks only, so SetValue does not emit ValueChanged.
    connect(m_buttons, &QButtonGroup::idClicked, this, [this] { emit ValueChanged(); });
}

QVariant TelRadioGroup::Value() const
{
    const int checked = m_buttons->checkedId();
    return checked == -1 ? QVariant() : QVariant(checked);
}

void TelRadioGroup::SetValue(const QVariant& value)
{
    // A value no button stands for (set by the editor itself) leaves every button unchecked.
    m_buttons->setExclusive(false);
    // An exclusive group would refuse to uncheck its last checked button, so exclusivity is off
    // during this loop.
    for (QAbstractButton* button : m_buttons->buttons())
        button->setChecked(!value.isNull() && m_buttons->id(button) == value.toInt());
    m_buttons->setExclusive(true);
}
