/*
 * Runs the stored procedures that keep the items of units, copy a template's items into units,
 * make templates from a unit's items and list units with their items. The fixture commits three
 * units, one item kind and a template with two items, and the tests add their own items on top.
 * Items and TemplateItems turn the rows into sorted strings, so one comparison checks the whole
 * content of a unit or template. The copying procedures take their options as the sum of bits in
 * APARAM.
 */
#include "GloSession.h"

using namespace kis;
using namespace kis::test;

namespace {

class UnitItemsTest : public GloTest
{
protected:
    // Away from the IDs the generator gives the templates the test makes.
    static constexpr int kTemplate = 101;

    void SetUp() override
    {
        GloTest::SetUp();
        AllowSpecialUnits(db);
        // Novák closes a unit.
        AllowOnModule(db, QStringLiteral("globalni"), QStringLiteral("NOVAK"), ClosingBit);
        DbSession novak(db, "NOVAK");
        // Units 1 and 2 are in state 0 and unit 3 in state 6, which the overview test reads as
        // closed. The units have cost type 2 and the template items below cost type 1, so the last
        // figure in Items tells a template's item from a unit's own.
        for (const int unit : {1, 2, 3})
            Call(novak, "P_GLO_UTVARY_I",
                 {{"AID", unit},
                  {"AKOD", QStringLiteral("U%1").arg(unit)},
                  {"ANAZEV", QStringLiteral("Útvar %1").arg(unit)},
                  {"ADATUM_ZAHAJENI", Variant::Null()},
                  {"ADATUM_UKONCENI", Variant::Null()},
                  {"APOPIS", Variant::Null()},
                  {"AID_TYPU_UTVARU", 0},
                  {"AID_TYPU_NAKLADU", 2},
                  {"ASPECIALNI", 0},
                  {"ASTAV_ZAZNAMU", unit == 3 ? 6 : 0}});
        // The kind and the template go in before the template items that name them by key.
        Call(novak, "P_GLO_DRUHY_POLOZEK_UTVARU_I", {{"AID", 1}, {"AKOD", "MAT"}, {"ANAZEV", "Materiál"}});
        Call(novak, "P_GLO_SABLONY_UTVARU_I", {{"AID", kTemplate}, {"AKOD", "ZAK"}, {"ANAZEV", "Zakázky"}});
        for (const auto& [code, name] :
             std::vector<std::pair<QString, QString>>{{"A1", "Alfa"}, {"B2", "Beta"}})
            Call(novak, "P_GLO_POLOZKY_SABLON_UTVARU_I",
                 {{"AID", Variant::Null()},
                  {"AID_GLO_SABLONY_UTVARU", kTemplate},
                  {"AKOD", code},
                  {"ANAZEV", name},
                  {"APOPIS", "ze šablony"},
                  {"AID_TYPU_NAKLADU", 1},
                  {"AID_DRUHU_POLOZKY", 1}});
        novak.Commit();
    }

    // The key is left null, so tests find the item by its unit and code. The caller commits.
    void NewItem(DbSession& session, int unit, const QString& code, const QString& name, int special = 0)
    {
        Call(session, "P_GLO_POLOZKY_UTVARU_I", ItemInputs(Variant::Null(), unit, code, name, special));
    }

    // The items of a unit as "code name description cost-type".
    QStringList Items(DbSession& session, int unit)
    {
        // A null description prints as nothing and leaves two spaces in a row, as in "P1
        // Přejmenovaná  1".
        QStringList items;
        for (const Row& row : Rows(session, "P_GLO_POLOZKY_UTVARU_DET_R", {{"AID", unit}}))
            items << QStringLiteral("%1 %2 %3 %4")
                         .arg(row["KOD"].AsString(), row["NAZEV"].AsString(), row["POPIS"].AsString(),
                              row["ID_TYPU_NAKLADU"].AsString());
        items.sort();
        return items;
    }

    QStringList TemplateItems(DbSession& session, const Variant& templateId)
    {
        QStringList items;
        for (const Row& row : Rows(session, "P_GLO_POLOZKY_SABLON_UTVARU_R", {{"AID", templateId}}))
            items << QStringLiteral("%1 %2").arg(row["KOD"].AsString(), row["NAZEV"].AsString());
        items.sort();
        return items;
    }
};

} // namespace

