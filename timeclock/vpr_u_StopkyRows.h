#pragma once

#include <QString>
#include <QTime>

// Durations of the time clock are day fractions, as the database stores them.
double StopkyDayFraction(QTime time);
// "hh:mm" of a duration below a day.
QString StopkyHoursText(double days);
// "01:23 (01:25)": the duration and the same rounded to five minutes.
QString StopkyDurationText(double days);
// The day's total "25:30": whole hours past a day go on counting.
QString StopkyTotalText(double days);
