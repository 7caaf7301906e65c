// Imports, the recalculation of calls and the call overview against the company database, next to
// the bare work of the same job: a prepared INSERT loop of the same rows through the engine's own
// interface.
#include "BenchSupport.h"
#include "BenchTemplates.h"

#include "telefony/core/tel_u_calllist.h"
#include "telefony/import/tel_u_calculatethread.h"
#include "telefony/import/tel_u_callwriter.h"
#include "telefony/import/tel_u_pbximport.h"
#include "telefony/import/tel_u_statementimport.h"

#include "fb/Attachment.h"
#include "fb/Client.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "kis/BuildInfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <firebird/Interface.h>

#include <cstring>

using namespace telefony;
using namespace kis;

namespace {

// Measures four jobs on copies of one prepared template database: importing an operator's
// statement, importing a PBX file that has grown, recalculating calls and opening the call
// overview. The Bench constructor builds the template and the statement file; each method then
// works on its own copies, so no measurement changes the template. Two jobs are linked:
// ImportIntoOurs leaves ours.fdb, and Recalculate starts from a copy of it, so the import has to
// come first. Test calls are computed from their index and are therefore the same in every run.
// Checks on the stored, billed and shown calls end the program when a run did not do its work.
const int Calls = bench::Size(100000, 2000);
const int NewCalls = bench::Size(1000, 100);
// StatementLines and Prepare both append the subject's index as two digits to 6030000, so this
// must stay at 100 or below, and both must keep the same pattern for a call to find its subject.
constexpr int Subjects = 50;
// Rows the call overview shows on its first screen.
constexpr int FirstScreen = 50;
// Calls of the overview come every five minutes back from the end of 2024: December holds the
// same calls at both sizes, the larger database adds years of history before it.
constexpr int CallSpacingSeconds = 300;

// The column order has to match StatementLines: time, calling number, called number, price with a
// decimal comma, length as a plain number.
const QByteArray StatementDescription = R"(<?xml version="1.0"?><operator name="Vyúčtování" extension="*.csv">
<format><parser class="TTelTXTReader"><columns>
  <dateTime columnID="0" format="dd.mm.yyyy hh:nn:ss"/><sourceNumber columnID="1"/><destNumber columnID="2"/>
  <price columnID="3"/><length columnID="4"/>
</columns><options><separator>;</separator></options></parser></format></operator>)";

// The column order has to match PbxLines: time, branch, line, called number, length as hours,
// minutes and seconds.
const QByteArray PbxDescription = R"(<?xml version="1.0"?><pbx name="Ústředna" extension="*.txt">
<parser class="TTelTXTReader"><columns>
  <dateTime columnID="0" format="dd.mm.yyyy hh:nn:ss"/><internalBranch columnID="1"/><externalLine columnID="2"/>
  <destNumber columnID="3"/><length columnID="4" format="hh:nn:ss"/>
</columns><options><separator>;</separator></options></parser></pbx>)";

