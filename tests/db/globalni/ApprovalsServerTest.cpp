// Approval as a firm sets it up on its server: the administrator denies the employee approval on the
// work reports in the rights window and gives the manager approval, closing and acting for others
// on the modules (on the payments' tag, which holds grants of its own). The employee, of the role
// USERS like every employee, then neither approves nor closes his own records, nor changes or
// deletes one the manager approved; the manager does all of it. One row per agenda with approvals.
#include "FirebirdServer.h"
#include "GloSession.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace kis;
using namespace kis::test;

namespace {

const QString Settings = QStringLiteral("Settings");
const QString Company = QStringLiteral("Schvaleni");
const QString Employee = QStringLiteral("ZAMESTNANEC");
const QString Manager = QStringLiteral("SCHVALOVATEL");
const Variant null = Variant::Null();
// Lies within the period 2025 and within the March range of the forms set up below.
const QDate Day(2025, 3, 3);

// The shift is done in 64 bits, since bit 32 does not fit into a 32-bit int. Bit(16) is 65536 and
// Bit(32) is 4294967296.
constexpr qint64 Bit(int index)
{
    return qint64(1) << index;
}
constexpr qint64 Closing = Bit(16);
constexpr qint64 Approval = Bit(17);
constexpr qint64 ForOthers = Bit(32);

// Derived from the name alone, so that creating the user and logging in arrive at the same
// password without sharing it.
QString PasswordOf(const QString& user)
{
    return user.toLower() + QStringLiteral("-heslo");
}

// What a call came to: "done", or the name of the exception that refused it.
QString Outcome(DbSession& session, const std::function<void()>& call)
{
    try {
        call();
        // Inside the try, so a refusal that comes only at the commit counts as well.
        session.Commit();
        return QStringLiteral("done");
    } catch (const fb::Error& e) {
        // The session is used again for the next step, which must not continue in the refused
        // transaction.
        session.Rollback();
        // Errors of the server itself carry no exception name; their text then shows in the failed
        // comparison.
        return e.ExceptionName().isEmpty() ? QString::fromStdString(e.what()) : e.ExceptionName();
    }
}

// A record as its editor saves it again, all its values as stored but the changed ones.
void SaveAgain(DbSession& session, DbSession& sysdba, const QString& table, const QString& procedure, int id,
               const Params& changes)
{
    // The administrator reads the record, so what is sent does not depend on what the tested user
    // may see. A missing record makes at(0) throw, and Outcome does not catch that.
    const Row stored =
        sysdba.Select(QStringLiteral("SELECT * FROM %1 WHERE ID = :I").arg(table), {{"I", id}}).at(0);
    // Ends the reading transaction, so that the next read starts afresh and sees what other
    // sessions have committed since.
    sysdba.Commit();
    // An input is named after its column with an A in front, so POZNAMKA is sent as APOZNAMKA.
    // Since the stored approval goes along too, saving an approved record again does not ask to
    // take its approval away.
    Params inputs;
    for (auto column = stored.cbegin(); column != stored.cend(); ++column)
        inputs.emplace_back(QLatin1Char('A') + column.key(), column.value());
    // A change replaces the value of an input that is already there. A name that matches no column
    // of the table is passed over without an error, so a mistyped one would leave the record as it
    // was.
    for (const auto& [name, value] : changes)
        for (auto& input : inputs)
            if (input.first == name)
                input.second = value;
    CallNamed(session, procedure, inputs);
}

// One agenda: its table, the procedures its editor saves and deletes with, a new record of
// the employee's (or the firm's) stored by the administrator, and a change of it. Its records are
// approved and closed in the lists' state change, or, where the lists have none, in the editor.
struct Agenda
{
    QString Kind;
    QString Table;
    QString Update;
    QString Delete;
    // Called twice for each agenda, so it has to be able to make two records that do not collide.
    std::function<int(DbSession& sysdba)> NewRecord;
    // Keyed by the inputs of the update procedure, not by the columns.
    Params Change;
    // Decides how the test approves and closes: true saves the whole record with the new state,
    // false calls the procedures of the state change.
    bool InEditor = false;
};

// Prepares a server with a settings and a company database and the two users. The sessions are
// opened by the test itself, one for each login.
class ApprovalsServerTest : public ::testing::Test
{
protected:
    // Runs once before the suite's first test. The server is shared by the whole process, so what
    // is created here outlives the suite.
    static void SetUpTestSuite()
    {
        FirebirdServer& server = FirebirdServer::Shared();
        // The process's other suites may have made the settings database already.
        if (!QFile::exists(QDir(server.DataDir()).filePath(QStringLiteral("Settings.fdb"))))
            server.AddDatabase(fb::DatabaseKind::Settings, Settings);
        server.AddDatabase(fb::DatabaseKind::Base, Company);
        for (const QString& user : {Employee, Manager}) {
            server.CreateUser(user, PasswordOf(user));
            // A role belongs to one database, so it is granted in both.
            for (const QString& database : {Settings, Company})
                server.Execute(database, {QStringLiteral("GRANT USERS TO %1").arg(user)});
        }
    }

