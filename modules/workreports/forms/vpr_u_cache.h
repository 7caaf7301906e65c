#pragma once

#include "core/Variant.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <optional>

class TSQLMemQuery;

namespace kis::data {
class DataSetModel;
}

// What the entry forms read from the program's in-memory copies of the company database: the
// non-working flags ("select * from VPR_MIMOPRAC_PRIZNAKY") and the workers' working time
// (VPR_PRACOVNI_DOBA_PRAC_SEZNAM). The copies follow the database on their events.
class TVprCacheLookups : public QObject
{
    Q_OBJECT
public:
    explicit TVprCacheLookups(QObject* owner);

    // Reads the flags; throws when the copy cannot be read.
    void Open();
    TSQLMemQuery* Flags() const { return m_flags; }
    kis::data::DataSetModel* FlagsModel() const { return m_flagsModel; }
    // The TYP of a flag (0 hourly, 1 daily); none for no flag or one not found.
    std::optional<int> FlagType(const kis::Variant& flagID) const;
    bool IsDailyFlag(const kis::Variant& flagID) const { return FlagType(flagID) == 1; }
    // The working time of the worker on the date: PRAC_DOBA of the pattern assigned to him last on
    // or before it; none without one.
    std::optional<QString> WorkingTime(const kis::Variant& workerID, QDate date) const;

private:
    TSQLMemQuery* m_flags;
    kis::data::DataSetModel* m_flagsModel;
    TSQLMemQuery* m_workingTime;
};
