#include "DBTestFixture.h"

#include "appframe/ac_Component.h"
#include "appframe/ac_DBCache.h"
#include "appframe/ac_Form.h"
#include "appframe/ac_WindowMessages.h"

#include "fb/Statement.h"

#include <QSqlQuery>

namespace fb = kis::fb;

// A window that notes the cache refreshes it is told of.
class CacheListeningForm : public TacForm
{
    Q_OBJECT
public:
    using TacForm::TacForm;
    QList<std::intptr_t> refreshes;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == WM_DBCACHE_REFRESH)
            refreshes << static_cast<TacWindowMessage*>(event)->WParam;
        return TacForm::event(event);
    }
};

namespace {

class DBCacheTest : public DBTestFixture
{
protected:
    void SetUp() override
    {
        DBTestFixture::SetUp();
        Execute(QStringLiteral("DELETE FROM SYS$CACHE")); // the seeded objects stay out of the way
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

TEST_F(DBCacheTest, LoadsWhatItCanAndReReadsOnEvents)
{
    TacDBCache& cache = database->Cache();
    cache.SetActive(true);
    EXPECT_EQ(cache.TableCount(), 2);
    EXPECT_EQ(cache.GetTables(0), QStringLiteral("T_ZEME"));
    EXPECT_EQ(cache.GetTables(1), QStringLiteral("T_KRAJE"));
    EXPECT_EQ(cache.GetTables(-1), QString());
    EXPECT_EQ(cache.GetTables(2), QString());
    EXPECT_EQ(cache.IndexOfTable(QStringLiteral("t_kraje")), 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT NAZEV FROM T_ZEME")), QStringList{QStringLiteral("Česko")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT KURZ FROM T_ZEME")), QStringList{QStringLiteral("1")});
    // The failing object and the statement that is no select were only logged; nothing was deleted.
    EXPECT_EQ(Rows(QStringLiteral("SELECT NAZEV FROM T_KRAJE")), QStringList{QStringLiteral("Vysočina")});
    const QStringList log = lines.filter(QStringLiteral("Can't read object "));
    EXPECT_EQ(log.size(), 2);
    EXPECT_EQ(Rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name")),
              (QStringList{"I_T_KRAJE_PK", "I_T_ZEMEID_KONTINENTU", "I_T_ZEME_PK"}));

    // Another attachment inserts and commits: the table is read again.
    fb::Attachment other;
    other.Attach(db.Params());
    fb::Transaction t(other);
    t.Start();
    fb::Statement(other, t, QStringLiteral("INSERT INTO T_ZEME VALUES (2, 10, 'Slovensko', 2)")).Execute();
    t.Commit();
    EXPECT_TRUE(
        kis::test::WaitFor([&] { return Rows(QStringLiteral("SELECT NAZEV FROM T_ZEME")).size() == 2; }));

    cache.SetActive(false);
    EXPECT_EQ(cache.TableCount(), 0);
    EXPECT_THROW(cache.AddDatabaseObject(QStringLiteral("T_ZEME"), QStringLiteral("SELECT * FROM T_ZEME")),
                 EDBCache);
}

TEST_F(DBCacheTest, EachRefreshRequestIsAnsweredOnce)
{
    TacDBCache& cache = database->Cache();
    cache.SetActive(true);
    auto* first = CreateComponent<CacheListeningForm>(&owner);
    auto* second = CreateComponent<CacheListeningForm>(&owner);
    cache.RegisterRefreshRequest(QStringLiteral("T_ZEME"));
    cache.RegisterRefreshRequest(QStringLiteral("t_zeme"));

    fb::Attachment other;
    other.Attach(db.Params());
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
    insert(3);
    EXPECT_TRUE(
        kis::test::WaitFor([&] { return Rows(QStringLiteral("SELECT ID FROM T_ZEME")).size() == 3; }));
    kis::test::WaitFor([] { return false; }, 200);
    EXPECT_EQ(first->refreshes.size(), 2); // the requests were used up
    cache.SetActive(false);
}

#include "DBCacheTest.moc"
