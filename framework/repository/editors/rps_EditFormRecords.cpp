// The editor's record operations: new, save, cancel, re-read, duplicate, delete, navigation,
// pick mode, the configuration dialog, closing and the messages to the other windows.
#include "rps_EditForm.h"

#include "repository/controls/rps_Properties.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"
#include "appframe/ui/ac_WindowMessages.h"

#include "data/DataSetModel.h"
#include "ui/DataBinder.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QToolBar>

namespace {

// Values are listed in field order, so two lists taken from the same data set can be compared
// position by position. GetDataChanged depends on that.
std::vector<kis::Variant> RecordValues(const kis::data::DataSet& dataSet)
{
    std::vector<kis::Variant> values;
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        values.push_back(dataSet.Fields(i).Value());
    return values;
}

} // namespace

// These fields keep what the new record received on insert and are not overwritten from the
// source. The comparison ignores case, so the spelling used by the data set does not matter.
bool TrpsEditForm::SkippedInDuplicate(const QString& name)
{
    static const QStringList skipped{QStringLiteral("ID"), QStringLiteral("ID_REFERENCE"),
                                     QStringLiteral("CISLO_DOKLADU"), QStringLiteral("PLNE_CISLO_DOKLADU")};
    return skipped.contains(name, Qt::CaseInsensitive);
}

QAction* TrpsEditForm::NewAction(const char* name, const QString& caption, const QString& hint, int image,
                                 const QKeySequence& shortcut, const QString& category)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setProperty("category", category);
    action->setProperty("imageIndex", image);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Adding the action to the form is what makes its shortcut work while the focus is anywhere
    // inside, given the context set above. It also puts the action into actions(), where
    // eventFilter looks for the one that holds Escape.
    addAction(action);
    return action;
}

void TrpsEditForm::CreateActions()
{
    const QString editing = QStringLiteral("Editace");
    m_actNewRecord = NewAction("actNewRecord", QStringLiteral("&Nový"), QStringLiteral("Nový záznam"), 1,
                               QKeySequence(Qt::Key_Insert), editing);
    m_actDuplicateRecord =
        NewAction("actDuplicateRecord", QStringLiteral("Duplikovat"), QStringLiteral("Duplikovat záznam"), 28,
                  QKeySequence(Qt::CTRL | Qt::Key_D), editing);
    m_actSaveRecord = NewAction("actSaveRecord", QStringLiteral("&Uložit"), QStringLiteral("Uložit záznam"),
                                18, QKeySequence(Qt::CTRL | Qt::Key_S), editing);
    m_actSaveAndNewRecord =
        NewAction("actSaveAndNewRecord", QStringLiteral("Uložit a nový"), QStringLiteral("Uložit a nový"), 91,
                  QKeySequence(Qt::CTRL | Qt::Key_Q), editing);
    // Escape belongs to this action only while it is enabled, that is, while there are changes to
    // cancel. With the action off, eventFilter takes the key to close the window.
    m_actCancelRecord = NewAction("actCancelRecord", QStringLiteral("&Zrušit změny"),
                                  QStringLiteral("Zrušit změny"), 125, QKeySequence(Qt::Key_Escape), editing);
    m_actRefresh = NewAction("actRefresh", QStringLiteral("Obnovit data"), QStringLiteral("Obnovit data"), 4,
                             QKeySequence(Qt::CTRL | Qt::Key_R), editing);
    m_actDeleteRecord =
        NewAction("actDeleteRecord", QStringLiteral("&Smazat"), QStringLiteral("Smazat záznam"), 3,
                  QKeySequence(Qt::CTRL | Qt::Key_Delete), editing);
    m_actFirstRecord =
        NewAction("actFirstRecord", QStringLiteral("&První záznam"), QStringLiteral("První záznam"), 14,
                  QKeySequence(Qt::CTRL | Qt::Key_Home), editing);
    m_actPreviousRecord =
        NewAction("actPreviousRecord", QStringLiteral("&Pře&dchozí záznam"),
                  QStringLiteral("Předchozí záznam"), 15, QKeySequence(Qt::ALT | Qt::Key_Left), editing);
    m_actNextRecord =
        NewAction("actNextRecord", QStringLiteral("Da&lší záznam"), QStringLiteral("Další záznam"), 16,
                  QKeySequence(Qt::ALT | Qt::Key_Right), editing);
    m_actLastRecord =
        NewAction("actLastRecord", QStringLiteral("Posled&ní záznam"), QStringLiteral("Poslední záznam"), 17,
                  QKeySequence(Qt::CTRL | Qt::Key_End), editing);
    m_actOptions = NewAction("actOptions", QStringLiteral("&Nastavení..."), QStringLiteral("Nastavení"), 73,
                             QKeySequence(), QStringLiteral("Konfigurace"));
    m_actSelectValues =
        NewAction("actSelectValues", QStringLiteral("&Vyber"), QStringLiteral("Vyber hodnoty"), 24,
                  QKeySequence(Qt::CTRL | Qt::Key_Return), editing);

    connect(m_actNewRecord, &QAction::triggered, this, [this] { DataInsert(); });
    connect(m_actDuplicateRecord, &QAction::triggered, this, [this] { MainDataDuplicate(); });
    connect(m_actSaveRecord, &QAction::triggered, this, [this] { DataPost(); });
    connect(m_actSaveAndNewRecord, &QAction::triggered, this, &TrpsEditForm::SaveAndNewRecord);
    connect(m_actCancelRecord, &QAction::triggered, this, [this] { CheckCancelData(); });
    connect(m_actRefresh, &QAction::triggered, this, [this] { MainDataRefresh(); });
    connect(m_actDeleteRecord, &QAction::triggered, this, [this] { MainDataDelete(); });
    connect(m_actFirstRecord, &QAction::triggered, this, [this] { DataFirst(); });
    connect(m_actPreviousRecord, &QAction::triggered, this, [this] { DataPrevious(); });
    connect(m_actNextRecord, &QAction::triggered, this, [this] { DataNext(); });
    connect(m_actLastRecord, &QAction::triggered, this, [this] { DataLast(); });
    connect(m_actOptions, &QAction::triggered, this, &TrpsEditForm::OptionsExecute);
    connect(m_actSelectValues, &QAction::triggered, this, &TrpsEditForm::SelectValuesExecute);
    // Moving the focus can change which query is the current one, so the states are worked out
    // again each time. The connection ends with the form, which is its receiver.
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); });
}

