/*
 * Exercises the procedures behind the persons and firms registers through sessions opened under
 * different user names, and compares the rows, counts and errors that come back. The fixture
 * stores a person tied to the user NOVAK before each test, and the tests meet him again as the
 * creator of records, as an entry in the lists and as a person who cannot be deleted. Data is
 * written in one session and committed before another session is expected to see it, so the order
 * of commits and rollbacks is part of what is tested. Expected refusals are caught with ErrorOf
 * and told apart by exception or constraint name.
 */
#include "GloSession.h"

using namespace kis;
using namespace kis::test;

namespace {

// Lists read by these tests contain Novák besides whatever the test itself adds, because SetUp has
// already committed him. Expected lists have to count him in.
class PersonsAndFirmsTest : public GloTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the rest of this method already works on db.
        GloTest::SetUp();
        GrantRoles(db, "SVOBODA", {"USERS"});
        // Novák is a user of the system with a person of his own.
        DbSession sysdba(db, "SYSDBA", {});
        // USER_NAME ties the person to the account: records that NOVAK creates later show "Novák
        // Jan" in VYTVORIL. PRACOVNIK 1 keeps him in the list when the filter asks for APRACOVNIK
        // 1.
        novakPerson = NewPerson(sysdba, "Novák", "Jan", {{"USER_NAME", "NOVAK"}, {"PRACOVNIK", 1}});
        // The tests read through sessions of their own, which would not see the person without
        // this commit.
        sysdba.Commit();
    }

    // Runs the persons list with the given filter and keeps the surnames in the order the
    // procedure returns them, so a comparison with a list checks the sorting as well.
    QStringList Surnames(DbSession& session, const Params& filter)
    {
        QStringList names;
        for (const Row& row : Rows(session, "P_GLO_OSOBY_READ", filter))
            names << row["PRIJMENI"].AsString();
        return names;
    }

    // The statement has to name its count column N. at(0) throws if no row comes back, which a
    // plain COUNT(*) does not cause: it gives one row with 0.
    int Count(DbSession& session, const QString& sql, const Params& params = {})
    {
        return session.Select(sql, params).at(0)["N"].AsInt();
    }

    // ID of the person tied to NOVAK; 0 until SetUp has stored him.
    int novakPerson = 0;
};

} // namespace

