/*
 * Drives the report explorer as a plain user and as the administrator, and compares what the
 * window shows with what the demo database holds. Most tests open the explorer, choose a folder
 * and a report, queue with WhenModal what is to be done in the coming dialog, press the key that
 * opens it and then read the result by SQL. Rights come from rows the tests insert; the window,
 * the loaded reports and the database are checked separately, since a refused change has to leave
 * all of them alike. The last tests need no window: they check the functions that turn the
 * dialog's rows into stored queries and parameters.
 */
#include "../globalni/GloWindowsFixture.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"

#include "administrace/forms/adm_dlg_ReportReport.h"
#include "administrace/forms/adm_frm_ReportExplorer.h"
#include "administrace/forms/adm_u_reportproperties.h"

#include "MainWindow.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/models/ac_ReportFolders.h"
#include "appframe/models/ac_Reports.h"
#include "appframe/models/ac_ppReport.h"
#include "appframe/ui/ac_Frame.h"

#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "report/Document.h"
#include "report/Layout.h"
#include "report/LayoutXml.h"
#include "report/Report.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

using kis::test::WhenModal;

const QString Demo = QStringLiteral("Demo.fdb");

// The explorer over the demo company's reports, opened as the main menu opens it.
class ReportExplorerTest : public kis::test::GloWindowsFixture
{
protected:
    // The user the fixture works as; the administrator's fixture below passes another one.
    explicit ReportExplorerTest(QString userName = QStringLiteral("NOVAK"))
        : GloWindowsFixture(std::move(userName))
    {}

    QStringList Modules() const override
    {
        // The telephony's reports name frames of that module's package.
        return {QStringLiteral("administrace"), QStringLiteral("globalni"), QStringLiteral("telefony")};
    }

    TacReports& Reports() { return *centre->Reports(); }

    // Creates the explorer through the class creator with its parameters set beforehand. The mode
    // is only a request: a user without the right gets remUser although remEdit was asked for, so
    // tests check Mode() where it matters. An empty `root` is not passed at all. The result may be
    // null, and callers assert on it.
    TadmReportExplorer* OpenExplorer(int editMode = remEdit, const QString& root = {})
    {
        TrpsClassCreator creator;
        EXPECT_TRUE(creator.SetClassName(QStringLiteral("TadmReportExplorer"), true));
        creator.InternalParameters().PutValue(QLatin1String(csEditMode), editMode);
        if (!root.isEmpty())
            creator.Parameters().PutValue(QStringLiteral("ROOT"), root);
        auto* explorer = qobject_cast<TadmReportExplorer*>(creator.CreateClass());
        forms << explorer;
        // A form that asks to be closed is returned without being shown.
        if (explorer && !explorer->CloseForm()) {
            explorer->ShowForm();
            explorer->resize(1000, 620);
            Activate(explorer);
        }
        return explorer;
    }

    // The first item with exactly this caption, parents before children. A missing one fails the
    // test and gives null. The item belongs to the tree, so look it up again after anything that
    // draws the tree anew.
    static QTreeWidgetItem* Node(TadmReportExplorer& explorer, const QString& caption)
    {
        for (QTreeWidgetItemIterator it(explorer.FoldersTree()); *it; ++it)
            if ((*it)->text(0) == caption)
                return *it;
        ADD_FAILURE() << "no folder " << caption.toStdString();
        return nullptr;
    }

    // Clicks the folder in the tree and waits until its reports are listed.
    static void OpenFolder(TadmReportExplorer& explorer, const QString& caption)
    {
        QTreeWidget* tree = explorer.FoldersTree();
        QTreeWidgetItem* node = Node(explorer, caption);
        ASSERT_NE(node, nullptr);
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
        // Waits for three things: the folder is current, the grid has as many rows as the status
        // panel says, and a report is current. The number is what follows the first colon of the
        // panel, so a text such as "x: 12" waits for 12 rows. An empty folder has no current
        // report and would never pass, so it must not be opened this way.
        ASSERT_TRUE(kis::test::WaitFor([&] {
            return explorer.CurrentFolder() && explorer.CurrentFolder()->Caption == caption &&
                   explorer.ReportsGrid()->RecordCount() ==
                       explorer.StatusPanel(1)->text().section(u':', 1).trimmed().toInt() &&
                   explorer.CurrentReport();
        }));
    }

    // Types the beginning of a report's caption in the grid and waits until it is the current one.
    static void FindReport(TadmReportExplorer& explorer, const QString& typed, const QString& caption)
    {
        // The keys go to the grid's view, whose search moves the focused row. `typed` has to be
        // long enough to single the report out; on a timeout the message tells the current report,
        // the focus and the row.
        QTreeView* view = explorer.ReportsGrid()->View();
        view->setFocus();
        QTest::keyClicks(view, typed);
        ASSERT_TRUE(kis::test::WaitFor([&] {
            return explorer.CurrentReport() && explorer.CurrentReport()->Caption == caption;
        })) << (explorer.CurrentReport() ? explorer.CurrentReport()->Caption.toStdString() : "none")
            << " focus "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : "none")
            << " row " << explorer.ReportsGrid()->FocusedSourceRow();
    }

    // The rights on the report that the user gets from the database.
    qint64 RightsOf(const QString& user, int reportID)
    {
        // A connection of its own under the given user and the role USERS, so the answer is that
        // user's even while the test itself works as SYSDBA. The statement, the transaction and
        // the attachment are destroyed in the reverse of this order, each before what it depends
        // on.
        kis::fb::Attachment database;
        kis::fb::ConnectionParams params;
        params.Database = DataFile(Demo);
        params.User = user;
        params.Role = QStringLiteral("USERS");
        database.Attach(params);
        kis::fb::Transaction transaction(database);
        transaction.Start();
        kis::fb::Statement statement(
            database, transaction,
            QStringLiteral("SELECT RIGHTS FROM P_SYS$REPORTS_READ(0) WHERE ID = %1").arg(reportID));
        statement.Execute();
        // No row means no rights, the same as a stored 0.
        return statement.Fetch() ? statement.Value(0).AsInt64() : 0;
    }

    // Writes a grant for NOVAK, whoever the test runs as. `folder` is the NAME, not the caption:
    // "Globalni", not "Společné registry". With 1 he may read but not change, with 0 he does not
    // see the folder's reports. A name that matches no folder inserts nothing and raises no error.
    // Once the reports are loaded, they have to be switched off and on to take a new grant into
    // account.
    void GrantOnFolder(const QString& folder, int rights)
    {
        Execute(Demo,
                QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
                               "SELECT ID_REFERENCE, 'NOVAK', %1 FROM SYS$REPORT_FOLDERS WHERE NAME = '%2'")
                    .arg(rights)
                    .arg(folder));
    }
};

