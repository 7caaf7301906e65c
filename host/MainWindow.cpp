/*
 * Builds the fixed menus, the MDI area, the task bar and the key filters once in the constructor,
 * and the module menus anew at each BuildModuleMenus. A module's item ends in OpenFormClass, which
 * finds the class through the centre, has m_classCreator create it and shows a plain framework
 * form in the area. m_moduleMenus remembers what a rebuild must remove, m_captions what the items
 * are called. A resize of the viewport pulls the open windows back into view, and closeEvent asks
 * them one by one before the placement is saved.
 */
#include "MainWindow.h"

#include "FrontWindowKeys.h"
#include "FrontWindowLetters.h"
#include "MainMenuKeys.h"
#include "ModalReturn.h"

#include "repository/forms/rps_BarManager.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_Form.h"
#include "repository/forms/rps_FormPlacement.h"
#include "repository/forms/rps_TaskBar.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/models/ac_Resources.h"
#include "appframe/runtime/ac_ImageList.h"
#include "appframe/ui/ac_Form.h"

#include "kis/BuildInfo.h"
#include "ui/Mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

#include <algorithm>

namespace {

const QString FileMenu = QStringLiteral("mnuFile");
const QString WindowsMenu = QStringLiteral("mnuWindows");
const QString HelpMenu = QStringLiteral("mnuHelp");
// The page of the main window in the help.
constexpr int MainWindowHelpContext = 8000;

} // namespace

// The order matters: BuildMenu creates m_helpMainWindow, which UpdateHelpShortcut uses unchecked,
// and the menu bar that the letter and key filters below are given.
TfrmMain::TfrmMain(TacAppCentre& centre, QWidget* parent)
    : QMainWindow(parent), m_centre(centre), m_mdiArea(new QMdiArea(this)),
      m_bars(new TrpsBarManager(*this, *this)), m_taskBar(new TrpsTaskBar(this)), m_classCreator(this)
{
    setObjectName(QStringLiteral("TfrmMain"));
    setWindowTitle(QStringLiteral("Kestrovan IS"));
    m_mdiArea->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(m_mdiArea);
    BuildMenu();
    addToolBar(Qt::BottomToolBarArea, m_taskBar);
    m_taskBar->SetMdiArea(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &TfrmMain::UpdateHelpShortcut);
    UpdateHelpShortcut();
    // The viewport is watched rather than the main window, since it is what holds the windows: it
    // also changes size when a bar comes, goes or moves while the main window keeps its own size.
    m_mdiArea->viewport()->installEventFilter(this);
    new TModalReturn(this);
    new TFrontWindowLetters(*m_mdiArea, *m_bars->MainMenuBar());
    new TFrontWindowKeys(*m_mdiArea);
    new TMainMenuKeys(*this, *m_bars->MainMenuBar());
    resize(1024, 700);
}

TfrmMain::~TfrmMain() = default;

QAction* TfrmMain::NewAction(const char* name, const QString& caption)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    return action;
}

QSet<QChar> TfrmMain::WindowMenuLetters()
{
    // One Alt letter in two menu bars of the window would open each in turn: the menus of the
    // lists and editors keep theirs (help is the same menu in both), and Alt+S attaches a document
    // from a file in the lists.
    QSet<QChar> letters{u's'};
    // The letters are taken from the captions the centre supplies, so they follow the texts in
    // use; a caption without a mnemonic adds nothing.
    for (const char* key : {"editing", "view", "functions", "print", "configuration"})
        if (const QChar letter = kis::ui::MnemonicOf(
                m_centre.GetMessage(QStringLiteral("messages.menus.captions.") + QLatin1String(key)));
            !letter.isNull())
            letters.insert(letter);
    return letters;
}

