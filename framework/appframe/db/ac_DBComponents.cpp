/*
 * Keeps a database connection together with the transactions bound to it, writes their steps to
 * the log, and answers questions about the catalogue. TacDatabase owns the catalogue routines and
 * the table cache. A TacTransaction registers with its default database, and disconnecting
 * switches the cache off, rolls back what is still active and then detaches. The log lines pass
 * through WriteDBLog, which builds a line only when it will be written and swallows errors. The
 * catalogue routines share one query in a transaction of their own, so each read has to close that
 * query before the next begins.
 */
#include "ac_DBComponents.h"

#include "ac_DBEvents.h"

#include "fb/SqlText.h"

#include "ac_DBCache.h"
#include "ac_ErrorDisplay.h"
#include "ac_Query.h"
#include "appframe/runtime/ac_Logger.h"

#include "data/DataError.h"
#include "fb/Error.h"

#include <QRegularExpression>

using kis::Variant;
namespace fb = kis::fb;
namespace data = kis::data;

namespace {

// Matches the word anywhere in the name and in any letter case, so "new_password_2" counts as
// secret too.
bool IsSecretName(const QString& name)
{
    return name.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String("HESLO"), Qt::CaseInsensitive);
}

QString ValueText(const Variant& value, bool blob, qsizetype blobSize)
{
    // Null is tested before the blob case, so a null blob reads NULL and not BLOB(0).
    if (value.IsEmptyOrNull())
        return QStringLiteral("NULL");
    if (blob)
        return QStringLiteral("BLOB(%1)").arg(blobSize);
    try {
        return value.AsString();
    } catch (...) {
        // A value that cannot be turned into text leaves an empty place in the line instead of
        // losing the whole line.
        return {};
    }
}

// One step of the expansion: the references of `name` in `result` become its value text. A
// reference is the whole name: ":ID" is no part of ":ID_TELEFONU".
void ExpandParameter(QString& result, const QString& name, const QString& valueText, bool quoted)
{
    // Line breaks become spaces first, so that the pairs of spaces they create are folded by the
    // next step. This runs once per parameter; a statement without parameters keeps its line
    // breaks.
    result.replace(QLatin1String("\r\n"), QLatin1String(" "));
    result.replace(QLatin1String("  "), QLatin1String(" "));
    const QString escaped = QRegularExpression::escape(name);
    const QRegularExpression reference(quoted ? QStringLiteral(":\"%1\"").arg(escaped)
                                              : QStringLiteral(":%1(?![A-Za-z0-9_$])").arg(escaped),
                                       QRegularExpression::CaseInsensitiveOption);
    // The first reference decides the form used for all of them. With the value 5, "WHERE ID =
    // :ID" becomes "WHERE ID = 5", while "VALUES (:ID)" becomes "VALUES (ID=5)", so that the bare
    // value still shows which parameter it belongs to. Spaces before the reference are skipped,
    // and ">=" counts as an equals sign because only its last character is looked at.
    const QRegularExpressionMatch first = reference.match(result);
    bool afterEquals = false;
    if (first.hasMatch()) {
        qsizetype i = first.capturedStart() - 1;
        while (i >= 0 && result[i] == u' ')
            --i;
        afterEquals = i >= 0 && result[i] == u'=';
    }
    // Spliced by hand: a value's backslashes are no back references.
    const QString replacement = afterEquals ? valueText : name + u'=' + valueText;
    // The new text grows in a separate string because the match offsets refer to `result`, which
    // must stay unchanged until the loop ends. `done` is the end of the last reference handled;
    // the text between it and the next match is copied as it stands.
    QString expanded;
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = reference.globalMatch(result); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        expanded += QStringView(result).mid(done, match.capturedStart() - done);
        expanded += replacement;
        done = match.capturedEnd();
    }
    expanded += QStringView(result).mid(done);
    result = expanded;
}

