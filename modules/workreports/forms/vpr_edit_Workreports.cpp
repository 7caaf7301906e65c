/*
 * Edits one work record and keeps its date, times, hours, non-working flag and unit in step with
 * each other. HookFields, run after the main query opens, ties field changes to DateChanged,
 * TimesChanged, FlagChanged and UnitChanged, while typed hours arrive through the binder. Those
 * handlers write fields themselves, so they share m_changing, which makes the nested calls return
 * early. m_kind and the date range decide what may be changed on a record that belongs to a form,
 * and RecordChanged sets them again when another record becomes current. That work waits until
 * OpenLookups has opened the workers list, because reading a record needs it.
 */
#include "vpr_edit_Workreports.h"

#include "ui_vpr_edit_Workreports.h"

#include "vpr_Registers.h"
#include "vpr_u_cache.h"
#include "vpr_u_columneditors.h"
#include "vpr_u_entryform.h"

#include "../vpr_u_hodiny.h"
#include "../vpr_u_utils.h"

#include "globalni/forms/glo_u_lookuplist.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"
#include "repository/controls/rps_UnitsComboBox.h"
#include "repository/forms/rps_EventsStack.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_Dialogs.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "ui/DataBinder.h"
#include "ui/DateEdit.h"
#include "ui/HoursEdit.h"
#include "ui/TimeEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace {

// CalledByList and CalledByForm compare these names with the caller's class name, ignoring case.
// Renaming either class means changing the text here, or the editor treats its caller as unknown.
constexpr char csCallerList[] = "TVprGridWorkreports";
constexpr char csCallerForm[] = "TVprEditDenniPracovnik";

// A parameter that is absent, empty or null gives an invalid date. For the range members
// DateChanged reads that as an end that does not bound.
QDate DateParameter(const TVarList& parameters, const char* name)
{
    if (!parameters.Exists(QLatin1String(name)))
        return {};
    const kis::Variant value = parameters.GetValue(QLatin1String(name));
    return value.IsEmptyOrNull() ? QDate() : value.AsDate();
}

// An absent parameter gives a default-built Variant, so the places that use the result test it
// with IsEmptyOrNull instead of asking the list again.
kis::Variant OptionalParameter(const TVarList& parameters, const char* name)
{
    return parameters.Exists(QLatin1String(name)) ? parameters.GetValue(QLatin1String(name)) : kis::Variant();
}

// A link counts when the field exists, is not null and is not 0. A query without the column
// therefore reads as a record without that link.
bool HasLink(const kis::data::DataSet& record, const char* field)
{
    const kis::data::Field* link = record.FindField(QLatin1String(field));
    return link && !link->IsNull() && link->AsInteger() != 0;
}

} // namespace

TVprEditWorkreports::TVprEditWorkreports(QObject* owner, const TVarList* parameters,
                                         const TVarList* internalParameters)
    : TVprEditWorkreports(owner, parameters, internalParameters, QStringLiteral("WORKREPORTS.WORKREPORTS"))
{}

