/*
 * Runs the editor of one main record or a list of them, from the internal parameters to the
 * database. The constructor creates the transaction, query, update object and binder; FormThread
 * hooks the query's events and reads the parameters; AfterLoadFormSettings then opens the data and
 * starts an insert for a new record. m_editMode decides which rows are selected and whether the
 * transaction may write. When the user starts an edit, the record is locked in the database and
 * read again before it can be changed. Setup steps that fail ask for the window to be closed
 * through SetCloseForm, which later steps test with CloseForm.
 */
#include "rps_EditForm.h"

#include "ui_rps_EditForm.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_Utils.h"
#include "repository/forms/rps_EventsStack.h"
#include "repository/forms/rps_HelpContexts.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/models/ac_States.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"
#include "appframe/ui/ac_WindowMessages.h"

#include "data/DataSetModel.h"
#include "fb/Error.h"
#include "fb/SqlText.h"
#include "ui/DataBinder.h"

#include <QComboBox>
#include <QLabel>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const TacClassRegistrar registrar(TrpsEditForm::staticMetaObject);

// Exceptions that do not come from the Firebird layer give false, so callers can pass whatever
// they caught.
bool IsLockConflict(const std::exception& error)
{
    const auto* fbError = dynamic_cast<const kis::fb::Error*>(&error);
    return fbError && fbError->IsLockConflict();
}

} // namespace

TrpsEditForm::TrpsEditForm(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsMenuForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TrpsEditForm>())
{
    // The designed form is set up inside a panel of its own, which fills the client area that the
    // base window provides.
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    m_pnlClient = new QWidget(ClientArea());
    m_ui->setupUi(m_pnlClient);
    layout->addWidget(m_pnlClient);
    setWindowTitle(QStringLiteral("rpsEditForm"));
    SetHelpContext(EditFormHelpContext);
    resize(637, 462);

    // The data components have the window as their parent, so Qt deletes them with it.
    m_traMain = new TacTransaction(this);
    m_traMain->setObjectName(QStringLiteral("traMain"));
    m_traMain->SetDatabaseName(TDatabaseNames::base);
    // These parameters serve only until the first opening, when TransactionInitialize replaces
    // them to suit the edit mode.
    m_traMain->SetParams({QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                          QStringLiteral("read_committed")});
    m_usMain = new TacUpdateSQL(this);
    m_usMain->setObjectName(QStringLiteral("usMain"));
    m_usMain->SetAlowMultipleRecords(true);
    m_qMain = new TacQuery(this);
    m_qMain->setObjectName(QStringLiteral("qMain"));
    m_qMain->SetTransaction(m_traMain);
    // Query and update object refer to each other, and both directions are set here.
    // QueryInitialize later refuses a writing editor whose query has no TacUpdateSQL.
    m_qMain->SetUpdateObject(m_usMain);
    m_usMain->SetDataSet(m_qMain);
    m_qMain->SetBufferChunks(1000);
    m_dsMain = new kis::data::DataSetModel(m_qMain, this);
    m_dsMain->setObjectName(QStringLiteral("dsMain"));
    m_editProperties = new TrpsEditProperties(this);
    m_editProperties->setObjectName(QStringLiteral("EditProperties"));
    m_editProperties->AllowRecordInfo = false;
    m_editProperties->ConfigurationClassName = QStringLiteral("TrpsEditConfigForm");
    m_binder = new kis::ui::DataBinder(this);
    m_binder->setObjectName(QStringLiteral("DataBinder"));
    // The same query is registered under an empty name and as "dsMain", so both names lead to the
    // main record.
    m_binder->AddDataSource(QString(), m_qMain);
    m_binder->AddDataSource(QStringLiteral("dsMain"), m_qMain);
    // A value typed changes what the actions may do (a change to save) without a move or a state.
    connect(m_binder, &kis::ui::DataBinder::ValueWritten, this, [this] { UpdateActions(); });
    m_binder->OnError = [this](const std::exception& error) {
        ShowDataError(error, QStringLiteral("messages.errors.cannot_modify_record"));
    };
    connect(m_binder, &kis::ui::DataBinder::ValueRefused, this, &TrpsEditForm::ShowRefusal);
    CreateActions();
    // The current number of panels serves as the index, so the panels are placed in the order of
    // the widths.
    for (const int width : {120, 100, -1})
        InsertStatusPanel(static_cast<int>(m_statusPanels.size()), width);
}

