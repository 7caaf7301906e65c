#pragma once

#include "repository/forms/rps_ConfigForm.h"

// The configuration dialog of editor windows, and the base of the modules' own dialogs, which add
// their pages and read and write them in LoadConfiguration and SaveConfiguration.
class TrpsEditConfigForm : public TrpsConfigForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsEditConfigForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                            const TVarList* internalParameters = nullptr);

protected:
    void LoadConfiguration() override {}
    void SaveConfiguration() override {}
};
