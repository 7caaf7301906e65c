// The grid widget as a user and a list window drive it: header clicks, drop-downs, the filter
// row, grouping by dropping a header, summaries, the incremental search and the pictures of it.
#include "GridFixture.h"
#include "ModalDriver.h"

#include "ui/ColumnEditor.h"
#include "ui/FilterPanel.h"
#include "ui/FilterProxy.h"
#include "ui/FooterBar.h"
#include "ui/GridHeader.h"
#include "ui/GridView.h"
#include "ui/GroupByBox.h"
#include "ui/LookupCombo.h"
#include "ui/Texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTreeWidget>

#include <map>

using namespace kis::ui;

namespace {

// The section's position in the viewport takes scrolling into account. The height of 8 falls into
// the captions while no bands stand above them.
QPoint SectionCenter(GridHeader* header, int column)
{
    return {header->sectionViewportPosition(column) + header->sectionSize(column) / 2, 8};
}

// Reads the top level alone: rows inside an expanded group are left out, while a group footer at
// that level would be included.
QStringList TopTexts(Grid& grid)
{
    QStringList texts;
    for (int row = 0; row < grid.GroupModel()->rowCount(); ++row)
        texts << grid.GroupModel()->index(row, 0).data().toString();
    return texts;
}

// A column edited by a drop-down of the states, as a window's drop-down cell: the combo box
// inside the editor holds the keyboard, not the editor the delegate watches.
class StateDropDown : public ColumnEditor
{
public:
    // Keeps a reference, so the table of states has to outlive the editor and its delegates.
    explicit StateDropDown(QAbstractItemModel& states) : m_states(states) {}

    QString Kind() const override { return QStringLiteral("StateDropDown"); }
    QAbstractItemDelegate* CreateDelegate(Grid&, int) override { return new Delegate(m_states); }

private:
    class Delegate : public QStyledItemDelegate
    {
    public:
        explicit Delegate(QAbstractItemModel& states) : m_states(states) {}

        // The combo box matches by ID and lists NAZEV, the two fields of the fixture's table of
        // states. The parent given by the view owns it.
        QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
        {
            auto* editor = new LookupCombo(parent);
            editor->SetListSource(&m_states);
            editor->SetKeyFieldNames(QStringLiteral("ID"));
            editor->SetListFieldName(QStringLiteral("NAZEV"));
            return editor;
        }
        // The editor opens without the cell's value and writes nothing back; the tests that use it
        // look at focus and movement, not at data.
        void setEditorData(QWidget*, const QModelIndex&) const override {}
        void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

    private:
        QAbstractItemModel& m_states;
    };

    QAbstractItemModel& m_states;
};

} // namespace

TEST_F(GridFixture, ShowsDeclaredColumnsWithFormatsAndLookups)
{
    EXPECT_EQ(grid.ColumnCount(), 6);
    EXPECT_EQ(grid.GroupModel()->headerData(Amount, Qt::Horizontal).toString(), QStringLiteral("Částka"));
    // Nothing is sorted yet, so this is source row 0: 100, 1.1.2026 and state 1.
    const QModelIndex first = grid.GroupModel()->index(0, 0);
    EXPECT_EQ(first.siblingAtColumn(Amount).data().toString(), QStringLiteral("100,00"));
    EXPECT_EQ(first.siblingAtColumn(Day).data().toString(), QStringLiteral("1.1.2026"));
    EXPECT_EQ(first.siblingAtColumn(State).data().toString(), QStringLiteral("Pořízeno"));
    // Masked, because the vertical alignment comes in the same value.
    EXPECT_EQ(first.siblingAtColumn(Amount).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignRight,
              Qt::AlignRight);
    // A lookup text follows its table.
    states.Set(0, 1, "Schváleno");
    EXPECT_EQ(first.siblingAtColumn(State).data().toString(), QStringLiteral("Schváleno"));
}

TEST_F(GridFixture, HeaderClicksSortAndShiftOrCtrlClickAddsAColumn)
{
    GridHeader* header = grid.Header();
    for (const Qt::KeyboardModifier adding : {Qt::ShiftModifier, Qt::ControlModifier}) {
        // Starts each round without sorting, so the second modifier can't pass on what the first
        // one left behind.
        grid.SetSorting({});
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, SectionCenter(header, Town));
        ASSERT_EQ(grid.Sorting(), (std::vector<SortColumn>{{Town, Qt::AscendingOrder}}));
        // The first added click appends the amount in ascending order and the second one turns it,
        // while the town stays in front.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, adding, SectionCenter(header, Amount));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, adding, SectionCenter(header, Amount));
        ASSERT_EQ(grid.Sorting(),
                  (std::vector<SortColumn>{{Town, Qt::AscendingOrder}, {Amount, Qt::DescendingOrder}}))
            << adding;
    }
    // Czech order: Brno, Čáslav, Cheb (Ch after H), Praha; the largest amount first in each.
    EXPECT_EQ(grid.GroupModel()->index(0, Town).data().toString(), QStringLiteral("Brno"));
    // Brno's last row is i = 36, and 100 + 36 * 12.5 = 550.
    EXPECT_EQ(grid.GroupModel()->index(0, Amount).data().toString(), QStringLiteral("550,00"));
    // Each town has ten rows, so the next one starts at row 10 and the one after it at 20.
    EXPECT_EQ(grid.GroupModel()->index(10, Town).data().toString(), QStringLiteral("Čáslav"));
    EXPECT_EQ(grid.GroupModel()->index(20, Town).data().toString(), QStringLiteral("Cheb"));
    // A plain click sorts by that column alone.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, SectionCenter(header, Name));
    EXPECT_EQ(grid.Sorting(), (std::vector<SortColumn>{{Name, Qt::AscendingOrder}}));
}

