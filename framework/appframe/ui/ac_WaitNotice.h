#pragma once

#include "fb/StoppableCall.h"

#include <QPointer>

#include <functional>
#include <memory>

class TacProgressAction;
class TacProgressManager;

// A query the user waits for, shown in the progress window with "Přerušit" once it takes long:
// the stop asks the database to cancel the statement, and the window says it is being stopped.
class TacWaitNotice : public kis::fb::WaitNotice
{
public:
    TacWaitNotice(TacProgressManager& manager, std::function<void()> stop);
    ~TacWaitNotice() override;
    TacWaitNotice(const TacWaitNotice&) = delete;
    TacWaitNotice& operator=(const TacWaitNotice&) = delete;

    // The notice in the application centre's progress window; none while the centre has none.
    static std::unique_ptr<kis::fb::WaitNotice> InCentre(std::function<void()> stop);

private:
    QPointer<TacProgressAction> m_action;
};
