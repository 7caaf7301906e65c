/*
 * Builds a fresh test database, loads DemoData.sql into it and reads the result back over a second
 * connection of its own. Each register is first held to a least number of rows through one table
 * of queries; exact checks of the firms, the trips and the units follow. The script has to be
 * loaded before the reading connection is used, and all queries share that connection's one
 * transaction.
 */
#include "appframe/models/ac_CompanyDatabaseFile.h"

#include "TestEnvironment.h"

#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class DemoCompany
{
public:
    // Attaches before it starts the transaction, which runs on that attachment. Only the database
    // path is set; the other connection parameters keep their defaults.
    explicit DemoCompany(const QString& file)
    {
        kis::fb::ConnectionParams params;
        params.Database = file;
        m_database.Attach(params);
        m_transaction.Start();
    }

    // Reads the whole result into memory, one hash per row keyed by column name. Two columns of
    // the same name would leave only the later value. A query without rows gives an empty vector.
    std::vector<QHash<QString, kis::Variant>> Rows(const QString& sql)
    {
        kis::fb::Statement statement(m_database, m_transaction, sql);
        statement.Execute();
        std::vector<QHash<QString, kis::Variant>> rows;
        while (statement.Fetch()) {
            QHash<QString, kis::Variant> row;
            for (int i = 0; i < statement.ColumnCount(); ++i)
                row.insert(statement.Column(i).Name, statement.Value(i));
            rows.push_back(row);
        }
        return rows;
    }

private:
    kis::fb::Attachment m_database;
    // Declared after the attachment it refers to: members are built in this order and destroyed in
    // reverse, so the transaction goes before its connection.
    kis::fb::Transaction m_transaction{m_database,
                                       {QStringLiteral("read"), QStringLiteral("read_committed")}};
};

} // namespace

