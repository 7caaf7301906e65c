/*
 * Carries a window from its initialisation to its close. FormThread names the form, opens its
 * settings, builds the controls, restores the stored placement and sets the rights; DoClose writes
 * the placement back or deletes the stored domain. In between, eventFilter looks at keys before
 * their targets do, and Later puts work off to the form's event queue. Two flags link the opening
 * to the close: m_saveSettingsOnClose is set when the building starts, and the reset action swaps
 * it for m_deleteSettingsOnClose.
 */
#include "rps_Form.h"

#include "repository/controls/rps_ImageList.h"
#include "repository/controls/rps_SecurityTags.h"
#include "repository/controls/rps_Texts.h"
#include "repository/controls/rps_Utils.h"
#include "rps_ClassCreator.h"
#include "rps_EventsStack.h"
#include "rps_FormPlacement.h"
#include "rps_SettingsStore.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/runtime/ac_ImageList.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "ui/WindowMnemonics.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolBar>

#include <algorithm>
#include <climits>

namespace {

// LoadFormSettings reads these four keys and SaveFormSettings writes them; under a changed key the
// placements already stored would no longer be found.
const QString FlagsKey = QStringLiteral("FormSettings.Flags");
const QString ShowCmdKey = QStringLiteral("FormSettings.ShowCmd");
const QString MinMaxPosKey = QStringLiteral("FormSettings.MinMaxPos");
const QString NormPosKey = QStringLiteral("FormSettings.NormPos");

// A method that waits in the form's event queue.
class TLaterActionEvent : public QEvent
{
public:
    explicit TLaterActionEvent(std::function<void()> method)
        : QEvent(WM_LATER_ACTION), Method(std::move(method))
    {}
    const std::function<void()> Method;
};

// Inside a multi-line text (the text itself or its viewport).
bool InMemo(const QWidget* control)
{
    for (int level = 0; control && level < 2; ++level, control = control->parentWidget()) {
        if (qobject_cast<const QTextEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control))
            return true;
    }
    return false;
}

// Whether the keys are the shortcut of one of the form's actions, enabled or not.
bool RunsAnAction(const QWidget& form, const QKeyEvent& key)
{
    // Keys of the numeric keypad carry an extra modifier; without it Ctrl+5 typed there equals the
    // shortcut Ctrl+5.
    const QKeySequence keys(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    const QList<QAction*> actions = form.actions();
    return std::any_of(actions.begin(), actions.end(),
                       [&keys](const QAction* action) { return action->shortcuts().contains(keys); });
}

// A shortcut of the form pressed in the open list of one of its combo boxes first takes the row
// the user went to, as Enter would: Ctrl+S then saves the state chosen in the list.
void TakeDropDownChoice(const QWidget& form, const QKeyEvent& key)
{
    // The list of a combo box is a popup whose parent is the combo box itself, which is how the
    // open one is found.
    QWidget* popup = QApplication::activePopupWidget();
    auto* combo = popup ? qobject_cast<QComboBox*>(popup->parentWidget()) : nullptr;
    if (!combo || !form.isAncestorOf(combo) || !RunsAnAction(form, key))
        return;
    const QModelIndex chosen = combo->view()->currentIndex();
    combo->hidePopup();
    if (!chosen.isValid())
        return;
    // Setting the index from code does not emit activated, so the signal is sent by hand for
    // handlers that wait for a user's choice.
    combo->setCurrentIndex(chosen.row());
    emit combo->activated(chosen.row());
}

// The combo box the control belongs to (itself, or its text field).
const QComboBox* ComboOf(const QWidget* control)
{
    // The control must not be null; CanSetNextControl rules that out before it calls this.
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo;
    return qobject_cast<const QComboBox*>(control->parentWidget());
}

void ReplaceBooleanText(QObject* component, const char* property, const char* english, const char* czech)
{
    // A component without the property gives an invalid value and gets none added. A text other
    // than the English one stays, so a repeated run does no harm.
    const QVariant text = component->property(property);
    if (text.isValid() && text.toString().compare(QLatin1String(english), Qt::CaseInsensitive) == 0)
        component->setProperty(property, QString::fromUtf8(czech));
}

bool Present(const kis::Variant& value)
{
    // A stored empty text counts as missing, just like null.
    return !value.IsEmptyOrNull() && !value.AsString().isEmpty();
}

} // namespace