TEST_F(GridFixture, HeaderDropDownFiltersByValueBlanksAndCustomConditions)
{
    // Source row 3 is the first of Cheb's, and blanking its town gives the drop-down a row for the
    // blank choice.
    model.Set(3, Town, QVariant());
    GridHeader* header = grid.Header();
    QSignalSpy filterChanged(&grid, &Grid::FilterChanged);
    // Opens the drop-down afresh for each choice and returns its list. It uses EXPECT because
    // ASSERT can't stand in a function that returns a value; the null result lets the caller stop.
    const auto open = [&] {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->FilterButtonRect(Town).center());
        auto* dropDown = qobject_cast<QFrame*>(QApplication::activePopupWidget());
        EXPECT_NE(dropDown, nullptr);
        return dropDown ? dropDown->findChild<QListWidget*>() : nullptr;
    };
    QListWidget* list = open();
    ASSERT_NE(list, nullptr);
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    // Four commands come first and then the values in Czech order, so the numbers used below mean:
    // 0 everything, 1 custom, 2 blanks, 6 Cheb.
    EXPECT_EQ(items, (QStringList{"(Vše)", "(Vlastní...)", "(Prázdné)", "(Neprázdné)", "Brno", "Čáslav",
                                  "Cheb", "Praha"}));
    // Emits the list's signal directly, so the choice does not depend on where the item is drawn.
    list->itemClicked(list->item(6));
    EXPECT_EQ(grid.RecordCount(), 9); // one of Cheb's ten is blank now
    EXPECT_EQ(grid.FilterText(), QStringLiteral("[Město] je rovno 'Cheb'"));
    EXPECT_TRUE(grid.FilterBar()->isVisible());

    list = open();
    list->itemClicked(list->item(2));
    EXPECT_EQ(grid.RecordCount(), 1);
    list = open();
    list->itemClicked(list->item(0));
    EXPECT_EQ(grid.RecordCount(), 40);
    // Without a filter the panel hides again, as its mode was left at the default.
    EXPECT_FALSE(grid.FilterBar()->isVisible());

    // (Vlastní...): two conditions joined by "nebo".
    kis::test::WhenModal([](QWidget* dialog) {
        auto* operator1 = dialog->findChild<QComboBox*>("operator1");
        auto* operator2 = dialog->findChild<QComboBox*>("operator2");
        operator1->setCurrentIndex(operator1->findText("začíná"));
        // Both values are typed in small letters and still find Praha and Brno, so case does not
        // matter to either operator.
        dialog->findChild<QLineEdit*>("value1")->setText("p");
        dialog->findChild<QRadioButton*>("joinOr")->setChecked(true);
        operator2->setCurrentIndex(operator2->findText("je rovno"));
        dialog->findChild<QLineEdit*>("value2")->setText("brno");
        // Lets waiting events run, so the picture shows the values just entered.
        QTest::qWait(0);
        dialog->grab().save(Artifact("grid-custom-filter.png"));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    list = open();
    list->itemClicked(list->item(1));
    // Ten rows of Praha and ten of Brno.
    EXPECT_EQ(grid.RecordCount(), 20);
    EXPECT_EQ(grid.FilterText(), QStringLiteral("([Město] začíná 'p' nebo [Město] je rovno 'brno')"));
    // One signal at least for each of the four choices: Cheb, blanks, everything and the custom
    // condition.
    EXPECT_GE(filterChanged.count(), 4);
}

TEST_F(GridFixture, FilterRowTakesOperatorsAndBeginnings)
{
    grid.SetFilterRowVisible(true);
    GridHeader* header = grid.Header();
    // The height of the captions is what remains of the header after the filter row, taken as the
    // font height plus 8. If the header sizes that row differently, the clicks below miss it.
    const int captions = header->sizeHint().height() - (header->fontMetrics().height() + 8);
    // Clicks the column's cell in the filter row, fills the editor that appears and confirms with
    // Return. A failed ASSERT leaves this lambda only, not the test.
    const auto type = [&](int column, const QString& text) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(SectionCenter(header, column).x(), captions + 4));
        QLineEdit* editor = header->FilterRowEditor();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    type(Amount, ">= 550");
    // 550 is reached at i = 36, so rows 36 to 39 are left.
    EXPECT_EQ(grid.RecordCount(), 4);
    // A text without an operator means "begins with" in the name column, and it is joined to the
    // amount's condition by "a".
    type(Name, "ku");
    EXPECT_EQ(grid.RecordCount(), 1); // Kučera 37
    EXPECT_EQ(grid.FilterText(), QStringLiteral("[Částka] je větší nebo rovno '550' a [Jméno] začíná 'ku'"));
    // An empty text takes the column's condition away. The name alone leaves Kučera 5, 13, 21, 29
    // and 37.
    type(Amount, "");
    EXPECT_EQ(grid.RecordCount(), 5);
    // The panel's check box switches the filter off and on.
    grid.FilterBar()->ActiveBox()->click();
    EXPECT_EQ(grid.RecordCount(), 40);
    grid.FilterBar()->ActiveBox()->click();
    EXPECT_EQ(grid.RecordCount(), 5);
}

