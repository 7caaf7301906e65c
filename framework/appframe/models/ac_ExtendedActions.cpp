/*
 * Runs a stored report when the action is triggered and shows or hides the action depending on
 * whether the active reports model knows the report. The model is looked up again at each use, so
 * an action made without one follows AppCentre.
 */
#include "ac_ExtendedActions.h"

#include "ac_Reports.h"
#include "appframe/centre/ac_AppCentre.h"

TReportExecuteAction::TReportExecuteAction(QObject* parent, TacReports* reports)
    : QAction(parent), m_reports(reports)
{
    connect(this, &QAction::triggered, this, &TReportExecuteAction::Execute);
    if (TacReports* model = Reports())
        connect(model, &TacReports::ReportsChanged, this, &TReportExecuteAction::OnUpdateAction);
}

TacReports* TReportExecuteAction::Reports() const
{
    return m_reports ? m_reports : (AppCentre ? AppCentre->Reports() : nullptr);
}

void TReportExecuteAction::SetReportPath(const QString& path)
{
    m_reportPath = path;
    OnUpdateAction();
}

void TReportExecuteAction::Execute()
{
    // The handler runs first because the parameters it fills, and a path it may change, are read
    // below.
    if (OnExecute)
        OnExecute(*this);
    TacReports* reports = Reports();
    if (reports && reports->Active())
        reports->DirectOpenReport(reports->IDOfFullName(m_reportPath), &m_parameters, false);
}

void TReportExecuteAction::OnUpdateAction()
{
    const TacReports* reports = Reports();
    if (!reports || !reports->Active())
        return;
    setVisible(reports->ReportExist(m_reportPath));
    setEnabled(isVisible());
}
