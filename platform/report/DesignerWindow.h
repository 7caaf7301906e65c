#pragma once

#include "ReportQueries.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QTreeWidgetItem;

namespace Ui {
class DesignerWindow;
}

namespace kis::report {

class Element;
class PreviewWindow;
class Report;
struct Document;

// The report designer: the bands and components of the report's layout on a page (placed, moved
// and sized with the mouse), the structure tree, the property panel, the queries, the parameters,
// the shared script and a live preview. It edits the report's layout in place; saving is the
// host's (OnSave), and closing a modified design asks first.
class DesignerWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit DesignerWindow(Report& report, QWidget* parent = nullptr);
    ~DesignerWindow() override;

    const ReportQueries& Queries() const { return m_queries; }
    void SetQueries(ReportQueries queries);
    bool Modified() const;
    void SetModified(bool modified);
    // Shown modally until closed.
    void ExecModal();
    // Runs the report into the preview tab; false when it failed (the reason stands there).
    bool RefreshPreview();
    // Saves through OnSave; true when saved.
    bool Save();

    // Saves the design (layout and queries); true when saved.
    std::function<bool()> OnSave;
    // Asked before a modified design closes; the default asks "Chcete uložit změny?".
    std::function<void(bool& canClose)> OnCloseQuery;
    std::function<void()> OnClose;
    std::function<void()> OnShow;
    // Makes the pipelines of the current queries before a preview; false: no preview.
    std::function<bool()> OnPreparePreview;
    // The fields of a pipeline that is not open.
    std::function<QStringList(const QString& pipeline)> OnFieldNames;

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildInsertActions();
    void FillStructure();
    void AddStructureItem(QTreeWidgetItem* parent, Element& element, const QString& text);
    void SelectElement(Element* element);
    void Changed();
    void ToggleBand(int type, bool on);
    void AddGroup();
    void RemoveGroup();
    void SyncBandActions();
    void FillParameters();
    void ReadParameters();
    void FillQueries();
    void QuerySelected();
    void QueryEdited();
    QStringList PipelineNames() const;
    QStringList FieldNames(const QString& pipeline) const;
    void SaveAs();

    std::unique_ptr<Ui::DesignerWindow> m_ui;
    Report& m_report;
    ReportQueries m_queries;
    std::unique_ptr<Document> m_document;
    PreviewWindow* m_preview = nullptr;
    bool m_filling = false;
};

} // namespace kis::report
