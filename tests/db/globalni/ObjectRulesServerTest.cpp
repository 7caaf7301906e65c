// The rights of an ordinary user over a Firebird server with real logins, on the roads a hostile user
// (EVE, a person of her firm only) took past them: a payment under a deny on its module.
#include "FirebirdServer.h"
#include "GloSession.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::test;

namespace {

const QString Settings = QStringLiteral("Settings");
const QString Eve = QStringLiteral("EVE");             // an ordinary user, a person of her firm
const QString Dispatcher = QStringLiteral("DISPECER"); // acts for others in the telephony
const QString Manager = QStringLiteral("SPRAVKYNE");   // an administrator who is not SYSDBA
constexpr qint64 EveryBit = -1;

QString PasswordOf(const QString& user)
{
    return user.toLower() + QStringLiteral("-heslo");
}

// What a call came to, rolled back: "done", or the exception that refused it.
QString Outcome(DbSession& session, const std::function<void()>& call)
{
    try {
        call();
        session.Rollback();
        return QStringLiteral("done");
    } catch (const fb::Error& error) {
        session.Rollback();
        return error.ExceptionName().isEmpty() ? error.Text() : error.ExceptionName();
    }
}

class ObjectRulesServerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        FirebirdServer& server = FirebirdServer::Shared();
        if (!QFile::exists(QDir(server.DataDir()).filePath(QStringLiteral("Settings.fdb"))))
            server.AddDatabase(fb::DatabaseKind::Settings, Settings);
        for (const auto& [user, roles] :
             {std::pair{Eve, QStringLiteral("USERS")}, std::pair{Dispatcher, QStringLiteral("USERS")},
              std::pair{Manager, QStringLiteral("USERS, ADMINISTRATORS")}}) {
            server.CreateUser(user, PasswordOf(user));
            server.Execute(Settings, {QStringLiteral("GRANT %1 TO %2").arg(roles, user)});
        }
    }

    // A company database of the server whose persons are the users of this test; the dispatcher acts
    // for others in the telephony, as the rights window stores it.
    static void AddCompany(const QString& name)
    {
        FirebirdServer& server = FirebirdServer::Shared();
        server.AddDatabase(fb::DatabaseKind::Base, name);
        DbSession sysdba(server.Params(name));
        for (const QString& user : {Eve, Dispatcher, Manager})
            sysdba.Execute(
                QStringLiteral("INSERT INTO GLO_OSOBY_VSECHNY (PRIJMENI, USER_NAME) VALUES (:U, :U)"),
                {{"U", user}});
        sysdba.Commit();
        GrantAsTheRightsWindow(sysdba, QStringLiteral("modules.telefony"), Dispatcher, qint64(1) << 32, 0);
    }

    static DbSession Login(const QString& database, const QString& user)
    {
        FirebirdServer& server = FirebirdServer::Shared();
        return user == QLatin1String("SYSDBA")
                   ? DbSession(server.Params(database))
                   : DbSession(server.Params(database, user, PasswordOf(user), QStringLiteral("USERS")));
    }
};

} // namespace

// The administrator denies EVE every right on the telephony in the rights window; the payments'
// tag holds grants of its own, and the deny reaches it still: she stores no payment, until the
// administrator allows her the writing of payments on the tag itself.
TEST_F(ObjectRulesServerTest, ADenyOnAModuleReachesATagWithGrantsOfItsOwnUnlessTheTagAllowsTheUser)
{
    const QString company = QStringLiteral("Platby");
    AddCompany(company);
    DbSession sysdba = Login(company, QStringLiteral("SYSDBA"));
    const Variant payer =
        sysdba.Execute(QStringLiteral("INSERT INTO TEL_PLATCI (ID_SUBJEKTA) SELECT ID FROM "
                                      "GLO_SUBJEKTY WHERE ID_OSOBY = (SELECT ID FROM "
                                      "GLO_OSOBY_VSECHNY WHERE USER_NAME = 'EVE') RETURNING ID"))["ID"];
    sysdba.Commit();
    DbSession eve = Login(company, Eve);
    const auto pay = [&] {
        return Outcome(eve, [&] {
            CallNamed(
                eve, QStringLiteral("P_TEL_PLATBY_INSERT"),
                {{"AID_PLATCE", payer}, {"ADATUM_OD", QDate(2025, 3, 1)}, {"ADATUM_DO", QDate(2025, 3, 31)}});
        });
    };
    const auto windowShows = [&] {
        const std::vector<Row> rows = sysdba.Select(
            QStringLiteral("SELECT G.ALLOW_RIGHTS, G.DENY_RIGHTS, G.DENY_INHERITED_MASK "
                           "FROM SYS$RESOURCES R CROSS JOIN P_SYS$REFERENCES_RIGHTS_R(R.ID_REFERENCE) G "
                           "WHERE R.NAME_KEY = 'MODULES.TELEFONY.TELEFONY.PLATBY' AND G.USER_NAME = 'EVE'"));
        sysdba.Commit();
        return rows.empty()
                   ? std::vector<qint64>{}
                   : std::vector<qint64>{rows[0]["ALLOW_RIGHTS"].AsInt64(), rows[0]["DENY_RIGHTS"].AsInt64(),
                                         rows[0]["DENY_INHERITED_MASK"].AsInt64()};
    };
    EXPECT_EQ(pay(), QStringLiteral("done"));
    EXPECT_EQ(windowShows(), std::vector<qint64>{});

    GrantAsTheRightsWindow(sysdba, QStringLiteral("modules.telefony"), Eve, 0, EveryBit);
    EXPECT_EQ(pay(), QStringLiteral("E_SYS$NO_RIGHT"));
    // The rights window shows the deny on the tag as inherited.
    EXPECT_EQ(windowShows(), (std::vector<qint64>{0, 0, EveryBit}));

    constexpr qint64 Writing = qint64(1) << 1;
    GrantAsTheRightsWindow(sysdba, QStringLiteral("modules.telefony.telefony.PLATBY"), Eve, Writing, 0);
    EXPECT_EQ(pay(), QStringLiteral("done"));
    EXPECT_EQ(windowShows(), (std::vector<qint64>{Writing, 0, EveryBit & ~Writing}));
}