TEST_F(PersonsAndFirmsTest, APersonAndAFirmGetTheirSubjectAndReferenceIdentity)
{
    DbSession novak(db, "NOVAK");
    // A person stores titles as IDs, so the two texts are turned into keys first: one for the
    // title before the name, one for the title after it.
    const int ing = IdOf(novak, "GLO_TITULY", "TITUL", "Ing.");
    const int phd = IdOf(novak, "GLO_TITULY", "TITUL", "Ph.D.");
    const int person = NewPerson(novak, "Dvořák", "Petr", {{"TITUL_PRED", ing}, {"TITUL_ZA", phd}});
    const int firm = NewFirm(novak, "Kestrovan", 7);
    novak.Commit();

    // AID alone picks the record. The four filters are null, which switches them off, so the
    // person is found whatever his flags are.
    const Row dvorak = Rows(novak, "P_GLO_OSOBY_READ",
                            {{"AID", person},
                             {"AVLASTNI", Variant::Null()},
                             {"APRACOVNIK", Variant::Null()},
                             {"AKMENOVY", Variant::Null()},
                             {"AAKTIVNI", Variant::Null()}})
                           .at(0);
    EXPECT_EQ(dvorak["PLNE_JMENO"].AsString(), "Dvořák Petr");
    // The title in front is joined with a space, the one behind with a comma and a space. Without
    // a title behind, the comma goes too: ContactPersonsOfFirms expects "Ing. Dvořák Petr".
    EXPECT_EQ(dvorak["PLNE_JMENO_TITUL_ZA"].AsString(), "Ing. Dvořák Petr, Ph.D.");
    EXPECT_EQ(dvorak["TITUL_STR"].AsString(), "Ing.");
    // The test sets neither flag: a new person is expected to start active and not yet approved.
    EXPECT_EQ(dvorak["AKTIVNI"].AsInt(), 1);
    EXPECT_EQ(dvorak["SCHVALENO"].AsInt(), 0);
    // The record knows who created it.
    EXPECT_EQ(dvorak["VYTVORIL"].AsString(), "Novák Jan");
    EXPECT_FALSE(dvorak["DATUM_VYTVORENI"].IsNull());

    const Row kestrovan =
        Rows(novak, "P_GLO_FIRMY_READ", {{"AID", firm}, {"AAKTIVNI", Variant::Null()}}).at(0);
    EXPECT_EQ(kestrovan["TYP_FIRMY"].AsString(), "s.r.o.");
    EXPECT_EQ(kestrovan["DIC"].AsString(), "CZ12345678");
    EXPECT_EQ(kestrovan["VYTVORIL"].AsString(), "Novák Jan");

    // The first element names std::pair and so fixes the element type of the list; the second,
    // bare braces, is converted to it. Both records then pass the same check: the reference ID has
    // to lead back to the table and the ID of the record that carries it.
    for (const auto& [record, table] : {std::pair{dvorak, QString("GLO_OSOBY")}, {kestrovan, "GLO_FIRMY"}}) {
        ASSERT_FALSE(record["ID_SUBJEKTU"].IsNull()) << table.toStdString();
        const Row owner =
            Call(novak, "P_SYS$REFERENCES_GET_ID_TABNAME", {{"AID_REFERENCE", record["ID_REFERENCE"]}});
        EXPECT_EQ(owner["TABLE_NAME"].AsString(), table);
        EXPECT_EQ(owner["ID_RECORD"], record["ID"]);
    }
    const std::vector<Row> subjects =
        novak.Select("SELECT ID, ID_OSOBY, ID_FIRMY FROM GLO_SUBJEKTY WHERE ID IN (:P, :F)",
                     {{"P", dvorak["ID_SUBJEKTU"]}, {"F", kestrovan["ID_SUBJEKTU"]}});
    // Two rows for two IDs also show that the person and the firm have different subjects: a
    // shared one would come back just once.
    ASSERT_EQ(subjects.size(), 2u);

    // The company's subjects list both with their names.
    QStringList listed;
    for (const Row& row :
         Rows(novak, "P_GLO_SUBJEKTY_FIREMNI_READ", {{"AID", Variant::Null()}, {"AAKTIVNI", 1}}))
        listed << QStringLiteral("%1|%2|%3")
                      .arg(row["SUBJEKT"].AsString(), row["FIRMA"].AsString(), row["ICO"].AsString());
    // Novák is listed because SetUp stored him. Persons have no firm name and no ICO, hence their
    // two closing bars, and the order of the three is part of the check.
    EXPECT_EQ(listed, QStringList({"Dvořák Petr||", "Kestrovan|Kestrovan|12345678", "Novák Jan||"}));

    // A firm goes with its subject.
    Call(novak, "P_GLO_FIRMY_DELETE", {{"AID", firm}});
    novak.Commit();
    // The subject's ID comes from the row read before the delete; afterwards the firm could no
    // longer supply it.
    EXPECT_EQ(Count(novak, "SELECT COUNT(*) AS N FROM GLO_SUBJEKTY WHERE ID = :S",
                    {{"S", kestrovan["ID_SUBJEKTU"]}}),
              0);
}

