#pragma once

#include "adm_dlg_ReportFolders.h"

#include "report/Layout.h"

#include <memory>
#include <vector>

class QAction;

namespace Ui {
class TadmReportReport;
}

using TReportReportMode = TReportFoldersMode;

// The properties of a stored report: caption, name (fixed once the report exists), icon, the
// class of its parameter frame, the system flag, the queries that feed its pipelines and its
// parameters. Given and handed back in the internal parameters; the caller saves them.
// "PARAMETERS" carries the parameter list as text and comes back edited.
class TadmReportReport : public TrpsDialogForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TadmReportReport(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                          const TVarList* internalParameters = nullptr);
    ~TadmReportReport() override;

    QAction* actOk() const { return m_actOk; }
    QAction* actCancel() const { return m_actCancel; }
    const QByteArray& ReportQueries() const { return m_queries; }
    const std::vector<kis::report::ReportParameter>& ReportParameters() const { return m_parameters; }

protected:
    void FormThread() override;
    void showEvent(QShowEvent* event) override;

private:
    bool LoadParameters();
    void FillQueries();
    void FillParameters();
    void QueriesChanged();
    void ParametersChanged();
    void KeepEmptyLastRow(class QTableWidget* grid);
    void SetChanged();
    void UpdateCaption();
    void UpdateOk();
    void actOkExecute();

    std::unique_ptr<Ui::TadmReportReport> m_ui;
    QAction* m_actOk;
    QAction* m_actCancel;
    int m_mode = rpNew;
    bool m_loading = true;
    bool m_filling = false;
    bool m_changed = false;
    QByteArray m_queries;
    std::vector<kis::report::ReportParameter> m_parameters;
    // The types the parameters came with, by row, for those the type list does not name.
    std::vector<kis::report::ParamType> m_keptTypes;
};
