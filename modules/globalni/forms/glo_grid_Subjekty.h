#pragma once

#include "repository/lists/rps_GridForm.h"

class TGloRegisterList;

// Persons and firms together as the subjects phone numbers, payments and approval attach to: a
// browse-only list with approval, the inactive filter and the reports printed for a selection of
// subjects.
class TGloGridSubjekty : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridSubjekty(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                          const TVarList* internalParameters = nullptr);

    TGloRegisterList& Register() const { return *m_register; }

protected:
    void SetRights() override;
    void AfterBuildUserInterface() override;
    void LoadFormSettings() override;
    void SaveFormSettings() override;
    void BuildMenu() override;
    void BuildToolbars() override;
    void FilterDataset() override;

private:
    TGloRegisterList* m_register = nullptr;
};
