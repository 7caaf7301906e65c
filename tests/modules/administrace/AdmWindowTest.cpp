// The administration window over the server's tree on the embedded engine: the tree and the grid
// the objects give, the actions of the focused object, and the dialogs of companies, databases and
// company information.
#include "AdmFixture.h"

#include "Artifacts.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"

#include "administrace/forms/adm_dlg_Administration.h"
#include "administrace/forms/adm_dlg_InfoProperties.h"
#include "administrace/forms/adm_dlg_UsersRoles.h"
#include "administrace/forms/adm_fra_AdministracePravUP.h"
#include "administrace/forms/adm_fra_Logging.h"
#include "administrace/forms/adm_fra_ReferenceRights.h"
#include "administrace/forms/adm_u_actionsbar.h"
#include "administrace/forms/adm_u_maskededit.h"
#include "administrace/objects/ao_Companies.h"
#include "administrace/objects/ao_Infos.h"
#include "administrace/objects/ao_Server.h"

#include "repository/admin/rps_AdminObject.h"

#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/models/ac_Companies.h"
#include "appframe/models/ac_CompanyInfos.h"

#include "ui/DateEdit.h"
#include "ui/Grid.h"
#include "ui/GridHeader.h"
#include "ui/GridView.h"
#include "ui/Mnemonics.h"

#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

using namespace kis::test;

class AdmWindowTest : public AdmFixture
{
protected:
    void SetUp() override
    {
        AdmFixture::SetUp();
        AddCompanyDatabase(70, QStringLiteral("Firma"));
        Execute(QStringLiteral("Settings.fdb"),
                QStringLiteral("UPDATE COMPANY SET SHORT_NAME = 'Firma' WHERE ID = 7"));
    }

    // The tree's texts, indented by depth.
    static QStringList TreeTexts(QTreeWidget* tree)
    {
        QStringList texts;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            int depth = 0;
            for (const QTreeWidgetItem* item = (*it)->parent(); item; item = item->parent())
                ++depth;
            texts << QString(depth * 2, u' ') + (*it)->text(0);
        }
        return texts;
    }

    static QTreeWidgetItem* TreeItem(QTreeWidget* tree, const QString& text)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }

    // Opens the object of the tree node as the user's click does.
    static void OpenNode(TAdmDlgAdministration& window, const QString& text)
    {
        auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("treeObjects"));
        QTreeWidgetItem* item = TreeItem(tree, text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        tree->setCurrentItem(item);
        QCoreApplication::processEvents();
    }

    // The database window opened on its rights on units, and the parts of the frame the user
    // works in; no frame, the test failed, when it does not open.
    struct UnitRights
    {
        TAdmDlgAdministration* window = nullptr;
        TAdmFraAdministracePravUP* frame = nullptr;
        QTreeWidget* view = nullptr;
        QTreeWidget* objects = nullptr;
        QTableView* grid = nullptr;
        QStandardItemModel* model = nullptr;
        QCheckBox* inherit = nullptr;
    };
    UnitRights OpenUnitRights()
    {
        UnitRights rights;
        rights.window = OpenAdministration(QStringLiteral("TaoDatabaseRoot"));
        if (!rights.window || rights.window->CloseForm()) {
            ADD_FAILURE() << "the database window did not open " << Errors().toStdString();
            return rights;
        }
        OpenNode(*rights.window, QStringLiteral("Práva k útvarům"));
        rights.frame = qobject_cast<TAdmFraAdministracePravUP*>(rights.window->CurrentFrame());
        if (!rights.frame)
            return rights;
        rights.view = rights.frame->findChild<QTreeWidget*>(QStringLiteral("trvPohled"));
        rights.objects = rights.frame->findChild<QTreeWidget*>(QStringLiteral("trvObjekt"));
        rights.grid = rights.frame->findChild<QTableView*>(QStringLiteral("gridPrava"));
        rights.model = qobject_cast<QStandardItemModel*>(rights.grid->model());
        rights.inherit = rights.frame->findChild<QCheckBox*>(QStringLiteral("chbInherit"));
        return rights;
    }

    // Each right of the grid as allowed and denied: + set, - clear, ~ mixed.
    static QStringList RightStates(const QStandardItemModel* model)
    {
        const auto mark = [model](int row, int column) {
            const Qt::CheckState state = model->item(row, column)->checkState();
            return state == Qt::Checked ? u'+' : state == Qt::PartiallyChecked ? u'~' : u'-';
        };
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row)
            rows << model->item(row, 0)->text() + u' ' + mark(row, 1) + mark(row, 2);
        return rows;
    }

    // The first column of a select on the company database "Firma" as the user connects (role
    // USERS).
    QStringList RowsAs(const QString& user, const QString& sql)
    {
        kis::fb::ConnectionParams params;
        params.Database = DataFile(QStringLiteral("Firma.fdb"));
        params.User = user;
        params.Role = QStringLiteral("USERS");
        kis::fb::Attachment database;
        database.Attach(params);
        kis::fb::Transaction transaction(database);
        transaction.Start();
        kis::fb::Statement select(database, transaction, sql);
        select.Execute();
        QStringList rows;
        while (select.Fetch())
            rows << select.Value(0).AsString().trimmed();
        return rows;
    }

    // Ticks one check box of the rights' grid by keyboard (column 1 allows, 2 denies) and saves with
    // "Uložit", answering yes to the question; the button is off again afterwards.
    void TickAndSave(const UnitRights& rights, int row, int column)
    {
        rights.grid->setFocus();
        rights.grid->setCurrentIndex(rights.model->index(row, column));
        QTest::keyClick(rights.grid, Qt::Key_Space);
        WhenModal([](QWidget* box) { box->findChild<QAbstractButton*>(QStringLiteral("Yes"))->click(); });
        auto* save = rights.frame->findChild<QPushButton*>(QStringLiteral("btnSave"));
        save->setFocus();
        QTest::keyClick(save, Qt::Key_Space);
        EXPECT_FALSE(save->isEnabled()) << Errors().toStdString();
    }

    // Shows in the objects' tree only the objects where the rights are of the kind ("rbPovolena",
    // "rbZakazana", "rbVsechna"), as the user picks it by keyboard.
    static void ShowOnly(const UnitRights& rights, const char* kind)
    {
        auto* button = rights.frame->findChild<QRadioButton*>(QLatin1String(kind));
        ASSERT_NE(button, nullptr) << kind;
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    }

    // The database window at 1366 x 768 opened on a section of its rights branch ("Útvary",
    // "Moduly", ...), and the parts of the frame the user works in; no frame, the test failed, when
    // it does not open.
    struct ReferenceRights
    {
        TAdmDlgAdministration* window = nullptr;
        QTreeWidget* tree = nullptr;
        TAdmFraReferenceRights* frame = nullptr;
        QTableView* childs = nullptr;
        QTableView* holders = nullptr;
        QTableView* rights = nullptr;
        QStandardItemModel* bits = nullptr;
    };
    ReferenceRights OpenReferenceRights(const QString& section)
    {
        ReferenceRights parts;
        parts.window = OpenAdministration(QStringLiteral("TaoDatabaseRoot"));
        if (!parts.window || parts.window->CloseForm()) {
            ADD_FAILURE() << "the database window did not open " << Errors().toStdString();
            return parts;
        }
        parts.window->resize(1366, 768);
        parts.tree = parts.window->findChild<QTreeWidget*>(QStringLiteral("treeObjects"));
        // By keyboard: the rights branch, opened and expanded, then the section.
        OpenNode(*parts.window, QStringLiteral("Oprávnění"));
        parts.tree->setFocus();
        QTest::keyClick(parts.tree, Qt::Key_Right);
        OpenNode(*parts.window, section);
        parts.frame = qobject_cast<TAdmFraReferenceRights*>(parts.window->CurrentFrame());
        if (!parts.frame) {
            ADD_FAILURE() << "no rights frame " << Errors().toStdString() << " in "
                          << TreeTexts(parts.tree).join(u'|').toStdString();
            return parts;
        }
        parts.childs = parts.frame->findChild<QTableView*>(QStringLiteral("grChilds"));
        parts.holders = parts.frame->findChild<QTableView*>(QStringLiteral("grUsersRoles"));
        parts.rights = parts.frame->findChild<QTableView*>(QStringLiteral("grRights"));
        parts.bits = qobject_cast<QStandardItemModel*>(parts.rights->model());
        return parts;
    }

    // The action of the opened object's navigation group.
    static QAction* NodeAction(TAdmDlgAdministration& window, const QString& caption)
    {
        const TrpsAdminObject* opened = window.GetOpenedAdminObject();
        for (int i = 0; opened && i < opened->GetActionsCount(); ++i)
            if (opened->GetAction(i)->text() == caption)
                return opened->GetAction(i);
        ADD_FAILURE() << "no action " << caption.toStdString();
        return nullptr;
    }

    // "Přidat databázi..." of the opened databases node, the name typed into the dialog and OK
    // pressed; the box that comes then is handed to `answer` with the dialog.
    static void AddDatabase(TAdmDlgAdministration& window, const QString& name,
                            const std::function<void(QWidget* box, QWidget* dialog)>& answer)
    {
        WhenModal([&](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edDatabaseName"));
            edit->setFocus();
            QTest::keyClicks(edit, name);
            WhenModal([&, dialog](QWidget* box) { answer(box, dialog); }, dialog);
            dialog->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
        });
        NodeAction(window, QStringLiteral("Přidat databázi..."))->trigger();
        EXPECT_TRUE(WaitFor([&] { return pendingModalSteps == 0; }));
    }

    // The program connected to the company database "Firma" (its companies read anew: the
    // database was registered after the centre had read them).
    void ConnectFirma()
    {
        centre->Companies()->SetActive(false);
        centre->Companies()->SetActive(true);
        ASSERT_TRUE(centre->ConnectBase({}, 70, QStringLiteral("SYSDBA"), {}, 0, false))
            << Errors().toStdString();
    }
};

} // namespace

// The server's tree as the window shows it: companies, their databases with company information and
// persons; a company node opens the grid of its databases with their columns and the actions of
// the object in the navigation bar.
TEST_F(AdmWindowTest, TheServerTreeShowsCompaniesDatabasesAndTheirObjects)
{
    TAdmDlgAdministration* window = OpenAdministration();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->CloseForm()) << Errors().toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Administrace serveru"));
    EXPECT_EQ(window->HelpContext(), 8210);
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("treeObjects"));
    OpenNode(*window, QStringLiteral("Firma"));
    tree->expandAll();
    EXPECT_EQ(TreeTexts(tree),
              (QStringList{"Tento počítač", "  Společnosti", "    Firma", "      Databáze", "        Firma",
                           "          Informace o společnosti", "          Přiřazení osob a uživatelů",
                           "          Protokol změn", "  Uživatelé a skupiny", "    Uživatelé", "    Skupiny",
                           "  Připojení k databázím", "    Settings.fdb"}));
    // The groups are the roles of the settings database.
    OpenNode(*window, QStringLiteral("Skupiny"));
    EXPECT_EQ(GridTexts(*window, 2), (QStringList{"ADMINISTRATORS", "USERS"}));
    OpenNode(*window, QStringLiteral("Společnosti"));
    EXPECT_EQ(GridTexts(*window, 2), QStringList{QStringLiteral("Firma")});
    EXPECT_EQ(GridTexts(*window, 3), QStringList{QStringLiteral("Firma s.r.o.")});
    auto* actions = window->findChild<TAdmActionsBar*>(QStringLiteral("nbActions"));
    QStringList groups;
    for (int i = 0; i < actions->topLevelItemCount(); ++i) {
        groups << actions->topLevelItem(i)->text(0);
        for (int a = 0; a < actions->topLevelItem(i)->childCount(); ++a)
            groups << QStringLiteral("  ") + actions->topLevelItem(i)->child(a)->text(0);
    }
    EXPECT_EQ(groups, (QStringList{"Tento počítač", "  Vlastnosti serveru...", "Společnosti",
                                   "  Přidat společnost...", "  Přidat společnost průvodcem..."}));
    EXPECT_EQ(window->StatusBar()->findChild<QLabel*>(QStringLiteral("lblPath"))->text(),
              QStringLiteral("Tento počítač\\Společnosti"));
    window->resize(1366, 768);
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveArtifact(*window, QStringLiteral("administrace-window.png")));

    // Up a level opens the server; the persons of a database have a frame of their own.
    window->actNodeUp()->trigger();
    EXPECT_EQ(window->GetOpenedAdminObject(), window->RootObject());
    tree->expandAll();
    OpenNode(*window, QStringLiteral("Přiřazení osob a uživatelů"));
    EXPECT_NE(window->CurrentFrame(), nullptr);
    EXPECT_FALSE(window->actShowActionsNavBar()->isEnabled());
    EXPECT_FALSE(window->actExportGridView()->isEnabled());
}

