/*
 * Builds SQL statements from the Firebird catalogue for the procedures and table writes granted to
 * the role USERS, runs them as a given user, and compares what came of them with the rules of a
 * Markdown table. ObjectTries makes the statements in the session of SYSDBA, with record keys as
 * they stand at that time; Breaches later passes them to TryOutcome, which rolls each one back,
 * and lists the outcomes a rule does not bear out. The object name, such as "INSERT GLO_FIRMY",
 * joins a try to its rule, so both must spell it alike.
 */
#include "ObjectRules.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <stdexcept>

namespace kis::test {

namespace {

// The refusals Breaches accepts for an object of the administrators; a missing grant
// (NO_PERMISSION) is not among them.
const QSet<QString> NotAdministrator{QStringLiteral("E_SYS$NOT_ADMINISTRATOR"),
                                     QStringLiteral("E_NOT_ADMINISTRATOR")};
const QString Written = QStringLiteral("written");

// Keeps a catalogue name exactly as stored, and doubles a quote inside it: A"B becomes "A""B". The
// copy is needed because replace() changes the string in place.
QString Quoted(const QString& identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The highest key of each table with an integer column ID and rows: a record the firm made rather
// than one the database gives (a unit of measure of its own, not a system one).
QHash<QString, Variant> RecordKeys(DbSession& sysdba)
{
    QHash<QString, Variant> keys;
    // Field type 8 is INTEGER, and the conditions on the view and the system flag leave the user's
    // own tables. Tables whose ID has another type get no key.
    for (const Row& table :
         sysdba.Select(QStringLiteral("SELECT TRIM(F.RDB$RELATION_NAME) AS T FROM RDB$RELATION_FIELDS F "
                                      "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = F.RDB$RELATION_NAME "
                                      "JOIN RDB$FIELDS D ON D.RDB$FIELD_NAME = F.RDB$FIELD_SOURCE "
                                      "WHERE F.RDB$FIELD_NAME = 'ID' AND R.RDB$VIEW_BLR IS NULL "
                                      "AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND D.RDB$FIELD_TYPE = 8"))) {
        const QString name = table["T"].AsString();
        const Variant key =
            sysdba.Select(QStringLiteral("SELECT MAX(ID) AS ID FROM %1").arg(Quoted(name))).at(0)["ID"];
        // MAX over an empty table still gives one row, with null in it, so at(0) holds and the
        // table is dropped here.
        if (!key.IsNull())
            keys.insert(name, key);
    }
    return keys;
}

// The table a procedure writes, as its grants say: the only one, or the one its name carries
// (P_VPR_VYKAZ_D_P_U writes VPR_VYKAZ_D_P and, for the form's records, VPR_WORKREPORTS); whether
// it changes or deletes rows of it.
struct TWritten
{
    QString Table;
    bool Existing = false;
};

QHash<QString, TWritten> WrittenTables(DbSession& sysdba)
{
    QHash<QString, QHash<QString, bool>> grants; // procedure: table, changes existing rows
    for (const Row& grant : sysdba.Select(
             QStringLiteral("SELECT TRIM(RDB$USER) AS P, TRIM(RDB$RELATION_NAME) AS T, RDB$PRIVILEGE AS W "
                            "FROM RDB$USER_PRIVILEGES WHERE RDB$USER_TYPE = 5 AND RDB$OBJECT_TYPE = 0 "
                            "AND RDB$PRIVILEGE IN ('I', 'U', 'D')"))) {
        bool& existing = grants[grant["P"].AsString()][grant["T"].AsString()];
        existing = existing || grant["W"].AsString().trimmed() != QLatin1String("I");
    }
    QHash<QString, TWritten> written;
    for (auto procedure = grants.cbegin(); procedure != grants.cend(); ++procedure) {
        QString table;
        // A single table is taken whatever its name. Among several, the longest name contained in
        // the procedure's wins: were VPR_VYKAZ granted beside VPR_VYKAZ_D_P, P_VPR_VYKAZ_D_P_U
        // would still get the latter.
        for (auto candidate = procedure->cbegin(); candidate != procedure->cend(); ++candidate)
            if (procedure->size() == 1 ||
                (procedure.key().contains(candidate.key()) && candidate.key().size() > table.size()))
                table = candidate.key();
        // With several tables and none of them in its name, a procedure is left out, and its key
        // inputs stay null.
        if (!table.isEmpty())
            written.insert(procedure.key(), {table, procedure->value(table)});
    }
    return written;
}

// The table each foreign key column refers to: "TABLE.COLUMN".
QHash<QString, QString> ForeignKeys(DbSession& sysdba)
{
    QHash<QString, QString> references;
    // The path runs from the foreign key's constraint through its index to the column, and through
    // RDB$CONST_NAME_UQ to the table of the key it refers to. A key of several columns gives an
    // entry for each of them.
    for (const Row& key : sysdba.Select(
             QStringLiteral("SELECT TRIM(C.RDB$RELATION_NAME) || '.' || TRIM(S.RDB$FIELD_NAME) AS K, "
                            "TRIM(U.RDB$RELATION_NAME) AS R FROM RDB$RELATION_CONSTRAINTS C "
                            "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                            "JOIN RDB$REF_CONSTRAINTS F ON F.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME "
                            "JOIN RDB$RELATION_CONSTRAINTS U ON U.RDB$CONSTRAINT_NAME = F.RDB$CONST_NAME_UQ "
                            "WHERE C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'")))
        references.insert(key["K"].AsString(), key["R"].AsString());
    return references;
}

void AddProcedureTries(DbSession& sysdba, std::vector<TObjectTry>& tries)
{
    const QHash<QString, Variant> keys = RecordKeys(sysdba);
    const QHash<QString, TWritten> written = WrittenTables(sysdba);
    const QHash<QString, QString> references = ForeignKeys(sysdba);
    QHash<QString, QStringList> inputs;
    // Ordered by parameter number because the call passes its values by position; type 0 stands
    // for inputs.
    for (const Row& parameter : sysdba.Select(QStringLiteral(
             "SELECT TRIM(RDB$PROCEDURE_NAME) AS P, TRIM(RDB$PARAMETER_NAME) AS N "
             "FROM RDB$PROCEDURE_PARAMETERS WHERE RDB$PARAMETER_TYPE = 0 "
             "AND RDB$PACKAGE_NAME IS NULL ORDER BY RDB$PROCEDURE_NAME, RDB$PARAMETER_NUMBER")))
        inputs[parameter["P"].AsString()] << parameter["N"].AsString();

    // Object type 5 is a procedure, user type 13 a role and privilege X the right to execute.
    // Procedures inside packages are left out here and among the inputs above.
    for (const Row& procedure : sysdba.Select(QStringLiteral(
             "SELECT TRIM(P.RDB$PROCEDURE_NAME) AS NAME, P.RDB$PROCEDURE_TYPE AS KIND FROM RDB$PROCEDURES P "
             "WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0 AND P.RDB$PACKAGE_NAME IS NULL AND EXISTS ("
             "SELECT 1 FROM RDB$USER_PRIVILEGES G WHERE G.RDB$RELATION_NAME = P.RDB$PROCEDURE_NAME "
             "AND G.RDB$OBJECT_TYPE = 5 AND G.RDB$PRIVILEGE = 'X' AND G.RDB$USER = 'USERS' "
             "AND G.RDB$USER_TYPE = 13) ORDER BY 1"))) {
        TObjectTry attempt;
        attempt.Object = procedure["NAME"].AsString();
        // Procedure type 1 is selectable: it is run by a SELECT.
        attempt.Select = procedure["KIND"].AsInt() == 1;
        const TWritten table = written.value(attempt.Object);
        QStringList placeholders;
        for (const QString& input : inputs.value(attempt.Object)) {
            // The record it changes (AID), and the records its new row refers to (AID_X: ID_X).
            Variant value = Variant::Null();
            // The key goes to AID only when the procedure may update or delete. For one writing
            // TEL_PLATBY, an input AID_PLATCE is looked up as TEL_PLATBY.ID_PLATCE, and the table
            // found there supplies its highest key. A lookup that finds nothing at any step leaves
            // null.
            if (input == QLatin1String("AID") && table.Existing)
                value = keys.value(table.Table, value);
            else if (input.startsWith(QLatin1String("AID_")))
                value = keys.value(references.value(table.Table + u'.' + input.mid(1)), value);
            // Numbered by the count so far: the first input is P0, the second P1, so two inputs
            // end in (:P0,:P1).
            const QString placeholder = QStringLiteral("P%1").arg(placeholders.size());
            placeholders << QLatin1Char(':') + placeholder;
            attempt.Inputs.emplace_back(placeholder, value);
        }
        const QString call =
            Quoted(attempt.Object) +
            (placeholders.isEmpty() ? QString() : QStringLiteral("(%1)").arg(placeholders.join(u',')));
        attempt.Sql =
            (attempt.Select ? QStringLiteral("SELECT * FROM ") : QStringLiteral("EXECUTE PROCEDURE ")) + call;
        tries.push_back(attempt);
    }
}

void AddTableTries(DbSession& sysdba, std::vector<TObjectTry>& tries)
{
    // Grants on single columns are folded into one try for a table and privilege. MIN skips nulls,
    // so it names a granted column if there is one and is null when the grant covers the whole
    // table.
    for (const Row& grant : sysdba.Select(QStringLiteral(
             "SELECT TRIM(RDB$RELATION_NAME) AS T, RDB$PRIVILEGE AS W, MIN(TRIM(RDB$FIELD_NAME)) AS C "
             "FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'USERS' AND RDB$USER_TYPE = 13 "
             "AND RDB$OBJECT_TYPE = 0 AND RDB$PRIVILEGE IN ('I', 'U', 'D') GROUP BY 1, 2 ORDER BY 1, 2"))) {
        const QString table = grant["T"].AsString();
        const QString write = grant["W"].AsString().trimmed();
        TObjectTry attempt;
        if (write == QLatin1String("I")) {
            attempt.Object = QStringLiteral("INSERT ") + table;
            attempt.Sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Quoted(table));
        } else if (write == QLatin1String("U")) {
            // A column of the grant, or any when it covers the whole table.
            QString column = grant["C"].AsString();
            if (column.isEmpty())
                column = sysdba
                             .Select(QStringLiteral(
                                         "SELECT FIRST 1 TRIM(RDB$FIELD_NAME) AS C FROM RDB$RELATION_FIELDS "
                                         "WHERE RDB$RELATION_NAME = :T ORDER BY RDB$FIELD_POSITION"),
                                     {{"T", table}})
                             .at(0)["C"]
                             .AsString();
            attempt.Object = QStringLiteral("UPDATE ") + table;
            // Setting a column to itself keeps the data but still counts as an update and fires
            // the triggers. On an empty table it changes nothing.
            attempt.Sql = QStringLiteral("UPDATE %1 SET %2 = %2 ROWS 1").arg(Quoted(table), Quoted(column));
        } else {
            attempt.Object = QStringLiteral("DELETE ") + table;
            attempt.Sql = QStringLiteral("DELETE FROM %1 ROWS 1").arg(Quoted(table));
        }
        tries.push_back(attempt);
    }
}

} // namespace

// Throws when the file cannot be read, so that a wrong path is not taken for a table without
// rules.
TRuleTable ReadRuleTable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the rule table " + path.toStdString());
    // | `OBJECT` | rule |
    static const QRegularExpression row(QStringLiteral("^\\|\\s*`([^`]+)`\\s*\\|\\s*([^|]*?)\\s*\\|\\s*$"));
    TRuleTable rules;
    // Lines whose first cell is not in backticks, such as headings and the separator row, do not
    // match and are passed over; so is a row with a third cell. A carriage return at the end is
    // taken by the closing \s*.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QRegularExpressionMatch match = row.match(line);
        // emplace() keeps the first rule when an object is listed twice.
        if (match.hasMatch())
            rules.emplace(match.captured(1), match.captured(2));
    }
    return rules;
}