TrpsForm::TrpsForm(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TacForm(owner, parameters, internalParameters), m_moduleCentre(qobject_cast<TacModuleCentre*>(owner)),
      m_eventsStack(std::make_unique<TrpsEventsStack>()),
      m_classCreator(std::make_unique<TrpsClassCreator>(this)),
      m_settings(std::make_unique<TrpsSettingsStore>())
{
    m_classCreator->SetCallForm(this);
    // m_moduleCentre is null when the owner is not a module centre. In test mode the main window
    // is the class owner instead.
    if (AppCentre && AppCentre->TestModul())
        m_classCreator->SetClassOwner(acMainWindow());
    else
        m_classCreator->SetClassOwner(m_moduleCentre);
    m_securityTags = new TrpsSecurityTags(this);
    CreateStandardActions();
    // Keeps the last focused control outside the menu and tool bars, for ActiveControl and
    // LastActiveControl to return while a bar has the focus. When the focus leaves the
    // application, `now` is null and the remembered control stays.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now) && !InBars(now))
            m_activeControl = now;
    });
}

TrpsForm::~TrpsForm()
{
    // From here on Later takes no more methods.
    m_destroying = true;
    // The settings were written when the form closed; nothing is written from here.
    m_settings.reset();
    m_classCreator.reset();
    // In a destructor metaObject() no longer names the descendant, so the log uses the name that
    // Prepare kept.
    if (TacLogger* logger = Logger())
        logger->Writeln(QStringLiteral("%1.Destroyed").arg(m_className), lfTimeStamp);
    m_eventsStack.reset();
}

void TrpsForm::CreateStandardActions()
{
    m_actlst = new QActionGroup(this);
    m_actlst->setObjectName(QStringLiteral("actlst"));
    // An action group is exclusive by default and would let only one checkable action be checked;
    // this one is just a list.
    m_actlst->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    const auto make = [this](const char* name, const QString& caption, const QString& hint,
                             const QString& category, int image, const QKeySequence& shortcut) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(hint);
        action->setProperty("category", category);
        action->setProperty("imageIndex", image);
        action->setShortcut(shortcut);
        // Each MDI child has these actions; only the one holding the focus reacts.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        AssignActionImage(action);
        m_actlst->addAction(action);
        // A shortcut works only for an action attached to a widget, and RunsAnAction searches the
        // form's own actions as well.
        addAction(action);
        return action;
    };
    m_actHelp = make("actHelp", QStringLiteral("&Nápověda"), QStringLiteral("Nápověda"),
                     QStringLiteral("Nápověda"), iiHelp, QKeySequence(Qt::Key_F1));
    m_actBaseSetting =
        make("actBaseSetting", QStringLiteral("&Výchozí nastavení"), QStringLiteral("Výchozí nastavení"),
             QStringLiteral("Zobrazení"), iiBaseSetting, QKeySequence(Qt::CTRL | Qt::Key_F1));
    m_actExit = make("actExit", QStringLiteral("&Konec"), QStringLiteral("Konec"), QStringLiteral("Editace"),
                     iiExit, QKeySequence(Qt::CTRL | Qt::Key_F4));
    connect(m_actHelp, &QAction::triggered, this, &TrpsForm::actHelpExecute);
    connect(m_actBaseSetting, &QAction::triggered, this, &TrpsForm::actBaseSettingExecute);
    connect(m_actExit, &QAction::triggered, this, &TacForm::Close);
}

void TrpsForm::Prepare()
{
    // Prepare runs after construction, so metaObject() names the descendant here and not TrpsForm.
    m_className = QLatin1String(metaObject()->className());
    // A form without a name gets its class name less the leading T: TOrderForm becomes OrderForm.
    // A name set earlier stays.
    if (objectName().isEmpty())
        setObjectName(m_className.startsWith(u'T') ? m_className.mid(1) : m_className);
    if (!AppCentre)
        return;
    // Test mode looks up no form info; SetRights then grants all three rights without it.
    if (!AppCentre->TestModul()) {
        m_formInfo = AppCentre->FindFormInfo(m_className);
        if (m_formInfo && m_formInfo->ImageIndex() >= 0)
            setWindowIcon(AppCentre->FormSmallImages().Icon(m_formInfo->ImageIndex()));
    }
    CreateSettingsStore();
}

