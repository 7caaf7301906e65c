#pragma once

#include "core/Variant.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

class QObject;
class TacTransaction;

namespace kis::data {
class DataSet;
}
namespace kis::fb {
class Attachment;
class Transaction;
} // namespace kis::fb

enum class TIBEventType
{
    etUnknown,
    etInsert,
    etUpdate,
    etDelete
};

struct TIBEventRecord
{
    QString TableName;
    TIBEventType EventType = TIBEventType::etUnknown;
};

// "TEL_HOVORY_I" -> table TEL_HOVORY, insert; a name without _I, _U or _D -> unknown.
TIBEventRecord GetIBEventRecord(const QString& eventName);

// Runs the work on a worker thread and waits for it with the windows repainting and no user input
// taken meanwhile; the work's exception passes on. Without an application the work runs here.
void RunResponsively(const std::function<void()>& work);

// True when the transaction exists and its database is connected; otherwise False and, unless
// quiet, the exception dialog with the message.
bool IsTransactionActive(QObject* sender, const kis::fb::Transaction* transaction, const QString& message,
                         bool quiet);
// True when the connection answers.
bool IsConnectionActive(kis::fb::Attachment* database);

// True for an error of a connection the server or the network has lost.
bool IsConnectionLost(const std::exception& error);
// The user text for a database error the system knows, or none (then the caller shows the
// error itself). `terminate` turns true for a lost connection, after which the application ends.
std::optional<QString> TranslateDatabaseError(const std::exception& error, const QString& text,
                                              bool* terminate = nullptr);
// Shows the translated text in an error box and returns True; False for an error it does not
// know. A lost connection ends the application after the message.
bool HandleDatabaseError(const std::exception& error, const QString& text);

// Services on a database file, as the system administrator; each waits for its end on a worker
// thread while the windows stay responsive. Failures are shown and answered with False. A backup or
// database the embedded engine writes is readable by its owner only.
bool BackupDatabase(const QString& server, const QString& user, const QString& password,
                    const QString& databaseFile, const QString& backupFile, int port);
// Never replaces a database that this program has open.
bool RestoreDatabase(const QString& server, const QString& user, const QString& password,
                     const QString& databaseFile, const QString& backupFile, int port);
// Forced shutdown into maintenance after one second (only the owner and the system administrator
// may attach); a failure gives False, or passes on with `raise`.
bool ShutDownDatabase(const QString& server, const QString& user, const QString& password,
                      const QString& databaseFile, int port, bool raise);
bool BringDatabaseOnline(const QString& server, const QString& user, const QString& password,
                         const QString& databaseFile, int port, bool raise);

// The shutdown mode of an attached database: 0 online, otherwise shut down (1 maintenance, in which
// the owner and the system administrator still attach, 2 full, 3 single attachment).
int DatabaseShutdownMode(kis::fb::Attachment& database);

bool FillDatabaseUsers(kis::fb::Attachment* database, QStringList* users);
int CheckDatabaseUsers(kis::fb::Attachment* database);

// The greatest integer value of the column, through P_SYS$FIND_MAX_INT_VALUE; 0 when the
// transaction is not usable. A failure of the database raises EDatabaseError.
qint64 FindMaxInt(const QString& column, const QString& table, TacTransaction* transaction);

// While the target edits and its field is null: the lookup's value for the key.
void TrySetDefaultValue(kis::data::DataSet* lookup, kis::data::DataSet* target, const QString& keyField,
                        const QString& keyValue, const QString& lookupField, const QString& targetField);

// Stores the IDs as a server-side selection; its ID, or -1.
int SetRecordsSelection(TacTransaction* transaction, const kis::Variant& ids);
int SetRecordsSelection(TacTransaction* transaction, const QStringList* ids);
int SetRecordsSelection(TacTransaction* transaction, const QString& ids);

// "((ID in (1,2,3)))" in chunks of at most 1,499 values joined by " or "; empty for no values or
// no field. Every value must be an integer (EDatabaseError otherwise).
QString GenerateSQLWhereIn(const QStringList& values, const QString& fieldName, const QString& tableAlias);
