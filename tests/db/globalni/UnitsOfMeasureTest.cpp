#include "GloSession.h"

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
