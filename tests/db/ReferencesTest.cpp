/*
 * Follows the reference identity of a record through its life: assigned on insert, resolved in
 * both directions between record and reference, kept when the ID changes and gone after deletion.
 * SYSDBA writes and commits the records, and an ordinary user resolves them through two procedures
 * that are each other's inverse.
 */
#include "DbSession.h"

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::test;

TEST(ReferencesTest, NewRecordsGetReferenceIdentitiesThatResolveBackToTheirTable)
{
    TestDatabase db(fb::DatabaseKind::Base);
    GrantRoles(db, "NOVAK", {"USERS"});
    DbSession sysdba(db, "SYSDBA", {});
    const auto insertPerson = [&](const QString& surname) {
        // The insert asks for identity 999 on purpose; RETURNING shows which value was really
        // stored.
        return sysdba.Execute(
            "INSERT INTO GLO_OSOBY (PRIJMENI, ID_REFERENCE) VALUES (:P, 999) RETURNING ID, ID_REFERENCE",
            {{"P", surname}});
    };
    const Row first = insertPerson("Nováková");
    const Row second = insertPerson("Dvořák");
    sysdba.Execute("INSERT INTO SYS$STATES_OPTIONS (TABLE_NAME) VALUES ('GLO_OSOBY')");
    sysdba.Commit();
    // The identity is the database's own, whatever the insert said.
    EXPECT_NE(first["ID_REFERENCE"].AsInt(), 999);
    EXPECT_NE(first["ID_REFERENCE"], second["ID_REFERENCE"]);

    DbSession novak(db, "NOVAK");
    const auto idRef = [&](const Variant& record, const QString& table) {
        return novak.Execute("EXECUTE PROCEDURE P_SYS$REFERENCES_GET_ID_REF(:AID_RECORD, :ATABLE_NAME)",
                             {{"AID_RECORD", record}, {"ATABLE_NAME", table}})["ID_REFERENCE"];
    };
    const auto record = [&](const Variant& reference) {
        return novak.Execute("EXECUTE PROCEDURE P_SYS$REFERENCES_GET_ID_TABNAME(:AID_REFERENCE)",
                             {{"AID_REFERENCE", reference}});
    };
    // The table name is given in lower case here, yet must lead to the same record.
    EXPECT_EQ(idRef(second["ID"], "glo_osoby"), second["ID_REFERENCE"]);
    const Row resolved = record(second["ID_REFERENCE"]);
    EXPECT_EQ(resolved["ID_RECORD"], second["ID"]);
    EXPECT_EQ(resolved["TABLE_NAME"].AsString(), "GLO_OSOBY");
    // The same ID in another table is another record.
    EXPECT_NE(idRef(1, "SYS$STATES_OPTIONS"), idRef(first["ID"], "GLO_OSOBY"));
    // An ID with no record in the named table gives NULL, not an error.
    EXPECT_TRUE(idRef(first["ID"], "GLO_FIRMY").IsNull());

    // A record keeps its identity when its ID changes, and takes it along when deleted.
    sysdba.Execute("UPDATE GLO_OSOBY SET ID = 1000, ID_REFERENCE = NULL WHERE ID = :ID",
                   {{"ID", first["ID"]}});
    sysdba.Execute("DELETE FROM GLO_OSOBY WHERE ID = :ID", {{"ID", second["ID"]}});
    sysdba.Commit();
    // The update also set ID_REFERENCE to NULL, so this proves that neither the new ID nor the
    // attempt to clear the identity changed it.
    EXPECT_EQ(idRef(1000, "GLO_OSOBY"), first["ID_REFERENCE"]);
    EXPECT_TRUE(idRef(second["ID"], "GLO_OSOBY").IsNull());
    // The reverse lookup of a deleted record's reference still returns a row, with nothing in it.
    EXPECT_TRUE(record(second["ID_REFERENCE"])["TABLE_NAME"].IsNull());
}