void TrpsEditForm::UpdateActions()
{
    // Testing the first action is enough, because CreateActions assigns all of them before it
    // connects anything that could lead here. No call may be put between those assignments.
    if (m_destroying || !m_actNewRecord)
        return;
    m_actNewRecord->setEnabled(OnNewRecordUpdate());
    m_actDuplicateRecord->setEnabled(OnDuplicateRecordUpdate());
    m_actSaveRecord->setEnabled(OnSaveRecordUpdate());
    m_actSaveAndNewRecord->setEnabled(OnSaveAndNewRecordUpdate());
    m_actCancelRecord->setEnabled(OnCancelRecordUpdate());
    m_actRefresh->setEnabled(OnRefreshRecordUpdate());
    m_actDeleteRecord->setEnabled(OnDeleteRecordUpdate());
    m_actFirstRecord->setEnabled(OnFirstRecordUpdate());
    m_actPreviousRecord->setEnabled(OnPreviousRecordUpdate());
    m_actNextRecord->setEnabled(OnNextRecordUpdate());
    m_actLastRecord->setEnabled(OnLastRecordUpdate());
    m_actOptions->setEnabled(m_editProperties->AllowConfiguration &&
                             !m_editProperties->ConfigurationClassName.isEmpty());
    // Picking values works on the current query, which may be a detail's, whereas most of the
    // tests above look at the main query.
    const TacQuery* current = GetCurrentQuery();
    m_actSelectValues->setEnabled(m_editMode == emList && current && current->Active());
}

// Tests of the actions.

bool TrpsEditForm::OnNewRecordUpdate() const
{
    const TacQuery* query = GetMainQuery();
    // Period numbers start at 0 here: a negative m_periodID means that none is chosen, and an
    // editor with periods then refuses new records.
    const bool periodSet = !m_allowPeriods || m_periodID >= 0;
    return query && query->Active() && !InEditOrInsert(query) && !BrowsingMode() && periodSet &&
           GetWorkWithData() && RightEdit();
}

bool TrpsEditForm::OnDuplicateRecordUpdate() const
{
    const TacQuery* query = GetMainQuery();
    // The query may be used without a test of its own, because OnNewRecordUpdate is false when it
    // is null; the order of the two conditions matters.
    return OnNewRecordUpdate() && !query->IsEmpty();
}

bool TrpsEditForm::OnSaveRecordUpdate() const
{
    const TacQuery* query = GetMainQuery();
    return query && query->Active() && GetDataChanged() && !BrowsingMode() && GetWorkWithData() &&
           RightEdit();
}

