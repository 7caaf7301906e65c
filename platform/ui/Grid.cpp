/*
 * Joins a source model, two stacked proxies and a tree view into one grid. Rows pass from the
 * source through the filter and sort proxy and then the grouping proxy to the view, so source
 * rows, filter rows and view indexes are different numbers and have to be translated. Criteria,
 * sorting and grouping live in the proxies; their signals bring header, panels and footer up to
 * date. Visibility and width of the columns are kept here, because a hidden section has no size to
 * ask for.
 */
#include "Grid.h"
#include "CheckBoxDelegate.h"
#include "ColumnEditor.h"

#include "ColumnChooser.h"
#include "FilterPanel.h"
#include "FilterProxy.h"
#include "FooterBar.h"
#include "GridHeader.h"
#include "GridView.h"
#include "GroupByBox.h"
#include "Texts.h"
#include "Values.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"

#include <QDateTime>
#include <QEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kis::ui {

// The header is built from the view and the footer from both, so the members have to be
// initialised in that order.
Grid::Grid(QWidget* parent)
    : QWidget(parent), m_filter(std::make_unique<FilterProxy>()), m_groups(std::make_unique<GroupingProxy>()),
      m_view(new GridView(this)), m_header(new GridHeader(m_view)), m_groupBox(new GroupByBox(this)),
      m_footer(new FooterBar(m_header, m_view)), m_filterPanel(new kis::ui::FilterPanel(this)),
      m_pageLayout(std::make_unique<QPageLayout>(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                 QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter,
                                                 QMarginsF(6.3, 6.3, 6.3, 6.3)))
{
    Texts::Install();
    m_groups->setSourceModel(m_filter.get());
    m_view->setObjectName(QStringLiteral("GridTV"));
    m_view->setHeader(m_header);
    m_view->setModel(m_groups.get());
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->SetFooterWidget(m_footer);
    m_view->viewport()->installEventFilter(this);
    m_header->setContextMenuPolicy(Qt::CustomContextMenu);
    m_groupBox->setObjectName(QStringLiteral("groupByBox"));
    m_groupBox->SetHeader(m_header);
    m_footer->setObjectName(QStringLiteral("footer"));
    m_footer->hide();
    m_filterPanel->setObjectName(QStringLiteral("filterPanel"));
    m_filterPanel->hide();
    // Three callbacks: the full text, the alignment for the value, and the value without the
    // summary's name for narrow cells.
    m_footer->SetCellSource(
        [this](int column) { return FooterText(column); },
        [this](int column) { return m_filter->Columns().AlignmentOf(column, FooterValue(column)); },
        [this](int column) {
            // A count is a plain number whatever the column holds: 12 rows in a date column must
            // not be formatted as a date.
            const SummaryKind kind = m_filter->Columns().At(column).FooterSummary;
            return kind == SummaryKind::Count ? FormatValue(FooterValue(column))
                                              : m_filter->Columns().Format(FooterValue(column), column);
        });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_groupBox);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_filterPanel);
    setFocusProxy(m_view);
    // Has to follow setModel: that call gives the view a new selection model, and Connect ties its
    // handlers to the one present. Setting another model on the view later would leave these
    // handlers behind.
    Connect();
    UpdateFilterPanel();
}

Grid::~Grid()
{
    // The view lets go of the proxies before they go.
    m_view->setModel(nullptr);
}

