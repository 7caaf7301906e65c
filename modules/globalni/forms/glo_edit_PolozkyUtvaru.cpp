/*
 * Edits one item of an organisational unit and makes its commands depend on rights held in the
 * units model. UnitID settles which unit is meant, Unit looks it up, and the four update overrides
 * combine the base form's answer with a rights bit of the unit or the item. If the model is
 * missing or inactive, these overrides all answer false. New rows receive the same unit through
 * DoMainQueryAfterInsert.
 */
#include "glo_edit_PolozkyUtvaru.h"

#include "ui_glo_edit_PolozkyUtvaru.h"

#include "glo_CodeList.h"
#include "glo_UnitRegisters.h"
#include "glo_u_lookuplist.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/models/ac_Units.h"

TGloEditPolozkyUtvaru::TGloEditPolozkyUtvaru(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TGloEditPolozkyUtvaru>()),
      m_costTypes(new TGloLookupList(*this, QStringLiteral("SELECT * FROM P_GLO_TYPY_NAKLADU_R(NULL)"))),
      m_kinds(new TGloLookupList(*this, QStringLiteral("SELECT * FROM P_GLO_DRUHY_POLOZEK_UTVARU_R(NULL)")))
{
    SetHelpContext(9410);
    const QString unitParameter = QStringLiteral("ID_UTVARU");
    // Without a parameter list, without ID_UTVARU or with an empty value in it, m_parameterUnitID
    // stays 0.
    if (parameters && parameters->Exists(unitParameter))
        if (const kis::Variant unit = parameters->GetValue(unitParameter); !unit.IsEmptyOrNull())
            m_parameterUnitID = unit.AsInt();
    m_ui->setupUi(tsMain());
    GloSetUpUnitDetailEditor(
        *this,
        {QStringLiteral(" Položky útvaru"),
         QStringLiteral("GLOBALNI.POLOZKY_UTVARU"),
         QStringLiteral("P_GLO_POLOZKY_UTVARU_R"),
         QStringLiteral("P_GLO_POLOZKY_UTVARU"),
         {QStringLiteral("ID_GLO_UTVARY"), QStringLiteral("KOD"), QStringLiteral("NAZEV"),
          QStringLiteral("DATUM_UKONCENI"), QStringLiteral("POPIS"), QStringLiteral("ID_TYPU_NAKLADU"),
          QStringLiteral("ID_DRUHU_POLOZKY"), QStringLiteral("SPECIALNI"), QStringLiteral("STAV_ZAZNAMU")},
         QStringLiteral("GLO_POLOZKY_UTVARU"),
         QStringLiteral("G_GLO_POLOZKY_UTVARU"),
         QStringLiteral("NAZEV")},
        m_ui->edKod);
    // Set after the shared set-up, so that this select, which also takes the state and the unit,
    // is the one in force.
    qMain()->SetSQL(
        QStringLiteral("select * from P_GLO_POLOZKY_UTVARU_R(:AID, :ASTAV_ZAZNAMU, :AID_UTVARU)"));
    // Re-read by the ID alone: the procedure takes its state parameter as a mask of states, so the
    // record's own state number would miss the record.
    usMain()->RefreshSQL = QStringLiteral("select * from P_GLO_POLOZKY_UTVARU_R(:ID, NULL, NULL)");
    TrpsEditProperties& properties = *EditProperties();
    properties.AllowStates = true;
    properties.SetStateComboBox(m_ui->cbStavZaznamu);
    GloSetRequiredFields(*this, {{QStringLiteral("KOD"), QStringLiteral("Kód")},
                                 {QStringLiteral("NAZEV"), QStringLiteral("Název")},
                                 {QStringLiteral("ID_TYPU_NAKLADU"), QStringLiteral("Typ nákladu")}});
    // The cost type and the special switch are kept as the register sets them.
    for (QWidget* hidden : std::initializer_list<QWidget*>{m_ui->lblTypNakladu, m_ui->lcTypNakladu,
                                                           m_ui->lblSpecialni, m_ui->chSpecialni})
        hidden->hide();
    m_costTypes->Attach(*m_ui->lcTypNakladu, QStringLiteral("ID"), QStringLiteral("POPIS"),
                        QStringLiteral("Typ nákladu"));
    m_kinds->Attach(*m_ui->lcDruh, QStringLiteral("ID"), QStringLiteral("NAZEV"), QStringLiteral("Název"),
                    QStringLiteral("TGloGridDruhyPolozekUtvaru"),
                    QStringLiteral("TGloEditDruhyPolozekUtvaru"));
    // The lists are opened only after initialisation, not while the form is still being
    // constructed.
    OnAfterInit = [this](QObject*) { GloOpenLookupLists(*this, {m_costTypes, m_kinds}); };
}

