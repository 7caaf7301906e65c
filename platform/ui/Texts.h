#pragma once

#include <QCoreApplication>
#include <QString>

namespace kis::ui {

enum class FilterOperator;
enum class BoolOperator;
enum class SummaryKind;

// The grid's own user texts in one place. Sources are English; the Czech wording comes from
// the translation compiled into the library, installed with Qt's own Czech texts and the Czech
// number and date formats when the application object starts (or at once when it exists
// already).
class Texts
{
    Q_DECLARE_TR_FUNCTIONS(GridTexts)
public:
    // Installs our translation, Qt's Czech one and the Czech locale as the default one; a second
    // call does nothing.
    static void Install();

    static QString Yes() { return tr("Yes"); }
    static QString No() { return tr("No"); }
    static QString NoData() { return tr("<No data to display>"); }
    static QString FilterRowInfo() { return tr("Click here to define a filter"); }
    static QString FilterIsEmpty() { return tr("<Filter is Empty>"); }
    static QString GroupByBox() { return tr("Drag a column header here to group by that column"); }
    static QString FilterCustomize() { return tr("Customize..."); }
    static QString FilterClear() { return tr("Clear filter"); }

    static QString OperatorName(FilterOperator op);
    static QString BoolOperatorName(BoolOperator op);
    static QString AndWord() { return tr("and"); }
    static QString OrWord() { return tr("or"); }
    static QString NotWord() { return tr("not"); }
    static QString FilterAll() { return tr("(All)"); }
    static QString FilterCustom() { return tr("(Custom...)"); }
    static QString FilterBlanks() { return tr("(Blanks)"); }
    static QString FilterNonBlanks() { return tr("(NonBlanks)"); }
    static QString NullValue() { return tr("<empty>"); }

    static QString SortAscending() { return tr("Sort Ascending"); }
    static QString SortDescending() { return tr("Sort Descending"); }
    static QString ClearSorting() { return tr("Clear Sorting"); }
    static QString GroupByThisField() { return tr("Group By This Field"); }
    static QString RemoveFromGrouping() { return tr("Remove from Grouping"); }
    static QString GroupByBoxMenu() { return tr("Group By Box"); }
    static QString Alignment() { return tr("Alignment"); }
    static QString AlignLeft() { return tr("Align Left"); }
    static QString AlignRight() { return tr("Align Right"); }
    static QString AlignCenter() { return tr("Center"); }
    static QString RemoveColumn() { return tr("Remove This Column"); }
    static QString ColumnChooser() { return tr("Field Chooser"); }
    static QString BestFit() { return tr("Best Fit"); }
    static QString BestFitAll() { return tr("Best Fit (all columns)"); }
    static QString ShowFooter() { return tr("Footer"); }
    static QString ShowGroupFooter() { return tr("Group Footers"); }
    static QString FilterRow() { return tr("Filter Row"); }
    static QString FilterBuilder() { return tr("Filter Builder..."); }

    static QString SummaryName(SummaryKind kind);
    // "Sum: 1 234,50"
    static QString SummaryText(SummaryKind kind, const QString& value);
    // "City: Brno (25)"
    static QString GroupRow(const QString& caption, const QString& value, int count);
    // The same with the group's summaries in place of its row count.
    static QString GroupRow(const QString& caption, const QString& value, const QString& summaries);

    // Date groups relative to today.
    static QString Past() { return tr("Older"); }
    static QString LastYear() { return tr("Last Year"); }
    static QString ThisYear() { return tr("Earlier this Year"); }
    static QString LastMonth() { return tr("Last Month"); }
    static QString ThisMonth() { return tr("Earlier this Month"); }
    static QString LastWeek() { return tr("Last Week"); }
    static QString ThisWeek() { return tr("Earlier this Week"); }
    static QString Yesterday() { return tr("Yesterday"); }
    static QString Today() { return tr("Today"); }
    static QString Tomorrow() { return tr("Tomorrow"); }
    static QString LaterThisWeek() { return tr("Later this Week"); }
    static QString NextWeek() { return tr("Next Week"); }
    static QString Future() { return tr("Beyond Next Week"); }

    static QString PageOf(int page, int pages) { return tr("Page %1 of %2").arg(page).arg(pages); }
    static QString PrintPreview() { return tr("Print Preview"); }

    static QString ViewOtherVersion()
    {
        return tr("The stored view belongs to another version of the grid.");
    }
    static QString ViewOtherColumns() { return tr("The stored view belongs to other columns."); }
    static QString ViewDamaged() { return tr("The stored view is damaged."); }
    static QString CannotWrite(const QString& path)
    {
        return tr("Cannot create the export output file %1.").arg(path);
    }
};

} // namespace kis::ui
