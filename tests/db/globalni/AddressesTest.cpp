/*
 * Follows one municipality from its creation through its post codes and an address in it to its
 * deletion. Each write goes through the procedures of the address book, and the reads check that
 * the texts of linked records, such as region, country and person, come along. The steps build on
 * each other within one session: the commits fix what later steps need, and the rollbacks undo
 * only the attempts that were to be refused and what was not committed before them.
 */
#include "GloSession.h"

using namespace kis;
using namespace kis::test;

using AddressesTest = GloTest;

TEST_F(AddressesTest, MunicipalitiesPostCodesAndAddressesWithTheirTexts)
{
    DbSession novak(db, "NOVAK");
    const Variant null = Variant::Null();
    // The country and the region are looked up by their texts, as records the database already
    // has.
    const int cz = IdOf(novak, "GLO_ZEME", "ZEME", "Česká republika");
    const int region = IdOf(novak, "GLO_KRAJE", "NAZEV", "Jihomoravský kraj");
    // The key is drawn before the insert, because the post codes and the address refer to it
    // later.
    const int brno =
        NextKey(novak, "G_GLO_OBCE");
    Call(novak, "P_GLO_OBCE_INSERT",
         {{"AID", brno},
          {"AID_KRAJE", region},
          {"AOBEC", "Brno"},
          {"AOKRES", "Brno-město"},
          {"AID_ZEME", cz}});
    for (const char* code : {"60200", "61200"})
        Call(novak, "P_GLO_OBCE_PSC_INSERT",
             {{"AID", null}, {"AID_OBCE", brno}, {"APSC", code}, {"APOPIS", "Brno-střed"}});
    novak.Commit();

    const Row municipality = Rows(novak, "P_GLO_OBCE_READ", {{"AID", brno}}).at(0);
    EXPECT_EQ(municipality["KRAJ"].AsString(), "Jihomoravský kraj");
    EXPECT_EQ(municipality["ZEME"].AsString(), "Česká republika");
    const std::vector<Row> codes = Rows(novak, "P_GLO_OBCE_PSC_DET_R", {{"AID", brno}});
    // Must hold before the second code is used below.
    ASSERT_EQ(codes.size(), 2u);
    // Changes whichever code came second; the test does not depend on their order.
    Call(novak, "P_GLO_OBCE_PSC_UPDATE",
         {{"AID", codes[1]["ID"]}, {"AID_OBCE", brno}, {"APSC", "61300"}, {"APOPIS", "Černá Pole"}});
    const Row changed = Rows(novak, "P_GLO_OBCE_PSC_REFRESH", {{"AID", codes[1]["ID"]}}).at(0);
    EXPECT_EQ(changed["PSC"].AsString(), "61300");
    EXPECT_EQ(changed["OBEC"].AsString(), "Brno");
    // No municipality means no post codes, not the codes of all of them.
    EXPECT_TRUE(Rows(novak, "P_GLO_OBCE_PSC_DET_R", {{"AID", null}}).empty());

    const int dvorak = NewPerson(novak, "Dvořák", "Petr");
    const int address =
        NextKey(novak, "G_GLO_ADRESY");
    // Insert and update take the same full set of inputs, so a change of the street sends the
    // other values again. Just the owner and the street vary between the calls.
    const auto write = [&](const char* procedure, const Variant& person, const Variant& firm,
                           const QString& street) {
        Call(novak, procedure,
             {{"AID", address},
              {"AID_OSOBY", person},
              {"AID_FIRMY", firm},
              {"AID_TYPU_ADRESY", IdOf(novak, "GLO_TYPY_ADRES", "NAZEV_TYPU_ADRESY", "trvalá")},
              {"AID_OBCE", brno},
              {"AADRESA1", null},
              {"AADRESA2", null},
              {"AULICE", street},
              {"ACISLO_POPISNE", "12"},
              {"ACISLO_ORIENTACNI", 3},
              {"APOZNAMKA", null},
              {"ADATUM_OD", QDate(2020, 1, 1)},
              {"ADATUM_DO", null},
              {"ASIDLO", null},
              {"APSC", "60200"},
              {"AID_ZEME", cz}});
    };
    write("P_GLO_ADRESY_INSERT", dvorak, null, "Dlouhá");
    novak.Commit();
    // With a null ID the procedure gives all addresses, and the condition picks the person's.
    const Row read =
        novak.Select("SELECT * FROM P_GLO_ADRESY_EXT_R(NULL) WHERE ID_OSOBY = :O", {{"O", dvorak}}).at(0);
    EXPECT_EQ(read["OBEC"].AsString(), "Brno");
    EXPECT_EQ(read["OKRES"].AsString(), "Brno-město");
    EXPECT_EQ(read["NAZEV_KRAJE"].AsString(), "Jihomoravský kraj");
    EXPECT_EQ(read["ZEME"].AsString(), "Česká republika");
    EXPECT_EQ(read["NAZEV_TYPU_ADRESY"].AsString(), "trvalá");
    EXPECT_EQ(read["PLNE_JMENO_OSOBY"].AsString(), "Dvořák Petr");
    // The input was null, but the address reads back with 0.
    EXPECT_EQ(read["SIDLO"].AsInt(), 0);

    write("P_GLO_ADRESY_UPDATE", dvorak, null, "Krátká");
    EXPECT_EQ(Rows(novak, "P_GLO_ADRESY_EXT_R", {{"AID", address}}).at(0)["ULICE"].AsString(), "Krátká");
    // An address belongs to a person or to a firm.
    EXPECT_TRUE(ErrorOf([&] {
                    // Neither owner is given, which the table's check constraint refuses.
                    write("P_GLO_ADRESY_UPDATE", null, null, "Nikde");
                }).HasCode(fb::gds::CheckConstraint));
    // Also takes back the change of street above, which was not committed; the address itself
    // stays.
    novak.Rollback();

    // A municipality goes with its post codes, but not while an address names it.
    EXPECT_TRUE(ErrorOf([&] {
                    Call(novak, "P_GLO_OBCE_DELETE", {{"AID", brno}});
                }).HasCode(fb::gds::ForeignKey));
    novak.Rollback();
    // The address has to go first: it is what blocked the deletion of the municipality.
    Call(novak, "P_GLO_ADRESY_DELETE", {{"AID", address}});
    Call(novak, "P_GLO_OBCE_DELETE", {{"AID", brno}});
    novak.Commit();
    // The post codes were not deleted by a call of their own; they went with their municipality.
    EXPECT_TRUE(novak.Select("SELECT ID FROM GLO_OBCE_PSC").empty());
}