bool TrpsEditForm::OnSaveAndNewRecordUpdate() const
{
    return OnSaveRecordUpdate();
}

bool TrpsEditForm::OnCancelRecordUpdate() const
{
    const TacQuery* query = GetMainQuery();
    // Cancelling needs no right to edit, unlike saving, so a user can always get out of a change
    // that could not be saved.
    return query && query->Active() && !BrowsingMode() && GetDataChanged();
}

bool TrpsEditForm::OnRefreshRecordUpdate() const
{
    const TacQuery* query = GetMainQuery();
    return query && query->Active() && !InEditOrInsert(query) && GetWorkWithData();
}

bool TrpsEditForm::OnDeleteRecordUpdate() const
{
    const TacQuery* query = GetMainQuery();
    return query && query->Active() && !query->IsEmpty() && !InEditOrInsert(query) && !BrowsingMode() &&
           GetWorkWithData() && RightDelete();
}

// The result is the reverse of what the name suggests: true means that the query is not at the
// asked edge and a move in that direction is possible. It is false for a closed or empty query and
// during an edit, so navigation never leaves unsaved changes behind.
bool TrpsEditForm::CurrentQueryEdge(bool first) const
{
    TacQuery* query = GetCurrentQuery();
    if (!query || !query->Active() || InEditOrInsert(query) || query->IsEmpty() || !GetWorkWithData())
        return false;
    // Asking moves the query internally: its moves are not the user's.
    auto* self = const_cast<TrpsEditForm*>(this);
    // The former value is put back instead of false, so a guard already set by a caller survives
    // this call.
    const bool guard = self->m_navigationGuard;
    self->m_navigationGuard = true;
    const bool edge = first ? query->IsBof() : query->IsEof();
    self->m_navigationGuard = guard;
    return !edge;
}

bool TrpsEditForm::OnFirstRecordUpdate() const
{
    return CurrentQueryEdge(true);
}

bool TrpsEditForm::OnPreviousRecordUpdate() const
{
    return CurrentQueryEdge(true);
}

bool TrpsEditForm::OnNextRecordUpdate() const
{
    return CurrentQueryEdge(false);
}

bool TrpsEditForm::OnLastRecordUpdate() const
{
    return CurrentQueryEdge(false);
}

// Operations.

bool TrpsEditForm::GetDataChanged() const
{
    const TacQuery* query = GetMainQuery();
    if (!query || !InEditOrInsert(query))
        return false;
    const std::vector<kis::Variant> values = RecordValues(*query);
    if (query->State() == kis::data::DataSetState::Insert)
        return values != m_insertValues;
    for (int i = 0; i < query->FieldCount(); ++i)
        if (query->Fields(i).OldValue() != values[static_cast<std::size_t>(i)])
            return true;
    return false;
}

void TrpsEditForm::RememberInsertValues()
{
    // Outside the insert state the old snapshot is kept, so a failed insert does not overwrite it.
    // GetDataChanged reads the snapshot only in that state.
    if (const TacQuery* query = GetMainQuery(); query && query->State() == kis::data::DataSetState::Insert)
        m_insertValues = RecordValues(*query);
}

void TrpsEditForm::DataInsert()
{
    MainDataInsert();
}

void TrpsEditForm::MainDataInsert()
{
    TacQuery* query = GetMainQuery();
    if (!query)
        return;
    const TacHourGlassCursor cursor;
    m_editProperties->DoBeforeMainDataInsert(*query);
    m_mainDataInInsert = true;
    try {
        // The flag stays up from here until the error handling is done, so code run by the insert
        // can tell that it was started by this method.
        query->Insert();
        m_binder->Refresh();
        // The state changes while the record shown before is still current: the title follows here.
        SetFormCaption(QString());
    } catch (const std::exception& error) {
        bool handled = false;
        m_editProperties->DoOnMainDataSetInsertError(error, handled);
        if (!handled)
            ShowDataError(error, QStringLiteral("messages.errors.cannot_insert_record"));
        // A failure after the query has entered the insert state would leave a half-made record
        // open, so it is cancelled whether or not the error was handled.
        if (InEditOrInsert(query))
            query->Cancel();
    }
    m_mainDataInInsert = false;
    m_editProperties->DoAfterMainDataInsert(*query);
    // What the new record is given (by the window as well) is no change of the user's.
    RememberInsertValues();
    UpdateActions();
}

