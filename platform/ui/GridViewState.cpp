// The stored view of a grid: what the user made of its columns, sorting, grouping, summaries
// and options, in a versioned stream that is read whole and checked before anything changes.
#include "FilterProxy.h"
#include "Grid.h"
#include "GridHeader.h"
#include "Texts.h"

#include <QDataStream>
#include <QIODevice>

namespace kis::ui {

namespace {

// Written without its terminating zero, so exactly four bytes stand before the version.
// RestoreView compares them as text and starts its stream behind them with mid(4).
constexpr char ViewMagic[] = "KISV";
// The fields carry no tags and are told apart by position alone, so a change in their order or
// types needs a new number here. RestoreView refuses a stream with a different number.
constexpr quint16 ViewVersion = 1;

struct ColumnState
{
    QString Field;
    qint32 Visual = 0;
    qint32 Width = 0;
    bool Hidden = false;
    qint32 Alignment = 0;
    quint8 Footer = 0;
    quint8 Group = 0;
};

// Holds what was read until the last check has passed; the members stand in the order they are
// read.
struct ViewState
{
    std::vector<ColumnState> Columns;
    std::vector<SortColumn> Sorting;
    std::vector<SortColumn> Grouping;
    quint8 DateGrouping = 0;
    QStringList Expanded;
    bool Footer = false;
    quint8 GroupFooter = 0;
    bool SelectedOnly = false;
    bool GroupBox = true;
    bool FilterRow = false;
    bool FilterButtons = true;
    quint8 FilterPanel = 0;
    bool AutoWidth = false;
    bool HasFilter = false;
    QByteArray Filter;
    bool FilterActive = true;
};

// The level is not written: the place in the vector is the level, so the order of the entries must
// be kept.
void WriteOrder(QDataStream& out, const std::vector<SortColumn>& order)
{
    out << quint32(order.size());
    for (const SortColumn& s : order)
        out << qint32(s.Column) << quint8(s.Order);
}

bool ReadOrder(QDataStream& in, std::vector<SortColumn>& order, int columns)
{
    quint32 count = 0;
    in >> count;
    // Checked before the loop so that a damaged count cannot make it run longer than the grid has
    // columns.
    if (count > quint32(columns))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        qint32 column = 0;
        quint8 direction = 0;
        in >> column >> direction;
        // Qt's two sort orders are 0 and 1. A stream cut short is not noticed here, because failed
        // reads leave zeros that pass this test; the caller's status check after the last field
        // catches it.
        if (column < 0 || column >= columns || direction > 1)
            return false;
        order.push_back({column, Qt::SortOrder(direction)});
    }
    return true;
}

} // namespace

QByteArray Grid::SaveView(bool withFilter) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Fixes how strings, lists and byte arrays are encoded whatever Qt the program runs with;
    // RestoreView must set the same version.
    out.setVersion(QDataStream::Qt_6_4);
    out.writeRawData(ViewMagic, 4);
    out << ViewVersion << quint32(ColumnCount());
    for (int column = 0; column < ColumnCount(); ++column) {
        const GridColumn& declaration = m_filter->Columns().At(column);
        out << declaration.FieldName << qint32(m_header->visualIndex(column)) << qint32(ColumnWidth(column))
            << !ColumnVisible(column) << qint32(declaration.Alignment.toInt())
            << quint8(declaration.FooterSummary) << quint8(declaration.GroupSummary);
    }
    WriteOrder(out, Sorting());
    WriteOrder(out, Grouping());
    out << quint8(DateGroupingMode()) << m_groups->ExpandedPaths();
    out << FooterVisible() << quint8(GroupFooter()) << m_summarySelectedOnly << GroupByBoxVisible()
        << FilterRowVisible() << ColumnFilterButtons() << quint8(m_filterPanelMode) << m_columnAutoWidth;
    // Written even when no filter follows, since it tells the reader whether two more fields are
    // to be expected.
    out << withFilter;
    if (withFilter)
        out << Filter().Write() << FilterActive();
    return bytes;
}