TEST_F(UnitItemsTest, ItemsOfAUnitAndTheUnitsModel)
{
    DbSession novak(db, "NOVAK");
    // The key is drawn beforehand so that the read, update and delete below can name the item.
    const int id = NextKey(novak, "G_GLO_POLOZKY_UTVARU");
    Call(novak, "P_GLO_POLOZKY_UTVARU_I",
         {{"AID", id},
          {"AID_GLO_UTVARY", 1},
          {"AKOD", "P1"},
          {"ANAZEV", "Položka"},
          {"ADATUM_UKONCENI", Variant::Null()},
          {"APOPIS", Variant::Null()},
          {"AID_TYPU_NAKLADU", Variant::Null()},
          {"AID_DRUHU_POLOZKY", 1},
          {"ASPECIALNI", Variant::Null()},
          {"ASTAV_ZAZNAMU", 2}});
    novak.Commit();

    const Row item = Rows(novak, "P_GLO_POLOZKY_UTVARU_R",
                          {{"AID", id}, {"ASTAV_ZAZNAMU", Variant::Null()}, {"AID_UTVARU", Variant::Null()}})
                         .at(0);
    // Cost type and special flag were sent as null: the first reads as the unit's own 2, the
    // second as 0.
    EXPECT_EQ(item["ID_TYPU_NAKLADU"].AsInt(), 2);
    EXPECT_EQ(item["SPECIALNI"].AsInt(), 0);
    EXPECT_EQ(item["DRUH"].AsString(), "MAT - Materiál");
    EXPECT_EQ(item["TYP"].AsString(), "Režijní náklady");
    EXPECT_FALSE(item["DATUM_KONTROLOVANO"].IsNull());
    // The filter holds one bit for a state: the item in state 2 is found by 1 << 2 = 4 and not by
    // 1 << 0 = 1. For unit 2 the filter 127 covers states 0 to 6, so the empty result is due to
    // the unit and not to the state.
    EXPECT_EQ(Rows(novak, "P_GLO_POLOZKY_UTVARU_EX_R", {{"AID_GLO_UTVARY", 1}, {"ASTAV_ZAZNAMU", 4}}).size(),
              1u);
    EXPECT_TRUE(
        Rows(novak, "P_GLO_POLOZKY_UTVARU_EX_R", {{"AID_GLO_UTVARY", 1}, {"ASTAV_ZAZNAMU", 1}}).empty());
    EXPECT_TRUE(
        Rows(novak, "P_GLO_POLOZKY_UTVARU_EX_R", {{"AID_GLO_UTVARY", 2}, {"ASTAV_ZAZNAMU", 127}}).empty());

    // Three units exist, but only unit 1 has an item, and it alone comes back.
    const std::vector<Row> model = Rows(novak, "P_GLO_POLOZKY_UTVARU_UNITS_R");
    ASSERT_EQ(model.size(), 1u);
    EXPECT_EQ(model[0]["ID_GLO_UTVARY"].AsInt(), 1);
    EXPECT_EQ(model[0]["RIGHTS"].AsString(), "-1");
    EXPECT_EQ(model[0]["POPIS_TYPU_NAKLADU"].AsString(), "Režijní náklady");

    Call(novak, "P_GLO_POLOZKY_UTVARU_U",
         {{"AID", id},
          {"AID_GLO_UTVARY", 1},
          {"AKOD", "P1"},
          {"ANAZEV", "Přejmenovaná"},
          {"ADATUM_UKONCENI", QDate(2024, 12, 31)},
          {"APOPIS", Variant::Null()},
          {"AID_TYPU_NAKLADU", 1},
          {"AID_DRUHU_POLOZKY", Variant::Null()},
          {"ASPECIALNI", 0},
          {"ASTAV_ZAZNAMU", 0}});
    novak.Commit();
    EXPECT_EQ(Items(novak, 1), QStringList({"P1 Přejmenovaná  1"}));
    Call(novak, "P_GLO_POLOZKY_UTVARU_D", {{"AID", id}});
    novak.Commit();
    EXPECT_TRUE(Items(novak, 1).isEmpty());
}

TEST_F(UnitItemsTest, ATemplateIsAppliedToSelectedUnits)
{
    DbSession novak(db, "NOVAK");
    // Unit 2 already has the template's code A1 under another name, which shows that items are
    // matched by code.
    NewItem(novak, 2, "A1", "Vlastní alfa");
    novak.Commit();
    // Commits after each successful call; when the procedure fails, the exception leaves before
    // the commit.
    const auto apply = [&](const QString& units, const Variant& templateId, int param) {
        Call(novak, "P_GLO_POLOZKY_UTVARU_EX_UI",
             {{"AID_GLO_UTVARY", units}, {"AID_GLO_SABLONY_UTVARU", templateId}, {"APARAM", param}});
        novak.Commit();
    };

    // Bit 0 adds the missing items only.
    apply("(1,2)", kTemplate, 1);
    EXPECT_EQ(Items(novak, 1), QStringList({"A1 Alfa ze šablony 1", "B2 Beta ze šablony 1"}));
    EXPECT_EQ(Items(novak, 2), QStringList({"A1 Vlastní alfa vlastní 2", "B2 Beta ze šablony 1"}));
    // Bit 1 with bit 2 overwrites the names of existing items and nothing else.
    apply("(2)", kTemplate, 2 + 4);
    // With bit 0 off nothing is added. A1 takes the template's name but keeps its own description
    // and cost type 2.
    EXPECT_EQ(Items(novak, 2), QStringList({"A1 Alfa vlastní 2", "B2 Beta ze šablony 1"}));
    // Applying again adds nothing twice.
    apply("(1, 2)", kTemplate, 1);
    EXPECT_EQ(Items(novak, 1).size(), 2);

    EXPECT_EQ(ErrorOf([&] { apply("(1)", -1, 1); }).ExceptionName(), "E_GLO_SABLONA_NEEXISTUJE");
}

