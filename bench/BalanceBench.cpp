// The balance over a company database made by the project's scripts with 10 000 and with
// 1 000 000 balance source rows, the same last month in both: the time until the first screen of
// the month's balance is painted (the larger may take at most 1.5 times the smaller); and 100 focus
// changes in a second while the record-information thread works (no stall of the event loop over
// 50 ms).
#include "BenchSupport.h"
#include "BenchTemplates.h"
#include "BenchTriggers.h"

#include "bilance/bil_u_filter.h"
#include "bilance/bil_u_recordinfo.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "fb/Client.h"
#include "kis/BuildInfo.h"
#include "ui/Grid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr int ciMonthRows = 3000;

QDate MonthStart()
{
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1).addMonths(-1);
}

// The block that inserts the source rows: every fifth of the month's rows a trip, the rest work
// records, the history one day per 300 rows back from the month.
QString FillBlock(int rows, const QString& month, const QString& sourceRow)
{
    return QStringLiteral(
               "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE W INTEGER; DECLARE P INTEGER; "
               "DECLARE V INTEGER; DECLARE UA INTEGER; DECLARE UB INTEGER; DECLARE R INTEGER; "
               "DECLARE N INTEGER; BEGIN "
               "SELECT MIN(ID) FROM GLO_OSOBY_VSECHNY INTO W; SELECT MIN(ID) FROM SYS$PERIODS INTO P; "
               "SELECT MIN(ID) FROM VVO_VOZIDLA INTO V; SELECT MIN(ID), MAX(ID) FROM GLO_UTVARY INTO UA, UB; "
               "WHILE (I < %1) DO BEGIN IF (I < %2 AND MOD(I, 5) = 0) THEN BEGIN ")
               .arg(rows)
               .arg(ciMonthRows) +
           sourceRow.arg(QStringLiteral("G_VVO_CESTY"), QStringLiteral("VVO_CESTY")) +
           QStringLiteral(
               "INSERT INTO VVO_CESTY (ID, ID_REFERENCE, ID_VOZIDLA, ID_RIDICE, DATUM, SOUKROMA, PRIVES, "
               "POC_STAV_TACHOMETRU, KON_STAV_TACHOMETRU, CASTKA, ID_UTVARU) VALUES (:N, :R, :V, :W, "
               "DATEADD(MOD(:I, 28) DAY TO DATE '%1'), 0, 0, :I * 10, :I * 10 + 7, 90, :UB); END ELSE BEGIN ")
               .arg(month) +
           sourceRow.arg(QStringLiteral("G_VPR_WORKREPORTS"), QStringLiteral("VPR_WORKREPORTS")) +
           QStringLiteral(
               "INSERT INTO VPR_WORKREPORTS (ID, ID_REFERENCE, ID_PRACOVNIKA, ID_OBDOBI, DATUM, POCET_HODIN, "
               "ID_UTVARU, STAV_ZAZNAMU, SCHVALENO) VALUES (:N, :R, :W, :P, IIF(:I < %1, "
               "DATEADD(MOD(:I, 28) DAY TO DATE '%2'), DATEADD(-1 - (:I - %1) / 300 DAY TO DATE '%2')), "
               "0.25, IIF(MOD(:I, 2) = 0, :UA, :UB), 1, 0); END I = I + 1; END END")
               .arg(ciMonthRows)
               .arg(month);
}