TrpsEditForm::~TrpsEditForm()
{
    // Set before the rest is taken down, so that a refresh message arriving meanwhile is ignored
    // in event().
    m_destroying = true;
    // The hooked handlers capture this; left in place, they could be called on a destroyed editor.
    // The same holds for the CloseQuery handler below.
    HookDataSource(m_mainDataSource, false);
    PageControlsFinalize();
    EventsStack().Remove(OnCloseQuery, this, QStringLiteral("CloseQuery"));
}

TacTransaction* TrpsEditForm::Transaction() const
{
    return m_transaction;
}

void TrpsEditForm::SetTransaction(TacTransaction* transaction)
{
    m_transaction = transaction;
}

QWidget* TrpsEditForm::pnlClient() const
{
    return m_pnlClient;
}

QTabWidget* TrpsEditForm::pcEdit() const
{
    return m_ui->pcEdit;
}

QWidget* TrpsEditForm::tsMain() const
{
    return m_ui->tsMain;
}

void TrpsEditForm::FormThread()
{
    // State left from an earlier run is reset before parameters are read, because ReadParameters
    // only adds to the requested records.
    m_duplicateCopy.reset();
    m_navigationGuard = false;
    m_allowPeriods = false;
    m_originalCaption = windowTitle();
    EventsStack().Add(
        OnCloseQuery, this, QStringLiteral("CloseQuery"),
        TCloseQueryEvent([this](QObject* sender, bool& canClose) { DoCloseQuery(sender, canClose); }));
    PageControlsInitialize();
    // Hooked before the data is opened, so that the events of the opening and of the first insert
    // already reach this editor.
    SetMainDataSource(m_dsMain);
    SetCurrentDataSource(m_dsMain);
    m_editedRecords.clear();
    m_requestedRecords.clear();
    ReadParameters();
    m_useTableName = !m_editProperties->TableName.isEmpty();
    if (m_editProperties->AllowStates && AppCentre && AppCentre->States())
        SetUpStates();
    if (CloseForm())
        return;
    // Binding comes after SetUpStates, which gives the state combo box its items and its field
    // name.
    m_binder->Bind(pcEdit());
    TrpsMenuForm::FormThread();
    if (!CloseForm())
        XPThemeChanged();
}

void TrpsEditForm::SetUpStates()
{
    if (m_useTableName) {
        // Without the table's options it is not known which states to offer, so a failure here
        // closes the window.
        try {
            AppCentre->States()->TableStatesOptions(m_editProperties->TableName, m_statesOptions);
        } catch (const std::exception& error) {
            ShowErrorMessage(QString::fromUtf8(error.what()));
            SetCloseForm(true);
            return;
        }
    }
    QComboBox* combo = m_editProperties->StateComboBox();
    if (!combo)
        return;
    // The position in this array is the state number, so its order must match the indexes of
    // RecordStateName. State 0 is offered in each case.
    const bool supported[] = {true,
                              m_statesOptions.SUP_REGISTERED,
                              m_statesOptions.SUP_CONTROLLED,
                              m_statesOptions.SUP_ACT_BALANCE,
                              m_statesOptions.SUP_ACT_ACCOUNT,
                              m_statesOptions.SUP_ACTIVATED,
                              m_statesOptions.SUP_CLOSED};
    combo->clear();
    // The state number is stored as item data, since skipped states make it differ from the item's
    // position: with only SUP_ACTIVATED set, the items at positions 0 and 1 carry the states 0 and
    // 5.
    for (int state = 0; state < int(std::size(supported)); ++state)
        if (supported[state])
            combo->addItem(RecordStateName(state), state);
    combo->setProperty("dataField", QStringLiteral("STAV_ZAZNAMU"));
}

