/*
 * Runs the stored procedures for periods, segments, books and rights against a test database and
 * checks who may call them and what rows they produce. Rows are prepared in one session; in the
 * rights test they are committed so that sessions of other users can see them. Each write is then
 * tried as an ordinary user, who must get a named database exception, and as an administrator,
 * whose change is rolled back. The second test follows the defaults of a book type into the
 * details made for books and periods.
 */
#include "DbSession.h"

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::test;

namespace {

// Books, periods, segments and rights of a company database: every user reads them, only
// administrators write them, and the database refuses the others whatever window they use.
class AdministrationWritesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The two users differ just in the ADMINISTRATORS role, so a different outcome for the
        // same statement comes from that role.
        GrantRoles(db, "NOVAK", {"USERS"});
        GrantRoles(db, "SPRAVCE", {"USERS", "ADMINISTRATORS"});
    }

    // The insert procedure is selectable and returns the new ID as a row. Dates are given in ISO
    // form, and the period stays uncommitted until the caller commits.
    int NewPeriod(DbSession& session, const QString& name, const QString& from, const QString& to)
    {
        return session
            .Select("SELECT ID FROM P_SYS$PERIODS_INSERT(:F, :T, :N)",
                    {{"F", QDate::fromString(from, Qt::ISODate)},
                     {"T", QDate::fromString(to, Qt::ISODate)},
                     {"N", name}})
            .at(0)
            .value("ID")
            .AsInt();
    }

    TestDatabase db{fb::DatabaseKind::Base};
};

} // namespace

TEST_F(AdministrationWritesTest, OrdinaryUsersAreRefusedEveryWriteAndAdministratorsPass)
{
    DbSession sysdba(db);
    const int period = NewPeriod(sysdba, "2030", "2030-01-01", "2030-12-31");
    const int bookType =
        sysdba.Select("SELECT FIRST 1 ID FROM SYS$BOOKS_TYPES ORDER BY ID").at(0).value("ID").AsInt();
    const int book = sysdba.Select("SELECT ID FROM P_SYS$BOOKS_INSERT(:T, 'K1', 'Kniha')", {{"T", bookType}})
                         .at(0)
                         .value("ID")
                         .AsInt();
    const int reference = sysdba.Select("SELECT ID_REFERENCE FROM SYS$BOOKS WHERE ID = :ID", {{"ID", book}})
                              .at(0)
                              .value("ID_REFERENCE")
                              .AsInt();
    // The sessions opened below have their own transactions and would not see the period and book
    // without this commit.
    sysdba.Commit();

    const Params ids = {{"P", period}, {"B", book}, {"T", bookType}, {"R", reference}};
    const QStringList writes = {
        "SELECT ID FROM P_SYS$PERIODS_INSERT(DATE '2031-01-01', DATE '2031-12-31', '2031')",
        "EXECUTE PROCEDURE P_SYS$PERIODS_UPDATE(:P, TIMESTAMP '2030-01-01 00:00', TIMESTAMP '2030-12-31 "
        "00:00', 'X')",
        "SELECT ID FROM P_SYS$PERIOD_SEGMENTS_INSERT(:P, TIMESTAMP '2030-01-01 00:00', TIMESTAMP '2030-03-31 "
        "00:00', 'Q1', 'Q')",
        "SELECT ID FROM P_SYS$BOOKS_INSERT(:T, 'K2', 'Kniha 2')",
        "EXECUTE PROCEDURE P_SYS$BOOKS_UPDATE(:B, :T, 'K1', 'Jiná')",
        "EXECUTE PROCEDURE P_SYS$REFERENCES_RIGHTS_U(:R, 'NOVAK', NULL, '7', '0')",
        "EXECUTE PROCEDURE P_SYS$BOOKS_DELETE(:B)",
        "EXECUTE PROCEDURE P_SYS$PERIODS_DELETE(:P)",
    };
    for (const QString& sql : writes) {
        Params params;
        // Passes just the parameters the statement names: the book update mentions :B and :T, so
        // it gets those two. The test is a plain substring search, so no name in ids may be the
        // beginning of another.
        for (const auto& id : ids)
            if (sql.contains(QLatin1Char(':') + id.first))
                params.push_back(id);
        DbSession novak(db, "NOVAK");
        const auto run = [&](DbSession& session) {
            // A selectable procedure does its writing while its rows are fetched, so it goes
            // through Select. The casts give both arms of the conditional the same type.
            sql.startsWith(QLatin1String("SELECT")) ? static_cast<void>(session.Select(sql, params))
                                                    : static_cast<void>(session.Execute(sql, params));
        };
        EXPECT_EQ(ErrorOf([&] { run(novak); }).ExceptionName(), "E_SYS$NOT_ADMINISTRATOR")
            << sql.toStdString();
        DbSession spravce(db, "SPRAVCE");
        EXPECT_NO_THROW(run(spravce)) << sql.toStdString();
        // Undoing the change lets the next statement meet the same rows. The deletes would
        // otherwise remove the book that the duplicate check after the loop relies on.
        spravce.Rollback();
    }

    // A code names one book of its type, whatever its letter case.
    DbSession spravce(db, "SPRAVCE");
    // K1 is still there for this type, so k1 must collide with it.
    EXPECT_EQ(ErrorOf([&] {
                  spravce.Select("SELECT ID FROM P_SYS$BOOKS_INSERT(:T, 'k1', 'Druhá')", {{"T", bookType}});
              }).ExceptionName(),
              "E_SYS$BOOK_NAME_NOT_UNIQUE");
}

