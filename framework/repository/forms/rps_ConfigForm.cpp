/*
 * Lets the user edit the stored settings of another form, which the internal parameters name.
 * Starting up opens the settings section for that form's class, loads it and runs the first link
 * of the navigation tree, whose links trigger actions. Edits raise a modified flag, which together
 * with an open store enables OK. OK writes the settings, while the close query asks about unsaved
 * changes.
 */
#include "rps_ConfigForm.h"

#include "ui_rps_ConfigForm.h"

#include "rps_ClassCreator.h"
#include "rps_EventsStack.h"
#include "rps_SettingsStore.h"

#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"

#include <QAction>
#include <QPushButton>
#include <QTabBar>

namespace {

const QString CloseQueryName = QStringLiteral("DoCloseQuery");
constexpr int LinkActionRole = Qt::UserRole + 1;

QAction* LinkAction(const QTreeWidgetItem* item)
{
    return item ? item->data(0, LinkActionRole).value<QAction*>() : nullptr;
}

} // namespace

TrpsConfigForm::TrpsConfigForm(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsDialogForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TrpsConfigForm>()),
      m_config(std::make_unique<TrpsSettingsStore>()), m_actOK(new QAction(QStringLiteral("&OK"), this)),
      m_actCancel(new QAction(QStringLiteral("&Storno"), this))
{
    m_ui->setupUi(pnlClient());
    resize(554, 416);
    m_actOK->setObjectName(QStringLiteral("actOK"));
    m_actOK->setToolTip(QStringLiteral("Uložit"));
    m_actOK->setProperty("category", QStringLiteral("Editace"));
    m_actCancel->setObjectName(QStringLiteral("actCancel"));
    m_actCancel->setProperty("category", QStringLiteral("Editace"));
    actExit()->setEnabled(false);
    connect(m_actOK, &QAction::triggered, this, &TrpsConfigForm::actOKExecute);
    connect(m_actCancel, &QAction::triggered, this, &TrpsConfigForm::actCancelExecute);
    BindButton(Button1(), m_actOK);
    BindButton(Button2(), m_actCancel);
    connect(m_ui->NavBar, &QTreeWidget::itemClicked, this, &TrpsConfigForm::NavBarLinkClick);
    connect(m_ui->NavBar, &QTreeWidget::itemActivated, this, &TrpsConfigForm::NavBarLinkClick);
    BecomeMDIChild();
    SetVisibleAtCreation(true);
}

TrpsConfigForm::~TrpsConfigForm()
{
    // The handler captures this form, so it has to be removed, under the name it was added with,
    // before the form is gone.
    EventsStack().Remove(OnCloseQuery, this, CloseQueryName);
}

TacUserSettings* TrpsConfigForm::ConfigSettings() const
{
    return m_config->Settings();
}

TacTransaction* TrpsConfigForm::ConfigTransaction() const
{
    return m_config->Transaction();
}

QTreeWidget* TrpsConfigForm::NavBar() const
{
    return m_ui->NavBar;
}

QLabel* TrpsConfigForm::pnlTitle() const
{
    return m_ui->pnlTitle;
}

QTabWidget* TrpsConfigForm::PC() const
{
    return m_ui->PC;
}

QWidget* TrpsConfigForm::pnlLeft() const
{
    return m_ui->pnlLeft;
}

void TrpsConfigForm::SetCallFormCaption(const QString& caption)
{
    m_callFormCaption = caption;
    SetFormCaption(AddSpaceToStart(
        MessageWithParam(QStringLiteral("messages.captions.configuration_to_form"), caption)));
}

QTreeWidgetItem* TrpsConfigForm::AddNavBarGroup(const QString& caption)
{
    auto* group = new QTreeWidgetItem(m_ui->NavBar, {caption});
    QFont font = group->font(0);
    font.setBold(true);
    group->setFont(0, font);
    // Enabled but not selectable. A group carries no action either, so a click on it does nothing
    // in NavBarLinkClick.
    group->setFlags(Qt::ItemIsEnabled);
    return group;
}

