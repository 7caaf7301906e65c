/*
 * Edits a unit of measure that is either a base unit or a multiple of another one. The chZakladni
 * box is not stored itself: it is worked out from the record on opening and turned back into
 * NASOBEK and ID_JEDNOTKY_NASOBKU on posting. The units offered as a base come from a separate
 * read, filled after the form's start and again after each post. m_showingRecord tells a box set
 * by code from one the user clicked, so that merely showing a record does not change it.
 */
#include "glo_edit_MerneJednotky.h"

#include "ui_glo_edit_MerneJednotky.h"

#include "glo_CodeList.h"
#include "glo_UnitsRead.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QScopeGuard>

namespace {

// True while the record is open for writing; in other states a field can't be set before Edit() is
// called.
bool IsBeingChanged(const kis::data::DataSet& dataSet)
{
    return dataSet.State() == kis::data::DataSetState::Edit ||
           dataSet.State() == kis::data::DataSetState::Insert;
}

} // namespace

TGloEditMerneJednotky::TGloEditMerneJednotky(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TGloEditMerneJednotky>()), m_unitsRead(new TGloUnitsRead(this))
{
    m_ui->setupUi(tsMain());
    setWindowTitle(QStringLiteral("Měrné jednotky"));
    SetHelpContext(9350);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("GLOBALNI.MERNE_JEDNOTKY");
    GloSetProcedureStatements(
        *this, QStringLiteral("P_GLO_MERNE_JEDNOTKY_R"), QStringLiteral("P_GLO_MERNE_JEDNOTKY_I"),
        QStringLiteral("P_GLO_MERNE_JEDNOTKY_U"), QStringLiteral("P_GLO_MERNE_JEDNOTKY_D"),
        {QStringLiteral("KOD"), QStringLiteral("NAZEV"), QStringLiteral("POPIS"), QStringLiteral("SYS"),
         QStringLiteral("NASOBEK"), QStringLiteral("ID_JEDNOTKY_NASOBKU")});
    TrpsEditProperties& properties = *EditProperties();
    properties.GeneratorName = QStringLiteral("G_GLO_MERNE_JEDNOTKY");
    properties.TableName = QStringLiteral("GLO_MERNE_JEDNOTKY");
    properties.IdentificationField = QStringLiteral("NAZEV");
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.SetStartControl(m_ui->edKod);
    properties.AfterMainDataOpen = [this](kis::data::DataSet& dataSet) {
        EditPropertiesAfterMainDataOpen(dataSet);
    };
    properties.BeforeMainDataPost = [this](kis::data::DataSet& dataSet) {
        EditPropertiesBeforeMainDataPost(dataSet);
    };
    properties.AfterMainDataPost = [this](kis::data::DataSet&) { EditPropertiesAfterMainDataPost(); };
    // The last two entries hold for derived units; EnableMultipleItems lifts the requirement while
    // the base box is ticked.
    GloSetRequiredFields(*this,
                         {{QStringLiteral("KOD"), QStringLiteral("Kód")},
                          {QStringLiteral("NAZEV"), QStringLiteral("Název")},
                          {QStringLiteral("NASOBEK"), QStringLiteral("Násobek")},
                          {QStringLiteral("ID_JEDNOTKY_NASOBKU"), QStringLiteral("Jednotka násobku")}});

    kis::ui::LookupCombo& base = *m_ui->cmbJednotkaNasobku;
    base.SetListSource(m_unitsRead->Model());
    base.SetKeyFieldNames(QStringLiteral("ID"));
    base.SetListFieldName(QStringLiteral("NAZEV"));
    base.SetListColumns({{QStringLiteral("KOD"), QStringLiteral("Kód"), 0, 60},
                         {QStringLiteral("NAZEV"), QStringLiteral("Název"), 0, 160, true}});
    base.SetDropDownRows(7);
    // The toggled signal also fires when code changes the box, which is why BaseUnitChanged checks
    // m_showingRecord.
    connect(m_ui->chZakladni, &QCheckBox::toggled, this, &TGloEditMerneJednotky::BaseUnitChanged);
    OnAfterInit = [this](QObject*) { acFormAfterInit(); };
}

TGloEditMerneJednotky::~TGloEditMerneJednotky() = default;

void TGloEditMerneJednotky::acFormAfterInit()
{
    // A failed read at the start closes the form, since no base unit could be chosen. The general
    // error display appears when HandleDatabaseError returns false.
    try {
        ReadUnits();
    } catch (const std::exception& error) {
        const QString text = GetMessage(QStringLiteral("messages.errors.cannot_open_data"));
        if (!HandleDatabaseError(error, text))
            acShowDatabaseException(error, text, this);
        SetCloseForm(true);
    }
}

