/*
 * Checks the company list model and its per-company database lists against a settings database:
 * loading, writing, refusals, building a new database file, and changes announced by another
 * client. The fixture reaches that database in two ways, through the model's own connection and
 * through a SYSDBA session that seeds rows and reads back what was really stored. A test seeds and
 * commits first and then activates a model, whose change handler raises a counter in the fixture.
 * Exceptions and displayed messages are told apart by the list of shown texts. The closing test
 * uses no database and covers only the composing of a connection string.
 */
#include "CentreTestSupport.h"

#include "../db/DbSession.h"

#include "appframe/models/ac_Companies.h"
#include "appframe/models/ac_CompanyDatabaseFile.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

using kis::Variant;
using kis::test::DbSession;
using kis::test::WaitFor;

namespace {

// Gives the event loop time to deliver anything still on its way.
void Settle()
{
    // The condition never holds, so the wait runs to its limit. A check that something did not
    // happen a second time needs that full wait.
    WaitFor([] { return false; }, 400);
}

// Gives the names in model order, so one comparison covers count, order and content.
QStringList Names(const TacCompanies& model)
{
    QStringList names;
    for (int i = 0; i < model.GetCount(); ++i)
        names << model.GetCompany(i)->Name();
    return names;
}

QStringList DatabaseNames(const TacCompany& company)
{
    QStringList names;
    for (int i = 0; i < company.Databases().GetCount(); ++i)
        names << company.Databases().GetDatabases(i)->Name();
    return names;
}

// A settings database with an administrator (SPRAVCE) and a plain user (NOVAK); the writes
// behind the models' backs come from a SYSDBA session.
class TacCompaniesTest : public ::testing::Test
{
protected:
    // Stands first among the members, so it is constructed before any connection of the fixture
    // and destroyed after all of them.
    UnpacedEvents unpaced;
    void SetUp() override
    {
        kis::test::GrantRoles(db, QStringLiteral("SPRAVCE"),
                              {QStringLiteral("USERS"), QStringLiteral("ADMINISTRATORS")});
        kis::test::GrantRoles(db, QStringLiteral("NOVAK"), {QStringLiteral("USERS")});
        // SPRAVCE connects only now, because the roles have to be granted before the connection
        // that uses them is opened.
        admin.emplace(db, QStringLiteral("SPRAVCE"));
    }

    // Returns the ID from the output row of the procedure. The insert belongs to the open
    // transaction of the SYSDBA session, so a model sees the company only after the caller has
    // committed.
    int InsertCompany(const QString& name, const QString& shortName)
    {
        return other
            .Execute(QStringLiteral("EXECUTE PROCEDURE PCOMPANY_INSERT(:N, :S)"),
                     {{"N", name}, {"S", shortName}})["ID"]
            .AsInt();
    }

    // Registers a path as a row for the company. The tests never connect to the /data paths stored
    // this way, so no such files have to exist.
    int InsertDatabase(int company, const QString& name, const QString& description)
    {
        return other
            .Execute(QStringLiteral("EXECUTE PROCEDURE PCOMPANY_DATABASE_INSERT(:C, :N, :D, 0)"),
                     {{"C", company}, {"N", name}, {"D", description}})["ID"]
            .AsInt();
    }

    // Two companies, the first with two databases.
    void Seed()
    {
        // The order of the inserts fixes the positions the tests count on: Kestrovan at index 0
        // and Zahrady at 1, and within Kestrovan the database ostra at 0 and skolni at 1.
        kestrovan = InsertCompany(QStringLiteral("Kestrovan s.r.o."), QStringLiteral("KES"));
        zahrady = InsertCompany(QStringLiteral("Zahrady Žďár"), QStringLiteral("ZZ"));
        ostra = InsertDatabase(kestrovan, QStringLiteral("/data/kestrovan.fdb"), QStringLiteral("Ostrá"));
        skolni = InsertDatabase(kestrovan, QStringLiteral("/data/skolni.fdb"), QStringLiteral("Školní"));
        zahradyDb = InsertDatabase(zahrady, QStringLiteral("/data/zahrady.fdb"), QString());
        // Without the commit the models, which read through another connection, would find no
        // rows.
        other.Commit();
    }

