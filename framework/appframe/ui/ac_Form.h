#pragma once

#include "appframe/runtime/ac_Logger.h"
#include "appframe/runtime/ac_NotifyEvent.h"
#include "appframe/runtime/ac_VarList.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QEventLoop;
class QKeyEvent;
class QMdiSubWindow;
class TCloseModalWatch;

enum TCloseAction
{
    caNone,
    caHide,
    caFree,
    caMinimize
};

using TCloseEvent = std::function<void(QObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(QObject* sender, bool& canClose)>;
using TShortCutEvent = std::function<void(QKeyEvent* key, bool& handled)>;
// The result listener of a form shown pseudo-modally.
using TCloseModalEvent =
    std::function<void(int modalResult, TVarList& parameters, TVarList& internalParameters)>;

// The base of every window. It carries two parameter lists (copies of the caller's), runs a fixed
// initialisation sequence after construction, honours a request to close itself, and gives
// results back: copied into the caller's lists after a modal show, or handed to OnCloseModal by
// an MDI child shown pseudo-modally, which locks the forms it blocks until it closes.
// Create it with CreateComponent (ac_Component.h).
class TacForm : public QWidget, public TacLoggerProvider
{
    Q_OBJECT

public:
    // owner: a widget becomes the parent of the (top-level) form; any other object frees the form
    // when it is destroyed.
    explicit TacForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                     const TVarList* internalParameters = nullptr);
    ~TacForm() override;

    void AfterConstruction();
    void BeforeDestruction();

    TVarList& Parameters() { return m_parameters; }
    TVarList& InternalParameters() { return m_internalParameters; }
    TacLogger* Logger() const override { return m_logger; }
    QObject* Owner() const { return m_owner; }

    bool CloseForm() const { return m_closeForm; }
    void SetCloseForm(bool value);
    bool Creating() const { return m_creating; }
    bool Initializing() const { return m_initializing; }
    void SetInitializing(bool value) { m_initializing = value; }
    // False between Disable and Enable.
    bool Enabled() const { return m_enabled; }
    bool Locked() const { return m_locked; }
    bool DisableMDIForm() const { return m_disableMDIForm; }
    void SetDisableMDIForm(bool value) { m_disableMDIForm = value; }
    bool SystemForm() const { return m_systemForm; }
    void SetSystemForm(bool value) { m_systemForm = value; }
    bool TaskBarButtonVisible() const { return m_taskBarButtonVisible; }
    void SetTaskBarButtonVisible(bool value) { m_taskBarButtonVisible = value; }

    // The window holding an MDI area; nullptr when there is none.
    QWidget* MDIForm() const;
    QMdiSubWindow* MDISubWindow() const;
    bool IsMDIChild() const { return MDISubWindow() != nullptr; }
    // The pseudo-modal form that locks this one; nullptr when none does.
    TacForm* ModalForm() const { return m_modalForm; }
    // True while shown pseudo-modally and not yet closed.
    bool HasCloseModalWatch() const;

    int ModalResult() const { return m_modalResult; }
    // A non-zero result asks a modally shown form to close.
    void SetModalResult(int value);

    TNotifyEvent OnBeforeInit;
    TNotifyEvent OnAfterInit;
    TNotifyEvent OnCreate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TCloseModalEvent OnCloseModal;
    TShortCutEvent OnShortCut;

    // Called (by the centre) when `form` is closing.
    virtual void FormCloseNotification(TacForm* form);
    // The loading step of the initialisation sequence; runs on the main thread.
    virtual void FormThread() {}

    // mrAbort when the form has asked to close, else the modal result after a modal show.
    virtual int ShowModal();
    // The same; both lists (either may be null) receive the form's lists when it closes with a
    // non-zero result.
    virtual int ShowModal(TVarList* parameters, TVarList* internalParameters);
    // An MDI child is shown pseudo-modally, locking every other MDI child, and -1 comes back at
    // once; any other form is shown modally. 0 when the form has asked to close.
    virtual int ShowModal(TacForm* callForm);
    // As ShowModal(callForm), locking only callForm.
    virtual int ShowModalToForm(TacForm* callForm);

    // A modally shown form only gets the result mrAbort; any other closes when CloseQuery agrees.
    void Close();
    virtual bool CloseQuery();

    void Lock();
    void Unlock();
    // Switches every control of the form off (and the window's close), and back on.
    void Disable();
    void Enable();

    // Depth first: inside each child first, then the child itself when it has the focus.
    QWidget* GetFocusedControl(QWidget* container) const;
    // False only when focusing failed.
    bool Focus(QWidget* control);
    void ShowErrorMessage(const QString& text);
    const QMetaObject* GetClass(const QString& className, bool checkRights) const;
    // OnShortCut, then the form's menu bar, then each of its action groups in turn: the first
    // enabled action with that shortcut runs.
    bool IsShortCut(QKeyEvent* event);

signals:
    void ModalResultChanged(int modalResult);

protected:
    // OnClose, then the lists copied to the caller's result lists when the result is not 0.
    virtual void DoClose(TCloseAction& action);

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TCloseModalWatch;

    enum class ModalState
    {
        None,
        Modal,
        PseudoModal
    };

    int ShowPseudoModal(TacForm* callForm, bool lockCallFormOnly);
    void CloseModal();
    void CloseModalLoop();
    void QuietSaveClose();
    void Release();
    void SetZOrder(bool topMost);
    void ReleaseLockedForms();
    void WatchSubWindow();
    QWidget* WindowWidget();

    QObject* m_owner;
    TVarList m_parameters;
    TVarList m_internalParameters;
    TVarList* m_modalResultParameters = nullptr;
    TVarList* m_modalResultInternalParameters = nullptr;
    TacLogger* m_logger = nullptr;

    bool m_closeForm = false;
    bool m_creating = true;
    bool m_initializing = false;
    bool m_enabled = true;
    bool m_locked = false;
    bool m_disableMDIForm = false;
    bool m_systemForm = false;
    bool m_taskBarButtonVisible = false;
    bool m_zOrderGuard = false;
    bool m_destroying = false;

    int m_modalResult = 0;
    ModalState m_modalState = ModalState::None;
    QEventLoop* m_modalLoop = nullptr;
    bool m_releaseAfterModal = false;
    QPointer<TCloseModalWatch> m_closeModalWatch;
    QList<QPointer<QWidget>> m_lockedForms;
    QPointer<TacForm> m_modalForm;
    QList<QPointer<QWidget>> m_disabledComponents;
    QPointer<QAction> m_disabledCloseAction;
    QPointer<QMdiSubWindow> m_watchedSubWindow;
};

// Lock / unlock any window: a TacForm through Lock / Unlock, any other by switching it off and on.
// Null and vanished windows are ignored.
void LockForm(QWidget* form);
void UnLockForm(QWidget* form);