// The public constructor delegates here with its own security tag; a derived class can pass
// another one and keep the whole setup.
TVprEditWorkreports::TVprEditWorkreports(QObject* owner, const TVarList* parameters,
                                         const TVarList* internalParameters, const QString& securityTag)
    : TrpsExtEditForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TVprEditWorkreports>()),
      m_workers(new TGloLookupList(
          *this, QStringLiteral("select * from P_GLO_OSOBY_PRACOVNICI_R(NULL, :AVLASTNI)"))),
      m_firms(new TGloLookupList(*this, QStringLiteral("select * from P_GLO_FIRMY_READ(NULL, NULL)"))),
      m_cache(new TVprCacheLookups(this))
{
    setWindowTitle(QStringLiteral("Výkaz práce"));
    SetHelpContext(11001);
    SecurityTags().SecurityTags().Add().SecurityTag = securityTag;
    // One text serves both opening and refreshing the record, so both give the same columns; :ID
    // is its one parameter.
    const QString read = QStringLiteral("SELECT * FROM P_VPR_WORKREPORTS_R(:ID, NULL, NULL, NULL, NULL)");
    qMain()->SetSQL(read);
    usMain()->InsertSQL = VprWorkreportsWrite(true);
    usMain()->ModifySQL = VprWorkreportsWrite(false);
    usMain()->DeleteSQL = QStringLiteral("execute procedure P_VPR_WORKREPORTS_D(:ID)");
    usMain()->RefreshSQL = read;
    TrpsEditProperties& properties = *EditProperties();
    properties.TableName = QStringLiteral("VPR_WORKREPORTS");
    properties.GeneratorName = QStringLiteral("G_VPR_WORKREPORTS");
    properties.IdentificationField = QStringLiteral("DATUM");
    properties.AllowRecordInfo = true;
    properties.AllowStates = true;
    properties.AllowRelations = false;
    // One record asked for is read alone; several are picked from all by the editor's condition.
    properties.BeforeMainDataOpen = [this](kis::data::DataSet&) {
        kis::data::Param& id = qMain()->ParamByName(QStringLiteral("ID"));
        if (RequestedRecords().size() == 1)
            id.SetValue(RequestedRecords().first().toInt());
        else
            id.Clear();
    };
    // Where the record was entered.
    InsertStatusPanel(2, 250);

    m_ui->setupUi(tsMain());
    properties.SetStateComboBox(m_ui->cbStavZaznamu);
    properties.SetStartControl(m_ui->lcPracovnik);
    m_workers->Query()->ParamByName(QStringLiteral("AVLASTNI")).SetValue(1);
    VprAttachWorkerLookup(*this, *m_workers, *m_ui->lcPracovnik, *m_ui->chbVykazanoNaFirmu);
    m_firms->Attach(*m_ui->lcFirma, QStringLiteral("ID"), QStringLiteral("NAZEV"), QStringLiteral("Název"),
                    QStringLiteral("TGloGridFirmy"), QStringLiteral("TGloEditFirmy"));
    TrpsDBGridLookup& flags = *m_ui->lcMimopracPriznak;
    flags.SetListSource(m_cache->FlagsModel());
    flags.SetKeyFieldNames(QStringLiteral("ID"));
    flags.SetListFieldName(QStringLiteral("POPIS"));
    flags.SetListColumns({{QStringLiteral("POPIS"), QStringLiteral("Popis"), 80, 200, true},
                          {QStringLiteral("PRIZNAK"), QStringLiteral("Příznak"), 40, 60, true}});
    flags.SetClearKey(QKeySequence(Qt::Key_Delete));
    flags.Properties()->SetReturnValues(QStringLiteral("ID"));
    flags.Properties()->SetGridClassName(QStringLiteral("TVprGridMimopracovniPriznaky"));
    flags.Properties()->SetEditClassName(QStringLiteral("TVprEditMimopracovniPriznaky"));
    VprAttachUnits(*m_ui->cbUtvar, *m_ui->cbPolozka);

    // The record's controls whole beside the information panel.
    resize(980, 520);
    // The clicked signal comes from the user and not from setChecked. RecordChanged can therefore
    // set the box to match the record without starting this handler, and calls FirmCheckClicked
    // itself once everything else is ready.
    connect(m_ui->chbVykazanoNaFirmu, &QCheckBox::clicked, this, &TVprEditWorkreports::FirmCheckClicked);
    // Hours typed replace the times and are booked as the record's flag books them.
    connect(&Binder(), &kis::ui::DataBinder::ValueWritten, this, [this](QWidget* control) {
        if (control == m_ui->edPocetHodin)
            HoursTyped();
    });
    // The handlers are attached after an opening, when HookFields can find the record's fields by
    // name, and are attached again when the query is opened again.
    EventsStack().Add(qMain()->AfterOpen, this, QStringLiteral("WorkreportsAfterOpen"),
                      kis::data::DataSet::Event([this](kis::data::DataSet& record) { HookFields(record); }));
    // The lists open after the form is initialised. If one fails, the error is shown and the form
    // is marked to close, so that nobody edits a record with its lists missing.
    OnAfterInit = [this](QObject*) {
        try {
            OpenLookups();
        } catch (const std::exception& error) {
            VprShowOpenError(*this, error);
            SetCloseForm(true);
        }
    };
}

// Defined here and not in the header, because the unique_ptr to the Ui class needs the complete
// type to delete it and the header only declares that class.
TVprEditWorkreports::~TVprEditWorkreports() = default;

bool TVprEditWorkreports::CalledByList() const
{
    return CallClassName().compare(QLatin1String(csCallerList), Qt::CaseInsensitive) == 0;
}

bool TVprEditWorkreports::CalledByForm() const
{
    return CallClassName().compare(QLatin1String(csCallerForm), Qt::CaseInsensitive) == 0;
}

