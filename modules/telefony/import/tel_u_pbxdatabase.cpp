/*
 * Reads call rows from a PBX database over ODBC and turns them into the values a PBX call is
 * stored with. FillConnectionString puts the connection's values into a pattern, and
 * OdbcDatabaseName brings the result into the form the Qt driver expects. TTelPbxDatabaseRows then
 * runs the query and copies the used columns into memory, so the connection is closed before any
 * row is interpreted. TTelPbxDatabaseCalls converts one row at a time, guided by the format
 * description, and reports a bad value together with its row number.
 */
#include "tel_u_pbxdatabase.h"

#include "tel_u_importerrors.h"

#include "telefony/core/tel_u_callconvert.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace telefony {

namespace {

// The columns a PBX database import reads, by the names the description gives them.
const std::pair<TTelColumnKind, QStringView> UsedColumns[] = {
    {TTelColumnKind::SourceNumber, u"sourceNumber"},
    {TTelColumnKind::DestNumber, u"destNumber"},
    {TTelColumnKind::DateTime, u"dateTime"},
    {TTelColumnKind::Direction, u"direction"},
    {TTelColumnKind::CallType, u"callType"},
    {TTelColumnKind::Length, u"length"},
    {TTelColumnKind::Impulses, u"impulses"},
    {TTelColumnKind::Price, u"price"},
    {TTelColumnKind::Charge, u"charge"},
    {TTelColumnKind::Target, u"target"},
    {TTelColumnKind::ExternalLine, u"externalLine"}};

// Gives null for a kind that UsedColumns does not list, so callers must check the result before
// using it.
const TTelColumn* ColumnOf(const TTelFormatNode& node, TTelColumnKind kind)
{
    for (const auto& [used, name] : UsedColumns) {
        if (used == kind)
            return node.FindColumn(name);
    }
    return nullptr;
}

// In a connection string a semicolon would end the attribute early, and spaces at either end could
// be lost, so such values need braces.
bool NeedsBraces(const QString& value)
{
    return value.contains(u';') || value.contains(u'{') || value.contains(u'}') ||
           (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
}

ETelImportError DatabaseError(const QString& what, const QSqlError& error)
{
    return ETelImportError(TTelImportFailure::Failed, QStringLiteral("%1: %2").arg(what, error.text()));
}

// A connection of its own for one read, removed again whatever happens.
class TTelOdbcConnection
{
public:
    TTelOdbcConnection()
    {
        static QAtomicInteger<quint64> counter;
        // Qt registers connections by name for the whole process, and adding a name that is in use
        // replaces the older connection. The counter keeps concurrent reads apart.
        m_name = QStringLiteral("tel_pbx_import_%1").arg(counter.fetchAndAddRelaxed(1));
    }
    ~TTelOdbcConnection()
    {
        {
            // The inner block destroys this handle before removeDatabase runs, because Qt requires
            // that no handle to the connection is left by then. Passing false keeps the lookup
            // from opening a closed connection.
            QSqlDatabase database = QSqlDatabase::database(m_name, false);
            if (database.isOpen()) {
                database.rollback();
                database.close();
            }
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    TTelOdbcConnection(const TTelOdbcConnection&) = delete;
    TTelOdbcConnection& operator=(const TTelOdbcConnection&) = delete;

    QSqlDatabase Open(const QString& connectionString)
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
        if (!database.isValid())
            throw ETelImportError(
                TTelImportFailure::Failed,
                QStringLiteral("Ovladač ODBC pro Qt není nainstalován (balíček libqt6sql6-odbc)."));
        // The name and the options take effect only when the connection is opened, so both are set
        // before open().
        database.setDatabaseName(OdbcDatabaseName(connectionString));
        // The PBX database is only read.
        database.setConnectOptions(QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY"));
        if (!database.open())
            throw DatabaseError(QStringLiteral("Databázi ústředny nelze otevřít"), database.lastError());
        // Ended by the rollback in the destructor; nothing is committed here.
        database.transaction();
        return database;
    }

private:
    QString m_name;
};

} // namespace

QString FillConnectionString(const QString& pattern, const TTelPbxConnection& connection)
{
    static const QRegularExpression Placeholder(
        QStringLiteral("%(db_user_name|db_password|db_name|db_hostname)%"),
        QRegularExpression::CaseInsensitiveOption);
    QString filled;
    qsizetype done = 0;
    // Walks the matches of the original pattern, so inserted values are not searched again: a
    // password that contains "%db_name%" stays as it is.
    for (const QRegularExpressionMatch& match : Placeholder.globalMatch(pattern)) {
        const QString key = match.captured(1).toLower();
        QString value = key == u"db_user_name"  ? connection.DbUserName
                        : key == u"db_password" ? connection.DbPassword
                        : key == u"db_name"     ? connection.DbName
                                                : connection.HostName;
        const qsizetype start = match.capturedStart();
        const qsizetype end = match.capturedEnd();
        const bool braced =
            start > 0 && pattern[start - 1] == u'{' && end < pattern.size() && pattern[end] == u'}';
        // Inside braces a closing brace is written twice. With the password "a;b}", both
        // "PWD=%db_password%" and "PWD={%db_password%}" become "PWD={a;b}}}"; the second form only
        // needs the doubling, because the pattern brings its own braces.
        if (braced)
            value.replace(QStringLiteral("}"), QStringLiteral("}}"));
        else if (NeedsBraces(value))
            value = QLatin1Char('{') + value.replace(QStringLiteral("}"), QStringLiteral("}}")) +
                    QLatin1Char('}');
        filled += QStringView(pattern).sliced(done, start - done);
        filled += value;
        done = end;
    }
    filled += QStringView(pattern).sliced(done);
    return filled;
}

QString OdbcDatabaseName(const QString& connectionString)
{
    // The Qt ODBC driver takes a string with DRIVER= or SERVER= as a whole connection string. It
    // puts "DSN=" in front of any other, which is why the code below removes that key and moves
    // the source name to the front.
    for (const QLatin1String passedAsWritten : {QLatin1String("DRIVER="), QLatin1String("SERVER=")}) {
        if (connectionString.contains(passedAsWritten, Qt::CaseInsensitive))
            return connectionString;
    }
    // The attributes, split at the semicolons outside braced values.
    QStringList attributes(QString{});
    bool braced = false;
    for (const QChar c : connectionString) {
        if (c == u';' && !braced) {
            attributes << QString();
            continue;
        }
        if (c == u'{' || c == u'}')
            braced = c == u'{';
        attributes.last() += c;
    }
    // Anchored to the start of the attribute, so a key such as FILEDSN does not count as DSN.
    static const QRegularExpression DataSource(QStringLiteral("^\\s*DSN\\s*="),
                                               QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < attributes.size(); ++i) {
        const QRegularExpressionMatch key = DataSource.match(attributes[i]);
        if (!key.hasMatch())
            continue;
        // "UID=x;DSN=pbx" becomes "pbx;UID=x"; the other attributes keep their order.
        QString name = attributes.takeAt(i).mid(key.capturedLength());
        attributes.prepend(name);
        return attributes.join(u';');
    }
    // A bare data source name.
    return connectionString;
}

TTelPbxDatabaseRows::TTelPbxDatabaseRows(const QString& connectionString, const QString& query,
                                         const TTelFormatNode& node)
{
    // Declared before the database handle and the query so that it is destroyed after them, also
    // when an exception leaves the constructor; its destructor removes the connection they use.
    TTelOdbcConnection connection;
    QSqlDatabase database = connection.Open(connectionString);
    QSqlQuery result(database);
    // The rows are read once from first to last, so the driver need not keep earlier ones.
    result.setForwardOnly(true);
    if (!result.exec(query))
        throw DatabaseError(QStringLiteral("Dotaz do databáze ústředny selhal"), result.lastError());
    std::vector<int> fields;
    for (const auto& [kind, name] : UsedColumns) {
        const TTelColumn* column = node.FindColumn(name);
        // A column that is not described, or has no source field, is left out, and Value later
        // gives a null value for it. A described field that the result lacks is an error, found
        // before the first row is read.
        if (!column || column->ColumnSource().isEmpty())
            continue;
        const int field = result.record().indexOf(column->ColumnSource());
        if (field < 0)
            throw ETelImportError(TTelImportFailure::Failed,
                                  QStringLiteral("Výsledek dotazu do databáze ústředny nemá pole „%1“.")
                                      .arg(column->ColumnSource()));
        // Both lists grow together: position i in m_kinds belongs to position i in fields and in
        // each stored row.
        m_kinds.push_back(kind);
        fields.push_back(field);
    }
    while (result.next()) {
        std::vector<QVariant> row;
        row.reserve(fields.size());
        for (const int field : fields)
            row.push_back(result.value(field));
        m_rows.push_back(std::move(row));
    }
    // next() returns false at the end of the rows and also on an error; without this test an
    // interrupted read would pass for a shorter result.
    if (result.lastError().isValid())
        throw DatabaseError(QStringLiteral("Čtení z databáze ústředny selhalo"), result.lastError());
}

// The row must lie between 0 and the number of rows less one, as it is not checked here. The
// reference is valid as long as this object lives, and a kind that was not read gives a shared
// null value.
const QVariant& TTelPbxDatabaseRows::Value(int row, TTelColumnKind kind) const
{
    static const QVariant None;
    const auto found = std::find(m_kinds.begin(), m_kinds.end(), kind);
    return found == m_kinds.end() ? None : m_rows[size_t(row)][size_t(found - m_kinds.begin())];
}

TTelPbxDatabaseCalls::TTelPbxDatabaseCalls(const TTelFormatNode& node, const QString& prefixes,
                                           const TTelFormatSettings& settings)
    : m_node(node), m_settings(settings)
{
    for (const QString& code : prefixes.split(u';')) {
        const QString trimmed = QStringView(code).trimmed().toString();
        // The code is used as a regular expression, not as literal text. The group makes the
        // anchor hold for all its alternatives: "0|9" becomes "^(?:0|9)".
        if (!trimmed.isEmpty())
            m_prefixes.emplace_back(trimmed, CheckedPattern(QStringLiteral("^(?:%1)").arg(trimmed)));
    }
}

// Null gives an empty text, so callers treat a missing column and a database NULL alike.
QString TTelPbxDatabaseCalls::Text(const TTelPbxDatabaseRows& rows, int row, TTelColumnKind kind) const
{
    const QVariant& value = rows.Value(row, kind);
    if (value.isNull())
        return {};
    QString text = value.toString();
    if (const TTelColumn* column = ColumnOf(m_node, kind); column && !column->RemoveLeadString().isEmpty()) {
        if (!column->RemoveLeadPattern().isValid())
            CheckedPattern(column->RemoveLeadString());
        RemoveLeadString(text, column->RemoveLeadPattern());
    }
    return text;
}

QString TTelPbxDatabaseCalls::Number(const QString& text, const TTelColumn* column) const
{
    return FormatTelephoneNumber(text, column ? QStringView(column->Format()) : QStringView());
}

TTelPbxCallValues TTelPbxDatabaseCalls::CallOf(const TTelPbxDatabaseRows& rows, int row) const
{
    const auto fail = [row](const QString& what) {
        // Rows are counted from 0 in the code and from 1 in the message.
        return ETelImportError(TTelImportFailure::Failed,
                               QStringLiteral("Řádek %1 databáze ústředny: %2").arg(row + 1).arg(what));
    };
    try {
        TTelPbxCallValues call;
        const TTelColumn* destColumn = ColumnOf(m_node, TTelColumnKind::DestNumber);
        const QString source = Number(Text(rows, row, TTelColumnKind::SourceNumber),
                                      ColumnOf(m_node, TTelColumnKind::SourceNumber));

        const TTelColumn* typeColumn = m_node.FindColumn(u"callType", Qt::CaseSensitive);
        const QString typeText = Text(rows, row, TTelColumnKind::CallType);
        // Without a call type column the row counts as "TEL". The type is settled early because
        // reading the length below depends on it.
        const QString callType = typeColumn ? typeColumn->CallTypeOf(typeText) : QStringLiteral("TEL");
        call.CallTypeId = idTypeFromString(callType);

        const QVariant& started = rows.Value(row, TTelColumnKind::DateTime);
        if (started.typeId() == QMetaType::QDateTime || started.typeId() == QMetaType::QDate) {
            // A time stamp of the database is taken as it is, not through a text.
            call.DateTime = FromQDateTime(started.toDateTime());
        } else {
            const TTelColumn* column = ColumnOf(m_node, TTelColumnKind::DateTime);
            const auto dateTime = TryCustomFormatStrToDateTime(
                Text(rows, row, TTelColumnKind::DateTime),
                column ? QStringView(column->Format()) : QStringView(), m_settings);
            if (!dateTime)
                throw fail(QStringLiteral("„%1“ není datum a čas hovoru.").arg(started.toString()));
            call.DateTime = *dateTime;
        }

        const QString direction = Text(rows, row, TTelColumnKind::Direction).trimmed();
        // An empty direction counts as 0, while a text that is not a number gives no value and
        // fails the test below.
        const std::optional<int> directionValue = direction.isEmpty() ? 0 : TextToInteger(direction);
        if (!directionValue || *directionValue < 0 || *directionValue > 2)
            throw fail(QStringLiteral("směr hovoru „%1“ není 0, 1 ani 2.").arg(direction));
        call.Direction = *directionValue;

        const QString dest = Text(rows, row, TTelColumnKind::DestNumber);
        // The direction decides which side is a branch: with 0 a branch calls a number, with 1 a
        // number calls a branch, and with 2 both sides are branches. An external line and a
        // dialling prefix are taken only for 0.
        switch (call.Direction) {
        case 0: {
            QString number = dest;
            if (!number.isEmpty()) {
                // The first matching code wins, so the order of the list matters: with "0;00" the
                // number 00123 loses only one zero, with "00;0" it loses both. The prefix is cut
                // before the number is formatted, and the code as configured is stored, not the
                // digits it matched.
                for (const auto& [code, pattern] : m_prefixes) {
                    const QRegularExpressionMatch match = pattern.match(number);
                    if (match.hasMatch()) {
                        number.remove(0, match.capturedLength());
                        call.Prefix = code;
                        break;
                    }
                }
            }
            call.DestNumber = Number(number, destColumn);
            call.Branch = source;
            call.Line = Text(rows, row, TTelColumnKind::ExternalLine);
            break;
        }
        case 1:
            call.SourceNumber = source;
            call.BranchTo = Number(dest, destColumn);
            break;
        default:
            call.Branch = source;
            call.BranchTo = Number(dest, destColumn);
            break;
        }

        const TTelColumn* lengthColumn = ColumnOf(m_node, TTelColumnKind::Length);
        const QString length = Text(rows, row, TTelColumnKind::Length);
        // A length that gives no value counts as 0, which then goes through the same range check.
        call.Length =
            CallLengthFromText(length, callType,
                               lengthColumn ? QStringView(lengthColumn->Format()) : QStringView(), m_settings)
                .value_or(0);
        if (!IsCallLengthInRange(call.Length))
            throw fail(QStringLiteral("délka hovoru „%1“ je mimo povolený rozsah.").arg(length));
        // Unreadable impulses become 0, whereas an unreadable amount below rejects the row.
        call.Impulses = TextToInteger(Text(rows, row, TTelColumnKind::Impulses).trimmed()).value_or(0);
        for (const auto& [kind, amount] : {std::pair{TTelColumnKind::Price, &call.Price},
                                           std::pair{TTelColumnKind::Charge, &call.Charge}}) {
            const QString text = Text(rows, row, kind).trimmed();
            // An empty amount stays unset, so the writer stores NULL for it and not zero.
            if (text.isEmpty())
                continue;
            *amount = TextToAmount(text);
            if (!*amount)
                throw fail(QStringLiteral("„%1“ není částka.").arg(text));
            if (!IsCallPriceInRange(**amount))
                throw fail(QStringLiteral("cena hovoru „%1“ je mimo povolený rozsah.").arg(text));
        }
        call.Target = Text(rows, row, TTelColumnKind::Target);
        return call;
    } catch (const ETelImportError&) {
        // Caught ahead of its base class because messages made by fail already name the row; the
        // handler below would add the row a second time. Other telephony errors get their row
        // number there.
        throw;
    } catch (const ETelError& error) {
        throw fail(error.Message());
    }
}

} // namespace telefony
