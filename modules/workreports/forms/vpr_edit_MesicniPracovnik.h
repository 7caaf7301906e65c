#pragma once

#include "vpr_edit_Formular.h"

#include "ui/GridColumn.h"

#include <QDate>

#include <memory>
#include <set>

namespace Ui {
class TVprEditMesicniPracovnik;
}

namespace kis::ui {
class Grid;
}

class QComboBox;
class TVprCacheLookups;
class TVprTextColumnEditor;
class TrpsUnitsColumnEditor;

// "Formulář měsíčního výkazu práce": a worker's month as a table typed cell by cell. The page
// "Záznamy výkazu" has a row per organisational unit and item, the page "Mimopracovní příznaky" a
// row per non-working flag, both a column per day of the month (Saturdays and Sundays in light blue,
// public holidays in red) and the row's total. The database keeps the cells as the form's work
// records.
class TVprEditMesicniPracovnik : public TVprEditFormular
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprEditMesicniPracovnik(QObject* owner = nullptr,
                                                  const TVarList* parameters = nullptr,
                                                  const TVarList* internalParameters = nullptr);
    ~TVprEditMesicniPracovnik() override;

    Ui::TVprEditMesicniPracovnik& Form() const { return *m_ui; }
    kis::ui::Grid* WorkGrid() const { return m_workGrid; }
    kis::ui::Grid* FlagsGrid() const { return m_flagsGrid; }
    QComboBox* YearCombo() const;
    QComboBox* MonthCombo() const;
    // The day of a day column's cells in the chosen month; invalid outside it.
    QDate DayOf(int day) const;
    bool IsHoliday(QDate date) const { return m_holidays.count(date) > 0; }

    bool DetailDataPost() override;
    bool OnNewDetailRecordUpdate() const override;
    bool OnDuplicateDetailRecordUpdate() const override;
    bool OnSaveAndNewDetailRecordUpdate() const override;
    bool OnDeleteDetailRecordUpdate() const override;
    void DetailDataDelete() override;
    void MainDataCancel() override;

protected:
    void OpenMaster() override;
    void MasterRecordChanged() override;
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;
    bool KeyDown(QKeyEvent* key) override;

private:
    // A grid of the days: its columns before the days, the days, the total.
    std::vector<kis::ui::GridColumn> DayColumns(bool flags);
    std::optional<QVariant> TypedCell(const QString& typed, int sourceRow, int day, bool flags);
    void CellWritten(kis::ui::Grid& grid, int sourceRow);
    std::optional<QColor> DayColour(int day) const;
    void FillYearsAndMonths();
    void SetCombosFromMaster();
    void YearOrMonthChosen();
    void ReadHolidays(int year, int month);
    void ShowDaysOfMonth();
    void ApplyUnitsSetting();
    bool OnWorkPage() const;

    std::unique_ptr<Ui::TVprEditMesicniPracovnik> m_ui;
    TVprCacheLookups* m_cache;
    kis::ui::Grid* m_workGrid = nullptr;
    kis::ui::Grid* m_flagsGrid = nullptr;
    TrpsDetailProperties* m_flagsDetail = nullptr;
    std::shared_ptr<TrpsUnitsColumnEditor> m_unitsColumn;
    TModuleUnitsSettings m_unitsSetting = musUnitsWithItems;
    std::set<QDate> m_holidays;
    bool m_guard = true;
};
