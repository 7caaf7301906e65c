// Stored reports and their folders over a Firebird server with real logins: ALICE and BOB, ordinary
// users, and ADMIN1, an administrator who is not SYSDBA, each a person of the firm.
#include "FirebirdServer.h"
#include "GloSession.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

using namespace kis;
using namespace kis::test;

namespace {

const QString Settings = QStringLiteral("Settings");

QString PasswordOf(const QString& user)
{
    return user.toLower() + QStringLiteral("-sestavy");
}

class ReportsServerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        FirebirdServer& server = FirebirdServer::Shared();
        if (!QFileInfo::exists(QDir(server.DataDir()).filePath(QStringLiteral("Settings.fdb"))))
            server.AddDatabase(fb::DatabaseKind::Settings, Settings);
        for (const auto& [user, roles] : {std::pair{"ALICE", "USERS"}, std::pair{"BOB", "USERS"},
                                          std::pair{"ADMIN1", "USERS, ADMINISTRATORS"}}) {
            server.CreateUser(QLatin1String(user), PasswordOf(QLatin1String(user)));
            server.Execute(Settings,
                           {QStringLiteral("GRANT %1 TO %2").arg(QLatin1String(roles), QLatin1String(user))});
        }
    }

    // A company database of the case's own, named after it, the three users persons of it.
    void SetUp() override
    {
        FirebirdServer& server = FirebirdServer::Shared();
        company = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        server.AddDatabase(fb::DatabaseKind::Base, company);
        for (const char* user : {"ALICE", "BOB", "ADMIN1"})
            server.Execute(company,
                           {QStringLiteral("INSERT INTO GLO_OSOBY (PRIJMENI, USER_NAME) VALUES ('%1', '%1')")
                                .arg(QLatin1String(user))});
    }

    DbSession Login(const QString& user) const
    {
        return DbSession(
            FirebirdServer::Shared().Params(company, user, PasswordOf(user), QStringLiteral("USERS")));
    }

    QString company;
};

} // namespace

