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
        sysdba.Execute(insert, {{"P", "Novák"},
                                {"J", "Jan"},
                                {"D", "Pavel"},
                                {"U", "novak"},
                                {"V", Variant::Null()},
                                {"A", Variant::Null()}});
        sysdba.Execute(insert, {{"P", "Svobodová"},
                                {"J", Variant::Null()},
                                {"D", Variant::Null()},
                                {"U", "SVOBODA"},
                                {"V", 0},
                                {"A", 0}});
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
    EXPECT_EQ(check("O'Neil"), 0);

    const Row jan = person("Novak");
    EXPECT_EQ(jan["AFULL_NAME"].AsString(), "Novák Jan Pavel");
    EXPECT_FALSE(jan["AID"].IsNull());
    EXPECT_FALSE(jan["AID_REFERENCE"].IsNull());
    EXPECT_EQ(person("SVOBODA")["AFULL_NAME"].AsString(), "Svobodová");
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
