#include "ac_ReportQuery.h"

#include "ac_Reports.h"
#include "ac_ReportsStrings.h"
#include "appframe/appframeStrings.h"

#include "fb/Attachment.h"
#include "fb/SqlText.h"
#include "fb/Statement.h"
#include "report/ReportQueries.h"

#include <QRegularExpression>
#include <QSet>

#include <utility>
#include <vector>

namespace {

// What in a query's text steps a sequence: GEN_ID or NEXT VALUE FOR, or the first name (a word of
// its code, or a name it quotes) of a procedure, function, package or view that does; empty for
// none. Strings and comments name nothing.
QString SequenceStepIn(const QString& sql, const QSet<QString>& steppers)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z0-9_$]*"));
    QStringList words; // of the code, in upper case; a quoted name is no keyword
    for (const kis::fb::SqlSegment& segment : kis::fb::ScanSql(sql)) {
        const QString text = sql.mid(segment.start, segment.length);
        if (segment.kind == kis::fb::SqlSegment::Kind::QuotedIdentifier) {
            const QString name =
                text.mid(1, text.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
            if (steppers.contains(name))
                return name;
            words << QString();
        } else if (segment.kind == kis::fb::SqlSegment::Kind::Code) {
            for (auto match = word.globalMatch(text); match.hasNext();) {
                const QString upper = match.next().captured().toUpper();
                if (upper == QLatin1String("GEN_ID") || steppers.contains(upper))
                    return upper;
                words << upper;
                if (words.size() >= 3 &&
                    words.sliced(words.size() - 3) ==
                        QStringList{QStringLiteral("NEXT"), QStringLiteral("VALUE"), QStringLiteral("FOR")})
                    return QStringLiteral("NEXT VALUE FOR");
            }
        }
    }
    return {};
}

QString TakesANextValue(const char* source)
{
    return QStringLiteral(
               "(%1 CONTAINING 'GEN_ID' OR %1 CONTAINING 'NEXT VALUE' OR %1 CONTAINING 'VALUE FOR')")
        .arg(QLatin1String(source));
}

// The procedures, functions, packages and views of the database that step a sequence when they run:
// the engine counts a sequence among what they use, their text takes a next value (also in a
// statement they have run), or they use one that does, directly or through others. Sequences step
// in read-only transactions too, so a report's query could carry a number out through one. Read
// once per connection.
const QSet<QString>& SequenceSteppers(kis::fb::Attachment& database, kis::fb::Transaction& transaction)
{
    static std::uint64_t readFor = 0;
    static QSet<QString> steppers;
    if (readFor == database.Serial())
        return steppers;
    QSet<QString> found;
    kis::fb::Statement direct(
        database, transaction,
        QStringLiteral(
            "SELECT TRIM(RDB$DEPENDENT_NAME) FROM RDB$DEPENDENCIES WHERE RDB$DEPENDED_ON_TYPE = 14 "
            "UNION SELECT TRIM(COALESCE(RDB$PACKAGE_NAME, RDB$PROCEDURE_NAME)) FROM RDB$PROCEDURES "
            "WHERE %1 "
            "UNION SELECT TRIM(COALESCE(RDB$PACKAGE_NAME, RDB$FUNCTION_NAME)) FROM RDB$FUNCTIONS "
            "WHERE %2 "
            "UNION SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE %3")
            .arg(TakesANextValue("RDB$PROCEDURE_SOURCE"), TakesANextValue("RDB$FUNCTION_SOURCE"),
                 TakesANextValue("RDB$VIEW_SOURCE")));
    direct.Execute();
    while (direct.Fetch())
        found.insert(direct.Value(0).AsString());
    // Who uses whom: views, procedures, functions and packages using views, procedures, functions
    // and packages.
    kis::fb::Statement uses(
        database, transaction,
        QStringLiteral("SELECT DISTINCT TRIM(D.RDB$DEPENDENT_NAME), TRIM(D.RDB$DEPENDED_ON_NAME) "
                       "FROM RDB$DEPENDENCIES D WHERE D.RDB$DEPENDENT_TYPE IN (1, 5, 15, 18, 19) "
                       "AND (D.RDB$DEPENDED_ON_TYPE IN (1, 5, 15, 18, 19) "
                       "OR D.RDB$DEPENDED_ON_TYPE = 0 AND EXISTS (SELECT 1 FROM RDB$RELATIONS R "
                       "WHERE R.RDB$RELATION_NAME = D.RDB$DEPENDED_ON_NAME "
                       "AND R.RDB$VIEW_BLR IS NOT NULL))"));
    uses.Execute();
    std::vector<std::pair<QString, QString>> edges;
    while (uses.Fetch())
        edges.emplace_back(uses.Value(0).AsString(), uses.Value(1).AsString());
    for (bool grown = true; grown;) {
        grown = false;
        for (const auto& [user, used] : edges)
            if (found.contains(used) && !found.contains(user)) {
                found.insert(user);
                grown = true;
            }
    }
    steppers = std::move(found);
    readFor = database.Serial();
    return steppers;
}

} // namespace

TacReportQuery::TacReportQuery(const QString& name, QObject* owner) : TacQuery(owner), m_name(name)
{
    setObjectName(QStringLiteral("q") + name);
    SetReadOnly(true);
}

QString TacReportQuery::SequenceStep(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                                     const QString& sql)
{
    return SequenceStepIn(sql, SequenceSteppers(database, transaction));
}

void TacReportQuery::RequireSelect()
{
    const auto refuse = [this] {
        return EacReports(appframeStrings::Text(appframeStrings::EReportQueryNotSelect).arg(m_name));
    };
    if (!kis::report::IsSelectQuery(SelectSQL()))
        throw refuse();
    ActivateConnection();
    const QString step = SequenceStep(*Database(), *Transaction(), SelectSQL());
    if (!step.isEmpty())
        throw EacReports(appframeStrings::Text(appframeStrings::EReportQueryStepsSequence).arg(m_name, step));
    Prepare();
    if (SelectStatement()->Type() != kis::fb::StatementType::Select)
        throw refuse();
}

void TacReportQuery::InternalOpen()
{
    RequireSelect();
    TacQuery::InternalOpen();
}

void TacReportQuery::InternalExecQuery()
{
    RequireSelect();
    TacQuery::InternalExecQuery();
}