namespace {

int NewFolder(DbSession& session, const QString& name, const Variant& parent)
{
    return Call(session, QStringLiteral("P_SYS$REPORT_FOLDERS_INSERT"),
                {{"AID_ICON", -1}, {"ANAME", name}, {"ACAPTION", name}, {"AID_PARENT", parent}})["ID"]
        .AsInt();
}

void MoveFolder(DbSession& session, int id, const QString& name, const Variant& parent)
{
    Call(session, QStringLiteral("P_SYS$REPORT_FOLDERS_UPDATE"),
         {{"AID", id}, {"AID_ICON", -1}, {"ANAME", name}, {"ACAPTION", name}, {"AID_PARENT", parent}});
}

void DeleteFolder(DbSession& session, int id)
{
    Call(session, QStringLiteral("P_SYS$REPORT_FOLDERS_DELETE"), {{"AID", id}});
}

// The folders the user sees, as the program reads them at login: ID by name, in the order read.
std::vector<std::pair<QString, int>> FoldersSeen(DbSession& session)
{
    std::vector<std::pair<QString, int>> folders;
    for (const Row& row : Rows(session, QStringLiteral("P_SYS$REPORT_FOLDERS_READ"),
                               {{"AID", Variant::Null()}, {"AADMIN_MODE", 0}}))
        folders.emplace_back(row["NAME"].AsString(), row["ID"].AsInt());
    session.Commit();
    return folders;
}

// A grant as the rights window stores it, written by the administrator.
void Grant(DbSession& admin, const QString& table, int id, const QString& user, const QString& role,
           qint64 allow)
{
    const Variant reference = Call(admin, QStringLiteral("P_SYS$REFERENCES_GET_ID_REF"),
                                   {{"AID_RECORD", id}, {"ATABLE_NAME", table}})["ID_REFERENCE"];
    Call(admin, QStringLiteral("P_SYS$REFERENCES_RIGHTS_I"),
         {{"AID_REFERENCE", reference},
          {"AALLOW_RIGHTS", QString::number(allow)},
          {"ADENY_RIGHTS", QStringLiteral("0")},
          {"AUSER_NAME", user.isEmpty() ? Variant::Null() : Variant(user)},
          {"AROLE_NAME", role.isEmpty() ? Variant::Null() : Variant(role)}});
    admin.Commit();
}

// The queries text of a report with one query.
QByteArray Queries(const QString& name, const QString& sql)
{
    return (QStringLiteral("[REPORT_QUERIES]\r\n") + name + QLatin1Char('=') + sql + QStringLiteral("\r\n"))
        .toUtf8();
}

const QByteArray Firms = Queries(QStringLiteral("Firmy"), QStringLiteral("SELECT NAZEV FROM GLO_FIRMY"));

Params ReportInputs(const QString& name, const Variant& folder, const QByteArray& queries)
{
    return {{"ANAME", name},
            {"ACAPTION", name},
            {"AID_ICON", -1},
            {"AID_GROUP", -1},
            {"AID_FOLDER", folder},
            {"AFRAME_NAME", Variant::Null()},
            {"ASYSTEM_REPORT", 0},
            {"ACOPY_FROM", Variant::Null()},
            {"AREPORT", QByteArray("<report/>")},
            {"AREPORT_QUERIES", queries}};
}

int NewReport(DbSession& session, const QString& name, const Variant& folder,
              const QByteArray& queries = Firms)
{
    return Call(session, QStringLiteral("P_SYS$REPORT_INSERT"), ReportInputs(name, folder, queries))["ID"]
        .AsInt();
}

void ChangeReport(DbSession& session, int id, const QString& name, const Variant& folder,
                  const QByteArray& queries = Firms)
{
    Params inputs = ReportInputs(name, folder, queries);
    inputs.insert(inputs.begin(), {"AID", id});
    Call(session, QStringLiteral("P_SYS$REPORT_UPDATE"), inputs);
}

// The report as the user reads it to run it: its rights and its queries; none when he does not see it.
struct SeenReport
{
    QString Name;
    qint64 Rights = 0;
    QByteArray Queries;
};

std::optional<SeenReport> ReportSeen(DbSession& session, int id)
{
    std::optional<SeenReport> seen;
    for (const Row& row : session.Select(
             QStringLiteral("SELECT NAME, RIGHTS FROM P_SYS$REPORTS_READ(0) WHERE ID = :I"), {{"I", id}})) {
        seen = SeenReport{row["NAME"].AsString(), row["RIGHTS"].AsInt64(), {}};
        for (const Row& queries : Rows(session, QStringLiteral("P_SYS$REPORT_QUERIES_READ"), {{"AID", id}}))
            seen->Queries = queries["REPORT_QUERIES"].AsBytes();
    }
    session.Commit();
    return seen;
}

} // namespace