// Gives call i its own start time, 277 seconds after the one before: i = 1 is 01.01.2023 00:04:37.
// UTC keeps the spacing free of clock changes. 100 000 calls reach 17 November 2023, inside the
// year of payments that Prepare creates; beyond about 113 800 calls they would run past it.
QString Start(int i)
{
    const QDateTime start = QDateTime(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(i) * 277);
    return start.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QByteArray StatementLines()
{
    QByteArray text;
    for (int i = 0; i < Calls; ++i)
        text += QStringLiteral("%1;6030000%2;777%3;%4,%5;%6\n")
                    .arg(Start(i))
                    .arg(i % Subjects, 2, 10, QLatin1Char('0'))
                    .arg(i * 7919 % 1000000, 6, 10, QLatin1Char('0'))
                    .arg(i % 20)
                    .arg(i % 100, 2, 10, QLatin1Char('0'))
                    .arg(30 + i % 900)
                    .toUtf8();
    return text;
}

QByteArray PbxLines(int from, int to)
{
    QByteArray text;
    for (int i = from; i < to; ++i)
        text += QStringLiteral("%1;%2;%3;0777%4;00:%5:%6\n")
                    .arg(Start(i))
                    .arg(100 + i % 200)
                    .arg(1 + i % 8)
                    .arg(i * 7919 % 1000000, 6, 10, QLatin1Char('0'))
                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                    .arg(i * 13 % 60, 2, 10, QLatin1Char('0'))
                    .toUtf8();
    return text;
}

// Replaces the content of an existing file. A failed open or a short write ends the program, so no
// import is timed on a truncated file.
void Write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Owns the temporary folder with all databases and text files, and the IDs of the operator and PBX
// stored in the template. A file copy keeps those IDs, so they are valid in every database derived
// from it.
class Bench
{
public:
    Bench()
    {
        fb::Client::PrepareEnvironment(QStringLiteral(KIS_PROGRAM_DIR));
        // The template gets only the operator and the PBX with their file descriptions; calls,
        // subjects and payments are added later, in the copies.
        bench::NewDatabase(Template(), fb::DatabaseKind::Base);
        fb::Attachment database;
        database.Attach(Params(Template()));
        fb::Transaction transaction(database, {"write", "read_committed", "nowait"});
        transaction.Start();
        fb::Statement op(
            database, transaction,
            QStringLiteral("INSERT INTO TEL_OPERATORI (OPERATOR_NAME, CONFIG_FILE) VALUES ('O', :C) "
                           "RETURNING ID"));
        op.SetParam(0, StatementDescription);
        op.Execute();
        // RETURNING makes the insert hand back the new key as column 0; the statement import, the
        // bare loop and the overview's fill all refer to the operator by it.
        m_operator = op.Value(0).AsInt();
        fb::Statement type(database, transaction,
                           QStringLiteral("INSERT INTO TEL_TYPY_USTREDEN (NAZEV, NASTAVENI) VALUES ('T', :C) "
                                          "RETURNING ID"));
        type.SetParam(0, PbxDescription);
        type.Execute();
        fb::Statement pbx(
            database, transaction,
            QStringLiteral("INSERT INTO TEL_USTREDNY (ID_TYPU_USTREDNY, NAZEV) VALUES (:T, 'U') "
                           "RETURNING ID"));
        pbx.SetParam(0, type.Value(0));
        pbx.Execute();
        m_pbx = pbx.Value(0).AsInt();
        // Committed before anything copies the file, so that each copy contains both rows. The
        // attachment is local and ends with the constructor.
        transaction.Commit();
        Write(File("statement.csv"), StatementLines());
    }

    // The database as set up, copied for one measurement.
    QString Copy(const QString& from, const char* name)
    {
        const QString path = File(name);
        // QFile::copy refuses to overwrite, so the copy of an earlier run has to go first. A
        // missing file makes remove return false, which is harmless here; a file that could not be
        // removed makes the copy below fail and ends the program.
        QFile::remove(path);
        if (!QFile::copy(from, path))
            qFatal("cannot copy %s", qPrintable(from));
        return path;
    }

    QString Template() const { return File("template.fdb"); }
    QString File(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    static fb::ConnectionParams Params(const QString& path)
    {
        fb::ConnectionParams params;
        params.Database = path;
        return params;
    }

    // Compares the whole import with a bare insert loop. The file is parsed here once, outside the
    // timing, and the bare side gets the finished list, while ImportIntoOurs reads and parses the
    // file in each run. Copying the template and attaching to the copy are timed on both sides.
    void ImportStatement()
    {
        TTelOperatorCallList calls(StatementDescription);
        calls.ImportFromFile(File("statement.csv"));
        const auto [ours, bare] = bench::BestOfInTurns(
            4, [&] { ImportIntoOurs(); },
            [&] {
                fb::Attachment database;
                database.Attach(Params(Copy(Template(), "bare.fdb")));
                BareInsert(database, calls);
            });
        // The times are in milliseconds, so 2 000 ms for 100 000 calls prints as 50 000 calls/s.
        std::printf("%-40s ours %9.0f calls/s   bare %9.0f calls/s\n", "statement import, 100 000 calls",
                    Calls / ours * 1000, Calls / bare * 1000);
        // At least 0.8 times the speed of the bare loop.
        bench::PrintComparison("statement import, 100 000 calls", ours, bare, 1.25);
    }

    // The statement imported into a copy of the template, "ours.fdb", which the recalculation takes.
    void ImportIntoOurs()
    {
        fb::Attachment database;
        database.Attach(Params(Copy(Template(), "ours.fdb")));
        TTelStatementImport import(database, m_operator);
        const TTelImportResult result =
            import.Import(File("statement.csv"), {-1, 1, QDateTime::currentDateTime(), {}});
        // A run that stored fewer calls would look faster than it is, so any other count ends the
        // program.
        if (result.Stored != Calls)
            qFatal("the statement was not stored");
    }

    // Measures what it costs to skip calls that are already stored. At full size known.txt holds
    // calls 0 to 99 999, grown.txt the same ones plus 100 000 to 100 999, and new.txt only those
    // last 1 000. Both timed imports start with the known calls in the database and must store the
    // same new ones, so the difference between them is the work on the known lines.
    void ImportGrownPbxFile()
    {
        Write(File("known.txt"), PbxLines(0, Calls));
        Write(File("grown.txt"), PbxLines(0, Calls + NewCalls));
        Write(File("new.txt"), PbxLines(Calls, Calls + NewCalls));
        const QString known = Copy(Template(), "known.fdb");
        {
            // The block ends this attachment before known.fdb is copied below.
            fb::Attachment database;
            database.Attach(Params(known));
            TTelPbxImport(database, m_pbx).ImportFile(File("known.txt"));
        }
        const auto importOn = [&](const char* file) {
            return bench::BestOf(3, [&] {
                fb::Attachment database;
                // Each run needs a fresh copy of known.fdb: in a database that had already taken
                // the file, the new calls would be known too and the check on Stored would fail.
                database.Attach(Params(Copy(known, "pbx.fdb")));
                TTelPbxImport import(database, m_pbx);
                if (import.ImportFile(File(file)).Stored != NewCalls)
                    qFatal("the new calls were not stored");
            });
        };
        const double grown = importOn("grown.txt");
        const double alone = importOn("new.txt");
        bench::PrintComparison("PBX file of 100 000 known + 1 000 new", grown, alone, 3.0);
    }

    // Needs ours.fdb, so ImportIntoOurs must have run before, directly or through ImportStatement.
    // It bills all calls once, alters a few and runs again in changed-only mode on the same file;
    // the second run is meaningful only because the first has already billed the rest.
    void Recalculate()
    {
        const QString path = Copy(File("ours.fdb"), "recalc.fdb");
        Prepare(path);
        const double full = Run(path, false);
        // Checked before the prices are touched, so it judges the full run alone.
        RequireEveryCallPaid(path);
        fb::Attachment database;
        database.Attach(Params(path));
        fb::Transaction transaction(database, {"write", "read_committed", "nowait"});
        transaction.Start();
        // Picks one ID in a thousand: with consecutive IDs that is 7, 1007, 2007 and so on, 100 of
        // 100 000 calls.
        database.ExecuteImmediate(transaction, QStringLiteral("UPDATE TEL_HOVORY SET CENA = CENA + 1 "
                                                              "WHERE MOD(ID, 1000) = 7"));
        // The thread connects by itself through Params(path) and could not see the new prices
        // before this commit.
        transaction.Commit();
        database.Detach();
        const double changed = Run(path, true);
        bench::PrintLimit("full recalculation of 100 000 calls", full / 1000, 8, "s");
        // The ratio is changed to full: after a full run of 4 000 ms the changed-only run may take
        // 200 ms.
        bench::PrintComparison("changed-only run after 100 changed calls", changed, full, 0.05);
    }

private:
    // A statement read into the wrong columns still imports, but then no call finds its subject and
    // the recalculation has nothing to bill: the figure would measure an empty run.
    static void RequireEveryCallPaid(const QString& path)
    {
        fb::Attachment database;
        database.Attach(Params(path));
        fb::Transaction reading(database, {"read", "read_committed", "rec_version", "nowait"});
        reading.Start();
        // OR counts a call that lacks either reference, so 0 proves that each call has both a
        // subject and a payment.
        fb::Statement count(
            database, reading,
            QStringLiteral("SELECT COUNT(*) FROM TEL_HOVORY WHERE ID_VOLAJICIHO_SUBJEKTU IS NULL "
                           "OR ID_PLATBY IS NULL"));
        count.Execute();
        count.Fetch();
        if (const int unpaid = count.Value(0).AsInt(); unpaid != 0)
            qFatal("%d calls of the recalculation found no subject or payment", unpaid);
    }

    // Subjects with the numbers of the statement, a template that pays firm calls and others up
    // to a limit, a payer for all of them and a year of monthly payments.
    static void Prepare(const QString& path)
    {
        fb::Attachment database;
        database.Attach(Params(path));
        fb::Transaction transaction(database, {"write", "read_committed", "nowait"});
        transaction.Start();
        // One block does all the inserts on the server. For I = 7 it stores the number 603000007,
        // which StatementLines gives to every call with i % 50 = 7. The subject is only selected,
        // not inserted, so the block relies on the database to create it with the person. Month M
        // runs from the first day to the day before the next month starts: M = 1 is 1 to 28
        // February 2023. That makes 12 payments for each subject, 600 in all.
        database.ExecuteImmediate(
            transaction,
            QStringLiteral(
                "EXECUTE BLOCK AS "
                "DECLARE I INTEGER = 0; DECLARE OSOBA INTEGER; DECLARE SUBJEKT INTEGER; DECLARE TEL INTEGER; "
                "DECLARE PARAM INTEGER; DECLARE LIMIT_ INTEGER; DECLARE SABLONA INTEGER; DECLARE PLATCE "
                "INTEGER; "
                "DECLARE ZEME INTEGER; DECLARE M INTEGER = 0; "
                "BEGIN "
                "SELECT ID FROM GLO_ZEME WHERE PREDVOLBA = '+420' INTO :ZEME; "
                "INSERT INTO TEL_OMEZENI_OST_HOVORU (MAX_POCET_HOVORU, MAX_CENA, POPIS) VALUES (3, 50, 'L') "
                "RETURNING ID INTO :LIMIT_; "
                "INSERT INTO TEL_VYUCTOVANI_SABLONY (NAZEV, UHRADA_FIREMNICH_HOVORU, "
                "UHRADA_OSTATNICH_HOVORU, "
                "ID_LIMITU) VALUES ('S', 1, 1, :LIMIT_) RETURNING ID INTO :SABLONA; "
                "WHILE (I < %1) DO BEGIN "
                "INSERT INTO GLO_OSOBY (PRIJMENI) VALUES ('Pracovník ' || :I) RETURNING ID INTO :OSOBA; "
                "SELECT ID FROM GLO_SUBJEKTY WHERE ID_OSOBY = :OSOBA INTO :SUBJEKT; "
                "INSERT INTO GLO_TELEFONY (ID_ZEME, TELEFON) VALUES (:ZEME, '6030000' || LPAD(:I, 2, '0')) "
                "RETURNING ID INTO :TEL; "
                "INSERT INTO GLO_SUBJEKTY_TELEFONY (ID_TELEFONU, ID_SUBJEKTU, ID_TYPU_TELEFONU) "
                "VALUES (:TEL, :SUBJEKT, (SELECT MIN(ID) FROM GLO_TYPY_TELEFONU)); "
                "INSERT INTO TEL_PARAM_VYUCT_HOVORU (ID_SUBJEKTA) VALUES (:SUBJEKT) RETURNING ID INTO "
                ":PARAM; "
                "INSERT INTO TEL_SABLONY_SUBJEKTY (ID_PARAM_VYUCT_HOVORU, ID_SABLONY, LIMIT, BONUS) "
                "VALUES (:PARAM, :SABLONA, 500, 50); "
                "INSERT INTO TEL_PLATCI (ID_SUBJEKTA) VALUES (:SUBJEKT) RETURNING ID INTO :PLATCE; "
                "INSERT INTO TEL_PLATCI_OSOBY (ID_PLATCE, ID_PARAM_VYUCT_HOVORU) VALUES (:PLATCE, :PARAM); "
                "M = 0; "
                "WHILE (M < 12) DO BEGIN "
                "EXECUTE PROCEDURE P_TEL_PLATBY_INSERT_HROM_ZALOZ(NULL, NULL, 0, DATE '2023-01-01', :PLATCE, "
                "DATEADD(:M MONTH TO DATE '2023-01-01'), DATEADD(:M + 1 MONTH TO DATE '2023-01-01') - 1); "
                "M = M + 1; END "
                "I = I + 1; END "
                "END")
                .arg(Subjects));
        transaction.Commit();
    }

public:
    // At five minutes a call, December takes 31 * 288 = 8 928 calls. 10 000 calls reach back about
    // 35 days and so fill the month, while a million reach back some nine and a half years. Only
    // the history outside the filter grows, and the time for the first screen may grow 1.5 times
    // at most.
    void OpenCallOverview()
    {
        const double small = CallOverviewFirstScreen(bench::Size(10000, 1000));
        const double large = bench::AtLargerSize(small, [this] { return CallOverviewFirstScreen(1000000); });
        bench::PrintGrowth("call overview, December", "10 000 calls", small, "1 000 000", large, 1.5);
    }

private:
    // The overview's list query as the administrator's window runs it, filtered by one month.
    double CallOverviewFirstScreen(int calls)
    {
        const QString path = Copy(Template(), "overview.fdb");
        fb::Attachment database;
        database.Attach(Params(path));
        fb::Transaction fill(database, {"write", "read_committed", "nowait"});
        // The copy's calls need no references of their own: without the insert trigger a million
        // of them are stored in a fraction of the time.
        fill.Start();
        database.ExecuteImmediate(fill, QStringLiteral("ALTER TRIGGER TEL_HOVORY_BI INACTIVE"));
        // The trigger change takes effect with its commit, so it gets a transaction of its own
        // before the inserts start.
        fill.Commit();
        fill.Start();
        // The procedure returns the key of a new statement, V, which every call refers to. IDs are
        // supplied as I + 1, and time runs backwards: I = 0 is 31 December 2024 23:55:00, I = 1 is
        // 23:50:00.
        database.ExecuteImmediate(
            fill,
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE V INTEGER; BEGIN "
                "EXECUTE PROCEDURE P_TEL_DATOVE_VYUCTOVANI_INS_IMP(1, %1, NULL, CURRENT_TIMESTAMP) "
                "RETURNING_VALUES :V; "
                "WHILE (I < %2) DO BEGIN "
                "INSERT INTO TEL_HOVORY (ID, ID_VYUCTOVANI, ID_TYPU_HOVORU, ID_SMERU_HOVORU, DATUM_CAS, "
                "DELKA, CENA, VYUCTOVANA_CENA, VOLANO_Z_CISLA, VOLANO_NA_CISLO) VALUES (:I + 1, :V, 3, 1, "
                "DATEADD(-CAST(:I + 1 AS BIGINT) * %3 SECOND TO TIMESTAMP '2025-01-01 00:00:00'), "
                "30 + MOD(:I, 900), MOD(:I, 20), MOD(:I, 20), '+42060300' || MOD(:I, 50), "
                "'+420777' || LPAD(MOD(:I * 7919, 1000000), 6, '0')); "
                "I = I + 1; END END")
                .arg(m_operator)
                .arg(calls)
                .arg(CallSpacingSeconds));
        fill.Commit();
        fb::Transaction reading(database, {"read", "read_committed", "rec_version", "nowait"});
        reading.Start();
        // Created once, outside the timed part; the runs below only set the parameters, execute
        // and fetch.
        fb::Statement list(database, reading,
                           QStringLiteral("select * from P_TEL_PREHLED_HOVORU(NULL, NULL, NULL, :ADATUM_OD, "
                                          ":ADATUM_DO, NULL, NULL, 1, NULL)"));
        return bench::BestOf(5, [&] {
            list.SetParam(QStringLiteral("ADATUM_OD"), QDateTime(QDate(2024, 12, 1), QTime(0, 0)));
            list.SetParam(QStringLiteral("ADATUM_DO"), QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
            list.Execute();
            int rows = 0;
            // The count is tested before Fetch, so no row past the first screen is requested and
            // the time excludes the rest of the month.
            while (rows < FirstScreen && list.Fetch())
                ++rows;
            // The cursor still has rows waiting after a partial fetch and must be closed before
            // the next run executes the statement again.
            list.Close();
            if (rows != FirstScreen)
                qFatal("the call overview showed %d calls", rows);
        });
    }

    // Times one recalculation in its own thread and returns milliseconds. It is not repeated,
    // because the first pass writes its results into the database and a second would find
    // different work.
    static double Run(const QString& path, bool changedOnly)
    {
        return bench::BestOf(1, [&] {
            TCalculateThread thread(changedOnly, Params(path));
            // Each step's share, for finding the one that dominates.
            QElapsedTimer step;
            step.start();
            // The direct connection runs the lambda in the worker thread, as the signal is
            // emitted. The calling thread sits in wait() and runs no event loop, so a queued call
            // would not be delivered in time. It also leaves `step` to the worker alone while the
            // thread runs.
            QObject::connect(
                &thread, &TCalculateThread::StepDone, &thread,
                [&step, changedOnly](int part, bool) {
                    std::printf("  %s step %d: %8.1f ms\n", changedOnly ? "changed" : "full", part,
                                static_cast<double>(step.nsecsElapsed()) / 1e6);
                    std::fflush(stdout);
                    // Restarted after printing, so the output is not charged to the next step.
                    step.restart();
                },
                Qt::DirectConnection);
            thread.start();
            thread.wait();
            // Read only after wait(), when the worker has finished and its result no longer
            // changes.
            if (!thread.Succeeded())
                qFatal("recalculation failed: %s", qPrintable(thread.Failure()->Message));
        });
    }

    // The same rows through the engine's own interface: one prepared statement, one transaction.
    void BareInsert(fb::Attachment& database, const TTelOperatorCallList& calls)
    {
        Firebird::IMaster* master = fb::Client::Master();
        Firebird::IStatus* rawStatus = master->getStatus();
        Firebird::ThrowStatusWrapper status(rawStatus);
        fb::Transaction transaction(database, {"write", "read_committed", "rec_version", "nowait"});
        transaction.Start();
        // Creates the statement record that the calls belong to; its returned key goes into column
        // 0 of every row.
        fb::Statement statement(
            database, transaction,
            QStringLiteral("EXECUTE PROCEDURE P_TEL_DATOVE_VYUCTOVANI_INS_IMP(1, :O, NULL, "
                           "CURRENT_TIMESTAMP)"));
        statement.SetParam(0, m_operator);
        statement.Execute();
        const std::int32_t statementId = statement.Value(0).AsInt();
        const QByteArray sql =
            "INSERT INTO TEL_HOVORY (ID_VYUCTOVANI, ID_TYPU_HOVORU, ID_SMERU_HOVORU, DATUM_CAS, "
            "DELKA, CENA, VYUCTOVANA_CENA, VOLANO_Z_CISLA, VOLANO_NA_CISLO) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
        Firebird::IStatement* insert =
            database.Handle()->prepare(&status, transaction.Handle(), 0, sql.constData(), 3, 0);
        Firebird::IMessageMetadata* meta = insert->getInputMetadata(&status);
        // One buffer in the engine's own layout serves all rows; the loop overwrites the values in
        // place and executes the same prepared statement again.
        std::vector<unsigned char> message(meta->getMessageLength(&status));
        unsigned offsets[9];
        // Offsets are looked up once for the nine parameters, in the order of the INSERT's
        // columns. The null flags are cleared here for good, since no row leaves a column empty. A
        // changed column list means changing the 9, the array and the copies below together.
        for (unsigned c = 0; c < 9; ++c) {
            offsets[c] = meta->getOffset(&status, c);
            const short notNull = 0;
            std::memcpy(&message[meta->getNullOffset(&status, c)], &notNull, 2);
        }
        auto* util = fb::Client::Util();
        for (int i = 0; i < calls.GetCount(); ++i) {
            const TCall& call = calls.GetCall(i);
            const std::int16_t type = 3;
            const std::int16_t direction = std::int16_t(call.Direction);
            // The engine reads the bytes exactly as the metadata describes them, without
            // converting them, so each copy must have its column's width: 4 bytes for the key, 2
            // for type and direction.
            std::memcpy(&message[offsets[0]], &statementId, 4);
            std::memcpy(&message[offsets[1]], &type, 2);
            std::memcpy(&message[offsets[2]], &direction, 2);
            const QDateTime start = CallTimeParam(call.DateTime).AsDateTime();
            // Date and time are encoded as two separate parts. The fraction is 0, which loses
            // nothing here, as the generated calls start on whole seconds.
            const ISC_TIMESTAMP stamp{
                util->encodeDate(unsigned(start.date().year()), unsigned(start.date().month()),
                                 unsigned(start.date().day())),
                util->encodeTime(unsigned(start.time().hour()), unsigned(start.time().minute()),
                                 unsigned(start.time().second()), 0)};
            std::memcpy(&message[offsets[3]], &stamp, sizeof stamp);
            std::memcpy(&message[offsets[4]], &call.Length, 8);
            // Raw() goes into the message as a plain 64-bit integer, so its scale has to be that
            // of the price columns.
            const std::int64_t price = call.Price.Raw();
            const std::int64_t charge = call.Charge.Raw();
            std::memcpy(&message[offsets[5]], &price, 8);
            std::memcpy(&message[offsets[6]], &charge, 8);
            // Text parameters 7 and 8 start with a two-byte length, followed by the characters: a
            // nine-character number is stored as the length 9 and then nine bytes from offset + 2.
            // The length tells the engine where the text ends, so leftovers of a longer number
            // from the row before do no harm.
            for (auto [column, number] :
                 {std::pair{7u, &call.SourceNumber}, std::pair{8u, &call.DestNumber}}) {
                const QByteArray bytes = number->ToString().toUtf8();
                const auto length = static_cast<unsigned short>(bytes.size());
                std::memcpy(&message[offsets[column]], &length, 2);
                std::memcpy(&message[offsets[column] + 2], bytes.constData(), length);
            }
            insert->execute(&status, transaction.Handle(), meta, message.data(), nullptr, nullptr);
        }
        meta->release();
        insert->free(&status);
        // All rows share this one commit, which is part of the measured time.
        transaction.Commit();
        rawStatus->dispose();
    }

    // Declared first and so destroyed last of the members; its destructor removes the folder with
    // every database made here.
    QTemporaryDir m_dir;
    int m_operator = 0;
    int m_pbx = 0;
};

} // namespace

// Runs only the recalculation. The import is done once, untimed, just to create ours.fdb.
void RunRecalculationBench()
{
    Bench bench;
    bench.ImportIntoOurs();
    bench.Recalculate();
}

// Recalculate relies on the ours.fdb that the last timed run of ImportStatement left behind, so
// that order must stay. The PBX import and the overview start from the template and depend on
// neither.
void RunImportBench()
{
    Bench bench;
    bench.ImportStatement();
    bench.ImportGrownPbxFile();
    bench.Recalculate();
    bench.OpenCallOverview();
}