void TrpsForm::CreateSettingsStore()
{
    try {
        m_settings->Open(QStringLiteral("usFormInfo"), QStringLiteral("Forms.") + m_className, Logger());
    } catch (const std::exception& e) {
        // The error does not stop the opening: loading and saving the placement are skipped while
        // there are no active settings.
        acShowDatabaseException(e, GetMessage(QStringLiteral("messages.errors.cannot_load_form_settings")),
                                this);
    }
}

TacTransaction* TrpsForm::UserSettingsTransaction() const
{
    return m_settings->Transaction();
}

TacUserSettings* TrpsForm::UserSettings() const
{
    return m_settings->Settings();
}

void TrpsForm::FormThread()
{
    TacForm::FormThread();
    Prepare();
    // The form may have been told to close, for example by ExpectedParamNotExist. Nothing is built
    // then, and m_saveSettingsOnClose has not been set here yet, so the close does not write a
    // placement nobody chose.
    if (CloseForm())
        return;
    ConnectTransactions(*this, Logger());
    // Has to come before LoadFormSettings, or the designed size would replace the stored one.
    FitWindowToForm();
    const TacHourGlassCursor cursor;
    m_saveSettingsOnClose = true;
    BuildUserInterface();
    AfterBuildUserInterface();
    m_securityTags->ReadDeclarations(this);
    // Holding Ctrl while a window opens keeps its designed placement (it is still saved).
    if (!(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier))
        LoadFormSettings();
    // Walks the tree of components, so the controls must have been built by now.
    HackComponents(this);
    // The rights are set by the time AfterLoadFormSettings runs; BuildUserInterface and
    // AfterBuildUserInterface come too early to read them.
    SetRights();
    UpdateHelpAction();
    AfterLoadFormSettings();
}

void TrpsForm::SetRights()
{
    if (AppCentre && AppCentre->TestModul()) {
        m_rightOpen = m_rightEdit = m_rightDelete = true;
        return;
    }
    // A class that no module declares gets no rights.
    m_rightOpen = m_formInfo && m_formInfo->IsRightEnabled(0);
    m_rightEdit = m_formInfo && m_formInfo->IsRightEnabled(1);
    m_rightDelete = m_formInfo && m_formInfo->IsRightEnabled(2);
}

QString TrpsForm::GetFormCaption() const
{
    return m_formCaption.isEmpty() ? windowTitle() : m_formCaption;
}

void TrpsForm::SetFormCaption(const QString& caption)
{
    m_formCaption = caption;
    setWindowTitle(caption);
}

QString TrpsForm::GetFormInformation() const
{
    return QStringLiteral("Form name: %1\rClass name: %2\rWidth: %3\rHeight: %4")
        .arg(objectName(), QLatin1String(metaObject()->className()))
        .arg(width())
        .arg(height());
}

QString TrpsForm::GetMessage(const QString& key) const
{
    TacCentreLink* centre = CentreLink();
    return centre ? centre->GetMessage(key) : QString();
}

void TrpsForm::Later(std::function<void()> method)
{
    // An empty method is refused here, because calling it from the queue would throw.
    if (m_destroying || !method)
        return;
    // Qt owns the posted event and deletes it after delivery. Events still waiting when the form
    // is destroyed are dropped, so the method does not run on a dead form.
    QCoreApplication::postEvent(this, new TLaterActionEvent(std::move(method)));
}

int TrpsForm::GetCompsByType(const QMetaObject* type, QList<QObject*>* list) const
{
    if (!type || !list)
        return 0;
    int count = 0;
    // The search goes through all levels below the form. Matches, which include classes derived
    // from the type, are appended to what the list already holds; the result counts only those
    // added now.
    const QList<QObject*> components = findChildren<QObject*>();
    for (QObject* component : components) {
        if (component->metaObject()->inherits(type)) {
            list->append(component);
            ++count;
        }
    }
    return count;
}