void TfrmMain::BuildMenu()
{
    QMenuBar* bar = m_bars->CreateMenuBar(QStringLiteral("tbMenu"), QStringLiteral("Hlavní nabídka"));
    kis::ui::ReserveMnemonics(*bar, WindowMenuLetters());
    // Alt+S belongs to the lists' "Připojit dokument ze souboru"; one key for two would run neither.
    QMenu* file = m_bars->CreateSubItem(QStringLiteral("Sou&bor"), QStringLiteral("Soubor"), FileMenu, bar);
    QAction* change = NewAction("actChangeDatabase", QStringLiteral("&Změnit databázi..."));
    connect(change, &QAction::triggered, this, &TfrmMain::ChangeDatabaseRequested);
    QAction* logout = NewAction("actLogout", QStringLiteral("&Odhlásit"));
    connect(logout, &QAction::triggered, this, &TfrmMain::LogoutRequested);
    QAction* quit = NewAction("actExit", QStringLiteral("&Konec"));
    quit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    // Leaving goes through close() and so through closeEvent, where an open window can still
    // refuse; quitting the application directly would skip that question.
    connect(quit, &QAction::triggered, this, &QWidget::close);
    m_bars->CreateButton(change, QStringLiteral("mi"), bsDefault, file);
    m_bars->CreateButton(logout, QStringLiteral("mi"), bsDefault, file);
    // The print reports of the company database, for every user; managing them takes the right.
    QAction* reports = NewAction("actReportExplorer", QStringLiteral("&Tiskové sestavy..."));
    connect(reports, &QAction::triggered, this, [this] {
        // The edit mode travels in the creator's internal parameters, so it has to be there before
        // OpenFormClass creates the window: 2 in developer mode, otherwise 1. When nothing was
        // opened the parameters are cleared, or the mode could remain for the window created next.
        m_classCreator.InternalParameters().PutValue(QLatin1String(csEditMode),
                                                     m_centre.DeveloperMode() ? 2 : 1);
        if (!OpenFormClass(QStringLiteral("TadmReportExplorer")))
            m_classCreator.InternalParameters().Clear();
    });
    m_bars->CreateButton(reports, QStringLiteral("mi"), bsDefault, file, -1, true);
    m_bars->CreateButton(quit, QStringLiteral("mi"), bsDefault, file, -1, true);

    QMenu* windows = m_bars->CreateSubItem(QStringLiteral("&Okna"), QStringLiteral("Okna"), WindowsMenu, bar);
    QAction* cascade = NewAction("actCascade", QStringLiteral("&Kaskádovitě"));
    connect(cascade, &QAction::triggered, m_mdiArea, &QMdiArea::cascadeSubWindows);
    QAction* tile = NewAction("actTile", QStringLiteral("&Dlaždice"));
    connect(tile, &QAction::triggered, m_mdiArea, &QMdiArea::tileSubWindows);
    QAction* closeAll = NewAction("actCloseAll", QStringLiteral("&Zavřít všechna okna"));
    connect(closeAll, &QAction::triggered, m_mdiArea, &QMdiArea::closeAllSubWindows);
    for (QAction* action : {cascade, tile, closeAll})
        m_bars->CreateButton(action, QStringLiteral("mi"), bsDefault, windows);

    QMenu* help =
        m_bars->CreateSubItem(QStringLiteral("&Nápověda"), QStringLiteral("Nápověda"), HelpMenu, bar);
    m_helpMainWindow = NewAction("actHelp", QStringLiteral("&Nápověda k hlavnímu oknu"));
    connect(m_helpMainWindow, &QAction::triggered, this,
            [this] { m_centre.ShowHelp(MainWindowHelpContext); });
    QAction* contents = NewAction("actHelpContents", QStringLiteral("&Obsah nápovědy"));
    connect(contents, &QAction::triggered, this, [this] { m_centre.HTMLHelp_Topic(QString()); });
    for (QAction* action : {m_helpMainWindow, contents}) {
        action->setEnabled(m_centre.HelpFileExists());
        m_bars->CreateButton(action, QStringLiteral("mi"), bsDefault, help);
    }
    QAction* about = NewAction("actAbout", QStringLiteral("&O programu"));
    connect(about, &QAction::triggered, this, [this] {
        QMessageBox::about(
            this, QStringLiteral("O programu"),
            QStringLiteral("Kestrovan IS\nVerze programu %1").arg(QStringLiteral(KIS_VERSION)));
    });
    m_bars->CreateButton(about, QStringLiteral("mi"), bsDefault, help);
}

