// The office that works by the keys alone: the Alt letters of the window in front win over the
// main menu's, and the windows an employee and the administrator fill are filled without a mouse.
#include "AgendaRoad.h"

#include "Artifacts.h"
#include "SaneTestBackend.h"

#include "ui/Mnemonics.h"
#include "ui/WindowMnemonics.h"

#include "repository/admin/rps_AdminObject.h"

#include "ui/LookupCombo.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

using namespace kis::test;

namespace {

// The window is the active one, as the user sees it come to the front.
bool CameToTheFront(QWidget* window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000);
}

// Alt and the letter, pressed where the keyboard is.
void AltLetter(QChar letter)
{
    QTest::keyClick(Focused(), Qt::Key(letter.toUpper().unicode()), Qt::AltModifier);
    QCoreApplication::processEvents();
}

} // namespace

// The administrator makes a new person a worker of the company: the page "Pracovník" comes by
// Alt+P, not the main menu of the same letter, and Space ticks its box.
TEST_F(AgendaRoad, ThePersonsPageWorkerComesByItsLetterAndItsBoxTicksBySpace)
{
    Start(QStringLiteral("SYSDBA"), FirebirdServer::Shared().AdminPassword());
    ASSERT_FALSE(HasFatalFailure());
    TrpsGridForm* persons = OpenByLetters("globalni", "TGloGridOsoby");
    ASSERT_NE(persons, nullptr);
    FocusOn(persons->GridTV());
    QTest::keyClick(Focused(), Qt::Key_Insert);
    auto* person = qobject_cast<TrpsEditForm*>(Front());
    ASSERT_NE(person, nullptr);
    ASSERT_TRUE(TabReaches(Control<QWidget>(person, "edJmeno")));
    QTest::keyClicks(Focused(), QStringLiteral("Jan"));
    ASSERT_TRUE(TabReaches(Control<QWidget>(person, "edPrijmeni")));
    QTest::keyClicks(Focused(), QStringLiteral("Svoboda"));

    AltLetter(u'p');
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(person->pcEdit()->currentWidget()->objectName(), QStringLiteral("tsPracovnik"));
    auto* worker = Control<QCheckBox>(person, "chPracovnik");
    ASSERT_NE(worker, nullptr);
    EXPECT_TRUE(TabReaches(worker));
    QTest::keyClick(Focused(), Qt::Key_Space);
    EXPECT_TRUE(worker->isChecked());
    EXPECT_EQ(Save(), QStringList());
    EXPECT_EQ(shown.texts, QStringList());
    const int id = person->GetMainEditedRecordID();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Stored(Demo, QStringLiteral("SELECT PRIJMENI || ' ' || PRACOVNIK FROM GLO_OSOBY_VSECHNY "
                                          "WHERE ID = %1")
                               .arg(id)),
              QStringLiteral("Svoboda 1"));
    SaveArtifact(*window, QStringLiteral("road-person-worker-by-keys.png"));
    Close(person);
}

