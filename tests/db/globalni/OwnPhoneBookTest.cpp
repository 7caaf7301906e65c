/*
 * Checks that a user reads, changes and deletes only the entries of his own phone book, and that a
 * change to the book raises a flag. Each test opens one session per user on the same database and
 * calls the procedures through it, so a refusal depends on who is signed in, not on the inputs.
 * SYSDBA sessions prepare persons and look at tables from outside. What one session writes reaches
 * the others only after a commit, so the tests commit before another session has to see a row and
 * roll back after a refusal.
 */
#include "GloSession.h"

using namespace kis;
using namespace kis::test;

namespace {

// NOVAK and SVOBODA are users with persons of their own; NOVAK keeps a number and a private contact.
class GloOwnPhoneBookTest : public GloTest
{
protected:
    // The USER_NAME of a person ties it to a login; the tests rely on that link when a number is
    // stored without an owner. The commit is needed because the tests work in sessions of their
    // own, which would not see the two persons otherwise.
    void SetUp() override
    {
        GloTest::SetUp();
        GrantRoles(db, "SVOBODA", {"USERS"});
        DbSession sysdba(db, "SYSDBA", {});
        novakPerson = NewPerson(sysdba, "Novák", "Jan", {{"USER_NAME", "NOVAK"}});
        svobodaPerson = NewPerson(sysdba, "Svoboda", "Petr", {{"USER_NAME", "SVOBODA"}});
        sysdba.Commit();
    }

    // A number as the own-number editor stores it; returns its ID in GLO_TELEFONY_VLASTNI.
    int NewOwnNumber(DbSession& session, const QString& number, const Variant& owner = Variant::Null())
    {
        // The key is taken before the insert, so the ID is known without reading the row back.
        // With a null owner the entry falls to the signed-in user's person; naming another user's
        // person is what the procedure refuses. The caller commits.
        const int id =
            NextKey(session, "G_GLO_TELEFONY_VLASTNI_ID");
        Call(session, "P_GLO_TELEFONY_VLASTNI_INSERT",
             {{"AID", id},
              {"ATELEFON", number},
              {"AID_ZEME", IdOf(session, "GLO_ZEME", "ZEME", "Česká republika")},
              {"AID_OSOBY", owner}});
        return id;
    }

    // Finds the subject that belongs to a person. It looks from a separate session, so the person
    // must be committed first; otherwise no row is found and at(0) throws.
    int SubjectOf(int person)
    {
        DbSession sysdba(db, "SYSDBA", {});
        return sysdba.Select("SELECT ID FROM GLO_SUBJEKTY WHERE ID_OSOBY = :P", {{"P", person}})
            .at(0)["ID"]
            .AsInt();
    }

    // Inputs for giving an own number to a subject from a year ago, open-ended unless an end is
    // passed. The early start leaves room for a test to end the assignment yesterday and still
    // have a valid period.
    Params Assignment(const Variant& number, const Variant& subject, const Variant& to = Variant::Null())
    {
        DbSession sysdba(db, "SYSDBA", {});
        return {{"AID", Variant::Null()},
                {"AID_TELEFONU_VLASTNI", number},
                {"AID_SUBJEKTU", subject},
                {"AID_TYPU_TELEFONU", IdOf(sysdba, "GLO_TYPY_TELEFONU", "NAZEV_TYPU_TELEFONU", "firemní")},
                {"ADATUM_OD", QDate::currentDate().addYears(-1)},
                {"ADATUM_DO", to},
                {"APRIMARNI", 1}};
    }

    static QString Refusal(const std::function<void()>& call) { return ErrorOf(call).ExceptionName(); }

    // The tests ask for the flag after a commit or a rollback, so it tells what stayed in the
    // database and not a pending change.
    static int Flag(DbSession& session)
    {
        return Call(session, "P_TEL_PRIZNAKY_READ")["GLO_TELEFONY_VLASTNI_ZMENA"].AsInt();
    }

    // Only TV gets a value, the other inputs are null. The commit makes the zero survive a later
    // rollback, which the refused deletion depends on.
    static void ClearFlag(DbSession& session)
    {
        const Variant null = Variant::Null();
        Params inputs;
        for (const char* name : {"F", "O", "ST", "T", "TF"})
            inputs.emplace_back(name, null);
        inputs.emplace_back("TV", 0);
        for (const char* name : {"Z", "DV", "OP", "CI", "OM", "TH"})
            inputs.emplace_back(name, null);
        Call(session, "P_TEL_PRIZNAKY_UPDATE", inputs);
        session.Commit();
    }

    int novakPerson = 0;
    int svobodaPerson = 0;
};

} // namespace

