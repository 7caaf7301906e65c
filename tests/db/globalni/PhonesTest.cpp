/*
 * Follows company phone numbers through their life: a number is stored, assigned to persons and
 * firms for periods of time, read back from the side of the person, the firm and the number, and
 * finally deleted. The fixture creates numbers and builds the parameters that the assignment
 * procedures share. A company number has its own ID and also points to a phone record through
 * ID_TELEFONU, and the tests have to pass the right one to each procedure. Periods are counted
 * from the current date, so what is current, ended or still to come holds on whatever day the
 * tests run.
 */
#include "GloSession.h"

using namespace kis;
using namespace kis::test;

namespace {

class PhonesTest : public GloTest
{
protected:
    // A company number as the number editor stores it; returns its ID in GLO_TELEFONY_FIREMNI.
    int NewNumber(DbSession& session, const QString& number, const QString& country = "Česká republika")
    {
        // The key is drawn first and passed in, so it can be returned without reading the stored
        // row back.
        const int id =
            NextKey(session, "G_GLO_TELEFONY_FIREMNI_ID");
        Call(session, "P_GLO_TELEFONY_FIREMNI_INSERT",
             {{"AID", id}, {"ATELEFON", number}, {"AID_ZEME", IdOf(session, "GLO_ZEME", "ZEME", country)}});
        return id;
    }

    // Builds the parameters for persons, firms and subjects alike. What AID_OWNER has to hold
    // depends on the procedure called: a person's ID, a firm's ID or, for
    // P_GLO_SUBJEKTY_TELEFONY_UPDATE, a subject's ID. A null date leaves the period open on that
    // side.
    static Params Assignment(const Variant& id, const Variant& number, const Variant& owner, int type,
                             const Variant& from, const Variant& to, int primary)
    {
        return {
            {"AID", id},         {"AID_TELEFONU", number}, {"AID_OWNER", owner},  {"AID_TYPU_TELEFONU", type},
            {"ADATUM_OD", from}, {"ADATUM_DO", to},        {"APRIMARNI", primary}};
    }
};

} // namespace

