// The balance window on the demo company as an ordinary user works in it: NOVAK of the role USERS,
// choosing the filter in the tree and its pages with keys.
#include "../globalni/GloWindowsFixture.h"
#include "Artifacts.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"

#include "bilance/forms/bil_grid_Bilance.h"
#include "bilance/forms/bil_u_filterpanel.h"
#include "machinelog/forms/vst_grid_Bilance.h"
#include "vehiclelog/forms/vvo_grid_Bilance.h"

#include "repository/editors/rps_EditForm.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_MessageForm.h"

#include "ui/FilterProxy.h"
#include "ui/Grid.h"
#include "ui/GridView.h"
#include "ui/LookupCombo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPageLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using kis::Variant;
using kis::test::SaveArtifact;
using kis::test::WaitFor;

class BilWindowTest : public kis::test::GloWindowsFixture
{
protected:
    // The agendas' balance lists open by class name; the test knows them to find them.
    const QMetaObject* agendaLists[2] = {&TVvoGridBilance::staticMetaObject,
                                         &TVstGridBilance::staticMetaObject};

    QStringList Modules() const override
    {
        return {QStringLiteral("globalni"), QStringLiteral("workreports"), QStringLiteral("vehiclelog"),
                QStringLiteral("machinelog"), QStringLiteral("bilance")};
    }

    void SetUp() override
    {
        main = std::make_unique<QMainWindow>();
        main->setObjectName(QStringLiteral("TfrmMain"));
        main->setCentralWidget(new QMdiArea);
        main->resize(1366, 768);
        main->show();
        GloWindowsFixture::SetUp();
    }

    // The administration lets Novák read the whole firm's balance and every worker's records behind
    // it (bit 32 of the balance and of the work reports).
    void PrepareDemo() override
    {
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
                               "SELECT ID_REFERENCE, 'NOVAK', -1 FROM SYS$RESOURCES WHERE NAME_KEY IN "
                               "('MODULES.BILANCE', 'MODULES.WORKREPORTS')"));
    }

    void TearDown() override
    {
        GloWindowsFixture::TearDown();
        main.reset();
    }

    TBilGridBilance* OpenBalance()
    {
        TrpsClassCreator creator;
        EXPECT_TRUE(creator.SetClassName(QStringLiteral("TBilGridBilance"), true));
        auto* window = qobject_cast<TBilGridBilance*>(creator.CreateClass());
        forms << window;
        if (window && !window->CloseForm()) {
            window->ShowForm();
            if (window->MDISubWindow())
                window->MDISubWindow()->showMaximized();
            QCoreApplication::processEvents();
            Activate(window);
        }
        return window;
    }

    static void Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }

    // The filter tree's item of the caption becomes the current one and is switched on with Space.
    static void EnableByKeys(TBilGridBilance& window, const QString& caption)
    {
        QTreeWidget* tree = window.FilterPanel()->Tree();
        tree->setFocus();
        const QList<QTreeWidgetItem*> found = tree->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        while (tree->currentItem() != found.first())
            Key(tree, Qt::Key_Down);
        Key(tree, Qt::Key_Space);
        ASSERT_EQ(found.first()->checkState(0), Qt::Checked) << caption.toStdString();
    }

    // The period item switched on and its from-date typed on its page.
    static void TypePeriodFrom(TBilGridBilance& window, const QDate& date)
    {
        EnableByKeys(window, QStringLiteral("Období"));
        Key(window.FilterPanel()->Tree(), Qt::Key_Return);
        QDateEdit* from = window.FilterPanel()->DateFrom();
        ASSERT_TRUE(from->hasFocus());
        from->selectAll();
        QTest::keyClicks(from, date.toString(QStringLiteral("d.M.yyyy")));
        Key(from, Qt::Key_Tab);
        ASSERT_EQ(from->date(), date);
    }

    // The open popup's action is reached with the arrow keys and chosen with Enter.
    static void ChooseByKeys(QMenu* menu, QAction* action)
    {
        ASSERT_TRUE(menu->isVisible());
        for (int i = 0; i < menu->actions().size() && menu->activeAction() != action; ++i)
            Key(menu, Qt::Key_Down);
        ASSERT_EQ(menu->activeAction(), action) << action->objectName().toStdString();
        Key(menu, Qt::Key_Return);
        EXPECT_FALSE(menu->isVisible());
    }

    // The window as the user sees it with the popup open over it.
    static QImage WithPopup(QWidget& window, QMenu& menu)
    {
        QImage image = window.grab().toImage();
        QPainter painter(&image);
        painter.drawPixmap(menu.pos() - window.mapToGlobal(QPoint()), menu.grab());
        return image;
    }

    std::unique_ptr<QMainWindow> main;
};

