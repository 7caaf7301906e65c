// The memory every reader of a handed file takes, whatever the file holds: hostile files (junk
// lines, binary data, one endless line) and honest ones, each read through the function its window
// calls, the peak set against the size of the file.
#include "BenchMemory.h"
#include "BenchSupport.h"
#include "TelWorkbooks.h"

#include "appframe/runtime/ac_IniFiles.h"
#include "bilance/bil_u_savedfilters.h"
#include "globalni/glo_u_vcardexchange.h"
#include "report/Layout.h"
#include "report/LayoutXml.h"
#include "scan/ImageBuilder.h"
#include "telefony/core/tel_u_calllist.h"
#include "vehiclelog/vvo_u_ccs_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <vector>

namespace {

using kis::bench::PeakMemoryOf;
using kis::bench::PrintMemory;

// The size of the hostile files; a small run reads smaller ones.
const qsizetype HostileBytes = qsizetype(kis::bench::Size(16, 1)) << 20;
// A full run takes the vCard limit from GloMaxVCardFileBytes, so a changed limit is measured with
// it; a small run stays at 1 MiB.
const qsizetype VCardBytes = kis::bench::SmallRun() ? qsizetype(1) << 20 : GloMaxVCardFileBytes;

// A file of the size made of the piece again and again, between a head and a tail.
QByteArray Repeated(const QByteArray& head, const QByteArray& piece, const QByteArray& tail, qsizetype size)
{
    // Only whole pieces go in, and room for the tail is kept, so the result never passes the size
    // unless head and tail alone do. With a head of 5, a piece of 3, a tail of 2 and a size of 15,
    // two pieces fit and the text ends at 13 bytes. The piece must not be empty, or the loop would
    // not end.
    QByteArray text = head;
    text.reserve(size);
    while (text.size() + piece.size() + tail.size() <= size)
        text += piece;
    return text + tail;
}

QByteArray Binary(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes in every run, so two runs measure the same file. The
    // bytes may start uninitialized because the loop sets each one, from 0 to 255.
    QRandomGenerator random(60);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

void Measure(const char* what, const QString& path, const std::function<void(const QString&)>& read,
             double target)
{
    // The file is already written here, so only the reading runs inside the measured call. Its
    // size is taken afterwards: a read function that also writes the file is set against the size
    // it leaves behind.
    const qint64 peak = PeakMemoryOf([&] { read(path); });
    PrintMemory(what, peak, QFileInfo(path).size(), target);
}

void VCards(const QTemporaryDir& dir)
{
    // The callback accepts each card and keeps none, so the peak is what the reader itself holds.
    // A refused file is a valid outcome: the memory taken up to the refusal still counts.
    const auto read = [](const QString& path) {
        try {
            GloReadVCardFile(path, [](const kis::vcard::Card&) { return true; });
        } catch (const EGloVCardImportError&) {
        }
    };
    // The first refusal loads, once in the process, what an error report needs: not the file's cost.
    read(kis::bench::WriteFile(dir, "none.vcf", {}));
    // The card is left open, without END:VCARD, so that whatever follows it still belongs to the
    // card.
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Odolný;Karel;;;\r\nTEL:603 111 222\r\n";
    Measure("vCard: junk lines in a card",
            kis::bench::WriteFile(dir, "junk.vcf", Repeated(card, "X:;\r\n", "END:VCARD\r\n", VCardBytes)),
            read, 3);
    // A card takes 29 bytes here, some 36 000 of them in 1 MiB, so anything the reader keeps for
    // each card would show at once.
    Measure("vCard: tiny cards",
            kis::bench::WriteFile(dir, "tiny.vcf",
                                  Repeated({}, "BEGIN:VCARD\r\nN:a\r\nEND:VCARD\r\n", {}, VCardBytes)),
            read, 3);
    // The 200 bytes taken off make room for the card's 63 bytes and "NOTE:", so the file stays 132
    // bytes under VCardBytes.
    Measure("vCard: one endless line",
            kis::bench::WriteFile(dir, "endless.vcf", card + "NOTE:" + QByteArray(VCardBytes - 200, 'x')),
            read, 3);
    Measure("vCard: binary data", kis::bench::WriteFile(dir, "binary.vcf", Binary(VCardBytes)), read, 3);
}

void FuelCards(const QTemporaryDir& dir)
{
    // The temporary object lives to the end of the statement: the rows it keeps are in the peak
    // and are freed before the next file.
    const auto read = [](const QString& path) { TCCSData().LoadFromCSVFile(path); };
    const QByteArray header = "Karta;;;Datum;;Místo;Kód;Produkt;Množství;;;;;Cena;Celkem;DPH;;Tachometr;\r\n";
    Measure("fuel cards: junk lines",
            kis::bench::WriteFile(dir, "junk.csv", Repeated(header, "x\r\n", {}, HostileBytes)), read, 3);
    Measure("fuel cards: binary data", kis::bench::WriteFile(dir, "binary.csv", Binary(HostileBytes)), read,
            3);
    Measure("fuel cards: one endless line",
            kis::bench::WriteFile(dir, "endless.csv", header + QByteArray(HostileBytes, '9')), read, 3);
    // The fields stand under the header's columns, and the amounts agree: 40,5 at 35,90 makes
    // 1453,95.
    const QByteArray line = "7081234567890;;;150320261405;;Plzeň, Domažlická;1;Nafta;40,5;;;;0;35,90;1453,95;"
                            "252,34;0;12345;0;\r\n";
    Measure("fuel cards: good lines, each kept",
            kis::bench::WriteFile(dir, "good.csv", Repeated(header, line, {}, HostileBytes)), read, 8);
}

// The column numbers must match the lines built in Statements: 0 date, 1 time, 2 and 3 the two
// numbers, 4 price, 5 length. The header there is the first line, number 0, which skipLine names.
const QByteArray StatementDescription = R"(<?xml version="1.0"?><operator name="Vyúčtování" extension="*.csv">
<format><parser class="TTelTXTReader"><columns>
  <date columnID="0" format="d.m.yyyy"/><time columnID="1"/><sourceNumber columnID="2"/><destNumber columnID="3"/>
  <price columnID="4"/><length columnID="5"/>
</columns><options><skipLine number="0"/><separator>;</separator></options></parser></format></operator>)";

// No line is skipped here, so the PBX files are built without a header.
const QByteArray PbxDescription = R"(<?xml version="1.0"?><pbx name="Ústředna" extension="*.txt">
<parser class="TTelTXTReader"><columns>
  <dateTime columnID="0" format="dd.mm.yyyy hh:nn:ss"/><internalBranch columnID="1"/><externalLine columnID="2"/>
  <destNumber columnID="3"/><length columnID="4" format="hh:nn:ss"/>
</columns><options><separator>;</separator></options></parser></pbx>)";

