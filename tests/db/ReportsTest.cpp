/*
 * Tests the store of reports and their folders through its procedures: the sample content of a new
 * database, inserting, updating and deleting, the shape of the folder tree, and the rights that
 * decide who sees or changes what. An administrator sets up folders, reports and grants, an
 * ordinary user tries his limits, and SYSDBA reads or alters the tables directly where the
 * procedures would not show or allow it. Sessions see each other's work only after a commit, so
 * the order of commits and reads matters throughout.
 */
#include "DbSession.h"

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::test;

namespace {

// Each test gets a database of its own, with one ordinary user and one administrator, so folders
// and grants do not carry over between tests.
class ReportsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GrantRoles(db, "NOVAK", {"USERS"});
        GrantRoles(db, "SPRAVCE", {"USERS", "ADMINISTRATORS"});
    }

    // Returns the new folder's ID and leaves the commit to the caller. A parent of -1 puts the
    // folder at the root, and the name serves as the caption too.
    static int NewFolder(DbSession& session, const QString& name, const Variant& parent)
    {
        return session
            .Execute("EXECUTE PROCEDURE P_SYS$REPORT_FOLDERS_INSERT(:ICON, :NAME, :CAPTION, :PARENT)",
                     {{"ICON", -1}, {"NAME", name}, {"CAPTION", name}, {"PARENT", parent}})["ID"]
            .AsInt();
    }

    // The procedure takes the whole record, so the name has to be passed again even though only
    // the parent is meant to change.
    static void MoveFolder(DbSession& session, int id, const QString& name, const Variant& parent)
    {
        session.Execute("EXECUTE PROCEDURE P_SYS$REPORT_FOLDERS_UPDATE(:ID, :ICON, :NAME, :CAPTION, :PARENT)",
                        {{"ID", id}, {"ICON", -1}, {"NAME", name}, {"CAPTION", name}, {"PARENT", parent}});
    }

    // Returns the procedure's output row, from which the tests read ID, REPORT_SIZE and MODIFIED.
    // A NULL layout makes a report without content, enough for the tests of folders and rights.
    static Row NewReport(DbSession& session, const QString& name, const Variant& folder,
                         const Variant& layout)
    {
        return session.Execute("EXECUTE PROCEDURE P_SYS$REPORT_INSERT(:NAME, :CAPTION, :ICON, :GRP, :FOLDER, "
                               ":FRAME, :SYS, :COPY, "
                               ":REPORT, :QUERIES)",
                               {{"NAME", name},
                                {"CAPTION", name},
                                {"ICON", -1},
                                {"GRP", -1},
                                {"FOLDER", folder},
                                {"FRAME", QString()},
                                {"SYS", 0},
                                {"COPY", QString()},
                                {"REPORT", layout},
                                {"QUERIES", Variant::Null()}});
    }

    TestDatabase db{fb::DatabaseKind::Base};
};

} // namespace

TEST_F(ReportsTest, EveryCompanyDatabaseHasTheSampleReportWithItsFolderAndIcons)
{
    DbSession novak(db, "NOVAK");
    const auto reports = novak.Select("SELECT * FROM P_SYS$REPORTS_READ(0) WHERE NAME = 'SeznamFirem'");
    // A fatal assertion, since the next line takes the first element and must not run on an empty
    // result.
    ASSERT_EQ(reports.size(), 1u);
    const Row& report = reports[0];
    EXPECT_EQ(report["CAPTION"].AsString(), "Seznam firem podle typu");
    EXPECT_GT(report["REPORT_SIZE"].AsInt(), 1000);
    EXPECT_EQ(report["SYSTEM_REPORT"].AsInt(), 1);
    EXPECT_FALSE(report["MODIFIED"].IsNull());
    const auto folders =
        novak.Select("SELECT * FROM P_SYS$REPORT_FOLDERS_READ(NULL, 0) WHERE NAME = 'Registry'");
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_TRUE(folders[0]["ID_PARENT"].IsNull());
    EXPECT_EQ(report["ID_FOLDER"], folders[0]["ID"]);

    const auto layout = novak.Select("SELECT * FROM P_SYS$REPORT_REPORT_READ(:ID)", {{"ID", report["ID"]}});
    ASSERT_EQ(layout.size(), 1u);
    EXPECT_TRUE(layout[0]["REPORT"].AsBytes().contains("<KestrovanReport version=\"1\">"));
    // The size in the list must equal the number of bytes in the stored layout.
    EXPECT_EQ(layout[0]["REPORT"].AsBytes().size(), report["REPORT_SIZE"].AsInt());
    const auto queries = novak.Select("SELECT * FROM P_SYS$REPORT_QUERIES_READ(:ID)", {{"ID", report["ID"]}});
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_TRUE(queries[0]["REPORT_QUERIES"].AsBytes().startsWith("[REPORT_QUERIES]\r\nFirmy=SELECT"));

    const auto icons = novak.Select("SELECT * FROM P_SYS$REPORT_ICONS_READ(NULL)");
    ASSERT_EQ(icons.size(), 2u);
    // The length of 4 is given because the signature begins with zero bytes; without it the string
    // would end at the first one and every icon would match.
    EXPECT_TRUE(icons[0]["ICON"].AsBytes().startsWith(QByteArray("\0\0\1\0", 4))) << "a Windows icon file";
}