// The balance since the start of last month: the period typed on its page, F3 loads it; the footer's cost and
// revenue are the sums of the rows the agendas feed for those days; moving fast over rows shows the facts of
// the row focused last only.
TEST_F(BilWindowTest, AMonthsBalanceSumsWhatTheAgendasFedAndShowsTheFocusedRowsFacts)
{
    TBilGridBilance* window = OpenBalance();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->CloseForm());
    EXPECT_EQ(window->FilterPanel()->FiltersItemsCount(), 6);

    const QDate first = QDate::currentDate().addMonths(-1).addDays(1 - QDate::currentDate().day());
    const QDate last = QDate::currentDate();
    // The period runs to today unless the user says otherwise.
    TypePeriodFrom(*window, first);
    ASSERT_EQ(window->FilterPanel()->DateTo()->date(), last);
    EXPECT_EQ(
        window->FilterPanel()->Memo()->toPlainText(),
        QStringLiteral("Období=  Od:%1  Do:%2").arg(first.toString("d.M.yyyy"), last.toString("d.M.yyyy")));
    Key(window->FilterPanel()->DateTo(), Qt::Key_F3);
    ASSERT_TRUE(window->acApplyFilter()->isChecked());

    const QString rows = QStringLiteral("FROM P_BIL_BILANCE_READ(DATE '%1', DATE '%2')")
                             .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate));
    const int expectedRows = DemoValue("SELECT COUNT(*) " + rows).AsInt();
    ASSERT_GT(expectedRows, 10);
    EXPECT_EQ(window->RecordsCount(), expectedRows);
    kis::ui::Grid* grid = window->Grid();
    // One group of the side every agenda books on: its row sums the cost and the revenue.
    const double cost = DemoValue("SELECT SUM(ABS(CELKOVA_CASTKA)) " + rows + " WHERE TYP = 0").AsDouble();
    const double revenue = DemoValue("SELECT SUM(ABS(CELKOVA_CASTKA)) " + rows + " WHERE TYP = 1").AsDouble();
    EXPECT_GT(cost, 0);
    EXPECT_GT(revenue, 0);
    const auto plain = [](double sum) { return QString::number(sum, 'g', 15).replace(u'.', u','); };
    const QString sums = QStringLiteral("Strana: A (Náklad = %1 %4, Výnos = %2 %4, Bilance = %3 %4)");
    grid->SetGrouping({{grid->ColumnOfField(QStringLiteral("STRANA")), Qt::AscendingOrder}});
    EXPECT_EQ(grid->GroupModel()->index(0, 0).data().toString(),
              sums.arg(plain(cost), plain(revenue), plain(revenue - cost), QStringLiteral("Kč")));
    grid->SetGrouping({});
    // The sums name the currency of the user's numbers.
    const QLocale czech;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    grid->SetGrouping({{grid->ColumnOfField(QStringLiteral("STRANA")), Qt::AscendingOrder}});
    EXPECT_EQ(grid->GroupModel()->index(0, 0).data().toString(),
              sums.arg(plain(cost), plain(revenue), plain(revenue - cost), QStringLiteral("€")));
    QLocale::setDefault(czech);
    grid->SetGrouping({});
    EXPECT_EQ(grid->Column(grid->ColumnOfField(QStringLiteral("TYP"))).Caption, QStringLiteral("Typ"));
    EXPECT_EQ(grid->Column(grid->ColumnOfField(QStringLiteral("TYP"))).Width, 50);
    EXPECT_FALSE(grid->ColumnVisible(grid->ColumnOfField(QStringLiteral("ID_REFERENCE"))));
    EXPECT_EQ(grid->Column(grid->ColumnOfField(QStringLiteral("ID_AGENDY"))).Caption,
              QStringLiteral("Agenda"));

    // Ten rows down in a row: the panel ends with the facts of the last one, which has a unit.
    window->Panels()->setCurrentIndex(1);
    grid->View()->setFocus();
    int target = -1;
    for (int row = 0; row < window->RecordsCount() && target < 0; ++row) {
        grid->SetFocusedSourceRow(row);
        if (row >= 10 && window->CurrentIDReference() > 0 &&
            DemoValue(QStringLiteral("SELECT ID_UTVARU %1 WHERE ID_REFERENCE = %2")
                          .arg(rows)
                          .arg(window->CurrentIDReference()))
                    .AsInt() > 0)
            target = row;
    }
    ASSERT_GE(target, 10);
    const int reference = window->CurrentIDReference();
    const QString unit =
        DemoValue(QStringLiteral("SELECT KOD_UTVARU FROM P_BIL_BILANCE_INFORMATIONS_READ(%1)").arg(reference))
            .AsString();
    const int sameUnit =
        DemoValue(QStringLiteral("SELECT U_BILANCED_RECORD_COUNT FROM P_BIL_BILANCE_INFORMATIONS_READ(%1)")
                      .arg(reference))
            .AsInt();
    QLabel* count = window->InfoLabel("dxLayoutControl1Item7");
    ASSERT_TRUE(
        WaitFor([&] { return count->text() != QStringLiteral("Počet dokladů se stejným útvarem:"); }, 60000));
    EXPECT_EQ(count->text(), QStringLiteral("Počet dokladů se stejným útvarem: %1").arg(sameUnit));
    EXPECT_EQ(window->InfoGroup("Group1")->title(), QStringLiteral("Bilance za útvar \"%1\"").arg(unit));
    EXPECT_EQ(window->InfoLabel("dxLayoutControl1Item4")->text(), QStringLiteral("Seskupeno: Ne"));
    // The sums as currency text: thousands apart, two decimals after a comma.
    const auto money = [](double value) { return QLocale(QLocale::Czech).toString(value, 'f', 2); };
    const QString facts = QStringLiteral("P_BIL_BILANCE_INFORMATIONS_READ(%1)").arg(reference);
    for (const auto& [label, text, column] : {std::tuple{"dxLayoutControl1Item9", "Náklad  : ", "U_NAKLAD"},
                                              std::tuple{"dxLayoutControl1Item10", "Výnos   : ", "U_VYNOS"},
                                              std::tuple{"dxLayoutControl1Item8", "Bilance : ", "U_BILANCE"}})
        EXPECT_EQ(window->InfoLabel(label)->text(),
                  QString::fromUtf8(text) +
                      money(DemoValue(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(column), facts))
                                .AsDouble()));
    EXPECT_TRUE(SaveArtifact(*window->FormWindow(), QStringLiteral("TBilGridBilance-info.png")));

    // Ctrl+B on a trip's row opens the vehicles' balance list with exactly that trip.
    int trip = -1;
    for (int row = 0; row < window->RecordsCount() && trip < 0; ++row) {
        grid->SetFocusedSourceRow(row);
        if (window->CurrentIDAgendy() == 2)
            trip = row;
    }
    ASSERT_GE(trip, 0);
    const int tripId =
        DemoValue(QStringLiteral("SELECT ID_RECORD FROM SYS$REFERENCES WHERE ID_REFERENCE = %1")
                      .arg(window->CurrentIDReference()))
            .AsInt();
    grid->View()->setFocus();
    // The captions as the menus show them, without their Alt letters.
    const auto caption = [](const QAction* action) {
        return action ? QString(action->text()).remove(u'&') : QString();
    };
    EXPECT_EQ(caption(window->actOpenBilModuleData()), QStringLiteral("Otevřít data v bilanci modulu"));
    EXPECT_EQ(caption(window->findChild<QAction*>(QStringLiteral("actExportToTXT"))),
              QStringLiteral("Export do Txt..."));
    ASSERT_TRUE(window->actOpenBilModuleData()->isEnabled());
    Key(grid->View(), Qt::Key_B, Qt::ControlModifier);
    TVvoGridBilance* vehicles = nullptr;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* list = qobject_cast<TVvoGridBilance*>(widget))
            vehicles = list;
    ASSERT_NE(vehicles, nullptr);
    forms << vehicles;
    EXPECT_EQ(ShownTexts(*vehicles, QStringLiteral("ID")), QStringList{QString::number(tripId)});
    EXPECT_EQ(caption(vehicles->findChild<QAction*>(QStringLiteral("actExportToTXT"))),
              QStringLiteral("Export do Txt..."));
    Activate(window);

    // Unchecking the filter empties the grid and clears the panel.
    Key(grid->View(), Qt::Key_F3);
    EXPECT_EQ(window->RecordsCount(), 0);
    EXPECT_EQ(count->text(), QStringLiteral("Počet dokladů se stejným útvarem:"));
}

