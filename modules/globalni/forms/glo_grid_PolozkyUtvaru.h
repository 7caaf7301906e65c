#pragma once

#include "repository/lists/rps_GridForm.h"

class TacUnit;

// The items of one organisational unit, opened from the units list on the focused unit.
class TGloGridPolozkyUtvaru : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridPolozkyUtvaru(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);

    // The unit whose items are listed; -1 without one.
    int UnitID() const { return m_unitID; }

    bool OnNewRecordUpdate() override;
    bool OnEditRecordUpdate() override;
    bool OnDeleteRecordUpdate() override;
    void FilterDataset() override;

protected:
    void FormThread() override;
    void AfterBuildUserInterface() override;

private:
    const TacUnit* Unit() const;
    // The focused item of the unit when its rights hold the bit.
    bool FocusedItemAllows(int bit) const;

    int m_unitID = -1;
};
