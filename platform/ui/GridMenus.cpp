// The grid's own user interaction: header clicks, the header's filter drop-downs, the filter
// row and the header's context menu.
#include "CustomFilterDialog.h"
#include "FilterBuilderDialog.h"
#include "FilterDropDown.h"
#include "FilterPanel.h"
#include "FilterProxy.h"
#include "FooterBar.h"
#include "Grid.h"
#include "GridHeader.h"
#include "GridView.h"
#include "GroupByBox.h"
#include "Mnemonics.h"
#include "Texts.h"
#include "Values.h"

#include <QActionGroup>
#include <QMenu>

namespace kis::ui {

namespace {

// Filter-row text: an operator written before the value, or the value alone.
const std::vector<std::pair<QString, FilterOperator>>& RowOperators()
{
    // The two-character marks stand before the one-character ones because OnFilterRowEdited takes
    // the first mark the text starts with. Were "<" ahead of "<=", the text "<=5" would become
    // Less with the value "=5".
    static const std::vector<std::pair<QString, FilterOperator>> operators{
        {QStringLiteral("<>"), FilterOperator::NotEqual},
        {QStringLiteral("<="), FilterOperator::LessEqual},
        {QStringLiteral(">="), FilterOperator::GreaterEqual},
        {QStringLiteral("<"), FilterOperator::Less},
        {QStringLiteral(">"), FilterOperator::Greater},
        {QStringLiteral("="), FilterOperator::Equal}};
    return operators;
}

// Turns a condition's value into filter-row text. It needs no column, unlike the drop-down's
// items, which go through the column's own Format.
QString ValueText(const QVariant& value)
{
    return FormatValue(NormalValue(value));
}

} // namespace

// Turns a click on a caption into a new grouping or sorting list. Both lists are copied, changed
// and handed back whole through SetGrouping or SetSorting.
void Grid::OnSortRequested(int column, bool add)
{
    // A grouped column's header turns its group order.
    auto grouping = Grouping();
    // Grouping is looked at first, and a match returns early, so clicking a grouped column leaves
    // the sort list alone and the add flag has no effect on it.
    for (SortColumn& group : grouping) {
        if (group.Column == column) {
            group.Order = group.Order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
            SetGrouping(grouping);
            return;
        }
    }
    auto sorting = Sorting();
    auto present = std::find_if(sorting.begin(), sorting.end(),
                                [column](const SortColumn& s) { return s.Column == column; });
    // Only a column already sorted ascending turns descending; an unsorted or descending one
    // becomes ascending. This is worked out before the list is changed below, because a plain
    // click replaces the list that present points into.
    const Qt::SortOrder next = present != sorting.end() && present->Order == Qt::AscendingOrder
                                   ? Qt::DescendingOrder
                                   : Qt::AscendingOrder;
    // Adding keeps the other columns and their order: a column already in the list turns around in
    // its place, a new one goes last. With columns 2 and 5 both ascending, adding 5 gives 2
    // ascending, 5 descending, while a plain click on 5 leaves 5 descending alone.
    if (add) {
        if (present != sorting.end())
            present->Order = next;
        else
            sorting.push_back({column, Qt::AscendingOrder});
    } else {
        sorting = {{column, next}};
    }
    SetSorting(sorting);
}

// The way by which the drop-down, the custom dialog and the filter row change one column's filter.
// It edits a copy of the whole criteria, so the conditions on other fields are carried along.
// Callers pass an empty list to clear the column.
void Grid::SetFieldFilter(int column, std::vector<FilterCondition> conditions, BoolOperator join)
{
    FilterCriteria criteria = Filter();
    criteria.SetFieldConditions(m_filter->Columns().At(column).FieldName, std::move(conditions), join);
    SetFilter(criteria);
    // A filter that still holds something is switched on, even if the user had turned it off. When
    // the last condition goes, the active state is left as it was.
    if (!criteria.IsEmpty())
        SetFilterActive(true);
}

void Grid::OnFilterButton(int column, const QRect& buttonRect)
{
    if (column < 0 || column >= ColumnCount())
        return;
    // The column's distinct values over all rows of the source, in the grid's order.
    std::vector<QVariant> values;
    // Values count as the same when their GroupKey is the same; the first one met stands for them
    // all. Invalid values are skipped, as the Blanks and NonBlanks choices cover empty cells.
    QSet<QString> seen;
    const int rows = m_source ? m_source->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        QVariant value = m_filter->Columns().Value(row, column);
        if (value.isValid() && !seen.contains(GroupKey(value))) {
            seen.insert(GroupKey(value));
            values.push_back(std::move(value));
        }
    }
    std::sort(values.begin(), values.end(),
              [](const QVariant& a, const QVariant& b) { return CompareValues(a, b) < 0; });
    // Each item pairs the text shown with the value itself, so that choosing one filters by the
    // original value and not by its formatted text.
    std::vector<std::pair<QString, QVariant>> items;
    items.reserve(values.size());
    for (const QVariant& value : values)
        items.emplace_back(m_filter->Columns().Format(value, column), value);

