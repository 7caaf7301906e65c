// An ordinary user against another user's data: every try the database must refuse, run on
// embedded databases (the engine checks grants, roles and the procedures' own checks for the user
// name it is given). The same table runs over a server with real logins.
#include "OrdinaryUserTries.h"

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::test;

TEST(OrdinaryUserTriesTest, EveryTryOnAnotherUsersDataIsRefusedAndChangesNothing)
{
    TestDatabase settings(fb::DatabaseKind::Settings);
    TestDatabase base(fb::DatabaseKind::Base);
    for (const TestDatabase* db : {&settings, &base})
        for (const char* user : {"NOVAK", "SVOBODA"})
            GrantRoles(*db, QLatin1String(user), {QStringLiteral("USERS")});
    const TConnect connect = [&](fb::DatabaseKind kind, const QString& user, const QString& role) {
        return (kind == fb::DatabaseKind::Settings ? settings : base).Params(user, role);
    };

    const TOwnersData data = PrepareOwnersData(connect);
    const QString before = OwnersDataSnapshot(connect, data);
    DbSession svobodaSettings(
        connect(fb::DatabaseKind::Settings, QStringLiteral("SVOBODA"), QStringLiteral("USERS")));
    DbSession svoboda(connect(fb::DatabaseKind::Base, QStringLiteral("SVOBODA"), QStringLiteral("USERS")));
    const std::vector<TTry> tries = OrdinaryUserTries();
    for (std::size_t i = 0; i < tries.size(); ++i) {
        const TTry& attempt = tries[i];
        DbSession& session = attempt.Kind == fb::DatabaseKind::Settings ? svobodaSettings : svoboda;
        EXPECT_EQ(Outcome(attempt, session, data), attempt.Expected)
            << attempt.Row.toStdString() << ", try " << i;
    }
    EXPECT_EQ(OwnersDataSnapshot(connect, data), before);
}