// Ctrl+O ("Otevřít v seznamu") on a row of each agenda opens the agenda's own list with exactly the record
// behind the row, not the whole agenda.
TEST_F(BilWindowTest, ARowOfEveryAgendaOpensItsListWithExactlyItsRecord)
{
    TBilGridBilance* window = OpenBalance();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->CloseForm());
    TypePeriodFrom(*window, QDate::currentDate().addMonths(-1).addDays(1 - QDate::currentDate().day()));
    Key(window->FilterPanel()->DateTo(), Qt::Key_F3);
    kis::ui::Grid* grid = window->Grid();
    const struct
    {
        int Agenda;
        const char* List;
    } agendas[] = {{1, "TVprGridWorkreports"},
                   {2, "TVvoGridKnihyJizd"},
                   {3, "TVvoGridVydaje"},
                   {4, "TVstGridMachinelog"}};
    for (const auto& agenda : agendas) {
        SCOPED_TRACE(agenda.List);
        int row = 0;
        for (grid->SetFocusedSourceRow(row);
             row < window->RecordsCount() && window->CurrentIDAgendy() != agenda.Agenda;
             grid->SetFocusedSourceRow(++row)) {
        }
        ASSERT_LT(row, window->RecordsCount());
        const QString record =
            DemoValue(QStringLiteral("SELECT ID_RECORD FROM SYS$REFERENCES WHERE ID_REFERENCE = %1")
                          .arg(window->CurrentIDReference()))
                .AsString();
        // The agenda holds more records than the row's one.
        ASSERT_GT(DemoValue(QStringLiteral("SELECT COUNT(*) FROM BIL_AGENDY A JOIN SYS$REFERENCES R "
                                           "ON R.TABLE_NAME = A.TABLE_NAME WHERE A.ID = %1")
                                .arg(agenda.Agenda))
                      .AsInt(),
                  1);
        Activate(window);
        grid->View()->setFocus();
        ASSERT_TRUE(window->actOpenViewData()->isEnabled());
        Key(grid->View(), Qt::Key_O, Qt::ControlModifier);
        TrpsGridForm* list = nullptr;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* form = qobject_cast<TrpsGridForm*>(widget);
                form && form->inherits(agenda.List) && !forms.contains(form))
                list = form;
        ASSERT_NE(list, nullptr);
        forms << list;
        EXPECT_EQ(ShownTexts(*list, QStringLiteral("ID")), QStringList{record});
        EXPECT_TRUE(SaveArtifact(*list->FormWindow(),
                                 QStringLiteral("TBilGridBilance-open-%1.png").arg(agenda.Agenda)));
    }

    // Enter on a demo business trip's row opens the trip, booked to its vehicle's unit.
    int trip = 0;
    for (grid->SetFocusedSourceRow(trip); trip < window->RecordsCount() && window->CurrentIDAgendy() != 2;
         grid->SetFocusedSourceRow(++trip)) {
    }
    ASSERT_LT(trip, window->RecordsCount());
    const Variant unit =
        DemoValue(QStringLiteral("SELECT C.ID_UTVARU FROM VVO_CESTY C JOIN SYS$REFERENCES R ON "
                                 "R.ID_RECORD = C.ID AND R.TABLE_NAME = 'VVO_CESTY' "
                                 "WHERE R.ID_REFERENCE = %1")
                      .arg(window->CurrentIDReference()));
    ASSERT_FALSE(unit.IsEmptyOrNull());
    Activate(window);
    grid->View()->setFocus();
    Key(grid->View(), Qt::Key_Return);
    TrpsEditForm* editor = nullptr;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* form = qobject_cast<TrpsEditForm*>(widget); form && form->inherits("TVvoEditJizdy"))
            editor = form;
    ASSERT_NE(editor, nullptr);
    forms << editor;
    auto* unitCombo = editor->findChild<kis::ui::LookupCombo*>(QStringLiteral("edID_UTVARU"));
    ASSERT_NE(unitCombo, nullptr);
    EXPECT_EQ(unitCombo->EditValue().toInt(), unit.AsInt());
    EXPECT_FALSE(unitCombo->DisplayText().isEmpty());
    EXPECT_TRUE(SaveArtifact(*editor->FormWindow(), QStringLiteral("TBilGridBilance-open-trip.png")));
}

