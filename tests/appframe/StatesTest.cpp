/*
 * Checks the catalogue of record states and the options that tell which states a table supports.
 * The fixture prepares option rows as SYSDBA, then the catalogue reads them through the connection
 * of an ordinary user. The catalogue needs a connected transaction before activation and goes
 * inactive when it loses it. Two static helpers, which turn options into an array and a state
 * number into a bit, are tested without a database.
 */
#include "CentreTestSupport.h"

#include "../db/DbSession.h"

#include "appframe/db/ac_MemTable.h"
#include "appframe/models/ac_States.h"

#include "data/DataSetModel.h"

#include <gtest/gtest.h>

using kis::Variant;
using kis::test::DbSession;

namespace {

class TacStatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The role and the option rows must be in place and committed before NOVAK connects.
        // TEL_HOVORY has four options switched on; GLO_FIRMY names only the table, so its options
        // take the column defaults.
        kis::test::GrantRoles(db, QStringLiteral("NOVAK"), {QStringLiteral("USERS")});
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        sysdba.Execute(
            QStringLiteral("INSERT INTO SYS$STATES_OPTIONS (TABLE_NAME, SUP_REGISTERED, SUP_ACT_BALANCE, "
                           "AUTO_FWD_TO_REGISTERED, SUP_CONFIRMED) VALUES ('TEL_HOVORY', 1, 1, 1, 1)"));
        sysdba.Execute(QStringLiteral("INSERT INTO SYS$STATES_OPTIONS (TABLE_NAME) VALUES ('GLO_FIRMY')"));
        sysdba.Commit();
        connection.emplace(db, QStringLiteral("NOVAK"));
        states.setObjectName(QStringLiteral("States"));
    }

    kis::test::TestDatabase db{kis::fb::DatabaseKind::Base};
    ShownErrors shown;
    // Optional because the connection can be opened only after SetUp has granted the user's role.
    std::optional<TestConnection> connection;
    TacStates states;
};

