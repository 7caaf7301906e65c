// The service program as systemd runs it: PBX output through a serial cable (socat) into the
// company databases, killed and restarted at random moments, PBX databases read by the scheduler,
// settings databases expanded into their company databases, its switches and its systemd unit.
#include "ServiceFixture.h"
#include "SocatPair.h"
#include "SqliteOdbc.h"

#include "RawDataStream.h"

#include "fb/ScriptRunner.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace servicetest;
using kis::test::DbSession;
using kis::test::WaitFor;

namespace {

// The engines of this test and of the service it kills share a lock folder of their own: a
// process killed inside the engine may leave a shared mutex there locked, which must stop no other
// test.
const QTemporaryDir LockFolder;
const bool PrivateLockFolder = qputenv("KIS_TEST_FIREBIRD_LOCK", QFile::encodeName(LockFolder.path()));

const QString Port = QStringLiteral("ttyPBX0");

QString Connection(const QString& name, const QString& database)
{
    return QStringLiteral("%1=%2;SYSDBA;masterkey").arg(name, database);
}

// Waits the given time while events go on: the moment the test acts on, not a condition.
void Pass(int ms)
{
    const QDeadlineTimer deadline(ms);
    WaitFor([&] { return deadline.hasExpired(); }, ms + 1000);
}

class ServiceProgramTest : public ServiceDbTest
{
protected:
    // The machine's serial ports, and the PBX's end of the cable elsewhere.
    QTemporaryDir devices;
    QTemporaryDir pbxSide;
    ServiceProgram program;

    static QByteArray Lines(int from, int to)
    {
        QByteArray lines;
        for (int i = from; i < to; ++i)
            lines += PbxLine(i);
        return lines;
    }

    QStringList ExpectedStarts(int count)
    {
        QStringList starts;
        for (int i = 0; i < count; ++i)
            starts << PbxLineStart(i);
        return starts;
    }

    // A PBX's own database (SQLite, read over ODBC) with two calls; the service finds its driver.
    QString PbxDatabase()
    {
        // unixODBC of the service finds the SQLite driver and the data sources in a private folder.
        const QString odbc = kis::test::SqliteOdbcFolder();
        program.Environment().insert(QStringLiteral("ODBCSYSINI"), odbc);
        program.Environment().insert(QStringLiteral("ODBCINI"),
                                     QDir(odbc).filePath(QStringLiteral("odbc.ini")));
        const QString file = db.Dir() + QStringLiteral("/ustredna.sqlite");
        kis::test::RunSqlite(
            file, QStringLiteral(
                      "CREATE TABLE HOVORY (ZACATEK TEXT, ODKUD TEXT, KAM TEXT, SMER TEXT, DELKA TEXT)"));
        kis::test::RunSqlite(
            file, QStringLiteral(
                      "INSERT INTO HOVORY VALUES ('2024-01-02 08:00:00', '21', '0777000001', '0', '90'), "
                      "('2024-01-02 08:05:00', '603111222', '22', '1', '30')"));
        return file;
    }

    static constexpr char PbxDatabaseDescription[] = R"(<?xml version="1.0" encoding="utf-8"?>
<pbx name="Databáze ústředny"><parser class="TTelDBReader"><columns>
  <dateTime columnSource="ZACATEK" format="yyyy-mm-dd;hh:nn:ss"/><sourceNumber columnSource="ODKUD"/>
  <destNumber columnSource="KAM"/><direction columnSource="SMER"/><length columnSource="DELKA"/>
</columns><options>
  <connections><connection connectionString="DRIVER={SQLite3};Database=%DB_NAME%;Timeout=1000"/></connections>
  <dataSources><dataSource><sql>SELECT * FROM HOVORY ORDER BY ZACATEK</sql></dataSource></dataSources>
</options></parser></pbx>)";
};

} // namespace

