#include "DbSession.h"

#include <QDate>

#include <gtest/gtest.h>

#include <optional>
#include <set>

using namespace kis;
using namespace kis::test;

namespace {

// A document table of a book type as the agendas make theirs: its trigger numbers a document of a
// book as it is stored. Its users write it with the role USERS.
const char* const DocumentTable[] = {
    "CREATE TABLE TST_DOKLADY (ID INTEGER NOT NULL PRIMARY KEY, ID_KNIHY INTEGER, ID_OBDOBI INTEGER, "
    "STAV_ZAZNAMU SMALLINT DEFAULT 0 NOT NULL, CISLO_DOKLADU INTEGER, PLNE_CISLO_DOKLADU VARCHAR(255), "
    "NAZEV VARCHAR(40))",
    "CREATE TRIGGER TST_DOKLADY_CISLO FOR TST_DOKLADY ACTIVE BEFORE INSERT OR UPDATE POSITION 20 AS BEGIN "
    "IF (NEW.CISLO_DOKLADU IS NULL AND NEW.ID_KNIHY IS NOT NULL) THEN "
    "EXECUTE PROCEDURE P_SYS$BOOKS_NUMBER_RECORD(NEW.ID, NEW.STAV_ZAZNAMU, NEW.ID_KNIHY, NEW.ID_OBDOBI) "
    "RETURNING_VALUES NEW.CISLO_DOKLADU, NEW.PLNE_CISLO_DOKLADU; END",
    "GRANT EXECUTE ON PROCEDURE P_SYS$BOOKS_NUMBER_RECORD TO TRIGGER TST_DOKLADY_CISLO",
    "GRANT SELECT, INSERT, UPDATE ON TST_DOKLADY TO ROLE USERS",
};

// Periods 2024 and 2025 and the book FV of the table's type, numbered "FV{RRRR}/####" in an
// uninterrupted series.
class BookNumbersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GrantRoles(db, "NOVAK", {"USERS"});
        GrantRoles(db, "SVOBODA", {"USERS"});
        DbSession sysdba(db, "SYSDBA", {});
        for (const char* statement : DocumentTable) {
            sysdba.Execute(QString::fromUtf8(statement));
            sysdba.Commit();
        }
        const auto period = [&](const char* name, int year) {
            return sysdba
                .Execute(
                    "INSERT INTO SYS$PERIODS (NAME, DATE_FROM, DATE_TO) VALUES (:N, :F, :T) RETURNING ID",
                    {{"N", QString::fromUtf8(name)}, {"F", QDate(year, 1, 1)}, {"T", QDate(year, 12, 31)}})
                .value("ID")
                .AsInt();
        };
        y2024 = period("Rok 2024", 2024);
        y2025 = period("Rok 2025", 2025);
        const int type = sysdba
                             .Execute("INSERT INTO SYS$BOOKS_TYPES (NAME, TABLE_NAME, DEF_DOC_NO_MASK) "
                                      "VALUES ('Doklady', 'TST_DOKLADY', 'FV{RRRR}/####') RETURNING ID")
                             .value("ID")
                             .AsInt();
        book = sysdba
                   .Execute("INSERT INTO SYS$BOOKS (ID_BOOK_TYPE, CODE) VALUES (:T, 'FV') RETURNING ID",
                            {{"T", type}})
                   .value("ID")
                   .AsInt();
        sysdba.Commit();
        novak.emplace(db, "NOVAK");
        svoboda.emplace(db, "SVOBODA");
    }

    void SetNumbering(int period, int type, int start, const QString& mask, int active = 1)
    {
        DbSession sysdba(db, "SYSDBA", {});
        sysdba.Execute(
            "UPDATE SYS$BOOKS_DETAILS SET NEXT_NUMBER_TYPE = :T, START_NUMBER = :S, DOC_NO_MASK = :M, "
            "ACTIVE = :A WHERE ID_BOOK = :B AND ID_PERIOD = :P",
            {{"T", type}, {"S", start}, {"M", mask}, {"A", active}, {"B", book}, {"P", period}});
        sysdba.Commit();
    }

    // Stores a new document as an editor does, in the user's transaction (not committed): the number
    // and the full number it got, "-" for none.
    QString Store(DbSession& session, int id, const Variant& number = Variant::Null(),
                  std::optional<int> period = std::nullopt)
    {
        const Row stored =
            session.Execute("INSERT INTO TST_DOKLADY (ID, ID_KNIHY, ID_OBDOBI, CISLO_DOKLADU, NAZEV) "
                            "VALUES (:I, :B, :P, :C, 'Doklad') RETURNING CISLO_DOKLADU, PLNE_CISLO_DOKLADU",
                            {{"I", id}, {"B", book}, {"P", period.value_or(y2025)}, {"C", number}});
        const auto text = [&](const char* column) {
            const Variant value = stored.value(QLatin1String(column));
            return value.IsEmptyOrNull() ? QStringLiteral("-") : value.AsString();
        };
        return stored.value("CISLO_DOKLADU").IsEmptyOrNull()
                   ? QStringLiteral("-")
                   : text("CISLO_DOKLADU") + u' ' + text("PLNE_CISLO_DOKLADU");
    }

    int TakenNumbers()
    {
        DbSession sysdba(db, "SYSDBA", {});
        return sysdba.Select("SELECT COUNT(*) AS N FROM SYS$BOOKS_NUMBERS").at(0)["N"].AsInt();
    }

    TestDatabase db{fb::DatabaseKind::Base};
    std::optional<DbSession> novak;
    std::optional<DbSession> svoboda;
    int y2024 = 0;
    int y2025 = 0;
    int book = 0;
};

} // namespace