// A company database with a worker, a vehicle and two units; the last month holds work records and
// trips, the history before it work records only, so the month is the same at any size.
void MakeCompany(const QString& path, int rows)
{
    kis::fb::Attachment database;
    database.Attach(kis::bench::NewDatabase(path, kis::fb::DatabaseKind::Base));
    kis::fb::Transaction fill(database);
    const QString month = MonthStart().toString(Qt::ISODate);
    // The rows are the balance's, not the checks': the triggers of every write stay out of the filling,
    // and each row gets its reference as the triggers would give it.
    const QString sourceRow = QStringLiteral(
        "R = NEXT VALUE FOR G_SYS$REFERENCES; N = NEXT VALUE FOR %1; "
        "INSERT INTO SYS$REFERENCES (ID_REFERENCE, TABLE_NAME, ID_RECORD) VALUES (:R, '%2', :N); ");
    const QStringList statements{
        QStringLiteral("INSERT INTO GLO_OSOBY_VSECHNY (ID, PRIJMENI, JMENO, PRACOVNIK) VALUES "
                       "(NEXT VALUE FOR G_GLO_OSOBY, 'Horák', 'Petr', 1)"),
        QStringLiteral("INSERT INTO SYS$PERIODS (NAME, DATE_FROM, DATE_TO) VALUES ('Vše', DATE '1990-01-01', "
                       "DATE '2100-12-31')"),
        QStringLiteral("INSERT INTO GLO_UTVARY (KOD, NAZEV) VALUES ('A', 'Výroba')"),
        QStringLiteral("INSERT INTO GLO_UTVARY (KOD, NAZEV) VALUES ('B', 'Servis')"),
        QStringLiteral(
            "INSERT INTO VPR_SAZBY (SAZBA_OD, SAZBA, ID_PRACOVNIKA) SELECT DATE '1990-01-01', 250, "
            "MIN(ID) FROM GLO_OSOBY_VSECHNY"),
        QStringLiteral(
            "INSERT INTO VVO_VOZIDLA (SPZ, NAZEV, ID_PHM, ID_DRUHU_VOZIDLA, DATUM_PORIZENI, "
            "STAV_TACH_PORIZENI, ABS, EURO_2, EURO_3, EURO_4, EURO_5) SELECT 'B1', 'Octavia', MIN(ID), 1, "
            "CURRENT_DATE, 0, 0, 0, 0, 0, 0 FROM VVO_PHM"),
        kis::bench::SwitchTriggers(QStringLiteral("VPR_WORKREPORTS"), false),
        kis::bench::SwitchTriggers(QStringLiteral("VVO_CESTY"), false),
        FillBlock(rows, month, sourceRow),
        kis::bench::SwitchTriggers(QStringLiteral("VPR_WORKREPORTS"), true),
        kis::bench::SwitchTriggers(QStringLiteral("VVO_CESTY"), true),
        QStringLiteral("SET STATISTICS INDEX IX_VPR_WORKREPORTS_DATUM"),
        QStringLiteral("SET STATISTICS INDEX IX_VVO_CESTY_PORADI")};
    for (const QString& statement : statements) {
        fill.Start();
        database.ExecuteImmediate(fill, statement);
        fill.Commit();
    }
}

std::vector<TBilOptionsItem> ReadOptions(TacQuery& query)
{
    std::vector<TBilOptionsItem> options;
    query.SetSQL(QStringLiteral("SELECT * FROM P_BIL_OPTIONS_READ"));
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) {
        TBilOptionsItem item;
        item.IDAgendy = query.FieldByName(QStringLiteral("ID_AGENDY")).AsInteger();
        item.ModuleName = query.FieldByName(QStringLiteral("JMENO_MODULU")).AsString();
        item.ColumnOptions = query.FieldByName(QStringLiteral("COLUMN_OPTIONS")).AsString().split(u'\n');
        for (QString& line : item.ColumnOptions)
            line = line.trimmed();
        options.push_back(item);
    }
    query.Close();
    return options;
}

