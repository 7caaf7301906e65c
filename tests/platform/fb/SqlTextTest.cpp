/*
 * Checks two text functions that need no database: ToPositional, which turns named parameters into
 * question marks, and SplitScript, which cuts a script into statements with their line numbers.
 * Both have to tell code from string literals and comments, and the inputs are built around that.
 */
#include "fb/SqlText.h"
#include "fb/ScriptRunner.h"

#include <gtest/gtest.h>

using kis::fb::SplitScript;
using kis::fb::ToPositional;

TEST(SqlText, FindsNamedParametersOnlyInCode)
{
    struct Case
    {
        const char* sql;
        const char* positional;
        std::vector<QString> names;
    };
    // Names holds one entry for each question mark in the result, in order. Repeats stay and keep
    // their spelling, so `:ID ... :id` gives two entries; merging them is left to the caller. A
    // question mark already in the text gets an empty name, which keeps the positions aligned. A
    // colon followed by a space is no parameter, and an unterminated literal runs to the end of
    // the text, hiding `:X`.
    const Case cases[] = {
        {"SELECT * FROM T WHERE ID = :ID OR PARENT = :id",
         "SELECT * FROM T WHERE ID = ? OR PARENT = ?",
         {"ID", "id"}},
        {"SELECT ':X' FROM T WHERE A = :A -- :B\n/* :C */",
         "SELECT ':X' FROM T WHERE A = ? -- :B\n/* :C */",
         {"A"}},
        {"SELECT * FROM \"P_X\"(:\"AID\", :\"A Name\")", "SELECT * FROM \"P_X\"(?, ?)", {"AID", "A Name"}},
        {"UPDATE T SET \"COL:X\" = :Y", "UPDATE T SET \"COL:X\" = ?", {"Y"}},
        {"SELECT 'it''s :x', :a_b$1 FROM T", "SELECT 'it''s :x', ? FROM T", {"a_b$1"}},
        {"SELECT ? FROM T WHERE A = :A", "SELECT ? FROM T WHERE A = ?", {"", "A"}},
        {"SELECT a : b", "SELECT a : b", {}},
        {"SELECT 'unterminated :X", "SELECT 'unterminated :X", {}},
    };
    for (const Case& c : cases) {
        const auto result = ToPositional(QString::fromUtf8(c.sql));
        EXPECT_EQ(result.Sql, QString::fromUtf8(c.positional)) << c.sql;
        EXPECT_EQ(result.Names, c.names) << c.sql;
    }
}

TEST(SqlText, SplitsScriptsFollowingSetTermAndCountsLines)
{
    // Twelve lines give five statements, because the two SET TERM lines only steer the splitting
    // and are not returned. The semicolons in comments, in 'a;b' and in the procedure body must
    // not cut anything.
    const QString script = QStringLiteral("/* header; with a terminator */\n"
                                          "CREATE TABLE T (A VARCHAR(10));\n"
                                          "-- comment; here\n"
                                          "INSERT INTO T VALUES ('a;b');\n"
                                          "SET TERM ^ ;\n"
                                          "CREATE PROCEDURE P AS\n"
                                          "BEGIN\n"
                                          "  INSERT INTO T VALUES ('x');\n"
                                          "END^\n"
                                          "SET TERM ; ^\n"
                                          "COMMIT WORK;\n"
                                          "SELECT 1 FROM RDB$DATABASE");
    const auto statements = SplitScript(script);
    // Must stop the test on failure, as the checks below index the result.
    ASSERT_EQ(statements.size(), 5u);
    EXPECT_EQ(statements[0].Text, QStringLiteral("CREATE TABLE T (A VARCHAR(10))"));
    EXPECT_EQ(statements[0].Line, 2);
    EXPECT_EQ(statements[1].Text, QStringLiteral("INSERT INTO T VALUES ('a;b')"));
    EXPECT_EQ(statements[1].Line, 4);
    EXPECT_TRUE(statements[2].Text.startsWith(QStringLiteral("CREATE PROCEDURE P AS")));
    EXPECT_TRUE(statements[2].Text.endsWith(QStringLiteral("END")));
    EXPECT_EQ(statements[2].Line, 6);
    EXPECT_EQ(statements[3].Text, QStringLiteral("COMMIT WORK"));
    EXPECT_EQ(statements[3].Line, 11);
    // The last statement has no terminator and still counts.
    EXPECT_EQ(statements[4].Line, 12);
}