// True in the Edit and Insert states alone. The change handlers ask this first, so that a value
// changing in a record that is merely shown does not make them write fields. It also covers a
// missing or closed query.
bool TVprEditWorkreports::Editing() const
{
    const kis::data::DataSet* record = GetMainQuery();
    return record && record->Active() &&
           (record->State() == kis::data::DataSetState::Edit ||
            record->State() == kis::data::DataSetState::Insert);
}

void TVprEditWorkreports::SetRights()
{
    TrpsExtEditForm::SetRights();
    // The database refuses an approval from a user without its right: he is not offered it.
    const bool all = (AppCentre && AppCentre->TestModul()) || !FormInfo();
    // When there is no FormInfo the flag computed above is already true, so the right is asked for
    // only through an existing object.
    m_ui->chbSchvaleno->setEnabled(all || FormInfo()->IsRightEnabled(17));
}

// Copies what the caller passed into members and picks the first control, then lets the base
// method go on. The range read here holds for a caller that passes it; for records opened from the
// list, RecordChanged reads it from the database instead.
void TVprEditWorkreports::AfterLoadFormSettings()
{
    TVarList& parameters = Parameters();
    m_rangeFrom = DateParameter(parameters, "DATUM_VYKAZU_OD");
    m_rangeTo = DateParameter(parameters, "DATUM_VYKAZU_DO");
    if (CalledByForm()) {
        // The continuous form may name the day of the new record. Without it the first day of the
        // range is proposed.
        m_newDate = DateParameter(parameters, "DATUM");
        if (!m_newDate.isValid())
            m_newDate = m_rangeFrom;
    }
    m_callerFirm = OptionalParameter(parameters, "AID_FIRMY");
    m_callerWorker = OptionalParameter(parameters, "AID_PRACOVNIKA");
    m_editAllWorkers = VprEditAllWorkers(*this);
    // The constructor chose the worker lookup as the first control. ShowEntrySource disables that
    // lookup for a record with a form kind and for a user who may not edit all workers, so the
    // start moves to the date or to the firm check box.
    if (CalledByForm())
        EditProperties()->SetStartControl(m_ui->deDatum);
    else if (!m_editAllWorkers)
        EditProperties()->SetStartControl(m_ui->chbVykazanoNaFirmu);
    TrpsExtEditForm::AfterLoadFormSettings();
}

// Opens the lists, then makes up for the record handling that was put off while the workers list
// was closed. The lists have to come first: DoMainDataSourceDataChange returns at once until the
// workers query is active.
void TVprEditWorkreports::OpenLookups()
{
    m_firms->Open();
    m_cache->Open();
    VprReopenWorkers(*m_workers, m_ui->chbVykazanoNaFirmu->isChecked());
    // DoMainQueryAfterInsert skips this step while the workers list is closed, so a record
    // inserted before this point gets it now.
    if (kis::data::DataSet* record = GetMainQuery();
        record && record->State() == kis::data::DataSetState::Insert)
        VprTakeUsersPerson(*m_workers, *record);
    // A new record without an ID counts as 0, so -1 differs from it too and the call below is sure
    // to see a changed record.
    m_lastRecordID = -1;
    DoMainDataSourceDataChange();
}

// Both times share one handler, and so do the unit and its item. The hours have no handler here:
// they are watched through the binder in the constructor, so it takes a value written from the
// control, not one computed by TimesChanged, to wipe the times.
void TVprEditWorkreports::HookFields(kis::data::DataSet& record)
{
    record.FieldByName(QStringLiteral("DATUM")).OnChange = [this](kis::data::Field&) { DateChanged(); };
    record.FieldByName(QStringLiteral("CAS_OD")).OnChange = [this](kis::data::Field&) { TimesChanged(); };
    record.FieldByName(QStringLiteral("CAS_DO")).OnChange = [this](kis::data::Field&) { TimesChanged(); };
    record.FieldByName(QStringLiteral("ID_MIMOPRAC_PRIZNAKU")).OnChange = [this](kis::data::Field&) {
        FlagChanged();
    };
    record.FieldByName(QStringLiteral("ID_UTVARU")).OnChange = [this](kis::data::Field&) { UnitChanged(); };
    record.FieldByName(QStringLiteral("ID_POLOZKY_UTVARU")).OnChange = [this](kis::data::Field&) {
        UnitChanged();
    };
    for (const auto& [field, caption] :
         {std::pair{"ID_PRACOVNIKA", "Pracovník"}, {"DATUM", "Datum"}, {"POCET_HODIN", "Počet hodin"}}) {
        kis::data::Field& required = record.FieldByName(QLatin1String(field));
        required.SetRequired(true);
        required.SetDisplayLabel(QString::fromUtf8(caption));
    }
    // The end's label says only "do".
    record.FieldByName(QStringLiteral("CAS_OD")).SetDisplayLabel(QStringLiteral("Čas od"));
    record.FieldByName(QStringLiteral("CAS_DO")).SetDisplayLabel(QStringLiteral("Čas do"));
}

