// The import of PBX output files: newest calls first, stopping at the first call stored before.
#include "HostileFiles.h"
#include "TelDbTest.h"

#include "telefony/import/tel_u_importresult.h"
#include "telefony/import/tel_u_pbximport.h"

#include "telefony/core/tel_u_textfile.h"

#include <QFile>

using namespace telefony;
using namespace teltest;
using kis::test::GrowFile;
using kis::test::RandomBytes;

namespace {

// Outgoing calls name the called number; an incoming one shows the caller after "P".
const QByteArray Description = R"(<?xml version="1.0" encoding="utf-8"?>
<pbx name="Výstup ústředny" extension="*.txt"><parser class="TTelTXTReader"><columns>
  <dateTime columnID="0" format="dd.mm.yyyy;hh:nn:ss"/><internalBranch columnID="1"/><externalLine columnID="2"/>
  <destNumber columnID="3" removeLeadString="^P"/><length columnID="4" format="hh:nn:ss"/>
</columns><options><separator>;</separator></options></parser></pbx>)";

const QByteArray FirstLines = "02.01.2024 08:00:10;21;1;0777000001;00:01:30\n"
                              "02.01.2024 08:05:00;22;1;P603111222;00:02:00\n"
                              "02.01.2024 08:10:00;23;2;;00:00:40\n"
                              "02.01.2024 08:15:00;21;1;0222333444;00:10:00\n";
const QByteArray LaterLines = "02.01.2024 09:00:00;21;1;0777000005;00:00:20\n"
                              "02.01.2024 09:00:00;21;1;0777000005;00:00:20\n"
                              "02.01.2024 09:30:00;24;2;88777000006;00:03:00\n";

const QString Warning = QStringLiteral("Některé hovory už byly naimportovány.");

class PbxImportTest : public TelDbTest
{
protected:
    void SetUp() override
    {
        TelDbTest::SetUp();
        ActForOthers();
        pbx = AddPbx(AddPbxType(Description), QStringLiteral("0;88"));
        database = Connect();
    }

    TTelImportResult Import(const QByteArray& content)
    {
        TTelPbxImport import(*database, pbx);
        return import.ImportFile(File(QStringLiteral("ustredna.txt"), content));
    }

    int pbx = 0;
    std::unique_ptr<kis::fb::Attachment> database;
};

} // namespace

