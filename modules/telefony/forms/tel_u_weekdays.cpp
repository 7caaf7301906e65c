#include "tel_u_weekdays.h"

#include <QLocale>
#include <QStandardItemModel>

QString TelWeekDayName(int day)
{
    return QLocale::system().dayName(day == 0 ? 7 : day, QLocale::LongFormat);
}

QAbstractItemModel* TelWeekDays(QObject* owner)
{
    auto* days = new QStandardItemModel(0, 2, owner);
    days->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("NAME")});
    for (const int day : {1, 2, 3, 4, 5, 6, 0}) {
        auto* id = new QStandardItem;
        id->setData(day, Qt::DisplayRole);
        days->appendRow({id, new QStandardItem(TelWeekDayName(day))});
    }
    return days;
}
