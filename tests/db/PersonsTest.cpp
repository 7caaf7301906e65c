/*
 * Checks how persons are found by the user name they log in with, and how lists of names are
 * sorted. The first test stores persons as SYSDBA, commits, and looks them up through procedures
 * as an ordinary user. The second inserts names out of order and expects them back in Czech order
 * from a company database and from the settings database.
 */
#include "DbSession.h"

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::test;

TEST(PersonsTest, ALoggedInUserIsFoundAmongThePersons)
{
    TestDatabase db(fb::DatabaseKind::Base);
    GrantRoles(db, "NOVAK", {"USERS"});
    {
        DbSession sysdba(db, "SYSDBA", {});
        const QString insert =
            QStringLiteral("INSERT INTO GLO_OSOBY (PRIJMENI, JMENO, DRUHE_JMENO, USER_NAME, VLASTNI, "
                           "AKTIVNI) VALUES (:P, :J, :D, :U, :V, :A)");
        // A private contact that Novák keeps is not Novák himself.
        sysdba.Execute(insert, {{"P", "Soukromý"},
                                {"J", "Kontakt"},
                                {"D", Variant::Null()},
                                {"U", "NOVAK"},
                                {"V", 1},
                                {"A", 1}});
        // The user name is stored in lower case and looked up below in other spellings, so the
        // match must ignore case. This row comes after the private contact with the same user
        // name, so taking the first match would give the wrong person. The two NULL flags are
        // checked for their defaults at the end.
        sysdba.Execute(insert, {{"P", "Novák"},
                                {"J", "Jan"},
                                {"D", "Pavel"},
                                {"U", "novak"},
                                {"V", Variant::Null()},
                                {"A", Variant::Null()}});
        // Only the surname is filled in, and AKTIVNI is 0; she must be found all the same.
        sysdba.Execute(insert, {{"P", "Svobodová"},
                                {"J", Variant::Null()},
                                {"D", Variant::Null()},
                                {"U", "SVOBODA"},
                                {"V", 0},
                                {"A", 0}});
        // The other connection can see these rows only once they are committed.
        sysdba.Commit();
    }

    DbSession novak(db, "NOVAK");
    const auto check = [&](const QString& user) {
        return novak
            .Execute("EXECUTE PROCEDURE P_GLO_OSOBY_CHECK(:AUSER_NAME)", {{"AUSER_NAME", user}})["ARESULT"]
            .AsInt();
    };
    const auto person = [&](const QString& user) {
        return novak.Execute("EXECUTE PROCEDURE P_GLO_OSOBY_READ_FULLNAME(:AUSER_NAME)",
                             {{"AUSER_NAME", user}});
    };
    EXPECT_EQ(check("NOVAK"), 1);
    EXPECT_EQ(check("Svoboda"), 1);
    EXPECT_EQ(check("DVORAK"), 0);
    // The apostrophe travels as a bound parameter and must give a plain "not found", not an SQL
    // error.
    EXPECT_EQ(check("O'Neil"), 0);

    const Row jan = person("Novak");
    EXPECT_EQ(jan["AFULL_NAME"].AsString(), "Novák Jan Pavel");
    EXPECT_FALSE(jan["AID"].IsNull());
    EXPECT_FALSE(jan["AID_REFERENCE"].IsNull());
    // Missing name parts must leave no stray spaces behind the surname.
    EXPECT_EQ(person("SVOBODA")["AFULL_NAME"].AsString(), "Svobodová");
    // An unknown user gives a row with a NULL ID rather than an exception.
    EXPECT_TRUE(person("DVORAK")["AID"].IsNull());

    // Flags an editor leaves NULL take their defaults.
    DbSession sysdba(db, "SYSDBA", {});
    const Row flags =
        sysdba
            .Select("SELECT VLASTNI, PRACOVNIK, KMENOVY, AKTIVNI, VEREJNY FROM GLO_OSOBY WHERE ID = :ID",
                    {{"ID", jan["AID"]}})
            .at(0);
    EXPECT_EQ(flags["VLASTNI"].AsInt(), 0);
    EXPECT_EQ(flags["AKTIVNI"].AsInt(), 1);
    EXPECT_EQ(flags["VEREJNY"].AsInt(), 0);
}

// The lists the database gives order names as Czech does: Č after C, Ch after H, á after a, in a
// company database and in the settings database alike; texts still compare exactly as written.
TEST(PersonsTest, NamesAreListedInCzechOrder)
{
    // Ordering by character codes would put Chalupa first and Čapek last, so this sequence tells
    // the two orders apart.
    const QStringList czech{"Cyril Adam", "Čapek Jan", "Hora Petr",    "Chalupa Karel",
                            "Ivan Ivo",   "Novák Jan", "Novotný Pavel"};
    TestDatabase db(fb::DatabaseKind::Base);
    DbSession sysdba(db, "SYSDBA", {});
    // Inserting from the end keeps storage order from passing for sorted order. Each name is split
    // at its first space into surname and first name.
    for (qsizetype i = czech.size() - 1; i >= 0; --i)
        sysdba.Execute("INSERT INTO GLO_OSOBY (PRIJMENI, JMENO, PRACOVNIK) VALUES (:P, :J, 1)",
                       {{"P", czech[i].section(u' ', 0, 0)}, {"J", czech[i].section(u' ', 1)}});
    QStringList listed;
    // The query has no ORDER BY on purpose to the test: the order has to come from the procedure
    // itself.
    for (const Row& worker : sysdba.Select("SELECT PLNE_JMENO FROM P_GLO_PRACOVNICI_READ(NULL)"))
        listed << worker["PLNE_JMENO"].AsString();
    EXPECT_EQ(listed, czech);
    EXPECT_EQ(sysdba.Select("SELECT ID FROM GLO_OSOBY WHERE PRIJMENI = 'NOVÁK' OR PRIJMENI = 'Novak'").size(),
              0u);

    TestDatabase settings(fb::DatabaseKind::Settings);
    DbSession administrator(settings, "SYSDBA", {});
    // Novotný gets the lower ID, and by character code "o" also precedes "á", so only a Czech
    // collation puts Novák first.
    administrator.Execute("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Novotný')");
    administrator.Execute("INSERT INTO COMPANY (ID, NAME) VALUES (2, 'Novák')");
    QStringList sorted;
    for (const Row& company : administrator.Select("SELECT NAME FROM COMPANY ORDER BY NAME"))
        sorted << company["NAME"].AsString();
    EXPECT_EQ(sorted, (QStringList{"Novák", "Novotný"}));
}