TEST_F(PbxImportTest, AGrownFileAddsOnlyItsNewCalls)
{
    const TTelImportResult first = Import(FirstLines);
    EXPECT_EQ(first.Status, TTelImportStatus::Imported);
    EXPECT_EQ(first.Report(Warning), "\n\rHovorů celkem: 4\n\rBylo naimportovano: 4 hovorů\n\r");

    const TTelImportResult grown = Import(FirstLines + LaterLines);
    EXPECT_EQ(grown.Status, TTelImportStatus::StoppedAtKnownCall);
    EXPECT_EQ(grown.Read, 7);
    EXPECT_EQ(grown.Stored, 3);
    EXPECT_EQ(grown.Report(Warning), Warning + "\n\rHovorů celkem: 7\n\rBylo naimportovano: 3 hovorů\n\r");

    // The special dialing codes of the PBX come off the called numbers; the two identical short
    // calls are both kept, the later one moved by its length and a second.
    EXPECT_EQ(Calls(QStringLiteral("VOLANO_NA_CISLO")),
              QStringList({"+420777000001", "<null>", "<null>", "+420222333444", "+420777000005",
                           "+420777000005", "+420777000006"}));
    EXPECT_EQ(Calls(QStringLiteral("PREFIX")), QStringList({"0", "<null>", "<null>", "0", "0", "0", "88"}));
    EXPECT_EQ(Calls(QStringLiteral("CAST(DATUM_CAS AS TIME)")).mid(4, 2),
              QStringList({"9:00:00", "9:00:21"}));
    // A call without a called number was answered by the branch; an incoming one keeps its caller.
    EXPECT_EQ(Calls(QStringLiteral("POBOCKA")),
              QStringList({"21", "<null>", "<null>", "21", "21", "21", "24"}));
    EXPECT_EQ(Calls(QStringLiteral("POBOCKA_NA")),
              QStringList({"<null>", "22", "23", "<null>", "<null>", "<null>", "<null>"}));
    EXPECT_EQ(Calls(QStringLiteral("VOLANO_Z_CISLA")).at(1), "+420603111222");
    EXPECT_EQ(Calls(QStringLiteral("ID_SMERU_HOVORU")), QStringList({"0", "1", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(Calls(QStringLiteral("DELKA")).at(0), "1.5");

    // Nothing new: the newest call stops it at once.
    EXPECT_EQ(Import(FirstLines + LaterLines).Stored, 0);

    // The calls of the exchanges as their list reads them, all or one by its key.
    const std::vector<Row> all =
        Rows(Novak(), "P_TEL_HOVORY_Z_USTREDNY_READ", {{"AID", kis::Variant::Null()}});
    ASSERT_EQ(all.size(), 7u);
    const std::vector<Row> one = Rows(Novak(), "P_TEL_HOVORY_Z_USTREDNY_READ", {{"AID", all.at(6)["ID"]}});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.at(0)["VOLANO_NA_CISLO"].AsString(), "+420777000006");
    EXPECT_EQ(one.at(0)["POBOCKA"].AsString(), "24");
}

TEST_F(PbxImportTest, TheCallImportServiceImportsInItsOwnTransaction)
{
    kis::fb::Transaction transaction(*database);
    TTelPbxImport import(*database, transaction, pbx);
    EXPECT_EQ(import.ImportFile(File(QStringLiteral("raw.txt"), FirstLines)).Stored, 4);
    EXPECT_FALSE(transaction.IsActive());
    EXPECT_EQ(Calls().size(), 4);
}

TEST_F(PbxImportTest, AnUnreadableLineIsDroppedAndAFailingCallStoresNothingOfTheRun)
{
    const TTelImportResult result = Import("nesmysl\n" + FirstLines.left(FirstLines.indexOf('\n') + 1));
    EXPECT_EQ(result.Read, 1);
    EXPECT_EQ(result.Stored, 1);

    // A branch too long for the database fails the newest call; the newer ones go too.
    const QByteArray tooLong = "03.01.2024 08:00:00;" + QByteArray(60, '9') + ";1;0777;00:00:10\n";
    const ETelImportError error = ImportErrorOf([&] { Import(FirstLines + tooLong); });
    EXPECT_EQ(error.Failure(), TTelImportFailure::Failed);
    EXPECT_TRUE(error.Cause().has_value());
    EXPECT_EQ(Calls().size(), 1);
}

// A line of the shipped fixed-column type that ends inside its length column is set aside, named by
// its line in the report; the lines around it are stored.
TEST_F(PbxImportTest, ALineTooShortForTheShippedFixedColumnsIsSetAsideByItsNumber)
{
    const int type = Sysdba()
                         .Select(QStringLiteral("SELECT ID FROM TEL_TYPY_USTREDEN WHERE NAZEV = "
                                                "'Ústředna s výstupem v pevných sloupcích'"))
                         .at(0)["ID"]
                         .AsInt();
    const int fixed = AddPbx(type);
    TTelPbxImport import(*database, fixed);
    const TTelImportResult result = import.ImportFile(File(QStringLiteral("pevne.txt"),
                                                           "Datum    Cas   Delka    Pob. Li Cislo\r\n"
                                                           "02/01/25 08:00 00:01:30 101  01 777123456\r\n"
                                                           "02/01/25 08:30 00:03'\r\n"
                                                           "02/01/25 08:45 00:00:45 102  01 <603111222\r\n"));
    EXPECT_EQ(result.Read, 2);
    EXPECT_EQ(result.Stored, 2);
    EXPECT_EQ(result.Report(), "\n\rHovorů celkem: 2\n\rBylo naimportovano: 2 hovorů\n\rVynechané řádky:\n\r"
                               "řádek 3: Oddelovac textu v souboru nebyl nalezen!\n\r");
    EXPECT_EQ(Calls(QStringLiteral("CAST(DATUM_CAS AS TIME)")), QStringList({"8:00:00", "8:45:00"}));
}

// Files no exchange prints: one over the bound is refused unread with its reason; junk lines and an
// endless line are passed over and the calls among them stored; binary data that a lenient format
// reads as calls the database refuses stores nothing.
TEST_F(PbxImportTest, HostileFilesAreRefusedOrReadForTheirCalls)
{
    const QString huge = File(QStringLiteral("velky.txt"), {});
    GrowFile(huge, MaxTextFileBytes + 1);
    const ETelImportError refused = ImportErrorOf([&] { TTelPbxImport(*database, pbx).ImportFile(huge); });
    EXPECT_EQ(refused.Failure(), TTelImportFailure::FileNotRead);
    EXPECT_EQ(refused.Message(),
              QStringLiteral("Soubor „%1“ neodpovídá popisu formátu ústředny.\n"
                             "Soubor „%1“ nelze přečíst: Soubor má 64,1 MB, může mít nejvýše 64 MB.")
                  .arg(huge));

    QByteArray junk;
    for (int i = 0; i < 25000; ++i)
        junk += "x\n";
    const QByteArray lines[] = {FirstLines.left(FirstLines.indexOf('\n') + 1),
                                FirstLines.mid(FirstLines.indexOf('\n') + 1)};
    const struct
    {
        const char* Name;
        QByteArray Content;
        int Read; // -1: refused
    } files[] = {
        {"junk lines", junk + lines[0] + junk, 1},
        {"binary", RandomBytes(1 << 20) + '\n', -1},
        {"endless line", QByteArray(2 << 20, '9') + '\n' + lines[1], 3},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.Name);
        if (file.Read < 0) {
            EXPECT_EQ(ImportErrorOf([&] { Import(file.Content); }).Failure(), TTelImportFailure::Failed);
            continue;
        }
        const TTelImportResult result = Import(file.Content);
        EXPECT_EQ(result.Read, file.Read);
        EXPECT_EQ(result.Stored, file.Read);
    }
    EXPECT_EQ(Calls().size(), 4);
}

TEST_F(PbxImportTest, MissingDescriptionsAndHeldRegistersStoreNothing)
{
    const int bare = AddPbx(AddPbxType(QByteArray()));
    EXPECT_EQ(ImportErrorOf([&] { TTelPbxImport(*database, bare); }).Failure(),
              TTelImportFailure::ConfigMissing);
    {
        TableHolder holder(db, QStringLiteral("TEL_TYPY_HOVORU"));
        EXPECT_EQ(ImportErrorOf([&] { Import(FirstLines); }).Failure(), TTelImportFailure::LockConflict);
    }
    EXPECT_TRUE(Calls().isEmpty());
    const TTelImportResult empty = Import("\n");
    EXPECT_EQ(empty.Report(), "\n\rHovorů celkem: 0\n\rBylo naimportovano: 0 hovorů\n\r");
}