// Holds the connections that last as long as the grid. Those to a data set's model change with the
// source and are made in SetSourceModel.
void Grid::Connect()
{
    connect(m_header, &GridHeader::SortRequested, this, &Grid::OnSortRequested);
    connect(m_header, &GridHeader::FilterButtonClicked, this, &Grid::OnFilterButton);
    connect(m_header, &GridHeader::FilterRowEdited, this, &Grid::OnFilterRowEdited);
    connect(m_header, &QWidget::customContextMenuRequested, this, &Grid::ShowHeaderMenu);
    connect(m_header, &QHeaderView::sectionHandleDoubleClicked, this, &Grid::BestFit);
    connect(m_header, &QHeaderView::sectionMoved, this, &Grid::UpdateTreeColumn);
    // A hidden section reports size 0, which must not overwrite the width it is to get back when
    // shown. The bound check covers sections resized before m_widths has grown to the new number
    // of columns.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (size > 0 && std::size_t(column) < m_widths.size())
            m_widths[std::size_t(column)] = size;
        // FitColumns resizes sections itself and so raises this signal again; m_fitting keeps that
        // from starting a fit within the fit. The column just resized is passed on so that it
        // keeps its width.
        if (m_columnAutoWidth && !m_fitting && size > 0)
            FitColumns(column);
    });
    connect(m_groupBox, &GroupByBox::ColumnDropped, this, &Grid::GroupBy);
    // The level indexes the grouping unchecked, here and in the handler below. RefreshDecorations
    // keeps the box's entries in step with the grouping, which is what makes that valid.
    connect(m_groupBox, &GroupByBox::OrderToggled, this, [this](int level) {
        auto grouping = Grouping();
        auto& order = grouping[std::size_t(level)].Order;
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        SetGrouping(grouping);
    });
    connect(m_groupBox, &GroupByBox::RemoveRequested, this, [this](int level) {
        auto grouping = Grouping();
        grouping.erase(grouping.begin() + level);
        SetGrouping(grouping);
    });
    // Starts from Column(), which carries the present width and visibility, so that choosing a
    // summary does not undo the user's layout.
    connect(m_footer, &FooterBar::SummaryChosen, this, [this](int column, SummaryKind kind) {
        GridColumn declaration = Column(column);
        declaration.FooterSummary = kind;
        UpdateColumn(column, declaration);
    });
    connect(m_filterPanel, &FilterPanel::ActiveToggled, this, &Grid::SetFilterActive);
    connect(m_filterPanel, &FilterPanel::ClearRequested, this, [this] { SetFilter({}); });
    connect(m_filterPanel, &FilterPanel::CustomizeRequested, this, &Grid::ShowFilterBuilder);

    // Only the user's own expanding and collapsing is written to the proxy. While SyncExpansion
    // adjusts the view, the flag stops the proxy's state from being echoed back to it.
    connect(m_view, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (!m_syncingExpansion)
            m_groups->SetExpanded(index, true);
    });
    connect(m_view, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (!m_syncingExpansion)
            m_groups->SetExpanded(index, false);
    });
    // Group rows and group footers have no source row and stay silent; for a data row the number
    // is translated twice, from view to filter and from filter to source.
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (m_groups->KindOf(index) == RowKind::Data)
            emit RowDoubleClicked(m_filter->SourceRow(m_groups->FilterRow(index)));
    });
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { emit ContextMenuRequested(m_view->viewport()->mapToGlobal(pos)); });
    connect(m_view, &GridView::SearchChanged, this, &Grid::IncrementalSearchChanged);
    connect(m_view, &GridView::IncrementalSearchSwitched, this, &Grid::IncrementalSearchSwitched);
    // Summaries may cover the selected rows only, so they are refreshed before listeners hear of
    // the new selection.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        RefreshSummaryRows();
        emit SelectionChanged();
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { emit FocusedRowChanged(FocusedSourceRow()); });

    // The proxy remembers which groups are open; after a regrouping the view has to be told again.
    connect(m_groups.get(), &GroupingProxy::Regrouped, this, [this] {
        SyncExpansion();
        m_view->KeepEditedRowShown();
        InvalidateFooter();
    });
    connect(m_groups.get(), &GroupingProxy::ExpansionChanged, this, &Grid::SyncExpansion);
    // Columns enter or leave the grouping here, and a grouped column is hidden, so visibility is
    // worked out anew before others are told.
    connect(m_groups.get(), &GroupingProxy::GroupingChanged, this, [this] {
        ApplyVisibility();
        RefreshDecorations();
        emit GroupingChanged();
    });
    connect(m_filter.get(), &FilterProxy::CriteriaChanged, this, [this] {
        RefreshFilterViews();
        emit FilterChanged();
    });
    connect(m_filter.get(), &FilterProxy::SortingChanged, this, [this] {
        m_header->SetSorting(Sorting());
        emit SortingChanged();
    });
    // The footer's values are cached, so each signal by which the filter's rows or values change
    // has to drop them.
    connect(m_filter.get(), &QAbstractItemModel::modelReset, this, &Grid::InvalidateFooter);
    connect(m_filter.get(), &QAbstractItemModel::layoutChanged, this, &Grid::InvalidateFooter);
    connect(m_filter.get(), &QAbstractItemModel::rowsInserted, this, &Grid::InvalidateFooter);
    connect(m_filter.get(), &QAbstractItemModel::rowsRemoved, this, &Grid::InvalidateFooter);
    connect(m_filter.get(), &QAbstractItemModel::dataChanged, this, &Grid::InvalidateFooter);
}

// Only watches: the event goes on to the base class, so the viewport still handles its own resize.
bool Grid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize && m_columnAutoWidth)
        FitColumns(-1);
    return QWidget::eventFilter(watched, event);
}

// ---- columns and data ----

void Grid::SetColumns(std::vector<GridColumn> columns)
{
    // Grouping and sorting refer to columns by number. Both are emptied before the columns are
    // exchanged, since an old number could name another column or none.
    m_groups->SetGrouping({});
    m_filter->SetSorting({});
    m_filter->SetColumns(std::move(columns));
    InstallEditors();
    ApplyColumnLayout();
    RefreshDecorations();
    RefreshFilterViews();
    m_header->SetSorting({});
}

// Starts over from the declarations and drops what was moved, hidden or resized. It also gives
// m_hiddenByUser and m_widths one entry per column; other methods index them on the strength of
// that.
void Grid::ApplyColumnLayout()
{
    const auto& columns = m_filter->Columns().All();
    // Works from left to right, so positions already settled are not disturbed. From the order 2,
    // 0, 1 the first step brings 0 to the front (0, 2, 1) and the second moves 1 ahead of 2 (0, 1,
    // 2).
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (logical != visual)
            m_header->moveSection(m_header->visualIndex(visual), visual);
    }
    m_hiddenByUser.assign(columns.size(), false);
    m_widths.assign(columns.size(), 0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        m_hiddenByUser[c] = !columns[c].Visible;
        // A caption, a date or a time is never declared too narrow for this font.
        m_widths[c] =
            std::max({columns[c].Width, FormattedValueWidth(int(c)), m_header->WholeCaptionWidth(int(c))});
        // Shown first, so that the new size applies at once; ApplyVisibility below hides again
        // what should not be seen.
        m_header->setSectionHidden(int(c), false);
        m_header->resizeSection(int(c), m_widths[c]);
    }
    ApplyVisibility();
}

// A column shows unless the user hid it or the grid is grouped by it (its group rows show it).
void Grid::ApplyVisibility()
{
    for (int column = 0; column < ColumnCount(); ++column) {
        const bool grouped = std::any_of(Grouping().begin(), Grouping().end(),
                                         [column](const SortColumn& g) { return g.Column == column; });
        const bool hidden = m_hiddenByUser[std::size_t(column)] || grouped;
        // Columns already in the right state are left alone, which spares them a needless resize.
        if (m_header->isSectionHidden(column) == hidden)
            continue;
        m_header->setSectionHidden(column, hidden);
        // Brings back the width remembered while the column was hidden.
        if (!hidden)
            m_header->resizeSection(column, m_widths[std::size_t(column)]);
    }
    // Hiding or showing may change which column comes first, so the indent is placed before the
    // widths are shared out.
    UpdateTreeColumn();
    if (m_columnAutoWidth)
        FitColumns(-1);
}

