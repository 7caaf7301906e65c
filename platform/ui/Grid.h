#pragma once

#include "FilterCriteria.h"
#include "GridColumn.h"
#include "GridRoles.h"
#include "GroupingProxy.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QPrinter;
class QPageLayout;
class QPainter;

namespace kis::ui {

class FilterProxy;
class GridHeader;
class GridView;
class GroupByBox;
class FooterBar;
class FilterPanel;
class ColumnChooser;

enum class FilterPanelMode
{
    Never,
    WhenNotEmpty,
    Always
};

// Rows an export, a copy or a print takes.
enum class RowScope
{
    All,
    Selected
};

// The grid of every list window: declared columns over a source model (usually a data set's
// model), sorted, filtered and grouped by proxies, shown by a tree view. A list window drives it
// through this class alone; the parts are reachable for tests and special cases.
class Grid : public QWidget
{
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // ---- columns and data ----
    // Replaces the columns (and clears sorting, grouping and filter conditions on columns that
    // are no more). Columns are bound to the source's columns by field name.
    void SetColumns(std::vector<GridColumn> columns);
    int ColumnCount() const;
    // The declaration as it stands now (width and visibility as the user left them).
    GridColumn Column(int column) const;
    int ColumnOfField(const QString& fieldName) const;
    // Changes a column's caption, format, alignment, lookup or summaries.
    void UpdateColumn(int column, const GridColumn& declaration);
    void SetColumnVisible(int column, bool visible);
    bool ColumnVisible(int column) const;
    void SetColumnWidth(int column, int width);
    int ColumnWidth(int column) const;
    // Columns in the order the user sees them (hidden ones included).
    std::vector<int> VisualOrder() const;
    void MoveColumn(int column, int visualPosition);
    // A banded view: the columns of the bands in their order under the bands' captions, shown as
    // the bands say, every other column hidden. No bands make the header plain again (the columns
    // stay as they are).
    struct BandColumn
    {
        QString Field;
        bool Visible = true;
    };
    // A band may be pinned to the left or the right edge (the first and the last bands): it stays
    // in place while the others scroll sideways. A band with a width shares it among its columns.
    enum class BandPin
    {
        None,
        Left,
        Right
    };
    struct Band
    {
        QString Caption;
        std::vector<BandColumn> Columns;
        BandPin Pin = BandPin::None;
        int Width = 0;
    };
    void SetBands(const std::vector<Band>& bands);
    bool IsBanded() const;
    // The band's shown columns take the width in proportion to their widths now.
    void SetBandWidth(std::size_t band, int width);
    // The sum of the band's shown columns' widths.
    int BandWidth(std::size_t band) const;
    // The columns that have an in-place editor of that kind.
    std::vector<int> ColumnsWithEditor(const QString& kind) const;
    // A data set's model keeps the data set's current record and the focused row in step.
    void SetSourceModel(QAbstractItemModel* model);
    QAbstractItemModel* SourceModel() const;

    // ---- in-place editing ----
    // The source's own value of a cell (a lookup column's key, not its text); null when none.
    QVariant CellValue(int sourceRow, int column) const;
    // Writes a value into the source's cell; false when the source refuses it.
    bool SetCellValue(int sourceRow, int column, const QVariant& value);
    // The source row of an index of the view; -1 for group rows and footers.
    int SourceRowOf(const QModelIndex& viewIndex) const;
    // Opens the column's editor on the cell of the source row (focusing the row); false when the
    // column has no editor or the row is not shown.
    bool EditCell(int sourceRow, int column);

    // ---- sorting, filtering, grouping ----
    const std::vector<SortColumn>& Sorting() const;
    void SetSorting(std::vector<SortColumn> sorting);
    // The order in which the source model delivers its rows (a procedure's ORDER BY): sorting by
    // it needs no rows read.
    void SetSourceOrder(std::vector<SortColumn> order);
    const FilterCriteria& Filter() const;
    void SetFilter(const FilterCriteria& criteria);
    bool FilterActive() const;
    void SetFilterActive(bool active);
    QString FilterText() const;
    const std::vector<SortColumn>& Grouping() const;
    void SetGrouping(std::vector<SortColumn> grouping);
    DateGrouping DateGroupingMode() const;
    void SetDateGrouping(DateGrouping mode);
    void ExpandAll();
    void CollapseAll();
    bool AnyGroupExpanded() const;
    bool AnyGroupCollapsed() const;

