#pragma once

#include "vpr_u_workerlist.h"

// "Výkaz práce": every work record of the period, filtered by the worker chosen on the tool bar.
class TVprGridWorkreports : public TVprGridWorkerList
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprGridWorkreports(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                             const TVarList* internalParameters = nullptr);
};