// "Zbalit / Rozbalit větev" collapses the chosen node with all its descendants and nothing beside
// them, and expands it again with all of them, in the server's tree and in a company database's tree
// whose objects are read as they expand.
TEST_F(AdmWindowTest, TheBranchActionCollapsesAndExpandsTheWholeBranchAlone)
{
    const auto branches = [](QTreeWidget* tree) {
        QStringList shown;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->parent() != nullptr && (*it)->childCount() > 0)
                shown << (*it)->text(0) + ((*it)->isExpanded() ? QStringLiteral("+") : QStringLiteral("-"));
        return shown;
    };
    const auto press = [](TAdmDlgAdministration& window, QTreeWidgetItem* node) {
        auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("treeObjects"));
        tree->setCurrentItem(node);
        QCoreApplication::processEvents();
        ASSERT_TRUE(window.actColapseExpandNode()->isEnabled());
        window.actColapseExpandNode()->trigger();
        QCoreApplication::processEvents();
    };
    const auto node = [](QTreeWidget* tree, const QString& caption) {
        QTreeWidgetItem* found = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it && !found; ++it)
            if ((*it)->text(0) == caption)
                found = *it;
        EXPECT_NE(found, nullptr) << caption.toStdString();
        return found;
    };

    TAdmDlgAdministration* server = OpenAdministration();
    ASSERT_TRUE(server && !server->CloseForm()) << Errors().toStdString();
    auto* tree = server->findChild<QTreeWidget*>(QStringLiteral("treeObjects"));
    tree->expandAll();
    press(*server, node(tree, QStringLiteral("Společnosti")));
    EXPECT_EQ(branches(tree), (QStringList{"Společnosti-", "Firma-", "Databáze-", "Firma-",
                                           "Uživatelé a skupiny+", "Připojení k databázím+"}));
    press(*server, node(tree, QStringLiteral("Společnosti")));
    EXPECT_EQ(branches(tree), (QStringList{"Společnosti+", "Firma+", "Databáze+", "Firma+",
                                           "Uživatelé a skupiny+", "Připojení k databázím+"}));
    server->close();
    QCoreApplication::processEvents();

    ConnectFirma();
    TAdmDlgAdministration* database = OpenAdministration(QStringLiteral("TaoDatabaseRoot"));
    ASSERT_TRUE(database && !database->CloseForm()) << Errors().toStdString();
    tree = database->findChild<QTreeWidget*>(QStringLiteral("treeObjects"));
    press(*database, tree->topLevelItem(0));
    press(*database, tree->topLevelItem(0));
    // The rights' sections were read as the branch expanded, and are expanded too.
    const QStringList expanded = branches(tree);
    EXPECT_TRUE(expanded.contains(QStringLiteral("Moduly+"))) << expanded.join(u' ').toStdString();
    EXPECT_TRUE(expanded.filter(QRegularExpression(QStringLiteral("-$"))).isEmpty())
        << expanded.join(u' ').toStdString();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// Shift+F10 opens the context menu of the tree's chosen node by the keys, offering what a right
// click on that node offers.
TEST_F(AdmWindowTest, ShiftF10OpensTheTreesContextMenuAsARightClickDoes)
{
    TAdmDlgAdministration* server = OpenAdministration();
    ASSERT_TRUE(server && !server->CloseForm()) << Errors().toStdString();
    auto* tree = server->findChild<QTreeWidget*>(QStringLiteral("treeObjects"));
    tree->expandAll();
    QTreeWidgetItem* companies = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && !companies; ++it)
        if ((*it)->text(0) == QStringLiteral("Společnosti"))
            companies = *it;
    ASSERT_NE(companies, nullptr);
    tree->setFocus();
    tree->setCurrentItem(companies);
    QCoreApplication::processEvents();
    const auto offered = [](const std::function<void()>& ask) {
        QStringList items;
        QTimer::singleShot(0, [&items] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (const QAction* item : menu->actions())
                    if (!item->isSeparator() && item->isVisible())
                        items << item->text();
                menu->close();
            }
        });
        ask();
        return items;
    };
    const QPoint at = tree->visualItemRect(companies).center();
    const QStringList clicked = offered([&] {
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(tree->viewport(), &click);
    });
    ASSERT_FALSE(clicked.isEmpty());
    EXPECT_EQ(offered([tree] { QTest::keyClick(tree, Qt::Key_F10, Qt::ShiftModifier); }), clicked);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// Without a root class, or with one nobody registered, the window says so and closes.
TEST_F(AdmWindowTest, AMissingOrUnknownRootClosesTheWindowWithItsMessage)
{
    TrpsClassCreator creator;
    ASSERT_TRUE(creator.SetClassName(QStringLiteral("TAdmDlgAdministration"), false));
    const std::unique_ptr<QObject> missing(creator.CreateClass());
    EXPECT_TRUE(qobject_cast<TacForm*>(missing.get())->CloseForm());
    TAdmDlgAdministration* unknown = OpenAdministration(QStringLiteral("TaoNeznamy"));
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(unknown->CloseForm());
    EXPECT_EQ(shown.texts,
              (QStringList{QStringLiteral("Chybí očekávaný parametr \"RootObject\"!"),
                           QStringLiteral("Administrační objekt \"TaoNeznamy\" není zaregistrován!")}));
}

// A company dialog with an empty short name stays open and makes nothing; filled in, OK makes the
// company once and the tree shows it.
TEST_F(AdmWindowTest, ACompanyIsAddedOnlyWithBothNames)
{
    TAdmDlgAdministration* window = OpenAdministration();
    ASSERT_NE(window, nullptr);
    OpenNode(*window, QStringLiteral("Společnosti"));
    QStringList warnings;
    WhenModal([&](QWidget* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("edCompanyName"));
        name->setFocus();
        Type(name, QStringLiteral("Sady Mělník a.s."));
        WhenModal(
            [&](QWidget* box) {
                warnings << box->findChild<QLabel*>(QStringLiteral("Message"))->text();
                box->findChild<QAbstractButton*>(QStringLiteral("OK"))->click();
                // Once the box has gone, the empty short name has the focus.
                QTimer::singleShot(0, dialog, [dialog] {
                    auto* shortName = dialog->findChild<QLineEdit*>(QStringLiteral("edShortName"));
                    EXPECT_EQ(dialog->focusWidget(), shortName);
                    QTest::keyClicks(shortName, QStringLiteral("Sady"));
                    dialog->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
                });
            },
            dialog);
        dialog->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
    });
    NodeAction(*window, QStringLiteral("Přidat společnost..."))->trigger();
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Vyplňte zkrácený i úplný název společnosti!")});
    EXPECT_EQ(SettingsValue(QStringLiteral("SELECT COUNT(*) FROM COMPANY WHERE SHORT_NAME = 'Sady'")).AsInt(),
              1);
    // In the order of the companies model.
    EXPECT_EQ(GridTexts(*window, 2), (QStringList{"Sady", "Firma"}));
    EXPECT_NE(
        TreeItem(window->findChild<QTreeWidget*>(QStringLiteral("treeObjects")), QStringLiteral("Sady")),
        nullptr);
}

// The short name tells the companies apart wherever the user picks one: the company dialog refuses
// the short name of another company, for a new company and for a renamed one, and keeps itself
// open on it; a company keeps its own short name when only its full name changes.
TEST_F(AdmWindowTest, TheCompanyDialogRefusesTheShortNameOfAnotherCompany)
{
    Execute(QStringLiteral("Settings.fdb"),
            QStringLiteral("INSERT INTO COMPANY (NAME, SHORT_NAME) VALUES ('Sady Mělník a.s.', 'Sady')"));
    struct Case
    {
        QString node;   // opened in the tree
        QString action; // of its navigation group
        QString name, shortName;
        QString refusal; // none: saved
    };
    const QString taken = QStringLiteral("Společnost s tímto zkráceným názvem už existuje!");
    const std::vector<Case> cases{
        {QStringLiteral("Společnosti"), QStringLiteral("Přidat společnost..."),
         QStringLiteral("Jiná firma s.r.o."), QStringLiteral("Firma"), taken},
        {QStringLiteral("Sady"), QStringLiteral("Vlastnosti společnosti..."),
         QStringLiteral("Sady Mělník a.s."), QStringLiteral("Firma"), taken},
        {QStringLiteral("Firma"), QStringLiteral("Vlastnosti společnosti..."),
         QStringLiteral("Firma Nová s.r.o."), QStringLiteral("Firma"), QString()},
    };
    TAdmDlgAdministration* window = OpenAdministration();
    ASSERT_NE(window, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE((c.node + u' ' + c.action).toStdString());
        QApplication::setActiveWindow(window);
        OpenNode(*window, c.node);
        QStringList refusals;
        bool focusOnShortName = false;
        WhenModal([&](QWidget* dialog) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("edCompanyName"));
            auto* shortName = dialog->findChild<QLineEdit*>(QStringLiteral("edShortName"));
            Type(name, c.name);
            Type(shortName, c.shortName);
            if (!c.refusal.isEmpty())
                WhenModal(
                    [&, dialog, shortName](QWidget* box) {
                        refusals << box->findChild<QLabel*>(QStringLiteral("Message"))->text();
                        box->findChild<QAbstractButton*>(QStringLiteral("OK"))->click();
                        QTimer::singleShot(0, dialog, [&, dialog, shortName] {
                            focusOnShortName = dialog->isVisible() && dialog->focusWidget() == shortName;
                            dialog->findChild<QAbstractButton*>(QStringLiteral("Button2"))->click();
                        });
                    },
                    dialog);
            dialog->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
        });
        NodeAction(*window, c.action)->trigger();
        ASSERT_TRUE(WaitFor([&] { return pendingModalSteps == 0; }));
        EXPECT_EQ(refusals, c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
        EXPECT_EQ(focusOnShortName, !c.refusal.isEmpty());
    }
    EXPECT_EQ(
        SettingsValue(QStringLiteral("SELECT LIST(SHORT_NAME || '/' || NAME, ', ') FROM (SELECT SHORT_NAME, "
                                     "NAME FROM COMPANY ORDER BY SHORT_NAME)"))
            .AsString(),
        QStringLiteral("Firma/Firma Nová s.r.o., Sady/Sady Mělník a.s."));
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// A company that still has a database is not deleted; "Settings" is no company database's name.
TEST_F(AdmWindowTest, ACompanyWithADatabaseStaysAndNoDatabaseIsCalledSettings)
{
    TAdmDlgAdministration* window = OpenAdministration();
    ASSERT_NE(window, nullptr);
    OpenNode(*window, QStringLiteral("Firma"));
    {
        // Said in a warning of the system's own, no unexpected error.
        DialogAnswers answers;
        NodeAction(*window, QStringLiteral("Smazat společnost"))->trigger();
        EXPECT_EQ(answers.texts, (QStringList{QStringLiteral("Opravdu chcete smazat společnost \"Firma\"?"),
                                              QStringLiteral("Společnost nelze smazat, dokud má databáze. "
                                                             "Nejprve odeberte její databáze.")}));
    }
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
    EXPECT_EQ(SettingsValue(QStringLiteral("SELECT COUNT(*) FROM COMPANY")).AsInt(), 1);

    OpenNode(*window, QStringLiteral("Databáze"));
    QStringList messages;
    AddDatabase(*window, QStringLiteral("SETTINGS"), [&](QWidget* box, QWidget* dialog) {
        messages << box->findChild<QLabel*>(QStringLiteral("Message"))->text();
        box->findChild<QAbstractButton*>(QStringLiteral("OK"))->click();
        QMetaObject::invokeMethod(dialog->findChild<QAbstractButton*>(QStringLiteral("Button2")),
                                  &QAbstractButton::click, Qt::QueuedConnection);
    });
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("Název \"Settings\" patří databázi nastavení, databáze společnosti "
                                         "se tak jmenovat nesmí!")});
    EXPECT_EQ(SettingsValue(QStringLiteral("SELECT COUNT(*) FROM COMPANY_DATABASE")).AsInt(), 1);
}