// Group rows and the rows under them are indented in the first column shown.
void Grid::UpdateTreeColumn()
{
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int column = m_header->logicalIndex(visual);
        if (!m_header->isSectionHidden(column)) {
            // The loop ends at the first column shown; if all are hidden, the tree position stays
            // as it was.
            if (m_view->treePosition() != column)
                m_view->setTreePosition(column);
            KeepIndentedValuesWhole(column);
            return;
        }
    }
}

// The indent of grouped rows comes off the first column's room: a date or a time there would
// be cut to its first digit.
void Grid::KeepIndentedValuesWhole(int column)
{
    const int valueWidth = FormattedValueWidth(column);
    if (valueWidth == 0 || !m_groups->IsGrouped())
        return;
    // One indent for each group level and one for the row itself: with two levels, an indent of 20
    // and a date 70 wide, the column needs 70 + 20 * 3 = 130.
    const int needed = valueWidth + m_view->indentation() * (int(Grouping().size()) + 1);
    if (m_header->sectionSize(column) < needed)
        m_header->resizeSection(column, needed);
}

int Grid::ColumnCount() const
{
    return m_filter->Columns().Count();
}

// The declaration with the present visibility and width in place of the declared ones. To change a
// single property, take this, alter it and pass it to UpdateColumn. The column number must be
// valid; it is not checked.
GridColumn Grid::Column(int column) const
{
    GridColumn declaration = m_filter->Columns().At(column);
    declaration.Visible = !m_hiddenByUser[std::size_t(column)];
    declaration.Width = m_widths[std::size_t(column)];
    return declaration;
}

int Grid::ColumnOfField(const QString& fieldName) const
{
    return m_filter->Columns().IndexOf(fieldName);
}

// Rebuilds the delegates of all columns. m_delegates has one entry per column, null where the
// view's default delegate draws the cells.
void Grid::InstallEditors()
{
    // The view does not own its column delegates, so each is taken out of the view before it is
    // deleted; otherwise the view would keep a dangling pointer.
    for (int column = 0; column < int(m_delegates.size()); ++column) {
        m_view->setItemDelegateForColumn(column, nullptr);
        delete m_delegates[std::size_t(column)];
    }
    m_delegates.clear();
    const ColumnSet& columns = m_filter->Columns();
    bool editable = false;
    for (int column = 0; column < columns.Count(); ++column) {
        QAbstractItemDelegate* delegate = nullptr;
        if (const auto& editor = columns.At(column).Editor) {
            delegate = editor->CreateDelegate(*this, column);
            delegate->setParent(m_view);
            m_view->setItemDelegateForColumn(column, delegate);
            editable = true;
        } else if (columns.At(column).CheckBox) {
            delegate = new CheckBoxDelegate(m_view);
            m_view->setItemDelegateForColumn(column, delegate);
        }
        m_delegates.emplace_back(delegate);
    }
    // Edit triggers hold for the whole view, so one column with an editor turns them on. A column
    // that only has a check box does not.
    m_view->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::SelectedClicked
                                     : QAbstractItemView::NoEditTriggers);
}

std::vector<int> Grid::ColumnsWithEditor(const QString& kind) const
{
    std::vector<int> found;
    const ColumnSet& columns = m_filter->Columns();
    for (int column = 0; column < columns.Count(); ++column)
        if (const auto& editor = columns.At(column).Editor; editor && editor->Kind() == kind)
            found.push_back(column);
    return found;
}

// Reads the source directly, so a row that the filter hides can be read too. The edit role gives
// the stored value rather than its display text. An invalid value means no such column, row or
// source.
QVariant Grid::CellValue(int sourceRow, int column) const
{
    const int section = column >= 0 && column < ColumnCount() ? m_filter->Columns().SourceColumn(column) : -1;
    if (section < 0 || !m_source || sourceRow < 0 || sourceRow >= m_source->rowCount())
        return {};
    return m_source->index(sourceRow, section).data(Qt::EditRole);
}

// False when the cell does not exist and also when the model refuses the value.
bool Grid::SetCellValue(int sourceRow, int column, const QVariant& value)
{
    const int section = column >= 0 && column < ColumnCount() ? m_filter->Columns().SourceColumn(column) : -1;
    if (section < 0 || !m_source || sourceRow < 0 || sourceRow >= m_source->rowCount())
        return false;
    return m_source->setData(m_source->index(sourceRow, section), value, Qt::EditRole);
}

int Grid::SourceRowOf(const QModelIndex& viewIndex) const
{
    if (!viewIndex.isValid())
        return -1;
    const QVariant row = viewIndex.data(SourceRowRole);
    return row.isValid() ? row.toInt() : -1;
}

// Opens the cell's editor and returns whether one is really open.
bool Grid::EditCell(int sourceRow, int column)
{
    if (column < 0 || column >= ColumnCount() || !m_filter->Columns().At(column).Editable())
        return false;
    SetFocusedSourceRow(sourceRow);
    // Focusing can fail, for instance when the filter hides the row; going on would edit whichever
    // row is current instead.
    if (FocusedSourceRow() != sourceRow)
        return false;
    const QModelIndex current = m_view->currentIndex();
    const QModelIndex cell = current.sibling(current.row(), column);
    m_view->setCurrentIndex(cell);
    m_view->edit(cell);
    // QAbstractItemView::edit(index) returns nothing, so the editor widget itself is looked for.
    return m_view->indexWidget(cell) != nullptr;
}

