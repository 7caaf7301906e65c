// What the company database enforces by itself on two users of the role USERS, as a server does.
// The embedded engine trusts the user name it is given but checks SQL grants, roles and the
// procedures' own checks for it just the same, so these run without a server.
#include "GloSession.h"

using namespace kis;
using namespace kis::test;

namespace {

constexpr std::int64_t ApprovalBit = std::int64_t(1) << 17;

class RegistersRightsTest : public GloTest
{
protected:
    void SetUp() override
    {
        GloTest::SetUp();
        GrantRoles(db, "SVOBODA", {"USERS"});
        GrantRoles(db, "SPRAVCE", {"USERS", "ADMINISTRATORS"});
    }

    // A grant as the rights administration stores it: to a user or a role, on a reference.
    void Grant(const Variant& reference, const QString& user, const QString& role, std::int64_t allow,
               std::int64_t deny = 0)
    {
        DbSession sysdba(db, "SYSDBA", {});
        sysdba.Execute("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ROLE_NAME, ALLOW_RIGHTS, "
                       "DENY_RIGHTS) VALUES (:R, :U, :G, :A, :D)",
                       {{"R", reference},
                        {"U", user.isEmpty() ? Variant::Null() : Variant(user)},
                        {"G", role.isEmpty() ? Variant::Null() : Variant(role)},
                        {"A", static_cast<qint64>(allow)},
                        {"D", static_cast<qint64>(deny)}});
        sysdba.Commit();
    }

    static int NextId(DbSession& session, const char* sequence) { return NextKey(session, sequence); }

    static QString Refusal(const std::function<void()>& call)
    {
        const fb::Error error = ErrorOf(call);
        return error.HasCode(fb::gds::NoPermission) ? QStringLiteral("no permission") : error.ExceptionName();
    }
};

} // namespace

TEST_F(RegistersRightsTest, UsersWriteOnlyWhatTheEditorsWriteAndNeverWhoALoginIs)
{
    DbSession sysdba(db, "SYSDBA", {});
    const int novakPerson = NewPerson(sysdba, "Novák", "Jan", {{"USER_NAME", "NOVAK"}});
    const int person = NewPerson(sysdba, "Dvořák", "Petr");
    const int firm = NewFirm(sysdba, "Alfa", 1);
    sysdba.Commit();

    DbSession svoboda(db, "SVOBODA");
    struct Case
    {
        QString Statement;
        QString Refused; // empty: allowed
    };
    for (const Case& c : std::vector<Case>{
             {"UPDATE GLO_OSOBY SET JMENO = 'Honza', PRACOVNIK = 1, VLASTNI = 0 WHERE ID = :Q", ""},
             // Another user's person is his and the administrators'.
             {"UPDATE GLO_OSOBY SET JMENO = 'Honza' WHERE ID = :P", "E_GLO_OSOBA_UZIVATELE"},
             {"UPDATE GLO_OSOBY SET USER_NAME = 'SVOBODA' WHERE ID = :P", "no permission"},
             {"UPDATE GLO_OSOBY SET VLASTNI = 1 WHERE ID = :P", "E_GLO_OSOBA_JEN_ADMINISTRATOR"},
             {"UPDATE GLO_OSOBY SET ID_REFERENCE = 1 WHERE ID = :P", "no permission"},
             {"UPDATE GLO_OSOBY_VSECHNY SET JMENO = 'Honza' WHERE ID = :P", "no permission"},
             {"INSERT INTO GLO_OSOBY (PRIJMENI, USER_NAME) VALUES ('Falešný', 'NOVAK')",
              "E_GLO_OSOBA_JEN_ADMINISTRATOR"},
             {"INSERT INTO GLO_OSOBY (PRIJMENI, VLASTNI, USER_NAME) VALUES ('Cizí', 1, 'NOVAK')",
              "E_GLO_OSOBA_JEN_ADMINISTRATOR"},
             {"UPDATE GLO_FIRMY SET NAZEV = 'Alfa a.s.', DIC = 'cz1', AKTIVNI = 0 WHERE ID = :F", ""},
             {"UPDATE GLO_FIRMY SET ID_SUBJEKTU = 1 WHERE ID = :F", "no permission"},
             {"UPDATE GLO_FIRMY SET ID_REFERENCE = 1 WHERE ID = :F", "no permission"}}) {
        Params params;
        if (c.Statement.contains(":P"))
            params = {{"P", novakPerson}};
        else if (c.Statement.contains(":Q"))
            params = {{"Q", person}};
        else if (c.Statement.contains(":F"))
            params = {{"F", firm}};
        if (c.Refused.isEmpty())
            EXPECT_NO_THROW(svoboda.Execute(c.Statement, params)) << c.Statement.toStdString();
        else
            EXPECT_EQ(Refusal([&] { svoboda.Execute(c.Statement, params); }), c.Refused)
                << c.Statement.toStdString();
        svoboda.Rollback();
    }
    // A private contact is stored as the user's own.
    svoboda.Execute("INSERT INTO GLO_OSOBY (PRIJMENI, VLASTNI) VALUES ('Kamarád', 1)");
    svoboda.Commit();
    EXPECT_EQ(svoboda.Select("SELECT USER_NAME FROM GLO_OSOBY WHERE PRIJMENI = 'Kamarád'")
                  .at(0)["USER_NAME"]
                  .AsString(),
              "SVOBODA");

    // Which user a person is, only an administrator says.
    DbSession spravce(db, "SPRAVCE");
    spravce.Execute("INSERT INTO GLO_OSOBY (PRIJMENI, USER_NAME) VALUES ('Svoboda', 'SVOBODA')");
    spravce.Commit();
    EXPECT_EQ(Call(svoboda, "P_GLO_OSOBY_CHECK", {{"AUSER_NAME", "SVOBODA"}})["ARESULT"].AsInt(), 1);
}