// The name of a database the list holds already is refused in the dialog's own words, and the dialog
// stays with what was typed.
TEST_F(AdmWindowTest, ADatabaseNameInTheListKeepsTheDialogAndItsText)
{
    TAdmDlgAdministration* window = OpenAdministration();
    ASSERT_NE(window, nullptr);
    OpenNode(*window, QStringLiteral("Databáze"));
    QStringList messages;
    QString kept;
    AddDatabase(*window, QStringLiteral("Firma"), [&](QWidget* box, QWidget* dialog) {
        messages << box->findChild<QLabel*>(QStringLiteral("Message"))->text();
        box->findChild<QAbstractButton*>(QStringLiteral("OK"))->click();
        QTimer::singleShot(0, dialog, [&, dialog] {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("edDatabaseName"));
            kept = dialog->isVisible() && dialog->focusWidget() == name ? name->text() : QString();
            dialog->findChild<QAbstractButton*>(QStringLiteral("Button2"))->click();
        });
    });
    EXPECT_EQ(messages, QStringList{QStringLiteral("Databáze \"Firma\" už je v seznamu databází společnosti "
                                                   "\"Firma\"!")});
    EXPECT_EQ(kept, QStringLiteral("Firma"));
    EXPECT_EQ(SettingsValue(QStringLiteral("SELECT COUNT(*) FROM COMPANY_DATABASE")).AsInt(), 1);
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// The company database the program works in is neither taken off the list nor dropped: the
// administrator is told why. Another one taken off the list keeps its file, which "Přidat
// databázi..." registers again under its name after a question; the program then opens it with its
// data.
TEST_F(AdmWindowTest, TheOpenDatabaseStaysAndAFileTakenOffTheListIsRegisteredAgainAndOpened)
{
    ConnectFirma();
    AddCompanyDatabase(71, QStringLiteral("Archiv"));
    Execute(QStringLiteral("Archiv.fdb"),
            QStringLiteral("INSERT INTO GLO_UTVARY (ID, KOD, NAZEV) VALUES (901, 'ARCH', 'Archiv 2020')"));
    TAdmDlgAdministration* window = OpenAdministration();
    ASSERT_NE(window, nullptr);
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("treeObjects"));
    const auto openDatabase = [&](const QString& name) {
        tree->expandAll();
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == name && (*it)->parent() &&
                (*it)->parent()->text(0) == QStringLiteral("Databáze"))
                tree->setCurrentItem(*it);
        QCoreApplication::processEvents();
        ASSERT_EQ(tree->currentItem()->text(0), name);
    };
    const auto registered = [this](const QString& name) {
        return SettingsValue(
                   QStringLiteral("SELECT COUNT(*) FROM COMPANY_DATABASE WHERE NAME = '%1'").arg(name))
            .AsInt();
    };

    openDatabase(QStringLiteral("Firma"));
    {
        DialogAnswers answers;
        NodeAction(*window, QStringLiteral("Smazat databázi"))->trigger();
        EXPECT_EQ(answers.texts, QStringList{QStringLiteral(
                                     "Databázi \"Firma\" má program právě otevřenou, proto ji nelze "
                                     "odebrat ze seznamu databází společnosti ani smazat. Připojte se "
                                     "nejprve k jiné databázi.")});
    }
    EXPECT_EQ(registered(QStringLiteral("Firma")), 1);
    EXPECT_TRUE(QFileInfo::exists(DataFile(QStringLiteral("Firma.fdb"))));

    openDatabase(QStringLiteral("Archiv"));
    {
        DialogAnswers answers([](const QString& text) {
            return text.contains(QStringLiteral("Chcete smazat i její soubor")) ? QStringLiteral("No")
                                                                                : QStringLiteral("Yes");
        });
        NodeAction(*window, QStringLiteral("Smazat databázi"))->trigger();
        EXPECT_EQ(answers.texts.size(), 2) << answers.texts.join(u'|').toStdString();
    }
    EXPECT_EQ(registered(QStringLiteral("Archiv")), 0);
    ASSERT_TRUE(QFileInfo::exists(DataFile(QStringLiteral("Archiv.fdb"))));

    OpenNode(*window, QStringLiteral("Databáze"));
    QStringList questions;
    AddDatabase(*window, QStringLiteral("Archiv"), [&](QWidget* box, QWidget*) {
        questions << box->findChild<QLabel*>(QStringLiteral("Message"))->text();
        box->findChild<QAbstractButton*>(QStringLiteral("Yes"))->click();
    });
    EXPECT_EQ(questions, QStringList{QStringLiteral("Databáze \"Archiv\" už na serveru je, ale žádná "
                                                    "společnost ji nemá v seznamu svých databází. Chcete ji "
                                                    "přidat do seznamu databází této společnosti?")});
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
    ASSERT_EQ(registered(QStringLiteral("Archiv")), 1);
    EXPECT_NE(TreeItem(tree, QStringLiteral("Archiv")), nullptr);

    const int archive =
        SettingsValue(QStringLiteral("SELECT ID FROM COMPANY_DATABASE WHERE NAME = 'Archiv'")).AsInt();
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    centre->Companies()->SetActive(false);
    centre->Companies()->SetActive(true);
    ASSERT_TRUE(centre->ChangeCompanyDatabase(archive, false)) << Errors().toStdString();
    EXPECT_EQ(centre->CompanyDatabaseID(), archive);
    EXPECT_EQ(
        Query(QStringLiteral("SELECT NAZEV FROM GLO_UTVARY WHERE KOD = 'ARCH'"), QStringLiteral("Archiv.fdb"))
            .AsString(),
        QStringLiteral("Archiv 2020"));
}

// A new company information is saved with its button and stays in the dialog as an existing one,
// whose logo page then takes a picture from a file, stored as "LOGO_1" on OK. Later only its IČO
// changes: left short it is refused with its text, whole it is saved on OK.
TEST_F(AdmWindowTest, CompanyInformationIsSavedWithItsLogoAndAChangedNumber)
{
    TAdmDlgAdministration* window = OpenAdministration();
    ASSERT_NE(window, nullptr);
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    OpenNode(*window, QStringLiteral("Informace o společnosti"));
    QTemporaryDir folder;
    const QString logo = folder.filePath(QStringLiteral("logo.png"));
    {
        QFile file(logo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(LogoPicture());
    }
    bool saved = false;
    WhenModal([&](QWidget* dialog) {
        auto* pages = dialog->findChild<QTabWidget*>(QStringLiteral("pcMain"));
        auto* logos = dialog->findChild<QWidget*>(QStringLiteral("tabLogos"));
        auto* save = dialog->findChild<QPushButton*>(QStringLiteral("btnSaveInfo"));
        EXPECT_FALSE(pages->isTabEnabled(pages->indexOf(logos)));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("edBussinessName"));
        name->setFocus();
        Type(name, QStringLiteral("Firma Nová s.r.o."));
        auto* from = dialog->findChild<kis::ui::DateEdit*>(QStringLiteral("edValidFrom"));
        from->setFocus();
        Type(from, QStringLiteral("1.3.2026"));
        SaveArtifact(*dialog, QStringLiteral("administrace-company-information.png"));
        EXPECT_TRUE(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_FALSE(save->isEnabled());
        ASSERT_TRUE(pages->isTabEnabled(pages->indexOf(logos)));
        saved = true;
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                          pages->tabBar()->tabRect(pages->indexOf(logos)).center());
        EXPECT_EQ(pages->currentWidget(), logos);
        WhenModal(
            [&](QWidget* files) {
                auto* fileName = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(fileName, nullptr);
                fileName->setText(logo);
                QTest::keyClick(fileName, Qt::Key_Return);
            },
            dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnLoad")), Qt::LeftButton);
        dialog->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
    });
    NodeAction(*window, QStringLiteral("Přidat informace o společnosti..."))->trigger();
    ASSERT_TRUE(saved);
    EXPECT_EQ(SettingsValue(QStringLiteral("SELECT COUNT(*) FROM COMPANY_INFO WHERE BUSINESS_NAME = "
                                           "'Firma Nová s.r.o.' AND VALID_FROM = DATE '2026-03-01'"))
                  .AsInt(),
              1);
    EXPECT_EQ(
        SettingsValue(QStringLiteral("SELECT OCTET_LENGTH(L.\"VALUE\") FROM COMPANY_LOGOS L JOIN "
                                     "COMPANY_INFO I ON I.ID = L.ID_COMPANY_INFO WHERE I.BUSINESS_NAME = "
                                     "'Firma Nová s.r.o.' AND L.NAME = 'LOGO_1'"))
            .AsInt(),
        LogoPicture().size());
    EXPECT_TRUE(GridTexts(*window, 2).contains(QStringLiteral("Firma Nová s.r.o.")));

    // The dialog has gone: the window is in front again.
    QApplication::setActiveWindow(window);
    ClickGridRow(*window, QStringLiteral("Firma Nová s.r.o."));
    QStringList warnings;
    WhenModal([&](QWidget* dialog) {
        auto* ico = dialog->findChild<QLineEdit*>(QStringLiteral("edICO"));
        ico->setFocus();
        Type(ico, QStringLiteral("2707435"));
        WhenModal(
            [&, dialog, ico](QWidget* box) {
                warnings << box->findChild<QLabel*>(QStringLiteral("Message"))->text();
                box->findChild<QAbstractButton*>(QStringLiteral("OK"))->click();
                QTimer::singleShot(0, dialog, [dialog, ico] {
                    Type(ico, QStringLiteral("27074358"));
                    dialog->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
                });
            },
            dialog);
        dialog->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
    });
    ClickLink(*window, QStringLiteral("Vlastnosti informací o společnosti..."));
    EXPECT_TRUE(WaitFor([&] { return !warnings.isEmpty() && pendingModalSteps == 0; }));
    EXPECT_EQ(warnings, QStringList{QStringLiteral("IČ musí mít osm číslic!")});
    EXPECT_EQ(SettingsValue(QStringLiteral("SELECT ICO FROM COMPANY_INFO WHERE BUSINESS_NAME = "
                                           "'Firma Nová s.r.o.'"))
                  .AsString(),
              QStringLiteral("27074358"));
}

// The registration numbers take what their masks allow: a DIČ of two letters and nine digits is
// left incomplete, eight or ten digits (or three, a hyphen and ten) are whole.
TEST(AdmMaskedEdit, TheTaxNumberMaskTakesItsTwoForms)
{
    TAdmMaskedEdit edit;
    edit.SetMask(TAdmMaskedEdit::DICMask());
    const struct
    {
        const char* Typed;
        bool Valid;
    } cases[] = {{"CZ12345678", true},
                 {"CZ1234567890", true},
                 {"CZ123456789", false},
                 {"123-1234567890", true},
                 {"123-12345678", true},
                 {"12-12345678", false},
                 {"", true}};
    for (const auto& c : cases) {
        edit.clear();
        QTest::keyClicks(&edit, QString::fromLatin1(c.Typed));
        EXPECT_EQ(edit.IsValid(), c.Valid) << c.Typed;
    }
    // What cannot match is not taken at all.
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("CZ12A45"));
    EXPECT_EQ(edit.text(), QStringLiteral("CZ1245"));
}

