// An ordinary user against another user's data: every try the database must refuse, run on
// embedded databases (the engine checks grants, roles and the procedures' own checks for the user
// name it is given). The same table runs over a server with real logins.
#include "OrdinaryUserTries.h"

#include "GloSession.h"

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
        EXPECT_EQ(Outcome(attempt, session, data).toStdString(), attempt.Expected.toStdString())
            << attempt.Row.toStdString() << ", try " << i;
    }
    EXPECT_EQ(OwnersDataSnapshot(connect, data), before);
}

// A new company database withholds from its ordinary users the bits that let one of them change what
// others rely on: acting for others in the modules, deleting calls and payments, and the import from a
// PBX's database with its password. An administrator holds them all and grants one to a user.
TEST(OrdinaryUserTriesTest, ANewUserActsForNobodyUntilTheAdministrationGrantsIt)
{
    TestDatabase base(fb::DatabaseKind::Base);
    GrantRoles(base, QStringLiteral("NOVY"), {QStringLiteral("USERS")});
    GrantRoles(base, QStringLiteral("SPRAVCE"), {QStringLiteral("USERS"), QStringLiteral("ADMINISTRATORS")});
    const struct
    {
        const char* Node;
        int Bit;
    } withheld[] = {{"modules.workreports", 32},
                    {"modules.vehiclelog", 32},
                    {"modules.machinelog", 32},
                    {"modules.bilance", 32},
                    {"modules.telefony", 32},
                    {"modules.telefony.telefony.HOVORY_OD_OPERATORU", 2},
                    {"modules.telefony.telefony.HOVORY_Z_USTREDNY", 2},
                    {"modules.telefony.telefony.PLATBY", 2},
                    {"modules.telefony.telefony.IMPORT_Z_USTREDNY", 0}};
    const auto holds = [&](const QString& user, const char* node, int bit) {
        DbSession session(base, user);
        const qint64 rights =
            Call(session, QStringLiteral("P_SYS$TAG_RIGHTS"), {{"N", QString::fromLatin1(node)}})["RIGHTS"]
                .AsInt64();
        return (rights & (qint64(1) << bit)) != 0;
    };
    for (const auto& [node, bit] : withheld) {
        SCOPED_TRACE(node);
        EXPECT_FALSE(holds(QStringLiteral("NOVY"), node, bit));
        EXPECT_TRUE(holds(QStringLiteral("NOVY"), node, 1)) << "the other bits stay";
        EXPECT_TRUE(holds(QStringLiteral("SPRAVCE"), node, bit));
    }

    const Variant module =
        DbSession(base)
            .Select("SELECT ID_REFERENCE FROM SYS$RESOURCES WHERE NAME_KEY = 'MODULES.WORKREPORTS'")
            .at(0)["ID_REFERENCE"];
    DbSession spravce(base, QStringLiteral("SPRAVCE"));
    Call(spravce, QStringLiteral("P_SYS$REFERENCES_RIGHTS_I"),
         {{"R", module},
          {"A", QString::number(qint64(1) << 32)},
          {"D", Variant::Null()},
          {"U", "NOVY"},
          {"G", Variant::Null()}});
    spravce.Commit();
    EXPECT_TRUE(holds(QStringLiteral("NOVY"), "modules.workreports", 32));
    EXPECT_TRUE(holds(QStringLiteral("NOVY"), "modules.workreports", 1));
}