// Fills a new record from the caller's parameters and from the record saved before it. After a
// record saved for 5 March that ended at 10:30, the next one starts with 5 March and CAS_OD 10:30.
void TVprEditWorkreports::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TrpsExtEditForm::DoMainQueryAfterInsert(dataSet);
    // Without the guard these defaults would run the change handlers as if a user had typed them;
    // CAS_OD set alone, for one, would make TimesChanged clear the hours.
    const QScopedValueRollback<bool> changing(m_changing, true);
    dataSet.FieldByName(QStringLiteral("SCHVALENO")).SetValue(0);
    dataSet.FieldByName(QStringLiteral("STAV_ZAZNAMU")).SetValue(1);
    // An empty value clears the field explicitly, so whatever the base method may have put there
    // does not stay.
    const auto take = [&dataSet](const char* name, const kis::Variant& value) {
        kis::data::Field& field = dataSet.FieldByName(QLatin1String(name));
        if (value.IsEmptyOrNull())
            field.Clear();
        else
            field.SetValue(value);
    };
    take("ID_FIRMY", m_callerFirm);
    // A worker given by the caller wins; the worker of the last saved record is used when none was
    // given.
    take("ID_PRACOVNIKA", m_callerWorker.IsEmptyOrNull() ? m_lastWorker : m_callerWorker);
    if (m_workers->Query()->Active())
        VprTakeUsersPerson(*m_workers, dataSet);
    // Here the order is the other way round: the last saved date comes first, and the caller's day
    // serves the first record of a series.
    const QDate date = m_lastDate.isValid() ? m_lastDate : m_newDate;
    if (date.isValid())
        dataSet.FieldByName(QStringLiteral("DATUM")).SetValue(date);
    // Midnight is treated as no end time, as in TimesChanged, so it is not carried over as a
    // start.
    if (m_lastEnd.isValid() && m_lastEnd != QTime(0, 0))
        dataSet.FieldByName(QStringLiteral("CAS_OD")).SetValue(m_lastEnd);
    // DateChanged goes back to this date. It may be invalid when no date was proposed, in which
    // case a refused date leaves the field empty.
    m_acceptedDate = date;
}

// Copies the date, end time and worker before the base method posts, so that
// DoMainQueryAfterInsert can continue from them. A null date or end is kept as an invalid value,
// which that method reads as nothing to carry on.
bool TVprEditWorkreports::MainDataPost()
{
    if (const kis::data::DataSet* record = GetMainQuery(); record && record->Active()) {
        const kis::data::Field& date = record->FieldByName(QStringLiteral("DATUM"));
        const kis::data::Field& end = record->FieldByName(QStringLiteral("CAS_DO"));
        m_lastDate = date.IsNull() ? QDate() : date.Value().AsDate();
        m_lastEnd = end.IsNull() ? QTime() : end.Value().AsTime();
        m_lastWorker = record->FieldByName(QStringLiteral("ID_PRACOVNIKA")).Value();
    }
    return TrpsExtEditForm::MainDataPost();
}

// Gives one named database exception its own message and sends the user to the hours. The base
// method goes first, and an error it has already handled is not reported again.
void TVprEditWorkreports::DoMainQueryPostError(const std::exception& error, bool& handled)
{
    TrpsExtEditForm::DoMainQueryPostError(error, handled);
    const TacDBExceptions* exceptions = AppCentre ? AppCentre->DBExceptionsBaseDatabase() : nullptr;
    if (handled || !exceptions ||
        exceptions->GetNameByException(error).compare(QLatin1String("E_VPR_NONEWORK"), Qt::CaseInsensitive) !=
            0)
        return;
    acMessageDlg(QStringLiteral("Záznam nemůže být uložen s nulovým časem."), mtInformation, {mbOK}, 0);
    m_ui->edPocetHodin->setFocus();
    handled = true;
}

