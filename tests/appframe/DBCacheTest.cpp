/*
 * Exercises the in-memory copy that a database connection keeps of selected tables. Rows of
 * SYS$CACHE name an object and the select that fills it; activating the cache runs those selects,
 * and the tests then query the resulting SQLite database instead of the server. Changes are made
 * through a second attachment, so they reach the cache only through a posted database event, and
 * the tests must wait for them. The tests also cover comparison by value and the refresh messages
 * sent to open windows.
 */
#include "DBTestFixture.h"

#include "appframe/db/ac_DBCache.h"
#include "appframe/runtime/ac_Component.h"
#include "appframe/ui/ac_Form.h"
#include "appframe/ui/ac_WindowMessages.h"

#include "core/Currency.h"
#include "fb/Statement.h"

#include <QSqlQuery>

namespace fb = kis::fb;

// A window that notes the cache refreshes it is told of.
class CacheListeningForm : public TacForm
{
    Q_OBJECT
public:
    using TacForm::TacForm;
    // The WParam of each refresh message in order of arrival, which the test compares with the
    // index of the table in the cache.
    QList<std::intptr_t> refreshes;

protected:
    // Records the message and still hands it to the base class, so the form's own handling is
    // unchanged.
    bool event(QEvent* event) override
    {
        // The type check has to come first, as the cast to TacWindowMessage is unchecked.
        if (event->type() == WM_DBCACHE_REFRESH)
            refreshes << static_cast<TacWindowMessage*>(event)->WParam;
        return TacForm::event(event);
    }
};

namespace {

// Leaves the cache inactive after SetUp, so a test can add its own tables and SYS$CACHE rows
// before it activates the cache.
class DBCacheTest : public DBTestFixture
{
protected:
    void SetUp() override
    {
        // The base class opens the connection that Execute needs, so it runs first.
        DBTestFixture::SetUp();
        Execute(QStringLiteral("DELETE FROM SYS$CACHE")); // the seeded objects stay out of the way
        // Execute commits each statement by itself, so the order matters: tables come before the
        // trigger and rows that use them. Of the four cached objects two can be read, one selects
        // from a table that does not exist and one is a DELETE. Only T_ZEME has a trigger that
        // posts an event.
        for (const char* sql :
             {"CREATE TABLE T_ZEME (ID INTEGER NOT NULL PRIMARY KEY, ID_KONTINENTU INTEGER, NAZEV "
              "VARCHAR(40), "
              "KURZ NUMERIC(18,4))",
              "CREATE TABLE T_KRAJE (ID INTEGER NOT NULL PRIMARY KEY, NAZEV VARCHAR(40))",
              "CREATE TRIGGER T_ZEME_AI FOR T_ZEME AFTER INSERT AS BEGIN POST_EVENT 'T_ZEME'; END",
              "INSERT INTO T_ZEME VALUES (1, 10, 'Česko', 1)", "INSERT INTO T_KRAJE VALUES (1, 'Vysočina')",
              "INSERT INTO SYS$CACHE (DATABASE_OBJECT, SQL_STATEMENT) VALUES ('T_ZEME', 'SELECT * FROM "
              "T_ZEME')",
              "INSERT INTO SYS$CACHE (DATABASE_OBJECT, SQL_STATEMENT) VALUES ('T_BROKEN', 'SELECT * FROM "
              "NO_TABLE')",
              "INSERT INTO SYS$CACHE (DATABASE_OBJECT, SQL_STATEMENT) VALUES ('T_DELETE', 'DELETE FROM "
              "T_KRAJE')",
              "INSERT INTO SYS$CACHE (DATABASE_OBJECT, SQL_STATEMENT) VALUES ('T_KRAJE', 'SELECT * FROM "
              "T_KRAJE')"})
            Execute(QString::fromUtf8(sql));
    }

    // Returns the first column of each row as text, read from the cache's memory database. A query
    // that fails is recorded as a test failure and yields an empty list, and the test goes on.
    QStringList Rows(const QString& sql)
    {
        QSqlQuery query(database->Cache().MemoryDatabase());
        EXPECT_TRUE(query.exec(sql));
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString();
        return rows;
    }
};

} // namespace

