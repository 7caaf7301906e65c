/*
 * Checks through the server's stored procedures what may be saved about vehicles, their trips and
 * trade customers. The tests work as the user NOVAK and, where rights or a protected column are
 * concerned, prepare or inspect data in a session of the administrator. Refusals are provoked on
 * purpose and compared by exception name or error code. What one session is to see of another has
 * to be committed first, and a refused call is followed by a rollback before the session goes on.
 */
#include "AgendasSession.h"

#include <QDate>
#include <QTime>

using namespace kis;
using namespace kis::test;

using VehicleTripsTest = AgendasTest;

// Odometer readings of one vehicle's trips: a trip never ends below its start; where the vehicle
// checks continuity, a trip may neither overlap another one's readings nor break their order in time.
TEST_F(VehicleTripsTest, OdometerReadingsThatOverlapOrGoBackAreRefused)
{
    DbSession novak(db, "NOVAK");
    const int checked = NewVehicle(novak, "1M2 3456", true);
    const int free = NewVehicle(novak, "2B3 4567", false);
    // Trips already there: 1 March 8:00 1000..1100, 3 March 8:00 1200..1300.
    for (const int vehicle : {checked, free}) {
        SaveTrip(novak, "P_VVO_CESTY_INSERT", NextKey(novak, "G_VVO_CESTY"), vehicle, novakPerson,
                 QDate(2026, 3, 1), QTime(8, 0), 1000, 1100);
        SaveTrip(novak, "P_VVO_CESTY_INSERT", NextKey(novak, "G_VVO_CESTY"), vehicle, novakPerson,
                 QDate(2026, 3, 3), QTime(8, 0), 1200, 1300);
    }
    // Committed so that the rollback after each case below drops the tried trip and leaves these
    // two.
    novak.Commit();

    // Both vehicles get the same readings, so a difference between the two outcomes comes from the
    // continuity check alone. For example 1050..1150 on 2 March cuts into 1000..1100: the checked
    // vehicle refuses it and the other one saves it, while 1500..1400 is refused on both. Touching
    // is no overlap, as 1100..1200 fits exactly between the two trips.
    const struct
    {
        const char* What;
        QDate Date;
        int Start, End;
        const char* OnChecked; // the exception, or nullptr when saved
        const char* OnFree;
    } cases[] = {
        {"backwards", QDate(2026, 3, 5), 1500, 1400, "E_VVO_CESTY_TACHOMETR_ZPET",
         "E_VVO_CESTY_TACHOMETR_ZPET"},
        {"overlapping the first trip", QDate(2026, 3, 2), 1050, 1150, "E_VVO_CESTY_TACHOMETR_PREKRYV",
         nullptr},
        {"inside the second trip", QDate(2026, 3, 4), 1210, 1220, "E_VVO_CESTY_TACHOMETR_PREKRYV", nullptr},
        {"before the second trip in time, after it on the odometer", QDate(2026, 3, 2), 1300, 1350,
         "E_VVO_CESTY_TACHOMETR_PREKRYV", nullptr},
        {"after both in time, before them on the odometer", QDate(2026, 3, 9), 900, 950,
         "E_VVO_CESTY_TACHOMETR_PREKRYV", nullptr},
        {"between the two", QDate(2026, 3, 2), 1100, 1200, nullptr, nullptr},
        {"after both", QDate(2026, 3, 4), 1300, 1450, nullptr, nullptr},
        {"standing still", QDate(2026, 3, 4), 1300, 1300, nullptr, nullptr},
    };
    for (const auto& trip : cases)
        for (const auto& [vehicle, expected] :
             {std::pair{checked, trip.OnChecked}, std::pair{free, trip.OnFree}}) {
            SCOPED_TRACE(std::string(trip.What) + (vehicle == checked ? " (checked)" : " (not checked)"));
            const auto save = [&] {
                SaveTrip(novak, "P_VVO_CESTY_INSERT", NextKey(novak, "G_VVO_CESTY"), vehicle, novakPerson,
                         trip.Date, QTime(9, 0), trip.Start, trip.End);
            };
            if (expected)
                EXPECT_EQ(ErrorOf(save).ExceptionName(), expected);
            else
                EXPECT_NO_THROW(save());
            // Needed after a saved trip as well: had 1300..1450 stayed, the next case would be
            // judged against it too.
            novak.Rollback();
        }

    // Changing a saved trip is checked the same way, against the others only.
    const int second = novak
                           .Select("SELECT ID FROM P_VVO_CESTY_READ(NULL, :V, NULL, NULL, NULL, NULL) "
                                   "WHERE DATUM = DATE '2026-03-03'",
                                   {{"V", checked}})
                           .at(0)["ID"]
                           .AsInt();
    // The trip's own old readings 1200..1300 lie inside the new 1150..1300, so this passes only if
    // the trip is not compared with itself. The first trip ends at 1100, below the new start.
    EXPECT_NO_THROW(SaveTrip(novak, "P_VVO_CESTY_UPDATE", second, checked, novakPerson, QDate(2026, 3, 3),
                             QTime(8, 0), 1150, 1300));
    // A start of 1050 reaches 50 below the end of the first trip, 1100.
    EXPECT_EQ(ErrorOf([&] {
                  SaveTrip(novak, "P_VVO_CESTY_UPDATE", second, checked, novakPerson, QDate(2026, 3, 3),
                           QTime(8, 0), 1050, 1300);
              }).ExceptionName(),
              "E_VVO_CESTY_TACHOMETR_PREKRYV");
    // Brings the second trip back to 1200..1300; its end is the latest reading expected below.
    novak.Rollback();

    // The latest reading the trip editor starts a new trip from.
    EXPECT_EQ(Rows(novak, "P_VVO_VOZIDLO_NEJ_STAV_TACH", {{"AID_VOZIDLA", checked}})
                  .at(0)["STAV_TACHOMETRU"]
                  .AsInt(),
              1300);
    // A vehicle without trips still yields a row, with 100 and not null.
    const int unused = NewVehicle(novak, "3C4 5678", true);
    EXPECT_EQ(Rows(novak, "P_VVO_VOZIDLO_NEJ_STAV_TACH", {{"AID_VOZIDLA", unused}})
                  .at(0)["STAV_TACHOMETRU"]
                  .AsInt(),
              100);
}

