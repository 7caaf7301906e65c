// An ordinary user over a Firebird server, with real logins and passwords and the role USERS granted
// as the administration grants it: the tries on another user's data, and the work he must do.
#include "FirebirdServer.h"
#include "GloSession.h"
#include "OrdinaryUserTries.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace kis;
using namespace kis::test;

namespace {

// The fixture looks for a file Settings.fdb before it adds this database, so the name here and
// that literal must change together.
const QString Settings = QStringLiteral("Settings");
// The company database of the tries alone. The other tests name their own, so data one of them
// stores cannot alter the counts or snapshots of another.
const QString Company = QStringLiteral("Firma");

// The password follows from the user's name, so CreateUser and the later logins agree without a
// table of passwords.
QString PasswordOf(const QString& user)
{
    return user.toLower() + QStringLiteral("-heslo");
}

// The tests need just the settings database in common. Company databases, users and grants are
// made in the tests themselves.
class OrdinaryUserTriesServerTest : public ::testing::Test
{
protected:
    // The settings database the cases share, on the server of this process.
    static void SetUpTestSuite()
    {
        FirebirdServer& server = FirebirdServer::Shared();
        // The server is shared by the whole process, so another suite may already have added the
        // settings database. It is added only when its file is missing.
        if (!QFileInfo::exists(QDir(server.DataDir()).filePath(QStringLiteral("Settings.fdb"))))
            server.AddDatabase(fb::DatabaseKind::Settings, Settings);
    }
};

} // namespace

// Sets up both users, stores the owner's data, then runs the whole table of tries as SVOBODA
// between two snapshots of that data. The grants must come first, because the data is partly
// written through logins of these users.
TEST_F(OrdinaryUserTriesServerTest, EveryTryOnAnotherUsersDataIsRefusedAndChangesNothing)
{
    FirebirdServer& server = FirebirdServer::Shared();
    server.AddDatabase(fb::DatabaseKind::Base, Company);
    // A login belongs to the server and is created once, while a Firebird role belongs to one
    // database. The grant is therefore repeated in the settings and in the company database.
    for (const QString& user : {QStringLiteral("NOVAK"), QStringLiteral("SVOBODA")}) {
        server.CreateUser(user, PasswordOf(user));
        for (const QString& database : {Settings, Company})
            server.Execute(database, {QStringLiteral("GRANT USERS TO %1").arg(user)});
    }
    // The server's form of TConnect. The kind picks the database; SYSDBA takes the server's
    // default parameters, without a role, and other users log in with their derived password and
    // the role asked for.
    const TConnect connect = [&](fb::DatabaseKind kind, const QString& user, const QString& role) {
        const QString& database = kind == fb::DatabaseKind::Settings ? Settings : Company;
        return user == QLatin1String("SYSDBA") ? server.Params(database)
                                               : server.Params(database, user, PasswordOf(user), role);
    };

    const TOwnersData data = PrepareOwnersData(connect);
    // Taken after the data is stored and before the first try, so that the comparison at the end
    // measures the tries alone.
    const QString before = OwnersDataSnapshot(connect, data);
    // A try names the kind of database it works on, so SVOBODA holds one open session for each of
    // the two kinds and the loop picks between them.
    DbSession svobodaSettings(
        connect(fb::DatabaseKind::Settings, QStringLiteral("SVOBODA"), QStringLiteral("USERS")));
    DbSession svoboda(connect(fb::DatabaseKind::Base, QStringLiteral("SVOBODA"), QStringLiteral("USERS")));
    const std::vector<TTry> tries = OrdinaryUserTries();
    // EXPECT rather than ASSERT lets the remaining tries run after a failed one. The index in the
    // message finds the try in the table even where several share the same Row text.
    for (std::size_t i = 0; i < tries.size(); ++i) {
        const TTry& attempt = tries[i];
        DbSession& session = attempt.Kind == fb::DatabaseKind::Settings ? svobodaSettings : svoboda;
        EXPECT_EQ(Outcome(attempt, session, data).toStdString(), attempt.Expected.toStdString())
            << attempt.Row.toStdString() << ", try " << i;
    }
    // The right exception name does not prove that nothing was written, so the state of the data
    // is compared too.
    EXPECT_EQ(OwnersDataSnapshot(connect, data), before);
}

