/*
 * Runs a window from its start-up steps to its deletion, as a top-level window or inside an MDI
 * area. AfterConstruction runs the steps, and a request to close made meanwhile waits in
 * m_closeForm until they are over. A modal show waits in a nested event loop until CloseModalLoop
 * ends it; a pseudo-modal show returns at once and keeps the blocked forms locked until CloseModal
 * or destruction frees them. Closing asks CloseQuery, then DoClose, whose action decides what
 * happens to the window. Freeing is deferred to the event loop, so the closing code finishes on a
 * live object.
 */
#include "ac_Form.h"

#include "ac_CloseModalWatch.h"
#include "ac_Dialogs.h"
#include "ac_ModalResult.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/runtime/ac_Exception.h"
#include "appframe/runtime/ac_ExceptionInfo.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

const TacClassRegistrar registrar(TacForm::staticMetaObject);

// Sets a flag for a scope and puts the previous value back, also when an error passes.
class FlagScope
{
public:
    // The old value is read before the new one is written, so scopes can nest: an inner scope over
    // a flag that is already true leaves it true.
    FlagScope(bool& flag, bool value) : m_flag(flag), m_previous(flag) { m_flag = value; }
    ~FlagScope() { m_flag = m_previous; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

// The first enabled action of the list, or of its sub-menus, bound to the key sequence.
QAction* FindEnabledAction(const QList<QAction*>& actions, const QKeySequence& key)
{
    for (QAction* action : actions) {
        // A disabled entry is passed over, but its sub-menu is still searched.
        if (action->isEnabled() && action->shortcuts().contains(key))
            return action;
        if (QMenu* menu = action->menu()) {
            if (QAction* found = FindEnabledAction(menu->actions(), key))
                return found;
        }
    }
    return nullptr;
}

QWidget* WindowOf(QWidget* form)
{
    // An MDI child sits inside a sub-window that carries the frame, so showing, enabling and
    // deleting must act on that wrapper and not on the form alone.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

void BringUp(QWidget* form)
{
    QWidget* window = WindowOf(form);
    // A minimised window is restored first, since show alone would leave it minimised. Nothing
    // here activates the window; callers do that themselves.
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
}

} // namespace

void LockForm(QWidget* form)
{
    if (!form)
        return;
    if (auto* base = qobject_cast<TacForm*>(form))
        base->Lock();
    else
        WindowOf(form)->setEnabled(false);
}

void UnLockForm(QWidget* form)
{
    if (!form)
        return;
    if (auto* base = qobject_cast<TacForm*>(form))
        base->Unlock();
    else
        WindowOf(form)->setEnabled(true);
}

TacForm::TacForm(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : QWidget(qobject_cast<QWidget*>(owner), Qt::Window), m_owner(owner)
{
    m_parameters.Assign(parameters);
    m_internalParameters.Assign(internalParameters);
    // A module that owns the form passes on its logger; with any other owner, or when the module
    // has none, the default logger is used.
    if (const auto* module = dynamic_cast<const TacModuleCentreLink*>(owner))
        m_logger = module->Logger();
    if (!m_logger)
        m_logger = DefaultLogger();
    // A widget owner deletes the form through Qt's parent link. Any other owner needs this
    // connection, which disappears by itself when the form goes first.
    if (owner && !owner->isWidgetType())
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
    // The filter sits on the application, so eventFilter sees the keys for the form's child
    // controls before those controls do.
    qApp->installEventFilter(this);
    m_taskBarButtonVisible = true;
}

TacForm::~TacForm()
{
    BeforeDestruction();
    // A form deleted during its modal show must end the nested loop, or ShowModal would go on
    // waiting. ShowModal then finds its guard pointer null and returns mrCancel.
    if (m_modalLoop)
        m_modalLoop->exit();
    const QObject* self = this;
    if (TacCentreLink* centre = CentreLink())
        centre->FormClosed(self);
}

void TacForm::AfterConstruction()
{
    m_creating = false;
    {
        // While this flag is set, SetCloseForm(true) called by a step only records the request, so
        // the form is not closed in the middle of its start-up.
        const FlagScope initializing(m_initializing, true);
        const FlagScope guard(m_zOrderGuard, true);
        // Each step has its own error handling: a standard exception is shown to the user and the
        // next step still runs.
        const auto run = [this](const std::function<void()>& step) {
            try {
                step();
            } catch (const std::exception& e) {
                ShowErrorMessage(ExceptionMessage(e));
            }
        };
        run([this] {
            if (OnBeforeInit)
                OnBeforeInit(this);
        });
        run([this] { FormThread(); });
        if (!m_closeForm) {
            run([this] {
                if (OnAfterInit)
                    OnAfterInit(this);
            });
            m_zOrderGuard = false;
        }
        // Also reached when OnAfterInit asked to close. The query handler is dropped so that it
        // cannot refuse, and a pseudo-modal form gets mrAbort without its result listener being
        // called.
        if (m_closeForm) {
            OnCloseQuery = nullptr;
            if (m_closeModalWatch) {
                OnCloseModal = nullptr;
                SetModalResult(mrAbort);
            } else {
                Close();
            }
        }
    }
    // The initialising flag is back to its old value here, so OnCreate may call SetCloseForm(true)
    // and have the form close at once.
    const FlagScope guard(m_zOrderGuard, true);
    if (m_closeForm)
        QuietSaveClose();
    else if (OnCreate)
        OnCreate(this);
}

void TacForm::BeforeDestruction()
{
    // The destructor calls this too, so the flag lets an earlier explicit call count and turns the
    // second into nothing.
    if (m_destroying)
        return;
    m_destroying = true;
    if (TacCentreLink* centre = CentreLink())
        centre->FormCloseNotification(this);
    // A form destroyed while it blocks others must not leave them switched off.
    ReleaseLockedForms();
    m_closeModalWatch = nullptr;
}

void TacForm::SetCloseForm(bool value)
{
    m_closeForm = value;
    if (value && !m_creating && !m_initializing)
        Close();
}

QWidget* TacForm::MDIForm() const
{
    // The area the form already lives in is preferred; only a form outside MDI searches the
    // application's top-level windows.
    if (QMdiSubWindow* sub = MDISubWindow()) {
        if (QMdiArea* area = sub->mdiArea())
            return area->window();
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->findChild<QMdiArea*>())
            return window;
    }
    return nullptr;
}

QMdiSubWindow* TacForm::MDISubWindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

bool TacForm::HasCloseModalWatch() const
{
    return !m_closeModalWatch.isNull();
}

QWidget* TacForm::WindowWidget()
{
    return WindowOf(this);
}

void TacForm::SetModalResult(int value)
{
    m_modalResult = value;
    if (value == 0)
        return;
    // Queued, so the code that set the result finishes before the form closes. CloseModalLoop
    // reads the result when it runs: setting 1 and then 0 before that leaves the form open.
    if (m_modalState == ModalState::Modal)
        QMetaObject::invokeMethod(this, &TacForm::CloseModalLoop, Qt::QueuedConnection);
    emit ModalResultChanged(value);
}

void TacForm::FormCloseNotification(TacForm* form)
{
    // The form that opened this one is going away, so its listener is dropped and no result will
    // be delivered to it.
    if (m_closeModalWatch && form && m_closeModalWatch->CallForm() == form) {
        m_closeModalWatch->ForgetCallForm();
        OnCloseModal = nullptr;
    }
}

int TacForm::ShowModal()
{
    if (m_closeForm)
        return mrAbort;
    if (IsMDIChild())
        throw EacException(QStringLiteral("Okno MDI nelze zobrazit modálně."), this);
    m_modalState = ModalState::Modal;
    m_modalResult = 0;
    m_releaseAfterModal = false;
    // Qt takes a new modality only when the window is shown again.
    if (isVisible())
        hide();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();

    QEventLoop loop;
    m_modalLoop = &loop;
    // The form can be deleted while the loop runs. After that no member may be touched, so the
    // check on this pointer must stay directly behind exec.
    const QPointer<TacForm> self(this);
    loop.exec(QEventLoop::DialogExec);
    if (!self)
        return mrCancel;

    m_modalLoop = nullptr;
    m_modalState = ModalState::None;
    hide();
    setWindowModality(Qt::NonModal);
    // The caller's lists are only meant for this show.
    m_modalResultParameters = nullptr;
    m_modalResultInternalParameters = nullptr;
    // Release only schedules the deletion, so the result can still be read for the return value.
    if (m_releaseAfterModal)
        Release();
    return m_modalResult;
}

int TacForm::ShowModal(TVarList* parameters, TVarList* internalParameters)
{
    m_modalResultParameters = parameters;
    m_modalResultInternalParameters = internalParameters;
    return ShowModal();
}

int TacForm::ShowModal(TacForm* callForm)
{
    return ShowPseudoModal(callForm, false);
}

int TacForm::ShowModalToForm(TacForm* callForm)
{
    return ShowPseudoModal(callForm, true);
}

int TacForm::ShowPseudoModal(TacForm* callForm, bool lockCallFormOnly)
{
    if (m_closeForm)
        return 0;
    if (!IsMDIChild())
        return ShowModal();

    // Each form is noted only after it was locked, so when a later lock throws, exactly the noted
    // ones are unlocked and the error goes on to the caller. Weak pointers allow a locked form to
    // vanish meanwhile.
    QList<QPointer<QWidget>> locked;
    try {
        if (lockCallFormOnly) {
            if (callForm) {
                LockForm(callForm);
                locked << callForm;
            }
        } else if (QMdiArea* area = MDISubWindow()->mdiArea()) {
            const QList<QMdiSubWindow*> children = area->subWindowList();
            for (QMdiSubWindow* child : children) {
                QWidget* form = child->widget();
                if (!form || form == this)
                    continue;
                LockForm(form);
                locked << form;
            }
        }
    } catch (...) {
        for (const QPointer<QWidget>& form : std::as_const(locked))
            UnLockForm(form);
        throw;
    }
    // The state changes only after all locks have succeeded. With children A, B and C, showing C
    // through ShowModal(callForm) locks A and B and points their m_modalForm to C, which SetZOrder
    // uses to bring C forward when A is activated.
    m_modalState = ModalState::PseudoModal;
    m_lockedForms = locked;
    for (const QPointer<QWidget>& form : std::as_const(m_lockedForms)) {
        if (auto* base = qobject_cast<TacForm*>(form.data()))
            base->m_modalForm = this;
    }
    m_modalResult = 0;
    m_closeModalWatch = new TCloseModalWatch(this, callForm);
    BringUp(this);
    if (QMdiArea* area = MDISubWindow()->mdiArea())
        area->setActiveSubWindow(MDISubWindow());
    return -1;
}

void TacForm::CloseModalLoop()
{
    // A queued call can arrive late, after the show has ended or the result was taken back; both
    // cases end here.
    if (m_modalState != ModalState::Modal || m_modalResult == 0)
        return;
    // Starts as a refusal and becomes hiding once the query agrees; OnClose may still change it.
    // With result 1 and a query that refuses, the result goes back to 0 and the loop runs on,
    // ready for the next attempt.
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    if (action == caNone) {
        m_modalResult = 0;
        return;
    }
    // The form cannot be released while its own loop is running, so the wish is kept until
    // ShowModal has left the loop.
    m_releaseAfterModal = action == caFree;
    if (m_modalLoop)
        m_modalLoop->exit();
}

// Ends a pseudo-modal show. An MDI child is freed unless OnClose chooses another action.
void TacForm::CloseModal()
{
    try {
        TCloseAction action = caNone;
        if (CloseQuery()) {
            action = IsMDIChild() ? caFree : caHide;
            DoClose(action);
            // The result and the lists are passed on while the form still exists, and only when it
            // is really being freed.
            if (action == caFree && m_closeModalWatch && OnCloseModal)
                m_closeModalWatch->TakeResult(OnCloseModal, m_modalResult, m_parameters,
                                              m_internalParameters);
        }
        // A refused close sets the result back to 0 here and in the watch, so the form stays open
        // without a pending result.
        if (action == caNone) {
            m_modalResult = 0;
            if (m_closeModalWatch)
                m_closeModalWatch->SetModalResult(0);
        } else if (action == caFree) {
            if (m_closeModalWatch)
                m_closeModalWatch->SetModalResult(m_modalResult);
            // The watch and the state are cleared before the others are unlocked, so code run by
            // the unlocking no longer finds this form blocking.
            m_closeModalWatch = nullptr;
            m_modalState = ModalState::None;
            ReleaseLockedForms();
            Release();
        }
    } catch (const std::exception& e) {
        // An error from a handler is reported instead of passing into the event loop, and the
        // pending result is withdrawn.
        m_modalResult = 0;
        HandleApplicationException(this, e);
    }
}

void TacForm::ReleaseLockedForms()
{
    // The member is emptied first, so a nested call finds nothing left to unlock. All links to
    // this form are then cut before the first form is switched on, so none is unlocked while
    // another still names this one as its blocker.
    const QList<QPointer<QWidget>> locked = std::exchange(m_lockedForms, {});
    for (const QPointer<QWidget>& form : locked) {
        if (auto* base = qobject_cast<TacForm*>(form.data()))
            base->m_modalForm = nullptr;
    }
    for (const QPointer<QWidget>& form : locked)
        UnLockForm(form);
}

void TacForm::QuietSaveClose()
{
    // Closes without asking the OnCloseQuery handler; a pseudo-modal form also loses its result
    // listener and ends with mrCancel.
    OnCloseQuery = nullptr;
    if (m_closeModalWatch) {
        OnCloseModal = nullptr;
        SetModalResult(mrCancel);
    } else {
        Close();
    }
}

void TacForm::Close()
{
    // A form in a modal or pseudo-modal show is not closed here. The result starts the closing
    // path of that show, which asks CloseQuery itself, so the question is not put twice.
    if (m_modalState != ModalState::None) {
        SetModalResult(mrAbort);
        return;
    }
    if (!CloseQuery())
        return;
    // Freeing is the default; OnClose may change the action before the switch.
    TCloseAction action = caFree;
    DoClose(action);
    switch (action) {
    case caNone:
        break;
    case caHide:
        WindowWidget()->hide();
        break;
    case caMinimize:
        WindowWidget()->showMinimized();
        break;
    case caFree:
        Release();
        break;
    }
}

bool TacForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TacForm::DoClose(TCloseAction& action)
{
    // The handler runs before the copying, so values it writes into the form's lists still reach
    // the caller.
    if (OnClose)
        OnClose(this, action);
    if (m_modalResult != 0) {
        if (m_modalResultParameters)
            m_modalResultParameters->Assign(&m_parameters);
        if (m_modalResultInternalParameters)
            m_modalResultInternalParameters->Assign(&m_internalParameters);
    }
}

void TacForm::Release()
{
    // Deferred, because this is called from the form's own methods. For an MDI child the
    // sub-window is deleted and takes the form with it.
    WindowWidget()->deleteLater();
}

void TacForm::Lock()
{
    WindowWidget()->setEnabled(false);
    // Set before the centre is told, so that the centre finds the new state when it asks the form.
    m_locked = true;
    if (TacCentreLink* centre = CentreLink())
        centre->FormLockChanged(this);
}

void TacForm::Unlock()
{
    WindowWidget()->setEnabled(true);
    m_locked = false;
    if (TacCentreLink* centre = CentreLink())
        centre->FormLockChanged(this);
}

void TacForm::Disable()
{
    // Undoes an earlier Disable first, so two calls in a row do not record the same controls
    // twice.
    for (const QPointer<QWidget>& control : std::as_const(m_disabledComponents)) {
        if (control)
            control->setEnabled(true);
    }
    m_disabledComponents.clear();
    if (QMdiSubWindow* sub = MDISubWindow()) {
        if (QMenu* menu = sub->systemMenu()) {
            // The close entry of the system menu is recognised by its shortcut, compared with the
            // platform's own close keys, and remembered so that Enable can switch it back on.
            const QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
            for (QAction* action : menu->actions()) {
                if (!action->shortcut().isEmpty() && closeKeys.contains(action->shortcut())) {
                    action->setEnabled(false);
                    m_disabledCloseAction = action;
                }
            }
        }
    }
    const QList<QWidget*> controls = findChildren<QWidget*>();
    for (QWidget* control : controls) {
        // Parts that Qt's own widgets make for themselves are theirs to switch.
        if (control->objectName().startsWith(QLatin1String("qt_")))
            continue;
        control->setEnabled(false);
        m_disabledComponents << control;
    }
    // closeEvent checks this flag too and drops close requests while it is false.
    m_enabled = false;
}

void TacForm::Enable()
{
    if (m_disabledCloseAction)
        m_disabledCloseAction->setEnabled(true);
    m_disabledCloseAction = nullptr;
    for (const QPointer<QWidget>& control : std::as_const(m_disabledComponents)) {
        if (control)
            control->setEnabled(true);
    }
    m_disabledComponents.clear();
    m_enabled = true;
}

QWidget* TacForm::GetFocusedControl(QWidget* container) const
{
    // Only descendants are reported: a container that has the focus itself still gives nullptr.
    if (!container)
        return nullptr;
    const QList<QWidget*> children = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (QWidget* inner = GetFocusedControl(child))
            return inner;
        if (child->hasFocus())
            return child;
    }
    return nullptr;
}

bool TacForm::Focus(QWidget* control)
{
    // Nothing to focus counts as success, and so does a visible control that is disabled or takes
    // no focus.
    if (!control || !control->isVisible())
        return true;
    try {
        if (control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
            control->setFocus();
        return true;
    } catch (...) {
        return false;
    }
}

void TacForm::ShowErrorMessage(const QString& text)
{
    if (TacCentreLink* centre = CentreLink())
        centre->ShowErrorMessage(text);
    else
        acMessageDlg(text, mtError, {mbOK}, 0);
}

const QMetaObject* TacForm::GetClass(const QString& className, bool checkRights) const
{
    if (TacCentreLink* centre = CentreLink())
        return centre->GetClass(className, checkRights);
    // Without a centre the class is looked up directly and checkRights has no effect.
    return FindClass(className);
}

bool TacForm::IsShortCut(QKeyEvent* event)
{
    bool handled = false;
    if (OnShortCut) {
        OnShortCut(event, handled);
        if (handled)
            return true;
    }
    const int key = event->key();
    // A modifier pressed alone is no shortcut; the key that follows it arrives with the modifier
    // set.
    if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Control || key == Qt::Key_Shift ||
        key == Qt::Key_Alt || key == Qt::Key_Meta)
        return false;
    // The keypad flag is removed so that both number rows match: Ctrl with keypad 5 becomes
    // Ctrl+5. Other modifiers stay.
    const QKeySequence sequence(QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(key)));
    // Only a menu bar placed directly in this form counts, not one deeper inside a nested control.
    if (auto* menuBar = findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (QAction* action = FindEnabledAction(menuBar->actions(), sequence)) {
            action->trigger();
            return true;
        }
    }
    const QList<QActionGroup*> actionLists =
        findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly);
    for (const QActionGroup* actionList : actionLists) {
        if (QAction* action = FindEnabledAction(actionList->actions(), sequence)) {
            action->trigger();
            return true;
        }
    }
    return false;
}