// The month's balance as the window reads and shows it: the query its period filter builds, all
// rows fetched, one grid column per field with the group sums, painted.
double FirstScreen(const QString& path, int* rowsShown)
{
    TacDatabase database;
    database.SetDatabaseName(path);
    database.SetParams({QStringLiteral("user_name=SYSDBA")});
    database.Open();
    return kis::bench::BestOf(5, [&] {
        TacTransaction transaction;
        transaction.SetParams({QStringLiteral("read"), QStringLiteral("nowait"),
                               QStringLiteral("read_committed"), QStringLiteral("rec_version")});
        transaction.SetDefaultDatabase(&database);
        transaction.StartTransaction();
        TacQuery query;
        query.SetDatabase(&database);
        query.SetTransaction(&transaction);
        const std::vector<TBilOptionsItem> options = ReadOptions(query);
        TBilFilterValue period;
        period.From = MonthStart();
        period.To = MonthStart().addMonths(1).addDays(-1);
        const TBilQuery balance = BuildBilanceQuery({{ftPeriod, period}}, options,
                                                    {"workreports", "vehiclelog", "machinelog"}, false);
        query.SetSQL(balance.SQL);
        for (const auto& [name, value] : balance.Params)
            query.ParamByName(name).SetValue(value);
        query.Open();
        query.FetchAll();
        *rowsShown = query.RecordCount();
        kis::data::DataSetModel model(&query);
        kis::ui::Grid grid;
        grid.SetSourceModel(&model);
        std::vector<kis::ui::GridColumn> columns;
        for (int i = 0; i < query.FieldCount(); ++i) {
            kis::ui::GridColumn column(query.Fields(i).FieldName());
            column.GroupSummary = kis::ui::SummaryKind::Sum;
            columns.push_back(column);
        }
        grid.SetColumns(std::move(columns));
        grid.SetFooterVisible(true);
        grid.resize(1100, 600);
        QPixmap picture = grid.grab();
        Q_UNUSED(picture);
        grid.SetSourceModel(nullptr);
        query.Close();
        transaction.Commit();
    });
}

// 100 focus changes in a second, each asking for the facts of another row; the longest time the
// event loop went without running, and whether the facts of the last row arrived.
double LongestStall(const QString& path, bool* lastArrived)
{
    kis::fb::ConnectionParams params;
    params.Database = path;
    std::vector<int> references;
    {
        kis::fb::Attachment database;
        database.Attach(params);
        kis::fb::Transaction read(database);
        read.Start();
        kis::fb::Statement statement(database, read,
                                     QStringLiteral("SELECT FIRST 100 ID_REFERENCE FROM VPR_WORKREPORTS "
                                                    "WHERE DATUM >= :D ORDER BY DATUM"));
        statement.SetParam(QStringLiteral("D"), MonthStart());
        statement.Execute();
        while (statement.Fetch())
            references.push_back(statement.Value(0).AsInt());
        statement.Close();
        read.Commit();
    }
    TBilRecordInfo info(params);
    *lastArrived = false;
    QObject::connect(&info, &TBilRecordInfo::Done, [&](const TBilRecordFacts& facts) {
        *lastArrived = facts.IDReference == references.back();
    });
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    qint64 longest = 0;
    QTimer heartbeat;
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    std::size_t next = 0;
    QTimer focus;
    focus.setInterval(10);
    QObject::connect(&focus, &QTimer::timeout, [&] {
        if (next < references.size())
            info.Request(references[next++]);
    });
    heartbeat.start();
    focus.start();
    while ((next < references.size() || !*lastArrived) && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return double(longest);
}

} // namespace

int main(int argc, char* argv[])
{
    kis::bench::PreferOffscreenWindows();
    QApplication app(argc, argv);
    kis::fb::Client::PrepareEnvironment(QStringLiteral(KIS_PROGRAM_DIR));
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("balance-10000.fdb"));
    const QString large = dir.filePath(QStringLiteral("balance-1000000.fdb"));
    MakeCompany(small, 10000);
    int smallRows = 0;
    int largeRows = 0;
    const double first = FirstScreen(small, &smallRows);
    const double second = kis::bench::AtLargerSize(first, [&] {
        MakeCompany(large, 1000000);
        return FirstScreen(large, &largeRows);
    });
    std::printf("month rows shown: %d at 10 000, %d at 1 000 000\n", smallRows, largeRows);
    kis::bench::PrintGrowth("balance month", "10 000", first, "1 000 000", second, 1.5);
    bool arrived = false;
    const double stall = LongestStall(kis::bench::SmallRun() ? small : large, &arrived);
    std::printf("facts of the last focused row %s\n", arrived ? "shown" : "NOT SHOWN");
    kis::bench::PrintLimit("event loop stall, 100 focus changes", stall, 50, "ms");
    return 0;
}
