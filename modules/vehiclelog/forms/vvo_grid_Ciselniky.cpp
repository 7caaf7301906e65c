/*
 * Sets up two register grids from their descriptions. The activities grid also checks the focused
 * row, so that editing and deleting need both the inherited permission and a row without a system
 * value.
 */
#include "vvo_grid_Ciselniky.h"

#include "vvo_RegisterDescriptions.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/Grid.h"

TVvoGridDruhyVozidel::TVvoGridDruhyVozidel(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters)
    : TAgdGridForm(VvoRegisters::DruhyVozidel(), owner, parameters, internalParameters)
{}

TVvoGridAktivityVozidel::TVvoGridAktivityVozidel(QObject* owner, const TVarList* parameters,
                                                 const TVarList* internalParameters)
    : TAgdGridForm(VvoRegisters::AktivityVozidel(), owner, parameters, internalParameters)
{}

// Any value that is not null marks a system row, even an empty one. Without an open data set or
// the field the answer is false, which leaves the decision to the inherited check.
bool TVvoGridAktivityVozidel::FocusedIsSystem() const
{
    const kis::data::DataSet* rows = GetCurrentDataSet();
    const kis::data::Field* value =
        rows && rows->Active() ? rows->FindField(QStringLiteral("ID_SYS_HODNOTY")) : nullptr;
    return value && !value->Value().IsNull();
}

bool TVvoGridAktivityVozidel::OnEditRecordUpdate()
{
    return TAgdGridForm::OnEditRecordUpdate() && !FocusedIsSystem();
}

bool TVvoGridAktivityVozidel::OnDeleteRecordUpdate()
{
    return TAgdGridForm::OnDeleteRecordUpdate() && !FocusedIsSystem();
}
