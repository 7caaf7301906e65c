// Statement and PBX readers against a bare read-and-split loop over the same files.
#include "BenchSupport.h"

#include "telefony/core/tel_u_calllist.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace telefony;

// The second section: imports into the company database and the recalculation.
void RunImportBench();
// The recalculation of calls alone, on a statement imported once.
void RunRecalculationBench();
// The third: the vCard reader.
void RunVCardBench();
// The fourth: the program-file check of a start.
void RunProgramCheckBench();
// The fifth: the memory of every reader of a handed file.
void RunReaderMemoryBench();

namespace {

// Times the statement and PBX readers on generated files and sets each against a bare loop that
// reads, decodes and cuts the same file. Statement() and PbxOutput() build the input in memory,
// main writes it to a temporary directory, and the timed lambdas read it back. Lines sets how many
// rows are generated and is also the count from which Compare works out lines per second. Each
// file layout is written down both in its XML description and in its generator, so the two have to
// change together.
const int Lines = kis::bench::Size(200000, 2000);

const QByteArray StatementDescription = R"(<?xml version="1.0"?><operator name="Vyúčtování" extension="*.csv">
<format><parser class="TTelTXTReader"><columns>
  <date columnID="0"/><time columnID="1"/><destNumber columnID="2"/><target columnID="3"/>
  <price columnID="4"/><callType columnID="5"><ctText text="SMS"/><ctData text="GPRS"/></callType>
  <length columnID="6"/>
</columns><options><skipLine number="0"/><separator>;</separator></options></parser></format></operator>)";

const QByteArray PbxDescription = R"(<?xml version="1.0"?><pbx name="Ústředna" extension="*.txt">
<parser class="TTelTXTReader"><columns>
  <dateTime columnStartIndex="1" columnEndIndex="19"/><destNumber columnStartIndex="21" columnEndIndex="32"/>
  <internalBranch columnStartIndex="34" columnEndIndex="36"/><externalLine columnStartIndex="38" columnEndIndex="39"/>
  <length columnStartIndex="41" columnEndIndex="45" format="hh:nn:ss"/>
</columns><options/></parser></pbx>)";

QByteArray Statement()
{
    QByteArray text = "Datum;Čas;Číslo;Cíl;Cena;Typ;Délka\r\n";
    for (int i = 0; i < Lines; ++i) {
        // Row 10 comes out as 11.11.2020;10:10:10;601000370;"Mobilní síť; T";10,10;SMS;0. Days
        // stop at 28 so that they exist in every month, and the quoted target deliberately holds a
        // separator. Every tenth row is an SMS of length 0.
        text += QStringLiteral("%1.%2.2020;%3:%4:%5;60%6;\"Mobilní síť; T\";%7,%8;%9;%10\r\n")
                    .arg(i % 28 + 1)
                    .arg(i % 12 + 1)
                    .arg(i % 24, 2, 10, QLatin1Char('0'))
                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                    .arg(i * 7 % 60, 2, 10, QLatin1Char('0'))
                    .arg(1000000 + i * 37 % 9000000, 7, 10, QLatin1Char('0'))
                    .arg(i % 50)
                    .arg(i % 100, 2, 10, QLatin1Char('0'))
                    .arg(i % 10 == 0 ? QStringLiteral("SMS") : QStringLiteral("Hovor"))
                    .arg(i % 10 == 0 ? 0 : i % 600)
                    .toUtf8();
    }
    return text;
}

QByteArray PbxOutput()
{
    QByteArray text;
    for (int i = 0; i < Lines; ++i) {
        // The remainders repeat together only after 693 000 rows, so no two lines of a 200 000-row
        // file are equal, though date and time recur every 840 rows.
        text += QStringLiteral("%1.01.2020 %2:%3:00 00420603%4 %5 %6 00:%7:%8\r\n")
                    .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                    .arg(i % 24, 2, 10, QLatin1Char('0'))
                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                    .arg(i % 1000, 3, 10, QLatin1Char('0'))
                    .arg(100 + i % 900)
                    .arg(i % 99 + 1, 2, 10, QLatin1Char('0'))
                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                    .arg(i * 13 % 60, 2, 10, QLatin1Char('0'))
                    .toUtf8();
    }
    return text;
}