// A user logs his own trips; another driver's trip needs bit 32 of the module or being a
// responsible person of the vehicle.
TEST_F(VehicleTripsTest, AnOrdinaryUserLogsHisOwnTripsUnlessHeMayActForOthers)
{
    // The refusals below rest on this: with the right to act for others NOVAK could save another
    // driver's trip.
    WithoutActingForOthers(QStringLiteral("modules.vehiclelog.vehiclelog.VEHICLELOG"));
    DbSession novak(db, "NOVAK");
    const int vehicle = NewVehicle(novak, "4D5 6789", false);
    novak.Commit();
    // The trip's day, 1 April 2026, is what the responsibility periods below are measured against.
    const auto save = [&](int driver) {
        SaveTrip(novak, "P_VVO_CESTY_INSERT", NextKey(novak, "G_VVO_CESTY"), vehicle, driver,
                 QDate(2026, 4, 1), QTime(7, 0), 10, 20);
    };
    EXPECT_NO_THROW(save(novakPerson));
    EXPECT_EQ(ErrorOf([&] { save(otherPerson); }).ExceptionName(), "E_SYS$NO_RIGHT");
    novak.Rollback();

    // Who is responsible for the vehicle only who acts for others names, and the responsibility
    // holds on its days alone.
    const auto responsible = [&](DbSession& session, const QDate& from, const QDate& to) {
        // A refused insert throws here, so the commit is not reached and the caller has to roll
        // back.
        Call(session, "P_VVO_VOZ_ODP_OSOBY_INSERT",
             {{"AID", NextKey(session, "G_VVO_VOZ_ODP_OSOBY")},
              {"AID_VOZIDLA", vehicle},
              {"AID_OSOBY", novakPerson},
              {"ADATUM_OD", from},
              {"ADATUM_DO", to}});
        // One session adds the responsibility and another saves the trip, so it must be committed
        // to count there.
        session.Commit();
    };
    EXPECT_EQ(ErrorOf([&] { responsible(novak, QDate(2026, 1, 1), QDate(2026, 12, 31)); }).ExceptionName(),
              "E_SYS$NO_RIGHT");
    novak.Rollback();
    DbSession sysdba(db);
    // Two days in 2000 do not cover the trip's day: the responsibility exists and still gives no
    // right.
    responsible(sysdba, QDate(2000, 1, 1), QDate(2000, 1, 2));
    EXPECT_EQ(ErrorOf([&] { save(otherPerson); }).ExceptionName(), "E_SYS$NO_RIGHT");
    novak.Rollback();
    // The period begins on the very day of the trip, so its first day counts.
    responsible(sysdba, QDate(2026, 4, 1), QDate(2026, 4, 30));
    EXPECT_NO_THROW(save(otherPerson));
    novak.Commit();
    // The trip is read back under the driver it was saved for, not under the user who saved it.
    EXPECT_EQ(Rows(novak, "P_VVO_CESTY_READ",
                   {{"AID", Variant::Null()},
                    {"AID_VOZIDLA", vehicle},
                    {"AID_OBDOBI", Variant::Null()},
                    {"ASTAV_ZAZNAMU", Variant::Null()},
                    {"ASCHVALENO", Variant::Null()},
                    {"AID_SELECTION", Variant::Null()}})
                  .at(0)["RIDIC"]
                  .AsString(),
              "Dvořák Karel");
}

