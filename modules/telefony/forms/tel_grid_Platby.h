#pragma once

#include "repository/lists/rps_DocGridForm.h"

#include <vector>

// The payments of payers for their calls, documents in books and periods; opened from the payers'
// list it shows that payer's payments only.
class TTelGridPlatby : public TrpsDocGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelGridPlatby(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);

    void FilterDataset() override;

protected:
    void AfterBuildUserInterface() override;
    void AfterLoadFormSettings() override;
    void BuildMenu() override;

private:
    std::vector<QAction*> m_reports;
};