TEST_F(AdministrationWritesTest, ANewPeriodGivesEveryBookADetailWithItsTypesDefaults)
{
    DbSession sysdba(db);
    const int bookType =
        sysdba.Select("SELECT FIRST 1 ID FROM SYS$BOOKS_TYPES ORDER BY ID").at(0).value("ID").AsInt();
    // The defaults must be set before the book and periods exist, because the details copy them
    // when they are created.
    sysdba.Execute(
        "UPDATE SYS$BOOKS_TYPES SET DEF_CODE = 'FV', DEF_DOC_NO_MASK = 'FV####', DEF_START_NUMBER = 100, "
        "DEF_AUTO_NUMBERING = 0, DEF_NEXT_NUMBER_TYPE = 2 WHERE ID = :T",
        {{"T", bookType}});
    // This period comes before the book and the next one after it, which covers both ways a detail
    // arises: a new book meeting an existing period, and a new period meeting existing books.
    NewPeriod(sysdba, "2030", "2030-01-01", "2030-12-31");
    const int book = sysdba.Select("SELECT ID FROM P_SYS$BOOKS_INSERT(:T, 'K1', 'Kniha')", {{"T", bookType}})
                         .at(0)
                         .value("ID")
                         .AsInt();
    // Counted after the new book and before the second period, so the number includes K1 and is
    // what that period must produce in details.
    const int books = sysdba.Select("SELECT COUNT(*) AS N FROM SYS$BOOKS").at(0).value("N").AsInt();
    const int period = NewPeriod(sysdba, "2031", "2031-01-01", "2031-12-31");
    sysdba.Commit();

    EXPECT_EQ(
        sysdba.Select("SELECT COUNT(*) AS N FROM SYS$BOOKS_DETAILS WHERE ID_PERIOD = :P", {{"P", period}})
            .at(0)
            .value("N")
            .AsInt(),
        books);
    // The new book has a detail in both periods, each with its type's defaults.
    const std::vector<Row> details =
        sysdba.Select("SELECT CODE, DOC_NO_MASK, START_NUMBER, AUTO_NUMBERING, NEXT_NUMBER_TYPE FROM "
                      "SYS$BOOKS_DETAILS WHERE ID_BOOK = :B",
                      {{"B", book}});
    // One detail per period, 2030 and 2031; another count ends the test before the values are
    // compared.
    ASSERT_EQ(details.size(), 2u);
    for (const Row& detail : details) {
        EXPECT_EQ(detail["CODE"].AsString(), "FV");
        EXPECT_EQ(detail["DOC_NO_MASK"].AsString(), "FV####");
        EXPECT_EQ(detail["START_NUMBER"].AsInt(), 100);
        EXPECT_EQ(detail["AUTO_NUMBERING"].AsInt(), 0);
        EXPECT_EQ(detail["NEXT_NUMBER_TYPE"].AsInt(), 2);
    }
}
