/*
 * Builds fuel-card statements and the database state they are imported into. SetUp commits a
 * vehicle linked to one card; File writes statement lines under the header, Import runs them
 * through the importer, and Expenses reads back what was stored, each of the two in a session of
 * its own.
 */
#include "CcsImportFixture.h"

#include "core/Cp1250.h"
#include "fb/Transaction.h"

#include <QFile>

namespace kis::test {

namespace ccs {

QString Line(const QString& card, const QString& date, const QString& place, const QString& code,
             const QString& product, const QString& quantity, const QString& unitPrice, const QString& total,
             const QString& vat, const QString& odometer)
{
    // The fillers keep the tested values in place: date is field 4, quantity 9, unit price 14,
    // total 15, odometer 18. Nothing is quoted, so a ";" inside a value would shift the rest.
    const QStringList fields{card, "A", "B", date,      "C",   place, code, product,  quantity, "D",
                             "E",  "F", "0", unitPrice, total, vat,   "0",  odometer, "0"};
    return fields.join(u';') + u';';
}

const QString Header =
    QStringLiteral("Karta;Pole2;Pole3;Datum;Pole5;Misto;Kod;Produkt;Mnozstvi;P10;P11;P12;P13;"
                   "CenaMJ;Celkem;DPH;P17;Tachometr;P19;");
const QString OurCard = QStringLiteral("7080001234567");
// SetUp registers no such card.
const QString StrangeCard = QStringLiteral("7080009999999");

QString Diesel(const QString& card)
{
    return Line(card, "150320261405", "Plzeň, Domažlická", "1", "Nafta", "40,5", "35,90", "1453,95", "252,34",
                "12345");
}

QString Washer(const QString& card)
{
    // 3 x 33.33 is 99.99 against a total of 100.00, hence the 0.01 difference.
    return Line(card, "160320260800", "Brno", "36", "Kapalina do ostřikovačů", "3", "33,33", "100,00",
                "17,36", "12400");
}

} // namespace ccs

void CcsImportTest::SetUp()
{
    AgendasTest::SetUp();
    DbSession novak(db, "NOVAK");
    vehicle = NewVehicle(novak, "1P2 3456", false);
    const int card = NextKey(novak, "G_VVO_PLATEBNI_KARTY");
    CallNamed(
        novak, "P_VVO_PLATEBNI_KARTY_INSERT",
        {{"AID", card}, {"ANAZEV", "CCS firemní"}, {"ACISLO", ccs::OurCard}, {"AID_TYPU_PLAT_KARTY", 1}});
    // The link needs the ids of both the vehicle and the card, so it comes last.
    CallNamed(
        novak, "P_VVO_VOZIDLA_KARTY_INSERT",
        {{"AID", NextKey(novak, "G_VVO_VOZIDLA_KARTY")}, {"AID_VOZIDLA", vehicle}, {"AID_KARTY", card}});
    // Other sessions see these rows only once they are committed.
    novak.Commit();
}

QString CcsImportTest::File(const QString& name, const QStringList& lines, bool cp1250)
{
    QStringList all{ccs::Header};
    all.append(lines);
    const QString text = all.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cp1250 ? ToCp1250(text) : text.toUtf8());
    return path;
}

bool CcsImportTest::Import(const QString& path, RecordedPrompts& prompts)
{
    DbSession novak(db, "NOVAK");
    fb::Transaction transaction(&novak.Database(),
                                {QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                                 QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    return ImportCcsDataFromCvs(path, novak.Database(), transaction, prompts);
}

std::vector<Row> CcsImportTest::Expenses()
{
    // A new session sees only what the import committed. The inner join leaves out an expense
    // whose activity row is missing.
    DbSession sysdba(db);
    return sysdba.Select("SELECT V.*, A.ID_SYS_HODNOTY FROM VVO_VYDAJE V "
                         "JOIN VVO_AKTIVITY_VOZIDEL A ON A.ID = V.ID_AKTIVITY ORDER BY V.DATUM");
}

} // namespace kis::test
