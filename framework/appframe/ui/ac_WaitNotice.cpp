/*
 * Keeps one root action in a progress manager for as long as the notice lives, and turns a cancel
 * of that action into a call of the given stop function. The constructor fills the action in
 * before showing it, and the destructor withdraws it.
 */
#include "ac_WaitNotice.h"

#include "ac_ProgressManager.h"

#include "appframe/appframeStrings.h"
#include "appframe/centre/ac_AppCentre.h"

using appframeStrings::Text;

TacWaitNotice::TacWaitNotice(TacProgressManager& manager, std::function<void()> stop)
    : m_action(manager.AddAction(nullptr))
{
    m_action->SetCaption(Text(appframeStrings::SQueryWaitCaption));
    m_action->SetProgressName(m_action->Caption());
    m_action->SetProgressText(Text(appframeStrings::SQueryWaitText));
    m_action->SetAnimate(aviFindFile);
    m_action->SetCancellable(true);
    m_action->OnCancel = [stop = std::move(stop)](TacProgressAction* action) {
        action->SetProgressText(Text(appframeStrings::SQueryStopping));
        stop();
    };
    m_action->Show();
}

TacWaitNotice::~TacWaitNotice()
{
    // The guarded pointer is null when the action was freed earlier, for example by the manager's
    // RemoveAllActions.
    if (!m_action)
        return;
    // The stop belongs to the call that has ended.
    m_action->OnCancel = nullptr;
    m_action->Manager()->RemoveAction(m_action);
}

std::unique_ptr<kis::fb::WaitNotice> TacWaitNotice::InCentre(std::function<void()> stop)
{
    TacProgressManager* manager = AppCentre ? AppCentre->ProgressManager() : nullptr;
    if (!manager)
        return nullptr;
    return std::make_unique<TacWaitNotice>(*manager, std::move(stop));
}
