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

    // The domain as a store reads it: the caller's items, and the others' public items only of the
    // names that begin with `others` (none without it).
    static std::vector<Row> Domain(DbSession& session, const QString& domain,
                                   const Variant& others = Variant::Null())
    {
        return session.Select(
            QStringLiteral(R"(SELECT "NAME", "VALUE", BLOBVALUE, DESCRIPTION, "PUBLIC", )"
                           R"(USER_NAME FROM PUSER_SETTINGS_READ_DOMAIN(:S_DOMAIN, :S_PUBLIC))"),
            {{"S_DOMAIN", domain}, {"S_PUBLIC", others}});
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

    // Svoboda reads his own items first, then Novák's public one; the private one stays hidden. The
    // others' items come only for the names asked for, in any letter case.
    EXPECT_EQ(Names(Domain(*svoboda, kDomain, "templates")),
              QStringList({"Templates.Vlastní@SVOBODA", "Templates.Veřejná@NOVAK"}));
    EXPECT_EQ(Names(Domain(*svoboda, kDomain)), QStringList({"Templates.Vlastní@SVOBODA"}));
    EXPECT_EQ(Names(Domain(*svoboda, kDomain, "Filters")), QStringList({"Templates.Vlastní@SVOBODA"}));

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
    EXPECT_EQ(Names(Domain(*svoboda, kDomain, "Templates")),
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
    // Deleting his own item leaves Novák's public one to him again, in the read of the names his
    // store shows; the read of one name gives his own items only, whatever others publish.
    Delete(*svoboda, kDomain + ".Templates.Veřejná");
    svoboda->Commit();
    EXPECT_EQ(Names(Domain(*svoboda, kDomain, "Templates")),
              QStringList({"Templates.Vlastní@SVOBODA", "Templates.Veřejná@NOVAK"}));
    EXPECT_TRUE(svoboda
                    ->Execute(QStringLiteral("EXECUTE PROCEDURE PUSER_SETTINGS_READ(:NAME)"),
                              {{"NAME", kDomain + ".Templates.Veřejná"}})
                    .value("VALUE")
                    .IsNull());

    // Deleting a domain takes only the caller's items.
    novak->Execute(QStringLiteral("EXECUTE PROCEDURE PUSER_SETTINGS_DEL_DOMAIN(:DOMAIN)"),
                   {{"DOMAIN", kDomain}});
    novak->Commit();
    EXPECT_TRUE(Domain(*novak, kDomain).empty());
    EXPECT_EQ(Names(Domain(*svoboda, kDomain, "Templates")), QStringList({"Templates.Vlastní@SVOBODA"}));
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
    const std::vector<Row> seen = Domain(*svoboda, kDomain, "Templates");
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

// One user's items stop at 5 000 and at 16 MB together, each refusal naming the item; what does not
// grow (a rewrite of an item no larger than before) is still saved at the bound, and the other
// users' saves are not touched by his.
TEST_F(UserSettingsTest, OneUsersItemsStopAtTheirNumberAndTotalSize)
{
    // 4 999 items written as the program writes them, through the procedure.
    novak->SelectBlock(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I < 5000) DO BEGIN "
        "EXECUTE PROCEDURE PUSER_SETTINGS_WRITE('Forms.Okno' || :I || '.Sirka', '10', NULL, NULL, 0); "
        "I = I + 1; END END"));
    novak->Commit();
    Write(*novak, "Forms.Okno5000.Sirka", "10");
    const QString extra = QStringLiteral("AppCentre.Navíc");
    const fb::Error tooMany = ErrorOf([&] { Write(*novak, extra, "1"); });
    EXPECT_EQ(tooMany.ExceptionName(), "E_USER_SETTINGS_TOO_MANY");
    EXPECT_EQ(tooMany.ExceptionMessage(),
              QStringLiteral("Nastavení \"%1\" nelze uložit: jeden uživatel smí mít nejvýše 5000 nastavení. "
                             "Smažte nepotřebné šablony, filtry nebo pohledy.")
                  .arg(extra));
    novak->Rollback();
    Write(*novak, "Forms.Okno1.Sirka", "20");
    EXPECT_EQ(Domain(*novak, "Forms.Okno1").at(0)["VALUE"].AsString(), "20");
    Write(*svoboda, extra, "1");

    // Sixteen items of 1 MB fill Svoboda's 16 MB; one more byte is refused, a smaller item is saved.
    const QByteArray megabyte(1024 * 1024, 'x');
    for (int i = 1; i < 16; ++i)
        Write(*svoboda, QStringLiteral("Forms.Okno.Templates.Velká %1").arg(i), Variant::Null(), megabyte);
    const QString last = QStringLiteral("Forms.Okno.Templates.Velká 16");
    Write(*svoboda, last, Variant::Null(), megabyte.left(megabyte.size() - 1));
    const fb::Error tooLarge = ErrorOf([&] { Write(*svoboda, last, Variant::Null(), megabyte); });
    EXPECT_EQ(tooLarge.ExceptionName(), "E_USER_SETTINGS_TOTAL_TOO_LARGE");
    EXPECT_EQ(
        tooLarge.ExceptionMessage(),
        QStringLiteral("Nastavení \"%1\" nelze uložit: nastavení jednoho uživatele smějí mít dohromady "
                       "nejvýše 16 MB (16777216 bajtů). Smažte nepotřebné šablony, filtry nebo pohledy.")
            .arg(last));
    svoboda->Rollback();
    Write(*svoboda, last, Variant::Null(), megabyte.left(10));
    EXPECT_EQ(Domain(*svoboda, "Forms.Okno").size(), 16u);
}
