// The administration of a company database made by the project's scripts: the first screen of the
// audit log filtered by table and date at 10 000 and at 1 000 000 entries (the larger may take at
// most 1.5 times the smaller), the rights of 50 users on 500 units set in one call and one
// transaction (at most 3 times a bare loop of the same inserts), and a new company database made as
// the wizard makes it, without and with demonstration data (at most 3 times gbak restoring a backup
// of the same finished database), and the next number of a book as a document takes it when it is
// stored, in a book of 10 and of 100 000 numbers (the larger at most 1.5 times the smaller).
#include "BenchSupport.h"
#include "BenchTemplates.h"

#include "fb/Attachment.h"
#include "fb/Client.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "kis/BuildInfo.h"

#include "appframe/models/ac_CompanyDatabaseFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

using namespace kis;

namespace {

constexpr int FirstScreen = 50;
const int Units = bench::Size(500, 20);
const int Users = bench::Size(50, 5);
const QStringList Transaction{"write", "read_committed", "rec_version", "nowait"};

// A company database made by the scripts, connected as the system administrator.
struct CompanyDatabase
{
    explicit CompanyDatabase(const QString& name)
    {
        Attachment.Attach(bench::NewDatabase(Dir.filePath(name), fb::DatabaseKind::Base));
    }

    void Run(const QString& sql)
    {
        fb::Transaction work(Attachment, Transaction);
        work.Start();
        fb::Statement(Attachment, work, sql, fb::Statement::Parameters::Positional).Execute();
        work.Commit();
    }

    QTemporaryDir Dir;
    fb::Attachment Attachment;
};

// The log filled with entries of 20 tables over the last year, the newest first in time.
double FirstScreenOfLog(int entries)
{
    CompanyDatabase db(QStringLiteral("log.fdb"));
    db.Run(
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE T INTEGER; BEGIN "
                       "SELECT MIN(ID) FROM SYS$TABLES INTO T; "
                       "WHILE (I < %1) DO BEGIN "
                       "INSERT INTO SYS$LOGDATA (ID, ID_TABLE, RECORD_ID, OPERATION, USER_NAME, DATE_TIME) "
                       "VALUES (NEXT VALUE FOR G_SYS$LOGDATA, :T + MOD(:I, 20), :I, 'UPDATE', 'NOVAK', "
                       "DATEADD(-CAST(:I AS BIGINT) * 31536 / %2 SECOND TO CURRENT_TIMESTAMP)); "
                       "I = I + 1; END END")
            .arg(entries)
            .arg(entries / 1000));
    db.Run(QStringLiteral("SET STATISTICS INDEX IX_SYS$LOGDATA_TABLE_TIME"));
    db.Run(QStringLiteral("SET STATISTICS INDEX IX_SYS$LOGDATA_TIME"));
    fb::Transaction reading(db.Attachment, {"read", "read_committed", "rec_version", "nowait"});
    reading.Start();
    fb::Statement log(
        db.Attachment, reading,
        QStringLiteral("SELECT * FROM P_SYS$LOGDATA_READ(NULL, NULL, (SELECT MIN(ID) + 3 FROM SYS$TABLES), "
                       "NULL, :FROM, :TO, 0, NULL, NULL)"));
    const QDateTime now = QDateTime::currentDateTime();
    // A screen takes well under a millisecond: each measure opens it a hundred times.
    return bench::BestOf(5,
                         [&] {
                             for (int open = 0; open < 100; ++open) {
                                 log.SetParam(QStringLiteral("FROM"), now.addDays(-90));
                                 log.SetParam(QStringLiteral("TO"), now);
                                 log.Execute();
                                 for (int row = 0; row < FirstScreen && log.Fetch(); ++row) {
                                 }
                                 log.Close();
                             }
                         }) /
           100;
}