TEST_F(PersonsAndFirmsTest, FirmNumbersAreUniqueAlsoWhenTwoUsersSaveAtOnce)
{
    DbSession novak(db, "NOVAK");
    NewFirm(novak, "Alfa", 7);
    NewFirm(novak, "Beta", 12);
    novak.Commit();
    // The editor presets the greatest number + 1, whatever gaps there are.
    EXPECT_EQ(Call(novak, "P_SYS$FIND_MAX_INT_VALUE",
                   {{"ACOLUMN", "CISLO_FIRMY"}, {"ATABLENAME", "GLO_FIRMY"}})["INTVALUE"]
                  .AsInt(),
              12);

    // Both users were offered 13; the second save is refused.
    DbSession svoboda(db, "SVOBODA");
    NewFirm(novak, "Gama", 13);
    // Novák's 13 is not committed yet, so Svoboda's insert meets a transaction that is still open.
    // The check asks just for an engine error and leaves open which one.
    EXPECT_TRUE(ErrorOf([&] { NewFirm(svoboda, "Delta", 13); }).IsEngineError());
    // Ends the transaction of the failed insert, so the second attempt starts afresh and runs
    // after Novák's commit.
    svoboda.Rollback();
    novak.Commit();
    // Now 13 is committed, and the refusal has to be the unique key error that names the
    // constraint on CISLO_FIRMY.
    const fb::Error refused = ErrorOf([&] { NewFirm(svoboda, "Delta", 13); });
    EXPECT_TRUE(refused.HasCode(fb::gds::UniqueKey));
    EXPECT_TRUE(refused.Arguments().contains("UQ_GLO_FIRMY_CISLO_FIRMY"));
}

// The next firm number is the greatest stored number + 1 as the firms stand when it is asked for:
// a new firm that is cancelled takes none, and no user's moves of a number break the series for
// the others.
TEST_F(PersonsAndFirmsTest, TheNextFirmNumberIsTheGreatestPlusOneWhateverWasStoredBefore)
{
    DbSession novak(db, "NOVAK");
    DbSession svoboda(db, "SVOBODA");
    // The rollback ends the transaction after each question, so the next one sees what has been
    // committed since, and the question itself leaves nothing behind. It would also discard
    // unsaved work of the session, so commit before calling this.
    const auto next = [](DbSession& session) {
        const int number = Call(session, "P_GLO_FIRMY_CISLO_NEXT")["CISLO_FIRMY"].AsInt();
        session.Rollback();
        return number;
    };
    // Reads the number from the table, which is how the tests learn what a firm saved with -1
    // really got.
    const auto numberOf = [&](DbSession& session, int firm) {
        return session.Select("SELECT CISLO_FIRMY FROM GLO_FIRMY WHERE ID = :ID", {{"ID", firm}})
            .at(0)["CISLO_FIRMY"]
            .AsInt();
    };

    // The first firm of an empty register gets 1.
    EXPECT_EQ(next(novak), 1);

    // Above the greatest stored number, whatever gaps there are; asked for and not used (a new firm
    // cancelled), a number is offered again, to every user.
    NewFirm(novak, "Alfa", 7);
    NewFirm(novak, "Beta", 12);
    novak.Commit();
    EXPECT_EQ(next(novak), 13);
    EXPECT_EQ(next(novak), 13);
    EXPECT_EQ(next(svoboda), 13);

    // Novák gives a firm the last number there is, asks for the next one and puts the firm back:
    // Svoboda's next firm gets the greatest + 1 and is stored.
    const int gama = NewFirm(novak, "Gama", 13);
    novak.Commit();
    novak.Execute("UPDATE GLO_FIRMY SET CISLO_FIRMY = 99999999 WHERE ID = :ID", {{"ID", gama}});
    novak.Commit();
    // Stored are 7, 12 and 99999999. Nothing fits above the greatest, so the offer falls back to
    // the lowest free number, and 1 is free.
    EXPECT_EQ(next(novak), 1) << "past the last number, the lowest free one";
    novak.Execute("UPDATE GLO_FIRMY SET CISLO_FIRMY = 13 WHERE ID = :ID", {{"ID", gama}});
    novak.Commit();
    // With Gama back at 13 the stored numbers are 7, 12 and 13, which gives 14. The passing use of
    // 99999999 leaves no trace.
    EXPECT_EQ(next(svoboda), 14);
    // With -1 the test names no number of its own; the firm has to be stored under the one just
    // offered.
    const int delta = NewFirm(svoboda, "Delta", -1);
    svoboda.Commit();
    EXPECT_EQ(numberOf(svoboda, delta), 14);

    // A firm left at the last number does not stop new firms: they take the lowest free numbers.
    novak.Execute("UPDATE GLO_FIRMY SET CISLO_FIRMY = 99999999 WHERE ID = :ID", {{"ID", gama}});
    // Stored are now 1, 7, 12, 14 and 99999999. Number 1 is taken, so the lowest free one is 2.
    NewFirm(novak, "Jedna", 1);
    novak.Commit();
    EXPECT_EQ(next(svoboda), 2);
    const int epsilon = NewFirm(svoboda, "Epsilon", -1);
    svoboda.Commit();
    EXPECT_EQ(numberOf(svoboda, epsilon), 2);

    // A firm deleted gives its number back when it was the greatest.
    Call(novak, "P_GLO_FIRMY_DELETE", {{"AID", gama}});
    novak.Commit();
    // Without Gama the greatest number is Delta's 14, so counting goes on at 15, although 3 and 13
    // are free.
    EXPECT_EQ(next(svoboda), 15);
}

