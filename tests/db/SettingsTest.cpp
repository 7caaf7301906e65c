/*
 * Exercises the procedures that write, read and delete system-wide settings named "domain.item".
 * The fixture keeps one administrator session open for the whole test, and its helpers run through
 * that session, so they see their own writes without a commit. A commit matters only where a
 * second user has to see the value.
 */
#include "DbSession.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kis;
using namespace kis::test;

namespace {

class SettingsTest : public ::testing::Test
{
protected:
    // System settings are the administrators' to write.
    void SetUp() override
    {
        GrantRoles(db, "SPRAVCE", {"USERS", "ADMINISTRATORS"});
        // Opened only after the roles are granted, because writing is refused to anyone who is not
        // an administrator.
        session.emplace(db, "SPRAVCE");
    }

    void Write(const QString& name, const Variant& value, const Variant& blob = Variant::Null())
    {
        session->Execute(QStringLiteral("EXECUTE PROCEDURE PSETTINGS_WRITE(:NAME, :VALUE, :BLOBVALUE)"),
                         {{"NAME", name}, {"VALUE", value}, {"BLOBVALUE", blob}});
    }

    std::vector<Row> Domain(const QString& domain)
    {
        return session->Select(
            QStringLiteral(R"(SELECT "NAME", "VALUE", BLOBVALUE FROM PSETTINGS_READ_DOMAIN(:DOMAIN))"),
            {{"DOMAIN", domain}});
    }

    // A missing setting comes back as a NULL value, which the deletion test relies on.
    Variant Read(const QString& name)
    {
        return session->Execute(QStringLiteral("EXECUTE PROCEDURE PSETTINGS_READ(:NAME)"), {{"NAME", name}})
            .value("VALUE");
    }

    TestDatabase db{fb::DatabaseKind::Settings};
    // Declared after the database so that it is destroyed first and disconnects while the database
    // still exists.
    std::optional<DbSession> session;
};

} // namespace

TEST_F(SettingsTest, DomainRoundTripWithApostrophesAndBlobs)
{
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end: three bytes, a space and six letters make 10.
    const QByteArray layout("\x00\x01\xff layout", 10);
    Write("O'Brien's.Grid'Layout", "šířka 'A'", layout);
    Write("O'Brien's.Count", 12);
    Write("Other.Count", 1);
    session->Commit();

    const std::vector<Row> rows = Domain("O'Brien's");
    ASSERT_EQ(rows.size(), 2u);
    // The domain and its dot are cut off, so "O'Brien's.Grid'Layout" is returned as "Grid'Layout".
    // Rows are expected in the order they were written.
    EXPECT_EQ(rows[0]["NAME"].AsString(), "Grid'Layout");
    EXPECT_EQ(rows[0]["VALUE"].AsString(), "šířka 'A'");
    EXPECT_EQ(rows[0]["BLOBVALUE"].AsBytes(), layout);
    EXPECT_EQ(rows[1]["NAME"].AsString(), "Count");
    // A number comes back as text; an item without a blob has NULL.
    EXPECT_EQ(rows[1]["VALUE"], Variant("12"));
    EXPECT_TRUE(rows[1]["BLOBVALUE"].IsNull());

    // The empty domain gives every setting under its full name.
    QStringList all;
    for (const Row& row : Domain(QString()))
        all << row["NAME"].AsString();
    EXPECT_EQ(all, QStringList({"O'Brien's.Grid'Layout", "O'Brien's.Count", "Other.Count"}));
}

TEST_F(SettingsTest, NamesMatchWithoutRegardToCaseAndWriteReplaces)
{
    Write("AppCentre.LastCompanyID", "3");
    // Differs from the first write only in letter case, so it must overwrite that row; a second
    // row would fail the count below.
    Write("APPCENTRE.lastcompanyid", "4");
    EXPECT_EQ(Read("appcentre.LASTCOMPANYID").AsString(), "4");
    const std::vector<Row> rows = Domain("appcentre");
    ASSERT_EQ(rows.size(), 1u);
    // The name takes the spelling of the last write.
    EXPECT_EQ(rows[0]["NAME"].AsString(), "lastcompanyid");

    session->Execute(QStringLiteral("EXECUTE PROCEDURE PSETTINGS_DEL(:NAME)"),
                     {{"NAME", "AppCentre.LastCompanyId"}});
    EXPECT_TRUE(Read("AppCentre.LastCompanyID").IsNull());
    EXPECT_TRUE(Domain("AppCentre").empty());
}

TEST_F(SettingsTest, AnOrdinaryUserReadsThemButChangesNone)
{
    Write("AppCentre.BackupPath", "/srv/zalohy");
    // Needed for the other user's session to find the setting.
    session->Commit();
    GrantRoles(db, "NOVAK", {"USERS"});
    DbSession novak(db, "NOVAK");
    EXPECT_EQ(novak.Execute("EXECUTE PROCEDURE PSETTINGS_READ(:N)", {{"N", "AppCentre.BackupPath"}})["VALUE"],
              Variant("/srv/zalohy"));
    for (const char* change : {"EXECUTE PROCEDURE PSETTINGS_WRITE('AppCentre.BackupPath', '/tmp', NULL)",
                               "EXECUTE PROCEDURE PSETTINGS_DEL('AppCentre.BackupPath')"}) {
        EXPECT_EQ(ErrorOf([&] { novak.Execute(change); }).ExceptionName(), "E_NOT_ADMINISTRATOR") << change;
        novak.Rollback();
    }
    // Reads through the administrator's session again to prove that neither refused change left a
    // trace.
    EXPECT_EQ(Read("AppCentre.BackupPath").AsString(), "/srv/zalohy");
}
