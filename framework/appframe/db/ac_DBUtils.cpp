/*
 * Provides the database chores above the engine library: messages for engine errors, maintenance
 * through the server's services, and helpers for users, ids, defaults and SQL text.
 * TranslateDatabaseError picks the text for an error, and HandleDatabaseError shows it and ends
 * the application when the connection is lost. Backup, restore and changes of the database state
 * go through RunResponsively, which works on another thread while the caller's event loop runs.
 * The global AppCentre supplies message texts and the two databases asked for table descriptions,
 * and much of the code copes with its being null.
 */
#include "ac_DBUtils.h"

#include "ac_DBComponents.h"
#include "ac_ErrorDisplay.h"
#include "ac_SelectProc.h"
#include "appframe/appframeStrings.h"
#include "appframe/centre/ac_AppCentre.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/runtime/ac_Utils.h"

#include "data/DataSet.h"
#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Services.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>

namespace fb = kis::fb;
using kis::Variant;

using appframeStrings::Text;

namespace {

constexpr char CR = '\r';

// An empty result means there is no text to show; the translation below tests for it before
// choosing a fallback.
QString Message(const QString& key)
{
    return AppCentre ? AppCentre->GetMessage(key) : QString();
}

fb::Services ServicesFor(const QString& server, const QString& user, const QString& password, int port)
{
    return fb::Services({server, port, user, password});
}

QString TableDescription(const QString& table)
{
    if (!AppCentre)
        return {};
    // The base database is asked before the settings database, and the first description that is
    // not empty wins.
    for (TacDatabase* database : {AppCentre->BaseDatabase(), AppCentre->SettingsDatabase()}) {
        if (!database || !database->Connected())
            continue;
        const QString description = database->Routines().GetTableDescription(table);
        if (!description.isEmpty())
            return description;
    }
    return {};
}

// A string argument of the status vector that follows the given code.
QString ArgumentAfter(const fb::Error& error, int index)
{
    return error.Arguments().value(index);
}

// The object a permission error names: the last string argument ("UPDATE", "TABLE", "T").
QString DeniedObject(const fb::Error& error)
{
    return error.Arguments().isEmpty() ? QString() : error.Arguments().last();
}

bool IsOpenHere(const QString& server, const QString& databaseFile)
{
    if (!AppCentre)
        return false;
    // Without a server the path is local and is made absolute, so that a relative and a full
    // spelling compare equal. With a server it belongs to that machine's file system and stays as
    // given.
    const QString target =
        server.trimmed().isEmpty() ? QFileInfo(databaseFile).absoluteFilePath() : databaseFile;
    for (TacDatabase* database : {AppCentre->BaseDatabase(), AppCentre->SettingsDatabase()}) {
        if (!database || !database->Connected())
            continue;
        const QString open = database->DatabaseName();
        // A colon parts the host from the path, except as the second character, where it follows a
        // drive letter: "C:/data/a.fdb" is embedded, "srv:C:/data/a.fdb" is on a server.
        const bool embedded = !open.contains(u':') || (open.size() > 1 && open[1] == u':');
        if (embedded && server.trimmed().isEmpty() && QFileInfo(open).absoluteFilePath() == target)
            return true;
        // Only the path after the host is compared, without regard to case. The same path open on
        // a differently named server counts as open here too.
        if (!embedded && open.endsWith(u':' + databaseFile, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// A file the embedded engine wrote for this program is its owner's; a server's files are the server's.
void OwnersAlone(const QString& server, const QString& file)
{
    if (server.trimmed().isEmpty())
        RestrictFileAccess(file);
}

} // namespace

// Runs the work on a thread of its own and returns when it is done; an exception is carried over
// and thrown again on the calling thread. Timers and queued signals still run on the caller's
// thread meanwhile, so code reached from them can run in the middle of the caller. The work itself
// must not touch widgets.
void RunResponsively(const std::function<void()>& work)
{
    // Without an application object there is no event loop to keep going, so the work runs
    // directly.
    if (!QCoreApplication::instance()) {
        work();
        return;
    }
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // Connected before the start, so that work which ends at once still ends the loop.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The thread must have ended before its object is destroyed and before failure is read; the
    // wait ensures both.
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
}

// The name is upper-cased and a known last letter after an underscore is split off: "glo_firmy_u"
// gives GLO_FIRMY with etUpdate. Other names, such as "REFRESH" or "LIST_X", are returned whole
// with etUnknown.
TIBEventRecord GetIBEventRecord(const QString& eventName)
{
    const QString name = eventName.toUpper();
    TIBEventRecord record{name, TIBEventType::etUnknown};
    if (name.size() >= 2 && name[name.size() - 2] == u'_') {
        const QChar kind = name.back();
        const TIBEventType type = kind == u'I'   ? TIBEventType::etInsert
                                  : kind == u'U' ? TIBEventType::etUpdate
                                  : kind == u'D' ? TIBEventType::etDelete
                                                 : TIBEventType::etUnknown;
        if (type != TIBEventType::etUnknown)
            record = {name.left(name.size() - 2), type};
    }
    return record;
}

// True means that the transaction has a connected database, not that it has been started;
// FindMaxInt and SetRecordsSelection ask InTransaction for that. Unless quiet, the reason for a
// false result is shown to the user.
bool IsTransactionActive(QObject* sender, const fb::Transaction* transaction, const QString& message,
                         bool quiet)
{
    if (transaction && transaction->Database() && transaction->Database()->IsConnected())
        return true;
    if (!quiet) {
        const EacException error(Text(transaction ? appframeStrings::EDatabaseNotConnected
                                                  : appframeStrings::ETransactionNotAssigned),
                                 sender);
        acShowDatabaseException(error, message, sender);
    }
    return false;
}

bool IsConnectionActive(fb::Attachment* database)
{
    if (!database || !database->IsConnected())
        return false;
    // IsConnected may still say yes after the server has gone, so a real request is made and any
    // exception from it counts as no connection.
    try {
        database->AttachedUsers();
        return true;
    } catch (...) {
        return false;
    }
}

bool IsConnectionLost(const std::exception& exception)
{
    const auto* error = dynamic_cast<const fb::Error*>(&exception);
    return error && (error->HasCode(335544721) || error->HasCode(335544741) || error->HasCode(335544726) ||
                     error->HasCode(335544727));
}

// The first matching test decides, so the order matters for an error that carries several codes.
// An empty optional leaves the error to the caller. The terminate flag is cleared at the start and
// set only for a lost connection, whose message is also built without the caller's text.
std::optional<QString> TranslateDatabaseError(const std::exception& exception, const QString& text,
                                              bool* terminate)
{
    if (terminate)
        *terminate = false;
    const auto* error = dynamic_cast<const fb::Error*>(&exception);
    if (!error || !error->IsEngineError())
        return std::nullopt;
    const QString blankLine = QString(CR) + CR;
    if (error->IsLockConflict())
        return text + CR + Message(QStringLiteral("messages.errors.record_is_modified"));
    if (error->HasCode(fb::gds::NoPermission))
        return text + blankLine + Text(appframeStrings::EDBUserHasntPrivileg).arg(DeniedObject(*error));
    if (error->HasCode(fb::gds::ForeignKey)) {
        // The name shown is the first found of three: the text kept for the constraint, the
        // description of the table, the bare table name.
        const QString constraint = ArgumentAfter(*error, 0);
        const QString table = ArgumentAfter(*error, 1);
        QString name = AppCentre ? Message(QStringLiteral("messages.constrains.") + constraint) : QString();
        if (name.isEmpty())
            name = TableDescription(table);
        if (name.isEmpty())
            name = table;
        return text + blankLine + Text(appframeStrings::EDBForeignKey).arg(name);
    }
    if (error->HasCode(335544472)) // login failed
        return Message(QStringLiteral("messages.errors.cannot_login"));
    if (error->HasCode(fb::gds::Except))
        return error->ExceptionMessage();
    // Both a general and a specific code are required, because the general one alone does not say
    // that an object is unknown.
    if (error->HasCode(fb::gds::DsqlError) &&
        (error->HasCode(fb::gds::TableUnknown) || error->HasCode(335544581) /* procedure unknown */))
        return text + blankLine +
               Message(QStringLiteral("messages.errors.database_object_not_found"))
                   .arg(error->Arguments().value(0));
    if (error->HasCode(fb::gds::UniqueKey)) {
        const QString constraint = ArgumentAfter(*error, 0);
        const QString message = Message(QStringLiteral("messages.constrains.") + constraint);
        // A text for the constraint describes the fields and is preferred; without it the message
        // falls back to the table.
        if (!message.isEmpty())
            return text + blankLine + Text(appframeStrings::EDBFieldUniqueKey).arg(message);
        // Quotes are taken off for the lookup and put back for display, with inner ones doubled: a
        // description Firma "A" is shown as "Firma ""A""".
        const QString table = ArgumentAfter(*error, 1).remove(u'"').remove(u'\'').trimmed();
        QString described = TableDescription(table);
        if (described.isEmpty())
            described = table;
        return text + blankLine +
               Text(appframeStrings::EDBUniqueKey)
                   .arg(u'"' + described.replace(u'"', QStringLiteral("\"\"")) + u'"');
    }
    // Without the message texts (no application centre) these stay with the caller.
    const auto withText = [&](const QString& message) -> std::optional<QString> {
        if (message.isEmpty())
            return std::nullopt;
        return text + blankLine + message;
    };
    // The column is the part after the last dot without its quotes, so the example below yields
    // NAZEV.
    if (error->HasCode(fb::gds::NotNull)) {
        // "validation error for column "GLO_FIRMY"."NAZEV", value "*** null ***"".
        const QString column = ArgumentAfter(*error, 0).section(u'.', -1).remove(u'"');
        // The value arrives as text, so a missing one is recognised by the word "null" in it;
        // other values get the message for an invalid value.
        const bool missing = ArgumentAfter(*error, 1).contains(QLatin1String("null"), Qt::CaseInsensitive);
        return withText(Message(missing ? QStringLiteral("messages.errors.field_value_is_empty")
                                        : QStringLiteral("messages.errors.field_value_invalid"))
                            .arg(column));
    }
    // The truncation code comes along with the arithmetic one, so it is tested inside this branch
    // to tell a text that is too long from a number out of range.
    if (error->HasCode(fb::gds::Arith))
        return withText(Message(error->HasCode(fb::gds::StringTruncation)
                                    ? QStringLiteral("messages.errors.value_too_long")
                                    : QStringLiteral("messages.errors.value_out_of_range")));
    // A text kept for this constraint wins; otherwise the general message names the constraint.
    if (error->HasCode(fb::gds::CheckConstraint)) {
        const QString constraint = ArgumentAfter(*error, 0);
        const QString message = Message(QStringLiteral("messages.constrains.") + constraint);
        return withText(message.isEmpty()
                            ? Message(QStringLiteral("messages.errors.check_constraint")).arg(constraint)
                            : message);
    }
    if (IsConnectionLost(exception)) {
        if (terminate)
            *terminate = true;
        return Message(QStringLiteral("messages.errors.network_error")) + blankLine +
               Message(QStringLiteral("messages.captions.application_close"));
    }
    return std::nullopt;
}

// False means that nothing was shown and the caller still has to deal with the error. True means
// it was shown, or passed over because the application is already ending.
bool HandleDatabaseError(const std::exception& error, const QString& text)
{
    bool terminate = false;
    const std::optional<QString> message = TranslateDatabaseError(error, text, &terminate);
    if (!message)
        return false;
    // The user was told when the connection went; the errors of what still runs meanwhile are not
    // told again.
    if (terminate && AppCentre && AppCentre->Terminated())
        return true;
    // The box comes before Terminate, so the user learns the reason before the application is told
    // to end.
    acShowDatabaseErrorBox(*message);
    if (terminate && AppCentre)
        AppCentre->Terminate();
    return true;
}

bool BackupDatabase(const QString& server, const QString& user, const QString& password,
                    const QString& databaseFile, const QString& backupFile, int port)
{
    try {
        RunResponsively([&] { ServicesFor(server, user, password, port).Backup(databaseFile, backupFile); });
        // Reached only when the backup has succeeded, since a failure on the worker thread is
        // thrown again by the call above.
        OwnersAlone(server, backupFile);
        return true;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, {});
        return false;
    }
}

bool RestoreDatabase(const QString& server, const QString& user, const QString& password,
                     const QString& databaseFile, const QString& backupFile, int port)
{
    try {
        // Refused before the service is called, as the file would be replaced under the program's
        // own connection. Thrown inside the try, the refusal is shown like other failures and the
        // result is false.
        if (IsOpenHere(server, databaseFile))
            throw EDatabaseError(
                QStringLiteral("Databázi \"%1\" nelze obnovit ze zálohy, je právě připojena.")
                    .arg(databaseFile));
        RunResponsively([&] {
            ServicesFor(server, user, password, port).Restore(backupFile, databaseFile, true, {}, 16384);
        });
        OwnersAlone(server, databaseFile);
        return true;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, {});
        return false;
    }
}

namespace {

// Shared by shutting down and bringing online. With raise the caller gets the original exception,
// its type kept by the bare throw; without it the failure goes to the default log, if there is
// one, and the result is false.
bool ChangeDatabaseState(const std::function<void()>& command, bool raise)
{
    try {
        RunResponsively(command);
        return true;
    } catch (const std::exception& error) {
        if (raise)
            throw;
        if (TacLogger* logger = DefaultLogger())
            logger->Writeln(QString::fromUtf8(error.what()), lfTimeStamp);
        return false;
    }
}

} // namespace

bool ShutDownDatabase(const QString& server, const QString& user, const QString& password,
                      const QString& databaseFile, int port, bool raise)
{
    const fb::Services services = ServicesFor(server, user, password, port);
    // The lambda refers to local variables, which is sound because RunResponsively does not return
    // before the work has ended.
    return ChangeDatabaseState(
        [&] {
            // Maintenance: the system administrator keeps access for backup, restore and scripts.
            services.Shutdown(databaseFile, fb::Services::ShutdownMethod::Forced, 1,
                              fb::Services::ShutdownMode::Multi);
        },
        raise);
}

bool BringDatabaseOnline(const QString& server, const QString& user, const QString& password,
                         const QString& databaseFile, int port, bool raise)
{
    const fb::Services services = ServicesFor(server, user, password, port);
    return ChangeDatabaseState([&] { services.BringOnline(databaseFile); }, raise);
}

int DatabaseShutdownMode(fb::Attachment& database)
{
    // A transaction of its own, because Firebird's monitoring tables keep showing the state of
    // their first reading within a transaction; a caller's older one could give a stale mode.
    fb::Transaction transaction(database, {QStringLiteral("read"), QStringLiteral("read_committed")});
    transaction.Start();
    fb::Statement mode(database, transaction, QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"));
    mode.Execute();
    // 0 is also the mode of a database that is online, so a missing row reads as online.
    const int result = mode.Fetch() ? mode.Value(0).AsInt() : 0;
    mode.Close();
    transaction.Commit();
    return result;
}

// The result tells whether the arguments were usable, not whether there is a connection: a
// disconnected database gives true and an empty list.
bool FillDatabaseUsers(fb::Attachment* database, QStringList* users)
{
    if (!database || !users)
        return false;
    users->clear();
    if (database->IsConnected())
        *users = database->AttachedUsers();
    return true;
}

// -1 stands for a null database; a disconnected one gives 0, the same as no users.
int CheckDatabaseUsers(fb::Attachment* database)
{
    QStringList users;
    if (!FillDatabaseUsers(database, &users))
        return -1;
    return static_cast<int>(users.size());
}

qint64 FindMaxInt(const QString& column, const QString& table, TacTransaction* transaction)
{
    if (!IsTransactionActive(nullptr, transaction, {}, false))
        return 0;
    // A transaction already running is joined and left running, also on failure. Only one started
    // here is committed or rolled back here.
    const bool started = !transaction->InTransaction();
    try {
        if (started)
            transaction->StartTransaction();
        // The transaction must be running by now: ParamByName prepares the procedure, and without
        // a running transaction Prepare would start and commit one, after which ExecProc would
        // throw.
        TacStoredProc proc(AppCentre);
        proc.SetTransaction(transaction);
        proc.SetStoredProcName(QStringLiteral("P_SYS$FIND_MAX_INT_VALUE"));
        proc.ParamByName(QStringLiteral("ACOLUMN")).SetValue(column);
        proc.ParamByName(QStringLiteral("ATABLENAME")).SetValue(table);
        proc.ExecProc();
        // Taken out before the commit. A null result, as an empty table may give, becomes 0 below.
        const Variant value = proc.ParamByName(QStringLiteral("INTVALUE")).Value();
        if (started)
            transaction->Commit();
        return value.IsEmptyOrNull() ? 0 : value.AsInt64();
    } catch (const std::exception& error) {
        if (started && transaction->InTransaction())
            transaction->Rollback();
        if (TacLogger* logger = DefaultLogger())
            logger->Writeln(QString::fromUtf8(error.what()));
        throw EDatabaseError(QStringLiteral("Nepodařilo se zjistit nejvyšší hodnotu pole %1 tabulky %2:\n%3")
                                 .arg(column, table, QString::fromUtf8(error.what())));
    }
}

// Fills a field only while the target is being edited or inserted and the field is still null, so
// a value already entered is not overwritten. If the key is not found in the lookup, the field
// stays null.
void TrySetDefaultValue(kis::data::DataSet* lookup, kis::data::DataSet* target, const QString& keyField,
                        const QString& keyValue, const QString& lookupField, const QString& targetField)
{
    try {
        if (!target || !lookup || !target->Active() || !lookup->Active())
            return;
        if (target->State() != kis::data::DataSetState::Edit &&
            target->State() != kis::data::DataSetState::Insert)
            return;
        kis::data::Field* field = target->FindField(targetField);
        if (!field || !field->IsNull() || !lookup->FindField(keyField))
            return;
        if (lookup->Locate(keyField, keyValue, kis::data::LocateOption::CaseInsensitive))
            field->SetValue(lookup->FieldByName(lookupField).Value());
    } catch (...) {
        // A default that cannot be set is no error.
    }
}

// Hands a list of ids to the database as one blob and returns the id the procedure gives to the
// selection, or -1 if there is none. Unlike FindMaxInt it starts no transaction: the caller's must
// be running, otherwise the result is -1 without a message.
int SetRecordsSelection(TacTransaction* transaction, const Variant& ids)
{
    if (!IsTransactionActive(AppCentre, transaction, {}, true) || !transaction->InTransaction() ||
        !ids.IsArray())
        return -1;
    QByteArray blob;
    for (const Variant& id : ids.AsArray()) {
        // Four bytes for each id, lowest first, whatever the byte order of the machine: 258
        // becomes 02 01 00 00 and -1 becomes FF FF FF FF. The unsigned cast keeps the shift of
        // negative ids well defined.
        const auto value = static_cast<qint32>(id.AsInt());
        for (int shift = 0; shift < 32; shift += 8)
            blob.append(static_cast<char>((static_cast<quint32>(value) >> shift) & 0xFF));
    }
    TacSelectProc selection(AppCentre);
    selection.SetTransaction(transaction);
    selection.SetDatabase(transaction->DefaultDatabase());
    selection.SetProcName(QStringLiteral("P_SYS$SELECTIONS_I"));
    selection.ParamByName(QStringLiteral("ASELECTION_ARRAY")).SetValue(blob);
    selection.Open();
    // Stays -1 when the field is absent or null; the number is read before Close.
    int result = -1;
    if (const kis::data::Field* field = selection.FindField(QStringLiteral("ID_SELECTION"));
        field && !field->IsNull())
        result = field->AsInteger();
    selection.Close();
    return result;
}

int SetRecordsSelection(TacTransaction* transaction, const QStringList* ids)
{
    if (!ids)
        return -1;
    std::vector<Variant> values;
    for (const QString& id : *ids)
        values.emplace_back(id);
    return SetRecordsSelection(transaction, Variant(values));
}

// Semicolons count as commas and empty parts are dropped: "1; 2,,3" gives the ids 1, 2 and 3.
int SetRecordsSelection(TacTransaction* transaction, const QString& ids)
{
    QStringList list;
    for (const QString& part : QString(ids).replace(u';', u',').split(u',', Qt::SkipEmptyParts))
        list << part.trimmed();
    return SetRecordsSelection(transaction, &list);
}

// Builds a condition for whole numbers. Without values or a field name the result is an empty
// string and not a condition that matches nothing, so the caller must handle that case. The field
// name and alias go into the text as they are.
QString GenerateSQLWhereIn(const QStringList& values, const QString& fieldName, const QString& tableAlias)
{
    constexpr qsizetype Chunk = 1499;
    if (fieldName.isEmpty() || values.isEmpty())
        return {};
    QStringList numbers;
    for (const QString& value : values) {
        bool ok = false;
        // The SQL gets the number written anew and not the text passed in: " 007 " becomes 7, and
        // text that is not a whole number throws.
        const qlonglong number = value.trimmed().toLongLong(&ok);
        if (!ok)
            throw EDatabaseError(QStringLiteral("Hodnota \"%1\" není celé číslo.").arg(value));
        numbers << QString::number(number);
    }
    const QString column = tableAlias.isEmpty() ? fieldName : tableAlias + u'.' + fieldName;
    QString text;
    // Long lists are split to keep each IN list short: 3000 values make three conditions of 1499,
    // 1499 and 2 values, joined by "or".
    for (qsizetype first = 0; first < numbers.size(); first += Chunk) {
        const QString condition =
            QStringLiteral("(%1 in (%2))").arg(column, numbers.mid(first, Chunk).join(u','));
        text = text.isEmpty() ? condition : text + QStringLiteral(" or ") + condition;
    }
    // The outer parentheses hold the "or" parts together when the caller adds the text to other
    // conditions with "and".
    return u'(' + text + u')';
}
