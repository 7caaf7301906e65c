#include "CcsImportFixture.h"
#include "HostileFiles.h"

#include "vehiclelog/vvo_u_ccs_data.h"
#include "vehiclelog/vvo_u_ccs_import.h"

#include <QFile>

#include <cmath>

using namespace kis;
using namespace kis::test;
using namespace kis::test::ccs;

// The line as the issuer writes it: quoted fields may hold the separator, numbers have a decimal
// comma (a point is read too), the date is DDMMYYYYHHNN, and every field ends with ";".
TEST(VvoCcsRecord, ParsesEveryFieldOrNamesTheOneThatFails)
{
    TCCSRecord record;
    ASSERT_TRUE(record.LoadFromString(Diesel())) << record.Error().toStdString();
    EXPECT_EQ(record.CardNumber, OurCard);
    EXPECT_EQ(record.Date, QDateTime(QDate(2026, 3, 15), QTime(14, 5)));
    EXPECT_EQ(record.PlaceOfPurchase, "Plzeň, Domažlická");
    EXPECT_EQ(record.ProductCode, "1");
    EXPECT_DOUBLE_EQ(record.Quantity, 40.5);
    EXPECT_DOUBLE_EQ(record.UnitPrice, 35.90);
    EXPECT_DOUBLE_EQ(record.TotalPrice, 1453.95);
    EXPECT_DOUBLE_EQ(record.Vat, 252.34);
    EXPECT_EQ(record.Odometer, 12345);

    QString quoted = Diesel();
    quoted.replace(QStringLiteral("Plzeň, Domažlická;"), QStringLiteral("\"Plzeň; Domažlická\";"));
    ASSERT_TRUE(record.LoadFromString(quoted)) << record.Error().toStdString();
    EXPECT_EQ(record.PlaceOfPurchase, "Plzeň; Domažlická");
    ASSERT_TRUE(
        record.LoadFromString(QString(Diesel()).replace(QStringLiteral("40,5"), QStringLiteral("40.5"))));
    EXPECT_DOUBLE_EQ(record.Quantity, 40.5);

    const struct
    {
        const char* What;
        QString Line;
        const char* Field;
    } bad[] = {
        {"a word for a quantity",
         QString(Diesel()).replace(QStringLiteral(";40,5;"), QStringLiteral(";abc;")), "pole 9"},
        {"thousands in a price",
         QString(Diesel()).replace(QStringLiteral(";1453,95;"), QStringLiteral(";1 453,95;")), "pole 15"},
        {"an empty unit price", QString(Diesel()).replace(QStringLiteral(";35,90;"), QStringLiteral(";;")),
         "pole 14"},
        {"day 32", QString(Diesel()).replace(QStringLiteral("150320261405"), QStringLiteral("320320261405")),
         "pole 4"},
        {"a short date",
         QString(Diesel()).replace(QStringLiteral("150320261405"), QStringLiteral("1503202614")), "pole 4"},
        {"a decimal odometer",
         QString(Diesel()).replace(QStringLiteral(";12345;"), QStringLiteral(";12345,5;")), "pole 18"},
        {"the last field not ended", Diesel().chopped(1), "pole 19"},
    };
    for (const auto& line : bad) {
        SCOPED_TRACE(line.What);
        EXPECT_FALSE(record.LoadFromString(line.Line));
        EXPECT_TRUE(record.Error().startsWith(QLatin1String(line.Field))) << record.Error().toStdString();
    }
}

// The difference that makes the rounded price of the units reproduce the statement's total.
TEST(VvoCcsRecord, RoundingDifferenceReproducesTheTotal)
{
    const struct
    {
        double Total, UnitPrice, Quantity, Difference;
    } cases[] = {
        {100.00, 33.333, 3, 0},    {0.50, 0.333, 1.5, 0}, {100.00, 33.33, 3, 0.01},
        {1453.95, 35.90, 40.5, 0}, {0.12, 0.125, 1, 0}, // 12.5 hundredths round to the even 12
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CcsRoundingDifference(c.Total, c.UnitPrice, c.Quantity), c.Difference, 1e-9)
            << c.Total << " " << c.UnitPrice << " x " << c.Quantity;
    EXPECT_EQ(CcsActivityOfProduct(36), 9);
    EXPECT_EQ(CcsActivityOfProduct(12345), 9);
    EXPECT_EQ(CcsActivityOfProduct(9923), 11);
}