void CompareRights()
{
    CompanyDatabase db(QStringLiteral("rights.fdb"));
    db.Run(QStringLiteral(
               "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
               "INSERT INTO GLO_UTVARY (ID, KOD, NAZEV) VALUES (NEXT VALUE FOR G_GLO_UTVARY, 'U' || :I, "
               "'Útvar ' || :I); I = I + 1; END END")
               .arg(Units));
    QStringList references;
    std::vector<Variant> referenceIDs;
    {
        fb::Transaction reading(db.Attachment, Transaction);
        reading.Start();
        fb::Statement units(db.Attachment, reading, QStringLiteral("SELECT ID_REFERENCE FROM GLO_UTVARY"));
        units.Execute();
        while (units.Fetch()) {
            references << units.Value(0).AsString();
            referenceIDs.push_back(units.Value(0));
        }
        reading.Commit();
    }
    QStringList users;
    for (int i = 1; i <= Users; ++i)
        users << QStringLiteral("'UZIVATEL%1'").arg(i);
    const QString holders = QStringLiteral("(%1)").arg(users.join(u','));
    const QString records = QStringLiteral("(%1)").arg(references.join(u','));

    // Each run in its own transaction; the rows go before the next run, outside the time taken.
    const auto timed = [&db](const std::function<void()>& work) {
        double best = 1e300;
        for (int run = 0; run < 3; ++run) {
            best = std::min(best, bench::BestOf(1, work));
            db.Run(QStringLiteral("DELETE FROM SYS$REFERENCES_RIGHTS"));
        }
        return best;
    };
    const double ours = timed([&] {
        fb::Transaction work(db.Attachment, Transaction);
        work.Start();
        fb::Statement set(db.Attachment, work,
                          QStringLiteral("EXECUTE PROCEDURE P_SYS$RIGHTS_SET(:H, :R, 3, 0, 4, 0, 0)"));
        set.SetParam(QStringLiteral("H"), holders);
        set.SetParam(QStringLiteral("R"), records);
        set.Execute();
        work.Commit();
    });
    const double bare = timed([&] {
        fb::Transaction work(db.Attachment, Transaction);
        work.Start();
        fb::Statement insert(
            db.Attachment, work,
            QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS, "
                           "DENY_RIGHTS) VALUES (:R, :U, 3, 4)"));
        for (const Variant& reference : referenceIDs)
            for (int i = 1; i <= Users; ++i) {
                insert.SetParam(QStringLiteral("R"), reference);
                insert.SetParam(QStringLiteral("U"), QStringLiteral("UZIVATEL%1").arg(i));
                insert.Execute();
            }
        work.Commit();
    });
    bench::PrintComparison("rights of 50 users on 500 units", ours, bare, 3.0);
}

// A document table of a book type as the agendas make theirs, its book with `numbers` documents of
// the series (kind 0 uninterrupted, 1 continuous) stored: the best time of 50 stores of one more
// document, each rolled back so that the book keeps its size.
double NextNumber(int numbers, int kind)
{
    CompanyDatabase db(QStringLiteral("books.fdb"));
    for (const char* sql :
         {"CREATE TABLE TST_DOKLADY (ID INTEGER NOT NULL PRIMARY KEY, ID_KNIHY INTEGER, ID_OBDOBI INTEGER, "
          "STAV_ZAZNAMU SMALLINT DEFAULT 0 NOT NULL, CISLO_DOKLADU INTEGER, PLNE_CISLO_DOKLADU VARCHAR(255))",
          "CREATE TRIGGER TST_DOKLADY_CISLO FOR TST_DOKLADY ACTIVE BEFORE INSERT OR UPDATE POSITION 20 AS "
          "BEGIN "
          "IF (NEW.CISLO_DOKLADU IS NULL AND NEW.ID_KNIHY IS NOT NULL) THEN "
          "EXECUTE PROCEDURE P_SYS$BOOKS_NUMBER_RECORD(NEW.ID, NEW.STAV_ZAZNAMU, NEW.ID_KNIHY, "
          "NEW.ID_OBDOBI) "
          "RETURNING_VALUES NEW.CISLO_DOKLADU, NEW.PLNE_CISLO_DOKLADU; END",
          "INSERT INTO SYS$PERIODS (ID, NAME, DATE_FROM, DATE_TO) VALUES (1, '2025', '2025-01-01', "
          "'2025-12-31')",
          "INSERT INTO SYS$BOOKS_TYPES (ID, NAME, TABLE_NAME, DEF_DOC_NO_MASK) VALUES (901, 'Doklady', "
          "'TST_DOKLADY', 'D{RRRR}/######')",
          "INSERT INTO SYS$BOOKS (ID, ID_BOOK_TYPE, CODE) VALUES (1, 901, 'D')"})
        db.Run(QString::fromUtf8(sql));
    db.Run(QStringLiteral("UPDATE SYS$BOOKS_DETAILS SET NEXT_NUMBER_TYPE = %1").arg(kind));
    db.Run(QStringLiteral(
               "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
               "INSERT INTO TST_DOKLADY (ID, ID_KNIHY, ID_OBDOBI) VALUES (:I, 1, 1); I = I + 1; END END")
               .arg(numbers));
    int id = numbers;
    return bench::BestOf(50, [&] {
        fb::Transaction store(db.Attachment, Transaction);
        store.Start();
        fb::Statement insert(
            db.Attachment, store,
            QStringLiteral("INSERT INTO TST_DOKLADY (ID, ID_KNIHY, ID_OBDOBI) VALUES (:I, 1, 1)"));
        insert.SetParam(QStringLiteral("I"), ++id);
        insert.Execute();
        store.Rollback();
    });
}

