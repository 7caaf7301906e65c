#pragma once

#include "repository/lists/rps_GridForm.h"

// Every unit the user sees with each of its items, heads and responsible persons: read only.
class TGloGridSeznamUtvaruAPolozek : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridSeznamUtvaruAPolozek(QObject* owner = nullptr,
                                                      const TVarList* parameters = nullptr,
                                                      const TVarList* internalParameters = nullptr);

    bool OnNewRecordUpdate() override { return false; }
    bool OnOpenRecordUpdate() override { return false; }
    bool OnEditRecordUpdate() override { return false; }
    bool OnDeleteRecordUpdate() override { return false; }
    // The date and closing state are left open: every unit and item.
    void FilterDataset() override;

protected:
    void AfterBuildUserInterface() override;
    void BuildMenu() override;
};