TEST_F(PersonsAndFirmsTest, PersonsListFiltersAndKeepsPrivateContactsPrivate)
{
    DbSession sysdba(db, "SYSDBA", {});
    NewPerson(sysdba, "Zaměstnanec", {}, {{"PRACOVNIK", 1}, {"KMENOVY", 1}});
    NewPerson(sysdba, "Neaktivní", {}, {{"AKTIVNI", 0}});
    // VLASTNI 1 together with USER_NAME makes a contact private to that user. One is stored for
    // each of the two users, so each can be tested against the other's.
    NewPerson(sysdba, "Novákův", {}, {{"VLASTNI", 1}, {"USER_NAME", "NOVAK"}});
    const int svobodova = NewPerson(sysdba, "Svobodové", {}, {{"VLASTNI", 1}, {"USER_NAME", "SVOBODA"}});
    sysdba.Commit();

    DbSession novak(db, "NOVAK");
    const auto filter = [](const Variant& vlastni, const Variant& pracovnik, const Variant& kmenovy,
                           const Variant& aktivni) {
        // AID has to stay the first entry: the query by ID further down replaces it by its
        // position.
        return Params{{"AID", Variant::Null()},
                      {"AVLASTNI", vlastni},
                      {"APRACOVNIK", pracovnik},
                      {"AKMENOVY", kmenovy},
                      {"AAKTIVNI", aktivni}};
    };
    const Variant null = Variant::Null();
    struct Case
    {
        Params Filter;
        QStringList Expected;
    };
    // The cases fix what each value means. AVLASTNI 0 leaves private contacts out, 1 returns just
    // them and null returns both. APRACOVNIK and AKMENOVY narrow the list at 1 and let everybody
    // through at 0 or null. AAKTIVNI 0 adds inactive persons to the active ones instead of
    // selecting them alone, so the second case returns three names.
    for (const Case& c :
         std::vector<Case>{{filter(0, null, null, 1), {"Novák", "Zaměstnanec"}},
                           {filter(0, 0, 0, 0), {"Neaktivní", "Novák", "Zaměstnanec"}},
                           {filter(0, 1, 0, 1), {"Novák", "Zaměstnanec"}},
                           {filter(0, 1, 1, 1), {"Zaměstnanec"}},
                           {filter(1, null, null, null), {"Novákův"}},
                           {filter(null, null, null, 1), {"Novák", "Novákův", "Zaměstnanec"}}}) {
        EXPECT_EQ(Surnames(novak, c.Filter), c.Expected);
    }
    // Svoboda's private contact is his alone, also when asked for by its ID.
    Params byId = filter(null, null, null, null);
    // Entry 0 is AID. With the other filters off, ownership alone can keep the record from Novák.
    byId[0].second = svobodova;
    EXPECT_EQ(Surnames(novak, byId), QStringList());
    DbSession svoboda(db, "SVOBODA");
    EXPECT_EQ(Surnames(svoboda, byId), QStringList({"Svobodové"}));

    // An administrator keeps the tables whole: he stores the contact's address, yet reads it no more
    // than Novák does.
    sysdba.Execute(
        "INSERT INTO GLO_ADRESY (ID_OSOBY, ULICE, CISLO_POPISNE, PSC) VALUES (:O, 'Krátká', '5', '11000')",
        {{"O", svobodova}});
    sysdba.Commit();
    const QString addresses = QStringLiteral("SELECT ID FROM P_GLO_ADRESY_EXT_R(NULL) WHERE ID_OSOBY = :O");
    EXPECT_TRUE(sysdba.Select(addresses, {{"O", svobodova}}).empty());
    // A new session begins its transaction after the commit above and so sees the address; the
    // earlier svoboda session has already been reading.
    EXPECT_EQ(DbSession(db, "SVOBODA").Select(addresses, {{"O", svobodova}}).size(), 1u);
}

