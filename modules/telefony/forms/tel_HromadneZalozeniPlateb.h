#pragma once

#include "repository/forms/rps_DialogForm.h"

class QAction;
class TrpsBooksComboBox;
class TrpsPeriodsComboBox;

namespace kis::ui {
class DateEdit;
}

// Asks for the book, period and dates of payments that the payers' list makes for several payers at
// once. "Uložit" hands them back as the parameters ID_KNIHY, ID_OBDOBI, DATUM, DATUM_OD and
// DATUM_DO; it is offered once a book, a period and all three dates are chosen.
class TTelHromadneZalozeniPlateb : public TrpsDialogForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelHromadneZalozeniPlateb(QObject* owner = nullptr,
                                                    const TVarList* parameters = nullptr,
                                                    const TVarList* internalParameters = nullptr);

    QAction* actUlozit() const { return m_actUlozit; }
    TrpsPeriodsComboBox* rpsPeriodsComboBox1() const { return m_periods; }
    TrpsBooksComboBox* rpsBooksComboBox1() const { return m_books; }

protected:
    void AfterBuildUserInterface() override;

private:
    void PresetDates();
    void PeriodChanged();
    void UpdateSaveAction();
    void Save();

    TrpsPeriodsComboBox* m_periods;
    TrpsBooksComboBox* m_books;
    kis::ui::DateEdit* m_date;
    kis::ui::DateEdit* m_dateFrom;
    kis::ui::DateEdit* m_dateTo;
    QAction* m_actUlozit;
};
