/*
 * Derives the date, time and number conventions from a Qt locale, keeping the default of the
 * struct for a separator that the locale does not yield.
 */
#include "tel_u_formatsettings.h"

#include <QLocale>

namespace telefony {

namespace {

QChar FirstSeparator(const QString& format, QChar fallback)
{
    // Letters, blanks and quotes are passed over, so "d. M. yyyy" gives "." and "h:mm AP" gives
    // ":".
    for (const QChar c : format) {
        if (!c.isLetter() && c != u' ' && c != u'\'')
            return c;
    }
    return fallback;
}

} // namespace

TTelFormatSettings TTelFormatSettings::FromLocale(const QLocale& locale)
{
    TTelFormatSettings settings;
    const QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    settings.ShortDateFormat = dateFormat.toLower();
    settings.DateSeparator = FirstSeparator(dateFormat, settings.DateSeparator);
    settings.ShortTimeFormat = locale.timeFormat(QLocale::ShortFormat);
    settings.TimeSeparator = FirstSeparator(settings.ShortTimeFormat, settings.TimeSeparator);
    const QString decimalPoint = locale.decimalPoint();
    if (!decimalPoint.isEmpty())
        settings.DecimalSeparator = decimalPoint.front();
    return settings;
}

} // namespace telefony
