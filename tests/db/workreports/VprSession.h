#pragma once

#include "GloSession.h"

#include <QDate>
#include <QTime>

namespace kis::test {

// A company database with the work reports' registers filled as a firm uses them: a period of the
// current and previous year, two workers (NOVAK's person "Novák Petr" and "Dvořák Jan"), two units
// with an item, an hourly and a daily non-working flag, and NOVAK, a user of the role USERS.
class VprTest : public GloTest
{
protected:
    void SetUp() override;

    // A work record of the worker through the records' insert procedure (SYSDBA); its ID.
    int NewRecord(DbSession& session, int worker, QDate day, double hours,
                  const Variant& unit = Variant::Null(), const Variant& flag = Variant::Null(),
                  const Variant& monthlyForm = Variant::Null());
    // The next value of a generator, taken as the editors take keys.
    int NextId(const QString& generator);
    // A timed activity of the worker on the day, through the activity editor's insert; its ID.
    int NewActivity(DbSession& session, int worker, QDate day, const QString& description,
                    const Variant& unit = Variant::Null());
    // A working-time pattern of that length, and its assignment to the worker from the day on.
    int NewPattern(DbSession& session, const QString& name, double hours);
    void AssignPattern(DbSession& session, int worker, int pattern, QDate from);
    // Gives NOVAK the right to work with other workers' records (bit 32 of the module's node), as
    // the administration grants it; a new user does not hold it.
    void AllowAllWorkers(const QString& moduleKey = QStringLiteral("MODULES.WORKREPORTS"));
    // Takes the right to work with other workers' records (bit 32 of the module) from NOVAK.
    void DenyAllWorkers();

    int period = 0;
    int novak = 0;  // NOVAK's person
    int dvorak = 0; // another worker
    int unitA = 0;
    int unitB = 0;
    int itemA = 0;
    int hourlyFlag = 0;
    int dailyFlag = 0;
};

// A time of day as the fraction of a day the work reports store.
double DayFraction(QTime time);
// Hours and minutes as a fraction of a day.
double Hours(int hours, int minutes = 0);

} // namespace kis::test
