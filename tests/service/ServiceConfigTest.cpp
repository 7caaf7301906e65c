// The service's configuration: its ini file, the connection values and the names it builds.
#include "ConnectionItems.h"
#include "IniFile.h"
#include "SerialPort.h"
#include "ServiceDatabases.h"
#include "SourceOwners.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

using namespace isservice;

namespace {

// Each row's items are what SplitItems must return, in order, with the quotes of a quoted item
// still on it.
struct ItemsCase
{
    const char* text;
    QChar separator;
    QStringList items;
};

// In a row with used set to false the loop stops before user and password are compared, so their
// empty strings there state no expectation.
struct ConnectionCase
{
    const char* value;
    bool used;
    const char* user;
    const char* password;
};

struct CompanyCase
{
    const char* settings;
    const char* name;
    const char* company; // nullptr: no database
};

} // namespace

TEST(ServiceConfig, TheIniFileKeepsValuesAsWrittenAndIsReadAfreshAtEveryCall)
{
    // One const TIniFile serves the whole test: it is made before the file exists and then sees
    // two contents in turn, so an answer kept from an earlier call would fail here.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KestrovanISService.ini"));
    const TIniFile ini(path);
    // A missing file is no error: ReadSection gives no value and ReadString gives the caller's
    // default.
    EXPECT_FALSE(ini.ReadSection(QStringLiteral("connections")).has_value());
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("pbx"), QStringLiteral("inspect_connection"), QStringLiteral("x")),
        "x");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text mixes both comment signs, both line ends, blanks around the equals sign, and
    // semicolons inside a value, which must not start a comment there.
    file.write("; komentář\n[Connections]\nFirma = server:C:\\data\\Firma.fdb;SYSDBA;'tajné;heslo'\r\n"
               "# další\nDruha=\"D:\\x.fdb;novak\"\n[pbx]\ninspect_connection = firma;druha\n");
    file.close();
    EXPECT_EQ(ini.ReadSection(QStringLiteral("connections")), QStringList({"Firma", "Druha"}));
    // Section and key are found in any letter case. The single quotes belong to the last item of
    // the value and stay, and the carriage return of the line end is gone.
    EXPECT_EQ(ini.ReadString(QStringLiteral("CONNECTIONS"), QStringLiteral("firma")),
              "server:C:\\data\\Firma.fdb;SYSDBA;'tajné;heslo'");
    // Double quotes that enclose the whole value are taken off, unlike the single quotes round one
    // item above.
    EXPECT_EQ(ini.ReadString(QStringLiteral("connections"), QStringLiteral("druha")), "D:\\x.fdb;novak");
    EXPECT_EQ(ini.ReadString(QStringLiteral("pbx"), QStringLiteral("Inspect_Connection")), "firma;druha");
    EXPECT_EQ(ini.ReadString(QStringLiteral("pbx"), QStringLiteral("period"), QStringLiteral("60000")),
              "60000");

    // Truncating replaces the whole content, so [connections] must vanish from the next read
    // although the same object listed it before.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[scheduler]\ninspect_connection=jina\n");
    file.close();
    EXPECT_FALSE(ini.ReadSection(QStringLiteral("connections")).has_value());
    EXPECT_EQ(ini.ReadString(QStringLiteral("scheduler"), QStringLiteral("inspect_connection")), "jina");
}

TEST(ServiceConfig, ValuesSplitIntoItemsWithQuotesKeepingTheirSeparators)
{
    // Empty items are dropped, and line breaks separate as the separator does. In the second row
    // the blanks before "a" and "b" go, but the one after "a" stays, and the empty stretch between
    // the semicolon and the line break gives no item. A separator inside quotes does not split,
    // and a text without the separator is one item.
    const ItemsCase cases[] = {
        {"a;b;;c", u';', {"a", "b", "c"}},
        {"  a ;\n b\r\nc", u';', {"a ", "b", "c"}},
        {"srv:C:\\a.fdb;'x;y';\"p;q\"", u';', {"srv:C:\\a.fdb", "'x;y'", "\"p;q\""}},
        {"", u';', {}},
        {"PBX_ttyS0", u'_', {"PBX", "ttyS0"}},
        {"PBXttyS0", u'_', {"PBXttyS0"}},
    };
    for (const ItemsCase& c : cases)
        EXPECT_EQ(SplitItems(QString::fromUtf8(c.text), c.separator), c.items) << c.text;
}