// Text, icon and hint are copied once, the text without its mnemonic mark: "&Colours" shows as
// "Colours". The item keeps a bare pointer, so the action must live as long as the link can be
// clicked.
QTreeWidgetItem* TrpsConfigForm::AddNavBarLink(QTreeWidgetItem* group, QAction* action)
{
    auto* link = new QTreeWidgetItem(group, {action ? QString(action->text()).remove(u'&') : QString()});
    if (action) {
        link->setIcon(0, action->icon());
        link->setToolTip(0, action->toolTip());
        link->setData(0, LinkActionRole, QVariant::fromValue(action));
    }
    return link;
}

void TrpsConfigForm::FormThread()
{
    TrpsDialogForm::FormThread();
    if (CloseForm())
        return;
    m_ui->PC->tabBar()->hide();
    const kis::Variant className = ParamValue(InternalParameters(), QLatin1String(csCallFormClassName));
    if (className.IsEmptyOrNull()) {
        ExpectedParamNotExist(QLatin1String(csCallFormClassName));
        return;
    }
    SetCallFormClassName(className.AsString());
    const kis::Variant caption = ParamValue(InternalParameters(), QLatin1String(csCallFormCaption));
    if (caption.IsEmptyOrNull()) {
        ExpectedParamNotExist(QLatin1String(csCallFormCaption));
        return;
    }
    SetCallFormCaption(caption.AsString());
    // Needs the class name set above: for TOrderForm the section is Forms.TOrderForm.
    m_config->Open(QStringLiteral("ConfigSettings"), QStringLiteral("Forms.") + m_callFormClassName,
                   Logger());
    if (m_config->Active())
        LoadConfiguration();
    for (int i = 0; i < m_ui->NavBar->topLevelItemCount(); ++i)
        m_ui->NavBar->topLevelItem(i)->setExpanded(i == 0);
    if (QTreeWidgetItem* group = m_ui->NavBar->topLevelItem(0)) {
        QTreeWidgetItem* first = group->child(0);
        m_ui->NavBar->setCurrentItem(first ? first : group);
        // Making an item current sends no click, so the first link is run by hand.
        if (LinkAction(first))
            NavBarLinkClick(first);
    }
    // Loading and the first link may have marked the form as modified. The flag is written
    // directly because SetModified does nothing while the form is initializing.
    m_modified = false;
    UpdateOK();
    // Added last, so a start that returned early for a missing parameter leaves no handler behind.
    EventsStack().Add(
        OnCloseQuery, this, CloseQueryName,
        TCloseQueryEvent([this](QObject* sender, bool& canClose) { DoCloseQuery(sender, canClose); }));
}

void TrpsConfigForm::NavBarLinkClick(QTreeWidgetItem* item)
{
    QAction* action = LinkAction(item);
    if (!action)
        return;
    m_ui->pnlTitle->setText(QStringLiteral("  ") + item->text(0));
    action->trigger();
}

void TrpsConfigForm::SetModified(bool value)
{
    if (Initializing())
        return;
    m_modified = value;
    UpdateOK();
}

void TrpsConfigForm::UpdateOK()
{
    m_actOK->setEnabled(m_config->Active() && m_modified);
}

// The flag is cleared before the modal result is set, so a close query that follows finds nothing
// to ask about. When the store is not open nothing is written, yet the form still ends with mrOk.
void TrpsConfigForm::actOKExecute()
{
    if (m_config->Active()) {
        SaveConfiguration();
        SetModified(false);
        m_config->Save();
    }
    SetModalResult(mrOk);
}

void TrpsConfigForm::actCancelExecute()
{
    SetModalResult(mrCancel);
}

// Yes saves through the same path as the OK button, No lets the form close without saving, and any
// other answer keeps it open. canClose is only ever set to false here, so a refusal made by an
// earlier handler stands.
void TrpsConfigForm::DoCloseQuery(QObject*, bool& canClose)
{
    if (!m_modified || !m_actOK->isEnabled())
        return;
    switch (acMessageDlg(GetMessage(QStringLiteral("messages.confirmations.post_record")), mtConfirmation,
                         {mbYes, mbNo, mbCancel}, 0)) {
    case mrYes:
        actOKExecute();
        break;
    case mrNo:
        break;
    default:
        canClose = false;
        break;
    }
}
