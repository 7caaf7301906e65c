/*
 * Checks the audit log through the procedure that reads it: what a user's writes leave there,
 * which entries the filters select, and who is refused. The writes go through sessions under the
 * users' own names, while a separate SYSDBA session reads the log back. Writers commit before the
 * reader asks, because another transaction does not see uncommitted entries. Log and TableId wrap
 * the two read procedures, and Column reduces a result to one field, so that a test can compare
 * it, order included, with a plain list.
 */
#include "GloSession.h"

#include <QDateTime>

using namespace kis;
using namespace kis::test;

namespace {

// The log as the viewer asks for it, with the filters given by name (the rest NULL).
class AuditLogTest : public GloTest
{
protected:
    // Rows passes the inputs by position, so this list keeps the order of the procedure's
    // parameters and a filter replaces a value in place instead of being appended. For example
    // {{"ATABLE_ID", 7}} changes the third input and leaves the other eight at their defaults. A
    // name that is not in the list changes nothing.
    std::vector<Row> Log(DbSession& session, const Params& filters)
    {
        Params inputs = {{"AROLE", Variant::Null()},
                         {"APERSON_ID", Variant::Null()},
                         {"ATABLE_ID", Variant::Null()},
                         {"AOPERATION", Variant::Null()},
                         {"ADATE_TIME_FROM", Variant::Null()},
                         {"ADATE_TIME_TO", Variant::Null()},
                         {"ASHOW_DETAILS", 0},
                         {"ADAY_INTERVAL_FROM", Variant::Null()},
                         {"ADAY_INTERVAL_TO", Variant::Null()}};
        for (const auto& [name, value] : filters)
            for (auto& input : inputs)
                if (input.first == name)
                    input.second = value;
        return Rows(session, "P_SYS$LOGDATA_READ", inputs);
    }

    // A table that is not found is reported as a non-fatal failure, so the calling test goes on
    // with -1 as the ID.
    int TableId(DbSession& session, const QString& table)
    {
        for (const Row& row : Rows(session, "P_SYS$TABLES_READ", {{"ATABLE_ID", Variant::Null()}}))
            if (row["TABLE_NAME"].AsString().trimmed() == table)
                return row["ID"].AsInt();
        ADD_FAILURE() << "not logged: " << table.toStdString();
        return -1;
    }

    static QStringList Column(const std::vector<Row>& rows, const QString& column)
    {
        QStringList values;
        for (const Row& row : rows)
            values << row[column].AsString().trimmed();
        return values;
    }
};

} // namespace

TEST_F(AuditLogTest, AnOrdinaryUsersWritesAreLoggedWithHisNameAndTheChangedValues)
{
    DbSession sysdba(db);
    const int person = NewPerson(sysdba, "Novák", "Jan", {{"USER_NAME", "NOVAK"}});
    // Committed before NOVAK writes, because the PERSON_ID and PERSON_NAME checks need the log to
    // match his user name to this person.
    sysdba.Commit();

    DbSession novak(db, "NOVAK");
    const int id = NextKey(novak, "G_GLO_TITULY");
    Call(novak, "P_GLO_TITULY_INSERT", {{"AID", id}, {"ATITUL", "Th.Z."}});
    novak.Commit();
    Call(novak, "P_GLO_TITULY_UPDATE", {{"AID", id}, {"ATITUL", "Th.Y."}});
    novak.Commit();
    Call(novak, "P_GLO_TITULY_DELETE", {{"AID", id}});
    novak.Commit();

    const int titles = TableId(sysdba, "GLO_TITULY");
    const std::vector<Row> entries = Log(sysdba, {{"ATABLE_ID", titles}});
    ASSERT_EQ(entries.size(), 3u);
    // The newest entry comes first, the reverse of the order of writing, so entries[0] below is
    // the delete.
    EXPECT_EQ(Column(entries, "OPERATION"), QStringList({"DELETE", "UPDATE", "INSERT"}));
    EXPECT_EQ(Column(entries, "USER_NAME"), QStringList({"NOVAK", "NOVAK", "NOVAK"}));
    EXPECT_EQ(Column(entries, "PERSON_NAME"), QStringList({"Novák Jan", "Novák Jan", "Novák Jan"}));
    EXPECT_EQ(entries[0]["PERSON_ID"].AsInt(), person);
    EXPECT_EQ(entries[0]["RECORD_ID"].AsString(), QString::number(id));
    EXPECT_EQ(entries[0]["DATE"].AsDate(), QDate::currentDate());

    // With details the update names the one column it changed, old and new.
    std::vector<Row> update =
        Log(sysdba, {{"ATABLE_ID", titles}, {"AOPERATION", "UPDATE"}, {"ASHOW_DETAILS", 1}});
    ASSERT_EQ(update.size(), 1u);
    EXPECT_EQ(update[0]["COLUMN_NAME"].AsString().trimmed(), "TITUL");
    EXPECT_EQ(update[0]["OLD_VALUE"].AsString(), "Th.Z.");
    EXPECT_EQ(update[0]["NEW_VALUE"].AsString(), "Th.Y.");
}