TEST(ServiceConfig, AConnectionNeedsAPasswordOrTheAdministrator)
{
    // SYSDBA, in any letter case, may leave out the password and then gets the one the callable
    // returns; a password written in the value wins over it. Any other user without a password
    // makes the value unusable. The user name comes back in the letter case it was written in.
    const ConnectionCase cases[] = {
        {"server:/data/firma.fdb;novak;heslo", true, "novak", "heslo"},
        {"server:/data/firma.fdb;sysdba", true, "sysdba", "z-prostredi"},
        {"server:/data/firma.fdb;SYSDBA;vlastni", true, "SYSDBA", "vlastni"},
        {"server:/data/firma.fdb;novak", false, "", ""},
        {"server:/data/firma.fdb", false, "", ""},
        {"", false, "", ""},
    };
    for (const ConnectionCase& c : cases) {
        const auto connection =
            ParseConnection(QString::fromUtf8(c.value), [] { return QStringLiteral("z-prostredi"); });
        // The assertion ends the test on a mismatch, so past the check below the optional is known
        // to hold a connection.
        ASSERT_EQ(connection.has_value(), c.used) << c.value;
        if (!connection)
            continue;
        EXPECT_EQ(connection->Database, "server:/data/firma.fdb");
        EXPECT_EQ(connection->User, c.user);
        EXPECT_EQ(connection->Password, c.password);
    }
}

TEST(ServiceConfig, CompanyDatabasesAreNamedOnTheSettingsDatabasesServer)
{
    // A server without a path behind the colon gives no name at all. Without a server, a relative
    // name is put into the settings database's folder, subfolders included, and gets ".fdb" unless
    // it already ends so in any letter case: "firma" becomes "/data/kis/firma.fdb", while
    // "firma.FDB" keeps its ending.
    const CompanyCase cases[] = {
        // The first colon decides, not the drive letter's.
        {"server:C:\\data\\settings.fdb", "D:\\data\\firma.fdb", "server:D:\\data\\firma.fdb"},
        {"server/3051:/srv/settings.fdb", "/srv/firma.fdb", "server/3051:/srv/firma.fdb"},
        {"server:", "/srv/firma.fdb", nullptr},
        // The embedded engine: files beside the settings database unless the path is absolute.
        {"/data/kis/settings.fdb", "/jinde/firma.fdb", "/jinde/firma.fdb"},
        {"/data/kis/settings.fdb", "firma", "/data/kis/firma.fdb"},
        {"/data/kis/settings.fdb", "firma.FDB", "/data/kis/firma.FDB"},
        {"/data/kis/settings.fdb", "pobocky/firma.fdb", "/data/kis/pobocky/firma.fdb"},
    };
    for (const CompanyCase& c : cases) {
        const auto name = CompanyDatabaseName(QString::fromUtf8(c.settings), QString::fromUtf8(c.name));
        if (c.company)
            EXPECT_EQ(name, QString::fromUtf8(c.company)) << c.settings << " " << c.name;
        else
            EXPECT_FALSE(name.has_value()) << c.settings;
    }
}

TEST(ServiceConfig, APbxRowsTextsBecomePortSettings)
{
    // The arguments are port, speed, parity, stop bits, data bits and flow control. The texts
    // match in any letter case, as "even" and "TWO" show.
    const TPortSettings named = PortSettingsOf(QStringLiteral("ttyS0"), 19200, QStringLiteral("even"),
                                               QStringLiteral("TWO"), 7, QStringLiteral("Hardware"));
    EXPECT_EQ(named.ObjectName, "PBX_ttyS0");
    EXPECT_EQ(named.BaudRate, 19200);
    EXPECT_EQ(named.Parity, QSerialPort::EvenParity);
    EXPECT_EQ(named.StopBits, QSerialPort::TwoStop);
    EXPECT_EQ(named.DataBits, QSerialPort::Data7);
    EXPECT_EQ(named.FlowControl, QSerialPort::HardwareControl);

    // QSerialPort knows five to eight data bits, so the 4 given here falls back to eight.
    const TPortSettings others =
        PortSettingsOf(QStringLiteral("COM1"), 0, QStringLiteral("Mark"), QStringLiteral("OnePointFive"), 4,
                       QStringLiteral("Software"));
    EXPECT_EQ(others.Parity, QSerialPort::MarkParity);
    EXPECT_EQ(others.StopBits, QSerialPort::OneAndHalfStop);
    EXPECT_EQ(others.DataBits, QSerialPort::Data8);
    EXPECT_EQ(others.FlowControl, QSerialPort::SoftwareControl);

    // Empty texts for stop bits and flow control mean one stop bit and no flow control.
    const TPortSettings defaults =
        PortSettingsOf(QStringLiteral("COM1"), 9600, QStringLiteral("None"), {}, 8, {});
    EXPECT_EQ(defaults.Parity, QSerialPort::NoParity);
    EXPECT_EQ(defaults.StopBits, QSerialPort::OneStop);
    EXPECT_EQ(defaults.FlowControl, QSerialPort::NoFlowControl);
    EXPECT_EQ(PortSettingsOf(QStringLiteral("Space"), 0, QStringLiteral("space"), {}, 0, {}).Parity,
              QSerialPort::SpaceParity);
    EXPECT_EQ(PortSettingsOf(QStringLiteral("x"), 0, QStringLiteral("Odd"), {}, 0, {}).Parity,
              QSerialPort::OddParity);

    // The same port with other letter case and the same setup is no change; another speed is.
    EXPECT_TRUE(
        defaults.SameSetup(PortSettingsOf(QStringLiteral("COM1"), 9600, {}, QStringLiteral("One"), 8, {})));
    // The empty parity and stop bits equal the defaults too, so only the speed, 4800 against 9600,
    // can make the difference.
    EXPECT_FALSE(defaults.SameSetup(PortSettingsOf(QStringLiteral("COM1"), 4800, {}, {}, 8, {})));

    // A name holds letters, digits and underscores and does not begin with a digit, so a port text
    // with a path or a blank in it gives no valid object name.
    for (const char* valid : {"PBX_ttyS0", "PBX_COM1", "_x9"})
        EXPECT_TRUE(IsValidObjectName(QString::fromLatin1(valid))) << valid;
    for (const char* invalid : {"PBX_../tty", "PBX_tty S0", "PBX_/dev/ttyS0", "9PBX", ""})
        EXPECT_FALSE(IsValidObjectName(QString::fromLatin1(invalid))) << invalid;
}

