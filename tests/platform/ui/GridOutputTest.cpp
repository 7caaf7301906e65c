// What the grid keeps and gives away: the stored view, exports read back, the printed PDF, and
// the data set's current record following the focused row.
#include "GridFixture.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "ui/GridHeader.h"
#include "ui/GridView.h"

#include <QFile>
#include <QPageLayout>
#include <QProcess>
#include <QXmlStreamReader>

#include <ixion/cell_access.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>

#include <map>

using namespace kis::ui;

namespace {

// Searches the group rows by their raw value, not by the caption, which also carries the count. An
// invalid index comes back when no group has the value.
QModelIndex GroupOf(Grid& grid, const QString& value)
{
    for (const QModelIndex& group : grid.GroupModel()->GroupIndexes())
        if (group.data(ValueRole).toString() == value)
            return group;
    return {};
}

// Empty lines are dropped, so the line break at the end of an export adds no entry to the count.
QStringList Lines(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

// Every setting is moved off its starting value before saving, so that a setting lost on the way
// shows up as a difference in the second grid.
TEST_F(GridFixture, StoredViewRoundTripAndRefusal)
{
    grid.SetColumnWidth(Name, 222);
    grid.MoveColumn(State, 0);
    grid.SetColumnVisible(Day, false);
    grid.SetSorting({{Amount, Qt::DescendingOrder}});
    grid.SetGrouping({{Town, Qt::DescendingOrder}});
    grid.SetGroupFooterMode(GroupFooterMode::Always);
    grid.GroupModel()->SetExpanded(GroupOf(grid, "Praha"), true);
    // Column() is edited as a copy; the change reaches the grid through UpdateColumn().
    GridColumn count = grid.Column(Count);
    count.FooterSummary = SummaryKind::Average;
    count.Alignment = Qt::AlignHCenter;
    grid.UpdateColumn(Count, count);
    grid.SetFooterVisible(true);
    grid.SetFilterRowVisible(true);
    grid.SetFilterPanelMode(FilterPanelMode::Always);
    grid.SetColumnFilterButtons(false);
    grid.SetSummarySelectedOnly(true);
    FilterCriteria criteria;
    // Amounts are 100 + 12.5 * i, so "greater than 200" keeps i = 9 to 39, which is 31 rows.
    criteria.Root().Add(FilterNode::Condition({"CASTKA", FilterOperator::Greater, {200}}));
    grid.SetFilter(criteria);
    const QByteArray view = grid.SaveView(true);

    Grid other;
    other.SetColumns(Columns());
    other.SetSourceModel(&model);
    QString error;
    ASSERT_TRUE(other.RestoreView(view, true, &error)) << error.toStdString();
    // Saving again must give the same bytes, which covers settings that have no check of their own
    // below. It needs SaveView() to write equal states in an equal way.
    EXPECT_EQ(other.SaveView(true), view);
    EXPECT_EQ(other.ColumnWidth(Name), 222);
    EXPECT_EQ(other.VisualOrder().front(), int(State));
    EXPECT_FALSE(other.ColumnVisible(Day));
    EXPECT_TRUE(other.GroupModel()->IsExpanded(GroupOf(other, "Praha")));
    EXPECT_FALSE(other.GroupModel()->IsExpanded(GroupOf(other, "Brno")));
    EXPECT_EQ(other.Column(Count).FooterSummary, SummaryKind::Average);
    EXPECT_EQ(other.RecordCount(), grid.RecordCount());
    // Without the filter part the filter stays as it was.
    Grid plain;
    plain.SetColumns(Columns());
    plain.SetSourceModel(&model);
    // The second argument decides whether the stored filter is applied; the rest of the view,
    // grouping included, comes back either way.
    ASSERT_TRUE(plain.RestoreView(view, false));
    EXPECT_TRUE(plain.Filter().IsEmpty());
    EXPECT_EQ(plain.Grouping(), grid.Grouping());

    // New data keeps the layout, expansion included.
    model.Reset(Rows());
    EXPECT_EQ(grid.SaveView(true), view);

    // A stream of other columns, another version or a damaged one is refused and changes nothing.
    Grid wider;
    auto columns = Columns();
    columns.emplace_back("POZNAMKA", "Poznámka");
    wider.SetColumns(columns);
    wider.SetSourceModel(&model);
    // Gives this grid a state of its own, so that a refused view which still changed something
    // would show against the bytes saved next.
    wider.SetSorting({{Name, Qt::AscendingOrder}});
    const QByteArray before = wider.SaveView(true);
    QByteArray otherVersion = view;
    // Raising this one byte is enough to make the view count as one of another version, with its
    // own message rather than the one for damage.
    otherVersion[5] = char(otherVersion[5] + 1);
    QByteArray renamed = view;
    renamed.replace(QString("MESTO").toUtf8(), QByteArray()); // no longer holds the field names it had
    // Each case names the grid, the bytes and the exact message expected. Bytes missing at the end
    // and a byte too many are both refused, so a view has to be read to its exact end.
    const struct
    {
        Grid* target;
        QByteArray bytes;
        QString reason;
    } refusals[] = {
        {&wider, view, QStringLiteral("Uložený pohled patří k jiným sloupcům.")},
        {&other, otherVersion, QStringLiteral("Uložený pohled patří k jiné verzi tabulky.")},
        {&other, view.left(view.size() - 7), QStringLiteral("Uložený pohled je poškozený.")},
        {&other, view + "x", QStringLiteral("Uložený pohled je poškozený.")},
        {&other, QByteArray("###3"), QStringLiteral("Uložený pohled je poškozený.")},
    };
    const QByteArray otherBefore = other.SaveView(true);
    for (const auto& refusal : refusals) {
        // Fresh for each case, so the message of an earlier refusal can't pass for this one.
        QString reason;
        EXPECT_FALSE(refusal.target->RestoreView(refusal.bytes, true, &reason));
        EXPECT_EQ(reason, refusal.reason);
    }
    // Compared once after the loop: a change made by any of the refused streams would still be
    // visible here.
    EXPECT_EQ(wider.SaveView(true), before);
    EXPECT_EQ(other.SaveView(true), otherBefore);

    // The page set-up travels in its own bytes.
    QPageLayout landscape = grid.PageLayout();
    landscape.setOrientation(QPageLayout::Landscape);
    grid.SetPageLayout(landscape);
    ASSERT_TRUE(other.SetPrintSettings(grid.PrintSettings()));
    EXPECT_EQ(other.PageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_FALSE(other.SetPrintSettings("KISPx"));
}

// Exports of a grid grouped by town with one group open. Town is grouped and the state hidden, so
// four columns are left: name, amount, date and count, at positions 0 to 3 in every format.
class GridExport : public GridFixture
{
protected:
    void SetUp() override
    {
        grid.SetColumnVisible(State, false);
        grid.SetGrouping({{Town, Qt::AscendingOrder}});
        grid.SetGroupFooterMode(GroupFooterMode::Always);
        grid.SetFooterVisible(true);
        // Runs after the grouping is set, since GroupOf() can find Brno only among existing
        // groups.
        grid.GroupModel()->SetExpanded(GroupOf(grid, "Brno"), true);
    }
    QString Path(const QString& name) const { return folder.filePath(name); }
};

TEST_F(GridExport, TextKeepsGroupsFootersAndLeavesCollapsedRowsOut)
{
    ASSERT_TRUE(grid.ExportToText(Path("all.txt"), RowScope::All));
    const QStringList lines = Lines(Path("all.txt"));
    // Captions, Brno with its 10 rows and footer, three collapsed towns with their footers, the footer.
    ASSERT_EQ(lines.size(), 1 + 1 + 10 + 1 + 3 * 2 + 1);
    EXPECT_EQ(lines[0], QStringLiteral("Jméno\tČástka\tDatum\tPočet"));
    EXPECT_EQ(lines[1], QStringLiteral("Město: Brno (10)"));
    EXPECT_EQ(lines[2], QStringLiteral("Novák 0\t100,00\t1.1.2026\t0"));
    EXPECT_EQ(lines[12].section('\t', 1, 1).replace(QChar(0xA0), ' '), QStringLiteral("Suma: 3 250,00"));
    EXPECT_EQ(lines[13], QStringLiteral("Město: Čáslav (10)"));
    EXPECT_TRUE(lines[14].contains(QStringLiteral("Suma:")));
    EXPECT_EQ(lines.last().section('\t', 3, 3), QStringLiteral("Počet: 40"));

    // The selected rows only: two of Brno's.
    GroupingProxy* groups = grid.GroupModel();
    const QModelIndex brno = GroupOf(grid, "Brno");
    // Rows are counted within the group, where row n is source row 4 * n, so 1 and 3 stand for
    // Procházka 4 and Procházka 12.
    for (int row : {1, 3})
        grid.View()->selectionModel()->select(groups->index(row, 0, brno),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(grid.ExportToText(Path("selected.txt"), RowScope::Selected));
    // The caption line is skipped. The group's own line still says 10, the size of the group and
    // not of the selection.
    EXPECT_EQ(Lines(Path("selected.txt")).mid(1, 3),
              (QStringList{"Město: Brno (10)", "Procházka 4\t150,00\t13.1.2026\t4",
                           "Procházka 12\t250,00\t6.2.2026\t5"}));
    // Its footer sums the rows it holds, not the grid's.
    QString footer = Lines(Path("selected.txt")).last();
    // 150 + 250 from the two selected rows.
    EXPECT_EQ(footer.section('\t', 1, 1).replace(QChar(0xA0), ' '), QStringLiteral("Suma: 400,00"));
    EXPECT_EQ(footer.section('\t', 3, 3), QStringLiteral("Počet: 2"));
    // The export works out its own footer and must leave the one on the screen as it was.
    EXPECT_EQ(grid.FooterText(Count), QStringLiteral("Počet: 40"));

    QString error;
    // A file that can't be written gives false and a message that holds the path.
    EXPECT_FALSE(grid.ExportToText(QStringLiteral("/nonexistent/folder/x.txt"), RowScope::All, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent/folder/x.txt")));
}

TEST_F(GridExport, HtmlAndXmlParse)
{
    ASSERT_TRUE(grid.ExportToHtml(Path("grid.html"), RowScope::All));
    QFile html(Path("grid.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    // The page is read by an XML parser, so it has to be well formed as XML too. An unclosed tag
    // ends the loop, and hasError() tells that from a proper end.
    QXmlStreamReader page(&html);
    std::map<QString, int> rows;
    QStringList captions;
    while (!page.atEnd()) {
        if (page.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (page.name() == QLatin1String("tr"))
            ++rows[page.attributes().value("class").toString()];
        else if (page.name() == QLatin1String("th"))
            captions << page.readElementText();
    }
    ASSERT_FALSE(page.hasError()) << page.errorString().toStdString();
    EXPECT_EQ(captions, (QStringList{"Jméno", "Částka", "Datum", "Počet"}));
    // Rows without a class are the captions and Brno's ten; the collapsed towns add just a group
    // and a footer each.
    EXPECT_EQ(rows, (std::map<QString, int>{{"", 1 + 10}, {"group", 4}, {"groupfooter", 4}, {"footer", 1}}));

    ASSERT_TRUE(grid.ExportToXml(Path("grid.xml"), RowScope::All));
    QFile xml(Path("grid.xml"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    QXmlStreamReader data(&xml);
    std::map<QString, int> elements;
    QStringList firstRow;
    while (!data.atEnd()) {
        if (data.readNext() != QXmlStreamReader::StartElement)
            continue;
        ++elements[data.name().toString()];
        // Cells are taken while one row element has been met, and four at most, so cells of the
        // footers that follow can't get in.
        if (data.name() == QLatin1String("cell") && elements["row"] == 1 && firstRow.size() < 4)
            firstRow << data.attributes().value("value").toString();
    }
    ASSERT_FALSE(data.hasError());
    EXPECT_EQ(elements["group"], 4);
    EXPECT_EQ(elements["row"], 10);
    EXPECT_EQ(elements["groupfooter"], 4);
    EXPECT_EQ(elements["footer"], 1);
    // The XML holds raw values, 100 and an ISO date, where the text export has 100,00 and
    // 1.1.2026.
    EXPECT_EQ(firstRow, (QStringList{"Novák 0", "100", "2026-01-01", "0"}));
}

TEST_F(GridExport, XlsxHoldsNumbersAndDates)
{
    ASSERT_TRUE(grid.ExportToXlsx(Path("grid.xlsx"), RowScope::All));
    namespace ss = orcus::spreadsheet;
    // The document is as large as an xlsx sheet can be, so no cell read falls outside it.
    ss::document document{ss::range_size_t{1048576, 16384}};
    ss::import_factory factory(document);
    orcus::orcus_xlsx reader(&factory);
    reader.read_file(QFile::encodeName(Path("grid.xlsx")).toStdString());
    const ixion::model_context& cells = document.get_model_context();
    // Rows and columns count from 0 on the first sheet, so a row here has the same number as the
    // line of the text export.
    const auto cell = [&](int row, int column) {
        return cells.get_cell_access(ixion::abs_address_t(0, row, column));
    };
    const auto text = [&](int row, int column) {
        return QString::fromStdString(std::string(cell(row, column).get_string_value()));
    };

    EXPECT_EQ(text(0, 0), QStringLiteral("Jméno"));
    EXPECT_EQ(text(0, 3), QStringLiteral("Počet"));
    EXPECT_EQ(text(1, 0), QStringLiteral("Město: Brno (10)"));
    EXPECT_EQ(text(2, 0), QStringLiteral("Novák 0"));
    // The type is checked first: an amount written as the text 100,00 would look right on the
    // sheet but could not be summed there.
    ASSERT_EQ(cell(2, 1).get_value_type(), ixion::cell_value_t::numeric);
    EXPECT_DOUBLE_EQ(cell(2, 1).get_numeric_value(), 100.0);
    ASSERT_EQ(cell(2, 2).get_value_type(), ixion::cell_value_t::numeric);
    // A date is stored as the number of days from 30.12.1899, which gives 46023 for 1.1.2026.
    EXPECT_DOUBLE_EQ(cell(2, 2).get_numeric_value(), QDate(1899, 12, 30).daysTo(QDate(2026, 1, 1)));
    // Brno's footer: the sum as a number.
    ASSERT_EQ(cell(12, 1).get_value_type(), ixion::cell_value_t::numeric);
    EXPECT_DOUBLE_EQ(cell(12, 1).get_numeric_value(), 3250.0);
    EXPECT_EQ(text(13, 0), QStringLiteral("Město: Čáslav (10)"));
    // The footer row at the end: 40 rows counted.
    EXPECT_DOUBLE_EQ(cell(19, 3).get_numeric_value(), 40.0);
}

TEST_F(GridFixture, PdfOfAGroupedGridRepeatsTheHeaderOnEveryPage)
{
    ASSERT_FALSE(QString(KIS_PDFTOTEXT).isEmpty()) << "pdftotext missing: apt-get install poppler-utils";
    // Both calls add at the end, which makes 120 rows with 30 in each town, enough to run over one
    // page.
    model.Insert(40, Rows());
    model.Insert(80, Rows());
    grid.SetGrouping({{Town, Qt::AscendingOrder}});
    grid.SetGroupFooterMode(GroupFooterMode::Always);
    grid.SetFooterVisible(true);
    grid.ExpandAll();
    const QString pdf = folder.filePath("grid.pdf");
    ASSERT_TRUE(grid.PrintToPdf(pdf, QStringLiteral("Seznam osob")));
    QFile::copy(pdf, Artifact("grid-print.pdf"));
    QProcess text;
    // The dash sends the text to standard output, where a form feed ends each page.
    text.start(QStringLiteral(KIS_PDFTOTEXT), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
    // With a single page the loop below would prove nothing about repeating the header.
    ASSERT_GE(pages.size(), 2);
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains(QStringLiteral("Jméno")) && page.contains(QStringLiteral("Částka")))
            << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Strana"))) << page.toStdString();
    }
    EXPECT_TRUE(pages.front().contains(QStringLiteral("Seznam osob")));
    const QString all = pages.join('\n');
    for (const char* town : {"Brno", "Čáslav", "Cheb", "Praha"})
        EXPECT_TRUE(all.contains(QStringLiteral("Město: %1 (30)").arg(town)));
    EXPECT_GE(all.count(QStringLiteral("Suma:")), 5); // four group footers and the footer
    EXPECT_TRUE(all.contains(QStringLiteral("Počet: 120")));
}

namespace {

// A data set over rows in memory, fetched in blocks like a query.
class MemoryDataSet : public kis::data::DataSet
{
public:
    explicit MemoryDataSet(int rows) : m_rows(rows) {}

protected:
    // Defines the fields and starts again from the first record, so a data set opened again
    // delivers its rows anew.
    void InternalOpen() override
    {
        DefineField("ID", kis::data::FieldType::Integer, 0);
        DefineField("NAME", kis::data::FieldType::String, 40);
        CheckFieldsDefined();
        m_next = 0;
    }
    // Appends at most count records and tells whether more are left. With 250 rows and blocks of
    // 100 it returns true, true and false.
    bool InternalFetch(int count) override
    {
        for (; count > 0 && m_next < m_rows; --count, ++m_next)
            AppendRecord({m_next + 1, QStringLiteral("Osoba %1").arg(m_rows - m_next)});
        return m_next < m_rows;
    }

private:
    int m_rows;
    // Number of records delivered so far, from 0 to m_rows.
    int m_next = 0;
};

} // namespace

TEST(GridDataSet, FocusedRowAndCurrentRecordFollowEachOther)
{
    // Data set, model and grid are declared in this order so that each is destroyed before the one
    // it reads from.
    MemoryDataSet persons(2000);
    persons.SetBufferChunks(100);
    kis::data::DataSetModel model(&persons);
    Grid grid;
    grid.SetColumns({GridColumn("NAME", "Jméno"), GridColumn("ID", "Číslo")});
    grid.SetSourceModel(&model);
    grid.resize(400, 300);
    grid.show();
    persons.Open();
    EXPECT_EQ(grid.RecordCount(), 100); // nothing more read before it is needed

    // Column 0 is the name here, as the grid's columns stand in another order than the fields.
    grid.SetSorting({{0, Qt::AscendingOrder}}); // sorting reads everything
    EXPECT_EQ(grid.RecordCount(), 2000);
    grid.View()->setCurrentIndex(grid.GroupModel()->index(0, 0));
    EXPECT_EQ(persons.FieldByName("NAME").AsString(), QStringLiteral("Osoba 1"));
    // The first row on the screen is the last record, so a record number taken from the screen
    // position would fail here.
    EXPECT_EQ(persons.RecNo(), 2000);
    // Now the other way round: the data set moves and the grid follows. ID 10 is source row 9,
    // counted from 0.
    persons.Locate(QStringLiteral("ID"), 10);
    EXPECT_EQ(grid.FocusedSourceRow(), 9);
    // The focused row is somewhere else in the sorted view, so its ID is read through the view's
    // current index.
    EXPECT_EQ(grid.GroupModel()->index(grid.View()->currentIndex().row(), 1).data().toString(),
              QStringLiteral("10"));
    persons.Close();
    EXPECT_EQ(grid.RecordCount(), 0);
}