void TrpsEditForm::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    // A field the data set does not have is passed over, so one set of presets serves tables with
    // and without these columns.
    const auto preset = [&dataSet](const char* name, const kis::Variant& value) {
        if (kis::data::Field* field = dataSet.FindField(QLatin1String(name)))
            field->SetValue(value);
    };
    if (m_allowPeriods) {
        preset("ID_OBDOBI", m_periodID);
        preset("DATUM", QDate::currentDate());
    }
    if (m_editProperties->AllowStates) {
        preset("STAV_ZAZNAMU", 0);
        preset("SCHVALENO", 0);
    }
    if (m_editStatus == esDetail) {
        // The key of the master record is read from the parameters on each insert, so every record
        // added in a detail editor is attached to the master it was opened for.
        m_foreignKeyFieldValue = InternalParameters().GetValue(QLatin1String(csForeignKeyFieldValue)).AsInt();
        if (kis::data::Field* field = dataSet.FindField(m_foreignKeyFieldName))
            field->SetValue(m_foreignKeyFieldValue);
    }
    FocusControlAfterInsert();
}

bool TrpsEditForm::DataPost()
{
    return MainDataPost();
}

// Returns false when there is nothing to save or the save failed. CheckPostDataChanged turns false
// into a cancel, which keeps the window open. DoAfterMainDataPost follows DoBeforeMainDataPost on
// every path, so a pair of handlers can set something up and take it down again.
bool TrpsEditForm::MainDataPost()
{
    TacQuery* query = GetMainQuery();
    if (!query || !InEditOrInsert(query))
        return false;
    const TacHourGlassCursor cursor;
    m_editProperties->DoBeforeMainDataPost(*query);
    bool result = false;
    try {
        // A field that refuses what was typed keeps the record from being written; it has said why.
        if (!m_binder->CommitPending()) {
            m_editProperties->DoAfterMainDataPost(*query);
            UpdateActions();
            return false;
        }
        if (m_duplicateCopy && DuplicateUnchanged() &&
            acMessageDlg(GetMessage(QStringLiteral("messages.confirmations.post_duplicated_record")),
                         mtWarning, {mbYes, mbNo}, 0) != mrYes) {
            m_editProperties->DoAfterMainDataPost(*query);
            return true;
        }
        // An edited record is locked again (a save of the window may have ended the lock) and
        // compared with what is stored before it is written.
        const bool edited = query->State() == kis::data::DataSetState::Edit;
        if (CheckMaskedControls() && CheckRequiredControls() &&
            (!edited || ((m_editProperties->TableName.isEmpty() || LockMainRecord()) &&
                         ReconcileStoredRecord(*query)))) {
            // While this is set, DoMainQueryAfterPost only notes that a message is due.
            // SendChangeMessages sends it after the commit, so the other windows read data that is
            // already stored.
            m_writing = true;
            query->Post();
            if (m_transaction && m_transaction->InTransaction())
                m_transaction->CommitRetaining();
            m_writing = false;
            m_duplicateCopy.reset();
            result = true;
            SendChangeMessages();
        }
    } catch (const std::exception& error) {
        m_writing = false;
        // A message noted by a write whose commit then failed is dropped, so no list is told to
        // read a change that did not happen.
        m_messagesPending = false;
        bool handled = false;
        // Three places get the error in turn: the handler in the properties, then
        // DoMainQueryPostError, and finally the general message. Each is tried only while the
        // error is still unhandled.
        m_editProperties->DoOnMainDataSetPostError(error, handled);
        if (!handled)
            DoMainQueryPostError(error, handled);
        if (!handled)
            ShowDataError(error, QStringLiteral("messages.errors.cannot_post_record"));
    }
    m_editProperties->DoAfterMainDataPost(*query);
    UpdateActions();
    return result;
}

void TrpsEditForm::DoMainQueryPostError(const std::exception&, bool&) {}

// Needs both a main query and a copy; MainDataPost tests m_duplicateCopy before it calls this.
bool TrpsEditForm::DuplicateUnchanged() const
{
    return SameAsCopy(*GetMainQuery(), *m_duplicateCopy);
}

TrpsEditForm::RecordCopy TrpsEditForm::CopyOfRecord(const kis::data::DataSet& source)
{
    RecordCopy copy;
    for (int i = 0; i < source.FieldCount(); ++i)
        copy.emplace_back(source.Fields(i).FieldName(), source.Fields(i).Value());
    return copy;
}

bool TrpsEditForm::SameAsCopy(const kis::data::DataSet& duplicate, const RecordCopy& copy)
{
    // Goes by field name, so the order of fields does not matter, and a field absent from the
    // duplicate is no difference. The two identifiers are left out because they would differ even
    // in an untouched copy.
    for (const auto& [name, value] : copy) {
        if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("ID_REFERENCE"), Qt::CaseInsensitive) == 0)
            continue;
        const kis::data::Field* field = duplicate.FindField(name);
        if (field && field->Value() != value)
            return false;
    }
    return true;
}