    auto* dropDown = new FilterDropDown(this);
    dropDown->SetValues(items);
    // The column is captured by value, so the handler does not depend on this function's locals.
    // With the grid as context object, the connection ends if the grid is destroyed.
    connect(dropDown, &FilterDropDown::Chosen, this,
            [this, column](FilterDropDown::Choice choice, const QVariant& value) {
                const QString field = m_filter->Columns().At(column).FieldName;
                switch (choice) {
                case FilterDropDown::Choice::All:
                    SetFieldFilter(column, {});
                    break;
                case FilterDropDown::Choice::Custom:
                    ShowCustomFilter(column);
                    break;
                case FilterDropDown::Choice::Blanks:
                    SetFieldFilter(column, {{field, FilterOperator::IsNull, {}}});
                    break;
                case FilterDropDown::Choice::NonBlanks:
                    SetFieldFilter(column, {{field, FilterOperator::IsNotNull, {}}});
                    break;
                case FilterDropDown::Choice::Value:
                    SetFieldFilter(column, {{field, FilterOperator::Equal, {value}}});
                    break;
                }
            });
    dropDown->Popup(buttonRect);
}

void Grid::ShowCustomFilter(int column)
{
    const GridColumn& declaration = m_filter->Columns().At(column);
    // Looks for the top-level group holding this column's conditions, to learn how they are
    // joined. A group counts when its first child is a plain condition on the field, compared
    // without regard to case; if several match, the last one wins. For "A = 1 and (B > 2 or B <
    // 0)", column B gets Or. Without such a group the dialog starts with And.
    const FilterNode* group = nullptr;
    for (const FilterNode& node : Filter().Root().Children())
        if (node.IsGroup() && !node.Children().empty() && !node.Children().front().IsGroup() &&
            node.Children().front().Condition().FieldName.compare(declaration.FieldName,
                                                                  Qt::CaseInsensitive) == 0)
            group = &node;
    CustomFilterDialog dialog(declaration.FieldName, declaration.Title(),
                              Filter().FieldConditions(declaration.FieldName),
                              group ? group->Operator() : BoolOperator::And, this);
    // Cancelling leaves the filter untouched.
    if (dialog.exec() == QDialog::Accepted)
        SetFieldFilter(column, dialog.Conditions(), dialog.Join());
}