// Size in bytes, not characters: text is measured in UTF-8, so "č" counts as 2. Other value types
// give 0.
qsizetype BlobSize(const Variant& value)
{
    switch (value.Type()) {
    case kis::VariantType::Bytes:
        return value.AsBytes().size();
    case kis::VariantType::Text:
        return value.AsString().toUtf8().size();
    default:
        return 0;
    }
}

void ShowDatabaseRoutineError(const QString& text, const std::exception& error)
{
    acShowDatabaseException(error, text);
}

} // namespace

QString RemoveQuotes(const QString& text)
{
    return QString(text).remove(u'"');
}

QString RemoveBlanks(const QString& text)
{
    return QString(text).remove(u' ');
}

// Expands one parameter after another, each working on the result of the one before. The secret
// test comes ahead of the blob test, so a secret blob shows neither its content nor its size; a
// null secret still reads NULL. Double quotes are stripped from the whole text at the end, values
// included, so the result is meant for reading and not for running.
QString GetExpandedSQL(const QString& statement, const data::ParamList& params, bool quotedNames)
{
    QString result = statement;
    for (const auto& param : params) {
        const bool blob =
            param->DataType() == data::FieldType::Blob || param->DataType() == data::FieldType::Memo;
        const QString text = IsSecretName(param->Name()) && !param->IsNull()
                                 ? QStringLiteral("***")
                                 : ValueText(param->Value(), blob, param->Size());
        ExpandParameter(result, param->Name(), text, quotedNames);
    }
    return RemoveQuotes(result);
}

QString GetExpandedSQL(const QString& statement, const fb::Statement& prepared, bool quotedNames)
{
    QString result = statement;
    for (int i = 0; i < prepared.ParamCount(); ++i) {
        const QString& name = prepared.ParamNames()[i];
        const Variant& value = prepared.Param(i);
        const bool blob = prepared.ParamInfo(i).SqlType == fb::sqltype::Blob;
        // A parameter the statement never received gives the empty text.
        const QString text = value.IsEmpty() ? QString()
                             : IsSecretName(name) && !value.IsEmptyOrNull()
                                 ? QStringLiteral("***")
                                 : ValueText(value, blob, BlobSize(value));
        ExpandParameter(result, name, text, quotedNames);
    }
    return RemoveQuotes(result);
}

// The line comes as a function so that expanding a statement costs nothing while logging is off or
// silenced. It is called inside the try block, so an error while building the text is swallowed
// just like one while writing it.
void WriteDBLog(TacLogger* logger, bool dbCommandsGroup, const std::function<QString()>& line)
{
    if (!logger || !logger->Options().DBLogs() || TacDBLogSilence::Active())
        return;
    try {
        // Held in an optional declared outside the condition, so that the group stays open until
        // the line has been written.
        std::optional<TacLoggerGroupScope> group;
        if (dbCommandsGroup)
            group.emplace(TacLoggerGroup::DBCommands);
        logger->Writeln(line(), lfTimeStamp);
    } catch (...) {
        // Logging never stops a database operation.
    }
}

// --- TacTransaction ---

TacTransaction::TacTransaction(QObject* owner) : QObject(owner)
{
    m_logger = FindLogger(owner);
    // With nowait a lock conflict fails at once instead of waiting. With read_committed and
    // rec_version a read takes the latest committed version of a record even when another
    // transaction has a newer one pending.
    SetParams({QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
               QStringLiteral("read_committed"), QStringLiteral("rec_version")});
}

TacTransaction::~TacTransaction()
{
    if (m_defaultDatabase)
        m_defaultDatabase->UnregisterTransaction(this);
}

// Moves the registration along with the binding: the old database must forget this transaction, or
// it would roll it back on its own disconnect. Null unbinds without registering anywhere.
void TacTransaction::SetDefaultDatabase(TacDatabase* database)
{
    if (database == m_defaultDatabase)
        return;
    if (m_defaultDatabase)
        m_defaultDatabase->UnregisterTransaction(this);
    SetDatabase(database);
    m_defaultDatabase = database;
    if (database)
        database->RegisterTransaction(this);
}

