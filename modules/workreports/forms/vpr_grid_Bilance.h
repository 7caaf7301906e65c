#pragma once

#include "repository/lists/rps_GridForm.h"

// "Bilance - Výkaz práce": the work-report rows behind a row of the balance, read only; the balance
// window hands their records over as "EDITEDRECORDS".
class TVprGridBilance : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprGridBilance(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                         const TVarList* internalParameters = nullptr);

protected:
    void AfterBuildUserInterface() override;
    void FilterDataset() override;
};