TEST_F(RegistersRightsTest, APrivateContactIsOutOfOtherUsersReach)
{
    DbSession novak(db, "NOVAK");
    const int contact =
        NewPerson(novak, "Soukromý", "Kontakt", {{"VLASTNI", 1}, {"E_MAIL1", "tajny@example.cz"}});
    novak.Commit();

    DbSession svoboda(db, "SVOBODA");
    const auto count = [&](DbSession& session, const QString& sql) {
        return session.Select(sql, {{"ID", contact}}).size();
    };
    for (const char* read :
         {"SELECT * FROM GLO_OSOBY WHERE ID = :ID", "SELECT * FROM V_GLO_OSOBY WHERE ID = :ID",
          "SELECT * FROM P_GLO_OSOBY_READ(:ID, NULL, NULL, NULL, NULL)",
          "SELECT * FROM P_GLO_OSOBY_READ_FULLNAME_ONLY(:ID)"}) {
        EXPECT_EQ(count(svoboda, read), 0u) << read;
        EXPECT_EQ(count(novak, read), 1u) << read;
    }
    EXPECT_EQ(Refusal([&] { count(svoboda, "SELECT * FROM GLO_OSOBY_VSECHNY WHERE ID = :ID"); }),
              "no permission");

    // Changing or deleting it reaches nothing.
    svoboda.Execute("UPDATE GLO_OSOBY SET PRIJMENI = 'Přepsaný' WHERE ID = :ID", {{"ID", contact}});
    Call(svoboda, "P_GLO_OSOBY_DELETE", {{"AID", contact}});
    svoboda.Commit();
    const Row kept = PersonRecord(novak, contact).at(0);
    EXPECT_EQ(kept["PRIJMENI"].AsString(), "Soukromý");
    EXPECT_EQ(kept["USER_NAME"].AsString(), "NOVAK");
}