// NOVAK types a work record by the keys: Alt+D reaches the date, not the main menu of the same
// letter, and the date typed there is stored; the saved record, only shown then, closes by Escape.
TEST_F(AgendaRoad, AWorkRecordsDateComesByItsLetter)
{
    Start(QStringLiteral("NOVAK"), NovakPassword);
    ASSERT_FALSE(HasFatalFailure());
    TrpsGridForm* list = OpenByLetters("workreports", "TVprGridWorkreports");
    ASSERT_NE(list, nullptr);
    QTest::keyClick(Focused(), Qt::Key_Insert);
    auto* editor = qobject_cast<TrpsEditForm*>(Front());
    ASSERT_NE(editor, nullptr);
    auto* unit = Control<kis::ui::LookupCombo>(editor, "cbUtvar");
    ASSERT_TRUE(TabReaches(unit->Combo()));
    QTest::keyClicks(Focused(), QStringLiteral("vyr"));
    ASSERT_TRUE(TabReaches(Control<QWidget>(editor, "edPocetHodin")));
    QTest::keyClicks(Focused(), QStringLiteral("2"));

    auto* date = Control<QWidget>(editor, "deDatum");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(kis::ui::MnemonicOf(Control<QLabel>(editor, "lblDatum")->text()), u'd');
    AltLetter(u'd');
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_TRUE(QApplication::focusWidget() == date || date->isAncestorOf(QApplication::focusWidget()));
    const QDate day = QDate::currentDate().addDays(-1);
    QTest::keyClick(Focused(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Focused(), day.toString(QStringLiteral("d.M.yyyy")));
    QTest::keyClick(Focused(), Qt::Key_Tab);
    EXPECT_EQ(Save(), QStringList());
    EXPECT_EQ(shown.texts, QStringList());
    const int id = editor->GetMainEditedRecordID();
    ASSERT_GT(id, 0);
    EXPECT_EQ(
        Stored(
            Demo,
            QStringLiteral("SELECT CAST(DATUM AS VARCHAR(10)) FROM VPR_WORKREPORTS WHERE ID = %1").arg(id)),
        day.toString(Qt::ISODate));
    // A document of the saved record comes from the scanner by Alt+C, not the main menu of the letter.
    const SaneTestBackend scanner;
    QString scanning;
    WhenModal([&scanning](QWidget* scan) {
        scanning = QLatin1String(scan->metaObject()->className());
        scan->close();
    });
    AltLetter(u'c');
    EXPECT_TRUE(
        QTest::qWaitFor([] { return pendingModalSteps == 0 && !QApplication::activeModalWidget(); }, 5000));
    EXPECT_EQ(scanning, QStringLiteral("TrpsScanImage"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_TRUE(CameToTheFront(window));

    // Saved, the record is only shown: Escape closes its window.
    const QPointer<TrpsEditForm> shownEditor(editor);
    QTest::keyClick(Focused(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&shownEditor] { return !shownEditor || !shownEditor->isVisible(); }, 5000));
    EXPECT_EQ(Front(), static_cast<QWidget*>(list));
}

namespace {

// Keeps the Alt letters pressed meanwhile from acting, and tells what each one reached.
class LetterCatcher : public QObject
{
public:
    LetterCatcher() { qApp->installEventFilter(this); }
    ~LetterCatcher() override { qApp->removeEventFilter(this); }

    QObject* Reached(QWidget* keys, QChar letter)
    {
        m_reached = nullptr;
        QTest::keyClick(keys, Qt::Key(letter.toUpper().unicode()), Qt::AltModifier);
        return m_reached;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        m_reached = watched;
        return true;
    }

private:
    QObject* m_reached = nullptr;
};

// A caption without a letter while one of its letters is free: it could have had one.
bool CouldHaveALetter(const QString& caption, const QSet<QChar>& held)
{
    if (!kis::ui::MnemonicOf(caption).isNull())
        return false;
    for (const QChar character : kis::ui::PlainCaption(caption))
        if (character.unicode() < 128 && character.isLetterOrNumber() && !held.contains(character.toLower()))
            return true;
    return false;
}

// What a menu and its submenus, as they open, do wrong with their Alt letters: a letter of two
// items, an item without a letter while one of its caption's is free.
QStringList MenuLetterFaults(QWidget& menuOrBar)
{
    if (auto* menu = qobject_cast<QMenu*>(&menuOrBar))
        emit menu->aboutToShow();
    QStringList faults;
    QSet<QChar> held;
    QList<const QAction*> items;
    for (const QAction* item : menuOrBar.actions())
        if (!item->isSeparator() && item->isVisible())
            items << item;
    for (const QAction* item : std::as_const(items))
        if (const QChar letter = kis::ui::MnemonicOf(item->text()); !letter.isNull()) {
            if (held.contains(letter))
                faults
                    << QStringLiteral("%1 twice in %2: %3").arg(letter, menuOrBar.objectName(), item->text());
            held << letter;
        }
    for (const QAction* item : std::as_const(items)) {
        if (CouldHaveALetter(item->text(), held))
            faults << QStringLiteral("no letter in %1: %2").arg(menuOrBar.objectName(), item->text());
        if (item->menu())
            faults << MenuLetterFaults(*item->menu());
    }
    return faults;
}

// What the window, as it shows now, does wrong with its Alt letters: a letter that reaches two
// controls, a button or a page without a letter while one of its caption's is free.
QStringList LetterFaults(const QWidget& window)
{
    QStringList faults;
    QMap<QChar, QStringList> holders;
    for (const kis::ui::MnemonicHolder& holder : kis::ui::MnemonicHolders(window))
        holders[holder.Letter] << holder.Caption;
    for (auto it = holders.cbegin(); it != holders.cend(); ++it)
        if (it.value().size() > 1)
            faults << QStringLiteral("%1 twice: %2").arg(it.key()).arg(it.value().join(QStringLiteral(", ")));
    QStringList captions;
    for (const QPushButton* button : window.findChildren<QPushButton*>())
        if (button->isVisible() && button->window() == window.window())
            captions << button->text();
    for (const QTabBar* tabs : window.findChildren<QTabBar*>())
        if (tabs->isVisible() && tabs->window() == window.window())
            for (int tab = 0; tab < tabs->count(); ++tab)
                if (tabs->isTabVisible(tab))
                    captions << tabs->tabText(tab);
    const QList<QChar> letters = holders.keys();
    const QSet<QChar> held(letters.cbegin(), letters.cend());
    for (const QString& caption : std::as_const(captions))
        if (CouldHaveALetter(caption, held))
            faults << QStringLiteral("no letter: ") + caption;
    return faults;
}

// The faults of the window with every page of its page controls shown in turn.
QStringList LetterFaultsOfEveryPage(QWidget& window)
{
    QStringList faults = LetterFaults(window);
    const auto add = [&faults](const QStringList& more) {
        for (const QString& fault : more)
            if (!faults.contains(fault))
                faults << fault;
    };
    for (QTabWidget* pages : window.findChildren<QTabWidget*>()) {
        if (!pages->isVisible())
            continue;
        const int shown = pages->currentIndex();
        for (int page = 0; page < pages->count(); ++page)
            if (pages->isTabEnabled(page) && pages->isTabVisible(page)) {
                pages->setCurrentIndex(page);
                add(LetterFaults(window));
            }
        pages->setCurrentIndex(shown);
    }
    return faults;
}

// The main menu's letters while the window is in front: one the window holds must reach the
// window, any other the main menu.
QStringList LettersTheMainMenuTakes(QMenuBar& mainMenu, QWidget& window)
{
    QWidget* keys = QApplication::focusWidget();
    if (!keys || !window.isAncestorOf(keys))
        return {QStringLiteral("the keys are not in the window: ") +
                (keys ? QString::fromLatin1(keys->metaObject()->className()) + u'/' + keys->objectName()
                      : QString())};
    QSet<QChar> own;
    for (const kis::ui::MnemonicHolder& holder : kis::ui::MnemonicHolders(window))
        own << holder.Letter;
    QStringList faults;
    LetterCatcher catcher;
    for (const QAction* menu : mainMenu.actions()) {
        const QChar letter = kis::ui::MnemonicOf(menu->text());
        if (letter.isNull())
            continue;
        const QObject* reached = catcher.Reached(keys, letter);
        if (own.contains(letter) == (reached == &mainMenu))
            faults << QStringLiteral("Alt+%1 reaches %2")
                          .arg(letter.toUpper())
                          .arg(reached ? QLatin1String(reached->metaObject()->className())
                                       : QLatin1String("nothing"));
    }
    return faults;
}

} // namespace

// Every window of the program, each page of it and each dialog the administration opens, gives its
// Alt letters to one control each, every button and page has one, and while a window is in front
// the main menu takes only the letters the window leaves free. Every menu's items have letters of
// their own. Nothing a letter reaches acts meanwhile.
TEST_F(AgendaRoad, EveryWindowsAltLettersAreItsOwn)
{
    qputenv("KIS_SYSTEM_PASSWORD", FirebirdServer::Shared().AdminPassword().toUtf8());
    const auto forget = qScopeGuard([] { qunsetenv("KIS_SYSTEM_PASSWORD"); });
    Start(QStringLiteral("SYSDBA"), FirebirdServer::Shared().AdminPassword());
    ASSERT_FALSE(HasFatalFailure());
    QMenuBar& mainMenu = *window->menuBar();
    QStringList faults = MenuLetterFaults(mainMenu);
    const auto check = [&](QWidget* opened, const QString& name) {
        QCoreApplication::processEvents();
        QStringList found = LettersTheMainMenuTakes(mainMenu, *opened);
        for (QMenuBar* menus : opened->findChildren<QMenuBar*>())
            found << MenuLetterFaults(*menus);
        found << LetterFaultsOfEveryPage(*opened);
        for (const QString& fault : std::as_const(found))
            faults << name + QStringLiteral(": ") + fault;
    };
    for (QAction* moduleItem : mainMenu.actions()) {
        QMenu* menu = moduleItem->menu();
        if (!menu || menu->objectName() == QLatin1String("mnuAdministrace") ||
            menu->objectName() == QLatin1String("mnuFile") ||
            menu->objectName() == QLatin1String("mnuWindows") ||
            menu->objectName() == QLatin1String("mnuHelp"))
            continue;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator() || item->menu())
                continue;
            DialogAnswers answers;
            item->trigger();
            const QPointer<QWidget> opened = Front();
            if (!opened)
                continue;
            check(opened, item->text());
            auto* list = qobject_cast<TrpsGridForm*>(opened.data());
            if (list) {
                ChooseBook(*list);
                list->UpdateActions();
            }
            if (list && list->actNewRecord->isEnabled()) {
                list->actNewRecord->trigger();
                if (const QPointer<QWidget> editor = Front(); editor && editor != opened) {
                    check(editor, item->text() + QStringLiteral(" (nový záznam)"));
                    Close(qobject_cast<TrpsEditForm*>(editor.data()));
                }
            }
            if (opened)
                opened->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The administration of the database and of the server, node by node, with the dialogs that
    // add an object or show its properties.
    for (const char* administration : {"actDatabaseAdministration", "actServerAdministration"}) {
        auto* item = window->findChild<QAction*>(QLatin1String(administration));
        ASSERT_NE(item, nullptr) << administration;
        item->trigger();
        QWidget* admin = Front();
        ASSERT_NE(admin, nullptr) << administration;
        auto* tree = Control<QTreeWidget>(admin, "treeObjects");
        ASSERT_NE(tree, nullptr);
        auto* popup = Control<QMenu>(admin, "pmObjects");
        QList<QTreeWidgetItem*> nodes;
        for (int top = 0; top < tree->topLevelItemCount(); ++top)
            nodes << tree->topLevelItem(top);
        while (!nodes.isEmpty()) {
            QTreeWidgetItem* node = nodes.takeFirst();
            const QString name = QString::fromLatin1(administration) + u'/' + node->text(0);
            FocusOn(tree);
            tree->setCurrentItem(node);
            node->setExpanded(true);
            QCoreApplication::processEvents();
            FocusOn(tree);
            check(admin, name);
            for (int child = 0; child < node->childCount(); ++child)
                nodes << node->child(child);
            for (QAction* action : popup->actions()) {
                const auto* adminAction = qobject_cast<TaoAction*>(action);
                if (!adminAction || !action->isEnabled() ||
                    (adminAction->ImageIndex() != 110 && adminAction->ImageIndex() != 111))
                    continue;
                WhenModal([&](QWidget* dialog) {
                    QCoreApplication::processEvents();
                    for (const QString& fault : LetterFaultsOfEveryPage(*dialog))
                        faults << name + u'/' + kis::ui::PlainCaption(action->text()) + QStringLiteral(": ") +
                                      fault;
                    QTest::keyClick(dialog, Qt::Key_Escape);
                });
                DialogAnswers answers;
                action->trigger();
                QCoreApplication::processEvents();
            }
        }
        admin->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(faults, QStringList());
    EXPECT_EQ(pendingModalSteps, 0);
}

namespace {

// The administration's window as the main menu opens it, with the tree's node of that caption
// current.
QWidget* OpenAdministration(TfrmMain& main, const char* item, const QString& node)
{
    auto* open = main.findChild<QAction*>(QLatin1String(item));
    EXPECT_NE(open, nullptr) << item;
    if (!open)
        return nullptr;
    open->trigger();
    QCoreApplication::processEvents();
    QMdiSubWindow* sub = main.MdiArea()->activeSubWindow();
    QWidget* admin = sub ? sub->widget() : nullptr;
    auto* tree = admin ? admin->findChild<QTreeWidget*>(QStringLiteral("treeObjects")) : nullptr;
    EXPECT_NE(tree, nullptr);
    if (!tree)
        return nullptr;
    QList<QTreeWidgetItem*> found = tree->findItems(node, Qt::MatchExactly | Qt::MatchRecursive);
    for (int top = 0; found.isEmpty() && top < tree->topLevelItemCount(); ++top) {
        tree->topLevelItem(top)->setExpanded(true);
        QCoreApplication::processEvents();
        found = tree->findItems(node, Qt::MatchExactly | Qt::MatchRecursive);
    }
    EXPECT_FALSE(found.isEmpty()) << node.toStdString();
    if (found.isEmpty())
        return nullptr;
    FocusOn(tree);
    tree->setCurrentItem(found.constFirst());
    QCoreApplication::processEvents();
    return admin;
}

// The action of the administration's current node with that caption.
QAction* AdministrationAction(QWidget& admin, const QString& caption)
{
    for (QAction* action : Control<QMenu>(&admin, "pmObjects")->actions())
        if (kis::ui::PlainCaption(action->text()) == caption)
            return action;
    ADD_FAILURE() << caption.toStdString();
    return nullptr;
}

// Alt and the letter the control's caption marks, pressed where the keyboard is.
void AltLetterOf(const QString& caption)
{
    const QChar letter = kis::ui::MnemonicOf(caption);
    ASSERT_FALSE(letter.isNull()) << caption.toStdString();
    AltLetter(letter);
}

} // namespace

// The administrator's dialogs by the keys: "Zrušit" by Alt+Z and OK by Alt+O in the user's
// properties, each field by its label's letter, and Enter in a field saves the user; a person
// added to the company database by its button's letter is saved by Enter too.
TEST_F(AgendaRoad, TheAdministratorsDialogsAnswerTheirLettersAndEnter)
{
    qputenv("KIS_SYSTEM_PASSWORD", FirebirdServer::Shared().AdminPassword().toUtf8());
    const auto forget = qScopeGuard([] { qunsetenv("KIS_SYSTEM_PASSWORD"); });
    Start(QStringLiteral("SYSDBA"), FirebirdServer::Shared().AdminPassword());
    ASSERT_FALSE(HasFatalFailure());
    QWidget* server = OpenAdministration(*window, "actServerAdministration", QStringLiteral("Uživatelé"));
    ASSERT_NE(server, nullptr);
    QAction* addUser = AdministrationAction(*server, QStringLiteral("Přidat uživatele..."));
    ASSERT_NE(addUser, nullptr);
    // Each step answers its dialog and returns; the dialog closes once the step is over.
    WhenModal([&](QWidget* dialog) {
        ASSERT_TRUE(CameToTheFront(dialog));
        QStringList buttons;
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            buttons << button->text();
        EXPECT_TRUE(buttons.contains(QStringLiteral("&OK"))) << buttons.join(u' ').toStdString();
        EXPECT_TRUE(buttons.contains(QStringLiteral("&Zrušit"))) << buttons.join(u' ').toStdString();
        AltLetter(u'z');
    });
    addUser->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Stored(Settings, QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = 'KRAL'")),
              QStringLiteral("0"));

    WhenModal([&](QWidget* dialog) {
        ASSERT_TRUE(CameToTheFront(dialog));
        for (const auto& [label, text] :
             {std::pair{"lblUzivatel", "KRAL"}, std::pair{"lblHeslo1", "HesloKral"},
              std::pair{"lblHeslo2", "HesloKral"}, std::pair{"lblJmeno", "Karel"},
              std::pair{"lblPrijmeni", "Kral"}}) {
            AltLetterOf(Control<QLabel>(dialog, label)->text());
            QTest::keyClicks(Focused(), QString::fromUtf8(text));
        }
        QTest::keyClick(Focused(), Qt::Key_Return);
    });
    addUser->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(shown.texts, QStringList());
    EXPECT_EQ(
        Stored(Settings, QStringLiteral("SELECT TRIM(SEC$FIRST_NAME) || ' ' || TRIM(SEC$LAST_NAME) FROM "
                                        "SEC$USERS WHERE SEC$USER_NAME = 'KRAL'")),
        QStringLiteral("Karel Kral"));
    server->close();

    QWidget* database = OpenAdministration(*window, "actDatabaseAdministration",
                                           QStringLiteral("Přiřazení osob a uživatelů"));
    ASSERT_NE(database, nullptr);
    auto* add = Control<QPushButton>(database, "btnPridat");
    ASSERT_NE(add, nullptr);
    FocusOn(Control<QWidget>(database, "grOsoby"));
    WhenModal([&](QWidget* dialog) {
        ASSERT_TRUE(CameToTheFront(dialog));
        EXPECT_TRUE(dialog->isAncestorOf(Focused()));
        for (const auto& [field, text] : {std::pair{"edPrijmeni", "Cerny"}, std::pair{"edJmeno", "Pavel"}}) {
            EXPECT_TRUE(TabReaches(Control<QWidget>(dialog, field)));
            QTest::keyClicks(Focused(), QString::fromUtf8(text));
        }
        QTest::keyClick(Focused(), Qt::Key_Return);
    });
    AltLetterOf(add->text());
    EXPECT_TRUE(
        QTest::qWaitFor([] { return pendingModalSteps == 0 && !QApplication::activeModalWidget(); }, 5000));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(
        Stored(Demo, QStringLiteral("SELECT COUNT(*) FROM GLO_OSOBY_VSECHNY WHERE PRIJMENI = 'Cerny' AND "
                                    "JMENO = 'Pavel'")),
        QStringLiteral("1"));
    EXPECT_EQ(shown.texts, QStringList());
}

// The administrator gives SVOBODA, a user of the server, the approval of work reports by the keys
// alone: the main menu's letters open the database's administration, the tree's letters and the
// arrows find the modules' rights, Tab goes on to the modules, to the holders and to the rights,
// the picker takes SVOBODA by his first letters and Enter, and Space ticks the allowing boxes of
// three rights in a row, Down between them, and of the approval.
TEST_F(AgendaRoad, TheAdministratorGivesAUserTheApprovalOfWorkReportsByTheKeys)
{
    FirebirdServer& server = FirebirdServer::Shared();
    if (Stored(Settings, QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = 'SVOBODA'")) ==
        QStringLiteral("0")) {
        server.CreateUser(QStringLiteral("SVOBODA"), QStringLiteral("Heslo-Svoboda"));
        server.Execute(Settings, {QStringLiteral("GRANT USERS TO SVOBODA")});
    }
    qputenv("KIS_SYSTEM_PASSWORD", server.AdminPassword().toUtf8());
    const auto forget = qScopeGuard([] { qunsetenv("KIS_SYSTEM_PASSWORD"); });
    Start(QStringLiteral("SYSDBA"), server.AdminPassword());
    ASSERT_FALSE(HasFatalFailure());

    QMenu* administration = ModuleMenu("Administrace");
    ASSERT_NE(administration, nullptr);
    QTest::keyClick(window,
                    Qt::Key(kis::ui::MnemonicOf(administration->menuAction()->text()).toUpper().unicode()),
                    Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), administration);
    auto* databaseItem = window->findChild<QAction*>(QStringLiteral("actDatabaseAdministration"));
    ASSERT_NE(databaseItem, nullptr);
    QTest::keyClick(administration, Qt::Key(kis::ui::MnemonicOf(databaseItem->text()).toUpper().unicode()));
    QCoreApplication::processEvents();
    QWidget* admin = Front();
    ASSERT_NE(admin, nullptr);
    auto* tree = Control<QTreeWidget>(admin, "treeObjects");
    ASSERT_NE(tree, nullptr);
    // The menu has gone: the main window is the active one again, its tree holds the keys.
    Activate();
    ASSERT_TRUE(QTest::qWaitFor([tree] { return QApplication::focusWidget() == tree; }, 5000));

    // The rights' node by its first letters, opened by the right arrow; its modules below it.
    QTest::keyClicks(tree, QStringLiteral("Opr"));
    ASSERT_EQ(tree->currentItem()->text(0), QStringLiteral("Oprávnění"));
    QTest::keyClick(tree, Qt::Key_Right);
    QTest::keyClick(tree, Qt::Key_Down);
    QCoreApplication::processEvents();
    ASSERT_EQ(tree->currentItem()->text(0), QStringLiteral("Moduly"));

    auto* modules = Control<QAbstractItemView>(admin, "grChilds");
    auto* holders = Control<QAbstractItemView>(admin, "grUsersRoles");
    auto* rights = Control<QAbstractItemView>(admin, "grRights");
    ASSERT_TRUE(modules && holders && rights);
    ASSERT_TRUE(TabReaches(modules));
    QTest::keyClick(modules, Qt::Key_End);
    ASSERT_EQ(modules->currentIndex().data().toString(), QStringLiteral("Výkazy práce"));

    // SVOBODA added through the picker, found by his first letters and taken with Enter.
    auto* add = Control<QPushButton>(admin, "btnAdd");
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(TabReaches(holders));
    WhenModal([](QWidget* picker) {
        ASSERT_TRUE(CameToTheFront(picker));
        QTest::keyClicks(Focused(), QStringLiteral("SVO"));
        QTest::keyClick(Focused(), Qt::Key_Return);
    });
    AltLetterOf(add->text());
    ASSERT_TRUE(
        QTest::qWaitFor([] { return pendingModalSteps == 0 && !QApplication::activeModalWidget(); }, 5000));
    ASSERT_TRUE(CameToTheFront(admin->window()));
    ASSERT_TRUE(TabReaches(holders));
    QTest::keyClicks(holders, QStringLiteral("SVO"));
    ASSERT_EQ(holders->currentIndex().data().toString(), QStringLiteral("SVOBODA"));

    // The first three rights allowed by Space in their allowing boxes and Down between them, and
    // the approval: the keys stay in the box they ticked, drawn as the chosen cell.
    ASSERT_TRUE(TabReaches(rights));
    const QAbstractItemModel* bits = rights->model();
    int approval = -1;
    for (int row = 0; row < bits->rowCount(); ++row)
        if (bits->index(row, 0).data().toString() == QStringLiteral("Schválení"))
            approval = row;
    ASSERT_GE(approval, 3);
    while (rights->currentIndex().column() < 1)
        QTest::keyClick(rights, Qt::Key_Right);
    ASSERT_EQ(rights->currentIndex().row(), 0);
    for (const int row : {0, 1, 2, approval}) {
        while (rights->currentIndex().row() < row)
            QTest::keyClick(rights, Qt::Key_Down);
        QTest::keyClick(rights, Qt::Key_Space);
        QCoreApplication::processEvents();
        const QModelIndex allow = bits->index(row, 1);
        EXPECT_EQ(allow.data(Qt::CheckStateRole).toInt(), Qt::Checked) << row;
        EXPECT_EQ(rights->currentIndex(), allow) << row;
        EXPECT_TRUE(rights->selectionModel()->isSelected(allow)) << row;
        EXPECT_TRUE(rights->hasFocus()) << row;
    }
    EXPECT_EQ(shown.texts, QStringList());
    // Viewing, writing and deleting: bits 0 to 2; the approval: bit 17.
    const qint64 ticked = 0b111 | qint64{1} << 17;
    EXPECT_EQ(Stored(Demo, QStringLiteral("SELECT BIN_AND(G.ALLOW_RIGHTS, %1) FROM SYS$REFERENCES_RIGHTS G "
                                          "JOIN SYS$RESOURCES R ON R.ID_REFERENCE = G.ID_REFERENCE WHERE "
                                          "R.NAME_KEY = 'MODULES.WORKREPORTS' AND G.USER_NAME = 'SVOBODA'")
                               .arg(ticked)),
              QString::number(ticked));
    admin->window()->resize(1366, 768);
    SaveArtifact(*window, QStringLiteral("road-rights-by-keys.png"));
}

namespace {

// A new form of the list's book as the keys make it: the book by the Alt letter of its caption,
// Down to its first book where every book is shown ("Nový…" is offered at once then), Tab to
// "Nový…" and Space; the form holds the keys then.
TrpsEditForm* NewFormByKeys(TrpsGridForm& list)
{
    auto* books = list.findChild<TrpsSystemBarComboBox*>(QStringLiteral("cbBooks"));
    EXPECT_NE(books, nullptr);
    const QLabel* caption = nullptr;
    for (const QLabel* label : books ? list.findChildren<QLabel*>() : QList<QLabel*>())
        if (label->buddy() == books->Combo())
            caption = label;
    EXPECT_NE(caption, nullptr);
    if (!caption)
        return nullptr;
    AltLetterOf(caption->text());
    EXPECT_EQ(QApplication::focusWidget(), books->Combo()) << caption->text().toStdString();
    if (books->Combo()->currentIndex() <= 0)
        QTest::keyClick(Focused(), Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_TRUE(list.actNewRecord->isEnabled());
    QWidget* newForm = nullptr;
    for (QToolBar* bar : list.findChildren<QToolBar*>())
        if (QWidget* button = bar->widgetForAction(list.actNewRecord); button && button->isVisible())
            newForm = button;
    EXPECT_NE(newForm, nullptr);
    if (!newForm || !TabReaches(newForm))
        return nullptr;
    QTest::keyClick(Focused(), Qt::Key_Space);
    QCoreApplication::processEvents();
    QMdiSubWindow* front = static_cast<QMdiArea*>(list.MDISubWindow()->mdiArea())->activeSubWindow();
    auto* form = front ? qobject_cast<TrpsEditForm*>(front->widget()) : nullptr;
    EXPECT_NE(form, nullptr);
    if (form && !QTest::qWaitFor([form] { return form->isAncestorOf(QApplication::focusWidget()); }, 5000))
        ADD_FAILURE() << "the keys are not in the new form";
    return form;
}

// The fields of a grid's row Tab goes through from the cell the keys are in, each once, while the
// keys stay in the grid.
QStringList CellsReachedByTab(const kis::ui::Grid& rows)
{
    QStringList reached;
    for (int cell = 0; cell < 12; ++cell) {
        const int column = rows.FocusedColumn();
        const QString field = column >= 0 ? rows.Column(column).FieldName : QString();
        const QWidget* keys = QApplication::focusWidget();
        if (reached.contains(field) || (keys != rows.View() && !rows.View()->isAncestorOf(keys)))
            break;
        reached << field;
        QTest::keyClick(Focused(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    return reached;
}

} // namespace

// NOVAK makes a monthly form by the keys alone: the list's book comes by its letter and its
// "Nový…" by Tab, Tab reaches the form's item grid, Insert there adds a row whose first cell, the
// unit, holds the keys and is drawn as the current one; Enter goes on to the next cell within the
// grid, the unit takes its letters typed, Alt+Down opens the item's list, and each day's hours
// typed and ended by Enter go on to the next day; Ctrl+S saves the week as typed. A second row
// starts at its unit again, not at the day the keys were in.
TEST_F(AgendaRoad, AWorkerMakesAMonthlyFormAndTypesAWeekByTheKeys)
{
    Start(QStringLiteral("NOVAK"), NovakPassword);
    ASSERT_FALSE(HasFatalFailure());
    TrpsGridForm* list = OpenByLetters("workreports", "TVprGridMesicniPracovnik");
    ASSERT_NE(list, nullptr);
    TrpsEditForm* form = NewFormByKeys(*list);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Save(), QStringList());
    EXPECT_EQ(shown.texts, QStringList());
    const int id = form->GetMainEditedRecordID();
    ASSERT_GT(id, 0);

    // The item grid by Tab; Insert there adds a row of the form, not a form.
    kis::ui::Grid* work = GridWith(form, QStringLiteral("D01"));
    ASSERT_NE(work, nullptr);
    ASSERT_TRUE(TabReaches(work->View()));
    auto* newItem = form->findChild<QAction*>(QStringLiteral("actNewDetailRecord"));
    ASSERT_NE(newItem, nullptr);
    EXPECT_TRUE(newItem->isEnabled());
    QTest::keyClick(Focused(), Qt::Key_Insert);
    QCoreApplication::processEvents();
    ASSERT_EQ(Front(), static_cast<QWidget*>(form));
    ASSERT_EQ(work->RecordCount(), 1);
    const auto column = [work] {
        const int shown = work->FocusedColumn();
        return shown >= 0 ? work->Column(shown).FieldName : QString();
    };
    EXPECT_EQ(column(), QStringLiteral("ID_UTVARU"));
    EXPECT_TRUE(work->View()->IsCurrentCell(work->View()->currentIndex()));
    // Each key where the keyboard is: the first opens the cell's editor, the others go there.
    const auto type = [](const QString& text) {
        for (const QChar key : text)
            QTest::keyClick(Focused(), key.toLatin1());
    };

    // Enter goes on to the item, and back at the unit its first letters choose it; the item from
    // its list opened by Alt+Down.
    QTest::keyClick(Focused(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(column(), QStringLiteral("ID_POLOZKY_UTVARU"));
    ASSERT_EQ(QApplication::focusWidget(), work->View());
    QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(column(), QStringLiteral("ID_UTVARU"));
    type(QStringLiteral("VYR"));
    QTest::keyClick(Focused(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(column(), QStringLiteral("ID_POLOZKY_UTVARU"));
    QTest::keyClick(Focused(), Qt::Key_Down, Qt::AltModifier);
    QCoreApplication::processEvents();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClicks(Focused(), QStringLiteral("R"));
    QTest::keyClick(Focused(), Qt::Key_Return);
    QTest::keyClick(Focused(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QStringList reached;
    for (const char* hours : {"8", "7,5", "6:45", "8", "7,25"}) {
        reached << column();
        type(QLatin1String(hours));
        QTest::keyClick(Focused(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(reached, (QStringList{QStringLiteral("D01"), QStringLiteral("D02"), QStringLiteral("D03"),
                                    QStringLiteral("D04"), QStringLiteral("D05")}));
    EXPECT_EQ(Save(), QStringList());
    EXPECT_EQ(shown.texts, QStringList());
    EXPECT_EQ(
        Stored(Demo, QStringLiteral("SELECT LIST(CAST(ROUND(POCET_HODIN * 1440) AS INTEGER), ' ') FROM "
                                    "(SELECT * FROM VPR_WORKREPORTS WHERE ID_VPR_VYKAZ_M_P = %1 ORDER BY "
                                    "DATUM)")
                         .arg(id)),
        QStringLiteral("480 450 405 480 435"));

    // The next row from the day the keys were in: it starts at its unit.
    ASSERT_TRUE(TabReaches(work->View()));
    for (int cell = 0; cell < 12 && column() != QLatin1String("D06"); ++cell)
        QTest::keyClick(Focused(), Qt::Key_Right);
    ASSERT_EQ(column(), QStringLiteral("D06"));
    QTest::keyClick(Focused(), Qt::Key_Insert);
    QCoreApplication::processEvents();
    ASSERT_EQ(work->RecordCount(), 2);
    EXPECT_EQ(column(), QStringLiteral("ID_UTVARU"));
    SaveArtifact(*window, QStringLiteral("road-monthly-form-by-keys.png"));
    Close(form);
}

// NOVAK's continuous form by the keys: Esc closes a new form he has not changed; the next one,
// its days typed and saved, takes a row by Insert in its grid, and Tab goes through each of the
// row's cells that can be typed into, the unit and its item among them; so also with its rows
// grouped by the day.
TEST_F(AgendaRoad, AWorkerMakesAContinuousFormAndTabsThroughAllItsCellsByTheKeys)
{
    Start(QStringLiteral("NOVAK"), NovakPassword);
    ASSERT_FALSE(HasFatalFailure());
    TrpsGridForm* list = OpenByLetters("workreports", "TVprGridDenniPracovnik");
    ASSERT_NE(list, nullptr);
    const QPointer<TrpsEditForm> unchanged = NewFormByKeys(*list);
    ASSERT_NE(unchanged, nullptr);
    {
        DialogAnswers answers;
        QTest::keyClick(Focused(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(answers.texts, QStringList());
    }
    EXPECT_TRUE(QTest::qWaitFor([&unchanged] { return !unchanged || !unchanged->isVisible(); }, 5000));
    EXPECT_EQ(Front(), static_cast<QWidget*>(list));

    FocusOn(list->GridTV());
    TrpsEditForm* form = NewFormByKeys(*list);
    ASSERT_NE(form, nullptr);
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    for (const auto& [field, day] :
         {std::pair{"deDatumOd", first}, std::pair{"deDatumDo", first.addDays(4)}}) {
        ASSERT_TRUE(TabReaches(Control<QWidget>(form, field)));
        QTest::keyClicks(Focused(), day.toString(QStringLiteral("d.M.yyyy")));
    }
    QTest::keyClick(Focused(), Qt::Key_Tab);
    EXPECT_EQ(Save(), QStringList());
    EXPECT_EQ(shown.texts, QStringList());
    kis::ui::Grid* rows = GridWith(form, QStringLiteral("POCET_HODIN"));
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(TabReaches(rows->View()));
    QTest::keyClick(Focused(), Qt::Key_Insert);
    QCoreApplication::processEvents();
    ASSERT_EQ(Front(), static_cast<QWidget*>(form));
    ASSERT_EQ(rows->RecordCount(), 1);
    const QStringList reached = CellsReachedByTab(*rows);
    for (const char* field :
         {"DATUM", "CAS_OD", "CAS_DO", "POCET_HODIN", "ID_UTVARU", "ID_POLOZKY_UTVARU", "POPIS"})
        EXPECT_TRUE(reached.contains(QLatin1String(field)))
            << field << ": " << reached.join(u' ').toStdString();
    SaveArtifact(*window, QStringLiteral("road-continuous-form-cells-by-keys.png"));
    const int id = form->GetMainEditedRecordID();
    Close(form);

    // Grouped by the day, as the header's menu groups the rows and the grid keeps them for the next
    // time, the day is told by its group instead of a column: a new row takes the keys in its
    // first cell shown, and Tab goes through the others.
    form = OpenAgain(*list, id);
    ASSERT_NE(form, nullptr);
    rows = GridWith(form, QStringLiteral("POCET_HODIN"));
    ASSERT_NE(rows, nullptr);
    rows->SetGrouping({{rows->ColumnOfField(QStringLiteral("DATUM")), Qt::AscendingOrder}});
    ASSERT_TRUE(TabReaches(rows->View()));
    QTest::keyClick(Focused(), Qt::Key_Insert);
    QCoreApplication::processEvents();
    const QStringList reachedGrouped = CellsReachedByTab(*rows);
    for (const char* field : {"CAS_OD", "CAS_DO", "POCET_HODIN", "ID_UTVARU", "ID_POLOZKY_UTVARU", "POPIS"})
        EXPECT_TRUE(reachedGrouped.contains(QLatin1String(field)))
            << field << ": " << reachedGrouped.join(u' ').toStdString();
    rows->SetGrouping({});
    Close(form);
}

// Ctrl+F4 closes the window in front as its "Konec" does, an editor and its list alike, and the
// list keeps its place for the next time.
TEST_F(AgendaRoad, CtrlF4ClosesTheWindowInFront)
{
    TrpsGridForm* list = OpenAsWorker("globalni", "TGloGridKraje");
    ASSERT_NE(list, nullptr);
    TrpsEditForm* editor =
        OpenAgain(*list, Stored(Demo, QStringLiteral("SELECT MIN(ID) FROM GLO_KRAJE")).toInt());
    ASSERT_NE(editor, nullptr);
    const struct
    {
        QPointer<QWidget> Form;
        QWidget* Keys;
    } windows[] = {{editor, editor}, {list, list->Grid()->View()}};
    for (const auto& [form, keys] : windows) {
        ASSERT_EQ(Front(), form.data());
        FocusOn(keys);
        QTest::keyClick(Focused(), Qt::Key_F4, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull()) << form->metaObject()->className();
        if (form)
            return;
    }
    EXPECT_NE(
        Stored(Settings, QStringLiteral("SELECT \"VALUE\" FROM USER_SETTINGS WHERE USER_NAME = 'NOVAK' AND "
                                        "NAME_KEY = 'FORMS.TGLOGRIDKRAJE.FORMSETTINGS.NORMPOS'")),
        QString());
    EXPECT_EQ(shown.texts, QStringList());
}