TEST_F(GridFixture, DroppingAHeaderOnTheGroupBoxGroups)
{
    GroupByBox* box = grid.GroupBox();
    // Hands the mime data to the box as a drop would and deletes it afterwards, as the lambda owns
    // what ColumnMime() returned.
    const auto drop = [&](QPoint at, QMimeData* mime) {
        box->Drop(mime, at);
        delete mime;
    };
    drop({20, 10}, grid.Header()->ColumnMime(Town));
    EXPECT_EQ(grid.Grouping(), (std::vector<SortColumn>{{Town, Qt::AscendingOrder}}));
    // Dropped far to the right of the first entry, so the state becomes the inner level.
    drop({600, 10}, grid.Header()->ColumnMime(State));
    EXPECT_EQ(grid.Grouping(),
              (std::vector<SortColumn>{{Town, Qt::AscendingOrder}, {State, Qt::AscendingOrder}}));
    // A column from another grid is not taken.
    Grid other;
    other.SetColumns(Columns());
    drop({600, 10}, other.Header()->ColumnMime(Name));
    EXPECT_EQ(grid.Grouping().size(), 2u);
    // The counts stay at 10 although each town now holds three state groups: the caption counts
    // records, not rows directly below.
    EXPECT_EQ(TopTexts(grid), (QStringList{"Město: Brno (10)", "Město: Čáslav (10)", "Město: Cheb (10)",
                                           "Město: Praha (10)"}));
    // Grouped columns leave the header; clicking one in the box turns its group order.
    EXPECT_TRUE(grid.Header()->isSectionHidden(Town));
    EXPECT_TRUE(grid.ColumnVisible(Town));
    QTest::mouseClick(box, Qt::LeftButton, {}, box->EntryRect(0).center());
    EXPECT_EQ(TopTexts(grid).front(), QStringLiteral("Město: Praha (10)"));
}

