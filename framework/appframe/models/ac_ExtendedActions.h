#pragma once

#include "appframe/runtime/ac_VarList.h"

#include <QAction>

#include <functional>

class TacReports;

// An action of a module form that runs a stored report by its full name ("Folder.Sub.Report"):
// the form's handler fills Parameters first; the report then runs at once when they cover all
// its parameters, else its parameter dialog opens. While the reports model is active the action
// is shown and enabled only when the report exists.
class TReportExecuteAction : public QAction
{
    Q_OBJECT
    Q_PROPERTY(QString ReportPath READ ReportPath WRITE SetReportPath)
public:
    // The reports of the application centre when none is given.
    explicit TReportExecuteAction(QObject* parent = nullptr, TacReports* reports = nullptr);

    TVarList& Parameters() { return m_parameters; }
    const QString& ReportPath() const { return m_reportPath; }
    void SetReportPath(const QString& path);

    // Runs when the action is triggered, before the report: fills Parameters.
    std::function<void(TReportExecuteAction& sender)> OnExecute;

    void Execute();
    // Visible and enabled as the report exists while the model is active; unchanged otherwise.
    void OnUpdateAction();

private:
    TacReports* Reports() const;

    TVarList m_parameters;
    QString m_reportPath;
    TacReports* m_reports;
};
