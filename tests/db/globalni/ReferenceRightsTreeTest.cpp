/*
 * Checks who holds which rights on records arranged in a tree, where an item can inherit the
 * grants of its unit. Rights are bit masks, allowed and denied separately for a user or a role,
 * and the tests compare the mask that results for NOVAK. Grants are written as SPRAVCE or SYSDBA
 * and have to be committed first, because the resulting rights are read in a separate session. The
 * fixture supplies one unit with one item, and most calls address them by reference ID rather than
 * by their own record ID.
 */
#include "GloSession.h"

#include <limits>

using namespace kis;
using namespace kis::test;

namespace {

// The rights administration's procedures over a unit with one item: the tree of records that carry
// rights, grants written one at a time, and whether a record inherits its parent's grants.
class ReferenceRightsTreeTest : public GloTest
{
protected:
    void SetUp() override
    {
        GloTest::SetUp();
        // SPRAVCE gets ADMINISTRATORS on top of USERS: that is what the refused calls of NOVAK are
        // compared with.
        GrantRoles(db, "SPRAVCE", {"USERS", "ADMINISTRATORS"});
        DbSession sysdba(db);
        // The unit comes first, as the item is created under unit 1.
        Call(sysdba, "P_GLO_UTVARY_I", UnitInputs(1, QStringLiteral("U1")));
        Call(sysdba, "P_GLO_POLOZKY_UTVARU_I", ItemInputs(Variant::Null(), 1, "P1", "Položka"));
        // The rights procedures take reference IDs, which the test does not choose, so they are
        // read back from the stored rows.
        unit = Value(sysdba, "SELECT ID_REFERENCE FROM GLO_UTVARY WHERE ID = 1").AsInt();
        item = Value(sysdba, "SELECT ID_REFERENCE FROM GLO_POLOZKY_UTVARU WHERE ID_GLO_UTVARY = 1").AsInt();
        itemID = Value(sysdba, "SELECT ID FROM GLO_POLOZKY_UTVARU WHERE ID_GLO_UTVARY = 1").AsInt();
        sysdba.Commit();
    }

    // Meant for statements with a single column: it takes the first entry of the first row. at(0)
    // throws when no row is found, so a failed lookup stops the test.
    static Variant Value(DbSession& session, const QString& sql, const Params& params = {})
    {
        return session.Select(sql, params).at(0).begin().value();
    }

    // Returns the mask that results for the user who is logged in. Each call opens its own
    // session, so it sees what has been committed by then and nothing else; a caller has to commit
    // its grants first.
    qint64 Rights(const QString& user, int reference)
    {
        DbSession session(db, user);
        return Call(session, "P_SYS$REFERENCES_USER_RIGHTS", {{"AID_REFERENCE", reference}})["RIGHTS"]
            .AsInt64();
    }

    // Lists the records directly below a reference as "NAME|DESCRIPTION", in the order returned
    // and without padding. A null reference gives the sections at the top of the tree.
    static QStringList Children(DbSession& session, const Variant& reference)
    {
        QStringList texts;
        for (const Row& row : session.Select(
                 "SELECT NAME, DESCRIPTION FROM P_SYS$REFERENCES_CHILD_BY_REF(:R)", {{"R", reference}}))
            texts << row.value("NAME").AsString().trimmed() + u'|' +
                         row.value("DESCRIPTION").AsString().trimmed();
        return texts;
    }

    // unit and item hold reference IDs, while itemID is the item's own record ID, which the tree
    // shows as the item's name.
    int unit = 0;
    int item = 0;
    int itemID = 0;
};

} // namespace

