#include "DbSession.h"

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::test;

namespace {

// Procedures only other procedures and triggers call: users may not run them on their own.
const QStringList kInternal = {
    // references and the checks of rights
    "P_SYS$REFERENCES_INSERT", "P_SYS$REFERENCES_UPDATE", "P_SYS$REFERENCES_DELETE",
    "P_SYS$REFERENCES_PARENT", "P_SYS$REFERENCES_PRIVATE", "P_SYS$REFERENCES_GRANT_PARENT",
    "P_SYS$REFERENCES_TEST_RIGHT", "P_SYS$RECORD_TEST_RIGHT", "P_SYS$TAG_TEST_RIGHT",
    "P_SYS$TABLE_TEST_WRITE", "P_SYS$SET_VALUE", "P_SYS$REPORTS_IS_ADMIN", "P_SYS$REPORTS_RIGHTS",
    "P_SYS$REPORTS_TEST_WRITE", "P_SYS$REPORTS_TEST_REPORT_WRITE", "P_SYS$REPORTS_RIGHTS_OF",
    "P_SYS$REPORT_QUERIES_TEST", "P_SYS$REPORT_FOLDERS_WALK", "P_SYS$REPORT_FOLDERS_TEST_DEPTH",
    "P_SYS$DOCUMENTS_MAY", "P_SYS$DOCUMENTS_TEST_WRITE", "P_SYS$NOTATIONS_TEST_WRITE",
    "P_SYS$STATES_TEST_RIGHT", "P_SYS$ZA_OSTATNI", "P_SYS$RECORD_LOCK_TEST", "P_SYS$RECORD_REACH",
    "P_SYS$APPROVED_TEST", "P_SYS$TEST_DATUM_OBDOBI",
    // number series: a document takes its number as it is stored
    "P_SYS$BOOKS_GET_NEXT_NUMBER", "P_SYS$BOOKS_NUMBER_RECORD",
    // administration, and whether a connection is on a server
    "P_ADM_OSOBY_TEST_USER", "P_SYS$ON_SERVER",
    // shared registers
    "P_GLO_SUBJEKTY_SCHVALENO", "P_GLO_VLASTNIK_REFERENCE", "P_GLO_VLASTNIK_TEST_ZMENY",
    "P_GLO_OSOBY_FIRMY_TEST_ZMENY", "P_GLO_OSOBY_FIRMY_KLICE", "P_GLO_UTVARY_NASTAVENI",
    "P_GLO_UTVARY_TEST_SPECIALNI", "P_GLO_TELEFONY_ID", "P_GLO_SUBJEKTY_TELEFONY_SELECT",
    "P_GLO_TELEFONY_VLASTNIK", "P_GLO_TELEFONY_VLASTNIK_TEST",
    // telephony: the checks and the steps of the recalculation
    "P_TEL_HOVORY_TEST_UZAVREN", "P_TEL_HOVORY_TEST_UPRAVY", "P_TEL_HOVORY_TEST_MAZANI", "P_TEL_MUJ_SUBJEKT",
    "P_TEL_ZA_OSTATNI", "P_TEL_TEST_ZA_OSTATNI", "P_TEL_HOVORY_DOSAH", "P_TEL_HOVORY_TEST_HODNOT",
    "P_TEL_PRIZNAK_NASTAV", "P_TEL_VYPOCET_PRUBEH_ZAPIS", "P_TEL_CISLO_URCI", "P_TEL_VYPOCET_0_LINKY",
    "P_TEL_VYPOCET_2_ZEME", "P_TEL_VYPOCET_3_PAROVANI", "P_TEL_VYPOCET_4_SUBJEKTY",
    "P_TEL_VYPOCET_5_VYUCTOVANI", "P_TEL_VYPOCET_6_SOUCTY", "P_TEL_SABLONA_USEK", "P_TEL_PLATBA_ZAPOCITEJ",
    "P_TEL_VYPOCET_7_UHRADY", "P_TEL_PLATBA_UVOLNI", "P_TEL_PLATBA_SPOCITEJ", "P_TEL_VYPOCET_8_PLATBY",
    "P_TEL_PLATBY_PLNE_CISLO", "P_TEL_UHRADY_HOVORU", "P_TEL_PLATBA_SECTI", "P_TEL_PLATBY_SUBJEKTU",
    "P_TEL_PLATBA_SUBJEKTU_USEK",
    // work reports: the checks of rights and the helpers of the registers
    "P_VPR_OSOBA_UZIVATELE", "P_VPR_TEST_PRAVA", "P_VPR_UTVAR_POVOLEN", "P_VPR_PRACOVNIK_SEZNAMU",
    "P_VPR_OBDOBI", "P_VPR_NAZVY", "P_VPR_PRACOVNI_DOBA_DNE", "P_VPR_TEST_STAV", "P_VPR_ZAZNAM_TAG",
    "P_VPR_PLNE_CISLO", "P_VPR_WORKREPORTS_DET_M_DEN", "P_VPR_WORKREPORTS_RADEK", "P_VPR_STOPKY_TEST",
    "P_VPR_NASTAVENI_UTVARU",
    // vehicles and machines: whose trips and entries a user writes
    "P_VVO_VST_SMI_OSOBA", "P_VVO_VST_TEST_OSOBY", "P_VVO_VST_TEST_UTVARU", "P_VVO_ODPOVEDNA_OSOBA",
    "P_VST_ODPOVEDNA_OSOBA",
    // audit log: its writers, the making of its triggers and the steps of its read
    "P_SYS$LOG_WRITE", "P_SYS$LOG_DETAIL_WRITE", "P_SYS$LOG_COLUMN_TEXT", "P_SYS$LOG_CREATE_TRIGGERS",
    "P_SYS$LOG_USER_IN_ROLE", "P_SYS$LOGDATA_ENTRIES", "P_SYS$NAME_LIST_PARSE",
    // balance: the amounts the vehicle and machine logbooks feed into it
    "P_VVO_CESTY_CASTKA", "P_VVO_PRISLUSNOST_DNE", "P_VST_VYKAZ_CASTKA",
    // rights on units: the steps of their reads
    "P_SYS$HOLDERS_PARSE", "P_SYS$HOLDER_REF_MASKS", "P_SYS$HOLDERS_REF_RIGHTS", "P_SYS$RIGHTS_FILTER_PASS",
    "P_GLO_UP_UNIT_ITEMS", "P_SYS$HOLDER_PASSES",
    // reference rights: whether a record inherits and what it inherits
    "P_SYS$REFERENCES_INHERITS", "P_SYS$REFERENCES_INHERIT_CHAIN", "P_SYS$REFERENCES_INHER_MASKS",
    "P_SYS$REFERENCES_INHERIT_KEEP", "P_SYS$RESOURCES_PARENT", "P_SYS$RECORD_REFERENCE"};

// The procedures of a database that USERS may run (executable) or may not, by name.
QStringList Procedures(fb::DatabaseKind kind, bool executableByUsers)
{
    TestDatabase db(kind);
    DbSession sysdba(db, "SYSDBA", {});
    QStringList names;
    for (const Row& row : sysdba.Select(
             QStringLiteral(
                 "SELECT TRIM(P.RDB$PROCEDURE_NAME) AS NAME FROM RDB$PROCEDURES P "
                 "WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0 AND P.RDB$PACKAGE_NAME IS NULL AND %1 EXISTS ("
                 "SELECT 1 FROM RDB$USER_PRIVILEGES G WHERE G.RDB$RELATION_NAME = P.RDB$PROCEDURE_NAME "
                 "AND G.RDB$PRIVILEGE = 'X' AND G.RDB$USER = 'USERS' AND G.RDB$USER_TYPE = 13) ORDER BY 1")
                 .arg(executableByUsers ? QString() : QStringLiteral("NOT"))))
        names << row["NAME"].AsString();
    return names;
}

QStringList Without(QStringList names, const QStringList& left)
{
    for (const QString& name : left)
        names.removeAll(name);
    return names;
}

} // namespace