TEST_F(GridFixture, GroupsFootersAndSummariesPicture)
{
    grid.SetColumnAutoWidth(true);
    grid.SetGrouping({{Town, Qt::AscendingOrder}});
    EXPECT_FALSE(grid.Header()->isSectionHidden(Town) &&
                 !grid.ColumnVisible(Town)); // hidden while grouped only
    grid.SetGroupFooterMode(GroupFooterMode::WhenExpanded);
    grid.SetFooterVisible(true);
    grid.SetFilterRowVisible(true);
    grid.SetFilterPanelMode(FilterPanelMode::Always);
    FilterCriteria criteria;
    // Drops the rows where i % 7 is 6, which are 6, 13, 20, 27 and 34, so 35 of the 40 stay.
    criteria.Root().Add(FilterNode::Condition({"POCET", FilterOperator::Less, {6}}));
    grid.SetFilter(criteria);
    GroupingProxy* groups = grid.GroupModel();
    // Expanding Brno brings its footer; the footer sums what the filter left.
    grid.View()->expand(groups->index(0, 0));
    // A group footer is a row beside its group and not inside it, so the top-level rows after an
    // expanded group move down by one.
    ASSERT_EQ(groups->KindOf(groups->index(1, 0)), RowKind::GroupFooter);
    double brno = 0;
    int brnoRows = 0;
    // The expected sum is worked out from the row formula, apart from the grid. Brno loses row 20
    // alone, which leaves 9 rows and 3250 - 350 = 2900.
    for (int i = 0; i < 40; i += 4)
        if (i % 7 < 6) {
            brno += 100.0 + i * 12.5;
            ++brnoRows;
        }
    EXPECT_DOUBLE_EQ(groups->GroupSummary(groups->index(0, 0), Amount).toDouble(), brno);
    EXPECT_EQ(groups->index(0, 0).data().toString(), QStringLiteral("Město: Brno (%1)").arg(brnoRows));
    // Row 2 is Čáslav, because Brno's footer has taken row 1.
    grid.View()->expand(groups->index(2, 0));
    EXPECT_EQ(grid.FooterText(Count), QStringLiteral("Počet: %1").arg(grid.RecordCount()));
    EXPECT_TRUE(grid.FooterText(Amount).startsWith(QStringLiteral("Suma: ")));
    // In the WhenExpanded mode the footer goes away with the collapse.
    grid.View()->collapse(groups->index(2, 0));
    EXPECT_EQ(groups->rowCount(), 5); // Brno, its footer, three collapsed towns
    // Over the selected rows only.
    grid.SetSummarySelectedOnly(true);
    // The inner index is the group and the outer one its first row, Novák 0 with an amount of 100.
    grid.View()->selectionModel()->select(groups->index(0, 0, groups->index(0, 0)),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(grid.FooterText(Amount), QStringLiteral("Suma: 100,00"));
    EXPECT_EQ(grid.SelectedCount(), 1);
    // Adds the collapsed group of Čáslav to the selection. The group stands for its records: 8 are
    // left by the filter, which with Novák 0 makes 9.
    grid.View()->selectionModel()->select(groups->index(2, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(grid.SelectedCount(), 1 + groups->index(2, 0).data(GroupCountRole).toInt());
    grid.SetSummarySelectedOnly(false);
    // Clears what the checks above selected, so the picture shows the plain groups.
    grid.ClearSelection();
    QTest::qWait(0);
    EXPECT_TRUE(grid.grab().save(Artifact("grid-grouped.png")));

    // Empty: the grid says so.
    model.Reset({});
    grid.SetGrouping({});
    EXPECT_TRUE(grid.grab().save(Artifact("grid-empty.png")));
}

// The footer's sums stand under their columns also after the rows have scrolled sideways by the keys.
TEST_F(GridFixture, FooterFollowsTheColumnsWhenTheRowsScrollSideways)
{
    // The declared widths add up to 660, so at 300 the rows have to scroll sideways.
    grid.resize(300, 400);
    grid.SetFooterVisible(true);
    auto* footer = grid.findChild<FooterBar*>(QStringLiteral("footer"));
    ASSERT_NE(footer, nullptr);
    // The header's scroll position each time the footer paints itself.
    struct PaintWatch : QObject
    {
        explicit PaintWatch(GridHeader* header) : Header(header) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                PaintedAt = Header->offset();
            return false;
        }
        GridHeader* Header;
        // -1 until the first paint, a value the offset compared below can't have.
        int PaintedAt = -1;
    } watch(grid.Header());
    footer->installEventFilter(&watch);
    grid.View()->setFocus();
    grid.View()->setCurrentIndex(grid.GroupModel()->index(0, Town));
    QTest::qWait(0);
    // Five presses, from the town in column 0 to the state in column 5.
    for (int column = Town; column < State; ++column)
        QTest::keyClick(grid.View(), Qt::Key_Right);
    // At offset 0 the comparison below would hold even for a footer that never followed.
    ASSERT_GT(grid.Header()->offset(), 0);
    // Painting is put off by Qt until events run, so the check waits for it, 2 seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.PaintedAt == grid.Header()->offset(); }, 2000))
        << "painted at " << watch.PaintedAt << ", rows at " << grid.Header()->offset();
}

// The town's band stays at the left edge and the state's at the right one while the columns
// between them scroll: their cells and captions are shown, clicked and sorted where they stay.
TEST_F(GridFixture, PinnedBandsStayWhileTheOthersScrollBetweenThem)
{
    grid.resize(420, 400);
    grid.SetFooterVisible(true);
    using Pin = Grid::BandPin;
    // Columns are assigned to bands by field name. The middle band alone is wider than the window,
    // so it has to scroll between the pinned ones.
    grid.SetBands({{"Kde", {{"MESTO"}}, Pin::Left, 100},
                   {"Údaje", {{"JMENO"}, {"CASTKA"}, {"DATUM"}, {"POCET"}}, Pin::None, 600},
                   {"Stav", {{"ID_STAV"}}, Pin::Right}});
    EXPECT_EQ(grid.BandWidth(0), 100);
    EXPECT_EQ(grid.BandWidth(1), 600);
    GridView& rows = *grid.View();
    GridHeader& header = *grid.Header();
    const int stateWidth = grid.ColumnWidth(State);
    rows.setFocus();
    rows.setCurrentIndex(grid.GroupModel()->index(0, Name));
    // More presses than there are columns to the right of the name, so the keys reach the end
    // whatever happens in between.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(&rows, Qt::Key_Right);
    QCoreApplication::processEvents();
    // The pinned positions below prove something only once the middle has scrolled.
    ASSERT_GT(header.offset(), 0);
    const QModelIndex first = grid.GroupModel()->index(0, Town);
    EXPECT_EQ(rows.visualRect(first).left(), 0);
    // QRect::right() is the last pixel inside the rectangle, hence the 1 taken off the width.
    EXPECT_EQ(rows.visualRect(first.siblingAtColumn(State)).right(), rows.viewport()->width() - 1);
    EXPECT_EQ(header.SectionShownPosition(State), rows.viewport()->width() - stateWidth);
    EXPECT_EQ(header.BandRect(0), QRect(0, 0, 100, header.BandRect(0).height()));
    // The middle band's caption is cut to the room between the pinned bands: it begins at 100 at
    // the earliest and ends before the state.
    EXPECT_GE(header.BandRect(1).left(), 100);
    EXPECT_LE(header.BandRect(1).right(), rows.viewport()->width() - stateWidth - 1);
    grid.grab().save(Artifact(QStringLiteral("grid-pinned-bands.png")));

    // A scrolled column comes into view between the pinned ones.
    rows.scrollTo(first.siblingAtColumn(Name));
    EXPECT_GE(rows.visualRect(first.siblingAtColumn(Name)).left(), 100);
    rows.scrollTo(first.siblingAtColumn(Count));
    EXPECT_LE(rows.visualRect(first.siblingAtColumn(Count)).right(), rows.viewport()->width() - stateWidth);
    // Kept to show that neither click scrolls, though both columns' unpinned places may lie
    // outside the view.
    const int scrolled = header.offset();
    // A click on a pinned cell takes that cell, a click on its caption sorts by it; nothing scrolls.
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, QPoint(10, rows.visualRect(first).center().y()));
    EXPECT_EQ(rows.currentIndex().column(), Town);
    EXPECT_EQ(header.offset(), scrolled);
    // Aims at a height of 30 because the band captions now take the top of the header and the
    // column captions stand below them.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                      QPoint(header.viewport()->width() - stateWidth + 12, 30));
    EXPECT_EQ(grid.Sorting(), (std::vector<SortColumn>{{State, Qt::AscendingOrder}}));
    EXPECT_EQ(header.offset(), scrolled);
}

TEST_F(GridFixture, IncrementalSearchInTheFocusedColumn)
{
    QSignalSpy search(&grid, &Grid::IncrementalSearchChanged);
    grid.SetSorting({{Name, Qt::AscendingOrder}});
    grid.View()->setCurrentIndex(grid.GroupModel()->index(0, Name));
    grid.View()->setFocus();
    grid.SetIncrementalSearch(true);
    // Typed in small letters, yet it finds Novák, so the search ignores case.
    QTest::keyClicks(grid.View(), "nov");
    EXPECT_TRUE(grid.GroupModel()
                    ->index(grid.View()->currentIndex().row(), Name)
                    .data()
                    .toString()
                    .startsWith("Novák"));
    EXPECT_EQ(search.last().at(0).toString(), QStringLiteral("nov"));
    QTest::keyClicks(grid.View(), "x"); // nothing begins so: the key is not taken
    EXPECT_EQ(grid.View()->SearchText(), QStringLiteral("nov"));
    // Escape ends the search mode as a whole, not just the text typed so far.
    QTest::keyClick(grid.View(), Qt::Key_Escape);
    EXPECT_FALSE(grid.IncrementalSearch());
    // Without the search, typing moves nothing.
    const QModelIndex before = grid.View()->currentIndex();
    // A Qt item view moves to a matching row by itself when letters are typed, so this also shows
    // that the built-in search is kept out; "ve" would find Veselý.
    QTest::keyClicks(grid.View(), "ve");
    EXPECT_EQ(grid.View()->currentIndex(), before);
}

TEST_F(GridFixture, ColumnChooserHidesAndShowsColumns)
{
    grid.ShowColumnChooser();
    auto* list = grid.findChild<QListWidget*>("columns");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 6);
    // The list follows the order on the screen, which is still the declared one, so the column
    // number serves as the item number.
    list->item(Day)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(grid.ColumnVisible(Day));
    grid.MoveColumn(State, 0);
    grid.SetColumnVisible(Day, true);
    // Called again, it refills the same list, so the pointer found above stays in use.
    grid.ShowColumnChooser();
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Stav"));
    // With the state moved to the front, the order is state, town, name, amount, date, count,
    // which puts the date at 4.
    EXPECT_EQ(list->item(4)->checkState(), Qt::Checked);
    QTest::qWait(0);
    list->window()->grab().save(Artifact("grid-column-chooser.png"));
}