// Statement files as a user imports them: all of a statement or nothing, each refusal with its reason.
TEST_F(CcsImportTest, StatementsAreImportedWholeOrRefusedWithTheirReason)
{
    const struct
    {
        const char* What;
        QStringList Lines;
        bool Cp1250;
        bool Answer;
        bool Imported;
        int Rows;
        const char* Told; // a part of the error, information or question shown
    } cases[] = {
        {"header only", {}, false, false, true, 0, "úspěšně naimportovány"},
        {"a bad number",
         {Diesel(), QString(Washer()).replace(QStringLiteral(";3;"), QStringLiteral(";tři;"))},
         false,
         false,
         false,
         0,
         "řádek 3: pole 9"},
        {"a wrong date",
         {QString(Diesel()).replace(QStringLiteral("150320261405"), QStringLiteral("151320261405"))},
         false,
         false,
         false,
         0,
         "řádek 2: pole 4"},
        {"an unknown card only", {Diesel(StrangeCard)}, false, false, false, 0, "číslo karty neodpovídalo"},
        {"two unknown cards out of five, kept",
         {Diesel(), Diesel(StrangeCard), Washer(), Washer(StrangeCard),
          QString(Diesel()).replace("1405", "1805")},
         false,
         true,
         true,
         3,
         "avšak 2 z nich"},
        {"two unknown cards out of five, dropped",
         {Diesel(), Diesel(StrangeCard), Washer(), Washer(StrangeCard),
          QString(Diesel()).replace("1405", "1805")},
         false,
         false,
         false,
         0,
         "avšak 2 z nich"},
        {"a product code that is no number",
         {QString(Diesel()).replace(QStringLiteral(";1;Nafta;"), QStringLiteral(";x;Nafta;"))},
         false,
         false,
         false,
         0,
         "není celé číslo"},
    };
    for (const auto& statement : cases) {
        SCOPED_TRACE(statement.What);
        RecordedPrompts prompts;
        prompts.Answer = statement.Answer;
        const QString path =
            File(QString::fromUtf8(statement.What) + ".csv", statement.Lines, statement.Cp1250);
        EXPECT_EQ(Import(path, prompts), statement.Imported);
        const QString told = (prompts.Errors + prompts.Informations + prompts.Questions).join(u'\n');
        EXPECT_TRUE(told.contains(QString::fromUtf8(statement.Told))) << told.toStdString();
        const std::vector<Row> rows = Expenses();
        EXPECT_EQ(int(rows.size()), statement.Rows);
        // Each case starts from an empty table.
        DbSession sysdba(db);
        sysdba.Execute("DELETE FROM VVO_VYDAJE");
        sysdba.Execute("DELETE FROM VVO_IMPORTY_CCS");
        sysdba.Commit();
    }
}

// A good statement, in UTF-8 and in code page 1250: every line one expense of the card's vehicle,
// booked to the activity of its product code; the same file a second time is refused.
TEST_F(CcsImportTest, GoodStatementBecomesExpensesOnceInEitherEncoding)
{
    for (const bool cp1250 : {false, true}) {
        SCOPED_TRACE(cp1250 ? "CP1250" : "UTF-8");
        RecordedPrompts prompts;
        const QString path = File(cp1250 ? "cp1250.csv" : "utf8.csv", {Diesel(), Washer()}, cp1250);
        ASSERT_TRUE(Import(path, prompts))
            << (prompts.Errors + prompts.Informations).join(u'\n').toStdString();
        EXPECT_EQ(prompts.Informations, QStringList{"Výdaje byly úspěšně naimportovány do databáze."});
        const std::vector<Row> rows = Expenses();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0]["ID_VOZIDLA"].AsInt(), vehicle);
        EXPECT_EQ(rows[0]["IMPORTOVANO"].AsInt(), 1);
        EXPECT_EQ(rows[0]["MISTO_NAKUPU"].AsString(), "Plzeň, Domažlická");
        EXPECT_EQ(rows[0]["ID_SYS_HODNOTY"].AsInt(), 1);
        EXPECT_FALSE(rows[0]["ID_PHM"].IsNull());
        EXPECT_EQ(rows[0]["STAV_TACHOMETRU"].AsInt(), 12345);
        EXPECT_EQ(rows[1]["POPIS"].AsString(), "Kapalina do ostřikovačů");
        EXPECT_EQ(rows[1]["ID_SYS_HODNOTY"].AsInt(), 9);
        EXPECT_DOUBLE_EQ(rows[1]["HALEROVE_VYROVNANI"].AsDouble(), 0.01);

        RecordedPrompts again;
        EXPECT_FALSE(Import(path, again));
        EXPECT_TRUE(again.Errors.join(u'\n').contains("již byl do databáze naimportován"))
            << again.Errors.join(u'\n').toStdString();
        EXPECT_EQ(Expenses().size(), 2u);
        DbSession sysdba(db);
        sysdba.Execute("DELETE FROM VVO_VYDAJE");
        sysdba.Commit();
    }
}