// Runs at each subWindowActivated, also when no window is active any more: form is then null and
// the main window gets the key back. Whether the form's help is enabled is read only at that
// moment.
void TfrmMain::UpdateHelpShortcut()
{
    // F1 belongs to the active window when it has help of its own; one key for two actions
    // would run neither.
    const QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    const auto* form = active ? qobject_cast<const TrpsForm*>(active->widget()) : nullptr;
    const bool ownHelp = form && form->actHelp()->isEnabled();
    m_helpMainWindow->setShortcut(ownHelp ? QKeySequence() : QKeySequence(QKeySequence::HelpContents));
}

// With a height of 700 and a viewport 610 high the result is 90. The window manager's frame is not
// in it, because height() leaves the frame out.
int TfrmMain::ClientHeightDiff() const
{
    return height() - m_mdiArea->viewport()->height();
}

int TfrmMain::ClientWidthDiff() const
{
    return width() - m_mdiArea->viewport()->width();
}

// Only classes described in the resources have a caption; any other shows its class name, so a
// menu item is not left without text.
QString TfrmMain::FormCaption(const QString& className) const
{
    return m_captions.value(className.toLower(), className);
}

// Old menus and captions go first, then the captions are read, because the items made below take
// their texts from them. Rights are tested while the items are made, so a change of user or rights
// shows only after another call.
void TfrmMain::BuildModuleMenus()
{
    for (const QPointer<QMenu>& menu : std::as_const(m_moduleMenus))
        m_bars->RemoveSubItem(menu);
    m_moduleMenus.clear();
    m_captions.clear();
    if (TacResources* resources = m_centre.ConnectedToBase() ? m_centre.Resources() : nullptr) {
        resources->SetReadSubnodes(true);
        resources->SetFindDepth(4);
        resources->SetReadValues(false);
        // Only the last part of a dotted name counts: modules.Stock.TfrmStock is kept under
        // tfrmstock, the lower case that FormCaption looks up. When two nodes end in the same
        // class name, the later caption replaces the earlier. Without a connection this is skipped
        // and the items show class names.
        if (const auto nodes = resources->ReadDomain(QStringLiteral("modules")))
            for (int i = 0; i < nodes->Count(); ++i)
                if (nodes->Resources(i).NodeType == ntClass && !nodes->Resources(i).Description.isEmpty())
                    m_captions.insert(nodes->Names(i).section(u'.', -1).toLower(),
                                      nodes->Resources(i).Description);
    }
    std::vector<TacModuleCentre*> modules;
    for (int i = 0; i < m_centre.GetCount(); ++i)
        if (TacModuleCentre* module = m_centre.GetModule(i); module && !module->Internal())
            modules.push_back(module);
    // Stable, so that modules of equal position keep the centre's order: positions 20, 10, 10 give
    // the second module, the third, then the first.
    std::stable_sort(modules.begin(), modules.end(), [](const TacModuleCentre* a, const TacModuleCentre* b) {
        return a->Position() < b->Position();
    });
    // The module menus stand between the file menu and the windows menu.
    int position = 1;
    for (TacModuleCentre* module : modules) {
        const QString caption = module->Caption().isEmpty() ? module->objectName() : module->Caption();
        QMenu* menu = m_bars->CreateSubItem(caption, QStringLiteral("Moduly"),
                                            QStringLiteral("mnu") + module->objectName(),
                                            m_bars->MainMenuBar(), position++);
        menu->menuAction()->setToolTip(module->Hint());
        if (module->SmallImageIndex() >= 0)
            menu->setIcon(m_centre.ModuleSmallImages().Icon(module->SmallImageIndex()));
        const TacPackageInfo& package = module->PackageInfo();
        for (int f = 0; f < package.GetFormInfosCount(); ++f) {
            const TacFormInfo* form = package.GetFormInfos(f);
            // Lists and windows of their own open from the menu, and the windows their descriptors
            // offer there; editors open from their lists, the bases other modules derive their lists
            // from are no menu items of their own, and neither is a window that needs what another
            // window gives it (the unit of a unit's items).
            const bool ownWindow =
                (form->FormClassName().contains(QLatin1String("grid"), Qt::CaseInsensitive) ||
                 form->FormClassName().contains(QLatin1String("frm"), Qt::CaseInsensitive)) &&
                !form->FormClassName().contains(QLatin1String("Custom"));
            // MenuItem() lets in a class that ownWindow turns away, but the right and the empty
            // list of required parameters are demanded of both. TfrmStock passes by its name;
            // TfrmCustomStock does not, because of Custom, and needs MenuItem() to get in.
            if (!(ownWindow || form->MenuItem()) || !form->IsRightEnabled(0) ||
                !form->RequiredParameters().isEmpty())
                continue;
            const QString className = form->FormClassName();
            auto* action = new QAction(FormCaption(className), menu);
            action->setObjectName(QStringLiteral("act") + className);
            action->setProperty("category", caption);
            if (form->ImageIndex() >= 0)
                action->setIcon(m_centre.FormSmallImages().Icon(form->ImageIndex()));
            // The lambda keeps its own copy of the class name, since className ends with this turn
            // of the loop and the click comes later.
            connect(action, &QAction::triggered, this, [this, className] { OpenFormClass(className); });
            m_bars->CreateButton(action, QStringLiteral("mi"), bsDefault, menu);
        }
        m_moduleMenus.append(menu);
    }
    // By now position is one past the last module menu: three modules took 1 to 3, so the
    // administration gets 4 and still stands before the windows menu.
    BuildAdministrationMenu(position);
    UpdateStatus();
}

