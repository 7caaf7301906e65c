/*
 * Lists the items of a single unit, whose identity arrives in the form parameter csEditedRecords.
 * FormThread reads it into m_unitID before the base form goes on, FilterDataset hands it to the
 * read procedure, and the editor receives it for new and opened records. What the user may do is
 * decided from the units model: creating depends on the rights of the unit, editing and deleting
 * on the rights of the focused item. Without an active units model all three are refused.
 */
#include "glo_grid_PolozkyUtvaru.h"

#include "glo_UnitRegisters.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/models/ac_Units.h"

#include "data/Params.h"
#include "ui/Grid.h"

namespace {

const QString UnitParameter = QStringLiteral("ID_UTVARU");

} // namespace

TGloGridPolozkyUtvaru::TGloGridPolozkyUtvaru(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    SetHelpContext(9410);
    GloSetUpUnitForm(*this, QStringLiteral(" Položky útvaru"), QStringLiteral("GLOBALNI.POLOZKY_UTVARU"));
    spSeznam()->SetStoredProcName(QStringLiteral("P_GLO_POLOZKY_UTVARU_EX_R"));
    Grid()->SetColumns({GloColumn("KOD", "Kód", 80), GloColumn("NAZEV", "Název", 200),
                        GloColumn("DATUM_UKONCENI", "Ukončení", 85, true, true),
                        GloColumn("POPIS", "Popis", 220), GloColumn("DRUH", "Druh", 160),
                        GloColumn("TYP", "Typ", 120, false), GloColumn("SPECIALNI", "Speciální", 60, false),
                        GloColumn("ID_GLO_UTVARY", "Útvar (ID)", 60, false),
                        GloColumn("CHYBA", "Chyba", 200, false)});
    TrpsGridProperties& properties = *GridProperties();
    properties.TableName = QStringLiteral("GLO_POLOZKY_UTVARU");
    properties.KeyParamName = QStringLiteral("AID");
    properties.DeleteProcedure = QStringLiteral("P_GLO_POLOZKY_UTVARU_D");
    properties.EditClassName = QStringLiteral("TGloEditPolozkyUtvaru");
    properties.AllowStates = true;
    properties.AllowRecordInfo = true;
    properties.AllowNotations = false;
    properties.Sorting().Add().FieldName = QStringLiteral("NAZEV");
    // Reads m_unitID when it is called, not here: the constructor runs before FormThread, when the
    // value is still -1.
    const auto passUnit = [this](TVarList& editorParameters) {
        editorParameters.PutValue(UnitParameter, m_unitID);
    };
    properties.OnGetInsertParameters = passUnit;
    properties.OnGetOpenParameters = passUnit;
}

// An empty value, an array or an empty string is not taken as a unit and leaves m_unitID at -1,
// which is then reported. The base method comes last, so whatever it starts already sees the unit.
void TGloGridPolozkyUtvaru::FormThread()
{
    const QString records = QLatin1String(csEditedRecords);
    if (Parameters().Exists(records)) {
        const kis::Variant unit = Parameters().GetValue(records);
        if (!unit.IsEmptyOrNull() && !unit.IsArray() && !unit.AsString().isEmpty())
            m_unitID = unit.AsInt();
    }
    if (m_unitID < 0)
        ExpectedParamNotExist(records);
    TrpsGridForm::FormThread();
}

void TGloGridPolozkyUtvaru::AfterBuildUserInterface()
{
    TrpsGridForm::AfterBuildUserInterface();
    const QString name = QStringLiteral("NAZEV");
    if (Parameters().Exists(name))
        SetFormCaption(QStringLiteral("%1 [%2]").arg(windowTitle(), Parameters().GetValue(name).AsString()));
    const TacUnits* units = AppCentre ? AppCentre->Units() : nullptr;
    const TUnitsSettings* settings = units && units->Active() ? units->Settings() : nullptr;
    // Either switch being off is enough: with AllowSpecial on and UnitItemsAllowSpecial off the
    // column is withdrawn. Without active settings it keeps the declaration from the constructor.
    if (settings && settings->Active() && !(settings->AllowSpecial() && settings->UnitItemsAllowSpecial())) {
        // Special items are not kept: the column is neither shown nor offered.
        const int special = Grid()->ColumnOfField(QStringLiteral("SPECIALNI"));
        kis::ui::GridColumn declaration = Grid()->Column(special);
        declaration.Visible = false;
        declaration.Customizable = false;
        Grid()->UpdateColumn(special, declaration);
    }
}

void TGloGridPolozkyUtvaru::FilterDataset()
{
    TrpsGridForm::FilterDataset();
    // Checked again here, so the unit parameter is never filled with -1.
    if (m_unitID < 0) {
        ExpectedParamNotExist(QLatin1String(csEditedRecords));
        return;
    }
    try {
        if (kis::data::Param* unit = FindCurrentDatasetParam(QStringLiteral("AID_GLO_UTVARY")))
            unit->SetValue(m_unitID);
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
}

// Null when the units model is absent or inactive, so callers test the result before using it.
const TacUnit* TGloGridPolozkyUtvaru::Unit() const
{
    const TacUnits* units = AppCentre ? AppCentre->Units() : nullptr;
    return units && units->Active() ? units->GetUnitByID(m_unitID) : nullptr;
}

bool TGloGridPolozkyUtvaru::FocusedItemAllows(int bit) const
{
    const TacUnit* unit = Unit();
    const TacUnitItem* item = unit ? unit->GetUnitItemByID(GetCurrentRecordID()) : nullptr;
    // Bits count from 0: rights of 6 hold bits 1 and 2, rights of 2 only bit 1. The 64-bit one
    // lets the shift reach the upper half of the mask. An item the model does not know has no
    // rights.
    return item && (item->Rights & (quint64(1) << bit)) != 0;
}

bool TGloGridPolozkyUtvaru::OnNewRecordUpdate()
{
    const TacUnit* unit = Unit();
    // A new record has no item to ask yet, so bit 1 of the unit itself decides.
    return unit && TrpsGridForm::OnNewRecordUpdate() && (unit->Rights & (quint64(1) << 1)) != 0;
}

bool TGloGridPolozkyUtvaru::OnEditRecordUpdate()
{
    // Bit 1 of the focused item allows editing, bit 2 below allows deleting; the conditions of the
    // base form must hold as well.
    return Unit() && TrpsGridForm::OnEditRecordUpdate() && FocusedItemAllows(1);
}

bool TGloGridPolozkyUtvaru::OnDeleteRecordUpdate()
{
    return Unit() && TrpsGridForm::OnDeleteRecordUpdate() && FocusedItemAllows(2);
}
