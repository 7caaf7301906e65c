/*
 * Runs the windows of the unit registers against the demo database and compares what they show,
 * offer and write with direct SQL on the same tables. A test opens a list, editor or dialog
 * through the class creator, drives it through its actions and input widgets, and then reads the
 * outcome back from the database, from the window or from the application's units model. The
 * opened windows, the recorded messages and the units model are shared with the fixture, so the
 * order matters: errors are checked or cleared before a step that is meant to cause one. Changes
 * that reach a list, a page or the units model after a save are waited for, not read at once.
 */
#include "GloWindowsFixture.h"
#include "TestEnvironment.h"

#include "ModalDriver.h"

#include "globalni/forms/glo_dlg_PolozkyUtvaruSablona.h"
#include "globalni/forms/glo_dlg_SablonyUtvaru.h"
#include "globalni/forms/glo_dlg_UtvarySkupiny.h"
#include "globalni/forms/glo_edit_PolozkyUtvaru.h"
#include "globalni/forms/glo_edit_SablonyUtvaru.h"
#include "globalni/forms/glo_edit_Utvary.h"
#include "globalni/forms/glo_grid_PolozkyUtvaru.h"
#include "globalni/forms/glo_grid_Utvary.h"
#include "globalni/forms/glo_u_detail.h"

#include "repository/editors/rps_MDEditForm.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_Query.h"
#include "appframe/models/ac_Units.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/FilterProxy.h"
#include "ui/Grid.h"
#include "ui/GridView.h"
#include "ui/Mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using kis::Variant;
using kis::test::Item;
using kis::test::Retype;
using kis::test::SaveArtifact;

namespace {

// Adds to the fixture the lookups by SQL and the ways of opening windows that the tests below
// share. Record ids are looked up by code or by query, so no test depends on the key values of the
// demo data.
class GloUnitsTest : public kis::test::GloWindowsFixture
{
protected:
    // Reads the query's value as an integer. It serves counts as well as ids, so callers check an
    // id for being above zero before they build on it.
    int DemoID(const QString& sql) { return DemoValue(sql).AsInt(); }
    // The code is put between quotes in the SQL text as it stands, so it must hold no apostrophe.
    // It is read as Latin-1, which is enough for codes such as VYR, SERV and MONT.
    int UnitID(const char* code)
    {
        return DemoID(QStringLiteral("SELECT ID FROM GLO_UTVARY WHERE KOD = '%1'").arg(QLatin1String(code)));
    }
    // Gives the application's shared model, not a copy: a right changed or a deactivation made
    // through it is what the open windows see too.
    TacUnits& Units() { return *AppCentre->Units(); }

    // A window of the unit registers as the units list opens it on the units given.
    template <class T> T* OpenOn(const char* className, const kis::Variant& units)
    {
        // The parameters have to be in place before CreateClass, because the window judges them
        // while it is being created. A units window without its edited records refuses to open, as
        // WindowsOnTheSelectedUnitsOpen shows.
        TrpsClassCreator creator;
        EXPECT_TRUE(creator.SetClassName(QLatin1String(className), false));
        creator.InternalParameters().PutValue(QLatin1String(csCallClassName),
                                              QStringLiteral("TGloGridUtvary"));
        creator.Parameters().PutValue(QLatin1String(csEditedRecords), units);
        // The same name is passed whatever units are given. It matters for the items list, whose
        // expected caption carries it in brackets.
        creator.Parameters().PutValue(QStringLiteral("NAZEV"), QStringLiteral("Výroba"));
        // The cast gives null when nothing was created or the window is not a T. Callers must
        // therefore test the pointer before they test CloseForm.
        auto* form = qobject_cast<T*>(creator.CreateClass());
        forms << form;
        // CloseForm being true means that the window gave up while opening. It is then not shown
        // but still returned, so that the caller's assertion can report the errors.
        if (form && !form->CloseForm())
            form->show();
        QCoreApplication::processEvents();
        return form;
    }

    // The list of units as the menu opens it, every row fetched.
    TGloGridUtvary* OpenUnits()
    {
        // Fetching the rows matters to the callers, which compare the list's row count with
        // COUNT(*) and look for units anywhere in it. The check on opening does not stop the test,
        // so a null list is returned and callers assert on it.
        auto* list = qobject_cast<TGloGridUtvary*>(OpenList(QStringLiteral("TGloGridUtvary")));
        EXPECT_TRUE(list && !list->CloseForm()) << Errors().toStdString();
        if (list)
            list->FetchAllRows();
        return list;
    }
};

// The texts a grid shows in a column, in the order shown.
QStringList ColumnTexts(const kis::ui::Grid& grid, const QString& fieldName)
{
    // Rows are read through the filter proxy, so an index in the result is a shown row and not a
    // source row. Two columns read one after the other match by index as long as the grid is not
    // sorted, filtered or reloaded in between.
    QStringList texts;
    const int column = grid.ColumnOfField(fieldName);
    const kis::ui::FilterProxy& rows = *grid.FilterModel();
    for (int row = 0; row < rows.rowCount(); ++row)
        texts << rows.Text(row, column);
    return texts;
}

} // namespace