// The edit mode and the calling class are required in each mode. Opening and browsing also need
// the records, and emList needs the return values.
void TrpsEditForm::ReadParameters()
{
    const TVarList& params = InternalParameters();
    if (!params.Exists(QLatin1String(csEditMode)))
        ExpectedParamNotExist(QLatin1String(csEditMode));
    else
        m_editMode = static_cast<TEditMode>(params.GetValue(QLatin1String(csEditMode)).AsInt());
    if (!params.Exists(QLatin1String(csCallClassName)))
        ExpectedParamNotExist(QLatin1String(csCallClassName));
    else
        m_callClassName = params.GetValue(QLatin1String(csCallClassName)).AsString();
    if (CloseForm())
        return;
    if (m_editMode == emOpen || m_editMode == emBrowse) {
        if (!params.Exists(QLatin1String(csEditedRecords))) {
            ExpectedParamNotExist(QLatin1String(csEditedRecords));
        } else {
            const kis::Variant records = params.GetValue(QLatin1String(csEditedRecords));
            // Null IDs and repeated ones are dropped, so the list may end up empty although the
            // parameter exists; HackSQL then refuses the opening.
            const auto add = [this](const kis::Variant& id) {
                if (!id.IsEmptyOrNull() && !m_requestedRecords.contains(id.AsString()))
                    m_requestedRecords << id.AsString();
            };
            if (records.IsArray()) {
                for (const kis::Variant& id : records.AsArray())
                    add(id);
            } else {
                add(records);
            }
        }
    } else if (m_editMode == emList && !params.Exists(QLatin1String(csReturnValues))) {
        ExpectedParamNotExist(QLatin1String(csReturnValues));
    }
    m_allowPeriods = params.Exists(QLatin1String(csPeriodID));
    // Both foreign key parameters are needed for a detail editor; one alone leaves the editor in
    // the normal status.
    if (params.Exists(QLatin1String(csForeignKeyFieldName)) &&
        params.Exists(QLatin1String(csForeignKeyFieldValue))) {
        m_editStatus = esDetail;
        m_foreignKeyFieldValue = params.GetValue(QLatin1String(csForeignKeyFieldValue)).AsInt();
        m_foreignKeyFieldName = params.GetValue(QLatin1String(csForeignKeyFieldName)).AsString();
    } else {
        m_editStatus = esNormal;
    }
}

void TrpsEditForm::AfterBuildUserInterface()
{
    TrpsMenuForm::AfterBuildUserInterface();
    MakePagesScrollable(pcEdit());
    if (InternalParameters().Exists(QLatin1String(csPeriodID)))
        SetPeriod(InternalParameters().GetValue(QLatin1String(csPeriodID)).AsInt());
    SetUnitsComponents();
}

void TrpsEditForm::AfterLoadFormSettings()
{
    TrpsMenuForm::AfterLoadFormSettings();
    // Must be set before DataOpen, as MainDataOpen and the locking work on m_transaction and not
    // on m_traMain directly.
    m_transaction = m_traMain;
    if (DataOpen(m_requestedRecords)) {
        // In these modes the select finds no rows and only provides the fields, so a record has to
        // be inserted for the user to fill in.
        if (m_editMode == emNew || m_editMode == emList)
            MainDataInsert();
    } else {
        SetCloseForm(true);
    }
    UpdateActions();
}

bool TrpsEditForm::DataOpen(const QStringList& records)
{
    return MainDataOpen(records);
}

// Prepares the transaction and the query, starts the transaction and opens the select that
// QueryInitialize built from m_requestedRecords. Errors of the opening are shown here and reported
// as false, so the caller has no message to give.
bool TrpsEditForm::MainDataOpen(const QStringList&)
{
    TacQuery* query = GetMainQuery();
    if (!query)
        return false;
    if (!TransactionInitialize(m_transaction) || !QueryInitialize(query))
        return false;
    // Paired with DoAfterMainDataOpen, which runs also when the opening fails. If the preparation
    // above fails, neither of them runs.
    m_editProperties->DoBeforeMainDataOpen(*query);
    const TacSQLWaitCursor cursor;
    bool result = false;
    try {
        if (query->Active())
            MainDataClose();
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
        query->SetDatabase(m_transaction->Database());
        HackSystemFields(query);
        query->Open();
        // Fields the select defined while opening get the same treatment.
        HackSystemFields(query);
        m_binder->Refresh();
        // A browsing editor works without an update object; SetMainDataSource has kept the
        // original one in m_savedUpdateObject.
        if (m_editMode == emBrowse)
            query->SetUpdateObject(nullptr);
        result = true;
    } catch (const std::exception& error) {
        acShowDatabaseException(error,
                                GetMessage(IsLockConflict(error)
                                               ? QStringLiteral("messages.errors.cannot_modify_record")
                                               : QStringLiteral("messages.errors.cannot_open_data")),
                                this);
    }
    m_editProperties->DoAfterMainDataOpen(*query);
    return result;
}