// Does nothing when the state already matches. Switching off discards the work, so changes that
// should last need Commit beforehand.
void TacTransaction::SetActive(bool active)
{
    if (active && !IsActive())
        StartTransaction();
    else if (!active && IsActive())
        Rollback();
}

// Called before the step itself, so a step that then fails has still left its line.
void TacTransaction::Log(const char* step)
{
    WriteDBLog(m_logger, true, [&] { return GetComponentName(this) + u'.' + QLatin1String(step); });
}

void TacTransaction::Commit()
{
    Log("Commit");
    // The base class must be named here and in the steps below; a bare Commit() would call this
    // method again without end.
    fb::Transaction::Commit();
}

void TacTransaction::CommitRetaining()
{
    Log("CommitRetaining");
    fb::Transaction::CommitRetaining();
}

void TacTransaction::Rollback()
{
    Log("RollBack");
    fb::Transaction::Rollback();
}

void TacTransaction::RollbackRetaining()
{
    Log("RollbackRetaining");
    fb::Transaction::RollbackRetaining();
}

void TacTransaction::StartTransaction()
{
    Log("StartTransaction");
    fb::Transaction::Start();
}

// --- TacDatabase ---

TacDatabase::TacDatabase(QObject* owner)
    : QObject(owner), m_internalTransaction(this, {QStringLiteral("read"), QStringLiteral("read_committed"),
                                                   QStringLiteral("rec_version"), QStringLiteral("nowait")})
{
    m_logger = FindLogger(owner);
    // The routines' constructor binds its transaction to this database and so calls
    // RegisterTransaction at once. It is therefore created in the body, when m_transactions
    // already exists.
    m_routines = std::make_unique<TacDBRoutines>(*this);
    m_cache = std::make_unique<TacDBCache>(*this);
}

TacDatabase::~TacDatabase()
{
    // Nothing may be thrown out of a destructor, so a failed disconnect is dropped here.
    try {
        Close();
    } catch (...) {
    }
    // Released by hand because the routines' transaction unregisters itself as it goes. Left to
    // the members' own order, m_transactions, declared after m_routines, would already be gone by
    // then.
    m_cache.reset();
    m_routines.reset();
}

// A line is left out when the word occurs anywhere in it, in its name or its value. "user_name=A",
// a password line and "sql_role_name=R" give " [user_name=A, sql_role_name=R]".
QString TacDatabase::ConnectParamsText(const QStringList& params)
{
    QString text = QStringLiteral(" [");
    for (qsizetype i = 0; i < params.size(); ++i) {
        if (params[i].contains(QLatin1String("Password"), Qt::CaseInsensitive))
            continue;
        text += params[i];
        if (i != params.size() - 1)
            text += QLatin1String(", ");
    }
    return text + u']';
}

void TacDatabase::SetConnected(bool connected)
{
    if (connected)
        Open();
    else
        Close();
}

void TacDatabase::Open()
{
    if (!IsConnected())
        DoConnect();
}

void TacDatabase::Close()
{
    if (IsConnected())
        DoDisconnect();
}

void TacDatabase::DoConnect()
{
    // Logged before attaching, so a failed attempt leaves a line as well.
    WriteDBLog(m_logger, true, [&] {
        return QStringLiteral("%1.Connect %2").arg(GetComponentName(this), ConnectParamsText(m_params));
    });
    fb::ConnectionParams params;
    params.Database = m_databaseName;
    params.User.clear();
    for (const QString& line : m_params) {
        // Splits at the first equals sign, so "sql_role_name=A=B" gives the role "A=B". The name
        // is trimmed and matched in any case, while the value is kept exactly, spaces included. A
        // line without the sign counts as a name with an empty value, and of repeated names the
        // last one wins.
        const qsizetype eq = line.indexOf(u'=');
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        if (key == QLatin1String("user_name"))
            params.User = value;
        else if (key == QLatin1String("password"))
            params.Password = value;
        else if (key == QLatin1String("sql_role_name"))
            params.Role = value;
    }
    Attach(params);
}