// Every list and editor of the unit registers opens on the demo company through the class creator
// without an error: a list shows rows, an editor its record; each is saved as a picture.
TEST_F(GloUnitsTest, EveryWindowOpensOnTheDemoCompany)
{
    const struct
    {
        const char* ClassName;
        // Compared as a part of the form's caption, so further text around it is accepted. The
        // leading space in most entries belongs to the expected text.
        const char* Caption;
        // Null marks a list. Otherwise this is the query for the id of the record that the editor
        // is opened on.
        const char* RecordSql;
    } windows[] = {
        {"TGloGridDruhyPolozekUtvaru", " Druhy položek útvarů", nullptr},
        {"TGloGridSkupinyUtvaru", " Skupiny útvarů", nullptr},
        {"TGloGridSablonyUtvaru", " Šablony útvarů", nullptr},
        {"TGloEditDruhyPolozekUtvaru", " Druhy položek útvarů",
         "SELECT MIN(ID) FROM GLO_DRUHY_POLOZEK_UTVARU"},
        {"TGloEditSkupinyUtvaru", " Skupiny útvarů", "SELECT MIN(ID) FROM GLO_SKUPINY_UTVARU"},
        {"TGloEditSablonyUtvaru", " Šablona útvaru", "SELECT ID FROM GLO_SABLONY_UTVARU WHERE KOD = 'VYR'"},
        {"TGloEditPolozkySablonyUtvaru", " Položky šablony útvaru",
         "SELECT MIN(ID) FROM GLO_POLOZKY_SABLON_UTVARU"},
        {"TGloGridUtvary", " Útvary", nullptr},
        {"TGloGridSeznamUtvaruAPolozek", "Seznam útvarů a položek útvarů", nullptr},
        {"TGloEditUtvary", " Útvary", "SELECT ID FROM GLO_UTVARY WHERE KOD = 'VYR'"},
        {"TGloEditPolozkyUtvaru", " Položky útvaru", "SELECT MIN(ID) FROM GLO_POLOZKY_UTVARU"},
        {"TGloEditVedouciUtvaru", " Vedoucí útvaru", "SELECT MIN(ID) FROM GLO_VEDOUCI_UTVARU"},
        {"TGloEditOdpovedneOsobyUtvaru", " Odpovědné osoby útvaru",
         "SELECT MIN(ID) FROM GLO_ODPOVEDNE_OSOBY_UTVARU"},
        {"TGloEditUtvarySkupiny", " Přiřazení skupiny k útvaru", "SELECT MIN(ID) FROM GLO_UTVARY_SKUPINY"},
    };
    for (const auto& window : windows) {
        const QString className = QLatin1String(window.ClassName);
        // Names the window in every failure reported from this pass. Without it, a failed check in
        // the loop would not tell which entry it belongs to.
        SCOPED_TRACE(window.ClassName);
        TrpsForm* form = nullptr;
        if (!window.RecordSql) {
            TrpsGridForm* list = OpenList(className);
            ASSERT_NE(list, nullptr);
            // An assertion leaves the whole test, so the windows after a failing one are not
            // tried. The expectations further down let the loop go on.
            ASSERT_FALSE(list->CloseForm()) << Errors().toStdString();
            EXPECT_GT(list->RecordCount(), 0);
            list->resize(640, 400);
            form = list;
        } else {
            const int id = DemoID(QLatin1String(window.RecordSql));
            ASSERT_GT(id, 0);
            // The last argument names the calling window. Editors whose class name ends in
            // "Utvaru", and TGloEditUtvarySkupiny, are opened as if from the unit editor. For
            // example, TGloEditVedouciUtvaru gets TGloEditUtvary as its caller, while
            // TGloEditUtvary itself ends in "Utvary" and gets none.
            TrpsEditForm* editor = OpenEditor(className, emOpen, Variant(id),
                                              className.endsWith(QLatin1String("Utvaru")) ||
                                                      className == QLatin1String("TGloEditUtvarySkupiny")
                                                  ? QStringLiteral("TGloEditUtvary")
                                                  : QString());
            ASSERT_NE(editor, nullptr);
            ASSERT_FALSE(editor->CloseForm()) << Errors().toStdString();
            // Proves that the editor stands on the record asked for and did not merely open.
            EXPECT_EQ(editor->qMain()->FieldByName(QStringLiteral("ID")).AsInteger(), id);
            form = editor;
        }
        EXPECT_TRUE(form->GetFormCaption().contains(QString::fromUtf8(window.Caption)))
            << form->GetFormCaption().toStdString();
        EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
        // Lets pending layout and paint events run first, so that the picture shows the finished
        // window.
        QCoreApplication::processEvents();
        EXPECT_TRUE(SaveArtifact(*form, className + QStringLiteral(".png")));
        form->close();
    }
}

// A new item kind is saved and listed; while an item of a unit is of that kind, deleting it is
// refused with the list's message and the kind stays.
TEST_F(GloUnitsTest, ItemKindIsAddedAndKeptWhileAnItemUsesIt)
{
    // The list is opened before the new kind exists, so its later appearance there shows that
    // saving in the editor reaches a list that is already open.
    TrpsGridForm* list = OpenList(QStringLiteral("TGloGridDruhyPolozekUtvaru"));
    ASSERT_TRUE(list && !list->CloseForm());
    TrpsEditForm* created = OpenEditor(QStringLiteral("TGloEditDruhyPolozekUtvaru"), emNew);
    ASSERT_TRUE(created && !created->CloseForm());
    Retype(Item<QLineEdit>(created, "edKod"), QStringLiteral("SLU"));
    Retype(Item<QLineEdit>(created, "edNazev"), QStringLiteral("Služba zákazníkům"));
    created->actSaveRecord()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    const int id = DemoID(QStringLiteral("SELECT ID FROM GLO_DRUHY_POLOZEK_UTVARU WHERE KOD = 'SLU'"));
    ASSERT_GT(id, 0);
    created->close();
    // The test calls no refresh here. The list has to take up the new record by itself, which may
    // happen after the save returns, hence the wait.
    EXPECT_TRUE(kis::test::WaitFor([&] {
        return ShownTexts(*list, QStringLiteral("NAZEV")).contains(QStringLiteral("Služba zákazníkům"));
    }));

    // An empty code is not saved.
    TrpsEditForm* empty = OpenEditor(QStringLiteral("TGloEditDruhyPolozekUtvaru"), emNew);
    ASSERT_TRUE(empty && !empty->CloseForm());
    Retype(Item<QLineEdit>(empty, "edNazev"), QStringLiteral("Bez kódu"));
    {
        // The save is expected to raise a dialog about the missing code. The answering object
        // lives for this block, so that a modal dialog does not hold up the test.
        kis::test::DialogAnswers answers;
        empty->actSaveRecord()->trigger();
    }
    // Counted by name, because the record has no code to look for.
    EXPECT_EQ(
        DemoID(QStringLiteral("SELECT COUNT(*) FROM GLO_DRUHY_POLOZEK_UTVARU WHERE NAZEV = 'Bez kódu'")), 0);
    // The refused record is still being edited, so it is given up before the window closes.
    empty->DataCancel();
    empty->close();
    // Drops the messages of the refused save. The check on the last message further down must see
    // what the deletion reported.
    shown.texts.clear();

    // Puts an item of the new kind under the unit with the lowest id, straight in the database. %1
    // is the id of the kind just created, and this reference is what makes the kind undeletable.
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO GLO_POLOZKY_UTVARU (ID_GLO_UTVARY, KOD, NAZEV, ID_DRUHU_POLOZKY) "
                           "SELECT MIN(ID), 'SLU', 'Služby', %1 FROM GLO_UTVARY")
                .arg(id));
    list->RefreshData();
    // DeleteRecord takes no argument and works on the list's own state, so the new kind is both
    // focused and selected beforehand.
    ASSERT_TRUE(Focus(*list, QStringLiteral("KOD"), QStringLiteral("SLU")));
    Select(*list, QStringLiteral("KOD"), {QStringLiteral("SLU")});
    {
        kis::test::DialogAnswers answers;
        list->DeleteRecord();
    }
    EXPECT_EQ(DemoID(QStringLiteral("SELECT COUNT(*) FROM GLO_DRUHY_POLOZEK_UTVARU WHERE ID = %1").arg(id)),
              1);
    ASSERT_FALSE(shown.texts.isEmpty());
    // Only the beginning is compared, which leaves room for details after it. The text is taken
    // from the list's own messages, so the test does not repeat its wording.
    EXPECT_TRUE(shown.texts.last().startsWith(
        list->GetMessage(QStringLiteral("messages.errors.cannot_delete_records"))))
        << shown.texts.last().toStdString();
}

