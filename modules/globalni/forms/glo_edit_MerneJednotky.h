#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TGloEditMerneJednotky;
}

class TGloUnitsRead;

// A unit of measure: a base unit, or a multiple of another unit. Every unit saved here is a
// user's unit.
class TGloEditMerneJednotky : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditMerneJednotky(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
    ~TGloEditMerneJednotky() override;

    Ui::TGloEditMerneJednotky& Form() const { return *m_ui; }
    TGloUnitsRead& UnitsRead() const { return *m_unitsRead; }

private:
    void acFormAfterInit();
    void ReadUnits();
    void EditPropertiesAfterMainDataOpen(kis::data::DataSet& dataSet);
    void EditPropertiesBeforeMainDataPost(kis::data::DataSet& dataSet);
    void EditPropertiesAfterMainDataPost();
    void BaseUnitChanged(bool checked);
    void EnableMultipleItems();

    std::unique_ptr<Ui::TGloEditMerneJednotky> m_ui;
    TGloUnitsRead* m_unitsRead;
    bool m_showingRecord = false;
};