void TacForm::SetZOrder(bool topMost)
{
    // Raising and activating windows sends new activation events, which come back here; the guard
    // stops that recursion. It is also held during initialisation.
    if (!topMost || m_zOrderGuard)
        return;
    const FlagScope guard(m_zOrderGuard, true);
    try {
        // This form blocks others: those it still locks are raised first and the form itself last,
        // so it ends up above them.
        if (m_closeModalWatch) {
            for (const QPointer<QWidget>& form : std::as_const(m_lockedForms)) {
                auto* base = qobject_cast<TacForm*>(form.data());
                if (base && base->m_modalForm == this)
                    BringUp(base);
            }
            BringUp(this);
            if (QMdiSubWindow* sub = MDISubWindow())
                sub->mdiArea()->setActiveSubWindow(sub);
        } else if (TacForm* blocking = m_modalForm) {
            BringUp(blocking);
            if (QMdiSubWindow* sub = blocking->MDISubWindow())
                sub->mdiArea()->setActiveSubWindow(sub);
            else
                blocking->activateWindow();
        }
    } catch (...) {
    }
}

void TacForm::WatchSubWindow()
{
    QMdiSubWindow* sub = MDISubWindow();
    // Nothing changes when the parent is the same sub-window; connecting again would handle each
    // state change twice.
    if (sub == m_watchedSubWindow)
        return;
    if (m_watchedSubWindow)
        disconnect(m_watchedSubWindow, nullptr, this, nullptr);
    m_watchedSubWindow = sub;
    if (sub) {
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                    // Only the step from inactive to active counts, not a later state change of a
                    // window that is already active.
                    if (newState.testFlag(Qt::WindowActive) && !oldState.testFlag(Qt::WindowActive))
                        SetZOrder(true);
                    // The active bit is masked out, so plain activation is not reported. Going
                    // from minimised to active leaves minimised against nothing and is reported;
                    // going from active to inactive compares nothing with nothing and is not.
                    if ((oldState & ~Qt::WindowActive) != (newState & ~Qt::WindowActive) && !m_destroying) {
                        if (TacCentreLink* centre = CentreLink())
                            centre->NextFormActivated(this);
                    }
                });
    }
}

