// The import from a PBX's own database over ODBC; a SQLite file stands in for the PBX database,
// read through unixODBC's SQLite driver registered in a private odbcinst.ini.
#include "SqliteOdbc.h"
#include "TelDbTest.h"

#include "telefony/import/tel_u_importresult.h"
#include "telefony/import/tel_u_pbxdatabase.h"
#include "telefony/import/tel_u_pbximport.h"

using namespace telefony;
using namespace teltest;

namespace {

// Builds the PBX description around one query. The query is spliced into the XML as it stands, so
// it must not contain "<" or "&". %DB_NAME% stays in the connection string and is filled from the
// exchange's own database name, which lets one description serve different files.
QByteArray Description(const QByteArray& query)
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<pbx name="Databáze ústředny"><parser class="TTelDBReader"><columns>
  <dateTime columnSource="ZACATEK" format="yyyy-mm-dd;hh:nn:ss"/><sourceNumber columnSource="ODKUD"/>
  <destNumber columnSource="KAM"/><direction columnSource="SMER"/><length columnSource="TRVANI"/>
  <externalLine columnSource="LINKA"/><price columnSource="CENA"/>
  <callType columnSource="DRUH"><ctText text="SMS"/></callType>
</columns><options>
  <connections><connection connectionString="DRIVER={SQLite3};Database=%DB_NAME%;Timeout=1000"/></connections>
  <dataSources><dataSource><sql>)" +
           query + R"(</sql></dataSource></dataSources>
</options></parser></pbx>)";
}

// One row of HOVORY in column order, without DRUH, which Add always leaves NULL. Each value is
// text as the PBX would write it; a null pointer becomes SQL NULL.
struct PbxRow
{
    const char* start;
    const char* from;
    const char* to;
    const char* direction;
    const char* length;
    const char* line;
    const char* price;
};

class PbxDatabaseImportTest : public TelDbTest
{
protected:
    // The order matters: the driver is registered and pbxFile set before the first statement opens
    // the file, and the exchange is stored before the import looks it up.
    void SetUp() override
    {
        TelDbTest::SetUp();
        ActForOthers();
        kis::test::UseSqliteOdbc();
        pbxFile = db.Dir() + QStringLiteral("/ustredna.sqlite");
        // With TEXT columns SQLite keeps each value as written, so "1,50" and "1:00" reach the
        // import unconverted.
        Sql("CREATE TABLE HOVORY (ZACATEK TEXT, ODKUD TEXT, KAM TEXT, SMER TEXT, TRVANI TEXT, LINKA TEXT, "
            "CENA TEXT, DRUH TEXT)");
        // ORDER BY makes the row numbers in error messages predictable. The password holds a
        // semicolon and a non-ASCII letter, to show that both survive storage; this connection
        // string does not use it.
        pbx = AddPbx(AddPbxType(Description("SELECT * FROM HOVORY ORDER BY ZACATEK")), QStringLiteral("0"), 2,
                     pbxFile, QStringLiteral("tajné;heslo"));
        database = Connect();
    }

    // Runs a statement on the PBX database file.
    void Sql(const QString& statement) { kis::test::RunSqlite(pbxFile, statement); }

    void Add(const PbxRow& row)
    {
        // Values are quoted without escaping, so a row must not contain an apostrophe.
        const auto text = [](const char* value) {
            return value ? QStringLiteral("'%1'").arg(QString::fromUtf8(value)) : QStringLiteral("NULL");
        };
        Sql(QStringLiteral("INSERT INTO HOVORY VALUES (%1, %2, %3, %4, %5, %6, %7, NULL)")
                .arg(text(row.start), text(row.from), text(row.to), text(row.direction), text(row.length),
                     text(row.line), text(row.price)));
    }

    // Each run takes a new import object. A failure leaves as ETelImportError, which the tests
    // catch with ImportErrorOf. The check is an EXPECT because a gtest ASSERT cannot be used in a
    // function that returns a value.
    TTelImportResult Import(int which)
    {
        TTelPbxImport import(*database, which);
        EXPECT_TRUE(import.ReadsDatabase());
        return import.ImportDatabase();
    }

    // Path of the SQLite file. It is also stored as the exchange's database name, so Sql and the
    // import work on the same data.
    QString pbxFile;
    int pbx = 0;
    // The attachment handed to each import. As a member of the derived fixture it is destroyed
    // before the members of the base.
    std::unique_ptr<kis::fb::Attachment> database;
};

} // namespace

