#include "GloSession.h"

using namespace kis;
using namespace kis::test;

namespace {

// NOVAK and SVOBODA each keep a private contact with a number and an address; a firm and a
// person of the company have numbers too.
class GloReportRowsTest : public GloTest
{
protected:
    void SetUp() override
    {
        GloTest::SetUp();
        GrantRoles(db, "SVOBODA", {"USERS"});
        DbSession sysdba(db, "SYSDBA", {});
        worker = NewPerson(sysdba, "Dvořák", "Karel");
        novakContact = NewPerson(sysdba, "Novákův", "Známý", {{"VLASTNI", 1}, {"USER_NAME", "NOVAK"}});
        svobodaContact = NewPerson(sysdba, "Svobodové", "Známá", {{"VLASTNI", 1}, {"USER_NAME", "SVOBODA"}});
        firm = NewFirm(sysdba, "Alfa", 1);
        inactiveFirm = NewFirm(sysdba, "Beta", 2);
        sysdba.Execute("UPDATE GLO_FIRMY SET AKTIVNI = 0 WHERE ID = :ID", {{"ID", inactiveFirm}});
        int number = 0;
        for (const auto& [column, owner] :
             {std::pair{"ID_OSOBY", worker}, std::pair{"ID_OSOBY", novakContact},
              std::pair{"ID_OSOBY", svobodaContact}, std::pair{"ID_FIRMY", firm}}) {
            const Row phone =
                sysdba.Execute("INSERT INTO GLO_TELEFONY (ID_ZEME, TELEFON) VALUES ((SELECT MIN(ID) "
                               "FROM GLO_ZEME WHERE PREDVOLBA = '+420'), :CISLO) RETURNING ID",
                               {{"CISLO", QStringLiteral("60000000%1").arg(++number)}});
            sysdba.Execute(
                QStringLiteral("INSERT INTO GLO_SUBJEKTY_TELEFONY (ID_TELEFONU, ID_SUBJEKTU, "
                               "ID_TYPU_TELEFONU, DATUM_OD, DATUM_DO) SELECT :T, S.ID, (SELECT MIN(ID) "
                               "FROM GLO_TYPY_TELEFONU), DATE '2024-01-01', DATE '2024-06-30' "
                               "FROM GLO_SUBJEKTY S WHERE S.%1 = :OWNER")
                    .arg(QLatin1String(column)),
                {{"T", phone["ID"]}, {"OWNER", owner}});
            sysdba.Execute(
                QStringLiteral("INSERT INTO GLO_ADRESY (%1, ULICE, CISLO_POPISNE, CISLO_ORIENTACNI, PSC) "
                               "VALUES (:OWNER, 'Dlouhá', '12', 3, '11000')")
                    .arg(QLatin1String(column)),
                {{"OWNER", owner}});
        }
        sysdba.Commit();
    }

    // The subjects of the phone-book rows in the days, for the kind of contacts.
    QStringList PhoneBook(DbSession& session, const Variant& moje, const QDate& from = QDate(2024, 3, 1),
                          const QDate& to = QDate(2024, 3, 1))
    {
        QStringList subjects;
        for (const Row& row : Rows(session, "P_GLO_REP_SUBJEKTY_TELEFONY",
                                   {{"OD", from}, {"DO", to}, {"MOJE", moje}, {"TELEFONY", QString()}}))
            subjects << row["RAZENI"].AsString();
        subjects.sort();
        return subjects;
    }

    int worker = 0;
    int novakContact = 0;
    int svobodaContact = 0;
    int firm = 0;
    int inactiveFirm = 0;
};

} // namespace

// The phone books show the company's subjects or the user's own contacts, never another user's,
// and only the assignments that overlap the days asked for.
TEST_F(GloReportRowsTest, PhoneBooksNeverShowAnotherUsersPrivateContacts)
{
    DbSession novak(db, "NOVAK");
    EXPECT_EQ(PhoneBook(novak, 0), (QStringList{"Alfa", "Dvořák Karel"}));
    EXPECT_EQ(PhoneBook(novak, 1), (QStringList{"Novákův Známý"}));
    EXPECT_EQ(PhoneBook(novak, Variant::Null()), (QStringList{"Alfa", "Dvořák Karel", "Novákův Známý"}));
    DbSession svoboda(db, "SVOBODA");
    EXPECT_EQ(PhoneBook(svoboda, 1), (QStringList{"Svobodové Známá"}));
    // Assignments that ended before the period or begin after it stay out.
    EXPECT_TRUE(PhoneBook(novak, 0, QDate(2024, 7, 1), QDate(2024, 12, 31)).isEmpty());
    EXPECT_TRUE(PhoneBook(novak, 0, QDate(2023, 1, 1), QDate(2023, 12, 31)).isEmpty());
    EXPECT_EQ(PhoneBook(novak, 0, QDate(2023, 12, 1), QDate(2024, 1, 1)).size(), 2);
}

// A selection prints what it names (an inactive firm too); no selection prints the active records.
// Another user's private contact stays out even when its ID is asked for, and so does its address.
TEST_F(GloReportRowsTest, SelectionsPrintWhatTheyNameAndNothingOutOfReach)
{
    DbSession novak(db, "NOVAK");
    QStringList firms;
    for (const Row& row : Rows(novak, "P_GLO_REP_FIRMY", {{"FIRMY", QString()}}))
        firms << row["NAZEV"].AsString();
    EXPECT_TRUE(firms.contains("Alfa"));
    EXPECT_FALSE(firms.contains("Beta"));
    const std::vector<Row> chosen =
        Rows(novak, "P_GLO_REP_FIRMY", {{"FIRMY", QStringLiteral("(%1)").arg(inactiveFirm)}});
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]["NAZEV"].AsString(), "Beta");
    EXPECT_EQ(chosen[0]["AKTIVNI_TEXT"].AsString(), "ne");

    const std::vector<Row> alfa =
        Rows(novak, "P_GLO_REP_FIRMY", {{"FIRMY", QStringLiteral("(%1)").arg(firm)}});
    ASSERT_EQ(alfa.size(), 1u);
    EXPECT_EQ(alfa[0]["SIDLO"].AsString(), "Dlouhá 12/3, 110 00");

    const std::vector<Row> persons =
        Rows(novak, "P_GLO_REP_OSOBY",
             {{"OSOBY", QStringLiteral("(%1,%2,%3)").arg(worker).arg(novakContact).arg(svobodaContact)}});
    QStringList names;
    for (const Row& row : persons)
        names << row["PLNE_JMENO"].AsString();
    EXPECT_EQ(names, (QStringList{"Dvořák Karel", "Novákův Známý"}));
    EXPECT_TRUE(
        Rows(novak, "P_GLO_REP_ADRESY", {{"OSOBY", svobodaContact}, {"FIRMY", Variant::Null()}}).empty());
    EXPECT_EQ(Rows(novak, "P_GLO_REP_ADRESY", {{"OSOBY", novakContact}, {"FIRMY", Variant::Null()}}).size(),
              1u);

    // A selection that is no list of numbers is refused, never spliced into a statement.
    EXPECT_EQ(ErrorOf([&] {
                  Rows(novak, "P_GLO_REP_FIRMY", {{"FIRMY", QStringLiteral("(1) OR 1=1")}});
              }).ExceptionName(),
              "E_SYS$ID_LIST_INVALID");
}
