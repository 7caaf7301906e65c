// A selectable procedure over 200 000 rows walked to its end through TacSelectProc, against a
// bare fetch loop over the client API in the same run; and the client memory a buffered row takes.
#include "BenchDatabase.h"
#include "BenchSupport.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_SelectProc.h"
#include "fb/Client.h"
#include "kis/BuildInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <firebird/Interface.h>

#include <unistd.h>

namespace {

// Times two ways of reading the same rows from a stored procedure in a scratch database: a
// TacSelectProc walked with Next until Eof, and raw Firebird calls that prepare, open and fetch
// into one buffer. Both use the same database and transaction objects, and each run ends with
// Commit, so the next one begins in a new transaction. The component's run also compares resident
// memory before Open with that after the walk.
const int Rows = kis::bench::Size(200000, 2000);

// The second field of statm counts resident pages, hence the multiplication: 25 600 pages of 4 096
// bytes give 104 857 600. An unreadable or short file gives 0.
qint64 ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QObject owner;
    TacDatabase database(&owner);
    // Each pass of the procedure's loop suspends one row: ID 1 carries 1.5 and 2 January 2024.
    // MOD(ID, 366) keeps the dates inside that leap year, with ID 366 back on 1 January.
    kis::bench::CreateDatabase(
        dir.filePath(QStringLiteral("bench.fdb")),
        {QStringLiteral("CREATE PROCEDURE P_ROWS (ACOUNT INTEGER) RETURNS (ID INTEGER, NAME VARCHAR(40), "
                        "AMOUNT NUMERIC(18,4), DAY_DATE DATE, NOTE VARCHAR(100)) AS BEGIN ID = 0; "
                        "WHILE (ID < ACOUNT) DO BEGIN ID = ID + 1; NAME = 'Jméno ' || ID; AMOUNT = ID * 1.5; "
                        "DAY_DATE = DATE '2024-01-01' + MOD(ID, 366); NOTE = 'Poznámka k řádku ' || ID; "
                        "SUSPEND; END END")},
        database);
    TacTransaction transaction(&owner);
    transaction.SetDefaultDatabase(&database);

    qint64 memoryPerRow = 0;
    const double ours = kis::bench::BestOf(3, [&] {
        TacSelectProc proc(&owner);
        proc.SetTransaction(&transaction);
        proc.SetProcName(QStringLiteral("P_ROWS"));
        proc.ParamByName(QStringLiteral("ACOUNT")).SetValue(Rows);
        const qint64 before = ResidentBytes();
        proc.Open();
        int walked = 0;
        for (; !proc.Eof(); proc.Next())
            ++walked;
        // Read before Close, while the component is still open; max keeps an empty walk from
        // dividing by zero.
        if (memoryPerRow == 0) // later runs reuse the memory the first one freed
            memoryPerRow = (ResidentBytes() - before) / std::max(walked, 1);
        proc.Close();
        transaction.Commit();
    });
    const double bare = kis::bench::BestOf(3, [&] {
        transaction.Start();
        Firebird::IStatus* raw = kis::fb::Client::Master()->getStatus();
        Firebird::ThrowStatusWrapper status(raw);
        const char* sql = "SELECT * FROM P_ROWS(?)";
        Firebird::IStatement* statement =
            database.Handle()->prepare(&status, transaction.Handle(), 0, sql, 3, 0);
        Firebird::IMessageMetadata* in = statement->getInputMetadata(&status);
        Firebird::IMessageMetadata* out = statement->getOutputMetadata(&status);
        std::vector<unsigned char> input(in->getMessageLength(&status));
        const int count = Rows;
        // Four bytes match the INTEGER parameter, at the offset the metadata gives. Its null flag
        // is a separate two-byte field, where 0 means not null.
        std::memcpy(&input[in->getOffset(&status, 0)], &count, 4);
        const short notNull = 0;
        std::memcpy(&input[in->getNullOffset(&status, 0)], &notNull, 2);
        std::vector<unsigned char> row(out->getMessageLength(&status));
        Firebird::IResultSet* cursor =
            statement->openCursor(&status, transaction.Handle(), in, input.data(), out, 0);
        int walked = 0;
        // Each fetch overwrites the same buffer. The status wrapper throws on an error, so the
        // loop ends quietly only when the rows run out.
        while (cursor->fetchNext(&status, row.data()) == Firebird::IStatus::RESULT_OK)
            ++walked;
        cursor->close(&status);
        in->release();
        out->release();
        statement->free(&status);
        // Disposed after the last raw call, because the close, release and free steps above still
        // report through it.
        raw->dispose();
        transaction.Commit();
    });
    kis::bench::PrintComparison("TacSelectProc walk of 200 000 rows", ours, bare, 1.3);
    std::printf("%-40s %lld bytes of client memory per buffered row\n", "",
                static_cast<long long>(memoryPerRow));
    return 0;
}