TEST_F(ReportsTest, WritesKeepNoneForMinusOneAndFollowSizeAndTime)
{
    DbSession admin(db, "SPRAVCE");
    // "<xml/>" is six bytes long, which is the size expected on the next line.
    const Row inserted = NewReport(admin, "Nova", -1, QByteArray("<xml/>"));
    EXPECT_EQ(inserted["REPORT_SIZE"].AsInt(), 6);
    EXPECT_FALSE(inserted["MODIFIED"].IsNull());
    admin.Commit();
    DbSession sysdba(db, "SYSDBA", {});
    // Reads the table itself, to see that the -1 given for folder, group and icon was stored as
    // NULL.
    const Row stored =
        sysdba.Select("SELECT * FROM SYS$REPORTS WHERE ID = :ID", {{"ID", inserted["ID"]}}).at(0);
    for (const char* column : {"ID_FOLDER", "ID_GROUP", "ID_ICON"})
        EXPECT_TRUE(stored[column].IsNull()) << column;
    EXPECT_FALSE(stored["ID_REFERENCE"].IsNull());

    // The layout is now NULL, so the size must fall from 6 to 0 instead of keeping its old value.
    admin.Execute(
        "EXECUTE PROCEDURE P_SYS$REPORT_UPDATE(:ID, 'Nova', 'Nová', -1, -1, -1, 'TFrame', 1, 'x', NULL, "
        "NULL)",
        {{"ID", inserted["ID"]}});
    const Row updated =
        admin.Select("SELECT * FROM P_SYS$REPORTS_READ(1) WHERE ID = :ID", {{"ID", inserted["ID"]}}).at(0);
    EXPECT_EQ(updated["REPORT_SIZE"].AsInt(), 0);
    EXPECT_EQ(updated["FRAME_NAME"].AsString(), "TFrame");
    EXPECT_EQ(updated["CAPTION"].AsString(), "Nová");

    // Names differ from their siblings' in more than case.
    EXPECT_TRUE(ErrorOf([&] { NewReport(admin, "NOVA", -1, Variant::Null()); }).HasCode(335544349));
    admin.Rollback();
    admin.Execute("EXECUTE PROCEDURE P_SYS$REPORT_DELETE(:ID)", {{"ID", inserted["ID"]}});
    admin.Commit();
    // Ends the transaction of the earlier read, so that the check below starts after the deletion.
    sysdba.Commit();
    EXPECT_TRUE(sysdba.Select("SELECT * FROM SYS$REPORTS WHERE ID = :ID", {{"ID", inserted["ID"]}}).empty());
}

TEST_F(ReportsTest, AFolderCannotBecomeItsOwnAncestor)
{
    DbSession admin(db, "SPRAVCE");
    // Builds the chain A > B > C for the attempts below.
    const int a = NewFolder(admin, "A", -1);
    const int b = NewFolder(admin, "B", a);
    const int c = NewFolder(admin, "C", b);
    admin.Commit();
    // Tries A under its grandchild, under its child and under itself; each would close a loop.
    for (int parent : {c, b, a}) {
        const fb::Error refused = ErrorOf([&] { MoveFolder(admin, a, "A", parent); });
        EXPECT_EQ(refused.ExceptionName(), "E_SYS$REPORT_FOLDER_CYCLE") << parent;
        // Drops the refused move before the next attempt.
        admin.Rollback();
    }
    // A move elsewhere in the tree is fine, and the tree reads parents first.
    const int d = NewFolder(admin, "D", -1);
    MoveFolder(admin, b, "B", d);
    admin.Commit();
    QStringList order;
    for (const Row& row : admin.Select("SELECT NAME FROM P_SYS$REPORT_FOLDERS_READ(NULL, 1)"))
        order << row["NAME"].AsString();
    // C moved along with B, although only B was updated. The tree is read level by level: B
    // follows all the root folders, whereas a depth-first walk would list it right after D.
    // Globalni, Registry and Telefony come with a new database.
    EXPECT_EQ(order, (QStringList{"A", "D", "Globalni", "Registry", "Telefony", "B", "C"}));
}

