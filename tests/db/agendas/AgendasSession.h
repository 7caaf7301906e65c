#pragma once

#include "GloSession.h"

namespace kis::test {

// A company database with NOVAK, a user of the program whom the company knows as a person, and
// the accounting period of the year 2026, for the vehicle, machine, trade and rental registers.
class AgendasTest : public GloTest
{
protected:
    void SetUp() override;

    // A vehicle inserted as its editor does; returns its ID.
    int NewVehicle(DbSession& session, const QString& plate, bool checksOdometer);
    // A trip as the trip editor saves it.
    void SaveTrip(DbSession& session, const char* procedure, const Variant& id, int vehicle, int driver,
                  const QDate& date, const QTime& start, int odometerStart, int odometerEnd);
    // Takes bit 32 (acting for other people) of a tag from every user but the administrators.
    void WithoutActingForOthers(const QString& tag);

    int novakPerson = 0;
    int otherPerson = 0;
    int period = 0; // the year 2026
};

} // namespace kis::test