// A copy made from the list becomes a record of its own. Its links to a form are cleared and the
// kind and range are reset with them, so DateChanged stops holding it to the days of the
// original's form.
void TVprEditWorkreports::MainDataDuplicate()
{
    // Checked before the base method duplicates, while m_kind still describes the original: for an
    // insert started from the list RecordChanged sets the kind to 0.
    if (CalledByList() && m_kind != 0)
        acMessageDlg(QStringLiteral("Duplikovaný záznam již nebude patřit pod původní formulář (Formulář "
                                    "měsíčního/průběžného výkazu práce). Bude zadán jako samostatný záznam "
                                    "výkazu práce."),
                     mtInformation, {mbOK}, 0);
    TrpsExtEditForm::MainDataDuplicate();
    kis::data::DataSet* copy = GetMainQuery();
    // If the base method did not leave a new record in insert state there is no copy, and the
    // fields below would belong to the original.
    if (!copy || copy->State() != kis::data::DataSetState::Insert)
        return;
    if (CalledByList()) {
        for (const char* link : {"ID_VPR_VYKAZ_D_P", "ID_VPR_VYKAZ_T_P", "ID_VPR_VYKAZ_M_P"})
            copy->FieldByName(QLatin1String(link)).Clear();
        if (PeriodID() > 0)
            copy->FieldByName(QStringLiteral("ID_OBDOBI")).SetValue(PeriodID());
        // Both must change before ShowEntrySource, which reads m_kind to choose the status text
        // and to enable the worker and firm controls again.
        m_kind = 0;
        m_rangeFrom = m_rangeTo = QDate();
        ShowEntrySource();
    }
    m_ui->chbVykazanoNaFirmu->setChecked(!copy->FieldByName(QStringLiteral("ID_FIRMY")).IsNull());
}

// Data changes are reported for more than a move to another record, so the ID is compared with the
// last one handled and the costly work is done once per record. A null or missing ID counts as 0.
void TVprEditWorkreports::DoMainDataSourceDataChange()
{
    TrpsExtEditForm::DoMainDataSourceDataChange();
    const kis::data::DataSet* record = GetMainQuery();
    if (m_changing || !record || !record->Active() || !m_workers->Query()->Active())
        return;
    const kis::data::Field* id = record->FindField(QStringLiteral("ID"));
    const int current = id && !id->IsNull() ? id->AsInteger() : 0;
    if (current == m_lastRecordID)
        return;
    // Stored before the work starts, so that a further notification for the same record finds
    // nothing to do, even after a failure.
    m_lastRecordID = current;
    try {
        RecordChanged();
    } catch (const std::exception& error) {
        VprShowOpenError(*this, error);
        SetCloseForm(true);
    }
}

// Brings the members and controls in line with the record that has just become current. The kind
// comes first, because the range, the status text and the enabled controls all depend on it.
void TVprEditWorkreports::RecordChanged()
{
    const QScopedValueRollback<bool> changing(m_changing, true);
    const kis::data::DataSet& record = *GetMainQuery();
    // A new record has no links yet, so its kind follows from the caller. A stored one is judged
    // by its links in the order D, T, M, and the first one set decides.
    if (record.State() == kis::data::DataSetState::Insert)
        m_kind = CalledByForm() ? 1 : 0;
    else
        m_kind = HasLink(record, "ID_VPR_VYKAZ_D_P")   ? 1
                 : HasLink(record, "ID_VPR_VYKAZ_T_P") ? 2
                 : HasLink(record, "ID_VPR_VYKAZ_M_P") ? 3
                                                       : 0;
    // The list passes no range that fits a particular record, so it is read for this one. With
    // another caller the range from the parameters stays in force.
    if (CalledByList() && record.State() != kis::data::DataSetState::Insert)
        ReadRange();
    const kis::data::Field& date = record.FieldByName(QStringLiteral("DATUM"));
    m_acceptedDate = date.IsNull() ? QDate() : date.Value().AsDate();
    SetTimeEdits();
    m_ui->chbVykazanoNaFirmu->setChecked(!record.FieldByName(QStringLiteral("ID_FIRMY")).IsNull());
    ShowEntrySource();
    // Called for its side effects on the firm lookup and the workers list. The box was set from
    // ID_FIRMY just above, so the branch that clears the firm cannot apply here.
    FirmCheckClicked();
}

