// The rule of every object an ordinary user reaches, over a Firebird server with real logins: every
// procedure the role USERS may run and every table it may write, as the catalogues of the databases
// the project builds list them, and the roads a hostile user (EVE, a person of her firm only) took
// past them: an exchange on another company's port, a payment under a deny on its module, and who
// holds which rights on the units.
#include "FirebirdServer.h"
#include "GloSession.h"
#include "ObjectRules.h"

#include "TestEnvironment.h"

#include "fb/ScriptRunner.h"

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
const Variant null = Variant::Null();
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
    static void AddCompany(const QString& name, bool demoData)
    {
        FirebirdServer& server = FirebirdServer::Shared();
        server.AddDatabase(fb::DatabaseKind::Base, name);
        DbSession sysdba(server.Params(name));
        if (demoData) {
            QFile script(QDir(ProgramDir()).filePath(QStringLiteral("DemoData.sql")));
            ASSERT_TRUE(script.open(QIODevice::ReadOnly));
            fb::ScriptRunner(sysdba.Database()).Run(QString::fromUtf8(script.readAll()));
        }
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

// The nodes of the resource tree of a type: 1 modules, 9 security tags.
QStringList Nodes(DbSession& sysdba, int type)
{
    QStringList nodes;
    for (const Row& row :
         sysdba.Select(QStringLiteral("SELECT NAME FROM SYS$RESOURCES WHERE \"TYPE\" = :T"), {{"T", type}}))
        nodes << row["NAME"].AsString();
    sysdba.Commit();
    return nodes;
}

} // namespace

// Every procedure USERS may run and every table it may write, read from the catalogues of a company
// database with the demonstration data and of the settings database: the rule table names a rule
// for each, and EVE, who acts for nobody and is no administrator, writes nothing through an object
// whose rule does not let her, with neutral values and the keys of existing records (ObjectTries):
// neither under a deny on every module, nor holding no right on any tag.
TEST_F(ObjectRulesServerTest, EveryProcedureAndTableAUserReachesHasItsRuleAndKeepsIt)
{
    const QString company = QStringLiteral("Pravidla");
    AddCompany(company, true);
    DbSession sysdba = Login(company, QStringLiteral("SYSDBA"));
    DbSession settingsSysdba = Login(Settings, QStringLiteral("SYSDBA"));
    const std::vector<TObjectTry> companyTries = ObjectTries(sysdba);
    const std::vector<TObjectTry> settingsTries = ObjectTries(settingsSysdba);

    // The table names a rule, in its grammar, for every object and for no other.
    const TRuleTable rules = ReadRuleTable(QStringLiteral(KIS_RIGHTS_TABLE));
    QStringList unnamed;
    QSet<QString> objects;
    for (const auto* tries : {&companyTries, &settingsTries})
        for (const TObjectTry& attempt : *tries) {
            objects.insert(attempt.Object);
            if (rules.find(attempt.Object) == rules.end())
                unnamed << attempt.Object;
        }
    QStringList stale;
    QStringList malformed;
    for (const auto& [object, rule] : rules) {
        if (!objects.contains(object))
            stale << object;
        if (!IsRule(rule))
            malformed << object + QStringLiteral(": ") + rule;
    }
    EXPECT_EQ(unnamed, QStringList()) << "objects users reach that the rule table does not name";
    EXPECT_EQ(stale, QStringList()) << "rules of objects users do not reach";
    EXPECT_EQ(malformed, QStringList());

    DbSession eveSettings = Login(Settings, Eve);
    EXPECT_EQ(Breaches(eveSettings, settingsTries, rules), QStringList());

    // The administrator denies EVE every right on every module in the rights window: it reaches
    // every tag, also the ones with grants of their own.
    const QStringList modules = Nodes(sysdba, 1);
    for (const QString& module : modules)
        GrantAsTheRightsWindow(sysdba, module, Eve, 0, EveryBit);
    DbSession eve = Login(company, Eve);
    EXPECT_EQ(Breaches(eve, companyTries, rules), QStringList()) << "under a deny on every module";

    // Without the deny, EVE holds no right on any tag: each tag holds grants of its own, of someone
    // else's.
    sysdba.Execute(QStringLiteral("DELETE FROM SYS$REFERENCES_RIGHTS WHERE USER_NAME = :U"), {{"U", Eve}});
    sysdba.Execute(
        QStringLiteral("DELETE FROM SYS$REFERENCES_RIGHTS G WHERE EXISTS (SELECT 1 FROM SYS$RESOURCES "
                       "R WHERE R.ID_REFERENCE = G.ID_REFERENCE AND R.\"TYPE\" = 9)"));
    sysdba.Execute(QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
                                  "SELECT ID_REFERENCE, 'NIKDO', -1 FROM SYS$RESOURCES WHERE \"TYPE\" = 9"));
    sysdba.Commit();
    EXPECT_EQ(Breaches(eve, companyTries, rules), QStringList()) << "without a right on any tag";
}