    // An active model on the connection, counting its change notifications.
    std::unique_ptr<TacCompanies> Model(TestConnection& connection)
    {
        auto model = std::make_unique<TacCompanies>();
        model->setObjectName(QStringLiteral("Companies"));
        // Set before the activation, so the load itself is counted: a test starts with changes at
        // 1 unless it resets the counter. The handler captures the fixture, so the model must not
        // outlive it.
        model->OnChange = [this](QObject*) { ++changes; };
        // Has to come before the activation, which is refused while the model has no transaction.
        model->SetTransaction(&connection.transaction);
        model->SetActive(true);
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and cannot stand
        // in a function that returns one.
        EXPECT_TRUE(model->Active());
        return model;
    }

    // Reads through the SYSDBA session, so it shows what was committed and not what a model holds.
    // With the order by ID, the tests find a company added later in the last row.
    std::vector<kis::test::Row> StoredCompanies()
    {
        return other.Select(QStringLiteral("SELECT ID, NAME, SHORT_NAME FROM COMPANY ORDER BY ID"));
    }

    // The sessions below connect to this database, so it is declared before them and destroyed
    // after them.
    kis::test::TestDatabase db{kis::fb::DatabaseKind::Settings};
    ShownErrors shown;
    DbSession other{db, QStringLiteral("SYSDBA"), {}};
    // Optional, so that opening the connection can wait for SetUp.
    std::optional<TestConnection> admin;
    int changes = 0;
    // Filled by Seed and 0 before it; a test that does not seed has no valid IDs here.
    int kestrovan = 0, zahrady = 0, ostra = 0, skolni = 0, zahradyDb = 0;
};

TEST_F(TacCompaniesTest, ActivationLoadsCompaniesWithTheirDatabases)
{
    Seed();
    auto model = Model(*admin);
    // Two companies and three databases were loaded, yet the model tells of it once.
    EXPECT_EQ(changes, 1);
    // Loading ends the transaction it ran in, so an active model does not hold one open.
    EXPECT_FALSE(admin->transaction.InTransaction());
    EXPECT_EQ(Names(*model), (QStringList{"Kestrovan s.r.o.", "Zahrady Žďár"}));
    const TacCompany* first = model->GetCompany(0);
    EXPECT_EQ(first->ShortName(), QStringLiteral("KES"));
    EXPECT_EQ(DatabaseNames(*first), (QStringList{"/data/kestrovan.fdb", "/data/skolni.fdb"}));
    EXPECT_EQ(first->Databases().GetDatabases(1)->Description(), QStringLiteral("Školní"));
    // The way back from a database leads to the very object the model holds, not to an equal one.
    EXPECT_EQ(first->Databases().GetDatabases(1)->GetCompany(), first);
    // A position outside the list gives null, both below 0 and at the count itself.
    EXPECT_EQ(model->GetCompany(-1), nullptr);
    EXPECT_EQ(model->GetCompany(2), nullptr);
    EXPECT_EQ(first->Databases().GetDatabases(2), nullptr);
    // IndexOf takes a company ID and not a position; an unknown ID gives -1.
    EXPECT_EQ(model->IndexOf(zahrady), 1);
    EXPECT_EQ(model->IndexOf(-5), -1);

    // The lookups the centre uses to connect the chosen database.
    EXPECT_EQ(model->DatabaseByID(skolni)->Name(), QStringLiteral("/data/skolni.fdb"));
    EXPECT_EQ(model->CompanyIDByDatabaseID(zahradyDb), zahrady);
    EXPECT_EQ(model->CompanyIDByDatabaseID(skolni), kestrovan);
    EXPECT_EQ(model->DatabaseByID(9999), nullptr);
    EXPECT_EQ(model->CompanyIDByDatabaseID(9999), -1);
    // The list of one company knows only its own databases. The same ID is found when the whole
    // model is asked, as the lookup of zahradyDb above shows.
    EXPECT_EQ(first->Databases().DatabaseByID(zahradyDb), nullptr);

    // Activating an active model neither reloads nor tells anybody, so the counter stays at 1.
    // Deactivating empties the list and does tell, which makes 2.
    model->SetActive(true);
    EXPECT_EQ(changes, 1);
    model->SetActive(false);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(model->GetCount(), 0);
    EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(TacCompaniesTest, WritesReachTheDatabaseAndTheModel)
{
    Seed();
    auto model = Model(*admin);

    // The new company goes to the end, to index 2 behind the two seeded ones, and starts without
    // databases.
    TacCompany* added = model->NewCompany(QStringLiteral("Pekárna U Čápa"), QStringLiteral("PEK"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(model->GetCompany(2), added);
    EXPECT_EQ(added->Databases().GetCount(), 0);
    EXPECT_TRUE(added->Update(QStringLiteral("Pekárna U Čápa a syn"), QStringLiteral("PEKS")));
    TacCompanyDatabase* skolniDb = model->DatabaseByID(skolni);
    EXPECT_TRUE(skolniDb->Update(QStringLiteral("/data/skola.fdb"), QStringLiteral("Cvičná")));
    EXPECT_TRUE(model->GetCompany(0)->Databases().DeleteDatabase(ostra));
    // The only database of Zahrady has to go first, since the deletion of a company that still has
    // databases is refused.
    EXPECT_TRUE(model->GetCompany(1)->Databases().DeleteDatabase(zahradyDb));
    EXPECT_TRUE(model->DeleteCompany(zahrady));
    // Each write finished its own transaction; the test never commits on this connection.
    EXPECT_FALSE(admin->transaction.InTransaction());
    // The writer knows what it changed: nobody is told.
    EXPECT_EQ(changes, 1);

    const auto companies = StoredCompanies();
    ASSERT_EQ(companies.size(), 2u);
    EXPECT_EQ(companies[1].value("ID").AsInt(), added->ID());
    EXPECT_EQ(companies[1].value("NAME").AsString(), QStringLiteral("Pekárna U Čápa a syn"));
    EXPECT_EQ(companies[1].value("SHORT_NAME").AsString(), QStringLiteral("PEKS"));
    // Three databases were seeded and two deleted. With a single row left the query needs no
    // order.
    const auto databases = other.Select(QStringLiteral("SELECT ID, NAME, DESCRIPTION FROM COMPANY_DATABASE"));
    ASSERT_EQ(databases.size(), 1u);
    EXPECT_EQ(databases[0].value("NAME").AsString(), QStringLiteral("/data/skola.fdb"));
    EXPECT_EQ(databases[0].value("DESCRIPTION").AsString(), QStringLiteral("Cvičná"));

    EXPECT_EQ(Names(*model), (QStringList{"Kestrovan s.r.o.", "Pekárna U Čápa a syn"}));
    EXPECT_EQ(DatabaseNames(*model->GetCompany(0)), QStringList{"/data/skola.fdb"});
    EXPECT_EQ(model->CompanyIDByDatabaseID(zahradyDb), -1);

    // A reload finds exactly what the model holds.
    model->SetActive(false);
    // Deactivation emptied the list, so the checks below fetch everything anew and no longer use
    // the pointers obtained before it.
    model->SetActive(true);
    EXPECT_EQ(Names(*model), (QStringList{"Kestrovan s.r.o.", "Pekárna U Čápa a syn"}));
    EXPECT_EQ(model->DatabaseByID(skolni)->Description(), QStringLiteral("Cvičná"));
    EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(TacCompaniesTest, UnknownIDsAndRefusedWritesChangeNothing)
{
    Seed();
    auto model = Model(*admin);
    // Catches only ECompanyException; an exception of another type leaves the lambda and fails the
    // test. The start of the message is enough, because the reason after the heading is not the
    // model's to word.
    const auto raises = [](const std::function<void()>& call, const QString& start) {
        try {
            call();
            ADD_FAILURE() << "no error, expected " << start.toStdString();
        } catch (const ECompanyException& error) {
            EXPECT_TRUE(error.Message().startsWith(start)) << error.Message().toStdString();
        }
    };
    TacCompany& first = *model->GetCompany(0);
    raises([&] { model->DeleteCompany(9999); }, QStringLiteral("Firma nenalezena!"));
    // This ID exists, but under the other company. A company's list deletes only what it holds
    // itself.
    raises([&] { first.Databases().DeleteDatabase(zahradyDb); }, QStringLiteral("Databáze nenalezena!"));
    // A company that still has databases stays, in the database and in the model.
    raises([&] { model->DeleteCompany(kestrovan); }, QStringLiteral("Chyba při mazání firmy!\r"));
    EXPECT_EQ(model->GetCount(), 2);
    EXPECT_EQ(StoredCompanies().size(), 2u);
    // All three seeded databases are still there, including the one asked for through the wrong
    // company.
    EXPECT_EQ(other.Select(QStringLiteral("SELECT ID FROM COMPANY_DATABASE")).size(), 3u);
    // A refused write must not leave its transaction open, or the next call on this connection
    // would meet it.
    EXPECT_FALSE(admin->transaction.InTransaction());
}

TEST_F(TacCompaniesTest, NonAdministratorReadsButCannotWrite)
{
    Seed();
    // Declared before the model that uses its transaction, so the model is destroyed first.
    TestConnection novak(db, QStringLiteral("NOVAK"));
    auto model = Model(novak);
    ASSERT_EQ(model->GetCount(), 2);

    // Expects the heading of the failed action, then a carriage return, then the reason, which
    // must say that the user is no administrator.
    const auto refused = [](const std::function<void()>& call, const char* text) {
        try {
            call();
            ADD_FAILURE() << "no error, expected " << text;
        } catch (const ECompanyException& error) {
            EXPECT_TRUE(error.Message().startsWith(QString::fromUtf8(text) + u'\r'))
                << error.Message().toStdString();
            EXPECT_TRUE(error.Message().contains(QStringLiteral("není administrátorem")));
        }
    };
    refused([&] { model->NewCompany(QStringLiteral("Cizí"), QString()); }, "Chyba při ukládání firmy!");
    refused([&] { model->GetCompany(0)->Update(QStringLiteral("Jiná"), QString()); },
            "Chyba při ukládání změny firmy!");
    refused([&] { model->DeleteCompany(zahrady); }, "Chyba při mazání firmy!");
    // The refused rename left the old name in the model too, so the model takes new values only
    // when the write succeeds.
    EXPECT_EQ(Names(*model), (QStringList{"Kestrovan s.r.o.", "Zahrady Žďár"}));
    EXPECT_EQ(StoredCompanies().size(), 2u);
    EXPECT_FALSE(novak.transaction.InTransaction());

    // Creating a database: the database's own message, no exception, and no file.
    const QString file = QDir(db.Dir()).filePath(QStringLiteral("cizi.fdb"));
    EXPECT_EQ(model->GetCompany(1)->Databases().NewDatabase(file, QString(), false), nullptr);
    // Exactly one text: the three refused calls before threw their errors and displayed nothing.
    EXPECT_EQ(shown.texts, QStringList{QStringLiteral("Uživatel \"NOVAK\" není administrátorem systému.")});
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(model->GetCompany(1)->Databases().GetCount(), 1);
}

TEST_F(TacCompaniesTest, WithoutAUsableTransactionNothingRuns)
{
    // Made by hand, because the helper of the fixture sets a transaction and expects the
    // activation to succeed.
    TacCompanies model;
    model.OnChange = [this](QObject*) { ++changes; };
    model.SetActive(true);
    EXPECT_FALSE(model.Active());
    EXPECT_EQ(model.NewCompany(QStringLiteral("X"), QString()), nullptr);
    EXPECT_FALSE(model.DeleteCompany(1));
    EXPECT_EQ(changes, 0);
    // One message each for the activation, the insert and the deletion. A missing transaction is
    // displayed, not thrown, and the calls return null or false.
    EXPECT_EQ(shown.texts.size(), 3);

    // Now the transaction object exists but its connection is closed. That is refused as well,
    // with a fourth message and no change told.
    admin->database.Close();
    model.SetTransaction(&admin->transaction);
    model.SetActive(true);
    EXPECT_FALSE(model.Active());
    EXPECT_EQ(shown.texts.size(), 4);
    EXPECT_TRUE(shown.texts.last().contains(QStringLiteral("Database is not connected!")));
}

TEST_F(TacCompaniesTest, NewDatabaseBuildsTheFileAndRegistersIt)
{
    Seed();
    auto model = Model(*admin);
    // Has to be set before NewDatabase, which builds the file from the update scripts.
    model->SetUpdateArchiveFile(kis::test::UpdateArchivePath());
    TacCompanyDatabases& databases = model->CompanyByID(zahrady)->Databases();

    // With the demonstration data, beside the company databases the settings database lists already.
    model->SetSampleDataFile(QDir(kis::test::ProgramDir()).filePath(QStringLiteral("DemoData.sql")));
    const QString file = QDir(db.Dir()).filePath(QStringLiteral("nova.fdb"));
    // The last argument asks for the demonstration data; the second call further down passes
    // false.
    TacCompanyDatabase* created = databases.NewDatabase(file, QStringLiteral("Nová účetní"), true);
    ASSERT_NE(created, nullptr);
    // Zahrady had one database from the seed, so the new one stands at index 1.
    EXPECT_EQ(databases.GetDatabases(1), created);
    EXPECT_EQ(model->CompanyIDByDatabaseID(created->ID()), zahrady);
    EXPECT_FALSE(admin->transaction.InTransaction());
    const auto stored =
        other.Select(QStringLiteral("SELECT ID_COMPANY, NAME, DESCRIPTION FROM COMPANY_DATABASE "
                                    "WHERE ID = :ID"),
                     {{"ID", created->ID()}});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value("ID_COMPANY").AsInt(), zahrady);
    EXPECT_EQ(stored[0].value("NAME").AsString(), file);

    // The new file is a company database built by the update scripts, ready to connect to, and
    // nobody but its owner reads it.
    EXPECT_EQ(QFileInfo(file).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadUser | QFileDevice::WriteUser);
    {
        // The block ends the statements, the transaction and the attachment before the test goes
        // on. Only the file name is set here: no server, user or role.
        kis::fb::ConnectionParams params;
        params.Database = file;
        kis::fb::Attachment company;
        company.Attach(params);
        kis::fb::Transaction read(company);
        read.Start();
        kis::fb::Statement tables(
            company, read,
            QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN "
                           "('SYS$CACHE', 'GLO_FIRMY')"));
        tables.Execute();
        ASSERT_TRUE(tables.Fetch());
        // The query counts just the two tables named, so 2 means that both exist.
        EXPECT_EQ(tables.Value(0).AsInt(), 2);
        // Its demonstration exchange names no serial port: the call-import service feeds the port
        // the first company's exchange names to that company alone.
        kis::fb::Statement exchanges(company, read,
                                     QStringLiteral("SELECT COUNT(*), COUNT(SERIAL_PORT) FROM TEL_USTREDNY"));
        exchanges.Execute();
        ASSERT_TRUE(exchanges.Fetch());
        // COUNT(*) counts rows while COUNT(SERIAL_PORT) passes over nulls, so 1 and 0 together
        // mean one exchange whose port is null.
        EXPECT_EQ(exchanges.Value(0).AsInt(), 1);
        EXPECT_EQ(exchanges.Value(1).AsInt(), 0);
        read.Commit();
    }

    // A file of that name that is not registered is neither replaced nor registered.
    const QString occupied = QDir(db.Dir()).filePath(QStringLiteral("obsazeno.fdb"));
    {
        // The inner block closes the file, so its content is on disk before NewDatabase meets it.
        QFile someone(occupied);
        ASSERT_TRUE(someone.open(QIODevice::WriteOnly));
        someone.write("cizí data");
    }
    try {
        databases.NewDatabase(occupied, QString(), false);
        ADD_FAILURE() << "no error";
    } catch (const ECompanyException& error) {
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Chyba při ukládání databáze!\r")));
    }
    QFile someone(occupied);
    ASSERT_TRUE(someone.open(QIODevice::ReadOnly));
    EXPECT_EQ(someone.readAll(), QByteArray("cizí data"));
    // The seeded database and the one created above; the refused one was not added.
    EXPECT_EQ(databases.GetCount(), 2);
    EXPECT_TRUE(
        other.Select(QStringLiteral("SELECT ID FROM COMPANY_DATABASE WHERE NAME = :N"), {{"N", occupied}})
            .empty());
    EXPECT_FALSE(admin->transaction.InTransaction());
    EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(TacCompaniesTest, ChangesOfOtherClientsArriveThroughEventsOnce)
{
    Seed();
    auto model = Model(*admin);
    // Drops the notification of the activation, so that only the changes arriving as events are
    // counted.
    changes = 0;

    // A new company with its database, committed elsewhere: appended at the end, told once.
    const int pekarna = InsertCompany(QStringLiteral("Pekárna"), QStringLiteral("PEK"));
    const int pekarnaDb =
        InsertDatabase(pekarna, QStringLiteral("/data/pekarna.fdb"), QStringLiteral("Hlavní"));
    other.Commit();
    // Waits for the database and not for the company, so the wait ends only when both levels have
    // been updated.
    ASSERT_TRUE(WaitFor([&] { return model->DatabaseByID(pekarnaDb) != nullptr; }));
    Settle();
    // Counted after the extra wait, so a second notification for the same commit would show.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Names(*model), (QStringList{"Kestrovan s.r.o.", "Zahrady Žďár", "Pekárna"}));
    EXPECT_EQ(model->CompanyIDByDatabaseID(pekarnaDb), pekarna);

    // A rename and two deletions in one transaction.
    other.Execute(QStringLiteral("EXECUTE PROCEDURE PCOMPANY_UPDATE(:ID, 'Kestrovan a.s.', 'KAS')"),
                  {{"ID", kestrovan}});
    // Databases before companies again, because a company with databases cannot be deleted.
    for (const int database : {zahradyDb, pekarnaDb})
        other.Execute(QStringLiteral("EXECUTE PROCEDURE PCOMPANY_DATABASE_DELETE(:ID)"), {{"ID", database}});
    for (const int company : {zahrady, pekarna})
        other.Execute(QStringLiteral("EXECUTE PROCEDURE PCOMPANY_DELETE(:ID)"), {{"ID", company}});
    other.Execute(
        QStringLiteral("EXECUTE PROCEDURE PCOMPANY_DATABASE_UPDATE(:ID, '/data/skola.fdb', 'Cvičná')"),
        {{"ID", skolni}});
    other.Commit();
    ASSERT_TRUE(WaitFor([&] { return model->GetCount() == 1; }));
    Settle();
    // Six statements in one commit, one more notification: the model gathers what a commit
    // changed.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(model->GetCompany(0)->Name(), QStringLiteral("Kestrovan a.s."));
    EXPECT_EQ(model->GetCompany(0)->ShortName(), QStringLiteral("KAS"));
    EXPECT_EQ(DatabaseNames(*model->GetCompany(0)), (QStringList{"/data/kestrovan.fdb", "/data/skola.fdb"}));
    EXPECT_EQ(model->DatabaseByID(skolni)->Description(), QStringLiteral("Cvičná"));

    // An update that changes nothing tells nobody.
    other.Execute(QStringLiteral("EXECUTE PROCEDURE PCOMPANY_UPDATE(:ID, 'Kestrovan a.s.', 'KAS')"),
                  {{"ID", kestrovan}});
    other.Commit();
    // Nothing observable is expected, so there is no condition to wait for and only the fixed wait
    // will do.
    Settle();
    EXPECT_EQ(changes, 2);

    // An inactive model hears nothing.
    model->SetActive(false);
    // Reset after the deactivation, which raises the counter itself.
    changes = 0;
    InsertCompany(QStringLiteral("Pozdní"), QString());
    other.Commit();
    Settle();
    EXPECT_EQ(model->GetCount(), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(TacCompaniesTest, OwnWriteIsNotToldAgainByItsEvent)
{
    // Stored before the model is loaded, so this company stands at index 0 and the model's own
    // insert follows at 1.
    const int cizi = InsertCompany(QStringLiteral("Cizí"), QString());
    other.Commit();
    auto model = Model(*admin);
    changes = 0;
    ASSERT_NE(model->NewCompany(QStringLiteral("Vlastní"), QString()), nullptr);
    // A later change of another client, under another event name, proves that the event of the
    // own insert has been handled by then.
    other.Execute(QStringLiteral("EXECUTE PROCEDURE PCOMPANY_UPDATE(:ID, 'Cizí a syn', NULL)"),
                  {{"ID", cizi}});
    other.Commit();
    ASSERT_TRUE(WaitFor([&] { return model->GetCompany(0)->Name() == QStringLiteral("Cizí a syn"); }));
    Settle();
    // Two changes were made since the reset but only the other client's rename was told. A 2 here
    // would mean that the model's own insert came back through its event.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Names(*model), (QStringList{"Cizí a syn", "Vlastní"}));
}

} // namespace

TEST(CompanyDatabaseConnectionString, NewDatabasesGoToTheServerOfTheSettingsDatabase)
{
    struct Case
    {
        const char* settings;
        const char* expected;
    };
    // A server prefix, with or without a port, is carried over to the new path. A plain path has
    // none, and the colon after a drive letter is not taken for one, so the last two cases give
    // the new path alone.
    const Case cases[] = {
        {"server/3051:/srv/kis/settings.fdb", "server/3051:/srv/kis/nova.fdb"},
        {"server:/srv/kis/settings.fdb", "server:/srv/kis/nova.fdb"},
        {"/home/kis/settings.fdb", "/srv/kis/nova.fdb"},
        {"C:\\KIS\\settings.fdb", "/srv/kis/nova.fdb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompanyDatabaseConnectionString(QString::fromUtf8(c.settings),
                                                  QStringLiteral("/srv/kis/nova.fdb")),
                  QString::fromUtf8(c.expected))
            << c.settings;
}