void TrpsEditForm::MainDataClose()
{
    TacQuery* query = GetMainQuery();
    if (!query || !query->Active())
        return;
    const TacHourGlassCursor cursor;
    m_editProperties->DoBeforeMainDataClose(*query);
    try {
        query->Close();
    } catch (...) {
        // The closing handler runs on failure as well, so the before and after calls stay paired;
        // the exception then goes on to the caller.
        m_editProperties->DoAfterMainDataClose(*query);
        throw;
    }
    m_editProperties->DoAfterMainDataClose(*query);
}

bool TrpsEditForm::TransactionInitialize(TacTransaction* transaction)
{
    if (!transaction) {
        acErrorMessage(QStringLiteral("Transakce je špatně nastavena!"));
        SetCloseForm(true);
        return false;
    }
    // Firebird takes transaction parameters when a transaction starts, so a running one is ended
    // before new ones are set.
    if (transaction->InTransaction())
        transaction->SetActive(false);
    // With nowait a conflict is reported at once instead of blocking the window. With
    // read_committed and rec_version a read gets the latest committed version of a row even while
    // another transaction is changing it.
    QStringList params{QStringLiteral("read"), QStringLiteral("nowait"), QStringLiteral("read_committed"),
                       QStringLiteral("rec_version")};
    // A browsing editor asks for "read" without "write", so its transaction is read-only.
    if (m_editMode != emBrowse)
        params << QStringLiteral("write");
    transaction->SetParams(params);
    return true;
}

bool TrpsEditForm::QueryInitialize(TacQuery* query)
{
    if (!query || query->SQL().trimmed().isEmpty()) {
        acErrorMessage(QStringLiteral("Hlavní Query je špatně nastaveno!"));
        SetCloseForm(true);
        return false;
    }
    // The select as designed is kept in MacroSourceSQL, and each opening starts from it. HackSQL
    // appends a Where clause, so starting from the current SQL would add a second one on
    // reopening.
    QString select = query->MacroSourceSQL;
    if (select.isEmpty()) {
        select = query->SQL();
        query->MacroSourceSQL = select;
    }
    try {
        query->SetSQL(HackSQL(select));
    } catch (const std::exception& error) {
        acShowDatabaseException(error, GetMessage(QStringLiteral("messages.errors.cannot_open_data")), this);
        return false;
    }
    // Checked in browse mode too, so an editor without a generator cannot be opened in any mode.
    if (m_editProperties->GeneratorField.isEmpty() || m_editProperties->GeneratorName.isEmpty()) {
        acErrorMessage(QStringLiteral("Není vyplněn \"Generátor\" na komponentě EditProperties!"));
        SetCloseForm(true);
        return false;
    }
    query->SetGeneratorField(m_editProperties->GeneratorField, m_editProperties->GeneratorName, 1);
    query->SetKeyFields(QStringLiteral("ID"));
    if (m_editMode != emBrowse) {
        auto* update = qobject_cast<TacUpdateSQL*>(query->UpdateObject());
        if (!update) {
            acErrorMessage(QStringLiteral("Není připojen UpdateObject!"));
            SetCloseForm(true);
            return false;
        }
        // The key is named ID, and a new record's value reaches the table only through this
        // parameter of the insert statement.
        if (!update->InsertSQL.contains(QLatin1String(":ID"), Qt::CaseInsensitive)) {
            acErrorMessage(
                QStringLiteral("V UpdateObjektu není správně vyplněn InsertSQL!\nChybí parametr \":ID\""));
            return false;
        }
    }
    return true;
}

// The condition is added at the end of the text, so the select must come without its own Where and
// without clauses that would have to follow one, such as Order By.
QString TrpsEditForm::HackSQL(const QString& selectText) const
{
    if (m_editMode == emOpen || m_editMode == emBrowse) {
        // An empty list would read nothing through a broken statement: refused before it runs.
        if (m_requestedRecords.isEmpty())
            throw EDatabaseError(QStringLiteral("Nejsou zadány záznamy k otevření."));
        return selectText + QStringLiteral(" Where ") +
               GenerateSQLWhereIn(m_requestedRecords, QStringLiteral("ID"), QString());
    }
    // Meant to match no record: the query opens empty but with its fields, ready for an insert.
    // This relies on no stored ID being -1.
    return selectText + QStringLiteral(" Where ID=-1");
}

