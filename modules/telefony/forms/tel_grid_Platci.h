#pragma once

#include "tel_u_actsforothers.h"

#include "repository/lists/rps_ExtGridForm.h"

#include <vector>

// The payers of calls the firm does not pay, with the count of subjects each pays for.
class TTelGridPlatci : public TTelActingForOthersForm<TrpsExtGridForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelGridPlatci(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);

    // Opens the payments of the one selected payer.
    void OpenPlatby();
    // Makes a payment for each selected payer in the book, period and range the user chooses:
    // all of them or, when the database refuses one, none.
    void HromadneZalozeniPlateb();

    QAction* actOpenPlatby;
    QAction* actHromadneZalozeniPlateb;

protected:
    void BuildMenu() override;
    void BuildToolbars() override;

private:
    void UpdateFunctionActions();

    std::vector<QAction*> m_reports;
    bool m_canOpenPlatby = false;
    bool m_canFoundPayments = false;
};
