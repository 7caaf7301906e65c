// The list window's deletion of the selected records: one transaction that deletes all of them or,
// when the database refuses one, none; the refusal names that record.
#include "rps_GridForm.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBCache.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "fb/SqlText.h"
#include "fb/Statement.h"
#include "ui/FilterProxy.h"
#include "ui/Grid.h"

#include <algorithm>
#include <set>

namespace {

// Carries the refusals that DeleteKeys raises itself. It throws them before its transaction
// starts, so nothing has to be rolled back for them.
class EGridDelete : public EacException
{
public:
    explicit EGridDelete(const QString& message) : EacException(message) {}
};

} // namespace

// Takes the selected records, or the focused one when none is selected. After the confirmation all
// keys go to DeleteKeys in one call, and everything that depends on success stands after that call
// inside the try block.
void TrpsGridForm::DeleteRecord()
{
    QStringList keys;
    FillSelectedRecords(keys);
    if (keys.isEmpty()) {
        const int id = GetCurrentRecordID();
        if (id < 0)
            return;
        keys << QString::number(id);
    }
    // Czech has separate plural forms for 2 to 4 and for 5 or more: 3 records take the "234" text,
    // 5 or 12 the general one.
    QString question;
    if (keys.size() == 1)
        question = GetMessage(QStringLiteral("messages.confirmations.delete_selected_record"));
    else if (keys.size() < 5)
        question =
            GetMessage(QStringLiteral("messages.confirmations.delete_selected_records234")).arg(keys.size());
    else
        question =
            GetMessage(QStringLiteral("messages.confirmations.delete_selected_records")).arg(keys.size());
    if (acMessageDlg(question, mtConfirmation, {mbYes, mbNo, mbCancel}, 0) != mrYes)
        return;
    kis::data::DataSet* dataSet = GetCurrentDataSet();
    if (!dataSet)
        return;
    // Paired with DoAfterDelete at the end, which also runs when the deletion was refused, because
    // the exception is caught in between.
    m_gridProperties->DoBeforeDelete(*dataSet);
    const TacHourGlassCursor cursor;
    // Collected before the deletion, while the rows, the selection and the focus still exist to be
    // read.
    const std::vector<kis::Variant> candidates = RefocusCandidates();
    m_deleteRefusal.clear();
    try {
        DeleteKeys(keys);
        if (m_gridProperties->SwitchToSQLMemTable) {
            if (AppCentre && AppCentre->BaseDatabase())
                AppCentre->BaseDatabase()->Cache().RegisterRefreshRequest(m_gridProperties->TableName);
        } else {
            RefreshData();
        }
        RefocusAfterDelete(candidates);
    } catch (const std::exception& e) {
        // Nothing was deleted: the list stays as it was, its selection too.
        m_deleteRefusal = DeleteRefusalText(static_cast<int>(keys.size()));
        // The list's own handler comes first, then the general database handler; the error dialog
        // appears only when neither took the error.
        bool handled = false;
        m_gridProperties->DoOnDataSetDeleteError(e, handled);
        if (!handled && !HandleDatabaseError(e, m_deleteRefusal))
            acShowDatabaseException(e, m_deleteRefusal, this);
    }
    m_gridProperties->DoAfterDelete(*dataSet);
}

// With rows A B C D E shown, C focused and C and D selected, the result is E, B, A: first
// downwards from the focus, then upwards from just above it.
std::vector<kis::Variant> TrpsGridForm::RefocusCandidates() const
{
    // The rows left after the deletion, the nearest below the focused one first.
    std::vector<kis::Variant> candidates;
    const std::vector<int> selected = m_grid->SelectedSourceRows();
    const std::set<int> gone(selected.begin(), selected.end());
    std::vector<int> order;
    const kis::ui::FilterProxy* rows = m_grid->FilterModel();
    for (int r = 0; r < rows->rowCount(); ++r)
        order.push_back(rows->mapToSource(rows->index(r, 0)).row());
    const auto focused = std::find(order.begin(), order.end(), FocusedRow());
    // When the focused row is not among the shown ones, the search starts at the top and the
    // upward loop adds nothing.
    const auto at = focused == order.end() ? order.begin() : focused;
    for (auto it = at; it != order.end(); ++it)
        if (!gone.count(*it))
            candidates.push_back(KeyOfRow(*it));
    for (auto it = std::make_reverse_iterator(at); it != order.rend(); ++it)
        if (!gone.count(*it))
            candidates.push_back(KeyOfRow(*it));
    return candidates;
}