// Without a table name there is nothing to lock and the answer is false, which makes
// DoMainQueryAfterEdit cancel the edit.
bool TrpsEditForm::LockMainRecord()
{
    if (m_editProperties->TableName.isEmpty())
        return false;
    return LockEditedRecords(m_editProperties->TableName, {QString::number(GetMainEditedRecordID())});
}

// Locks the records for as long as the transaction lasts. An empty table name or list gives false,
// and without a running transaction it returns true and locks nothing. Errors are shown here, so
// callers need only act on the result.
bool TrpsEditForm::LockEditedRecords(const QString& tableName, const QStringList& ids)
{
    if (tableName.isEmpty() || ids.isEmpty())
        return false;
    const TacHourGlassCursor cursor;
    if (!m_transaction || !m_transaction->InTransaction())
        return true;
    try {
        // A company database locks through its procedure: its users hold no right to change the
        // tables. The row lies in the table behind a view.
        const QString table = PhysicalTableName(tableName);
        TacDatabase* database = m_transaction->DefaultDatabase();
        // The procedure is used where the database has it; otherwise the rows are locked by a
        // select in LockTableRows.
        if (database && !database->Routines().ProcedureName(QStringLiteral("P_SYS$RECORDS_LOCK")).isEmpty()) {
            QStringList numbers;
            // Going through a number means that only digits and a sign can reach the list; text
            // that is not a number becomes 0.
            for (const QString& id : ids)
                numbers << QString::number(id.toLongLong());
            kis::fb::Statement lock(
                *database, *m_transaction,
                QStringLiteral("EXECUTE PROCEDURE P_SYS$RECORDS_LOCK(:TABLE_NAME, :IDS)"));
            lock.SetParam(QStringLiteral("TABLE_NAME"), table);
            // The list travels as one text with brackets, so the IDs 5 and 7 become "(5,7)".
            lock.SetParam(QStringLiteral("IDS"), u'(' + numbers.join(u',') + u')');
            lock.Execute();
            return true;
        }
        LockTableRows(table, ids);
        return true;
    } catch (const std::exception& error) {
        // A record held by another user gets its own message, apart from other failures of the
        // lock.
        ShowDataError(error, IsLockConflict(error) ? QStringLiteral("messages.errors.cannot_modify_record")
                                                   : QStringLiteral("messages.errors.cannot_lock_record"));
    }
    return false;
}

void TrpsEditForm::LockTableRows(const QString& table, const QStringList& ids)
{
    QStringList numbers;
    for (const QString& id : ids)
        numbers << QString::number(id.toLongLong());
    TacSQL lock;
    lock.setObjectName(QStringLiteral("qLockRecord%1").arg(QRandomGenerator::global()->bounded(2147483647)));
    lock.SetDatabase(m_transaction->DefaultDatabase());
    lock.SetTransaction(m_transaction);
    // The name is quoted and so must match the catalogue exactly; it comes from PhysicalTableName,
    // which returns it in that form.
    lock.SetSQL(QStringLiteral("SELECT ID FROM %1 WHERE %2 WITH LOCK")
                    .arg(kis::fb::QuoteIdentifier(table),
                         GenerateSQLWhereIn(numbers, QStringLiteral("ID"), kis::fb::QuoteIdentifier(table))));
    lock.ExecQuery();
    // Firebird locks the rows of a WITH LOCK select as they are fetched, so the result is read to
    // its end although its values are not used.
    while (!lock.Eof())
        lock.Next();
    lock.Close();
}

