/*
 * Prepares a company database for the work report tests and gives them shortcuts for the rows they
 * need. SetUp writes the shared registers as SYSDBA, keeps their keys in the fixture's fields and
 * commits them; the helpers then build on those keys. Helpers that take a session write through it
 * and leave the commit to the caller. NextId and the two rights helpers open a SYSDBA session of
 * their own, so they need nothing from the caller's session.
 */
#include "VprSession.h"

namespace kis::test {

double DayFraction(QTime time)
{
    // Divides by the milliseconds of a day: 06:00 is 21600000 / 86400000 = 0.25. An invalid time
    // gives 0, the same as midnight.
    return time.msecsSinceStartOfDay() / 86400000.0;
}

double Hours(int hours, int minutes)
{
    // The divisor is a double, so the minutes are not cut to whole days: 7 h 30 min is 450 / 1440
    // = 0.3125. More than 24 hours gives a value above 1.
    return (hours * 60 + minutes) / 1440.0;
}

void VprTest::SetUp()
{
    // The base set-up comes first because the session below opens on db, which is not set here.
    GloTest::SetUp();
    DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
    // The period follows today's date: a run in 2025 covers 1 January 2024 to 31 December 2025.
    // Tests should take days inside that span; tomorrow is already outside it on 31 December.
    const int year = QDate::currentDate().year();
    period =
        sysdba
            .Execute(
                "INSERT INTO SYS$PERIODS (NAME, DATE_FROM, DATE_TO) VALUES ('Roky', :OD, :DO) RETURNING ID",
                {{"OD", QDate(year - 1, 1, 1)}, {"DO", QDate(year, 12, 31)}})["ID"]
            .AsInt();
    // USER_NAME ties this person to the login NOVAK; the second worker gets none.
    novak = NewPerson(sysdba, "Novák", "Petr", {{"USER_NAME", "NOVAK"}, {"PRACOVNIK", 1}, {"KMENOVY", 1}});
    dvorak = NewPerson(sysdba, "Dvořák", "Jan", {{"PRACOVNIK", 1}, {"KMENOVY", 1}});
    unitA = sysdba.Execute("INSERT INTO GLO_UTVARY (KOD, NAZEV) VALUES ('A', 'Výroba') RETURNING ID")["ID"]
                .AsInt();
    unitB = sysdba.Execute("INSERT INTO GLO_UTVARY (KOD, NAZEV) VALUES ('B', 'Servis') RETURNING ID")["ID"]
                .AsInt();
    // The item hangs on unit A alone, so unit B serves as a unit without items.
    itemA = sysdba
                .Execute(
                    "INSERT INTO GLO_POLOZKY_UTVARU (ID_GLO_UTVARY, KOD, NAZEV) VALUES (:U, 'A1', 'Zakázka') "
                    "RETURNING ID",
                    {{"U", unitA}})["ID"]
                .AsInt();
    hourlyFlag =
        sysdba
            .Execute("INSERT INTO VPR_MIMOPRAC_PRIZNAKY (PRIZNAK, POPIS, TYP) VALUES ('L', 'Lékař', 0) "
                     "RETURNING ID")["ID"]
            .AsInt();
    dailyFlag =
        sysdba
            .Execute("INSERT INTO VPR_MIMOPRAC_PRIZNAKY (PRIZNAK, POPIS, TYP) VALUES ('D', 'Dovolená', 1) "
                     "RETURNING ID")["ID"]
            .AsInt();
    // Other sessions see these rows only once they are committed.
    sysdba.Commit();
}

int VprTest::NewRecord(DbSession& session, int worker, QDate day, double hours, const Variant& unit,
                       const Variant& flag, const Variant& monthlyForm)
{
    // The record goes into the period made by SetUp, and the day is not checked against it here.
    // Hours are passed on unconverted, and the source is fixed at 5.
    return session
        .Execute("INSERT INTO VPR_WORKREPORTS (ID_PRACOVNIKA, ID_OBDOBI, DATUM, POCET_HODIN, ID_UTVARU, "
                 "ID_MIMOPRAC_PRIZNAKU, ID_ZDROJE, ID_VPR_VYKAZ_M_P) "
                 "VALUES (:W, :P, :D, :H, :U, :F, 5, :M) RETURNING ID",
                 {{"W", worker},
                  {"P", period},
                  {"D", day},
                  {"H", hours},
                  {"U", unit},
                  {"F", flag},
                  {"M", monthlyForm}})["ID"]
        .AsInt();
}

int VprTest::NextId(const QString& generator)
{
    DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
    // A generator's name cannot be a bound parameter, so it is put into the text. RDB$DATABASE has
    // exactly one row, which makes at(0) valid. Firebird does not roll generators back, so the
    // value is used up without a commit.
    return sysdba.Select(QStringLiteral("SELECT NEXT VALUE FOR %1 AS ID FROM RDB$DATABASE").arg(generator))
        .at(0)["ID"]
        .AsInt();
}

int VprTest::NewActivity(DbSession& session, int worker, QDate day, const QString& description,
                         const Variant& unit)
{
    // The key is drawn before the insert because the procedure takes it as an argument. The item
    // stays null even when a unit is given.
    const int id = NextId(QStringLiteral("G_VPR_STOPKY"));
    Call(session, "P_VPR_STOPKY_I",
         {{"AID", id},
          {"ADATUM_CINNOSTI", day},
          {"AID_UTVARU", unit},
          {"AID_POLOZKY_UTVARU", Variant::Null()},
          {"APOPIS", description},
          {"AID_PRACOVNIKA", worker},
          {"ASTATUS", 0}});
    return id;
}

int VprTest::NewPattern(DbSession& session, const QString& name, double hours)
{
    return session
        .Execute("INSERT INTO VPR_PRACOVNI_DOBA (NAZEV, PRACOVNI_DOBA) VALUES (:N, :H) RETURNING ID",
                 {{"N", name}, {"H", hours}})["ID"]
        .AsInt();
}

void VprTest::AssignPattern(DbSession& session, int worker, int pattern, QDate from)
{
    // Only the first day is stored, with no end date.
    session.Execute(
        "INSERT INTO VPR_PRACOVNI_DOBA_PRAC (PRAC_DOBA_OD, ID_PRAC_DOBA, ID_PRACOVNIKA) VALUES (:D, :P, :W)",
        {{"D", from}, {"P", pattern}, {"W", worker}});
}

void VprTest::AllowAllWorkers(const QString& moduleKey)
{
    DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
    // 4294967296 is 2 to the power of 32, the value with only bit 32 set. The insert selects from
    // the resources, so an unknown module key adds no row and raises no error.
    sysdba.Execute("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
                   "SELECT ID_REFERENCE, 'NOVAK', 4294967296 FROM SYS$RESOURCES WHERE NAME_KEY = :K",
                   {{"K", moduleKey}});
    sysdba.Commit();
}

void VprTest::DenyAllWorkers()
{
    DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
    // NOVAK's existing rows for the module go first, so that the row inserted next is the only
    // one. Both statements share one commit, and other sessions never see the state between them.
    sysdba.Execute("DELETE FROM SYS$REFERENCES_RIGHTS WHERE USER_NAME = 'NOVAK' AND ID_REFERENCE = (SELECT "
                   "ID_REFERENCE FROM SYS$RESOURCES WHERE NAME_KEY = 'MODULES.WORKREPORTS')");
    // An allow value of -1 has all bits set, while the deny value has only bit 32: the other
    // rights of the module stay granted.
    sysdba.Execute("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS, DENY_RIGHTS) "
                   "SELECT ID_REFERENCE, 'NOVAK', -1, 4294967296 FROM SYS$RESOURCES WHERE NAME_KEY = "
                   "'MODULES.WORKREPORTS'");
    sysdba.Commit();
}

} // namespace kis::test
