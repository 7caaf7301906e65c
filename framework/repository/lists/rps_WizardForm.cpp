/*
 * Runs a wizard whose pages are the tabs of a tab widget with a hidden tab bar; a tab's enabled
 * flag decides whether its page is visited. FormThread opens the settings, restores the size,
 * centres the window and activates the first enabled page. NextPage and PrevPage then jump over
 * disabled pages through ActivatePage, which switches the page, calls the DoChangePage hook and
 * refreshes the actions. On the last enabled page NextPage runs FinishWizard instead.
 * m_wizardState and m_finishRunning lock the actions during and after the finish, and the buttons
 * merely mirror the actions.
 */
#include "rps_WizardForm.h"

#include "ui_rps_WizardForm.h"

#include "repository/controls/rps_Utils.h"
#include "repository/forms/rps_FormPlacement.h"
#include "repository/forms/rps_SettingsStore.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include <QAction>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QTabBar>

namespace {

const TacClassRegistrar registrar(TrpsWizardForm::staticMetaObject);

const QString FlagsKey = QStringLiteral("FormSettings.Flags");
const QString ShowCmdKey = QStringLiteral("FormSettings.ShowCmd");
const QString MinMaxPosKey = QStringLiteral("FormSettings.MinMaxPos");
const QString NormPosKey = QStringLiteral("FormSettings.NormPos");

const QString NextCaption = QStringLiteral("&Další >");
const QString FinishCaption = QStringLiteral("&Dokončit");

// An empty string counts as missing, so the caller keeps its default instead of parsing it.
bool Present(const kis::Variant& value)
{
    return !value.IsEmptyOrNull() && !value.AsString().isEmpty();
}

// The button copies the action's text and enabled state and passes its clicks to the action. The
// copy is made once by hand, because changed reports only later changes. The button is the context
// of that connection, so it ends when the button is destroyed.
void FollowAction(QPushButton* button, QAction* action)
{
    const auto follow = [button, action] {
        button->setText(action->text());
        button->setEnabled(action->isEnabled());
    };
    follow();
    QObject::connect(action, &QAction::changed, button, follow);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
}

} // namespace

TrpsWizardForm::TrpsWizardForm(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TacForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TrpsWizardForm>()),
      m_settings(std::make_unique<TrpsSettingsStore>()), m_actNext(new QAction(NextCaption, this)),
      m_actPrev(new QAction(QStringLiteral("< &Předchozí"), this)),
      m_actStorno(new QAction(QStringLiteral("Storno"), this))
{
    m_ui->setupUi(this);
    setObjectName(QString());
    // A dialog of its owner: no button of its own on the task bar.
    setWindowFlag(Qt::Dialog);
    m_actNext->setObjectName(QStringLiteral("actNext"));
    m_actPrev->setObjectName(QStringLiteral("actPrev"));
    m_actStorno->setObjectName(QStringLiteral("actStorno"));
    FollowAction(m_ui->btnNext, m_actNext);
    FollowAction(m_ui->btnPrev, m_actPrev);
    FollowAction(m_ui->btnStorno, m_actStorno);
    connect(m_actNext, &QAction::triggered, this, [this] { NextPage(); });
    connect(m_actPrev, &QAction::triggered, this, &TrpsWizardForm::PrevPage);
    connect(m_actStorno, &QAction::triggered, this, &TrpsWizardForm::actStornoExecute);
    m_ui->pcMain->tabBar()->hide();
}

TrpsWizardForm::~TrpsWizardForm() = default;

TacUserSettings* TrpsWizardForm::UserSettings() const
{
    return m_settings->Settings();
}

QTabWidget* TrpsWizardForm::pcMain() const
{
    return m_ui->pcMain;
}

QWidget* TrpsWizardForm::pnlClient() const
{
    return m_ui->pnlClient;
}

QWidget* TrpsWizardForm::pnlBottom() const
{
    return m_ui->pnlBottom;
}

QPushButton* TrpsWizardForm::btnNext() const
{
    return m_ui->btnNext;
}

QPushButton* TrpsWizardForm::btnPrev() const
{
    return m_ui->btnPrev;
}

QPushButton* TrpsWizardForm::btnStorno() const
{
    return m_ui->btnStorno;
}