// Follows a view down to the table it is built on, since the lock is taken on the table. The name
// is first turned to upper case, the form in which Firebird stores unquoted names. An unknown name
// raises EDatabaseError.
QString TrpsEditForm::PhysicalTableName(const QString& name) const
{
    // Checked against the catalogue: a view over one table stands for that table.
    QString relation = name.trimmed().toUpper();
    // Each pass goes one level down: for a view over a view over a table the third pass returns
    // the table. Sixteen passes allow fifteen nested views; a deeper chain ends in the error
    // below.
    for (int depth = 0; depth < 16; ++depth) {
        TacSQL catalogue;
        catalogue.SetDatabase(m_transaction->DefaultDatabase());
        catalogue.SetTransaction(m_transaction);
        // RDB$VIEW_BLR is filled only for views. MIN makes the subquery give one value, which is
        // used only when SOURCES is 1, and TRIM takes off the padding of catalogue names.
        catalogue.SetSQL(QStringLiteral(
            "SELECT R.RDB$VIEW_BLR IS NOT NULL AS IS_VIEW, (SELECT COUNT(*) FROM RDB$VIEW_RELATIONS V "
            "WHERE V.RDB$VIEW_NAME = R.RDB$RELATION_NAME) AS SOURCES, (SELECT MIN(TRIM(V.RDB$RELATION_NAME)) "
            "FROM RDB$VIEW_RELATIONS V WHERE V.RDB$VIEW_NAME = R.RDB$RELATION_NAME) AS SOURCE "
            "FROM RDB$RELATIONS R WHERE R.RDB$RELATION_NAME = :NAME"));
        catalogue.SetParam(QStringLiteral("NAME"), relation);
        catalogue.ExecQuery();
        if (catalogue.Eof())
            throw EDatabaseError(QStringLiteral("Tabulka %1 v databázi není.").arg(name));
        const bool view = catalogue.FieldByName(QStringLiteral("IS_VIEW")).AsBool();
        const int sources = catalogue.FieldByName(QStringLiteral("SOURCES")).AsInt();
        const QString source = catalogue.FieldByName(QStringLiteral("SOURCE")).AsString();
        catalogue.Close();
        if (!view)
            return relation;
        // With several sources it is not clear which table holds the record, so the lock is
        // refused instead of guessing.
        if (sources != 1)
            throw EDatabaseError(
                QStringLiteral("Pohled %1 nestojí nad jedinou tabulkou, jeho záznam nelze zamknout.")
                    .arg(name));
        relation = source;
    }
    throw EDatabaseError(QStringLiteral("Pohled %1 nelze rozložit na tabulku.").arg(name));
}

void TrpsEditForm::DoMainQueryAfterEdit(kis::data::DataSet& dataSet)
{
    // The Edit() call below raises this event again; without the flag the method would call itself
    // without end.
    if (m_reReading)
        return;
    // The lock comes before the reading, so that nobody can change the record between the two. If
    // it fails, the edit is cancelled and the user stays in the unchanged record.
    if (!LockMainRecord()) {
        if (InEditOrInsert(&dataSet))
            dataSet.Cancel();
        return;
    }
    // Another user may have saved the record since it was read: the edit starts again from what
    // is stored now, so that saving cannot undo that change. Only the record is read again: a
    // record this window has added is not among those its query selects.
    const QScopedValueRollback<bool> reReading(m_reReading, true);
    try {
        // The edit that raised this event is dropped first, so that the record is read outside an
        // edit and the new edit starts from the fresh values.
        dataSet.Cancel();
        if (auto* query = qobject_cast<TacQuery*>(&dataSet))
            query->RefreshRecord();
        else
            dataSet.Refresh();
        dataSet.Edit();
    } catch (const std::exception& error) {
        // When the reading or the new edit fails, the data set must not stay in edit with values
        // that may be out of date.
        ShowDataError(error, QStringLiteral("messages.errors.cannot_refresh_data"));
        if (InEditOrInsert(&dataSet))
            dataSet.Cancel();
    }
}

TacQuery* TrpsEditForm::GetMainQuery() const
{
    // Null also when the source holds a data set that is not a TacQuery, so callers test the
    // result.
    return m_mainDataSource ? qobject_cast<TacQuery*>(m_mainDataSource->GetDataSet()) : nullptr;
}

TacQuery* TrpsEditForm::GetCurrentQuery() const
{
    return m_currentDataSource ? qobject_cast<TacQuery*>(m_currentDataSource->GetDataSet()) : nullptr;
}

void TrpsEditForm::SetMainDataSource(kis::data::DataSetModel* source)
{
    // Setting the same source again must not hook its events a second time.
    if (source == m_mainDataSource)
        return;
    // The old source is released before the member changes, so that its events no longer reach
    // this editor.
    HookDataSource(m_mainDataSource, false);
    m_mainDataSource = source;
    HookDataSource(source, true);
    // Remembered here because MainDataOpen takes the update object off the query in browse mode.
    if (auto* query = GetMainQuery())
        m_savedUpdateObject = query->UpdateObject();
}

