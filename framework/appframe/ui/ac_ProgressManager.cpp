/*
 * Keeps a tree of actions and reports their changes through the manager's event handlers. The
 * actions sit in one flat list in the manager, and the tree exists only in their parent pointers,
 * so finding children means scanning that list. A typical setter stores the value and calls the
 * manager, which fires the matching event with the action as sender. Handlers run synchronously
 * inside the setter and already see the new value. Deleting an action takes its whole subtree with
 * it.
 */
#include "ac_ProgressManager.h"

#include <algorithm>

namespace {

void Fire(const TNotifyEvent& event, QObject* sender)
{
    // An event nobody has assigned is skipped.
    if (event)
        event(sender);
}

// 24 * 60 * 60 * 1000 milliseconds.
constexpr double MsPerDay = 86400000.0;

} // namespace

// TacProgressAction

TacProgressAction::TacProgressAction(TacProgressManager* manager, TacProgressAction* parent)
    : QObject(manager), m_manager(manager), m_parent(parent), m_visible(parent ? parent->m_visible : true)
{
    // Processing time counts from creation, not from the first progress.
    m_started.start();
}

TacProgressAction::~TacProgressAction()
{
    // The order matters: the subtree goes first and the action leaves the manager's list, then
    // OnDestroy is told while m_object still exists, and m_object is deleted last.
    Remove();
    if (OnDestroy)
        OnDestroy(this);
    delete m_object.data();
}

TacProgressAction* TacProgressAction::RootAction()
{
    TacProgressAction* root = this;
    while (root->m_parent)
        root = root->m_parent;
    return root;
}

bool TacProgressAction::HasSubActions() const
{
    const auto& actions = m_manager->m_actions;
    return std::any_of(actions.begin(), actions.end(),
                       [this](const TacProgressAction* a) { return a->m_parent == this; });
}

void TacProgressAction::SetCaption(const QString& value)
{
    m_caption = value;
    m_manager->ActionCaptionChanged(this);
}

void TacProgressAction::SetProgressName(const QString& value)
{
    m_progressName = value;
    m_manager->ActionProgressNameChanged(this);
}

void TacProgressAction::SetProgressText(const QString& value)
{
    m_progressText = value;
    // Setting a text also switches its mode bit on, without a separate mode event. SetAnimate and
    // SetImage do the same, but SetImageIndex leaves the mode alone.
    m_progressMode |= pmText;
    m_manager->ActionProgressTextChanged(this);
}

void TacProgressAction::SetAnimate(TAnimate value)
{
    m_animate = value;
    m_progressMode |= pmAnimate;
    m_manager->ActionAnimateChanged(this);
}

void TacProgressAction::SetImage(const QPixmap& value)
{
    m_image = value;
    m_progressMode |= pmImage;
    m_manager->ActionImageChanged(this);
}

void TacProgressAction::SetImageIndex(int value)
{
    m_imageIndex = value;
    m_manager->ActionImageIndexChanged(this);
}

void TacProgressAction::SetProgressMode(TacProgressMode value)
{
    m_progressMode = value;
    m_manager->ActionProgressModeChanged(this);
}

void TacProgressAction::SetProcessingTimeVisible(bool)
{
    m_manager->ActionProcessingTimeVisibleChanged(this);
}

void TacProgressAction::SetMax(int value)
{
    // The maximum must stay above the minimum; a value that breaks this is ignored without any
    // event.
    if (value == m_max || value <= m_min)
        return;
    // Taken before the maximum changes, so that completion is reported only when this call brings
    // it about. With position 60 and maximum 100, SetMax(50) fires the maximum change, then the
    // position change to 50, then completion.
    const bool wasCompleted = Completed();
    m_max = value;
    m_manager->ActionMaxChanged(this);
    // A maximum lowered to or below the position completes the action like a position would.
    if (m_position > m_max && !HasSubActions()) {
        m_position = m_max;
        m_manager->ActionPositionChanged(this);
    }
    if (!wasCompleted && Completed() && !HasSubActions())
        m_manager->ActionCompleted(this);
}