bool TacForm::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        WatchSubWindow();
        break;
    case QEvent::WindowActivate:
        // Qt handles the event first, so the reordering starts from a finished activation. MDI
        // children are served by the sub-window's signal instead.
        if (!IsMDIChild()) {
            const bool result = QWidget::event(event);
            SetZOrder(true);
            return result;
        }
        break;
    case QEvent::WindowStateChange:
        if (!IsMDIChild() && !m_destroying) {
            const bool result = QWidget::event(event);
            if (TacCentreLink* centre = CentreLink())
                centre->NextFormActivated(this);
            return result;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TacForm::closeEvent(QCloseEvent* event)
{
    // The form decides itself whether it hides or frees itself.
    event->ignore();
    // A close request during construction or while the form is disabled is dropped without asking
    // CloseQuery.
    if (m_creating || !m_enabled)
        return;
    Close();
}

bool TacForm::eventFilter(QObject* watched, QEvent* event)
{
    // Each key is seen once, where it is first delivered: at the focus widget, or at the window
    // when nothing has the focus.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        const bool firstDelivery = focus ? target == focus : target == window();
        // Every form's filter sees the key, so only the form that contains the target acts.
        // isAncestorOf stops at window borders, which leaves out keys typed in a separate window
        // owned by this form. Returning true keeps a handled shortcut from reaching the control as
        // input.
        if (firstDelivery && (target == this || isAncestorOf(target)) &&
            IsShortCut(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
