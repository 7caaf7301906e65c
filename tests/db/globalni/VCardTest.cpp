/*
 * Checks the import of a contact card as a person and its reading back as a card. The fixture
 * prepares one known town and a second user, and Card builds the import's inputs. Each test calls
 * the import, takes the ID it returns and follows it through the person, address and phone
 * procedures. Between them they cover a full company contact, a private contact visible to its
 * owner alone, and a card without a family name.
 */
#include "GloSession.h"

using namespace kis;
using namespace kis::test;

namespace {

// Adds to the base fixture what the card tests need: the role for a second user and a town with
// its post code, which the import can find.
class VCardTest : public GloTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the grants and inserts below use its database.
        GloTest::SetUp();
        GrantRoles(db, "SVOBODA", {"USERS"});
        DbSession sysdba(db, "SYSDBA", {});
        // The region and country are found by name, because their IDs belong to the registers. If
        // either name were absent, the select would give no row and the town would not be
        // inserted.
        sysdba.Execute("INSERT INTO GLO_OBCE (ID, OBEC, OKRES, ID_KRAJE, ID_ZEME) "
                       "SELECT 1, 'Brno', 'Brno-město', K.ID, Z.ID FROM GLO_KRAJE K, GLO_ZEME Z "
                       "WHERE K.NAZEV = 'Jihomoravský kraj' AND Z.ZEME = 'Česká republika'");
        sysdba.Execute("INSERT INTO GLO_OBCE_PSC (ID_OBCE, PSC) VALUES (1, '60200')");
        sysdba.Commit();
    }

    // The parameters the import passes for one card; every one is set, empty parts as empty texts.
    static Params Card(int own, const QString& surname, const QString& street, const QString& town,
                       const QString& postCode, const QStringList& phones)
    {
        // The order of the entries matters: a test below replaces the given name by its position,
        // index 2.
        return {{"AVLASTNI", own},
                {"APRIJMENI", surname},
                {"AJMENO", "Petr"},
                {"ADRUHE_JMENO", ""},
                {"ATITUL_PRED", "ing."},
                {"ATITUL_ZA", "Dr. h. c."},
                {"APROFESE", "technik"},
                {"AFUNKCE", "vedoucí"},
                {"AODDELENI", "Vývoj"},
                {"AWEB", "www.example.cz"},
                {"AE_MAIL1", "petr@example.cz"},
                {"AE_MAIL2", ""},
                {"AULICE", street},
                {"AOBEC", town},
                {"APSC", postCode},
                {"AADRESA2", "CZ "},
                {"ATELEFON1", phones.value(0)},
                {"ATELEFON2", phones.value(1)},
                {"ATELEFON3", phones.value(2)}};
    }

    // Expects the person to exist: at(0) throws if there is no record.
    static Row Person(DbSession& session, const Variant& id) { return PersonRecord(session, id).at(0); }
};

} // namespace

TEST_F(VCardTest, ACardBecomesAPersonWithTitlesAddressAndNumbersAndIsReadBack)
{
    DbSession novak(db, "NOVAK");
    // The town is given in capitals and the last number has no country prefix, so the import has
    // to match the one and complete the other.
    const Variant id = Call(
        novak, "P_GLO_OSOBY_INSERT_FROM_VCARD",
        Card(0, "Dvořák", "Dlouhá 12/3", "BRNO", "60200", {"+420603123456", "+49301234567", "1234"}))["ID"];
    novak.Commit();

    const Row person = Person(novak, id);
    EXPECT_EQ(person["VLASTNI"].AsInt(), 0);
    // A company person belongs to no user, so the user name is empty, unlike that of the private
    // contact in the next test.
    EXPECT_TRUE(person["USER_NAME"].IsNull());
    EXPECT_TRUE(person["DRUHE_JMENO"].IsNull());
    // A known title is found whatever its case, an unknown one joins the register.
    EXPECT_EQ(person["TITUL_STR"].AsString(), "Ing.");
    EXPECT_EQ(person["TITUL_ZA_STR"].AsString(), "Dr. h. c.");
    EXPECT_EQ(person["ODDELENI"].AsString(), "Vývoj");
    // "1234" came without a prefix and gets +420, which gives +4201234. The other two keep the
    // prefixes they came with.
    EXPECT_EQ(person["AKTUALNI_TELEFONY"].AsString(), "+420603123456, +49301234567, +4201234");

    const Row address =
        novak.Select("SELECT * FROM P_GLO_ADRESY_EXT_R(NULL) WHERE ID_OSOBY = :O", {{"O", id}}).at(0);
    // The address shows the town as the register spells it, not as the card wrote it, and the
    // country comes with it.
    EXPECT_EQ(address["OBEC"].AsString(), "Brno");
    EXPECT_EQ(address["ZEME"].AsString(), "Česká republika");
    EXPECT_TRUE(address["ADRESA1"].IsNull());
    // The card had "CZ " with a space at the end, which is trimmed.
    EXPECT_EQ(address["ADRESA2"].AsString(), "CZ");

    // The numbers of a company person join the company's numbers; the first one is primary.
    QStringList company;
    for (const Row& row : Rows(novak, "P_GLO_TELEFONY_FIREMNI_READ", {{"AID", Variant::Null()}}))
        company << row["PREDVOLBA"].AsString() + "|" + row["TELEFON"].AsString();
    // Prefix and number are stored apart, and prefixes differ in length: +420603123456 splits
    // after four characters, +49301234567 after three.
    EXPECT_EQ(company, QStringList({"+420|1234", "+420|603123456", "+49|301234567"}));
    QStringList primary;
    for (const Row& row : Rows(novak, "P_GLO_OSOBY_TELEFONY_READ", {{"AID", id}}))
        primary << row["PRIMARNI"].AsString();
    // Counts the primary marks, so exactly one is required wherever its row stands.
    EXPECT_EQ(primary.count("1"), 1);

    const Row card =
        Call(novak, "P_GLO_OSOBY_READ_VCARD", {{"AID_SUBJEKTU", person["ID_SUBJEKTU"]}, {"AID", id}});
    EXPECT_EQ(card["ULICE"].AsString(), "Dlouhá 12/3");
    EXPECT_EQ(card["OBEC"].AsString(), "Brno");
    EXPECT_EQ(card["PSC"].AsString(), "60200");
    // The card never named a region; it comes from the town that was found.
    EXPECT_EQ(card["KRAJ"].AsString(), "Jihomoravský kraj");
    EXPECT_EQ(card["TELEFON1"].AsString(), "+420603123456");
    EXPECT_EQ(card["TELEFON2"].AsString(), "+49301234567");
    EXPECT_EQ(card["TELEFON3"].AsString(), "+4201234");
}

