/*
 * Wraps database work of the models in transaction handling. A write sets its parameters,
 * executes, reads its outputs and commits, and leaving before the commit has succeeded rolls it
 * back. The free functions read rows through a procedure, end transactions without raising, and
 * show or word failures.
 */
#include "ac_ModelProc.h"

#include "ac_DBComponents.h"
#include "ac_ErrorDisplay.h"
#include "ac_SelectProc.h"
#include "appframe/appframeStrings.h"

TacModelProc::TacModelProc(QObject* owner, TacTransaction* transaction, const QString& procName)
    : m_transaction(transaction), m_proc(std::make_unique<TacStoredProc>(owner))
{
    if (!transaction)
        throw EDatabaseError(QString::fromUtf8(appframeStrings::ETransactionNotAssigned));
    m_proc->setObjectName(QStringLiteral("spWrite"));
    m_proc->SetTransaction(transaction);
    m_proc->SetStoredProcName(procName);
}

TacModelProc::~TacModelProc()
{
    // The guarded pointer is null if the transaction was destroyed first; then nothing is left to
    // roll back here.
    if (m_committed || !m_transaction || !m_transaction->InTransaction())
        return;
    try {
        m_transaction->Rollback();
    } catch (...) {
        // The connection is gone; the engine has dropped the work already.
    }
}

TacModelProc& TacModelProc::Param(const QString& name, const kis::Variant& value)
{
    m_proc->ParamByName(name).SetValue(value);
    return *this;
}

void TacModelProc::Execute()
{
    // A transaction already running is joined, so Commit also makes permanent whatever was done in
    // it before.
    if (!m_transaction->InTransaction())
        m_transaction->StartTransaction();
    m_proc->ExecProc();
}

kis::Variant TacModelProc::Output(const QString& name) const
{
    const kis::data::Param* param = m_proc->Params().FindParam(name);
    // An unknown name gives an empty value instead of an error, which lets ExecuteModelProc run
    // procedures without an ID output.
    return param ? param->Value() : kis::Variant();
}

void TacModelProc::Commit()
{
    m_transaction->Commit();
    // Set after the commit has returned: if it throws, the flag stays false and the destructor
    // still rolls back.
    m_committed = true;
}

kis::Variant ExecuteModelProc(QObject* owner, TacTransaction* transaction, const QString& procName,
                              const TacProcParams& params)
{
    // An exception in any later step destroys this object on the way out, and with it the
    // uncommitted work.
    TacModelProc proc(owner, transaction, procName);
    for (const auto& [name, value] : params)
        proc.Param(name, value);
    proc.Execute();
    const kis::Variant id = proc.Output(QStringLiteral("ID"));
    proc.Commit();
    return id;
}

void RollbackQuietly(TacTransaction* transaction) noexcept
{
    try {
        if (transaction && transaction->InTransaction())
            transaction->Rollback();
    } catch (...) {
        // The connection is gone; the engine has dropped the work already.
    }
}

void ReadProcRows(TacSelectProc& reader, TacTransaction* transaction, const QString& procName,
                  const TacProcParams& params, const std::function<void(const TacSelectProc&)>& take)
{
    // The transaction must not be null, as its default database is read next. It is neither
    // started nor ended here.
    reader.SetTransaction(transaction);
    reader.SetDatabase(transaction->DefaultDatabase());
    reader.SetProcName(procName);
    for (const auto& [name, value] : params)
        reader.ParamByName(name).SetValue(value);
    reader.Open();
    try {
        for (reader.First(); !reader.Eof(); reader.Next())
            take(reader);
    } catch (...) {
        // The callback may throw as well; the reader is closed before its exception passes on.
        reader.Close();
        throw;
    }
    reader.Close();
}

void ShowFailure(const std::exception& error, const QString& text, QObject* sender)
{
    if (!HandleDatabaseError(error, text))
        acShowDatabaseException(error, text, sender);
}

void CommitQuietly(TacTransaction* transaction) noexcept
{
    try {
        if (transaction && transaction->InTransaction())
            transaction->Commit();
    } catch (...) {
    }
}

QString FailureMessage(const QString& text, const std::exception& error)
{
    // The text "Save failed" and the message "no rights" give "Save failed", a carriage return,
    // "no rights". An EacException supplies its QString directly, without the UTF-8 conversion.
    const auto* own = dynamic_cast<const EacException*>(&error);
    return text + u'\r' + (own ? own->Message() : QString::fromUtf8(error.what()));
}