// An ordinary user nests the folders the administrator lets her keep down to the bound: the next
// level is refused, at once or by a move, and the tree at the bound is read and deleted whole.
TEST_F(ReportsServerTest, FoldersNestSixteenDeepAndATreeAtTheBoundIsReadAndDeleted)
{
    DbSession admin = Login(QStringLiteral("ADMIN1"));
    const int top = NewFolder(admin, QStringLiteral("Alice"), -1);
    admin.Commit();
    Grant(admin, QStringLiteral("SYS$REPORT_FOLDERS"), top, QStringLiteral("ALICE"), {}, 3);

    DbSession alice = Login(QStringLiteral("ALICE"));
    std::vector<int> chain{top}; // chain[d - 1] lies d levels deep
    for (int depth = 2; depth <= 16; ++depth)
        chain.push_back(NewFolder(alice, QStringLiteral("Uroven%1").arg(depth), chain.back()));
    alice.Commit();
    const fb::Error deeper = ErrorOf([&] { NewFolder(alice, QStringLiteral("Uroven17"), chain.back()); });
    EXPECT_EQ(deeper.ExceptionName(), QStringLiteral("E_SYS$REPORT_FOLDER_TOO_DEEP"));
    EXPECT_TRUE(deeper.ExceptionMessage().contains(QStringLiteral("Uroven17")));
    EXPECT_TRUE(deeper.ExceptionMessage().contains(QStringLiteral("16 úrovní")))
        << deeper.ExceptionMessage().toStdString();
    alice.Rollback();

    // A branch of two levels fits below level 14, not below level 15.
    const int branch = NewFolder(alice, QStringLiteral("Vetev"), top);
    NewFolder(alice, QStringLiteral("List"), branch);
    alice.Commit();
    EXPECT_EQ(ErrorOf([&] { MoveFolder(alice, branch, QStringLiteral("Vetev"), chain[14]); }).ExceptionName(),
              QStringLiteral("E_SYS$REPORT_FOLDER_TOO_DEEP"));
    alice.Rollback();
    MoveFolder(alice, branch, QStringLiteral("Vetev"), chain[13]);
    alice.Commit();

    const auto seen = FoldersSeen(alice);
    std::map<int, int> readAt; // folder ID -> position read
    for (std::size_t i = 0; i < seen.size(); ++i)
        readAt[seen[i].second] = static_cast<int>(i);
    for (const int id : chain)
        EXPECT_TRUE(readAt.count(id)) << id;
    for (std::size_t d = 1; d < chain.size(); ++d)
        EXPECT_LT(readAt[chain[d - 1]], readAt[chain[d]]) << "parents come before their children";
    EXPECT_LT(readAt[chain[13]], readAt[branch]);

    DeleteFolder(alice, chain[1]);
    alice.Commit();
    std::vector<std::pair<QString, int>> expected{{QStringLiteral("Alice"), top}};
    std::vector<std::pair<QString, int>> left;
    for (const auto& folder : FoldersSeen(alice))
        if (folder.first != QLatin1String("Globalni") && folder.first != QLatin1String("Registry") &&
            folder.first != QLatin1String("Telefony"))
            left.push_back(folder);
    EXPECT_EQ(left, expected) << "the chain went with its branch";
}

// A tree far deeper than the bound, made in the database by hand before the bound held, keeps
// neither the users' login (which reads the folders) nor the administrator's deletion from working.
TEST_F(ReportsServerTest, ATreeDeeperThanTheBoundMadeBeforeItIsReadAndAnAdministratorDeletesIt)
{
    FirebirdServer& server = FirebirdServer::Shared();
    {
        DbSession sysdba(server.Params(company));
        sysdba.SelectBlock(QStringLiteral(
            "EXECUTE BLOCK RETURNS (ID_TOP INTEGER) AS DECLARE PARENT INTEGER; DECLARE I INTEGER = 1; "
            "BEGIN INSERT INTO SYS$REPORT_FOLDERS (NAME, CAPTION) VALUES ('Hluboka', 'Hluboká') "
            "RETURNING ID INTO :PARENT; ID_TOP = PARENT; "
            "WHILE (I < 1100) DO BEGIN INSERT INTO SYS$REPORT_FOLDERS (NAME, ID_PARENT) VALUES ('H' || :I, "
            ":PARENT) RETURNING ID INTO :PARENT; I = I + 1; END SUSPEND; END"));
        sysdba.Commit();
    }
    const auto deep = [](const std::vector<std::pair<QString, int>>& folders) {
        return std::count_if(folders.begin(), folders.end(),
                             [](const auto& folder) { return folder.first.startsWith(u'H'); });
    };
    for (const QString& user : {QStringLiteral("ALICE"), QStringLiteral("ADMIN1")}) {
        DbSession session = Login(user);
        EXPECT_EQ(deep(FoldersSeen(session)), 1100) << user.toStdString();
    }

    DbSession admin = Login(QStringLiteral("ADMIN1"));
    const auto seen = FoldersSeen(admin);
    const auto top = std::find_if(seen.begin(), seen.end(), [](const auto& folder) {
        return folder.first == QLatin1String("Hluboka");
    });
    ASSERT_NE(top, seen.end());
    DeleteFolder(admin, top->second);
    admin.Commit();
    EXPECT_EQ(deep(FoldersSeen(admin)), 0);
    DbSession sysdba(server.Params(company));
    EXPECT_EQ(sysdba
                  .Select(QStringLiteral("SELECT COUNT(*) AS N FROM SYS$REFERENCES "
                                         "WHERE TABLE_NAME = 'SYS$REPORT_FOLDERS'"))
                  .at(0)["N"]
                  .AsInt(),
              3)
        << "the deleted folders' reference identities went with them";
}