void TfrmMain::BuildAdministrationMenu(int position)
{
    if (!m_centre.UserIsAdministrator())
        return;
    QMenu* menu = m_bars->CreateSubItem(QStringLiteral("&Administrace"), QStringLiteral("Administrace"),
                                        QStringLiteral("mnuAdministrace"), m_bars->MainMenuBar(), position);
    auto* server = new QAction(QStringLiteral("Administrace &serveru..."), menu);
    server->setObjectName(QStringLiteral("actServerAdministration"));
    server->setProperty("category", QStringLiteral("Administrace"));
    connect(server, &QAction::triggered, this, [this] {
        OpenFormClass(QStringLiteral("TAdmDlgAdministration"), {{QStringLiteral("RootObject"), "TaoServer"}});
    });
    m_bars->CreateButton(server, QStringLiteral("mi"), bsDefault, menu);
    auto* database = new QAction(QStringLiteral("Administrace &databáze..."), menu);
    database->setObjectName(QStringLiteral("actDatabaseAdministration"));
    database->setProperty("category", QStringLiteral("Administrace"));
    connect(database, &QAction::triggered, this, [this] {
        OpenFormClass(QStringLiteral("TAdmDlgAdministration"),
                      {{QStringLiteral("RootObject"), "TaoDatabaseRoot"}});
    });
    m_bars->CreateButton(database, QStringLiteral("mi"), bsDefault, menu);
    // Kept with the module menus so that the next BuildModuleMenus removes it too; otherwise each
    // rebuild would add another, and it would stay for a user who is no administrator.
    m_moduleMenus.append(menu);
}

