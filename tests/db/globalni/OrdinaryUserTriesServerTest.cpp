// The tries of an ordinary user on another user's data over a Firebird server: real logins with
// passwords, the role USERS granted as the administration grants it.
#include "FirebirdServer.h"
#include "OrdinaryUserTries.h"

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::test;

namespace {

const QString Settings = QStringLiteral("Settings");
const QString Company = QStringLiteral("Firma");

QString PasswordOf(const QString& user)
{
    return user.toLower() + QStringLiteral("-heslo");
}

} // namespace

TEST(OrdinaryUserTriesServerTest, EveryTryOnAnotherUsersDataIsRefusedAndChangesNothing)
{
    FirebirdServer& server = FirebirdServer::Shared();
    server.AddDatabase(fb::DatabaseKind::Settings, Settings);
    server.AddDatabase(fb::DatabaseKind::Base, Company);
    for (const QString& user : {QStringLiteral("NOVAK"), QStringLiteral("SVOBODA")}) {
        server.CreateUser(user, PasswordOf(user));
        for (const QString& database : {Settings, Company})
            server.Execute(database, {QStringLiteral("GRANT USERS TO %1").arg(user)});
    }
    const TConnect connect = [&](fb::DatabaseKind kind, const QString& user, const QString& role) {
        const QString& database = kind == fb::DatabaseKind::Settings ? Settings : Company;
        return user == QLatin1String("SYSDBA") ? server.Params(database)
                                               : server.Params(database, user, PasswordOf(user), role);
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