TEST(GrantsTest, UsersRunEveryProcedureOfTheProgramAndNoInternalOne)
{
    EXPECT_EQ(Procedures(fb::DatabaseKind::Settings, false), QStringList());
    EXPECT_EQ(Without(Procedures(fb::DatabaseKind::Base, false), kInternal), QStringList());
    const QStringList granted = Procedures(fb::DatabaseKind::Base, true);
    QStringList internalGranted;
    for (const QString& name : kInternal)
        if (granted.contains(name))
            internalGranted << name;
    EXPECT_EQ(internalGranted, QStringList());
}

TEST(GrantsTest, UsersReadTheTablesTheProgramReadsDirectly)
{
    TestDatabase db(fb::DatabaseKind::Base);
    GrantRoles(db, "NOVAK", {"USERS"});
    DbSession novak(db, "NOVAK");
    EXPECT_FALSE(novak.Select("SELECT * FROM SYS$CACHE").empty());
    EXPECT_FALSE(novak.Select("SELECT * FROM SYS$STATES_OPTIONS").empty());
    EXPECT_FALSE(novak.Select("SELECT * FROM SYS$TABLES_DESCRIPTIONS").empty());
    // Everything else only through the procedures.
    EXPECT_TRUE(ErrorOf([&] { novak.Select("SELECT * FROM SYS$SETTINGS"); }).HasCode(fb::gds::NoPermission));
}

