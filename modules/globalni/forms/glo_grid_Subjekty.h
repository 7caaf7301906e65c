#pragma once

#include "glo_RegisterGridForm.h"

// Persons and firms together as the subjects phone numbers, payments and approval attach to: a
// browse-only list with approval, the inactive filter and the reports printed for a selection of
// subjects.
class TGloGridSubjekty : public TGloRegisterGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridSubjekty(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                          const TVarList* internalParameters = nullptr);

protected:
    void AfterBuildUserInterface() override;
};
