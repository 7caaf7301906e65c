#pragma once

#include "repository/lists/rps_ExtGridForm.h"

#include <vector>

// The payers of calls the firm does not pay, with the count of subjects each pays for.
class TTelGridPlatci : public TrpsExtGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelGridPlatci(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);

    // Opens the payments of the one selected payer.
    void OpenPlatby();

    QAction* actOpenPlatby;

protected:
    void BuildMenu() override;
    void BuildToolbars() override;

private:
    void UpdateFunctionActions();

    std::vector<QAction*> m_reports;
    bool m_canOpenPlatby = false;
};