// Applies the declaration's visibility and width as well, so a caller that wants to keep them
// starts from Column().
void Grid::UpdateColumn(int column, const GridColumn& declaration)
{
    if (column < 0 || column >= ColumnCount())
        return;
    m_filter->UpdateColumn(column, declaration);
    // The new declaration may have another editor or check box setting, so the delegates are made
    // again.
    InstallEditors();
    SetColumnVisible(column, declaration.Visible);
    if (declaration.Width != ColumnWidth(column))
        SetColumnWidth(column, declaration.Width);
    RefreshSummaryRows();
    InvalidateFooter();
    m_view->viewport()->update();
}

// Records the wish only: a column the grid is grouped by stays hidden until it leaves the
// grouping.
void Grid::SetColumnVisible(int column, bool visible)
{
    if (column < 0 || column >= ColumnCount() || m_hiddenByUser[std::size_t(column)] == !visible)
        return;
    m_hiddenByUser[std::size_t(column)] = !visible;
    ApplyVisibility();
}

// Tells what the user chose, not what is on screen: a column hidden only because the grid is
// grouped by it still counts as visible.
bool Grid::ColumnVisible(int column) const
{
    return column >= 0 && column < ColumnCount() && !m_hiddenByUser[std::size_t(column)];
}

// A hidden column's width is just remembered; ApplyVisibility uses it once the column shows again.
void Grid::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= ColumnCount())
        return;
    m_widths[std::size_t(column)] = std::max(width, m_header->minimumSectionSize());
    if (!m_header->isSectionHidden(column))
        m_header->resizeSection(column, m_widths[std::size_t(column)]);
}

int Grid::ColumnWidth(int column) const
{
    return column >= 0 && column < ColumnCount() ? m_widths[std::size_t(column)] : 0;
}

// Hidden columns are in the list too, each at the place it would take.
std::vector<int> Grid::VisualOrder() const
{
    std::vector<int> order;
    for (int visual = 0; visual < m_header->count(); ++visual)
        order.push_back(m_header->logicalIndex(visual));
    return order;
}

void Grid::MoveColumn(int column, int visualPosition)
{
    if (column < 0 || column >= ColumnCount() || visualPosition < 0 || visualPosition >= ColumnCount())
        return;
    m_header->moveSection(m_header->visualIndex(column), visualPosition);
}

// Lines the bands' columns up from the left in the order given, then hides the columns that no
// band names.
void Grid::SetBands(const std::vector<Band>& bands)
{
    std::vector<GridHeader::Band> headerBands;
    std::vector<bool> banded(std::size_t(ColumnCount()), false);
    std::vector<int> pinnedLeft;
    std::vector<int> pinnedRight;
    int visual = 0;
    for (const Band& band : bands) {
        GridHeader::Band headerBand{band.Caption, {}};
        for (const BandColumn& field : band.Columns) {
            const int column = ColumnOfField(field.Field);
            if (column < 0)
                continue;
            banded[std::size_t(column)] = true;
            // Only fields that have a column advance the position, so an unknown one leaves no
            // gap: for x, unknown, z the columns x and z land at 0 and 1.
            MoveColumn(column, visual++);
            SetColumnVisible(column, field.Visible);
            headerBand.Columns.push_back(column);
            if (band.Pin == BandPin::Left)
                pinnedLeft.push_back(column);
            else if (band.Pin == BandPin::Right)
                pinnedRight.push_back(column);
        }
        // A band is added even when none of its fields was found. That keeps its number the same
        // here and in the header, on which the SetBandWidth calls below rely.
        headerBands.push_back(std::move(headerBand));
    }
    // An empty list takes the bands away but leaves the columns' visibility as it is.
    if (!bands.empty()) {
        for (int column = 0; column < ColumnCount(); ++column) {
            if (!banded[std::size_t(column)])
                SetColumnVisible(column, false);
        }
    }
    m_header->SetBands(std::move(headerBands));
    m_header->SetPinnedColumns(std::move(pinnedLeft), std::move(pinnedRight));
    // Widths come last, because SetBandWidth reads the header's bands and shares the width among
    // the columns visible by now.
    for (std::size_t band = 0; band < bands.size(); ++band)
        if (bands[band].Width > 0)
            SetBandWidth(band, bands[band].Width);
}

int Grid::BandWidth(std::size_t band) const
{
    if (band >= m_header->Bands().size())
        return 0;
    int width = 0;
    for (const int column : m_header->Bands()[band].Columns)
        if (ColumnVisible(column))
            width += ColumnWidth(column);
    return width;
}

// Scales the visible columns of a band in proportion. Three columns of 10 set to 100 get 33, 33
// and 34. SetColumnWidth raises shares below the header's minimum, in which case the band ends up
// wider than asked. Nothing happens without a visible column or a positive width.
void Grid::SetBandWidth(std::size_t band, int width)
{
    if (band >= m_header->Bands().size())
        return;
    std::vector<int> shown;
    for (const int column : m_header->Bands()[band].Columns)
        if (ColumnVisible(column))
            shown.push_back(column);
    const int before = BandWidth(band);
    if (shown.empty() || before <= 0 || width <= 0)
        return;
    // The last column takes what rounding leaves.
    int left = width;
    for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
        const int share = int(std::lround(double(ColumnWidth(shown[i])) * width / before));
        SetColumnWidth(shown[i], share);
        left -= share;
    }
    SetColumnWidth(shown.back(), std::max(left, 1));
}

