/*
 * Edits a company phone number as the main record, with its assignments to subjects as a detail
 * edited in the same window. The constructor sets up the queries, the country list and the detail.
 * For a new number, DoMainQueryAfterInsert presets the own country; AfterInit then opens the lists
 * and lets PresetFromCaller put the caller's values over it. Each state change of the main record
 * decides whether the number can be typed.
 */
#include "glo_edit_CustomTelefony.h"

#include "ui_glo_edit_CustomPrirazeniTelefonSubjekt.h"
#include "ui_glo_edit_CustomTelefony.h"

#include "glo_UnitRegisters.h"
#include "glo_u_lookuplist.h"
#include "glo_u_phonelists.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/DataBinder.h"

#include <QRegularExpressionValidator>

namespace {

// These are the same six columns, in the same order, as in the separate assignment editor, which
// calls the same update procedure. A change to the procedure's parameters has to be made in both
// places.
QStringList AssignmentFields()
{
    return {QStringLiteral("ID_TELEFONU"), QStringLiteral("ID_SUBJEKTU"), QStringLiteral("ID_TYPU_TELEFONU"),
            QStringLiteral("DATUM_OD"),    QStringLiteral("DATUM_DO"),    QStringLiteral("PRIMARNI")};
}

} // namespace

TGloEditCustomTelefony::TGloEditCustomTelefony(QObject* owner, const TVarList* parameters,
                                               const TVarList* internalParameters)
    : TrpsMDEditForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TGloEditCustomTelefony>()),
      m_subjectsPanel(std::make_unique<Ui::TGloEditCustomPrirazeniTelefonSubjekt>())
{
    SetHelpContext(8480);
    m_ui->setupUi(tsMain());
    pcEdit()->setTabText(0, QStringLiteral("O&becné"));
    setWindowTitle(QStringLiteral(" Telefony"));
    resize(760, 520);

    const QString select = QStringLiteral("select * from P_GLO_TELEFONY_FIREMNI_READ(:ID)");
    // One statement serves both opening and refreshing, so a refreshed record has the same columns
    // as the opened one.
    qMain()->SetSQL(select);
    usMain()->RefreshSQL = select;
    usMain()->DeleteSQL = QStringLiteral("execute procedure P_GLO_TELEFONY_FIREMNI_DELETE(:ID)");
    TrpsEditProperties& properties = *EditProperties();
    properties.TableName = QStringLiteral("GLO_TELEFONY_FIREMNI");
    properties.IdentificationField = QStringLiteral("PREDVOLBA_TELEFON");
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.AllowRelations = false;
    properties.SetStartControl(m_ui->edTelefon);
    // A stored number has no control to enter: a click on its greyed items makes the number the
    // record worked on again, for deleting it or starting a new one.
    tsMain()->setFocusPolicy(Qt::ClickFocus);
    // The field is looked up at each opening, so the required flag and the label are applied again
    // whenever the query is reopened.
    qMain()->AfterOpen = [](kis::data::DataSet& dataSet) {
        if (kis::data::Field* field = dataSet.FindField(QStringLiteral("TELEFON"))) {
            field->SetRequired(true);
            field->SetDisplayLabel(QStringLiteral("Telefonní číslo"));
        }
    };
    // A digit, "#" or "*" and up to fourteen digits: the country's prefix is not part of it.
    m_ui->edTelefon->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9#*][0-9]{0,14}")), m_ui->edTelefon));
    // VLASTNI is not among the columns shown in the list; it is selected because
    // DoMainQueryAfterInsert uses it to find the own country.
    m_countries = new TGloLookupList(
        *this, QStringLiteral("select ID, ID_REFERENCE, ZEME, PREDVOLBA, ZKRATKA, VLASTNI from GLO_ZEME"));
    m_countries->Attach(*m_ui->lcPredvolba, QStringLiteral("ID"), QStringLiteral("PREDVOLBA"),
                        QStringLiteral("Předvolba"), QStringLiteral("TGloGridZeme"),
                        QStringLiteral("TGloEditZeme"));
    m_ui->lcPredvolba->SetListColumns(
        {{QStringLiteral("PREDVOLBA"), QStringLiteral("Předvolba"), 50, 70, true},
         {QStringLiteral("ZEME"), QStringLiteral("Země"), 80, 160}});

    // The subjects the number is assigned to, edited in place.
    auto* panel = new QWidget(this);
    // The panel reuses the layout of the separate assignment editor. Its number controls are
    // hidden because the number is the main record here, and the panel has to be set up before the
    // lists receive its controls.
    m_subjectsPanel->setupUi(panel);
    m_subjectsPanel->lblTelefon->hide();
    m_subjectsPanel->lcTelefon->hide();
    m_lists = new TGloPhoneAssignmentLists(*this, *m_subjectsPanel);
    TGloDetail subjects;
    subjects.Name = QStringLiteral("Detail");
    subjects.Caption = QStringLiteral("Přiřazené &subjekty");
    subjects.SelectSQL = QStringLiteral("select * from P_GLO_TELEFONY_SUBJEKTY_F_READ(:ID)");
    subjects.ModifySQL =
        GloProcedureCall(QStringLiteral("P_GLO_SUBJEKTY_TELEFONY_UPDATE"), AssignmentFields());
    subjects.DeleteSQL = QStringLiteral("execute procedure P_GLO_SUBJEKTY_TELEFONY_DELETE(:ID)");
    subjects.RefreshSQL = QStringLiteral("select * from P_GLO_TELEFONY_SUBJEKTY_F_REFR(:ID)");
    subjects.GeneratorName = QStringLiteral("G_GLO_SUBJEKTY_TELEFONY_ID");
    subjects.TableName = QStringLiteral("GLO_SUBJEKTY_TELEFONY");
    // ID_TYPU_TELEFONU is a key; AfterInit connects this column to the phone types so that the
    // grid can show their names.
    subjects.Columns = {{QStringLiteral("DATUM_OD"), QStringLiteral("Datum od"), 80},
                        {QStringLiteral("DATUM_DO"), QStringLiteral("Datum do"), 80},
                        {QStringLiteral("SUBJEKT"), QStringLiteral("Subjekt"), 220},
                        {QStringLiteral("ID_TYPU_TELEFONU"), QStringLiteral("Typ telefonu"), 100},
                        {QStringLiteral("PRIMARNI"), QStringLiteral("Primární"), 60}};
    subjects.Sorting = {QStringLiteral("DATUM_OD"), QStringLiteral("DATUM_DO")};
    subjects.CheckBoxColumns = {QStringLiteral("PRIMARNI")};
    subjects.Required = {{QStringLiteral("ID_SUBJEKTU"), QStringLiteral("Subjekt")},
                         {QStringLiteral("ID_TYPU_TELEFONU"), QStringLiteral("Typ telefonu")}};
    // Name the detail's parts only after this call: the start control, the new-row handler and the
    // grid column set in AfterInit all go through the returned m_subjects.
    m_subjects = GloAddDetail(*this, subjects, panel);
    m_subjects.Properties->SetStartControl(m_subjectsPanel->deDatumOd);
    m_subjects.Query->OnNewRecord = [this](kis::data::DataSet& row) {
        m_lists->PresetNewRow(row, true);
        // The number's own identity, so that the row can be changed before it is read again.
        if (kis::data::Field* number = row.FindField(QStringLiteral("ID_TELEFONU")))
            number->SetValue(qMain()->FieldByName(QStringLiteral("ID_TELEFONU")).Value());
    };
    GloRefreshCallerOnDetailChange(*this, *m_subjects.Properties);
    OnAfterInit = [this](QObject*) { AfterInit(); };
}

