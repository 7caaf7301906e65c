// Two ordinary users of one firm on a Firebird server with real logins: what one of them does
// through the rights every user has (ALICE) must neither block nor slow the other's program (BOB).
#include "ServerStart.h"

#include "../appframe/CentreTestSupport.h"
#include "TestEnvironment.h"

#include "Host.h"
#include "MainWindow.h"
#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBCache.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/models/ac_CompanyDatabaseFile.h"
#include "appframe/models/ac_UserSettings.h"

#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace kis::test;

namespace {

const QString Settings = QStringLiteral("Settings");
const QString Company = QStringLiteral("Sousede");

QString PasswordOf(const QString& user)
{
    return QStringLiteral("Heslo-") + user;
}

// The engine's exception name of a statement's refusal; empty when it passes (and is committed).
QString RefusalOf(kis::fb::Attachment& database, const std::function<void(kis::fb::Transaction&)>& work)
{
    kis::fb::Transaction transaction(database, {"write", "read_committed", "rec_version", "nowait"});
    transaction.Start();
    try {
        work(transaction);
        transaction.Commit();
        return {};
    } catch (const kis::fb::Error& error) {
        transaction.Rollback();
        return error.ExceptionName().isEmpty() ? error.Text() : error.ExceptionName();
    }
}

class ServerNeighbours : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        AddDemoFirm(Settings, Company, QStringLiteral("Sousede"));
        FirebirdServer& server = FirebirdServer::Shared();
        // The floods' thousands of commits wait for no disk, whatever the machine's other work.
        kis::fb::ConnectionParams unforced = server.Params(Company);
        unforced.ForcedWrites = false;
        kis::fb::Attachment().Attach(unforced);
        for (const QString& user : {QStringLiteral("ALICE"), QStringLiteral("BOB")})
            AddServerUser(Settings, Company, user, PasswordOf(user), {QStringLiteral("USERS")});
    }

    // ALICE's own connection to a database of the server, as any program of hers makes it.
    static std::unique_ptr<kis::fb::Attachment> Alice(const QString& database)
    {
        auto attachment = std::make_unique<kis::fb::Attachment>();
        attachment->Attach(FirebirdServer::Shared().Params(
            database, QStringLiteral("ALICE"), PasswordOf(QStringLiteral("ALICE")), QStringLiteral("USERS")));
        return attachment;
    }

    // BOB's program, logged in.
    std::unique_ptr<kestrovan::TKestrovanHost> StartBob()
    {
        auto host = std::make_unique<kestrovan::TKestrovanHost>(
            kestrovan::TKestrovanHost::Options{ProgramDir(), start.DataFolder(), start.IniFile()});
        WhenLoginAsks(QStringLiteral("BOB"), PasswordOf(QStringLiteral("BOB")));
        EXPECT_TRUE(host->Start()) << shown.texts.join(u'\n').toStdString();
        return host;
    }

    // The rows of a table that the engine has read for BOB's connections so far, asked as the
    // administrator of the server.
    static qint64 RowsReadByBob(const QString& table)
    {
        kis::fb::Attachment sysdba;
        sysdba.Attach(FirebirdServer::Shared().Params(Company));
        kis::fb::Transaction transaction(sysdba);
        transaction.Start();
        kis::fb::Statement read(
            sysdba, transaction,
            QStringLiteral(
                "SELECT SUM(R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS) FROM MON$ATTACHMENTS A "
                "JOIN MON$TABLE_STATS T ON T.MON$STAT_ID = A.MON$STAT_ID "
                "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID "
                "WHERE A.MON$USER = 'BOB' AND T.MON$TABLE_NAME = :T"));
        read.SetParam(QStringLiteral("T"), table);
        read.Execute();
        const qint64 rows = read.Fetch() && !read.Value(0).IsEmptyOrNull() ? read.Value(0).AsInt64() : 0;
        transaction.Commit();
        return rows;
    }

    ServerStart start{FirebirdServer::Shared()};
    ShownErrors shown;
};

} // namespace