void TrpsWizardForm::FormThread()
{
    // Only wsFinishing blocks Next and Back, so this state leaves them usable.
    m_wizardState = wsSettingUp;
    TacForm::FormThread();
    if (CloseForm())
        return;
    try {
        // metaObject() is virtual, so each derived class with its own Q_OBJECT gets its own key: a
        // class X is stored under "Forms.X". A failure here is shown, and the wizard still opens.
        m_settings->Open(QStringLiteral("usFormInfo"),
                         QStringLiteral("Forms.") + QLatin1String(metaObject()->className()), Logger());
    } catch (const std::exception& e) {
        acShowDatabaseException(e, GetMessage(QStringLiteral("messages.errors.cannot_load_form_settings")),
                                this);
    }
    {
        const TacHourGlassCursor cursor;
        // Holding Ctrl while the wizard opens keeps its designed size.
        if (!(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier))
            LoadFormSettings();
        // Wherever it was left, it opens over its owner.
        QWidget* owner = parentWidget() ? parentWidget()->window() : acMainWindow();
        // The area is the owner's frame, else the free part of the screen, else an invalid
        // rectangle that leaves the window where it is. For an owner at 100,100 sized 800x600, the
        // centre is 499,399 and a 400x300 wizard moves to 300,250.
        const QRect area = owner      ? owner->frameGeometry()
                           : screen() ? screen()->availableGeometry()
                                      : QRect();
        if (area.isValid()) {
            QRect frame = geometry();
            frame.moveCenter(area.center());
            move(frame.topLeft());
        }
    }
    SetPageColor(palette().color(QPalette::Window));
    m_ui->pcMain->tabBar()->hide();
    const int count = m_ui->pcMain->count();
    if (count > 0) {
        // Finds the first enabled page: with page 0 disabled and page 1 enabled it is 1. If all
        // are disabled, the search stops at the last page.
        int index = 0;
        while (!m_ui->pcMain->isTabEnabled(index) && index < count - 1)
            ++index;
        ActivatePage(index);
    } else {
        UpdateActions();
    }
}

QWidget* TrpsWizardForm::GetCurrentPage() const
{
    return m_ui->pcMain->currentWidget();
}

QString TrpsWizardForm::GetCurrentPageName() const
{
    const QWidget* page = GetCurrentPage();
    return page ? page->objectName() : QString();
}

// Counts the unbroken run of disabled pages right after the current one. With page 1 current, 2
// and 3 disabled and 4 enabled, the result is 2.
int TrpsWizardForm::NextDisabledPagesFromCurrent() const
{
    int disabled = 0;
    for (int index = m_ui->pcMain->currentIndex() + 1;
         index < m_ui->pcMain->count() && !m_ui->pcMain->isTabEnabled(index); ++index)
        ++disabled;
    return disabled;
}

int TrpsWizardForm::PrevDisabledPagesFromCurrent() const
{
    int disabled = 0;
    for (int index = m_ui->pcMain->currentIndex() - 1; index >= 0 && !m_ui->pcMain->isTabEnabled(index);
         --index)
        ++disabled;
    return disabled;
}

bool TrpsWizardForm::IsLastPage() const
{
    const int count = m_ui->pcMain->count();
    // True when the disabled run reaches the end. With 5 pages, page 2 current and 3 and 4
    // disabled, 5 - 2 equals 2 + 1; if only 3 is disabled, 5 - 1 does not.
    return count > 0 && count - NextDisabledPagesFromCurrent() == m_ui->pcMain->currentIndex() + 1;
}

// Returns false when the query refuses or the finish fails. The last page is determined after the
// query, so NextPageQuery may still enable or disable pages and thereby choose between going on
// and finishing.
bool TrpsWizardForm::NextPage()
{
    bool allow = true;
    NextPageQuery(allow);
    if (!allow)
        return false;
    if (IsLastPage()) {
        m_wizardState = wsFinishing;
        // Nothing can be pressed while the finish runs; one that fails leaves the wizard open with
        // only Cancel, its error shown.
        m_finishRunning = true;
        UpdateActions();
        // Runs on every way out of this block, the failed finish included. It releases only
        // m_finishRunning; m_wizardState stays wsFinishing, which keeps Next and Back disabled.
        const auto finished = qScopeGuard([this] {
            m_finishRunning = false;
            UpdateActions();
        });
        try {
            FinishWizard();
        } catch (const std::exception& error) {
            HandleApplicationException(this, error);
            return false;
        }
        // A result that FinishWizard has set itself is kept.
        if (ModalResult() == 0)
            SetModalResult(mrOk);
    } else if (m_ui->pcMain->count() > 0) {
        // From page 1 with 2 and 3 disabled this gives 1 + 1 + 2 = 4. The target exists, because
        // IsLastPage has ruled out a disabled run up to the end.
        ActivatePage(m_ui->pcMain->currentIndex() + 1 + NextDisabledPagesFromCurrent());
    }
    return allow;
}

void TrpsWizardForm::PrevPage()
{
    const int current = m_ui->pcMain->currentIndex();
    if (current > 0)
        ActivatePage(current - 1 - PrevDisabledPagesFromCurrent());
}

// The page is switched before the hook, so GetCurrentPage already returns the new page there. The
// actions come last, to take in what the hook changed. The first page shown by FormThread passes
// through here too.
void TrpsWizardForm::ActivatePage(int index)
{
    m_ui->pcMain->setCurrentIndex(index);
    DoChangePage(m_ui->pcMain->currentWidget());
    UpdateActions();
}

void TrpsWizardForm::SetPageEnabled(QWidget* page, bool enabled)
{
    const int index = m_ui->pcMain->indexOf(page);
    if (index >= 0)
        m_ui->pcMain->setTabEnabled(index, enabled);
    // Disabling later pages can make the current one the last, which turns the Next caption into
    // the finish caption.
    UpdateActions();
}