// The work the procedures let a user do over the server, the same for an ordinary user and for an
// administrator who is not SYSDBA: a record's state moves and is confirmed, a firm is approved
// with the approval bit and refused without it.
TEST_F(OrdinaryUserTriesServerTest, StatesConfirmationAndApprovalWorkForUsersAndAdministrators)
{
    FirebirdServer& server = FirebirdServer::Shared();
    const QString company = QStringLiteral("Prace");
    server.AddDatabase(fb::DatabaseKind::Base, company);
    DbSession sysdba(server.Params(company));
    const int unit = NextKey(sysdba, QStringLiteral("G_GLO_UTVARY"));
    Call(sysdba, QStringLiteral("P_GLO_UTVARY_I"), UnitInputs(unit, QStringLiteral("VYR")));
    // The confirmation further down is called for GLO_UTVARY, so that table's state options get
    // SUP_CONFIRMED before any user works with the unit.
    sysdba.Execute(
        QStringLiteral("UPDATE SYS$STATES_OPTIONS SET SUP_CONFIRMED = 1 WHERE TABLE_NAME = 'GLO_UTVARY'"));
    const int firm = NextKey(sysdba, QStringLiteral("G_GLO_FIRMY"));
    // In the select list ":ID" is the new firm's key and the plain ID is the key of the firm type.
    // FIRST 1 takes whichever type comes first; with no type in the table no firm would be
    // inserted, and no error raised.
    sysdba.Execute(
        QStringLiteral("INSERT INTO GLO_FIRMY (ID, ID_TYPU_FIRMY, NAZEV, ICO, AKTIVNI) SELECT FIRST 1 "
                       ":ID, ID, 'Schvalovana', '12345679', 1 FROM GLO_TYPY_FIREM"),
        {{QStringLiteral("ID"), firm}});
    // The procedure that moves states takes reference identities, whereas the confirmation takes a
    // table name and the unit's own ID. Both are needed for the same unit.
    const Variant reference = sysdba
                                  .Select(QStringLiteral("SELECT ID_REFERENCE FROM GLO_UTVARY WHERE ID = :U"),
                                          {{QStringLiteral("U"), unit}})
                                  .at(0)[QStringLiteral("ID_REFERENCE")];
    // The users work over connections of their own and can see the unit and the firm only once
    // they are committed.
    sysdba.Commit();

    // Roles is pasted into the GRANT statement as it stands, so it may hold a list: the second
    // user is granted both roles by one statement.
    const struct
    {
        const char* User;
        const char* Roles;
        bool Administrator;
    } users[] = {{"PRACANT", "USERS", false}, {"SPRAVCE", "USERS, ADMINISTRATORS", true}};
    // Both users work on the same unit. The loops over {2, 0} and {1, 0} therefore end by putting
    // it back to state 0 and unconfirmed, so the second user starts where the first did.
    for (const auto& who : users) {
        const QString user = QLatin1String(who.User);
        // Adds the user's name to failure messages, since the same expectations run for both.
        SCOPED_TRACE(who.User);
        server.CreateUser(user, PasswordOf(user));
        for (const QString& database : {Settings, company})
            server.Execute(database, {QStringLiteral("GRANT %1 TO %2").arg(QLatin1String(who.Roles), user)});
        // Gives the login a person in the company database. One arg fills both places, because
        // QString replaces all occurrences of the same marker.
        server.Execute(
            company,
            {QStringLiteral("INSERT INTO GLO_OSOBY (PRIJMENI, USER_NAME) VALUES ('%1', '%1')").arg(user)});
        // An ordinary user approves once the administrator gives him approval on the module.
        if (!who.Administrator)
            server.Execute(
                company,
                {QStringLiteral("EXECUTE PROCEDURE P_SYS$REFERENCES_RIGHTS_I((SELECT ID_REFERENCE FROM "
                                "SYS$RESOURCES WHERE NAME_KEY = 'MODULES.GLOBALNI'), '%1', '0', '%2', NULL)")
                     .arg(qint64(1) << 17)
                     .arg(user)});
        // Opened after the grants, since a role must be granted before a login can take it. The
        // administrator logs in under USERS too, so his greater rights have to come from the
        // second role he is a member of, not from the role of the session.
        DbSession session(server.Params(company, user, PasswordOf(user), QStringLiteral("USERS")));

        for (const int state : {2, 0}) {
            // The records are passed as text in brackets, so a reference 57 becomes "(57)". The
            // answer is a row with the number of records moved and an exception name, which the
            // expectation prints if the count is not 1.
            const Row moved =
                session
                    .Select(QStringLiteral("SELECT * FROM P_SYS$STATES_UPDATE_RECORDS(:S, :L, NULL, NULL)"),
                            {{QStringLiteral("S"), state},
                             {QStringLiteral("L"), QStringLiteral("(%1)").arg(reference.AsInt())}})
                    .at(0);
            session.Commit();
            EXPECT_EQ(moved[QStringLiteral("REC_UPDATED")].AsInt(), 1)
                << moved[QStringLiteral("EXCEPTION_NAME")].AsString().toStdString();
        }
        // Sets the confirmation and takes it back. The value is read through the unit's read
        // procedure after the commit, so the check covers what was stored and not just that the
        // call passed.
        for (const int confirmed : {1, 0}) {
            Call(session, QStringLiteral("P_SYS$STATES_SET_CONFIRMED"),
                 {{QStringLiteral("T"), QStringLiteral("GLO_UTVARY")},
                  {QStringLiteral("I"), unit},
                  {QStringLiteral("S"), confirmed}});
            session.Commit();
            EXPECT_EQ(session
                          .Select(QStringLiteral("SELECT SCHVALENO FROM P_GLO_UTVARY_R(:U, NULL)"),
                                  {{QStringLiteral("U"), unit}})
                          .at(0)[QStringLiteral("SCHVALENO")]
                          .AsInt(),
                      confirmed);
        }

        const Variant null = Variant::Null();
        // Only F carries a value, so the call concerns the firm. The commit stands inside the
        // lambda: a refusal throws before it and leaves the transaction open for the rollback at
        // the end of the loop.
        const auto approve = [&] {
            Call(session, QStringLiteral("P_GLO_SUBJEKTY_SCHVALENO_SET"),
                 {{QStringLiteral("O"), null}, {QStringLiteral("F"), firm}, {QStringLiteral("S"), null}});
            session.Commit();
        };
        // This first approval must pass for both users: the ordinary one has just been given bit
        // 17 (131072) on the module, the other is an administrator. An exception here would fail
        // the test.
        approve();
        // Without the approval bit on the contacts the database refuses an ordinary user; an
        // administrator holds every right.
        server.Execute(company,
                       {QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, "
                                       "ALLOW_RIGHTS) SELECT ID_REFERENCE, '%1', %2 FROM SYS$RESOURCES "
                                       "WHERE NAME_KEY = 'MODULES.GLOBALNI.GLOBALNI.KONTAKTY'")
                            .arg(user)
                            .arg(~(qint64(1) << 17))});
        // The row just written allows ~(1 << 17), which is -131073: all bits except the approval
        // bit. The same call that passed a moment ago must now be refused to the ordinary user and
        // still pass for the administrator.
        if (who.Administrator)
            approve();
        else
            EXPECT_EQ(ErrorOf(approve).ExceptionName(), QStringLiteral("E_SYS$NO_RIGHT"));
        // Ends the transaction the refused call left open. After the administrator's second
        // approval there is nothing left to undo.
        session.Rollback();
    }
}