TEST_F(PbxDatabaseImportTest, DirectionsDecideWhichNumberIsWhichAndABadRowStoresNothing)
{
    // Direction 0 is outgoing: the source is the branch, and the prefix "0" comes off 0777000001,
    // giving +420777000001. Direction 1 is incoming: the source is the caller and the destination
    // the branch. Direction 2 is internal, with a branch on both sides.
    Add({"2024-01-02 08:00:00", "21", "0777000001", "0", "90", "1", "1,50"});
    Add({"2024-01-02 08:05:00", "603111222", "22", "1", "30", "1", nullptr});
    Add({"2024-01-02 08:10:00", "23", "24", "2", "1:00", "1", nullptr});
    const TTelImportResult first = Import(pbx);
    EXPECT_EQ(first.Status, TTelImportStatus::Imported);
    EXPECT_EQ(first.Stored, 3);

    EXPECT_EQ(Calls(QStringLiteral("ID_SMERU_HOVORU")), QStringList({"0", "1", "2"}));
    EXPECT_EQ(Calls(QStringLiteral("VOLANO_Z_CISLA")), QStringList({"<null>", "+420603111222", "<null>"}));
    EXPECT_EQ(Calls(QStringLiteral("VOLANO_NA_CISLO")), QStringList({"+420777000001", "<null>", "<null>"}));
    EXPECT_EQ(Calls(QStringLiteral("POBOCKA")), QStringList({"21", "<null>", "23"}));
    EXPECT_EQ(Calls(QStringLiteral("POBOCKA_NA")), QStringList({"<null>", "22", "24"}));
    EXPECT_EQ(Calls(QStringLiteral("LINKA")), QStringList({"1", "<null>", "<null>"}));
    EXPECT_EQ(Calls(QStringLiteral("PREFIX")), QStringList({"0", "<null>", "<null>"}));
    EXPECT_EQ(Calls(QStringLiteral("CENA")), QStringList({"1.5", "<null>", "<null>"}));
    // Lengths are stored in minutes: "90" seconds gives 1.5, "30" gives 0.5 and "1:00" gives 1.
    EXPECT_EQ(Calls(QStringLiteral("DELKA")), QStringList({"1.5", "0.5", "1"}));

    // A newer row with a direction outside 0 to 2 fails the import: no newer call is stored.
    Add({"2024-01-03 07:00:00", "21", "0777000002", "0", "10", "1", nullptr});
    Add({"2024-01-03 08:00:00", "21", "0777000003", "7", "10", "1", nullptr});
    ETelImportError error = ImportErrorOf([&] { Import(pbx); });
    EXPECT_EQ(error.Failure(), TTelImportFailure::Failed);
    // Rows are counted in query order: three stored ones, the good one at 07:00, then the bad one
    // at 08:00 as the fifth.
    EXPECT_TRUE(error.Message().contains(QStringLiteral("Řádek 5"))) << error.Message().toStdString();
    EXPECT_EQ(Calls().size(), 3);

    // So does a price that is no number.
    Sql("UPDATE HOVORY SET SMER = '0', CENA = 'zdarma' WHERE ZACATEK = '2024-01-03 08:00:00'");
    // The direction is valid now, so the price alone can fail this run.
    error = ImportErrorOf([&] { Import(pbx); });
    EXPECT_TRUE(error.Message().contains(QStringLiteral("zdarma"))) << error.Message().toStdString();
    EXPECT_EQ(Calls().size(), 3);

    Sql("DELETE FROM HOVORY WHERE ZACATEK = '2024-01-03 08:00:00'");
    // Four rows remain and only the one at 07:00 is new. Had a failed run stored it, Stored would
    // be 0 here.
    const TTelImportResult grown = Import(pbx);
    EXPECT_EQ(grown.Status, TTelImportStatus::StoppedAtKnownCall);
    EXPECT_EQ(grown.Read, 4);
    EXPECT_EQ(grown.Stored, 1);
    EXPECT_EQ(Calls().size(), 4);
}

TEST_F(PbxDatabaseImportTest, ThePbxDatabaseIsOnlyRead)
{
    Add({"2024-01-02 08:00:00", "21", "0777000001", "0", "90", "1", nullptr});
    const int writer = AddPbx(AddPbxType(Description("DELETE FROM HOVORY")), {}, 2, pbxFile);
    EXPECT_THROW(Import(writer), ETelImportError);
    // The row can be imported only if the DELETE before it did not take effect, so this must
    // follow the writer's run.
    EXPECT_EQ(Import(pbx).Stored, 1);

    // A query that returns no rows is an error, while an empty query below is a normal result with
    // its own status.
    const int empty = AddPbx(AddPbxType(Description("SELECT * FROM HOVORY WHERE 1 = 0")), {}, 2, pbxFile);
    EXPECT_EQ(ImportErrorOf([&] { Import(empty); }).Failure(), TTelImportFailure::FileNotRead);
    const int noQuery = AddPbx(AddPbxType(Description("")), {}, 2, pbxFile);
    EXPECT_EQ(Import(noQuery).Status, TTelImportStatus::NothingToRead);
    // SQLite creates no missing folders, so a path through one cannot be opened.
    const int unreachable = AddPbx(AddPbxType(Description("SELECT * FROM HOVORY")), {}, 2,
                                   db.Dir() + QStringLiteral("/chybi/ustredna.sqlite"));
    EXPECT_EQ(ImportErrorOf([&] { Import(unreachable); }).Failure(), TTelImportFailure::Failed);
}