QObject* TfrmMain::OpenFormClass(const QString& className,
                                 const std::vector<std::pair<QString, kis::Variant>>& parameters)
{
    const QMetaObject* formClass = m_centre.GetClass(className, true);
    if (!formClass)
        return nullptr;
    // Filled only once the class is known: parameters put in for a refused class would stay in the
    // creator and could reach the next window.
    for (const auto& [name, value] : parameters)
        m_classCreator.Parameters().PutValue(name, value);
    m_classCreator.SetClassToCreate(formClass);
    m_classCreator.SetClassOwner(m_centre.FindModuleCentre(className));
    // A std::exception from the creation or the showing goes to the centre and the caller gets
    // null. The menu actions call this from Qt's event handling, which exceptions must not pass
    // through.
    try {
        QObject* created = m_classCreator.CreateClass();
        // A plain framework window is shown in the MDI area too.
        if (auto* form = qobject_cast<TacForm*>(created);
            form && !form->CloseForm() && !form->IsMDIChild() && !form->isVisible())
            m_mdiArea->addSubWindow(form)->show();
        return created;
    } catch (const std::exception& error) {
        m_centre.AppException(this, error);
        return nullptr;
    }
}

void TfrmMain::UpdateStatus()
{
    QString text = QStringLiteral("Uživatel: %1")
                       .arg(m_centre.UserFullName().isEmpty() ? m_centre.User() : m_centre.UserFullName());
    // The name is empty without a connection too, and then both the status line and the title
    // leave the database out.
    const QString database = m_centre.ConnectedToBase() ? m_centre.NameBaseDatabase() : QString();
    if (!database.isEmpty())
        text += QStringLiteral("   Databáze: %1").arg(database);
    text += QStringLiteral("   Verze: %1").arg(QStringLiteral(KIS_VERSION));
    if (!m_status) {
        m_status = new QLabel(this);
        m_status->setObjectName(QStringLiteral("lblStatus"));
        statusBar()->addWidget(m_status, 1);
    }
    m_status->setText(text);
    setWindowTitle(database.isEmpty() ? QStringLiteral("Kestrovan IS")
                                      : QStringLiteral("Kestrovan IS - %1").arg(database));
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport already has its new size when this event arrives, so KeepWindowsInArea can
    // measure it at once. The event is only observed and goes on to the viewport.
    if (watched == m_mdiArea->viewport() && event->type() == QEvent::Resize)
        KeepWindowsInArea();
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::KeepWindowsInArea()
{
    const QRect area = m_mdiArea->viewport()->rect();
    // Maximized and minimized windows are left to the area's own layout, which a geometry set here
    // would disturb. A window that already fits is not touched.
    for (QMdiSubWindow* window : m_mdiArea->subWindowList())
        if (!window->isMaximized() && !window->isMinimized())
            if (const QRect fitted = FitRectInto(window->geometry(), area); fitted != window->geometry())
                window->setGeometry(fitted);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // All windows are asked even after one has refused: if the second of three refuses, the first
    // and third may still close, and the main window stays open.
    bool refused = false;
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    for (QMdiSubWindow* window : windows) {
        auto* form = qobject_cast<TrpsForm*>(window->widget());
        // A window shown over another one closes when that one does.
        if (!form || form->HasCloseModalWatch()) {
            // The result of close() is not looked at, so these windows do not count as refusing.
            window->close();
            continue;
        }
        // The answer is taken from FormClosing: a form that has not emitted it by the time Close()
        // returns counts as refusing. The lambda writes to this local variable, so the connection
        // is cut before the variable goes out of scope.
        bool closing = false;
        const QMetaObject::Connection watch =
            connect(form, &TrpsForm::FormClosing, this, [&closing] { closing = true; });
        form->Close();
        disconnect(watch);
        refused = refused || !closing;
    }
    if (refused) {
        event->ignore();
        return;
    }
    // Reached only when no form refused, and done while the window is still open with its final
    // geometry and state.
    SavePlacement();
    QMainWindow::closeEvent(event);
}
