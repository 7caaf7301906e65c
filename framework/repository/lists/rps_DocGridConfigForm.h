#pragma once

#include "rps_ExtGridConfigForm.h"

// The configuration dialog the document list windows name.
class TrpsDocGridConfigForm : public TrpsExtGridConfigForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsDocGridConfigForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
};