// EVE configures an exchange in her firm on the port another firm's exchange uses on the same
// server, and the call-import service would store that firm's calls in hers: an exchange, its lines
// and branches and the subjects using them are written only by who acts for others in the
// telephony, as the calls are imported. The dispatcher, who does, and an administrator write them.
TEST_F(ObjectRulesServerTest, AnExchangeWithItsLinesAndBranchesIsWrittenOnlyByWhoActsForOthers)
{
    const QString firmA = QStringLiteral("FirmaA");
    const QString firmB = QStringLiteral("FirmaB");
    AddCompany(firmA, false);
    AddCompany(firmB, false);
    const QString exchangeOfB =
        QStringLiteral("INSERT INTO TEL_USTREDNY (ID_TYPU_USTREDNY, NAZEV, SERIAL_PORT) "
                       "SELECT MIN(ID), 'Ústředna B', 'pbxB' FROM TEL_TYPY_USTREDEN");
    FirebirdServer::Shared().Execute(firmB, {exchangeOfB});
    int exchange = 0;
    int type = 0;
    {
        DbSession sysdba = Login(firmA, QStringLiteral("SYSDBA"));
        sysdba.Execute(exchangeOfB);
        const Row row = sysdba.Select(QStringLiteral("SELECT ID, ID_TYPU_USTREDNY FROM TEL_USTREDNY")).at(0);
        exchange = row["ID"].AsInt();
        type = row["ID_TYPU_USTREDNY"].AsInt();
        sysdba.Execute(
            QStringLiteral("INSERT INTO TEL_USTREDNY_POBOCKY (ID_USTREDNY, POBOCKA) VALUES (:U, '21')"),
            {{"U", exchange}});
        sysdba.Commit();
    }
    // The writes of the exchange editor and its tabs, and the lock an editor takes first.
    const auto exchangeInputs = [&](const Variant& id) {
        return Params{{"AID", id},
                      {"AID_TYPU_USTREDNY", type},
                      {"ANAZEV", "Moje ústředna"},
                      {"APOPIS", null},
                      {"ATYP_KOMUNIKACE", 0},
                      {"AHOSTNAME", null},
                      {"AHOSTPORT", null},
                      {"ASERIAL_PORT", "pbxB"},
                      {"ABAUD_RATE", 9600},
                      {"ASTOP_BITS", "One"},
                      {"ADATA_BITS", 8},
                      {"APARITY_BITS", "None"},
                      {"AFLOW_CONTROL", "None"},
                      {"ADB_NAME", null},
                      {"ADB_USER_NAME", null},
                      {"ADB_PASSWORD", null},
                      {"APREFIX", null}};
    };
    const std::vector<std::pair<QString, std::function<void(DbSession&)>>> writes{
        {"new exchange on the other firm's port",
         [&](DbSession& s) { Call(s, QStringLiteral("P_TEL_USTREDNY_INSERT"), exchangeInputs(null)); }},
        {"its port changed",
         [&](DbSession& s) { Call(s, QStringLiteral("P_TEL_USTREDNY_UPDATE"), exchangeInputs(exchange)); }},
        {"new line",
         [&](DbSession& s) {
             const Row impulse =
                 s.Select(QStringLiteral("SELECT FIRST 1 ID FROM P_TEL_TYPY_TARIF_IMPULSU_READ(NULL)")).at(0);
             CallNamed(
                 s, QStringLiteral("P_TEL_USTREDNY_LINKY_INSERT"),
                 {{"AID_USTREDNY", exchange}, {"ALINKA", "1"}, {"AID_TYPU_TARIF_IMPULSU", impulse["ID"]}});
         }},
        {"new branch",
         [&](DbSession& s) {
             CallNamed(s, QStringLiteral("P_TEL_USTREDNY_POBOCKY_INSERT"),
                       {{"AID_USTREDNY", exchange}, {"APOBOCKA", "22"}});
         }},
        {"branch given to a subject",
         [&](DbSession& s) {
             const Row branch =
                 s.Select(QStringLiteral("SELECT FIRST 1 ID FROM P_TEL_USTREDNY_POBOCKY_READ(NULL)")).at(0);
             const Row subject = s.Select(QStringLiteral("SELECT FIRST 1 ID FROM GLO_SUBJEKTY")).at(0);
             CallNamed(s, QStringLiteral("P_TEL_USTREDNY_POBOCKY_SUB_INS"),
                       {{"AID_POBOCKY", branch["ID"]}, {"AID_SUBJEKTU", subject["ID"]}});
         }},
        {"exchange locked in its editor",
         [&](DbSession& s) {
             Call(s, QStringLiteral("P_SYS$RECORDS_LOCK"),
                  {{"T", "TEL_USTREDNY"}, {"L", QStringLiteral("(%1)").arg(exchange)}});
         }},
        {"exchange deleted",
         [&](DbSession& s) {
             Call(s, QStringLiteral("P_TEL_USTREDNY_DELETE"), {{"AID", exchange}});
         }},
    };
    const std::pair<QString, QString> users[] = {{Eve, QStringLiteral("E_SYS$NO_RIGHT")},
                                                 {Dispatcher, QStringLiteral("done")},
                                                 {Manager, QStringLiteral("done")}};
    for (const auto& [user, expected] : users) {
        DbSession session = Login(firmA, user);
        for (const auto& [write, call] : writes)
            EXPECT_EQ(Outcome(session, [&] { call(session); }), expected)
                << user.toStdString() << ": " << write.toStdString();
    }
}