TEST_F(RegistersRightsTest, ApprovalTakesTheApprovalRightOfTheRegister)
{
    DbSession sysdba(db, "SYSDBA", {});
    const int person = NewPerson(sysdba, "Dvořák");
    const int firm = NewFirm(sysdba, "Alfa", 1);
    const Variant persons =
        sysdba
            .Select(
                "SELECT ID_REFERENCE FROM SYS$RESOURCES WHERE NAME_KEY = 'MODULES.GLOBALNI.GLOBALNI.OSOBY'")
            .at(0)["ID_REFERENCE"];
    sysdba.Commit();
    // Every user works with the persons; only Novák approves them.
    Grant(persons, {}, "USERS", 7);
    Grant(persons, "NOVAK", {}, 7 | ApprovalBit);

    const auto approve = [&](DbSession& session, const char* procedure, const Variant& osoba,
                             const Variant& firma) {
        Call(session, procedure,
             {{"AID_OSOBY", osoba}, {"AID_FIRMY", firma}, {"AID_SUBJEKTU", Variant::Null()}});
        session.Commit();
    };
    DbSession svoboda(db, "SVOBODA");
    const fb::Error refused =
        ErrorOf([&] { approve(svoboda, "P_GLO_SUBJEKTY_SCHVALENO_SET", person, Variant::Null()); });
    EXPECT_EQ(refused.ExceptionName(), "E_SYS$NO_RIGHT");
    EXPECT_TRUE(refused.Text().contains("nemáte oprávnění: schválení subjektu"))
        << refused.Text().toStdString();
    svoboda.Rollback();
    // Naming the person by its subject, as the subjects list does, takes the persons' right just the
    // same; the procedure behind both is no user's to call.
    const Variant subject =
        svoboda.Select("SELECT ID FROM GLO_SUBJEKTY WHERE ID_OSOBY = :O", {{"O", person}}).at(0)["ID"];
    EXPECT_EQ(Refusal([&] {
                  Call(svoboda, "P_GLO_SUBJEKTY_SCHVALENO_SET",
                       {{"O", Variant::Null()}, {"F", Variant::Null()}, {"S", subject}});
              }),
              "E_SYS$NO_RIGHT");
    svoboda.Rollback();
    EXPECT_EQ(Refusal([&] {
                  Call(svoboda, "P_GLO_SUBJEKTY_SCHVALENO",
                       {{"O", person}, {"F", Variant::Null()}, {"S", Variant::Null()}, {"A", 1}});
              }),
              "no permission");
    svoboda.Rollback();
    DbSession novak(db, "NOVAK");
    approve(novak, "P_GLO_SUBJEKTY_SCHVALENO_SET", person, Variant::Null());
    EXPECT_EQ(Refusal([&] { approve(svoboda, "P_GLO_SUBJEKTY_SCHVALENO_UNSET", person, Variant::Null()); }),
              "E_SYS$NO_RIGHT");
    svoboda.Rollback();
    // The contacts register grants nobody anything of its own, so it takes the module's: nobody
    // approves there but who the administrator gives approval of the module.
    EXPECT_EQ(Refusal([&] { approve(svoboda, "P_GLO_SUBJEKTY_SCHVALENO_SET", Variant::Null(), firm); }),
              "E_SYS$NO_RIGHT");
    svoboda.Rollback();
    AllowOnModule(db, QStringLiteral("globalni"), QStringLiteral("SVOBODA"), ApprovingBit);
    approve(svoboda, "P_GLO_SUBJEKTY_SCHVALENO_SET", Variant::Null(), firm);

    // The program reads the same rights from the module's resources.
    const auto tagRights = [&](DbSession& session) {
        return Rows(session, "P_SYS$RESOURCES_READ",
                    {{"ANAME", "modules.globalni.globalni.OSOBY"}, {"AREAD_VALUES", 0}, {"AADMIN_MODE", 0}})
            .at(0)["RIGHTS"]
            .AsInt64();
    };
    EXPECT_EQ(tagRights(svoboda), 7);
    EXPECT_EQ(tagRights(novak), 7 | ApprovalBit);
}