// Checks every key and the procedure first, then deletes in a transaction of its own.
// m_refusedDeleteKey holds the record to blame and stays empty when the failure concerns no single
// record.
void TrpsGridForm::DeleteKeys(const QStringList& keys)
{
    m_refusedDeleteKey.clear();
    // Only whole numbers are IDs: a composite key ("12,7") never becomes a list of IDs.
    std::vector<qint64> ids;
    for (const QString& key : keys) {
        bool number = false;
        const qint64 id = key.toLongLong(&number);
        if (!number) {
            m_refusedDeleteKey = key;
            throw EGridDelete(QStringLiteral("Záznam s klíčem \"%1\" nelze smazat podle ID.").arg(key));
        }
        ids.push_back(id);
    }
    TacDatabase* database = m_transaction ? m_transaction->DefaultDatabase() : nullptr;
    if (!database || !database->Connected())
        throw EGridDelete(QStringLiteral("Database is not connected!"));
    // The register's own delete checks the user's rights as the editor's delete does; users hold no
    // delete right on the tables, and a list of a register that deletes nothing offers no deletion.
    if (m_gridProperties->DeleteProcedure.isEmpty())
        throw EGridDelete(QStringLiteral("Záznamy tohoto seznamu nelze mazat."));
    // The statement below quotes this resolved name, not the configured one.
    const QString procedure = database->Routines().ProcedureName(m_gridProperties->DeleteProcedure);
    if (procedure.isEmpty())
        throw EGridDelete(
            QStringLiteral("Procedura \"%1\" neexistuje.").arg(m_gridProperties->DeleteProcedure));

    TacTransaction transaction(this);
    transaction.SetLogger(Logger());
    transaction.SetDefaultDatabase(database);
    // With nowait, a record locked by another user raises an error at once instead of blocking the
    // window.
    transaction.SetParams({QStringLiteral("write"), QStringLiteral("nowait"),
                           QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    transaction.StartTransaction();
    try {
        kis::fb::Statement deleteOne(
            *database, transaction,
            QStringLiteral("EXECUTE PROCEDURE %1(:ID)").arg(kis::fb::QuoteIdentifier(procedure)));
        for (const qint64 id : ids) {
            // Noted before Execute, so that when the call throws, DeleteRefusalText can name this
            // record.
            m_refusedDeleteKey = QString::number(id);
            deleteOne.SetParam(QStringLiteral("ID"), static_cast<long long>(id));
            deleteOne.Execute();
        }
        // Cleared first, so a failing commit is not blamed on the last record.
        m_refusedDeleteKey.clear();
        transaction.Commit();
    } catch (...) {
        if (transaction.InTransaction())
            transaction.Rollback();
        throw;
    }
}

QString TrpsGridForm::RecordCaption(const QString& key) const
{
    // What the user reads of the record in the list: its first two shown columns.
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    const int rowCount = dataSet && dataSet->Active() ? dataSet->RecordCount() : 0;
    for (int row = 0; row < rowCount; ++row) {
        if (KeyText(KeyOfRow(row)) != key)
            continue;
        // A row that is not shown gives a negative index; no text is then collected and the key
        // itself is returned.
        const int shown = m_grid->FilterModel()->RowOfSource(row);
        QStringList texts;
        for (const int column : m_grid->VisualOrder()) {
            if (texts.size() == 2 || shown < 0)
                break;
            if (!m_grid->ColumnVisible(column))
                continue;
            // Empty cells do not count: the values "", "A1", "Steel" give "A1 Steel".
            if (const QString text = m_grid->FilterModel()->Text(shown, column).trimmed(); !text.isEmpty())
                texts << text;
        }
        if (!texts.isEmpty())
            return texts.join(u' ');
    }
    return key;
}

QString TrpsGridForm::DeleteRefusalText(int count) const
{
    QString text = GetMessage(QStringLiteral("messages.errors.cannot_delete_records"));
    if (!m_refusedDeleteKey.isEmpty())
        text += u'\n' + QStringLiteral("Záznam \"%1\" nelze smazat.").arg(RecordCaption(m_refusedDeleteKey));
    if (count > 1)
        text += QStringLiteral(" Nebyl smazán žádný z označených záznamů.");
    return text;
}

// Swallows exceptions on purpose: the deletion is already committed, and an error let out here
// would reach DeleteRecord's handler and be reported as a refusal.
void TrpsGridForm::RefocusAfterDelete(const std::vector<kis::Variant>& candidates)
{
    try {
        for (const kis::Variant& key : candidates) {
            // IsArray is tested first, so a composite key is never read as a number.
            if (key.IsEmptyOrNull() || (!key.IsArray() && key.AsInt64() < 0))
                continue;
            if (LocateRecord(key)) {
                m_grid->ClearSelection();
                m_grid->SelectSourceRows({FocusedRow()});
                return;
            }
        }
    } catch (const std::exception&) {
    }
}
