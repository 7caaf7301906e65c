/*
 * Tests an editor window that holds a customer as its master record and the customer's addresses
 * and contacts as details, working against a database. The fixture adds a contacts table to the
 * database of its base class, opens the window on customer 1 or 2, and operates it through its
 * fields and actions. What was really stored is read back through separate SYSDBA sessions, so
 * uncommitted changes do not count. The detail actions apply to the current detail, which follows
 * the focus and the page in front, so the tests put the focus in place first. Messages shown to
 * the user gather in env.shown.texts, and some tests count them.
 */
#include "editor/EditFormFixture.h"
#include "editor/tst_edit_Kontakt.h"
#include "editor/tst_edit_ZakaznikAdresy.h"

#include "editor/ui_tst_edit_Kontakt.h"
#include "editor/ui_tst_edit_ZakaznikAdresy.h"

#include "appframe/centre/ac_ModuleCentre.h"

#include "ui/Grid.h"
#include "ui/GridView.h"
#include "ui/Mnemonics.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

namespace {

using kis::Variant;
using kis::test::Answer;
using kis::test::DbSession;

class MDEditFormTest : public kis::test::EditFormFixture
{
protected:
    MDEditFormTest()
    {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        sysdba.Execute(
            QStringLiteral("CREATE TABLE TST_KONTAKTY (ID INTEGER NOT NULL PRIMARY KEY, ID_ZAKAZNIKA "
                           "INTEGER NOT NULL REFERENCES TST_ZAKAZNICI (ID), TELEFON VARCHAR(20) NOT NULL, "
                           "ID_UTVARU INTEGER, ID_POLOZKY_UTVARU INTEGER)"));
        // The new table is committed before rights are granted on it and rows are inserted, since
        // those steps need it to exist.
        sysdba.Commit();
        sysdba.Execute(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON TST_KONTAKTY TO ROLE USERS"));
        sysdba.Execute(
            QStringLiteral("GRANT SELECT, UPDATE ON TST_KONTAKTY TO PROCEDURE P_SYS$RECORDS_LOCK"));
        sysdba.Commit();
        // Customer 2 starts with this one contact and customer 1 with none; the counts in the
        // tests build on that.
        sysdba.Execute(QStringLiteral(
            "INSERT INTO TST_KONTAKTY (ID, ID_ZAKAZNIKA, TELEFON) VALUES (20, 2, '+420 600 100 200')"));
        sysdba.Commit();
    }

    TTstEditZakaznikAdresy* OpenMD(const Variant& records, TacDatabase* database = nullptr,
                                   QObject* owner = nullptr)
    {
        // Written on every call, also with null, so that a window does not inherit the database
        // chosen for an earlier one. It has to be set before OpenClass creates the form.
        TTstEditZakaznikAdresy::NextDatabase = database;
        // The cast gives null if another class was opened. The check below reports this but does
        // not stop the test, so callers assert the result themselves.
        auto* form = qobject_cast<TTstEditZakaznikAdresy*>(
            OpenClass("TTstEditZakaznikAdresy", emOpen, records, owner));
        EXPECT_TRUE(form && !form->CloseForm());
        return form;
    }

    static void FocusOn(QWidget* control)
    {
        control->setFocus();
        // Lets events posted by the focus change run, so that the window has settled on its
        // current detail before the test goes on.
        QCoreApplication::processEvents();
    }

    int StoredContacts(int customer)
    {
        // A session of its own sees committed rows, not what the window still holds in its
        // transaction.
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        return static_cast<int>(
            sysdba
                .Select(QStringLiteral("SELECT ID FROM TST_KONTAKTY WHERE ID_ZAKAZNIKA = :ID"),
                        {{"ID", customer}})
                .size());
    }

    QString Shown() const { return env.shown.texts.join(u'\n'); }

    // The contacts page in front with the focus in its grid.
    static kis::ui::Grid* FocusContacts(TTstEditZakaznikAdresy* form)
    {
        // The page comes first, because a widget on a hidden page cannot take the focus.
        form->pcDetail()->setCurrentWidget(form->tsKontakty());
        FocusOn(form->Form().gridKontakty->View());
        return form->Form().gridKontakty;
    }

    static QLabel* Panel(const TTstEditZakaznikAdresy* form, int index)
    {
        QLabel* panel = form->StatusPanel(index);
        EXPECT_TRUE(panel) << index;
        return panel;
    }

    // Red text is how the window marks a state worth noticing, such as a row being edited or a
    // running search. The comparison is with the exact colour.
    static bool Red(const QLabel* panel) { return panel->palette().color(QPalette::WindowText) == Qt::red; }

    // The menu's items without its separators.
    static QList<QAction*> Items(const QMenu* menu)
    {
        QList<QAction*> items;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                items << action;
        return items;
    }

    // The contact goes to customer 2. It is added before the window is opened, so it belongs to
    // the first reading of the list.
    void AddContact(int id, const char* phone)
    {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        sysdba.Execute(
            QStringLiteral("INSERT INTO TST_KONTAKTY (ID, ID_ZAKAZNIKA, TELEFON) VALUES (:ID, 2, :T)"),
            {{"ID", id}, {"T", QString::fromUtf8(phone)}});
        sysdba.Commit();
    }
};

// A detail row saved as a row is stored at once; one the table refuses stays in the window to be
// corrected. With a change of the master beside it, the window's save stores both or neither.
TEST_F(MDEditFormTest, SavedDetailRowsAreStoredAndWithTheMastersChangeTogether)
{
    TTstEditZakaznikAdresy* form = OpenMD(1);
    ASSERT_TRUE(form);
    // The focus in the address grid makes the addresses the current detail; without it the detail
    // actions would have no target.
    FocusOn(form->Form().gridAdresy);
    ASSERT_TRUE(form->IsDetail());
    ASSERT_EQ(form->CurrentDetail(), form->dpDetail());

    // Three new addresses, each saved as a row; the third breaks a rule of the table.
    for (const char* psc : {"60200", "60300", "XXX"}) {
        ASSERT_TRUE(form->actNewDetailRecord()->isEnabled()) << psc;
        form->actNewDetailRecord()->trigger();
        // A new row can follow only after the previous one was saved, so each pass also proves
        // that the save before it succeeded.
        ASSERT_EQ(form->qDetail()->State(), kis::data::DataSetState::Insert);
        // The foreign key is filled in from the master without the user entering it.
        EXPECT_EQ(form->qDetail()->FieldByName(QStringLiteral("ID_ZAKAZNIKA")).AsInteger(), 1);
        Type(form->Form().edUlice, QStringLiteral("Ulice ") + QLatin1String(psc));
        Type(form->Form().edPsc, QLatin1String(psc));
        form->actSaveDetailRecord()->trigger();
    }
    // The refused third row is still being inserted, so it can be corrected in place.
    EXPECT_EQ(form->qDetail()->State(), kis::data::DataSetState::Insert);
    EXPECT_TRUE(Shown().contains(Message("messages.errors.cannot_post_record"))) << Shown().toStdString();
    EXPECT_FALSE(form->HasUnsavedDetailWork());
    // The two good rows are already in the table, although the window itself has not been saved.
    EXPECT_EQ(StoredAddresses(1), 2);

    // The master changes too; saving the window stops at the third row and stores nothing more.
    form->qMain()->Edit();
    form->qMain()->FieldByName(QStringLiteral("MESTO")).SetValue(QStringLiteral("Praha"));
    // Emptied so that the count below covers the window's save alone.
    env.shown.texts.clear();
    EXPECT_FALSE(form->DataPost());
    EXPECT_EQ(env.shown.texts.size(), 1) << Shown().toStdString();
    EXPECT_EQ(StoredAddresses(1), 2);
    // The refused detail row holds back the master's change as well: the table still has the old
    // town.
    EXPECT_EQ(Stored(1).value(QStringLiteral("MESTO")), Variant("Brno"));

    // Corrected, the row and the master's change are stored at once.
    form->qDetail()->FieldByName(QStringLiteral("PSC")).SetValue(QStringLiteral("60400"));
    // The same call now succeeds and brings both changes together: the third address and the new
    // town.
    EXPECT_TRUE(form->DataPost());
    EXPECT_EQ(StoredAddresses(1), 3);
    EXPECT_EQ(Stored(1).value(QStringLiteral("MESTO")), Variant("Praha"));
    EXPECT_FALSE(form->HasUnsavedDetailWork());
    EXPECT_EQ(form->qDetail()->RecordCount(), 3);
    EXPECT_TRUE(kis::test::SaveArtifact(*form->FormWindow(), QStringLiteral("rps-md-edit-form.png")));
}

// A saved detail row stays: the window has nothing left to cancel or to ask about. A row not yet
// saved is dropped by the detail's cancel.
TEST_F(MDEditFormTest, ASavedDetailRowStaysAndAnUnsavedOneIsDropped)
{
    TTstEditZakaznikAdresy* form = OpenMD(1);
    ASSERT_TRUE(form);
    FocusOn(form->Form().gridAdresy);
    form->actNewDetailRecord()->trigger();
    Type(form->Form().edUlice, QStringLiteral("Trvala 1"));
    form->actSaveDetailRecord()->trigger();
    ASSERT_EQ(form->qDetail()->RecordCount(), 1);
    EXPECT_EQ(StoredAddresses(1), 1);

    form->actNewDetailRecord()->trigger();
    Type(form->Form().edUlice, QStringLiteral("Docasna 2"));
    // The actions are brought up to date at once, without waiting for the window to do it by
    // itself.
    form->UpdateDetailActions();
    // Triggering a disabled action does nothing in Qt, so the question would never appear and the
    // steps below would mislead.
    ASSERT_TRUE(form->actCancelDetailRecord()->isEnabled());
    QStringList asked;
    // The answer is prepared before the trigger, which waits for it; the list collects the
    // questions that were asked.
    Answer("Yes", &asked);
    form->actCancelDetailRecord()->trigger();
    EXPECT_EQ(asked, QStringList{Message("messages.confirmations.cancel_record")});
    EXPECT_EQ(form->qDetail()->RecordCount(), 1);

    // Back in the master (the window in front again) nothing waits to be saved or cancelled.
    QApplication::setActiveWindow(form->window());
    FocusOn(form->Form().edNazev);
    ASSERT_TRUE(form->IsMaster());
    form->UpdateActions();
    EXPECT_FALSE(form->actCancelRecord()->isEnabled());
    EXPECT_FALSE(form->GetDataChanged());
    EXPECT_EQ(StoredAddresses(1), 1);
}

TEST_F(MDEditFormTest, SelectedDetailRowsAreDeletedAllOrNone)
{
    TTstEditZakaznikAdresy* form = OpenMD(2);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->qDetail()->RecordCount(), 2);
    FocusOn(form->Form().gridAdresy);
    // Both rows are selected, so one of them can be removed on its own while the other is refused;
    // exactly that must not happen.
    form->Form().gridAdresy->selectAll();
    ASSERT_TRUE(form->IsDetail());

