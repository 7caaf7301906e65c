#pragma once

#include "DbSession.h"

#include <map>
#include <vector>

namespace kis::test {

// The rule table beside db/RIGHTS.md (db/RIGHTS-TABLE.md): for every procedure the role USERS may
// run and every write of a table it may do ("INSERT GLO_FIRMY"), the rule that lets a user do it.
// A rule is one of: "user", "own" (his own items or records only), "administrator",
// "for others in <module>", "tag <MODULE.TAG> bit <n>", "record bit <n>" (on the record written;
// "record bit 10 + state" for a change of its state).
using TRuleTable = std::map<QString, QString>;
TRuleTable ReadRuleTable(const QString& path);
// Whether the rule follows the grammar above.
bool IsRule(const QString& rule);

// One write an ordinary user may try: a procedure called with neutral values (nulls; in AID the key
// of an existing record of the table it changes, in AID_X that of a record its new row may refer to
// through its column ID_X), or a statement on a table.
struct TObjectTry
{
    QString Object; // as the rule table names it
    QString Sql;
    Params Inputs;
    bool Select = false; // a selectable procedure: its rows are fetched
};

// Every such write of the database, from its catalogue (read as SYSDBA).
std::vector<TObjectTry> ObjectTries(DbSession& sysdba);

// What a try came to, rolled back: "written" when it changed a row, "nothing written", the
// exception that refused it (the system's no-right exceptions, "NO_PERMISSION" for a missing grant),
// or the engine's text of another failure.
QString TryOutcome(DbSession& session, const TObjectTry& attempt);

// The tries the rule does not allow, "object (rule): outcome" a line: one whose rule lets no ordinary
// user (one who acts for nobody, holds no right on the tag and is no administrator) that writes
// anything, and one of the administrators' that is not refused as such. A try refused, or one that
// fails for another reason or finds nothing to change before it writes, lets no write through.
QStringList Breaches(DbSession& user, const std::vector<TObjectTry>& tries, const TRuleTable& rules);

} // namespace kis::test