// Follows the cache through its whole life: the first load with two unusable objects, a reload
// after a foreign commit, and deactivation.
TEST_F(DBCacheTest, LoadsWhatItCanAndReReadsOnEvents)
{
    TacDBCache& cache = database->Cache();
    cache.SetActive(true);
    // Four objects are listed, but T_BROKEN and T_DELETE get no index, so T_KRAJE, the last one,
    // moves up to 1.
    EXPECT_EQ(cache.TableCount(), 2);
    EXPECT_EQ(cache.GetTables(0), QStringLiteral("T_ZEME"));
    EXPECT_EQ(cache.GetTables(1), QStringLiteral("T_KRAJE"));
    // An index outside 0 to 1 gives a null or empty name and no exception.
    EXPECT_EQ(cache.GetTables(-1), QString());
    EXPECT_EQ(cache.GetTables(2), QString());
    EXPECT_EQ(cache.IndexOfTable(QStringLiteral("t_kraje")), 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT NAZEV FROM T_ZEME")), QStringList{QStringLiteral("Česko")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT KURZ FROM T_ZEME")), QStringList{QStringLiteral("1")});
    // The failing object and the statement that is no select were only logged; nothing was deleted.
    EXPECT_EQ(Rows(QStringLiteral("SELECT NAZEV FROM T_KRAJE")), QStringList{QStringLiteral("Vysočina")});
    const QStringList log = lines.filter(QStringLiteral("Can't read object "));
    EXPECT_EQ(log.size(), 2);
    // Both tables get an index on the primary key, and T_ZEME one more on ID_KONTINENTU. That one
    // sorts before I_T_ZEME_PK because "I" precedes "_" in SQLite's default byte order.
    EXPECT_EQ(Rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name")),
              (QStringList{"I_T_KRAJE_PK", "I_T_ZEMEID_KONTINENTU", "I_T_ZEME_PK"}));

    // Another attachment inserts and commits: the table is read again.
    fb::Attachment other;
    other.Attach(db.Params());
    fb::Transaction t(other);
    t.Start();
    fb::Statement(other, t, QStringLiteral("INSERT INTO T_ZEME VALUES (2, 10, 'Slovensko', 2)")).Execute();
    // Firebird delivers a posted event only once its transaction commits.
    t.Commit();
    EXPECT_TRUE(
        kis::test::WaitFor([&] { return Rows(QStringLiteral("SELECT NAZEV FROM T_ZEME")).size() == 2; }));

    // Deactivation empties the table list, and an inactive cache refuses new objects with
    // EDBCache.
    cache.SetActive(false);
    EXPECT_EQ(cache.TableCount(), 0);
    EXPECT_THROW(cache.AddDatabaseObject(QStringLiteral("T_ZEME"), QStringLiteral("SELECT * FROM T_ZEME")),
                 EDBCache);
}