// The bare work: read, decode, split into lines and fields, each field copied out as a text of
// its own (the least a reader must do to keep a value).
qsizetype BareSeparated(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(file.readAll());
    qsizetype checksum = 0;
    for (const QStringView line : QStringTokenizer(text, u"\r\n", Qt::SkipEmptyParts)) {
        // Quotes mean nothing here: the quoted target of Statement() falls into two pieces, so a
        // data row yields eight fields, not seven.
        for (const QStringView field : line.tokenize(u';'))
            checksum += field.toString().size();
    }
    return checksum;
}

qsizetype BareFixedWidth(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(file.readAll());
    const int columns[][2] = {{0, 19}, {20, 12}, {33, 3}, {37, 2}, {40, 8}};
    qsizetype checksum = 0;
    for (const QStringView line : QStringTokenizer(text, u"\r\n", Qt::SkipEmptyParts)) {
        for (const auto& [start, length] : columns)
            checksum += line.mid(start, length).toString().size();
    }
    return checksum;
}

void Compare(const char* what, double ours, double bare)
{
    // Both times are in milliseconds, hence the factor: 200 000 lines in 400 ms give 500 000
    // lines/s.
    std::printf("%-40s ours %9.0f lines/s   bare %9.0f lines/s\n", what, Lines / ours * 1000,
                Lines / bare * 1000);
    kis::bench::PrintComparison(what, ours, bare, 3.0);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "recalculation") == 0) {
        RunRecalculationBench();
        return 0;
    }
    QTemporaryDir dir;
    const QString statement = kis::bench::WriteFile(dir, "statement.csv", Statement());
    const QString pbx = kis::bench::WriteFile(dir, "pbx.txt", PbxOutput());

    int statementCalls = 0;
    // The list is built inside the lambda, so constructing it from the description counts towards
    // our time and no run meets the calls of an earlier one.
    const double ourStatement = kis::bench::BestOf(3, [&] {
        TTelOperatorCallList list(StatementDescription);
        if (!list.ImportFromFile(statement))
            qFatal("the statement was not read");
        statementCalls = list.GetCount();
    });
    // Summed over the bare runs of both formats and printed below, so that the copied fields count
    // as used and the loops cannot be optimised away.
    qsizetype checksum = 0;
    const double bareStatement = kis::bench::BestOf(3, [&] { checksum += BareSeparated(statement); });

    int pbxCalls = 0;
    const double ourPbx = kis::bench::BestOf(3, [&] {
        TTelPbxCallList list(PbxDescription);
        if (!list.ImportFromFile(pbx))
            qFatal("the PBX output was not read");
        pbxCalls = list.GetCount();
    });
    const double barePbx = kis::bench::BestOf(3, [&] { checksum += BareFixedWidth(pbx); });

    TTelPbxCallList twins(PbxDescription);
    twins.ImportFromFile(pbx);
    // Timed once only: twins is filled before the clock starts, and a second run would get a list
    // that the first had already worked through.
    const double fix = kis::bench::BestOf(1, [&] { twins.FixDoubleCalls(); });

    std::printf("%d statement calls, %d PBX calls read (checksum %lld)\n", statementCalls, pbxCalls,
                static_cast<long long>(checksum));
    Compare("separated statement, 200 000 lines", ourStatement, bareStatement);
    Compare("fixed-width PBX output, 200 000 lines", ourPbx, barePbx);
    std::printf("%-40s %9.1f ms\n", "FixDoubleCalls on 200 000 calls", fix);
    RunImportBench();
    RunVCardBench();
    RunProgramCheckBench();
    RunReaderMemoryBench();
    return 0;
}
