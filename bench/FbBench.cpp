// Fetch and insert through the client layer against the bare OO API on the same database.
#include "BenchSupport.h"

#include "fb/Attachment.h"
#include "fb/Client.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "kis/BuildInfo.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <firebird/Interface.h>

#include <cstring>

using namespace kis;

namespace {

const int FetchRows = bench::Size(200000, 2000);
const int InsertRows = bench::Size(100000, 1000);

// One shape for the three tables, %1 taking the name. The column order is relied on below:
// parameters, message offsets and fetched values are all addressed by position, 0 to 4.
const char* const CreateTable =
    "CREATE TABLE %1 (ID INTEGER NOT NULL, NAME VARCHAR(40), AMOUNT NUMERIC(18,4), "
    "DAY_DATE DATE, NOTE VARCHAR(100))";

// The status that raw API calls report into. ThrowStatusWrapper turns a reported error into a C++
// exception, so the bare loops test nothing after a call. rawStatus must stay declared before
// status, which is built from it, and has to be disposed of by hand.
struct Bare
{
    Firebird::IMaster* master = fb::Client::Master();
    Firebird::IStatus* rawStatus = master->getStatus();
    Firebird::ThrowStatusWrapper status{rawStatus};
    ~Bare() { rawStatus->dispose(); }
};

// Decodes one fetched row into the same value types the client layer gives.
void DecodeRow(Firebird::IMessageMetadata* meta, Firebird::ThrowStatusWrapper& status,
               const unsigned char* row, std::int64_t& checksum)
{
    auto* util = fb::Client::Util();
    for (unsigned i = 0; i < 5; ++i) {
        const unsigned char* data = row + meta->getOffset(&status, i);
        // Each column has a 16-bit null flag at an offset of its own; a null column adds nothing
        // to the checksum.
        short null;
        std::memcpy(&null, row + meta->getNullOffset(&status, i), sizeof null);
        if (null)
            continue;
        // The lowest bit of a type code only says that the column may be null, so it is cleared
        // first: 497 & ~1 gives 496, and both take the same branch.
        switch (meta->getType(&status, i) & ~1u) {
        case 496: {
            std::int32_t v;
            std::memcpy(&v, data, 4);
            checksum += v;
            break;
        }
        // Text is a two-byte length followed by that many UTF-8 bytes. size() counts UTF-16 units:
        // "Jméno 7" takes 8 bytes and adds 7.
        case 448: {
            unsigned short length;
            std::memcpy(&length, data, 2);
            checksum += QString::fromUtf8(reinterpret_cast<const char*>(data + 2), length).size();
            break;
        }
        // The integer is scaled by the metadata's scale, -4 for NUMERIC(18,4), so 12345 means
        // 1.2345. Only the low byte of the raw amount goes into the checksum.
        case 580: {
            std::int64_t v;
            std::memcpy(&v, data, 8);
            checksum += Currency::FromScaled(v, meta->getScale(&status, i))->Raw() & 0xff;
            break;
        }
        case 570: {
            ISC_DATE d;
            std::memcpy(&d, data, 4);
            unsigned y, m, day;
            util->decodeDate(d, &y, &m, &day);
            checksum += QDate(int(y), int(m), int(day)).day();
            break;
        }
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    fb::Client::PrepareEnvironment(QStringLiteral(KIS_PROGRAM_DIR));
    // Declared before the attachment, so that the folder is removed only after the attachment
    // object is destroyed.
    QTemporaryDir dir;
    fb::ConnectionParams params;
    params.Database = dir.filePath(QStringLiteral("bench.fdb"));
    fb::Attachment database;
    database.Create(params);
    fb::Transaction transaction(database, {"write", "concurrency", "wait"});
    transaction.Start();
    for (const char* table : {"F", "INS_OURS", "INS_BARE"})
        database.ExecuteImmediate(transaction, QString::fromLatin1(CreateTable).arg(QLatin1String(table)));
    // New tables become usable once their creation is committed, so the fill runs in a transaction
    // started afterwards.
    transaction.Commit();
    transaction.Start();
    // The server fills the table in one block, with no round trip per row. MOD 366 walks through
    // the leap year 2024: I = 365 gives 31 December, I = 366 is 1 January again.
    database.ExecuteImmediate(
        transaction,
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
            "INSERT INTO F VALUES (:I, 'Jméno ' || :I, :I * 1.2345, DATE '2024-01-01' + MOD(:I, 366), "
            "'Poznámka k řádku ' || :I); I = I + 1; END END")
            .arg(FetchRows));
    transaction.Commit();

    const QString select = QStringLiteral("SELECT ID, NAME, AMOUNT, DAY_DATE, NOTE FROM F");
    std::int64_t oursSum = 0;
    std::int64_t bareSum = 0;
    const double fetchOurs = bench::BestOf(3, [&] {
        transaction.Start();
        fb::Statement statement(database, transaction, select);
        statement.Execute();
        // Reset in each run, so that the sum ends as the figure of one pass. Every value is
        // decoded below, although only text adds its length.
        oursSum = 0;
        while (statement.Fetch()) {
            for (int i = 0; i < 5; ++i) {
                const Variant v = statement.Value(i);
                oursSum += v.Type() == VariantType::Text ? v.AsString().size() : 0;
            }
        }
        statement.Close();
        transaction.Commit();
    });
    const double fetchBare = bench::BestOf(3, [&] {
        Bare bare;
        transaction.Start();
        const QByteArray sql = select.toUtf8();
        // A length of 0 tells the API that the SQL text ends with a zero byte, which constData()
        // provides; 3 is the SQL dialect.
        Firebird::IStatement* stmt =
            database.Handle()->prepare(&bare.status, transaction.Handle(), 0, sql.constData(), 3, 0);
        Firebird::IMessageMetadata* meta = stmt->getOutputMetadata(&bare.status);
        // One buffer serves all rows: each fetch overwrites it, so a row has to be decoded before
        // the next is fetched.
        std::vector<unsigned char> row(meta->getMessageLength(&bare.status));
        Firebird::IResultSet* cursor =
            stmt->openCursor(&bare.status, transaction.Handle(), nullptr, nullptr, meta, 0);
        bareSum = 0;
        while (cursor->fetchNext(&bare.status, row.data()) == Firebird::IStatus::RESULT_OK)
            DecodeRow(meta, bare.status, row.data(), bareSum);
        // A successful close or free also releases its interface, so neither pointer may be used
        // afterwards; the metadata needs a release of its own.
        cursor->close(&bare.status);
        meta->release();
        stmt->free(&bare.status);
        transaction.Commit();
    });
    bench::PrintComparison("fetch 200 000 rows x 5 columns", fetchOurs, fetchBare, 1.15);

    const double insertOurs = bench::BestOf(3, [&] {
        transaction.Start();
        // Each run fills an empty table, so a repeat also pays for deleting the rows of the run
        // before. The bare job does the same.
        database.ExecuteImmediate(transaction, QStringLiteral("DELETE FROM INS_OURS"));
        fb::Statement insert(database, transaction,
                             QStringLiteral("INSERT INTO INS_OURS (ID, NAME, AMOUNT, DAY_DATE, NOTE) "
                                            "VALUES (:ID, :NAME, :AMOUNT, :DAY_DATE, :NOTE)"));
        const QDate day(2024, 1, 1);
        for (int i = 0; i < InsertRows; ++i) {
            insert.SetParam(0, i);
            insert.SetParam(1, QStringLiteral("Jméno %1").arg(i));
            insert.SetParam(2, Currency::FromRaw(i * 12345LL));
            insert.SetParam(3, day.addDays(i % 366));
            insert.SetParam(4, QStringLiteral("Poznámka k řádku %1").arg(i));
            insert.Execute();
        }
        transaction.Commit();
    });
    const double insertBare = bench::BestOf(3, [&] {
        Bare bare;
        transaction.Start();
        database.ExecuteImmediate(transaction, QStringLiteral("DELETE FROM INS_BARE"));
        const QByteArray sql =
            "INSERT INTO INS_BARE (ID, NAME, AMOUNT, DAY_DATE, NOTE) VALUES (?, ?, ?, ?, ?)";
        Firebird::IStatement* stmt =
            database.Handle()->prepare(&bare.status, transaction.Handle(), 0, sql.constData(), 3, 0);
        Firebird::IMessageMetadata* meta = stmt->getInputMetadata(&bare.status);
        std::vector<unsigned char> message(meta->getMessageLength(&bare.status));
        unsigned offsets[5];
        // The layout holds for the whole statement, so the offsets are read once. No column is
        // ever null here, so the flags are set once too.
        for (unsigned c = 0; c < 5; ++c) {
            offsets[c] = meta->getOffset(&bare.status, c);
            const short notNull = 0;
            std::memcpy(&message[meta->getNullOffset(&bare.status, c)], &notNull, 2);
        }
        auto* util = fb::Client::Util();
        const QDate day(2024, 1, 1);
        for (int i = 0; i < InsertRows; ++i) {
            std::memcpy(&message[offsets[0]], &i, 4);
            for (auto [column, text] : {std::pair{1, QStringLiteral("Jméno %1").arg(i)},
                                        std::pair{4, QStringLiteral("Poznámka k řádku %1").arg(i)}}) {
                const QByteArray bytes = text.toUtf8();
                const auto length = static_cast<unsigned short>(bytes.size());
                std::memcpy(&message[offsets[column]], &length, 2);
                std::memcpy(&message[offsets[column] + 2], bytes.constData(), length);
            }
            // The amount goes in as the scaled integer of NUMERIC(18,4): i = 2 gives 24690, that
            // is 2.4690.
            const std::int64_t amount = i * 12345LL;
            std::memcpy(&message[offsets[2]], &amount, 8);
            const QDate d = day.addDays(i % 366);
            const ISC_DATE date =
                util->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
            std::memcpy(&message[offsets[3]], &date, 4);
            stmt->execute(&bare.status, transaction.Handle(), meta, message.data(), nullptr, nullptr);
        }
        meta->release();
        stmt->free(&bare.status);
        transaction.Commit();
    });
    bench::PrintComparison("insert 100 000 rows, one prepared stmt", insertOurs, insertBare, 1.15);
    // Using both sums keeps the decoding from being dropped as dead work, and a side that fetched
    // nothing makes the exit code 1.
    return oursSum > 0 && bareSum > 0 ? 0 : 1;
}