// Firebird checks the rights of procedures and triggers themselves; a missing grant shows only when
// the routine runs. Every object a routine uses (a trigger's own table and the engine's system tables
// aside) must be granted to it.
TEST(GrantsTest, EveryRoutineHoldsRightsOnTheObjectsItUses)
{
    for (const fb::DatabaseKind kind : {fb::DatabaseKind::Settings, fb::DatabaseKind::Base}) {
        TestDatabase db(kind);
        DbSession sysdba(db, "SYSDBA", {});
        QStringList missing;
        for (const Row& row : sysdba.Select(
                 "SELECT DISTINCT TRIM(D.RDB$DEPENDENT_NAME) || ' -> ' || TRIM(D.RDB$DEPENDED_ON_NAME) AS "
                 "USE "
                 "FROM RDB$DEPENDENCIES D "
                 "LEFT JOIN RDB$TRIGGERS T ON D.RDB$DEPENDENT_TYPE = 2 AND T.RDB$TRIGGER_NAME = "
                 "D.RDB$DEPENDENT_NAME "
                 "WHERE D.RDB$DEPENDENT_TYPE IN (2, 5) AND D.RDB$DEPENDED_ON_TYPE IN (0, 1, 5, 7, 14) "
                 "AND D.RDB$DEPENDED_ON_NAME NOT STARTING WITH 'RDB$' "
                 "AND D.RDB$DEPENDED_ON_NAME NOT STARTING WITH 'MON$' "
                 "AND D.RDB$DEPENDED_ON_NAME NOT STARTING WITH 'SEC$' "
                 "AND COALESCE(T.RDB$SYSTEM_FLAG, 0) = 0 "
                 "AND T.RDB$RELATION_NAME IS DISTINCT FROM D.RDB$DEPENDED_ON_NAME "
                 "AND D.RDB$DEPENDENT_NAME <> D.RDB$DEPENDED_ON_NAME "
                 "AND NOT EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES P "
                 "WHERE P.RDB$USER = D.RDB$DEPENDENT_NAME AND P.RDB$RELATION_NAME = D.RDB$DEPENDED_ON_NAME) "
                 "ORDER BY 1"))
            missing << row["USE"].AsString();
        EXPECT_EQ(missing, QStringList());
    }
}
