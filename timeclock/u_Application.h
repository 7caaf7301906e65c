#pragma once

// The time clock's names: "Stopky" in its windows, "TimeClock" for its stored settings and the
// program file's name in its problem reports.
void SetUpTimeClockApplication();
