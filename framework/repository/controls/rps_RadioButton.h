#pragma once

#include <QRadioButton>

// A radio button that switches off the buttons of its GroupIndex on the same parent; with
// GroupIndex -1 also the plain radio buttons there. Only the checked button is a tab stop.
class TrpsRadioButton : public QRadioButton
{
    Q_OBJECT
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
public:
    explicit TrpsRadioButton(QWidget* parent = nullptr);

    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int value);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool value);

protected:
    // A click never switches a checked button off.
    void nextCheckState() override;

private:
    void Toggled(bool on);
    void TurnSiblingsOff();

    int m_groupIndex = -1;
};
