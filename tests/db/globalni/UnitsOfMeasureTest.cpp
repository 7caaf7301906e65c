#include "GloSession.h"

#include "kis/BuildInfo.h"

#include "fb/DatabaseBuilder.h"

using namespace kis;
using namespace kis::test;

using UnitsOfMeasureTest = GloTest;

TEST_F(UnitsOfMeasureTest, UserUnitsAreKeptAndSystemUnitsProtected)
{
    DbSession novak(db, "NOVAK");
    const auto write = [&](const char* procedure, const Variant& id, const QString& code, double multiple,
                           const Variant& of) {
        Call(novak, procedure,
             {{"AID", id},
              {"AKOD", code},
              {"ANAZEV", code + " jednotka"},
              {"APOPIS", Variant::Null()},
              {"ASYS", 1},
              {"ANASOBEK", multiple},
              {"AID_JEDNOTKY_NASOBKU", of}});
    };
    const auto unit = [&](const Variant& id) {
        return Rows(novak, "P_GLO_MERNE_JEDNOTKY_R", {{"AID", id}}).at(0);
    };
    const auto nextId = [&] {
        return NextKey(novak, "G_GLO_MERNE_JEDNOTKY");
    };

    // -1 makes a base unit: it refers to itself with the multiple 1; a unit saved here is never the
    // system's own.
    const int pallet = nextId();
    write("P_GLO_MERNE_JEDNOTKY_I", pallet, "pal", 5, -1);
    const int box = nextId();
    write("P_GLO_MERNE_JEDNOTKY_I", box, "kart", 0.25, pallet);
    novak.Commit();
    EXPECT_EQ(unit(pallet)["ID_JEDNOTKY_NASOBKU"].AsInt(), pallet);
    EXPECT_DOUBLE_EQ(unit(pallet)["NASOBEK"].AsDouble(), 1);
    EXPECT_EQ(unit(pallet)["SYS"].AsInt(), 0);
    EXPECT_DOUBLE_EQ(unit(box)["NASOBEK"].AsDouble(), 0.25);

    write("P_GLO_MERNE_JEDNOTKY_U", box, "krab", 0.5, pallet);
    novak.Commit();
    EXPECT_EQ(unit(box)["KOD"].AsString(), "krab");
    EXPECT_EQ(unit(box)["SYS"].AsInt(), 0);
    // A unit others are multiples of stays.
    EXPECT_TRUE(ErrorOf([&] {
                    Call(novak, "P_GLO_MERNE_JEDNOTKY_D", {{"AID", pallet}});
                }).HasCode(fb::gds::ForeignKey));
    novak.Rollback();
    Call(novak, "P_GLO_MERNE_JEDNOTKY_D", {{"AID", box}});
    novak.Commit();
    EXPECT_TRUE(Rows(novak, "P_GLO_MERNE_JEDNOTKY_R", {{"AID", box}}).empty());

    // The system's hour can be neither changed nor deleted.
    const int hour = IdOf(novak, "P_GLO_MERNE_JEDNOTKY_R(NULL)", "KOD", "h");
    const Variant minute = unit(hour)["ID_JEDNOTKY_NASOBKU"];
    const fb::Error changed = ErrorOf([&] { write("P_GLO_MERNE_JEDNOTKY_U", hour, "hod", 60, minute); });
    EXPECT_EQ(changed.ExceptionName(), "E_GLO_MERNE_JEDNOTKY_SYS");
    EXPECT_TRUE(changed.Text().contains("Měrná jednotka \"h\" je systémová, nelze ji změnit ani smazat."));
    novak.Rollback();
    EXPECT_EQ(ErrorOf([&] {
                  Call(novak, "P_GLO_MERNE_JEDNOTKY_D", {{"AID", hour}});
              }).ExceptionName(),
              "E_GLO_MERNE_JEDNOTKY_SYS");
    novak.Rollback();
    // Nor from the table itself, as a list deletes its rows.
    DbSession sysdba(db, "SYSDBA", {});
    EXPECT_EQ(ErrorOf([&] {
                  sysdba.Execute("DELETE FROM GLO_MERNE_JEDNOTKY WHERE ID = :ID", {{"ID", hour}});
              }).ExceptionName(),
              "E_GLO_MERNE_JEDNOTKY_SYS");
    sysdba.Rollback();
    EXPECT_EQ(unit(hour)["KOD"].AsString(), "h");
    EXPECT_EQ(unit(hour)["SYS"].AsInt(), 1);
}

namespace {

// Each unit by its code: its key and the code of the unit it is a multiple of.
QStringList UnitKeys(DbSession& session)
{
    QStringList units;
    for (const Row& row : session.Select("SELECT U.KOD, U.ID, N.KOD AS NASOBKU FROM GLO_MERNE_JEDNOTKY U "
                                         "JOIN GLO_MERNE_JEDNOTKY N ON N.ID = U.ID_JEDNOTKY_NASOBKU WHERE "
                                         "U.KOD IN ('ks', 'h', 'min', 'den') "
                                         "ORDER BY U.KOD"))
        units << QStringLiteral("%1=%2/%3")
                     .arg(row["KOD"].AsString(), row["ID"].AsString(), row["NASOBKU"].AsString());
    return units;
}

} // namespace