TEST_F(ReferenceRightsTreeTest, TheTreeLeadsFromTheSectionsToUnitsItemsAndTagsOfModules)
{
    DbSession spravce(db, "SPRAVCE");
    // The extra parentheses around the list keep the commas inside its braces from being read as
    // separate macro arguments.
    EXPECT_EQ(Children(spravce, Variant::Null()),
              (QStringList{"SYS$RESOURCES|Moduly", "SYS$REPORTS|Sestavy", "GLO_UTVARY|Útvary"}));
    const auto section = [&](const char* name) {
        return Value(spravce, "SELECT ID_REFERENCE FROM P_SYS$GLOBAL_RIGHTS_R WHERE NAME = :N",
                     {{"N", name}});
    };
    EXPECT_TRUE(Children(spravce, section("GLO_UTVARY")).contains(QStringLiteral("1|U1 - Útvar U1")))
        << Children(spravce, section("GLO_UTVARY")).join(u',').toStdString();
    EXPECT_EQ(Children(spravce, unit), QStringList{QStringLiteral("%1|P1 - Položka").arg(itemID)});
    // Every module but the administration, and below a module its security tags.
    const QStringList modules = Children(spravce, section("SYS$RESOURCES"));
    EXPECT_TRUE(modules.contains(QStringLiteral("globalni|Společné registry")))
        << modules.join(u',').toStdString();
    EXPECT_FALSE(modules.join(u',').contains(QStringLiteral("administrace"), Qt::CaseInsensitive));
    const Variant globalni =
        Value(spravce, "SELECT ID_REFERENCE FROM P_SYS$REFERENCES_CHILD_BY_REF(:S) WHERE NAME = 'globalni'",
              {{"S", section("SYS$RESOURCES")}});
    const QStringList tags = Children(spravce, globalni);
    // An empty list would let the loop below pass without checking a single tag.
    EXPECT_FALSE(tags.isEmpty());
    for (const QString& tag : tags)
        EXPECT_TRUE(tag.startsWith(QStringLiteral("modules.globalni."))) << tag.toStdString();
}

// Every write and the walk of the tree are the administrator's: the database refuses the others.
TEST_F(ReferenceRightsTreeTest, OrdinaryUsersAreRefusedEveryWrite)
{
    DbSession sysdba(db);
    // Gives NOVAK the mask 1 on the unit, so there is a real grant for the calls below to change
    // or delete.
    Call(sysdba, "P_SYS$REFERENCES_RIGHTS_U",
         {{"AID_REFERENCE", unit},
          {"AUSER_NAME", "NOVAK"},
          {"AROLE_NAME", Variant::Null()},
          {"AALLOW_RIGHTS", "1"},
          {"ADENY_RIGHTS", "0"}});
    sysdba.Commit();
    const int grant =
        Value(sysdba, "SELECT ID FROM SYS$REFERENCES_RIGHTS WHERE ID_REFERENCE = :R", {{"R", unit}}).AsInt();
    const Params ids = {{"R", unit}, {"G", grant}};
    const QStringList calls = {
        "EXECUTE PROCEDURE P_SYS$REFERENCES_RIGHTS_I(:R, '1', '0', 'NOVAK', NULL)",
        "EXECUTE PROCEDURE P_SYS$REFERENCES_RIGHTS_I(:R, '0', '0', NULL, 'USERS')",
        "EXECUTE PROCEDURE P_SYS$REFERENCES_RIGHTS_U(:R, 'NOVAK', NULL, '-1', '0')",
        "EXECUTE PROCEDURE P_SYS$REFERENCES_RIGHTS_D(:G)",
        "EXECUTE PROCEDURE P_SYS$REFERENCES_RIGHTS_INHER_U(:R, 0, 1)",
        "SELECT NAME FROM P_SYS$REFERENCES_CHILD_BY_REF(:R)",
    };
    for (const QString& sql : calls) {
        Params params;
        // Binds just the names that occur in the statement: the delete of a grant takes :G, the
        // others :R.
        for (const auto& id : ids)
            if (sql.contains(u':' + id.first))
                params.push_back(id);
        const auto run = [&](DbSession& session) {
            // Both branches are cast to void so that the conditional operator gets one common
            // type, whatever the two calls return.
            sql.startsWith(QLatin1String("SELECT")) ? static_cast<void>(session.Select(sql, params))
                                                    : static_cast<void>(session.Execute(sql, params));
        };
        DbSession novak(db, "NOVAK");
        EXPECT_EQ(ErrorOf([&] { run(novak); }).ExceptionName(), "E_SYS$NOT_ADMINISTRATOR")
            << sql.toStdString();
        DbSession spravce(db, "SPRAVCE");
        // The same statement has to work for an administrator, which shows that NOVAK was refused
        // for who he is and not for a faulty call.
        EXPECT_NO_THROW(run(spravce)) << sql.toStdString();
        // Undoes the change, so each statement meets the same grant. Without it the delete, for
        // one, would take the grant away for good.
        spravce.Rollback();
    }
    // Still the 1 granted at the start: neither the refused calls nor those rolled back have
    // touched it.
    EXPECT_EQ(Rights("NOVAK", unit), 1);
}

