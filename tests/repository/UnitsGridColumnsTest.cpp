/*
 * Checks that a grid lets a user rebook records to units and unit items in place, and that rights
 * hide texts without touching the stored ids. SetUp fills a table through the administrator's
 * connection, then a query on NOVAK's transaction feeds the grid through a data set model. Both
 * lookup columns draw on the one units model of the fixture, and the items column also depends on
 * the unit of its row. A choice goes from the combo into the query's row, reaches the table on
 * Post, and becomes visible to the other connection after Commit.
 */
#include "UnitsFixture.h"

#include "repository/controls/rps_GridColumnEditors.h"
#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_UnitsComboBox.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSetModel.h"
#include "data/UpdateSql.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QComboBox>
#include <QStandardItemModel>

namespace {

// Records booked to units and unit items, edited in place in a grid by NOVAK.
class UnitsGridColumnsTest : public UnitsFixture
{
protected:
    void SetUp() override
    {
        // Has to come first: the rows below use the ids it assigns, and the query uses the
        // connection it opens.
        UnitsFixture::SetUp();
        other.Execute(QStringLiteral("CREATE TABLE ZKO_ZAZNAMY (ID INTEGER NOT NULL PRIMARY KEY, "
                                     "NAZEV VARCHAR(30), ID_UTVARU INTEGER, ID_POLOZKY_UTVARU INTEGER)"));
        // Firebird makes a new table usable once its DDL is committed, so the grant and the
        // inserts wait for this.
        other.Commit();
        other.Execute(QStringLiteral("GRANT SELECT, UPDATE ON ZKO_ZAZNAMY TO ROLE USERS"));
        struct Row
        {
            QString Name;
            kis::Variant Unit, Item;
        };
        // One row per case: unit and item both visible, a hidden unit without an item, and a
        // visible unit with a hidden item.
        const Row rows[] = {{QStringLiteral("Jízda"), abc, abc01},
                            {QStringLiteral("Tajná jízda"), secret, kis::Variant::Null()},
                            {QStringLiteral("Školení"), xyz, xyz03}};
        int id = 0;
        for (const Row& row : rows)
            other.Execute(QStringLiteral("INSERT INTO ZKO_ZAZNAMY VALUES (:ID, :NAZEV, :U, :P)"),
                          {{"ID", ++id}, {"NAZEV", row.Name}, {"U", row.Unit}, {"P", row.Item}});
        // NOVAK's connection can see neither the rows nor the grant before this commit.
        other.Commit();

        query.SetDatabase(&user->database);
        query.SetTransaction(&user->transaction);
        // Ordering by ID fixes the positions the tests rely on: grid row 0 is ID 1, row 2 is ID 3.
        query.SetSQL(
            QStringLiteral("SELECT ID, NAZEV, ID_UTVARU, ID_POLOZKY_UTVARU FROM ZKO_ZAZNAMY ORDER BY ID"));
        auto* update = new kis::data::UpdateSql(&query);
        // Writes back the two booked columns alone; an edit of NAZEV would not reach the table.
        update->ModifySQL = QStringLiteral("UPDATE ZKO_ZAZNAMY SET ID_UTVARU = :ID_UTVARU, "
                                           "ID_POLOZKY_UTVARU = :ID_POLOZKY_UTVARU WHERE ID = :OLD_ID");
        query.SetUpdateObject(update);
        query.Open();

        unitsColumn->Properties()->SetUnits(&units);
        itemsColumn->Properties()->SetUnits(&units);
        // The two columns are linked both ways: this names the field that narrows the items to the
        // row's unit, the next call names the item field to adjust when the unit changes.
        itemsColumn->SetUnitsField(QStringLiteral("ID_UTVARU"));
        unitsColumn->SetUnitItemsColumn(itemsColumn, QStringLiteral("ID_POLOZKY_UTVARU"));
        kis::ui::GridColumn unitDeclaration(QStringLiteral("ID_UTVARU"), QStringLiteral("Útvar"), 160);
        unitDeclaration.Editor = unitsColumn;
        kis::ui::GridColumn itemDeclaration(QStringLiteral("ID_POLOZKY_UTVARU"), QStringLiteral("Položka"),
                                            160);
        itemDeclaration.Editor = itemsColumn;
        // The order here gives the column numbers used throughout the tests: 0 name, 1 unit, 2
        // item.
        grid.SetColumns(
            {{QStringLiteral("NAZEV"), QStringLiteral("Název"), 120}, unitDeclaration, itemDeclaration});
        grid.SetSourceModel(&model);
        // The items column is not switched on separately; it follows the units column.
        unitsColumn->SetActive(true);
        grid.resize(520, 160);
        grid.show();
    }

    // The combo editing the cell, opened as a user opens it.
    kis::ui::LookupCombo* Edit(int row, int column)
    {
        EXPECT_TRUE(grid.EditCell(row, column));
        // Gives null when the cell has no editor or one of another type, so callers assert on the
        // result.
        return qobject_cast<kis::ui::LookupCombo*>(grid.View()->indexWidget(grid.View()->currentIndex()));
    }

