/*
 * Seeds the database the agenda tests share and wraps the long procedure calls they repeat. SetUp
 * commits two people and one accounting period and leaves their IDs in the fixture's fields.
 * NewVehicle and SaveTrip write through the session they are given and leave the commit to the
 * caller, while WithoutActingForOthers opens a session of its own and commits at once.
 */
#include "AgendasSession.h"

#include <QDate>

#include <QTime>

namespace kis::test {

void AgendasTest::SetUp()
{
    GloTest::SetUp();
    DbSession sysdba(db);
    // Only this person gets a USER_NAME, which ties the row to the login NOVAK; otherPerson is a
    // person without one.
    novakPerson = NewPerson(sysdba, QStringLiteral("Novák"), QStringLiteral("Petr"),
                            {{"USER_NAME", "NOVAK"}, {"PRACOVNIK", 1}});
    otherPerson = NewPerson(sysdba, QStringLiteral("Dvořák"), QStringLiteral("Karel"), {{"PRACOVNIK", 1}});
    period =
        sysdba
            .Execute(
                "INSERT INTO SYS$PERIODS (NAME, DATE_FROM, DATE_TO) VALUES ('2026', :F, :T) RETURNING ID",
                {{"F", QDate(2026, 1, 1)}, {"T", QDate(2026, 12, 31)}})["ID"]
            .AsInt();
    // Sessions opened later by the tests run in their own transactions and would not see these
    // rows uncommitted.
    sysdba.Commit();
}

int AgendasTest::NewVehicle(DbSession& session, const QString& plate, bool checksOdometer)
{
    const int id = NextKey(session, QStringLiteral("G_VVO_VOZIDLA"));
    // The fuel ID is looked up instead of fixed, so the insert does not depend on a particular
    // key.
    CallNamed(session, QStringLiteral("P_VVO_VOZIDLA_INSERT"),
              {{"AID", id},
               {"ASPZ", plate},
               {"ANAZEV", "Vůz " + plate},
               {"AID_PHM", session.Select("SELECT MIN(ID) AS ID FROM P_VVO_PHM_READ(NULL)").at(0)["ID"]},
               {"AID_DRUHU_VOZIDLA", 1},
               {"ADATUM_PORIZENI", QDate(2026, 1, 1)},
               {"ASTAV_TACH_PORIZENI", 100},
               {"AABS", 0},
               {"AEURO_2", 0},
               {"AEURO_3", 0},
               {"AEURO_4", 0},
               {"AEURO_5", 0},
               {"AKONTROLA_NAVAZNOSTI", checksOdometer ? 1 : 0},
               {"AEVIDOVAT_CAS", 0}});
    return id;
}

void AgendasTest::SaveTrip(DbSession& session, const char* procedure, const Variant& id, int vehicle,
                           int driver, const QDate& date, const QTime& start, int odometerStart,
                           int odometerEnd)
{
    const Variant null = Variant::Null();
    Call(session, QLatin1String(procedure),
         {{"AID", id},
          {"AID_OBDOBI", null},
          {"AID_FORMULARE", null},
          {"AID_CESTOVNIHO_PRIKAZU", null},
          {"AID_DOPRAVNIHO_PROSTREDKU", null},
          {"AID_VOZIDLA", vehicle},
          {"AID_RIDICE", driver},
          {"ADATUM", date},
          {"ACAS_OD", start},
          {"ACAS_DO", null},
          {"ASOUKROMA", 0},
          {"APRIVES", 0},
          {"AODKUD", "Olomouc"},
          {"AKAM", "Brno"},
          {"AID_DRUHU_DUVODU", null},
          {"ASPOLUJEZDCI", null},
          {"APOPIS", null},
          {"AID_UTVARU", null},
          {"AID_POLOZKY_UTVARU", null},
          {"ACASTKA", null},
          {"APOC_STAV_TACHOMETRU", odometerStart},
          {"AKON_STAV_TACHOMETRU", odometerEnd},
          {"ASTAV_ZAZNAMU", 0},
          {"ADATUM_PORIZENO", null},
          {"ADATUM_ZARAZENO", null},
          {"ADATUM_KONTROLOVANO", null},
          {"ADATUM_AKTIVOVANO_B", null},
          {"ADATUM_AKTIVOVANO_U", null},
          {"ADATUM_AKTIVOVANO", null},
          {"ADATUM_UZAVRENO", null},
          {"ASCHVALENO", 0}});
}

void AgendasTest::WithoutActingForOthers(const QString& tag)
{
    DbSession sysdba(db);
    // The cast is needed because 1 shifted by 32 is 4294967296, too large for a 32-bit integer.
    // The inverted mask has every other bit set, so the remaining rights survive and a second call
    // changes nothing.
    sysdba.Execute(
        QStringLiteral("UPDATE SYS$RESOURCES SET RIGHTS = BIN_AND(RIGHTS, BIN_NOT(BIN_SHL(CAST(1 AS "
                       "BIGINT), 32))) WHERE NAME_KEY = UPPER(:TAG)"),
        {{"TAG", tag}});
    sysdba.Commit();
}

} // namespace kis::test
