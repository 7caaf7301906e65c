/*
 * Runs a caller's write in a short transaction of its own and sorts the failures: a lock conflict
 * becomes a log line and False, anything else is rethrown. On both paths a transaction still
 * running is rolled back first.
 */
#include "ac_LockedWrites.h"

#include "ac_DBComponents.h"

#include "fb/Error.h"

bool WriteUnlessLocked(TacDatabase& database, const QString& what,
                       const std::function<void(TacTransaction&)>& write)
{
    TacTransaction transaction(&database);
    transaction.setObjectName(QStringLiteral("traLockedWrite"));
    transaction.SetParams({QStringLiteral("write"), QStringLiteral("read_committed"),
                           QStringLiteral("rec_version"), QStringLiteral("wait"),
                           QStringLiteral("lock_timeout=%1").arg(BriefLockWait)});
    transaction.SetDefaultDatabase(&database);
    transaction.StartTransaction();
    // The commit lies inside the try as well, so a lock conflict reported at commit also gives
    // False.
    try {
        write(transaction);
        transaction.Commit();
        return true;
    } catch (const kis::fb::Error& error) {
        // The failure may have come after the transaction had already ended, hence the check.
        if (transaction.InTransaction())
            transaction.Rollback();
        if (!error.IsLockConflict())
            throw;
        if (TacLogger* logger = database.Logger() ? database.Logger() : DefaultLogger())
            logger->Writeln(
                QStringLiteral("%1 se neuložil, data právě zamyká jiný uživatel: %2").arg(what, error.Text()),
                lfTimeStamp);
        return false;
    } catch (...) {
        if (transaction.InTransaction())
            transaction.Rollback();
        throw;
    }
}
