/*
 * Takes nine small registers through one life cycle, from insert to delete, and then checks a few
 * rules of titles and countries. A CodeList describes one register, and the parameterized test
 * reads it through GetParam, so one test body serves them all. WithId turns column values into
 * procedure inputs, ReadOne fetches the record again after a commit, and ExpectValues compares it
 * with what was sent. Another register of the same shape needs one more entry in the list of
 * values and no new test code.
 */
#include "GloSession.h"

#include <ostream>

using namespace kis;
using namespace kis::test;

namespace {

// A small register written through its read, insert, update and delete procedures.
struct CodeList
{
    // Serves also as the name of the test case and as the answer expected from the reference
    // lookup, so it has to be the exact table name.
    const char* Table;
    const char* Generator;
    const char* Read;
    const char* Insert;
    const char* Update;
    const char* Delete;
    Params Values;  // the editable columns in the order of the insert and update procedures
    Params Changed; // the same columns after an update
};

// GoogleTest finds this function by argument-dependent lookup and uses it to show the parameter in
// its messages; otherwise it would print the raw bytes of the struct. It therefore has to stay in
// the namespace of CodeList.
void PrintTo(const CodeList& list, std::ostream* out)
{
    *out << list.Table;
}

// An input is named after its column with A in front, and AID comes first: WithId(5, {{"TITUL",
// "Ing."}}) gives AID = 5 and ATITUL = "Ing.". The order of the values is kept because the
// procedures receive them by position.
Params WithId(int id, const Params& values)
{
    Params inputs = {{"AID", id}};
    for (const auto& [column, value] : values)
        inputs.emplace_back(QLatin1Char('A') + column, value);
    return inputs;
}

class CodeListsTest : public GloTest, public ::testing::WithParamInterface<CodeList>
{
protected:
    // An empty Row stands for no record as well as for more than one, so a duplicate fails the
    // check after the insert just as a missing record does.
    Row ReadOne(DbSession& session, int id)
    {
        const std::vector<Row> rows = Rows(session, GetParam().Read, {{"AID", id}});
        return rows.size() == 1 ? rows.front() : Row{};
    }

    // Values are compared as text, so the integer 0 given for VLASTNI need not have the same type
    // as the value read. Columns that are not in values, such as ID_REFERENCE, are left unchecked.
    static void ExpectValues(const Row& row, const Params& values)
    {
        for (const auto& [column, value] : values)
            EXPECT_EQ(row.value(column).AsString(), value.AsString()) << column.toStdString();
    }
};

} // namespace

TEST_P(CodeListsTest, InsertReadUpdateAndDeleteThroughTheProcedures)
{
    const CodeList& list = GetParam();
    DbSession novak(db, "NOVAK");
    // The editors take the new record's ID from the generator first.
    const int id =
        NextKey(novak, list.Generator);
    Call(novak, list.Insert, WithId(id, list.Values));
    novak.Commit();

    const Row inserted = ReadOne(novak, id);
    ASSERT_FALSE(inserted.isEmpty());
    ExpectValues(inserted, list.Values);
    // The insert passes no ID_REFERENCE, so the database has to fill it in, and the lookup below
    // has to lead from it back to this register's table.
    const Variant reference = inserted["ID_REFERENCE"];
    ASSERT_FALSE(reference.IsEmptyOrNull());
    EXPECT_EQ(Call(novak, "P_SYS$REFERENCES_GET_ID_TABNAME", {{"AID_REFERENCE", reference}})["TABLE_NAME"]
                  .AsString(),
              list.Table);

    Call(novak, list.Update, WithId(id, list.Changed));
    novak.Commit();
    const Row updated = ReadOne(novak, id);
    ExpectValues(updated, list.Changed);
    // An update keeps the reference, otherwise whatever holds the old one would no longer find the
    // record.
    EXPECT_EQ(updated["ID_REFERENCE"], reference);

    // With a NULL AID the read is not limited to one record. Other records may be listed too, so
    // the loop looks for this ID and does not count rows.
    bool listed = false;
    for (const Row& row : Rows(novak, list.Read, {{"AID", Variant::Null()}}))
        listed = listed || row["ID"].AsInt() == id;
    EXPECT_TRUE(listed);

    Call(novak, list.Delete, {{"AID", id}});
    novak.Commit();
    // The record and its reference go together: the lookup below still answers, but with a NULL
    // table name.
    EXPECT_TRUE(ReadOne(novak, id).isEmpty());
    EXPECT_TRUE(Call(novak, "P_SYS$REFERENCES_GET_ID_TABNAME", {{"AID_REFERENCE", reference}})["TABLE_NAME"]
                    .IsNull());
}