TEST_F(ServiceProgramTest, EveryCallOfAPbxArrivesOnceWhileTheDesktopProgramWorksOnTheDatabase)
{
    AddPbx(AddPbxType(PbxDescription), 0, Port);
    Sysdba().Execute(QStringLiteral("INSERT INTO TEL_SERIOVE_PORTY (JMENO) VALUES ('ttyGONE')"));
    Sysdba().Commit();
    kis::test::SocatPair cable(pbxSide.filePath(QStringLiteral("pbx")), devices.filePath(Port));
    ASSERT_TRUE(cable.IsReady());
    // The desktop program of who keeps the firm's calls (he acts for others in the telephony) has the
    // database open, in a transaction of its own.
    kis::test::GrantRoles(db, QStringLiteral("NOVAK"), {QStringLiteral("USERS")});
    Sysdba().Execute(QStringLiteral(
        "INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
        "SELECT ID_REFERENCE, 'NOVAK', -1 FROM SYS$RESOURCES WHERE NAME_KEY = 'MODULES.TELEFONY'"));
    Sysdba().Commit();
    DbSession desktop(db, QStringLiteral("NOVAK"));
    EXPECT_TRUE(desktop.Select(QStringLiteral("SELECT * FROM P_TEL_HOVORY_Z_USTREDNY_READ(NULL)")).empty());

    program.WriteIni(ServiceIni({Connection(QStringLiteral("firma"), db.Path())}, devices.path()));
    ASSERT_TRUE(program.Start());
    // The machine's ports are mirrored: the cable's port comes, the vanished one goes.
    EXPECT_TRUE(WaitFor([&] { return SerialPorts(db) == QStringList{Port}; }))
        << SerialPorts(db).join(u',').toStdString();

    // The PBX prints its lines in pieces that split them.
    const int total = 300;
    QByteArray stream;
    for (int i = 0; i < total; ++i)
        stream += PbxLine(i);
    QRandomGenerator random(7);
    for (qsizetype sent = 0; sent < stream.size();) {
        const qsizetype piece = random.bounded(1, 120);
        ASSERT_TRUE(cable.Write(stream.mid(sent, piece)));
        sent += piece;
    }
    EXPECT_TRUE(WaitFor([&] { return CallCount(db) >= total; }, 60000)) << CallCount(db);
    EXPECT_EQ(StartDifferences(CallStarts(), ExpectedStarts(total)), "");
    EXPECT_EQ(desktop.Select(QStringLiteral("SELECT * FROM P_TEL_HOVORY_Z_USTREDNY_READ(NULL)")).size(),
              std::size_t(total));

    EXPECT_EQ(program.Stop(), 0);
    const QString log = program.Log();
    EXPECT_TRUE(log.contains(QStringLiteral("Kestrovan IS Service - zastavení")));
    EXPECT_FALSE(log.contains(QStringLiteral("Exception"))) << log.toStdString();
    // The raw data file holds exactly what came over the cable.
    QFile raw(program.RawDataFile(Port));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll() == stream) << raw.size() << " bytes in the file, " << stream.size() << " sent";
}

TEST_F(ServiceProgramTest, KilledAtRandomMomentsTheServiceLosesNoCallAndStoresNoneTwice)
{
    AddPbx(AddPbxType(PbxDescription), 0, Port);
    kis::test::SocatPair cable(pbxSide.filePath(QStringLiteral("pbx")), devices.filePath(Port));
    ASSERT_TRUE(cable.IsReady());
    program.WriteIni(ServiceIni({Connection(QStringLiteral("firma"), db.Path())}, devices.path()));
    Detach();
    ASSERT_TRUE(program.Start());

    const int total = 2500;
    QByteArray stream;
    for (int i = 0; i < total; ++i)
        stream += PbxLine(i);
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "random seed " << seed);
    QRandomGenerator random(seed);
    const int kills = 8;
    qsizetype sent = 0;
    const auto sendUpTo = [&](qsizetype until) {
        while (sent < until) {
            const qsizetype piece = std::min<qsizetype>(random.bounded(1, 400), until - sent);
            if (!cable.Write(stream.mid(sent, piece)))
                return false;
            sent += piece;
        }
        return true;
    };
    for (int kill = 0; kill < kills; ++kill) {
        ASSERT_TRUE(sendUpTo(stream.size() * (kill + 1) / (kills + 1)));
        // Wherever the service is then (starting, taking data, importing, waiting), it dies.
        Pass(random.bounded(0, 1500));
        program.Kill();
        ASSERT_TRUE(program.Start());
    }
    ASSERT_TRUE(sendUpTo(stream.size()));

    EXPECT_TRUE(WaitFor([&] { return CallCount(db) >= total; }, 120000)) << CallCount(db);
    EXPECT_EQ(StartDifferences(CallStarts(), ExpectedStarts(total)), "");
    const QByteArray received = program.Received(Port);
    EXPECT_TRUE(received == stream) << received.size() << " bytes received, " << stream.size() << " sent";
    EXPECT_EQ(program.Stop(), 0);
}