TEST_F(ReferenceRightsTreeTest, ADenyBeatsAnInheritedAllowAndGivingUpInheritingCopiesOnlyWhenAsked)
{
    DbSession spravce(db, "SPRAVCE");
    // Sets both masks for one holder, either a user or a role, with the other left null. It
    // commits, because Rights reads in a session of its own.
    const auto grant = [&](int reference, const Variant& user, const Variant& role, const char* allow,
                           const char* deny) {
        spravce.Execute("EXECUTE PROCEDURE P_SYS$REFERENCES_RIGHTS_U(:R, :U, :G, :A, :D)",
                        {{"R", reference}, {"U", user}, {"G", role}, {"A", allow}, {"D", deny}});
        spravce.Commit();
    };
    const auto inherits = [&](int reference) {
        return Value(spravce, "SELECT INHERIT FROM P_SYS$REFERENCES_RIGHTS_INHER_R(:R)", {{"R", reference}})
            .AsInt();
    };
    grant(unit, Variant::Null(), "USERS", "3", "0");
    EXPECT_EQ(inherits(item), 1);
    EXPECT_EQ(Rights("NOVAK", item), 3) << "the item inherits from its unit";

    // A grant on the item keeps it inheriting; its deny beats the allow it inherits.
    grant(item, "NOVAK", Variant::Null(), "0", "2");
    EXPECT_EQ(inherits(item), 1);
    // The inherited allow is 3, that is bits 1 and 2; denying 2 leaves 1. The unit below keeps 3,
    // as the deny sits on the item alone.
    EXPECT_EQ(Rights("NOVAK", item), 1);
    EXPECT_EQ(Rights("NOVAK", unit), 3);
    const Row novak = spravce
                          .Select("SELECT ALLOW_RIGHTS, DENY_RIGHTS, ALLOW_INHERITED_MASK FROM "
                                  "P_SYS$REFERENCES_RIGHTS_R(:R) WHERE USER_NAME = 'NOVAK'",
                                  {{"R", item}})
                          .at(0);
    EXPECT_EQ(novak.value("DENY_RIGHTS").AsInt64(), 2);
    EXPECT_EQ(novak.value("ALLOW_INHERITED_MASK").AsInt64(), 0) << "NOVAK holds nothing on the unit himself";
    // USERS has no grant of its own on the item yet. Its row shows what comes from the unit and
    // carries -1 instead of a grant's ID.
    EXPECT_EQ(Value(spravce,
                    "SELECT ALLOW_INHERITED_MASK FROM P_SYS$REFERENCES_RIGHTS_R(:R) WHERE ROLE_NAME = "
                    "'USERS' AND ID = -1",
                    {{"R", item}})
                  .AsInt64(),
              3);

    // Given up with copying, what the group inherited becomes its own grant: nobody loses a right.
    spravce.Execute("EXECUTE PROCEDURE P_SYS$REFERENCES_RIGHTS_INHER_U(:R, 0, 1)", {{"R", item}});
    spravce.Commit();
    EXPECT_EQ(inherits(item), 0);
    // The copied allow of 3 meets Novák's own deny of 2, so the result is 1 as before.
    EXPECT_EQ(Rights("NOVAK", item), 1);
    grant(unit, Variant::Null(), "USERS", "0", "0");
    EXPECT_EQ(Rights("NOVAK", item), 1) << "the unit's grants no longer reach the item";

    // Inheriting again, then given up without copying: only the own grants stay.
    spravce.Execute("EXECUTE PROCEDURE P_SYS$REFERENCES_RIGHTS_INHER_U(:R, 1, 0)", {{"R", item}});
    // The copy made for USERS has to go, or it would keep giving its 3 beside what the item
    // inherits again.
    spravce.Execute(
        "EXECUTE PROCEDURE P_SYS$REFERENCES_RIGHTS_D(:G)",
        {{"G", Value(spravce, "SELECT ID FROM P_SYS$REFERENCES_RIGHTS_R(:R) WHERE ROLE_NAME = 'USERS'",
                     {{"R", item}})}});
    spravce.Commit();
    grant(unit, Variant::Null(), "USERS", "4", "0");
    // The 4 comes from the unit, and Novák's deny of 2 does not touch it. With the copied 3 still
    // there the result would be 5.
    EXPECT_EQ(Rights("NOVAK", item), 4);
    spravce.Execute("EXECUTE PROCEDURE P_SYS$REFERENCES_RIGHTS_INHER_U(:R, 0, 0)", {{"R", item}});
    spravce.Commit();
    // The inherited 4 is gone and was not copied. What is left on the item is a deny, which allows
    // nothing.
    EXPECT_EQ(Rights("NOVAK", item), 0);
    // Bit 63 is the sign of the stored mask and comes back whole.
    grant(item, "NOVAK", Variant::Null(), "-9223372036854775808", "0");
    EXPECT_EQ(Rights("NOVAK", item), std::numeric_limits<qint64>::min());
}