void TacDatabase::DoDisconnect()
{
    // Goes first, while the connection is still there.
    m_cache->SetActive(false);
    // Steps the connection takes on its own are not logged. A connection the server cut off fails
    // each step: every one is still taken, so that the database can connect again, and the first
    // failure is reported.
    std::exception_ptr failure;
    const auto step = [&failure](const auto& work) {
        try {
            work();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    };
    // Entries turn null when their transaction is destroyed, hence the check. Naming the base
    // class bypasses TacTransaction::Rollback and with it the log line.
    for (const auto& transaction : m_transactions)
        if (transaction && transaction->IsActive())
            step([&] { transaction->kis::fb::Transaction::Rollback(); });
    // This one is a plain base transaction that is not in the list, so it needs its own step
    // before the detach.
    if (m_internalTransaction.IsActive())
        step([&] { m_internalTransaction.Rollback(); });
    step([&] { Detach(); });
    // If a rollback fails and the detach fails after it, the caller gets the rollback's error. The
    // line below is then not written: it stands for a disconnect without errors.
    if (failure)
        std::rethrow_exception(failure);
    WriteDBLog(m_logger, false, [] { return QStringLiteral("Disconecting database"); });
}

// The list does not own its transactions, and a repeated call adds no second entry.
void TacDatabase::RegisterTransaction(TacTransaction* transaction)
{
    if (!m_transactions.contains(transaction))
        m_transactions.append(transaction);
}

void TacDatabase::UnregisterTransaction(TacTransaction* transaction)
{
    m_transactions.removeAll(transaction);
}

// --- TacDBRoutines ---

TacDBRoutines::TacDBRoutines(TacDatabase& database) : m_database(database)
{
    // Binding through SetDefaultDatabase also registers the transaction, so a disconnect rolls it
    // back with the others. The query is set up afterwards because it needs the finished
    // transaction.
    m_transaction = std::make_unique<TacTransaction>(&database);
    m_transaction->setObjectName(QStringLiteral("traDBRoutines"));
    m_transaction->SetDefaultDatabase(&database);
    m_query = std::make_unique<TacQuery>(&database);
    m_query->setObjectName(QStringLiteral("qDBRoutines"));
    m_query->SetDatabase(&database);
    m_query->SetTransaction(m_transaction.get());
}

TacDBRoutines::~TacDBRoutines()
{
    // The query works in the transaction, so it is released first.
    m_query.reset();
    m_transaction.reset();
}

qint64 TacDBRoutines::GetGenerator(const QString& generatorName, int increment)
{
    if (!m_database.Connected())
        return 0;
    const QString failure = QStringLiteral("Generator %1 not exists.").arg(generatorName);
    // The catalogue keeps a name given without quotes in upper case, as GEN_ID reads it.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    // "gen_orders" becomes "GEN_ORDERS", while a name with a space or another special character
    // keeps its case. The change matters twice: the catalogue is compared exactly, and the quoted
    // identifier in the second statement is case-sensitive.
    const QString given = generatorName.trimmed();
    const QString name = plainName.match(given).hasMatch() ? given.toUpper() : given;
    try {
        // The name enters the statement only after the catalogue knows it.
        m_query->SetSQL(
            QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :NAME"));
        m_query->ParamByName(QStringLiteral("NAME")).SetValue(name);
        m_query->Open();
        const bool exists = !m_query->IsEmpty();
        m_query->Close();
        if (!exists)
            throw EDBGeneratorNotExists(failure);
        // RDB$DATABASE holds a single row, so GEN_ID is evaluated once. At 10 with an increment of
        // 1 the result is 11; an increment of 0 reads the value without moving it. Generators
        // stand outside transaction control, so a rollback does not give the number back.
        m_query->SetSQL(QStringLiteral("SELECT GEN_ID(%1,%2) FROM RDB$DATABASE")
                            .arg(kis::fb::QuoteIdentifier(name))
                            .arg(increment));
        m_query->Open();
        if (m_query->IsEmpty())
            throw EDBGeneratorNotExists(failure);
        const qint64 value = m_query->Fields(0).AsLargeInt();
        m_query->Close();
        return value;
    } catch (const EDBGeneratorNotExists&) {
        m_query->Close();
        throw;
    } catch (...) {
        // The shared query must be closed on this path too, so that the next routine can use it.
        m_query->Close();
        throw EDBGeneratorNotExists(failure);
    }
}

// Both sides are compared in upper case, so a table created with a quoted mixed-case name is found
// as well. Views count too, since RDB$RELATIONS lists them. After a failed read the error is shown
// and the answer is false, so false does not prove that the table is absent.
bool TacDBRoutines::TableExists(const QString& tableName)
{
    if (!m_database.Connected())
        return false;
    try {
        m_query->SetSQL(QStringLiteral(
            "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE UPPER(RDB$RELATION_NAME)=:TABLE_NAME"));
        m_query->ParamByName(QStringLiteral("TABLE_NAME")).SetValue(tableName.toUpper());
        m_query->Open();
        const bool exists = !m_query->IsEmpty();
        m_query->Close();
        return exists;
    } catch (const std::exception& error) {
        m_query->Close();
        ShowDatabaseRoutineError(
            QStringLiteral("Nepodařilo se ověřit existenci tabulky \"%1\"!").arg(tableName), error);
        return false;
    }
}

QString TacDBRoutines::ProcedureName(const QString& procedureName)
{
    if (!m_database.Connected())
        return {};
    try {
        // The catalogue pads names with blanks, hence TRIM. Procedures inside packages are
        // excluded, so one of the same name there is not mistaken for a standalone procedure.
        m_query->SetSQL(QStringLiteral("SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES "
                                       "WHERE RDB$PROCEDURE_NAME = :NAME AND RDB$PACKAGE_NAME IS NULL"));
        m_query->ParamByName(QStringLiteral("NAME")).SetValue(procedureName.trimmed().toUpper());
        m_query->Open();
        const QString name = m_query->IsEmpty() ? QString() : m_query->Fields(0).AsString();
        m_query->Close();
        return name;
    } catch (const std::exception& error) {
        m_query->Close();
        ShowDatabaseRoutineError(
            QStringLiteral("Nepodařilo se ověřit existenci procedury \"%1\"!").arg(procedureName), error);
        return {};
    }
}

// Looks in SYS$TABLES_DESCRIPTIONS first and in TABLES_DESCRIPTIONS only when that is missing. The
// TableExists calls use the same query object, so they must all be finished before this method
// sets its own statement. An empty result can mean no connection, no such table, no description or
// a failed read.
QString TacDBRoutines::GetTableDescription(const QString& tableName)
{
    if (!m_database.Connected() || !TableExists(tableName))
        return {};
    QString descriptions;
    if (TableExists(QStringLiteral("SYS$TABLES_DESCRIPTIONS")))
        descriptions = QStringLiteral("SYS$TABLES_DESCRIPTIONS");
    else if (TableExists(QStringLiteral("TABLES_DESCRIPTIONS")))
        descriptions = QStringLiteral("TABLES_DESCRIPTIONS");
    else
        return {};
    try {
        // A table name cannot be a bound parameter, so it is put into the text; it is one of the
        // two literals above, while the caller's name is bound.
        m_query->SetSQL(QStringLiteral("SELECT  Description  FROM  %1  Where UPPER(TABLE_NAME)=:TABLE_NAME")
                            .arg(descriptions));
        m_query->ParamByName(QStringLiteral("TABLE_NAME")).SetValue(tableName.toUpper());
        m_query->Open();
        const QString description =
            m_query->IsEmpty() ? QString() : m_query->FieldByName(QStringLiteral("Description")).AsString();
        m_query->Close();
        return description;
    } catch (const std::exception& error) {
        m_query->Close();
        ShowDatabaseRoutineError({}, error);
        return {};
    }
}