// The audit log of the company database: the writes of its registers are read back with the
// filters a user chooses by keyboard; an inverted interval is refused without reading.
TEST_F(AdmWindowTest, TheAuditLogShowsTheChangesTheFiltersSelect)
{
    Execute(QStringLiteral("Firma.fdb"),
            QStringLiteral("INSERT INTO GLO_TITULY (ID, TITUL) VALUES (9001, 'Th.Z.')"));
    Execute(QStringLiteral("Firma.fdb"),
            QStringLiteral("UPDATE GLO_TITULY SET TITUL = 'Th.Y.' WHERE ID = 9001"));
    const QString titles =
        Query(QStringLiteral("SELECT DESCRIPTION FROM SYS$TABLES WHERE TABLE_NAME = 'GLO_TITULY'"),
              QStringLiteral("Firma.fdb"))
            .AsString();
    TAdmDlgAdministration* window = OpenAdministration();
    ASSERT_NE(window, nullptr);
    window->findChild<QTreeWidget*>(QStringLiteral("treeObjects"))->expandAll();
    OpenNode(*window, QStringLiteral("Protokol změn"));
    auto* frame = qobject_cast<TAdmFraLogging*>(window->CurrentFrame());
    ASSERT_NE(frame, nullptr) << Errors().toStdString();
    EXPECT_FALSE(frame->LogDataProc()->Active()) << "nothing is read before the button is pressed";

    auto* table = frame->findChild<QComboBox*>(QStringLiteral("TableComboBox"));
    auto* operation = frame->findChild<QComboBox*>(QStringLiteral("OperationComboBox"));
    EXPECT_EQ(operation->itemText(0), QStringLiteral("(všechny položky)"));
    table->setFocus();
    QTest::keyClicks(table, titles);
    ASSERT_EQ(table->currentText(), titles);
    operation->setFocus();
    QTest::keyClick(operation, Qt::Key_Down);
    QTest::keyClick(operation, Qt::Key_Down);
    EXPECT_EQ(operation->currentText(), QStringLiteral("Změněno"));
    auto* details = frame->findChild<QCheckBox*>(QStringLiteral("ShowDetailsCheckBox"));
    details->setFocus();
    QTest::keyClick(details, Qt::Key_Space);
    auto* read = frame->findChild<QPushButton*>(QStringLiteral("btnReadData"));
    read->setFocus();
    QTest::keyClick(read, Qt::Key_Space);
    ASSERT_TRUE(frame->LogDataProc()->Active()) << Errors().toStdString();

    auto* grid = frame->findChild<kis::ui::Grid*>(QStringLiteral("LogGrid"));
    QAbstractItemModel* shownRows = grid->View()->model();
    ASSERT_EQ(shownRows->rowCount(), 1);
    QStringList headers;
    QStringList cells;
    for (int column = 0; column < shownRows->columnCount(); ++column) {
        if (grid->View()->isColumnHidden(column))
            continue;
        headers << shownRows->headerData(column, Qt::Horizontal).toString();
        cells << shownRows->index(0, column).data().toString();
    }
    EXPECT_EQ(headers, (QStringList{"Tabulka", "Identifikátor", "Operace", "Pracovník", "Přihlášení", "Datum",
                                    "Čas", "Sloupec", "Původní hodnota", "Nová hodnota"}));
    EXPECT_EQ(cells.mid(0, 5), (QStringList{titles, "9001", "Změněno", "Správce Jan", "SYSDBA"}));
    EXPECT_EQ(cells.mid(7), (QStringList{"TITUL", "Th.Z.", "Th.Y."}));
    window->resize(1366, 768);
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveArtifact(*window, QStringLiteral("administrace-audit-log.png")));

    // An end before the start: the warning, and the last result stays.
    QStringList warnings;
    WhenModal([&](QWidget* box) {
        warnings << box->findChild<QLabel*>(QStringLiteral("Message"))->text();
        box->findChild<QAbstractButton*>(QStringLiteral("OK"))->click();
    });
    auto* fromDate = frame->findChild<kis::ui::DateEdit*>(QStringLiteral("FromDateEdit"));
    auto* toDate = frame->findChild<kis::ui::DateEdit*>(QStringLiteral("ToDateEdit"));
    fromDate->setFocus();
    QTest::keyClicks(fromDate, QStringLiteral("2.1.2030"));
    toDate->setFocus();
    QTest::keyClicks(toDate, QStringLiteral("1.1.2030"));
    read->setFocus();
    QTest::keyClick(read, Qt::Key_Space);
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Začátek intervalu nesmí být pozdější než jeho konec!")});
    EXPECT_FALSE(frame->LogDataProc()->Active());

    // The dates in order, the day interval from 16:00 to 8:00: refused in an error box, no
    // unexpected error, nothing read.
    toDate->setFocus();
    toDate->selectAll();
    QTest::keyClicks(toDate, QStringLiteral("3.1.2030"));
    auto* dayFrom = frame->findChild<QTimeEdit*>(QStringLiteral("DayIntervalFromEdit"));
    auto* dayTo = frame->findChild<QTimeEdit*>(QStringLiteral("DayIntervalToEdit"));
    // The hours stepped up by keyboard.
    for (const auto& [edit, hours] : {std::pair{dayFrom, 16}, std::pair{dayTo, 8}}) {
        edit->setFocus();
        edit->setCurrentSection(QDateTimeEdit::HourSection);
        for (int hour = 0; hour < hours; ++hour)
            QTest::keyClick(edit, Qt::Key_Up);
    }
    auto* useDayInterval = frame->findChild<QCheckBox*>(QStringLiteral("UseDayIntervalCheckBox"));
    useDayInterval->setFocus();
    QTest::keyClick(useDayInterval, Qt::Key_Space);
    ASSERT_EQ(dayFrom->time(), QTime(16, 0));
    ASSERT_EQ(dayTo->time(), QTime(8, 0));
    QStringList errors;
    WhenModal([&](QWidget* box) {
        errors << box->findChild<QLabel*>(QStringLiteral("Message"))->text();
        box->findChild<QAbstractButton*>(QStringLiteral("OK"))->click();
    });
    read->setFocus();
    QTest::keyClick(read, Qt::Key_Space);
    EXPECT_EQ(errors, QStringList{QStringLiteral("Začátek intervalu nesmí být pozdější než jeho konec!")});
    EXPECT_EQ(frame->focusWidget(), dayFrom);
    EXPECT_FALSE(frame->LogDataProc()->Active());
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// The audit log as an administrator reads it in the window filling a 1366×768 screen: every label,
// check box and edit of the filters whole, a table chosen and dates typed by keyboard show as typed,
// and the rows read are those of that table between those dates.
TEST_F(AdmWindowTest, TheAuditLogFiltersByTableAndTypedDatesAtTheSizeOfALaptopScreen)
{
    const QString entry =
        QStringLiteral("INSERT INTO SYS$LOGDATA (ID, ID_TABLE, RECORD_ID, OPERATION, USER_NAME, DATE_TIME) "
                       "SELECT NEXT VALUE FOR G_SYS$LOGDATA, ID, '%2', 'UPDATE', 'NOVAK', TIMESTAMP '%3' "
                       "FROM SYS$TABLES WHERE TABLE_NAME = '%1'");
    for (const auto& [table, record, time] : {std::tuple{"GLO_TITULY", "1", "2026-12-10 10:00"},
                                              std::tuple{"GLO_TITULY", "2", "2026-12-16 10:00"},
                                              std::tuple{"GLO_TITULY", "3", "2026-12-20 10:00"},
                                              std::tuple{"GLO_KRAJE", "4", "2026-12-16 11:00"}})
        Execute(QStringLiteral("Firma.fdb"),
                entry.arg(QLatin1String(table), QLatin1String(record), QLatin1String(time)));
    const QString titles =
        Query(QStringLiteral("SELECT DESCRIPTION FROM SYS$TABLES WHERE TABLE_NAME = 'GLO_TITULY'"),
              QStringLiteral("Firma.fdb"))
            .AsString();
    TAdmDlgAdministration* window = OpenAdministration();
    ASSERT_NE(window, nullptr);
    window->resize(1366, 768);
    window->findChild<QTreeWidget*>(QStringLiteral("treeObjects"))->expandAll();
    OpenNode(*window, QStringLiteral("Protokol změn"));
    auto* frame = qobject_cast<TAdmFraLogging*>(window->CurrentFrame());
    ASSERT_NE(frame, nullptr) << Errors().toStdString();
    // The tree dragged as wide as the splitter lets it: the filters keep the room they need.
    window->findChild<QSplitter*>(QStringLiteral("splTree"))->setSizes({1366, 0});
    QCoreApplication::processEvents();

    auto* table = frame->findChild<QComboBox*>(QStringLiteral("TableComboBox"));
    table->setFocus();
    QTest::keyClicks(table, titles);
    ASSERT_EQ(table->currentText(), titles);
    auto* from = frame->findChild<kis::ui::DateEdit*>(QStringLiteral("FromDateEdit"));
    from->setFocus();
    QTest::keyClicks(from, QStringLiteral("15.12.2026"));
    QTest::keyClick(from, Qt::Key_Tab);
    auto* to = frame->findChild<kis::ui::DateEdit*>(QStringLiteral("ToDateEdit"));
    to->setFocus();
    QTest::keyClicks(to, QStringLiteral("16.12.2026"));
    QTest::keyClick(to, Qt::Key_Tab);
    auto* read = frame->findChild<QPushButton*>(QStringLiteral("btnReadData"));
    read->setFocus();
    QTest::keyClick(read, Qt::Key_Space);
    ASSERT_TRUE(frame->LogDataProc()->Active()) << Errors().toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveArtifact(*window, QStringLiteral("administrace-audit-log-filters.png")));

    // Whole texts, and edits wide enough for what was typed into them.
    for (const QLabel* label : frame->findChildren<QLabel*>())
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    for (const QAbstractButton* button : frame->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->text().isEmpty()) {
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        }
    }
    for (const QWidget* edit : std::initializer_list<QWidget*>{from, to})
        EXPECT_GE(edit->width(), edit->minimumSizeHint().width()) << edit->objectName().toStdString();
    for (const char* name : {"FromTimeEdit", "ToTimeEdit", "DayIntervalFromEdit", "DayIntervalToEdit"}) {
        const auto* time = frame->findChild<QWidget*>(QLatin1String(name));
        EXPECT_GE(time->width(), time->sizeHint().width()) << name;
    }
    EXPECT_EQ(from->text(), QStringLiteral("15.12.2026"));
    EXPECT_EQ(to->text(), QStringLiteral("16.12.2026"));

    // The day of the end counts from its midnight: the 16th's entry is past it.
    auto* grid = frame->findChild<kis::ui::Grid*>(QStringLiteral("LogGrid"));
    QAbstractItemModel* rows = grid->View()->model();
    EXPECT_EQ(rows->rowCount(), 0);
    to->setFocus();
    to->selectAll();
    QTest::keyClicks(to, QStringLiteral("17.12.2026"));
    read->setFocus();
    QTest::keyClick(read, Qt::Key_Space);
    QStringList shown;
    for (int row = 0; row < rows->rowCount(); ++row)
        shown << rows->index(row, 1).data().toString() + u' ' + rows->index(row, 2).data().toString();
    EXPECT_EQ(shown, QStringList{titles + QStringLiteral(" 2")});
}

namespace {

// Fills a properties dialog's edits by keyboard and presses OK.
void TypeAndConfirm(QWidget* dialog, const std::vector<std::pair<const char*, QString>>& edits)
{
    for (const auto& [name, text] : edits) {
        auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        Type(edit, text);
    }
    dialog->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
}

} // namespace

// The company database's own tree: a book added to a type, a period added by keyboard gives the book
// a detail in it, a segment outside its period is refused and one within it is kept.
TEST_F(AdmWindowTest, TheDatabaseTreeAddsBooksPeriodsAndSegments)
{
    ConnectFirma();
    TAdmDlgAdministration* window = OpenAdministration(QStringLiteral("TaoDatabaseRoot"));
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->CloseForm()) << Errors().toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Administrace databáze"));
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("treeObjects"));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Firma"));
    QStringList branches;
    for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i)
        branches << tree->topLevelItem(0)->child(i)->text(0);
    EXPECT_EQ(branches.mid(0, 2), (QStringList{"Typy knih", "Období"}));
    // The grid lists the root's objects as soon as the window opens.
    EXPECT_EQ(GridTexts(*window, 2), branches);

    // A book of the first type, by keyboard.
    const QString typeName = Query(QStringLiteral("SELECT FIRST 1 NAME FROM SYS$BOOKS_TYPES ORDER BY NAME"),
                                   QStringLiteral("Firma.fdb"))
                                 .AsString();
    tree->expandAll();
    OpenNode(*window, typeName);
    WhenModal([](QWidget* dialog) {
        TypeAndConfirm(dialog, {{"edKod", QStringLiteral("KN")}, {"edPopis", QStringLiteral("Kniha nová")}});
    });
    NodeAction(*window, QStringLiteral("Přidat knihu..."))->trigger();
    EXPECT_EQ(GridTexts(*window, 2), QStringList{QStringLiteral("KN - Kniha nová")})
        << Errors().toStdString();

    // Another book given that code in its properties is refused as a new one is: the dialog says so
    // in its own words and nothing is stored.
    WhenModal([](QWidget* dialog) {
        TypeAndConfirm(dialog, {{"edKod", QStringLiteral("KD")}, {"edPopis", QStringLiteral("Kniha druhá")}});
    });
    NodeAction(*window, QStringLiteral("Přidat knihu..."))->trigger();
    tree->expandAll();
    OpenNode(*window, QStringLiteral("KD - Kniha druhá"));
    QStringList refusals;
    WhenModal([&refusals](QWidget* dialog) {
        WhenModal(
            [&refusals](QWidget* box) {
                refusals << box->findChild<QLabel*>(QStringLiteral("Message"))->text();
                box->findChild<QAbstractButton*>(QStringLiteral("OK"))->click();
            },
            dialog);
        TypeAndConfirm(dialog, {{"edKod", QStringLiteral("KN")}});
        dialog->findChild<QAbstractButton*>(QStringLiteral("Button2"))->click();
    });
    NodeAction(*window, QStringLiteral("Vlastnosti knihy..."))->trigger();
    EXPECT_EQ(refusals, QStringList{QStringLiteral("Kniha s tímto kódem už existuje!")})
        << Errors().toStdString();
    EXPECT_EQ(Query(QStringLiteral("SELECT LIST(CODE, ',') FROM (SELECT CODE FROM SYS$BOOKS WHERE CODE IN "
                                   "('KN', 'KD', 'KX') ORDER BY CODE)"),
                    QStringLiteral("Firma.fdb"))
                  .AsString(),
              QStringLiteral("KD,KN"));

    // A period, then the new book lists a detail in it.
    OpenNode(*window, QStringLiteral("Období"));
    const int periods = static_cast<int>(GridTexts(*window, 2).size());
    WhenModal([](QWidget* dialog) {
        TypeAndConfirm(dialog, {{"edNazev", QStringLiteral("2031")},
                                {"edDatumOd", QStringLiteral("1.1.2031")},
                                {"edDatumDo", QStringLiteral("31.12.2031")}});
    });
    NodeAction(*window, QStringLiteral("Přidat období..."))->trigger();
    EXPECT_EQ(GridTexts(*window, 2).size(), static_cast<qsizetype>(periods + 1)) << Errors().toStdString();
    EXPECT_EQ(Query(QStringLiteral(
                        "SELECT COUNT(*) FROM SYS$BOOKS_DETAILS D JOIN SYS$BOOKS B ON B.ID = D.ID_BOOK "
                        "JOIN SYS$PERIODS P ON P.ID = D.ID_PERIOD WHERE B.CODE = 'KN' AND P.NAME = '2031'"),
                    QStringLiteral("Firma.fdb"))
                  .AsInt(),
              1);
    tree->expandAll();
    OpenNode(*window, QStringLiteral("KN - Kniha nová"));
    EXPECT_TRUE(GridTexts(*window, 2).contains(QStringLiteral("2031-01-01")))
        << GridTexts(*window, 2).join(u'|').toStdString();

    // A segment a day past its period is refused and the dialog stays; within it, it is kept.
    OpenNode(*window, QStringLiteral("2031"));
    QStringList messages;
    WhenModal([&messages](QWidget* dialog) {
        WhenModal(
            [&messages, dialog](QWidget* box) {
                messages << box->findChild<QLabel*>(QStringLiteral("Message"))->text();
                box->findChild<QAbstractButton*>(QStringLiteral("OK"))->click();
                QTimer::singleShot(0, dialog, [dialog] {
                    TypeAndConfirm(dialog, {{"edDatumDo", QStringLiteral("31.3.2031")}});
                });
            },
            dialog);
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("edObdobi"))->text(), QStringLiteral("2031"));
        TypeAndConfirm(dialog, {{"edNazev", QStringLiteral("Q1")},
                                {"edDatumOd", QStringLiteral("1.1.2031")},
                                {"edDatumDo", QStringLiteral("1.1.2032")}});
    });
    NodeAction(*window, QStringLiteral("Přidat členění období..."))->trigger();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Konec členění musí ležet v rozsahu období!")});
    EXPECT_EQ(GridTexts(*window, 2), QStringList{QStringLiteral("Q1")}) << Errors().toStdString();
    window->resize(1366, 768);
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveArtifact(*window, QStringLiteral("administrace-database-tree.png")));
}

