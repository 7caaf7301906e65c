/*
 * Checks that a grid's layout survives being written to bytes and read into another grid with the
 * same columns, and that a value which does not fit is refused without changing the grid.
 * LayoutGrid holds a small list; Customise moves it away from its starting state, Save and Load
 * pass the layout through memory buffers, and ExpectCustomised confirms the result on the target.
 * Split and Block take a written value apart and frame its blocks again, so that the older formats
 * can be built from a current one. The last test makes the round trip through the settings store.
 */
#include "../RepositoryTestSupport.h"

#include "repository/controls/rps_Properties.h"
#include "repository/forms/rps_SettingsStore.h"
#include "repository/lists/rps_GridLayout.h"

#include "appframe/models/ac_UserSettings.h"
#include "ui/Grid.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QPageLayout>
#include <QStandardItemModel>

#include <gtest/gtest.h>

using kis::ui::Grid;
using kis::ui::GridColumn;

namespace {

// A list of invoices as a list window shows them; `extra` adds one column more.
class LayoutGrid
{
public:
    explicit LayoutGrid(bool extra = false)
    {
        QStringList fields{"ID", "CISLO", "NAZEV", "CASTKA"};
        std::vector<GridColumn> columns{GridColumn("ID", "ID", 50), GridColumn("CISLO", "Číslo", 80),
                                        GridColumn("NAZEV", "Název", 200),
                                        GridColumn("CASTKA", "Částka", 90)};
        if (extra) {
            fields << "POZNAMKA";
            columns.emplace_back("POZNAMKA", "Poznámka", 150);
        }
        model.setHorizontalHeaderLabels(fields);
        // Outside ID the texts repeat every five rows, so rows 0, 5 and 10 hold equal values,
        // while ID stays unique.
        for (int row = 0; row < 12; ++row) {
            QList<QStandardItem*> items;
            for (const QString& field : fields)
                items << new QStandardItem(field == "ID" ? QString::number(row + 1)
                                                         : QStringLiteral("%1 %2").arg(field).arg(row % 5));
            model.appendRow(items);
        }
        grid.SetColumns(std::move(columns));
        grid.SetSourceModel(&model);
        grid.resize(600, 400);
        grid.show();
    }

    // The user's changes: order, width, sorting, the eight options and the page.
    void Customise()
    {
        // NAZEV, number 2, goes to the front; ExpectCustomised looks for that number at the start
        // of VisualOrder.
        grid.MoveColumn(2, 0);
        grid.SetColumnWidth(1, 133);
        grid.SetSorting({{2, Qt::DescendingOrder}});
        grid.SetColumnFilterButtons(false);
        grid.SetFooterVisible(true);
        grid.SetGroupFooterMode(kis::ui::GroupFooterMode::Always);
        grid.SetSummarySelectedOnly(true);
        grid.SetFilterPanelMode(kis::ui::FilterPanelMode::Always);
        grid.SetFilterRowVisible(true);
        grid.SetDateGrouping(kis::ui::DateGrouping::ByMonth);
        grid.SetPageLayout(
            QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(7, 8, 9, 10)));
    }

    QByteArray Save() const
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        TrpsGridLayout(const_cast<Grid&>(grid)).SaveItems(buffer);
        return buffer.data();
    }

    bool Load(const QByteArray& value, bool printSettings = true)
    {
        QBuffer buffer;
        // The data must be set before the buffer is opened, as QBuffer ignores setData on an open
        // buffer.
        buffer.setData(value);
        buffer.open(QIODevice::ReadOnly);
        return TrpsGridLayout(grid).LoadItems(buffer, printSettings, false);
    }

    // Declared before the grid so that it is destroyed after it; the grid holds a pointer to this
    // model.
    QStandardItemModel model;
    Grid grid;
};

void ExpectCustomised(const Grid& grid, bool withPage)
{
    EXPECT_EQ(grid.VisualOrder().front(), 2);
    EXPECT_EQ(grid.ColumnWidth(1), 133);
    EXPECT_EQ(grid.Sorting(), (std::vector<kis::ui::SortColumn>{{2, Qt::DescendingOrder}}));
    EXPECT_FALSE(grid.ColumnFilterButtons());
    EXPECT_TRUE(grid.FooterVisible());
    EXPECT_EQ(grid.GroupFooter(), kis::ui::GroupFooterMode::Always);
    EXPECT_TRUE(grid.SummarySelectedOnly());
    EXPECT_EQ(grid.FilterPanel(), kis::ui::FilterPanelMode::Always);
    EXPECT_TRUE(grid.FilterRowVisible());
    EXPECT_EQ(grid.DateGroupingMode(), kis::ui::DateGrouping::ByMonth);
    // Compared with the flag rather than just expected, so a page that was restored although it
    // must not be fails too.
    EXPECT_EQ(grid.PageLayout().pageSize().id() == QPageSize::A5, withPage);
}

