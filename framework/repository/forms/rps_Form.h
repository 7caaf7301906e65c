#pragma once

#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/ui/ac_Form.h"

#include <QEvent>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

class QAbstractButton;
class QAction;
class QActionGroup;
class TacFormInfo;
class TacTransaction;
class TacUserSettings;
class TrpsClassCreator;
class TrpsEventsStack;
class TrpsSecurityTags;
class TrpsSettingsStore;

// The deferred call: runs a method once the event being handled now is done.
inline constexpr QEvent::Type WM_LATER_ACTION = static_cast<QEvent::Type>(0x6431);

// The base of every window of the framework and of the modules. On top of TacForm: a fixed
// initialisation (user interface, the user's placement, look, rights), the user's window
// placement in the settings domain "Forms." + class name (written when the window closes), the
// open, write and delete rights of the module's form information, a class creator and an events
// stack, deferred calls, the standard actions help, base setting and exit, Enter moving to the
// next field and the form information on Shift+Ctrl+F1.
class TrpsForm : public TacForm
{
    Q_OBJECT
    Q_PROPERTY(int HelpContext READ HelpContext WRITE SetHelpContext)
public:
    explicit TrpsForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                      const TVarList* internalParameters = nullptr);
    ~TrpsForm() override;

    TacFormInfo* FormInfo() const { return m_formInfo; }
    TacModuleCentre* ModuleCentre() const { return m_moduleCentre; }
    bool RightOpen() const { return m_rightOpen; }
    bool RightEdit() const { return m_rightEdit; }
    bool RightDelete() const { return m_rightDelete; }
    virtual void SetRightEdit(bool value) { m_rightEdit = value; }
    // Set when the initialisation starts; the placement is written on close only then.
    bool SaveSettingsOnClose() const { return m_saveSettingsOnClose; }
    TacTransaction* UserSettingsTransaction() const;
    // None without a centre or its settings database.
    TacUserSettings* UserSettings() const;
    TrpsClassCreator& ClassCreator() const { return *m_classCreator; }
    TrpsEventsStack& EventsStack() const { return *m_eventsStack; }
    TrpsSecurityTags& SecurityTags() const { return *m_securityTags; }
    int HelpContext() const { return m_helpContext; }
    void SetHelpContext(int value) { m_helpContext = value; }

    QActionGroup* actlst() const { return m_actlst; }
    QAction* actHelp() const { return m_actHelp; }
    QAction* actBaseSetting() const { return m_actBaseSetting; }
    QAction* actExit() const { return m_actExit; }

    TNotifyEvent OnAfterShow;

    // The caption given to SetFormCaption, else the window title.
    virtual QString GetFormCaption() const;
    virtual void SetFormCaption(const QString& caption);
    // "Form name: ...\rClass name: ...\rWidth: ...\rHeight: ..."; descendants add lines.
    virtual QString GetFormInformation() const;
    virtual int GetFormMinWidth() const { return 1; }
    // The text of the window's task-bar button: its window title (an editor gives its base
    // caption, without the record's identification).
    virtual QString TaskBarCaption() const { return windowTitle(); }

    // The text of a dotted message key; empty without a centre.
    QString GetMessage(const QString& key) const;
    // Runs the method after the event being handled now; nothing while the form is destroyed.
    void Later(std::function<void()> method);
    // Appends the form's components of the class (or a descendant) to the list; their number. 0
    // for no class or no list.
    int GetCompsByType(const QMetaObject* type, QList<QObject*>* list) const;
    // Shows the missing-parameter error and closes the form.
    void ExpectedParamNotExist(const QString& paramName);
    // The look every control of the form gets: spin boxes without a maximum take the largest
    // value, number fields show thousand separators, date fields a calendar, check boxes the
    // Czech yes and no.
    void HackComponents(QObject* component);
    // The control the user works in: the focused control of the form, or, while the form's menu
    // or tool bars hold the keyboard (a menu closed with Esc), the control that had it before.
    // Outside the form: the application's focused widget.
    QWidget* ActiveControl() const;
    // The same within the form also while another window is active: its last focused control.
    QWidget* LastActiveControl() const;
    // The keys are on the form's menu or tool bars.
    bool KeysInBars() const;
    // Enter moves on from this control: not from a multi-line text, a push button, or a combo
    // box whose list is open.
    virtual bool CanSetNextControl(QWidget* control) const;
    // The button Enter presses from the form's fields instead of moving on; none in a form that
    // is no dialog.
    virtual QAbstractButton* DefaultButton() const { return nullptr; }

    // MDI children and some other windows are shown as soon as they are created.
    bool VisibleAtCreation() const { return m_visibleAtCreation; }
    // Shows the window (an MDI child within its frame).
    void ShowForm();
    // The window's frame: the MDI sub-window, else the form.
    QWidget* FormWindow();

    void FormThread() override;

signals:
    // The window closes (its frames write their settings).
    void FormClosing();

protected:
    virtual void BuildUserInterface() = 0;
    virtual void AfterBuildUserInterface() {}
    virtual void AfterLoadFormSettings() {}
    virtual void LoadFormSettings();
    virtual void SaveFormSettings();
    virtual void DeleteFormSettings();
    virtual void SetRights();
    virtual void DoAfterShow();
    // Runs the look normalisation again after a change of the desktop theme.
    virtual void XPThemeChanged();

    // Makes the form a child of the main window's MDI area, when there is one.
    void BecomeMDIChild();
    void SetVisibleAtCreation(bool value) { m_visibleAtCreation = value; }

    void DoClose(TCloseAction& action) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateStandardActions();
    void LeaveExitKeyToForm();
    // What depends on the form's class: its name, form information and settings store.
    void Prepare();
    void CreateSettingsStore();
    void actHelpExecute();
    void actBaseSettingExecute();
    void UpdateHelpAction();
    // Moves the focus to the next tab stop of the form after `control`.
    void FocusNextControl(QWidget* control);
    bool HandleKey(QKeyEvent* key);
    bool PopupTakesKey(const QKeyEvent* key) const;
    // The widget belongs to the form's menu or tool bars.
    bool InBars(const QWidget* widget) const;
    void RememberNormalGeometry();
    void FitWindowToForm();
    void WriteSettings();

    TacFormInfo* m_formInfo = nullptr;
    QPointer<TacModuleCentre> m_moduleCentre;
    bool m_rightOpen = false;
    bool m_rightEdit = false;
    bool m_rightDelete = false;
    bool m_saveSettingsOnClose = false;
    bool m_deleteSettingsOnClose = false;
    bool m_visibleAtCreation = false;
    bool m_destroying = false;
    int m_helpContext = 0;
    QString m_className;
    QString m_formCaption;
    QRect m_normalGeometry;
    QPointer<QWidget> m_activeControl;

    QActionGroup* m_actlst = nullptr;
    QAction* m_actHelp = nullptr;
    QAction* m_actBaseSetting = nullptr;
    QAction* m_actExit = nullptr;
    TrpsSecurityTags* m_securityTags = nullptr;
    std::unique_ptr<TrpsEventsStack> m_eventsStack;
    std::unique_ptr<TrpsClassCreator> m_classCreator;
    std::unique_ptr<TrpsSettingsStore> m_settings;
};
