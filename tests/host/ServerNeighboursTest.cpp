// Two ordinary users of one firm on a Firebird server with real logins: what one of them does
// through the rights every user has (ALICE) must neither block nor slow the other's program (BOB),
// and what she blocks all the same, the firm's administrator (SPRAVA) can set free.
#include "ServerStart.h"

#include "../appframe/CentreTestSupport.h"
#include "Artifacts.h"
#include "TestEnvironment.h"

#include "Host.h"
#include "MainWindow.h"
#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBCache.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBEvents.h"
#include "appframe/models/ac_CompanyDatabaseFile.h"
#include "appframe/models/ac_Units.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/runtime/ac_Logger.h"

#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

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
        // The firm's administrator, whose workstation knows the server administrator's password.
        AddServerUser(Settings, Company, QStringLiteral("SPRAVA"), PasswordOf(QStringLiteral("SPRAVA")),
                      {QStringLiteral("USERS"), QStringLiteral("ADMINISTRATORS")});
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

// While BOB's program sits idle, ALICE posts the events of the cached municipalities and of the
// units 3 000 times, each time in a transaction of its own, and then adds a municipality and a unit:
// BOB's program reads the table and the units again a handful of times, not once per event, writes
// a handful of lines to its log, and shows her municipality and her unit at the end.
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
    TacUnits* units = host->Centre()->Units();
    ASSERT_NE(units, nullptr);
    // What one reading of the units costs the engine.
    qint64 before = RowsReadByBob(QStringLiteral("GLO_UTVARY"));
    units->Refresh();
    const qint64 unitsRead = RowsReadByBob(QStringLiteral("GLO_UTVARY")) - before;
    ASSERT_GT(unitsRead, 0);
    before = RowsReadByBob(QStringLiteral("GLO_UTVARY"));
    const qint64 municipalitiesBefore = RowsReadByBob(QStringLiteral("GLO_OBCE"));
    int logLines = 0;
    host->Centre()->DefaultLogger()->OnChangeText = [&logLines](QObject*, const QString& text) {
        logLines += static_cast<int>(text.count(QStringLiteral("\r\n")));
    };

    std::atomic<bool> done{false};
    QString failure;
    QElapsedTimer flooding;
    flooding.start();
    std::thread flood([&] {
        try {
            const auto alice = Alice(Company);
            for (int i = 0; i < 3000; ++i) {
                kis::fb::Transaction transaction(*alice);
                transaction.Start();
                kis::fb::Statement(
                    *alice, transaction,
                    QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT 'GLO_OBCE'; POST_EVENT 'GLO_UTVARY_U'; "
                                   "POST_EVENT 'GLO_POLOZKY_UTVARU_U'; END"),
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
            kis::fb::Statement(
                *alice, transaction,
                QStringLiteral("EXECUTE PROCEDURE P_GLO_UTVARY_I(NULL, 'ALICE', 'Alicin útvar', "
                               "CURRENT_DATE, NULL, NULL, NULL, NULL, 0, 0)"))
                .Execute();
            transaction.Commit();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        done = true;
    });
    const bool seen = WaitFor(
        [&] {
            return done && (!failure.isEmpty() ||
                            (municipalities(QStringLiteral("WHERE OBEC = 'Alicina Ves'")) == 1 &&
                             units->GetUnitExistsByCode(QStringLiteral("ALICE"))));
        },
        120000);
    flood.join();
    host->Centre()->DefaultLogger()->OnChangeText = nullptr;
    ASSERT_EQ(failure, QString());
    EXPECT_TRUE(seen);
    // However long the flood took: the first event at once, then one reading in each few seconds.
    const qint64 bound = flooding.elapsed() / EventRereadInterval() + 2;
    const qint64 reread = (RowsReadByBob(QStringLiteral("GLO_OBCE")) - municipalitiesBefore) / (rows + 1);
    EXPECT_GE(reread, 1);
    EXPECT_LE(reread, bound);
    const qint64 unitsReread = (RowsReadByBob(QStringLiteral("GLO_UTVARY")) - before) / unitsRead;
    EXPECT_GE(unitsReread, 1);
    EXPECT_LE(unitsReread, bound);
    EXPECT_LE(logLines, 2 * bound);
    EXPECT_EQ(shown.texts, QStringList());
    host->MainWindow()->close();
}

namespace {

// ALICE's transaction that keeps everybody else from writing the tables, as "SET TRANSACTION
// ... RESERVING ... FOR PROTECTED READ" does; the engine checks no right for it.
std::unique_ptr<kis::fb::Transaction> Reserve(kis::fb::Attachment& attachment, const QStringList& tables)
{
    QStringList params{QStringLiteral("write"), QStringLiteral("read_committed"),
                       QStringLiteral("rec_version"), QStringLiteral("nowait")};
    for (const QString& table : tables)
        params << QStringLiteral("lock_read=") + table << QStringLiteral("protected");
    auto transaction = std::make_unique<kis::fb::Transaction>(attachment, params);
    transaction->Start();
    return transaction;
}

// The first item of the whole tree, expanded, whose text is the one sought.
QTreeWidgetItem* TreeItem(QTreeWidget* tree, const std::function<bool(const QString&)>& text)
{
    tree->expandAll();
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (text((*it)->text(0)))
            return *it;
    return nullptr;
}

// Clicks the row of the view whose column shows the text, as the user picks it.
void ClickRow(QAbstractItemView* view, int column, const QString& text)
{
    const QModelIndexList found =
        view->model()->match(view->model()->index(0, column), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    view->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(found.front()).center());
}

} // namespace

// ALICE reserves the tables of the settings database that a login writes: BOB still logs in after a
// short wait, told that only the record of his login was left out, and leaves without an error.
TEST_F(ServerNeighbours, ALockOfTheSettingsDatabaseStopsNoLogin)
{
    const auto alice = Alice(Settings);
    const auto reservation = Reserve(*alice, {QStringLiteral("CONNECTIONS"), QStringLiteral("USER_SETTINGS"),
                                              QStringLiteral("COMPANY_DATABASE")});
    QString told;
    WhenModal([&told](QWidget* login) {
        WhenModal(
            [&told](QWidget* notice) {
                if (auto* text = notice->findChild<QLabel*>(QStringLiteral("Message")))
                    told = text->text();
                notice->findChild<QAbstractButton*>(QStringLiteral("OK"))->click();
            },
            login);
        LogIn(login, QStringLiteral("BOB"), PasswordOf(QStringLiteral("BOB")));
    });
    auto host = std::make_unique<kestrovan::TKestrovanHost>(
        kestrovan::TKestrovanHost::Options{ProgramDir(), start.DataFolder(), start.IniFile()});
    ASSERT_TRUE(host->Start()) << shown.texts.join(u'\n').toStdString();
    EXPECT_EQ(told,
              QStringLiteral("Databázi nastavení právě zamyká jiný uživatel, a tak se neuložil záznam o "
                             "tomto přihlášení. Přihlášení pokračuje a nic dalšího se neztratilo."));
    host->MainWindow()->close();
    host.reset();
    EXPECT_EQ(shown.texts, QStringList());
}

// ALICE reserves the firms, which stops every save of a firm; the administrator finds her connection
// among those of the company database in the server administration and ends it, and BOB's next save
// works.
TEST_F(ServerNeighbours, TheAdministratorEndsTheConnectionThatLocksTheFirms)
{
    const auto alice = Alice(Company);
    const auto reservation = Reserve(*alice, {QStringLiteral("SYS$REFERENCES"), QStringLiteral("GLO_FIRMY")});
    kis::fb::Attachment bob;
    bob.Attach(FirebirdServer::Shared().Params(Company, QStringLiteral("BOB"),
                                               PasswordOf(QStringLiteral("BOB")), QStringLiteral("USERS")));
    // The firm editor's save.
    const auto save = [&bob](kis::fb::Transaction& transaction) {
        kis::fb::Statement(bob, transaction,
                           QStringLiteral("UPDATE GLO_FIRMY SET NAZEV = NAZEV || '' "
                                          "WHERE ID = (SELECT MIN(ID) FROM GLO_FIRMY)"))
            .Execute();
    };
    EXPECT_TRUE(RefusalOf(bob, save).contains(QStringLiteral("GLO_FIRMY")));

    FirebirdServer& server = FirebirdServer::Shared();
    qputenv("KIS_SYSTEM_PASSWORD", server.AdminPassword().toUtf8());
    const auto forget = qScopeGuard([] { qunsetenv("KIS_SYSTEM_PASSWORD"); });
    kestrovan::TKestrovanHost administrator({ProgramDir(), start.DataFolder(), start.IniFile()});
    WhenLoginAsks(QStringLiteral("SPRAVA"), PasswordOf(QStringLiteral("SPRAVA")));
    ASSERT_TRUE(administrator.Start()) << shown.texts.join(u'\n').toStdString();
    TfrmMain* main = administrator.MainWindow();
    main->showMaximized();
    main->findChild<QAction*>(QStringLiteral("actServerAdministration"))->trigger();
    QCoreApplication::processEvents();
    ASSERT_NE(main->MdiArea()->activeSubWindow(), nullptr) << shown.texts.join(u'\n').toStdString();
    main->resize(1366, 768);
    main->MdiArea()->activeSubWindow()->showMaximized();
    QWidget* window = main->MdiArea()->activeSubWindow()->widget();
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("treeObjects"));
    QTreeWidgetItem* connections =
        TreeItem(tree, [](const QString& text) { return text == QStringLiteral("Připojení k databázím"); });
    ASSERT_NE(connections, nullptr);
    tree->setCurrentItem(connections);
    QCoreApplication::processEvents();
    connections =
        TreeItem(tree, [](const QString& text) { return text == QStringLiteral("Připojení k databázím"); });
    ASSERT_NE(connections, nullptr);
    QTreeWidgetItem* company = nullptr;
    for (int i = 0; i < connections->childCount(); ++i)
        if (connections->child(i)->text(0) == Company)
            company = connections->child(i);
    ASSERT_NE(company, nullptr);
    tree->setCurrentItem(company);
    QCoreApplication::processEvents();

    // Her connection, with its user and its start, among the others.
    auto* grid = window->findChild<kis::ui::Grid*>(QStringLiteral("gridObjects"));
    ASSERT_NE(grid, nullptr);
    QStringList users;
    QString aliceStarted;
    for (int row = 0; row < grid->SourceModel()->rowCount(); ++row) {
        users << grid->SourceModel()->index(row, 2).data().toString();
        if (users.last() == QStringLiteral("ALICE"))
            aliceStarted = grid->SourceModel()->index(row, 3).data().toString();
    }
    EXPECT_TRUE(users.contains(QStringLiteral("BOB"))) << users.join(u',').toStdString();
    ASSERT_EQ(users.count(QStringLiteral("ALICE")), 1) << users.join(u',').toStdString();
    EXPECT_TRUE(aliceStarted.startsWith(QDate::currentDate().toString(QStringLiteral("d.M.yyyy "))))
        << aliceStarted.toStdString();
    ClickRow(grid->View(), 2, QStringLiteral("ALICE"));
    SaveArtifact(*main, QStringLiteral("administrace-server-connections.png"));
    QString asked;
    WhenModal([&asked](QWidget* question) {
        if (auto* text = question->findChild<QLabel*>(QStringLiteral("Message")))
            asked = text->text();
        question->findChild<QAbstractButton*>(QStringLiteral("Yes"))->click();
    });
    auto* links = window->findChild<QTreeWidget*>(QStringLiteral("nbActions"));
    QTreeWidgetItem* end =
        TreeItem(links, [](const QString& text) { return text == QStringLiteral("Ukončit připojení"); });
    ASSERT_NE(end, nullptr);
    QTest::mouseClick(links->viewport(), Qt::LeftButton, {}, links->visualItemRect(end).center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked.startsWith(
        QStringLiteral("Opravdu chcete ukončit připojení uživatele \"ALICE\" k databázi \"")))
        << asked.toStdString();
    EXPECT_EQ(shown.texts, QStringList());

    // Her connection is gone, and with it her reservation.
    EXPECT_EQ(RefusalOf(bob, save), QString());
    EXPECT_THROW(
        kis::fb::Statement(*alice, *reservation, QStringLiteral("SELECT 1 FROM RDB$DATABASE")).Execute(),
        kis::fb::Error);
    main->close();
}