    // Leaves the cell as Enter does; the chosen value was written when it was chosen.
    void CloseEditor()
    {
        const QModelIndex current = grid.View()->currentIndex();
        QWidget* editor = grid.View()->indexWidget(current);
        ASSERT_NE(editor, nullptr);
        emit grid.View()->itemDelegateForIndex(current)->closeEditor(editor);
        // The view disposes of a closed editor with deleteLater; delivering that now keeps the old
        // combo from lingering into the next Edit.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The text a cell shows.
    QString Shown(int row, int column) const
    {
        return grid.View()->model()->index(row, column).data().toString();
    }

    // Reads through the other connection, so it sees an edit only after the user's transaction is
    // committed. The row must exist, as the first result is taken unchecked.
    QVariant Stored(const QString& field, int id)
    {
        return other
            .Select(QStringLiteral("SELECT %1 AS V FROM ZKO_ZAZNAMY WHERE ID = :ID").arg(field), {{"ID", id}})
            .front()
            .value("V")
            .ToQVariant();
    }

    // Members are destroyed in reverse order: the grid goes before the editors and the model it
    // uses, and the model before its query.
    TacQuery query;
    kis::data::DataSetModel model{&query};
    std::shared_ptr<TrpsUnitsColumnEditor> unitsColumn = std::make_shared<TrpsUnitsColumnEditor>();
    std::shared_ptr<TrpsUnitItemsColumnEditor> itemsColumn = std::make_shared<TrpsUnitItemsColumnEditor>();
    kis::ui::Grid grid;
};

TEST_F(UnitsGridColumnsTest, AUnitEditedInPlaceTakesTheItemOfTheSameCodeAndIsSaved)
{
    EXPECT_EQ(grid.ColumnsWithEditor(TrpsUnitsColumnEditor::EditorKind()), std::vector<int>{1});
    EXPECT_EQ(grid.ColumnsWithEditor(TrpsUnitItemsColumnEditor::EditorKind()), std::vector<int>{2});
    EXPECT_EQ(Shown(0, 1), QStringLiteral("ABC - Útvar ABC"));

    kis::ui::LookupCombo* editor = Edit(0, 1);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(qobject_cast<TrpsUnitsComboBox*>(editor), nullptr);
    EXPECT_EQ(editor->EditValue().toInt(), abc);
    EXPECT_TRUE(kis::test::SaveArtifact(grid, QStringLiteral("rps-units-grid-editing.png")));
    // The hidden unit is not offered.
    EXPECT_EQ(editor->FindRow(QStringLiteral("ID"), secret), -1);
    editor->SetEditValue(xyz);
    CloseEditor();
    // Item 01 of ABC became item 01 of XYZ in the row.
    EXPECT_EQ(grid.CellValue(0, 1).toInt(), xyz);
    EXPECT_EQ(grid.CellValue(0, 2).toInt(), xyz01);
    EXPECT_EQ(Shown(0, 2), QStringLiteral("01 - Položka 01"));
    // Post runs the update inside NOVAK's transaction; without the commit after it, Stored would
    // still read the old ids.
    query.Post();
    user->transaction.Commit();
    EXPECT_EQ(Stored(QStringLiteral("ID_UTVARU"), 1).toInt(), xyz);
    EXPECT_EQ(Stored(QStringLiteral("ID_POLOZKY_UTVARU"), 1).toInt(), xyz01);
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}

TEST_F(UnitsGridColumnsTest, TheItemDropDownOffersTheItemsOfTheRowsUnitOnly)
{
    kis::ui::LookupCombo* editor = Edit(0, 2);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Codes(*editor), (QStringList{"01", "02"}));
    // Also prepares the last step of this test: the row now holds code 02, which XYZ does not
    // have.
    editor->SetEditValue(abc02);
    CloseEditor();
    EXPECT_EQ(grid.CellValue(0, 2).toInt(), abc02);

    // The row of XYZ offers its visible item only; a unit without items the user sees offers none.
    editor = Edit(2, 2);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Codes(*editor), QStringList{"01"});
    CloseEditor();
    editor = Edit(1, 2);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(Codes(*editor).isEmpty());
    CloseEditor();

    // A unit whose items lack the code clears the item.
    editor = Edit(0, 1);
    ASSERT_NE(editor, nullptr);
    editor->SetEditValue(xyz);
    CloseEditor();
    EXPECT_TRUE(grid.CellValue(0, 2).isNull());
}

TEST_F(UnitsGridColumnsTest, ValuesTheUserHasNoRightToShowNoRightAndStayBooked)
{
    EXPECT_EQ(Shown(1, 1), QStringLiteral("Nemáte oprávnění"));
    EXPECT_EQ(Shown(2, 2), QStringLiteral("Nemáte oprávnění"));
    EXPECT_EQ(Shown(2, 1), QStringLiteral("XYZ - Útvar XYZ"));

    // Another unit's change of the model keeps the hidden item booked in its row.
    units.Refresh();
    // Compares the raw ids, because the cell's text hides which value is booked.
    EXPECT_EQ(grid.CellValue(2, 2).toInt(), xyz03);
    EXPECT_EQ(grid.CellValue(1, 1).toInt(), secret);

    // Switched off, the lists are empty and cells show nothing for their values.
    unitsColumn->SetActive(false);
    EXPECT_EQ(unitsColumn->Properties()->List()->rowCount(), 0);
    // Only the units column was switched off, yet the linked items list empties with it.
    EXPECT_EQ(itemsColumn->Properties()->List()->rowCount(), 0);
    // Row 0 holds a unit the user may see, so the blank text comes from the switch and not from
    // missing rights.
    EXPECT_TRUE(Shown(0, 1).isEmpty());
}

} // namespace
