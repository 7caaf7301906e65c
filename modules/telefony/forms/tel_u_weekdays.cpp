/*
 * Supplies weekday names, a weekday model for lookups and time texts, all in the system's locale.
 */
#include "tel_u_weekdays.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTime>

QString TelWeekDayName(int day)
{
    // QLocale counts Monday as 1 to Sunday as 7, so the stored 0 is turned into 7.
    return QLocale::system().dayName(day == 0 ? 7 : day, QLocale::LongFormat);
}

QString TelTimeText(const QTime& time)
{
    // The long format without the time zone it may name.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Drops the zone mark with the space before it: "H:mm:ss t" becomes "H:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    return time.toString(format.trimmed());
}

QAbstractItemModel* TelWeekDays(QObject* owner)
{
    auto* days = new QStandardItemModel(0, 2, owner);
    days->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("NAME")});
    for (const int day : {1, 2, 3, 4, 5, 6, 0}) {
        auto* id = new QStandardItem;
        // Stored as a number, not as text, so the key keeps its integer type.
        id->setData(day, Qt::DisplayRole);
        days->appendRow({id, new QStandardItem(TelWeekDayName(day))});
    }
    return days;
}