    // ---- summaries ----
    void SetFooterVisible(bool visible);
    bool FooterVisible() const;
    void SetGroupFooterMode(GroupFooterMode mode);
    GroupFooterMode GroupFooter() const;
    // Footer and group footer summaries over the selected rows instead of all rows.
    void SetSummarySelectedOnly(bool selectedOnly);
    bool SummarySelectedOnly() const { return m_summarySelectedOnly; }
    QVariant FooterValue(int column) const;
    QString FooterText(int column) const;

    // ---- view options ----
    void SetGroupByBoxVisible(bool visible);
    bool GroupByBoxVisible() const;
    void SetFilterRowVisible(bool visible);
    bool FilterRowVisible() const;
    void SetColumnFilterButtons(bool shown);
    bool ColumnFilterButtons() const;
    void SetFilterPanelMode(FilterPanelMode mode);
    FilterPanelMode FilterPanel() const { return m_filterPanelMode; }
    // Columns shrink or grow to fill the width.
    void SetColumnAutoWidth(bool autoWidth);
    bool ColumnAutoWidth() const;
    void SetMultiSelect(bool multiSelect);
    bool MultiSelect() const;
    void SetIncrementalSearch(bool on);
    bool IncrementalSearch() const;
    // The texts of an unused filter row and of an empty grid, where a window words them itself.
    void SetFilterRowInfoText(const QString& text);
    void SetNoDataText(const QString& text);

    // ---- rows ----
    // Data rows after filtering (the record count a list window shows).
    int RecordCount() const;
    // The source row of the focused data row, -1 on a group row or without rows.
    int FocusedSourceRow() const;
    void SetFocusedSourceRow(int sourceRow);
    int FocusedColumn() const;
    // The focused row's first cell shown that takes typing becomes the current cell, so that a new
    // row is typed from its start wherever the keys were; false when the row has none.
    bool FocusFirstEditableCell();
    // Source rows of the selected data rows (a selected group row counts its rows), in the
    // grid's order.
    std::vector<int> SelectedSourceRows() const;
    int SelectedCount() const;
    void SelectAll();
    void ClearSelection();
    // Exactly these source rows selected (rows the filter hides stay unselected).
    void SelectSourceRows(const std::vector<int>& sourceRows);

    // ---- layout tools ----
    // Widths fitted to the caption and to a sample of rows (never all of them).
    void BestFit(int column);
    void BestFitAll();
    void ShowColumnChooser();
    void ShowFilterBuilder();

    // ---- stored view ----
    // Columns (order, width, visibility), sorting, grouping, expansion, summaries, options and,
    // when asked, the filter, in a versioned stream.
    QByteArray SaveView(bool withFilter = false) const;
    // Applies a stored view to the same columns; a stream of another version, of other columns
    // or damaged is refused and changes nothing (the reason in `error`).
    bool RestoreView(const QByteArray& view, bool withFilter = false, QString* error = nullptr);

    // ---- clipboard, exports, printing ----
    void CopyCellValue() const;
    void CopyRows(RowScope scope, bool withCaptions) const;
    // Collapsed groups show their group row only. Each returns false after showing nothing
    // when the file cannot be written (the reason in `error`).
    bool ExportToText(const QString& path, RowScope scope, QString* error = nullptr) const;
    bool ExportToHtml(const QString& path, RowScope scope, QString* error = nullptr) const;
    bool ExportToXml(const QString& path, RowScope scope, QString* error = nullptr) const;
    bool ExportToXlsx(const QString& path, RowScope scope, QString* error = nullptr) const;
    // The page set-up used by printing, and its stored form (for the list window's layout).
    QPageLayout PageLayout() const;
    void SetPageLayout(const QPageLayout& layout);
    QByteArray PrintSettings() const;
    bool SetPrintSettings(const QByteArray& settings);
    void PrintTo(QPrinter* printer, const QString& title, RowScope scope = RowScope::All) const;
    bool PrintToPdf(const QString& path, const QString& title, RowScope scope = RowScope::All) const;
    // Qt's dialogs, in Czech: print, preview, page set-up (true when accepted).
    void Print(const QString& title);
    void PrintPreview(const QString& title);
    bool PageSetup();