// The administrator denies EVE every right on the telephony in the rights window; the payments'
// tag holds grants of its own, and the deny reaches it still: she stores no payment, until the
// administrator allows her the writing of payments on the tag itself.
TEST_F(ObjectRulesServerTest, ADenyOnAModuleReachesATagWithGrantsOfItsOwnUnlessTheTagAllowsTheUser)
{
    const QString company = QStringLiteral("Platby");
    AddCompany(company, false);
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

// Who is denied what on which unit is the administration's: the reads of the rights on units refuse
// EVE and give an administrator who is not SYSDBA what he administers.
TEST_F(ObjectRulesServerTest, WhoHoldsWhichRightsOnUnitsIsReadOnlyByAnAdministrator)
{
    const QString company = QStringLiteral("Utvary");
    AddCompany(company, false);
    DbSession sysdba = Login(company, QStringLiteral("SYSDBA"));
    const int unit = NextKey(sysdba, QStringLiteral("G_GLO_UTVARY"));
    Call(sysdba, QStringLiteral("P_GLO_UTVARY_I"), UnitInputs(unit, QStringLiteral("TAJ")));
    const QString reference = QStringLiteral("(%1)").arg(
        sysdba.Select(QStringLiteral("SELECT ID_REFERENCE FROM GLO_UTVARY WHERE ID = :U"), {{"U", unit}})
            .at(0)["ID_REFERENCE"]
            .AsInt());
    Call(sysdba, QStringLiteral("P_SYS$RIGHTS_SET"),
         {{"H", "('DISPECER')"}, {"R", reference}, {"A", 0}, {"AG", 0}, {"D", 1}, {"DG", 0}, {"I", 0}});
    sysdba.Commit();

    // Each read: what it names when it may be read.
    const std::vector<std::pair<QString, QString>> reads{
        {"P_SYS$USER_GROUP_NAME_SORTED",
         QStringLiteral("SELECT USER_NAME AS R FROM P_SYS$USER_GROUP_NAME_SORTED('%1', 2) WHERE USER_NAME = "
                        "'DISPECER'")
             .arg(reference)},
        {"P_SYS$GET_INHERIT",
         QStringLiteral("SELECT INHERIT AS R FROM P_SYS$GET_INHERIT('%1', 1)").arg(reference)},
        {"P_GLO_UTVARY_POLOZKY_RIGHTS_R",
         QStringLiteral("SELECT ID AS R FROM P_GLO_UTVARY_POLOZKY_RIGHTS_R('(''DISPECER'')')")},
        {"P_SYS$REFERENCES_RIGHTS_R",
         QStringLiteral(
             "SELECT USER_NAME AS R FROM P_SYS$REFERENCES_RIGHTS_R(%1) WHERE USER_NAME = 'DISPECER'")
             .arg(reference.mid(1, reference.size() - 2))},
    };
    DbSession eve = Login(company, Eve);
    DbSession manager = Login(company, Manager);
    for (const auto& [read, sql] : reads) {
        SCOPED_TRACE(read.toStdString());
        const auto rows = [&](DbSession& session) {
            return Outcome(session, [&] {
                if (session.Select(sql).empty())
                    throw fb::Error(QStringLiteral("nothing"));
            });
        };
        const QString refused = rows(eve);
        EXPECT_TRUE(refused == QLatin1String("E_SYS$NOT_ADMINISTRATOR") ||
                    refused == QLatin1String("nothing"))
            << refused.toStdString();
        EXPECT_EQ(rows(manager), QStringLiteral("done"));
    }
}