void TrpsEditForm::DataCancel()
{
    // The edit has to end before the locks are released: ReleaseRecordLocks does nothing while
    // HasWorkInProgress still reports an open edit or insert.
    MainDataCancel();
    ReleaseRecordLocks();
}

bool TrpsEditForm::HasWorkInProgress() const
{
    return InEditOrInsert(GetMainQuery());
}

void TrpsEditForm::ReleaseRecordLocks()
{
    // A lock lasts as long as the window's transaction: a cancelled edit must not keep other
    // users out of the record while the window stays open. Saves commit at once, so nothing
    // else of the window is lost with it.
    if (!m_transaction || !m_transaction->InTransaction() || HasWorkInProgress())
        return;
    try {
        m_transaction->RollbackRetaining();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
}

void TrpsEditForm::MainDataCancel()
{
    TacQuery* query = GetMainQuery();
    if (!InEditOrInsert(query))
        return;
    query->Cancel();
    m_duplicateCopy.reset();
    SetFormCaption(QString());
    UpdateActions();
}

// Returns 0 when there was nothing to ask, otherwise the user's answer. A yes whose save fails
// comes back as mrCancel, so callers need only test for mrCancel to know that they must stop. An
// edit opened but not changed is cancelled without a question.
int TrpsEditForm::CheckPostDataChanged(bool withCancel)
{
    if (!InEditOrInsert(GetCurrentQuery()) && !GetDataChanged())
        return 0;
    if (!GetDataChanged()) {
        DataCancel();
        return 0;
    }
    TMsgDlgButtons buttons{mbYes, mbNo};
    if (withCancel)
        buttons << mbCancel;
    int answer = acMessageDlg(GetMessage(QStringLiteral("messages.confirmations.post_record")),
                              mtConfirmation, buttons, 0);
    if (answer == mrYes) {
        if (!DataPost())
            answer = mrCancel;
    } else if (answer == mrNo) {
        DataCancel();
    }
    // After mrNo the changes are already gone, and the caller may go on as if the record had never
    // been touched.
    return answer;
}

int TrpsEditForm::CheckCancelData()
{
    // A descendant's changes may be pending outside the current query (GetDataChanged says so).
    if (!InEditOrInsert(GetCurrentQuery()) && !GetDataChanged())
        return 0;
    if (!GetDataChanged()) {
        DataCancel();
        return 0;
    }
    const int answer = acMessageDlg(GetMessage(QStringLiteral("messages.confirmations.cancel_record")),
                                    mtConfirmation, {mbYes, mbNo}, 0);
    // Answering no leaves the edit open with all its changes. The result is 0, mrYes or mrNo, with
    // 0 meaning that no question was asked.
    if (answer == mrYes)
        DataCancel();
    return answer;
}

void TrpsEditForm::SaveAndNewRecord()
{
    DataPost();
    // The state of the query decides, not the result of DataPost: after a refused save it is still
    // in edit or insert, and a new record would push the unsaved one aside.
    if (TacQuery* query = GetMainQuery(); query && query->State() == kis::data::DataSetState::Browse)
        MainDataInsert();
}

void TrpsEditForm::MainDataRefresh()
{
    TacQuery* query = GetMainQuery();
    // Unsaved changes are never overwritten (the action is off while there are any).
    if (!query || !query->Active() || InEditOrInsert(query))
        return;
    const TacHourGlassCursor cursor;
    // In browse mode the query may have had its update object taken away. It is lent back for the
    // read and removed again after the catch block, so a failed read does not leave the query able
    // to write.
    const bool putBack = BrowsingMode() && !query->UpdateObject() && m_savedUpdateObject;
    if (putBack)
        query->SetUpdateObject(m_savedUpdateObject);
    try {
        // The record is read again by its own key: one this window has added since it opened is not
        // among those its query selects, so reading the query again would lose it. A record that is
        // gone is not shown as if it were still there.
        if (!query->RefreshRecord())
            query->Refresh();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, GetMessage(QStringLiteral("messages.errors.cannot_refresh_data")),
                                this);
    }
    if (putBack)
        query->SetUpdateObject(nullptr);
    m_binder->Refresh();
    SetFormCaption(QString());
}

void TrpsEditForm::DuplicationCopy(kis::data::DataSet& source)
{
    m_duplicateCopy = CopyOfRecord(source);
}

