#pragma once

#include "repository/lists/rps_GridForm.h"

class TGloRegisterList;

// The firms ("Kontakty"): the inactive filter remembered per user, approval of the selected firms
// and its withdrawal, and the reports on firms.
class TGloGridFirmy : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridFirmy(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                       const TVarList* internalParameters = nullptr);

    TGloRegisterList& Register() const { return *m_register; }

protected:
    void SetRights() override;
    void LoadFormSettings() override;
    void SaveFormSettings() override;
    void BuildMenu() override;
    void BuildToolbars() override;
    void FilterDataset() override;

private:
    TGloRegisterList* m_register = nullptr;
};
