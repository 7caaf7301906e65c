#include "CentreTestSupport.h"

#include "../db/DbSession.h"

#include "appframe/db/ac_DBUtils.h"
#include "appframe/models/ac_UserSettings.h"

#include <gtest/gtest.h>

using kis::Variant;
using kis::test::DbSession;

namespace {

const QString Domain = QStringLiteral("Forms.TGlo'Osoby");
const QString Template = QStringLiteral("Templates.Moje's");

// Two users of one settings database; embedded Firebird takes the connection's user name as
// CURRENT_USER, which decides whose rows the procedures read and write.
class TacUserSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kis::test::GrantRoles(db, QStringLiteral("NOVAK"), {QStringLiteral("USERS")});
        kis::test::GrantRoles(db, QStringLiteral("SVOBODA"), {QStringLiteral("USERS")});
        novak.emplace(db, QStringLiteral("NOVAK"));
        svoboda.emplace(db, QStringLiteral("SVOBODA"));
    }

    // A store of the domain; with a filter it also reads the others' public items of its names.
    static std::unique_ptr<TacUserSettings> Store(TestConnection& connection, const QString& domain = Domain,
                                                  const QString& filter = {})
    {
        auto store = std::make_unique<TacUserSettings>();
        store->setObjectName(QStringLiteral("usFormInfo"));
        store->SetDomain(domain);
        store->SetTransaction(&connection.transaction);
        store->SetFilter(filter);
        store->SetActive(true);
        EXPECT_TRUE(store->Active());
        return store;
    }

    // Novak's public template with a description and a blob, and a private item.
    void SaveNovaksItems()
    {
        auto store = Store(*novak);
        store->SetValue(Template, QStringLiteral("šablona"));
        store->WriteDescription(Template, QByteArray("Popis šablony"));
        store->WriteBlobValue(Template, QByteArray("\x00\x10layout", 8));
        store->GetSetting(Template)->SetPublic(true);
        store->SetValue(QStringLiteral("Private"), QStringLiteral("jen Novák"));
        store->Save();
    }

    // Whose rows of the full name the table holds.
    QStringList Owners(const QString& fullName)
    {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        QStringList owners;
        for (const auto& row : sysdba.Select(QStringLiteral("SELECT USER_NAME, \"VALUE\" FROM USER_SETTINGS "
                                                            "WHERE NAME_KEY = UPPER(:N) ORDER BY USER_NAME"),
                                             {{"N", fullName}}))
            owners << row["USER_NAME"].AsString() + u'=' + row["VALUE"].AsString();
        return owners;
    }

    kis::test::TestDatabase db{kis::fb::DatabaseKind::Settings};
    ShownErrors shown;
    std::optional<TestConnection> novak;
    std::optional<TestConnection> svoboda;
};

TEST_F(TacUserSettingsTest, ItemsRoundTripWithDescriptionBlobAndPublicFlag)
{
    SaveNovaksItems();
    auto own = Store(*novak);
    ASSERT_EQ(own->GetCount(), 2);
    const TacUserSetting* item = own->GetSetting(Template.toUpper());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Value(), Variant("šablona"));
    EXPECT_EQ(item->Description(), std::optional<QByteArray>("Popis šablony"));
    EXPECT_EQ(item->BlobValue(), std::optional<QByteArray>(QByteArray("\x00\x10layout", 8)));
    EXPECT_TRUE(item->Public());
    EXPECT_FALSE(item->Modified());
    EXPECT_FALSE(own->GetSetting(QStringLiteral("Private"))->Public());
    EXPECT_FALSE(own->GetSetting(QStringLiteral("Private"))->HaveDescription());
    EXPECT_EQ(own->Read(Domain + u'.' + Template), Variant("šablona"));

    // The other user reads the public item of the names his store shows, not the private one; a
    // store that shows none of the templates reads none of them.
    EXPECT_EQ(Store(*svoboda)->GetCount(), 0);
    auto others = Store(*svoboda, Domain, QStringLiteral("Templates"));
    ASSERT_EQ(others->GetCount(), 1);
    EXPECT_EQ(others->GetSettingByIndex(0)->Name(), Template);
    EXPECT_EQ(others->ReadDescription(Template), std::optional<QByteArray>("Popis šablony"));
    EXPECT_TRUE(others->Read(Domain + QStringLiteral(".Private")).IsNull());
    EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(TacUserSettingsTest, PublicItemsOfOthersAreReadNeverChangedAndNeverBlockTheUsersOwn)
{
    SaveNovaksItems();
    auto others = Store(*svoboda, Domain, QStringLiteral("Templates"));
    const QString refusal = QStringLiteral("Nastavení \"%1\" patří uživateli NOVAK; smí je měnit jen on.")
                                .arg(Domain + u'.' + Template);

    // A refused delete keeps the item in memory and in the database, and says whose it is.
    try {
        others->Delete(Template);
        ADD_FAILURE() << "deleting another user's item passed";
    } catch (const EUserSettingsError& error) {
        EXPECT_EQ(error.Message(), refusal);
    }
    EXPECT_TRUE(others->ValueExists(Template));
    EXPECT_EQ(Owners(Domain + u'.' + Template), QStringList{QStringLiteral("NOVAK=šablona")});

    // Saving it makes the user's own private setting of that name, which he reads from then on; the
    // owner's item stays as it was.
    others->SetValue(Template, QStringLiteral("upraveno"));
    others->SaveOrRaise();
    DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
    EXPECT_EQ(
        sysdba.Select(QStringLiteral("SELECT \"PUBLIC\" FROM USER_SETTINGS WHERE USER_NAME = 'SVOBODA'"))
            .at(0)["PUBLIC"]
            .AsInt(),
        0);
    EXPECT_EQ(Owners(Domain + u'.' + Template),
              (QStringList{QStringLiteral("NOVAK=šablona"), QStringLiteral("SVOBODA=upraveno")}));
    EXPECT_EQ(Store(*svoboda)->GetValue(Template), Variant("upraveno"));
    EXPECT_EQ(Store(*novak)->GetValue(Template), Variant("šablona"));
    EXPECT_TRUE(shown.texts.isEmpty());

    // The owner still changes and deletes his.
    auto own = Store(*novak);
    own->SetValue(Template, QStringLiteral("nová"));
    own->SaveOrRaise();
    EXPECT_EQ(Owners(Domain + u'.' + Template),
              (QStringList{QStringLiteral("NOVAK=nová"), QStringLiteral("SVOBODA=upraveno")}));
    own->Delete(Template);
    EXPECT_EQ(Owners(Domain + u'.' + Template), QStringList{QStringLiteral("SVOBODA=upraveno")});
}

