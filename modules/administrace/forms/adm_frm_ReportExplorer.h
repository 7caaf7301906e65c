#pragma once

#include "repository/forms/rps_MenuForm.h"

#include "report/Layout.h"

#include <QPointer>

#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QStandardItemModel;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TacFrame;
class TacReport;
class TacReportFolder;
class TacReports;

namespace Ui {
class TadmReportExplorer;
}

namespace kis::ui {
class Grid;
}

enum TreMode
{
    remUser = 0,
    remEdit = 1,
    remDeveloper = 2
};

// Where a drag started: the folder tree or the reports grid.
enum TReportDragSource
{
    rdsNone,
    rdsFolders,
    rdsReports
};

// The print reports of the company database: the folder tree, the reports of the chosen folder and
// the parameter frame of the chosen report, through which they are previewed and printed. In the
// editing modes folders and reports are created, changed, moved (by dragging them onto a folder)
// and deleted, and reports designed; the database decides each write by the user's rights.
class TadmReportExplorer : public TrpsMenuForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TadmReportExplorer(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                            const TVarList* internalParameters = nullptr);
    ~TadmReportExplorer() override;

    TreMode Mode() const { return m_mode; }
    bool EditingMode() const { return m_mode != remUser; }
    TacReportFolder* CurrentFolder() const { return m_currentFolder; }
    TacReport* CurrentReport() const { return m_currentReport; }
    TacFrame* CurrentFrame() const { return m_frame; }
    QTreeWidget* FoldersTree() const;
    kis::ui::Grid* ReportsGrid() const;
    QLabel* StatusPanel(int index) const;

    QAction* actNewReport() const { return m_actNewReport; }
    QAction* actEditReport() const { return m_actEditReport; }
    QAction* actDeleteReport() const { return m_actDeleteReport; }
    QAction* actReportProperties() const { return m_actReportProperties; }
    QAction* actPrintPreview() const { return m_actPrintPreview; }
    QAction* actPrint() const { return m_actPrint; }
    QAction* actCopyReportPath() const { return m_actCopyReportPath; }
    QAction* actNewFolder() const { return m_actNewFolder; }
    QAction* actEditFolder() const { return m_actEditFolder; }
    QAction* actDeleteFolder() const { return m_actDeleteFolder; }

    // Whether what is dragged from the source may be dropped on the folder node, and the drop.
    bool CanDropOn(TReportDragSource source, const QTreeWidgetItem* target) const;
    void DropOn(TReportDragSource source, QTreeWidgetItem* target);

    void SetCurrentFolder(TacReportFolder* folder);

protected:
    void FormThread() override;
    void BuildMenu() override;
    void BuildToolbars() override;
    void LoadFormSettings() override;
    void SaveFormSettings() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateActions();
    TacReports* Reports() const;
    QTreeWidgetItem* FindNode(int folderID) const;
    TacReportFolder* FolderOfNode(const QTreeWidgetItem* item) const;
    TReportDragSource SourceOf(const QObject* widget) const;
    void FillTree();
    void AddFolderNode(QTreeWidgetItem* parent, TacReportFolder* folder);
    void FillGrid();
    void GridFocusChanged();
    void GridFocusSettled();
    TacReport* ReportOfRow(int sourceRow) const;
    void SetCurrentReport(TacReport* report);
    void FreeFrame();
    void UpdateStatus();
    void UpdateActions();
    void ShowFolderPopup(const QPoint& position);
    void ShowGridPopup(const QPoint& globalPosition);

    void NewFolder();
    void EditFolder();
    void ShowFolderDialog(int mode);
    void DeleteFolder();
    void NewReport();
    void ReportProperties();
    void ShowReportDialog(int mode, TacReport* report);
    void ApplyReportValues(TacReport& report, const TVarList& values);
    void DeleteReports();
    void RunReport(int how);
    // The grid row of a report shows what the designer saved of it: its time and size.
    void ShowSavedReport(int id);
    void CopyReportPath();
    void Navigate(int step);

    std::unique_ptr<Ui::TadmReportExplorer> m_ui;
    QStandardItemModel* m_gridModel;
    QMenu* m_folderPopup;
    QMenu* m_gridPopup;
    QTimer* m_gridFocusTimer = nullptr;
    QTimer* m_folderTimer = nullptr;
    std::vector<QLabel*> m_status;
    TreMode m_mode = remUser;
    QString m_root;
    TacReportFolder* m_currentFolder = nullptr;
    TacReport* m_currentReport = nullptr;
    QPointer<TacFrame> m_frame;
    int m_reportsCount = 0;
    int m_selectedCount = 0;
    bool m_treeFollowsSelection = true;
    bool m_focusTreeFirst = true;
    // The navigation works on the folders while the tree has the focus, on the reports in the grid.
    bool m_navigateReports = false;
    // The working copy of a report's parameters while its dialog is open.
    std::vector<kis::report::ReportParameter> m_parameters;

    QAction* m_actNewReport = nullptr;
    QAction* m_actEditReport = nullptr;
    QAction* m_actDeleteReport = nullptr;
    QAction* m_actReportProperties = nullptr;
    QAction* m_actPrintPreview = nullptr;
    QAction* m_actPrint = nullptr;
    QAction* m_actCopyReportPath = nullptr;
    QAction* m_actNewFolder = nullptr;
    QAction* m_actEditFolder = nullptr;
    QAction* m_actDeleteFolder = nullptr;
    QAction* m_actExpandAllFolders = nullptr;
    QAction* m_actCollapseAllFolders = nullptr;
    QAction* m_actFirstRecord = nullptr;
    QAction* m_actPreviousRecord = nullptr;
    QAction* m_actNextRecord = nullptr;
    QAction* m_actLastRecord = nullptr;
};