// The tree's popup, opened by the context-menu key or Shift+F10, switches the focused filter item off and on
// again, and the data follow at once; the grid and the pages have their own popups.
TEST_F(BilWindowTest, ThePopupsSwitchTheFocusedFilterItemAndTheDataFollow)
{
    TBilGridBilance* window = OpenBalance();
    ASSERT_NE(window, nullptr);
    const QDate today = QDate::currentDate();
    const QDate first = today.addDays(1 - today.day());
    TypePeriodFrom(*window, first);
    Key(window->FilterPanel()->DateTo(), Qt::Key_F3);
    ASSERT_TRUE(window->acApplyFilter()->isChecked());
    const int monthly = window->RecordsCount();
    EXPECT_EQ(monthly,
              DemoValue(QStringLiteral("SELECT COUNT(*) FROM P_BIL_BILANCE_READ(DATE '%1', DATE '%2')")
                            .arg(first.toString(Qt::ISODate), today.toString(Qt::ISODate)))
                  .AsInt());
    const int all = DemoValue("SELECT COUNT(*) FROM P_BIL_BILANCE_READ(NULL, NULL)").AsInt();
    ASSERT_GT(all, monthly);

    QTreeWidget* tree = window->FilterPanel()->Tree();
    tree->setFocus();
    ASSERT_EQ(tree->currentItem()->text(0), QStringLiteral("Období"));
    QMenu* treeMenu = window->TreePopupMenu();
    ASSERT_NE(treeMenu, nullptr);
    Key(tree, Qt::Key_Menu);
    ASSERT_TRUE(treeMenu->isVisible());
    EXPECT_TRUE(window->acUnSelectFilter()->isEnabled());
    EXPECT_FALSE(window->acSelectFilter()->isEnabled());
    EXPECT_TRUE(SaveArtifact(WithPopup(*window->FormWindow(), *treeMenu),
                             QStringLiteral("TBilGridBilance-treepopup.png")));
    ChooseByKeys(treeMenu, window->acUnSelectFilter());
    EXPECT_EQ(tree->currentItem()->checkState(0), Qt::Unchecked);
    EXPECT_EQ(window->Filter(), QString());
    EXPECT_EQ(window->FilterPanel()->Memo()->toPlainText(), QString());
    EXPECT_EQ(window->RecordsCount(), all);

    // Grouped by agenda, a selected group row counts its rows once, whether they are selected too or
    // not; the trips' group comes first.
    kis::ui::Grid* grid = window->Grid();
    grid->SetGrouping(std::vector<kis::ui::SortColumn>{
        kis::ui::SortColumn{grid->ColumnOfField(QStringLiteral("ID_AGENDY"))}});
    grid->ExpandAll();
    QAbstractItemView* rows = grid->View();
    rows->setFocus();
    Key(rows, Qt::Key_Home);
    const auto* selected = window->findChild<QLabel*>(QStringLiteral("StatusPanel3"));
    const int trips =
        DemoValue("SELECT COUNT(*) FROM P_BIL_BILANCE_READ(NULL, NULL) WHERE ID_AGENDY = 2").AsInt();
    ASSERT_GT(trips, 1);
    EXPECT_EQ(selected->text(), QStringLiteral("Označeno: %1").arg(trips));
    Key(rows, Qt::Key_Down, Qt::ShiftModifier);
    Key(rows, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selected->text(), QStringLiteral("Označeno: %1").arg(trips));
    grid->SetGrouping({});
    tree->setFocus();

    Key(tree, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(treeMenu->isVisible());
    EXPECT_TRUE(window->acSelectFilter()->isEnabled());
    EXPECT_FALSE(window->acUnSelectFilter()->isEnabled());
    ChooseByKeys(treeMenu, window->acSelectFilter());
    EXPECT_EQ(tree->currentItem()->checkState(0), Qt::Checked);
    EXPECT_EQ(window->RecordsCount(), monthly);

    // Away from the tree neither switch acts; the grid's popup offers the data's actions.
    rows->setFocus();
    EXPECT_FALSE(window->acSelectFilter()->isEnabled());
    EXPECT_FALSE(window->acUnSelectFilter()->isEnabled());
    Key(rows, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* gridMenu = window->GridPopupMenu();
    ASSERT_TRUE(gridMenu->isVisible());
    EXPECT_TRUE(gridMenu->actions().contains(window->acApplyFilter()));
    EXPECT_TRUE(gridMenu->actions().contains(window->actRefresh()));
    EXPECT_NE(gridMenu->findChild<QMenu*>(QStringLiteral("siPopupCopy")), nullptr);
    EXPECT_TRUE(SaveArtifact(WithPopup(*window->FormWindow(), *gridMenu),
                             QStringLiteral("TBilGridBilance-gridpopup.png")));
    Key(gridMenu, Qt::Key_Escape);
    EXPECT_FALSE(gridMenu->isVisible());

    // The pages' popup: unchecking the filter from it empties the grid.
    Key(window->FilterPanel()->Pages()->currentWidget(), Qt::Key_Menu);
    QMenu* pageMenu = window->PageControlPopupMenu();
    ASSERT_TRUE(pageMenu->isVisible());
    EXPECT_EQ(pageMenu->actions().size(), 4);
    ChooseByKeys(pageMenu, window->acApplyFilter());
    EXPECT_FALSE(window->acApplyFilter()->isChecked());
    EXPECT_EQ(window->RecordsCount(), 0);
}

// Space in the filter tree switches the item alone: the memo keeps its text and the data are not
// read again, even with the filter applied; a click on the item's box switches it and reloads.
TEST_F(BilWindowTest, SpaceSwitchesAFilterItemWithoutReloadingTheData)
{
    TBilGridBilance* window = OpenBalance();
    ASSERT_NE(window, nullptr);
    const QDate today = QDate::currentDate();
    TypePeriodFrom(*window, today.addDays(1 - today.day()));
    Key(window->FilterPanel()->DateTo(), Qt::Key_F3);
    ASSERT_TRUE(window->acApplyFilter()->isChecked());
    const int monthly = window->RecordsCount();
    const int all = DemoValue("SELECT COUNT(*) FROM P_BIL_BILANCE_READ(NULL, NULL)").AsInt();
    ASSERT_GT(all, monthly);
    const QString memo = window->FilterPanel()->Memo()->toPlainText();
    ASSERT_FALSE(memo.isEmpty());
    int opened = 0;
    window->Query()->AfterOpen = [&opened, before = window->Query()->AfterOpen](kis::data::DataSet& rows) {
        ++opened;
        if (before)
            before(rows);
    };

    QTreeWidget* tree = window->FilterPanel()->Tree();
    tree->setFocus();
    QTreeWidgetItem* period = tree->currentItem();
    ASSERT_EQ(period->text(0), QStringLiteral("Období"));
    Key(tree, Qt::Key_Space);
    EXPECT_EQ(period->checkState(0), Qt::Unchecked);
    EXPECT_EQ(window->FilterPanel()->Memo()->toPlainText(), memo);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(window->RecordsCount(), monthly);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text(),
              QStringLiteral("Filtrační podmínky: 0"));

    // The item's box clicked: switched on again and the data read at once.
    QRect box = tree->visualItemRect(period);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(box.left() + 10, box.center().y()));
    QCoreApplication::processEvents();
    EXPECT_EQ(period->checkState(0), Qt::Checked);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(window->RecordsCount(), monthly);
}