TEST_F(GridFixture, BestFitReadsASampleNotEveryRow)
{
    // A model that counts what is read from it.
    class Counting : public TableModel
    {
    public:
        using TableModel::TableModel;
        QVariant data(const QModelIndex& index, int role) const override
        {
            ++reads;
            return TableModel::data(index, role);
        }
        // Mutable because data() is const and still has to count.
        mutable int reads = 0;
    };
    std::vector<TableModel::Row> rows(100000, TableModel::Row{"Brno", "x", 1.0, QDate(2026, 1, 1), 1, 1});
    // The one long name is in the middle of the rows, where a sample of the beginning or the end
    // alone would miss it.
    rows[50000][Name] = "Velmi dlouhé jméno, které se nevejde";
    Counting big({"MESTO", "JMENO", "CASTKA", "DATUM", "POCET", "ID_STAV"}, rows);
    grid.SetSourceModel(&big);
    // Set to zero after the model is attached, so that what the grid reads then is not charged to
    // the fit.
    big.reads = 0;
    grid.BestFit(Name);
    // Under 2000 reads for 100000 rows, so the time to fit a column does not grow with reading
    // each row.
    EXPECT_LT(big.reads, 2000);
    // The width is still enough for the long name in row 50000, so the sample has to include it.
    EXPECT_GT(grid.ColumnWidth(Name),
              grid.View()->fontMetrics().horizontalAdvance("Velmi dlouhé jméno, které se nevejde"));
}