// Both Ui types, the form's own and the panel's, have to be complete here for their unique_ptr
// members to delete them.
TGloEditCustomTelefony::~TGloEditCustomTelefony() = default;

// Opens the lists in the order in which they are needed: the phone types before the grid column
// that shows them, and the countries before the caller's values are set. An exception in any step
// reports the error and closes the form, so the later steps are skipped.
void TGloEditCustomTelefony::AfterInit()
{
    const TacSQLWaitCursor cursor;
    try {
        m_lists->Open();
        GloShowLookupColumn(*m_subjects.Grid, QStringLiteral("ID_TYPU_TELEFONU"), m_lists->Types(),
                            QStringLiteral("NAZEV_TYPU_TELEFONU"));
        m_countries->Open();
        PresetFromCaller();
    } catch (const std::exception& error) {
        ShowDataError(error, QStringLiteral("messages.errors.cannot_open_data"));
        SetCloseForm(true);
        Later([this] { close(); });
    }
}

// Copies the country and the number from the caller's parameters into a new record. Each parameter
// is optional: when only TELEFON is given, the own country preset earlier stays.
void TGloEditCustomTelefony::PresetFromCaller()
{
    // Outside Insert the record is a stored one, and its country and number must not be
    // overwritten.
    if (qMain()->State() != kis::data::DataSetState::Insert)
        return;
    for (const char* name : {"ID_ZEME", "TELEFON"})
        if (Parameters().Exists(QLatin1String(name)))
            qMain()->FieldByName(QLatin1String(name)).SetValue(Parameters().GetValue(QLatin1String(name)));
    // Cleared after the presets, so the new record starts without a number identity.
    qMain()->FieldByName(QStringLiteral("ID_TELEFONU")).Clear();
    // The fields were set from code, so the bound controls are refreshed to show them.
    Binder().Refresh();
}

void TGloEditCustomTelefony::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TrpsMDEditForm::DoMainQueryAfterInsert(dataSet);
    // The own country first; a country the caller gives replaces it afterwards.
    const TacSQLWaitCursor cursor;
    // A failure here is only reported: the form stays open and ID_ZEME is left as it was. In
    // AfterInit a failure to open the countries closes the form.
    try {
        // The insert can come before AfterInit has opened the countries, so they are opened here
        // when needed.
        if (!m_countries->Query()->Active())
            m_countries->Open();
        // Finds the country whose VLASTNI is 1. When there is none, nothing is preset and the user
        // chooses.
        const kis::Variant own = m_countries->FindKey(QStringLiteral("VLASTNI"), QStringLiteral("1"));
        if (!own.IsEmptyOrNull())
            dataSet.FieldByName(QStringLiteral("ID_ZEME")).SetValue(own);
    } catch (const std::exception& error) {
        ShowDataError(error, QStringLiteral("messages.errors.cannot_open_data"));
    }
}

// Runs on each state change, so the controls follow the record: they are enabled while a new
// number is typed and greyed once it is saved and the state leaves Insert.
void TGloEditCustomTelefony::DoMainDataSourceStateChange()
{
    TrpsMDEditForm::DoMainDataSourceStateChange();
    // A stored number is never changed: only a new one is typed.
    const bool inserting = qMain()->State() == kis::data::DataSetState::Insert;
    // The casts give the braced list a single element type, which the loop needs because the
    // controls are of different classes.
    for (QWidget* control :
         {static_cast<QWidget*>(m_ui->lcPredvolba), static_cast<QWidget*>(m_ui->edTelefon),
          static_cast<QWidget*>(m_ui->lblPredvolba), static_cast<QWidget*>(m_ui->lblTelefon)})
        control->setEnabled(inserting);
}