bool IsRule(const QString& rule)
{
    // Anchored at both ends, so the whole text must be one rule. "for others in telefony" passes,
    // "for others in Telefony" does not; " + state" may follow a record rule but not a tag rule.
    static const QRegularExpression grammar(
        QStringLiteral("^(user|own|administrator|for others in [a-z]+|tag [A-Z_]+\\.[A-Z_]+ bit \\d{1,2}|"
                       "record bit \\d{1,2}( \\+ state)?)$"));
    return grammar.match(rule).hasMatch();
}

std::vector<TObjectTry> ObjectTries(DbSession& sysdba)
{
    std::vector<TObjectTry> tries;
    AddProcedureTries(sysdba, tries);
    AddTableTries(sysdba, tries);
    // Ends the transaction the catalogue was read in before the tries are run.
    sysdba.Commit();
    return tries;
}

QString TryOutcome(DbSession& session, const TObjectTry& attempt)
{
    try {
        if (attempt.Select)
            session.Select(attempt.Sql, attempt.Inputs);
        else
            session.Execute(attempt.Sql, attempt.Inputs);
        // What the transaction changed; a try may as well find nothing to change.
        const Row changes =
            session
                .Select(QStringLiteral(
                    "SELECT COALESCE(SUM(R.MON$RECORD_INSERTS + R.MON$RECORD_UPDATES + "
                    "R.MON$RECORD_DELETES), 0) AS N "
                    "FROM MON$TRANSACTIONS T JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$STAT_ID "
                    "WHERE T.MON$TRANSACTION_ID = CURRENT_TRANSACTION"))
                .at(0);
        // The count must be read before this, as it concerns the current transaction. The rollback
        // also gives the next try a new transaction, and with it a new view of the monitoring
        // tables, which Firebird fixes at their first reading in a transaction.
        session.Rollback();
        return changes["N"].AsInt64() > 0 ? Written : QStringLiteral("nothing written");
    } catch (const fb::Error& error) {
        session.Rollback();
        // A named exception goes first, as Breaches tells the administrators' refusals by name.
        // Otherwise the engine's text, which may span lines, is brought to one line.
        if (!error.ExceptionName().isEmpty())
            return error.ExceptionName();
        return error.HasCode(fb::gds::NoPermission) ? QStringLiteral("NO_PERMISSION")
                                                    : error.Text().simplified();
    }
}

QStringList Breaches(DbSession& user, const std::vector<TObjectTry>& tries, const TRuleTable& rules)
{
    QStringList breaches;
    for (const TObjectTry& attempt : tries) {
        const auto rule = rules.find(attempt.Object);
        // An object without a rule is passed over silently, so the caller has to check separately
        // that the table names them all.
        if (rule == rules.end() || rule->second == QLatin1String("user") ||
            rule->second == QLatin1String("own"))
            continue;
        const QString outcome = TryOutcome(user, attempt);
        const bool administrators = rule->second == QLatin1String("administrator");
        // For "administrator" the refusal itself is demanded: "nothing written" is a breach. Under
        // the other rules left here only "written" is one, so "NO_PERMISSION" or an engine error
        // passes. The bits and tags are not evaluated, which is why the user must hold none of
        // those rights.
        if (administrators ? !NotAdministrator.contains(outcome) : outcome == Written)
            breaches << QStringLiteral("%1 (%2): %3").arg(attempt.Object, rule->second, outcome);
    }
    return breaches;
}

} // namespace kis::test