// A product code whose activity row is missing (a database whose system rows were removed behind
// the program's back) books to activity 0; the rest of the statement books as usual.
TEST_F(CcsImportTest, ProductWithoutItsActivityIsBookedToActivityZero)
{
    {
        DbSession sysdba(db);
        sysdba.Execute("ALTER TRIGGER VVO_AKTIVITY_VOZIDEL_SYSTEMOVA INACTIVE");
        sysdba.Commit();
        sysdba.Execute("DELETE FROM VVO_AKTIVITY_VOZIDEL WHERE ID_SYS_HODNOTY = 9");
        sysdba.Commit();
    }
    RecordedPrompts prompts;
    ASSERT_TRUE(Import(File("bez-aktivity.csv", {Diesel(), Washer()}), prompts))
        << prompts.Errors.join(u'\n').toStdString();
    DbSession sysdba(db);
    const std::vector<Row> rows = sysdba.Select("SELECT ID_AKTIVITY FROM VVO_VYDAJE ORDER BY DATUM");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0]["ID_AKTIVITY"].AsInt(), 0);
    EXPECT_EQ(rows[1]["ID_AKTIVITY"].AsInt(), 0);
}

// Statement lines with prices and quantities of three decimals, a price of four, a tie at the
// half haléř and a refund: the list's total and the balance's amount of every stored expense are
// the statement's total to the haléř.
TEST_F(CcsImportTest, StoredExpensesGiveTheStatementsTotals)
{
    const struct
    {
        const char* Quantity;
        const char* UnitPrice;
        const char* Total;
        qint64 Hellers;
    } lines[] = {
        {"35,873", "40,12", "1439,22", 143922}, {"3", "33,333", "100,00", 10000},
        {"1", "12,345", "12,35", 1235},         {"0,5", "0,25", "0,13", 13},
        {"1,5", "0,333", "0,50", 50},           {"10", "30,4132", "304,13", 30413},
        {"-2", "35,9", "-71,80", -7180},
    };
    QStringList statement;
    for (std::size_t i = 0; i < std::size(lines); ++i)
        statement << Line(OurCard, QStringLiteral("%1").arg(i + 1, 2, 10, QChar(u'0')) + "0320260800",
                          "Plzeň", "1", "Nafta", lines[i].Quantity, lines[i].UnitPrice, lines[i].Total, "0",
                          "12345");
    RecordedPrompts prompts;
    ASSERT_TRUE(Import(File("tri-desetiny.csv", statement), prompts))
        << (prompts.Errors + prompts.Informations).join(u'\n').toStdString();

    DbSession novak(db, "NOVAK");
    const std::vector<Row> listed = novak.Select("SELECT CELKEM FROM P_VVO_VYDAJE_READ(NULL, NULL, NULL)");
    // The balance's expenses are the whole firm's, for those who act for others.
    DbSession administrator(db);
    const std::vector<Row> balance = administrator.Select(
        "SELECT CELKOVA_CASTKA FROM P_BIL_BILANCE_READ(DATE '2026-03-01', DATE '2026-03-31') "
        "WHERE ID_AGENDY = 3 ORDER BY DATUM");
    ASSERT_EQ(listed.size(), std::size(lines));
    ASSERT_EQ(balance.size(), std::size(lines));
    const auto hellers = [](const Variant& amount) { return qint64(std::llround(amount.AsDouble() * 100)); };
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(std::string(lines[i].Quantity) + " x " + lines[i].UnitPrice);
        EXPECT_EQ(hellers(listed[i]["CELKEM"]), lines[i].Hellers);
        EXPECT_EQ(hellers(balance[i]["CELKOVA_CASTKA"]), lines[i].Hellers);
    }
}

// The import reports its progress as it stores the lines; the user's stop rolls everything back.
TEST_F(CcsImportTest, StoppedImportStoresNothing)
{
    class StoppingPrompts : public RecordedPrompts
    {
    public:
        bool Progress(int done, int count) override
        {
            Reported << done;
            EXPECT_EQ(count, 450);
            return done < 400;
        }
        QList<int> Reported;
    } prompts;
    QStringList statement;
    for (int i = 0; i < 450; ++i)
        statement << QString(Diesel()).replace(QStringLiteral(";12345;"),
                                               QStringLiteral(";%1;").arg(20000 + i));
    EXPECT_FALSE(Import(File("dlouhy.csv", statement), prompts));
    EXPECT_EQ(prompts.Reported, (QList<int>{0, 200, 400}));
    EXPECT_EQ(prompts.Informations, QStringList{"Import výdajů byl přerušen, do databáze se nic neuložilo."});
    EXPECT_TRUE(Expenses().empty());
    DbSession sysdba(db);
    EXPECT_TRUE(sysdba.Select("SELECT * FROM VVO_IMPORTY_CCS").empty());
}