// The legitimate road of every agenda over the server: an ordinary worker writes and reads his own
// work record, monthly form with its cells, timed activity, trip and machine entry, and sees them in
// his balance; an administrator who is not SYSDBA reads them and approves the work record, which
// the worker, who may not approve, then cannot change, and the administrator can.
TEST_F(OrdinaryUserTriesServerTest, AWorkerKeepsHisOwnAgendasAndAnAdministratorApprovesHisWork)
{
    FirebirdServer& server = FirebirdServer::Shared();
    const QString company = QStringLiteral("Agendy");
    server.AddDatabase(fb::DatabaseKind::Base, company);
    // The day lies inside the period 2025 and inside the March form created below, so the records
    // built on it belong together.
    const QDate day(2025, 3, 3);
    // These keys are filled in by the SYSDBA block and used by both users' sessions after that
    // block's session is gone.
    int worker = 0;
    int unit = 0;
    int vehicle = 0;
    int machine = 0;
    Variant period;
    for (const auto& [user, roles] :
         {std::pair{QStringLiteral("DELNIK"), QStringLiteral("USERS")},
          std::pair{QStringLiteral("VEDOUCI"), QStringLiteral("USERS, ADMINISTRATORS")}}) {
        server.CreateUser(user, PasswordOf(user));
        for (const QString& database : {Settings, company})
            server.Execute(database, {QStringLiteral("GRANT %1 TO %2").arg(roles, user)});
    }
    {
        DbSession sysdba(server.Params(company));
        // PRACOVNIK is set for the worker and left out for the administrator. The returned key
        // stands for the worker in his records: as the one who worked, drove and operated the
        // machine.
        worker =
            sysdba
                .Execute("INSERT INTO GLO_OSOBY_VSECHNY (PRIJMENI, USER_NAME, PRACOVNIK) VALUES ('Dělník', "
                         "'DELNIK', 1) RETURNING ID")["ID"]
                .AsInt();
        sysdba.Execute("INSERT INTO GLO_OSOBY_VSECHNY (PRIJMENI, USER_NAME) VALUES ('Vedoucí', 'VEDOUCI')");
        period = sysdba.Execute("INSERT INTO SYS$PERIODS (NAME, DATE_FROM, DATE_TO) VALUES ('2025', :F, :T) "
                                "RETURNING ID",
                                {{"F", QDate(2025, 1, 1)}, {"T", QDate(2025, 12, 31)}})["ID"];
        unit = NextKey(sysdba, QStringLiteral("G_GLO_UTVARY"));
        Call(sysdba, QStringLiteral("P_GLO_UTVARY_I"), UnitInputs(unit, QStringLiteral("VYR")));
        // The fuel is whichever row VVO_PHM gives first. FIRST 1 also keeps the insert to one row,
        // which the single returned ID relies on.
        vehicle =
            sysdba
                .Execute(
                    "INSERT INTO VVO_VOZIDLA (SPZ, NAZEV, ID_PHM, ID_DRUHU_VOZIDLA, DATUM_PORIZENI, "
                    "STAV_TACH_PORIZENI, ABS, EURO_2, EURO_3, EURO_4, EURO_5) SELECT FIRST 1 '1A2 3456', "
                    "'Dodávka', ID, 1, DATE '2025-01-01', 0, 0, 0, 0, 0, 0 FROM VVO_PHM RETURNING ID")["ID"]
                .AsInt();
        machine =
            sysdba.Execute("INSERT INTO VST_STROJE (KOD, NAZEV) VALUES ('B1', 'Bagr') RETURNING ID")["ID"]
                .AsInt();
        // Grants the worker all bits on work reports except bit 17, the approval bit. He can write
        // his records but not approve them.
        sysdba.Execute("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) SELECT "
                       "ID_REFERENCE, 'DELNIK', :A FROM SYS$RESOURCES WHERE NAME_KEY = "
                       "'MODULES.WORKREPORTS.WORKREPORTS.WORKREPORTS'",
                       {{"A", ~(qint64(1) << 17)}});
        sysdba.Commit();
    }

    DbSession delnik(server.Params(company, QStringLiteral("DELNIK"), PasswordOf(QStringLiteral("DELNIK")),
                                   QStringLiteral("USERS")));
    const int record = NextKey(delnik, QStringLiteral("G_VPR_WORKREPORTS"));
    // Hours are stored as a fraction of a day: 8 hours are 8.0 / 24, about 0.333. The decimal
    // point matters, since 8 / 24 in whole numbers would give 0.
    CallNamed(delnik, QStringLiteral("P_VPR_WORKREPORTS_I"),
              {{"AID", record},
               {"AID_PRACOVNIKA", worker},
               {"ADATUM", day},
               {"APOCET_HODIN", 8.0 / 24},
               {"AID_UTVARU", unit}});
    const int form = NextKey(delnik, QStringLiteral("G_VPR_VYKAZ_M_P"));
    // The form must exist before its cells, which refer to it by AID_VYKAZU. It spans the whole
    // month, 1 to 31 March.
    CallNamed(delnik, QStringLiteral("P_VPR_VYKAZ_M_P_I"),
              {{"AID", form},
               {"ADATUM", day},
               {"ADATUM_OD", QDate(2025, 3, 1)},
               {"ADATUM_DO", QDate(2025, 3, 31)},
               {"AID_OBDOBI", period},
               {"AID_PRACOVNIKA", worker}});
    // Fills one cell, AD04, with 7.5 hours as they stand, not divided by 24 as in the work record.
    // This cell accounts for the second work record counted below.
    CallNamed(delnik, QStringLiteral("P_VPR_WORKREPORTS_DET_M_I"),
              {{"AID_VYKAZU", form}, {"AID_PRACOVNIKA", worker}, {"AID_UTVARU", unit}, {"AD04", 7.5}});
    CallNamed(delnik, QStringLiteral("P_VPR_STOPKY_I"),
              {{"AID", NextKey(delnik, QStringLiteral("G_VPR_STOPKY"))},
               {"ADATUM_CINNOSTI", day},
               {"APOPIS", "Porada"},
               {"AID_PRACOVNIKA", worker},
               {"ASTATUS", 0}});
    CallNamed(delnik, QStringLiteral("P_VVO_CESTY_INSERT"),
              {{"AID", NextKey(delnik, QStringLiteral("G_VVO_CESTY"))},
               {"AID_VOZIDLA", vehicle},
               {"AID_RIDICE", worker},
               {"ADATUM", day},
               {"ASOUKROMA", 0},
               {"APRIVES", 0},
               {"AID_UTVARU", unit},
               {"APOC_STAV_TACHOMETRU", 100},
               {"AKON_STAV_TACHOMETRU", 160}});
    CallNamed(delnik, QStringLiteral("P_VST_VYKAZ_STROJU_I"),
              {{"AID", NextKey(delnik, QStringLiteral("G_VST_VYKAZ_STROJU"))},
               {"AID_STROJE", machine},
               {"ADATUM", day},
               {"ASCHVALENO", 0},
               {"AU_PRACE", 6},
               {"AID_UTVARU", unit},
               {"AID_OBSLUHY", worker}});
    // Makes all of the worker's records visible to the administrator's session opened later.
    delnik.Commit();

    const auto count = [](DbSession& session, const QString& sql) {
        return static_cast<int>(session.Select(sql).size());
    };
    // Two rows although P_VPR_WORKREPORTS_I was called once: the record itself and the one coming
    // from the filled cell of the monthly form.
    EXPECT_EQ(count(delnik, "SELECT ID FROM P_VPR_WORKREPORTS_R_EXT(NULL, NULL, NULL, NULL, -1, NULL)"), 2);
    // 7.5 has an exact binary form, so a plain comparison of doubles is enough here.
    EXPECT_EQ(delnik.Select(QStringLiteral("SELECT D04 FROM P_VPR_WORKREPORTS_DET_M_R(%1)").arg(form))
                  .at(0)["D04"]
                  .AsDouble(),
              7.5);
    EXPECT_EQ(count(delnik, QStringLiteral("SELECT ID FROM P_VPR_STOPKY_R(NULL, NULL, %1)").arg(worker)), 1);
    EXPECT_EQ(count(delnik, "SELECT ID FROM P_VVO_CESTY_READ(NULL, NULL, NULL, NULL, NULL, NULL)"), 1);
    EXPECT_EQ(count(delnik, "SELECT ID FROM P_VST_VYKAZ_STROJU_R_EXT(NULL, NULL, NULL, NULL, NULL, NULL)"),
              1);
    // His balance: both work records, the trip and the machine entry.
    EXPECT_EQ(count(delnik, "SELECT ID FROM P_BIL_BILANCE_READ(NULL, NULL)"), 4);

    DbSession vedouci(server.Params(company, QStringLiteral("VEDOUCI"), PasswordOf(QStringLiteral("VEDOUCI")),
                                    QStringLiteral("USERS")));
    EXPECT_EQ(count(vedouci, "SELECT ID FROM P_VPR_WORKREPORTS_R_EXT(NULL, NULL, NULL, NULL, NULL, NULL)"),
              2);
    // The same four rows as in the worker's own balance: 2 work records + 1 trip + 1 machine
    // entry. The timed activity is not among them.
    EXPECT_EQ(count(vedouci, "SELECT ID FROM P_BIL_BILANCE_READ(NULL, NULL)"), 4);
    // The administrator approves the record that the worker entered directly, not the one from the
    // monthly form.
    Call(vedouci, QStringLiteral("P_SYS$STATES_SET_CONFIRMED"),
         {{"T", "VPR_WORKREPORTS"}, {"I", record}, {"S", 1}});
    vedouci.Commit();
    // Read in the worker's session, which was opened before the approval. It must show him what
    // another user has committed since, or his later refusal would have no visible cause.
    EXPECT_EQ(
        delnik
            .Select(QStringLiteral("SELECT SCHVALENO FROM P_VPR_WORKREPORTS_R(%1, NULL, NULL, NULL, NULL)")
                        .arg(record))
            .at(0)["SCHVALENO"]
            .AsInt(),
        1);

    // Sends the full set of inputs again with the hours as the only difference. As hours is a
    // double, the division by 24 keeps its fraction. The commit is reached only if the update is
    // not refused.
    const auto retype = [&](DbSession& session, double hours) {
        CallNamed(session, QStringLiteral("P_VPR_WORKREPORTS_U"),
                  {{"AID", record},
                   {"AID_PRACOVNIKA", worker},
                   {"ADATUM", day},
                   {"APOCET_HODIN", hours / 24},
                   {"AID_UTVARU", unit}});
        session.Commit();
    };
    // Shows that the approval locks the record against its own author. The name of the exception
    // tells this lock from a plain lack of rights.
    EXPECT_EQ(ErrorOf([&] { retype(delnik, 5); }).ExceptionName(), QStringLiteral("E_SYS$RECORD_APPROVED"));
    // Ends the worker's failed transaction before the administrator changes the same record and
    // the worker reads it again.
    delnik.Rollback();
    retype(vedouci, 6);
    // The stored fraction is turned back into hours: 6 / 24 = 0.25 and 0.25 * 24 = 6. A result of
    // 5 would mean that the refused change got through, 8 that the administrator's did not.
    EXPECT_DOUBLE_EQ(
        delnik.Select(
                  QStringLiteral("SELECT POCET_HODIN FROM P_VPR_WORKREPORTS_R(%1, NULL, NULL, NULL, NULL)")
                      .arg(record))
                .at(0)["POCET_HODIN"]
                .AsDouble() *
            24,
        6);
}