bool Grid::RestoreView(const QByteArray& view, bool withFilter, QString* error)
{
    const auto refuse = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!view.startsWith(ViewMagic))
        return refuse(Texts::ViewDamaged());
    QDataStream in(view.mid(4));
    in.setVersion(QDataStream::Qt_6_4);
    quint16 version = 0;
    quint32 count = 0;
    in >> version;
    if (version != ViewVersion)
        return refuse(Texts::ViewOtherVersion());
    in >> count;
    if (in.status() != QDataStream::Ok)
        return refuse(Texts::ViewDamaged());
    // Compared before the vectors are sized by it, so a damaged count allocates nothing.
    if (count != quint32(ColumnCount()))
        return refuse(Texts::ViewOtherColumns());

    // Read and check everything first: a refused stream changes nothing.
    ViewState state;
    // With the range test below this makes the stored positions a permutation: for three columns
    // 2, 0, 1 passes, while 2, 0, 2 is refused. The search for each position's owner further down
    // relies on it and does not test for a miss.
    std::vector<bool> visualTaken(count, false);
    for (quint32 column = 0; column < count; ++column) {
        ColumnState c;
        in >> c.Field >> c.Visual >> c.Width >> c.Hidden >> c.Alignment >> c.Footer >> c.Group;
        if (in.status() != QDataStream::Ok)
            return refuse(Texts::ViewDamaged());
        // A column has to match by its place as well as by its name, because sorting and grouping
        // are stored as column numbers.
        if (c.Field.compare(m_filter->Columns().At(int(column)).FieldName, Qt::CaseInsensitive) != 0)
            return refuse(Texts::ViewOtherColumns());
        if (c.Visual < 0 || c.Visual >= int(count) || visualTaken[std::size_t(c.Visual)] || c.Width < 0 ||
            c.Footer > quint8(SummaryKind::Average) || c.Group > quint8(SummaryKind::Average))
            return refuse(Texts::ViewDamaged());
        visualTaken[std::size_t(c.Visual)] = true;
        state.Columns.push_back(c);
    }
    const int columns = int(count);
    if (!ReadOrder(in, state.Sorting, columns) || !ReadOrder(in, state.Grouping, columns))
        return refuse(Texts::ViewDamaged());
    in >> state.DateGrouping >> state.Expanded;
    in >> state.Footer >> state.GroupFooter >> state.SelectedOnly >> state.GroupBox >> state.FilterRow >>
        state.FilterButtons >> state.FilterPanel >> state.AutoWidth;
    in >> state.HasFilter;
    if (state.HasFilter)
        in >> state.Filter >> state.FilterActive;
    // Bytes left over refuse the view just as missing ones do. The enum values are tested here
    // because they are cast without a check when applied.
    if (in.status() != QDataStream::Ok || !in.atEnd() || state.DateGrouping > quint8(DateGrouping::ByYear) ||
        state.GroupFooter > quint8(GroupFooterMode::Always) ||
        state.FilterPanel > quint8(FilterPanelMode::Always))
        return refuse(Texts::ViewDamaged());
    std::optional<FilterCriteria> filter;
    // A stored filter the caller does not want has still been read above, or the test for the end
    // of the stream would fail; it is simply not decoded.
    if (withFilter && state.HasFilter) {
        filter = FilterCriteria::Read(state.Filter);
        if (!filter)
            return refuse(Texts::ViewDamaged());
    }

    // Apply to the columns the grid has; none is created or deleted.
    for (int visual = 0; visual < columns; ++visual) {
        // Positions are filled from the left, so a move does not disturb those already settled.
        // Stored positions 2, 0, 1 move column 1 to 0, then column 2 to 1, then column 0 to 2.
        const auto owner = std::find_if(state.Columns.begin(), state.Columns.end(),
                                        [visual](const ColumnState& c) { return c.Visual == visual; });
        MoveColumn(int(owner - state.Columns.begin()), visual);
    }
    const bool autoWidth = state.AutoWidth;
    // Off while the stored widths are set; the stored option returns once columns, grouping and
    // visibility are settled.
    SetColumnAutoWidth(false);
    for (int column = 0; column < columns; ++column) {
        const ColumnState& c = state.Columns[std::size_t(column)];
        GridColumn declaration = m_filter->Columns().At(column);
        declaration.Alignment = Qt::Alignment::fromInt(c.Alignment);
        declaration.FooterSummary = SummaryKind(c.Footer);
        declaration.GroupSummary = SummaryKind(c.Group);
        declaration.Visible = !c.Hidden;
        // A stored width of 0 keeps the declared one, and the grid's current width is then left
        // alone too.
        declaration.Width = c.Width > 0 ? c.Width : declaration.Width;
        m_filter->UpdateColumn(column, declaration);
        m_hiddenByUser[std::size_t(column)] = c.Hidden;
        if (c.Width > 0)
            SetColumnWidth(column, c.Width);
    }
    SetSorting(state.Sorting);
    SetDateGrouping(DateGrouping(state.DateGrouping));
    SetGrouping(state.Grouping);
    ApplyVisibility();
    SetGroupFooterMode(GroupFooterMode(state.GroupFooter));
    // Comes after the date mode and the grouping, so that the groups being rebuilt are the ones
    // whose keys the paths were made of.
    m_groups->SetExpandedPaths(state.Expanded);
    SetFooterVisible(state.Footer);
    SetSummarySelectedOnly(state.SelectedOnly);
    SetGroupByBoxVisible(state.GroupBox);
    SetFilterRowVisible(state.FilterRow);
    SetColumnFilterButtons(state.FilterButtons);
    SetFilterPanelMode(FilterPanelMode(state.FilterPanel));
    SetColumnAutoWidth(autoWidth);
    // Without a filter to restore, the grid keeps the filter it has and its active state.
    if (filter) {
        SetFilter(*filter);
        SetFilterActive(state.FilterActive);
    }
    RefreshSummaryRows();
    return true;
}

} // namespace kis::ui
