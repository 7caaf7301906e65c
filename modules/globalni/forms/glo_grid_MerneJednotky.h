#pragma once

#include "repository/lists/rps_GridForm.h"

class TGloUnitsRead;

// Units of measure. The system's own units are shaded and can be neither edited nor deleted,
// also not as part of a selection of several rows.
class TGloGridMerneJednotky : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridMerneJednotky(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);

    bool OnEditRecordUpdate() override;
    bool OnDeleteRecordUpdate() override;
    void OpenRecord() override;
    void RefreshData() override;
    bool RefreshRecord(int id) override;
    void FillSelectedRecords(QStringList& list) const override;

    // The row of the data set holds a unit of the system.
    bool IsSystemUnit(int sourceRow) const;
    TGloUnitsRead& UnitsRead() const { return *m_unitsRead; }

private:
    void acFormAfterInit();
    // The units the lookup column shows the codes of.
    void ReadUnits();
    bool FocusedIsUserUnit() const;

    TGloUnitsRead* m_unitsRead;
    bool m_openingRecord = false;
};