// Fitted to a narrow window, the widest columns give first and the dates stay whole; a date column
// declared too narrow for the font is widened to its dates, and any column to its caption, but a
// width the user left in his stored view comes back as he left it.
TEST_F(GridFixture, ColumnsFittedOrDeclaredNarrowKeepTheirDatesAndCaptionsWhole)
{
    // Called through QAbstractItemView, where sizeHintForColumn() is public; being virtual, it
    // still reaches the view's own version.
    const auto dateNeeds = [this] {
        return static_cast<QAbstractItemView*>(grid.View())->sizeHintForColumn(Day);
    };
    grid.SetColumnAutoWidth(true);
    // The columns were declared 660 wide in all, so fitting them to 440 forces some to give way.
    grid.resize(440, 300);
    QCoreApplication::processEvents();
    EXPECT_GE(grid.Header()->sectionSize(Day), dateNeeds());
    EXPECT_LT(grid.Header()->sectionSize(Name), 160);
    // Compares name / 160 with date / 90 without dividing. A name of 80 beside a date of 90 gives
    // 7200 against 14400 and passes.
    EXPECT_LE(grid.Header()->sectionSize(Name) * 90, 160 * grid.Header()->sectionSize(Day))
        << "the name gave more than the date, in proportion";
    EXPECT_TRUE(grid.grab().save(Artifact("grid-fitted-narrow.png")));

    grid.SetColumnAutoWidth(false);
    std::vector<kis::ui::GridColumn> columns = Columns();
    // 30 is too little for a date and for the amount's caption, so SetColumns() has to widen both.
    columns[Day].Width = 30;
    columns[Amount].Width = 30;
    grid.SetColumns(columns);
    QCoreApplication::processEvents();
    EXPECT_GE(grid.Header()->sectionSize(Day), dateNeeds());
    const QString caption = grid.Column(Amount).Title();
    // Text that comes back unchanged from elidedText() fits into the room given to the caption.
    EXPECT_EQ(
        grid.Header()->fontMetrics().elidedText(caption, Qt::ElideRight, grid.Header()->CaptionRoom(Amount)),
        caption);

    // Narrower than the caption needs, but set through the call that stands for the user's own
    // choice, which the minimum must not override.
    grid.SetColumnWidth(Amount, 40);
    const QByteArray view = grid.SaveView();
    // Puts the declared widths back, so that the 40 checked below can only come from the stored
    // view.
    grid.SetColumns(columns);
    ASSERT_TRUE(grid.RestoreView(view));
    EXPECT_EQ(grid.ColumnWidth(Amount), 40);
    // The stored width and the section drawn in the header have to agree, so the widening must not
    // act on the header alone.
    EXPECT_EQ(grid.Header()->sectionSize(Amount), 40);
}