// A report or folder is its author's and the administrators' to change, whoever may add to the
// folder it lies in; the other users run it, until the administrator grants more on it.
TEST_F(ReportsServerTest, AReportIsChangedByItsAuthorAndAdministratorsAndRunByTheOthers)
{
    DbSession admin = Login(QStringLiteral("ADMIN1"));
    // Every user adds his reports to the shared folder (a grant of the rights window).
    const int shared = NewFolder(admin, QStringLiteral("Spolecne"), -1);
    const int management = NewFolder(admin, QStringLiteral("Vedeni"), -1);
    const int overview = NewReport(admin, QStringLiteral("PrehledFirem"), management);
    admin.Commit();
    Grant(admin, QStringLiteral("SYS$REPORT_FOLDERS"), shared, {}, QStringLiteral("USERS"), 3);

    DbSession bob = Login(QStringLiteral("BOB"));
    const int bobs = NewReport(bob, QStringLiteral("Bobova"), shared);
    const int bobsFolder = NewFolder(bob, QStringLiteral("BobovaSlozka"), shared);
    bob.Commit();

    DbSession alice = Login(QStringLiteral("ALICE"));
    const QByteArray trojan =
        Queries(QStringLiteral("Firmy"), QStringLiteral("SELECT DB_PASSWORD FROM TEL_USTREDNY"));
    const struct
    {
        const char* What;
        std::function<void()> Try;
    } tries[] = {
        {"rewrite ADMIN1's query",
         [&] { ChangeReport(alice, overview, QStringLiteral("PrehledFirem"), management, trojan); }},
        {"rename ADMIN1's report",
         [&] { ChangeReport(alice, overview, QStringLiteral("Prejmenovana"), management); }},
        {"move ADMIN1's report",
         [&] { ChangeReport(alice, overview, QStringLiteral("PrehledFirem"), shared); }},
        {"delete ADMIN1's report",
         [&] {
             Call(alice, QStringLiteral("P_SYS$REPORT_DELETE"), {{"AID", overview}});
         }},
        {"rewrite BOB's query", [&] { ChangeReport(alice, bobs, QStringLiteral("Bobova"), shared, trojan); }},
        {"delete BOB's report",
         [&] {
             Call(alice, QStringLiteral("P_SYS$REPORT_DELETE"), {{"AID", bobs}});
         }},
        {"rename BOB's folder",
         [&] { MoveFolder(alice, bobsFolder, QStringLiteral("Prejmenovana"), shared); }},
        {"add to BOB's folder", [&] { NewReport(alice, QStringLiteral("Podvrzena"), bobsFolder, trojan); }},
        {"delete BOB's folder", [&] { DeleteFolder(alice, bobsFolder); }},
    };
    for (const auto& attempt : tries) {
        EXPECT_EQ(ErrorOf(attempt.Try).ExceptionName(), QStringLiteral("E_SYS$REPORTS_NO_RIGHT"))
            << attempt.What;
        alice.Rollback();
    }
    // Her own report in the shared folder is hers.
    const int hers = NewReport(alice, QStringLiteral("Alicina"), shared);
    ChangeReport(alice, hers, QStringLiteral("Alicina"), shared, trojan);
    alice.Commit();

    // The authors change their own; BOB runs ADMIN1's report as it stands, and may not change it.
    const QByteArray withNumbers =
        Queries(QStringLiteral("Firmy"), QStringLiteral("SELECT NAZEV, ICO FROM GLO_FIRMY"));
    ChangeReport(admin, overview, QStringLiteral("PrehledFirem"), management, withNumbers);
    admin.Commit();
    ChangeReport(bob, bobs, QStringLiteral("Bobova"), shared, withNumbers);
    bob.Commit();
    const std::optional<SeenReport> run = ReportSeen(bob, overview);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->Name, QStringLiteral("PrehledFirem"));
    EXPECT_EQ(run->Rights & 3, 1);
    EXPECT_EQ(run->Queries, withNumbers);
    EXPECT_EQ(ReportSeen(admin, bobs)->Queries, withNumbers) << "ALICE's tries changed nothing";

    // The administrator grants her more on BOB's report itself.
    Grant(admin, QStringLiteral("SYS$REPORTS"), bobs, QStringLiteral("ALICE"), {}, 3);
    ChangeReport(alice, bobs, QStringLiteral("Bobova"), shared, Firms);
    alice.Commit();
    EXPECT_EQ(ReportSeen(bob, bobs)->Queries, Firms);
}