TEST_F(TacUserSettingsTest, FilterMarksItemsByNamePrefix)
{
    {
        auto store = Store(*novak);
        for (const char* name : {"Width", "templates.A", "Templates.B"})
            store->SetValue(QString::fromUtf8(name), 1);
        store->Save();
    }
    TacUserSettings store;
    store.SetDomain(Domain);
    store.SetTransaction(&novak->transaction);
    // A new filter loads an inactive store that has a transaction.
    store.SetFilter(QStringLiteral("Templates"));
    ASSERT_TRUE(store.Active());
    EXPECT_EQ(store.GetFilteredCount(), 2);
    EXPECT_EQ(store.GetFilteredSetting(0)->Name(), QStringLiteral("templates.A"));
    EXPECT_EQ(store.GetFilteredSetting(1)->Name(), QStringLiteral("Templates.B"));
    EXPECT_EQ(store.GetFilteredSetting(2), nullptr);
    EXPECT_THROW(store.GetFilteredSetting(3), EUserSettingsError);
    EXPECT_THROW(store.GetFilteredSetting(-1), EUserSettingsError);

    store.SetValue(QStringLiteral("TEMPLATES.C"), 1);
    EXPECT_TRUE(store.GetSetting(QStringLiteral("Templates.C"))->InFilter());
    EXPECT_FALSE(store.GetSetting(QStringLiteral("Width"))->InFilter());
    EXPECT_EQ(store.GetFilteredCount(), 3);
}

TEST_F(TacUserSettingsTest, RefreshDropsUnsavedChangesAndDeleteDomainOnlyTheUsersItems)
{
    SaveNovaksItems();
    {
        auto store = Store(*svoboda);
        store->SetValue(QStringLiteral("Own"), 1);
        store->Save();
    }
    auto store = Store(*novak);
    store->SetValue(QStringLiteral("Unsaved"), 1);
    store->Refresh();
    EXPECT_FALSE(store->ValueExists(QStringLiteral("Unsaved")));

    store->DeleteDomain();
    EXPECT_TRUE(store->Active());
    EXPECT_EQ(store->GetCount(), 0);
    EXPECT_TRUE(Owners(Domain + u'.' + Template).isEmpty());
    EXPECT_EQ(Owners(Domain + QStringLiteral(".Own")), QStringList{QStringLiteral("SVOBODA=1")});
}

TEST_F(TacUserSettingsTest, ItemWithoutBlobGivenIsNotSaved)
{
    {
        auto store = Store(*novak);
        store->WriteBlobValue(QStringLiteral("Empty"), std::nullopt);
        ASSERT_TRUE(store->ValueExists(QStringLiteral("Empty")));
        EXPECT_FALSE(store->GetSetting(QStringLiteral("Empty"))->Modified());
        EXPECT_FALSE(store->GetSetting(QStringLiteral("Empty"))->HaveBlobValue());
        store->Save();
    }
    EXPECT_TRUE(Owners(Domain + QStringLiteral(".Empty")).isEmpty());
}

} // namespace
