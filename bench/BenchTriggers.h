#pragma once

#include <QString>
#include <QStringList>

namespace kis::bench {

// A statement that switches the table's own triggers off (or on again), all but those kept: a bulk
// fill gives its rows what the triggers would and stays out of the checks of every write. The names
// come from the catalogue, so that a trigger renamed or added cannot stop a benchmark.
inline QString SwitchTriggers(const QString& table, bool active, const QStringList& kept = {})
{
    QStringList names{QStringLiteral("''")};
    for (const QString& name : kept)
        names << u'\'' + name + u'\'';
    return QStringLiteral("EXECUTE BLOCK AS DECLARE T VARCHAR(63); BEGIN FOR SELECT TRIM(RDB$TRIGGER_NAME) "
                          "FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = '%1' AND "
                          "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND TRIM(RDB$TRIGGER_NAME) NOT IN (%2) INTO T DO "
                          "EXECUTE STATEMENT 'ALTER TRIGGER ' || T || ' %3'; END")
        .arg(table, names.join(u','), active ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE"));
}

} // namespace kis::bench
