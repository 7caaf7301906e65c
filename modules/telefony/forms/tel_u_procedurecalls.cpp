/*
 * Executes one statement repeatedly inside a private transaction that is committed only after the
 * last call.
 */
#include "tel_u_procedurecalls.h"

#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

void TelExecuteAll(kis::fb::Attachment& database, const QString& sql,
                   const std::vector<TTelCallParams>& calls)
{
    // With no calls, no transaction is started at all.
    if (calls.empty())
        return;
    kis::fb::Transaction transaction(database,
                                     {QStringLiteral("write"), QStringLiteral("nowait"),
                                      QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    transaction.Start();
    try {
        kis::fb::Statement statement(database, transaction, sql);
        for (const TTelCallParams& call : calls) {
            for (const auto& [name, value] : call)
                statement.SetParam(name, value);
            statement.Execute();
        }
        transaction.Commit();
    } catch (...) {
        // Rolls back only what is still active, then rethrows so that the caller learns of the
        // failure.
        if (transaction.IsActive())
            transaction.Rollback();
        throw;
    }
}