// The names are written out in full because they do not follow from the table name: GLO_ZEME has
// the generator G_GLO_ZEME_ID, and the last three registers shorten _READ, _INSERT, _UPDATE and
// _DELETE to _R, _I, _U and _D. The GLO_TYPY_ADRES entry also changes a description to NULL, which
// checks that an update can clear it. The lambda names the cases after their tables; GoogleTest
// wants such names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Registers, CodeListsTest,
    ::testing::Values(
        CodeList{"GLO_TITULY",
                 "G_GLO_TITULY",
                 "P_GLO_TITULY_READ",
                 "P_GLO_TITULY_INSERT",
                 "P_GLO_TITULY_UPDATE",
                 "P_GLO_TITULY_DELETE",
                 {{"TITUL", "akad. mal."}},
                 {{"TITUL", "akad. soch."}}},
        CodeList{"GLO_KRAJE",
                 "G_GLO_KRAJE",
                 "P_GLO_KRAJE_READ",
                 "P_GLO_KRAJE_INSERT",
                 "P_GLO_KRAJE_UPDATE",
                 "P_GLO_KRAJE_DELETE",
                 {{"NAZEV", "Bratislavský kraj"}},
                 {{"NAZEV", "Trnavský kraj"}}},
        CodeList{"GLO_TYPY_ADRES",
                 "G_GLO_TYPY_ADRES",
                 "P_GLO_TYPY_ADRES_READ",
                 "P_GLO_TYPY_ADRES_INSERT",
                 "P_GLO_TYPY_ADRES_UPDATE",
                 "P_GLO_TYPY_ADRES_DELETE",
                 {{"NAZEV_TYPU_ADRESY", "sklad"}, {"POPIS_TYPU_ADRESY", "Adresa skladu"}},
                 {{"NAZEV_TYPU_ADRESY", "sklad 2"}, {"POPIS_TYPU_ADRESY", Variant::Null()}}},
        CodeList{"GLO_TYPY_FIREM",
                 "G_GLO_TYPY_FIREM",
                 "P_GLO_TYPY_FIREM_READ",
                 "P_GLO_TYPY_FIREM_INSERT",
                 "P_GLO_TYPY_FIREM_UPDATE",
                 "P_GLO_TYPY_FIREM_DELETE",
                 {{"NAZEV_TYPU_FIRMY", "o.p.s."}, {"POPIS_TYPU_FIRMY", "Obecně prospěšná společnost"}},
                 {{"NAZEV_TYPU_FIRMY", "z.ú."}, {"POPIS_TYPU_FIRMY", "Zapsaný ústav"}}},
        CodeList{"GLO_TYPY_TELEFONU",
                 "G_GLO_TYPY_TELEFONU",
                 "P_GLO_TYPY_TELEFONU_READ",
                 "P_GLO_TYPY_TELEFONU_INSERT",
                 "P_GLO_TYPY_TELEFONU_UPDATE",
                 "P_GLO_TYPY_TELEFONU_DELETE",
                 {{"NAZEV_TYPU_TELEFONU", "služební"}, {"POPIS_TYPU_TELEFONU", "Služební mobil"}},
                 {{"NAZEV_TYPU_TELEFONU", "pevná linka"}, {"POPIS_TYPU_TELEFONU", "Pevná linka"}}},
        CodeList{"GLO_ZEME",
                 "G_GLO_ZEME_ID",
                 "P_GLO_ZEME_READ",
                 "P_GLO_ZEME_INSERT",
                 "P_GLO_ZEME_UPDATE",
                 "P_GLO_ZEME_DELETE",
                 {{"ZEME", "Francie"}, {"PREDVOLBA", "+33"}, {"ZKRATKA", "FR"}, {"VLASTNI", 0}},
                 {{"ZEME", "Itálie"}, {"PREDVOLBA", "+39"}, {"ZKRATKA", "IT"}, {"VLASTNI", 0}}},
        CodeList{"GLO_SKUPINY_UTVARU",
                 "G_GLO_SKUPINY_UTVARU",
                 "P_GLO_SKUPINY_UTVARU_R",
                 "P_GLO_SKUPINY_UTVARU_I",
                 "P_GLO_SKUPINY_UTVARU_U",
                 "P_GLO_SKUPINY_UTVARU_D",
                 {{"KOD", "VYR"}, {"NAZEV", "Výroba"}},
                 {{"KOD", "SPR"}, {"NAZEV", "Správa"}}},
        CodeList{"GLO_DRUHY_POLOZEK_UTVARU",
                 "G_GLO_DRUHY_POLOZEK_UTVARU",
                 "P_GLO_DRUHY_POLOZEK_UTVARU_R",
                 "P_GLO_DRUHY_POLOZEK_UTVARU_I",
                 "P_GLO_DRUHY_POLOZEK_UTVARU_U",
                 "P_GLO_DRUHY_POLOZEK_UTVARU_D",
                 {{"KOD", "MAT"}, {"NAZEV", "Materiál"}},
                 {{"KOD", "PRC"}, {"NAZEV", "Práce"}}},
        CodeList{"GLO_SABLONY_UTVARU",
                 "G_GLO_SABLONY_UTVARU",
                 "P_GLO_SABLONY_UTVARU_R",
                 "P_GLO_SABLONY_UTVARU_I",
                 "P_GLO_SABLONY_UTVARU_U",
                 "P_GLO_SABLONY_UTVARU_D",
                 {{"KOD", "ZAK"}, {"NAZEV", "Zakázky"}},
                 {{"KOD", "REZ"}, {"NAZEV", "Režie"}}}),
    [](const ::testing::TestParamInfo<CodeList>& info) { return std::string(info.param.Table); });

