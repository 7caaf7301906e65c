/*
 * Exercises documents and notations attached to a record of GLO_KRAJE through the record's
 * ID_REFERENCE. The fixture commits one such record, and the tests then write to it as the
 * ordinary user NOVAK. One test follows attachments from their creation to the deletion of the
 * record, checking the posted events and the rows left behind; the other checks how document names
 * are compared, replaced and refused. Changes must be committed before another session or the
 * event listener can see them.
 */
#include "DbSession.h"

#include "fb/Events.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::test;

namespace {

class AttachmentsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GrantRoles(db, "NOVAK", {"USERS"});
        DbSession sysdba(db, "SYSDBA", {});
        // Both keys are needed later: attachments hang on ID_REFERENCE, while the record itself is
        // deleted by its ID.
        region =
            sysdba.Execute("INSERT INTO GLO_KRAJE (NAZEV) VALUES ('Vysočina') RETURNING ID, ID_REFERENCE");
        // Without this commit the read-committed sessions of the tests would not see the region.
        sysdba.Commit();
    }

    // The engine names an unaliased COUNT(*) column COUNT, so the SQL passed here must not give it
    // an alias. An aggregate without GROUP BY always returns one row, so front() has something to
    // return even when the count is 0.
    int CountOf(DbSession& session, const QString& sql, const Params& params)
    {
        return session.Select(sql, params).front()["COUNT"].AsInt();
    }

    TestDatabase db{fb::DatabaseKind::Base};
    Row region;
};

} // namespace

// Documents and notations go with their record: deleting it deletes them, their own reference
// identities and tells the listeners; a deleted notation type leaves its notations without a type.
TEST_F(AttachmentsTest, DocumentsAndNotationsGoWithTheirRecord)
{
    // This session serves the listener alone. It runs no statement, so its own transaction is
    // never started.
    DbSession listening(db, "NOVAK");
    fb::EventListener listener(listening.Database(), {"SYS$DOCUMENTS_I", "SYS$DOCUMENTS_D", "SYS$NOTATIONS_I",
                                                      "SYS$NOTATIONS_D", "SYS$NOTATION_TYPES_D"});
    QMap<QString, int> received;
    // Counts are added up because one notification can stand for several posts of the same event.
    QObject::connect(&listener, &fb::EventListener::EventReceived,
                     [&](const QString& name, int count) { received[name] += count; });

    DbSession novak(db, "NOVAK");
    const Variant master = region["ID_REFERENCE"];
    const Row document = novak.Execute(
        "EXECUTE PROCEDURE P_SYS$DOCUMENTS_WRITE(:AMASTER_ID_REFERENCE, :ANAME, :ALOCATION, :AVALUE)",
        {{"AMASTER_ID_REFERENCE", master},
         {"ANAME", "smlouva.pdf"},
         {"ALOCATION", "/tmp"},
         {"AVALUE", QByteArray("abc")}});
    // The engine's 64-bit hash of "abc", ((97 * 16 + 98) * 16 + 99), in hexadecimal digits.
    EXPECT_EQ(document["HASH"].AsString(), "0000000000006783");
    // The size is that of the content in bytes: "abc" gives 3.
    EXPECT_EQ(document["SIZE"].AsInt(), 3);
    // NULL in place of the ID makes a new row; the ID that comes back is used for the notation and
    // for the later deletion.
    const Row type = novak.Execute("EXECUTE PROCEDURE P_SYS$NOTATION_TYPE_UPDATE(NULL, 'Telefonát')");
    const Row notation = novak.Execute(
        "EXECUTE PROCEDURE P_SYS$NOTATIONS_UPDATE(NULL, :AID_RECORD_REF, :AID_NOTATION_TYPE, 'Volal')",
        {{"AID_RECORD_REF", master}, {"AID_NOTATION_TYPE", type["ID"]}});
    novak.Commit();
    // Firebird delivers posted events only once the transaction commits, so waiting before the
    // commit above would run out of time.
    ASSERT_TRUE(WaitFor(
        [&] { return received.value("SYS$DOCUMENTS_I") == 1 && received.value("SYS$NOTATIONS_I") == 1; }));

    // The document's own identity is a record of SYS$DOCUMENTS, which may carry notations too.
    const Row own = novak.Execute(
        "EXECUTE PROCEDURE P_SYS$REFERENCES_GET_ID_TABNAME(:AID_REFERENCE)",
        {{"AID_REFERENCE",
          novak.Select("SELECT ID_REFERENCE FROM P_SYS$DOCUMENTS_READ_BY_MREF(:M)", {{"M", master}})
              .front()["ID_REFERENCE"]}});
    // The reference identity read from the document leads back to a table name and a record key,
    // which must be the document's own and not those of the region.
    EXPECT_EQ(own["TABLE_NAME"].AsString(), "SYS$DOCUMENTS");
    EXPECT_EQ(own["ID_RECORD"], document["ID"]);

    // The type goes first, while its notation still exists; the read below must then find the
    // notation with its text kept and its type NULL.
    novak.Execute("EXECUTE PROCEDURE P_SYS$NOTATION_TYPE_DELETE(:AID)", {{"AID", type["ID"]}});
    novak.Commit();
    const std::vector<Row> untyped =
        novak.Select("SELECT * FROM P_SYS$NOTATIONS_READ(:R, 'GLO_KRAJE')", {{"R", master}});
    // A fatal assertion, as front() below must not be called on an empty vector.
    ASSERT_EQ(untyped.size(), 1u);
    EXPECT_TRUE(untyped.front()["ID_NOTATION_TYPE"].IsNull());
    EXPECT_EQ(untyped.front()["VALUE"].AsString(), "Volal");

    // Only the region is deleted by name here; its document and notation have to disappear through
    // the database's own rules.
    novak.Execute("EXECUTE PROCEDURE P_GLO_KRAJE_DELETE(:AID)", {{"AID", region["ID"]}});
    novak.Commit();
    // The notation type was deleted in the earlier commit, so its event may have arrived already;
    // the events of the document and the notation can come only after the last commit.
    ASSERT_TRUE(WaitFor([&] {
        return received.value("SYS$DOCUMENTS_D") == 1 && received.value("SYS$NOTATIONS_D") == 1 &&
               received.value("SYS$NOTATION_TYPES_D") == 1;
    }));
    DbSession sysdba(db, "SYSDBA", {});
    EXPECT_EQ(CountOf(sysdba, "SELECT COUNT(*) FROM SYS$DOCUMENTS", {}), 0);
    EXPECT_EQ(CountOf(sysdba, "SELECT COUNT(*) FROM SYS$NOTATIONS", {}), 0);
    // Counting the two tables would not show reference rows left without their record, so these
    // are counted separately.
    EXPECT_EQ(
        CountOf(sysdba,
                "SELECT COUNT(*) FROM SYS$REFERENCES WHERE TABLE_NAME IN ('SYS$DOCUMENTS', 'SYS$NOTATIONS')",
                {}),
        0);
}