TEST_F(PhonesTest, CompanyNumbersAreAssignedToPersonsAndFirms)
{
    DbSession novak(db, "NOVAK");
    const int dvorak = NewPerson(novak, "Dvořák", "Petr");
    const int firm = NewFirm(novak, "Alfa", 1);
    const int mobile = NewNumber(novak, "603123456");
    // The country decides the prefix: this number is expected back as +49301234567, the one above
    // with +420.
    const int office = NewNumber(novak, "301234567", "Německo");
    novak.Commit();

    const Row number = Rows(novak, "P_GLO_TELEFONY_FIREMNI_READ", {{"AID", mobile}}).at(0);
    EXPECT_EQ(number["TELEFON"].AsString(), "603123456");
    EXPECT_EQ(number["PREDVOLBA"].AsString(), "+420");
    EXPECT_EQ(number["PREDVOLBA_TELEFON"].AsString(), "+420603123456");
    EXPECT_TRUE(number["SUBJEKT"].IsNull());
    // Two IDs are in use from here on. mobile is the key of the company number, mobileId that of
    // the phone record behind it. The assignment calls take the second, while
    // P_GLO_TELEFONY_SUB_F_INSERT and the delete of a number take the first.
    const Variant mobileId = number["ID_TELEFONU"];
    const Variant officeId =
        Rows(novak, "P_GLO_TELEFONY_FIREMNI_READ", {{"AID", office}}).at(0)["ID_TELEFONU"];
    const int company = IdOf(novak, "GLO_TYPY_TELEFONU", "NAZEV_TYPU_TELEFONU", "firemní");
    const Variant null = Variant::Null();
    const QDate today = QDate::currentDate();

    // The person's editor, the firm's editor and the number's editor each add an assignment; an
    // ended one is history and not among the current numbers.
    Call(novak, "P_GLO_OSOBY_TELEFONY_INSERT", Assignment(null, mobileId, dvorak, company, today, null, 1));
    Call(novak, "P_GLO_FIRMY_TELEFONY_INSERT", Assignment(null, officeId, firm, company, null, null, 1));
    Call(novak, "P_GLO_OSOBY_TELEFONY_INSERT",
         Assignment(null, officeId, dvorak, company, today.addYears(-1), today.addDays(-1), 0));
    novak.Commit();

    const Row person =
        Rows(novak, "P_GLO_OSOBY_READ", {{"AID", dvorak}, {"V", null}, {"P", null}, {"K", null}, {"A", null}})
            .at(0);
    // The office number's period ended yesterday, so it is missing here, while the list of
    // assignments below still counts both.
    EXPECT_EQ(person["AKTUALNI_TELEFONY"].AsString(), "+420603123456");
    const Row alfa = Rows(novak, "P_GLO_FIRMY_READ", {{"AID", firm}, {"AAKTIVNI", null}}).at(0);
    EXPECT_EQ(alfa["AKTUALNI_TELEFONY"].AsString(), "+49301234567");
    EXPECT_EQ(Rows(novak, "P_GLO_OSOBY_TELEFONY_READ", {{"AID", dvorak}}).size(), 2u);
    const std::vector<Row> firmNumbers = Rows(novak, "P_GLO_FIRMY_TELEFONY_READ", {{"AID", firm}});
    ASSERT_EQ(firmNumbers.size(), 1u);
    EXPECT_EQ(firmNumbers[0]["ID_FIRMY"].AsInt(), firm);
    // The assignment was entered with the firm's ID but is kept under the firm's subject, which is
    // what the refreshed row has to show.
    EXPECT_EQ(
        Rows(novak, "P_GLO_FIRMY_TELEFONY_REFRESH", {{"AID", firmNumbers[0]["ID"]}}).at(0)["ID_SUBJEKTU"],
        alfa["ID_SUBJEKTU"]);

    // The number's editor lists whom the number was given to, and the list shows today's subject.
    Call(novak, "P_GLO_TELEFONY_SUB_F_INSERT",
         {{"AID", null},
          {"AID_TELEFONU_FIREMNI", mobile},
          {"AID_SUBJEKTU", alfa["ID_SUBJEKTU"]},
          {"AID_TYPU_TELEFONU", company},
          {"ADATUM_OD", today.addYears(-2)},
          {"ADATUM_DO", today.addYears(-1)},
          {"APRIMARNI", 0}});
    novak.Commit();
    QStringList holders;
    for (const Row& row : Rows(novak, "P_GLO_TELEFONY_SUBJEKTY_F_READ", {{"AID", mobile}})) {
        EXPECT_EQ(row["ID_TELEFONU_FIREMNI"].AsInt(), mobile);
        holders << row["SUBJEKT"].AsString();
    }
    // Alfa's period ended a year ago and Dvořák's began today. The number's history keeps both,
    // while SUBJEKT below names just the holder whose period covers today.
    EXPECT_EQ(holders, QStringList({"Alfa", "Dvořák Petr"}));
    EXPECT_EQ(Rows(novak, "P_GLO_TELEFONY_FIREMNI_READ", {{"AID", mobile}}).at(0)["SUBJEKT"].AsString(),
              "Dvořák Petr");

    // The assignment editor reads and changes one assignment.
    const Variant assignment = Rows(novak, "P_GLO_OSOBY_TELEFONY_READ", {{"AID", dvorak}}).at(0)["ID"];
    // The owner is now given as a subject, not as a person. Number, type and both dates are passed
    // anew, so the values checked below are the ones set here.
    Call(novak, "P_GLO_SUBJEKTY_TELEFONY_UPDATE",
         Assignment(assignment, mobileId, person["ID_SUBJEKTU"], company, today, today.addYears(1), 1));
    const Row changed = Rows(novak, "P_GLO_SUBJ_TEL_READ", {{"AID", assignment}}).at(0);
    EXPECT_EQ(changed["DATUM_DO"].AsDate(), today.addYears(1));
    EXPECT_EQ(changed["PREDVOLBA_TELEFON"].AsString(), "+420603123456");
    EXPECT_EQ(changed["SUBJEKT"].AsString(), "Dvořák Petr");
    // The persons' phone detail joins the numbers' texts from the view.
    EXPECT_EQ(novak
                  .Select("SELECT V.PREDVOLBA_TELEFON FROM P_GLO_OSOBY_TELEFONY_READ(:O) T "
                          "LEFT JOIN V_GLO_TELEFONY V ON V.ID = T.ID_TELEFONU WHERE T.ID = :A",
                          {{"O", dvorak}, {"A", assignment}})
                  .at(0)["PREDVOLBA_TELEFON"]
                  .AsString(),
              "+420603123456");
}