void TrpsForm::ExpectedParamNotExist(const QString& paramName)
{
    ShowErrorMessage(MessageWithParam(QStringLiteral("messages.errors.expected_param_not_found"), paramName));
    SetCloseForm(true);
}

void TrpsForm::HackComponents(QObject* component)
{
    if (!component)
        return;
    // A maximum of 0 is read as "no limit", so a range of -10 to 0 becomes -10 to INT_MAX. A spin
    // box that must end at 0 cannot say so through its maximum.
    if (auto* spin = qobject_cast<QSpinBox*>(component); spin && spin->maximum() == 0)
        spin->setMaximum(INT_MAX);
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(component)) {
        // Just below the largest double, about 1.8E308.
        if (spin->maximum() == 0)
            spin->setMaximum(1.7E308);
        spin->setGroupSeparatorShown(true);
    }
    // Editors that show only a time have no day section and get no calendar.
    if (auto* date = qobject_cast<QDateTimeEdit*>(component);
        date && date->displayedSections() & QDateTimeEdit::DaySection)
        date->setCalendarPopup(true);
    ReplaceBooleanText(component, "DisplayChecked", "True", csTrueText);
    ReplaceBooleanText(component, "DisplayUnChecked", "False", csFalseText);
    // XPThemeChanged runs the whole walk again, so whatever is added to it must give the same
    // result when repeated.
    for (QObject* child : component->children())
        HackComponents(child);
}

bool TrpsForm::InBars(const QWidget* widget) const
{
    // The climb stops at the form: a tool bar of the main window around an MDI child does not
    // count as one of the form's bars.
    for (; widget && widget != this; widget = widget->parentWidget())
        if (qobject_cast<const QMenuBar*>(widget) || qobject_cast<const QToolBar*>(widget))
            return true;
    return false;
}

QWidget* TrpsForm::ActiveControl() const
{
    QWidget* focus = QApplication::focusWidget();
    // While a bar of the form has the focus, the control the user came from is returned, so a tool
    // bar command still finds its grid or field. A focus outside the form is returned as it is,
    // and so is null.
    if (focus && isAncestorOf(focus) && InBars(focus))
        return m_activeControl;
    return focus;
}

QWidget* TrpsForm::LastActiveControl() const
{
    QWidget* focus = QApplication::focusWidget();
    // With the focus in another window, the form's own focusWidget() tells which of its controls
    // had it last. ActiveControl would return the foreign control here.
    if (!focus || (focus != this && !isAncestorOf(focus)))
        focus = focusWidget();
    return focus && InBars(focus) ? m_activeControl.data() : focus;
}

bool TrpsForm::KeysInBars() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && isAncestorOf(focus) && InBars(focus);
}

bool TrpsForm::CanSetNextControl(QWidget* control) const
{
    // A grid whose cells are typed into keeps Enter for its current cell.
    if (const auto* grid = qobject_cast<const QAbstractItemView*>(control);
        grid && grid->editTriggers().testFlag(QAbstractItemView::AnyKeyPressed))
        return false;
    // A cell's editor in a grid leaves Enter to its grid (it ends the editing there).
    for (const QWidget* owner = control ? control->parentWidget() : nullptr; owner && owner != this;
         owner = owner->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(owner))
            return false;
    // A button presses on Enter; a check box or a radio button moves on like an edit.
    const auto* button = qobject_cast<QAbstractButton*>(control);
    // No focused control at all ends here too, before ComboOf, which needs one.
    if (!control || InMemo(control) ||
        (button && !qobject_cast<const QCheckBox*>(button) && !qobject_cast<const QRadioButton*>(button)))
        return false;
    // While the list of a combo box is open, Enter belongs to the list, which takes the chosen row
    // with it.
    const QComboBox* combo = ComboOf(control);
    return !(combo && combo->view() && combo->view()->isVisible());
}

