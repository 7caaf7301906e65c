#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TGloEditPolozkyUtvaru;
}

class TGloLookupList;
class TacUnit;

// An item of an organisational unit, opened from the unit's items list or from the unit editor.
// New items need the right to change the unit, deleting one the right to delete the item.
class TGloEditPolozkyUtvaru : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditPolozkyUtvaru(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
    ~TGloEditPolozkyUtvaru() override;

    Ui::TGloEditPolozkyUtvaru& Form() const { return *m_ui; }
    // The unit the items belong to: the detail's foreign key, else "ID_UTVARU"; 0 without one.
    int UnitID() const;

    bool OnNewRecordUpdate() const override;
    bool OnDuplicateRecordUpdate() const override;
    bool OnSaveAndNewRecordUpdate() const override;
    bool OnDeleteRecordUpdate() const override;

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;

private:
    // The unit in the active units model.
    const TacUnit* Unit() const;
    bool UnitAllowsNew() const;

    std::unique_ptr<Ui::TGloEditPolozkyUtvaru> m_ui;
    TGloLookupList* m_costTypes;
    TGloLookupList* m_kinds;
    int m_parameterUnitID = 0;
};