bool Grid::IsBanded() const
{
    return !m_header->Bands().empty();
}

// Columns share the width. Growing, they grow in proportion to their widths; shrinking, the widest
// give first, so that a wide text column is cut before a date. A column the user just resized
// keeps its new width and the others share the rest; none gets narrower than its formatted values.
void Grid::FitColumns(int keep)
{
    const int available = m_view->viewport()->width();
    if (available <= 0)
        return;
    // These three lists run in parallel: column number, present width and least width, without
    // hidden columns or the one to keep. A keep of -1 spares no column.
    std::vector<int> visible;
    std::vector<int> sizes;
    std::vector<int> floors;
    int total = 0, kept = 0, floorTotal = 0;
    for (int column = 0; column < ColumnCount(); ++column) {
        if (m_header->isSectionHidden(column))
            continue;
        if (column == keep) {
            kept = m_header->sectionSize(column);
            continue;
        }
        visible.push_back(column);
        sizes.push_back(m_header->sectionSize(column));
        floors.push_back(std::max(m_header->minimumSectionSize(), FormattedValueWidth(column)));
        total += sizes.back();
        floorTotal += floors.back();
    }
    if (visible.empty() || total <= 0)
        return;
    // The floors win over the viewport: when they add up to more than it has left, the columns run
    // past its edge rather than cut their values.
    const int room = std::max(floorTotal, available - kept);
    std::vector<int> fitted(sizes.size());
    // Division rounds down and the last column takes the remainder: 100, 50 and 50 in a room of
    // 301 become 150, 75 and 76. The product is formed in 64 bits so that it cannot overflow.
    if (room >= total) {
        int used = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            fitted[i] = i + 1 == sizes.size() ? room - used : int(qint64(sizes[i]) * room / total);
            used += fitted[i];
        }
    } else {
        // The widest are cut down to one common width, none below its floor.
        std::vector<std::size_t> order(sizes.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return sizes[a] < sizes[b]; });
        int left = room;
        std::size_t i = 0;
        // From the narrowest up, a column no wider than an equal share keeps its size and leaves
        // the more to the others. With 40, 100 and 300 in a room of 300 the shares are 100, 130
        // and 160, so the first two stay and the third is cut to 160.
        for (; i < order.size(); ++i) {
            const std::size_t column = order[i];
            const int share = left / int(order.size() - i);
            if (sizes[column] > share)
                break;
            fitted[column] = sizes[column];
            left -= sizes[column];
        }
        // The rest share what is left, each at least its floor.
        std::vector<std::size_t> cut(order.begin() + std::ptrdiff_t(i), order.end());
        // Highest floors first, since such a column may take more than its share and the rest must
        // divide what then remains. With 200 left and floors of 120 and 30, the first takes 120
        // and the second 80, not 100 each.
        std::sort(cut.begin(), cut.end(),
                  [&](std::size_t a, std::size_t b) { return floors[a] > floors[b]; });
        for (std::size_t n = 0; n < cut.size(); ++n) {
            const int share = left / int(cut.size() - n);
            fitted[cut[n]] = std::max(floors[cut[n]], share);
            left -= fitted[cut[n]];
        }
    }
    // Each resize below raises sectionResized, which records the width but must not begin another
    // fit.
    m_fitting = true;
    // The floor is applied again for the growing case, where a column that starts below its floor
    // may still be below it after scaling.
    for (std::size_t i = 0; i < visible.size(); ++i)
        m_header->resizeSection(visible[i], std::max(fitted[i], floors[i]));
    m_fitting = false;
}