TGloEditPolozkyUtvaru::~TGloEditPolozkyUtvaru() = default;

int TGloEditPolozkyUtvaru::UnitID() const
{
    // The foreign key counts only for a detail in new or open mode. With a key of 12 and ID_UTVARU
    // 7, such a detail gives 12, while a form that is not a detail gives 7.
    if (EditStatus() == esDetail && (EditMode() == emNew || EditMode() == emOpen))
        return ForeignKeyFieldValue();
    return m_parameterUnitID;
}

const TacUnit* TGloEditPolozkyUtvaru::Unit() const
{
    const TacUnits* units = AppCentre ? AppCentre->Units() : nullptr;
    // The result can be null, and each caller below tests for it before using the unit.
    return units && units->Active() ? units->GetUnitByID(UnitID()) : nullptr;
}

bool TGloEditPolozkyUtvaru::UnitAllowsNew() const
{
    const TacUnit* unit = Unit();
    // Rights is a bit mask and bit 1 (value 2) is needed: rights of 6 pass, rights of 5 do not.
    // The quint64 cast keeps the shift in 64 bits.
    return unit && (unit->Rights & (quint64(1) << 1)) != 0;
}

bool TGloEditPolozkyUtvaru::OnNewRecordUpdate() const
{
    return Unit() && TrpsEditForm::OnNewRecordUpdate() && UnitAllowsNew();
}

bool TGloEditPolozkyUtvaru::OnDuplicateRecordUpdate() const
{
    // A duplicate is a new item too, so it needs the same right on the unit.
    return Unit() && TrpsEditForm::OnDuplicateRecordUpdate() && UnitAllowsNew();
}

bool TGloEditPolozkyUtvaru::OnSaveAndNewRecordUpdate() const
{
    // This command goes on to a new item after saving, hence the same check on the unit.
    return Unit() && TrpsEditForm::OnSaveAndNewRecordUpdate() && UnitAllowsNew();
}

bool TGloEditPolozkyUtvaru::OnDeleteRecordUpdate() const
{
    const TacUnit* unit = Unit();
    // The item is looked up within the unit that UnitID gives; if it is not found there, deleting
    // is off.
    const TacUnitItem* item = unit ? unit->GetUnitItemByID(GetEditedRecordID()) : nullptr;
    // Here the item's own rights decide, not the unit's, and the bit is number 2 (value 4): rights
    // of 4 pass, rights of 3 do not.
    return item && TrpsEditForm::OnDeleteRecordUpdate() && (item->Rights & (quint64(1) << 2)) != 0;
}

void TGloEditPolozkyUtvaru::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TrpsEditForm::DoMainQueryAfterInsert(dataSet);
    // UnitID is asked again at insert time, so the row goes to the same unit whose rights were
    // checked. The other two values belong to hidden controls.
    GloPresetFields(dataSet, {{"ID_TYPU_NAKLADU", 2}, {"SPECIALNI", 0}, {"ID_GLO_UTVARY", UnitID()}});
}