// A source of calls feeds the first database that claims it for as long as that one names it, also
// while it is out of reach; a database left out hears of it once per spell.
TEST(ServiceConfig, ASourceFeedsOneDatabaseThatKeepsItWhileItNamesIt)
{
    // One run of the service over its databases. The rows share one TSourceOwners, so each starts
    // from the ownership and the notices the row before left, and their order matters.
    struct Run
    {
        const char* What;
        std::vector<std::pair<QString, bool>> Reached; // in list order: a database, whether it names COM1
        std::set<QString> Listed;
        bool ListedAll;
        const char* Owner; // nullptr: nobody
        QStringList Said;  // the databases left out that hear of it, "left out<keeper"
    };
    const std::set<QString> both{QStringLiteral("A"), QStringLiteral("B")};
    // A gets COM1 in the first row and keeps it through the fourth, where it is missing only from
    // a list not read in full. In the fifth A is reached without naming the port, so B's claim
    // succeeds in that same run. In the sixth A claims first, yet B keeps the port and A's own
    // spell of being left out begins, hence "A<B". In the last a complete list lacks B and the
    // port is free.
    const Run runs[] = {
        {"the first to claim it keeps it", {{"A", true}, {"B", true}}, both, true, "A", {"B<A"}},
        {"the one left out hears it once", {{"A", true}, {"B", true}}, both, true, "A", {}},
        {"A out of reach keeps it", {{"B", true}}, both, true, "A", {}},
        {"A unlisted by a list read in part keeps it", {{"B", true}}, {QStringLiteral("B")}, false, "A", {}},
        {"A reached without naming it frees it", {{"A", false}, {"B", true}}, both, true, "B", {}},
        {"A left out now hears it anew", {{"A", true}, {"B", true}}, both, true, "B", {"A<B"}},
        {"B no longer served frees it", {}, {QStringLiteral("A")}, true, nullptr, {}},
    };
    TSourceOwners owners;
    const QString port = QStringLiteral("COM1");
    for (const Run& run : runs) {
        SCOPED_TRACE(run.What);
        QStringList said;
        owners.BeginRun();
        for (const auto& [database, names] : run.Reached) {
            // Reached comes before Claim and is called for a database that names no port as well,
            // since the empty set is what frees the ports it held.
            owners.Reached(database, names ? std::set<QString>{port} : std::set<QString>{});
            if (names) {
                // Claim tells whether the database has the port now, and calls the function with
                // the keeper's name when a notice is due. The name is copied by an initializer
                // because a lambda could not capture a structured binding before C++20.
                EXPECT_EQ(owners.Claim(
                              port, database,
                              [&, name = database](const QString& keeper) { said << name + u'<' + keeper; }),
                          database == QLatin1String(run.Owner));
            }
        }
        // Databases that were not reached are judged only here: one missing from the list loses
        // its ports if the list is complete.
        owners.EndRun(run.Listed, run.ListedAll);
        EXPECT_EQ(owners.Owner(port),
                  run.Owner ? std::optional<QString>(QString::fromLatin1(run.Owner)) : std::nullopt);
        EXPECT_EQ(said, run.Said);
    }
}
