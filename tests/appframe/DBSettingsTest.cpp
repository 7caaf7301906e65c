/*
 * Checks the settings store that reads and writes a company database under an optional domain, a
 * prefix put before its keys. SetActive(true) loads the values that GetValue answers from, while
 * Read sees what was written since. Each store works in the transaction of one administrator
 * connection, so one store can see what another has saved.
 */
#include "CentreTestSupport.h"

#include "../db/DbSession.h"

#include "appframe/models/ac_DBSettings.h"

#include <gtest/gtest.h>

using kis::Variant;
using kis::test::DbSession;

namespace {

// The company database's settings as the centre (empty domain) and the administration see them.
class TacDBSettingsTest : public ::testing::Test
{
protected:
    // Roles and the first setting must be committed before the test connection opens, so that it
    // starts with both in place.
    void SetUp() override
    {
        // Novák administers the database: only administrators change its settings.
        kis::test::GrantRoles(db, QStringLiteral("NOVAK"),
                              {QStringLiteral("USERS"), QStringLiteral("ADMINISTRATORS")});
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        sysdba.Execute(
            QStringLiteral("EXECUTE PROCEDURE P_SYS$SETTINGS_WRITE('MODULES.GLOBALNI.UTVARY', '2', NULL)"));
        sysdba.Commit();
        connection.emplace(db, QStringLiteral("NOVAK"));
    }

    // Returns a loaded store. All stores made in one test share the connection's transaction.
    std::unique_ptr<TacDBSettings> Store(const QString& domain = {})
    {
        auto store = std::make_unique<TacDBSettings>();
        store->setObjectName(QStringLiteral("DBSettings"));
        store->SetDomain(domain);
        store->SetTransaction(&connection->transaction);
        store->SetActive(true);
        EXPECT_TRUE(store->Active());
        return store;
    }

    // Declared before the connection, so the database is destroyed after it.
    kis::test::TestDatabase db{kis::fb::DatabaseKind::Base};
    ShownErrors shown;
    std::optional<TestConnection> connection;
};

TEST_F(TacDBSettingsTest, ModuleSettingsAreFoundInAnyCase)
{
    auto store = Store();
    EXPECT_TRUE(store->ValueExists(QStringLiteral("MODULES.globalni.UTVARY")));
    EXPECT_EQ(store->GetValue(QStringLiteral("modules.Globalni.utvary")), Variant("2"));
    EXPECT_TRUE(store->ValueExists(QStringLiteral("modules.TELEFONY.utvary")));
    EXPECT_FALSE(store->ValueExists(QStringLiteral("MODULES.neznamy.UTVARY")));
    EXPECT_EQ(store->Read(QStringLiteral("Modules.globalni.Utvary")), Variant("2"));
    // Reading a key that does not exist gives null and no exception.
    EXPECT_TRUE(store->Read(QStringLiteral("MODULES.neznamy.UTVARY")).IsNull());
}

TEST_F(TacDBSettingsTest, WriteOfAFullKeyReachesMemoryOnlyAfterTheNextLoad)
{
    auto store = Store();
    // The number 1 comes back as the text "1". Read finds it at once, but GetValue keeps the
    // loaded "2" until the store is activated again.
    store->Write(QStringLiteral("MODULES.GLOBALNI.UTVARY"), 1);
    EXPECT_EQ(store->Read(QStringLiteral("modules.globalni.utvary")), Variant("1"));
    EXPECT_EQ(store->GetValue(QStringLiteral("MODULES.GLOBALNI.UTVARY")), Variant("2"));
    store->SetActive(true);
    EXPECT_EQ(store->GetValue(QStringLiteral("MODULES.GLOBALNI.UTVARY")), Variant("1"));
}

TEST_F(TacDBSettingsTest, SaveWritesUnderTheDomain)
{
    {
        // With this domain the short key utvary stands for MODULES.GLOBALNI.UTVARY. The store
        // without a domain below needs the full key to find the saved value.
        auto store = Store(QStringLiteral("MODULES.GLOBALNI"));
        EXPECT_EQ(store->GetValue(QStringLiteral("utvary")), Variant("2"));
        store->SetValue(QStringLiteral("SESKUPENI_BILANCE"), 3);
        store->Save();
    }
    EXPECT_EQ(Store()->GetValue(QStringLiteral("MODULES.GLOBALNI.SESKUPENI_BILANCE")), Variant("3"));
}

TEST_F(TacDBSettingsTest, RaisesItsOwnErrorClass)
{
    // This store has neither a transaction nor loaded values.
    TacDBSettings store;
    EXPECT_THROW(store.GetValue(QStringLiteral("A")), ac_DBSettings::ESettingsError);
    EXPECT_THROW(store.Save(), ac_DBSettings::ESettingsError);
}

} // namespace