// Asks the database which days the record may move within. Both ends are reset first: no row, or a
// null in one column, leaves that end open and DateChanged does not test it.
void TVprEditWorkreports::ReadRange()
{
    m_rangeFrom = m_rangeTo = QDate();
    TacQuery range(this);
    range.SetDatabase(traMain()->DefaultDatabase());
    range.SetTransaction(traMain());
    // The query shares the form's main transaction and starts it when it is not yet running; it
    // does not end it, as the main data still uses it.
    if (!traMain()->InTransaction())
        traMain()->StartTransaction();
    range.SetSQL(QStringLiteral("SELECT DATUM_OD, DATUM_DO FROM P_VPR_WORKREPORTS_CHECK_ROZMEZI(:AID)"));
    range.ParamByName(QStringLiteral("AID"))
        .SetValue(GetMainQuery()->FieldByName(QStringLiteral("ID")).Value());
    range.Open();
    if (!range.IsEmpty()) {
        const kis::data::Field& from = range.FieldByName(QStringLiteral("DATUM_OD"));
        const kis::data::Field& to = range.FieldByName(QStringLiteral("DATUM_DO"));
        m_rangeFrom = from.IsNull() ? QDate() : from.Value().AsDate();
        m_rangeTo = to.IsNull() ? QDate() : to.Value().AsDate();
    }
    range.Close();
}

// Shows in the status bar which kind of form the record came from and locks what that form
// decides. The text stays empty for kind 0, and for kind 1 when the editor was opened from that
// form itself.
void TVprEditWorkreports::ShowEntrySource()
{
    QString source;
    if (m_kind == 1 && !CalledByForm())
        source =
            QStringLiteral(" %1: %2").arg(QStringLiteral("Zdroj zadání"), QString::fromUtf8(csDenniVykaz));
    else if (m_kind == 2)
        source = QStringLiteral("Zdroj zadávání:%1").arg(QString::fromUtf8(csTydenniVykaz));
    else if (m_kind == 3)
        source =
            QStringLiteral(" %1: %2").arg(QStringLiteral("Zdroj zadání"), QString::fromUtf8(csMesicniVykaz));
    SetStatusText(2, source);
    // A record that belongs to a form keeps its worker and firm setting. For an independent one
    // the worker also needs the right to edit all workers, while the firm box needs just a form
    // that is not browsing.
    const bool ownRecord = m_kind == 0;
    m_ui->lcPracovnik->setEnabled(ownRecord && m_editAllWorkers && !BrowsingMode());
    m_ui->chbVykazanoNaFirmu->setEnabled(ownRecord && !BrowsingMode());
}

// Runs on a user's click and at the end of RecordChanged. It reopens the workers list to suit the
// box, and when the box is unticked it removes the firm from the record, so that no firm stays
// behind a disabled lookup.
void TVprEditWorkreports::FirmCheckClicked()
{
    const bool checked = m_ui->chbVykazanoNaFirmu->isChecked();
    m_ui->lcFirma->setEnabled(m_kind == 0 && checked && !BrowsingMode());
    kis::data::DataSet* record = GetMainQuery();
    if (!record || !record->Active() || BrowsingMode())
        return;
    try {
        VprReopenWorkers(*m_workers, checked);
        if (!checked && !record->FieldByName(QStringLiteral("ID_FIRMY")).IsNull()) {
            // A field can be written in edit state only, so a record that is merely shown is
            // switched to editing before the firm is cleared.
            if (record->State() == kis::data::DataSetState::Browse)
                record->Edit();
            record->FieldByName(QStringLiteral("ID_FIRMY")).Clear();
        }
    } catch (const std::exception& error) {
        VprShowOpenError(*this, error);
    }
}

// Holds a form's record within its days. With a range of 3 to 9 March and 5 March accepted, typing
// 12 March puts 5 March back and shows the message; typing 8 March is accepted and becomes the
// date to return to.
void TVprEditWorkreports::DateChanged()
{
    if (m_changing || !Editing())
        return;
    kis::data::Field& field = GetMainQuery()->FieldByName(QStringLiteral("DATUM"));
    const QDate date = field.IsNull() ? QDate() : field.Value().AsDate();
    // A form's record stays within the form's days; an end the editor does not know does not bound.
    const bool outside =
        m_kind != 0 && date.isValid() &&
        ((m_rangeFrom.isValid() && date < m_rangeFrom) || (m_rangeTo.isValid() && date > m_rangeTo));
    if (!outside) {
        // A date being retyped passes through none: the last whole date stays the one to go back to.
        if (date.isValid())
            m_acceptedDate = date;
        return;
    }
    // Reached with a kind other than 0, because outside requires it, so the last choice stands for
    // kind 3.
    const QString kind = m_kind == 1   ? QString::fromUtf8(csDenniVykaz)
                         : m_kind == 2 ? QString::fromUtf8(csTydenniVykaz)
                                       : QString::fromUtf8(csMesicniVykaz);
    {
        // The guard keeps the restored value from running DateChanged again. Its block ends before
        // the message, so the flag is not held while the dialog is open.
        const QScopedValueRollback<bool> changing(m_changing, true);
        if (m_acceptedDate.isValid())
            field.SetValue(m_acceptedDate);
        else
            field.Clear();
    }
    acMessageDlg((QStringLiteral("Záznam je zadán přes formulář: %1. ") +
                  QStringLiteral("Datum lze měnit jen v rámci rozmezí od %2 do %3."))
                     .arg(kind, VprShowDate(m_rangeFrom), VprShowDate(m_rangeTo)),
                 mtInformation, {mbOK}, 0);
}