void TrpsEditForm::HookDataSource(kis::data::DataSetModel* source, bool hook)
{
    kis::data::DataSet* dataSet = source ? source->GetDataSet() : nullptr;
    if (!dataSet)
        return;
    using Event = kis::data::DataSet::Event;
    TrpsEventsStack& stack = EventsStack();
    if (!hook) {
        // Cuts each Qt connection from the data set to this window, including those made outside
        // this method. The stacked events are not Qt connections and are removed one by one, under
        // the same names as they were added.
        disconnect(dataSet, nullptr, this, nullptr);
        stack.Remove(dataSet->AfterPost, this, QStringLiteral("MainQueryAfterPost"));
        stack.Remove(dataSet->AfterDelete, this, QStringLiteral("MainQueryAfterDelete"));
        stack.Remove(dataSet->AfterInsert, this, QStringLiteral("MainQueryAfterInsert"));
        stack.Remove(dataSet->AfterEdit, this, QStringLiteral("MainQueryAfterEdit"));
        m_hookedDataSet = nullptr;
        return;
    }
    m_hookedDataSet = dataSet;
    // Serves a move to another row and a reset of the model alike. Signals that arrive while
    // m_inDataChange is set are ignored, so a change under way does not start another.
    const auto dataChange = [this] {
        if (!m_inDataChange)
            DoMainDataSourceDataChange();
    };
    connect(dataSet, &kis::data::DataSet::CurrentRowChanged, this, dataChange);
    connect(dataSet, &kis::data::DataSet::ModelReset, this, dataChange);
    connect(dataSet, &kis::data::DataSet::StateChanged, this, [this] {
        DoMainDataSourceStateChange();
        UpdateActions();
    });
    connect(dataSet, &kis::data::DataSet::RowChanged, this, [this] {
        // A control needed from a state on is marked so as soon as the record reaches it.
        ColourNonDBRequiredControls();
        UpdateActions();
    });
    // The lambdas call methods of this object, so a derived editor joins in by overriding them, as
    // TrpsDocEditForm does for the insert and the edit.
    stack.Add(dataSet->AfterPost, this, QStringLiteral("MainQueryAfterPost"),
              Event([this](kis::data::DataSet& set) { DoMainQueryAfterPost(set); }));
    stack.Add(dataSet->AfterDelete, this, QStringLiteral("MainQueryAfterDelete"),
              Event([this](kis::data::DataSet& set) { DoMainQueryAfterDelete(set); }));
    stack.Add(dataSet->AfterInsert, this, QStringLiteral("MainQueryAfterInsert"),
              Event([this](kis::data::DataSet& set) { DoMainQueryAfterInsert(set); }));
    stack.Add(dataSet->AfterEdit, this, QStringLiteral("MainQueryAfterEdit"),
              Event([this](kis::data::DataSet& set) { DoMainQueryAfterEdit(set); }));
}

QString TrpsEditForm::GetCurrentTableName() const
{
    return m_editProperties->TableName;
}

QString TrpsEditForm::GetMainTableName() const
{
    return m_editProperties->TableName;
}

namespace {

// Gives -1 for a missing or inactive data set, an unknown field and a null value alike, so callers
// cannot tell these apart and must treat -1 as "none".
int IntegerField(const kis::data::DataSet* dataSet, const char* name)
{
    if (!dataSet || !dataSet->Active())
        return -1;
    const kis::data::Field* field = dataSet->FindField(QLatin1String(name));
    if (!field || field->IsNull())
        return -1;
    return field->AsInteger();
}

} // namespace

int TrpsEditForm::GetEditedRecordID() const
{
    return IntegerField(GetCurrentQuery(), "ID");
}

int TrpsEditForm::GetEditedRecordIDReference() const
{
    return IntegerField(GetCurrentQuery(), "ID_REFERENCE");
}

int TrpsEditForm::GetEditedRecordPeriodID() const
{
    return IntegerField(GetCurrentQuery(), "ID_OBDOBI");
}

