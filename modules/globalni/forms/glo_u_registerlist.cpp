/*
 * Adds an inactive filter, approval and reports to a grid list. The constructor creates the
 * actions and hooks into the list's OnBeforeInit, where the approval right is read; the menu and
 * tool bar builders then take in the approval actions that are visible. From then on a timer keeps
 * the enabled state in step with the selection. The filter sets parameters of the list's query,
 * and approval passes the selected keys to the database and rereads the list.
 */
#include "glo_u_registerlist.h"

#include "globalni/glo_u_approval.h"

#include "repository/forms/rps_BarManager.h"
#include "repository/lists/rps_GridForm.h"
#include "repository/lists/rps_GridFormSupport.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_ExtendedActions.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "ui/Grid.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace {

// Loading and saving share this key. It does not follow the action's object name, which the caller
// chooses.
const QString InactiveSettingKey = QStringLiteral("actNeAktivni");
const QString FunctionsCategory = QStringLiteral("Funkce");
const QString PrintCategory = QStringLiteral("Tisk");

} // namespace

// The withdrawal action exists just when asked for; otherwise its pointer stays null and
// ApprovalActions leaves it out.
TGloRegisterList::TGloRegisterList(TrpsGridForm& list, QString keyParameter, const char* inactiveName,
                                   bool withdraw)
    : QObject(&list), m_list(list), m_keyParameter(std::move(keyParameter))
{
    m_actNeAktivni = NewGridAction(&list, inactiveName, QStringLiteral("Zobrazovat neaktivní"), {},
                                   FunctionsCategory, -1, QKeySequence(Qt::CTRL | Qt::Key_H), true);
    m_actSchvalit = NewGridAction(&list, "actSchvalit", QStringLiteral("Schválit"), {}, FunctionsCategory, -1,
                                  QKeySequence(Qt::CTRL | Qt::Key_X));
    if (withdraw)
        m_actZrusitSchvaleni = NewGridAction(&list, "actZrusitSchvaleni", QStringLiteral("Zrušení schválení"),
                                             {}, FunctionsCategory);
    // The signal comes from the user's choice, not from setChecked, so LoadSetting does not cause
    // a reread. The filter is applied first, so that the refresh reads with the new value.
    connect(m_actNeAktivni, &QAction::triggered, this, [this] {
        m_list.FilterDataset();
        m_list.RefreshData();
    });
    connect(m_actSchvalit, &QAction::triggered, this, [this] { SetApproval(true); });
    if (m_actZrusitSchvaleni)
        connect(m_actZrusitSchvaleni, &QAction::triggered, this, [this] { SetApproval(false); });
    // Hidden until the right has been read, so the actions do not show without it.
    for (QAction* action : ApprovalActions())
        action->setVisible(false);
    // Decided before the menus are built, which show the approval only with the right.
    list.OnBeforeInit = [this](QObject*) { ReadApprovalRight(); };
    // The state is polled four times a second, so a change of focus, selection or data shows in
    // the actions within about 250 ms.
    auto* timer = new QTimer(this);
    timer->setInterval(250);
    connect(timer, &QTimer::timeout, this, &TGloRegisterList::UpdateActions);
    timer->start();
}

// Holds one or two actions and no null pointer, so callers can loop over it without a check.
std::vector<QAction*> TGloRegisterList::ApprovalActions() const
{
    std::vector<QAction*> actions{m_actSchvalit};
    if (m_actZrusitSchvaleni)
        actions.push_back(m_actZrusitSchvaleni);
    return actions;
}

// Must run before the menus and tool bar are built, since they skip hidden approval actions.
void TGloRegisterList::ReadApprovalRight()
{
    // The name comes from the meta-object, so it is the class of the actual list, not
    // TrpsGridForm, as long as that class declares Q_OBJECT. Without an application centre or form
    // information the right is denied.
    const TacFormInfo* info =
        AppCentre ? AppCentre->FindFormInfo(QLatin1String(m_list.metaObject()->className())) : nullptr;
    m_approvalRight = info && info->IsRightEnabled(17);
    for (QAction* action : ApprovalActions()) {
        action->setVisible(m_approvalRight);
        action->setEnabled(m_approvalRight);
    }
}

// Changes just the enabled state; visibility stays as ReadApprovalRight left it. The data set may
// be null, so it is tested before it is asked anything.
void TGloRegisterList::UpdateActions()
{
    const kis::data::DataSet* dataSet = m_list.GetCurrentDataSet();
    // With no row selected there is nothing to approve.
    const bool enabled = m_approvalRight && m_list.GetWorkWithGrid() && dataSet && dataSet->Active() &&
                         !dataSet->IsEmpty() && m_list.UseTableName() && m_list.SelectedCount() > 0;
    for (QAction* action : ApprovalActions())
        action->setEnabled(enabled);
}

// May be called more than once: the reports are appended, and BuildPrintMenu later lists them in
// this order.
void TGloRegisterList::AddReports(const std::vector<TGloReportAction>& reports)
{
    for (const TGloReportAction& report : reports) {
        auto* action = new TReportExecuteAction(&m_list);
        action->setObjectName(QLatin1String(report.Name));
        action->setText(report.Caption);
        action->setProperty("category", PrintCategory);
        action->setProperty("beginGroup", report.BeginGroup);
        action->SetReportPath(report.ReportPath);
        // Copied because the action runs long after the caller's vector of reports may be gone.
        const QString parameter = report.Parameter;
        const QString field = report.Field;
        action->OnExecute = [this, parameter, field](TReportExecuteAction& sender) {
            // Cleared at every run, so a report started without a selection does not get the keys
            // of an earlier run.
            sender.Parameters().Clear();
            const QString selected = SelectedValues(field);
            // Selected keys 5 and 8 are passed as "(5,8)". With nothing selected the parameter is
            // left out instead of being sent as "()".
            if (!parameter.isEmpty() && m_list.SelectedCount() > 0 && !selected.isEmpty())
                sender.Parameters().PutValue(parameter, kis::Variant(u'(' + selected + u')'));
        };
        m_list.addAction(action);
        m_reports.push_back(action);
    }
}