TEST_F(RegistersRightsTest, UnitsAndTheirItemsAreWrittenOnlyWithTheUnitRights)
{
    DbSession spravce(db, "SPRAVCE");
    const int unit = NextId(spravce, "G_GLO_UTVARY");
    Call(spravce, "P_GLO_UTVARY_I", UnitInputs(unit, "VYR"));
    const int item = NextId(spravce, "G_GLO_POLOZKY_UTVARU");
    Call(spravce, "P_GLO_POLOZKY_UTVARU_I", ItemInputs(item, unit, "P1", "Položka"));
    spravce.Commit();
    const Variant reference =
        Rows(spravce, "P_GLO_UTVARY_R", {{"AID", unit}, {"ASTAV_ZAZNAMU", Variant::Null()}})
            .at(0)["ID_REFERENCE"];
    // Every user sees the unit, Novák also writes it; deleting is denied to everyone but the administrator.
    Grant(reference, {}, "USERS", 1);
    Grant(reference, "NOVAK", {}, 1 | 2 | 4, 4);

    DbSession svoboda(db, "SVOBODA");
    DbSession novak(db, "NOVAK");
    const int person = NewPerson(novak, "Vedoucí");
    novak.Commit();
    const Variant null = Variant::Null();
    struct Case
    {
        const char* Procedure;
        Params Inputs;
        bool NovakMay;
    };
    for (const Case& c : std::vector<Case>{
             {"P_GLO_UTVARY_U", UnitInputs(unit, "VYR2"), true},
             {"P_GLO_UTVARY_D", {{"AID", unit}}, false},
             {"P_GLO_POLOZKY_UTVARU_I", ItemInputs(null, unit, "P2", "Položka"), true},
             {"P_GLO_POLOZKY_UTVARU_U", ItemInputs(item, unit, "P1X", "Položka"),
              true}, // the item follows its unit
             {"P_GLO_POLOZKY_UTVARU_D", {{"AID", item}}, false},
             {"P_GLO_VEDOUCI_UTVARU_I",
              {{"AID", null},
               {"AID_GLO_UTVARY", unit},
               {"AID_GLO_OSOBY", person},
               {"OD", null},
               {"DO", null}},
              true},
             {"P_GLO_UTVARY_SKUPINY_EX_D",
              {{"AID_GLO_UTVARY", QStringLiteral("(%1)").arg(unit)}, {"G", 1}},
              true},
         }) {
        EXPECT_EQ(Refusal([&] { Call(svoboda, c.Procedure, c.Inputs); }), "E_SYS$NO_RIGHT") << c.Procedure;
        svoboda.Rollback();
        if (c.NovakMay)
            EXPECT_NO_THROW(Call(novak, c.Procedure, c.Inputs)) << c.Procedure;
        else
            EXPECT_EQ(Refusal([&] { Call(novak, c.Procedure, c.Inputs); }), "E_SYS$NO_RIGHT") << c.Procedure;
        novak.Rollback();
    }
    // The refusal names the operation.
    const QString refusal = ErrorOf([&] { Call(svoboda, "P_GLO_UTVARY_D", {{"AID", unit}}); }).Text();
    EXPECT_TRUE(refusal.contains("smazání útvaru")) << refusal.toStdString();
    svoboda.Rollback();

    // The units model reads the same rights; the administrator holds every one.
    const auto rights = [&](DbSession& session) {
        return Rows(session, "P_GLO_UTVARY_UNITS_R").at(0)["RIGHTS"].AsString();
    };
    EXPECT_EQ(rights(svoboda), "1");
    EXPECT_EQ(rights(novak), "3");
    EXPECT_EQ(rights(spravce), "-1");
    Call(spravce, "P_GLO_UTVARY_D", {{"AID", unit}});
    spravce.Commit();

    // New units only while the register allows them.
    Call(spravce, "P_SYS$SETTINGS_WRITE",
         {{"ANAME", "UNITS.GLO_UTVARY.ALLOW_NEW"}, {"AVALUE", "0"}, {"ABLOBVALUE", null}});
    spravce.Commit();
    EXPECT_TRUE(ErrorOf([&] { Call(novak, "P_GLO_UTVARY_I", UnitInputs(null, "NEW")); })
                    .Text()
                    .contains("založení útvaru"));
}

// The registers the system fills itself keep their rows, whoever deletes them; the flags of a person
// and the approvals of the agendas take no value but their own, so no stored value hides a record.
TEST_F(RegistersRightsTest, SystemRowsStayAndFlagsTakeOnlyTheirValues)
{
    DbSession sysdba(db, "SYSDBA", {});
    for (const char* table :
         {"TEL_TYPY_UHRAD", "VPR_DATOVE_ZDROJE", "VVO_DRUHY_VOZIDLA", "OBV_FORMY_UHRADY"}) {
        SCOPED_TRACE(table);
        const int before =
            sysdba.Select(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(QLatin1String(table)))
                .at(0)["N"]
                .AsInt();
        EXPECT_EQ(
            Refusal([&] { sysdba.Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))); }),
            QStringLiteral("E_SYS$READ_ONLY_REGISTER"));
        sysdba.Rollback();
        EXPECT_EQ(sysdba.Select(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(QLatin1String(table)))
                      .at(0)["N"]
                      .AsInt(),
                  before);
    }
    sysdba.Commit();

    DbSession novak(db, "NOVAK");
    const struct
    {
        const char* Statement;
        const char* Constraint;
    } flags[] = {
        {"INSERT INTO GLO_OSOBY (PRIJMENI, VLASTNI) VALUES ('Skryty', 2)", "CH_GLO_OSOBY_PRIZNAKY"},
        {"INSERT INTO GLO_OSOBY (PRIJMENI, AKTIVNI) VALUES ('Napul', 5)", "CH_GLO_OSOBY_PRIZNAKY"},
    };
    for (const auto& flag : flags) {
        SCOPED_TRACE(flag.Statement);
        const fb::Error error = ErrorOf([&] { novak.Execute(QLatin1String(flag.Statement)); });
        EXPECT_TRUE(QString::fromStdString(error.what()).contains(QLatin1String(flag.Constraint)))
            << error.what();
        novak.Rollback();
    }
}