// What the actions of periods, segments and books change is shown in the tree and the grid as soon
// as the action ends, also where the action's own node goes with it: no stale node nor row waits for
// a refresh by hand.
TEST_F(AdmWindowTest, PeriodsSegmentsAndBooksChangedInTheTreeAreShownAtOnce)
{
    ConnectFirma();
    TAdmDlgAdministration* window = OpenAdministration(QStringLiteral("TaoDatabaseRoot"));
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->CloseForm()) << Errors().toStdString();
    window->resize(1366, 768);
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("treeObjects"));
    // A link runs its action once clicked, and the action leaves for its end what frees its node.
    const auto settle = [] {
        for (int round = 0; round < 2; ++round)
            QCoreApplication::processEvents();
    };
    const auto treeHolds = [tree, settle](const QString& text) {
        settle();
        tree->expandAll();
        return TreeItem(tree, text) != nullptr;
    };
    // The window comes to the front again after a dialog, before the user clicks into its grid.
    const auto clickRow = [window](const QString& text) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ClickGridRow(*window, text);
    };

    OpenNode(*window, QStringLiteral("Období"));
    WhenModal([](QWidget* dialog) {
        TypeAndConfirm(dialog, {{"edNazev", QStringLiteral("2031")},
                                {"edDatumOd", QStringLiteral("1.1.2031")},
                                {"edDatumDo", QStringLiteral("31.12.2031")}});
    });
    NodeAction(*window, QStringLiteral("Přidat období..."))->trigger();
    ASSERT_TRUE(treeHolds(QStringLiteral("2031"))) << Errors().toStdString();
    OpenNode(*window, QStringLiteral("2031"));
    WhenModal([](QWidget* dialog) {
        TypeAndConfirm(dialog, {{"edNazev", QStringLiteral("Q1")},
                                {"edDatumOd", QStringLiteral("1.1.2031")},
                                {"edDatumDo", QStringLiteral("31.3.2031")}});
    });
    NodeAction(*window, QStringLiteral("Přidat členění období..."))->trigger();
    ASSERT_EQ(GridTexts(*window, 2), QStringList{QStringLiteral("Q1")}) << Errors().toStdString();

    // The period renamed: its node and the periods' grid carry the new name.
    WhenModal([](QWidget* dialog) { TypeAndConfirm(dialog, {{"edNazev", QStringLiteral("Rok 2031")}}); });
    NodeAction(*window, QStringLiteral("Vlastnosti období..."))->trigger();
    EXPECT_TRUE(treeHolds(QStringLiteral("Rok 2031"))) << TreeTexts(tree).join(u'|').toStdString();
    EXPECT_FALSE(treeHolds(QStringLiteral("2031")));
    EXPECT_EQ(Query(QStringLiteral("SELECT NAME FROM SYS$PERIODS"), QStringLiteral("Firma.fdb")).AsString(),
              QStringLiteral("Rok 2031"));

    // The segment deleted from the period's grid leaves it.
    OpenNode(*window, QStringLiteral("Rok 2031"));
    clickRow(QStringLiteral("Q1"));
    ClickLink(*window, QStringLiteral("Smazat členění období"));
    settle();
    EXPECT_EQ(GridTexts(*window, 2), QStringList()) << Errors().toStdString();
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM SYS$PERIOD_SEGMENTS"), QStringLiteral("Firma.fdb"))
                  .AsInt(),
              0);

    // A deleted book and a deleted period leave the tree.
    const QString typeName = Query(QStringLiteral("SELECT FIRST 1 NAME FROM SYS$BOOKS_TYPES ORDER BY NAME"),
                                   QStringLiteral("Firma.fdb"))
                                 .AsString();
    OpenNode(*window, typeName);
    WhenModal([](QWidget* dialog) {
        TypeAndConfirm(dialog, {{"edKod", QStringLiteral("KN")}, {"edPopis", QStringLiteral("Kniha nová")}});
    });
    NodeAction(*window, QStringLiteral("Přidat knihu..."))->trigger();
    tree->expandAll();
    OpenNode(*window, QStringLiteral("KN - Kniha nová"));
    NodeAction(*window, QStringLiteral("Smazat knihu"))->trigger();
    EXPECT_FALSE(treeHolds(QStringLiteral("KN - Kniha nová"))) << Errors().toStdString();
    EXPECT_EQ(
        Query(QStringLiteral("SELECT COUNT(*) FROM SYS$BOOKS WHERE CODE = 'KN'"), QStringLiteral("Firma.fdb"))
            .AsInt(),
        0);

    OpenNode(*window, QStringLiteral("Rok 2031"));
    WhenModal([](QWidget* box) { box->findChild<QAbstractButton*>(QStringLiteral("Yes"))->click(); });
    NodeAction(*window, QStringLiteral("Smazat období"))->trigger();
    EXPECT_FALSE(treeHolds(QStringLiteral("Rok 2031"))) << Errors().toStdString();
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM SYS$PERIODS"), QStringLiteral("Firma.fdb")).AsInt(),
              0);
}

// The numbering of a book type: fully automatic numbering takes the following number and checks
// duplicities without a choice; the defaults saved reach the type in the database.
TEST_F(AdmWindowTest, BookTypeDefaultsFollowTheNumberingChoiceAndAreSaved)
{
    ConnectFirma();
    TAdmDlgAdministration* window = OpenAdministration(QStringLiteral("TaoDatabaseRoot"));
    ASSERT_NE(window, nullptr);
    const QString typeName = Query(QStringLiteral("SELECT FIRST 1 NAME FROM SYS$BOOKS_TYPES ORDER BY NAME"),
                                   QStringLiteral("Firma.fdb"))
                                 .AsString();
    window->findChild<QTreeWidget*>(QStringLiteral("treeObjects"))->expandAll();
    OpenNode(*window, typeName);
    WhenModal([](QWidget* dialog) {
        auto* generate = dialog->findChild<QRadioButton*>(QStringLiteral("rbGenerovani"));
        auto* automatic = dialog->findChild<QRadioButton*>(QStringLiteral("rbAutoCislovani"));
        auto* smallest = dialog->findChild<QRadioButton*>(QStringLiteral("rbNejmensi"));
        auto* duplicity = dialog->findChild<QCheckBox*>(QStringLiteral("cbDuplicity"));
        auto* sequence = dialog->findChild<QCheckBox*>(QStringLiteral("cbSouslednost"));
        generate->click();
        smallest->click();
        EXPECT_TRUE(duplicity->isEnabled());
        sequence->setChecked(true);
        EXPECT_TRUE(duplicity->isChecked());
        EXPECT_FALSE(duplicity->isEnabled());
        sequence->setChecked(false);
        EXPECT_TRUE(duplicity->isEnabled());
        automatic->click();
        EXPECT_TRUE(dialog->findChild<QRadioButton*>(QStringLiteral("rbNasledujici"))->isChecked());
        EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("rgTypCislovani"))->isEnabled());
        EXPECT_FALSE(duplicity->isEnabled());
        dialog->resize(460, 560);
        SaveArtifact(*dialog, QStringLiteral("administrace-book-type-properties.png"));
        TypeAndConfirm(dialog, {{"edMaska", QStringLiteral("KT####")}});
    });
    NodeAction(*window, QStringLiteral("Vlastnosti typu knihy..."))->trigger();
    EXPECT_EQ(
        Query(QStringLiteral(
                  "SELECT DEF_AUTO_NUMBERING || ',' || DEF_NEXT_NUMBER_TYPE || ',' || "
                  "DEF_CHECK_DOUBLE_COUNTING || ',' || DEF_DOC_NO_MASK FROM SYS$BOOKS_TYPES WHERE NAME = '") +
                  typeName + QStringLiteral("'"),
              QStringLiteral("Firma.fdb"))
            .AsString(),
        QStringLiteral("1,1,1,KT####"))
        << Errors().toStdString();
}