// Turns the text typed into a filter-row cell into at most one condition, which replaces whatever
// the column had. RefreshFilterViews does the reverse and writes conditions back as text.
void Grid::OnFilterRowEdited(int column, const QString& text)
{
    if (column < 0 || column >= ColumnCount())
        return;
    const QString field = m_filter->Columns().At(column).FieldName;
    if (text.isEmpty()) {
        SetFieldFilter(column, {});
        return;
    }
    for (const auto& [mark, op] : RowOperators()) {
        if (text.startsWith(mark)) {
            // Spaces around the value are dropped, so "<= 10" gives LessEqual with the text "10".
            SetFieldFilter(column, {{field, op, {text.mid(mark.size()).trimmed()}}});
            return;
        }
    }
    // Text columns find what begins with the text (or matches its wildcards); others the value.
    QVariant sample;
    // The column's kind is judged from the first valid value among at most the first 100 records,
    // which keeps the search short on large grids. If none is found, the column is treated as
    // text.
    for (int row = 0; row < std::min(RecordCount(), 100) && !sample.isValid(); ++row)
        sample = m_filter->Value(row, column);
    // In a text column "Sm" gives BeginsWith and "S%h" gives Like; in a number column "12" gives
    // Equal. An underscore also counts as a wildcard.
    FilterOperator op = FilterOperator::Equal;
    if (!sample.isValid() || IsText(sample))
        op = text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_')) ? FilterOperator::Like
                                                                                : FilterOperator::BeginsWith;
    SetFieldFilter(column, {{field, op, {text}}});
}

// Brings the header's button marks, the filter-row texts and the filter panel in line with the
// current criteria. Both lists are indexed by logical column and have one entry for each.
void Grid::RefreshFilterViews()
{
    const int count = ColumnCount();
    std::vector<bool> filtered(std::size_t(count), false);
    std::vector<QString> rowTexts(static_cast<std::size_t>(count));
    for (int column = 0; column < count; ++column) {
        const QString field = m_filter->Columns().At(column).FieldName;
        filtered[std::size_t(column)] = Filter().UsesField(field);
        const std::vector<FilterCondition> conditions = Filter().FieldConditions(field);
        // A cell can show just one condition. A column with several keeps an empty text here,
        // though its button may still be marked, since that was set above from UsesField.
        if (conditions.size() != 1)
            continue;
        const FilterCondition& condition = conditions.front();
        const QString value = condition.Values.isEmpty() ? QString() : ValueText(condition.Values.front());
        QString text;
        // The operators that text without a mark can produce show the bare value. Others get their
        // mark back, so LessEqual with 10 reads "<=10".
        switch (condition.Operator) {
        case FilterOperator::Equal:
        case FilterOperator::BeginsWith:
        case FilterOperator::Like:
            text = value;
            break;
        default:
            for (const auto& [mark, op] : RowOperators())
                if (op == condition.Operator)
                    text = mark + value;
            // No mark fits operators such as IsNull, so their name is shown, followed by the value
            // if there is one.
            if (text.isEmpty())
                text = Texts::OperatorName(condition.Operator) +
                       (value.isEmpty() ? QString() : QLatin1Char(' ') + value);
        }
        rowTexts[std::size_t(column)] = text;
    }
    m_header->SetFilteredColumns(std::move(filtered));
    m_header->SetFilterRowTexts(std::move(rowTexts));
    UpdateFilterPanel();
}