TEST_F(PbxDatabaseImportTest, ThePasswordIsGivenToTheImportOnly)
{
    // This row is reused below as what the editor would send back, with its password NULL.
    const Row read = Rows(Novak(), "P_TEL_USTREDNY_READ", {{"AID", pbx}}).at(0);
    EXPECT_TRUE(read["DB_PASSWORD"].IsNull());
    EXPECT_EQ(read["DB_NAME"].AsString(), pbxFile);
    EXPECT_EQ(Rows(Novak(), "P_TEL_USTREDNY_PRIPOJENI", {{"AID", pbx}}).at(0)["DB_PASSWORD"].AsString(),
              "tajné;heslo");
    // A user the import is not granted to does not read it.
    kis::test::GrantRoles(db, QStringLiteral("SVOBODA"), {QStringLiteral("USERS")});
    // The refusal has to come from the database itself, as the procedure is called directly.
    DbSession svoboda(db, QStringLiteral("SVOBODA"));
    EXPECT_EQ(kis::test::ErrorOf([&] {
                  Rows(svoboda, "P_TEL_USTREDNY_PRIPOJENI", {{"AID", pbx}});
              }).ExceptionName(),
              "E_SYS$NO_RIGHT");

    // The editor saves what it read: a NULL password keeps the stored one.
    Params values;
    for (const char* column :
         {"ID", "ID_TYPU_USTREDNY", "NAZEV", "POPIS", "TYP_KOMUNIKACE", "HOSTNAME", "HOSTPORT", "SERIAL_PORT",
          "BAUD_RATE", "STOP_BITS", "DATA_BITS", "PARITY_BITS", "FLOW_CONTROL", "DB_NAME", "DB_USER_NAME",
          "DB_PASSWORD", "PREFIX"})
        values.push_back({QString::fromLatin1(column), read[QString::fromLatin1(column)]});
    Call(Novak(), "P_TEL_USTREDNY_UPDATE", values);
    EXPECT_EQ(Rows(Novak(), "P_TEL_USTREDNY_PRIPOJENI", {{"AID", pbx}}).at(0)["DB_PASSWORD"].AsString(),
              "tajné;heslo");

    // Another server or database keeps no password it was not given for: the next import would send
    // it there.
    const auto saveWith = [&](const char* column, const QString& value, const kis::Variant& password) {
        // Works on a copy, so each case differs from the values read only in the given column and
        // the password.
        Params changed = values;
        // Bound by reference, so the assignments change the list that is sent.
        for (auto& [name, current] : changed) {
            if (name == QLatin1String(column))
                current = value;
            if (name == QLatin1String("DB_PASSWORD"))
                current = password;
        }
        Call(Novak(), "P_TEL_USTREDNY_UPDATE", changed);
        return Rows(Novak(), "P_TEL_USTREDNY_PRIPOJENI", {{"AID", pbx}}).at(0)["DB_PASSWORD"];
    };
    EXPECT_TRUE(saveWith("HOSTNAME", QStringLiteral("cizi.example"), kis::Variant::Null()).IsNull());
    // The next case must start with the password still stored; were it already NULL, its check
    // would pass whatever the update did.
    Novak().Rollback();
    EXPECT_TRUE(saveWith("DB_NAME", QStringLiteral("/jinde/hovory.db"), kis::Variant::Null()).IsNull());
    Novak().Rollback();
    // A password given together with the new host is stored, so only the NULL one is lost on a
    // change of server.
    EXPECT_EQ(saveWith("HOSTNAME", QStringLiteral("nova.example"), QStringLiteral("nové")).AsString(),
              "nové");
}

// FillConnectionString must keep each value inside its own attribute. A value with special
// characters is put in braces and its "}" doubled: a;b}c becomes {a;b}}c}.
TEST(TelConnectionString, ValuesCannotAddAttributes)
{
    TTelPbxConnection connection;
    connection.DbName = QStringLiteral("/data/calls.db");
    // Looks like a placeholder but must come out literally: inserted values are not searched for
    // placeholders again.
    connection.DbUserName = QStringLiteral("%db_password%");
    connection.DbPassword = QStringLiteral("a;b}c");
    // Outer spaces also call for braces, which keep them as part of the value.
    connection.HostName = QStringLiteral(" pbx ");
    const struct
    {
        // The patterns mix upper and lower case because placeholder names match in either. Where
        // the pattern already has braces around the placeholder, no second pair is added, but "}"
        // is still doubled.
        const char* pattern;
        const char* filled;
    } cases[] = {
        {"DRIVER={SQLite3};Database=%db_name%", "DRIVER={SQLite3};Database=/data/calls.db"},
        {"Database=%DB_NAME%;Server=%Db_HostName%", "Database=/data/calls.db;Server={ pbx }"},
        {"UID=%db_user_name%;PWD=%db_password%", "UID=%db_password%;PWD={a;b}}c}"},
        {"PWD={%db_password%};X=1", "PWD={a;b}}c};X=1"},
        {"DSN=pbx", "DSN=pbx"},
    };
    for (const auto& [pattern, filled] : cases)
        EXPECT_EQ(FillConnectionString(QString::fromUtf8(pattern), connection), QString::fromUtf8(filled))
            << pattern;
    // An empty value leaves nothing after the equals sign, not an empty pair of braces.
    EXPECT_EQ(FillConnectionString(QStringLiteral("PWD=%db_password%"), {}), "PWD=");
}