// The module settings of the company database: a value chosen by keyboard is written at once and
// the loaded module follows it.
TEST_F(AdmWindowTest, ModuleSettingsAndRecordStateOptionsChosenByKeyboardAreWritten)
{
    ConnectFirma();
    ASSERT_TRUE(centre->LoadModules()) << Errors().toStdString();
    TAdmDlgAdministration* window = OpenAdministration(QStringLiteral("TaoDatabaseRoot"));
    ASSERT_NE(window, nullptr);
    OpenNode(*window, QStringLiteral("Nastavení"));
    auto* units = window->CurrentFrame()
                      ? window->CurrentFrame()->findChild<QTableWidget*>(QStringLiteral("tvUnits"))
                      : nullptr;
    ASSERT_NE(units, nullptr) << Errors().toStdString();
    int row = -1;
    for (int r = 0; r < units->rowCount(); ++r)
        if (units->item(r, 0)->text().compare(QLatin1String("globalni"), Qt::CaseInsensitive) == 0)
            row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(units->item(row, 2)->text(), QStringLiteral("Útvary i položky"));
    units->setFocus();
    units->setCurrentCell(row, 2);
    QTest::keyClick(units, Qt::Key_F2);
    auto* editor = units->findChild<QComboBox*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits its value queued
    EXPECT_EQ(units->item(row, 2)->text(), QStringLiteral("Pouze útvary")) << Errors().toStdString();
    EXPECT_EQ(Query(QStringLiteral(
                        "SELECT \"VALUE\" FROM SYS$SETTINGS WHERE UPPER(NAME) = 'MODULES.GLOBALNI.UTVARY'"),
                    QStringLiteral("Firma.fdb"))
                  .AsString(),
              QStringLiteral("1"));
    window->resize(1366, 768);
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveArtifact(*window, QStringLiteral("administrace-database-settings.png")));
    EXPECT_EQ(centre->GetModuleByName(QStringLiteral("globalni"))->UnitsSettings(), musUnits);

    // The units' records move on to "Zařazeno" by themselves once the window closes; a state the
    // table does not use cannot be chosen.
    auto* states = window->CurrentFrame()->findChild<QTableWidget*>(QStringLiteral("tvStates"));
    // The five moves stand under one caption above their own.
    auto* stateHeader = qobject_cast<kis::ui::GridHeader*>(states->horizontalHeader());
    ASSERT_NE(stateHeader, nullptr);
    ASSERT_EQ(stateHeader->Bands().size(), 2U);
    EXPECT_EQ(stateHeader->Bands().back().Caption, QStringLiteral("Automatický přesun stavů do"));
    EXPECT_EQ(stateHeader->Bands().back().Columns, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(stateHeader->BandRect(1).isEmpty());
    const QString unitsTable =
        Query(QStringLiteral("SELECT DESCRIPTION FROM SYS$TABLES WHERE TABLE_NAME = 'GLO_UTVARY'"),
              QStringLiteral("Firma.fdb"))
            .AsString();
    const QList<QTableWidgetItem*> found = states->findItems(unitsTable, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    const int unitsRow = found.front()->row();
    EXPECT_FALSE(states->item(unitsRow, 3)->flags() & Qt::ItemIsUserCheckable) << "Akt. do bil.";
    states->setFocus();
    states->setCurrentCell(unitsRow, 1);
    QTest::keyClick(states->viewport(), Qt::Key_Space);
    EXPECT_EQ(states->item(unitsRow, 1)->checkState(), Qt::Checked);
    delete window;
    QCoreApplication::processEvents();
    EXPECT_EQ(
        Query(QStringLiteral(
                  "SELECT AUTO_FWD_TO_REGISTERED FROM SYS$STATES_OPTIONS WHERE TABLE_NAME = 'GLO_UTVARY'"),
              QStringLiteral("Firma.fdb"))
            .AsInt(),
        1)
        << Errors().toStdString();
}

// A new database offers every module of its own in the database settings (the administration has no
// records of its own to put in units); the units setting chosen for one module holds for it, and
// the record states name their tables as the users know them.
TEST_F(AdmWindowTest, EveryModuleOfANewDatabaseTakesItsOwnUnitsSetting)
{
    ConnectFirma();
    ASSERT_TRUE(centre->LoadModules()) << Errors().toStdString();
    QStringList modules;
    for (int i = 0; i < centre->GetModulesCount(); ++i)
        if (const QString name = centre->GetModule(i)->objectName();
            name.compare(QLatin1String("administrace"), Qt::CaseInsensitive) != 0)
            modules << name.toUpper();
    ASSERT_GE(modules.size(), 5);
    const auto openSettings = [this] {
        TAdmDlgAdministration* window = OpenAdministration(QStringLiteral("TaoDatabaseRoot"));
        EXPECT_NE(window, nullptr);
        if (window)
            OpenNode(*window, QStringLiteral("Nastavení"));
        return window;
    };
    const auto unitsGrid = [](TAdmDlgAdministration* window) {
        return window && window->CurrentFrame()
                   ? window->CurrentFrame()->findChild<QTableWidget*>(QStringLiteral("tvUnits"))
                   : nullptr;
    };
    const auto rowOf = [](QTableWidget* grid, const QString& module) {
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, 0)->text().compare(module, Qt::CaseInsensitive) == 0)
                return row;
        return -1;
    };

    TAdmDlgAdministration* window = openSettings();
    QTableWidget* units = unitsGrid(window);
    ASSERT_NE(units, nullptr) << Errors().toStdString();
    QStringList shown;
    for (int row = 0; row < units->rowCount(); ++row)
        shown << units->item(row, 0)->text().toUpper();
    EXPECT_EQ(shown, modules);

    const int workreports = rowOf(units, QStringLiteral("workreports"));
    ASSERT_GE(workreports, 0);
    units->setFocus();
    units->setCurrentCell(workreports, 2);
    QTest::keyClick(units, Qt::Key_F2);
    auto* editor = units->findChild<QComboBox*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits its value queued
    EXPECT_EQ(Query(QStringLiteral(
                        "SELECT \"VALUE\" FROM SYS$SETTINGS WHERE NAME_KEY = 'MODULES.WORKREPORTS.UTVARY'"),
                    QStringLiteral("Firma.fdb"))
                  .AsString(),
              QStringLiteral("0"));
    EXPECT_EQ(centre->GetModuleByName(QStringLiteral("workreports"))->UnitsSettings(), musNone);

    auto* states = window->CurrentFrame()->findChild<QTableWidget*>(QStringLiteral("tvStates"));
    ASSERT_GT(states->rowCount(), 0);
    for (int row = 0; row < states->rowCount(); ++row)
        EXPECT_FALSE(states->item(row, 0)->text().contains(u'_'))
            << states->item(row, 0)->text().toStdString();
    EXPECT_EQ(states->findItems(QStringLiteral("Objednávky"), Qt::MatchExactly).size(), 1);
    window->resize(1366, 768);
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveArtifact(*window, QStringLiteral("administrace-database-settings-modules.png")));
    delete window;
    QCoreApplication::processEvents();

    // Opened again, the window shows what was chosen.
    window = openSettings();
    units = unitsGrid(window);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->item(rowOf(units, QStringLiteral("workreports")), 2)->text(),
              QStringLiteral("Bez útvarů a položek"));
    EXPECT_EQ(units->item(rowOf(units, QStringLiteral("telefony")), 2)->text(),
              QStringLiteral("Útvary i položky"));
}

// Rights on units for several units at once: a right the units hold differently shows as mixed
// and each unit keeps its own value of it, as of the rights the grid does not show; what the user
// changes reaches both in one save.
TEST_F(AdmWindowTest, UnitRightsOfSeveralUnitsAreSavedKeepingMixedBits)
{
    ConnectFirma();
    AddOrdinaryUser(QStringLiteral("NOVAK"), QStringLiteral("Firma.fdb"), QStringLiteral("Novák"),
                    QStringLiteral("Petr"));
    for (const QString& sql :
         {QStringLiteral("INSERT INTO GLO_UTVARY (ID, KOD, NAZEV) VALUES (901, 'ZZ1', 'Dílna')"),
          QStringLiteral("INSERT INTO GLO_UTVARY (ID, KOD, NAZEV) VALUES (902, 'ZZ2', 'Sklad')"),
          // Dílna: use and change; Sklad: use only. Besides, bits no right of the grid names:
          // Dílna allows bit 12, Sklad allows bit 50 and denies bit 20.
          QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID, ID_REFERENCE, USER_NAME, ALLOW_RIGHTS, "
                         "DENY_RIGHTS) SELECT NEXT VALUE FOR G_SYS$REFERENCES_RIGHTS, ID_REFERENCE, 'NOVAK', "
                         "IIF(ID = 901, 4099, 1125899906842625), IIF(ID = 901, 0, 1048576) "
                         "FROM GLO_UTVARY WHERE ID IN (901, 902)")})
        Execute(QStringLiteral("Firma.fdb"), sql);
    const UnitRights rights = OpenUnitRights();
    ASSERT_NE(rights.frame, nullptr) << Errors().toStdString();
    const auto [window, frame, view, objects, grid, model, inherit] = rights;
    ASSERT_EQ(view->topLevelItemCount(), 2) << Errors().toStdString();
    EXPECT_EQ(view->topLevelItem(0)->text(0), QStringLiteral("Útvarů"));
    EXPECT_EQ(view->topLevelItem(1)->text(0), QStringLiteral("Uživatelů"));

    // A unit as the point of view lists who holds rights on it that allow something.
    ShowOnly(rights, "rbPovolena");
    view->setFocus();
    QTest::keyClicks(view, QStringLiteral("ZZ1"));
    ASSERT_EQ(view->currentItem()->text(0), QStringLiteral("ZZ1 - Dílna"));
    EXPECT_EQ(TreeTexts(objects), (QStringList{"Uživatelé", "  Novák Petr"}));

    // The user as the point of view lists the units he holds rights on; both are chosen.
    QTest::keyClick(view, Qt::Key_End);
    for (int step = 0; step < 10 && view->currentItem()->text(0) != QStringLiteral("Novák Petr"); ++step)
        QTest::keyClick(view, Qt::Key_Up);
    ASSERT_EQ(view->currentItem()->text(0), QStringLiteral("Novák Petr"))
        << TreeTexts(view).join(u'|').toStdString();
    EXPECT_EQ(TreeTexts(objects), (QStringList{"Útvary", "  ZZ1 - Dílna", "  ZZ2 - Sklad"}));
    objects->setFocus();
    QTest::keyClicks(objects, QStringLiteral("ZZ1"));
    QTest::keyClick(objects, Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(objects->selectedItems().size(), 2);
    const auto states = [model] { return RightStates(model); };
    EXPECT_EQ(states(),
              (QStringList{"Zobrazení a použití +-", "Změna ~-", "Smazání --", "Speciální útvar --"}));
    EXPECT_TRUE(inherit->isVisibleTo(frame));
    EXPECT_EQ(inherit->checkState(), Qt::Unchecked);

    // An edit the user does not want saved goes, and the grid shows the database again.
    auto* save = frame->findChild<QPushButton*>(QStringLiteral("btnSave"));
    grid->setFocus();
    grid->setCurrentIndex(model->index(3, 1));
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(states().value(3), QStringLiteral("Speciální útvar +-"));
    WhenModal([](QWidget* box) { box->findChild<QAbstractButton*>(QStringLiteral("No"))->click(); });
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Space);
    EXPECT_EQ(states().value(3), QStringLiteral("Speciální útvar --"));
    EXPECT_FALSE(save->isEnabled());

    // By keyboard: delete allowed, use denied (which takes the allowed use away).
    grid->setFocus();
    grid->setCurrentIndex(model->index(2, 1));
    QTest::keyClick(grid, Qt::Key_Space);
    grid->setCurrentIndex(model->index(0, 2));
    QTest::keyClick(grid, Qt::Key_Space);
    ASSERT_TRUE(save->isEnabled());
    window->resize(1366, 768);
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveArtifact(*window, QStringLiteral("administrace-unit-rights.png")));
    QString question;
    WhenModal([&question](QWidget* box) {
        question = box->findChild<QLabel*>(QStringLiteral("Message"))->text();
        box->findChild<QAbstractButton*>(QStringLiteral("Yes"))->click();
    });
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Space);
    EXPECT_EQ(question, QStringLiteral("Chcete uložit změnu práv?"));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(states(),
              (QStringList{"Zobrazení a použití -+", "Změna ~-", "Smazání +-", "Speciální útvar --"}))
        << Errors().toStdString();
    // Change (bit 1) was mixed and stays each unit's own, as the unnamed bits do; delete (bit 2)
    // reaches both.
    EXPECT_EQ(
        Query(QStringLiteral("SELECT LIST(R.ALLOW_RIGHTS || '/' || R.DENY_RIGHTS, ' ') FROM "
                             "(SELECT G.ALLOW_RIGHTS, G.DENY_RIGHTS FROM SYS$REFERENCES_RIGHTS G JOIN "
                             "GLO_UTVARY U ON U.ID_REFERENCE = G.ID_REFERENCE WHERE G.USER_NAME = 'NOVAK' "
                             "ORDER BY U.KOD) R"),
              QStringLiteral("Firma.fdb"))
            .AsString(),
        QStringLiteral("4102/1 1125899906842628/1048577"));
}