// Only the first three of the workbook's ten columns are described; the other seven are filled all
// the same.
const QByteArray WorkbookDescription = R"(<?xml version="1.0"?><operator name="Sešit" extension="*.xlsx">
<format><parser class="TTelXLSReader"><columns>
  <date columnID="0" format="d.m.yyyy"/><destNumber columnID="1"/><length columnID="2"/>
</columns><options/></parser></format></operator>)";

void Statements(const QTemporaryDir& dir)
{
    using namespace telefony;
    // Each call makes a new list, so no calls pile up from one file to the next.
    const auto statement = [](const QString& path) {
        TTelOperatorCallList(StatementDescription).ImportFromFile(path);
    };
    const QByteArray header = "Datum;Čas;Z čísla;Na číslo;Cena;Délka\n";
    Measure("statement: junk lines",
            kis::bench::WriteFile(dir, "junk.txt", Repeated(header, "x\n", {}, HostileBytes)), statement, 4);
    // Nearly each byte is a line of its own, so keeping even 8 bytes a line would cost eight times
    // the file, twice the target. The one good line comes last, after all the empty ones.
    Measure("statement: empty lines",
            kis::bench::WriteFile(
                dir, "empty.txt",
                Repeated(header, "\n", "2.1.2024;8:15:00;603111222;777000001;2,5;90\n", HostileBytes)),
            statement, 4);
    Measure("statement: binary data", kis::bench::WriteFile(dir, "binary.txt", Binary(HostileBytes)),
            statement, 4);
    Measure("statement: one endless line",
            kis::bench::WriteFile(dir, "endless.txt", header + QByteArray(HostileBytes, '7')), statement, 4);
    // A line takes 44 bytes, so a target of 8 leaves about 352 bytes for each call kept.
    Measure("statement: good lines, each kept",
            kis::bench::WriteFile(
                dir, "good.txt",
                Repeated(header, "2.1.2024;8:15:00;603111222;777000001;2,5;90\n", {}, HostileBytes)),
            statement, 8);

    const auto pbx = [](const QString& path) { TTelPbxCallList(PbxDescription).ImportFromFile(path); };
    Measure("PBX output: junk lines",
            kis::bench::WriteFile(dir, "junk.pbx", Repeated({}, "x\n", {}, HostileBytes)), pbx, 4);
    Measure("PBX output: binary data", kis::bench::WriteFile(dir, "binary.pbx", Binary(HostileBytes)), pbx,
            4);

    // A workbook is read by the reader program; this process holds its cells.
    QTemporaryDir workbookDir;
    QByteArray rows;
    // With ten cells a row, a full run holds 1 000 000 cells and a small one 50 000. Each cell
    // points at shared string 0, the only one in the workbook.
    const int rowCount = kis::bench::Size(100000, 5000);
    for (int row = 1; row <= rowCount; ++row) {
        rows += "<row r=\"" + QByteArray::number(row) + "\">";
        for (const char* column : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"})
            rows += "<c r=\"" + QByteArray(column) + QByteArray::number(row) + "\" t=\"s\"><v>0</v></c>";
        rows += "</row>";
    }
    const QString workbook = teltest::WriteWorkbook(workbookDir, rows, "<si><t>x</t></si>");
    TTelSheetReaderOptions options;
    // The path starts from the folder of the running benchmark, so the reader program must be
    // built into the bin folder beside it.
    options.Program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/kestrovan-sheetreader"));
    // Measure is not used, as a workbook is a zip archive whose size says little about its cells.
    // The base is 100 000 x 10 x 16 = 16 000 000 bytes, so a target of 8 means 128 MB.
    const qint64 peak = PeakMemoryOf([&] {
        TTelOperatorCallList list(WorkbookDescription);
        list.SetSheetReader(options);
        list.ImportFromFile(workbook);
    });
    // Against what the reader program hands over for a million cells: 16 bytes a cell and its place.
    PrintMemory("workbook: cells of junk (against 16 B a cell)", peak, qint64(rowCount) * 10 * 16, 8);
}

void FilterFiles(const QTemporaryDir& dir)
{
    const auto read = [](const QString& path) { ReadFilterFile(path); };
    const QString junk =
        kis::bench::WriteFile(dir, "F.flt", Repeated("[F]\r\n", "x\r\n", {}, ciMaxFilterFileSize));
    // The bytes and their text in UTF-16.
    Measure("filter file: junk lines", junk, read, 4);
    // The numbered keys are all different, so none replaces another. The 20 bytes kept free hold
    // the last line added: "k12345=1" with its line end takes 10, so the file stays within the
    // limit.
    QByteArray keys = "[F]\r\n";
    for (int i = 0; keys.size() < ciMaxFilterFileSize - 20; ++i)
        keys += "k" + QByteArray::number(i) + "=1\r\n";
    const QString many = kis::bench::WriteFile(dir, "G.flt", keys);
    Measure(
        "filter file: saved into, many keys kept", many,
        [](const QString& path) {
            // One setting is saved into a file full of others, so the cost includes carrying those
            // over. At about 10 bytes a key, the target of 40 allows some 400 bytes for each.
            WriteFilterFile(path, {{"Agenda", "1"}});
        },
        40);
}

void IniFiles(const QTemporaryDir& dir)
{
    QByteArray keys = "[Connection]\n";
    for (int i = 0; keys.size() < TacIniFiles::MaxFileBytes - 20; ++i)
        keys += "k" + QByteArray::number(i) + "=1\n";
    // The file has no key named Server, so the lookup finds nothing; what is measured is loading
    // all the others.
    Measure(
        "ini file: many keys", kis::bench::WriteFile(dir, "KestrovanIS.ini", keys),
        [](const QString& path) { TacIniFiles(QString(), path).Value(QStringLiteral("Connection/Server")); },
        40);
}

void Layouts(const QTemporaryDir& dir)
{
    // The bytes from readAll are part of the peak, one time the file, before anything is parsed. A
    // layout that is refused counts with what it took until then.
    const auto read = [](const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        try {
            kis::report::LoadLayout(file.readAll());
        } catch (const std::exception&) {
        }
    };
    // A component is 24 bytes of text but becomes an object of its own, hence the wide target: 40
    // times the file is 960 bytes for each.
    QByteArray small = "<KestrovanReport version=\"1\"><Report><Section><Band Kind=\"Detail\">";
    for (int i = 0; i < kis::bench::Size(kis::report::MaxLayoutElements - 1, 5000); ++i)
        small += "<Component Type=\"Text\"/>";
    small += "</Band></Section></Report></KestrovanReport>";
    Measure("report layout: the most components", kis::bench::WriteFile(dir, "small.xml", small), read, 40);
    // The markup around the picture takes less than 200 bytes, so with 300 taken off the file
    // stays under MaxLayoutBytes.
    const QByteArray picture =
        "<KestrovanReport version=\"1\"><Report><Section><Band Kind=\"Detail\">"
        "<Component Type=\"Image\"><Property Name=\"Picture\">" +
        QByteArray(kis::bench::SmallRun() ? 1 << 20 : kis::report::MaxLayoutBytes - 300, 'A') +
        "</Property></Component></Band></Section></Report></KestrovanReport>";
    // The picture's text is held as UTF-16 by the XML reader and again by the property it becomes,
    // then decoded: the layout itself keeps twice the file.
    Measure("report layout: one large picture", kis::bench::WriteFile(dir, "picture.xml", picture), read, 10);
}

void Scans()
{
    constexpr int Width = 4096;
    const int Lines = kis::bench::Size(4096 * 3, 256);
    // One line is made before the measuring and appended again and again, so the input does not
    // count in the peak.
    const std::vector<unsigned char> line(Width * 3, 0x80);
    const qint64 peak = PeakMemoryOf([&] {
        kis::scan::ImageBuilder builder;
        // The -1 stands where the number of lines would be: the builder cannot reserve the whole
        // image and has to grow as lines arrive. A full run gives 12 288 lines of 12 288 bytes,
        // 144 MiB, so the target of 3 means 432 MiB.
        builder.BeginFrame({kis::scan::Frame::Rgb, true, Width * 3, Width, -1, 8});
        for (int y = 0; y < Lines; ++y)
            builder.Append(line.data(), int(line.size()));
        builder.Build();
    });
    PrintMemory("scan: colour, lines not announced", peak, qint64(Width) * 3 * Lines, 3);
}

} // namespace

void RunReaderMemoryBench()
{
    // The groups share one folder, removed with its files at the end, so file names must differ
    // between them. A QCoreApplication must exist, as Statements asks it for the program's folder.
    QTemporaryDir dir;
    VCards(dir);
    FuelCards(dir);
    Statements(dir);
    FilterFiles(dir);
    IniFiles(dir);
    Layouts(dir);
    Scans();
}