TEST_F(PhonesTest, ANumberIsStoredOnceAndDeletedOnlyWhenNoLongerAssigned)
{
    DbSession novak(db, "NOVAK");
    const int firm = NewFirm(novak, "Alfa", 1);
    const int number = NewNumber(novak, "603123456");
    novak.Commit();
    EXPECT_TRUE(ErrorOf([&] { NewNumber(novak, "603123456"); })
                    .Arguments()
                    .contains("UQ_GLO_TELEFONY_FIREMNI_TELEFON"));
    // Clears the refused insert away, so that the work below starts in a new transaction.
    novak.Rollback();

    const Variant phone = Rows(novak, "P_GLO_TELEFONY_FIREMNI_READ", {{"AID", number}}).at(0)["ID_TELEFONU"];
    const int company = IdOf(novak, "GLO_TYPY_TELEFONU", "NAZEV_TYPU_TELEFONU", "firemní");
    const Variant null = Variant::Null();
    const QDate today = QDate::currentDate();
    // Adds an assignment without committing it, so the caller decides whether it stays. The ID
    // returned is that of the last row in the firm's list, and the firm has just one assignment at
    // a time in this test.
    const auto assign = [&](const Variant& from, const Variant& to) {
        Call(novak, "P_GLO_FIRMY_TELEFONY_INSERT", Assignment(null, phone, firm, company, from, to, 1));
        return Rows(novak, "P_GLO_FIRMY_TELEFONY_READ", {{"AID", firm}}).back()["ID"];
    };
    // A number given to a subject today or later stays.
    struct Case
    {
        Variant From, To;
    };
    // The three periods are one open on both sides, one that ends today and one that starts
    // tomorrow. The last day still counts as assigned, and so does a period that has not begun.
    for (const Case& c :
         std::vector<Case>{{null, null}, {today.addYears(-1), today}, {today.addDays(1), null}}) {
        assign(c.From, c.To);
        const fb::Error assigned = ErrorOf([&] {
            Call(novak, "P_GLO_TELEFONY_FIREMNI_DELETE", {{"AID", number}});
        });
        EXPECT_EQ(assigned.ExceptionName(), "E_GLO_TELEFON_PRIRAZEN");
        EXPECT_TRUE(assigned.Text().contains("+420603123456"));
        // Takes the uncommitted assignment back. Otherwise the next case could be refused because
        // of this one and would prove nothing.
        novak.Rollback();
    }

    // Once every assignment has ended the number leaves the company's numbers; the history stays.
    assign(today.addYears(-2), today.addDays(-1));
    novak.Commit();
    Call(novak, "P_GLO_TELEFONY_FIREMNI_DELETE", {{"AID", number}});
    novak.Commit();
    EXPECT_TRUE(Rows(novak, "P_GLO_TELEFONY_FIREMNI_READ", {{"AID", number}}).empty());
    const Row history = Rows(novak, "P_GLO_FIRMY_TELEFONY_READ", {{"AID", firm}}).at(0);
    // The company number is gone, yet the old assignment still finds its text: the phone record
    // outlives it for as long as the history needs it.
    EXPECT_EQ(
        Rows(novak, "P_GLO_SUBJ_TEL_READ", {{"AID", history["ID"]}}).at(0)["PREDVOLBA_TELEFON"].AsString(),
        "+420603123456");

    // A number assigned nowhere goes altogether.
    const int unused = NewNumber(novak, "777000111");
    novak.Commit();
    // Read before the delete, because the row that leads to the phone record is gone afterwards.
    const Variant unusedPhone =
        Rows(novak, "P_GLO_TELEFONY_FIREMNI_READ", {{"AID", unused}}).at(0)["ID_TELEFONU"];
    Call(novak, "P_GLO_TELEFONY_FIREMNI_DELETE", {{"AID", unused}});
    novak.Commit();
    EXPECT_TRUE(novak.Select("SELECT ID FROM V_GLO_TELEFONY WHERE ID = :T", {{"T", unusedPhone}}).empty());
}
