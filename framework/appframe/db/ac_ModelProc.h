#pragma once

#include "ac_DBComponents.h"
#include "ac_DBUtils.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "core/Variant.h"

#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// One write of a shared model: a stored procedure run in the model's transaction (started when
// none runs) and committed at once. Until Commit has succeeded the transaction is rolled back
// when the object goes, so a failed write leaves nothing behind in the database. The SQL-wait
// cursor and the Framework logger group last as long as the object.
class TacSelectProc;

class TacModelProc
{
public:
    TacModelProc(QObject* owner, TacTransaction* transaction, const QString& procName);
    ~TacModelProc();
    TacModelProc(const TacModelProc&) = delete;
    TacModelProc& operator=(const TacModelProc&) = delete;

    TacModelProc& Param(const QString& name, const kis::Variant& value);
    void Execute();
    kis::Variant Output(const QString& name) const;
    void Commit();

private:
    TacSQLWaitCursor m_cursor;
    TacLoggerGroupScope m_group{TacLoggerGroup::Framework};
    QPointer<TacTransaction> m_transaction;
    std::unique_ptr<TacStoredProc> m_proc;
    bool m_committed = false;
};

// The transaction of a model that may be missing.
template <class Model> TacTransaction* TransactionOf(const Model* model)
{
    return model ? model->Transaction() : nullptr;
}

// Whether a write of the model may start; if not, the error dialog with the failure text.
template <class Model> bool CanWrite(Model* model, const QString& failure)
{
    return IsTransactionActive(model, TransactionOf(model), failure, false);
}

using TacProcParams = std::vector<std::pair<QString, kis::Variant>>;

// Runs the procedure with the parameters and commits; returns the value of the output "ID" (or
// an empty value for a procedure without it).
kis::Variant ExecuteModelProc(QObject* owner, TacTransaction* transaction, const QString& procName,
                              const TacProcParams& params);

// Rolls a running transaction back; a connection that is gone has dropped the work already.
void RollbackQuietly(TacTransaction* transaction) noexcept;

// A model component takes another transaction: none makes it inactive, another one makes an
// active component read again (through SetActive(true)).
template <class Model>
void SwitchTransaction(Model& model, QPointer<TacTransaction>& stored, TacTransaction* transaction,
                       bool& active)
{
    if (transaction == stored)
        return;
    stored = transaction;
    if (!transaction)
        active = false;
    else if (active)
        model.SetActive(true);
}

// Opens the reader on the procedure with the parameters (a null value asks for all rows) in the
// running transaction, hands over each row and closes it again.
void ReadProcRows(TacSelectProc& reader, TacTransaction* transaction, const QString& procName,
                  const TacProcParams& params, const std::function<void(const TacSelectProc&)>& take);

// A database error the translator knows in its error box, any other in the exception dialog with
// the operation's text.
void ShowFailure(const std::exception& error, const QString& text, QObject* sender = nullptr);

// Commits a running transaction, swallowing any error (on the way out of a destructor).
void CommitQuietly(TacTransaction* transaction) noexcept;

// The failure text, a carriage return and the message of the caught error.
QString FailureMessage(const QString& text, const std::exception& error);

// Runs the work; any failure comes out as the model's exception E with the failure text.
template <class E, class Work> auto RaiseAs(const QString& text, Work&& work) -> decltype(work())
{
    try {
        return work();
    } catch (const std::exception& error) {
        throw E(FailureMessage(text, error));
    }
}
