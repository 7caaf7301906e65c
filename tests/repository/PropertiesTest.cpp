/*
 * Checks the property objects that configure grids, edit forms and detail pages, and the
 * unificator that pushes shared settings onto a grid. The tests set values through the public
 * setters and read them back from the object, from the query under the grid or from the widget
 * itself. The queries are never opened here; they serve as holders of key fields and the read-only
 * flag, or as an object to hand to an event. Call order matters in several tests, because a setter
 * acts on whatever has been attached by then.
 */
#include "repository/controls/rps_Properties.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSetModel.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using kis::ui::Grid;
using kis::ui::GridColumn;

TEST(StateColumns, FreshSetHasEveryColumnUnplacedAndOnlyTheRecordStateVisible)
{
    TrpsStateColums columns;
    for (const QString& field : TrpsStateColums::FieldNames()) {
        TrpsStateColumn* column = columns.ColumnOfField(field);
        ASSERT_NE(column, nullptr) << field.toStdString();
        EXPECT_EQ(column->Position(), -1) << field.toStdString();
        // The comparison is itself the expected value: true for STAV_ZAZNAMU and false for the
        // other names.
        EXPECT_EQ(column->Visible(), field == "STAV_ZAZNAMU") << field.toStdString();
    }
    // The lookup ignores case and returns the very object the accessor gives, not a copy. A name
    // outside the set yields null.
    EXPECT_EQ(columns.ColumnOfField("stav_zaznamu"), &columns.StavZaznamu());
    EXPECT_EQ(columns.ColumnOfField("NAZEV"), nullptr);
}

