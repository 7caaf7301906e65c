/*
 * Checks the settings store against a real database: how it splits names, loads and saves one
 * domain, finds items in any case and reports misuse. A test usually activates a store for a
 * domain, changes it in memory or through the full-name calls, then compares its state with the
 * database. The comparison goes through a second session, so only what the store has committed
 * counts. Changes made through that session while a store is active show which data the store
 * caches.
 */
#include "CentreTestSupport.h"

#include "../db/DbSession.h"

#include "appframe/models/ac_Settings.h"

#include <gtest/gtest.h>

using kis::Variant;
using kis::test::DbSession;

namespace {

class TacSettingsTest : public ::testing::Test
{
protected:
    // A store of the domain, loaded.
    std::unique_ptr<TacSettings> Store(const QString& domain)
    {
        // The domain and transaction are set before activation because activation loads the items.
        // The store points to the fixture's transaction, so it must not outlive the fixture.
        auto store = std::make_unique<TacSettings>();
        store->setObjectName(QStringLiteral("Settings"));
        store->SetDomain(domain);
        store->SetTransaction(&connection.transaction);
        store->SetActive(true);
        EXPECT_TRUE(store->Active());
        return store;
    }

    // Writes a setting behind the store's back.
    void WriteElsewhere(const QString& name, const QString& value)
    {
        // A session of its own, committed at once, so the store under test can learn of the value
        // only by loading again.
        DbSession other(db, QStringLiteral("SYSDBA"), {});
        other.Execute(QStringLiteral("EXECUTE PROCEDURE PSETTINGS_WRITE(:N, :V, NULL)"),
                      {{"N", name}, {"V", value}});
        other.Commit();
    }

    Variant StoredValue(const QString& name)
    {
        // A new session for each read sees what is committed now, not an older snapshot or the
        // store's pending work.
        DbSession other(db, QStringLiteral("SYSDBA"), {});
        return other.Execute(QStringLiteral("EXECUTE PROCEDURE PSETTINGS_READ(:N)"), {{"N", name}})["VALUE"];
    }