// A PBX that prints a line no call can hold, and lines of another format, between its calls; the
// service runs on, or is killed and started again between them, while its files are rotated.
class ServiceBadLineTest : public ServiceProgramTest, public testing::WithParamInterface<bool>
{};

TEST_P(ServiceBadLineTest, ABadLineIsSetAsideAndTheCallsAroundItArriveOnce)
{
    const bool killed = GetParam();
    AddPbx(AddPbxType(PbxDescription), 0, Port);
    kis::test::SocatPair cable(pbxSide.filePath(QStringLiteral("pbx")), devices.filePath(Port));
    ASSERT_TRUE(cable.IsReady());
    program.WriteIni(
        ServiceIni({Connection(QStringLiteral("firma"), db.Path())}, devices.path(), 200, 200, 500));
    Detach();
    ASSERT_TRUE(program.Start());

    // The branch is longer than the column POBOCKA.
    const QByteArray bad = "02.01.2024 09:00:00;" + QByteArray(60, '7') + ";1;0777123456;00:01:00\r\n";
    const QByteArray garbage = "\x1b[2J*** TISK PRERUSEN ***\r\n";
    QByteArray stream = Lines(0, 12) + bad + garbage;
    ASSERT_TRUE(cable.Write(stream));
    if (killed) {
        // Wherever the service is with the bad line, it dies.
        Pass(QRandomGenerator::global()->bounded(0, 800));
        program.Kill();
        ASSERT_TRUE(program.Start());
    }
    EXPECT_TRUE(WaitFor([&] { return CallCount(db) >= 12; }, 60000)) << CallCount(db);
    const QByteArray more = Lines(12, 25);
    ASSERT_TRUE(cable.Write(more));
    stream += more;
    EXPECT_TRUE(WaitFor([&] { return CallCount(db) >= 25; }, 60000)) << CallCount(db);
    EXPECT_TRUE(program.WaitForLog(QStringLiteral("nelze uložit jako hovor")));
    EXPECT_EQ(program.Stop(), 0);

    EXPECT_EQ(StartDifferences(CallStarts(), ExpectedStarts(25)), "");
    const QByteArray rejected = program.Rejected(Port);
    EXPECT_EQ(rejected.count(bad.chopped(2) + '\n'), 1) << rejected.toStdString();
    EXPECT_EQ(rejected.count("TISK PRERUSEN"), 0) << "a line of another format is no call";
    const QString log = program.Log();
    // A run killed before it committed may log its lines again.
    const int times = killed ? 2 : 1;
    EXPECT_GE(program.LogCount(QStringLiteral("nelze uložit jako hovor")), 1) << log.toStdString();
    EXPECT_LE(program.LogCount(QStringLiteral("nelze uložit jako hovor")), times) << log.toStdString();
    EXPECT_GE(program.LogCount(QStringLiteral("vynechán, neodpovídá popisu formátu")), 1)
        << log.toStdString();
    EXPECT_LE(program.LogCount(QStringLiteral("vynechán, neodpovídá popisu formátu")), times)
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("„\\x1b[2J*** TISK PRERUSEN ***“"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Nepodařilo se naimportovat data"))) << log.toStdString();
    // Rotated at line ends, the files hold exactly what came.
    EXPECT_TRUE(program.Received(Port) == stream) << program.Received(Port).toStdString();
    EXPECT_FALSE(isservice::RotatedSegments(program.RawDataFile(Port)).empty());
}

INSTANTIATE_TEST_SUITE_P(RunningOrKilled, ServiceBadLineTest, testing::Bool());

TEST_F(ServiceProgramTest, TheDemoPbxImportsLinesInTheFormatOfItsType)
{
    // A company database as a new installation makes it with the sample data.
    Sysdba().Execute(QStringLiteral("INSERT INTO GLO_OSOBY (ID, PRIJMENI, JMENO, USER_NAME) "
                                    "VALUES (NEXT VALUE FOR G_GLO_OSOBY, 'Správce', 'Jan', 'SYSDBA')"));
    Sysdba().Commit();
    Detach();
    {
        QFile script(QDir(kis::test::ProgramDir()).filePath(QStringLiteral("DemoData.sql")));
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        kis::fb::Attachment database;
        database.Attach(db.Params(QStringLiteral("SYSDBA"), {}));
        kis::fb::ScriptRunner(database).Run(QString::fromUtf8(script.readAll()));
    }
    const auto demoCalls = [&] {
        DbSession session(db, QStringLiteral("SYSDBA"), {});
        QStringList calls;
        for (const kis::test::Row& row : session.Select(QStringLiteral(
                 "SELECT CAST(H.DATUM_CAS AS VARCHAR(24)) || ' ' || COALESCE(H.POBOCKA, H.POBOCKA_NA) || ' ' "
                 "|| "
                 "COALESCE(H.VOLANO_NA_CISLO, '') || ' ' || COALESCE(H.VOLANO_Z_CISLA, '') || ' ' || "
                 "H.ID_SMERU_HOVORU AS V FROM TEL_HOVORY H JOIN TEL_USTREDNY U ON U.ID = H.ID_USTREDNY "
                 "WHERE U.NAZEV = 'Ústředna Praha' AND H.ID_VYUCTOVANI IS NULL ORDER BY H.DATUM_CAS")))
            calls << row["V"].AsString();
        return calls;
    };
    const QStringList before = demoCalls();
    // The demo PBX prints to COM1.
    kis::test::SocatPair cable(pbxSide.filePath(QStringLiteral("pbx")),
                               devices.filePath(QStringLiteral("COM1")));
    ASSERT_TRUE(cable.IsReady());
    program.WriteIni(ServiceIni({Connection(QStringLiteral("firma"), db.Path())}, devices.path()));
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(cable.Write("Datum;Pobocka;Linka;Cislo;Delka;Impulsy\r\n"
                            "03.06.2024 08:00:10;101;01;0777123456;00:01:30;2\r\n"
                            "03.06.2024 08:05:00;102;01;P603111222;00:00:45\r\n"));
    EXPECT_TRUE(WaitFor([&] { return demoCalls().size() >= before.size() + 2; }, 60000))
        << program.Log().toStdString();
    EXPECT_EQ(program.Stop(), 0);
    QStringList added = demoCalls();
    for (const QString& call : before)
        added.removeOne(call);
    EXPECT_EQ(added, (QStringList{"2024-06-03 08:00:10.0000 101 +420777123456  0",
                                  "2024-06-03 08:05:00.0000 102  +420603111222 1"}));
    EXPECT_FALSE(program.Log().contains(QStringLiteral("Exception"))) << program.Log().toStdString();
}

// A serial port whose device name holds "_" (a link such as "pbx_main" in the devices folder): its
// calls arrive as those of any other port.
TEST_F(ServiceProgramTest, ThePortOfAnExchangeMayHaveAnUnderscoreInItsName)
{
    const QString port = QStringLiteral("pbx_main");
    AddPbx(AddPbxType(PbxDescription), 0, port);
    kis::test::SocatPair cable(pbxSide.filePath(QStringLiteral("pbx")), devices.filePath(port));
    ASSERT_TRUE(cable.IsReady());
    program.WriteIni(ServiceIni({Connection(QStringLiteral("firma"), db.Path())}, devices.path()));
    ASSERT_TRUE(program.Start());
    EXPECT_TRUE(WaitFor([&] { return SerialPorts(db) == QStringList{port}; }));
    ASSERT_TRUE(cable.Write(Lines(0, 3)));
    EXPECT_TRUE(WaitFor([&] { return CallCount(db) >= 3; }, 20000)) << program.Log().toStdString();
    EXPECT_EQ(program.Stop(), 0);
    EXPECT_EQ(StartDifferences(CallStarts(), ExpectedStarts(3)), "");
}

// The exchange of the shipped ODBC type names its database as a data source of the machine
// ("DSN=..."), as unixODBC knows it; the scheduler reads it at every run and stores each call once.
TEST_F(ServiceProgramTest, TheSchedulerReadsAnOdbcDataSourceOfTheShippedTypeAndAddsOnlyItsNewCalls)
{
    const QString pbxFile = PbxDatabase();
    kis::test::AddSqliteDataSource(QStringLiteral("ustredna_firma"), pbxFile);
    const int shippedType = Sysdba()
                                .Select(QStringLiteral("SELECT ID FROM TEL_TYPY_USTREDEN WHERE NAZEV = "
                                                       "'Ústředna s vlastní databází (ODBC)'"))
                                .at(0)["ID"]
                                .AsInt();
    AddPbx(shippedType, 2, {}, QStringLiteral("ustredna_firma"));

    program.WriteIni(ServiceIni({Connection(QStringLiteral("firma"), db.Path())}, devices.path()));
    ASSERT_TRUE(program.Start());
    EXPECT_TRUE(WaitFor([&] { return CallCount(db) >= 2; }, 30000)) << program.Log().toStdString();
    kis::test::RunSqlite(
        pbxFile,
        QStringLiteral("INSERT INTO HOVORY VALUES ('2024-01-02 09:00:00', '23', '0222333444', '0', '600')"));
    EXPECT_TRUE(WaitFor([&] { return CallCount(db) >= 3; }, 30000));
    EXPECT_EQ(program.Stop(), 0);
    EXPECT_EQ(StartDifferences(CallStarts(), {"2024-01-02 08:00:00.0000", "2024-01-02 08:05:00.0000",
                                              "2024-01-02 09:00:00.0000"}),
              "");
    EXPECT_FALSE(program.Log().contains(QStringLiteral("Exception"))) << program.Log().toStdString();
    EXPECT_FALSE(program.Log().contains(QStringLiteral("nelze"), Qt::CaseInsensitive))
        << program.Log().toStdString();
}

// Two firms' exchanges on one serial port and on one exchange's database (one of them put there by
// a user of the other firm): the calls go to the firm whose database the service serves first, the
// other database gets none, and the log says once why.
TEST_F(ServiceProgramTest, APortAndAnExchangesDatabaseFeedOneCompanyDatabase)
{
    const QString pbxFile = PbxDatabase();
    kis::test::TestDatabase second(kis::fb::DatabaseKind::Base);
    {
        DbSession other(second, QStringLiteral("SYSDBA"), QStringLiteral("USERS"));
        for (DbSession* sysdba : {&Sysdba(), &other}) {
            servicetest::AddPbx(*sysdba, servicetest::AddPbxType(*sysdba, PbxDescription), 0, Port);
            servicetest::AddPbx(*sysdba, servicetest::AddPbxType(*sysdba, PbxDatabaseDescription), 2, {},
                                pbxFile);
        }
    }
    Detach();
    kis::test::SocatPair cable(pbxSide.filePath(QStringLiteral("pbx")), devices.filePath(Port));
    ASSERT_TRUE(cable.IsReady());
    program.WriteIni(ServiceIni(
        {Connection(QStringLiteral("firma"), db.Path()), Connection(QStringLiteral("druha"), second.Path())},
        devices.path()));
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(cable.Write(Lines(0, 2)));
    EXPECT_TRUE(WaitFor([&] { return CallCount(db) >= 4; }, 30000)) << program.Log().toStdString();
    const QString leftOut =
        QStringLiteral("Ústředna „Ústředna“ databáze „%1“ je vynechána: ").arg(second.Path());
    EXPECT_TRUE(program.WaitForLog(leftOut, 2)) << program.Log().toStdString();
    EXPECT_EQ(program.Stop(), 0);

    EXPECT_EQ(StartDifferences(CallStarts(), ExpectedStarts(2) + QStringList{"2024-01-02 08:00:00.0000",
                                                                             "2024-01-02 08:05:00.0000"}),
              "");
    EXPECT_EQ(CallCount(second), 0);
    EXPECT_EQ(program.LogCount(leftOut), 2) << program.Log().toStdString();
    EXPECT_TRUE(program.Log().contains(
        leftOut + QStringLiteral("sériový port „%1“ už obsluhuje databáze „%2“").arg(Port, db.Path())));
    EXPECT_TRUE(program.Log().contains(
        leftOut + QStringLiteral("její databázi ústředny už čte databáze „%1“").arg(db.Path())));
}

TEST_F(ServiceProgramTest, SettingsDatabasesListTheCompanyDatabasesAndOneOutOfReachIsTriedAgain)
{
    // A second company database with telephony, and one without it.
    kis::test::TestDatabase second(kis::fb::DatabaseKind::Base);
    kis::test::TestDatabase settings(kis::fb::DatabaseKind::Settings);
    const QString bare = settings.Dir() + QStringLiteral("/bez_telefonie.fdb");
    {
        kis::fb::Attachment empty;
        kis::fb::ConnectionParams params;
        params.Database = bare;
        empty.Create(params);
    }
    DbSession setup(settings, QStringLiteral("SYSDBA"), {});
    const int company =
        setup.Execute(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES ('Firma') RETURNING ID"))["ID"]
            .AsInt();
    for (const QString& name : {db.Path(), second.Path(), bare})
        setup.Execute(QStringLiteral("INSERT INTO COMPANY_DATABASE (ID_COMPANY, NAME) VALUES (:C, :N)"),
                      {{"C", company}, {"N", name}});
    setup.Commit();
    // The first company database knows the port already and a port that has gone.
    Sysdba().Execute(QStringLiteral("INSERT INTO TEL_SERIOVE_PORTY (JMENO) VALUES ('ttyNUL')"));
    Sysdba().Execute(QStringLiteral("INSERT INTO TEL_SERIOVE_PORTY (JMENO) VALUES ('ttyGONE')"));
    Sysdba().Commit();
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), devices.filePath(QStringLiteral("ttyNUL"))));

    program.WriteIni(
        ServiceIni({Connection(QStringLiteral("nastaveni"), settings.Path()),
                    Connection(QStringLiteral("chybi"), settings.Dir() + QStringLiteral("/chybi.fdb"))},
                   devices.path()));
    ASSERT_TRUE(program.Start());
    EXPECT_TRUE(WaitFor([&] {
        return SerialPorts(db) == QStringList{QStringLiteral("ttyNUL")} &&
               SerialPorts(second) == QStringList{QStringLiteral("ttyNUL")};
    }));
    // The settings database that is out of reach is logged at every run and the service goes on.
    EXPECT_TRUE(
        program.WaitForLog(QStringLiteral("ExtractBaseDatabases: Nepodařilo se připojit k databázi"), 3));
    EXPECT_TRUE(program.IsRunning());
    EXPECT_EQ(program.LogCount(QStringLiteral("Exception")),
              program.LogCount(QStringLiteral("ExtractBaseDatabases: Nepodařilo se připojit k databázi")))
        << "the database without telephony is left alone: " << program.Log().toStdString();
    EXPECT_EQ(program.Stop(), 0);
}

