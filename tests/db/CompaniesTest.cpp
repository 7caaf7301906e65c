/*
 * Tests the procedures that keep companies and their databases in the settings database. An
 * administrator's session, SPRAVCE, makes the changes, while NOVAK, who has only the role USERS,
 * listens for events, reads, and tries a change that must be refused. Each change is committed
 * before its effect is looked for from another connection.
 */
#include "DbSession.h"

#include "fb/Events.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::test;

namespace {

class CompaniesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GrantRoles(db, "NOVAK", {"USERS"});
        GrantRoles(db, "SPRAVCE", {"USERS", "ADMINISTRATORS"});
    }

    // Commits at once, so the company's event goes out and other sessions can see the row. When
    // the insert is refused the error leaves before the commit, and the caller has to roll back
    // the transaction still open.
    int NewCompany(DbSession& session, const QString& name, const QString& shortName)
    {
        const int id = session
                           .Execute(QStringLiteral("EXECUTE PROCEDURE PCOMPANY_INSERT(:NAME, :SHORT_NAME)"),
                                    {{"NAME", name}, {"SHORT_NAME", shortName}})
                           .value("ID")
                           .AsInt();
        session.Commit();
        return id;
    }

    TestDatabase db{fb::DatabaseKind::Settings};
};

} // namespace

TEST_F(CompaniesTest, ChangesOfCompaniesPostTheirEvents)
{
    DbSession listening(db, "NOVAK");
    fb::EventListener listener(listening.Database(),
                               {"COMPANY_I", "COMPANY_U", "COMPANY_D", "COMPANY_DATABASE_I"});
    QMap<QString, int> received;
    QObject::connect(&listener, &fb::EventListener::EventReceived,
                     [&](const QString& name, int count) { received[name] += count; });
    // The condition never holds, so this wait always lasts to its limit, and it ends before the
    // first change is made.
    WaitFor([] { return false; }, 200);

    DbSession admin(db, "SPRAVCE");
    const int id = NewCompany(admin, "Kestrovan s.r.o.", "KES");
    // Each step waits for its event before the next change, so a missing event is reported at the
    // change that should have posted it.
    ASSERT_TRUE(WaitFor([&] { return received.value("COMPANY_I") == 1; }));

    admin.Execute(QStringLiteral("EXECUTE PROCEDURE PCOMPANY_UPDATE(:ID, :NAME, :SHORT_NAME)"),
                  {{"ID", id}, {"NAME", "Kestrovan a.s."}, {"SHORT_NAME", "KES"}});
    admin.Commit();
    ASSERT_TRUE(WaitFor([&] { return received.value("COMPANY_U") == 1; }));

    admin.Execute(QStringLiteral("EXECUTE PROCEDURE PCOMPANY_DELETE(:ID)"), {{"ID", id}});
    admin.Commit();
    ASSERT_TRUE(WaitFor([&] { return received.value("COMPANY_D") == 1; }));
    // Looked at again after the last change: neither the update nor the delete may have posted
    // another insert event. No database was registered, so the event listened to for that stays at
    // 0.
    EXPECT_EQ(received.value("COMPANY_I"), 1);
    EXPECT_EQ(received.value("COMPANY_U"), 1);
    EXPECT_EQ(received.value("COMPANY_DATABASE_I"), 0);
}

TEST_F(CompaniesTest, CompanyDatabasesAreKeptWithTheirCompanyAndWrittenByAdministratorsOnly)
{
    DbSession admin(db, "SPRAVCE");
    const int kestrovan = NewCompany(admin, "Kestrovan s.r.o.", "KES");
    const int other = NewCompany(admin, "Jiná firma", "JF");
    const Row created = admin.Execute(
        QStringLiteral("EXECUTE PROCEDURE PCOMPANY_DATABASE_INSERT(:ID_COMPANY, :NAME, "
                       ":DESCRIPTION, :DEMO)"),
        {{"ID_COMPANY", kestrovan}, {"NAME", "kestrovan.fdb"}, {"DESCRIPTION", "Ostrá"}, {"DEMO", 0}});
    admin.Commit();

    DbSession novak(db, "NOVAK");
    // NULL arguments set no filter, so the single row shows that just one database is registered.
    const std::vector<Row> databases =
        novak.Select(QStringLiteral("SELECT * FROM PCOMPANY_DATABASE_READ(NULL, NULL)"));
    ASSERT_EQ(databases.size(), 1u);
    EXPECT_EQ(databases[0]["ID"], created["ID"]);
    EXPECT_EQ(databases[0]["ID_COMPANY"].AsInt(), kestrovan);
    EXPECT_EQ(databases[0]["NAME"].AsString(), "kestrovan.fdb");
    EXPECT_EQ(databases[0]["DESCRIPTION"].AsString(), "Ostrá");
    // Reading by ID gives the company asked for, not the first one; at() throws if no row comes
    // back.
    EXPECT_EQ(novak.Select(QStringLiteral("SELECT * FROM PCOMPANY_READ(:ID)"), {{"ID", other}})
                  .at(0)["SHORT_NAME"]
                  .AsString(),
              "JF");

    // A company that still has a database is not deleted.
    const fb::Error inUse = ErrorOf([&] {
        admin.Execute(QStringLiteral("EXECUTE PROCEDURE PCOMPANY_DELETE(:ID)"), {{"ID", kestrovan}});
    });
    // The foreign key of the database row refuses the delete, so the engine's error code is
    // checked here and not the name of an exception.
    EXPECT_TRUE(inUse.HasCode(fb::gds::ForeignKey));
    admin.Rollback();

    // Users who are not administrators change nothing.
    const fb::Error refused = ErrorOf([&] { NewCompany(novak, "Cizí", "C"); });
    EXPECT_EQ(refused.ExceptionName(), "E_NOT_ADMINISTRATOR");
    novak.Rollback();
    // Both companies are still there: neither the refused delete nor the refused insert changed
    // anything. NULL reads them all.
    EXPECT_EQ(novak.Select(QStringLiteral("SELECT * FROM PCOMPANY_READ(NULL)")).size(), 2u);
}