TEST_F(AuditLogTest, FiltersSelectByPersonRoleTimeAndDayInterval)
{
    GrantRoles(db, "SPRAVCE", {"USERS", "ADMINISTRATORS"});
    DbSession sysdba(db);
    const int novakPerson = NewPerson(sysdba, "Novák", {}, {{"USER_NAME", "NOVAK"}});
    sysdba.Commit();
    int written = 0;
    // NOVAK writes T1 and T3 and SPRAVCE writes T2, which gives the expected counts: two entries
    // for the person, one for ADMINISTRATORS. USERS selects all three, because SPRAVCE holds both
    // roles and NOVAK has USERS from SetUp.
    for (const QString user : {"NOVAK", "SPRAVCE", "NOVAK"}) {
        DbSession session(db, user);
        Call(session, "P_GLO_TITULY_INSERT",
             {{"AID", NextKey(session, "G_GLO_TITULY")}, {"ATITUL", QStringLiteral("T%1").arg(++written)}});
        session.Commit();
    }
    const int titles = TableId(sysdba, "GLO_TITULY");
    const QDateTime now = QDateTime::currentDateTime();

    struct Case
    {
        const char* Name;
        Params Filters;
        // The exact number of rows, or a negative value where just a minimum of three is known:
        // without a table filter the log may also hold entries of other tables.
        int Count;
    };
    const std::vector<Case> cases = {
        {"no filter", {{"ATABLE_ID", titles}}, 3},
        {"every table", {}, -1},
        {"person", {{"ATABLE_ID", titles}, {"APERSON_ID", novakPerson}}, 2},
        {"role of administrators", {{"ATABLE_ID", titles}, {"AROLE", "ADMINISTRATORS"}}, 1},
        {"role of users", {{"ATABLE_ID", titles}, {"AROLE", "USERS"}}, 3},
        {"operation", {{"ATABLE_ID", titles}, {"AOPERATION", "DELETE"}}, 0},
        {"from tomorrow", {{"ATABLE_ID", titles}, {"ADATE_TIME_FROM", now.addDays(1)}}, 0},
        {"until yesterday", {{"ADATE_TIME_TO", now.addDays(-1)}}, 0},
        {"up to tomorrow", {{"ATABLE_ID", titles}, {"ADATE_TIME_TO", now.addDays(1)}}, 3},
        {"whole day",
         {{"ATABLE_ID", titles},
          {"ADAY_INTERVAL_FROM", QTime(0, 0)},
          {"ADAY_INTERVAL_TO", QTime(23, 59, 59, 999)}},
         3},
    };
    for (const Case& c : cases) {
        const std::vector<Row> rows = Log(sysdba, c.Filters);
        if (c.Count < 0)
            EXPECT_GE(rows.size(), 3u) << c.Name;
        else
            EXPECT_EQ(rows.size(), static_cast<size_t>(c.Count)) << c.Name;
    }
}

TEST_F(AuditLogTest, OnlyAdministratorsReadTheLogAndNobodyWritesIt)
{
    DbSession novak(db, "NOVAK");
    // The read procedure refuses with its own named exception, while the statements below go
    // straight to the tables and are refused by the database's privileges, hence the two kinds of
    // check.
    EXPECT_EQ(ErrorOf([&] { Log(novak, {}); }).ExceptionName(), "E_SYS$NOT_ADMINISTRATOR");
    for (const QString sql : {"SELECT COUNT(*) FROM SYS$LOGDATA", "DELETE FROM SYS$LOGDATA",
                              "UPDATE SYS$LOGDATA_DETAILS SET NEW_VALUE = 'x'",
                              "INSERT INTO SYS$LOGDATA (ID, ID_TABLE, OPERATION, USER_NAME, DATE_TIME) "
                              "VALUES (-1, 1, 'INSERT', 'X', CURRENT_TIMESTAMP)"})
        EXPECT_TRUE(ErrorOf([&] { novak.Execute(sql); }).HasCode(335544352))
            << sql.toStdString(); // no permission
}