TEST_F(PersonsAndFirmsTest, APersonStillReferencedElsewhereCannotBeDeleted)
{
    DbSession novak(db, "NOVAK");
    // A person with an address, a firm and a number: the details go with the person.
    const int dvorak = NewPerson(novak, "Dvořák");
    const int firm = NewFirm(novak, "Alfa", 1);
    Call(novak, "P_GLO_OSOBY_FIRMY_INSERT",
         {{"AID", Variant::Null()},
          {"AID_FIRMY", firm},
          {"AID_OSOBY", dvorak},
          {"ADATUM_OD", QDate(2024, 1, 1)},
          {"ADATUM_DO", Variant::Null()}});
    const Variant null = Variant::Null();
    Call(novak, "P_GLO_ADRESY_INSERT",
         {{"AID", null},
          {"AID_OSOBY", dvorak},
          {"AID_FIRMY", null},
          {"AID_TYPU_ADRESY", null},
          {"AID_OBCE", null},
          {"AADRESA1", null},
          {"AADRESA2", null},
          {"AULICE", "Dlouhá"},
          {"ACISLO_POPISNE", null},
          {"ACISLO_ORIENTACNI", null},
          {"APOZNAMKA", null},
          {"ADATUM_OD", null},
          {"ADATUM_DO", null},
          {"ASIDLO", null},
          {"APSC", null},
          {"AID_ZEME", null}});
    novak.Commit();
    // The details go, but the firm Alfa stays: it is the record that holds Novák's own person
    // further down.
    Call(novak, "P_GLO_OSOBY_DELETE", {{"AID", dvorak}});
    novak.Commit();
    // Both procedures are called with NULL and without a condition, so 0 means that no link or
    // address is left for anybody.
    EXPECT_EQ(Count(novak, "SELECT COUNT(*) AS N FROM P_GLO_OSOBY_FIRMY_READ(NULL)"), 0);
    EXPECT_EQ(Count(novak, "SELECT COUNT(*) AS N FROM P_GLO_ADRESY_EXT_R(NULL)"), 0);

    // Novák created the firm: his person stays as long as that record does, even for an
    // administrator (only an administrator deletes the person of a user at all).
    DbSession administrator(db, "SYSDBA", {});
    const fb::Error refused = ErrorOf([&] {
        Call(administrator, "P_GLO_OSOBY_DELETE", {{"AID", novakPerson}});
    });
    EXPECT_TRUE(refused.HasCode(fb::gds::ForeignKey));
    // The refusing constraint belongs to SYS$REFERENCES, so it is the reference record of what
    // Novák created that holds his person.
    EXPECT_TRUE(refused.Arguments().contains("SYS$REFERENCES_FK_ID_OSOBY")) << refused.Text().toStdString();
    administrator.Rollback();

    // So does a head of a unit.
    DbSession sysdba(db, "SYSDBA", {});
    const int head = NewPerson(sysdba, "Vedoucí");
    // The unit has to exist before a head can be linked to it; its ID 1 is repeated in the next
    // call.
    Call(sysdba, "P_GLO_UTVARY_I",
         {{"AID", 1},
          {"AKOD", "U1"},
          {"ANAZEV", "Útvar"},
          {"ADATUM_ZAHAJENI", Variant::Null()},
          {"ADATUM_UKONCENI", Variant::Null()},
          {"APOPIS", Variant::Null()},
          {"AID_TYPU_UTVARU", 0},
          {"AID_TYPU_NAKLADU", 2},
          {"ASPECIALNI", 0},
          {"ASTAV_ZAZNAMU", 0}});
    Call(sysdba, "P_GLO_VEDOUCI_UTVARU_I",
         {{"AID", Variant::Null()},
          {"AID_GLO_UTVARY", 1},
          {"AID_GLO_OSOBY", head},
          {"ADATUM_OD", Variant::Null()},
          {"ADATUM_DO", Variant::Null()}});
    sysdba.Commit();
    // Vedoucí is tied to no user account, so Novák's delete gets as far as the foreign key. The
    // constraint's name tells this refusal from the one above.
    EXPECT_TRUE(ErrorOf([&] {
                    Call(novak, "P_GLO_OSOBY_DELETE", {{"AID", head}});
                })
                    .Arguments()
                    .contains("FK_GLO_VEDOUCI_UTVARU_OSOBY"));
}