// The database stores a report's queries only when each is one SELECT, whoever saves them and
// however: the administrator's direct call of the procedures is refused as the program's save is.
TEST_F(ReportsServerTest, AnAdministratorSavesNoReportWhoseQueryIsNoSingleSelect)
{
    DbSession admin = Login(QStringLiteral("ADMIN1"));
    const int folder = NewFolder(admin, QStringLiteral("Vedeni"), -1);
    const int report = NewReport(admin, QStringLiteral("Prehled"), folder);
    admin.Commit();
    const struct
    {
        const char* Sql;
        const char* Refused; // the query the refusal names; none when stored
    } cases[] = {
        {"EXECUTE BLOCK RETURNS (H VARCHAR(100)) AS BEGIN SELECT DB_PASSWORD FROM TEL_USTREDNY INTO :H; "
         "EXECUTE STATEMENT 'SELECT 1 FROM RDB$DATABASE' ON EXTERNAL '127.0.0.1:' || :H; SUSPEND; END",
         "Heslo"},
        {"/* jen čte */ execute block as begin end", "Heslo"},
        {"UPDATE GLO_FIRMY SET NAZEV = 'x'", "Heslo"},
        {"DELETE FROM GLO_FIRMY", "Heslo"},
        {"EXECUTE PROCEDURE P_SYS$REPORT_DELETE(1)", "Heslo"},
        {"SELECT 1 FROM RDB$DATABASE; DELETE FROM GLO_FIRMY", "Heslo"},
        {"SELECT 1 FROM RDB$DATABASE\rDruhy=DELETE FROM GLO_FIRMY", "Druhy"},
        {"", "Heslo"},
        {"with f as (select nazev from glo_firmy) select * from f", nullptr},
        {"/* úvod; */ SELECT ';' AS \"a;b\", 'it''s' FROM RDB$DATABASE -- konec;", nullptr},
    };
    for (const auto& c : cases) {
        // A good query and a comment line first: the query that is no SELECT is found wherever it stands.
        const QByteArray queries =
            ("[REPORT_QUERIES]\r\nFirmy=SELECT NAZEV FROM GLO_FIRMY\r\n; komentář\r\nHeslo=" +
             QString::fromUtf8(c.Sql) + "\r\n")
                .toUtf8();
        const auto saves = {
            std::function<void()>([&] { NewReport(admin, QStringLiteral("Nova"), folder, queries); }),
            std::function<void()>(
                [&] { ChangeReport(admin, report, QStringLiteral("Prehled"), folder, queries); })};
        for (const auto& save : saves) {
            if (!c.Refused) {
                save();
            } else {
                const fb::Error refused = ErrorOf(save);
                EXPECT_EQ(refused.ExceptionName(), QStringLiteral("E_SYS$REPORT_QUERY_NOT_SELECT")) << c.Sql;
                EXPECT_EQ(
                    refused.ExceptionMessage(),
                    QStringLiteral("Dotaz \"%1\" tiskové sestavy musí být jediný příkaz SELECT (nebo WITH "
                                   "… SELECT): sestava data jen čte.")
                        .arg(QLatin1String(c.Refused)));
            }
            admin.Rollback();
        }
    }
    EXPECT_EQ(ReportSeen(admin, report)->Queries, Firms);
}
