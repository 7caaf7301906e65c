// Who may read another user's own phone book in the telephony.
#include "TelDbTest.h"

using namespace teltest;

namespace {

using TelRightsTest = TelDbTest;

} // namespace

// A user who does not act for others (an administrator, or a user holding bit 32 of the module)
// asking for another user's own phone book gets his own.
TEST_F(TelRightsTest, AnotherUsersPhoneBookIsReadOnlyByWhoActsForOthers)
{
    NewPerson(Sysdba(), "Správcova", "Známá", {{"VLASTNI", 1}, {"USER_NAME", "SYSDBA"}});
    Sysdba().Commit();
    NewPerson(Novak(), "Novákova", "Známá", {{"VLASTNI", 1}, {"USER_NAME", "NOVAK"}});
    Novak().Commit();
    const auto surnames = [](DbSession& s, const char* owner) {
        QStringList names;
        for (const Row& row : s.Select(
                 "SELECT PRIJMENI FROM P_TEL_MOJE_OSOBY_R(NULL, NULL, NULL, NULL, NULL, :U)", {{"U", owner}}))
            names << row["PRIJMENI"].AsString();
        s.Commit();
        return names;
    };
    EXPECT_EQ(surnames(Novak(), "SYSDBA"), QStringList{QStringLiteral("Novákova")});
    EXPECT_EQ(surnames(Sysdba(), "SYSDBA"), QStringList{QStringLiteral("Správcova")});
}

// The administrator's own book: a contact and a number. Novák may neither read it nor store into
// it; once he holds bit 32 of the telephony module, he does both.
TEST_F(TelRightsTest, Bit32OfTheModuleOpensAnotherUsersBook)
{
    const int admin = NewPerson(Sysdba(), "Správce", "Jan", {{"USER_NAME", "SYSDBA"}});
    NewPerson(Sysdba(), "Správcova", "Známá", {{"VLASTNI", 1}, {"USER_NAME", "SYSDBA"}});
    Sysdba().Commit();
    Sysdba().Execute("EXECUTE PROCEDURE P_GLO_TELEFONY_VLASTNI_INSERT(NULL, '777000111', "
                     "(SELECT ID FROM GLO_ZEME WHERE ZEME = 'Česká republika'), :O)",
                     {{"O", admin}});
    Sysdba().Commit();
    const auto numbers = [&] {
        const int count =
            Novak()
                .Select("SELECT COUNT(*) AS N FROM P_GLO_TELEFONY_VLASTNI_READ(NULL, :O)", {{"O", admin}})
                .at(0)["N"]
                .AsInt();
        Novak().Commit();
        return count;
    };
    const auto storeContact = [&] {
        Novak().Execute(
            "EXECUTE PROCEDURE P_TEL_MOJE_OSOBY_I(NULL, 'Cizí', NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL, NULL, 1, 0, 0, 1, 1, :O)",
            {{"O", admin}});
        Novak().Commit();
    };
    const auto contacts = [&] {
        const std::vector<Row> rows =
            Novak().Select("SELECT PRIJMENI FROM P_TEL_MOJE_OSOBY_R(NULL, 1, NULL, NULL, NULL, 'SYSDBA')");
        Novak().Commit();
        return rows.size();
    };
    EXPECT_EQ(contacts(), 0u);
    EXPECT_EQ(numbers(), 0);
    EXPECT_EQ(kis::test::ErrorOf(storeContact).ExceptionName(), "E_SYS$NO_RIGHT");
    Novak().Rollback();

    Sysdba().Execute(
        "INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
        "SELECT ID_REFERENCE, 'NOVAK', -1 FROM SYS$RESOURCES WHERE NAME_KEY = 'MODULES.TELEFONY'");
    Sysdba().Commit();
    EXPECT_EQ(numbers(), 1);
    EXPECT_EQ(contacts(), 1u);
    storeContact();
    EXPECT_EQ(contacts(), 2u);
    EXPECT_EQ(Sysdba()
                  .Select("SELECT USER_NAME FROM GLO_OSOBY WHERE PRIJMENI = 'Cizí' AND VLASTNI = 1")
                  .at(0)["USER_NAME"]
                  .AsString(),
              QStringLiteral("SYSDBA"));
}