// Computes the hours from the two times as a fraction of a day. From 08:00 to 10:30 is 9,000,000
// ms, and divided by 86,400,000 that is about 0.1042.
void TVprEditWorkreports::TimesChanged()
{
    if (m_changing || !Editing())
        return;
    const QScopedValueRollback<bool> changing(m_changing, true);
    kis::data::DataSet& record = *GetMainQuery();
    const kis::data::Field& from = record.FieldByName(QStringLiteral("CAS_OD"));
    const kis::data::Field& to = record.FieldByName(QStringLiteral("CAS_DO"));
    kis::data::Field& hours = record.FieldByName(QStringLiteral("POCET_HODIN"));
    // A time of midnight counts as none.
    const auto set = [](const kis::data::Field& time) {
        return !time.IsNull() && time.Value().AsTime() != QTime(0, 0);
    };
    if (!from.IsNull() && !to.IsNull()) {
        // This branch asks for null alone, so midnight is a usable start: 00:00 to 06:00 gives
        // 0.25. An end equal to the start or before it clears the hours; the times are not taken
        // to run past midnight.
        if (from.Value().AsTime() < to.Value().AsTime())
            hours.SetValue(from.Value().AsTime().msecsTo(to.Value().AsTime()) / 86400000.0);
        else
            hours.Clear();
    } else if (set(from) != set(to)) {
        // One real time without the other cannot give a length, so the old hours go. With both
        // times missing, or one missing and the other midnight, the hours stay as they are.
        hours.Clear();
    }
}

// Typed hours take the place of the times. The times are cleared under the guard, since otherwise
// TimesChanged would see one of them gone and clear the hours just typed.
void TVprEditWorkreports::HoursTyped()
{
    if (m_changing || !Editing())
        return;
    kis::data::DataSet& record = *GetMainQuery();
    {
        const QScopedValueRollback<bool> changing(m_changing, true);
        record.FieldByName(QStringLiteral("CAS_OD")).Clear();
        record.FieldByName(QStringLiteral("CAS_DO")).Clear();
    }
    kis::data::Field& hours = record.FieldByName(QStringLiteral("POCET_HODIN"));
    // The field holds a fraction of a day and the booking works on text, so the value is turned
    // into text here and parsed back below. Null hours go in as an empty text.
    const QString booked = ZmenaPoctuHodin(hours.IsNull() ? QString() : VprHoursText(hours.AsFloat()));
    const QScopedValueRollback<bool> changing(m_changing, true);
    // An empty or unreadable result empties the field, so the hours do not keep a value that the
    // booking has not confirmed.
    if (const std::optional<double> days = VprParseHours(booked); days && !booked.isEmpty())
        hours.SetValue(*days);
    else
        hours.Clear();
    UpdateActions();
}

