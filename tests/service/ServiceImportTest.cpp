// The service's imports: in the caller's transaction, of complete lines only, resumed where the
// last import ended; a line that does not fit is logged, one that cannot be stored is set aside,
// and neither stops the PBX; nothing at all where the database cannot tell a stored call.
#include "ServiceFixture.h"
#include "tel_u_ImportHovoru.h"

#include "RawDataFile.h"
#include "RejectedLines.h"

#include "telefony/import/tel_u_importerrors.h"

#include "core/BadLines.h"

#include "fb/Attachment.h"
#include "fb/Transaction.h"

#include <QFile>

using namespace servicetest;

namespace {

// A call whose branch is longer than the column POBOCKA (50).
const QByteArray LongBranchLine = "02.01.2024 09:00:00;" + QByteArray(60, '7') + ";1;0777123456;00:01:00\r\n";

class ServiceImportTest : public ServiceDbTest
{
protected:
    ServiceImportTest() { database.Attach(db.Params(QStringLiteral("SYSDBA"), QStringLiteral("USERS"))); }

    // Imports the raw data file as the reader announces it: up to its last line end.
    QString Import(int pbx, qint64 base = 0)
    {
        const QByteArray content = RawContent();
        const qint64 complete = std::max(content.lastIndexOf('\n'), content.lastIndexOf('\r')) + 1;
        kis::fb::Transaction transaction(database);
        const QString report =
            isservice::ImportPbx(database, transaction, pbx, {rawFile, base, base + complete},
                                 QStringLiteral("firma"), [this](const QString& text) { logged << text; });
        if (transaction.IsActive())
            transaction.Rollback();
        return report;
    }
    QString Import(int pbx, const QByteArray& content)
    {
        Write(content);
        return Import(pbx);
    }
    void Write(const QByteArray& content)
    {
        QFile file(rawFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
            ADD_FAILURE() << "cannot write the raw data file";
    }
    QByteArray RawContent() const
    {
        QFile file(rawFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray Rejected() const
    {
        QFile file(isservice::RejectedLinesPath(rawFile));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QByteArray Lines(int from, int to)
    {
        QByteArray lines;
        for (int i = from; i < to; ++i)
            lines += PbxLine(i);
        return lines;
    }
    static QStringList Starts(int from, int to)
    {
        QStringList starts;
        for (int i = from; i < to; ++i)
            starts << PbxLineStart(i);
        return starts;
    }

    kis::fb::Attachment database;
    QString rawFile = db.Dir() + QStringLiteral("/PBX_ttyS0.dat");
    QStringList logged;
};

} // namespace

TEST_F(ServiceImportTest, OnlyCompleteLinesAreReadAndAGrownFileAddsItsNewCalls)
{
    const int pbx = AddPbx(AddPbxType(PbxDescription), 0, QStringLiteral("ttyS0"));
    const QByteArray ten = Lines(0, 10);

    // Eight lines were complete when the rest was still coming.
    const QByteArray eight = Lines(0, 8);
    EXPECT_EQ(Import(pbx, ten.left(eight.size() + 20)), "Bylo naimportovano: 8 hovorů\n\r");
    // Half of the ninth line is not read as a call of its own.
    EXPECT_EQ(Import(pbx, ten.left(eight.size() + 20)), "Bylo naimportovano: 0 hovorů\n\r");
    EXPECT_EQ(CallStarts().size(), 8);
    // Then the file holds ten calls: calls nine and ten are stored.
    EXPECT_EQ(Import(pbx, ten), "Bylo naimportovano: 2 hovorů\n\r");
    EXPECT_EQ(StartDifferences(CallStarts(), Starts(0, 10)), "");
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
}

TEST_F(ServiceImportTest, ALineThatCannotBeStoredIsSetAsideAndTheCallsAroundItAreStored)
{
    const int pbx = AddPbx(AddPbxType(PbxDescription), 0, QStringLiteral("ttyS0"));
    // A called number of 46 digits does not fit a call either: it is no cut number.
    const QByteArray longNumber = "02.01.2024 09:30:00;21;1;" + QByteArray(46, '5') + ";00:02:00\r\n";
    Write(Lines(0, 5) + LongBranchLine + Lines(5, 10) + longNumber + Lines(10, 15));
    EXPECT_EQ(Import(pbx), "Bylo naimportovano: 15 hovorů\n\r");
    EXPECT_EQ(StartDifferences(CallStarts(), Starts(0, 15)), "");

    const QByteArray rejected = Rejected();
    EXPECT_TRUE(rejected.contains(LongBranchLine.chopped(2) + '\n')) << rejected.toStdString();
    EXPECT_TRUE(rejected.contains(longNumber.chopped(2) + '\n')) << rejected.toStdString();
    EXPECT_TRUE(rejected.contains("string right truncation")) << rejected.toStdString();
    ASSERT_EQ(logged.size(), 2) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(logged.at(0).contains(QStringLiteral("PBX_ttyS0.dat, bajt %1").arg(Lines(0, 5).size())))
        << logged.at(0).toStdString();
    EXPECT_TRUE(logged.at(0).contains(QStringLiteral("PBX_ttyS0.rejected.txt")));
    EXPECT_TRUE(logged.at(1).contains(QStringLiteral("je delší než 15 znaků"))) << logged.at(1).toStdString();

    // The next line end neither repeats the refused lines nor stores anything twice.
    logged.clear();
    Write(RawContent() + Lines(15, 17));
    EXPECT_EQ(Import(pbx), "Bylo naimportovano: 2 hovorů\n\r");
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
    EXPECT_EQ(Rejected(), rejected);
    EXPECT_EQ(StartDifferences(CallStarts(), Starts(0, 17)), "");
}

TEST_F(ServiceImportTest, EveryLineThatDoesNotFitIsLoggedOnceWithItsPositionAndFirstBytes)
{
    const int pbx = AddPbx(AddPbxType(PbxDescription), 0, QStringLiteral("ttyS0"));
    const QByteArray garbage = "RING RING\r\n";
    const QByteArray binary = "\x01\x02\x03\x04\r\n";
    const QByteArray high = "\xff\xfe\x80 nic\r\n";
    const QByteArray huge = QByteArray(300 * 1024, 'x') + "\r\n";
    const QByteArray data = Lines(0, 2) + garbage + binary + Lines(2, 3) + high + huge + Lines(3, 4);
    Write(data);
    EXPECT_EQ(Import(pbx), "Bylo naimportovano: 4 hovorů\n\r");
    ASSERT_EQ(logged.size(), 4) << logged.join(u'\n').toStdString();
    const qint64 at = Lines(0, 2).size();
    EXPECT_TRUE(logged.at(0).contains(QStringLiteral("bajt %1: „RING RING“").arg(at)))
        << logged.at(0).toStdString();
    EXPECT_TRUE(
        logged.at(1).contains(QStringLiteral("bajt %1: „\\x01\\x02\\x03\\x04“").arg(at + garbage.size())))
        << logged.at(1).toStdString();
    EXPECT_TRUE(logged.at(2).contains(QStringLiteral("„\\xff\\xfe\\x80 nic“"))) << logged.at(2).toStdString();
    EXPECT_TRUE(logged.at(3).contains(QStringLiteral("„%1… (307200 bajtů)“").arg(QString(60, u'x'))))
        << logged.at(3).toStdString();
    EXPECT_TRUE(Rejected().isEmpty()) << "a line of another format is no call";

    logged.clear();
    Write(data + Lines(4, 5));
    EXPECT_EQ(Import(pbx), "Bylo naimportovano: 1 hovorů\n\r");
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
}

// A port that prints junk: the first few lines that do not fit are logged with their position, the
// others counted in one line; the calls among them are stored.
TEST_F(ServiceImportTest, AFloodOfLinesThatDoNotFitLogsTheFirstFewAndCountsTheRest)
{
    const int pbx = AddPbx(AddPbxType(PbxDescription), 0, QStringLiteral("ttyS0"));
    QByteArray junk;
    for (int i = 0; i < 30000; ++i)
        junk += "x\r\n";
    Write(Lines(0, 2) + junk + Lines(2, 4));
    EXPECT_EQ(Import(pbx), "Bylo naimportovano: 4 hovorů\n\r");
    ASSERT_EQ(logged.size(), kis::BadLines::Kept + 1) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(logged.at(0).contains(QStringLiteral("bajt %1: „x“").arg(Lines(0, 2).size())))
        << logged.at(0).toStdString();
    EXPECT_EQ(logged.back(),
              QStringLiteral("Ústředna %1 (firma): dalších 29995 řádků vynecháno, neodpovídají "
                             "popisu formátu.")
                  .arg(pbx));
}

TEST_F(ServiceImportTest, TheImportResumesWhereTheLastOneEndedAndTellsShortTwinCallsApart)
{
    const int pbx = AddPbx(AddPbxType(PbxDescription), 0, QStringLiteral("ttyS0"));
    // Two identical half-minute calls at a whole minute, printed by two line ends.
    const QByteArray twin = "02.01.2024 10:15:00;21;1;0777000001;00:00:30\r\n";
    Write(Lines(0, 3) + twin);
    EXPECT_EQ(Import(pbx), "Bylo naimportovano: 4 hovorů\n\r");
    // What the last import read is not read again: a line mangled there now goes unnoticed.
    QByteArray data = RawContent();
    data[0] = 'X';
    Write(data + Lines(3, 4) + twin);
    EXPECT_EQ(Import(pbx), "Bylo naimportovano: 2 hovorů\n\r");
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
    EXPECT_EQ(StartDifferences(CallStarts(), Starts(0, 4) + QStringList{"2024-01-02 10:15:00.0000",
                                                                        "2024-01-02 10:15:31.0000"}),
              "");
}

TEST_F(ServiceImportTest, AnImportBehindARotationReadsTheRotatedFileFirst)
{
    const int pbx = AddPbx(AddPbxType(PbxDescription), 0, QStringLiteral("ttyS0"));
    Write(Lines(0, 2));
    EXPECT_EQ(Import(pbx), "Bylo naimportovano: 2 hovorů\n\r");
    // The database was out of reach while more lines came and the file was rotated.
    const QByteArray rotated = Lines(0, 5);
    QFile old(isservice::RotatedPath(rawFile, QDate(2024, 1, 2), 0));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(rotated);
    old.close();
    Write(Lines(5, 7));
    EXPECT_EQ(Import(pbx, rotated.size()), "Bylo naimportovano: 5 hovorů\n\r");
    EXPECT_EQ(StartDifferences(CallStarts(), Starts(0, 7)), "");
}

TEST_F(ServiceImportTest, APbxWithoutAPositionWalksBackToTheFirstStoredCall)
{
    // The PBX's calls came through another port before: their file is a stranger's.
    const int pbx = AddPbx(AddPbxType(PbxDescription), 0, QStringLiteral("ttyS1"));
    const QString other = db.Dir() + QStringLiteral("/PBX_ttyS1.dat");
    QFile first(other);
    ASSERT_TRUE(first.open(QIODevice::WriteOnly));
    first.write(Lines(0, 3));
    first.close();
    kis::fb::Transaction transaction(database);
    EXPECT_EQ(isservice::ImportPbx(database, transaction, pbx, {other, 0, Lines(0, 3).size()}),
              "Bylo naimportovano: 3 hovorů\n\r");

    // Now on ttyS0, whose file also holds older lines and a refused one before the stored calls.
    Write(LongBranchLine + Lines(0, 6));
    EXPECT_EQ(Import(pbx), "Bylo naimportovano: 3 hovorů\n\r");
    EXPECT_EQ(StartDifferences(CallStarts(), Starts(0, 6)), "");
    EXPECT_TRUE(logged.isEmpty()) << "what lies before the stored calls was handled before";
}

// The PBX types a company database starts with read the lines their descriptions show.
TEST_F(ServiceImportTest, ThePbxTypesOfANewDatabaseReadTheLinesTheyDescribe)
{
    struct Case
    {
        QString Type;
        QByteArray Lines;
    };
    const std::vector<Case> cases{{QStringLiteral("Ústředna s tiskovým výstupem"),
                                   "Datum;Pobocka;Linka;Cislo;Delka;Impulsy\r\n"
                                   "02.01.2024 08:00:10;101;01;777123456;00:01:30;2\r\n"
                                   "02.01.2024 08:05:00;102;01;P603111222;00:00:45\r\n"},
                                  {QStringLiteral("Ústředna s výstupem v pevných sloupcích"),
                                   "Datum    Cas   Delka    Pob. Li Cislo\r\n"
                                   "-------- ----- -------- ---- -- --------------------\r\n"
                                   "02/01/24 08:00 00:01:30 101  01 777123456\r\n"
                                   "02/01/24 08:05 00:00:45 102  01 <603111222\r\n"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Type.toStdString());
        const int type = Sysdba()
                             .Select(QStringLiteral("SELECT ID FROM TEL_TYPY_USTREDEN WHERE NAZEV = :N"),
                                     {{"N", test.Type}})
                             .at(0)["ID"]
                             .AsInt();
        const int pbx = AddPbx(type, 0, QStringLiteral("ttyS0"));
        Write(test.Lines);
        EXPECT_EQ(Import(pbx), "Bylo naimportovano: 2 hovorů\n\r");
        EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
        QStringList calls;
        for (const kis::test::Row& row : Sysdba().Select(
                 QStringLiteral(
                     "SELECT EXTRACT(HOUR FROM DATUM_CAS) || ':' || EXTRACT(MINUTE FROM DATUM_CAS) || ' ' "
                     "|| COALESCE(POBOCKA, POBOCKA_NA) || ' ' || COALESCE(VOLANO_NA_CISLO, '-') || ' ' || "
                     "COALESCE(VOLANO_Z_CISLA, '-') || ' ' || ID_SMERU_HOVORU || ' ' || "
                     "CAST(DELKA * 60 AS INTEGER) AS V FROM TEL_HOVORY WHERE ID_USTREDNY = :P "
                     "ORDER BY DATUM_CAS"),
                 {{"P", pbx}}))
            calls << row["V"].AsString();
        EXPECT_EQ(calls, (QStringList{"8:0 101 +420777123456 - 0 90", "8:5 102 - +420603111222 1 45"}));
        QFile::remove(rawFile);
    }
}

TEST_F(ServiceImportTest, FailuresLeaveTheTransactionToTheCaller)
{
    const int bare = AddPbx(AddPbxType(QByteArray()), 0, QStringLiteral("ttyS0"));
    Write(Lines(0, 1));
    kis::fb::Transaction transaction(database);
    try {
        isservice::ImportPbx(database, transaction, bare, {rawFile, 0, Lines(0, 1).size()});
        ADD_FAILURE() << "a PBX type without a description imports nothing";
    } catch (const telefony::ETelImportError& error) {
        EXPECT_EQ(error.Failure(), telefony::TTelImportFailure::ConfigMissing);
    }
    EXPECT_TRUE(transaction.IsActive());
}

TEST_F(ServiceImportTest, ADatabaseThatCannotTellAStoredCallGetsNothing)
{
    // A database without the exception E_TEL_HOVORY_INS_ALREADY_EXIST (nor anything else).
    kis::fb::Attachment bare;
    kis::fb::ConnectionParams params;
    params.Database = db.Dir() + QStringLiteral("/bare.fdb");
    bare.Create(params);
    kis::fb::Transaction transaction(bare);
    EXPECT_EQ(isservice::ImportPbx(bare, transaction, 1, {rawFile, 0, 0}), QString());
    EXPECT_EQ(isservice::ImportPbxDB(bare, transaction, 1), QString());
    EXPECT_TRUE(transaction.IsActive()) << "left open for the caller";
    transaction.Rollback();
    bare.Drop();
}