// The smallest free number of the series, taken only by a document that is stored: a store rolled
// back gives its number back, a number typed by hand takes none, and a document stored again keeps
// its number.
TEST_F(BookNumbersTest, AStoredDocumentTakesTheNextNumberOfTheSeriesAndACancelledOneNone)
{
    EXPECT_EQ(Store(*novak, 1), "1 FV2025/0001");
    novak->Commit();
    EXPECT_EQ(Store(*novak, 2), "2 FV2025/0002");
    novak->Rollback();
    EXPECT_EQ(TakenNumbers(), 1);
    EXPECT_EQ(Store(*novak, 3), "2 FV2025/0002");
    EXPECT_EQ(Store(*novak, 4, 77), "77 -");
    novak->Commit();
    EXPECT_EQ(TakenNumbers(), 2);

    // A document of a book without settings for its period is stored unnumbered.
    DbSession sysdba(db, "SYSDBA", {});
    sysdba.Execute("DELETE FROM SYS$BOOKS_DETAILS WHERE ID_BOOK = :B AND ID_PERIOD = :P",
                   {{"B", book}, {"P", y2024}});
    sysdba.Commit();
    EXPECT_EQ(Store(*novak, 5, Variant::Null(), y2024), "-");
    novak->Commit();

    // Cleared and stored again, the document gets its own number back.
    novak->Execute("UPDATE TST_DOKLADY SET CISLO_DOKLADU = NULL, PLNE_CISLO_DOKLADU = NULL WHERE ID = 3");
    novak->Commit();
    EXPECT_EQ(
        novak->Select("SELECT CISLO_DOKLADU FROM TST_DOKLADY WHERE ID = 3").at(0)["CISLO_DOKLADU"].AsInt(),
        2);
    EXPECT_EQ(Store(*novak, 6), "3 FV2025/0003");
    novak->Commit();
}

// Two users storing documents of one book at the same time never get one number twice, and the
// number of a store that is rolled back goes to the next document of the uninterrupted series.
TEST_F(BookNumbersTest, UsersStoringAtOnceGetDistinctNumbersAndAGapIsFilled)
{
    EXPECT_EQ(Store(*novak, 1), "1 FV2025/0001");
    EXPECT_EQ(Store(*svoboda, 2), "2 FV2025/0002");
    EXPECT_EQ(Store(*svoboda, 3), "3 FV2025/0003");
    svoboda->Commit();
    novak->Rollback();
    EXPECT_EQ(Store(*novak, 4), "1 FV2025/0001");
    EXPECT_EQ(Store(*novak, 5), "4 FV2025/0004");
    novak->Commit();
    std::set<int> numbers;
    for (const Row& row : novak->Select("SELECT CISLO_DOKLADU FROM TST_DOKLADY"))
        numbers.insert(row["CISLO_DOKLADU"].AsInt());
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4}));
}

// The kinds of series: a continuous one goes on after the highest number it gave (a number typed by
// hand is none of them) and never below its start, an uninterrupted one follows its start,
// a book without numbering leaves the number to the user, and a book closed for the period refuses
// the document with a message naming both.
TEST_F(BookNumbersTest, TheKindOfSeriesDecidesTheNumber)
{
    SetNumbering(y2024, 1, 10, QStringLiteral("{RR}-"));
    EXPECT_EQ(Store(*novak, 1, Variant::Null(), y2024), "10 24-10");
    EXPECT_EQ(Store(*novak, 2, 50, y2024), "50 -");
    EXPECT_EQ(Store(*novak, 3, Variant::Null(), y2024), "11 24-11");
    novak->Commit();

    // An uninterrupted series follows its start: moved up, it starts there; moved back, it goes on
    // with the smallest number still free.
    SetNumbering(y2025, 0, 1, QStringLiteral("U#"));
    EXPECT_EQ(Store(*novak, 4), "1 U1");
    EXPECT_EQ(Store(*novak, 5), "2 U2");
    novak->Commit();
    SetNumbering(y2025, 0, 100, QStringLiteral("U#"));
    EXPECT_EQ(Store(*novak, 6), "100 U100");
    novak->Commit();
    SetNumbering(y2025, 0, 1, QStringLiteral("U#"));
    EXPECT_EQ(Store(*novak, 7), "3 U3");
    novak->Commit();

    SetNumbering(y2025, 2, 1, {});
    EXPECT_EQ(Store(*novak, 8), "-");
    novak->Commit();

    SetNumbering(y2025, 0, 1, QStringLiteral("FV####"), 0);
    const fb::Error refused = ErrorOf([&] { Store(*novak, 9); });
    EXPECT_EQ(refused.ExceptionName(), "E_SYS$BOOK_NOT_ACTIVE");
    EXPECT_EQ(refused.ExceptionMessage(), QStringLiteral("Kniha \"FV\" není v období \"Rok 2025\" aktivní."));
    novak->Rollback();
}