TEST_F(VCardTest, AnOwnContactStaysPrivateAndAnUnknownTownIsKept)
{
    DbSession novak(db, "NOVAK");
    const Variant id = Call(novak, "P_GLO_OSOBY_INSERT_FROM_VCARD",
                            Card(1, "Soukromý", "", "Horní Dolní", "", {"", "", ""}))["ID"];
    novak.Commit();

    const Row person = Person(novak, id);
    EXPECT_EQ(person["VLASTNI"].AsInt(), 1);
    EXPECT_EQ(person["USER_NAME"].AsString(), "NOVAK");
    // Three empty phone texts create no numbers at all, so the list is null and not an empty text.
    EXPECT_TRUE(person["AKTUALNI_TELEFONY"].IsNull());
    // The person is found by ID alone, with no subject given.
    const Row card = Call(novak, "P_GLO_OSOBY_READ_VCARD", {{"AID_SUBJEKTU", Variant::Null()}, {"AID", id}});
    // The town isn't in the register, but its name must come back as it was written.
    EXPECT_EQ(card["OBEC"].AsString(), "Horní Dolní");
    EXPECT_TRUE(card["ULICE"].IsNull());
    EXPECT_TRUE(card["TELEFON1"].IsNull());

    // Runs the same query for whichever user's session it gets, so a difference in the counts
    // comes from the user alone.
    const auto privateContacts = [&](DbSession& session) {
        const Variant null = Variant::Null();
        return Rows(session, "P_GLO_OSOBY_READ",
                    {{"AID", null}, {"V", 1}, {"P", null}, {"K", null}, {"A", null}})
            .size();
    };
    EXPECT_EQ(privateContacts(novak), 1u);
    // This user has the role USERS from SetUp, so the contact is hidden because it belongs to
    // NOVAK.
    DbSession svoboda(db, "SVOBODA");
    EXPECT_EQ(privateContacts(svoboda), 0u);
}

TEST_F(VCardTest, ACardWithoutAFamilyNameTakesItsFormattedNameOrIsRefused)
{
    DbSession novak(db, "NOVAK");
    Params card = Card(0, "", "", "", "", {"", "", ""});
    // Relies on the order in Card. If an entry were put before the given name, this would
    // overwrite a different input.
    card[2].second = "Jiří"; // AJMENO
    // The formatted name is the whole name: the card's given name is not added to it.
    Params named = card;
    // The spaces around the name must be trimmed. The whole of it goes into the surname and the
    // given name stays empty, so "Jiří" doesn't appear twice in the full name.
    named.push_back({"APLNE_JMENO", "  Jiří Novotný  "});
    const Variant id = Call(novak, "P_GLO_OSOBY_INSERT_FROM_VCARD", named)["ID"];
    const Row person = Person(novak, id);
    EXPECT_EQ(person["PRIJMENI"].AsString(), "Jiří Novotný");
    EXPECT_TRUE(person["JMENO"].IsNull());
    EXPECT_EQ(person["PLNE_JMENO"].AsString(), "Jiří Novotný");
    // Keeps this person before the refusals below, each of which rolls the transaction back.
    novak.Commit();

    // Without either the card is refused by the name it has, whether or not the formatted name is passed.
    Params unnamed = card;
    unnamed.push_back({"APLNE_JMENO", " "});
    // The first card lacks the formatted name altogether, the second has one of a single space;
    // both count as having none.
    for (const Params& inputs : {card, unnamed}) {
        const fb::Error refused = ErrorOf([&] { Call(novak, "P_GLO_OSOBY_INSERT_FROM_VCARD", inputs); });
        EXPECT_EQ(refused.ExceptionName(), "E_GLO_VIZITKA_BEZ_JMENA");
        EXPECT_TRUE(refused.Text().contains("\"Jiří\"")) << refused.Text().toStdString();
        // Clears the failed call, so the second card starts in a new transaction.
        novak.Rollback();
    }
    EXPECT_EQ(novak.Select("SELECT ID FROM GLO_OSOBY WHERE PRIJMENI = ''").size(), 0u);
}