    // ---- parts ----
    GridView* View() const { return m_view; }
    GridHeader* Header() const { return m_header; }
    FilterProxy* FilterModel() const { return m_filter.get(); }
    GroupingProxy* GroupModel() const { return m_groups.get(); }
    GroupByBox* GroupBox() const { return m_groupBox; }
    FooterBar* Footer() const { return m_footer; }
    kis::ui::FilterPanel* FilterBar() const { return m_filterPanel; }

signals:
    void FocusedRowChanged(int sourceRow);
    void RowDoubleClicked(int sourceRow);
    void SelectionChanged();
    void SortingChanged();
    void FilterChanged();
    void GroupingChanged();
    void IncrementalSearchChanged(const QString& text);
    void IncrementalSearchSwitched(bool on);
    // A right click over the rows (header and footer have their own menus).
    void ContextMenuRequested(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One row of an export, a copy or a print, in the order the grid shows them.
    struct OutputRow
    {
        RowKind Kind = RowKind::Data;
        int Level = 0;
        QPersistentModelIndex Index;
        int FilterRow = -1;
    };
    std::vector<OutputRow> OutputRows(RowScope scope) const;
    // Visible columns in the order shown.
    std::vector<int> ShownColumns() const;
    QString CellText(const OutputRow& row, int column) const;
    // The value behind a cell: a data value, or a group footer's summary.
    QVariant CellValue(const OutputRow& row, int column) const;
    // The footer of an export, a copy or a print sums the rows it takes.
    QVariant FooterValue(int column, RowScope scope) const;
    QString FooterText(int column, RowScope scope) const;
    QString TableText(const std::vector<OutputRow>& rows, RowScope scope, bool withCaptions) const;
    QString TableHtml(const std::vector<OutputRow>& rows, RowScope scope, const QString& title) const;
    void RenderPages(QPainter& painter, const QRect& area, const QString& title,
                     const std::vector<OutputRow>& rows, RowScope scope,
                     const std::function<void()>& newPage) const;

    void Connect();
    // The declared editors' delegates in the view.
    void InstallEditors();
    void FitColumns(int keep);
    // The width that shows the column's values whole when its display format fixes their length
    // (dates, times, durations); 0 otherwise.
    int FormattedValueWidth(int column) const;
    void ApplyVisibility();
    void UpdateTreeColumn();
    void KeepIndentedValuesWhole(int column);
    void InvalidateFooter();
    void ApplyColumnLayout();
    void SyncExpansion();
    void RefreshDecorations();
    void RefreshFilterViews();
    void RefreshSummaryRows();
    void UpdateFilterPanel();
    std::vector<int> SelectedFilterRows() const;
    void OnSortRequested(int column, bool add);
    void OnFilterButton(int column, const QRect& buttonRect);
    void OnFilterRowEdited(int column, const QString& text);
    void GroupBy(int column, int level);
    void ShowHeaderMenu(const QPoint& pos);
    void SetFieldFilter(int column, std::vector<FilterCondition> conditions,
                        BoolOperator join = BoolOperator::And);
    void ShowCustomFilter(int column);

    std::unique_ptr<FilterProxy> m_filter;
    std::unique_ptr<GroupingProxy> m_groups;
    QPointer<QAbstractItemModel> m_source;
    std::vector<QMetaObject::Connection> m_sourceLinks;
    GridView* m_view;
    GridHeader* m_header;
    GroupByBox* m_groupBox;
    FooterBar* m_footer;
    kis::ui::FilterPanel* m_filterPanel;
    QPointer<ColumnChooser> m_chooser;
    FilterPanelMode m_filterPanelMode = FilterPanelMode::WhenNotEmpty;
    bool m_summarySelectedOnly = false;
    bool m_syncingExpansion = false;
    bool m_columnAutoWidth = false;
    bool m_fitting = false;
    mutable std::vector<std::optional<QVariant>> m_footerCache;
    std::vector<bool> m_selectedFilterRows;
    std::vector<bool> m_hiddenByUser; // by column
    std::vector<int> m_widths;        // by column, kept while hidden
    std::unique_ptr<QPageLayout> m_pageLayout;
    std::vector<QPointer<QAbstractItemDelegate>> m_delegates; // by column (children of the view)
};

} // namespace kis::ui