TEST_F(GloOwnPhoneBookTest, AUserReadsAndChangesOnlyHisOwnBook)
{
    DbSession novak(db, "NOVAK");
    const int number = NewOwnNumber(novak, "603111222");
    // VLASTNI = 1 makes this a private contact. The person Kolega below is created without it and
    // so cannot be given an own number.
    const int contact = NewPerson(novak, "Soukromá", "Eva", {{"VLASTNI", 1}});
    novak.Commit();
    const int contactSubject = SubjectOf(contact);
    Call(novak, "P_GLO_TELEFONY_SUB_V_INSERT", Assignment(number, contactSubject));
    novak.Commit();
    const Variant null = Variant::Null();

    // Novák's own list, by key and by owner, shows the number with his contact of today.
    for (const Params& inputs : {Params{{"AID", null}, {"AO", null}}, Params{{"AID", number}, {"AO", null}},
                                 Params{{"AID", null}, {"AO", novakPerson}}}) {
        // The number was stored without an owner and without a prefix: the owner read back is
        // Novák's person, and the country turns 603111222 into +420603111222.
        const std::vector<Row> rows = Rows(novak, "P_GLO_TELEFONY_VLASTNI_READ", inputs);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]["ID"].AsInt(), number);
        EXPECT_EQ(rows[0]["ID_OSOBY"].AsInt(), novakPerson);
        EXPECT_EQ(rows[0]["PREDVOLBA_TELEFON"].AsString(), "+420603111222");
        EXPECT_EQ(rows[0]["SUBJEKT"].AsString(), "Soukromá Eva");
    }
    const std::vector<Row> assigned =
        Rows(novak, "P_GLO_TELEFONY_SUBJEKTY_V_READ", {{"AID", number}, {"AO", null}});
    ASSERT_EQ(assigned.size(), 1u);
    EXPECT_EQ(assigned[0]["ID_TELEFONU_VLASTNI"].AsInt(), number);
    EXPECT_EQ(assigned[0]["ID_SUBJEKTU"].AsInt(), contactSubject);
    const Variant assignment = assigned[0]["ID"];
    EXPECT_EQ(Rows(novak, "P_GLO_TELEFONY_SUBJEKTY_V_REFR", {{"AID", assignment}})
                  .at(0)["ID_TELEFONU_VLASTNI"]
                  .AsInt(),
              number);
    const std::vector<Row> subjects = Rows(novak, "P_GLO_SUBJEKTY_VLASTNI_READ", {{"AID", null}});
    ASSERT_EQ(subjects.size(), 1u);
    EXPECT_EQ(subjects[0]["ID"].AsInt(), contactSubject);

    // To Svoboda, Novák's book does not exist, however he asks for it.
    DbSession svoboda(db, "SVOBODA");
    struct Read
    {
        const char* Procedure;
        Params Inputs;
    };
    // The inputs include the keys and the owner that gave Novák his rows, so an empty result comes
    // from the user and not from a wrong key. The reads return nothing instead of raising an
    // error, unlike the writes below.
    for (const Read& r : std::vector<Read>{
             {"P_GLO_TELEFONY_VLASTNI_READ", {{"AID", null}, {"AO", null}}},
             {"P_GLO_TELEFONY_VLASTNI_READ", {{"AID", number}, {"AO", null}}},
             {"P_GLO_TELEFONY_VLASTNI_READ", {{"AID", null}, {"AO", novakPerson}}},
             {"P_GLO_TELEFONY_SUBJEKTY_V_READ", {{"AID", number}, {"AO", null}}},
             {"P_GLO_TELEFONY_SUBJEKTY_V_READ", {{"AID", number}, {"AO", novakPerson}}},
             {"P_GLO_TELEFONY_SUBJEKTY_V_REFR", {{"AID", assignment}}},
             {"P_GLO_SUBJEKTY_VLASTNI_READ", {{"AID", null}}},
             {"P_GLO_SUBJEKTY_VLASTNI_READ", {{"AID", contactSubject}}},
         }) {
        EXPECT_TRUE(Rows(svoboda, r.Procedure, r.Inputs).empty()) << r.Procedure;
    }
    // ... nor can he change it.
    EXPECT_EQ(Refusal([&] {
                  Call(svoboda, "P_GLO_TELEFONY_VLASTNI_DELETE", {{"AID", number}});
              }),
              "E_SYS$NO_RIGHT");
    svoboda.Rollback();
    // The same helper succeeds for Svoboda further down when no owner is named, so it is the
    // foreign owner that is refused here.
    EXPECT_EQ(Refusal([&] { NewOwnNumber(svoboda, "777000111", novakPerson); }), "E_SYS$NO_RIGHT");
    svoboda.Rollback();
    EXPECT_EQ(
        Refusal([&] { Call(svoboda, "P_GLO_TELEFONY_SUB_V_INSERT", Assignment(number, contactSubject)); }),
        "E_SYS$NO_RIGHT");
    svoboda.Rollback();
    // His own number cannot be given to Novák's contact or to a company person either.
    const int own = NewOwnNumber(svoboda, "777000111");
    const int colleague = NewPerson(svoboda, "Kolega");
    svoboda.Commit();
    // Both subjects are refused although the number is Svoboda's own: one is another user's
    // private contact, the other a person he created himself but not as private.
    for (const int subject : {contactSubject, SubjectOf(colleague)}) {
        EXPECT_EQ(Refusal([&] { Call(svoboda, "P_GLO_TELEFONY_SUB_V_INSERT", Assignment(own, subject)); }),
                  "E_SYS$NO_RIGHT");
        svoboda.Rollback();
    }
    // One row each shows that the refused insert and deletion left nothing behind: Svoboda has
    // only 777000111, Novák still has 603111222.
    EXPECT_EQ(Rows(svoboda, "P_GLO_TELEFONY_VLASTNI_READ", {{"AID", null}, {"AO", null}}).size(), 1u);
    EXPECT_EQ(Rows(novak, "P_GLO_TELEFONY_VLASTNI_READ", {{"AID", null}, {"AO", null}}).size(), 1u);

    // An administrator may open another user's book.
    DbSession sysdba(db, "SYSDBA", {});
    EXPECT_EQ(Rows(sysdba, "P_GLO_TELEFONY_VLASTNI_READ", {{"AID", null}, {"AO", novakPerson}}).size(), 1u);
}

