// New keys of the editors (P_SYS$GENERATOR_NEXT): a user steps a generator only with the right to
// write new records to a register it numbers, so that no user runs out the keys of a register that
// is not his to fill; administrators step any.
#include "DbSession.h"

#include <gtest/gtest.h>

#include <map>

using namespace kis;
using namespace kis::test;

namespace {

// Every generator the procedure serves, with the security tags of the registers it numbers (none
// for a generator that names no register), as the catalogue of a new company database holds them.
std::map<QString, QStringList> ServedGenerators(DbSession& sysdba)
{
    std::map<QString, QStringList> generators;
    for (const Row& row : sysdba.Select(QStringLiteral(
             "SELECT TRIM(P.RDB$RELATION_NAME) AS NAME, S.RESOURCE_NAME FROM RDB$USER_PRIVILEGES P "
             "LEFT JOIN SYS$GENERATORS_SECURITY S ON S.GENERATOR_NAME = P.RDB$RELATION_NAME "
             "WHERE P.RDB$USER = 'P_SYS$GENERATOR_NEXT' AND P.RDB$USER_TYPE = 5 AND P.RDB$PRIVILEGE = 'G' "
             "AND P.RDB$OBJECT_TYPE = 14 "
             "ORDER BY 1, 2"))) {
        QStringList& tags = generators[row["NAME"].AsString()];
        if (!row["RESOURCE_NAME"].IsNull())
            tags << row["RESOURCE_NAME"].AsString();
    }
    return generators;
}

QString Outcome(DbSession& session, const QString& generator)
{
    try {
        NextKey(session, generator);
        return QStringLiteral("key");
    } catch (const fb::Error& error) {
        return error.ExceptionName();
    }
}

class GeneratorsTest : public ::testing::Test
{
protected:
    GeneratorsTest()
    {
        for (const char* user : {"NOVAK", "SVOBODA"})
            GrantRoles(db, QString::fromLatin1(user), {QStringLiteral("USERS")});
        GrantRoles(db, QStringLiteral("SPRAVCE"),
                   {QStringLiteral("USERS"), QStringLiteral("ADMINISTRATORS")});
    }

    TestDatabase db{fb::DatabaseKind::Base};
};

} // namespace

// Each generator the editors take keys from names the registers it numbers, by tags their modules
// declare; a generator added later without them fails here.
TEST_F(GeneratorsTest, EveryServedGeneratorNamesTheRegistersItNumbers)
{
    DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
    const std::map<QString, QStringList> generators = ServedGenerators(sysdba);
    EXPECT_GT(generators.size(), 50u);
    for (const auto& [generator, tags] : generators) {
        EXPECT_FALSE(tags.isEmpty()) << generator.toStdString() << " names no register";
        for (const QString& tag : tags)
            EXPECT_EQ(sysdba
                          .Select(QStringLiteral("SELECT COUNT(*) AS N FROM SYS$RESOURCES "
                                                 "WHERE NAME_KEY = UPPER(:TAG) AND \"TYPE\" = 9"),
                                  {{"TAG", tag}})
                          .at(0)["N"]
                          .AsInt(),
                      1)
                << generator.toStdString() << ": " << tag.toStdString() << " is no security tag";
    }
}

// An ordinary user steps every generator of the registers, one step a call. One whom the rights
// window then takes the right to write new records to every register (a deny of bit 1 on each tag)
// steps none of them, whatever loop he runs; an administrator still steps every one.
TEST_F(GeneratorsTest, AUserStepsOnlyTheGeneratorsOfRegistersHeMayWriteNewRecordsTo)
{
    DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
    const std::map<QString, QStringList> generators = ServedGenerators(sysdba);
    DbSession novak(db, QStringLiteral("NOVAK"));
    for (const auto& [generator, tags] : generators) {
        const int before = NextKey(novak, generator);
        EXPECT_EQ(NextKey(novak, generator), before + 1) << generator.toStdString();
    }

    QStringList references;
    for (const Row& row :
         sysdba.Select(QStringLiteral("SELECT DISTINCT R.ID_REFERENCE FROM SYS$GENERATORS_SECURITY S "
                                      "JOIN SYS$RESOURCES R ON R.NAME_KEY = UPPER(S.RESOURCE_NAME)")))
        references << row["ID_REFERENCE"].AsString();
    DbSession admin(db, QStringLiteral("SPRAVCE"));
    admin.Execute(QStringLiteral("EXECUTE PROCEDURE P_SYS$RIGHTS_SET('(''NOVAK'')', :R, 0, -1, 2, -3, 0)"),
                  {{"R", u'(' + references.join(u',') + u')'}});
    admin.Commit();
    for (const auto& [generator, tags] : generators) {
        SCOPED_TRACE(generator.toStdString());
        EXPECT_EQ(Outcome(novak, generator), QStringLiteral("E_SYS$NO_RIGHT"));
        EXPECT_EQ(Outcome(admin, generator), QStringLiteral("key"));
    }
    // The refusal names the register, in the words of a new record's refusal.
    const fb::Error refused = ErrorOf([&] { NextKey(novak, QStringLiteral("G_GLO_FIRMY")); });
    EXPECT_TRUE(refused.Text().contains(QStringLiteral("nový záznam (Kontakty)")))
        << refused.Text().toStdString();
}

// A register of the firm's own (a generator its module grants without naming a register) serves its
// administrators alone.
TEST_F(GeneratorsTest, AGeneratorThatNamesNoRegisterServesAdministratorsOnly)
{
    DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
    sysdba.Execute(QStringLiteral("CREATE SEQUENCE G_TST_VLASTNI"));
    sysdba.Commit();
    sysdba.Execute(QStringLiteral("GRANT USAGE ON SEQUENCE G_TST_VLASTNI TO PROCEDURE P_SYS$GENERATOR_NEXT"));
    sysdba.Commit();
    DbSession novak(db, QStringLiteral("NOVAK"));
    EXPECT_EQ(Outcome(novak, QStringLiteral("G_TST_VLASTNI")), QStringLiteral("E_SYS$NO_RIGHT"));
    DbSession admin(db, QStringLiteral("SPRAVCE"));
    EXPECT_EQ(Outcome(admin, QStringLiteral("G_TST_VLASTNI")), QStringLiteral("key"));
}