// The registers' writes take the rights of their security tags; a trade customer's password hash is
// never read back.
TEST_F(VehicleTripsTest, RegisterWritesFollowTheirTagsAndPasswordsStayHidden)
{
    {
        DbSession sysdba(db);
        sysdba.Execute(
            "UPDATE SYS$RESOURCES SET RIGHTS = 1 WHERE NAME_KEY = 'MODULES.VEHICLELOG.VEHICLELOG.VOZIDLA'");
        // Must be committed before NOVAK's attempt, which is judged by the changed rights.
        sysdba.Commit();
    }
    DbSession novak(db, "NOVAK");
    EXPECT_EQ(ErrorOf([&] { NewVehicle(novak, "5E6 7890", false); }).ExceptionName(), "E_SYS$NO_RIGHT");
    novak.Rollback();

    const int customer = NextKey(novak, "G_OBV_UZIVATELE_ID");
    // The text is just stored and compared, so it need not be the hash of a real password.
    const QString hash = "$argon2id$v=19$m=65536,t=2,p=1$abc$def";
    const auto save = [&](const char* procedure, const Variant& password) {
        CallNamed(
            novak, procedure,
            {{"AID", customer}, {"AJMENO_UZIVATELE", "jnovak"}, {"AHESLO", password}, {"ADISTRIBUTOR", 0}});
    };
    save("P_OBV_UZIVATELE_INSERT", hash);
    novak.Commit();
    const Row row = Rows(novak, "P_OBV_UZIVATELE_SELECT", {{"AID", customer}}).at(0);
    EXPECT_EQ(row["JMENO_UZIVATELE"].AsString(), "jnovak");
    EXPECT_TRUE(row["HESLO"].IsNull());
    // The table itself refuses the column too; this is the server's own permission error, so it is
    // told by code and not by exception name.
    EXPECT_TRUE(
        ErrorOf([&] { novak.Select("SELECT HESLO FROM OBV_UZIVATELE"); }).HasCode(fb::gds::NoPermission));
    novak.Rollback();
    // Saving the customer again without a new password keeps the stored one.
    save("P_OBV_UZIVATELE_UPDATE", Variant::Null());
    novak.Commit();
    DbSession sysdba(db);
    // NOVAK may not read the column, so the administrator's session has to show that the null
    // password did not overwrite the hash.
    EXPECT_EQ(sysdba.Select("SELECT HESLO FROM OBV_UZIVATELE").at(0)["HESLO"].AsString(), hash);
}
