#include "DbSession.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kis;
using namespace kis::test;

namespace {

// Two users of one settings database; the engine takes the connection's user name as CURRENT_USER.
class UserSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GrantRoles(db, "NOVAK", {"USERS"});
        GrantRoles(db, "SVOBODA", {"USERS"});
        novak.emplace(db, "novak");
        svoboda.emplace(db, "svoboda");
    }

    static void Write(DbSession& session, const QString& name, const Variant& value,
                      const Variant& blob = Variant::Null(), const Variant& description = Variant::Null(),
                      int isPublic = 0)
    {
        session.Execute(QStringLiteral("EXECUTE PROCEDURE PUSER_SETTINGS_WRITE(:NAME, :VALUE, :BLOBVALUE, "
                                       ":DESCRIPTION, :PUBLIC)"),
                        {{"NAME", name},
                         {"VALUE", value},
                         {"BLOBVALUE", blob},
                         {"DESCRIPTION", description},
                         {"PUBLIC", isPublic}});
        session.Commit();
    }

    static std::vector<Row> Domain(DbSession& session, const QString& domain)
    {
        return session.Select(QStringLiteral(R"(SELECT "NAME", "VALUE", BLOBVALUE, DESCRIPTION, "PUBLIC", )"
                                             R"(USER_NAME FROM PUSER_SETTINGS_READ_DOMAIN(:S_DOMAIN))"),
                              {{"S_DOMAIN", domain}});
    }

    static QStringList Names(const std::vector<Row>& rows)
    {
        QStringList names;
        for (const Row& row : rows)
            names << row["NAME"].AsString() + "@" + row["USER_NAME"].AsString();
        return names;
    }

    static void Delete(DbSession& session, const QString& name)
    {
        session.Execute(QStringLiteral("EXECUTE PROCEDURE PUSER_SETTINGS_DEL(:NAME)"), {{"NAME", name}});
        session.Commit();
    }

    TestDatabase db{fb::DatabaseKind::Settings};
    std::optional<DbSession> novak;
    std::optional<DbSession> svoboda;
};

const QString kDomain = QStringLiteral("Forms.TGloGridFirmy's");

} // namespace

TEST_F(UserSettingsTest, RoundTripOfValueBlobDescriptionAndPublicFlag)
{
    const QByteArray view("\x00grid\xffview", 10);
    const QByteArray note = QStringLiteral("Šablona pro 'účetní'").toUtf8();
    Write(*novak, kDomain + ".Templates.Můj 'výběr'", "1", view, note, 1);
    Write(*novak, kDomain + ".actNeAktivni", "True");

    const std::vector<Row> rows = Domain(*novak, kDomain);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["NAME"].AsString(), "Templates.Můj 'výběr'");
    EXPECT_EQ(rows[0]["VALUE"].AsString(), "1");
    EXPECT_EQ(rows[0]["BLOBVALUE"].AsBytes(), view);
    EXPECT_EQ(rows[0]["DESCRIPTION"].AsBytes(), note);
    EXPECT_EQ(rows[0]["PUBLIC"].AsInt(), 1);
    EXPECT_EQ(rows[0]["USER_NAME"].AsString(), "NOVAK");
    EXPECT_EQ(rows[1]["NAME"].AsString(), "actNeAktivni");
    EXPECT_EQ(rows[1]["PUBLIC"].AsInt(), 0);
    EXPECT_TRUE(rows[1]["BLOBVALUE"].IsNull());
    EXPECT_TRUE(rows[1]["DESCRIPTION"].IsNull());

    EXPECT_EQ(novak
                  ->Execute(QStringLiteral("EXECUTE PROCEDURE PUSER_SETTINGS_READ(:NAME)"),
                            {{"NAME", (kDomain + ".ACTNEAKTIVNI").toLower()}})
                  .value("VALUE")
                  .AsString(),
              "True");
}

