#pragma once

#include <QChar>
#include <QString>

class QLocale;

namespace telefony {

// The workstation's date, time and number conventions that conversions without an explicit
// format fall back to. Passed to every conversion: imports run in several threads at once, so
// nothing here is process-wide state.
struct TTelFormatSettings
{
    // Only the order of the first "d", "m" and "y" (any case) matters for reading dates.
    QString ShortDateFormat = QStringLiteral("d.m.yyyy");
    QChar DateSeparator = u'.';
    QString ShortTimeFormat = QStringLiteral("h:nn:ss");
    QChar TimeSeparator = u':';
    QChar DecimalSeparator = u',';

    static TTelFormatSettings FromLocale(const QLocale& locale);
};

} // namespace telefony