TEST_F(GridFixture, FilterBuilderEditsTheWholeTree)
{
    FilterCriteria criteria;
    criteria.Root().Add(FilterNode::Condition({"MESTO", FilterOperator::Equal, {"Brno"}}));
    grid.SetFilter(criteria);
    // Runs while ShowFilterBuilder() is waiting. The tree's cells hold real widgets: the join on a
    // group, and on a condition the field, the operator and up to two values.
    kis::test::WhenModal([this](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Vytváření filtrů"));
        auto* tree = dialog->findChild<QTreeWidget*>("tree");
        QTreeWidgetItem* root = tree->topLevelItem(0);
        ASSERT_EQ(root->childCount(), 1);
        // The root becomes "nebo" and gets a second condition: amounts between 500 and 600.
        auto* join = static_cast<QComboBox*>(tree->itemWidget(root, 0));
        join->setCurrentIndex(join->findText("nebo"));
        // The button adds to the current item, so the root has to be current for the new condition
        // to stand beside Brno's.
        tree->setCurrentItem(root);
        dialog->findChild<QPushButton*>("addCondition")->click();
        QTreeWidgetItem* added = root->child(1);
        auto* field = static_cast<QComboBox*>(tree->itemWidget(added, 0));
        auto* op = static_cast<QComboBox*>(tree->itemWidget(added, 1));
        field->setCurrentIndex(field->findText("Částka"));
        // Chosen before the values are filled in, since "between" is what calls for a second value
        // in column 3.
        op->setCurrentIndex(op->findText("je mezi hodnotami"));
        static_cast<QLineEdit*>(tree->itemWidget(added, 2))->setText("500");
        static_cast<QLineEdit*>(tree->itemWidget(added, 3))->setText("600");
        QTest::qWait(0);
        dialog->grab().save(Artifact("grid-filter-builder.png"));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    grid.ShowFilterBuilder();
    // The outermost group is written without brackets, unlike a group inside another.
    EXPECT_EQ(grid.FilterText(),
              QStringLiteral("[Město] je rovno 'Brno' nebo [Částka] je mezi hodnotami '500' a '600'"));
    // Amounts from 500 to 600 are rows 32 to 39. Rows 32 and 36 are Brno's and counted already,
    // which leaves 6 more.
    EXPECT_EQ(grid.RecordCount(), 10 + 6); // Brno, and 500..600 in 12.5 steps (two of them in Brno)
}

TEST_F(GridFixture, CopiesTextAndHtml)
{
    grid.SetColumnVisible(Day, false);
    // Unsorted row 1 is Praha, Svoboda 1, 112,50, count 1 and state 2.
    grid.View()->selectionModel()->select(grid.GroupModel()->index(1, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid.CopyRows(RowScope::Selected, true);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    // The hidden date is left out of both lines, the state is copied as its text and not its ID,
    // and the last line ends with a line break too.
    EXPECT_EQ(copied->text(),
              QStringLiteral("Město\tJméno\tČástka\tPočet\tStav\nPraha\tSvoboda 1\t112,50\t1\tZařazeno\n"));
    EXPECT_TRUE(copied->html().contains(QStringLiteral("<td align=\"right\">112,50</td>")));
    grid.View()->setCurrentIndex(grid.GroupModel()->index(2, Amount));
    // Takes the current cell and not the selected rows: row 2 has 100 + 2 * 12.5 = 125.
    grid.CopyCellValue();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("125,00"));
}

TEST(GridTexts, QtDialogsSpeakCzech)
{
    // No grid is made in this test, so the translations have to be in place when it starts.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Zrušit"));
    EXPECT_EQ(QCoreApplication::translate("QPrintPreviewDialog", "Print Preview"),
              QStringLiteral("Náhled tisku"));
    EXPECT_EQ(Texts::OperatorName(FilterOperator::Equal), QStringLiteral("je rovno"));
    EXPECT_EQ(Texts::SummaryName(SummaryKind::Average), QStringLiteral("Průměr"));
    // A second installation adds nothing.
    Texts::Install();
    EXPECT_EQ(Texts::FilterCustom(), QStringLiteral("(Vlastní...)"));
}

TEST_F(GridFixture, PreviewAndPageSetupAreCzech)
{
    grid.SetGrouping({{Town, Qt::AscendingOrder}});
    grid.ExpandAll();
    // The handler has to close the preview itself, as PrintPreview() returns only after that.
    kis::test::WhenModal([](QWidget* preview) {
        EXPECT_EQ(preview->windowTitle(), QStringLiteral(" Náhled před tiskem.."));
        QStringList actions;
        for (const QAction* action : preview->findChildren<QAction*>())
            actions << action->text();
        EXPECT_TRUE(actions.contains(QStringLiteral("Tisk"))) << actions.join(", ").toStdString();
        preview->resize(900, 700);
        QTest::qWait(0);
        preview->grab().save(Artifact("grid-print-preview.png"));
        preview->close();
    });
    grid.PrintPreview(QStringLiteral("Seznam osob"));

    // Kept for comparison: a page set-up that is cancelled returns false and leaves the layout
    // alone.
    QPageLayout before = grid.PageLayout();
    kis::test::WhenModal([](QWidget* setup) {
        QStringList labels;
        for (const QLabel* label : setup->findChildren<QLabel*>())
            labels << label->text();
        EXPECT_TRUE(labels.contains(QStringLiteral("Velikost stran:"))) << labels.join(", ").toStdString();
        setup->grab().save(Artifact("grid-page-setup.png"));
        qobject_cast<QDialog*>(setup)->reject();
    });
    EXPECT_FALSE(grid.PageSetup());
    EXPECT_EQ(grid.PageLayout(), before);
}

// The preview's page holds the keys as it opens and Tab comes back to it from the tool bar: zoomed
// in, the arrows and Page Down scroll through the pages, End shows the last line, Home the first.
TEST_F(GridFixture, ThePreviewIsReadByTheKeysAtAnyZoom)
{
    kis::test::WhenModal([](QWidget* preview) {
        auto* page = preview->findChild<QGraphicsView*>();
        ASSERT_NE(page, nullptr);
        // Gives the preview a turn of the event loop to open fully before its focus is checked.
        QTest::qWait(0);
        EXPECT_EQ(QApplication::focusWidget(), page);
        auto* zoom = preview->findChild<QComboBox*>();
        ASSERT_NE(zoom, nullptr);
        zoom->setFocus();
        // Tab is sent to whichever widget holds the focus, as a user would press it. Ten presses
        // are the limit, so a page that Tab can't reach fails the check instead of looping for
        // ever.
        for (int tab = 0; tab < 10 && QApplication::focusWidget() != page; ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), page);
        // At four times the size a page is taller than the window, which gives the scroll bar a
        // range to move in.
        preview->findChild<QPrintPreviewWidget*>()->setZoomFactor(4);
        QScrollBar* lines = page->verticalScrollBar();
        lines->setValue(lines->minimum());
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_PageDown}) {
            // Taken anew for each key, so Page Down is measured from where the arrow left the
            // page.
            const int before = lines->value();
            QTest::keyClick(page, key);
            EXPECT_GT(lines->value(), before) << key;
        }
        QTest::keyClick(page, Qt::Key_End);
        EXPECT_EQ(lines->value(), lines->maximum());
        const int last = lines->value();
        // Page Up is pressed from the very end, the one place where it is certain to have room
        // above it.
        QTest::keyClick(page, Qt::Key_PageUp);
        EXPECT_LT(lines->value(), last);
        QTest::keyClick(page, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(lines->value(), lines->minimum());
        preview->close();
    });
    grid.PrintPreview(QStringLiteral("Seznam osob"));
}

// Ctrl+Home and Ctrl+End go to the first and the last row and mark only the row reached, so that
// a deletion takes no row the user left; with Shift they mark the rows on the way.
TEST_F(GridFixture, CtrlHomeAndCtrlEndMarkOnlyTheRowReached)
{
    GridView* view = grid.View();
    grid.activateWindow();
    view->setFocus();
    // Starts in the middle, so that both ends are a real move and row 5 would show if it stayed
    // selected.
    grid.SetFocusedSourceRow(5);
    ASSERT_EQ(grid.SelectedSourceRows(), std::vector<int>{5});
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_NE(grid.FocusedSourceRow(), 5);
    // The selection is compared as a list of one, so a row left over from before fails the test as
    // much as a missing one.
    EXPECT_EQ(grid.SelectedSourceRows(), std::vector<int>{grid.FocusedSourceRow()});
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.SelectedSourceRows(), std::vector<int>{grid.FocusedSourceRow()});
    EXPECT_EQ(view->currentIndex().row(), 0);
    // Starts at the first row, so with Shift the selection covers all the records.
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(grid.SelectedCount(), grid.RecordCount());
}