// Builds the menu afresh at each call, so its enabled and checked states match the grid at that
// moment. Beyond the last section the column is -1, and the entries that need a column are left
// out.
void Grid::ShowHeaderMenu(const QPoint& pos)
{
    const int column = m_header->logicalIndexAt(pos);
    QMenu menu(this);
    if (column >= 0) {
        // Unlike a click on the caption, these entries set a fixed direction, and the column
        // becomes the only sorted one.
        menu.addAction(Texts::SortAscending(), this, [this, column] {
            SetSorting({{column, Qt::AscendingOrder}});
        });
        menu.addAction(Texts::SortDescending(), this, [this, column] {
            SetSorting({{column, Qt::DescendingOrder}});
        });
        menu.addAction(Texts::ClearSorting(), this, [this] { SetSorting({}); })
            ->setEnabled(!Sorting().empty());
        menu.addSeparator();
        const bool grouped = std::any_of(Grouping().begin(), Grouping().end(),
                                         [column](const SortColumn& g) { return g.Column == column; });
        if (grouped)
            menu.addAction(Texts::RemoveFromGrouping(), this, [this, column] {
                auto grouping = Grouping();
                std::erase_if(grouping, [column](const SortColumn& g) { return g.Column == column; });
                SetGrouping(grouping);
            });
        else
            menu.addAction(Texts::GroupByThisField(), this,
                           [this, column] { GroupBy(column, int(Grouping().size())); });
    }
    // The slot receives the action's new checked state as its bool, which is why the action has to
    // be checkable. The same holds for the footer and filter-row entries below.
    QAction* box = menu.addAction(Texts::GroupByBoxMenu(), this, &Grid::SetGroupByBoxVisible);
    box->setCheckable(true);
    box->setChecked(GroupByBoxVisible());
    menu.addSeparator();
    if (column >= 0) {
        QMenu* alignment = menu.addMenu(Texts::Alignment());
        // An action group is exclusive by default, so one alignment is checked at a time. It
        // belongs to the submenu and goes with it.
        auto* group = new QActionGroup(alignment);
        for (const auto& [text, align] :
             {std::pair{Texts::AlignLeft(), Qt::AlignLeft}, std::pair{Texts::AlignRight(), Qt::AlignRight},
              std::pair{Texts::AlignCenter(), Qt::AlignHCenter}}) {
            QAction* action = alignment->addAction(text, this, [this, column, align = align] {
                GridColumn declaration = Column(column);
                declaration.Alignment = align;
                UpdateColumn(column, declaration);
            });
            action->setCheckable(true);
            // Tested as a flag, since an alignment may hold a vertical part beside the horizontal
            // one.
            action->setChecked(m_filter->Columns().At(column).Alignment & align);
            group->addAction(action);
        }
        menu.addAction(Texts::RemoveColumn(), this, [this, column] { SetColumnVisible(column, false); });
    }
    menu.addAction(Texts::ColumnChooser(), this, &Grid::ShowColumnChooser);
    menu.addSeparator();
    if (column >= 0)
        menu.addAction(Texts::BestFit(), this, [this, column] { BestFit(column); });
    menu.addAction(Texts::BestFitAll(), this, &Grid::BestFitAll);
    menu.addSeparator();
    QAction* footer = menu.addAction(Texts::ShowFooter(), this, &Grid::SetFooterVisible);
    footer->setCheckable(true);
    footer->setChecked(FooterVisible());
    // Switching on always chooses WhenExpanded, while the check mark stands for any mode but
    // Never.
    QAction* groupFooters = menu.addAction(Texts::ShowGroupFooter(), this, [this](bool on) {
        SetGroupFooterMode(on ? GroupFooterMode::WhenExpanded : GroupFooterMode::Never);
    });
    groupFooters->setCheckable(true);
    groupFooters->setChecked(GroupFooter() != GroupFooterMode::Never);
    QAction* filterRow = menu.addAction(Texts::FilterRow(), this, &Grid::SetFilterRowVisible);
    filterRow->setCheckable(true);
    filterRow->setChecked(FilterRowVisible());
    menu.addAction(Texts::FilterBuilder(), this, &Grid::ShowFilterBuilder);
    // Mnemonics are assigned once all entries exist. The search finds the submenus but not the
    // menu itself, which therefore gets its own call.
    for (QMenu* items : menu.findChildren<QMenu*>())
        AssignMnemonics(*items);
    AssignMnemonics(menu);
    // Blocks until the menu closes, so the menu can live on the stack.
    menu.exec(m_header->mapToGlobal(pos));
}

// Offers the fields in the order the columns are seen. Accepting replaces the whole filter and
// switches it on even when the result is empty, unlike SetFieldFilter.
void Grid::ShowFilterBuilder()
{
    FilterBuilderDialog::Fields fields;
    for (int column : VisualOrder())
        fields.emplace_back(m_filter->Columns().At(column).FieldName, m_filter->Columns().At(column).Title());
    FilterBuilderDialog dialog(std::move(fields), Filter(), this);
    if (dialog.exec() == QDialog::Accepted) {
        SetFilter(dialog.Criteria());
        SetFilterActive(true);
    }
}

} // namespace kis::ui