TEST_F(TacStatesTest, CatalogueOfStateNames)
{
    states.SetTransaction(&connection->transaction);
    states.SetActive(true);
    ASSERT_TRUE(states.Active());
    // Loading the catalogue must not leave a transaction open on the shared connection.
    EXPECT_FALSE(connection->transaction.InTransaction());
    EXPECT_EQ(states.GetStatesCount(), 7);
    EXPECT_EQ(states.GetState(0), QStringLiteral("Pořízeno"));
    EXPECT_EQ(states.GetState(6), QStringLiteral("Uzavřeno"));
    // A number outside 0 to 6 gives an empty string, not an error; an unknown name gives -1 below.
    EXPECT_EQ(states.GetState(99), QString());
    // The search ignores case for accented letters too.
    EXPECT_EQ(states.GetStateIndex(QStringLiteral("ZAŘAZENO")), 1);
    EXPECT_EQ(states.GetStateIndex(QStringLiteral("Neznámý")), -1);

    // The lookup combos' list: the names under their caption, the current row left where it was.
    kis::data::DataSetModel* source = states.DataSource();
    const int nameColumn = source->ColumnOfField(QStringLiteral("NAME"));
    ASSERT_GE(nameColumn, 0);
    EXPECT_EQ(source->headerData(nameColumn, Qt::Horizontal).toString(), QStringLiteral("Stav záznamu"));
    // From record 1, three steps lead to record 4. The two lookups that follow have to put the
    // cursor back there, or a bound combo would jump to another state.
    states.States()->MoveBy(3);
    states.GetState(0);
    states.GetStateIndex(QStringLiteral("Uzavřeno"));
    EXPECT_EQ(states.States()->RecNo(), 4);
    EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(TacStatesTest, OptionsOfATable)
{
    states.SetTransaction(&connection->transaction);
    states.SetActive(true);
    TTableStatesOptions options;
    // The table name is found in any case.
    states.TableStatesOptions(QStringLiteral("tel_hovory"), options);
    EXPECT_TRUE(options.SUP_REGISTERED);
    EXPECT_FALSE(options.SUP_CONTROLLED);
    EXPECT_TRUE(options.SUP_ACT_BALANCE);
    EXPECT_TRUE(options.AUTO_FWD_TO_REGISTERED);
    EXPECT_FALSE(options.AUTO_FWD_TO_CLOSED);
    EXPECT_TRUE(options.SUP_CONFIRMED);

    // The same structure is passed again on purpose: flags left from TEL_HOVORY must be cleared,
    // not merged.
    states.TableStatesOptions(QStringLiteral("GLO_FIRMY"), options);
    EXPECT_FALSE(options.SUP_REGISTERED);
    EXPECT_FALSE(options.SUP_CONFIRMED);

    // A table without an option row raises an error that names the table, and does not count as
    // one with all options off.
    try {
        states.TableStatesOptions(QStringLiteral("VVO_JIZDY"), options);
        ADD_FAILURE();
    } catch (const EStatesError& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Nejsou nastaveny parametry stavů dokladů k tabulce VVO_JIZDY!"));
    }
}

TEST_F(TacStatesTest, InactiveCatalogue)
{
    try {
        states.GetState(0);
        ADD_FAILURE();
    } catch (const EStatesError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Componenta States není aktivní!"));
    }
    EXPECT_THROW(states.GetStateIndex(QStringLiteral("Pořízeno")), EStatesError);
    TTableStatesOptions options;
    // An empty table name returns before the active check, so it raises nothing even here; a real
    // name does.
    EXPECT_NO_THROW(states.TableStatesOptions(QString(), options));
    EXPECT_THROW(states.TableStatesOptions(QStringLiteral("TEL_HOVORY"), options), EStatesError);
    EXPECT_EQ(states.GetStatesCount(), 0);

    // Without a connected transaction the catalogue says so and stays inactive.
    states.SetActive(true);
    EXPECT_FALSE(states.Active());
    ASSERT_EQ(shown.texts.size(), 1);
    // Only the first line is compared, as further text follows it.
    EXPECT_TRUE(shown.texts[0].startsWith(QStringLiteral("Transaction is not assigned.\n")));

    states.SetTransaction(&connection->transaction);
    states.SetActive(true);
    ASSERT_TRUE(states.Active());
    // Taking the transaction away deactivates the catalogue, so its names can no longer be read.
    states.SetTransaction(nullptr);
    EXPECT_FALSE(states.Active());
    EXPECT_THROW(states.GetState(0), EStatesError);
}

TEST(TacStatesOptions, SupportedStatesAsArrayAndStateBits)
{
    // Builds options from the listed member pointers and returns the array. The state numbers
    // stand in ascending order between two nulls: registered and balance give null, 1, 3, null,
    // and no supported state gives just the two nulls.
    const auto array = [](std::initializer_list<bool TTableStatesOptions::*> supported) {
        TTableStatesOptions options;
        options.AUTO_FWD_TO_CLOSED = true; // not a supported state
        for (auto field : supported)
            options.*field = true;
        return TacStates::TableStatesOptionsToVarArray(options).AsArray();
    };
    EXPECT_EQ(array({&TTableStatesOptions::SUP_REGISTERED, &TTableStatesOptions::SUP_ACT_BALANCE}),
              (std::vector<Variant>{Variant(), 1, 3, Variant()}));
    EXPECT_EQ(array({}), (std::vector<Variant>{Variant(), Variant()}));
    EXPECT_EQ(array({&TTableStatesOptions::SUP_REGISTERED, &TTableStatesOptions::SUP_CONTROLLED,
                     &TTableStatesOptions::SUP_ACT_BALANCE, &TTableStatesOptions::SUP_ACT_ACCOUNT,
                     &TTableStatesOptions::SUP_ACTIVATED, &TTableStatesOptions::SUP_CLOSED}),
              (std::vector<Variant>{Variant(), 1, 2, 3, 4, 5, 6, Variant()}));

    // The bit is 1 shifted left by the state number, so state 6 gives 64.
    EXPECT_EQ(TacStates::GetStateBitConst(0), 1);
    EXPECT_EQ(TacStates::GetStateBitConst(1), 2);
    EXPECT_EQ(TacStates::GetStateBitConst(6), 64);
}

} // namespace
