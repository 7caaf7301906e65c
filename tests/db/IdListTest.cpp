/*
 * Checks how the database parses a textual list of IDs into rows, and which texts it refuses. A
 * table of cases runs through one parameterized test against a shared database, each case in a
 * session of its own. A separate test feeds in a list long enough to be read in several pieces.
 */
#include "DbSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

using namespace kis;
using namespace kis::test;

namespace {

struct ListCase
{
    const char* Text;
    std::optional<QList<int>> Ids; // none: the list is refused
};

// Names the case by its text, control characters escaped.
void PrintTo(const ListCase& list, std::ostream* out)
{
    // GoogleTest finds this function by argument-dependent lookup, so it must stay in the
    // namespace of ListCase.
    const QString text =
        QString::fromUtf8(list.Text).replace('\t', "\\t").replace('\r', "\\r").replace('\n', "\\n");
    *out << '"' << text.toStdString() << '"';
}

class IdListTest : public ::testing::TestWithParam<ListCase>
{
protected:
    // One database serves every case.
    static void SetUpTestSuite()
    {
        // GoogleTest runs this once before the first case. Sharing the database works because the
        // cases only read from it.
        db = std::make_unique<TestDatabase>(fb::DatabaseKind::Base);
        GrantRoles(*db, "NOVAK", {"USERS"});
    }
    static void TearDownTestSuite() { db.reset(); }
    static inline std::unique_ptr<TestDatabase> db;
};

} // namespace

TEST_P(IdListTest, ParsesIntegersOnly)
{
    DbSession novak(*db, "NOVAK");
    const QString sql = QStringLiteral("SELECT ID FROM P_SYS$ID_LIST_PARSE(:LIST)");
    const ListCase& list = GetParam();
    // A missing list and an empty one differ: the first expects an exception, the second a
    // successful call that returns no rows.
    if (!list.Ids) {
        const fb::Error refused = ErrorOf([&] { novak.Select(sql, {{"LIST", list.Text}}); });
        EXPECT_EQ(refused.ExceptionName(), "E_SYS$ID_LIST_INVALID");
        return;
    }
    QList<int> ids;
    for (const Row& row : novak.Select(sql, {{"LIST", list.Text}}))
        ids << row["ID"].AsInt();
    // The comparison includes order, so the rows must come in the order of the text.
    EXPECT_EQ(ids, *list.Ids);
}

// The limits are tested from both sides: 2147483647 is the greatest 32-bit integer and passes,
// 2147483648 is one more and is refused. Blank texts and empty parentheses are valid, while an
// empty item between or after commas is not.
INSTANTIATE_TEST_SUITE_P(Lists, IdListTest,
                         ::testing::Values(ListCase{"(3,7,12)", QList<int>{3, 7, 12}},
                                           ListCase{" ( 3 ,\t7,\r\n 12 ) ", QList<int>{3, 7, 12}},
                                           ListCase{"42", QList<int>{42}}, ListCase{"1;2", QList<int>{1, 2}},
                                           ListCase{"-1,2147483647", QList<int>{-1, 2147483647}},
                                           ListCase{"", QList<int>{}}, ListCase{"   ", QList<int>{}},
                                           ListCase{"()", QList<int>{}}, ListCase{"(3,x)", std::nullopt},
                                           ListCase{"3,1e5", std::nullopt}, ListCase{"3 4", std::nullopt},
                                           ListCase{"3,,4", std::nullopt}, ListCase{"(3,)", std::nullopt},
                                           ListCase{"(3", std::nullopt}, ListCase{"3)", std::nullopt},
                                           ListCase{"((3))", std::nullopt},
                                           ListCase{"2147483648", std::nullopt},
                                           ListCase{"1) OR (1=1", std::nullopt}));

TEST(IdListLongTest, ListsLongerThanOneChunkAreReadWhole)
{
    TestDatabase db(fb::DatabaseKind::Base);
    QStringList numbers;
    // The IDs run from 7 to 21000, which makes a text of about 19,400 characters.
    for (int id = 1; id <= 3000; ++id)
        numbers << QString::number(id * 7);
    DbSession sysdba(db);
    const std::vector<Row> rows =
        sysdba.Select("SELECT COUNT(*) AS N, SUM(ID) AS S FROM P_SYS$ID_LIST_PARSE(:LIST)",
                      {{"LIST", "(" + numbers.join(", ") + ")"}});
    EXPECT_EQ(rows.at(0)["N"].AsInt(), 3000);
    // The sum is 7 * (1 + ... + 3000) = 31510500. A number cut in two at a chunk boundary would
    // change it or the count.
    EXPECT_EQ(rows.at(0)["S"].AsInt64(), 7LL * 3000 * 3001 / 2);
}