// Collects what VprBookHours needs and carries out what it answers: a warning, clearing the times,
// or just the new text. If anything throws, the error is shown and the value comes back unchanged,
// so the callers always get a text to parse.
QString TVprEditWorkreports::ZmenaPoctuHodin(const QString& value)
{
    try {
        kis::data::DataSet& record = *GetMainQuery();
        const kis::Variant flag = record.FieldByName(QStringLiteral("ID_MIMOPRAC_PRIZNAKU")).Value();
        const bool daily = m_cache->IsDailyFlag(flag);
        // Stays without a value for a flag that is not daily; the working time of the worker and
        // day is looked up just for a daily one.
        std::optional<QString> workingTime;
        if (daily) {
            const kis::data::Field& date = record.FieldByName(QStringLiteral("DATUM"));
            workingTime = m_cache->WorkingTime(record.FieldByName(QStringLiteral("ID_PRACOVNIKA")).Value(),
                                               date.IsNull() ? QDate() : date.Value().AsDate());
        }
        const TVprBooking booking = VprBookHours(value, daily, workingTime, TVprDailyRule::HalfOrWhole);
        // The warning does not end the booking: the result is still returned to the caller.
        if (booking.MissingWorkingTime)
            acMessageDlg(
                QStringLiteral("Pro tento datum činnosti neexistuje pracovní doba vybraného pracovníka!"),
                mtWarning, {mbOK, mbCancel}, 0);
        if (booking.ClearTimes) {
            const QScopedValueRollback<bool> changing(m_changing, true);
            record.FieldByName(QStringLiteral("CAS_OD")).Clear();
            record.FieldByName(QStringLiteral("CAS_DO")).Clear();
        }
        return booking.Result;
    } catch (const std::exception& error) {
        VprShowOpenError(*this, error);
        return value;
    }
}

// A non-working flag and a unit exclude each other, so setting the flag clears the unit and its
// item, and UnitChanged does the reverse. When the change comes from code under the guard, or
// outside editing, just the time controls are brought up to date.
void TVprEditWorkreports::FlagChanged()
{
    if (m_changing || !Editing()) {
        SetTimeEdits();
        return;
    }
    kis::data::DataSet& record = *GetMainQuery();
    {
        const QScopedValueRollback<bool> changing(m_changing, true);
        // Removing the flag leaves the unit fields alone; there is nothing to exclude then. The
        // guard stops UnitChanged from answering.
        if (!record.FieldByName(QStringLiteral("ID_MIMOPRAC_PRIZNAKU")).IsNull()) {
            record.FieldByName(QStringLiteral("ID_UTVARU")).Clear();
            record.FieldByName(QStringLiteral("ID_POLOZKY_UTVARU")).Clear();
        }
    }
    SetTimeEdits();
    kis::data::Field& hours = record.FieldByName(QStringLiteral("POCET_HODIN"));
    if (hours.IsNull())
        return;
    // The hours booked again as the new flag books them.
    const QString booked = ZmenaPoctuHodin(VprHoursText(hours.AsFloat()));
    const QScopedValueRollback<bool> changing(m_changing, true);
    // Unlike in HoursTyped, a result that is empty or cannot be parsed leaves the hours that were
    // there.
    if (const std::optional<double> days = VprParseHours(booked); days && !booked.isEmpty())
        hours.SetValue(*days);
}

// Choosing a unit or an item drops the non-working flag and then lets the times be edited again if
// that flag had blocked them.
void TVprEditWorkreports::UnitChanged()
{
    if (m_changing || !Editing())
        return;
    kis::data::DataSet& record = *GetMainQuery();
    // Emptying both fields is no choice of a unit, so the flag is kept.
    if (record.FieldByName(QStringLiteral("ID_UTVARU")).IsNull() &&
        record.FieldByName(QStringLiteral("ID_POLOZKY_UTVARU")).IsNull())
        return;
    {
        const QScopedValueRollback<bool> changing(m_changing, true);
        record.FieldByName(QStringLiteral("ID_MIMOPRAC_PRIZNAKU")).Clear();
    }
    SetTimeEdits();
}

// Blocks the time controls under a daily flag and removes times already entered. Outside editing
// no flag counts as daily here, so looking at a stored record does not alter it.
void TVprEditWorkreports::SetTimeEdits()
{
    const kis::data::DataSet* record = GetMainQuery();
    // Editing comes first in the condition because it also checks that there is an open record;
    // without it the field access could meet a null pointer.
    const bool daily = Editing() && m_cache->IsDailyFlag(
                                        record->FieldByName(QStringLiteral("ID_MIMOPRAC_PRIZNAKU")).Value());
    for (QWidget* edit : {m_ui->teCasOd, m_ui->teCasDo})
        edit->setEnabled(!daily && !BrowsingMode());
    if (!daily)
        return;
    // A daily flag books whole halves of the day: no times.
    kis::data::DataSet* edited = GetMainQuery();
    // A daily flag implies Edit or Insert, so the fields accept the writes below. The guard keeps
    // TimesChanged from clearing the hours when the first of the two times disappears.
    const QScopedValueRollback<bool> changing(m_changing, true);
    for (const char* time : {"CAS_OD", "CAS_DO"})
        if (kis::data::Field& field = edited->FieldByName(QLatin1String(time)); !field.IsNull())
            field.Clear();
}
