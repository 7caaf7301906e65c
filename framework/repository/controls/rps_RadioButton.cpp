/*
 * Exclusivity follows GroupIndex instead of Qt's own rule. Checking the button, by click or by
 * code, emits toggled, and the handler then switches off the checked siblings of the group. Each
 * TrpsRadioButton switched off this way runs its own handler, which takes away its tab stop but
 * starts no further round.
 */
#include "rps_RadioButton.h"

TrpsRadioButton::TrpsRadioButton(QWidget* parent) : QRadioButton(parent)
{
    // Qt's own exclusivity spans the sibling buttons of the parent and would ignore GroupIndex.
    setAutoExclusive(false);
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QAbstractButton::toggled, this, &TrpsRadioButton::Toggled);
}

void TrpsRadioButton::SetGroupIndex(int value)
{
    m_groupIndex = value;
    // A button already checked when it joins a group displaces the one checked there.
    if (isChecked())
        TurnSiblingsOff();
}

void TrpsRadioButton::SetChecked(bool value)
{
    setChecked(value);
}

void TrpsRadioButton::nextCheckState()
{
    if (!isChecked())
        setChecked(true);
}

void TrpsRadioButton::Toggled(bool on)
{
    setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
    if (on)
        TurnSiblingsOff();
}

void TrpsRadioButton::TurnSiblingsOff()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    const QList<QRadioButton*> siblings =
        parent->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (QRadioButton* sibling : siblings) {
        if (sibling == this || !sibling->isChecked())
            continue;
        const auto* grouped = qobject_cast<TrpsRadioButton*>(sibling);
        const bool sameGroup = grouped ? grouped->GroupIndex() == m_groupIndex : m_groupIndex == -1;
        if (!sameGroup)
            continue;
        // A plain radio button of an exclusive set refuses to be switched off otherwise.
        const bool exclusive = sibling->autoExclusive();
        sibling->setAutoExclusive(false);
        sibling->setChecked(false);
        sibling->setAutoExclusive(exclusive);
    }
}