TEST_F(ServiceProgramTest, WithoutConnectionsTheServiceRunsAndServesNothing)
{
    program.WriteIni(QStringLiteral("[pbx]\ninspect_connection=firma\nperiod=100\n"));
    ASSERT_TRUE(program.Start());
    EXPECT_TRUE(program.WaitForLog(QStringLiteral("Kestrovan IS Service - spuštění")));
    EXPECT_TRUE(
        program.Log().contains(QStringLiteral("Neexistuje sekce connections v konfiguračním souboru")));
    EXPECT_EQ(program.Stop(), 0);
    const QStringList lines = program.Log().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(": Kestrovan IS Service - zastavení")));
}

// The log names calls and connections: whoever made the file and however, the service leaves it to
// its user and group. The ini file holds the databases' passwords: one that every account may read
// is named in the log, one kept to its owner and group is not.
TEST_F(ServiceProgramTest, TheLogIsTheServicesGroupsAloneAndAnIniEveryoneReadsIsLogged)
{
    {
        QFile log(program.LogPath());
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(program.LogPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                             QFileDevice::ReadGroup |
                                                             QFileDevice::ReadOther));
    program.WriteIni(QStringLiteral("[pbx]\ninspect_connection=firma\n"));
    const QString ini = QDir(program.Dir()).filePath(QStringLiteral("KestrovanISService.ini"));
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QString readable =
        QStringLiteral("Konfigurační soubor „%1“ s hesly k databázím mohou číst všichni uživatelé počítače; "
                       "nastavte mu práva 0640")
            .arg(ini);
    ASSERT_TRUE(program.Start());
    EXPECT_TRUE(program.WaitForLog(QStringLiteral("Kestrovan IS Service - spuštění")));
    EXPECT_EQ(program.Stop(), 0);
    EXPECT_EQ(QFileInfo(program.LogPath()).permissions() &
                  ~QFileDevice::Permissions(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    EXPECT_EQ(program.LogCount(readable), 1) << program.Log().toStdString();

    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup));
    ASSERT_TRUE(program.Start());
    EXPECT_TRUE(program.WaitForLog(QStringLiteral("Kestrovan IS Service - spuštění"), 2));
    EXPECT_EQ(program.Stop(), 0);
    EXPECT_EQ(program.LogCount(readable), 1) << program.Log().toStdString();
}