bool TrpsWizardForm::PageEnabled(QWidget* page) const
{
    const int index = m_ui->pcMain->indexOf(page);
    return index >= 0 && m_ui->pcMain->isTabEnabled(index);
}

void TrpsWizardForm::AdoptPages(QTabWidget* pages)
{
    MoveTabPages(*pages, *m_ui->pcMain);
    UpdateActions();
}

// The default leaves the flag as NextPage set it, so every step is allowed.
void TrpsWizardForm::NextPageQuery(bool&) {}

void TrpsWizardForm::DoChangePage(QWidget*) {}

// FormThread calls this with the form's own window colour, so a colour set before that is
// replaced.
void TrpsWizardForm::SetPageColor(const QColor& color)
{
    m_pageColor = color;
    QPalette palette = m_ui->pcMain->palette();
    palette.setColor(QPalette::Window, color);
    m_ui->pcMain->setPalette(palette);
}

void TrpsWizardForm::actNextUpdate()
{
    m_actNext->setEnabled(m_ui->pcMain->count() > 0 && m_wizardState != wsFinishing);
    m_actNext->setText(IsLastPage() ? FinishCaption : NextCaption);
}

void TrpsWizardForm::actPrevUpdate()
{
    // Back needs an enabled page before the current one. On page 2 with 0 and 1 disabled, 2 < 2 is
    // false; PrevPage would otherwise compute 2 - 1 - 2 = -1.
    m_actPrev->setEnabled(m_ui->pcMain->count() > 0 && m_wizardState != wsFinishing &&
                          PrevDisabledPagesFromCurrent() < m_ui->pcMain->currentIndex());
}

void TrpsWizardForm::actStornoUpdate()
{
    // Depends on the running finish alone, not on m_wizardState, so the user can still cancel
    // after a failed finish.
    m_actStorno->setEnabled(!m_finishRunning);
}

void TrpsWizardForm::UpdateActions()
{
    actNextUpdate();
    actPrevUpdate();
    actStornoUpdate();
}

bool TrpsWizardForm::CloseQuery()
{
    // During the finish the close is refused without asking the base class.
    return !m_finishRunning && TacForm::CloseQuery();
}

void TrpsWizardForm::actStornoExecute()
{
    SetModalResult(mrCancel);
    StornoWizard();
}

QString TrpsWizardForm::GetMessage(const QString& key) const
{
    return CentreMessage(key);
}

// Only reports and marks the form for closing; control returns to the caller, which has to stop
// its own setup.
void TrpsWizardForm::ExpectedParamNotExist(const QString& paramName)
{
    ShowErrorMessage(MessageWithParam(QStringLiteral("messages.errors.expected_param_not_found"), paramName));
    SetCloseForm(true);
}

// Does nothing without active settings. Exceptions are not caught here and reach the caller.
void TrpsWizardForm::SaveFormSettings()
{
    TacUserSettings* settings = UserSettings();
    if (!settings || !settings->Active())
        return;
    const TrpsFormPlacement placement = TrpsFormPlacement::Read(*this, m_normalGeometry);
    settings->SetValue(FlagsKey, placement.Flags);
    settings->SetValue(ShowCmdKey, placement.ShowCmd);
    settings->SetValue(MinMaxPosKey, placement.MinMaxPosText());
    settings->SetValue(NormPosKey, placement.NormPosText());
    m_settings->Save();
}

void TrpsWizardForm::LoadFormSettings()
{
    TacUserSettings* settings = UserSettings();
    if (!settings || !settings->Active())
        return;
    const TacHourGlassCursor cursor;
    try {
        // Starts from the window's present placement, so a value missing from the settings keeps
        // its current one.
        TrpsFormPlacement placement = TrpsFormPlacement::Read(*this, m_normalGeometry);
        if (!isVisible())
            placement.ShowCmd = 0;
        if (const kis::Variant flags = settings->GetValue(FlagsKey); Present(flags))
            placement.Flags = flags.AsString().toInt();
        if (const kis::Variant minMax = settings->GetValue(MinMaxPosKey); Present(minMax))
            placement.ReadMinMaxPos(minMax.AsString());
        if (const kis::Variant normal = settings->GetValue(NormPosKey); Present(normal))
            placement.ReadNormPos(normal.AsString(), geometry());
        else
            placement.CentreOnMainWindow(*this);
        // A rectangle without a positive width is not applied, and m_normalGeometry stays as it
        // was.
        if (placement.Right > placement.Left)
            m_normalGeometry = placement.ApplyNormal(*this);
        // Comes after the normal rectangle has been applied; without a stored value the window
        // state is left alone.
        if (const kis::Variant showCmd = settings->GetValue(ShowCmdKey); Present(showCmd))
            setWindowState(TrpsFormPlacement{.ShowCmd = showCmd.AsString().toInt()}.WindowState());
    } catch (const std::exception&) {
        // The wizard opens despite the error, keeping whatever was applied before it.
        ShowErrorMessage(GetMessage(QStringLiteral("messages.errors.cannot_load_form_settings")));
    }
}