using CodeListRulesTest = GloTest;

TEST_F(CodeListRulesTest, NamesAreUniqueAndOneCountryIsTheCompanysOwn)
{
    DbSession novak(db, "NOVAK");
    // One insert is enough to break the unique constraint, because the register is expected to
    // hold "Ing." already.
    const fb::Error twice = ErrorOf([&] {
        Call(novak, "P_GLO_TITULY_INSERT", {{"AID", Variant::Null()}, {"ATITUL", "Ing."}});
    });
    EXPECT_TRUE(twice.HasCode(fb::gds::UniqueKey));
    EXPECT_TRUE(twice.Arguments().contains("UQ_GLO_TITULY_NAZEV"));
    // Ends the transaction of the refused insert, so that the next check starts in a new one.
    novak.Rollback();
    // A title of 26 characters does not fit.
    EXPECT_TRUE(
        ErrorOf([&] {
            Call(novak, "P_GLO_TITULY_INSERT", {{"AID", Variant::Null()}, {"ATITUL", QString(26, 'x')}});
        }).HasCode(fb::gds::Arith));
    novak.Rollback();

    // The key is left NULL and the insert still has to succeed, so it is supplied on the database
    // side.
    Call(novak, "P_GLO_ZEME_INSERT",
         {{"AID", Variant::Null()},
          {"AZEME", "Slovinsko"},
          {"APREDVOLBA", "+386"},
          {"AZKRATKA", "SI"},
          {"AVLASTNI", 1}});
    novak.Commit();
    // Slovinsko has to be the one country left with the flag; a country that carried it before
    // must have lost it through this insert.
    QStringList own;
    for (const Row& row : Rows(novak, "P_GLO_ZEME_READ", {{"AID", Variant::Null()}}))
        if (row["VLASTNI"].AsInt() == 1)
            own << row["ZEME"].AsString();
    EXPECT_EQ(own, QStringList({"Slovinsko"}));
}