// The same explorer worked by SYSDBA, over a demo database prepared so that one report can be
// moved and its change of time seen.
class ReportExplorerAdminTest : public ReportExplorerTest
{
protected:
    ReportExplorerAdminTest() : ReportExplorerTest(QStringLiteral("SYSDBA")) {}
    void PrepareDemo() override
    {
        // A report of the firm's own (no system report) and a folder whose reports Novák does not see.
        Execute(Demo, QStringLiteral(
                          "UPDATE SYS$REPORTS SET SYSTEM_REPORT = 0 WHERE NAME = 'SeznamOsobJednoradkovy'"));
        GrantOnFolder(QStringLiteral("Telefony"), 0);
        // A report last changed long ago, so that a change now shows in the list.
        Execute(Demo, QStringLiteral("ALTER TRIGGER SYS$REPORTS_BU INACTIVE"));
        // The trigger is off for this update, so the old time stays as written. The test of the
        // designer expects exactly this time in the list.
        Execute(Demo, QStringLiteral("UPDATE SYS$REPORTS SET MODIFIED = '2001-02-03 04:05:00' "
                                     "WHERE NAME = 'SeznamOsobJednoradkovy'"));
        // On again before a test begins, so that the changes a test makes pass through the trigger
        // as usual.
        Execute(Demo, QStringLiteral("ALTER TRIGGER SYS$REPORTS_BU ACTIVE"));
    }

    // The text of a column of the focused report's row.
    static QString FocusedCell(TadmReportExplorer& explorer, int column)
    {
        // Both the focused row and the model are the source's, so no mapping through the view's
        // order is needed.
        kis::ui::Grid* grid = explorer.ReportsGrid();
        return grid->SourceModel()->index(grid->FocusedSourceRow(), column).data().toString();
    }
};

} // namespace