TEST_F(PersonsAndFirmsTest, ApprovalSetsAndWithdrawsOneSubject)
{
    // Novák approves the firm's contacts.
    AllowOnModule(db, QStringLiteral("globalni"), QStringLiteral("NOVAK"), ApprovingBit);
    DbSession novak(db, "NOVAK");
    const int firm = NewFirm(novak, "Alfa", 1);
    novak.Commit();
    // A subject can be named by its person, by its firm or by its own ID. Exactly one of the three
    // is to be given and the others left null.
    const auto approval = [&](const char* procedure, const Variant& person, const Variant& firmId,
                              const Variant& subject) {
        Call(novak, procedure, {{"AID_OSOBY", person}, {"AID_FIRMY", firmId}, {"AID_SUBJEKTU", subject}});
    };
    const auto approved = [&](const char* procedure, const Params& key) {
        return Rows(novak, procedure, key).at(0)["SCHVALENO"].AsInt();
    };
    const Variant null = Variant::Null();

    approval("P_GLO_SUBJEKTY_SCHVALENO_SET", null, firm, null);
    approval("P_GLO_SUBJEKTY_SCHVALENO_SET", novakPerson, null, null);
    novak.Commit();
    EXPECT_EQ(approved("P_GLO_FIRMY_READ", {{"AID", firm}, {"AAKTIVNI", null}}), 1);
    EXPECT_EQ(approved("P_GLO_OSOBY_READ",
                       {{"AID", novakPerson}, {"V", null}, {"P", null}, {"K", null}, {"A", null}}),
              1);
    const int subject =
        Rows(novak, "P_GLO_FIRMY_READ", {{"AID", firm}, {"AAKTIVNI", null}}).at(0)["ID_SUBJEKTU"].AsInt();
    // The approval was set through the firm and is withdrawn through the subject's ID: both ways
    // have to reach the same record.
    approval("P_GLO_SUBJEKTY_SCHVALENO_UNSET", null, null, subject);
    novak.Commit();
    EXPECT_EQ(approved("P_GLO_SUBJEKTY_FIREMNI_READ", {{"AID", subject}, {"AAKTIVNI", null}}), 0);

    // Two keys at once are refused just like none at all, with the same exception. A single key
    // that finds nothing, such as firm 999, has an exception of its own.
    EXPECT_EQ(
        ErrorOf([&] { approval("P_GLO_SUBJEKTY_SCHVALENO_SET", novakPerson, firm, null); }).ExceptionName(),
        "E_GLO_SUBJEKT_NEURCEN");
    EXPECT_EQ(ErrorOf([&] { approval("P_GLO_SUBJEKTY_SCHVALENO_SET", null, null, null); }).ExceptionName(),
              "E_GLO_SUBJEKT_NEURCEN");
    EXPECT_EQ(ErrorOf([&] { approval("P_GLO_SUBJEKTY_SCHVALENO_SET", null, 999, null); }).ExceptionName(),
              "E_GLO_SUBJEKT_NEEXISTUJE");
}