// A newcomer finds rows in every list of the shared registers, read as the lists read them (the
// template items as the template editor's detail reads them).
TEST(DemoDataTest, EveryRegisterOfTheDemoCompanyHasRows)
{
    const kis::test::TestDatabase company;
    LoadSampleData(company.Params(), QDir(kis::test::ProgramDir()).filePath("DemoData.sql"));
    DemoCompany demo(company.Path());
    const struct
    {
        // Put straight after FROM, so it may be a procedure with its arguments or a plain table.
        const char* List;
        // A lower bound: where 7 is given, 8 rows pass and 6 fail.
        std::size_t Rows;
    } lists[] = {
        {"P_GLO_FIRMY_READ(NULL, 1)", 7},
        {"P_GLO_FIRMY_READ(NULL, 0)", 8},
        {"P_GLO_OSOBY_READ(NULL, 0, NULL, NULL, 1)", 12},
        {"P_GLO_OSOBY_READ(NULL, 0, 1, 1, 1)", 4},
        {"P_GLO_ADRESY_EXT_R(NULL)", 14},
        {"P_GLO_TELEFONY_FIREMNI_READ(NULL)", 21},
        {"P_GLO_SUBJEKTY_FIREMNI_READ(NULL, 1)", 19},
        {"P_GLO_OSOBY_FIRMY_READ(NULL)", 8},
        {"P_GLO_OBCE_READ(NULL)", 7},
        {"P_GLO_OBCE_PSC_READ(NULL)", 9},
        {"P_GLO_TITULY_READ(NULL)", 10},
        {"P_GLO_KRAJE_READ(NULL)", 14},
        {"P_GLO_TYPY_ADRES_READ(NULL)", 4},
        {"P_GLO_TYPY_FIREM_READ(NULL)", 8},
        {"P_GLO_TYPY_TELEFONU_READ(NULL)", 3},
        {"P_GLO_ZEME_READ(NULL)", 6},
        {"P_GLO_MERNE_JEDNOTKY_R(NULL)", 14},
        {"P_GLO_STATNI_SVATKY_R(NULL, NULL, NULL)", 13},
        {"P_GLO_UTVARY_R(NULL, NULL)", 5},
        {"P_GLO_POLOZKY_UTVARU_R(NULL, NULL, NULL)", 8},
        {"P_GLO_SKUPINY_UTVARU_R(NULL)", 2},
        {"P_GLO_UTVARY_SKUPINY_R(NULL)", 5},
        {"P_GLO_DRUHY_POLOZEK_UTVARU_R(NULL)", 3},
        {"P_GLO_SABLONY_UTVARU_R(NULL)", 2},
        {"GLO_POLOZKY_SABLON_UTVARU", 3},
        {"P_VVO_VOZIDLA_READ(NULL)", 3},
        {"P_VVO_VOZIDLA_KARTY_READ(NULL)", 2},
        {"P_VVO_CESTY_READ(NULL, NULL, NULL, NULL, NULL, NULL)", 70},
        {"P_VVO_VYDAJE_READ(NULL, NULL, NULL)", 14},
        {"P_VST_STROJE_R(NULL)", 3},
        {"P_VST_VYKAZ_STROJU_R_EXT(NULL, NULL, NULL, NULL, NULL, NULL)", 3},
        {"P_OBV_ZBOZI_SELECT(NULL)", 3},
        {"P_OBV_OBJEDNAVKY_SELECT(NULL, NULL, NULL, NULL)", 1},
        {"P_PUJ_PUJCOVNY_R(NULL)", 2},
    };
    // A list that falls short is reported by its name and the loop goes on to the rest.
    for (const auto& list : lists)
        EXPECT_GE(demo.Rows(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(list.List))).size(),
                  list.Rows)
            << list.List;

    // The firms are numbered by the database; one has two addresses, three numbers and two contact
    // persons, as the firm editor shows them.
    QList<int> numbers;
    for (const auto& firm : demo.Rows("SELECT CISLO_FIRMY FROM GLO_FIRMY ORDER BY CISLO_FIRMY"))
        numbers << firm["CISLO_FIRMY"].AsInt();
    // Compares values and order, so a gap or a duplicate fails as well: 1, 2, 4 would not pass.
    EXPECT_EQ(numbers, QList<int>({1, 2, 3, 4, 5, 6, 7, 8}));
    // The queries below need this firm's ID; at(0) throws when no row has the name, which ends the
    // test here.
    const auto firm =
        demo.Rows("SELECT ID, ID_SUBJEKTU FROM GLO_FIRMY WHERE NAZEV = 'Strojírny Hranice'").at(0);
    const QString id = firm["ID"].AsString();
    EXPECT_EQ(demo.Rows("SELECT * FROM P_GLO_ADRESY_EXT_R(NULL) WHERE ID_FIRMY = " + id).size(), 2u);
    EXPECT_EQ(demo.Rows("SELECT * FROM P_GLO_FIRMY_TELEFONY_READ(" + id + ")").size(), 3u);
    EXPECT_EQ(demo.Rows("SELECT * FROM P_GLO_OSOBY_FIRMY_READ(NULL) WHERE ID_FIRMY = " + id).size(), 2u);
    // The trips of the last two months follow each other on the odometer of each vehicle.
    const auto trips =
        demo.Rows("SELECT ID_VOZIDLA, DATUM, POC_STAV_TACHOMETRU, KON_STAV_TACHOMETRU, VZDALENOST "
                  "FROM P_VVO_CESTY_READ(NULL, NULL, NULL, NULL, NULL, NULL) ORDER BY ID_VOZIDLA, DATUM");
    // Sorted by vehicle first, so the front row is the earliest trip of the first vehicle, not of
    // all vehicles.
    EXPECT_GE(trips.front()["DATUM"].AsDate(), QDate::currentDate().addDays(-62));
    // Starts at 1 because each trip is compared with the one before it. Where the vehicle changes
    // the pair is skipped; within one vehicle, a trip ending at 1200 needs the next to begin at
    // 1200.
    for (std::size_t i = 1; i < trips.size(); ++i) {
        if (trips[i]["ID_VOZIDLA"].AsInt() == trips[i - 1]["ID_VOZIDLA"].AsInt()) {
            EXPECT_EQ(trips[i]["POC_STAV_TACHOMETRU"].AsInt(), trips[i - 1]["KON_STAV_TACHOMETRU"].AsInt());
        }
    }
    // The user units stand beside the system's own.
    EXPECT_EQ(demo.Rows("SELECT * FROM P_GLO_MERNE_JEDNOTKY_R(NULL) WHERE SYS = 0").size(), 6u);
}
