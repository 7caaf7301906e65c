// The master-detail editor's record operations: opening the details, new, save, cancel,
// duplicate, delete and refresh of detail rows, the detail editors, the unsaved work of the
// window and the tests that enable the actions.
#include "rps_MDEditForm.h"

#include "rps_MDEditFormSupport.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"
#include "appframe/ui/ac_WindowMessages.h"

#include "data/DataSetModel.h"
#include "fb/Error.h"
#include "ui/DataBinder.h"
#include "ui/Grid.h"

#include <QAbstractItemView>
#include <QAction>
#include <QItemSelectionModel>

#include <optional>

namespace {

// The two savepoints nest: the first marks where the unsaved detail work began, the second where
// one delete began. A failed delete goes back to the second and so leaves the rows saved earlier
// under the first.
const QString DetailWorkSavepoint = QStringLiteral("KIS_DETAIL_WORK");
const QString DetailDeleteSavepoint = QStringLiteral("KIS_DETAIL_DELETE");

// Suspends a data set's notifications to its controls for a scope.
class ControlsDisabled
{
public:
    explicit ControlsDisabled(kis::data::DataSet& dataSet) : m_dataSet(dataSet)
    {
        m_dataSet.DisableControls();
    }
    ~ControlsDisabled() { m_dataSet.EnableControls(); }
    // A copy would enable the controls a second time for one disabling.
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    kis::data::DataSet& m_dataSet;
};

} // namespace

// Opening.

bool TrpsMDEditForm::DataOpen(const QStringList& records)
{
    const bool master = TrpsDocEditForm::DataOpen(records);
    // The details are opened first in this expression so that they are read even when the master
    // failed to open; with the operands swapped a failed master would skip them.
    return DetailDataOpen() && master;
}

bool TrpsMDEditForm::DetailDataOpen()
{
    const TacHourGlassCursor cursor;
    // Closing skips queries that are not active, so the first opening passes straight through and
    // a later call rereads everything.
    DetailDataClose();
    bool result = true;
    for (const QPointer<TrpsDetailProperties>& detail : m_details) {
        TacQuery* query = DetailQueryOf(detail);
        detail->DoBeforeDataOpen(*query);
        try {
            // The details read in the window's own transaction, so they also see rows that were
            // posted but not yet committed.
            query->SetDatabase(Transaction()->Database());
            query->SetTransaction(Transaction());
            if (BrowsingMode())
                query->SetReadOnly(true);
            query->Open();
            HackSystemFields(query);
            result = true;
        } catch (const std::exception& error) {
            // The cast gives null for an error that is not the database's own, and the general
            // message is then chosen. Only a lock conflict says that the record cannot be
            // modified.
            const auto* fbError = dynamic_cast<const kis::fb::Error*>(&error);
            acShowDatabaseException(error,
                                    GetMessage(fbError && fbError->IsLockConflict()
                                                   ? QStringLiteral("messages.errors.cannot_modify_record")
                                                   : QStringLiteral("messages.errors.cannot_open_data")),
                                    this);
            result = false;
        }
        // The hook runs after a failed open as well, so a handler must not count on the query
        // being active.
        detail->DoAfterDataOpen(*query);
    }
    Binder().Refresh();
    UpdateDetailActions();
    return result;
}

void TrpsMDEditForm::DetailDataClose()
{
    const TacHourGlassCursor cursor;
    for (const QPointer<TrpsDetailProperties>& detail : m_details) {
        TacQuery* query = DetailQueryOf(detail);
        // The hooks below therefore run only around a real close, as a pair.
        if (!query || !query->Active())
            continue;
        detail->DoBeforeDataClose(*query);
        query->Close();
        detail->DoAfterDataClose(*query);
    }
}

// The unsaved work: detail rows written or deleted in place while the master has changes of its
// own stay in the window's transaction until the window saves, so that both are stored together
// or not at all. Otherwise a saved or deleted row is committed at once.

void TrpsMDEditForm::ExecuteOnTransaction(const QString& sql)
{
    TacSQL statement;
    statement.SetDatabase(Transaction()->DefaultDatabase());
    statement.SetTransaction(Transaction());
    statement.SetSQL(sql);
    statement.ExecQuery();
    statement.Close();
}