    // The second address is still used by a delivery: neither goes, and the message says why.
    QStringList asked;
    Answer("Yes", &asked);
    form->actDeleteDetailRecord()->trigger();
    // One question covers the whole selection and names the number of rows.
    EXPECT_EQ(asked, QStringList{Message("messages.confirmations.delete_selected_records234").arg(2)});
    ASSERT_EQ(env.shown.texts.size(), 1);
    EXPECT_TRUE(Shown().contains(Message("messages.errors.cannot_delete_records"))) << Shown().toStdString();
    // The message names the table whose rows still refer to the address.
    EXPECT_TRUE(Shown().contains(QLatin1String("TST_DORUCENI"))) << Shown().toStdString();
    // The address that nothing refers to must have stayed too.
    EXPECT_EQ(StoredAddresses(2), 2);
    EXPECT_EQ(form->qDetail()->RecordCount(), 2);
    EXPECT_FALSE(form->GetDataChanged());

    // Without that use both go in one step, stored at once.
    {
        // The obstacle is removed and committed in another session, so that the window's next
        // attempt can see it gone.
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        sysdba.Execute(QStringLiteral("DELETE FROM TST_DORUCENI"));
        sysdba.Commit();
    }
    // The rows are selected again, so that the second attempt starts from the same selection as
    // the first.
    form->Form().gridAdresy->selectAll();
    Answer("Yes");
    form->actDeleteDetailRecord()->trigger();
    EXPECT_EQ(StoredAddresses(2), 0);
    EXPECT_EQ(form->qDetail()->RecordCount(), 0);
    EXPECT_FALSE(form->GetDataChanged());
}

TEST_F(MDEditFormTest, DetailEditorFromItsPageGetsTheForeignKeyAndRefreshesTheDetail)
{
    TTstEditZakaznikAdresy* form = OpenMD(2);
    ASSERT_TRUE(form);
    form->pcDetail()->setCurrentWidget(form->tsKontakty());
    QCoreApplication::processEvents();
    // Bringing the page to the front is enough to change the current detail; no control in it was
    // given the focus.
    ASSERT_EQ(form->CurrentDetail(), form->dpKontakty());
    ASSERT_EQ(form->qKontakty()->RecordCount(), 1);
    ASSERT_TRUE(form->actNewDetailRecord()->isEnabled());

    form->actNewDetailRecord()->trigger();
    QCoreApplication::processEvents();
    // For this detail the new record opens in an editor window of its own, found inside the area
    // for windows, and not in fields beside the grid.
    const QList<TTstEditKontakt*> editors = main.area->findChildren<TTstEditKontakt*>();
    ASSERT_EQ(editors.size(), 1);
    TTstEditKontakt* editor = editors.front();
    EXPECT_EQ(editor->EditStatus(), esDetail);
    EXPECT_EQ(editor->CallClassName(), QStringLiteral("TTstEditZakaznikAdresy"));
    EXPECT_EQ(editor->qMain()->State(), kis::data::DataSetState::Insert);
    // The opening window hands over its customer, so the contact is bound to number 2 before the
    // user types anything.
    EXPECT_EQ(editor->qMain()->FieldByName(QStringLiteral("ID_ZAKAZNIKA")).AsInteger(), 2);
    EXPECT_EQ(editor->Form().edZakaznik->text(), QStringLiteral("2"));

    Type(editor->Form().edTelefon, QStringLiteral("+420 777 888 999"));
    ASSERT_TRUE(editor->DataPost());
    // Together with the contact stored by the fixture this makes two.
    EXPECT_EQ(StoredContacts(2), 2);
    // The detail editor's message makes the opening editor read its contacts again.
    EXPECT_TRUE(kis::test::WaitFor([&] { return form->qKontakty()->RecordCount() == 2; }));
    EXPECT_TRUE(Shown().isEmpty()) << Shown().toStdString();
    editor->Close();
    QCoreApplication::processEvents();
}

TEST_F(MDEditFormTest, LockedMasterAndDetailsRefuseASecondUserAtOnce)
{
    // The second user needs a connection of his own, because the locks of one connection do not
    // stand in its own way.
    auto second = kis::test::Connect(db, QStringLiteral("dbSecond"));
    TTstEditZakaznikAdresy* first = OpenMD(2);
    TTstEditZakaznikAdresy* other = OpenMD(2, second.get());
    ASSERT_TRUE(first && other);
    ASSERT_EQ(other->traMain()->Database(), second.get());
    // Set on the first window alone and before it starts editing, since the locks are taken when
    // the row goes into the edit state.
    first->dpDetail()->LockMaster = true;
    first->dpDetail()->LockAllDetails = true;

    // Editing the first address in place locks the customer and both its addresses.
    FocusOn(first->Form().gridAdresy);
    Type(first->Form().edUlice, QStringLiteral(" A"));
    ASSERT_EQ(first->qDetail()->State(), kis::data::DataSetState::Edit);
    // The first user gets all the locks without any message.
    ASSERT_TRUE(Shown().isEmpty()) << Shown().toStdString();

    // The second user can change neither the customer nor the other address.
    Type(other->Form().edMesto, QStringLiteral("X"));
    // The typed letter must not start an edit: the data set stays in browsing.
    EXPECT_EQ(other->qMain()->State(), kis::data::DataSetState::Browse);
    FocusOn(other->Form().gridAdresy);
    // Address 11 is not the row the first user is editing. It is refused because all the details
    // are locked, not just the one in work.
    ASSERT_TRUE(other->qDetail()->Locate(QStringLiteral("ID"), 11));
    Type(other->Form().edUlice, QStringLiteral("Y"));
    EXPECT_EQ(other->qDetail()->State(), kis::data::DataSetState::Browse);
    // One message for the customer and one for the address, each given at once instead of waiting
    // for the lock.
    ASSERT_EQ(env.shown.texts.size(), 2) << Shown().toStdString();
    for (const QString& text : env.shown.texts)
        EXPECT_TRUE(text.contains(Message("messages.errors.cannot_modify_record"))) << text.toStdString();

    // Once the first saves, the locks are gone.
    ASSERT_TRUE(first->DataPost());
    // The same attempt as before now starts an edit, and the number of messages stays at two.
    Type(other->Form().edUlice, QStringLiteral("Y"));
    EXPECT_EQ(other->qDetail()->State(), kis::data::DataSetState::Edit);
    EXPECT_EQ(env.shown.texts.size(), 2) << Shown().toStdString();
}

TEST_F(MDEditFormTest, StatusBarTellsOfTheDetailRowsTheirStateSelectionAndSearch)
{
    TTstEditZakaznikAdresy* form = OpenMD(2);
    ASSERT_TRUE(form);
    // Seven panels: the master's two, the detail's four and one left empty.
    ASSERT_TRUE(form->StatusPanel(6));
    // Panels are counted from 0, so 6 is the last one and 7 does not exist.
    EXPECT_FALSE(form->StatusPanel(7));
    EXPECT_TRUE(form->StatusPanel(6)->text().isEmpty());
    FocusOn(form->Form().gridAdresy);
    ASSERT_TRUE(form->IsDetail());
    // Builds the expected text from the position of the row, counted from 1, and the number of
    // rows.
    const auto records = [this](int number, int count) {
        return Message("messages.captions.detail_records_informations").arg(number).arg(count);
    };
    EXPECT_EQ(Panel(form, 2)->text(), records(1, 2));
    EXPECT_EQ(Panel(form, 3)->text(), Message("messages.captions.detail_dataset_state")
                                          .arg(Message("messages.captions.dataset_state_browse")));
    EXPECT_FALSE(Red(Panel(form, 3)));
    // The focused row counts as selected, even before the test selects anything.
    EXPECT_EQ(Panel(form, 4)->text(), Message("messages.captions.detail_selected_count").arg(1));
    EXPECT_EQ(Panel(form, 5)->text(), Message("messages.captions.incsearch"));
    EXPECT_FALSE(Red(Panel(form, 5)));

    form->Form().gridAdresy->selectAll();
    // Lets events posted by the selection change run before the panel is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Panel(form, 4)->text(), Message("messages.captions.detail_selected_count").arg(2));
    // Moving in the data set, and not in the grid, must reach the panel too: address 11 is the
    // second of two.
    ASSERT_TRUE(form->qDetail()->Locate(QStringLiteral("ID"), 11));
    EXPECT_EQ(Panel(form, 2)->text(), records(2, 2));

    // Editing a row shows in red until it is saved.
    Type(form->Form().edUlice, QStringLiteral(" B"));
    ASSERT_EQ(form->qDetail()->State(), kis::data::DataSetState::Edit);
    EXPECT_EQ(Panel(form, 3)->text(), Message("messages.captions.detail_dataset_state")
                                          .arg(Message("messages.captions.dataset_state_editation")));
    EXPECT_TRUE(Red(Panel(form, 3)));
    // Saves the detail row alone; the state panel loses its red without a save of the whole
    // window.
    ASSERT_TRUE(form->DetailDataPost());
    EXPECT_FALSE(Red(Panel(form, 3)));

    // Back in the master the panels still tell of the detail last worked on.
    FocusOn(form->Form().edNazev);
    ASSERT_TRUE(form->IsMaster());
    EXPECT_EQ(Panel(form, 2)->text(), records(2, 2));
}

TEST_F(MDEditFormTest, IncrementalSearchRunsInTheCurrentDetailGridOnly)
{
    // The stored contact begins with "+420 6" and this one with "+420 7", so the two differ first
    // at the sixth character.
    AddContact(21, "+420 777 888 999");
    TTstEditZakaznikAdresy* form = OpenMD(2);
    ASSERT_TRUE(form);
    // Right after opening no detail grid has the focus, so there is nothing to search.
    EXPECT_FALSE(form->actIncSearch()->isEnabled());
    // A detail without a grid has nothing to search in.
    FocusOn(form->Form().gridAdresy);
    EXPECT_FALSE(form->actIncSearch()->isEnabled());

    kis::ui::Grid* grid = FocusContacts(form);
    ASSERT_EQ(form->CurrentDetail(), form->dpKontakty());
    ASSERT_TRUE(form->actIncSearch()->isEnabled());
    form->actIncSearch()->trigger();
    // The window, the grid, the action and the status panel each show the search, and they have to
    // agree.
    EXPECT_TRUE(form->GetDetailIncSearch());
    EXPECT_TRUE(grid->IncrementalSearch());
    EXPECT_TRUE(form->actIncSearch()->isChecked());
    EXPECT_TRUE(Red(Panel(form, 5)));

    QTest::keyClicks(grid->View(), QStringLiteral("+420 7"));
    // Rows are counted from 0. Typing "+420 7" passes over contact 20 and stops at the second row;
    // the data set must follow the grid to contact 21.
    EXPECT_EQ(grid->FocusedSourceRow(), 1);
    EXPECT_EQ(form->qKontakty()->FieldByName(QStringLiteral("ID")).AsInteger(), 21);
    EXPECT_TRUE(kis::test::SaveArtifact(*form->FormWindow(), QStringLiteral("rps-md-edit-form-search.png")));

    // Esc ends it in the grid and in the window alike.
    QTest::keyClick(grid->View(), Qt::Key_Escape);
    EXPECT_FALSE(grid->IncrementalSearch());
    // The key was handled in the grid, so the window must have been told of it and not keep its
    // own idea of the search.
    EXPECT_FALSE(form->GetDetailIncSearch());
    EXPECT_FALSE(form->actIncSearch()->isChecked());
    EXPECT_FALSE(Red(Panel(form, 5)));

    // Leaving the grid for the master ends it too.
    form->actIncSearch()->trigger();
    ASSERT_TRUE(grid->IncrementalSearch());
    // Moving the focus to a field of the master is all that is done here; the search is not
    // switched off by hand.
    FocusOn(form->Form().edNazev);
    EXPECT_FALSE(grid->IncrementalSearch());
    EXPECT_FALSE(form->GetDetailIncSearch());
    EXPECT_FALSE(form->actIncSearch()->isEnabled());
}

TEST_F(MDEditFormTest, DetailGridAndPageHaveTheirContextMenus)
{
    TTstEditZakaznikAdresy* form = OpenMD(2);
    ASSERT_TRUE(form);
    // Menus are compared as ordered lists, so a change in the order of their items has to be made
    // here as well.
    const QList<QAction*> detailItems{
        form->actNewDetailRecord(),  form->actDuplicateDetailRecord(), form->actOpenDetailRecord(),
        form->actEditDetailRecord(), form->actSaveDetailRecord(),      form->actSaveAndNewDetailRecord(),
        form->actRefreshDetail(),    form->actCancelDetailRecord(),    form->actDeleteDetailRecord()};
    const QList<QAction*> navigation{form->actFirstRecord(), form->actPreviousRecord(), form->actNextRecord(),
                                     form->actLastRecord()};

    // A right click in the contacts grid: the detail items, the search and the navigation.
    kis::ui::Grid* grid = FocusContacts(form);
    QWidget* viewport = grid->View()->viewport();
    // The event carries the same point twice, in the viewport's coordinates and on the screen, as
    // a real click would.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10), viewport->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(viewport, &click);
    QMenu* gridMenu = form->DetailGridPopupMenu();
    ASSERT_TRUE(gridMenu);
    // The menu is still open after the event was handled, so showing it must not block until the
    // user chooses.
    EXPECT_TRUE(gridMenu->isVisible());
    EXPECT_EQ(Items(gridMenu), detailItems + QList<QAction*>{form->actIncSearch()} + navigation);
    EXPECT_TRUE(form->actNewDetailRecord()->isEnabled());
    EXPECT_TRUE(form->actIncSearch()->isEnabled());
    gridMenu->close();

    // A right click on an empty place of the addresses page: the same without the search.
    FocusOn(form->Form().gridAdresy);
    QWidget* page = form->tsDetail();
    // Two pixels inside the lower right corner, where the page has no control.
    const QPoint empty(page->width() - 2, page->height() - 2);
    // The signal is emitted directly in place of a click; the position is in the page's own
    // coordinates.
    emit page->customContextMenuRequested(empty);
    QMenu* pageMenu = form->DetailPagePopupMenu();
    ASSERT_TRUE(pageMenu);
    EXPECT_TRUE(pageMenu->isVisible());
    EXPECT_EQ(Items(pageMenu), detailItems + navigation);
    pageMenu->close();

    // Over a control of the page it stays closed.
    const QPoint onStreet = form->Form().edUlice->mapTo(page, QPoint(2, 2));
    emit page->customContextMenuRequested(onStreet);
    EXPECT_FALSE(pageMenu->isVisible());
}

TEST_F(MDEditFormTest, ItemsPageStandsBesideTheRelationsHeader)
{
    TTstEditZakaznikAdresy* form = OpenMD(2);
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->RelationsPage());
    // Found by its object name, since the test reaches the tabs through the relations page.
    auto* tabs = form->RelationsPage()->findChild<QTabWidget*>(QStringLiteral("pcRelations"));
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->widget(1), form->ItemsPage());
    // The caption is compared without its keyboard mnemonic, which the tab may carry in addition
    // to the text.
    EXPECT_EQ(kis::ui::PlainCaption(tabs->tabText(1)), Message("messages.captions.items"));
    // Asks whether the bar is shown within its tab widget, whatever the visibility of the window
    // around it.
    EXPECT_TRUE(tabs->tabBar()->isVisibleTo(tabs));
    EXPECT_NE(tabs->focusPolicy(), Qt::NoFocus);
    QTreeWidget* items = form->ItemsList();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->columnCount(), 2);
    EXPECT_EQ(items->headerItem()->text(0), Message("messages.captions.column_type"));
    EXPECT_EQ(items->headerItem()->text(1), Message("messages.captions.column_name"));
    EXPECT_EQ(items->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(MDEditFormTest, UnitColumnsOfDetailGridsFollowTheModulesSetting)
{
    struct Case
    {
        TModuleUnitsSettings Setting;
        // What is expected of the two columns. Items never appear without units: the settings give
        // neither, units alone, or both.
        bool UnitsShown, ItemsShown;
    };
    // Turned off so that the setting is tried in a module under the centre and not in one run on
    // its own.
    env.centre->SetTestModul(false);
    for (const Case& test :
         {Case{musNone, false, false}, Case{musUnits, true, false}, Case{musUnitsWithItems, true, true}}) {
        // A new module for each case, so no setting is carried over. The window gets it as its
        // owner, and the setting is made before the window is opened.
        TacModuleCentre module(*env.centre, QStringLiteral("zkouska"));
        module.SetUnitsSettings(test.Setting);
        TTstEditZakaznikAdresy* form = OpenMD(2, nullptr, &module);
        ASSERT_TRUE(form) << test.Setting;
        const kis::ui::Grid* grid = form->Form().gridKontakty;
        // Columns are found by the name of their field, so their order in the grid does not
        // matter.
        const kis::ui::GridColumn units = grid->Column(grid->ColumnOfField(QStringLiteral("ID_UTVARU")));
        const kis::ui::GridColumn items =
            grid->Column(grid->ColumnOfField(QStringLiteral("ID_POLOZKY_UTVARU")));
        EXPECT_EQ(units.Visible, test.UnitsShown) << test.Setting;
        // A hidden column must not be offered to the user for showing either, so both properties
        // follow the setting.
        EXPECT_EQ(units.Customizable, test.UnitsShown) << test.Setting;
        EXPECT_EQ(items.Visible, test.ItemsShown) << test.Setting;
        EXPECT_EQ(items.Customizable, test.ItemsShown) << test.Setting;
        // An ordinary column serves as a control: it must stay visible under each of the settings.
        EXPECT_TRUE(grid->Column(grid->ColumnOfField(QStringLiteral("TELEFON"))).Visible) << test.Setting;
    }
}

} // namespace