TEST_F(PersonsAndFirmsTest, ContactPersonsOfFirms)
{
    DbSession novak(db, "NOVAK");
    const int firm = NewFirm(novak, "Alfa", 1);
    const int ing = IdOf(novak, "GLO_TITULY", "TITUL", "Ing.");
    const int dvorak = NewPerson(novak, "Dvořák", "Petr", {{"TITUL_PRED", ing}, {"FUNKCE", "jednatel"}});
    // The key is drawn before the insert, so the test can refresh, change and delete the link by
    // its ID afterwards.
    const int link = NextKey(novak, "G_GLO_OSOBY_FIRMY");
    Call(novak, "P_GLO_OSOBY_FIRMY_INSERT",
         {{"AID", link},
          {"AID_FIRMY", firm},
          {"AID_OSOBY", dvorak},
          {"ADATUM_OD", QDate(2024, 1, 1)},
          {"ADATUM_DO", Variant::Null()}});
    novak.Commit();

    // The firm's detail shows the person, the person's detail the firm.
    const Row contact =
        novak.Select("SELECT * FROM P_GLO_OSOBY_FIRMY_READ(NULL) WHERE ID_FIRMY = :F", {{"F", firm}}).at(0);
    EXPECT_EQ(contact["PLNE_JMENO_TITUL_ZA"].AsString(), "Ing. Dvořák Petr");
    EXPECT_EQ(contact["FUNKCE"].AsString(), "jednatel");
    EXPECT_EQ(contact["NAZEV_FIRMY"].AsString(), "Alfa");
    EXPECT_FALSE(contact["ID_OSOBY_SUBJEKTU"].IsNull());
    EXPECT_EQ(Rows(novak, "P_GLO_OSOBY_FIRMY_REFRESH", {{"AID", link}}).size(), 1u);
    const Row employer =
        novak.Select("SELECT * FROM P_GLO_FIRMY_OSOBY_READ(NULL) WHERE ID_OSOBY = :O", {{"O", dvorak}}).at(0);
    EXPECT_EQ(employer["NAZEV"].AsString(), "Alfa");

    // The update takes the whole record, so unchanged values are passed again along with the new
    // end date.
    Call(novak, "P_GLO_OSOBY_FIRMY_UPDATE",
         {{"AID", link},
          {"AID_FIRMY", firm},
          {"AID_OSOBY", dvorak},
          {"ADATUM_OD", QDate(2024, 1, 1)},
          {"ADATUM_DO", QDate(2024, 6, 30)}});
    // Changed through the persons' procedure and read back through the firms' one: both show the
    // same stored link.
    EXPECT_EQ(Rows(novak, "P_GLO_FIRMY_OSOBY_REFRESH", {{"AID", link}}).at(0)["DATUM_DO"].AsDate(),
              QDate(2024, 6, 30));
    Call(novak, "P_GLO_OSOBY_FIRMY_DELETE", {{"AID", link}});
    novak.Commit();
    // Refreshing a deleted link returns no rows rather than raising an error.
    EXPECT_TRUE(Rows(novak, "P_GLO_OSOBY_FIRMY_REFRESH", {{"AID", link}}).empty());
}