// Stopped because the whole system shuts down (systemd then says "stopping"), the service says so.
TEST_F(ServiceProgramTest, AStopAtTheSystemsShutdownIsLoggedAsSuch)
{
    QTemporaryDir bin;
    QFile script(bin.filePath(QStringLiteral("systemctl")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n[ \"$1\" = is-system-running ] && echo stopping\nexit 1\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    program.Environment().insert(QStringLiteral("PATH"),
                                 bin.path() + u':' + program.Environment().value(QStringLiteral("PATH")));
    program.WriteIni(QStringLiteral("[pbx]\ninspect_connection=firma\n"));
    ASSERT_TRUE(program.Start());
    EXPECT_TRUE(program.WaitForLog(QStringLiteral("Kestrovan IS Service - spuštění")));
    EXPECT_EQ(program.Stop(), 0);
    const QStringList lines = program.Log().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(": Kestrovan IS Service - vypnutí")))
        << lines.last().toStdString();
    EXPECT_FALSE(program.Log().contains(QStringLiteral("zastavení")));
}

TEST_F(ServiceProgramTest, StartAndStopAskSystemdForTheUnit)
{
    // A systemctl of the test's own writes down what it is asked.
    QTemporaryDir bin;
    const QString asked = bin.filePath(QStringLiteral("asked"));
    const QString systemctl = bin.filePath(QStringLiteral("systemctl"));
    QFile script(systemctl);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(asked).toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    program.Environment().insert(QStringLiteral("PATH"),
                                 bin.path() + u':' + program.Environment().value(QStringLiteral("PATH")));

    ASSERT_TRUE(program.Start({QStringLiteral("-stop"), QStringLiteral("/START")}));
    ASSERT_TRUE(WaitFor([&] { return !program.IsRunning(); }));
    QFile answers(asked);
    ASSERT_TRUE(answers.open(QIODevice::ReadOnly));
    EXPECT_EQ(answers.readAll(), "stop ISService.service\nstart ISService.service\n");
    EXPECT_FALSE(QFile::exists(program.LogPath())) << "the switches run no service";
}