// The period's dates typed after a click into the middle of each field, wherever the click put the
// cursor, are the filter's dates, as they are when typed after Tab.
TEST_F(BilWindowTest, ThePeriodsDatesTypedAfterAClickAreTheFiltersDates)
{
    TBilGridBilance* window = OpenBalance();
    ASSERT_NE(window, nullptr);
    EnableByKeys(*window, QStringLiteral("Období"));
    Key(window->FilterPanel()->Tree(), Qt::Key_Return);
    const struct
    {
        QDateEdit* Field;
        QDate Typed;
    } dates[] = {{window->FilterPanel()->DateFrom(), QDate(2025, 3, 4)},
                 {window->FilterPanel()->DateTo(), QDate(2025, 11, 28)}};
    for (const auto& d : dates) {
        const QPoint middle = d.Field->rect().center();
        QWidget* target = d.Field->childAt(middle) ? d.Field->childAt(middle) : d.Field;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(d.Field, middle));
        QTest::keyClicks(QApplication::focusWidget(), d.Typed.toString(QStringLiteral("d.M.yyyy")));
        Key(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(d.Field->date(), d.Typed) << d.Field->objectName().toStdString();
    }
    const QString memo = window->FilterPanel()->Memo()->toPlainText();
    EXPECT_TRUE(memo.contains(QStringLiteral("4.3.2025")) && memo.contains(QStringLiteral("28.11.2025")))
        << memo.toStdString();
}