// Reads the main query, whereas GetEditedRecordID reads the current one; the two differ while
// another data source is current. Locking uses this one, because the lock concerns the main table.
int TrpsEditForm::GetMainEditedRecordID() const
{
    return IntegerField(GetMainQuery(), "ID");
}

// Also taken from the main query, since the state belongs to the main record; -1 when the editor
// does not use states.
int TrpsEditForm::GetEditedRecordState() const
{
    if (!m_editProperties->AllowStates)
        return -1;
    return IntegerField(GetMainQuery(), "STAV_ZAZNAMU");
}

bool TrpsEditForm::GetWorkWithData() const
{
    // Without a focused control (the window is not active yet) the editor's page still counts.
    const QWidget* focus = LastActiveControl();
    return !focus || focus == pcEdit() || pcEdit()->isAncestorOf(focus);
}

QString TrpsEditForm::GetEditedRecords(int index) const
{
    return index >= 0 && index < m_editedRecords.size() ? m_editedRecords.at(index) : QString();
}

// Keeps each ID once: a known one changes nothing and raises no change event. An index outside the
// list appends, so index 5 in a list of two puts the ID at position 2.
void TrpsEditForm::SetEditedRecords(int index, const QString& id)
{
    if (m_editedRecords.contains(id))
        return;
    if (index < 0 || index >= m_editedRecords.size())
        m_editedRecords << id;
    else
        m_editedRecords[index] = id;
    EditedRecordsChange();
}

int TrpsEditForm::GetPagesCount() const
{
    return pcEdit() ? pcEdit()->count() : 0;
}

QWidget* TrpsEditForm::GetPages(int index) const
{
    return pcEdit() ? pcEdit()->widget(index) : nullptr;
}

QWidget* TrpsEditForm::GetActivePage() const
{
    return pcEdit() ? pcEdit()->currentWidget() : nullptr;
}

void TrpsEditForm::SetActivePage(QWidget* page)
{
    // A widget that is not a page of this control, or null, leaves the active page as it is.
    if (pcEdit() && pcEdit()->indexOf(page) >= 0)
        pcEdit()->setCurrentWidget(page);
}

int TrpsEditForm::GetActivePageIndex() const
{
    return pcEdit() ? pcEdit()->currentIndex() : -1;
}

void TrpsEditForm::SetActivePageIndex(int index)
{
    if (pcEdit() && index >= 0 && index < pcEdit()->count())
        pcEdit()->setCurrentIndex(index);
}

// Finds the page that holds the control at whatever depth, or that is the control itself; -1 when
// no page does.
int TrpsEditForm::FindPageByControl(const QWidget* control) const
{
    for (int i = 0; i < GetPagesCount(); ++i)
        if (FindControlOnControl(control, GetPages(i)))
            return i;
    return -1;
}

bool TrpsEditForm::FindControlOnControl(const QWidget* control, const QWidget* container)
{
    return control && container && (control == container || container->isAncestorOf(control));
}

bool TrpsEditForm::InEditOrInsert(const kis::data::DataSet* dataSet) const
{
    return dataSet && (dataSet->State() == kis::data::DataSetState::Edit ||
                       dataSet->State() == kis::data::DataSetState::Insert);
}

void TrpsEditForm::ShowDataError(const std::exception& error, const QString& messageKey)
{
    // From the most specific message to the most general: a missing required value first, then
    // errors that HandleDatabaseError recognises, and the plain database error last. The first
    // that deals with the error ends the chain.
    if (ShowRequiredFieldError(error))
        return;
    const QString text = GetMessage(messageKey);
    if (!HandleDatabaseError(error, text))
        acShowDatabaseException(error, text, this);
}

bool TrpsEditForm::event(QEvent* event)
{
    if (event->type() == WM_EDIT_REFRESH) {
        // The cast relies on events of this type being posted as TacWindowMessage. A negative
        // WParam addresses each editor; otherwise it is the handle of the window that must skip
        // the refresh.
        const auto* message = static_cast<TacWindowMessage*>(event);
        // Only a browsing editor re-reads: unsaved changes are never overwritten.
        if (!m_destroying && (message->WParam < 0 || message->WParam != WindowHandle(this)) &&
            !InEditOrInsert(GetMainQuery()))
            MainDataRefresh();
        // The message counts as handled even when it was ignored, so the base class does not see
        // it.
        return true;
    }
    return TrpsMenuForm::event(event);
}