TEST_F(UserSettingsTest, OthersSeePublicItemsNeverChangeThemAndKeepTheirOwnOfTheSameName)
{
    Write(*novak, kDomain + ".Templates.Veřejná", "novak's", Variant::Null(), Variant::Null(), 1);
    Write(*novak, kDomain + ".Templates.Soukromá", "private");
    Write(*svoboda, kDomain + ".Templates.Vlastní", "svoboda's");

    // Svoboda reads his own items first, then Novák's public one; the private one stays hidden.
    EXPECT_EQ(Names(Domain(*svoboda, kDomain)),
              QStringList({"Templates.Vlastní@SVOBODA", "Templates.Veřejná@NOVAK"}));

    // Deleting another user's public item is refused, with its name and owner, and leaves it in place.
    const fb::Error refused = ErrorOf([&] { Delete(*svoboda, kDomain + ".Templates.Veřejná"); });
    EXPECT_EQ(refused.ExceptionName(), "E_USER_SETTINGS_NOT_OWNER");
    EXPECT_EQ(refused.ExceptionMessage(),
              QStringLiteral("Nastavení \"%1.Templates.Veřejná\" patří uživateli NOVAK; smí je měnit jen on.")
                  .arg(kDomain));
    svoboda->Rollback();
    // Saving that name, in any letter case, makes his own setting: it comes first for him, and
    // Novák's item stays Novák's for everyone else.
    Write(*svoboda, kDomain + ".templates.veřejná", "svoboda's own");
    svoboda->Commit();
    EXPECT_EQ(Names(Domain(*svoboda, kDomain)),
              QStringList({"Templates.Vlastní@SVOBODA", "templates.veřejná@SVOBODA"}));
    EXPECT_EQ(svoboda
                  ->Execute(QStringLiteral("EXECUTE PROCEDURE PUSER_SETTINGS_READ(:NAME)"),
                            {{"NAME", kDomain + ".Templates.Veřejná"}})
                  .value("VALUE")
                  .AsString(),
              "svoboda's own");
    const std::vector<Row> own = Domain(*novak, kDomain);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0]["VALUE"].AsString(), "novak's");
    // Deleting his own item leaves Novák's public one to him again.
    Delete(*svoboda, kDomain + ".Templates.Veřejná");
    svoboda->Commit();
    EXPECT_EQ(Names(Domain(*svoboda, kDomain)),
              QStringList({"Templates.Vlastní@SVOBODA", "Templates.Veřejná@NOVAK"}));

    // Deleting a domain takes only the caller's items.
    novak->Execute(QStringLiteral("EXECUTE PROCEDURE PUSER_SETTINGS_DEL_DOMAIN(:DOMAIN)"),
                   {{"DOMAIN", kDomain}});
    novak->Commit();
    EXPECT_TRUE(Domain(*novak, kDomain).empty());
    EXPECT_EQ(Names(Domain(*svoboda, kDomain)), QStringList({"Templates.Vlastní@SVOBODA"}));
    // A name nobody has is no error.
    Delete(*svoboda, kDomain + ".Templates.Nic");
}

// An item holds at most 1 MB, its value, blob and description together: one at the bound is stored
// and read by the others as public, one byte more is refused with a message that names it.
TEST_F(UserSettingsTest, AnItemOverItsBoundIsRefusedWithAMessageNamingIt)
{
    const int bound = 1024 * 1024;
    const QString name = kDomain + ".Templates.Velká";
    Write(*novak, name, "12", QByteArray(bound - 4, 'x'), QByteArray("ab"), 1);
    const std::vector<Row> seen = Domain(*svoboda, kDomain);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["BLOBVALUE"].AsBytes().size(), bound - 4);

    const fb::Error refused =
        ErrorOf([&] { Write(*novak, name, "123", QByteArray(bound - 4, 'x'), "ab", 1); });
    EXPECT_EQ(refused.ExceptionName(), "E_USER_SETTINGS_TOO_LARGE");
    EXPECT_EQ(refused.ExceptionMessage(),
              QStringLiteral("Nastavení \"%1\" je příliš velké (1048577 bajtů); jedno nastavení smí mít "
                             "nejvýše 1 MB (1048576 bajtů).")
                  .arg(name));
    novak->Rollback();
    EXPECT_EQ(Domain(*novak, kDomain).at(0)["VALUE"].AsString(), "12");
}