// The parts of a written value: mark, check value, view block, option bytes, print block.
struct Parts
{
    QByteArray Mark, Check, View, Options, Print;
};

Parts Split(const QByteArray& value)
{
    Parts parts;
    parts.Mark = value.left(4);
    parts.Check = value.mid(4, 32);
    // The mark takes bytes 0 to 3 and the 32 hex digits of the MD5 bytes 4 to 35, so the view
    // block starts at 36. It is a streamed QByteArray: a four-byte length, then the bytes.
    QDataStream in(value.mid(36));
    in.setVersion(QDataStream::Qt_6_4);
    in >> parts.View;
    // The 4 is the length prefix of the block. With a view of 100 bytes the options start at 36 +
    // 4 + 100 = 140 and the print block at 148.
    const int afterView = 36 + 4 + int(parts.View.size());
    parts.Options = value.mid(afterView, 8);
    QDataStream print(value.mid(afterView + 8));
    print.setVersion(QDataStream::Qt_6_4);
    print >> parts.Print;
    return parts;
}

// Frames bytes the way Split reads them: "abc" becomes 00 00 00 03 61 62 63. The stream version is
// fixed to the same one on both sides.
QByteArray Block(const QByteArray& bytes)
{
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << bytes;
    return block;
}

TEST(GridLayoutTest, WrittenValueReadsBackIntoTheSameColumnsWithOptionsAndPage)
{
    LayoutGrid source;
    source.Customise();
    const QByteArray value = source.Save();
    const Parts parts = Split(value);
    EXPECT_EQ(parts.Mark, "###3");
    // The check value is the digest of the columns' own text, not of a file named by it.
    EXPECT_EQ(parts.Check,
              QCryptographicHash::hash("ID,CISLO,NAZEV,CASTKA", QCryptographicHash::Md5).toHex());
    // The digest of empty input would be the same for every grid and could not tell one set of
    // columns from another.
    EXPECT_NE(parts.Check, QCryptographicHash::hash({}, QCryptographicHash::Md5).toHex());
    // The length is given because the first byte is zero; without it the array would end before it
    // began.
    EXPECT_EQ(parts.Options, QByteArray("\x00\x01\x02\x02\x02\x00\x01\x05", 8));

    LayoutGrid target;
    ASSERT_TRUE(target.Load(value));
    ExpectCustomised(target.grid, true);
}

TEST(GridLayoutTest, LayoutOfOtherColumnsIsRefusedAndTheGridStaysUsable)
{
    // The fifth column changes the text behind the check value, so this layout belongs to a
    // different list than the four-column target.
    LayoutGrid source(true);
    source.Customise();
    const QByteArray value = source.Save();

    LayoutGrid target;
    // Gives the target a state of its own, so that comparing the saved bytes before and after the
    // refusal also shows a lost sorting.
    target.grid.SetSorting({{1, Qt::AscendingOrder}});
    const QByteArray before = target.Save();
    EXPECT_FALSE(target.Load(value));
    EXPECT_EQ(target.Save(), before);
    EXPECT_TRUE(target.grid.ColumnFilterButtons());
    EXPECT_FALSE(target.grid.FooterVisible());

    // Still a working list: all rows, sorting and filtering answer.
    EXPECT_EQ(target.grid.RecordCount(), 12);
    target.grid.SetSorting({{0, Qt::DescendingOrder}});
    target.grid.SetFocusedSourceRow(3);
    EXPECT_EQ(target.grid.FocusedSourceRow(), 3);
    // A refused load must not leave the repainting of the grid switched off.
    EXPECT_TRUE(target.grid.updatesEnabled());
    // And its own layout is taken afterwards.
    LayoutGrid same;
    same.Customise();
    EXPECT_TRUE(target.Load(same.Save()));
    ExpectCustomised(target.grid, true);
}