// Units as the point of view: one unit holds grants and the other takes its rights from above, so
// inheriting shows as mixed; switched on and saved, the user's own grants go.
TEST_F(AdmWindowTest, UnitsSetToInheritLoseTheHoldersOwnGrants)
{
    ConnectFirma();
    AddOrdinaryUser(QStringLiteral("NOVAK"), QStringLiteral("Firma.fdb"), QStringLiteral("Novák"),
                    QStringLiteral("Petr"));
    for (const QString& sql :
         {QStringLiteral("INSERT INTO GLO_UTVARY (ID, KOD, NAZEV) VALUES (901, 'ZZ1', 'Dílna')"),
          QStringLiteral("INSERT INTO GLO_UTVARY (ID, KOD, NAZEV) VALUES (902, 'ZZ2', 'Sklad')"),
          QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID, ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
                         "SELECT NEXT VALUE FOR G_SYS$REFERENCES_RIGHTS, ID_REFERENCE, 'NOVAK', 1 "
                         "FROM GLO_UTVARY WHERE ID = 901")})
        Execute(QStringLiteral("Firma.fdb"), sql);
    const UnitRights rights = OpenUnitRights();
    ASSERT_NE(rights.frame, nullptr) << Errors().toStdString();
    const auto [window, frame, view, objects, grid, model, inherit] = rights;

    ShowOnly(rights, "rbPovolena");
    view->setFocus();
    QTest::keyClicks(view, QStringLiteral("ZZ1"));
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(view->selectedItems().size(), 2);
    EXPECT_EQ(TreeTexts(objects), (QStringList{"Uživatelé", "  Novák Petr"}));
    objects->setFocus();
    QTest::keyClick(objects, Qt::Key_End);
    ASSERT_EQ(objects->currentItem()->text(0), QStringLiteral("Novák Petr"));
    EXPECT_TRUE(inherit->isVisibleTo(frame));
    EXPECT_EQ(inherit->checkState(), Qt::PartiallyChecked);

    inherit->setFocus();
    QTest::keyClick(inherit, Qt::Key_Space);
    EXPECT_EQ(inherit->checkState(), Qt::Checked);
    WhenModal([](QWidget* box) { box->findChild<QAbstractButton*>(QStringLiteral("Yes"))->click(); });
    auto* save = frame->findChild<QPushButton*>(QStringLiteral("btnSave"));
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Space);
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM SYS$REFERENCES_RIGHTS G JOIN GLO_UTVARY U ON "
                                   "U.ID_REFERENCE = G.ID_REFERENCE WHERE U.ID IN (901, 902)"),
                    QStringLiteral("Firma.fdb"))
                  .AsInt(),
              0)
        << Errors().toStdString();
    EXPECT_EQ(inherit->checkState(), Qt::Checked);
}

// The units' root stands for the section of the rights on units: chosen as the point of view it
// lists who holds rights there, and a right changed on it is saved on the section.
TEST_F(AdmWindowTest, RightsOnTheUnitsRootAreReadAndSavedOnTheUnitsSection)
{
    ConnectFirma();
    AddOrdinaryUser(QStringLiteral("NOVAK"), QStringLiteral("Firma.fdb"), QStringLiteral("Novák"),
                    QStringLiteral("Petr"));
    const QString section = QStringLiteral("(SELECT FIRST 1 ID_REFERENCE FROM SYS$GLOBAL_RIGHTS "
                                           "WHERE NAME = 'GLO_UTVARY' ORDER BY ID)");
    Execute(QStringLiteral("Firma.fdb"),
            QStringLiteral("INSERT INTO GLO_UTVARY (ID, KOD, NAZEV) VALUES (901, 'ZZ1', 'Dílna')"));
    Execute(QStringLiteral("Firma.fdb"),
            QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID, ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
                           "VALUES (NEXT VALUE FOR G_SYS$REFERENCES_RIGHTS, %1, 'NOVAK', 1)")
                .arg(section));
    const UnitRights rights = OpenUnitRights();
    ASSERT_NE(rights.frame, nullptr) << Errors().toStdString();
    const auto [window, frame, view, objects, grid, model, inherit] = rights;

    ShowOnly(rights, "rbPovolena");
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClick(view, Qt::Key_Home);
    ASSERT_EQ(view->currentItem()->text(0), QStringLiteral("Útvarů"));
    ASSERT_EQ(TreeTexts(objects), (QStringList{"Uživatelé", "  Novák Petr"})) << Errors().toStdString();
    objects->setFocus();
    QTest::keyClick(objects, Qt::Key_End);
    ASSERT_EQ(objects->currentItem()->text(0), QStringLiteral("Novák Petr"));
    ASSERT_EQ(model->rowCount(), 4) << Errors().toStdString();
    EXPECT_EQ(model->item(0, 1)->checkState(), Qt::Checked);
    EXPECT_FALSE(inherit->isVisibleTo(frame)) << "the root inherits from nothing";

    TickAndSave(rights, 2, 1);
    EXPECT_EQ(Query(QStringLiteral("SELECT ALLOW_RIGHTS FROM SYS$REFERENCES_RIGHTS WHERE USER_NAME = 'NOVAK' "
                                   "AND ID_REFERENCE = %1")
                        .arg(section),
                    QStringLiteral("Firma.fdb"))
                  .AsInt(),
              5);
}

// On a new database nobody holds a right on a unit yet: the administrator chooses Dvořák, all the
// units show, and by keyboard he picks one and allows its use. Dvořák's login then sees that unit and
// the others (which hold no grants), may use it but not change it; another user no longer sees it.
TEST_F(AdmWindowTest, TheFirstRightOnAUnitIsGivenInTheWindowAndTheUserHoldsExactlyThat)
{
    ConnectFirma();
    AddOrdinaryUser(QStringLiteral("DVORAK"), QStringLiteral("Firma.fdb"), QStringLiteral("Dvořák"),
                    QStringLiteral("Jan"));
    AddOrdinaryUser(QStringLiteral("NOVAK"), QStringLiteral("Firma.fdb"), QStringLiteral("Novák"),
                    QStringLiteral("Petr"));
    for (const QString& sql :
         {QStringLiteral("INSERT INTO GLO_UTVARY (ID, KOD, NAZEV) VALUES (901, 'ZZ1', 'Dílna')"),
          QStringLiteral("INSERT INTO GLO_UTVARY (ID, KOD, NAZEV) VALUES (902, 'ZZ2', 'Sklad')")})
        Execute(QStringLiteral("Firma.fdb"), sql);
    const QString units = QStringLiteral("SELECT KOD FROM P_GLO_UTVARY_R(NULL, NULL) ORDER BY KOD");
    ASSERT_EQ(RowsAs(QStringLiteral("NOVAK"), units), (QStringList{"ZZ1", "ZZ2"}));
    const UnitRights rights = OpenUnitRights();
    ASSERT_NE(rights.frame, nullptr) << Errors().toStdString();
    const auto [window, frame, view, objects, grid, model, inherit] = rights;

    view->setFocus();
    QTest::keyClick(view, Qt::Key_End);
    for (int step = 0; step < 10 && view->currentItem()->text(0) != QStringLiteral("Dvořák Jan"); ++step)
        QTest::keyClick(view, Qt::Key_Up);
    ASSERT_EQ(view->currentItem()->text(0), QStringLiteral("Dvořák Jan"))
        << TreeTexts(view).join(u'|').toStdString();
    ASSERT_EQ(TreeTexts(objects), (QStringList{"Útvary", "  ZZ1 - Dílna", "  ZZ2 - Sklad"}))
        << Errors().toStdString();
    objects->setFocus();
    QTest::keyClicks(objects, QStringLiteral("ZZ1"));
    ASSERT_EQ(objects->currentItem()->text(0), QStringLiteral("ZZ1 - Dílna"));
    EXPECT_EQ(RightStates(model),
              (QStringList{"Zobrazení a použití --", "Změna --", "Smazání --", "Speciální útvar --"}));

    TickAndSave(rights, 0, 1);
    EXPECT_EQ(RightStates(model),
              (QStringList{"Zobrazení a použití +-", "Změna --", "Smazání --", "Speciální útvar --"}));

    EXPECT_EQ(RowsAs(QStringLiteral("DVORAK"), units), (QStringList{"ZZ1", "ZZ2"}));
    EXPECT_EQ(RowsAs(QStringLiteral("DVORAK"),
                     QStringLiteral("SELECT R.RIGHTS FROM P_GLO_UTVARY_R(NULL, NULL) U CROSS JOIN "
                                    "P_SYS$REFERENCES_USER_RIGHTS(U.ID_REFERENCE) R WHERE U.KOD = 'ZZ1'")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(RowsAs(QStringLiteral("NOVAK"), units), QStringList{QStringLiteral("ZZ2")});
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// A database whose modules were never registered: the modules of the rights branch say so instead
// of showing an empty list.
TEST_F(AdmWindowTest, RightsOnModulesOfADatabaseWithoutModulesSaySo)
{
    ConnectFirma();
    Execute(QStringLiteral("Firma.fdb"),
            QStringLiteral("UPDATE SYS$RESOURCES SET \"TYPE\" = 0 WHERE \"TYPE\" = 1 "
                           "AND NAME_KEY <> 'MODULES.ADMINISTRACE'"));
    TAdmDlgAdministration* window = OpenAdministration(QStringLiteral("TaoDatabaseRoot"));
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->CloseForm()) << Errors().toStdString();
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("treeObjects"));
    OpenNode(*window, QStringLiteral("Oprávnění"));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Right);
    ASSERT_NE(TreeItem(tree, QStringLiteral("Moduly")), nullptr) << TreeTexts(tree).join(u'|').toStdString();
    OpenNode(*window, QStringLiteral("Moduly"));
    QTest::keyClick(tree, Qt::Key_Right);
    EXPECT_TRUE(Errors().contains(QStringLiteral("Systém neobsahuje žádný modul!")))
        << Errors().toStdString();
}

namespace {

// A user's rights on a record of the company database, as he reads them logged in with the role USERS.
qint64 UserRights(const QString& file, const QString& user, int reference)
{
    kis::fb::Attachment database;
    database.Attach({file, user, {}, QStringLiteral("USERS")});
    kis::fb::Transaction transaction(database);
    transaction.Start();
    kis::fb::Statement statement(
        database, transaction,
        QStringLiteral("SELECT RIGHTS FROM P_SYS$REFERENCES_USER_RIGHTS(%1)").arg(reference));
    statement.Execute();
    return statement.Fetch() ? statement.Value(0).AsInt64() : -2;
}

// Each named right of the frame: + allowed, - not, * inherited (grey).
QStringList BitStates(QStandardItemModel* model)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QString text = model->item(row, 0)->text() + u' ';
        for (const int column : {1, 2}) {
            const QStandardItem* cell = model->item(row, column);
            text += cell->background().color() == QColor(Qt::gray) ? u'*'
                    : cell->checkState() == Qt::Checked            ? u'+'
                                                                   : u'-';
        }
        rows << text;
    }
    return rows;
}

// Clicks the check box of the grid's cell with the mouse; the change is written after the click.
void ClickCheckBox(QTableView* grid, const QModelIndex& cell)
{
    QStyleOptionViewItem option;
    option.initFrom(grid->viewport());
    option.rect = grid->visualRect(cell);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, grid);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box.center());
    QCoreApplication::processEvents();
}

} // namespace