// ALICE publishes items of almost 1 MB into the domain every login reads until the database refuses
// her at her 16 MB; BOB's login then reads his own items of that domain and none of hers.
TEST_F(ServerNeighbours, AFloodOfPublicSettingsStopsAtItsBoundAndAnotherLoginReadsNoneOfIt)
{
    const auto alice = Alice(Settings);
    const QByteArray picture(1024 * 1024 - 64, 'x');
    int stored = 0;
    QString refusal;
    while (refusal.isEmpty() && stored < 40) {
        refusal = RefusalOf(*alice, [&](kis::fb::Transaction& transaction) {
            kis::fb::Statement write(
                *alice, transaction,
                QStringLiteral("EXECUTE PROCEDURE PUSER_SETTINGS_WRITE(:N, NULL, :B, NULL, 1)"));
            write.SetParam(QStringLiteral("N"), QStringLiteral("AppCentre.Obrázek %1").arg(stored + 1));
            write.SetParam(QStringLiteral("B"), picture);
            write.Execute();
        });
        if (refusal.isEmpty())
            ++stored;
    }
    EXPECT_EQ(refusal, QStringLiteral("E_USER_SETTINGS_TOTAL_TOO_LARGE"));
    EXPECT_EQ(stored, 16);

    const auto host = StartBob();
    ASSERT_TRUE(host->Centre()->Connected());
    const TacUserSettings* settings = host->Centre()->UserSettings();
    ASSERT_NE(settings, nullptr);
    QStringList others;
    for (int i = 0; i < settings->GetCount(); ++i)
        if (settings->GetSettingByIndex(i)->OthersItem())
            others << settings->GetSettingByIndex(i)->Name();
    EXPECT_EQ(others, QStringList());
    host->MainWindow()->close();
}

// While BOB's program sits idle, ALICE posts the event of the cached municipalities 3 000 times,
// each in a transaction of its own, and then adds a municipality: BOB's program reads the table
// again a handful of times, not once per event, and shows her municipality at the end.
TEST_F(ServerNeighbours, AFloodOfEventsCostsAnotherProgramAHandfulOfReadsAndItSeesTheLastChange)
{
    const auto host = StartBob();
    ASSERT_TRUE(host->Centre()->Connected());
    TacDBCache& cache = host->Centre()->BaseDatabase()->Cache();
    const auto municipalities = [&cache](const QString& where) {
        QSqlQuery count(cache.MemoryDatabase());
        count.exec(QStringLiteral("SELECT COUNT(*) FROM GLO_OBCE ") + where);
        return count.next() ? count.value(0).toInt() : -1;
    };
    const int rows = municipalities({});
    ASSERT_GT(rows, 0);
    const qint64 before = RowsReadByBob(QStringLiteral("GLO_OBCE"));

    std::atomic<bool> done{false};
    QString failure;
    std::thread flood([&] {
        try {
            const auto alice = Alice(Company);
            for (int i = 0; i < 3000; ++i) {
                kis::fb::Transaction transaction(*alice);
                transaction.Start();
                kis::fb::Statement(*alice, transaction,
                                   QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT 'GLO_OBCE'; END"),
                                   kis::fb::Statement::Parameters::Positional)
                    .Execute();
                transaction.Commit();
            }
            kis::fb::Transaction transaction(*alice);
            transaction.Start();
            kis::fb::Statement(
                *alice, transaction,
                QStringLiteral("EXECUTE PROCEDURE P_GLO_OBCE_INSERT(NULL, NULL, 'Alicina Ves', "
                               "'Zkušební', (SELECT FIRST 1 ID FROM GLO_ZEME))"))
                .Execute();
            transaction.Commit();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        done = true;
    });
    const bool seen = WaitFor(
        [&] {
            return done &&
                   (!failure.isEmpty() || municipalities(QStringLiteral("WHERE OBEC = 'Alicina Ves'")) == 1);
        },
        120000);
    flood.join();
    ASSERT_EQ(failure, QString());
    EXPECT_TRUE(seen);
    const qint64 reread = (RowsReadByBob(QStringLiteral("GLO_OBCE")) - before) / (rows + 1);
    EXPECT_GE(reread, 1);
    EXPECT_LE(reread, 5);
    EXPECT_EQ(shown.texts, QStringList());
    host->MainWindow()->close();
}
