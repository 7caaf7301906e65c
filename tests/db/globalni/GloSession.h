#pragma once

#include "DbSession.h"

#include <gtest/gtest.h>

namespace kis::test {

// Calls a procedure with its inputs in the order given (the names only label the values).
Row Call(DbSession& session, const QString& procedure, const Params& inputs = {});
std::vector<Row> Rows(DbSession& session, const QString& procedure, const Params& inputs = {});
// Calls a procedure with the inputs named; every other input is null.
Row CallNamed(DbSession& session, const QString& procedure, const Params& known);
// The person as an editor re-reads it (P_GLO_OSOBY_READ by its ID alone); none when out of reach.
std::vector<Row> PersonRecord(DbSession& session, const Variant& id);
// The inputs of P_GLO_UTVARY_I and _U, and of P_GLO_POLOZKY_UTVARU_I and _U, for a unit or item
// called by its code.
Params UnitInputs(const Variant& id, const QString& code, int state = 0, int special = 0);
Params ItemInputs(const Variant& id, const Variant& unit, const QString& code, const QString& name,
                  int special = 0);

// The administrator's switches that allow special units and unit items.
void AllowSpecialUnits(const TestDatabase& db);

// Bits of a module ("globalni") allowed to a user, as the rights window stores them on the module's
// node: a manager's closing (16), approval (17) or acting for others (32), which a new database
// withholds from every user.
void AllowOnModule(const TestDatabase& db, const QString& module, const QString& user, qint64 allow);
// The grant the rights window stores when the administrator adds a holder (a user, or a role by its
// name) to a node of the resource tree ("modules.telefony") and ticks its boxes: the holder with
// empty masks, then his masks.
void GrantAsTheRightsWindow(DbSession& administrator, const QString& node, const QString& holder,
                            qint64 allow, qint64 deny);
inline constexpr qint64 ClosingBit = qint64(1) << 16;
inline constexpr qint64 ApprovingBit = qint64(1) << 17;

// A company database with NOVAK, a user of the program (role USERS), who does the work of a test.
class GloTest : public ::testing::Test
{
protected:
    void SetUp() override;

    // A person inserted as the person editor does; returns its ID.
    int NewPerson(DbSession& session, const QString& surname, const QString& firstName = {},
                  const Params& more = {});
    // A firm inserted as the firm editor does, of the type "s.r.o."; returns its ID. A negative
    // number leaves the number to the database.
    int NewFirm(DbSession& session, const QString& name, int number);
    // The ID of a code-list row by its name.
    int IdOf(DbSession& session, const QString& table, const QString& column, const QString& value);

    TestDatabase db{fb::DatabaseKind::Base};
};

} // namespace kis::test