void TacProgressAction::SetMin(int value)
{
    if (value == m_min || value >= m_max)
        return;
    m_min = value;
    m_manager->ActionMinChanged(this);
}

void TacProgressAction::SetPosition(int value)
{
    // The position of an action with sub-actions is not set from here, and a completed action no
    // longer moves.
    if (HasSubActions() || Completed())
        return;
    // Values above the maximum are cut: 150 with a maximum of 100 gives 100, and the position
    // event is followed by the completion event.
    m_position = std::min(value, m_max);
    m_manager->ActionPositionChanged(this);
    if (m_position == m_max)
        m_manager->ActionCompleted(this);
}

void TacProgressAction::SetCompleted(bool value)
{
    // Unlike SetPosition, this also completes an action that has sub-actions. It fires completion
    // without a position event, and false does not reopen anything.
    if (!value || Completed())
        return;
    m_position = m_max;
    m_manager->ActionCompleted(this);
}

void TacProgressAction::SetError(bool value)
{
    m_error = value;
    // Clearing the error changes this action's flag only: no event is fired and the ancestors keep
    // theirs.
    if (!value)
        return;
    m_manager->ActionFailed(this);
    // The error climbs parent by parent and stops at the first action that does not propagate.
    if (m_parent && m_propagateError)
        m_parent->SetError(true);
}

void TacProgressAction::SetCancellable(bool value)
{
    if (m_cancellable == value)
        return;
    m_cancellable = value;
    m_manager->ActionCancellableChanged(this);
}

void TacProgressAction::Cancel()
{
    if (m_cancelled)
        return;
    // Only records the request and tells OnCancel, once; the running work has to react by itself.
    m_cancelled = true;
    if (OnCancel)
        OnCancel(this);
}

void TacProgressAction::SetPropagateError(bool value)
{
    m_propagateError = value;
    if (!value || !m_parent || m_parent->m_propagateError)
        return;
    // The ancestors are switched on first, so an error already present here can then climb all the
    // way up.
    m_parent->SetPropagateError(true);
    if (m_error)
        m_parent->SetError(true);
}

void TacProgressAction::SetVisible(bool value)
{
    // Under a hidden parent the call is ignored, so a child cannot become visible on its own.
    if (m_parent && !m_parent->m_visible)
        return;
    SetVisibleTree(value);
}

void TacProgressAction::SetVisibleTree(bool value)
{
    // Children come before the action itself, so its visibility event fires when the subtree has
    // already changed.
    for (TacProgressAction* child : m_manager->Children(this))
        child->SetVisibleTree(value);
    m_visible = value;
    m_manager->ActionVisibleChanged(this);
}

double TacProgressAction::ProcessingTime() const
{
    // Expressed as a fraction of a day: 43,200,000 ms, or twelve hours, gives 0.5.
    return static_cast<double>(m_started.elapsed()) / MsPerDay;
}

void TacProgressAction::Remove()
{
    // Stops a second run when a handler called during removal comes back here.
    if (m_removing)
        return;
    m_removing = true;
    for (;;) {
        // Fetched anew on each pass, because a delete changes the manager's list and its handlers
        // may remove siblings too; a kept copy could hold dead pointers.
        const std::vector<TacProgressAction*> children = m_manager->Children(this);
        if (children.empty())
            break;
        delete children.front();
    }
    // Fired while the action is still in the list but its sub-actions are gone.
    m_manager->ActionRemoved(this);
    m_manager->Forget(this);
}

// TacProgressManager

TacProgressManager::TacProgressManager(QObject* owner) : QObject(owner)
{
    // Only the interval is set here; ticks begin with ResumeProcessingTimeUpdates.
    m_processingTimeTimer.setInterval(ProcessingTimeIntervalMs);
    connect(&m_processingTimeTimer, &QTimer::timeout, this, [this] {
        if (m_destroying)
            return;
        // An exception from a handler must not escape into Qt's event loop, so a failed update is
        // dropped and the next tick tries again.
        try {
            UpdateProcessingTimes(nullptr);
        } catch (...) {
        }
    });
}

