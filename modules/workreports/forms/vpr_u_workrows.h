#pragma once

#include "vpr_u_columneditors.h"

#include "../vpr_u_hodiny.h"

#include "core/Variant.h"
#include "ui/GridColumn.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TVprCacheLookups;
class TrpsGridLookupColumnEditor;
class TrpsUnitsColumnEditor;

namespace kis::data {
class DataSet;
class DataSetModel;
} // namespace kis::data

// Work rows typed into a grid (a continuous form's records, the semi-finished records): their
// columns and the rules between a row's fields. A row's hours follow its times; hours typed replace
// the times and are booked by the row's non-working flag; a unit or item clears the flag and a flag
// clears the unit, re-booking the hours; a daily flag's row takes no times.
class TVprWorkRows : public QObject
{
    Q_OBJECT
public:
    TVprWorkRows(QObject* owner, const TVprCacheLookups& cache, QString dateField, TVprDailyRule rule);
    ~TVprWorkRows() override;

    // Date, start, end, hours (shown by showHours), unit, item, description and the flag picked
    // from the flags.
    std::vector<kis::ui::GridColumn> Columns(kis::data::DataSetModel* flags,
                                             TVprTextColumnEditor::TShow showHours);
    const std::shared_ptr<TrpsUnitsColumnEditor>& UnitsColumn() const { return m_unitsColumn; }
    // Hooks the rules to the rows' fields (once the rows are open).
    void Hook(kis::data::DataSet& rows);
    // The hours to write for a text typed into the source row's hours; warns when a daily flag
    // finds no working time of the worker on the row's day.
    std::optional<QVariant> TypedHours(const QString& typed, int sourceRow) const;
    bool IsDailyRow(int sourceRow) const;
    // Told when the row's flag or unit changed (the time cells' editability may have changed).
    std::function<void()> OnFlagChanged;

private:
    // The hours to write for a text typed into a row of the flag, worker and day.
    std::optional<QVariant> Book(const QString& typed, const kis::Variant& flag, const kis::Variant& worker,
                                 const kis::Variant& date) const;
    bool Modified() const;
    void TimesChanged();
    void HoursChanged();
    void UnitChanged();
    void FlagChanged();

    const TVprCacheLookups& m_cache;
    QString m_dateField;
    TVprDailyRule m_rule;
    kis::data::DataSet* m_rows = nullptr;
    std::shared_ptr<TrpsUnitsColumnEditor> m_unitsColumn;
    std::shared_ptr<TrpsGridLookupColumnEditor> m_flagsColumn;
    bool m_changing = false;
};