// Hours are unit 2, the key every agenda books its hours under, in a new company database and in
// one the first version made: there the units and the machine entries keep what they referred to.
TEST(UnitsOfMeasureKeysTest, HoursAreUnitTwoInANewDatabaseAndInAnUpdatedOne)
{
    const TestDatabase db;
    const fb::ConnectionParams params = db.Params(QStringLiteral("SYSDBA"), {});
    {
        DbSession fresh(params);
        EXPECT_EQ(UnitKeys(fresh), (QStringList{"h=2/min", "ks=1/ks", "min=3/min"}));
        // The database as the first version left it: minutes unit 2, hours unit 3, and machine
        // entries bound to their units by a key that does not follow a change.
        fresh.Execute("UPDATE GLO_MERNE_JEDNOTKY SET ID = -2 WHERE KOD = 'h'");
        fresh.Execute("UPDATE GLO_MERNE_JEDNOTKY SET ID = 2 WHERE KOD = 'min'");
        fresh.Execute("UPDATE GLO_MERNE_JEDNOTKY SET ID = 3 WHERE KOD = 'h'");
        fresh.Execute("ALTER TABLE VST_VYKAZ_STROJU DROP CONSTRAINT FK_VST_VYKAZ_STROJU_SC_ID_JEDNO");
        fresh.Commit();
        fresh.Execute(
            "ALTER TABLE VST_VYKAZ_STROJU ADD CONSTRAINT FK_VST_VYKAZ_STROJU_SC_ID_JEDNO FOREIGN KEY "
            "(SC_ID_JEDNOTKY) REFERENCES GLO_MERNE_JEDNOTKY (ID)");
        fresh.Execute("UPDATE SYS$DB_VERSION SET DBVERSION = '1.0.0'");
        fresh.Commit();
    }
    const fb::UpdateArchive archive(UpdateArchivePath());
    fb::DatabaseBuilder builder(archive, fb::DatabaseKind::Base);
    {
        DbSession first(params);
        ASSERT_EQ(UnitKeys(first), (QStringList{"h=3/min", "ks=1/ks", "min=2/min"}));
        first.Execute("INSERT INTO GLO_MERNE_JEDNOTKY (KOD, NAZEV, SYS, NASOBEK, ID_JEDNOTKY_NASOBKU) "
                      "SELECT 'den', 'den', 0, 24, ID FROM GLO_MERNE_JEDNOTKY WHERE KOD = 'h'");
        first.Execute("INSERT INTO SYS$PERIODS (NAME, DATE_FROM, DATE_TO) "
                      "VALUES ('Rok 2024', DATE '2024-01-01', DATE '2024-12-31')");
        const Variant person = first.Execute("INSERT INTO GLO_OSOBY_VSECHNY (PRIJMENI, JMENO, PRACOVNIK) "
                                             "VALUES ('Procházka', 'Jan', 1) RETURNING ID")["ID"];
        const Variant machine =
            first.Execute("INSERT INTO VST_STROJE (KOD, NAZEV, KONTROLA_NAVAZNOSTI, EVIDOVAT_CAS, "
                          "EVIDOVAT_MOTOHODINY) VALUES ('BAG-01', 'Rypadlo', 0, 0, 0) RETURNING ID")["ID"];
        for (const char* unit : {"h", "min"})
            first.Execute("INSERT INTO VST_VYKAZ_STROJU (ID_STROJE, DATUM, SC_POCET, SC_ID_JEDNOTKY, "
                          "SC_JEDNOTKOVA_CENA, U_PRACE, ID_OBSLUHY, STAV_ZAZNAMU, SCHVALENO) "
                          "SELECT :STROJ, DATE '2024-03-04', 7.5, ID, 100, 7.5, :OBSLUHA, 0, 0 "
                          "FROM GLO_MERNE_JEDNOTKY WHERE KOD = :KOD",
                          {{"STROJ", machine}, {"OBSLUHA", person}, {"KOD", QString::fromLatin1(unit)}});
        first.Commit();
    }

    fb::Attachment database;
    database.Attach(params);
    builder.Update(database, QStringLiteral("1_0_0"),
                   fb::UpdateArchive::FolderOfVersion(QStringLiteral(KIS_VERSION)));
    database.Detach();

    DbSession updated(params);
    const int days =
        updated.Select("SELECT ID FROM GLO_MERNE_JEDNOTKY WHERE KOD = 'den'").at(0)["ID"].AsInt();
    EXPECT_EQ(UnitKeys(updated),
              (QStringList{QStringLiteral("den=%1/h").arg(days), "h=2/min", "ks=1/ks", "min=3/min"}));
    // The hours' reference goes with its key: the register reads it by the new one.
    EXPECT_EQ(Rows(updated, "P_GLO_MERNE_JEDNOTKY_R", {{"AID", 2}}).at(0)["KOD"].AsString(), "h");
    QStringList entries;
    for (const Row& row : updated.Select("SELECT SC_MJ_KOD, SC_ID_JEDNOTKY FROM "
                                         "P_VST_VYKAZ_STROJU_R_EXT(NULL, NULL, NULL, NULL, NULL, NULL) "
                                         "ORDER BY SC_MJ_KOD"))
        entries << row["SC_MJ_KOD"].AsString() + u'=' + row["SC_ID_JEDNOTKY"].AsString();
    EXPECT_EQ(entries, (QStringList{"h=2", "min=3"}));
    // The balance books the machine's work under hours.
    const std::vector<Row> balance =
        updated.Select("SELECT ID_MJ, MJ_KOD FROM P_BIL_BILANCE_READ(NULL, NULL)");
    ASSERT_EQ(balance.size(), 2u);
    for (const Row& row : balance)
        EXPECT_EQ(row["MJ_KOD"].AsString() + u'=' + row["ID_MJ"].AsString(), "h=2");
    EXPECT_EQ(updated.Select("SELECT DBVERSION FROM SYS$DB_VERSION").at(0)["DBVERSION"].AsString(),
              QStringLiteral(KIS_VERSION));
}