TacProgressManager::~TacProgressManager()
{
    m_processingTimeTimer.stop();
    m_destroying = true;
    // The actions are also QObject children of the manager. They must go now, while m_actions
    // exists, since their destructors use it and ~QObject would delete them too late.
    RemoveAllActions();
}

TacProgressAction* TacProgressManager::AddAction(TacProgressAction* parent)
{
    auto* action = new TacProgressAction(this, parent);
    // Listed before the announcement, so a handler already finds the action in the manager.
    m_actions.push_back(action);
    ActionAdded(action);
    return action;
}

void TacProgressManager::RemoveAction(TacProgressAction* action)
{
    delete action;
}

void TacProgressManager::RemoveAllActions()
{
    // Each destructor takes itself and its subtree off the list, so the front is read again every
    // time and the loop ends.
    while (!m_actions.empty())
        delete m_actions.front();
}

TacProgressAction* TacProgressManager::GetActionByIndex(int index) const
{
    // Indexes are positions in the flat list and shift when an earlier action is removed.
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_actions[static_cast<size_t>(index)];
}

void TacProgressManager::ResumeProcessingTimeUpdates()
{
    // Keeps a handler that runs during destruction from starting the timer again.
    if (!m_destroying)
        m_processingTimeTimer.start();
}

void TacProgressManager::SuspendProcessingTimeUpdates()
{
    m_processingTimeTimer.stop();
}

void TacProgressManager::Forget(TacProgressAction* action)
{
    m_actions.erase(std::remove(m_actions.begin(), m_actions.end(), action), m_actions.end());
}

std::vector<TacProgressAction*> TacProgressManager::Children(const TacProgressAction* parent) const
{
    std::vector<TacProgressAction*> children;
    std::copy_if(m_actions.begin(), m_actions.end(), std::back_inserter(children),
                 [parent](const TacProgressAction* action) { return action->m_parent == parent; });
    return children;
}

void TacProgressManager::UpdateProcessingTimes(TacProgressAction*)
{
    // The sender is null here, as the tick concerns no single action; handlers must not treat it
    // as one.
    Fire(OnUpdateProcessingTimes, nullptr);
}

void TacProgressManager::ActionAnimateChanged(TacProgressAction* action)
{
    Fire(OnActionAnimateChange, action);
}

void TacProgressManager::ActionCaptionChanged(TacProgressAction* action)
{
    Fire(OnActionCaptionChange, action);
}

void TacProgressManager::ActionCompleted(TacProgressAction* action)
{
    Fire(OnActionComplete, action);
}

void TacProgressManager::ActionFailed(TacProgressAction* action)
{
    Fire(OnActionFail, action);
}

void TacProgressManager::ActionImageChanged(TacProgressAction* action)
{
    Fire(OnActionImageChange, action);
}

void TacProgressManager::ActionImageIndexChanged(TacProgressAction* action)
{
    Fire(OnActionImageIndexChange, action);
}

void TacProgressManager::ActionMaxChanged(TacProgressAction* action)
{
    Fire(OnActionMaxChange, action);
}

void TacProgressManager::ActionMinChanged(TacProgressAction* action)
{
    Fire(OnActionMinChange, action);
}

void TacProgressManager::ActionPositionChanged(TacProgressAction* action)
{
    Fire(OnActionPositionChange, action);
}

void TacProgressManager::ActionProgressModeChanged(TacProgressAction* action)
{
    Fire(OnProgressModeChanged, action);
}

void TacProgressManager::ActionProgressNameChanged(TacProgressAction* action)
{
    Fire(OnActionProgressNameChange, action);
}

void TacProgressManager::ActionProgressTextChanged(TacProgressAction* action)
{
    Fire(OnActionProgressTextChange, action);
}

void TacProgressManager::ActionRemoved(TacProgressAction* action)
{
    Fire(OnActionRemove, action);
}

void TacProgressManager::ActionVisibleChanged(TacProgressAction* action)
{
    Fire(OnActionVisibleChange, action);
}

void TacProgressManager::ActionProcessingTimeVisibleChanged(TacProgressAction* action)
{
    Fire(OnActionProcessingTimeVisibleChanged, action);
}