void TrpsForm::FocusNextControl(QWidget* control)
{
    // The focus chain is a ring through the whole window. The loop ends when it is back at the
    // start, so the focus stays where it is when no other control can take it.
    for (QWidget* next = control->nextInFocusChain(); next && next != control;
         next = next->nextInFocusChain()) {
        // In an MDI child the ring also passes controls outside the form, hence the ancestor test.
        // A control with a focus proxy is passed over, since the focus would land on the proxy.
        if (!isAncestorOf(next) || next->focusProxy() || !next->isVisible() || !next->isEnabled() ||
            !(next->focusPolicy() & Qt::TabFocus))
            continue;
        next->setFocus(Qt::TabFocusReason);
        return;
    }
}

bool TrpsForm::HandleKey(QKeyEvent* key)
{
    // The Enter key of the numeric keypad carries the keypad modifier; without removing it, that
    // key would not count as a plain Enter. A result of true means the key is used up, false
    // leaves it to the control.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        QWidget* focused = QApplication::focusWidget();
        if (!CanSetNextControl(focused))
            return false;
        // A form that names a default button gets it pressed, as TrpsDialogForm does with Button1.
        // With none, or with one that is hidden or disabled, Enter moves on like Tab.
        if (QAbstractButton* button = DefaultButton(); button && button->isVisible() && button->isEnabled())
            button->click();
        else
            FocusNextControl(focused);
        return true;
    }
    if (key->key() == Qt::Key_F1 && modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) {
        acMessageDlg(GetFormInformation(), mtInformation, {mbOK}, 0);
        return true;
    }
    return false;
}

bool TrpsForm::PopupTakesKey(const QKeyEvent* key) const
{
    // An open drop-down of the form's own controls (a list, a calendar, a menu) closes or
    // chooses with these keys; they are no shortcuts of the form then.
    const int code = key->key();
    if (code != Qt::Key_Escape && code != Qt::Key_Return && code != Qt::Key_Enter)
        return false;
    const QWidget* popup = QApplication::activePopupWidget();
    for (const QWidget* owner = popup; owner; owner = owner->parentWidget())
        if (owner == this)
            return true;
    return false;
}

bool TrpsForm::eventFilter(QObject* watched, QEvent* event)
{
    // Accepted, the key is no shortcut; the drop-down still gets it (a list chooses on Enter).
    if (event->type() == QEvent::ShortcutOverride) {
        // Qt sends this event before it looks for a matching shortcut, so a row chosen in an open
        // list is taken over before the action runs.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (PopupTakesKey(key))
            event->accept();
        else
            TakeDropDownChoice(*this, *key);
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        // A key that the focused control ignores is offered to its parents one after another, each
        // time as a new delivery. Only the first one counts, otherwise HandleKey could act more
        // than once on a single key press. Without any focus the window itself is the first
        // receiver.
        const bool firstDelivery = focus ? target == focus : target == window();
        if (firstDelivery && (target == this || isAncestorOf(target)) &&
            HandleKey(static_cast<QKeyEvent*>(event)))
            return true;
    }
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && watched == MDISubWindow())
        RememberNormalGeometry();
    return TacForm::eventFilter(watched, event);
}

bool TrpsForm::event(QEvent* event)
{
    if (event->type() == WM_LATER_ACTION) {
        if (const auto* later = dynamic_cast<TLaterActionEvent*>(event)) {
            // Qt does not support exceptions thrown through its event loop, so an error of the
            // method has to be dealt with here.
            try {
                later->Method();
            } catch (const std::exception& e) {
                HandleApplicationException(this, e);
            }
        }
        return true;
    }
    // A style change during creation needs no walk, as FormThread calls HackComponents itself once
    // the controls exist.
    if ((event->type() == QEvent::ThemeChange || event->type() == QEvent::StyleChange) && !Creating())
        XPThemeChanged();
    return TacForm::event(event);
}

void TrpsForm::showEvent(QShowEvent* event)
{
    TacForm::showEvent(event);
    UpdateHelpAction();
    // Queued, so that it runs after the current show event is finished. Each show event queues it
    // again: a form hidden and shown once more calls OnAfterShow a second time.
    Later([this] {
        // Once shown, the window has built all its controls: each takes an Alt letter of its own.
        kis::ui::AssignWindowMnemonics(*this);
        DoAfterShow();
    });
}

void TrpsForm::DoAfterShow()
{
    if (OnAfterShow)
        OnAfterShow(this);
}