void TrpsEditForm::MainDataDuplicate()
{
    TacQuery* query = GetMainQuery();
    if (!query || !query->Active() || !query->FindField(QStringLiteral("ID")))
        return;
    m_mainDataInDuplicate = true;
    const TacHourGlassCursor cursor;
    // The source's ID is read before the insert, since afterwards the query stands on the new
    // record. The copy of all values is taken ahead of DataInsert for the same reason.
    const int sourceID = query->FieldByName(QStringLiteral("ID")).AsInteger();
    try {
        DuplicationCopy(*query);
        DataInsert();
        // If the insert failed, the query is not in this state and no value is copied; otherwise
        // the values would go into the record shown before.
        if (query->State() == kis::data::DataSetState::Insert) {
            for (const auto& [name, value] : *m_duplicateCopy) {
                kis::data::Field* field = query->FindField(name);
                // Copying happens after DataInsert has made its snapshot, so the copied values
                // count as changes and the record can be saved at once. MainDataPost uses
                // m_duplicateCopy to ask for confirmation if the user has altered nothing since.
                if (field && !field->ReadOnly() && !SkippedInDuplicate(name))
                    field->SetValue(value);
            }
        }
        m_binder->Refresh();
    } catch (const std::exception& error) {
        ShowDataError(error, QStringLiteral("messages.errors.cannot_duplicate_record"));
    }
    m_editProperties->DoAfterRecordDuplicate(sourceID);
    m_mainDataInDuplicate = false;
    UpdateActions();
}

void TrpsEditForm::MainDataDelete()
{
    TacQuery* query = GetMainQuery();
    if (!query)
        return;
    if (acMessageDlg(GetMessage(QStringLiteral("messages.confirmations.delete_record")), mtConfirmation,
                     {mbYes, mbNo}, 0) != mrYes)
        return;
    m_editProperties->DoBeforeMainDataDelete(*query);
    const TacHourGlassCursor cursor;
    try {
        // Works as in MainDataPost: the messages wait for the commit and are dropped if the delete
        // or the commit throws.
        m_writing = true;
        query->Delete();
        if (m_transaction && m_transaction->InTransaction())
            m_transaction->CommitRetaining();
        m_writing = false;
        SendChangeMessages();
    } catch (const std::exception& error) {
        m_writing = false;
        m_messagesPending = false;
        bool handled = false;
        m_editProperties->DoOnMainDataSetDeleteError(error, handled);
        if (!handled)
            ShowDataError(error, QStringLiteral("messages.errors.cannot_delete_records"));
    }
    m_editProperties->DoAfterMainDataDelete(*query);
    UpdateActions();
}

void TrpsEditForm::DataFirst()
{
    // Moves the current query, which is the main one or a detail's, in line with the test in
    // CurrentQueryEdge that enables these four actions.
    if (TacQuery* query = GetCurrentQuery())
        query->First();
}

void TrpsEditForm::DataPrevious()
{
    if (TacQuery* query = GetCurrentQuery())
        query->Prior();
}

void TrpsEditForm::DataNext()
{
    if (TacQuery* query = GetCurrentQuery())
        query->Next();
}

void TrpsEditForm::DataLast()
{
    if (TacQuery* query = GetCurrentQuery())
        query->Last();
}

void TrpsEditForm::DoMainQueryAfterPost(kis::data::DataSet& dataSet)
{
    const kis::data::Field* id = dataSet.FindField(QStringLiteral("ID"));
    // A record without a usable ID gives 0, the same value a delete uses, so the list is not sent
    // after a single row that cannot be named.
    m_changedRecordID = id && !id->IsNull() ? id->AsInteger() : 0;
    m_messagesPending = true;
    // A post made outside MainDataPost has no later step that would send the message, so it goes
    // out here at once.
    if (!m_writing)
        SendChangeMessages();
}

void TrpsEditForm::DoMainQueryAfterDelete(kis::data::DataSet&)
{
    // The list reads its rows anew: the deleted row goes.
    m_changedRecordID = 0;
    m_messagesPending = true;
    if (!m_writing)
        SendChangeMessages();
}

void TrpsEditForm::SendChangeMessages()
{
    if (!m_messagesPending)
        return;
    // The flag is cleared before anything is sent, so a receiver whose reaction leads back here
    // does not start a second round.
    m_messagesPending = false;
    // The saved record goes with the message: its list reads that row alone again.
    SendMessageToFormsOfClass(m_callClassName, WM_GRID_REFRESH, 0, m_changedRecordID);
    SendMessageToFormsOfClass(QLatin1String(metaObject()->className()), WM_EDIT_REFRESH, WindowHandle(this),
                              0);
    if (m_editStatus == esDetail)
        Later([this] { SendMesssageToEditRefreshDetails(); });
}