namespace {

// The systemd unit as `cmake --install` puts it under the prefix; empty when the install failed.
QString InstalledUnit(const QString& prefix)
{
    QProcess install;
    install.start(QStringLiteral(KIS_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(KIS_BUILD_DIR), QStringLiteral("--prefix"),
                   prefix, QStringLiteral("--component"), QStringLiteral("isservice")});
    if (!install.waitForFinished(60000) || install.exitCode() != 0) {
        ADD_FAILURE() << install.readAllStandardError().toStdString();
        return {};
    }
    return QDir(prefix).filePath(QStringLiteral("lib/systemd/system/ISService.service"));
}

QString UnitText(const QString& unit)
{
    QFile file(unit);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

int ModeOf(const QString& path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

} // namespace

TEST(ServiceUnit, TheInstalledUnitPassesSystemdsCheck)
{
    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    ASSERT_FALSE(analyze.isEmpty()) << "systemd-analyze is missing: apt-get install systemd";
    QTemporaryDir prefix;
    const QString unit = InstalledUnit(prefix.path());
    const QString text = UnitText(unit);
    ASSERT_FALSE(text.isEmpty());
    const QString program = prefix.filePath(QStringLiteral("lib/kestrovan/KestrovanISService"));
    for (const QString& line : {QStringLiteral("Type=notify"), QStringLiteral("ExecStart=") + program,
                                QStringLiteral("KillSignal=SIGTERM"), QStringLiteral("Restart=on-failure")})
        EXPECT_TRUE(text.contains(line + u'\n')) << line.toStdString() << "\n" << text.toStdString();
    // The rest of the installation: the program the unit starts.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(program).absolutePath()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KIS_SERVICE_PROGRAM), program));

    QProcess verify;
    verify.start(analyze, {QStringLiteral("verify"), unit});
    ASSERT_TRUE(verify.waitForFinished(60000));
    EXPECT_EQ(verify.exitCode(), 0) << verify.readAllStandardError().toStdString()
                                    << verify.readAllStandardOutput().toStdString();
}

// The steps the unit runs before the service (as root, under systemd's umask 022) leave a log that
// only the service's user and group read. Run here as this process's user and group.
TEST(ServiceUnit, ItsStepsBeforeTheStartLeaveALogForTheServicesGroupAlone)
{
    QTemporaryDir prefix;
    const QString text = UnitText(InstalledUnit(prefix.path()));
    ASSERT_FALSE(text.isEmpty());
    const QString folder = prefix.filePath(QStringLiteral("lib/kestrovan"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString user = QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name);
    const QString group = QString::fromLocal8Bit(::getgrgid(::getgid())->gr_name);
    int steps = 0;
    for (const QString& line : text.split(u'\n')) {
        if (!line.startsWith(QLatin1String("ExecStartPre=")))
            continue;
        QStringList arguments = line.mid(int(qstrlen("ExecStartPre="))).split(u' ', Qt::SkipEmptyParts);
        ASSERT_FALSE(arguments.isEmpty());
        if (arguments.front().startsWith(u'+'))
            arguments.front().remove(0, 1);
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            const QString before = i > 0 ? arguments[i - 1] : QString();
            if (arguments[i] == QLatin1String(KIS_SERVICE_USER ":" KIS_SERVICE_GROUP))
                arguments[i] = user + u':' + group;
            else if (before == QLatin1String("-o"))
                arguments[i] = user;
            else if (before == QLatin1String("-g"))
                arguments[i] = group;
        }
        QProcess step;
        step.setChildProcessModifier([] { ::umask(022); });
        step.start(arguments.takeFirst(), arguments);
        ASSERT_TRUE(step.waitForFinished(60000));
        EXPECT_EQ(step.exitCode(), 0) << line.toStdString() << "\n"
                                      << step.readAllStandardError().toStdString();
        ++steps;
    }
    EXPECT_GT(steps, 0);
    EXPECT_EQ(ModeOf(QDir(folder).filePath(QStringLiteral("KestrovanISService.log"))), 0640);
    EXPECT_EQ(ModeOf(QDir(folder).filePath(QStringLiteral("ComPortRawData"))), 0750);
}
