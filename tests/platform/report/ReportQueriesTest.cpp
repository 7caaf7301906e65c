#include "report/ReportQueries.h"

#include <gtest/gtest.h>

// A report's query is run only when it is one SELECT: what it is after its comments and within its
// strings decides, never how it begins to look.
TEST(ReportQueries, OnlyOneSelectIsAReportsQuery)
{
    const struct
    {
        const char* Sql;
        bool Select;
    } cases[] = {
        {"SELECT NAZEV FROM GLO_FIRMY", true},
        {"  select nazev from glo_firmy", true},
        {"WITH F AS (SELECT NAZEV FROM GLO_FIRMY) SELECT * FROM F", true},
        {"/* úvod; */ SELECT ';' AS \"a;b\" FROM RDB$DATABASE -- konec; DELETE", true},
        {"-- nadpis\nSELECT 'it''s; fine' FROM RDB$DATABASE", true},
        {"SELECT/**/1 FROM RDB$DATABASE", true},
        {"EXECUTE BLOCK RETURNS (H VARCHAR(100)) AS BEGIN SUSPEND; END", false},
        {"/* SELECT */ EXECUTE BLOCK AS BEGIN END", false},
        {"-- SELECT", false},
        {"UPDATE GLO_FIRMY SET NAZEV = 'x'", false},
        {"INSERT INTO GLO_FIRMY (NAZEV) VALUES ('x')", false},
        {"DELETE FROM GLO_FIRMY", false},
        {"EXECUTE PROCEDURE P_SYS$REPORT_DELETE(1)", false},
        {"SELECT 1 FROM RDB$DATABASE; DELETE FROM GLO_FIRMY", false},
        {"SELECT 1 FROM RDB$DATABASE;", false},
        {"SELECTED FROM X", false},
        {"(SELECT 1 FROM RDB$DATABASE)", false},
        {"/* neukončený SELECT", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kis::report::IsSelectQuery(QString::fromUtf8(c.Sql)), c.Select) << c.Sql;
}