void TrpsEditForm::SendMesssageToEditRefreshDetails()
{
    if (m_editStatus == esDetail)
        SendMessageToFormsOfClass(m_callClassName, WM_EDIT_REFRESH_DETAILS, WindowHandle(this), 0);
}

void TrpsEditForm::SelectValuesExecute()
{
    // Unsaved changes are written first, so that the values picked are those of the saved record.
    // The pending events are then processed before the values are read.
    if (OnSaveRecordUpdate()) {
        DataPost();
        QCoreApplication::processEvents();
    }
    SelectValues();
}

void TrpsEditForm::SelectValues()
{
    if (!InternalParameters().Exists(QLatin1String(csReturnValues))) {
        ExpectedParamNotExist(QLatin1String(csReturnValues));
        return;
    }
    const kis::Variant names = InternalParameters().GetValue(QLatin1String(csReturnValues));
    QStringList fields;
    // The parameter holds either an array of field names or a single name; an empty one yields no
    // fields and still ends the dialog with mrOk.
    if (names.IsArray()) {
        for (const kis::Variant& name : names.AsArray())
            fields << name.AsString();
    } else if (!names.IsEmptyOrNull()) {
        fields << names.AsString();
    }
    const TacQuery* query = GetCurrentQuery();
    for (const QString& name : fields) {
        const kis::data::Field* field = query && query->Active() ? query->FindField(name) : nullptr;
        // Each requested name gets an entry. A name the query does not have, or any name when the
        // query is closed, is returned as Null, so the caller can tell it from a value.
        Parameters().PutValue(name, field ? field->Value() : kis::Variant::Null());
    }
    SetModalResult(mrOk);
}

void TrpsEditForm::OptionsExecute()
{
    // The action's state is tested here too, because this method may be called without going
    // through the action.
    if (!m_actOptions->isEnabled())
        return;
    const TacHourGlassCursor cursor;
    TrpsClassCreator& creator = ClassCreator();
    if (!creator.SetClassName(m_editProperties->ConfigurationClassName, false))
        return;
    creator.InternalParameters().PutValue(QLatin1String(csCallFormClassName),
                                          QString::fromLatin1(metaObject()->className()));
    creator.InternalParameters().PutValue(QLatin1String(csCallFormCaption), m_originalCaption);
    // The descendant's own parameters are added after the two standard ones and before the window
    // is created, so it can also replace those.
    FillConfigurationParams(creator.InternalParameters());
    creator.OnCloseModal = [this](int result, TVarList& parameters, TVarList& internalParameters) {
        OnCloseModalConfiguration(result, parameters, internalParameters);
    };
    creator.CreateClassAndShowModal();
}

void TrpsEditForm::FillConfigurationParams(TVarList&) {}

void TrpsEditForm::OnCloseModalConfiguration(int, TVarList&, TVarList&) {}

void TrpsEditForm::DoCloseQuery(QObject*, bool& canClose)
{
    // Only mrCancel stops the closing: the user chose it, or the save that was asked for did not
    // succeed. Both "no" and "nothing to save" let the window close.
    if (CheckPostDataChanged(true) == mrCancel)
        canClose = false;
}

void TrpsEditForm::DoClose(TCloseAction& action)
{
    PostMessageToFormsOfClass(m_callClassName, WM_EDIT_CLOSED, 0, 0);
    TrpsMenuForm::DoClose(action);
}

// Menus and bars.