// Prepares for a write but does not set m_detailWork; the callers set it once the write has
// succeeded. While it is set the savepoint stays where it was: with two rows posted beside a
// master edit, the first post declares it, the second returns here at once, and a cancel undoes
// both.
void TrpsMDEditForm::BeginDetailWork()
{
    if (m_detailWork || !Transaction())
        return;
    if (!Transaction()->InTransaction())
        Transaction()->StartTransaction();
    // Declared again at each start: the work since the last save begins here.
    ExecuteOnTransaction(QStringLiteral("SAVEPOINT ") + DetailWorkSavepoint);
}

// Stores everything written in the window's transaction, not only detail rows. The commit is a
// retaining one, so the transaction context lives on and the open queries keep their rows.
void TrpsMDEditForm::CommitDetailWork()
{
    m_detailWork = false;
    if (Transaction() && Transaction()->InTransaction())
        Transaction()->CommitRetaining();
}

// Undoes the rows already posted or deleted. Rows still being typed are DetailDataCancel's part,
// which DataCancel therefore calls first.
void TrpsMDEditForm::RollbackDetailWork()
{
    if (!m_detailWork)
        return;
    m_detailWork = false;
    try {
        ExecuteOnTransaction(QStringLiteral("ROLLBACK TO SAVEPOINT ") + DetailWorkSavepoint);
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
    // The buffers still show the undone rows until they are read again. A detail being edited is
    // passed over, as a refresh would disturb the row in it.
    for (const QPointer<TrpsDetailProperties>& detail : m_details) {
        TacQuery* query = DetailQueryOf(detail);
        if (query && query->Active() && !IsEditing(query))
            query->FullRefresh();
    }
    UpdateDetailActions();
}

// Record operations.

bool TrpsMDEditForm::InDetailEdit() const
{
    return std::any_of(m_details.begin(), m_details.end(), [](const QPointer<TrpsDetailProperties>& detail) {
        return IsEditing(DetailQueryOf(detail));
    });
}

// Posted but uncommitted detail rows count as changes on both sides, since closing the window
// would lose them although no row is being edited.
bool TrpsMDEditForm::GetDataChanged() const
{
    if (IsDetail())
        return IsEditing(GetDetailQuery()) || m_detailWork;
    return TrpsDocEditForm::GetDataChanged() || m_detailWork;
}

void TrpsMDEditForm::DataInsert()
{
    if (IsDetail())
        DetailDataInsert();
    else
        TrpsDocEditForm::DataInsert();
}

// Details are posted before the master. While the master is being edited DetailDataPost leaves
// their rows uncommitted, so a master that then fails to save leaves nothing half stored.
bool TrpsMDEditForm::DataPost()
{
    // A failure commits nothing: the user corrects the row and saves again, or cancels it all.
    if (!DetailDataPost())
        return false;
    if (IsEditing(GetMainQuery())) {
        // Read before the save, because a posted record is no longer in the Insert state.
        const bool inserted = GetMainQuery()->State() == kis::data::DataSetState::Insert;
        if (!TrpsDocEditForm::DataPost())
            return false;
        // Only the flag is dropped here: the code relies on the master's save to have committed
        // the transaction that the detail rows share.
        m_detailWork = false;
        // The details were read before the new master had its ID: they read under it now.
        if (inserted)
            DetailDataOpen();
    } else {
        CommitDetailWork();
    }
    UpdateActions();
    UpdateDetailActions();
    return true;
}

// The order matters: open rows are cancelled first, so that the rollback finds the details out of
// edit and can read them again from the database.
void TrpsMDEditForm::DataCancel()
{
    TrpsDocEditForm::DataCancel();
    DetailDataCancel();
    RollbackDetailWork();
    ReleaseRecordLocks();
}

// Covers three stages of work: the master's own, detail rows posted but not committed, and detail
// rows still being typed.
bool TrpsMDEditForm::HasWorkInProgress() const
{
    return TrpsDocEditForm::HasWorkInProgress() || m_detailWork || InDetailEdit();
}

// Posts the open row of each detail in turn and stops at the first one that fails, leaving that
// row and the later ones in edit. True does not promise that no row is open: a copy the user
// declined to save stays in Insert.
bool TrpsMDEditForm::DetailDataPost()
{
    for (const QPointer<TrpsDetailProperties>& detail : m_details) {
        TacQuery* query = DetailQueryOf(detail);
        if (!IsEditing(query))
            continue;
        detail->DoBeforeDataPost(*query);
        // A copy the user left as its source is saved only when he says so.
        if (detail == m_detailDuplicateOf && m_detailDuplicateCopy &&
            query->State() == kis::data::DataSetState::Insert && SameAsCopy(*query, *m_detailDuplicateCopy) &&
            acMessageDlg(GetMessage(QStringLiteral("messages.confirmations.post_duplicated_record")),
                         mtWarning, {mbYes, mbNo}, 0) != mrYes) {
            // The declined copy is no failure: its row stays open, the closing hook still runs and
            // the remaining details are posted.
            detail->DoAfterDataPost(*query);
            continue;
        }
        bool posted = false;
        const QPointer<TrpsDetailProperties> current = m_currentDetail;
        // The required-field check works on the current detail, so this one takes that place for
        // the call. The previous one is put back at once, before a failed check can return.
        m_currentDetail = detail;
        const bool filled = CheckDetailRequiredControls();
        m_currentDetail = current;
        if (filled) {
            try {
                BeginDetailWork();
                query->Post();
                // Set only after the post succeeded, so that a rejected row does not count as
                // unsaved work.
                m_detailWork = true;
                // A saved row is stored at once; only beside a master change in progress does it
                // wait for the window's save, so that both are stored together.
                if (!IsEditing(GetMainQuery()))
                    CommitDetailWork();
                // Reached only after the commit, if there was one; a commit that throws is handled
                // like a failed post and the row is not reported as saved.
                posted = true;
                if (detail == m_detailDuplicateOf)
                    m_detailDuplicateCopy.reset();
            } catch (const std::exception& error) {
                // A handler that claims the error suppresses the standard message only; the method
                // still returns false.
                bool handled = false;
                detail->DoOnDataSetPostError(error, handled);
                if (!handled)
                    ShowDataError(error, QStringLiteral("messages.errors.cannot_post_record"));
            }
        }
        detail->DoAfterDataPost(*query);
        if (!posted)
            return false;
    }
    UpdateActions();
    UpdateDetailActions();
    return true;
}

// Checks in two passes: first the required controls on the detail's page, then the query's
// required fields, which also catches a field that has no control there. The second pass starts
// only when the first is satisfied.
bool TrpsMDEditForm::CheckDetailRequiredControls()
{
    if (!m_currentDetail)
        return false;
    const TacHourGlassCursor cursor;
    if (m_currentDetail->TabSheet() && !CheckDBRequiredControls(m_currentDetail->TabSheet()))
        return false;
    const TacQuery* query = GetDetailQuery();
    bool filled = true;
    // Goes on after an empty field, so two empty fields give two messages, each naming its own.
    for (int i = 0; query && i < query->FieldCount(); ++i) {
        const kis::data::Field& field = query->Fields(i);
        if (field.Required() && field.IsNull()) {
            acErrorMessage(
                GetMessage(QStringLiteral("messages.errors.field_value_is_empty")).arg(field.DisplayLabel()));
            filled = false;
        }
    }
    return filled;
}

// Drops the rows being typed in all the details. Rows already posted stay; undoing those is left
// to RollbackDetailWork.
void TrpsMDEditForm::DetailDataCancel()
{
    for (const QPointer<TrpsDetailProperties>& detail : m_details) {
        TacQuery* query = DetailQueryOf(detail);
        if (!IsEditing(query))
            continue;
        // Caught for each detail separately, so that an error in one does not keep the others from
        // being cancelled.
        try {
            query->Cancel();
        } catch (const std::exception& error) {
            acShowDatabaseException(error, QString(), this);
        }
    }
    // The copy was kept only to compare with the row that has just been dropped.
    m_detailDuplicateCopy.reset();
    Binder().Refresh();
    UpdateDetailActions();
    ReleaseRecordLocks();
}

void TrpsMDEditForm::CheckPostDetailData()
{
    if (!InDetailEdit())
        return;
    // A no skips the post and discards the rows; a yes whose post fails discards them too, so the
    // user is not held on a row that cannot be saved.
    if (acMessageDlg(GetMessage(QStringLiteral("messages.confirmations.post_record")), mtConfirmation,
                     {mbYes, mbNo}, 0) != mrYes ||
        !DetailDataPost())
        DetailDataCancel();
}

void TrpsMDEditForm::CheckCancelDetailData()
{
    if (!IsEditing(GetDetailQuery()))
        return;
    if (acMessageDlg(GetMessage(QStringLiteral("messages.confirmations.cancel_record")), mtConfirmation,
                     {mbYes, mbNo}, 0) == mrYes)
        DetailDataCancel();
}

void TrpsMDEditForm::SaveAndNewDetailRecord()
{
    // The second test is needed because a declined copy lets DetailDataPost succeed with its row
    // still open; a new row must not be started over it.
    if (DetailDataPost() && !IsEditing(GetDetailQuery()))
        DetailDataInsert();
}

void TrpsMDEditForm::DetailDataInsert()
{
    if (!m_currentDetail)
        return;
    const TacHourGlassCursor cursor;
    if (m_currentDetail->SeparateEditing()) {
        // With separate editing no row is appended here: the editor gets no record to open and
        // creates the row itself.
        OpenDetailEditor(emNew, kis::Variant(), true, false);
        return;
    }
    TacQuery* query = GetDetailQuery();
    try {
        // Starts the transaction if none is running. The flag stays unset, so the post will
        // declare the savepoint anew.
        BeginDetailWork();
        query->Append();
    } catch (const std::exception& error) {
        bool handled = false;
        m_currentDetail->DoOnDataSetInsertError(error, handled);
        if (!handled)
            ShowDataError(error, QStringLiteral("messages.errors.cannot_insert_record"));
    }
    Binder().Refresh();
    // A row typed in its grid starts at its first cell that takes typing.
    if (kis::ui::Grid* grid = GridOf(m_currentDetail);
        grid && query->State() == kis::data::DataSetState::Insert)
        grid->FocusFirstEditableCell();
    // Comes after the grid, so a detail with both ends up in its start control.
    if (QWidget* start = m_currentDetail->StartControl())
        Focus(start);
    UpdateDetailActions();
}

void TrpsMDEditForm::DetailDataDuplicate()
{
    TacQuery* query = GetDetailQuery();
    if (!m_currentDetail || !query || !query->Active() || !query->FindField(QStringLiteral("ID")))
        return;
    const TacHourGlassCursor cursor;
    const int sourceID = query->FieldByName(QStringLiteral("ID")).AsInteger();
    if (m_currentDetail->SeparateEditing()) {
        // The editor is opened on the source row with the duplication flag set, not as a new
        // record, so that it knows which row to copy.
        OpenDetailEditor(emOpen, sourceID, true, true);
        return;
    }
    try {
        // Taken before the append, because the query then stands on the new row and the source's
        // values can no longer be read from it.
        RecordCopy copy = CopyOfRecord(*query);
        DetailDataInsert();
        // DetailDataInsert reports its own errors and does not throw them on, so the state is what
        // tells whether there is a row to fill.
        if (query->State() == kis::data::DataSetState::Insert)
            for (const auto& [name, value] : copy)
                if (kis::data::Field* field = query->FindField(name);
                    field && !field->ReadOnly() && !SkippedInDuplicate(name))
                    field->SetValue(value);
        // Kept so that DetailDataPost can tell an untouched copy from a changed one and ask before
        // saving it.
        m_detailDuplicateCopy = std::move(copy);
        m_detailDuplicateOf = m_currentDetail;
        Binder().Refresh();
    } catch (const std::exception& error) {
        ShowDataError(error, QStringLiteral("messages.errors.cannot_duplicate_record"));
    }
    m_currentDetail->DoAfterRecordDuplicate(sourceID);
}

QList<int> TrpsMDEditForm::SelectedDetailIDs() const
{
    return SelectedIDsOf(m_currentDetail);
}

// Takes the selected rows of the detail's grid or, without a grid, of the plain views on its page.
// When that yields no ID it falls back to the current row. The list is empty only when there is no
// usable ID at all.
QList<int> TrpsMDEditForm::SelectedIDsOf(const TrpsDetailProperties* detail) const
{
    QList<int> ids;
    const TacQuery* query = DetailQueryOf(detail);
    const kis::data::Field* idField =
        query && query->Active() ? query->FindField(QStringLiteral("ID")) : nullptr;
    // A field that was found implies a query, so the second test can use it without a check of its
    // own.
    if (!idField || query->IsEmpty())
        return ids;
    std::vector<int> rows;
    if (const kis::ui::Grid* grid = detail->GridUnificator() ? detail->GridUnificator()->Grid() : nullptr) {
        rows = grid->SelectedSourceRows();
    } else if (const QWidget* page = detail->TabSheet()) {
        // A plain view of the detail's rows on its page.
        for (const QAbstractItemView* view : page->findChildren<QAbstractItemView*>())
            if (view->model() == detail->DataSource() && view->selectionModel())
                for (const QModelIndex& index : view->selectionModel()->selectedRows())
                    rows.push_back(index.row());
    }
    for (const int row : rows) {
        const kis::Variant id = query->ValueAt(row, idField->FieldNo());
        // The same row may be selected in two views of one page: rows 2, 5 and 2 give two IDs.
        // Rows without an ID are left out.
        if (!id.IsEmptyOrNull() && !ids.contains(id.AsInt()))
            ids << id.AsInt();
    }
    if (ids.isEmpty() && !idField->IsNull())
        ids << idField->AsInteger();
    return ids;
}

// A current row with an ID counts as 1 even when nothing is marked, so the actions that test this
// work without an explicit selection.
int TrpsMDEditForm::SelectedDetailCount() const
{
    return static_cast<int>(SelectedDetailIDs().size());
}

void TrpsMDEditForm::DetailDataDelete()
{
    TacQuery* query = GetDetailQuery();
    if (!m_currentDetail || !query)
        return;
    // Held as IDs rather than row numbers, which shift as the rows are deleted.
    const QList<int> ids = SelectedDetailIDs();
    if (ids.isEmpty())
        return;
    QString question;
    // Three wordings, as Czech needs for its plurals: 1 row takes the first, 3 rows the second and
    // 7 rows the third.
    if (ids.size() == 1)
        question = GetMessage(QStringLiteral("messages.confirmations.delete_selected_record"));
    else if (ids.size() <= 4)
        question =
            GetMessage(QStringLiteral("messages.confirmations.delete_selected_records234")).arg(ids.size());
    else
        question =
            GetMessage(QStringLiteral("messages.confirmations.delete_selected_records")).arg(ids.size());
    if (acMessageDlg(question, mtConfirmation, {mbYes, mbNo, mbCancel}, 0) != mrYes)
        return;
    m_currentDetail->DoBeforeDataDelete(*query);
    const TacHourGlassCursor cursor;
    // All the rows go or none: they are deleted under a savepoint of their own; without other
    // unsaved work they are committed together at once.
    const bool otherWork = m_detailWork || IsEditing(GetMainQuery());
    std::optional<std::exception_ptr> failure;
    bool started = false;
    {
        const ControlsDisabled suspended(*query);
        try {
            BeginDetailWork();
            ExecuteOnTransaction(QStringLiteral("SAVEPOINT ") + DetailDeleteSavepoint);
            // Without this a failure to declare the savepoint would be followed by a rollback to
            // one that does not exist.
            started = true;
            for (const int id : ids)
                if (query->Locate(QStringLiteral("ID"), id))
                    query->Delete();
        } catch (...) {
            // Kept and reported only later, so that the rollback and the rereading are done, and
            // the controls enabled again, before a message waits for the user.
            failure = std::current_exception();
        }
        if (failure) {
            try {
                if (started)
                    ExecuteOnTransaction(QStringLiteral("ROLLBACK TO SAVEPOINT ") + DetailDeleteSavepoint);
                // The rows deleted before the failure are back: the buffer is read again.
                query->FullRefresh();
                // The refresh may move the current row; this returns to the first one that was to
                // be deleted.
                query->Locate(QStringLiteral("ID"), ids.front());
            } catch (const std::exception& error) {
                acShowDatabaseException(
                    error, GetMessage(QStringLiteral("messages.errors.cannot_refresh_data")), this);
            }
        }
    }
    if (!failure) {
        m_detailWork = true;
        if (!otherWork)
            CommitDetailWork();
    } else {
        try {
            // Thrown again to regain the error's own type for the handler and the message.
            std::rethrow_exception(*failure);
        } catch (const std::exception& error) {
            bool handled = false;
            m_currentDetail->DoOnDataSetDeleteError(error, handled);
            if (!handled)
                ShowDataError(error, QStringLiteral("messages.errors.cannot_delete_records"));
        }
    }
    // Runs after a failure too, as the pair of the hook before the delete.
    m_currentDetail->DoAfterDataDelete(*query);
    Binder().Refresh();
    UpdateActions();
    UpdateDetailActions();
}

// Reads the current detail again by closing and opening its query. A detail being edited is
// refused, since closing would lose the typed row; the event handler relies on that when it goes
// through all the details.
void TrpsMDEditForm::DetailDataRefresh()
{
    TacQuery* query = GetDetailQuery();
    if (BrowsingMode() || !m_currentDetail || !query || !query->Active() || IsEditing(query))
        return;
    const TacHourGlassCursor cursor;
    // Remembered before the close, which loses the current row. If the row has gone meanwhile, the
    // search finds nothing and the query stays where it opened.
    const int id = GetDetailEditedRecordID();
    try {
        m_currentDetail->DoBeforeDataClose(*query);
        query->Close();
        m_currentDetail->DoAfterDataClose(*query);
        m_currentDetail->DoBeforeDataOpen(*query);
        query->Open();
        HackSystemFields(query);
        m_currentDetail->DoAfterDataOpen(*query);
        if (id >= 0)
            query->Locate(QStringLiteral("ID"), id);
    } catch (const std::exception& error) {
        acShowDatabaseException(error, GetMessage(QStringLiteral("messages.errors.cannot_refresh_data")),
                                this);
    }
    Binder().Refresh();
    UpdateDetailActions();
}

// Passes the editor everything through the creator's parameters: mode, period, the link to the
// master and the records. It quietly does nothing when the detail has no editor class or the
// creator does not accept its name.
void TrpsMDEditForm::OpenDetailEditor(TEditMode mode, const kis::Variant& records, bool modal, bool duplicate)
{
    if (!m_currentDetail || m_currentDetail->EditClassName.isEmpty())
        return;
    TrpsClassCreator& creator = ClassCreator();
    if (!creator.SetClassName(m_currentDetail->EditClassName, false))
        return;
    TVarList& params = creator.InternalParameters();
    params.PutValue(QLatin1String(csCallClassName), QString::fromLatin1(metaObject()->className()));
    // The period goes along only when the window works with periods and the detail's rows carry
    // one.
    if (const TacQuery* query = GetDetailQuery();
        AllowPeriods() && query && query->FindField(QStringLiteral("ID_OBDOBI")))
        params.PutValue(QLatin1String(csPeriodID), PeriodID());
    params.PutValue(QLatin1String(csEditMode), static_cast<int>(mode));
    params.PutValue(QLatin1String(csForeignKeyFieldName), m_currentDetail->ForeignKeyFieldName);
    // Ties a new row to its master, which therefore needs a stored ID; OnNewDetailRecordUpdate
    // demands one.
    params.PutValue(QLatin1String(csForeignKeyFieldValue), GetMainEditedRecordID());
    if (!records.IsEmpty())
        params.PutValue(QLatin1String(csEditedRecords), records);
    if (duplicate)
        params.PutValue(QLatin1String(csDetailDuplication), 1);
    // Called after the window's own values are in place and before the form is created, the last
    // moment at which the detail can add its parameters.
    if (m_currentDetail->OnGetOpenParameters)
        m_currentDetail->OnGetOpenParameters(creator.Parameters());
    if (modal) {
        creator.CreateClassAndShowModal();
    } else if (auto* form = qobject_cast<TrpsForm*>(creator.CreateClass()); form && !form->CloseForm()) {
        form->ShowForm();
    }
}

// The current row's ID while fewer than two rows are selected, else the selected rows' keys.
static kis::Variant DetailRecordsParameter(const QList<int>& ids, int current)
{
    if (ids.size() < 2)
        return current;
    std::vector<kis::Variant> keys;
    // Several keys travel as a list of texts, a single one as a plain number: IDs 12 and 15 become
    // "12" and "15".
    for (const int id : ids)
        keys.emplace_back(QString::number(id));
    return kis::Variant(keys);
}

void TrpsMDEditForm::DetailEditRecord()
{
    OpenDetailEditor(emOpen, DetailRecordsParameter(SelectedDetailIDs(), GetDetailEditedRecordID()), true,
                     false);
}

void TrpsMDEditForm::DetailOpenRecord()
{
    OpenDetailEditor(emBrowse, DetailRecordsParameter(SelectedDetailIDs(), GetDetailEditedRecordID()), false,
                     false);
}

bool TrpsMDEditForm::event(QEvent* event)
{
    if (event->type() == WM_EDIT_REFRESH_DETAILS) {
        const auto* message = static_cast<TacWindowMessage*>(event);
        // A negative value addresses any window; otherwise the message carrying this window's own
        // handle causes no refresh here. In both cases it is consumed and does not reach the base
        // class.
        if (message->WParam < 0 || message->WParam != WindowHandle(this)) {
            // A detail editor has saved: each detail not being edited here is read again.
            const QPointer<TrpsDetailProperties> current = m_currentDetail;
            for (const QPointer<TrpsDetailProperties>& detail : m_details) {
                // DetailDataRefresh works on the current detail, so each one takes that place in
                // turn, and the user's is restored after the loop.
                m_currentDetail = detail;
                DetailDataRefresh();
            }
            m_currentDetail = current;
            UpdateDetailActions();
            if (OnDetailEditorChange)
                OnDetailEditorChange();
        }
        return true;
    }
    return TrpsDocEditForm::event(event);
}

// Enabled tests: one side at a time.

bool TrpsMDEditForm::OnNewRecordUpdate() const
{
    return IsMaster() && !InDetailEdit() && !m_detailWork && TrpsDocEditForm::OnNewRecordUpdate();
}

bool TrpsMDEditForm::OnDuplicateRecordUpdate() const
{
    return IsMaster() && !InDetailEdit() && !m_detailWork && TrpsDocEditForm::OnDuplicateRecordUpdate();
}

bool TrpsMDEditForm::OnSaveRecordUpdate() const
{
    // Unsaved detail work is no obstacle here, unlike in the tests around it, because saving is
    // what stores that work.
    return IsMaster() && TrpsDocEditForm::OnSaveRecordUpdate();
}

bool TrpsMDEditForm::OnSaveAndNewRecordUpdate() const
{
    return IsMaster() && TrpsDocEditForm::OnSaveAndNewRecordUpdate();
}

bool TrpsMDEditForm::OnCancelRecordUpdate() const
{
    return IsMaster() && TrpsDocEditForm::OnCancelRecordUpdate();
}

bool TrpsMDEditForm::OnRefreshRecordUpdate() const
{
    return IsMaster() && !m_detailWork && TrpsDocEditForm::OnRefreshRecordUpdate();
}

bool TrpsMDEditForm::OnDeleteRecordUpdate() const
{
    // Deleting the master commits: never over unsaved detail work.
    return IsMaster() && !m_detailWork && TrpsDocEditForm::OnDeleteRecordUpdate();
}

bool TrpsMDEditForm::OnNewDetailRecordUpdate() const
{
    const TacQuery* query = GetDetailQuery();
    // A row can be added only under a master that is saved and not being edited: an ID below zero
    // means there is no record for it to refer to.
    if (!IsDetail() || !m_currentDetail || !query || !query->Active() || IsEditing(query) ||
        IsEditing(GetMainQuery()) || BrowsingMode() || m_currentDetail->ReadOnly() || !m_detailRightEdit ||
        !RightEdit() || GetMainEditedRecordID() < 0)
        return false;
    // With separate editing and no editor class there would be nothing to open, and the action
    // would do nothing.
    return !m_currentDetail->SeparateEditing() || !m_currentDetail->EditClassName.isEmpty();
}

bool TrpsMDEditForm::OnDuplicateDetailRecordUpdate() const
{
    const TacQuery* query = GetDetailQuery();
    // A read-only detail may still be duplicated when its rows have a separate editor, since the
    // copy is then made there and not in this query.
    return IsDetail() && m_currentDetail && query && query->Active() && !query->IsEmpty() &&
           !IsEditing(query) && !BrowsingMode() &&
           !(m_currentDetail->ReadOnly() && !m_currentDetail->SeparateEditing()) &&
           (!m_currentDetail->SeparateEditing() || !m_currentDetail->EditClassName.isEmpty()) &&
           m_detailRightEdit && RightEdit();
}

bool TrpsMDEditForm::OnDeleteDetailRecordUpdate() const
{
    const TacQuery* query = GetDetailQuery();
    return IsDetail() && m_currentDetail && query && query->Active() && !query->IsEmpty() &&
           !IsEditing(query) && !BrowsingMode() &&
           !(m_currentDetail->ReadOnly() && !m_currentDetail->SeparateEditing()) &&
           SelectedDetailCount() > 0 && m_detailRightDelete && RightDelete();
}

bool TrpsMDEditForm::OnSaveDetailRecordUpdate() const
{
    return IsDetail() && IsEditing(GetDetailQuery()) && !BrowsingMode();
}

bool TrpsMDEditForm::OnSaveAndNewDetailRecordUpdate() const
{
    return OnSaveDetailRecordUpdate();
}

bool TrpsMDEditForm::OnCancelDetailRecordUpdate() const
{
    return IsDetail() && IsEditing(GetDetailQuery());
}

bool TrpsMDEditForm::OnRefreshDetailRecordUpdate() const
{
    const TacQuery* query = GetDetailQuery();
    return IsDetail() && query && query->Active() && !IsEditing(query) && query->UpdateObject() &&
           !BrowsingMode();
}

bool TrpsMDEditForm::OnOpenDetailRecordUpdate() const
{
    const TacQuery* query = GetDetailQuery();
    // Browsing mode is allowed, as this opens the editor for viewing; OnEditDetailRecordUpdate
    // adds that test and the edit rights.
    return IsDetail() && m_currentDetail && !m_currentDetail->EditClassName.isEmpty() && query &&
           query->Active() && !query->IsEmpty() && !IsEditing(query) && SelectedDetailCount() > 0 &&
           m_detailRightOpen;
}

bool TrpsMDEditForm::OnEditDetailRecordUpdate() const
{
    return OnOpenDetailRecordUpdate() && !BrowsingMode() && m_detailRightEdit && RightEdit();
}

void TrpsMDEditForm::UpdateDetailActions()
{
    // The first action stands for all of them: while it does not exist, calls made during opening
    // change nothing, the status included.
    if (!m_actNewDetailRecord)
        return;
    m_actNewDetailRecord->setEnabled(OnNewDetailRecordUpdate());
    m_actDuplicateDetailRecord->setEnabled(OnDuplicateDetailRecordUpdate());
    m_actSaveDetailRecord->setEnabled(OnSaveDetailRecordUpdate());
    m_actSaveAndNewDetailRecord->setEnabled(OnSaveAndNewDetailRecordUpdate());
    m_actRefreshDetail->setEnabled(OnRefreshDetailRecordUpdate());
    m_actCancelDetailRecord->setEnabled(OnCancelDetailRecordUpdate());
    m_actDeleteDetailRecord->setEnabled(OnDeleteDetailRecordUpdate());
    m_actOpenDetailRecord->setEnabled(OnOpenDetailRecordUpdate());
    m_actEditDetailRecord->setEnabled(OnEditDetailRecordUpdate());
    m_actIncSearch->setEnabled(OnIncSearchUpdate());
    m_actIncSearch->setChecked(m_detailIncSearch);
    RefreshDetailStatus();
}