void TGloEditMerneJednotky::ReadUnits()
{
    // The units are read in the form's own transaction.
    m_unitsRead->Reopen(Transaction());
    // The choice shows the unit's name once the units are there.
    m_ui->cmbJednotkaNasobku->SetListSource(m_unitsRead->Model());
    m_ui->cmbJednotkaNasobku->SetKeyFieldNames(QStringLiteral("ID"));
}

void TGloEditMerneJednotky::EditPropertiesAfterMainDataOpen(kis::data::DataSet& dataSet)
{
    // Setting the box below can emit toggled, and without this flag BaseUnitChanged would start an
    // edit and overwrite the multiple of a record that was only opened. The scope guard clears the
    // flag even if an exception leaves the method.
    m_showingRecord = true;
    const auto shown = qScopeGuard([this] { m_showingRecord = false; });
    const kis::data::Field* id = dataSet.FindField(QStringLiteral("ID"));
    const kis::data::Field* base = dataSet.FindField(QStringLiteral("ID_JEDNOTKY_NASOBKU"));
    // A unit is a base unit when it refers to itself: ID 5 with ID_JEDNOTKY_NASOBKU 5 ticks the
    // box, ID 5 with 2 does not. A null or zero ID counts as derived, so two empty keys are not
    // taken for a match.
    m_ui->chZakladni->setChecked(id && base && !id->IsNull() && id->AsInteger() != 0 &&
                                 id->AsInteger() == base->AsInteger());
    // Called directly as well, because toggled is not emitted when the box already had the right
    // state.
    EnableMultipleItems();
}

void TGloEditMerneJednotky::EnableMultipleItems()
{
    // The requirement and the enabled state change together; a disabled field that stayed required
    // would block the save with no way to fill it in.
    const bool derived = !m_ui->chZakladni->isChecked();
    // A base unit gets its multiple from the database.
    for (const char* name : {"NASOBEK", "ID_JEDNOTKY_NASOBKU"})
        if (kis::data::Field* field = qMain()->FindField(QLatin1String(name)))
            field->SetRequired(derived);
    for (QWidget* item :
         {static_cast<QWidget*>(m_ui->lblNasobek), static_cast<QWidget*>(m_ui->seNasobek),
          static_cast<QWidget*>(m_ui->lblJednotkaNasobku), static_cast<QWidget*>(m_ui->cmbJednotkaNasobku)})
        item->setEnabled(derived);
}

void TGloEditMerneJednotky::BaseUnitChanged(bool checked)
{
    // Runs before the early return, so the controls follow the box also while a record is being
    // shown or browsed. Unticking ends there and leaves the field values alone.
    EnableMultipleItems();
    kis::data::DataSet* dataSet = qMain();
    if (!checked || m_showingRecord || !dataSet->Active() || BrowsingMode())
        return;
    if (!IsBeingChanged(*dataSet))
        dataSet->Edit();
    const int id = dataSet->FieldByName(QStringLiteral("ID")).AsInteger();
    kis::data::Field& multiple = dataSet->FieldByName(QStringLiteral("NASOBEK"));
    kis::data::Field& base = dataSet->FieldByName(QStringLiteral("ID_JEDNOTKY_NASOBKU"));
    // A unit that others are multiples of shows itself as its base with multiple 1. Otherwise both
    // fields are emptied, which is allowed because EnableMultipleItems has just made them
    // optional.
    if (m_unitsRead->HasMultiplesOf(id)) {
        multiple.SetValue(kis::Variant(1.0));
        base.SetValue(kis::Variant(id));
    } else {
        multiple.Clear();
        base.Clear();
    }
}

void TGloEditMerneJednotky::EditPropertiesBeforeMainDataPost(kis::data::DataSet& dataSet)
{
    // SYS is set to 0 on each save, whatever the record held before.
    dataSet.FieldByName(QStringLiteral("SYS")).SetValue(kis::Variant(0));
    if (m_ui->chZakladni->isChecked()) {
        // The database makes a unit given -1 its own base.
        dataSet.FieldByName(QStringLiteral("NASOBEK")).SetValue(kis::Variant(1.0));
        // This replaces whatever BaseUnitChanged left in the fields: ticked unit 5 goes out with
        // multiple 1 and base -1, not 5.
        dataSet.FieldByName(QStringLiteral("ID_JEDNOTKY_NASOBKU")).SetValue(kis::Variant(-1));
    }
}

void TGloEditMerneJednotky::EditPropertiesAfterMainDataPost()
{
    // The saved unit may be new or renamed, so the choices are read again. The record is already
    // posted by now, so a failure is reported and the form stays open.
    try {
        ReadUnits();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, GetMessage(QStringLiteral("messages.errors.cannot_refresh_data")),
                                this);
    }
}