void TrpsEditForm::BuildMenu()
{
    TrpsMenuForm::BuildMenu();
    const QString editingMenu = QStringLiteral("siEditace");
    CreateMainMenuSubItem(GetCaption(QStringLiteral("editing")), GetCategory(QStringLiteral("editing")),
                          editingMenu, 0, false);
    int position = 0;
    for (QAction* action : {m_actNewRecord, m_actDuplicateRecord, m_actSaveRecord, m_actSaveAndNewRecord,
                            m_actRefresh, m_actCancelRecord, m_actDeleteRecord})
        CreateMenuItem(action, editingMenu, position++, false);
    // The flag is true for the first action alone, which starts a new group; the others join it.
    bool group = true;
    for (QAction* action : {m_actFirstRecord, m_actPreviousRecord, m_actNextRecord, m_actLastRecord}) {
        CreateMenuItem(action, editingMenu, position++, group);
        group = false;
    }
    CreateMenuItem(actExit(), editingMenu, position, true);

    // The optional menus take the next free place. With functions and configuration allowed but
    // not print, they get 2 and 3 and no gap is left. Configuration comes last, so it does not
    // advance the counter.
    int next = 2;
    if (m_editProperties->AllowFunction)
        CreateMainMenuSubItem(GetCaption(QStringLiteral("functions")),
                              GetCategory(QStringLiteral("functions")), QStringLiteral("siFunkce"), next++,
                              false);
    if (m_editProperties->AllowPrint)
        CreateMainMenuSubItem(GetCaption(QStringLiteral("print")), GetCategory(QStringLiteral("print")),
                              QStringLiteral("siTisk"), next++, false);
    if (m_editProperties->AllowConfiguration && !m_editProperties->ConfigurationClassName.isEmpty()) {
        CreateMainMenuSubItem(GetCaption(QStringLiteral("configuration")),
                              GetCategory(QStringLiteral("configuration")), QStringLiteral("siKonfigurace"),
                              next, false);
        CreateMenuItem(m_actOptions, QStringLiteral("siKonfigurace"), 0, false);
    }

    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("MainPopupMenu"));
    CreatePopupMenuItem(m_actSelectValues, m_popupMenu, -1, false);
    // Visibility belongs to the action and not to this menu, so outside list mode it disappears
    // wherever else it is shown.
    m_actSelectValues->setVisible(m_editMode == emList);
    group = true;
    for (QAction* action : {m_actNewRecord, m_actDuplicateRecord, m_actSaveRecord, m_actSaveAndNewRecord,
                            m_actRefresh, m_actCancelRecord, m_actDeleteRecord}) {
        CreatePopupMenuItem(action, m_popupMenu, -1, group);
        group = false;
    }
    group = true;
    for (QAction* action : {m_actFirstRecord, m_actPreviousRecord, m_actNextRecord, m_actLastRecord}) {
        CreatePopupMenuItem(action, m_popupMenu, -1, group);
        group = false;
    }
    if (m_editProperties->AllowFunction)
        CreatePopupMenuSubItem(m_popupMenu, GetCaption(QStringLiteral("functions")),
                               GetCategory(QStringLiteral("functions")), QStringLiteral("siPopupFunctions"),
                               -1, true);
}

void TrpsEditForm::BuildToolbars()
{
    TrpsMenuForm::BuildToolbars();
    // Menu captions carry an ampersand for the keyboard mnemonic, which has no use in the title of
    // a toolbar.
    const auto caption = [this](const char* key) { return GetCaption(QLatin1String(key)).remove(u'&'); };
    const QString editing = caption("editing");
    if (QToolBar* bar = CreateToolBar(editing, dsTop, 1, 0, false, true)) {
        int position = 0;
        for (QAction* action : {m_actNewRecord, m_actDuplicateRecord, m_actSaveRecord, m_actSaveAndNewRecord,
                                m_actRefresh, m_actCancelRecord, m_actDeleteRecord})
            CreateToolBarButton(action, bar->objectName(), position++, false);
        CreateToolBarButton(actExit(), bar->objectName(), position, true);
    }
    if (m_editProperties->AllowFunction)
        CreateToolBar(caption("functions"), dsTop, 1, 1, false, true);
    if (m_editProperties->AllowConfiguration) {
        if (QToolBar* bar = CreateToolBar(caption("configuration"), dsTop, 1, 2, false, false))
            CreateToolBarButton(m_actOptions, bar->objectName(), 0, false);
    }
    if (QToolBar* bar = CreateToolBar(GetCaption(QStringLiteral("navigation")), dsTop, 1, 3, false, true)) {
        int position = 0;
        for (QAction* action : {m_actFirstRecord, m_actPreviousRecord, m_actNextRecord, m_actLastRecord})
            CreateToolBarButton(action, bar->objectName(), position++, false);
    }
    if (m_allowPeriods) {
        if (QToolBar* bar = CreateToolBar(caption("periods"), dsTop, 1, 4, false, true)) {
            auto* label = new QLabel(bar);
            label->setObjectName(QStringLiteral("bsiPeriod"));
            label->setContentsMargins(6, 0, 6, 0);
            bar->addWidget(label);
            // SetPeriod writes the period's name into this label and skips that step while the
            // pointer is null, as it is in editors without periods. The toolbar owns the label, so
            // the pointer is valid only as long as the bar exists.
            m_periodItem = label;
        }
    }
}