// Tab and Shift+Tab in a drop-down cell's editor go on to the next and the previous cell, and the
// keyboard stays in the grid for what is typed there.
TEST_F(GridFixture, TabLeavesADropDownCellForTheNextCell)
{
    std::vector<GridColumn> columns = Columns();
    columns[State].Editor = std::make_shared<StateDropDown>(states);
    grid.SetColumns(std::move(columns));
    GridView* view = grid.View();
    // Starting an edit by typing is added to the triggers the view already has, as in a grid meant
    // for entering data.
    view->setEditTriggers(view->editTriggers() | QAbstractItemView::AnyKeyPressed);
    grid.activateWindow();
    // Qt reports a focus widget only while one of its windows is active, so the checks below
    // depend on this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    const QModelIndex state = view->model()->index(0, State);
    // The state is the last column, so Tab goes on to the first cell of the next row, while
    // Shift+Tab goes back to the count in the same row.
    const std::pair<Qt::Key, QModelIndex> cases[] = {{Qt::Key_Tab, view->model()->index(1, Town)},
                                                     {Qt::Key_Backtab, state.siblingAtColumn(Count)}};
    for (const auto& [key, reached] : cases) {
        view->setFocus();
        view->setCurrentIndex(state);
        QTest::keyClick(view, Qt::Key_F2);
        // Makes sure the keyboard is in the combo box, because a key sent to the view itself would
        // not test leaving the editor.
        ASSERT_TRUE(qobject_cast<QComboBox*>(QApplication::focusWidget())) << key;
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(view->currentIndex(), reached) << key;
        // A focus left on the closed editor would lose whatever is typed into the next cell.
        EXPECT_EQ(QApplication::focusWidget(), view) << key;
    }
}

namespace {

// Paints as the view's own delegate does and remembers the state each cell was last painted in.
class PaintedStates : public QStyledItemDelegate
{
public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        States[{index.row(), index.column()}] = option.state;
        QStyledItemDelegate::paint(painter, option, index);
    }

    // Mutable because paint() is const.
    mutable std::map<std::pair<int, int>, QStyle::State> States;
};

} // namespace

// In a grid whose cells are typed into, the cell the keys are in is a cell of its own: painted
// focused and out of its row's selection, the row's other cells selected. A new row is typed from
// its first cell shown that takes typing, wherever the keys were.
TEST_F(GridFixture, TheCellTheKeysAreInIsDrawnAndANewRowStartsAtItsFirstTypedCell)
{
    std::vector<GridColumn> columns = Columns();
    columns[Amount].Editor = std::make_shared<StateDropDown>(states);
    columns[State].Editor = std::make_shared<StateDropDown>(states);
    grid.SetColumns(std::move(columns));
    GridView* view = grid.View();
    view->setEditTriggers(view->editTriggers() | QAbstractItemView::AnyKeyPressed);
    PaintedStates painted;
    // The view does not own its item delegate, so its own one is kept and given back. The guard is
    // declared after the watching delegate and so runs before that one is destroyed, also when an
    // ASSERT leaves the test early.
    QAbstractItemDelegate* own = view->itemDelegate();
    view->setItemDelegate(&painted);
    const auto restore = qScopeGuard([view, own] { view->setItemDelegate(own); });
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    view->setFocus();
    view->setCurrentIndex(view->model()->index(2, Name));
    // repaint() paints at once where update() would wait for the event loop, so the states are
    // recorded by the next line.
    view->viewport()->repaint();
    // A cell that was not painted gives an empty state, which fails the focus check.
    const QStyle::State keys = painted.States[std::pair(2, int(Name))];
    EXPECT_TRUE(keys.testFlag(QStyle::State_HasFocus));
    EXPECT_FALSE(keys.testFlag(QStyle::State_Selected));
    // Two cells of the same row, one on each side of the name; neither column has an editor of its
    // own.
    for (const int other : {int(Town), int(Day)}) {
        const QStyle::State state = painted.States[std::pair(2, other)];
        EXPECT_TRUE(state.testFlag(QStyle::State_Selected)) << other;
        EXPECT_FALSE(state.testFlag(QStyle::State_HasFocus)) << other;
    }

    // The first cell shown that takes typing, in the order the user moved the columns to.
    grid.MoveColumn(State, 0);
    // The keys start in the count, which takes no typing and stands behind both columns that do,
    // so the call has to go back to the left.
    view->setCurrentIndex(view->model()->index(3, Count));
    ASSERT_TRUE(grid.FocusFirstEditableCell());
    // The row stays the same; only the column changes.
    EXPECT_EQ(view->currentIndex(), view->model()->index(3, State));
    // With the state hidden the next candidate is the amount, though the state still comes first
    // in the order of columns.
    grid.SetColumnVisible(State, false);
    ASSERT_TRUE(grid.FocusFirstEditableCell());
    EXPECT_EQ(view->currentIndex(), view->model()->index(3, Amount));
}
