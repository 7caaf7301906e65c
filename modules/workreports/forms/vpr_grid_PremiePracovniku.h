#pragma once

#include "vpr_u_workerlist.h"

// "Prémie pracovníků": the workers' bonuses of the period, filtered by the worker on the tool bar.
class TVprGridPremiePracovniku : public TVprGridWorkerList
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprGridPremiePracovniku(QObject* owner = nullptr,
                                                  const TVarList* parameters = nullptr,
                                                  const TVarList* internalParameters = nullptr);
};