// Selected rows with the values 3, 7, 3 and an empty one give "3,7".
QString TGloRegisterList::SelectedValues(const QString& field) const
{
    const kis::data::DataSet* dataSet = m_list.GetCurrentDataSet();
    // Without a field name, or without a data set to look it up in, the list's own text of the
    // selected records is used.
    if (field.isEmpty() || !dataSet)
        return m_list.GetSelectedRecords();
    const int column = dataSet->FieldByName(field).FieldNo();
    QStringList values;
    // These are row numbers of the source data, which ValueAt expects, not positions in the grid.
    for (const int row : m_list.Grid()->SelectedSourceRows()) {
        const QString value = dataSet->ValueAt(row, column).AsString();
        if (!value.isEmpty() && !values.contains(value))
            values << value;
    }
    return values.join(u',');
}

// Sets the parameters but reads nothing; the rows change at the next refresh. A parameter the
// list's query does not have is skipped.
void TGloRegisterList::FilterActive()
{
    try {
        // The lists read every record: no single one asked for.
        if (kis::data::Param* id = m_list.FindCurrentDatasetParam(QStringLiteral("AID")))
            id->SetValue(kis::Variant::Null());
        if (kis::data::Param* active = m_list.FindCurrentDatasetParam(QStringLiteral("AAKTIVNI")))
            active->SetValue(m_actNeAktivni->isChecked() ? 0 : 1);
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), &m_list);
    }
}

// The right is tested here too, so a call that does not come through the action is also refused
// without it.
bool TGloRegisterList::SetApproval(bool approve)
{
    if (!m_approvalRight)
        return false;
    // Shows the wait cursor until the method returns, whichever way it leaves.
    const TacHourGlassCursor cursor;
    QStringList keys;
    m_list.FillSelectedRecords(keys);
    // A list without a transaction has no database to write to and ends like an empty selection,
    // with false and no message.
    TacDatabase* database = m_list.Transaction() ? m_list.Transaction()->DefaultDatabase() : nullptr;
    if (keys.isEmpty() || !database)
        return false;
    try {
        GloSetApproval(*database, keys, m_keyParameter, approve);
    } catch (const std::exception& error) {
        // HandleDatabaseError gets the first chance to deal with the error; the general display
        // follows just when it reports that it did not.
        if (!HandleDatabaseError(error, QString()))
            acShowDatabaseException(error, QString(), &m_list);
        return false;
    }
    // Reached after success alone, so the rows are read again with their new approval state.
    m_list.RefreshData();
    return true;
}

// With no active settings or no stored value the filter keeps its present state.
void TGloRegisterList::LoadSetting()
{
    TacUserSettings* settings = m_list.UserSettings();
    if (!settings || !settings->Active())
        return;
    const kis::Variant value = settings->GetValue(InactiveSettingKey);
    // Just ticks the action; the rows follow when the list is next filtered and read.
    if (!value.IsEmptyOrNull() && !value.AsString().isEmpty())
        m_actNeAktivni->setChecked(value.AsBool());
}

void TGloRegisterList::SaveSetting()
{
    if (TacUserSettings* settings = m_list.UserSettings(); settings && settings->Active())
        settings->SetValue(InactiveSettingKey, kis::Variant(m_actNeAktivni->isChecked()));
}

// Needs AddReports to have run, since it goes through the actions collected there.
void TGloRegisterList::BuildPrintMenu()
{
    for (TReportExecuteAction* report : m_reports)
        m_list.CreateMenuItem(report, QStringLiteral("siTisk"), -1, report->property("beginGroup").toBool());
}

// The pop-up is optional: without a bar manager or that sub-item the actions still go into the
// main menu.
void TGloRegisterList::BuildFunctionsMenu()
{
    QMenu* popup =
        m_list.BarManager() ? m_list.BarManager()->FindSubItem(QStringLiteral("siPopupFunctions")) : nullptr;
    // Visibility stands for the right here, so a user without it gets no approval items at all.
    for (QAction* action : ApprovalActions())
        if (action->isVisible()) {
            m_list.CreateMenuItem(action, QStringLiteral("siFunkce"), -1, false);
            if (popup)
                m_list.LinkPopupMenuItem(action, popup, -1, false);
        }
    m_list.CreateMenuItem(m_actNeAktivni, QStringLiteral("siFunkce"), -1, false, bsChecked);
    if (popup)
        m_list.LinkPopupMenuItem(m_actNeAktivni, popup, -1, false);
}

// The caption serves as the tool bar's name, so the accelerator mark is taken out: "&Funkce" would
// become "Funkce".
QString TGloRegisterList::FunctionsBar() const
{
    return m_list.GetCaption(QStringLiteral("functions")).remove(u'&');
}

// Puts the actions in the same order as the menu, approval first and the inactive filter last.
void TGloRegisterList::BuildFunctionsToolbar()
{
    const QString bar = FunctionsBar();
    for (QAction* action : ApprovalActions())
        if (action->isVisible())
            m_list.CreateToolBarButton(action, bar, -1, false);
    m_list.CreateToolBarButton(m_actNeAktivni, bar, -1, false, bsChecked);
}