// A record's documents are told apart by name in any letter case: writing a name again replaces
// that document; renaming to another document's name, or to nothing, is refused.
TEST_F(AttachmentsTest, DocumentNamesAreUniqueWithinTheirRecord)
{
    DbSession novak(db, "NOVAK");
    const Variant master = region["ID_REFERENCE"];
    const auto write = [&](const QString& name, const QByteArray& content) {
        return novak.Execute(
            "EXECUTE PROCEDURE P_SYS$DOCUMENTS_WRITE(:AMASTER_ID_REFERENCE, :ANAME, NULL, :AVALUE)",
            {{"AMASTER_ID_REFERENCE", master}, {"ANAME", name}, {"AVALUE", content}});
    };
    // The third name differs from the first only in case, so that write lands on the first
    // document: ID and CREATE_TIME stay, the size goes from 1 to 3 bytes, and two documents remain
    // instead of three.
    const Row first = write("Čáp.txt", "1");
    const Row second = write("druhý.txt", "22");
    const Row again = write("ČÁP.TXT", "333");
    novak.Commit();
    EXPECT_EQ(again["ID"], first["ID"]);
    EXPECT_EQ(again["SIZE"].AsInt(), 3);
    EXPECT_EQ(again["CREATE_TIME"], first["CREATE_TIME"]);
    const std::vector<Row> rows =
        novak.Select("SELECT NAME FROM P_SYS$DOCUMENTS_READ_BY_MREF(:M)", {{"M", master}});
    ASSERT_EQ(rows.size(), 2u);
    // The replaced document also takes over the spelling of the last write. The index relies on
    // the order the procedure gives, as the select has no ORDER BY.
    EXPECT_EQ(rows[0]["NAME"].AsString(), "ČÁP.TXT");

    // Hands back the refusal for the caller to inspect; a rename that succeeds fails the test
    // inside ErrorOf.
    const auto rename = [&](const Variant& id, const Variant& name) {
        return ErrorOf([&] {
            novak.Execute("EXECUTE PROCEDURE P_SYS$DOCUMENTS_WRITE_NAME(:AID, :ANAME)",
                          {{"AID", id}, {"ANAME", name}});
        });
    };
    // The first document holds this name in another case, and the second one is being renamed to
    // it.
    EXPECT_EQ(rename(second["ID"], "čáp.TXT").ExceptionName(), "E_SYS$DOCUMENTS_NAME_EXISTS");
    novak.Rollback();
    // A name of blanks alone counts as empty.
    EXPECT_EQ(rename(second["ID"], "  ").ExceptionName(), "E_SYS$DOCUMENTS_NAME_EMPTY");
    novak.Rollback();
    // Another record may use the name.
    DbSession sysdba(db, "SYSDBA", {});
    const Row other =
        sysdba.Execute("INSERT INTO GLO_KRAJE (NAZEV) VALUES ('Zlínský') RETURNING ID_REFERENCE");
    sysdba.Commit();
    // The same name is free under another region's reference. No assertion is needed, since a
    // refusal would throw out of the test.
    novak.Execute("EXECUTE PROCEDURE P_SYS$DOCUMENTS_WRITE(:M, 'Čáp.txt', NULL, NULL)",
                  {{"M", other["ID_REFERENCE"]}});
    novak.Commit();
    // Reading the content notes the access.
    const std::vector<Row> content =
        novak.Select("SELECT * FROM P_SYS$DOCUMENTS_READ(:AID)", {{"AID", first["ID"]}});
    ASSERT_EQ(content.size(), 1u);
    // The bytes are those of the replacing write, read by the ID the first write returned.
    EXPECT_EQ(content.front()["VALUE"].AsBytes(), QByteArray("333"));
}