// Novák opens the explorer from the file menu, finds the phone book by typing its caption, chooses
// firm contacts in its frame and previews it.
TEST_F(ReportExplorerTest, AUserOpensItFromTheMenuFindsAReportByKeyboardAndPreviewsItWithItsParameters)
{
    TfrmMain main(*centre);
    main.show();
    main.resize(1366, 768);
    Activate(&main);
    // Alt+B opens the menu and T picks the item, so the test also holds these two letters in
    // place.
    QTest::keyClick(&main, Qt::Key_B, Qt::AltModifier);
    auto* file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(file, nullptr);
    QTest::keyClick(file, Qt::Key_T);
    QMdiSubWindow* sub = main.MdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    // The explorer opened from the menu is the widget inside the MDI window, not a window of its
    // own as in OpenExplorer.
    auto* explorer = qobject_cast<TadmReportExplorer*>(sub->widget());
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->windowTitle(), QStringLiteral(" Správce tiskových sestav"));
    EXPECT_EQ(explorer->HelpContext(), 8600);
    sub->resize(1100, 640);
    main.MdiArea()->setActiveSubWindow(sub);
    // The closed menu leaves the offscreen platform without an active window.
    Activate(&main);

    OpenFolder(*explorer, QStringLiteral("Společné registry"));
    EXPECT_EQ(explorer->StatusPanel(0)->text(), QStringLiteral(" Složka: Společné registry [Globalni]"));
    // Typed in lower case for a caption that begins with a capital: the search must not mind the
    // case.
    FindReport(*explorer, QStringLiteral("jmenn"), QStringLiteral("Jmenný telefonní seznam"));
    // The frame with the report's parameters comes only after the report has become current, so it
    // is waited for separately.
    ASSERT_TRUE(kis::test::WaitFor([&] { return explorer->CurrentFrame() != nullptr; }));
    EXPECT_EQ(explorer->StatusPanel(2)->text(), QStringLiteral(" Sestava: Jmenný telefonní seznam"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(kis::test::SaveArtifact(*sub, QStringLiteral("AdmReportExplorer_User.png")));

    auto* firms = explorer->CurrentFrame()->findChild<QAbstractButton*>(QStringLiteral("rbFiremni"));
    ASSERT_NE(firms, nullptr);
    QTest::mouseClick(firms, Qt::LeftButton);
    QString text;
    // Queued before the key is pressed, because the preview has to be answered while it is open.
    // The text is read inside the step, from the run that the preview shows, and Escape then
    // closes the preview.
    WhenModal([&](QWidget* preview) {
        text = Reports().OutputPPReport()->Run()->PageText(0);
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    explorer->ReportsGrid()->View()->setFocus();
    QTest::keyClick(explorer->ReportsGrid()->View(), Qt::Key_W, Qt::ControlModifier);
    // Nothing left pending shows that the preview really opened; otherwise the step would still be
    // waiting for it.
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("firemní kontakty"))) << text.toStdString();
    // A system report stays the administrators' to change.
    EXPECT_FALSE(explorer->actEditReport()->isEnabled());
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
    delete explorer;
}

// Without the right to change through the explorer's tag Novák only browses, and the database
// refuses him a new folder; with it, a folder whose grants give him only reading still stays as it is.
TEST_F(ReportExplorerTest, AUserWithoutTheRightCannotChangeFoldersInTheWindowNorInTheDatabase)
{
    // The grant is for the explorer's own resource, not for a folder: with 1 there he may open the
    // window but change nothing in it.
    Execute(Demo, QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
                                 "SELECT ID_REFERENCE, 'NOVAK', 1 FROM SYS$RESOURCES "
                                 "WHERE NAME_KEY = 'MODULES.ADMINISTRACE.ADMINISTRACE.TISKOVE_SESTAVY'"));
    // The grant is written first and the program started again, so that the new session reads it.
    // The settings are connected before the company's database, and the modules are loaded last.
    StartAgain();
    ASSERT_TRUE(centre->ConnectSettings({}, user, {}, 0, false)) << Errors().toStdString();
    ASSERT_TRUE(centre->ConnectBase({}, 70, user, {}, 0, false)) << Errors().toStdString();
    ASSERT_TRUE(centre->LoadModules()) << Errors().toStdString();

    TadmReportExplorer* explorer = OpenExplorer(remEdit);
    ASSERT_NE(explorer, nullptr);
    // Editing was asked for, but the grant brings the window down to browsing: no folder menu, no
    // action for a new folder and no column of names.
    EXPECT_EQ(explorer->Mode(), remUser);
    EXPECT_EQ(explorer->findChild<QMenu*>(QStringLiteral("siSlozky")), nullptr);
    EXPECT_FALSE(explorer->actNewFolder()->isVisible());
    EXPECT_FALSE(explorer->ReportsGrid()->ColumnVisible(1)) << "the name column";
    // Counted before both attempts, by key and by code, and compared at the end.
    const int folders = DemoValue(QStringLiteral("SELECT COUNT(*) FROM SYS$REPORT_FOLDERS")).AsInt();
    explorer->FoldersTree()->setFocus();
    QTest::keyClick(explorer->FoldersTree(), Qt::Key_Insert);
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
    // Browsing itself still works: the reports are listed.
    EXPECT_TRUE(kis::test::WaitFor([&] { return explorer->ReportsGrid()->RecordCount() > 0; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(kis::test::SaveArtifact(*explorer, QStringLiteral("AdmReportExplorer_ReadOnly.png")));

    // Goes past the window, straight to the loaded folders. Add makes the folder only in memory;
    // Update is what turns to the database, and there it is refused with the message checked
    // below.
    TacReportFolder* added = Reports().Folders()->Add(QStringLiteral("Moje"), QStringLiteral("Moje"), -1, -1);
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(added->Update());
    EXPECT_TRUE(Errors().contains(QStringLiteral("nemá právo měnit tiskové sestavy")))
        << Errors().toStdString();
    EXPECT_EQ(DemoValue(QStringLiteral("SELECT COUNT(*) FROM SYS$REPORT_FOLDERS")).AsInt(), folders);
}

// Novák may edit in general, so the window opens in editing mode, but he has only reading on this
// one folder. The refusal therefore comes from the database after the dialog, and both the stored
// caption and the tree must keep the old name.
TEST_F(ReportExplorerTest, AFolderWhoseGrantsGiveOnlyReadingRefusesTheRenameAndKeepsItsName)
{
    GrantOnFolder(QStringLiteral("Globalni"), 1);
    // Off and on reads the reports anew, now with the grant just written.
    Reports().SetActive(false);
    Reports().SetActive(true);
    TadmReportExplorer* explorer = OpenExplorer(remEdit);
    ASSERT_NE(explorer, nullptr);
    ASSERT_EQ(explorer->Mode(), remEdit);
    OpenFolder(*explorer, QStringLiteral("Společné registry"));
    explorer->FoldersTree()->setFocus();
    // The step for the dialog that Return opens on the focused folder: it replaces the caption and
    // presses OK (Button1).
    WhenModal([](QWidget* dialog) {
        auto* caption = dialog->findChild<QLineEdit*>(QStringLiteral("cxTextEdit1"));
        ASSERT_NE(caption, nullptr);
        caption->selectAll();
        QTest::keyClicks(caption, QStringLiteral("Registry firmy"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    QTest::keyClick(explorer->FoldersTree(), Qt::Key_Return);
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
    EXPECT_TRUE(Errors().contains(QStringLiteral("nemá právo měnit tiskové sestavy")))
        << Errors().toStdString();
    EXPECT_EQ(DemoValue(QStringLiteral("SELECT CAPTION FROM SYS$REPORT_FOLDERS WHERE NAME = 'Globalni'"))
                  .AsString(),
              QStringLiteral("Společné registry"));
    // The tree is searched for the old caption, so a name changed only on the screen would fail
    // here.
    EXPECT_NE(Node(*explorer, QStringLiteral("Společné registry")), nullptr);

    // Nor does a new folder in it come to be, in the database or in the tree.
    shown.texts.clear();
    // Clearing the messages above keeps the first refusal from satisfying the check of the second
    // one.
    const int folders = DemoValue(QStringLiteral("SELECT COUNT(*) FROM SYS$REPORT_FOLDERS")).AsInt();
    // The new folder's dialog is confirmed with whatever it proposes, so only the database stands
    // in the way.
    WhenModal([](QWidget* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    // The closed dialog leaves the offscreen platform without an active window.
    Activate(explorer);
    explorer->FoldersTree()->setFocus();
    QTest::keyClick(explorer->FoldersTree(), Qt::Key_Insert);
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
    EXPECT_TRUE(Errors().contains(QStringLiteral("nemá právo měnit tiskové sestavy")))
        << Errors().toStdString();
    EXPECT_EQ(DemoValue(QStringLiteral("SELECT COUNT(*) FROM SYS$REPORT_FOLDERS")).AsInt(), folders);
    // Counts the items of all levels. The comparison with the table holds because a grant of 1
    // hides no folder from Novák; a half-made folder left in the tree would make one too many.
    int nodes = 0;
    for (QTreeWidgetItemIterator it(explorer->FoldersTree()); *it; ++it)
        ++nodes;
    EXPECT_EQ(nodes, folders);
    // The selection is back on the parent and not on the folder that was refused.
    ASSERT_NE(explorer->CurrentFolder(), nullptr);
    EXPECT_EQ(explorer->CurrentFolder()->Caption, QStringLiteral("Společné registry"));
}

// Novák drags a folder out of one whose grants give him only reading: the database refuses the move,
// and the folder stays where it is stored, in the tree the window draws afterwards and in the full
// names by which the program finds its reports.
TEST_F(ReportExplorerTest, AFolderMoveTheDatabaseRefusesLeavesTheFolderWhereItIsStored)
{
    // Puts a subfolder Pod under Telefony, since a root folder cannot be dragged. It is stored
    // before the grant and before the reload, so the explorer knows both.
    Execute(Demo, QStringLiteral("INSERT INTO SYS$REPORT_FOLDERS (NAME, CAPTION, ID_PARENT) SELECT 'Pod', "
                                 "'Podsložka', ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony'"));
    GrantOnFolder(QStringLiteral("Telefony"), 1);
    Reports().SetActive(false);
    Reports().SetActive(true);
    TadmReportExplorer* explorer = OpenExplorer(remEdit);
    ASSERT_NE(explorer, nullptr);
    ASSERT_EQ(explorer->Mode(), remEdit);
    QTreeWidget* tree = explorer->FoldersTree();
    // An item under a closed parent has no rectangle to click, so everything is unfolded first.
    tree->expandAll();
    // An empty folder: no report to wait for.
    QTreeWidgetItem* sub = Node(*explorer, QStringLiteral("Podsložka"));
    ASSERT_NE(sub, nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(sub).center());
    ASSERT_TRUE(kis::test::WaitFor([&] {
        return explorer->CurrentFolder() && explorer->CurrentFolder()->Caption == QStringLiteral("Podsložka");
    }));
    // The ID outlives a redrawn tree, unlike the items.
    const int id = explorer->CurrentFolder()->ID;
    QTreeWidgetItem* registers = Node(*explorer, QStringLiteral("Společné registry"));
    // The window itself allows the drop; only DropOn learns from the database that it may not
    // happen.
    ASSERT_TRUE(explorer->CanDropOn(rdsFolders, registers));
    explorer->DropOn(rdsFolders, registers);
    EXPECT_TRUE(Errors().contains(QStringLiteral("nemá právo měnit tiskové sestavy")))
        << Errors().toStdString();
    // The join reads the name of the parent that is stored: still Telefony.
    EXPECT_EQ(DemoValue(QStringLiteral("SELECT P.NAME FROM SYS$REPORT_FOLDERS F JOIN SYS$REPORT_FOLDERS P ON "
                                       "P.ID = F.ID_PARENT WHERE F.ID = %1")
                            .arg(id))
                  .AsString(),
              QStringLiteral("Telefony"));
    ASSERT_NE(Reports().Folders()->ItemsByID(id), nullptr);
    // The full name joins the names from the root down with a dot, here Telefony and Pod. Had the
    // folder in memory kept its new parent, the name would begin with another folder.
    EXPECT_EQ(Reports().Folders()->ItemsByID(id)->FullName(), QStringLiteral("Telefony.Pod"));

    // The refused change of another folder draws the tree anew.
    OpenFolder(*explorer, QStringLiteral("Telefony"));
    explorer->FoldersTree()->setFocus();
    // A second refusal, this time of a rename, is provoked only to have the tree rebuilt from the
    // folders in memory.
    WhenModal([](QWidget* dialog) {
        kis::test::Retype(dialog->findChild<QLineEdit*>(QStringLiteral("cxTextEdit1")),
                          QStringLiteral("Hovory"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    QTest::keyClick(explorer->FoldersTree(), Qt::Key_Return);
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
    // Looked up again, as the item found before the rebuild must not be used any more.
    QTreeWidgetItem* moved = Node(*explorer, QStringLiteral("Podsložka"));
    ASSERT_NE(moved, nullptr);
    // A parent has to exist first: a folder drawn at the root has none.
    ASSERT_NE(moved->parent(), nullptr);
    EXPECT_EQ(moved->parent()->text(0), QStringLiteral("Telefony"));
}

// Novák may open a system report's properties, but the database keeps the report the
// administrators': his new caption, refused, is neither stored nor shown, not even in the list.
TEST_F(ReportExplorerTest, AReportChangeTheDatabaseRefusesLeavesTheReportAsStored)
{
    TadmReportExplorer* explorer = OpenExplorer(remEdit);
    ASSERT_NE(explorer, nullptr);
    ASSERT_EQ(explorer->Mode(), remEdit);
    OpenFolder(*explorer, QStringLiteral("Společné registry"));
    FindReport(*explorer, QStringLiteral("karta f"), QStringLiteral("Karta firmy"));
    // Two steps, one inside the other: the outer works the properties, the inner answers Yes in
    // the box that OK brings up. The inner one must be queued before OK is pressed.
    WhenModal([](QWidget* dialog) {
        auto* caption = dialog->findChild<QLineEdit*>(QStringLiteral("cxTextEdit1"));
        ASSERT_NE(caption, nullptr);
        caption->selectAll();
        QTest::keyClicks(caption, QStringLiteral("Karta firmy X"));
        WhenModal([](QWidget* box) { box->findChild<QAbstractButton*>(QStringLiteral("Yes"))->click(); },
                  dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    // Ctrl+L in the grid opens the properties of the current report.
    QTest::keyClick(explorer->ReportsGrid()->View(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
    EXPECT_TRUE(Errors().contains(QStringLiteral("nemá právo měnit tiskové sestavy")))
        << Errors().toStdString();
    EXPECT_EQ(
        DemoValue(QStringLiteral("SELECT CAPTION FROM SYS$REPORTS WHERE NAME = 'KartaFirmy'")).AsString(),
        QStringLiteral("Karta firmy"));
    QStringList captions;
    // Reads column 2, the captions, from the grid's own rows: the database may be right while the
    // list still shows the refused text.
    const QAbstractItemModel* rows = explorer->ReportsGrid()->SourceModel();
    for (int row = 0; row < rows->rowCount(); ++row)
        captions << rows->index(row, 2).data().toString();
    EXPECT_TRUE(captions.contains(QStringLiteral("Karta firmy"))) << captions.join(u'|').toStdString();
    EXPECT_FALSE(captions.contains(QStringLiteral("Karta firmy X"))) << captions.join(u'|').toStdString();
}

// A root names the one folder the window shows, without the folder tree; a root that names no
// folder shows nothing.
TEST_F(ReportExplorerTest, ARootShowsOnlyThatFolder)
{
    // `Nodes` is the number of root items expected in the tree; 0 also stands for a root that was
    // not found.
    struct Case
    {
        QString Root;
        int Nodes;
        bool Reports; // the folder's reports, or none
    };
    const int phonesID =
        DemoValue(QStringLiteral("SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony'")).AsInt();
    // The first root is in lower case while the stored name is Telefony, so roots are matched
    // without regard to case. The second names a subfolder that does not exist under a folder that
    // does.
    for (const Case& c :
         {Case{QStringLiteral("telefony"), 1, true}, Case{QStringLiteral("Telefony.Neni"), 0, false}}) {
        SCOPED_TRACE(c.Root.toStdString());
        TadmReportExplorer* explorer = OpenExplorer(remUser, c.Root);
        ASSERT_NE(explorer, nullptr);
        EXPECT_EQ(explorer->FoldersTree()->topLevelItemCount(), c.Nodes);
        // The tree is hidden when the root was found and stays, empty, when it was not. Asking
        // relative to the explorer tells whether the tree itself is hidden.
        EXPECT_EQ(explorer->FoldersTree()->isVisibleTo(explorer), c.Nodes == 0);
        const int reports = c.Reports ? Reports().FolderReportsCount(phonesID) : 0;
        // Without a report in the folder, an empty grid would satisfy the wait below before
        // anything was listed.
        EXPECT_TRUE(!c.Reports || reports > 0);
        EXPECT_TRUE(kis::test::WaitFor([&] { return explorer->ReportsGrid()->RecordCount() == reports; }));
        if (c.Nodes > 0) {
            EXPECT_TRUE(kis::test::WaitFor([&] { return explorer->CurrentReport() != nullptr; }));
        }
        // Deleted so that the next case opens its explorer with this one gone.
        delete explorer;
    }
}

// The administrator drags a report of the firm onto the folder Telefony: it moves there and Novák,
// who runs it where it was but does not see what that folder holds, no longer sees it.
TEST_F(ReportExplorerAdminTest, AnAdministratorMovesAReportToAnotherFolderAndItTakesThatFoldersRights)
{
    TadmReportExplorer* explorer = OpenExplorer(remEdit);
    ASSERT_NE(explorer, nullptr);
    OpenFolder(*explorer, QStringLiteral("Společné registry"));
    FindReport(*explorer, QStringLiteral("Seznam osob"), QStringLiteral("Seznam osob"));
    // Kept because the current folder and report change with the move.
    const int id = explorer->CurrentReport()->ID;
    // The right he has through the folder the report is in now; the same query gives 0 after the
    // move.
    EXPECT_EQ(RightsOf(QStringLiteral("NOVAK"), id), 1);

    QTreeWidgetItem* phones = Node(*explorer, QStringLiteral("Telefony"));
    QTreeWidgetItem* registers = Node(*explorer, QStringLiteral("Společné registry"));
    EXPECT_FALSE(explorer->CanDropOn(rdsReports, registers)) << "the folder it is in";
    EXPECT_FALSE(explorer->CanDropOn(rdsFolders, phones)) << "a root folder stays where it is";
    ASSERT_TRUE(explorer->CanDropOn(rdsReports, phones));
    // Calls what a drop ends in, without moving the mouse; CanDropOn has to agree beforehand.
    explorer->DropOn(rdsReports, phones);

    const int phonesID =
        DemoValue(QStringLiteral("SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony'")).AsInt();
    EXPECT_EQ(DemoValue(QStringLiteral("SELECT ID_FOLDER FROM SYS$REPORTS WHERE ID = %1").arg(id)).AsInt(),
              phonesID);
    // The window follows the report into its new folder.
    ASSERT_NE(explorer->CurrentFolder(), nullptr);
    EXPECT_EQ(explorer->CurrentFolder()->ID, phonesID);
    // The report itself got no grant: the 0 comes from the grant on Telefony written in
    // PrepareDemo.
    EXPECT_EQ(RightsOf(QStringLiteral("NOVAK"), id), 0);
    // The list of the target folder is filled later, so its number of rows is waited for.
    EXPECT_TRUE(kis::test::WaitFor([&] {
        return explorer->CurrentReport() &&
               explorer->ReportsGrid()->RecordCount() == Reports().FolderReportsCount(phonesID);
    }));
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// Every report of the demonstration database, as the database lists them, opens in the designer with
// its queries and in its properties; closed unchanged, each is stored as it was.
TEST_F(ReportExplorerAdminTest, EveryReportOfTheDemoOpensInTheDesignerAndInItsProperties)
{
    // Gives all reports as one text, a line for each, its fields parted by tabs: the folder's
    // caption, the ID, the name and the report's caption. The order by folder keeps the reports of
    // one folder together.
    const QString listed = QStringLiteral("SELECT LIST(F.CAPTION || ASCII_CHAR(9) || R.ID || ASCII_CHAR(9) "
                                          "|| R.NAME || ASCII_CHAR(9) || R.CAPTION, "
                                          "ASCII_CHAR(10)) FROM (SELECT ID, ID_FOLDER, NAME, CAPTION FROM "
                                          "SYS$REPORTS ORDER BY ID_FOLDER, ID) R "
                                          "JOIN SYS$REPORT_FOLDERS F ON F.ID = R.ID_FOLDER");
    // One text with a hash of each report's layout and queries in the order of IDs. Comparing it
    // before and after shows any change in any report at once.
    const QString stored =
        QStringLiteral("SELECT LIST(ID || ':' || HASH(REPORT) || ':' || HASH(REPORT_QUERIES), "
                       "' ') FROM (SELECT * FROM SYS$REPORTS ORDER BY ID)");
    const QString before = DemoValue(stored).AsString();
    TadmReportExplorer* explorer = OpenExplorer(remEdit);
    ASSERT_NE(explorer, nullptr);
    explorer->FoldersTree()->expandAll();
    QTreeView* view = explorer->ReportsGrid()->View();
    // The report's row, found by its name, focused in the grid as the user's click focuses it (a
    // report's parameter frame may take the keys meanwhile: they go back to the grid).
    const auto choose = [explorer, view](int id, const QString& name) {
        // Each round that finds another report current puts the focus on the wanted row and
        // answers false; the next round sees whether the choice took effect. All columns are
        // searched for the name, so its place in the grid does not matter.
        return kis::test::WaitFor([&] {
            if (explorer->CurrentReport() && explorer->CurrentReport()->ID == id)
                return true;
            Activate(explorer);
            view->setFocus();
            const QAbstractItemModel* rows = explorer->ReportsGrid()->SourceModel();
            for (int row = 0; row < rows->rowCount(); ++row)
                for (int column = 0; column < rows->columnCount(); ++column)
                    if (rows->index(row, column).data().toString() == name)
                        explorer->ReportsGrid()->SetFocusedSourceRow(row);
            return false;
        });
    };
    // The folder open now; empty at first, so the first line opens its folder.
    QString folder;
    int opened = 0;
    for (const QString& line : DemoValue(listed).AsString().split(u'\n')) {
        SCOPED_TRACE(line.toStdString());
        const int id = line.section(u'\t', 1, 1).toInt();
        const QString name = line.section(u'\t', 2, 2);
        // From field 3 to the end of the line, so a tab within the caption would not cut it short.
        const QString caption = line.section(u'\t', 3);
        // The folder is clicked only when it differs from the previous line's; the reports of one
        // folder follow each other.
        if (line.section(u'\t', 0, 0) != folder) {
            folder = line.section(u'\t', 0, 0);
            OpenFolder(*explorer, folder);
        }
        ASSERT_TRUE(choose(id, name));
        // Stays -1 if the designer never opens, and then fails the check for more than 0.
        int queries = -1;
        WhenModal([&](QWidget* designer) {
            queries = designer->findChild<QListWidget*>(QStringLiteral("lstQueries"))->count();
            designer->close();
        });
        Activate(explorer);
        view->setFocus();
        QCoreApplication::processEvents();
        // Ctrl+U opens the designer over the current report. The explorer is made active and
        // focused just before, or the key would not reach the grid.
        QTest::keyClick(view, Qt::Key_U, Qt::ControlModifier);
        EXPECT_GT(queries, 0);
        // Chosen again, because closing the designer may leave the focus or the current report
        // elsewhere.
        ASSERT_TRUE(choose(id, name));
        QString title;
        WhenModal([&](QWidget* dialog) {
            title = dialog->windowTitle();
            // Button2 cancels, so nothing is to be written.
            dialog->findChild<QAbstractButton*>(QStringLiteral("Button2"))->click();
        });
        Activate(explorer);
        view->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(view, Qt::Key_L, Qt::ControlModifier);
        EXPECT_EQ(title, QStringLiteral(" Vlastnosti sestavy \"%1\"").arg(caption));
        ASSERT_EQ(kis::test::pendingModalSteps, 0);
        ++opened;
    }
    // The list joins reports with their folders and would silently omit a report without one; the
    // plain count of the table shows that none was left out.
    EXPECT_EQ(opened, DemoValue(QStringLiteral("SELECT COUNT(*) FROM SYS$REPORTS")).AsInt());
    EXPECT_EQ(DemoValue(stored).AsString(), before);
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// The properties of a report go through the dialog and back into the database: caption, a new
// query and a parameter's caption (its date type, which the type list does not name, kept); the
// name of an existing report stays fixed.
TEST_F(ReportExplorerAdminTest, ThePropertiesOfAReportMakeTheRoundTripThroughTheDialog)
{
    TadmReportExplorer* explorer = OpenExplorer(remEdit);
    ASSERT_NE(explorer, nullptr);
    OpenFolder(*explorer, QStringLiteral("Společné registry"));
    FindReport(*explorer, QStringLiteral("Jmenn"), QStringLiteral("Jmenný telefonní seznam"));
    // The caption is about to change, so the report is found by its ID from here on.
    const int id = explorer->CurrentReport()->ID;
    ASSERT_FALSE(explorer->CurrentReport()->GetSourcePPReport().Parameters().empty());
    // The name, the type and the number of parameters are copied out now, as the report is read
    // anew later and references into it would not last.
    const QString parameter = explorer->CurrentReport()->GetSourcePPReport().Parameters().front().Name;
    const kis::report::ParamType type =
        explorer->CurrentReport()->GetSourcePPReport().Parameters().front().DataType;
    const int count = static_cast<int>(explorer->CurrentReport()->GetSourcePPReport().Parameters().size());

    QString title;
    // Both flags start with the value the checks below reject, so they fail if the dialog never
    // opens.
    bool nameEnabled = true;
    bool okAtStart = true;
    WhenModal([&](QWidget* dialog) {
        title = dialog->windowTitle();
        nameEnabled = dialog->findChild<QLineEdit*>(QStringLiteral("cxTextEdit2"))->isEnabled();
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("Button1"));
        okAtStart = ok->isEnabled();
        auto* caption = dialog->findChild<QLineEdit*>(QStringLiteral("cxTextEdit1"));
        kis::test::Retype(caption, QStringLiteral("Telefonní seznam firmy"));
        auto* queries = dialog->findChild<QTableWidget*>(QStringLiteral("Grid1"));
        // The new query goes into the grid's last row; with three rows that is row 2. The table
        // takes over the items it is given.
        const int last = queries->rowCount() - 1;
        queries->setItem(last, 0, new QTableWidgetItem(QStringLiteral("Pocet")));
        queries->setItem(last, 1, new QTableWidgetItem(QStringLiteral("SELECT COUNT(*) FROM GLO_TELEFONY")));
        auto* parameters = dialog->findChild<QTableWidget*>(QStringLiteral("Grid2"));
        // Column 1 of the parameters' grid is the caption; the type cell is left untouched on
        // purpose.
        parameters->item(0, 1)->setText(QStringLiteral("Ke dni"));
        EXPECT_TRUE(kis::test::SaveArtifact(*dialog, QStringLiteral("AdmReportReport.png")));
        // Queued before OK is pressed, for the question that OK asks.
        WhenModal([](QWidget* box) { box->findChild<QAbstractButton*>(QStringLiteral("Yes"))->click(); },
                  dialog);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    explorer->ReportsGrid()->View()->setFocus();
    QTest::keyClick(explorer->ReportsGrid()->View(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
    EXPECT_EQ(title, QStringLiteral(" Vlastnosti sestavy \"Jmenný telefonní seznam\""));
    EXPECT_FALSE(nameEnabled);
    EXPECT_FALSE(okAtStart);

    EXPECT_EQ(DemoValue(QStringLiteral("SELECT CAPTION FROM SYS$REPORTS WHERE ID = %1").arg(id)).AsString(),
              QStringLiteral("Telefonní seznam firmy"));
    const QByteArray queries =
        DemoValue(QStringLiteral("SELECT REPORT_QUERIES FROM SYS$REPORTS WHERE ID = %1").arg(id)).AsBytes();
    // The line is looked for together with its line ends on both sides, so it must stand whole and
    // alone among the stored queries.
    EXPECT_TRUE(queries.contains("\r\nPocet=SELECT COUNT(*) FROM GLO_TELEFONY\r\n")) << queries.toStdString();
    // What the database holds, read anew.
    Reports().SetActive(false);
    // The reload drops what the dialog left in memory, so the checks below speak of the stored
    // layout.
    Reports().SetActive(true);
    TacReport* report = Reports().ItemsByID(id);
    ASSERT_NE(report, nullptr);
    const auto* parameters = &report->GetSourcePPReport().Parameters();
    // The same number as before: editing one caption neither lost nor doubled a parameter.
    ASSERT_EQ(static_cast<int>(parameters->size()), count);
    EXPECT_EQ(parameters->front().Name, parameter);
    EXPECT_EQ(parameters->front().Caption, QStringLiteral("Ke dni"));
    EXPECT_EQ(parameters->front().DataType, type) << "a type the list does not name is kept";
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// The designer refuses to store a query that writes; the administrator then closes it without saving.
// What he discarded is nowhere: the report's properties show the stored query and save his new
// caption, and the database keeps the stored layout and queries.
TEST_F(ReportExplorerAdminTest, ADesignTheDatabaseRefusedAndTheAdministratorDiscardedIsNotKept)
{
    TadmReportExplorer* explorer = OpenExplorer(remEdit);
    ASSERT_NE(explorer, nullptr);
    OpenFolder(*explorer, QStringLiteral("Společné registry"));
    FindReport(*explorer, QStringLiteral("Karta f"), QStringLiteral("Karta firmy"));
    const int id = explorer->CurrentReport()->ID;
    // Filled in two steps, first the column and then the ID: REPORT and 5 give "SELECT REPORT FROM
    // SYS$REPORTS WHERE ID = 5".
    const QString stored = QStringLiteral("SELECT %1 FROM SYS$REPORTS WHERE ID = %2");
    const QByteArray layout = DemoValue(stored.arg(QStringLiteral("REPORT")).arg(id)).AsBytes();
    const QByteArray queries = DemoValue(stored.arg(QStringLiteral("REPORT_QUERIES")).arg(id)).AsBytes();
    QString firstQuery;
    WhenModal([&](QWidget* designer) {
        auto* list = designer->findChild<QListWidget*>(QStringLiteral("lstQueries"));
        auto* sql = designer->findChild<QPlainTextEdit*>(QStringLiteral("edQuerySql"));
        ASSERT_GT(list->count(), 0);
        list->setCurrentRow(0);
        // The name under which the properties are later searched for the same query.
        firstQuery = list->item(0)->text();
        sql->setFocus();
        // With everything selected, the typed text replaces the stored query instead of joining
        // it.
        sql->selectAll();
        QTest::keyClicks(sql, QStringLiteral("DELETE FROM GLO_FIRMY"));
        Activate(designer);
        // The attempt to store, which is refused. The answer No is queued only after it, so it
        // serves the question asked on closing.
        QTest::keyClick(sql, Qt::Key_S, Qt::ControlModifier);
        WhenModal([](QWidget* box) { box->findChild<QAbstractButton*>(QStringLiteral("No"))->click(); },
                  designer);
        designer->close();
    });
    explorer->ReportsGrid()->View()->setFocus();
    QTest::keyClick(explorer->ReportsGrid()->View(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
    EXPECT_TRUE(Errors().contains(QStringLiteral("SELECT"))) << Errors().toStdString();
    // Emptied so that the check further down covers only the saving of the properties.
    shown.texts.clear();

    QString shownQuery;
    WhenModal([&](QWidget* dialog) {
        auto* grid = dialog->findChild<QTableWidget*>(QStringLiteral("Grid1"));
        // Finds the query by its name; an empty cell of the table has no item, hence the test for
        // null. If the name is not there, `shownQuery` stays empty and fails below.
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, 0) && grid->item(row, 0)->text() == firstQuery)
                shownQuery = grid->item(row, 1)->text();
        kis::test::Retype(dialog->findChild<QLineEdit*>(QStringLiteral("cxTextEdit1")),
                          QStringLiteral("Karta odběratele"));
        WhenModal([](QWidget* box) { box->findChild<QAbstractButton*>(QStringLiteral("Yes"))->click(); },
                  dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    Activate(explorer);
    explorer->ReportsGrid()->View()->setFocus();
    QTest::keyClick(explorer->ReportsGrid()->View(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
    EXPECT_FALSE(shownQuery.isEmpty());
    EXPECT_FALSE(shownQuery.contains(QStringLiteral("DELETE"))) << shownQuery.toStdString();
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
    EXPECT_EQ(DemoValue(stored.arg(QStringLiteral("CAPTION")).arg(id)).AsString(),
              QStringLiteral("Karta odběratele"));
    // Compared byte for byte: saving a new caption must not carry the discarded design along, nor
    // write the layout in another form.
    EXPECT_EQ(DemoValue(stored.arg(QStringLiteral("REPORT")).arg(id)).AsBytes(), layout);
    EXPECT_EQ(DemoValue(stored.arg(QStringLiteral("REPORT_QUERIES")).arg(id)).AsBytes(), queries);
}

// The administrator saves a report in the designer: its row shows the time of the change at once.
TEST_F(ReportExplorerAdminTest, AReportSavedInTheDesignerShowsItsNewTimeInTheList)
{
    // The place of the time of change in the grid's source model.
    constexpr int ModifiedColumn = 4;
    TadmReportExplorer* explorer = OpenExplorer(remEdit);
    ASSERT_NE(explorer, nullptr);
    OpenFolder(*explorer, QStringLiteral("Společné registry"));
    FindReport(*explorer, QStringLiteral("Seznam osob"), QStringLiteral("Seznam osob"));
    const int id = explorer->CurrentReport()->ID;
    // The time set in PrepareDemo, 2001-02-03 04:05, in the list's format with two spaces in the
    // middle and one at the end.
    EXPECT_EQ(FocusedCell(*explorer, ModifiedColumn), QStringLiteral("03.02.2001  04:05 "));

    WhenModal([&](QWidget* designer) {
        // Marks the design as changed without editing it, then saves through the menu's action.
        Reports().OutputPPReport()->SetModified(true);
        designer->findChild<QAction*>(QStringLiteral("mniFileSave"))->trigger();
        designer->close();
    });
    explorer->ReportsGrid()->View()->setFocus();
    QTest::keyClick(explorer->ReportsGrid()->View(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
    // The time is taken from the database and the row is compared with it, so the test does not
    // depend on how long saving took.
    const QDateTime saved =
        DemoValue(QStringLiteral("SELECT MODIFIED FROM SYS$REPORTS WHERE ID = %1").arg(id)).AsDateTime();
    EXPECT_EQ(saved.date(), QDate::currentDate());
    // The same report must still be the current one, or FocusedCell would read another row.
    ASSERT_TRUE(explorer->CurrentReport());
    EXPECT_EQ(explorer->CurrentReport()->ID, id);
    EXPECT_EQ(FocusedCell(*explorer, ModifiedColumn), saved.toString(QStringLiteral("dd.MM.yyyy  hh:mm ")));
}

// A new report whose query the database refuses is not made: neither the database nor the list keeps
// a half-made report under the default name or under the name typed.
TEST_F(ReportExplorerAdminTest, ANewReportTheDatabaseRefusesIsNotMade)
{
    TadmReportExplorer* explorer = OpenExplorer(remEdit);
    ASSERT_NE(explorer, nullptr);
    OpenFolder(*explorer, QStringLiteral("Telefony"));
    const QString count = QStringLiteral("SELECT COUNT(*) FROM SYS$REPORTS");
    // Two counts, one of the table and one of the reports in memory: a refused report could remain
    // in either.
    const int before = DemoValue(count).AsInt();
    const int listed = Reports().Count();
    WhenModal([](QWidget* dialog) {
        // The name can be typed here because the report does not exist yet.
        kis::test::Retype(dialog->findChild<QLineEdit*>(QStringLiteral("cxTextEdit2")),
                          QStringLiteral("Nova"));
        kis::test::Retype(dialog->findChild<QLineEdit*>(QStringLiteral("cxTextEdit1")),
                          QStringLiteral("Nová sestava"));
        auto* queries = dialog->findChild<QTableWidget*>(QStringLiteral("Grid1"));
        const int last = queries->rowCount() - 1;
        queries->setItem(last, 0, new QTableWidgetItem(QStringLiteral("Firmy")));
        // A query that writes, which is what the database refuses; the rest of the row is
        // complete, so it is not left out beforehand.
        queries->setItem(last, 1, new QTableWidgetItem(QStringLiteral("DELETE FROM GLO_FIRMY")));
        WhenModal([](QWidget* box) { box->findChild<QAbstractButton*>(QStringLiteral("Yes"))->click(); },
                  dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    explorer->ReportsGrid()->View()->setFocus();
    QTest::keyClick(explorer->ReportsGrid()->View(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
    EXPECT_TRUE(Errors().contains(QStringLiteral("SELECT"))) << Errors().toStdString();
    // The count also catches a report stored under a name other than the one typed.
    EXPECT_EQ(DemoValue(count).AsInt(), before);
    EXPECT_EQ(Reports().Count(), listed);
    QStringList captions;
    const QAbstractItemModel* rows = explorer->ReportsGrid()->SourceModel();
    for (int row = 0; row < rows->rowCount(); ++row)
        captions << rows->index(row, 2).data().toString();
    EXPECT_FALSE(captions.contains(QStringLiteral("Nová sestava"))) << captions.join(u'|').toStdString();
}

// The folder dialog: OK waits for a change when editing, and the new caption reaches the database.
TEST_F(ReportExplorerAdminTest, TheFolderDialogSavesTheChangedCaption)
{
    TadmReportExplorer* explorer = OpenExplorer(remEdit);
    ASSERT_NE(explorer, nullptr);
    OpenFolder(*explorer, QStringLiteral("Telefony"));
    explorer->FoldersTree()->setFocus();
    // True until the dialog says otherwise, so a dialog that never opens fails the check.
    bool okAtStart = true;
    WhenModal([&](QWidget* dialog) {
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("Button1"));
        okAtStart = ok->isEnabled();
        auto* caption = dialog->findChild<QLineEdit*>(QStringLiteral("cxTextEdit1"));
        kis::test::Retype(caption, QStringLiteral("Telefony a ústředny"));
        // The title follows the caption as it is typed, before anything is saved.
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral(" Vlastnosti složky \"Telefony a ústředny\""));
        EXPECT_TRUE(kis::test::SaveArtifact(*dialog, QStringLiteral("AdmReportFolders.png")));
        // Unlike the properties of a report, the folder's are saved without a question, so no
        // second step is queued.
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QTest::keyClick(explorer->FoldersTree(), Qt::Key_Return);
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
    EXPECT_FALSE(okAtStart);
    EXPECT_EQ(DemoValue(QStringLiteral("SELECT CAPTION FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony'"))
                  .AsString(),
              QStringLiteral("Telefony a ústředny"));
    // The tree shows the new caption without the window being opened again.
    EXPECT_NE(Node(*explorer, QStringLiteral("Telefony a ústředny")), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(kis::test::SaveArtifact(*explorer, QStringLiteral("AdmReportExplorer_Admin.png")));
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// A right click on a folder other than the current one chooses it and opens the folders' menu, whose
// actions stay offered for that folder while its reports are listed behind the menu.
TEST_F(ReportExplorerAdminTest, TheFoldersMenuOnAnotherFolderActsOnIt)
{
    TadmReportExplorer* explorer = OpenExplorer(remEdit);
    ASSERT_NE(explorer, nullptr);
    OpenFolder(*explorer, QStringLiteral("Společné registry"));
    QTreeWidget* tree = explorer->FoldersTree();
    QTreeWidgetItem* node = Node(*explorer, QStringLiteral("Telefony"));
    ASSERT_NE(node, nullptr);
    tree->scrollToItem(node);
    // Taken after scrolling, which moves the item's rectangle.
    const QPoint at = tree->visualItemRect(node).center();
    tree->setFocus(Qt::MouseFocusReason);
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, at);
    // The offscreen platform sends no context menu event of its own for a right click.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &click);
    // The menu is held open as a popup while the rest goes on, so the listing is waited for behind
    // it.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(kis::test::WaitFor([&] {
        return explorer->CurrentFolder() &&
               explorer->CurrentFolder()->Caption == QStringLiteral("Telefony") &&
               explorer->ReportsGrid()->RecordCount() > 0;
    }));
    // Gives work that follows the listing time to run, so that an action switched off late would
    // be seen.
    QTest::qWait(100);
    QAction* edit = explorer->findChild<QAction*>(QStringLiteral("actEditFolder"));
    ASSERT_NE(edit, nullptr);
    // The menu must hold this very action and not a copy of it, as its state is what is tested.
    ASSERT_TRUE(menu->actions().contains(edit));
    EXPECT_TRUE(edit->isEnabled());
    QString title;
    WhenModal([&title](QWidget* dialog) {
        title = dialog->windowTitle();
        dialog->findChild<QAbstractButton*>(QStringLiteral("Button2"))->click();
    });
    // Clicks the middle of the item in the menu's own coordinates. The title read in the dialog
    // then tells which folder the action took: the one clicked, not the one open before.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(edit).center());
    EXPECT_EQ(title, QStringLiteral(" Vlastnosti složky \"Telefony\""));
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
}

// The queries text the dialog writes: rows in order, the last row of a name (in any case) taking the
// earlier row's place, incomplete rows left out, an ini file's closing empty line.
TEST(ReportProperties, QueriesTextKeepsRowOrderAndReplacesRepeatedNames)
{
    struct Case
    {
        std::vector<TAdmQueryRow> Rows;
        QByteArray Text;
    };
    // In the second case one row lacks the name and the other the query, so nothing remains and
    // not even the section's heading is written. In the third, OSOBY brings its query to the first
    // line, but the name stays spelled Osoby.
    const std::vector<Case> cases{
        {{{"A", "SELECT 1 FROM RDB$DATABASE"}, {"B", "SELECT 2 FROM RDB$DATABASE"}},
         "[REPORT_QUERIES]\r\nA=SELECT 1 FROM RDB$DATABASE\r\nB=SELECT 2 FROM RDB$DATABASE\r\n\r\n"},
        {{{"", "SELECT 1 FROM RDB$DATABASE"}, {"B", ""}}, ""},
        {{{"Osoby", "SELECT 1"}, {"Firmy", "SELECT 2"}, {"OSOBY", "SELECT 3"}},
         "[REPORT_QUERIES]\r\nOsoby=SELECT 3\r\nFirmy=SELECT 2\r\n\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdmReportQueriesText(c.Rows), c.Text);
}

// Rebuilding the parameters: value 0 and the caption for every complete row, a row without a type
// name keeps the type it came with (a date the list does not name), an incomplete row is dropped.
TEST(ReportProperties, ParametersAreRebuiltFromCompleteRowsKeepingUnlistedTypes)
{
    using kis::report::ParamType;
    // The type's name is empty, so the Date given beside it has to be used.
    TAdmParameterRow date{QStringLiteral("Datum"), QStringLiteral("Ke dni"), QString(), ParamType::Date,
                          true};
    // The last row has no caption and is dropped: three rows give two parameters, in the same
    // order.
    const std::vector<TAdmParameterRow> rows{
        {QStringLiteral("Pocet"), QStringLiteral("Počet"), QStringLiteral("dtLargeInt")},
        date,
        {QStringLiteral("Bez"), QString(), QStringLiteral("dtString")},
    };
    const std::vector<kis::report::ReportParameter> parameters = AdmParametersOfRows(rows);
    ASSERT_EQ(parameters.size(), 2u);
    EXPECT_EQ(parameters[0].DataType, ParamType::LargeInt);
    EXPECT_EQ(parameters[0].Value.AsInt(), 0);
    EXPECT_EQ(parameters[1].DataType, ParamType::Date);
    EXPECT_EQ(parameters[1].Caption, QStringLiteral("Ke dni"));
    std::vector<kis::report::ReportParameter> decoded;
    // Encoding and decoding the parameters must keep the unlisted type as well.
    ASSERT_TRUE(AdmDecodeParameters(AdmEncodeParameters(parameters), decoded));
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[1].DataType, ParamType::Date);
}

// Every type the parameters' list offers is stored in the report's layout as it was chosen and offered
// again when the report's properties open: none turns into another kind of number.
TEST(ReportProperties, EveryOfferedParameterTypeIsKeptInTheLayout)
{
    // Fixes both the names and their order, so a type added to the list has to be added here too
    // and then passes through the loop below.
    ASSERT_EQ(AdmParameterTypeNames(), (QStringList{"dtBoolean", "dtCurrency", "dtDateTime", "dtDouble",
                                                    "dtLargeInt", "dtInteger", "dtSingle", "dtString"}));
    for (const QString& type : AdmParameterTypeNames()) {
        SCOPED_TRACE(type.toStdString());
        kis::report::Layout layout;
        // One complete row is enough, since only its type differs from round to round.
        layout.Parameters =
            AdmParametersOfRows({{QStringLiteral("Parametr"), QStringLiteral("Popis"), type}});
        ASSERT_EQ(layout.Parameters.size(), 1u);
        // Writes the layout out and reads it back, so the type has to survive in its stored form
        // and not only in memory.
        const std::unique_ptr<kis::report::Layout> stored =
            kis::report::LoadLayout(kis::report::SaveLayout(layout));
        const std::vector<TAdmParameterRow> rows = AdmParameterRows(stored->Parameters);
        ASSERT_EQ(rows.size(), 1u);
        // Turned back into a row, the type must have the name it was chosen under: dtInteger must
        // not come back as dtLargeInt, nor dtSingle as dtDouble.
        EXPECT_EQ(rows.front().TypeName, type);
        std::vector<kis::report::ReportParameter> decoded;
        // The second way the parameters travel, encoded by themselves without a layout, is held to
        // the same rule.
        ASSERT_TRUE(AdmDecodeParameters(AdmEncodeParameters(stored->Parameters), decoded));
        EXPECT_EQ(AdmParameterRows(decoded).front().TypeName, type);
    }
}