void TrpsForm::XPThemeChanged()
{
    const TacHourGlassCursor cursor;
    HackComponents(this);
}

void TrpsForm::UpdateHelpAction()
{
    // A help context of 0 or less means the form has no help page. The check is repeated at each
    // show, since the context may have changed after the initialisation.
    m_actHelp->setEnabled(AppCentre && AppCentre->HelpFileExists() && m_helpContext > 0);
}

void TrpsForm::actHelpExecute()
{
    if (TacCentreLink* centre = CentreLink())
        centre->ShowHelp(m_helpContext);
}

void TrpsForm::actBaseSettingExecute()
{
    if (acMessageDlg(GetMessage(QStringLiteral("messages.confirmations.reset_form_settings")), mtConfirmation,
                     {mbYes, mbNo}, 0) != mrYes)
        return;
    // Nothing is deleted yet. DoClose removes the stored domain later, and the save is switched
    // off because it would write the present placement straight back. The open window stays as it
    // is.
    m_saveSettingsOnClose = false;
    m_deleteSettingsOnClose = true;
}

QWidget* TrpsForm::FormWindow()
{
    // The place and state of an MDI child belong to its frame, so code that moves, shows or
    // maximizes the form must go through here.
    if (QMdiSubWindow* sub = MDISubWindow())
        return sub;
    return this;
}

void TrpsForm::ShowForm()
{
    // A window that opens comes to the front to be worked in, above a maximized one.
    QWidget* window = FormWindow();
    window->show();
    window->raise();
    if (QMdiSubWindow* sub = MDISubWindow())
        sub->mdiArea()->setActiveSubWindow(sub);
}

void TrpsForm::BecomeMDIChild()
{
    if (QMdiArea* area = acMainMDIArea()) {
        // The frame and its system menu exist only after this call, and LeaveExitKeyToForm needs
        // both. Without a main MDI area the form stays a window of its own.
        area->addSubWindow(this);
        LeaveExitKeyToForm();
    }
}

void TrpsForm::LeaveExitKeyToForm()
{
    // The frame's Close has Ctrl+F4 too: two actions of one key cancel each other and the key would
    // close nothing. The form's "Konec" takes it while enabled (it asks the form's close question).
    QMdiSubWindow* sub = MDISubWindow();
    QMenu* menu = sub ? sub->systemMenu() : nullptr;
    const QKeySequence key = m_actExit->shortcut();
    for (QAction* close : menu ? menu->actions() : QList<QAction*>()) {
        const QList<QKeySequence> frameKeys = close->shortcuts();
        if (!frameKeys.contains(key))
            continue;
        // Starts from the frame's original keys at each call, so switching back and forth loses
        // none. With "Konec" enabled the frame's Close gives up Ctrl+F4; with it disabled Close
        // has the key again.
        const auto share = [close, frameKeys, key](bool exitEnabled) {
            QList<QKeySequence> keys = frameKeys;
            if (exitEnabled)
                keys.removeAll(key);
            close->setShortcuts(keys);
        };
        share(m_actExit->isEnabled());
        // The frame's action is the context object, so the connection ends when the frame's menu
        // is gone.
        connect(m_actExit, &QAction::enabledChanged, close, share);
    }
}

void TrpsForm::FitWindowToForm()
{
    // An MDI frame is made before the descendant sizes its form; it takes the form's size now.
    if (QMdiSubWindow* sub = MDISubWindow(); sub && !sub->isVisible()) {
        // The borders are added on both sides: a form of 600 x 400 with margins of 4 left, 30 top,
        // 4 right and 4 bottom gets a frame of 608 x 434.
        const QMargins frame = sub->contentsMargins();
        sub->resize(size().grownBy(frame));
    }
}

void TrpsForm::RememberNormalGeometry()
{
    const QMdiSubWindow* sub = MDISubWindow();
    // A maximized or minimized frame does not have its normal geometry, so the last normal one is
    // kept for saving.
    if (sub && !sub->isMaximized() && !sub->isMinimized())
        m_normalGeometry = sub->geometry();
}