    // The administrator logs in with the server's default parameters; others log in with their
    // derived password and under the role USERS, since the rights under test are those a user has
    // in that role.
    DbSession Login(const QString& user)
    {
        FirebirdServer& server = FirebirdServer::Shared();
        return user == QLatin1String("SYSDBA")
                   ? DbSession(server.Params(Company))
                   : DbSession(server.Params(Company, user, PasswordOf(user), QStringLiteral("USERS")));
    }
};

} // namespace

TEST_F(ApprovalsServerTest, OnlyWhoMayApproveApprovesClosesAndChangesApprovedRecordsOfEveryAgenda)
{
    DbSession sysdba = Login(QStringLiteral("SYSDBA"));
    // USER_NAME ties the person to a login, which is how a record of this worker can be told to be
    // the employee's own.
    const auto person = [&](const QString& surname, const QString& user) {
        return sysdba
            .Execute("INSERT INTO GLO_OSOBY_VSECHNY (PRIJMENI, USER_NAME, PRACOVNIK, KMENOVY) "
                     "VALUES (:P, :U, 1, 1) RETURNING ID",
                     {{"P", surname}, {"U", user}})["ID"]
            .AsInt();
    };
    const int worker = person(QStringLiteral("Zaměstnanec"), Employee);
    // The manager needs a person as well, though the test has no use for the ID.
    person(QStringLiteral("Vedoucí"), Manager);
    // Covers the whole of 2025, so all the records' dates fall into it.
    const int period =
        sysdba
            .Execute("INSERT INTO SYS$PERIODS (NAME, DATE_FROM, DATE_TO) "
                     "VALUES ('2025', DATE '2025-01-01', DATE '2025-12-31') RETURNING ID")["ID"]
            .AsInt();
    const int unit = NextKey(sysdba, QStringLiteral("G_GLO_UTVARY"));
    Call(sysdba, QStringLiteral("P_GLO_UTVARY_I"), UnitInputs(unit, QStringLiteral("VYR")));
    // Every agenda's records take approvals.
    sysdba.Execute("UPDATE SYS$STATES_OPTIONS SET SUP_CONFIRMED = 1, SUP_CLOSED = 1");
    // Takes the first fuel the database has, whichever it is. The odometer starts at 0, below all
    // the readings of the trips.
    const int vehicle =
        sysdba
            .Execute("INSERT INTO VVO_VOZIDLA (SPZ, NAZEV, ID_PHM, ID_DRUHU_VOZIDLA, "
                     "DATUM_PORIZENI, STAV_TACH_PORIZENI, ABS, EURO_2, EURO_3, EURO_4, EURO_5) "
                     "SELECT FIRST 1 '1A2 3456', 'Dodávka', ID, 1, DATE '2025-01-01', 0, 0, 0, "
                     "0, 0, 0 FROM VVO_PHM RETURNING ID")["ID"]
            .AsInt();
    const int machine =
        sysdba.Execute("INSERT INTO VST_STROJE (KOD, NAZEV) VALUES ('B1', 'Bagr') RETURNING ID")["ID"]
            .AsInt();
    // The payer is built on the subject that belongs to the worker. No subject is inserted here,
    // so it has to exist once the person does.
    const int payer =
        sysdba
            .Execute("INSERT INTO TEL_PLATCI (ID_SUBJEKTA) SELECT ID FROM GLO_SUBJEKTY WHERE ID_OSOBY = :O "
                     "RETURNING ID",
                     {{"O", worker}})["ID"]
            .AsInt();
    const int delivery =
        sysdba.Execute("INSERT INTO OBV_ZPUSOBY_DODANI (NAZEV) VALUES ('Pošta') RETURNING ID")["ID"].AsInt();
    const int customer = sysdba
                             .Execute("INSERT INTO OBV_UZIVATELE (JMENO_UZIVATELE, PRIJMENI) "
                                      "VALUES ('zakaznik', 'Zákazník') RETURNING ID")["ID"]
                             .AsInt();
    // The data must be committed before the employee and the manager work with them in their own
    // sessions.
    sysdba.Commit();

    // The administrator in the rights window: Oprávnění > Moduly.
    GrantAsTheRightsWindow(sysdba, QStringLiteral("modules.workreports"), Employee, 0, Approval);
    // The three bits are joined into one value, 65536 + 131072 + 4294967296 = 4295163904. The
    // value before last is what is granted and the last what is denied, so the manager is denied
    // nothing here.
    for (const char* module : {"workreports", "vehiclelog", "machinelog", "globalni", "tradelinks"})
        GrantAsTheRightsWindow(sysdba, QStringLiteral("modules.") + QLatin1String(module), Manager,
                               Closing | Approval | ForOthers, 0);
    // A grant of its own on the tag, with bit 2 in place of bit 32.
    GrantAsTheRightsWindow(sysdba, QStringLiteral("modules.telefony.telefony.PLATBY"), Manager,
                           Closing | Approval | Bit(2), 0);

    // Draws the key itself and puts it before the other inputs, so the caller gets the ID without
    // having to look the new record up.
    const auto created = [](DbSession& session, const QString& procedure, const QString& generator,
                            const Params& inputs) {
        const int id = NextKey(session, generator);
        Params all{{"AID", id}};
        all.insert(all.end(), inputs.begin(), inputs.end());
        CallNamed(session, procedure, all);
        return id;
    };
    // Shared by the continuous and the monthly form.
    const Params form{{"AID_OBDOBI", period},
                      {"ADATUM", Day},
                      {"ADATUM_OD", QDate(2025, 3, 1)},
                      {"ADATUM_DO", QDate(2025, 3, 31)},
                      {"AID_PRACOVNIKA", worker}};
    // The functions keep references to the local variables above, so the list must not outlive
    // this test. Each entry goes through the same steps below; what differs is in its data.
    const std::vector<Agenda> agendas{
        {"work record",
         "VPR_WORKREPORTS",
         "P_VPR_WORKREPORTS_U",
         "P_VPR_WORKREPORTS_D",
         [&](DbSession& s) {
             return created(s, "P_VPR_WORKREPORTS_I", "G_VPR_WORKREPORTS",
                            {{"AID_PRACOVNIKA", worker},
                             {"ADATUM", Day},
                             {"APOCET_HODIN", 8.0 / 24},
                             {"AID_UTVARU", unit},
                             {"APOPIS", "Práce"}});
         },
         {{"APOCET_HODIN", 9.0 / 24}}},
        {"continuous form",
         "VPR_VYKAZ_D_P",
         "P_VPR_VYKAZ_D_P_U",
         "P_VPR_VYKAZ_D_P_D",
         [&](DbSession& s) { return created(s, "P_VPR_VYKAZ_D_P_I", "G_VPR_VYKAZ_D_P", form); },
         {{"APOZNAMKA", "Jinak"}}},
        {"monthly form",
         "VPR_VYKAZ_M_P",
         "P_VPR_VYKAZ_M_P_U",
         "P_VPR_VYKAZ_M_P_D",
         [&](DbSession& s) { return created(s, "P_VPR_VYKAZ_M_P_I", "G_VPR_VYKAZ_M_P", form); },
         {{"APOZNAMKA", "Jinak"}}},
        {"bonus",
         "VPR_PREMIE_PRACOVNIK",
         "P_VPR_PREMIE_PRACOVNIK_U",
         "P_VPR_PREMIE_PRACOVNIK_D",
         [&](DbSession& s) {
             return created(s, "P_VPR_PREMIE_PRACOVNIK_I", "G_VPR_PREMIE_PRACOVNIK",
                            {{"ADATUM", Day}, {"AID_PRACOVNIKA", worker}, {"APREMIE", 5000}});
         },
         {{"APREMIE", 50000}}},
        {"trip",
         "VVO_CESTY",
         "P_VVO_CESTY_UPDATE",
         "P_VVO_CESTY_DELETE",
         [&](DbSession& s) {
             // Each trip moves on by 200 and is 100 long: the first has 1200..1300 and the second
             // 1400..1500, so the two never overlap.
             static int odometer = 1000;
             odometer += 200;
             return created(s, "P_VVO_CESTY_INSERT", "G_VVO_CESTY",
                            {{"AID_VOZIDLA", vehicle},
                             {"AID_RIDICE", worker},
                             {"ADATUM", Day},
                             {"ASOUKROMA", 0},
                             {"APRIVES", 0},
                             {"AKAM", "Brno"},
                             {"APOC_STAV_TACHOMETRU", odometer},
                             {"AKON_STAV_TACHOMETRU", odometer + 100}});
         },
         {{"AKAM", "Jinam"}},
         true},
        {"machine entry",
         "VST_VYKAZ_STROJU",
         "P_VST_VYKAZ_STROJU_U",
         "P_VST_VYKAZ_STROJU_D",
         [&](DbSession& s) {
             return created(
                 s, "P_VST_VYKAZ_STROJU_I", "G_VST_VYKAZ_STROJU",
                 {{"AID_STROJE", machine}, {"ADATUM", Day}, {"AU_PRACE", 6}, {"AID_OBSLUHY", worker}});
         },
         {{"AU_PRACE", 0.5}},
         true},
        {"payment",
         "TEL_PLATBY",
         "P_TEL_PLATBY_UPDATE",
         "P_TEL_PLATBY_DELETE",
         [&](DbSession& s) {
             // The first payment covers January and the second February, so their periods stay
             // apart. Day 28 exists in every month. The change to 27 January fits the first
             // payment, which is the one the test changes.
             static int month = 0;
             ++month;
             return created(s, "P_TEL_PLATBY_INSERT", "G_TEL_PLATBY",
                            {{"AID_PLATCE", payer},
                             {"ADATUM_OD", QDate(2025, month, 1)},
                             {"ADATUM_DO", QDate(2025, month, 28)}});
         },
         {{"ADATUM_DO", QDate(2025, 1, 27)}}},
        {"order",
         "OBV_OBJEDNAVKY",
         "P_OBV_OBJEDNAVKY_UPDATE",
         "P_OBV_OBJEDNAVKY_DELETE",
         [&](DbSession& s) {
             return created(s, "P_OBV_OBJEDNAVKY_INSERT", "G_OBV_OBJEDNAVKY_ID",
                            {{"AID_UZIVATELE", customer},
                             {"ADATUM", Day},
                             {"AID_ZPUSOBU_DODANI", delivery},
                             {"AID_FORMY_UHRADY", 1},
                             {"AJMENO", "Objednávka"}});
         },
         {{"AJMENO", "Jiná"}},
         true},
        {"unit",
         "GLO_UTVARY",
         "P_GLO_UTVARY_U",
         "P_GLO_UTVARY_D",
         [&](DbSession& s) {
             // Gives the units the codes U1 and U2, so the second does not repeat the first.
             static int code = 0;
             const int id = NextKey(s, QStringLiteral("G_GLO_UTVARY"));
             Call(s, QStringLiteral("P_GLO_UTVARY_I"), UnitInputs(id, QStringLiteral("U%1").arg(++code)));
             return id;
         },
         {{"APOPIS", "Jinak"}}},
    };

    DbSession employee = Login(Employee);
    DbSession manager = Login(Manager);
    const QString done = QStringLiteral("done");
    for (const Agenda& agenda : agendas) {
        SCOPED_TRACE(agenda.Kind.toStdString());
        const int record = agenda.NewRecord(sysdba);
        // The first record goes through approval, change and closing. This one stays unapproved
        // and open until the manager deletes it at the end.
        const int other = agenda.NewRecord(sysdba);
        sysdba.Commit();
        // The state change takes a list of references and not of IDs, so an ID is turned into a
        // list of one, such as (15) for reference 15.
        const auto reference = [&](int id) {
            const QString list = QStringLiteral("(%1)").arg(
                Call(sysdba, "P_SYS$REFERENCES_GET_ID_REF", {{"I", id}, {"T", agenda.Table}})["ID_REFERENCE"]
                    .AsInt());
            sysdba.Commit();
            return list;
        };
        // Approves the way the agenda's user would: by saving the record with the approval set, or
        // by the call for a single record that the lists use.
        const auto approve = [&](DbSession& who, int id) {
            if (agenda.InEditor)
                return Outcome(who, [&] {
                    SaveAgain(who, sysdba, agenda.Table, agenda.Update, id, {{"ASCHVALENO", 1}});
                });
            return Outcome(who, [&] {
                Call(who, "P_SYS$STATES_SET_CONFIRMED", {{"T", agenda.Table}, {"I", id}, {"S", 1}});
            });
        };
        // Closing means state 6 in both ways. A save reports a refusal by throwing, while the
        // lists' procedure returns it in a row, so only the first goes through Outcome.
        const auto close = [&](DbSession& who, int id) {
            if (agenda.InEditor)
                return Outcome(who, [&] {
                    SaveAgain(who, sysdba, agenda.Table, agenda.Update, id, {{"ASTAV_ZAZNAMU", 6}});
                });
            const Row moved = who.Select("SELECT * FROM P_SYS$STATES_UPDATE_RECORDS(6, :L, NULL, NULL)",
                                         {{"L", reference(id)}})
                                  .at(0);
            who.Commit();
            // The list holds a single record, so one updated record means success; otherwise the
            // row names the exception that stopped it.
            return moved["REC_UPDATED"].AsInt() == 1 ? done : moved["EXCEPTION_NAME"].AsString();
        };
        const auto change = [&](DbSession& who, int id) {
            return Outcome(who,
                           [&] { SaveAgain(who, sysdba, agenda.Table, agenda.Update, id, agenda.Change); });
        };
        const auto remove = [&](DbSession& who, int id) {
            return Outcome(who, [&] { Call(who, agenda.Delete, {{"I", id}}); });
        };
        // The record is still unapproved here, so the refusal comes from the missing right and not
        // from its state.
        EXPECT_EQ(approve(employee, record), QStringLiteral("E_SYS$NO_RIGHT"));
        // The lists' state change names a missing right so; the editor's save by its exception.
        const QString closed = close(employee, record);
        // Both names are accepted because the two ways of closing word the same refusal
        // differently.
        EXPECT_TRUE(closed == QLatin1String("E_SYS$NO_RIGHT") || closed == QLatin1String("NO_PERMISSION"))
            << closed.toStdString();
        // Succeeds on the record the employee has just tried to approve and close, so those
        // attempts left nothing behind that would block it.
        EXPECT_EQ(approve(manager, record), done);
        // Gives an empty list for a deleted record instead of throwing, so the test can go on and
        // tell the difference.
        const auto stored = [&] {
            const std::vector<Row> rows = sysdba.Select(
                QStringLiteral("SELECT * FROM %1 WHERE ID = :I").arg(agenda.Table), {{"I", record}});
            sysdba.Commit();
            return rows;
        };
        // Taken after the approval and before the employee's attempts, to compare the whole record
        // with it afterwards.
        const std::vector<Row> approvedRecord = stored();
        // The name matters: the employee may change his records, and it is the approval that stops
        // him, not a missing right.
        EXPECT_EQ(change(employee, record), QStringLiteral("E_SYS$RECORD_APPROVED"));
        // Where the employee may not delete at all, that is said first.
        EXPECT_NE(remove(employee, record), done);
        // Compares every column, so a change that went through in part would show even though the
        // call was refused.
        EXPECT_EQ(stored(), approvedRecord);
        // If the record was deleted after all, the manager's steps have nothing to work on; the
        // failure is already noted and the next agenda still gets its turn.
        if (stored().empty())
            continue;

        // The change comes before the closing, so it is tried on a record that is approved but
        // still open.
        EXPECT_EQ(change(manager, record), done);
        EXPECT_EQ(close(manager, record), done);
        // Deletes the other record, since the first one is closed by now.
        EXPECT_EQ(remove(manager, other), done);
    }
}