// The window's panels, the panel in front and the printer's page come back for the user when the
// window opens again.
TEST_F(BilWindowTest, DockingLayoutAndPrinterSettingsComeBackForTheUser)
{
    TBilGridBilance* window = OpenBalance();
    ASSERT_NE(window, nullptr);
    QTabWidget* panels = window->Panels();
    QTest::mouseClick(panels->tabBar(), Qt::LeftButton, {}, panels->tabBar()->tabRect(1).center());
    ASSERT_EQ(panels->currentIndex(), 1);
    QSplitter* splitter = window->DockSplitter();
    const int total = splitter->sizes().at(0) + splitter->sizes().at(1);
    splitter->setSizes({total - 600, 600});
    const QList<int> sizes = splitter->sizes();
    ASSERT_NE(sizes.at(1), 490);
    QPageLayout page = window->Grid()->PageLayout();
    page.setOrientation(QPageLayout::Landscape);
    window->Grid()->SetPageLayout(page);

    window->FormWindow()->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TBilGridBilance* again = OpenBalance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Panels()->currentIndex(), 1);
    EXPECT_EQ(again->DockSplitter()->sizes(), sizes);
    EXPECT_EQ(again->Grid()->PageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(SaveArtifact(*again->FormWindow(), QStringLiteral("TBilGridBilance-restored.png")));
}