TEST(GridLayoutTest, OlderVersionsAndVariantsRead)
{
    LayoutGrid source;
    source.Customise();
    // The older formats are put together from one current value: version 2 lacks the print block,
    // and version 1 also lacks the mark and the check value, so it begins with the length of the
    // view.
    const Parts parts = Split(source.Save());
    const QByteArray version2 = "###2" + parts.Check + Block(parts.View) + parts.Options;
    const QByteArray version1 = Block(parts.View) + parts.Options;
    const QByteArray upperCheck =
        "###3" + parts.Check.toUpper() + Block(parts.View) + parts.Options + Block(parts.Print);
    const QByteArray version3 = "###3" + parts.Check + Block(parts.View) + parts.Options + Block(parts.Print);

    const struct
    {
        const char* Name;
        QByteArray Value;
        bool PrintSettings;
        bool PageRestored;
    } cases[] = {
        {"version 3", version3, true, true},
        {"version 3 without print settings asked", version3, false, false},
        {"version 2 has no print settings", version2, true, false},
        {"version 1: view from the first byte", version1, true, false},
        {"check value in capitals", upperCheck, true, true},
    };
    // Each case gets a fresh grid, so a setting restored by one variant cannot hide its absence in
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LayoutGrid target;
        ASSERT_TRUE(target.Load(c.Value, c.PrintSettings));
        ExpectCustomised(target.grid, c.PageRestored);
    }

    LayoutGrid damaged;
    // The nine bytes include the literal's closing zero: the length 5 is followed by KISV and that
    // zero. The check value matches and the block is complete, but it is no usable view and no
    // option bytes follow.
    EXPECT_FALSE(damaged.Load("###3" + parts.Check + QByteArray("\x00\x00\x00\x05KISV", 9)));
    EXPECT_FALSE(damaged.Load(QByteArray()));
    EXPECT_TRUE(damaged.grid.ColumnFilterButtons());
}

TEST(GridLayoutTest, CommaTextQuotesLikeTheListDoes)
{
    EXPECT_EQ(CommaText({"ID", "NAZEV"}), "ID,NAZEV");
    // A space, a comma, a quote or an empty item brings quotes around the item, and a quote inside
    // is doubled: E"F becomes "E""F".
    EXPECT_EQ(CommaText({"A B", "C,D", "E\"F", ""}), "\"A B\",\"C,D\",\"E\"\"F\",\"\"");
}

TEST(GridLayoutTest, DefaultTemplateIsStoredPerUserAndTheDefaultSortingAppliesWithoutIt)
{
    kis::test::CentreWithSettings env;
    const QString domain = QStringLiteral("Forms.TGridFaktury");
    {
        LayoutGrid source;
        source.Customise();
        TrpsSettingsStore store;
        store.Open(QStringLiteral("usFormInfo"), domain, nullptr);
        ASSERT_TRUE(store.Active());
        TrpsGridLayout(source.grid).SaveDefaultTemplate(store.Settings());
        // The template has to be saved before this block ends, since the reading below goes
        // through a new store opened on the same domain.
        store.Save();
    }
    TrpsSortingCollection sorting;
    // No column has this name, so the entry is expected to be skipped without stopping the ones
    // after it.
    sorting.Add() = {QStringLiteral("NEEXISTUJE"), soAscending};
    // Written in small letters to show that the column is found regardless of case: it becomes
    // column 3, CASTKA.
    sorting.Add() = {QStringLiteral("castka"), soDescending};
    sorting.Add() = {QStringLiteral("CISLO"), soAscending};
    {
        TrpsSettingsStore store;
        store.Open(QStringLiteral("usFormInfo"), domain, nullptr);
        LayoutGrid target;
        EXPECT_TRUE(TrpsGridLayout(target.grid).LoadDefaultTemplate(store.Settings(), true, sorting));
        // The stored sorting by column 2 wins; the default collection passed along is not applied
        // over it.
        ExpectCustomised(target.grid, true);
    }
    {
        TrpsSettingsStore store;
        // Nothing was saved under this domain, so the load reports false and the collection
        // decides: CASTKA descending first, then CISLO ascending.
        store.Open(QStringLiteral("usFormInfo"), QStringLiteral("Forms.TGridJina"), nullptr);
        LayoutGrid target;
        EXPECT_FALSE(TrpsGridLayout(target.grid).LoadDefaultTemplate(store.Settings(), true, sorting));
        EXPECT_EQ(target.grid.Sorting(),
                  (std::vector<kis::ui::SortColumn>{{3, Qt::DescendingOrder}, {1, Qt::AscendingOrder}}));
    }
}

} // namespace
