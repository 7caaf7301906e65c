#pragma once

#include <QString>

class QAbstractItemModel;
class QObject;
class QTime;

// The days of the week as the time intervals store them: 1 Monday ... 6 Saturday, 0 Sunday.
QString TelWeekDayName(int day);
// A time of day in the system's time format, with seconds.
QString TelTimeText(const QTime& time);
// The days Monday first, Sunday last: the day in column 0, its long name in column 1.
QAbstractItemModel* TelWeekDays(QObject* owner);