TEST_F(ReportsTest, DeletingAFolderTakesItsEmptySubtreeButNoReport)
{
    DbSession admin(db, "SPRAVCE");
    const int a = NewFolder(admin, "A", -1);
    const int b = NewFolder(admin, "B", a);
    NewFolder(admin, "C", b);
    // The report lies in B, one level below the folder to be deleted, so the check has to look
    // through the whole subtree.
    const Row report = NewReport(admin, "Sestava", b, Variant::Null());
    admin.Commit();
    const fb::Error refused = ErrorOf([&] {
        admin.Execute("EXECUTE PROCEDURE P_SYS$REPORT_FOLDERS_DELETE(:ID)", {{"ID", a}});
    });
    EXPECT_EQ(refused.ExceptionName(), "E_SYS$REPORT_FOLDER_NOT_EMPTY");
    admin.Rollback();
    admin.Execute("EXECUTE PROCEDURE P_SYS$REPORT_DELETE(:ID)", {{"ID", report["ID"]}});
    // With the report gone, the same call succeeds although A still has subfolders.
    admin.Execute("EXECUTE PROCEDURE P_SYS$REPORT_FOLDERS_DELETE(:ID)", {{"ID", a}});
    admin.Commit();
    DbSession sysdba(db, "SYSDBA", {});
    EXPECT_EQ(sysdba.Select("SELECT * FROM SYS$REPORT_FOLDERS").size(), 3u)
        << "only the stored reports' folders are left";
    // The reference entries of the deleted folders must go as well, or they would point at records
    // that no longer exist.
    EXPECT_TRUE(
        sysdba
            .Select("SELECT * FROM SYS$REFERENCES WHERE TABLE_NAME = 'SYS$REPORT_FOLDERS' AND ID_RECORD "
                    "IN (:A, :B)",
                    {{"A", a}, {"B", b}})
            .empty());
}

TEST_F(ReportsTest, ChangingReportsNeedsTheRightAndTheRootAnAdministrator)
{
    DbSession admin(db, "SPRAVCE");
    const int folder = NewFolder(admin, "Ucetnictvi", -1);
    admin.Commit();

    DbSession novak(db, "NOVAK");
    const fb::Error root = ErrorOf([&] { NewReport(novak, "Moje", -1, Variant::Null()); });
    EXPECT_EQ(root.ExceptionName(), "E_SYS$REPORTS_NO_RIGHT");
    EXPECT_TRUE(root.ExceptionMessage().contains("NOVAK"));
    novak.Rollback();
    EXPECT_EQ(ErrorOf([&] { NewFolder(novak, "Moje", -1); }).ExceptionName(), "E_SYS$REPORTS_NO_RIGHT");
    novak.Rollback();
    // Within a folder the user's rights on it decide: one nobody holds grants on is for reading, and
    // a new report in a folder he may change is his own.
    EXPECT_EQ(ErrorOf([&] { NewReport(novak, "Moje", folder, Variant::Null()); }).ExceptionName(),
              "E_SYS$REPORTS_NO_RIGHT");
    novak.Rollback();
    DbSession sysdba(db, "SYSDBA", {});
    // Rights are granted on a reference identity, not on a folder ID, so the ID is translated
    // first.
    const auto reference = [&](int folderId) {
        return sysdba.Select("SELECT ID_REFERENCE FROM SYS$REPORT_FOLDERS WHERE ID = :F", {{"F", folderId}})
            .at(0)["ID_REFERENCE"];
    };
    // Allows NOVAK the mask 7 on the folder and denies nothing. The very insert refused above must
    // then succeed.
    admin.Execute("EXECUTE PROCEDURE P_SYS$REFERENCES_RIGHTS_U(:R, 'NOVAK', NULL, '7', '0')",
                  {{"R", reference(folder)}});
    admin.Commit();
    const Row mine = NewReport(novak, "Moje", folder, Variant::Null());
    novak.Commit();
    // -1 has every bit set: on his own report the user holds full rights, more than the 7 he has
    // on the folder.
    EXPECT_EQ(novak.Select("SELECT RIGHTS FROM P_SYS$REPORTS_READ(1) WHERE ID = :ID", {{"ID", mine["ID"]}})
                  .at(0)["RIGHTS"],
              Variant(-1LL));
    novak.Commit();
    // A system report is the administrators': the user's new report is his own, and he changes no
    // system report.
    EXPECT_EQ(sysdba.Select("SELECT SYSTEM_REPORT FROM SYS$REPORTS WHERE ID = :ID", {{"ID", mine["ID"]}})
                  .at(0)["SYSTEM_REPORT"]
                  .AsInt(),
              0);
    const int system = NewReport(admin, "Systemova", folder, Variant::Null())["ID"].AsInt();
    admin.Commit();
    // NewReport passes 0 for the system flag, so the flag is set straight in the table.
    sysdba.Execute("UPDATE SYS$REPORTS SET SYSTEM_REPORT = 1 WHERE ID = :ID", {{"ID", system}});
    sysdba.Commit();
    // His mask of 7 on the folder does not help him here; the system flag outweighs it.
    EXPECT_EQ(ErrorOf([&] {
                  novak.Execute("EXECUTE PROCEDURE P_SYS$REPORT_DELETE(:ID)", {{"ID", system}});
              }).ExceptionName(),
              "E_SYS$REPORTS_NO_RIGHT");
    novak.Rollback();
    // His report goes into no folder he may only read.
    const int other = NewFolder(admin, "Ostatni", -1);
    admin.Commit();
    admin.Execute("EXECUTE PROCEDURE P_SYS$REFERENCES_RIGHTS_U(:R, 'NOVAK', NULL, '1', '0')",
                  {{"R", reference(other)}});
    admin.Commit();
    // The report is his own, so the refusal can come only from the target folder, where he holds
    // just the mask 1.
    EXPECT_EQ(ErrorOf([&] {
                  novak.Execute(
                      "EXECUTE PROCEDURE P_SYS$REPORT_UPDATE(:ID, 'Moje', 'Moje', -1, -1, :F, NULL, 0, "
                      "NULL, NULL, NULL)",
                      {{"ID", mine["ID"]}, {"F", other}});
              }).ExceptionName(),
              "E_SYS$REPORTS_NO_RIGHT");
    novak.Rollback();
    // Nobody but the procedures writes the tables.
    EXPECT_TRUE(ErrorOf([&] { novak.Execute("DELETE FROM SYS$REPORTS"); }).HasCode(335544352));
}