// A named filter kept in the user's settings comes back when the window opens again; a filter
// exported to a file comes back from it.
TEST_F(BilWindowTest, SavedFiltersComeBackFromTheSettingsAndFromAFile)
{
    TBilGridBilance* window = OpenBalance();
    ASSERT_NE(window, nullptr);
    EnableByKeys(*window, QStringLiteral("Agenda"));
    Key(window->FilterPanel()->Tree(), Qt::Key_Return);
    QListWidget* agendas = window->FilterPanel()->AgendaList();
    ASSERT_TRUE(agendas->hasFocus());
    ASSERT_GE(agendas->count(), 3);
    Key(agendas, Qt::Key_Down);
    Key(agendas, Qt::Key_Space);
    const QString checked = agendas->item(1)->text();
    EXPECT_EQ(window->Filter(), QStringLiteral("Agenda=2\r\n"));
    window->SaveFilter(QStringLiteral("Jízdy"));
    window->ReloadFilters();

    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("Jízdy.flt"));
    window->SaveFilterToFile(file);
    window->FilterPanel()->SetAllEnabled(false);
    EXPECT_EQ(window->Filter(), QString());
    window->LoadFilterFromFile(file);
    EXPECT_EQ(window->Filter(), QStringLiteral("Agenda=2\r\n"));
    EXPECT_TRUE(SaveArtifact(*window->FormWindow(), QStringLiteral("TBilGridBilance-filter.png")));

    // A file with a bad value: the items before it are kept, and the refusal is a warning in words.
    const QString bad = QDir(folder.path()).filePath(QStringLiteral("Stroje.flt"));
    QFile badFile(bad);
    ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
    badFile.write("[Stroje]\r\nAgenda=2\r\nStroj=x\r\n");
    badFile.close();
    window->FilterPanel()->SetAllEnabled(false);
    QString warning;
    QString caption;
    kis::test::WhenModal([&](QWidget* box) {
        auto* message = qobject_cast<TacMessageForm*>(box);
        ASSERT_NE(message, nullptr);
        warning = message->MessageLabel()->text();
        caption = message->windowTitle();
        static_cast<QDialog*>(message)->reject();
    });
    window->LoadFilterFromFile(bad);
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
    EXPECT_EQ(warning, QStringLiteral("Soubor filtru „%1“, řádek 3: „x“ není celé číslo.").arg(bad));
    EXPECT_EQ(caption, QStringLiteral("Varování"));
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
    EXPECT_EQ(window->Filter(), QStringLiteral("Agenda=2\r\n"));

    window->FormWindow()->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TBilGridBilance* again = OpenBalance();
    ASSERT_NE(again, nullptr);
    // The last filter used comes back by itself; the named one by the combo.
    EXPECT_EQ(again->Filter(), QStringLiteral("Agenda=2\r\n"));
    again->FilterPanel()->SetAllEnabled(false);
    QComboBox* combo = again->FilterCombo();
    ASSERT_EQ(combo->findText(QStringLiteral("Jízdy")), 1);
    combo->setFocus();
    Key(combo, Qt::Key_Down);
    EXPECT_EQ(again->FilterName(), QStringLiteral("Jízdy"));
    EXPECT_EQ(again->Filter(), QStringLiteral("Agenda=2\r\n"));
    EXPECT_EQ(again->FilterPanel()->AgendaList()->item(1)->text(), checked);
    EXPECT_EQ(again->FilterPanel()->AgendaList()->item(1)->checkState(), Qt::Checked);

    // The named filters are offered in Czech order.
    for (const QString& name : {QStringLiteral("Čtvrtletí"), QStringLiteral("Cesty")})
        again->SaveFilter(name);
    again->ReloadFilters();
    QStringList names;
    for (int i = 1; i < combo->count(); ++i)
        names << combo->itemText(i);
    EXPECT_EQ(names, (QStringList{"Cesty", "Čtvrtletí", "Jízdy"}));
}

} // namespace