// Files no issuer writes: one larger than a statement can be is refused unread; junk, binary data
// and an endless line are refused naming their first few bad lines and counting the others.
TEST_F(CcsImportTest, HostileFilesAreRefusedWithTheirReason)
{
    const QString huge = File("velky.csv", {Diesel()});
    GrowFile(huge, TCCSData::MaxFileSize + 1);
    QStringList junk(50000, QStringLiteral("x"));
    const QString binary = folder.filePath("binarni.csv");
    {
        QFile file(binary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(RandomBytes(1 << 20)) == 1 << 20);
    }
    const struct
    {
        const char* What;
        QString Path;
        QString Told;
    } cases[] = {
        {"huge", huge, "Soubor se nepodařilo načíst\nSoubor má 64,1 MB, může mít nejvýše 64 MB."},
        {"junk lines", File("smeti.csv", junk),
         "Soubor se nepodařilo načíst\nřádek 2: pole 4: chybné datum a čas (DDMMRRRRHHMM) „“\n"
         "řádek 3: pole 4: chybné datum a čas (DDMMRRRRHHMM) „“\n"
         "řádek 4: pole 4: chybné datum a čas (DDMMRRRRHHMM) „“\n"
         "řádek 5: pole 4: chybné datum a čas (DDMMRRRRHHMM) „“\n"
         "řádek 6: pole 4: chybné datum a čas (DDMMRRRRHHMM) „“\n"
         "… a dalších chybných řádků: 49995"},
        {"binary", binary, "Soubor se nepodařilo načíst\nřádek 2: pole "},
        {"endless line", File("radek.csv", {Diesel(), "1;2;3;" + QString(2 << 20, u'9') + ";"}),
         "Soubor se nepodařilo načíst\nřádek 3: pole 4: chybné datum a čas (DDMMRRRRHHMM) „"
         "9999999999999999999999999999999999999999…“"},
    };
    for (const auto& statement : cases) {
        SCOPED_TRACE(statement.What);
        RecordedPrompts prompts;
        EXPECT_FALSE(Import(statement.Path, prompts));
        ASSERT_EQ(prompts.Errors.size(), 1);
        EXPECT_TRUE(prompts.Errors[0].startsWith(statement.Told)) << prompts.Errors[0].toStdString();
        EXPECT_TRUE(Expenses().empty());
    }
}

// The activities the import books to are kept whole by the database: neither their procedures nor
// any other write change or remove them; a user's own activity is his to change.
TEST_F(CcsImportTest, SystemActivitiesCannotBeChangedOrRemoved)
{
    DbSession novak(db, "NOVAK");
    const int fuel = novak.Select("SELECT ID FROM P_VVO_AKTIVITY_VOZIDEL_READ(NULL) WHERE ID_SYS_HODNOTY = 1")
                         .at(0)["ID"]
                         .AsInt();
    const int own = NextKey(novak, "G_VVO_AKTIVITY_VOZIDEL");
    CallNamed(novak, "P_VVO_AKTIVITY_VOZIDEL_INSERT", {{"AID", own}, {"ANAZEV", "Dálniční známka"}});
    novak.Commit();
    for (const int activity : {fuel, 0}) {
        SCOPED_TRACE(activity);
        EXPECT_EQ(
            ErrorOf([&] {
                CallNamed(novak, "P_VVO_AKTIVITY_VOZIDEL_UPDATE", {{"AID", activity}, {"ANAZEV", "Jiné"}});
            }).ExceptionName(),
            "E_VVO_AKTIVITA_SYSTEMOVA");
        novak.Rollback();
        EXPECT_EQ(ErrorOf([&] {
                      CallNamed(novak, "P_VVO_AKTIVITY_VOZIDEL_DELETE", {{"AID", activity}});
                  }).ExceptionName(),
                  "E_VVO_AKTIVITA_SYSTEMOVA");
        novak.Rollback();
    }
    CallNamed(novak, "P_VVO_AKTIVITY_VOZIDEL_UPDATE", {{"AID", own}, {"ANAZEV", "Známky"}});
    CallNamed(novak, "P_VVO_AKTIVITY_VOZIDEL_DELETE", {{"AID", own}});
    novak.Commit();
    DbSession sysdba(db);
    EXPECT_EQ(sysdba.Select("SELECT * FROM VVO_AKTIVITY_VOZIDEL WHERE ID_SYS_HODNOTY IS NOT NULL").size(),
              14u);
    EXPECT_EQ(
        ErrorOf([&] { sysdba.Execute("DELETE FROM VVO_AKTIVITY_VOZIDEL WHERE ID = 0"); }).ExceptionName(),
        "E_VVO_AKTIVITA_SYSTEMOVA");
}