// The administrator gives the group of users a right on one unit and an empty grant on another
// through the rights branch of the tree; a member of the group then holds exactly that. On the
// unit's item, which inherits, a deny beats the inherited allow and the inherited bit cannot be
// changed there.
TEST_F(AdmWindowTest, ReferenceRightsGivenInTheTreeAreWhatTheUserHolds)
{
    ConnectFirma();
    AddOrdinaryUser(QStringLiteral("NOVAK"), QStringLiteral("Firma.fdb"), QStringLiteral("Novák"),
                    QStringLiteral("Petr"));
    for (const QString& sql :
         {QStringLiteral("GRANT USERS TO NOVAK"),
          QStringLiteral("INSERT INTO GLO_UTVARY (ID, KOD, NAZEV) VALUES (901, 'ZZ1', 'Dílna')"),
          QStringLiteral("INSERT INTO GLO_UTVARY (ID, KOD, NAZEV) VALUES (902, 'ZZ2', 'Sklad')"),
          QStringLiteral(
              "INSERT INTO GLO_POLOZKY_UTVARU (ID, ID_GLO_UTVARY, KOD, NAZEV) VALUES (951, 901, 'PU1', "
              "'Soustruh')")})
        Execute(QStringLiteral("Firma.fdb"), sql);
    const auto reference = [this](const char* table, int id) {
        return Query(QStringLiteral("SELECT ID_REFERENCE FROM %1 WHERE ID = %2")
                         .arg(QLatin1String(table))
                         .arg(id),
                     QStringLiteral("Firma.fdb"))
            .AsInt();
    };
    const int dilna = reference("GLO_UTVARY", 901);
    const int sklad = reference("GLO_UTVARY", 902);
    const int soustruh = reference("GLO_POLOZKY_UTVARU", 951);
    const QString firma = DataFile(QStringLiteral("Firma.fdb"));
    ASSERT_EQ(UserRights(firma, QStringLiteral("NOVAK"), sklad), -1) << "nobody holds grants yet";

    const ReferenceRights parts = OpenReferenceRights(QStringLiteral("Útvary"));
    ASSERT_NE(parts.frame, nullptr);
    const auto [window, tree, frame, childs, holders, rights, bits] = parts;
    EXPECT_NE(TreeItem(tree, QStringLiteral("Moduly")), nullptr);
    EXPECT_NE(TreeItem(tree, QStringLiteral("Sestavy")), nullptr);
    auto* add = frame->findChild<QPushButton*>(QStringLiteral("btnAdd"));
    auto* inherit = frame->findChild<QCheckBox*>(QStringLiteral("cbInherit"));
    EXPECT_EQ(kis::ui::PlainCaption(inherit->text()), QStringLiteral("Dědit oprávnění:"));
    EXPECT_EQ(childs->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Útvary"));

    // Adds the group USERS on the focused unit through the picker, as the user does.
    const auto addUsersGroup = [&] {
        QString picked;
        WhenModal([&picked](QWidget* modal) {
            auto* picker = qobject_cast<TAdmDlgUsersRoles*>(modal);
            ASSERT_NE(picker, nullptr);
            picker->Grid()->setFocus();
            QTest::keyClicks(picker->Grid(), QStringLiteral("USERS"));
            picked = picker->Grid()->currentIndex().data().toString();
            picker->Grid()->selectionModel()->select(picker->Grid()->currentIndex(),
                                                     QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
            EXPECT_TRUE(SaveArtifact(*picker, QStringLiteral("administrace-reference-rights-picker.png")));
            for (auto* button : picker->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("&Přidat"))
                    QTest::mouseClick(button, Qt::LeftButton);
        });
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_EQ(picked, QStringLiteral("USERS"));
    };

    childs->setFocus();
    QTest::keyClicks(childs, QStringLiteral("ZZ1"));
    ASSERT_EQ(childs->currentIndex().data().toString(), QStringLiteral("ZZ1 - Dílna"));
    EXPECT_TRUE(inherit->isChecked()) << "a record without grants takes what lies above it";
    addUsersGroup();
    ASSERT_EQ(holders->model()->rowCount(), 1) << Errors().toStdString();
    EXPECT_EQ(holders->currentIndex().data().toString(), QStringLiteral("USERS"));
    EXPECT_EQ(BitStates(bits),
              (QStringList{"Zobrazení a použití --", "Změna --", "Smazání --", "Speciální útvar --"}));
    // Use allowed by keyboard, change by mouse.
    rights->setFocus();
    rights->setCurrentIndex(bits->index(0, 1));
    QTest::keyClick(rights, Qt::Key_Space);
    QCoreApplication::processEvents(); // the change is written after the click
    ClickCheckBox(rights, bits->index(1, 1));
    EXPECT_EQ(BitStates(bits),
              (QStringList{"Zobrazení a použití +-", "Změna +-", "Smazání --", "Speciální útvar --"}))
        << Errors().toStdString();

    // Sklad: the group holds an empty grant, so its members hold nothing there.
    childs->setFocus();
    QTest::keyClick(childs, Qt::Key_Down);
    ASSERT_EQ(childs->currentIndex().data().toString(), QStringLiteral("ZZ2 - Sklad"));
    addUsersGroup();
    EXPECT_EQ(UserRights(firma, QStringLiteral("NOVAK"), dilna), 3);
    EXPECT_EQ(UserRights(firma, QStringLiteral("NOVAK"), sklad), 0);
    EXPECT_EQ(UserRights(firma, QStringLiteral("NOVAK"), soustruh), 3) << "the item inherits";

    // Down to the unit's item: the group's rights come from the unit, grey.
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Right);
    OpenNode(*window, QStringLiteral("ZZ1 - Dílna"));
    ASSERT_EQ(window->CurrentFrame(), frame) << "the frame shows the next node of the branch";
    ASSERT_EQ(childs->currentIndex().data().toString(), QStringLiteral("PU1 - Soustruh"));
    EXPECT_TRUE(inherit->isChecked());
    ASSERT_EQ(holders->currentIndex().data().toString(), QStringLiteral("USERS"));
    EXPECT_EQ(BitStates(bits),
              (QStringList{"Zobrazení a použití *-", "Změna *-", "Smazání --", "Speciální položka --"}));
    // An inherited bit is changed on the unit, not here.
    rights->setFocus();
    rights->setCurrentIndex(bits->index(0, 1));
    QTest::keyClick(rights, Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM SYS$REFERENCES_RIGHTS WHERE ID_REFERENCE = %1")
                        .arg(soustruh),
                    QStringLiteral("Firma.fdb"))
                  .AsInt(),
              0);
    // Change denied on the item: it beats the allow the item inherits.
    rights->setCurrentIndex(bits->index(1, 2));
    QTest::keyClick(rights, Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_EQ(BitStates(bits),
              (QStringList{"Zobrazení a použití *-", "Změna *+", "Smazání --", "Speciální položka --"}))
        << Errors().toStdString();
    EXPECT_TRUE(inherit->isChecked());
    EXPECT_EQ(UserRights(firma, QStringLiteral("NOVAK"), soustruh), 1);
    EXPECT_EQ(UserRights(firma, QStringLiteral("NOVAK"), dilna), 3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveArtifact(*window, QStringLiteral("administrace-reference-rights.png")));

    // A holder with inherited rights is not removed here; one without them goes after a Yes, and the
    // unit, which still inherits, is open to everyone again.
    auto* remove = frame->findChild<QPushButton*>(QStringLiteral("btnRemove"));
    QString refusal;
    WhenModal([&refusal](QWidget* box) {
        refusal = box->findChild<QLabel*>(QStringLiteral("Message"))->text();
        box->findChild<QAbstractButton*>(QStringLiteral("OK"))->click();
    });
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(refusal, QStringLiteral("Uživatele nebo skupinu nelze odebrat, má zděděná oprávnění."));
    EXPECT_EQ(holders->model()->rowCount(), 1);
    OpenNode(*window, QStringLiteral("Útvary"));
    // Arrow keys, not typing: a loaded machine can space the typed letters past the search's interval.
    childs->setFocus();
    QTest::keyClick(childs, Qt::Key_Home);
    QTest::keyClick(childs, Qt::Key_Down);
    ASSERT_EQ(childs->currentIndex().data().toString(), QStringLiteral("ZZ2 - Sklad"));
    ASSERT_EQ(holders->currentIndex().data().toString(), QStringLiteral("USERS"));
    WhenModal([](QWidget* box) { box->findChild<QAbstractButton*>(QStringLiteral("Yes"))->click(); });
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(holders->model()->rowCount(), 0);
    EXPECT_EQ(UserRights(firma, QStringLiteral("NOVAK"), sklad), -1);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// The administrator unticks one right of the group of users on the work reports by mouse: the
// grant loses that bit alone. The bits the window does not name (the state bits, the others) keep
// their values in the allow and the deny mask; ticked again, the grant is what it was, and a deny
// takes the allow of its own right only.
TEST_F(AdmWindowTest, UntickingOneRightChangesOnlyItsBitOfTheGrant)
{
    ConnectFirma();
    const QString grant =
        QStringLiteral("FROM SYS$REFERENCES_RIGHTS G JOIN SYS$RESOURCES R ON R.ID_REFERENCE = G.ID_REFERENCE "
                       "WHERE R.NAME_KEY = 'MODULES.WORKREPORTS' AND G.ROLE_NAME = 'USERS'");
    const auto masks = [&] {
        const QStringList both =
            Query(QStringLiteral("SELECT G.ALLOW_RIGHTS || '/' || G.DENY_RIGHTS ") + grant,
                  QStringLiteral("Firma.fdb"))
                .AsString()
                .split(u'/');
        return std::pair{both.value(0).toLongLong(), both.value(1).toLongLong()};
    };
    const qint64 bit = 1;
    // A new database withholds acting for others (bit 32), closing (16) and approval (17) from the
    // group; two denied bits the window does not show.
    const qint64 deniedUnshown = (bit << 20) | (bit << 63);
    Execute(QStringLiteral("Firma.fdb"),
            QStringLiteral("UPDATE SYS$REFERENCES_RIGHTS SET DENY_RIGHTS = %1 WHERE ID = (SELECT G.ID %2)")
                .arg(deniedUnshown)
                .arg(grant));
    const qint64 granted = ~((bit << 32) | (bit << 16) | (bit << 17));
    ASSERT_EQ(masks(), std::pair(granted, deniedUnshown));

    const ReferenceRights parts = OpenReferenceRights(QStringLiteral("Moduly"));
    ASSERT_NE(parts.frame, nullptr);
    const auto [window, tree, frame, childs, holders, rights, bits] = parts;
    const QModelIndexList module =
        childs->model()->match(childs->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("Výkazy práce"));
    ASSERT_EQ(module.size(), 1);
    QTest::mouseClick(childs->viewport(), Qt::LeftButton, {}, childs->visualRect(module.front()).center());
    ASSERT_EQ(holders->currentIndex().data().toString(), QStringLiteral("USERS")) << Errors().toStdString();
    ASSERT_EQ(BitStates(bits), (QStringList{"Zobrazení +-", "Zápis +-", "Smazání +-", "Uzavření --",
                                            "Schválení --", "Za ostatní uživatele --"}));

    ClickCheckBox(rights, bits->index(1, 1));
    EXPECT_EQ(BitStates(bits).value(1), QStringLiteral("Zápis --")) << Errors().toStdString();
    EXPECT_EQ(masks(), std::pair(granted & ~(bit << 1), deniedUnshown));
    window->resize(1366, 768);
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveArtifact(*window, QStringLiteral("administrace-module-rights.png")));

    ClickCheckBox(rights, bits->index(1, 1));
    EXPECT_EQ(masks(), std::pair(granted, deniedUnshown));
    ClickCheckBox(rights, bits->index(2, 2));
    EXPECT_EQ(BitStates(bits).value(2), QStringLiteral("Smazání -+"));
    EXPECT_EQ(masks(), std::pair(granted & ~(bit << 2), deniedUnshown | (bit << 2)));
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// The program the administrator works in prints with the company information of its own company
// database: a version he adds, one whose change he saves and then cancels the dialog, and one he
// deletes are what the program then holds, without connecting anew.
TEST_F(AdmWindowTest, TheProgramFollowsTheCompanyInformationChangedInTheAdministration)
{
    ConnectFirma();
    const auto valid = [this] {
        const TacCompanyInfo* info =
            centre->CompanyInfos() ? centre->CompanyInfos()->CompanyInfoByDate(QDateTime::currentDateTime())
                                   : nullptr;
        return info ? info->BusinessName() : QStringLiteral("(none)");
    };
    ASSERT_EQ(valid(), QStringLiteral("(none)"));
    TAdmDlgAdministration* window = OpenAdministration();
    ASSERT_NE(window, nullptr);
    QApplication::setActiveWindow(window);
    OpenNode(*window, QStringLiteral("Informace o společnosti"));

    WhenModal([](QWidget* dialog) {
        Type(dialog->findChild<QLineEdit*>(QStringLiteral("edBussinessName")),
             QStringLiteral("Firma Nová s.r.o."));
        Type(dialog->findChild<kis::ui::DateEdit*>(QStringLiteral("edValidFrom")),
             QStringLiteral("1.1.2020"));
        dialog->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
    });
    NodeAction(*window, QStringLiteral("Přidat informace o společnosti..."))->trigger();
    EXPECT_EQ(valid(), QStringLiteral("Firma Nová s.r.o.")) << "added";

    // Saved by its button, the dialog then cancelled.
    QApplication::setActiveWindow(window);
    ClickGridRow(*window, QStringLiteral("Firma Nová s.r.o."));
    WhenModal([](QWidget* dialog) {
        Type(dialog->findChild<QLineEdit*>(QStringLiteral("edBussinessName")),
             QStringLiteral("Firma Jiná s.r.o."));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnSaveInfo")), Qt::LeftButton);
        dialog->findChild<QAbstractButton*>(QStringLiteral("Button2"))->click();
    });
    ClickLink(*window, QStringLiteral("Vlastnosti informací o společnosti..."));
    ASSERT_TRUE(WaitFor([&] { return pendingModalSteps == 0; }));
    EXPECT_EQ(SettingsValue(QStringLiteral("SELECT BUSINESS_NAME FROM COMPANY_INFO")).AsString(),
              QStringLiteral("Firma Jiná s.r.o."));
    EXPECT_EQ(valid(), QStringLiteral("Firma Jiná s.r.o.")) << "saved, then cancelled";
    EXPECT_EQ(GridTexts(*window, 2), QStringList{QStringLiteral("Firma Jiná s.r.o.")});

    QApplication::setActiveWindow(window);
    ClickGridRow(*window, QStringLiteral("Firma Jiná s.r.o."));
    DialogAnswers answers;
    ClickLink(*window, QStringLiteral("Smazat informace o společnosti"));
    ASSERT_TRUE(WaitFor([&] { return !answers.texts.isEmpty(); }));
    ASSERT_TRUE(WaitFor([&] { return GridTexts(*window, 2).isEmpty(); }));
    EXPECT_EQ(valid(), QStringLiteral("(none)")) << "deleted";
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}