// The width a date, time or duration needs in this column, or 0 where the length of the values
// cannot be known. Callers use the 0 as no lower limit.
int Grid::FormattedValueWidth(int column) const
{
    // Dates, times and durations have a known length; numbers and texts have not.
    const QString& format = m_filter->Columns().At(column).DisplayFormat;
    // A format counts as a date or time when it consists of these letters and separators alone; a
    // number format such as 0.00 fails because of its digits. The expression is static so that it
    // is compiled once.
    static const QRegularExpression dateOrTime(QStringLiteral(R"(^[dmyhns:./ \[\]-]+$)"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (format.isEmpty() || !dateOrTime.match(format).hasMatch())
        return 0;
    // A late day and time with wide digits, or a duration of two-digit hours.
    const QVariant sample = format.startsWith(u'[')
                                ? QVariant(0.99)
                                : QVariant(QDateTime(QDate(2000, 12, 28), QTime(20, 58, 58)));
    const QString text = FormatValue(sample, format);
    // Item delegates leave this margin on either side of the text. With a style margin of 2 the
    // text gets 2 * 3 + 2 = 8 pixels more.
    const int margin = m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1;
    return m_view->fontMetrics().horizontalAdvance(text) + 2 * margin + 2;
}

// Old links go first and new ones are made only after the filter has taken the model, so focus
// changes during the switch move no data set's current record.
void Grid::SetSourceModel(QAbstractItemModel* model)
{
    for (const auto& link : m_sourceLinks)
        disconnect(link);
    m_sourceLinks.clear();
    m_source = model;
    m_filter->setSourceModel(model);
    // A data set's model: its current record and the focused row follow each other.
    if (auto* dataSetModel = qobject_cast<data::DataSetModel*>(model)) {
        // The two links form a circle that ends in SetFocusedSourceRow, which returns at once when
        // the row already has the focus.
        m_sourceLinks.push_back(
            connect(this, &Grid::FocusedRowChanged, dataSetModel, [dataSetModel](int row) {
                // Without a focused data row, as on a group row, the number is -1 and the data set
                // keeps its record.
                if (row >= 0)
                    dataSetModel->SetCurrentRow(row);
            }));
        m_sourceLinks.push_back(
            connect(dataSetModel, &data::DataSetModel::CurrentRowChanged, this, &Grid::SetFocusedSourceRow));
    }
    RefreshFilterViews();
}

QAbstractItemModel* Grid::SourceModel() const
{
    return m_source;
}

// ---- sorting, filtering, grouping ----

const std::vector<SortColumn>& Grid::Sorting() const
{
    return m_filter->Sorting();
}

// Tells only the proxy. Its SortingChanged signal updates the header, so the marks there follow
// the sorting whoever changed it.
void Grid::SetSorting(std::vector<SortColumn> sorting)
{
    m_filter->SetSorting(std::move(sorting));
}

void Grid::SetSourceOrder(std::vector<SortColumn> order)
{
    m_filter->SetSourceOrder(std::move(order));
}

const FilterCriteria& Grid::Filter() const
{
    return m_filter->Criteria();
}

void Grid::SetFilter(const FilterCriteria& criteria)
{
    m_filter->SetCriteria(criteria);
}

bool Grid::FilterActive() const
{
    return m_filter->FilterActive();
}

void Grid::SetFilterActive(bool active)
{
    m_filter->SetFilterActive(active);
}

// Uses the columns' titles; a criterion on a field without a column shows the field's name.
QString Grid::FilterText() const
{
    return DescribeFilter(Filter(), [this](const QString& field) {
        const int column = ColumnOfField(field);
        return column < 0 ? field : m_filter->Columns().At(column).Title();
    });
}

const std::vector<SortColumn>& Grid::Grouping() const
{
    return m_groups->Grouping();
}

void Grid::SetGrouping(std::vector<SortColumn> grouping)
{
    m_groups->SetGrouping(std::move(grouping));
}

// Groups by the column at the given level. A column already in the grouping is moved there and
// keeps its direction; a new one starts ascending.
void Grid::GroupBy(int column, int level)
{
    if (column < 0 || column >= ColumnCount())
        return;
    auto grouping = Grouping();
    const auto present = std::find_if(grouping.begin(), grouping.end(),
                                      [column](const SortColumn& g) { return g.Column == column; });
    Qt::SortOrder order = Qt::AscendingOrder;
    if (present != grouping.end()) {
        order = present->Order;
        const int from = int(present - grouping.begin());
        grouping.erase(present);
        // Taking out an entry ahead of the target moves the target one place forward. Dropping A
        // at level 2 of A, B, C leaves B, C and level 1, which gives B, A, C.
        if (from < level)
            --level;
    }
    // A level past the end appends and a negative one goes to the front.
    grouping.insert(grouping.begin() + std::clamp(level, 0, int(grouping.size())), SortColumn{column, order});
    SetGrouping(grouping);
}

DateGrouping Grid::DateGroupingMode() const
{
    return m_groups->DateGroupingMode();
}

void Grid::SetDateGrouping(DateGrouping mode)
{
    m_groups->SetDateGrouping(mode);
}

void Grid::ExpandAll()
{
    m_groups->SetAllExpanded(true);
}

void Grid::CollapseAll()
{
    m_groups->SetAllExpanded(false);
}

// Together with AnyGroupCollapsed this can be true for a mixed state; without groups both are
// false.
bool Grid::AnyGroupExpanded() const
{
    const QModelIndexList groups = m_groups->GroupIndexes();
    return std::any_of(groups.begin(), groups.end(),
                       [this](const QModelIndex& g) { return m_groups->IsExpanded(g); });
}

bool Grid::AnyGroupCollapsed() const
{
    const QModelIndexList groups = m_groups->GroupIndexes();
    return std::any_of(groups.begin(), groups.end(),
                       [this](const QModelIndex& g) { return !m_groups->IsExpanded(g); });
}

// The proxy's state is the one that counts and the view is made to follow it. m_syncingExpansion
// is set meanwhile, so that the view's signals do not write back.
void Grid::SyncExpansion()
{
    m_syncingExpansion = true;
    for (const QModelIndex& group : m_groups->GroupIndexes()) {
        const bool expanded = m_groups->IsExpanded(group);
        if (m_view->isExpanded(group) != expanded)
            m_view->setExpanded(group, expanded);
    }
    m_syncingExpansion = false;
}

void Grid::RefreshDecorations()
{
    // Expand marks make sense only with group rows; a flat list does without them and their
    // indent.
    m_view->setRootIsDecorated(m_groups->IsGrouped());
    std::vector<GroupByBox::Entry> entries;
    for (const SortColumn& group : Grouping())
        entries.push_back({m_filter->Columns().At(group.Column).Title(), group.Order});
    m_groupBox->SetEntries(std::move(entries));
}

// ---- summaries ----

void Grid::SetFooterVisible(bool visible)
{
    m_footer->setVisible(visible);
    m_view->UpdateFooter();
}

bool Grid::FooterVisible() const
{
    // Asks isHidden because isVisible would also be false while the grid's own window is not
    // shown.
    return !m_footer->isHidden();
}

void Grid::SetGroupFooterMode(GroupFooterMode mode)
{
    m_groups->SetFooterMode(mode);
}

GroupFooterMode Grid::GroupFooter() const
{
    return m_groups->FooterMode();
}

void Grid::SetSummarySelectedOnly(bool selectedOnly)
{
    if (selectedOnly == m_summarySelectedOnly)
        return;
    m_summarySelectedOnly = selectedOnly;
    RefreshSummaryRows();
}

// Passes the grouping proxy a test for the rows that count. An empty function, given when the
// summaries are not limited to the selection, stands for all rows.
void Grid::RefreshSummaryRows()
{
    InvalidateFooter();
    if (!m_summarySelectedOnly) {
        m_selectedFilterRows.clear();
        m_groups->SetSummaryRows({});
        return;
    }
    // One flag per filter row, so that the test costs a lookup instead of a search through the
    // selection for each row.
    m_selectedFilterRows.assign(std::size_t(m_filter->rowCount()), false);
    for (int row : SelectedFilterRows())
        m_selectedFilterRows[std::size_t(row)] = true;
    m_groups->SetSummaryRows([this](int row) {
        // Rows added after the flags were built lie past their end and count as not selected.
        return std::size_t(row) < m_selectedFilterRows.size() && m_selectedFilterRows[std::size_t(row)];
    });
}

// Nothing is computed here: the next paint asks for the values it needs, so several changes in a
// row cost one calculation.
void Grid::InvalidateFooter()
{
    m_footerCache.clear();
    m_footer->update();
}

QVariant Grid::FooterValue(int column) const
{
    if (column < 0 || column >= ColumnCount())
        return {};
    // After a clear this makes one empty entry per column. An empty entry means not computed yet,
    // which differs from a computed value that is invalid, so that result is kept as well.
    m_footerCache.resize(std::size_t(ColumnCount()));
    auto& cached = m_footerCache[std::size_t(column)];
    // Summarizing reads all the rows in scope, while one paint asks for the same value for both
    // text and alignment.
    if (!cached)
        cached = FooterValue(column, m_summarySelectedOnly ? RowScope::Selected : RowScope::All);
    return *cached;
}

// Always computes and leaves the cache alone, so it can answer for a scope the footer does not
// show.
QVariant Grid::FooterValue(int column, RowScope scope) const
{
    if (column < 0 || column >= ColumnCount())
        return {};
    const SummaryKind kind = m_filter->Columns().At(column).FooterSummary;
    if (scope == RowScope::Selected) {
        const std::vector<int> rows = SelectedFilterRows();
        return Summarize(kind, int(rows.size()),
                         [&](int i) { return m_filter->Value(rows[std::size_t(i)], column); });
    }
    return Summarize(kind, m_filter->rowCount(), [&](int row) { return m_filter->Value(row, column); });
}

QString Grid::FooterText(int column) const
{
    return FooterText(column, m_summarySelectedOnly ? RowScope::Selected : RowScope::All);
}

QString Grid::FooterText(int column, RowScope scope) const
{
    const SummaryKind kind = m_filter->Columns().At(column).FooterSummary;
    if (kind == SummaryKind::None)
        return {};
    // The cache holds values for the scope on display only; a request for the other scope must go
    // past it.
    const bool shown = scope == (m_summarySelectedOnly ? RowScope::Selected : RowScope::All);
    const QVariant value = shown ? FooterValue(column) : FooterValue(column, scope);
    return Texts::SummaryText(kind, kind == SummaryKind::Count ? FormatValue(value)
                                                               : m_filter->Columns().Format(value, column));
}

// ---- view options ----

void Grid::SetGroupByBoxVisible(bool visible)
{
    m_groupBox->setVisible(visible);
}

bool Grid::GroupByBoxVisible() const
{
    return !m_groupBox->isHidden();
}

void Grid::SetFilterRowVisible(bool visible)
{
    m_header->SetFilterRowVisible(visible);
}

bool Grid::FilterRowVisible() const
{
    return m_header->FilterRowVisible();
}

void Grid::SetColumnFilterButtons(bool shown)
{
    m_header->SetFilterButtons(shown);
}

bool Grid::ColumnFilterButtons() const
{
    return m_header->FilterButtons();
}

void Grid::SetFilterPanelMode(FilterPanelMode mode)
{
    m_filterPanelMode = mode;
    UpdateFilterPanel();
}

// With any mode but the two tested the panel stays hidden. Criteria switched off still count as
// not empty, so in WhenNotEmpty mode the panel remains and its check box can switch them on again.
void Grid::UpdateFilterPanel()
{
    const bool empty = Filter().IsEmpty();
    m_filterPanel->setVisible(m_filterPanelMode == FilterPanelMode::Always ||
                              (m_filterPanelMode == FilterPanelMode::WhenNotEmpty && !empty));
    m_filterPanel->SetFilter(empty ? QString() : FilterText(), FilterActive());
}

// Switching it off keeps the widths from the last fit.
void Grid::SetColumnAutoWidth(bool autoWidth)
{
    m_columnAutoWidth = autoWidth;
    m_view->horizontalScrollBar()->setEnabled(!autoWidth);
    m_view->setHorizontalScrollBarPolicy(autoWidth ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (autoWidth)
        FitColumns(-1);
}

bool Grid::ColumnAutoWidth() const
{
    return m_columnAutoWidth;
}

void Grid::SetMultiSelect(bool multiSelect)
{
    m_view->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::SingleSelection);
}

bool Grid::MultiSelect() const
{
    return m_view->selectionMode() == QAbstractItemView::ExtendedSelection;
}

void Grid::SetIncrementalSearch(bool on)
{
    m_view->SetIncrementalSearch(on);
}

bool Grid::IncrementalSearch() const
{
    return m_view->IncrementalSearch();
}

void Grid::SetFilterRowInfoText(const QString& text)
{
    m_header->SetFilterRowInfo(text);
}

void Grid::SetNoDataText(const QString& text)
{
    m_view->SetNoDataText(text);
}

// ---- rows ----

int Grid::RecordCount() const
{
    return m_filter->rowCount();
}

// The data row under the cursor as a source row, or -1 when the current index is no data row.
int Grid::FocusedSourceRow() const
{
    const int filterRow = m_groups->FilterRow(m_view->currentIndex());
    return filterRow < 0 ? -1 : m_filter->SourceRow(filterRow);
}

// Makes the row current and the only one selected, opening the groups above it. A row without an
// index in the view leaves focus and selection untouched.
void Grid::SetFocusedSourceRow(int sourceRow)
{
    if (sourceRow == FocusedSourceRow())
        return;
    m_groups->ExposeAll();
    // Stays in the current column where there is one, otherwise takes the first.
    const int column = std::max(0, m_view->ShownColumn(m_view->currentIndex().column()));
    // Held as a persistent index, so that it remains valid if opening the groups changes the
    // layout.
    const QPersistentModelIndex target(m_groups->IndexOfFilterRow(m_filter->RowOfSource(sourceRow), column));
    if (!target.isValid())
        return;
    m_view->ExpandGroupsOf(target);
    m_view->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
    m_view->scrollTo(target);
}

int Grid::FocusedColumn() const
{
    return m_view->currentIndex().column();
}

// Moves along the focused row only, in the order the columns appear. False when no data row has
// the focus or no shown column can be edited.
bool Grid::FocusFirstEditableCell()
{
    const QModelIndex current = m_view->currentIndex();
    if (FocusedSourceRow() < 0)
        return false;
    for (const int column : VisualOrder())
        if (!m_view->isColumnHidden(column) && m_filter->Columns().At(column).Editable()) {
            m_view->setCurrentIndex(current.siblingAtColumn(column));
            m_view->scrollTo(m_view->currentIndex());
            return true;
        }
    return false;
}

// The selected records as filter rows, in the order the grid shows them rather than the order in
// which they were selected.
std::vector<int> Grid::SelectedFilterRows() const
{
    std::vector<int> rows;
    for (const QItemSelectionRange& range : m_view->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const QModelIndex index = m_groups->index(row, 0, range.parent());
            switch (m_groups->KindOf(index)) {
            case RowKind::Data:
                rows.push_back(m_groups->FilterRow(index));
                break;
            // A selected group stands for the records under it, even while it is collapsed.
            case RowKind::Group: {
                const std::vector<int> under = m_groups->FilterRowsUnder(index);
                rows.insert(rows.end(), under.begin(), under.end());
                break;
            }
            case RowKind::GroupFooter:
                break;
            }
        }
    }
    std::sort(rows.begin(), rows.end(), [this](int a, int b) {
        return m_groups->PositionOfFilterRow(a) < m_groups->PositionOfFilterRow(b);
    });
    // A record selected both by itself and through its group occurs twice. Sorting has put equal
    // rows side by side, which unique needs: 4, 7, 7 becomes 4, 7.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::vector<int> Grid::SelectedSourceRows() const
{
    std::vector<int> rows = SelectedFilterRows();
    for (int& row : rows)
        row = m_filter->SourceRow(row);
    return rows;
}

// Counts records, not selected lines: a single group row over 30 records counts as 30.
int Grid::SelectedCount() const
{
    return int(SelectedFilterRows().size());
}

void Grid::SelectAll()
{
    // Comes first, since selectAll reaches only the rows the model presents to the view.
    m_groups->ExposeAll();
    m_view->selectAll();
}

void Grid::ClearSelection()
{
    m_view->clearSelection();
}

// Replaces the selection. Rows the filter hides are passed over, and an empty list clears it.
void Grid::SelectSourceRows(const std::vector<int>& sourceRows)
{
    m_groups->ExposeAll();
    QItemSelection selection;
    for (int sourceRow : sourceRows) {
        const int filterRow = m_filter->RowOfSource(sourceRow);
        if (filterRow < 0)
            continue;
        const QModelIndex index = m_groups->IndexOfFilterRow(filterRow);
        if (index.isValid())
            selection.select(index, index);
    }
    // The whole selection is applied in one call, so the handler that refreshes the summaries runs
    // once and not for each row.
    m_view->selectionModel()->select(selection,
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// ---- layout tools ----

void Grid::BestFit(int column)
{
    if (column < 0 || column >= ColumnCount() || m_header->isSectionHidden(column))
        return;
    m_groups->ExposeAll();
    const QFontMetrics metrics = m_view->fontMetrics();
    int width = m_header->fontMetrics().horizontalAdvance(m_filter->Columns().At(column).Title()) + 40;
    // A sample spread over all rows, so that the widest usual value counts without reading
    // 100 000 rows.
    constexpr int Sample = 500;
    const int count = m_groups->DataRowCount();
    // With 100 000 rows the step is 200 and 500 rows are read; below 1000 rows the step is 1 and
    // all are.
    const int step = std::max(1, count / Sample);
    for (int position = 0; position < count; position += step)
        width = std::max(
            width, metrics.horizontalAdvance(m_groups->DataRowAt(position, column).data().toString()) + 16);
    // The first column also holds the indent of grouped rows, so its values need that much more
    // room.
    if (m_header->visualIndex(column) == 0 && m_groups->IsGrouped())
        width += m_view->indentation() * (int(Grouping().size()) + 1);
    // With automatic widths the resize reaches FitColumns, which keeps this width and shares the
    // rest among the other columns.
    SetColumnWidth(column, width);
}

void Grid::BestFitAll()
{
    for (int column = 0; column < ColumnCount(); ++column)
        BestFit(column);
}

void Grid::ShowColumnChooser()
{
    if (!m_chooser)
        m_chooser = new ColumnChooser(this);
    // The chooser is made once and reused, so it has to read the columns again each time it opens.
    m_chooser->Refresh();
    m_chooser->show();
    m_chooser->raise();
    m_chooser->activateWindow();
}

} // namespace kis::ui