// Who sees a report follows its folder; what one may change besides reading, the grants on the
// report itself.
TEST_F(ReportsTest, AReportMovedToAnotherFolderTakesThatFoldersRights)
{
    DbSession admin(db, "SPRAVCE");
    const int visible = NewFolder(admin, "Viditelna", -1);
    const int hidden = NewFolder(admin, "Skryta", -1);
    const int report = NewReport(admin, "Prehled", visible, Variant::Null())["ID"].AsInt();
    admin.Commit();
    DbSession sysdba(db, "SYSDBA", {});
    // A table name cannot be a bound parameter, so it is placed into the text, while the ID stays
    // bound. The grant is committed at once for the other session to see.
    const auto grant = [&](const char* table, int id, const char* allow) {
        admin.Execute("EXECUTE PROCEDURE P_SYS$REFERENCES_RIGHTS_U(:R, 'NOVAK', NULL, :A, '0')",
                      {{"R", sysdba
                                 .Select(QStringLiteral("SELECT ID_REFERENCE FROM %1 WHERE ID = :I")
                                             .arg(QLatin1String(table)),
                                         {{"I", id}})
                                 .at(0)["ID_REFERENCE"]},
                       {"A", QString::fromLatin1(allow)}});
        admin.Commit();
    };
    grant("SYS$REPORT_FOLDERS", visible, "7");
    grant("SYS$REPORT_FOLDERS", hidden, "0");
    DbSession novak(db, "NOVAK");
    // Committing after each read lets the next call see later grants. A report missing from the
    // list counts as rights 0.
    const auto rights = [&] {
        const auto rows =
            novak.Select("SELECT RIGHTS FROM P_SYS$REPORTS_READ(1) WHERE ID = :ID", {{"ID", report}});
        novak.Commit();
        return rows.empty() ? Variant(0LL) : rows.at(0)["RIGHTS"];
    };
    // The folder's 7 reaches a report of someone else only as 1.
    EXPECT_EQ(rights(), Variant(1LL)) << "he runs the administrator's report, not changes it";
    // A grant on the report keeps it inheriting (as the rights window writes it): the folder's and its own.
    grant("SYS$REPORTS", report, "3");
    // With the report's own 3 beside the folder's 7 the result is 7, where the folder alone gave
    // 1.
    EXPECT_EQ(rights(), Variant(7LL));
    admin.Execute(
        "EXECUTE PROCEDURE P_SYS$REPORT_UPDATE(:ID, 'Prehled', 'Prehled', -1, -1, :F, NULL, 0, NULL, NULL, "
        "NULL)",
        {{"ID", report}, {"F", hidden}});
    admin.Commit();
    // The new folder grants 0, so just the report's own 3 remains of the former 7.
    EXPECT_EQ(rights(), Variant(3LL)) << "its own grants go with it";
    // Removes the report's own grants directly, which leaves the hidden folder as the sole source
    // of rights.
    sysdba.Execute("DELETE FROM SYS$REFERENCES_RIGHTS WHERE ID_REFERENCE = (SELECT ID_REFERENCE FROM "
                   "SYS$REPORTS WHERE ID = :ID)",
                   {{"ID", report}});
    sysdba.Commit();
    EXPECT_EQ(rights(), Variant(0LL)) << "the folder he does not see hides it";
}
