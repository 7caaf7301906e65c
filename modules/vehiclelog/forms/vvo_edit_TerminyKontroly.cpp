/*
 * Edits a deadline that belongs either to a vehicle or to a person and opens only the fields that
 * make sense for it. Handlers set on the fields at each opening lead to SubjectChanged for the two
 * subjects and to UpdateEnabling for the date, odometer and repeat kind. UpdateEnabling reads the
 * whole state from the record each time, so it can be called from anywhere and in any order.
 */
#include "vvo_edit_TerminyKontroly.h"

#include "vvo_RegisterDescriptions.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"

namespace {

bool IsSet(const kis::data::DataSet& record, const char* name)
{
    const kis::data::Field* field = record.FindField(QLatin1String(name));
    return field && !field->Value().IsEmptyOrNull();
}

} // namespace

TVvoEditTerminyKontroly::TVvoEditTerminyKontroly(QObject* owner, const TVarList* parameters,
                                                 const TVarList* internalParameters)
    : TAgdEditForm(VvoRegisters::TerminyKontroly(), owner, parameters, internalParameters)
{
    // The fields are made anew each time the record is read.
    qMain()->AfterOpen = [this, before = qMain()->AfterOpen](kis::data::DataSet& dataSet) {
        if (before)
            before(dataSet);
        // The names are captured by value, because the handlers run long after these local strings
        // are gone.
        const QString vehicle = QStringLiteral("ID_VOZIDLA");
        const QString person = QStringLiteral("ID_OSOBY");
        if (kis::data::Field* field = dataSet.FindField(vehicle))
            field->OnChange = [this, vehicle, person](kis::data::Field&) { SubjectChanged(vehicle, person); };
        if (kis::data::Field* field = dataSet.FindField(person))
            field->OnChange = [this, vehicle, person](kis::data::Field&) { SubjectChanged(person, vehicle); };
        for (const char* name : {"DATUM_TERMINU", "PRI_STAVU_TACHOMETRU", "TYP_OPAKOVANI"})
            if (kis::data::Field* field = dataSet.FindField(QLatin1String(name)))
                field->OnChange = [this](kis::data::Field&) { UpdateEnabling(); };
    };
}

void TVvoEditTerminyKontroly::AfterInit()
{
    TAgdEditForm::AfterInit();
    qMain()->AfterScroll = [this](kis::data::DataSet&) { UpdateEnabling(); };
    UpdateEnabling();
}

// Emptying a subject does nothing to the other one, as only a filled choice clears its
// counterpart. That also ends the chain when clearing the other field runs its own handler: it
// finds its value empty and just updates the controls.
void TVvoEditTerminyKontroly::SubjectChanged(const QString& chosen, const QString& other)
{
    kis::data::DataSet& record = *qMain();
    if (!record.FieldByName(chosen).Value().IsEmptyOrNull())
        if (kis::data::Field* emptied = record.FindField(other); emptied && !emptied->Value().IsEmptyOrNull())
            emptied->SetValue(kis::Variant::Null());
    UpdateEnabling();
}

// For example, a repeated vehicle deadline with a date but no odometer value opens the year, month
// and day repeats and the warning in days, but neither of the two km fields. Filling in a person
// closes the odometer as well.
void TVvoEditTerminyKontroly::UpdateEnabling()
{
    const kis::data::DataSet& record = *qMain();
    if (!record.Active())
        return;
    const bool noPerson = !IsSet(record, "ID_OSOBY");
    const bool odometer = IsSet(record, "PRI_STAVU_TACHOMETRU");
    const bool date = IsSet(record, "DATUM_TERMINU");
    const kis::data::Field* kind = record.FindField(QStringLiteral("TYP_OPAKOVANI"));
    const bool repeated = kind && !kind->Value().IsEmptyOrNull() && kind->Value().AsInt() > 0;
    const std::pair<const char*, bool> enabled[] = {
        {"PRI_STAVU_TACHOMETRU", noPerson},
        {"UPOZORNIT_PRED_KM", noPerson && odometer},
        {"UPOZORNIT_PRED_DNI", date},
        {"OPAKOVAT_ROK", repeated && date},
        {"OPAKOVAT_MESIC", repeated && date},
        {"OPAKOVAT_DEN", repeated && date},
        {"OPAKOVAT_KM", repeated && noPerson && odometer},
    };
    // A field without a control on the form is passed over.
    for (const auto& [name, on] : enabled)
        if (QWidget* control = Control(QLatin1String(name)))
            control->setEnabled(on);
}