TEST_F(UnitItemsTest, AUnitsItemsBecomeATemplate)
{
    DbSession novak(db, "NOVAK");
    NewItem(novak, 1, "X1", "Běžná");
    NewItem(novak, 1, "S1", "Speciální", 1);
    novak.Commit();
    // A template key of -1 makes a new template, any other key used here changes that template.
    // Both new ones below get the code NOV, so the code need not be unique.
    const auto make = [&](const Variant& templateId, int param) {
        Call(novak, "P_GLO_POLOZKY_SABLON_UTVARU_EXU",
             {{"AID_GLO_UTVARY", 1},
              {"AID_GLO_SABLONY_UTVARU", templateId},
              {"AKOD", "NOV"},
              {"ANAZEV", "Nová"},
              {"APARAM", param}});
        novak.Commit();
    };
    // Generated keys rise, so the highest is the template made last. The fixture's own key 101 is
    // left out, as it would exceed the low generated ones.
    const auto newest = [&] {
        return novak
            .Select("SELECT MAX(ID) AS ID FROM P_GLO_SABLONY_UTVARU_R(NULL) WHERE ID <> :T",
                    {{"T", kTemplate}})
            .at(0)["ID"];
    };

    // A new template without special items (3), then one with them (19).
    make(-1, 3);
    // 3 is 1 + 2. Adding 16 gives 19, and that bit lets the special item S1 in.
    EXPECT_EQ(TemplateItems(novak, newest()), QStringList({"X1 Běžná"}));
    EXPECT_EQ(Rows(novak, "P_GLO_SABLONY_UTVARU_R", {{"AID", newest()}}).at(0)["NAZEV"].AsString(), "Nová");
    make(-1, 19);
    EXPECT_EQ(TemplateItems(novak, newest()), QStringList({"S1 Speciální", "X1 Běžná"}));

    // An existing template: add what it lacks and delete what the unit has not (2 + 8).
    make(kTemplate, 10);
    // X1 is added, A1 and B2 go because the unit lacks them, and S1 stays out because 10 does not
    // contain 16.
    EXPECT_EQ(TemplateItems(novak, kTemplate), QStringList({"X1 Běžná"}));
    const Row item = Rows(novak, "P_GLO_POLOZKY_SABLON_UTVARU_R", {{"AID", kTemplate}}).at(0);
    const Row extended = Rows(novak, "P_GLO_POLOZKY_SABLON_UTVARU_EXT", {{"AID", item["ID"]}}).at(0);
    // The template keeps its own code and name, although the call sent NOV and Nová.
    EXPECT_EQ(extended["SAB_KOD_NAZEV"].AsString(), "ZAK - Zakázky");

    // Template items have codes of at most four characters: a longer one is refused, not cut.
    NewItem(novak, 1, "DLOUHY", "Dlouhý kód");
    novak.Commit();
    const fb::Error refused = ErrorOf([&] { make(kTemplate, 2); });
    EXPECT_EQ(refused.ExceptionName(), "E_GLO_SABLONA_KOD_POLOZKY");
    EXPECT_TRUE(refused.Text().contains("DLOUHY"));
    // The failed call never reached its commit, so its transaction is ended here before the
    // template is read again. DLOUHY was committed earlier and stays in the unit.
    novak.Rollback();
    EXPECT_EQ(TemplateItems(novak, kTemplate), QStringList({"X1 Běžná"}));
}

TEST_F(UnitItemsTest, OverviewOfUnitsAndTheirItems)
{
    DbSession novak(db, "NOVAK");
    NewItem(novak, 1, "A", "První");
    NewItem(novak, 1, "B", "Druhá");
    novak.Commit();
    // The rows are not sorted here, so the order the procedure returns is checked too. A unit
    // without items still gives one row, with nothing after the slash, as "U2/".
    const auto overview = [&](const Variant& closedState) {
        QStringList rows;
        for (const Row& row : Rows(novak, "P_GLO_SEZNAM_UTVARU_A_POLOZEK",
                                   {{"ADATUM", Variant::Null()}, {"ASTAV_UZAVRENOSTI", closedState}}))
            rows << row["GU_KOD"].AsString() + "/" + row["GPU_KOD"].AsString();
        return rows;
    };
    EXPECT_EQ(overview(Variant::Null()), QStringList({"U1/A", "U1/B", "U2/", "U3/"}));
    // 0 picks the closed unit and 1 the open ones; together they make up the four rows that null
    // returns.
    EXPECT_EQ(overview(0), QStringList({"U3/"}));
    EXPECT_EQ(overview(1), QStringList({"U1/A", "U1/B", "U2/"}));
}