    // Declared first and so destroyed last, after the connection that uses it.
    kis::test::TestDatabase db{kis::fb::DatabaseKind::Settings};
    ShownErrors shown;
    TestConnection connection{db, QStringLiteral("SYSDBA")};
};

TEST(ParsePath, SplitsAtTheLastDot)
{
    struct Case
    {
        const char* fullName;
        const char* path; // held before
        const char* name;
        const char* resultPath;
    };
    // The text before the last dot is appended to the path already held, with no dot between:
    // "A.B" with "X" held gives the name "B" and the path "XA". Without a dot the path stays as it
    // was, and a trailing dot gives an empty name.
    const Case cases[] = {
        {"Forms.TGrid.Templates", "", "Templates", "Forms.TGrid"},
        {"Width", "", "Width", ""},
        {"A.B", "X", "B", "XA"},
        {"Trailing.", "", "", "Trailing"},
    };
    for (const Case& c : cases) {
        QString name;
        QString path = QString::fromUtf8(c.path);
        ParsePath(QString::fromUtf8(c.fullName), name, path);
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.fullName;
        EXPECT_EQ(path, QString::fromUtf8(c.resultPath)) << c.fullName;
    }
}

TEST_F(TacSettingsTest, ValuesAndBlobsRoundTripByDomainAndKey)
{
    // The apostrophes here and in "Caption's" would break any SQL that pasted names in as literals
    // without escaping them.
    const QString domain = QStringLiteral("Forms.TFrmO'Brien");
    // The length is explicit because the first byte is zero and would end a plain C string: three
    // special bytes and the seven of " layout" make 10.
    const QByteArray blob("\0\x01\xff layout", 10);
    {
        auto store = Store(domain);
        store->SetValue(QStringLiteral("Width"), 42);
        store->SetValue(QStringLiteral("Caption's"), QStringLiteral("Přehled hovorů"));
        store->WriteBlobValue(QStringLiteral("Layout"), blob);
        store->Save();
    }
    // The number 42 went in as an integer and comes back as text; the stored name is the domain, a
    // dot and the key.
    EXPECT_EQ(StoredValue(QStringLiteral("Forms.TFrmO'Brien.Width")), Variant("42"));

    auto reloaded = Store(domain);
    EXPECT_EQ(reloaded->GetCount(), 3);
    // Loaded values are text, found in any case; an absent name is null.
    EXPECT_EQ(reloaded->GetValue(QStringLiteral("WIDTH")), Variant("42"));
    EXPECT_EQ(reloaded->GetValue(QStringLiteral("caption's")), Variant("Přehled hovorů"));
    EXPECT_EQ(reloaded->ReadBlobValue(QStringLiteral("layout")), std::optional<QByteArray>(blob));
    // A plain value is not a blob: the item exists, yet the blob read gives no result.
    EXPECT_FALSE(reloaded->ReadBlobValue(QStringLiteral("Width")).has_value());
    EXPECT_TRUE(reloaded->GetValue(QStringLiteral("Height")).IsNull());
    EXPECT_FALSE(reloaded->GetSetting(QStringLiteral("Width"))->Modified());
    // Read takes the full name with its domain, while GetValue takes the key within the store's
    // domain.
    EXPECT_EQ(reloaded->Read(QStringLiteral("forms.tfrmo'brien.width")), Variant("42"));

    EXPECT_EQ(Store(QStringLiteral("Forms.TFrmOther"))->GetCount(), 0);
    EXPECT_TRUE(shown.texts.isEmpty());
}

// Saving does not clear an item's modified mark; only loading gives unmodified items. So the
// second Save writes 3 over the 7 from elsewhere. After the reload the item holds 3 unmodified,
// and the next Save leaves the 9 alone while memory still says 3.
TEST_F(TacSettingsTest, SaveWritesModifiedItemsUntilTheNextLoad)
{
    auto store = Store(QStringLiteral("AppCentre"));
    store->SetValue(QStringLiteral("LastCompanyID"), 3);
    store->Save();
    WriteElsewhere(QStringLiteral("AppCentre.LastCompanyID"), QStringLiteral("7"));
    store->Save();
    EXPECT_EQ(StoredValue(QStringLiteral("AppCentre.LastCompanyID")), Variant("3"));

    store->SetActive(false);
    store->SetActive(true);
    WriteElsewhere(QStringLiteral("AppCentre.LastCompanyID"), QStringLiteral("9"));
    store->Save();
    EXPECT_EQ(StoredValue(QStringLiteral("AppCentre.LastCompanyID")), Variant("9"));
    EXPECT_EQ(store->GetValue(QStringLiteral("lastcompanyid")), Variant("3"));
}

TEST_F(TacSettingsTest, ChecksBeforeTheDatabase)
{
    // Catches ESettingsError only, so an exception of another type escapes and fails the test, as
    // does a call that raises nothing.
    const auto raises = [](const std::function<void()>& call, const char* message) {
        try {
            call();
            ADD_FAILURE() << "no error, expected " << message;
        } catch (const ESettingsError& error) {
            EXPECT_EQ(error.Message(), QString::fromUtf8(message));
        }
    };
    // Neither a transaction nor activation yet. Save and Read complain about the transaction
    // first, whereas GetValue and SetValue look only at the active state, and the count is simply
    // 0.
    TacSettings store;
    raises([&] { store.Save(); }, "Transaction is not assigned!");
    raises([&] { store.Read(QStringLiteral("A.B")); }, "Transaction is not assigned!");
    raises([&] { store.GetValue(QStringLiteral("A")); }, "Setting component is not active!");
    raises([&] { store.SetValue(QStringLiteral("A"), 1); }, "Setting component is not active!");
    EXPECT_EQ(store.GetCount(), 0);

    store.SetTransaction(&connection.transaction);
    raises([&] { store.Save(); }, "Setting component is not active!");
    raises([&] { store.Write(QStringLiteral("A.B"), 1); }, "Setting component is not active!");
    // A disconnected database makes Save a no-op, active or not.
    connection.database.Close();
    EXPECT_NO_THROW(store.Save());

    connection.database.Open();
    store.SetActive(true);
    store.SetValue(QStringLiteral("A"), 1);
    // One item is held, so 0 is the only valid index and 1 is the first one past the end.
    raises([&] { store.GetSettingByIndex(1); }, "Index out of range!");
    raises([&] { store.GetSettingByIndex(-1); }, "Index out of range!");
    EXPECT_EQ(store.GetSettingByIndex(0)->Name(), QStringLiteral("A"));
}

TEST_F(TacSettingsTest, WriteReachesMemoryOnlyForItsOwnDomain)
{
    auto store = Store(QStringLiteral("AppCentre"));
    // The domain part matches in any case, so "appcentre.Theme" also updates the item "Theme" in
    // memory. "Other.Theme" belongs to another domain and reaches the database alone.
    store->Write(QStringLiteral("appcentre.Theme"), QStringLiteral("Modrá"));
    EXPECT_EQ(store->GetValue(QStringLiteral("Theme")), Variant("Modrá"));
    EXPECT_TRUE(store->GetSetting(QStringLiteral("Theme"))->Modified());
    store->Write(QStringLiteral("Other.Theme"), QStringLiteral("Zelená"));
    EXPECT_EQ(store->GetValue(QStringLiteral("Theme")), Variant("Modrá"));
    EXPECT_EQ(store->Read(QStringLiteral("Other.Theme")), Variant("Zelená"));

    // With an empty domain, items are loaded under their full names. Writing "AppCentre.Theme" has
    // the path "AppCentre", which differs from the empty domain, so memory keeps the old value.
    // "Plain" has no path and matches; it stays the integer 2 because it was never reloaded.
    auto everything = Store(QString());
    everything->Write(QStringLiteral("AppCentre.Theme"), QStringLiteral("Šedá"));
    EXPECT_EQ(everything->GetValue(QStringLiteral("AppCentre.Theme")), Variant("Modrá"));
    everything->Write(QStringLiteral("Plain"), 2);
    EXPECT_EQ(everything->GetValue(QStringLiteral("Plain")), Variant(2));
    EXPECT_EQ(StoredValue(QStringLiteral("AppCentre.Theme")), Variant("Šedá"));
}

TEST_F(TacSettingsTest, DeleteTouchesOnlyLoadedItems)
{
    WriteElsewhere(QStringLiteral("AppCentre.Loaded"), QStringLiteral("1"));
    auto store = Store(QStringLiteral("AppCentre"));
    // Written after the load, so the store does not know the item, and deleting it leaves the row
    // in place.
    WriteElsewhere(QStringLiteral("AppCentre.Late"), QStringLiteral("2"));

    store->Delete(QStringLiteral("Late"));
    EXPECT_EQ(StoredValue(QStringLiteral("AppCentre.Late")), Variant("2"));

    // Deletion matches the name in any case and takes effect in the database at once, with no
    // Save.
    store->Delete(QStringLiteral("LOADED"));
    EXPECT_FALSE(store->ValueExists(QStringLiteral("Loaded")));
    EXPECT_TRUE(StoredValue(QStringLiteral("AppCentre.Loaded")).IsNull());
}

TEST_F(TacSettingsTest, NewDomainKeepsPendingChangesUnderTheOldOne)
{
    WriteElsewhere(QStringLiteral("Forms.B.Height"), QStringLiteral("300"));
    auto store = Store(QStringLiteral("Forms.A"));
    store->SetValue(QStringLiteral("Width"), 640);
    // Changing the domain of an active store first saves the pending Width as "Forms.A.Width",
    // then loads the items of "Forms.B". Loading first would lose the change or file it under the
    // wrong domain.
    store->SetDomain(QStringLiteral("Forms.B"));
    EXPECT_EQ(StoredValue(QStringLiteral("Forms.A.Width")), Variant("640"));
    EXPECT_FALSE(store->ValueExists(QStringLiteral("Width")));
    EXPECT_EQ(store->GetValue(QStringLiteral("Height")), Variant("300"));
}

TEST_F(TacSettingsTest, ActiveStoreSavesWhenDestroyed)
{
    // The temporary store dies at the end of this statement, so its destructor does the saving.
    // The boolean is stored as the text "True".
    Store(QStringLiteral("AppCentre"))->SetValue(QStringLiteral("LastMDIState"), true);
    EXPECT_EQ(StoredValue(QStringLiteral("AppCentre.LastMDIState")), Variant("True"));
}

} // namespace