// The template editor lists the template's items with their cost types and kinds as texts.
TEST_F(GloUnitsTest, TemplateEditorShowsItsItems)
{
    const int id = DemoID(QStringLiteral("SELECT ID FROM GLO_SABLONY_UTVARU WHERE KOD = 'VYR'"));
    auto* editor = qobject_cast<TGloEditSablonyUtvaru*>(
        OpenEditor(QStringLiteral("TGloEditSablonyUtvaru"), emOpen, Variant(id)));
    ASSERT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
    EXPECT_EQ(kis::ui::PlainCaption(editor->pcDetail()->tabText(0)),
              QStringLiteral("Položky šablony útvaru"));
    const kis::ui::Grid& grid = *editor->PolozkyGrid();
    // Counts the rows of the source model, which no filter of the grid can reduce, against the
    // template's items in the database.
    ASSERT_EQ(grid.SourceModel()->rowCount(),
              DemoID(QStringLiteral(
                         "SELECT COUNT(*) FROM GLO_POLOZKY_SABLON_UTVARU WHERE ID_GLO_SABLONY_UTVARU = %1")
                         .arg(id)));
    const QStringList codes = ColumnTexts(grid, QStringLiteral("KOD"));
    // The position of UDR among the shown codes serves as the row for the other two columns. This
    // holds because they are read through the same proxy in the same order.
    const auto maintenance = codes.indexOf(QStringLiteral("UDR"));
    ASSERT_GE(maintenance, 0) << codes.join(u',').toStdString();
    // The field holds an id, but the grid must show the text that belongs to it. If the row were
    // out of range, value() would give an empty text and the comparison would fail without a
    // crash.
    EXPECT_EQ(ColumnTexts(grid, QStringLiteral("ID_TYPU_NAKLADU")).value(maintenance),
              QStringLiteral("Přímé náklady"));
    // The expected name is read from the table of kinds through a join, so the test does not fix
    // what the kind is called.
    EXPECT_EQ(ColumnTexts(grid, QStringLiteral("ID_DRUHU_POLOZKY")).value(maintenance),
              DemoValue(QStringLiteral(
                            "SELECT D.NAZEV FROM GLO_POLOZKY_SABLON_UTVARU P JOIN GLO_DRUHY_POLOZEK_UTVARU D "
                            "ON D.ID = P.ID_DRUHU_POLOZKY WHERE P.KOD = 'UDR'"))
                  .AsString());
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// The windows the units list opens on its units: the items list of one unit and the three dialogs.
TEST_F(GloUnitsTest, WindowsOnTheSelectedUnitsOpen)
{
    const int production = UnitID("VYR");
    auto* items = OpenOn<TGloGridPolozkyUtvaru>("TGloGridPolozkyUtvaru", production);
    ASSERT_TRUE(items && !items->CloseForm()) << Errors().toStdString();
    // The name in brackets is the NAZEV parameter that OpenOn passes.
    EXPECT_EQ(items->GetFormCaption(), QStringLiteral(" Položky útvaru [Výroba]"));
    EXPECT_EQ(items->RecordCount(),
              DemoID(QStringLiteral("SELECT COUNT(*) FROM GLO_POLOZKY_UTVARU WHERE ID_GLO_UTVARY = %1")
                         .arg(production)));
    items->resize(700, 360);
    EXPECT_TRUE(SaveArtifact(*items, QStringLiteral("TGloGridPolozkyUtvaru.png")));

    // The dialogs are handled through their common base, because here it is enough that they open
    // on a unit and can be pictured. Their behaviour is tested separately below.
    for (const char* dialog : {"TGloUtvarySkupiny", "TGloSablonyUtvaru", "TGloPolozkyUtvaruSablona"}) {
        SCOPED_TRACE(dialog);
        auto* form = OpenOn<TrpsDialogForm>(dialog, production);
        ASSERT_TRUE(form && !form->CloseForm()) << Errors().toStdString();
        EXPECT_TRUE(SaveArtifact(*form, QLatin1String(dialog) + QStringLiteral(".png")));
        form->close();
    }
    // Has to stand before the next part, which causes an error on purpose.
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();

    // Without a unit the items list says what is missing and does not open.
    TrpsClassCreator creator;
    ASSERT_TRUE(creator.SetClassName(QStringLiteral("TGloGridPolozkyUtvaru"), false));
    // The caller is named as usual and the edited records are left out, so the missing units are
    // the one difference from the opening above.
    creator.InternalParameters().PutValue(QLatin1String(csCallClassName), QStringLiteral("TGloGridUtvary"));
    auto* missing = qobject_cast<TrpsForm*>(creator.CreateClass());
    forms << missing;
    // Both outcomes count as not opening: no window at all, or one that asks to be closed.
    EXPECT_TRUE(!missing || missing->CloseForm());
    EXPECT_TRUE(Errors().contains(QStringLiteral("EDITEDRECORDS"))) << Errors().toStdString();
}

// The group filter: its two switches give the filter's bits, the ticked groups its list, and the
// list shows the units of the ticked groups; ticking all leaves the filter switch alone. The
// choice is kept for the user.
TEST_F(GloUnitsTest, UnitsAreFilteredByTheTickedGroups)
{
    TGloGridUtvary* list = OpenUnits();
    ASSERT_NE(list, nullptr);
    const int overhead = DemoID(QStringLiteral("SELECT ID FROM GLO_SKUPINY_UTVARU WHERE KOD = 'REZ'"));
    const int revenue = DemoID(QStringLiteral("SELECT ID FROM GLO_SKUPINY_UTVARU WHERE KOD = 'VYN'"));
    ASSERT_NE(list->GroupAction(overhead), nullptr);
    ASSERT_NE(list->GroupAction(revenue), nullptr);
    const int all = DemoID(QStringLiteral("SELECT COUNT(*) FROM GLO_UTVARY"));
    // Before any switch is touched, the list shows every unit, which gives the full count that the
    // filtered one is compared with.
    EXPECT_EQ(list->RecordCount(), all);

    const struct
    {
        bool Allow;
        bool UnGroup;
        // Allow counts 1 and UnGroup counts 2, so both together give 3 and UnGroup alone gives 2.
        int Param;
    } switches[] = {{true, false, 1}, {true, true, 3}, {false, false, 0}, {false, true, 2}};
    for (const auto& state : switches) {
        // setChecked changes the state without triggering the action, and GetParamFilter must
        // follow the check marks alone. The last entry leaves Allow off and UnGroup on, which the
        // steps after the loop build on.
        list->actSkupinyUtvaruAllow()->setChecked(state.Allow);
        list->actSkupinyUtvaruUnGroup()->setChecked(state.UnGroup);
        EXPECT_EQ(list->GetParamFilter(), state.Param) << state.Allow << state.UnGroup;
    }
    // Both groups are ticked at this point, and their ids are expected in ascending order. With
    // ids 7 and 3 the text would be "(3,7)".
    EXPECT_EQ(list->GetIDSkupinyUtvaru(),
              QStringLiteral("(%1,%2)").arg(std::min(overhead, revenue)).arg(std::max(overhead, revenue)));

    // Only the overhead group, without the units of no group.
    list->GroupAction(revenue)->setChecked(false);
    list->actSkupinyUtvaruUnGroup()->setChecked(false);
    // Triggering a checkable action flips it. Allow is off after the loop, so this turns it on and
    // runs the list's own handling, which setChecked would not trigger. The assertion that follows
    // guards this assumption.
    list->actSkupinyUtvaruAllow()->trigger();
    ASSERT_TRUE(list->actSkupinyUtvaruAllow()->isChecked());
    EXPECT_EQ(list->GetIDSkupinyUtvaru(), QStringLiteral("(%1)").arg(overhead));
    // Inside this test the local name hides the fixture's record of messages, which is also called
    // shown.
    const QStringList shown = ShownTexts(*list, QStringLiteral("KOD"));
    const int members =
        DemoID(QStringLiteral("SELECT COUNT(*) FROM GLO_UTVARY_SKUPINY WHERE ID_GLO_SKUPINY_UTVARU = %1")
                   .arg(overhead));
    ASSERT_GT(members, 0);
    EXPECT_EQ(shown.size(), members) << shown.join(u',').toStdString();
    // Without this check, a group that held every unit would let the test pass even if nothing
    // were filtered.
    EXPECT_LT(shown.size(), all);

    // Clearing the ticks empties the list of groups and also switches UnGroup off, but leaves
    // Allow on.
    list->actSkupinyUtvaruUnCheckAll()->trigger();
    EXPECT_EQ(list->GetIDSkupinyUtvaru(), QString());
    EXPECT_FALSE(list->actSkupinyUtvaruUnGroup()->isChecked());
    EXPECT_TRUE(list->actSkupinyUtvaruAllow()->isChecked());
    list->actSkupinyUtvaruCheckAll()->trigger();
    EXPECT_TRUE(list->actSkupinyUtvaruUnGroup()->isChecked());
    EXPECT_TRUE(list->actSkupinyUtvaruAllow()->isChecked());
    // With Allow still on, the full list comes back because both the groups and the units of no
    // group are ticked.
    EXPECT_EQ(ShownTexts(*list, QStringLiteral("KOD")).size(), all);

    // Kept for the next opening.
    list->GroupAction(revenue)->setChecked(false);
    list->close();
    // Deferred deletions are delivered explicitly, since processEvents does not promise to handle
    // them. The closed list should be gone before the next one opens, so that the second window
    // has to load the stored choice. The old pointer must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TGloGridUtvary* again = OpenUnits();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->actSkupinyUtvaruAllow()->isChecked());
    EXPECT_FALSE(again->GroupAction(revenue)->isChecked());
    EXPECT_TRUE(again->GroupAction(overhead)->isChecked());
    EXPECT_EQ(again->GetIDSkupinyUtvaru(), QStringLiteral("(%1)").arg(overhead));
    again->resize(900, 420);
    EXPECT_TRUE(SaveArtifact(*again, QStringLiteral("TGloGridUtvary-skupiny.png")));
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// What the units list offers follows the units model: a unit the model does not hold, or whose
// rights lack the bit, is neither edited nor deleted; the functions need one or more rows.
TEST_F(GloUnitsTest, UnitActionsFollowTheUnitsRights)
{
    TGloGridUtvary* list = OpenUnits();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(Units().Active());
    const int production = UnitID("VYR");
    // This is the model's own object. Changing its rights below affects what the list is allowed
    // to do in memory and writes nothing to the database.
    TacUnit* unit = Units().GetUnitByID(production);
    ASSERT_NE(unit, nullptr);
    // The list is made the active window and its grid gets the focus before the actions are
    // updated, so that they are judged as if the user were working in the grid.
    QApplication::setActiveWindow(list);
    list->GridTV()->setFocus();
    ASSERT_TRUE(Focus(*list, QStringLiteral("KOD"), QStringLiteral("VYR")));
    Select(*list, QStringLiteral("KOD"), {QStringLiteral("VYR")});
    list->UpdateActions();
    EXPECT_TRUE(list->OnNewRecordUpdate());
    EXPECT_TRUE(list->OnEditRecordUpdate());
    EXPECT_TRUE(list->OnDeleteRecordUpdate());
    EXPECT_TRUE(list->actPolozkyUtvaru()->isEnabled());
    EXPECT_TRUE(list->actUtvarSablona()->isEnabled());
    EXPECT_TRUE(list->actUtvarySkupiny()->isEnabled());

    const quint64 rights = unit->Rights;
    // Bit 2 stands for editing and bit 4 for deleting. With rights of 7, clearing bit 2 leaves 5:
    // editing is refused and deleting still allowed. The list's answers follow at once, without
    // UpdateActions.
    unit->Rights = rights & ~quint64(2);
    EXPECT_FALSE(list->OnEditRecordUpdate());
    EXPECT_TRUE(list->OnDeleteRecordUpdate());
    unit->Rights = rights & ~quint64(4);
    EXPECT_TRUE(list->OnEditRecordUpdate());
    EXPECT_FALSE(list->OnDeleteRecordUpdate());
    // The full rights are put back before the next part, so that the results for two units do not
    // depend on the bits removed above.
    unit->Rights = rights;

    // Two units: the groups and the template, not the items or a template from one unit.
    Select(*list, QStringLiteral("KOD"), {QStringLiteral("VYR"), QStringLiteral("SERV")});
    list->UpdateActions();
    EXPECT_FALSE(list->actPolozkyUtvaru()->isEnabled());
    EXPECT_FALSE(list->actUtvarSablona()->isEnabled());
    EXPECT_TRUE(list->actUtvarySkupiny()->isEnabled());
    EXPECT_TRUE(list->actSablonaUtvaru()->isEnabled());

    // A unit the model has not loaded yet.
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO GLO_UTVARY (KOD, NAZEV) VALUES ('NOVY', 'Nový útvar')"));
    // The model is deactivated after the insert and before the list is read again. The list
    // therefore shows NOVY while the model cannot give a unit for it. The unit pointer taken
    // earlier is not used from here on.
    Units().SetActive(false);
    list->RefreshData();
    list->FetchAllRows();
    ASSERT_TRUE(Focus(*list, QStringLiteral("KOD"), QStringLiteral("NOVY")));
    EXPECT_FALSE(list->OnEditRecordUpdate());
    EXPECT_FALSE(list->OnDeleteRecordUpdate());
    // A new record is refused here as well, although it was allowed earlier while the model was
    // active.
    EXPECT_FALSE(list->OnNewRecordUpdate());
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// A new unit is saved from its editor; its items page then takes an item from the item editor
// opened on it, which the page lists, the database keeps under the unit and the units model
// learns of.
TEST_F(GloUnitsTest, NewUnitIsSavedAndGetsAnItemFromItsPage)
{
    auto* editor = qobject_cast<TGloEditUtvary*>(OpenEditor(QStringLiteral("TGloEditUtvary"), emNew));
    ASSERT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
    // Nothing has been typed yet, so these values are the defaults that the editor gives a new
    // record.
    EXPECT_EQ(editor->qMain()->FieldByName(QStringLiteral("ID_TYPU_NAKLADU")).AsInteger(), 2);
    EXPECT_EQ(editor->qMain()->FieldByName(QStringLiteral("SPECIALNI")).AsInteger(), 0);
    Retype(Item<QLineEdit>(editor, "edKod"), QStringLiteral("MONT"));
    Retype(Item<QLineEdit>(editor, "edNazev"), QStringLiteral("Montáž"));
    editor->actSaveRecord()->trigger();
    ASSERT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    const int unit = UnitID("MONT");
    ASSERT_GT(unit, 0);
    // The default cost type was not touched in the window, so this shows that it is stored along
    // with the typed fields.
    EXPECT_EQ(DemoID(QStringLiteral("SELECT ID_TYPU_NAKLADU FROM GLO_UTVARY WHERE ID = %1").arg(unit)), 2);
    // The model takes up the saved unit with a delay. The item part below relies on it knowing the
    // unit.
    ASSERT_TRUE(kis::test::WaitFor([&] { return Units().GetUnitByID(unit) != nullptr; }));

    const TGloDetailParts& page = editor->Polozky();
    // The order matters: the page is brought up, its grid gets the focus, the editor is told which
    // data the focus belongs to, and then the detail actions are recomputed. The New action
    // checked next depends on these steps.
    editor->pcDetail()->setCurrentWidget(page.Page);
    page.Grid->setFocus();
    editor->TestDataType(page.Grid);
    editor->UpdateDetailActions();
    ASSERT_TRUE(editor->actNewDetailRecord()->isEnabled());
    editor->actNewDetailRecord()->trigger();
    QCoreApplication::processEvents();
    TGloEditPolozkyUtvaru* item = nullptr;
    // Triggering the action hands back no window, so the item editor is looked for among the
    // application's widgets. If there were several, the last one found would be used.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* found = qobject_cast<TGloEditPolozkyUtvaru*>(widget))
            item = found;
    ASSERT_NE(item, nullptr) << Errors().toStdString();
    forms << item;
    // The detail state and the unit's id show that the editor was opened from the page and already
    // belongs to the new unit, before anything is typed.
    EXPECT_EQ(item->EditStatus(), esDetail);
    EXPECT_EQ(item->UnitID(), unit);
    EXPECT_EQ(item->qMain()->FieldByName(QStringLiteral("ID_GLO_UTVARY")).AsInteger(), unit);
    Retype(Item<QLineEdit>(item, "edKod"), QStringLiteral("M1"));
    Retype(Item<QLineEdit>(item, "edNazev"), QStringLiteral("Montáž linky"));
    const bool saved = item->DataPost();
    EXPECT_TRUE(saved) << Errors().toStdString();
    // The unit is new, so the item just saved is the one row that this query can find.
    EXPECT_EQ(
        DemoValue(QStringLiteral("SELECT NAZEV FROM GLO_POLOZKY_UTVARU WHERE ID_GLO_UTVARY = %1").arg(unit))
            .AsString(),
        QStringLiteral("Montáž linky"));
    EXPECT_EQ(DemoID(QStringLiteral("SELECT ID_TYPU_NAKLADU FROM GLO_POLOZKY_UTVARU WHERE ID_GLO_UTVARY = %1")
                         .arg(unit)),
              2);
    EXPECT_TRUE(kis::test::WaitFor([&] { return page.Query->RecordCount() == 1; }));
    EXPECT_TRUE(kis::test::WaitFor([&] {
        // The unit is looked up afresh on every attempt, because a pointer kept from an earlier
        // attempt could be out of date once the model reloads.
        const TacUnit* known = Units().GetUnitByID(unit);
        return known && known->GetUnitItemsCount() == 1;
    }));
    EXPECT_TRUE(SaveArtifact(*editor, QStringLiteral("TGloEditUtvary-polozky.png")));
}

// Applying a template to two units adds its items to both in one step; the OK button waits for
// a template and for something to do with its items.
TEST_F(GloUnitsTest, TemplateIsAppliedToTheSelectedUnits)
{
    const int production = UnitID("VYR");
    const int service = UnitID("SERV");
    // The ids are passed as a list of texts, unlike the single number used when a window is opened
    // on one unit.
    const std::vector<Variant> both{Variant(QString::number(production)), Variant(QString::number(service))};
    auto* dialog = OpenOn<TGloSablonyUtvaru>("TGloSablonyUtvaru", Variant(both));
    ASSERT_TRUE(dialog && !dialog->CloseForm()) << Errors().toStdString();
    auto* cbSablony = Item<QComboBox>(dialog, "cbSablony");
    auto* chckA = Item<QCheckBox>(dialog, "chckA");
    auto* chckB = Item<QCheckBox>(dialog, "chckB");
    auto* chckBc = Item<QCheckBox>(dialog, "chckBc");
    ASSERT_TRUE(cbSablony && chckA && chckB && chckBc);
    EXPECT_FALSE(dialog->actOk()->isEnabled());
    // If the template were missing, findText would give -1, which clears the choice, and the next
    // check would fail.
    cbSablony->setCurrentIndex(cbSablony->findText(QStringLiteral("Výrobní útvar")));
    EXPECT_TRUE(dialog->actOk()->isEnabled());
    chckA->setChecked(false);
    chckB->setChecked(true);
    // chckB without chckBc gives the dialog nothing to do, so OK goes off although a template is
    // chosen.
    EXPECT_FALSE(dialog->actOk()->isEnabled());
    EXPECT_TRUE(chckBc->isEnabled());
    chckBc->setChecked(true);
    EXPECT_TRUE(dialog->actOk()->isEnabled());
    // chckB counts 2 and chckBc counts 16, which gives 18.
    EXPECT_EQ(dialog->GetParam(), 2 | 16);
    chckB->setChecked(false);
    EXPECT_FALSE(chckBc->isEnabled());
    chckA->setChecked(true);
    // chckBc is disabled by now but keeps its tick and still counts: 1 from chckA and 16 from
    // chckBc give 17. Unticking it leaves 1.
    EXPECT_EQ(dialog->GetParam(), 1 | 16);
    chckBc->setChecked(false);
    EXPECT_EQ(dialog->GetParam(), 1);

    const QString maintenance = QStringLiteral("SELECT COUNT(*) FROM GLO_POLOZKY_UTVARU WHERE KOD = 'UDR' "
                                               "AND ID_GLO_UTVARY IN (%1, %2)")
                                    .arg(production)
                                    .arg(service);
    // No UDR item may exist in either unit beforehand. Otherwise the count of 2 after OK would not
    // show that the template added them.
    ASSERT_EQ(DemoID(maintenance), 0);
    dialog->actOk()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(DemoID(maintenance), 2);
}

// A new template made of a unit's items holds them all; a unit whose item codes do not fit a
// template is refused with the dialog's message and leaves no template behind.
TEST_F(GloUnitsTest, TemplateIsMadeOfAUnitsItems)
{
    // The production unit serves as the refused case, because its item codes do not fit a
    // template.
    const int production = UnitID("VYR");
    {
        auto* refused = OpenOn<TGloPolozkyUtvaruSablona>("TGloPolozkyUtvaruSablona", production);
        ASSERT_TRUE(refused && !refused->CloseForm()) << Errors().toStdString();
        Retype(Item<QLineEdit>(refused, "edKod"), QStringLiteral("VY1"));
        Retype(Item<QLineEdit>(refused, "edNazev"), QStringLiteral("Výroba"));
        refused->actOk()->trigger();
        EXPECT_TRUE(Errors().startsWith(QStringLiteral("Nepovedlo se vytvořit šablonu z útvaru.")))
            << Errors().toStdString();
        EXPECT_EQ(DemoID(QStringLiteral("SELECT COUNT(*) FROM GLO_SABLONY_UTVARU WHERE KOD = 'VY1'")), 0);
        // The expected error is dropped, so that the check for no errors at the end concerns the
        // second dialog alone.
        shown.texts.clear();
    }
    // Finds the lowest unit that has no item code longer than four characters. A single code of
    // five characters rules a unit out, while a unit without items would also qualify.
    const int office =
        DemoID(QStringLiteral("SELECT MIN(U.ID) FROM GLO_UTVARY U WHERE NOT EXISTS (SELECT 1 FROM "
                              "GLO_POLOZKY_UTVARU P WHERE P.ID_GLO_UTVARY = U.ID AND "
                              "CHAR_LENGTH(P.KOD) > 4)"));
    ASSERT_GT(office, 0);
    auto* dialog = OpenOn<TGloPolozkyUtvaruSablona>("TGloPolozkyUtvaruSablona", office);
    ASSERT_TRUE(dialog && !dialog->CloseForm()) << Errors().toStdString();
    auto* gbStavajici = Item<QWidget>(dialog, "gbStavajici");
    auto* gbNova = Item<QWidget>(dialog, "gbNova");
    auto* cbSablony = Item<QComboBox>(dialog, "cbSablony");
    auto* rbNove = Item<QRadioButton>(dialog, "rbNove");
    auto* rbStavajici = Item<QRadioButton>(dialog, "rbStavajici");
    auto* chckA = Item<QCheckBox>(dialog, "chckA");
    auto* chckC = Item<QCheckBox>(dialog, "chckC");
    ASSERT_TRUE(gbStavajici && gbNova && cbSablony && rbNove && rbStavajici && chckA && chckC);
    EXPECT_FALSE(dialog->actOk()->isEnabled());
    // The dialog starts with a new template selected, so the group for an existing one is
    // disabled.
    EXPECT_FALSE(gbStavajici->isEnabled());
    Retype(Item<QLineEdit>(dialog, "edKod"), QStringLiteral("VY2"));
    Retype(Item<QLineEdit>(dialog, "edNazev"), QStringLiteral("Výroba podle vzoru"));
    EXPECT_TRUE(dialog->actOk()->isEnabled());
    EXPECT_EQ(dialog->GetParam(false), 3);
    // Passing true adds 16 to the value: 3 becomes 19 here, and 10 becomes 26 for an existing
    // template below.
    EXPECT_EQ(dialog->GetParam(true), 19);

    // An existing template needs one of its choices.
    rbStavajici->setChecked(true);
    EXPECT_TRUE(gbStavajici->isEnabled());
    EXPECT_FALSE(gbNova->isEnabled());
    cbSablony->setCurrentIndex(0);
    // A chosen template is not enough; OK stays off until one of the boxes is ticked as well.
    EXPECT_FALSE(dialog->actOk()->isEnabled());
    chckA->setChecked(true);
    chckC->setChecked(true);
    EXPECT_TRUE(dialog->actOk()->isEnabled());
    EXPECT_EQ(dialog->GetParam(false), 10);
    EXPECT_EQ(dialog->GetParam(true), 26);

    // Going back to a new template relies on the code and name typed earlier still being in their
    // fields.
    rbNove->setChecked(true);
    dialog->actOk()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    const int created = DemoID(QStringLiteral("SELECT ID FROM GLO_SABLONY_UTVARU WHERE KOD = 'VY2'"));
    ASSERT_GT(created, 0);
    // The number of items in the new template is compared with the unit's own, so an item left out
    // in the copying would show.
    EXPECT_EQ(
        DemoID(
            QStringLiteral("SELECT COUNT(*) FROM GLO_POLOZKY_SABLON_UTVARU WHERE ID_GLO_SABLONY_UTVARU = %1")
                .arg(created)),
        DemoID(
            QStringLiteral("SELECT COUNT(*) FROM GLO_POLOZKY_UTVARU WHERE ID_GLO_UTVARY = %1").arg(office)));
}

// The group dialog on two units: a group both are in is ticked, one only one of them is in is
// greyed, the others clear. Ticking one puts both units into it; a greyed group stays as it was.
TEST_F(GloUnitsTest, SelectedUnitsAreAssignedToGroups)
{
    const int production = UnitID("VYR");
    const int service = UnitID("SERV");
    // Two groups are prepared for two different states: DIL has no members, and POL gets the
    // production unit but not the service one.
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO GLO_SKUPINY_UTVARU (KOD, NAZEV) VALUES ('DIL', 'Dílny')"));
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO GLO_SKUPINY_UTVARU (KOD, NAZEV) VALUES ('POL', 'Polovina')"));
    const int workshops = DemoID(QStringLiteral("SELECT ID FROM GLO_SKUPINY_UTVARU WHERE KOD = 'DIL'"));
    const int half = DemoID(QStringLiteral("SELECT ID FROM GLO_SKUPINY_UTVARU WHERE KOD = 'POL'"));
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral(
                "INSERT INTO GLO_UTVARY_SKUPINY (ID_GLO_UTVARY, ID_GLO_SKUPINY_UTVARU) VALUES (%1, %2)")
                .arg(production)
                .arg(half));
    const std::vector<Variant> both{Variant(QString::number(production)), Variant(QString::number(service))};
    auto* dialog = OpenOn<TGloUtvarySkupiny>("TGloUtvarySkupiny", Variant(both));
    ASSERT_TRUE(dialog && !dialog->CloseForm()) << Errors().toStdString();
    // The units are expected in the order in which they were passed, production first.
    EXPECT_EQ(dialog->UnitsText(), QStringLiteral("(%1,%2)").arg(production).arg(service));
    QTreeWidgetItem* workshopsRow = dialog->GroupRow(workshops);
    QTreeWidgetItem* halfRow = dialog->GroupRow(half);
    ASSERT_TRUE(workshopsRow && halfRow);
    // The tick of a group is in column 2 of its row.
    EXPECT_EQ(workshopsRow->checkState(2), Qt::Unchecked);
    EXPECT_EQ(halfRow->checkState(2), Qt::PartiallyChecked);
    EXPECT_TRUE(SaveArtifact(*dialog, QStringLiteral("TGloUtvarySkupiny-dva.png")));

    workshopsRow->setCheckState(2, Qt::Checked);
    dialog->actOk()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    // %1 is the group, %2 and %3 are the units. The text is kept with its markers open, so that
    // both groups can be counted with it.
    const QString members = QStringLiteral("SELECT COUNT(*) FROM GLO_UTVARY_SKUPINY WHERE "
                                           "ID_GLO_SKUPINY_UTVARU = %1 AND ID_GLO_UTVARY IN (%2, %3)");
    EXPECT_EQ(DemoID(members.arg(workshops).arg(production).arg(service)), 2);
    // POL had one of the two units before, and the greyed row must neither add the other nor
    // remove the first.
    EXPECT_EQ(DemoID(members.arg(half).arg(production).arg(service)), 1);
}

// A head written in place is stored when it is saved as a row; the unit's change by the window's
// save, and a cancel of the window takes no saved head back.
TEST_F(GloUnitsTest, HeadIsStoredWhenSavedAsARow)
{
    const int unit = UnitID("SERV");
    const int person = DemoID(QStringLiteral("SELECT MIN(ID) FROM GLO_OSOBY WHERE USER_NAME IS NULL"));
    const QString heads =
        QStringLiteral("SELECT COUNT(*) FROM GLO_VEDOUCI_UTVARU WHERE ID_GLO_UTVARY = %1").arg(unit);
    // The demo unit may already have heads, so the counts below are relative to this one.
    const int before = DemoID(heads);
    TGloGridUtvary* list = OpenUnits();
    ASSERT_NE(list, nullptr);
    // Fetches the rows again at each call, since the list may have been reloaded meanwhile, and
    // then takes the head from the row where SERV stands. If SERV is not shown, the index is -1
    // and value() gives an empty text.
    const auto shownHead = [&] {
        list->FetchAllRows();
        const QStringList codes = ShownTexts(*list, QStringLiteral("KOD"));
        return ShownTexts(*list, QStringLiteral("VEDOUCI_UTVARU"))
            .value(codes.indexOf(QStringLiteral("SERV")));
    };
    const QString surname =
        DemoValue(QStringLiteral("SELECT PRIJMENI FROM GLO_OSOBY WHERE ID = %1").arg(person)).AsString();
    // The person must not be shown as the head yet. Otherwise the surname appearing later would
    // prove nothing.
    EXPECT_FALSE(shownHead().contains(surname));
    auto* editor = qobject_cast<TGloEditUtvary*>(OpenEditor(QStringLiteral("TGloEditUtvary"), emOpen,
                                                            Variant(unit), QStringLiteral("TGloGridUtvary")));
    ASSERT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
    const TGloDetailParts& page = editor->Vedouci();
    EXPECT_EQ(page.Query->RecordCount(), before);

    // Adds a head through the page as a user would. An assertion that fails in here leaves the
    // lambda and not the test, so the checks after the call still run.
    const auto addHead = [&](const QDate& from) {
        editor->pcDetail()->setCurrentWidget(page.Page);
        page.Grid->setFocus();
        editor->TestDataType(page.Grid);
        editor->UpdateDetailActions();
        ASSERT_TRUE(editor->actNewDetailRecord()->isEnabled());
        editor->actNewDetailRecord()->trigger();
        // The new row is opened for insertion in the page's own query, with no separate editor,
        // and already carries the unit's id.
        ASSERT_EQ(page.Query->State(), kis::data::DataSetState::Insert);
        EXPECT_EQ(page.Query->FieldByName(QStringLiteral("ID_GLO_UTVARY")).AsInteger(), unit);
        page.Query->FieldByName(QStringLiteral("ID_GLO_OSOBY")).SetValue(person);
        page.Query->FieldByName(QStringLiteral("DATUM_OD")).SetValue(from);
        // The actions are recomputed after the fields are filled, so that saving the row is judged
        // on its present state.
        editor->UpdateDetailActions();
        editor->actSaveDetailRecord()->trigger();
        ASSERT_TRUE(Errors().isEmpty()) << Errors().toStdString();
        EXPECT_FALSE(editor->HasUnsavedDetailWork());
    };

    addHead(QDate(2026, 1, 1));
    // Saved as a row: stored at once, and the list shows the unit's head now.
    EXPECT_EQ(DemoID(heads), before + 1);
    EXPECT_TRUE(kis::test::WaitFor([&] { return shownHead().contains(surname); }))
        << shownHead().toStdString();
    EXPECT_TRUE(kis::test::WaitFor([&] { return page.Query->RecordCount() == before + 1; }));
    Retype(Item<QLineEdit>(editor, "edNazev"), QStringLiteral("Servis a opravy"));
    // The focus has so far belonged to the heads page. Naming a field of the unit turns the editor
    // back to the unit's own record, so that the window's save applies to it.
    editor->TestDataType(Item<QLineEdit>(editor, "edNazev"));
    editor->UpdateActions();
    ASSERT_TRUE(editor->actSaveRecord()->isEnabled());
    editor->actSaveRecord()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    // Saving the window must not store the head a second time.
    EXPECT_EQ(DemoID(heads), before + 1);
    EXPECT_EQ(DemoValue(QStringLiteral("SELECT NAZEV FROM GLO_UTVARY WHERE ID = %1").arg(unit)).AsString(),
              QStringLiteral("Servis a opravy"));
    EXPECT_TRUE(SaveArtifact(*editor, QStringLiteral("TGloEditUtvary-vedouci.png")));

    // A second head stays saved; the window then has nothing to cancel.
    addHead(QDate(2026, 6, 1));
    editor->TestDataType(Item<QLineEdit>(editor, "edNazev"));
    editor->DataCancel();
    // If there was one head at the start, there are three now: the cancel removes neither the
    // first added row nor the second.
    EXPECT_EQ(DemoID(heads), before + 2);
    EXPECT_FALSE(editor->HasUnsavedDetailWork());
    EXPECT_EQ(page.Query->RecordCount(), before + 2);
}
