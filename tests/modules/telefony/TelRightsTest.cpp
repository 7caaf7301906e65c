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