// The legitimate twins of the telephony tries over the server: an ordinary worker reads his own calls
// and those of the subject he pays for in the overview, the statement editor and the billable calls,
// and nobody else's; without the rights of the states he founds his payment in state 0 only; an
// administrator who is not SYSDBA corrects the price of anyone's call.
TEST_F(OrdinaryUserTriesServerTest, AWorkerReadsHisOwnCallsAndThoseHePaysForAndAnAdministratorCorrectsAny)
{
    FirebirdServer& server = FirebirdServer::Shared();
    const QString company = QStringLiteral("Hovory");
    server.AddDatabase(fb::DatabaseKind::Base, company);
    for (const auto& [user, roles] :
         {std::pair{QStringLiteral("HANA"), QStringLiteral("USERS")},
          std::pair{QStringLiteral("UCETNI"), QStringLiteral("USERS, ADMINISTRATORS")}}) {
        server.CreateUser(user, PasswordOf(user));
        for (const QString& database : {Settings, company})
            server.Execute(database, {QStringLiteral("GRANT %1 TO %2").arg(roles, user)});
    }
    const Variant null = Variant::Null();
    int statement = 0;
    int payer = 0;
    std::map<QString, int> calls; // by the caller's surname
    {
        DbSession sysdba(server.Params(company));
        // Stores a person and answers the key of his subject. The subject is not inserted here:
        // the lookup expects the database to have made it along with the person, and at(0) fails
        // if there is none. A null user gives a person without a login.
        const auto subject = [&](const QString& surname, const Variant& user) {
            const Variant person = sysdba.Execute(
                "INSERT INTO GLO_OSOBY_VSECHNY (PRIJMENI, USER_NAME) VALUES (:P, :U) RETURNING ID",
                {{"P", surname}, {"U", user}})["ID"];
            return sysdba.Select("SELECT ID FROM GLO_SUBJEKTY WHERE ID_OSOBY = :O", {{"O", person}})
                .at(0)["ID"];
        };
        const Variant hana = subject(QStringLiteral("Hana"), QStringLiteral("HANA"));
        const Variant son = subject(QStringLiteral("Syn"), null);
        // The returned subject is not needed; the call is made so that the login UCETNI has a
        // person.
        subject(QStringLiteral("Účetní"), QStringLiteral("UCETNI"));
        const Variant operatorId = sysdba.Execute(
            "INSERT INTO TEL_OPERATORI (OPERATOR_NAME) VALUES ('Operátor') RETURNING ID")["ID"];
        statement = Call(sysdba, QStringLiteral("P_TEL_DATOVE_VYUCTOVANI_INS_IMP"),
                         {{"C", 1}, {"O", operatorId}, {"P", null}, {"D", QDate(2025, 3, 31)}})["ID"]
                        .AsInt();
        // Tells the calls apart: Hana's is at 10:01, the son's at 10:02, the stranger's at 10:03,
        // and the calling number ends in the same digit. A braced list is evaluated from left to
        // right, so the time raises the counter before the number uses it.
        int minute = 0;
        for (const auto& [surname, caller] :
             {std::pair{QStringLiteral("Hana"), hana}, std::pair{QStringLiteral("Syn"), son},
              std::pair{QStringLiteral("Cizí"), subject(QStringLiteral("Cizí"), null)}})
            calls[surname] =
                sysdba
                    .Execute("INSERT INTO TEL_HOVORY (ID_VYUCTOVANI, ID_TYPU_HOVORU, DATUM_CAS, DELKA, CENA, "
                             "VOLANO_Z_CISLA, VOLANO_NA_CISLO, ID_VOLAJICIHO_SUBJEKTU) VALUES (:V, 3, :D, 2, "
                             "36.25, "
                             ":Z, '+420777000000', :S) RETURNING ID",
                             {{"V", statement},
                              {"D", QDateTime(QDate(2025, 3, 5), QTime(10, ++minute))},
                              {"Z", QStringLiteral("+42060300000%1").arg(minute)},
                              {"S", caller}})["ID"]
                    .AsInt();
        // Hana pays for her son; she writes payments, but moves none of them on.
        payer =
            sysdba
                .Execute("INSERT INTO TEL_PLATCI (ID_SUBJEKTA) VALUES (:S) RETURNING ID", {{"S", hana}})["ID"]
                .AsInt();
        // The son's billing parameters are what a payer is tied to. The next insert joins them to
        // Hana's payer from 1 January 2025, before the calls of 5 March, which is why his call
        // counts among those she may read.
        const Variant billing = sysdba.Execute(
            "INSERT INTO TEL_PARAM_VYUCT_HOVORU (ID_SUBJEKTA) VALUES (:S) RETURNING ID", {{"S", son}})["ID"];
        sysdba.Execute(
            "INSERT INTO TEL_PLATCI_OSOBY (ID_PLATCE, ID_PARAM_VYUCT_HOVORU, DATUM_OD) VALUES (:P, :B, :F)",
            {{"P", payer}, {"B", billing}, {"F", QDate(2025, 1, 1)}});
        // A subselect in brackets, not a value, so it can be joined into the text of both
        // statements below.
        const QString payments = QStringLiteral("(SELECT ID_REFERENCE FROM SYS$RESOURCES "
                                                "WHERE NAME_KEY = 'MODULES.TELEFONY.TELEFONY.PLATBY')");
        // The rights the role USERS has on payments are removed first, so that Hana's own row
        // alone decides what she may do there.
        sysdba.Execute("DELETE FROM SYS$REFERENCES_RIGHTS WHERE ROLE_NAME = 'USERS' AND ID_REFERENCE = " +
                       payments);
        // 3 is binary 11, the two lowest bits. The approval bit 17 and the bits between are left
        // out.
        sysdba.Execute("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) VALUES (" +
                       payments + ", 'HANA', 3)");
        sysdba.Commit();
    }

    DbSession hana(server.Params(company, QStringLiteral("HANA"), PasswordOf(QStringLiteral("HANA")),
                                 QStringLiteral("USERS")));
    // Collects the keys into a set, so the order of rows does not matter, and commits to let the
    // next read start in a new transaction.
    const auto read = [&](const QString& sql, const Params& params = {}) {
        std::set<int> ids;
        for (const Row& row : hana.Select(sql, params))
            ids.insert(row["ID"].AsInt());
        hana.Commit();
        return ids;
    };
    // Comparing whole sets checks both sides at once: a missing call of the son and an extra call
    // of the stranger would each fail.
    const std::set<int> hers{calls[QStringLiteral("Hana")], calls[QStringLiteral("Syn")]};
    EXPECT_EQ(read("SELECT ID FROM P_TEL_PREHLED_HOVORU(NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL)"),
              hers);
    EXPECT_EQ(read("SELECT ID FROM P_TEL_HOVORY_READ(:V)", {{"V", statement}}), hers);
    EXPECT_EQ(read("SELECT ID FROM V_TEL_HOVORY_NESPAR WHERE ID_VYUCTOVANI = :V", {{"V", statement}}), hers);

    // Founds a payment in the given state. It takes a new key on each call, so the second attempt
    // does not depend on what became of the first one's key.
    const auto found = [&](int state, int approved) {
        CallNamed(hana, QStringLiteral("P_TEL_PLATBY_INSERT"),
                  {{"AID", NextKey(hana, QStringLiteral("G_TEL_PLATBY"))},
                   {"ASTAV_ZAZNAMU", state},
                   {"ASCHVALENO", approved},
                   {"AID_PLATCE", payer},
                   {"ADATUM_OD", QDate(2025, 3, 1)},
                   {"ADATUM_DO", QDate(2025, 3, 31)}});
        hana.Commit();
    };
    // State 6 with approval already set would skip the steps Hana has no right to, so the insert
    // itself must be refused.
    EXPECT_EQ(ErrorOf([&] { found(6, 1); }).ExceptionName(), QStringLiteral("E_SYS$NO_RIGHT"));
    hana.Rollback();
    found(0, 0);
    // Exactly one payment shows that the one in state 0 was stored and that the refused one left
    // nothing behind.
    EXPECT_EQ(
        hana.Select("SELECT STAV_ZAZNAMU, SCHVALENO FROM P_TEL_PLATBY_READ(NULL, NULL, NULL, NULL, NULL)")
            .size(),
        1u);

    DbSession ucetni(server.Params(company, QStringLiteral("UCETNI"), PasswordOf(QStringLiteral("UCETNI")),
                                   QStringLiteral("USERS")));
    const int stranger = calls[QStringLiteral("Cizí")];
    // The update takes the whole row, so the values of the third call are repeated: 10:03 and the
    // number ending in 3. Of the values given at its insert only the price changes, from 36.25 to
    // 12.5.
    Call(ucetni, QStringLiteral("P_TEL_HOVORY_UPDATE"),
         {{"AID", stranger},
          {"AID_VYUCTOVANI", statement},
          {"AID_TYPU_HOVORU", 3},
          {"ADATUM_CAS", QDateTime(QDate(2025, 3, 5), QTime(10, 3))},
          {"ADELKA", 2},
          {"ACIL", null},
          {"ACENA", 12.5},
          {"AVYUCTOVANA_CENA", null},
          {"AVOLANO_Z_CISLA", "+420603000003"},
          {"AVOLANO_NA_CISLO", "+420777000000"}});
    ucetni.Commit();
    // Uses the same read procedure that hid this call from Hana, so it also shows that an
    // administrator can read a stranger's call.
    EXPECT_EQ(ucetni
                  .Select("SELECT CENA FROM P_TEL_HOVORY_READ(:V) WHERE ID = :C",
                          {{"V", statement}, {"C", stranger}})
                  .at(0)["CENA"]
                  .AsDouble(),
              12.5);
}