TEST(StateColumns, PositionsAreCheckedAgainstTheOtherColumns)
{
    struct Case
    {
        const char* name;
        std::function<void(TrpsStateColums&)> setUp;
        std::function<TrpsStateColumn&(TrpsStateColums&)> column;
        int position;
        int expected;
    };
    const auto porizeno = [](TrpsStateColums& c) -> TrpsStateColumn& { return c.DatumPorizeno(); };
    // The last number is the position after the call. A refused value leaves the earlier one, so a
    // column that was never placed stays at -1, and one that setUp put at 4 stays at 4. Since -1
    // means "no place", several columns may hold it at once, while 0 and above must be unique.
    const Case cases[] = {
        {"clash with another column refused", [](TrpsStateColums& c) { c.DatumZarazeno().SetPosition(3); },
         porizeno, 3, -1},
        {"record state may not take another's place",
         [](TrpsStateColums& c) { c.DatumZarazeno().SetPosition(3); },
         [](TrpsStateColums& c) -> TrpsStateColumn& { return c.StavZaznamu(); }, 3, -1},
        {"negative other than -1 refused", [](TrpsStateColums& c) { c.DatumPorizeno().SetPosition(4); },
         porizeno, -5, 4},
        {"-1 taken although others are at -1", [](TrpsStateColums& c) { c.DatumPorizeno().SetPosition(4); },
         porizeno, -1, -1},
        {"free place taken", [](TrpsStateColums& c) { c.DatumZarazeno().SetPosition(3); }, porizeno, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh set for each case keeps the positions of one case from clashing with those of
        // the next.
        TrpsStateColums columns;
        c.setUp(columns);
        c.column(columns).SetPosition(c.position);
        EXPECT_EQ(c.column(columns).Position(), c.expected) << c.name;
    }
}

TEST(StateColumns, TheRecordStatePlaceRaisesAndLeavesThePositionAlone)
{
    TrpsStateColums columns;
    columns.StavZaznamu().SetPosition(2);
    columns.DatumPorizeno().SetPosition(5);
    try {
        // Place 2 belongs to the record state, so this throws instead of being silently ignored
        // like the clash between two other columns above. The old place 5 must survive the
        // exception.
        columns.DatumPorizeno().SetPosition(2);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Špatně přiřazená hodnota!");
    }
    EXPECT_EQ(columns.DatumPorizeno().Position(), 5);

    // A column outside a set has no check: no position is ever taken.
    TrpsStateColumn loose;
    loose.SetPosition(1);
    EXPECT_EQ(loose.Position(), -1);
    TrpsStateColumn source;
    source.SetVisible(true);
    // Assign copies the visibility even from a column that belongs to no set.
    columns.Schvaleno().Assign(source);
    EXPECT_TRUE(columns.Schvaleno().Visible());
    EXPECT_EQ(columns.Schvaleno().Position(), -1);
}

TEST(GridProperties, PeriodSegmentsNeedPeriodsAndGettersConsultTheirEvents)
{
    TrpsGridProperties properties;
    EXPECT_EQ(properties.objectName(), "GridProperties");
    // Segments cannot be on while periods are off, so this request has no effect. It is made again
    // below once periods are allowed.
    properties.SetAllowPeriodsSegments(true);
    EXPECT_FALSE(properties.AllowPeriodsSegments());
    properties.SetAllowPeriods(true);
    properties.SetAllowPeriodsSegments(true);
    EXPECT_TRUE(properties.AllowPeriodsSegments());
    // Switching periods off must take the segments with it, otherwise the pair would be left in
    // the state the setter refuses.
    properties.SetAllowPeriods(false);
    EXPECT_FALSE(properties.AllowPeriods());
    EXPECT_FALSE(properties.AllowPeriodsSegments());

    properties.EditClassName = "TfrmEditOsoba";
    properties.RelationsIdentification = "OSOBA";
    EXPECT_EQ(properties.GetEditClassName(), "TfrmEditOsoba");
    // The handler starts from an empty name; leaving it untouched means no editor.
    properties.OnGetEditClassName = [](QString&) {};
    EXPECT_EQ(properties.GetEditClassName(), "");
    // Unlike the edit class handler, this one receives the current value, so "OSOBA" becomes
    // "OSOBA.FIRMA".
    properties.OnGetRelationsIdentification = [](QString& identification) { identification += ".FIRMA"; };
    EXPECT_EQ(properties.GetRelationsIdentification(), "OSOBA.FIRMA");

    TrpsEditProperties edit;
    EXPECT_EQ(edit.objectName(), "EditProperties");
    // The handler leaves its argument alone and "ID" comes back, so that is the value it starts
    // from.
    edit.OnGetIdentificationField = [](QString&) {};
    EXPECT_EQ(edit.GetIdentificationField(), "ID");
}

TEST(GridProperties, EventsAreFiredOnlyWhenAssigned)
{
    TrpsGridProperties properties;
    TacQuery query;
    bool handled = false;
    const std::runtime_error error("smazání selhalo");
    // With no handler assigned both calls must simply return, and the flag keeps the value the
    // caller gave it.
    properties.DoBeforeDelete(query);
    properties.DoOnDataSetDeleteError(error, handled);
    EXPECT_FALSE(handled);

    kis::data::DataSet* seen = nullptr;
    properties.BeforeDelete = [&](kis::data::DataSet& dataSet) { seen = &dataSet; };
    properties.OnDataSetDeleteError = [](const std::exception& e, bool& h) {
        h = QString(e.what()) == "smazání selhalo";
    };
    properties.DoBeforeDelete(query);
    properties.DoOnDataSetDeleteError(error, handled);
    // Comparing addresses proves that the handler saw the caller's query itself, through its
    // DataSet base.
    EXPECT_EQ(seen, &query);
    EXPECT_TRUE(handled);
}

TEST(SortingCollection, AppliesItemsInOrderToTheFirstColumnOfTheirField)
{
    Grid grid;
    // Two columns differ only in case, at 0 and 2, to show which of them a sorting item picks.
    grid.SetColumns({GridColumn("NAZEV"), GridColumn("DATUM"), GridColumn("nazev"), GridColumn("ID")});
    grid.SetSorting({{3, Qt::AscendingOrder}});

    TrpsGridProperties properties;
    TrpsSortingCollection& sorting = properties.Sorting();
    EXPECT_EQ(sorting.GetOwner(), &properties);
    sorting.Add().FieldName = "datum";
    TrpsSortingItem name{"Nazev", soDescending};
    // Inserting at 0 puts the name before the date, so the order of the items differs from the
    // order in which they were added.
    sorting.Insert(0) = name;
    sorting.Add().FieldName = "NEEXISTUJE";
    sorting.ApplyTo(grid);
    // "Nazev" matches column 0 first and never reaches column 2, "datum" gives column 1, and the
    // unknown field is skipped. The earlier sorting by column 3 is replaced, not extended.
    const std::vector<kis::ui::SortColumn> expected{{0, Qt::DescendingOrder}, {1, Qt::AscendingOrder}};
    EXPECT_EQ(grid.Sorting(), expected);

    TrpsDetailProperties detail;
    // The items are copied, including the one without a matching column, but the owner stays the
    // detail and is not taken from the source.
    detail.SetSorting(sorting);
    ASSERT_EQ(detail.Sorting().Count(), 3);
    EXPECT_EQ(detail.Sorting().Items(0).FieldName, "Nazev");
    EXPECT_EQ(detail.Sorting().GetOwner(), &detail);
}

TEST(RequiredControls, ControlsThatGoAwayLeaveTheCollection)
{
    QWidget form;
    auto* name = new QLineEdit(&form);
    name->setObjectName("edNazev");
    auto* note = new QLineEdit(&form);
    note->setObjectName("edPoznamka");
    auto* city = new QLineEdit(&form);
    city->setObjectName("edMesto");

    TrpsEditProperties edit(&form);
    TrpsRequiredControlsCollection& required = edit.RequiredControls();
    EXPECT_EQ(required.Add().DisplayName(), "unassigned");
    required.Items(0).SetControl(name);
    required.Add().SetControl(note);
    // The same control sits in two items, so its deletion has to remove both, not just the first
    // one found.
    required.Add().SetControl(name);
    TrpsRequiredControlItem& last = required.Add();
    last.SetControl(city);
    last.FromState = 2;
    edit.SetStartControl(name);

    // Of four items the two for this control go, and the others keep their order. The start
    // control must become null too, or it would point to a deleted widget.
    delete name;
    ASSERT_EQ(required.Count(), 2);
    EXPECT_EQ(required.Items(0).DisplayName(), "edPoznamka");
    EXPECT_EQ(required.Items(1).DisplayName(), "edMesto");
    // The state set on the last item moves with it from index 3 to 1.
    EXPECT_EQ(required.Items(1).FromState, 2);
    EXPECT_EQ(edit.StartControl(), nullptr);

    // A copied collection watches its controls too.
    TrpsEditProperties copy;
    copy.SetRequiredControls(required);
    delete note;
    ASSERT_EQ(copy.RequiredControls().Count(), 1);
    EXPECT_EQ(copy.RequiredControls().Items(0).Control(), city);
    EXPECT_EQ(copy.RequiredControls().Items(0).FromState, 2);
}

TEST(RequiredControls, OnlyTextFieldsMayBeRequired)
{
    QLineEdit line;
    QCheckBox check;
    Grid grid;
    EXPECT_TRUE(TrpsRequiredControlsCollection::IsRequiredControl(&line));
    EXPECT_FALSE(TrpsRequiredControlsCollection::IsRequiredControl(&check));
    EXPECT_FALSE(TrpsRequiredControlsCollection::IsRequiredControl(&grid));
    // Null is a valid question and gets the answer no.
    EXPECT_FALSE(TrpsRequiredControlsCollection::IsRequiredControl(nullptr));
}

TEST(GridUnificator, WithoutGridAnswersTheDefaults)
{
    TrpsGridUnificator unificator;
    EXPECT_TRUE(unificator.ColumnAutoWidth());
    EXPECT_TRUE(unificator.ColumnFiltering());
    EXPECT_FALSE(unificator.MultiSelect());
    EXPECT_EQ(unificator.KeyFieldNames(), "");
    // Neither call has a grid to work on; the test passes if they return without touching one.
    unificator.SetKeyFieldNames("ID");
    unificator.DoUnificate();
}

TEST(GridUnificator, AGridOverADataSetGetsKeyFieldsAndTheCommonLook)
{
    TacQuery query;
    kis::data::DataSetModel model(&query);
    Grid grid;
    grid.SetColumns({GridColumn("ID"), GridColumn("NAZEV")});
    grid.SetSourceModel(&model);
    // Multiple selection, set before the grid is attached, must survive, while the style sheet
    // below must be wiped.
    grid.SetMultiSelect(true);
    grid.setStyleSheet("background: red");

    TrpsGridUnificator unificator;
    unificator.SetGrid(&grid);
    // No key names were given, yet attaching the grid sets "ID" on the query as well as on the
    // unificator.
    EXPECT_EQ(query.KeyFields(), "ID");
    EXPECT_EQ(unificator.KeyFieldNames(), "ID");
    EXPECT_TRUE(grid.MultiSelect());
    EXPECT_TRUE(grid.styleSheet().isEmpty());
    EXPECT_EQ(grid.View()->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(grid.View()->editTriggers(), QAbstractItemView::EditKeyPressed);
    // Later names, separated by semicolons, reach the query at once, without attaching the grid
    // again.
    unificator.SetKeyFieldNames("GU_ID;GPU_ID");
    EXPECT_EQ(query.KeyFields(), "GU_ID;GPU_ID");

    // A grid over another model has no key fields.
    QStandardItemModel plain;
    Grid other;
    other.SetSourceModel(&plain);
    unificator.SetGrid(&other);
    EXPECT_EQ(unificator.KeyFieldNames(), "");
}

TEST(DetailProperties, ReadOnlyReachesTheQueryAndTheNextUnification)
{
    TacQuery query;
    kis::data::DataSetModel model(&query);
    Grid grid;
    grid.SetSourceModel(&model);
    TrpsGridUnificator unificator;
    unificator.SetLoading(true);
    unificator.SetGrid(&grid);

    TrpsDetailProperties detail;
    detail.SetDataSource(&model);
    detail.SetGridUnificator(&unificator);
    detail.SetSeparateEditing(false);
    // Called last, after the data source, the unificator and the editing mode are all in place.
    detail.Loaded();
    EXPECT_FALSE(query.ReadOnly());
    // With editing inside the grid any key opens the editor, whereas the default grid above reacts
    // to the edit key alone.
    EXPECT_TRUE(grid.View()->editTriggers().testFlag(QAbstractItemView::AnyKeyPressed));

    detail.SetReadOnly(true);
    EXPECT_TRUE(query.ReadOnly());
    EXPECT_TRUE(unificator.ReadOnly());
    // The query and the unificator learn of read-only immediately; the grid's edit triggers are
    // checked after this explicit run.
    unificator.DoUnificate();
    EXPECT_EQ(grid.View()->editTriggers(), QAbstractItemView::NoEditTriggers);

    // A new data source takes the detail's read-only too.
    TacQuery second;
    kis::data::DataSetModel secondModel(&second);
    detail.SetDataSource(&secondModel);
    EXPECT_TRUE(second.ReadOnly());
}

TEST(DetailProperties, DisabledDetailHidesItsPageAndTab)
{
    QTabWidget tabs;
    tabs.addTab(new QWidget, "Hlavička");
    auto* page = new QWidget;
    tabs.addTab(page, "Položky");
    tabs.show();
    TrpsDetailProperties detail;
    detail.SetTabSheet(page);

    // The detail knows just the page, yet the tab at index 1 has to be hidden and disabled along
    // with it.
    detail.SetEnabled(false);
    EXPECT_FALSE(page->isEnabled());
    EXPECT_FALSE(tabs.isTabVisible(1));
    EXPECT_FALSE(tabs.isTabEnabled(1));
    // Enabling must undo all three changes, or the page would stay unreachable.
    detail.SetEnabled(true);
    EXPECT_TRUE(page->isEnabled());
    EXPECT_TRUE(tabs.isTabVisible(1));
    EXPECT_TRUE(tabs.isTabEnabled(1));
}

TEST(GridUnificator, EnterMovesToTheNextCellOnlyWhenRowsAreEditedInTheGrid)
{
    QStandardItemModel model(2, 2);
    model.setHorizontalHeaderLabels({"A", "B"});
    Grid grid;
    grid.SetColumns({GridColumn("A"), GridColumn("B")});
    grid.SetSourceModel(&model);
    TrpsGridUnificator unificator;
    unificator.SetSeparateEditing(false);
    unificator.SetGrid(&grid);
    grid.show();
    kis::ui::GridView* view = grid.View();
    // The index has to come from the view's own model, which need not be the source model given to
    // the grid.
    view->setCurrentIndex(view->model()->index(0, 0));

    // In the 2 by 2 grid Enter goes from (0,0) to (0,1), then wraps from the last column to (1,0).
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->currentIndex().row(), 0);
    EXPECT_EQ(view->currentIndex().column(), 1);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->currentIndex().row(), 1);
    EXPECT_EQ(view->currentIndex().column(), 0);

    // The change applies to the attached grid at once: Enter no longer moves to column 1.
    unificator.SetSeparateEditing(true);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->currentIndex().column(), 0);
}