void CompareNextNumbers()
{
    for (const auto& [kind, what] :
         {std::pair{0, "next number, whole"}, std::pair{1, "next number, after"}}) {
        const double small = NextNumber(10, kind);
        const double large = bench::AtLargerSize(small, [kind = kind] { return NextNumber(100000, kind); });
        bench::PrintGrowth(what, "10", small, "100 000", large, 1.5);
    }
}

// gbak as the administrator runs it, on the program's engine; the benchmark ends when it fails.
void Gbak(const QStringList& arguments)
{
    QProcess gbak;
    gbak.start(QStringLiteral("gbak"),
               QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA")} + arguments);
    if (!gbak.waitForFinished(-1) || gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0)
        qFatal("gbak %s failed: %s", qPrintable(arguments.join(u' ')),
               gbak.readAllStandardError().constData());
}

void CompareMaking(bool demo)
{
    QTemporaryDir dir;
    const QString archive =
        QDir(QStringLiteral(KIS_PROGRAM_DIR)).filePath(QStringLiteral("UpdateScripts.zip"));
    const TacNewCompanyDatabaseContent content{
        demo ? QDir(QStringLiteral(KIS_PROGRAM_DIR)).filePath(QStringLiteral("DemoData.sql")) : QString(),
        QStringLiteral("SYSDBA")};
    fb::ConnectionParams settings;
    settings.Database = dir.filePath(QStringLiteral("Settings.fdb"));
    int made = 0;
    const auto make = [&] {
        CreateCompanyDatabaseFile(settings, dir.filePath(QStringLiteral("made%1.fdb").arg(++made)), archive,
                                  content);
    };
    const double first = bench::BestOf(1, make);
    const QString backup = dir.filePath(QStringLiteral("made.fbk"));
    Gbak({QStringLiteral("-b"), dir.filePath(QStringLiteral("made1.fdb")), backup});
    int restored = 0;
    const auto restore = [&] {
        Gbak({QStringLiteral("-c"), backup, dir.filePath(QStringLiteral("restored%1.fdb").arg(++restored))});
    };
    // The first database is made to be backed up; a small run makes no other.
    const bench::TurnTimes times = bench::SmallRun() ? bench::TurnTimes{first, bench::BestOf(1, restore)}
                                                     : bench::BestOfInTurns(3, make, restore);
    bench::PrintComparison(demo ? "new company database with demo data" : "new company database", times.ours,
                           times.bare, 3.0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    fb::Client::PrepareEnvironment(QStringLiteral(KIS_PROGRAM_DIR));
    const double small = FirstScreenOfLog(bench::Size(10000, 2000));
    const double large = bench::AtLargerSize(small, [] { return FirstScreenOfLog(1000000); });
    bench::PrintGrowth("audit log first screen", "10 000", small, "1 000 000", large, 1.5);
    CompareRights();
    CompareNextNumbers();
    // A small run makes only the database with demo data, which takes the other's way too.
    if (!bench::SmallRun())
        CompareMaking(false);
    CompareMaking(true);
    return 0;
}