TEST_F(GloOwnPhoneBookTest, ANumberLeavesTheBookOnceItsAssignmentsHaveEndedAndFlagsTheChange)
{
    DbSession novak(db, "NOVAK");
    // The flag starts from a known zero, so the 1 read after the insert can only come from the new
    // number.
    ClearFlag(novak);
    const int number = NewOwnNumber(novak, "603111222");
    const int contact = NewPerson(novak, "Soukromá", "Eva", {{"VLASTNI", 1}});
    novak.Commit();
    EXPECT_EQ(Flag(novak), 1);
    Call(novak, "P_GLO_TELEFONY_SUB_V_INSERT", Assignment(number, SubjectOf(contact)));
    novak.Commit();
    // Cleared again after the assignment, so that the checks below see only what the deletions and
    // the ending of the assignment do.
    ClearFlag(novak);

    // The whole error is kept because both its name and its text are checked: the message has to
    // tell the user which number is still assigned.
    const fb::Error assigned = ErrorOf([&] {
        Call(novak, "P_GLO_TELEFONY_VLASTNI_DELETE", {{"AID", number}});
    });
    EXPECT_EQ(assigned.ExceptionName(), "E_GLO_TELEFON_PRIRAZEN");
    EXPECT_TRUE(assigned.Text().contains("+420603111222"));
    novak.Rollback();
    EXPECT_EQ(Flag(novak), 0);

    // The assignment ended yesterday: the number goes, and the number itself stays only for the
    // assignment's history.
    const Row row =
        Rows(novak, "P_GLO_TELEFONY_SUBJEKTY_V_READ", {{"AID", number}, {"AO", Variant::Null()}}).at(0);
    // The update takes the full record, so the values just read are passed back and only the end
    // date differs. Run on 10 May, the period becomes 10 May of last year to 9 May, which no
    // longer covers today. The deletion follows in the same transaction and already sees the new
    // end.
    Call(novak, "P_GLO_SUBJEKTY_TELEFONY_UPDATE",
         {{"AID", row["ID"]},
          {"AID_TELEFONU", row["ID_TELEFONU"]},
          {"AID_SUBJEKTU", row["ID_SUBJEKTU"]},
          {"AID_TYPU_TELEFONU", row["ID_TYPU_TELEFONU"]},
          {"ADATUM_OD", row["DATUM_OD"]},
          {"ADATUM_DO", QDate::currentDate().addDays(-1)},
          {"APRIMARNI", 1}});
    Call(novak, "P_GLO_TELEFONY_VLASTNI_DELETE", {{"AID", number}});
    novak.Commit();
    EXPECT_TRUE(
        Rows(novak, "P_GLO_TELEFONY_VLASTNI_READ", {{"AID", Variant::Null()}, {"AO", Variant::Null()}})
            .empty());
    EXPECT_EQ(Flag(novak), 1);
    DbSession sysdba(db, "SYSDBA", {});
    // The row read before the deletion still supplies ID_TELEFONU, which differs from the ID of
    // the deleted book entry.
    EXPECT_EQ(sysdba.Select("SELECT ID FROM GLO_TELEFONY WHERE ID = :T", {{"T", row["ID_TELEFONU"]}}).size(),
              1u);

    // A number used nowhere else goes with its entry.
    const int spare = NewOwnNumber(novak, "603999888");
    novak.Commit();
    // The key of the number itself has to be read now, since the entry that leads to it is about
    // to be deleted.
    const Variant spareNumber =
        Rows(novak, "P_GLO_TELEFONY_VLASTNI_READ", {{"AID", spare}, {"AO", Variant::Null()}})
            .at(0)["ID_TELEFONU"];
    Call(novak, "P_GLO_TELEFONY_VLASTNI_DELETE", {{"AID", spare}});
    novak.Commit();
    // Ends the transaction of the earlier select, so the next one starts after the deletion; a
    // snapshot taken before it would still show the number.
    sysdba.Commit();
    EXPECT_TRUE(sysdba.Select("SELECT ID FROM GLO_TELEFONY WHERE ID = :T", {{"T", spareNumber}}).empty());
}
