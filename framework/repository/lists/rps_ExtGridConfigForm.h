#pragma once

#include "rps_GridConfigForm.h"

// The configuration dialog of extended list windows: the list window's options under a class
// name of its own, which modules name in their list properties and derive their dialogs from.
class TrpsExtGridConfigForm : public TrpsGridConfigForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsExtGridConfigForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
};