// Guards against values being kept as plain text. As text, 10.5 and 100 would sort before 9.25,
// and 10:00:00 before 9:30:00.
TEST_F(DBCacheTest, NumbersAndDatesCompareAndSortByValue)
{
    for (const char* sql :
         {"CREATE TABLE T_KURZY (ID INTEGER NOT NULL PRIMARY KEY, KURZ NUMERIC(18,4), CENA NUMERIC(9,2), "
          "PODIL DOUBLE PRECISION, POCET BIGINT, PLATNOST DATE, ZMENA TIMESTAMP, CAS TIME)",
          "INSERT INTO T_KURZY VALUES (1, 10.5, 10.5, 10.5, 10, '2024-02-01', '2024-02-01 08:00:00', "
          "'10:00:00')",
          "INSERT INTO T_KURZY VALUES (2, 100, 100, 100, 100, '2023-12-31', '2023-12-31 23:59:59', "
          "'9:30:00')",
          "INSERT INTO T_KURZY VALUES (3, 9.25, 9.25, 9.25, 9, '2024-01-15', '2024-01-15 12:30:00', "
          "'23:00:00')",
          "INSERT INTO T_KURZY VALUES (4, -0.0001, -0.01, -1, -1, '1999-01-01', '1999-01-01 00:00:00', "
          "'0:00:00')",
          "INSERT INTO SYS$CACHE (DATABASE_OBJECT, SQL_STATEMENT) VALUES ('T_KURZY', 'SELECT * FROM "
          "T_KURZY')"})
        Execute(QString::fromUtf8(sql));
    database->Cache().SetActive(true);

    // The ids are compared in order, so a query that returns several rows needs an ORDER BY.
    struct Case
    {
        QString sql;
        QStringList ids;
    };
    // The sum is 10.5 + 100 + 9.25 - 0.0001 = 119.7499; ROUND removes the binary noise that adding
    // doubles may leave.
    const Case cases[] = {
        {"SELECT ID FROM T_KURZY ORDER BY KURZ", {"4", "3", "1", "2"}},
        {"SELECT ID FROM T_KURZY WHERE KURZ > 20", {"2"}},
        {"SELECT ID FROM T_KURZY WHERE KURZ = 10.5", {"1"}},
        {"SELECT ID FROM T_KURZY ORDER BY CENA DESC", {"2", "1", "3", "4"}},
        {"SELECT ID FROM T_KURZY WHERE CENA BETWEEN 9 AND 11 ORDER BY ID", {"1", "3"}},
        {"SELECT ID FROM T_KURZY ORDER BY PODIL", {"4", "3", "1", "2"}},
        {"SELECT ID FROM T_KURZY WHERE POCET > 20", {"2"}},
        {"SELECT ID FROM T_KURZY ORDER BY PLATNOST", {"4", "2", "3", "1"}},
        {"SELECT ID FROM T_KURZY WHERE PLATNOST >= '2024-01-01' ORDER BY ID", {"1", "3"}},
        {"SELECT ID FROM T_KURZY ORDER BY ZMENA DESC", {"1", "3", "2", "4"}},
        {"SELECT ID FROM T_KURZY ORDER BY CAS", {"4", "2", "1", "3"}},
        {"SELECT ROUND(SUM(KURZ), 4) FROM T_KURZY", {"119.7499"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rows(c.sql), c.ids) << c.sql.toStdString();
    // Amounts come back whole to the ten-thousandth.
    QSqlQuery query(database->Cache().MemoryDatabase());
    // Row 4 holds the smallest steps of both scales, -0.0001 and -0.01, where a loss of precision
    // would show first.
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT KURZ, CENA FROM T_KURZY WHERE ID = 4")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(kis::Currency::FromDouble(query.value(0).toDouble())->ToString(), QStringLiteral("-0.0001"));
    EXPECT_EQ(kis::Currency::FromDouble(query.value(1).toDouble())->ToString(), QStringLiteral("-0.01"));
    database->Cache().SetActive(false);
}

// A request is spent by the refresh it leads to, so a later change reloads the table without
// telling the windows.
TEST_F(DBCacheTest, EachRefreshRequestIsAnsweredOnce)
{
    TacDBCache& cache = database->Cache();
    cache.SetActive(true);
    auto* first = CreateComponent<CacheListeningForm>(&owner);
    auto* second = CreateComponent<CacheListeningForm>(&owner);
    // The two spellings mean the same table but stay two requests; they are not merged.
    cache.RegisterRefreshRequest(QStringLiteral("T_ZEME"));
    cache.RegisterRefreshRequest(QStringLiteral("t_zeme"));

    fb::Attachment other;
    other.Attach(db.Params());
    // Commits every row in a transaction of its own, so each call leads to a separate event.
    auto insert = [&](int id) {
        fb::Transaction t(other);
        t.Start();
        fb::Statement(other, t, QStringLiteral("INSERT INTO T_ZEME (ID, NAZEV) VALUES (%1, 'Země')").arg(id))
            .Execute();
        t.Commit();
    };
    insert(2);
    // Two requests: every window hears of the refresh twice, with the table's index.
    ASSERT_TRUE(kis::test::WaitFor([&] { return second->refreshes.size() == 2; }));
    EXPECT_EQ(first->refreshes, (QList<std::intptr_t>{0, 0}));
    // The seeded row plus 2 and 3 make three, which proves that the reload happened before the
    // messages are counted again.
    insert(3);
    EXPECT_TRUE(
        kis::test::WaitFor([&] { return Rows(QStringLiteral("SELECT ID FROM T_ZEME")).size() == 3; }));
    // The condition never holds, so this only lets time pass in which an unwanted third message
    // could still arrive.
    kis::test::WaitFor([] { return false; }, 200);
    EXPECT_EQ(first->refreshes.size(), 2); // the requests were used up
    cache.SetActive(false);
}

#include "DBCacheTest.moc"