void TrpsForm::LoadFormSettings()
{
    if (!UserSettings() || !UserSettings()->Active())
        return;
    const TacHourGlassCursor cursor;
    try {
        // Starts from the present placement; each stored value that is found replaces its part,
        // and a missing one leaves the part as it was.
        TrpsFormPlacement placement = TrpsFormPlacement::Read(*this, m_normalGeometry);
        if (!FormWindow()->isVisible())
            placement.ShowCmd = 0;
        const kis::Variant flags = UserSettings()->GetValue(FlagsKey);
        if (Present(flags))
            placement.Flags = flags.AsString().toInt();
        const kis::Variant minMax = UserSettings()->GetValue(MinMaxPosKey);
        if (Present(minMax))
            placement.ReadMinMaxPos(minMax.AsString());
        const kis::Variant normal = UserSettings()->GetValue(NormPosKey);
        // Without a stored position, as when a user opens the form for the first time, the window
        // is centred.
        if (Present(normal))
            placement.ReadNormPos(normal.AsString(), FormWindow()->geometry());
        else
            placement.CentreOnMainWindow(*this);
        // A rectangle without width, such as Left 100 and Right 100, is not applied, and the
        // window keeps its place and size.
        if (placement.Right > placement.Left)
            m_normalGeometry = placement.ApplyNormal(*this);
        const kis::Variant showCmd = UserSettings()->GetValue(ShowCmdKey);
        if (!showCmd.IsEmptyOrNull())
            placement.ShowCmd = showCmd.AsString().toInt();
        // DoClose records whether the MDI child was maximized when it closed. If it was, the next
        // child opens maximized too, whatever its own stored ShowCmd says.
        const bool maximizedMDI = IsMDIChild() && AppCentre && AppCentre->IsMDIMaximized();
        // Comes after the normal geometry has been applied, so that a maximized window has a
        // proper size to go back to.
        FormWindow()->setWindowState(maximizedMDI ? Qt::WindowMaximized : placement.WindowState());
    } catch (const std::exception&) {
        ShowErrorMessage(GetMessage(QStringLiteral("messages.errors.cannot_load_form_settings")));
    }
}

void TrpsForm::SaveFormSettings()
{
    if (!UserSettings() || !UserSettings()->Active())
        return;
    // The remembered geometry goes along because a maximized or minimized frame can no longer tell
    // its normal one.
    TrpsFormPlacement placement = TrpsFormPlacement::Read(*this, m_normalGeometry);
    if (IsMDIChild() && MDISubWindow()->isMinimized())
        placement.Flags |= TrpsFormPlacement::SetMinPosition;
    UserSettings()->SetValue(FlagsKey, placement.Flags);
    UserSettings()->SetValue(ShowCmdKey, placement.ShowCmd);
    UserSettings()->SetValue(MinMaxPosKey, placement.MinMaxPosText());
    UserSettings()->SetValue(NormPosKey, placement.NormPosText());
}

void TrpsForm::DeleteFormSettings()
{
    if (UserSettings() && UserSettings()->Active())
        UserSettings()->DeleteDomain();
}

void TrpsForm::WriteSettings()
{
    m_settings->Save();
}

void TrpsForm::DoClose(TCloseAction& action)
{
    TacForm::DoClose(action);
    // A refused close leaves everything untouched: no signal is sent, no setting is written, and
    // the window can go on working.
    if (action == caNone)
        return;
    if (QMdiSubWindow* sub = MDISubWindow(); sub && AppCentre && acMainWindow())
        AppCentre->SetIsMDIMaximized(sub->isMaximized());
    // Sent before the settings are saved, so values that a listener still puts into them are
    // written as well.
    emit FormClosing();
    const TacHourGlassCursor cursor;
    try {
        // A window closed before its initialisation keeps the stored settings of its class.
        if (m_deleteSettingsOnClose)
            DeleteFormSettings();
        else if (m_saveSettingsOnClose) {
            // The order matters: the placement is first put into the settings, then the store is
            // saved with it.
            SaveFormSettings();
            WriteSettings();
        }
    } catch (const std::exception& e) {
        // The error is shown but `action` stays as it was, so a failed save does not keep the
        // window open.
        acShowDatabaseException(e, GetMessage(QStringLiteral("messages.errors.cannot_save_form_settings")),
                                this);
    }
}
