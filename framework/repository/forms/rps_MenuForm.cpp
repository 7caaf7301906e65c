/*
 * Gives a window its own menu, tool bars and status bar by nesting a QMainWindow in the form;
 * descendants put their controls in its central widget. The constructor makes only this host,
 * while BuildUserInterface makes the bar manager, gives images to the actions that exist by then
 * and builds the menu and bars. The Create and Link methods pass their work to the manager, so
 * they need it in place and their parent menu or bar built first. The digest of the finished
 * structure is recorded after building and goes along whenever the user's layout is loaded or
 * saved.
 */
#include "rps_MenuForm.h"

#include "repository/controls/rps_ImageList.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/ui/ac_WaitCursor.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Constructed during static initialisation, before any window is asked for. It hands over the meta
// object, through which Qt can call the constructor because the header marks it Q_INVOKABLE.
const TacClassRegistrar registrar(TrpsMenuForm::staticMetaObject);

} // namespace

namespace {

// The key under which layouts are already stored for users; under another name the saved ones
// would no longer be found.
const QString BarSettingsKey = QStringLiteral("BarSettings");

} // namespace

// Makes the frame of the window only. m_barManager stays null until BuildUserInterface, so no
// Create or Link method may be called from a descendant's constructor.
TrpsMenuForm::TrpsMenuForm(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsForm(owner, parameters, internalParameters)
{
    auto* layout = new QVBoxLayout(this);
    // Without margins the bars reach the edges of the form, as they would in a real main window.
    layout->setContentsMargins(0, 0, 0, 0);
    // The bars dock around the client area as in a main window of their own.
    m_barHost = new QMainWindow(this);
    // A main window is a window of its own unless told otherwise.
    m_barHost->setWindowFlags(Qt::Widget);
    m_barHost->setObjectName(QStringLiteral("BarDockHost"));
    layout->addWidget(m_barHost);
    m_clientArea = new QWidget(m_barHost);
    m_clientArea->setObjectName(QStringLiteral("ClientArea"));
    // QMainWindow takes ownership of its central widget, as it does of the status bar below;
    // m_clientArea and m_statusBar are plain pointers that must not be deleted separately.
    m_barHost->setCentralWidget(m_clientArea);
    m_statusBar = new QStatusBar(m_barHost);
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    m_barHost->setStatusBar(m_statusBar);
    BecomeMDIChild();
    SetVisibleAtCreation(true);
}

TrpsMenuForm::~TrpsMenuForm() = default;

// The manager comes first because the other steps use it. Overrides of BuildMenu and BuildToolbars
// run from here, so a descendant's actions should exist before this call if they are to get an
// image.
void TrpsMenuForm::BuildUserInterface()
{
    const TacHourGlassCursor cursor;
    m_barManager = new TrpsBarManager(*m_barHost, *this);
    if (rpsImageList) {
        // Searches the whole object tree under the form, but only as it stands now: actions
        // created later in BuildMenu or BuildToolbars are not covered. An action that already has
        // an icon keeps it.
        const QList<QAction*> actions = findChildren<QAction*>();
        for (QAction* action : actions) {
            if (action->icon().isNull())
                AssignActionImage(action);
        }
    } else if (TacLogger* logger = Logger()) {
        // A missing image list does not stop the window: the menus are still built, and the log
        // gets a line if there is a logger.
        logger->Writeln(QStringLiteral("Není vytvořen formulář rpsImageList!"), lfTimeStamp);
    }
    BuildMenu();
    BuildToolbars();
}

// Sub-menus are found by object name, so siZobrazeni and siNapoveda must each be created before
// the items that name them. Descendants that call this first can hang their own items on the same
// two names.
void TrpsMenuForm::BuildMenu()
{
    CreateMenuBar(QStringLiteral("tbMenu"), GetCaption(QStringLiteral("menu")));
    CreateMainMenuSubItem(GetCaption(QStringLiteral("view")), GetCategory(QStringLiteral("view")),
                          QStringLiteral("siZobrazeni"), 0, false);
    CreateMenuItem(actBaseSetting(), QStringLiteral("siZobrazeni"), -1, true);
    // The creation gives null when the sub-menu is not found or the item cannot be made; the menu
    // then simply goes without the list of tool bars.
    if (TrpsCustomBarItem* list = CreateCustomSubItem(
            TrpsToolbarsListItem::staticMetaObject, GetCategory(QStringLiteral("view")),
            QStringLiteral("siZobrazeni"), GetCaption(QStringLiteral("toolbars")), 0, true))
        list->setObjectName(QStringLiteral("BarToolbarsListItem"));
    CreateMainMenuSubItem(GetCaption(QStringLiteral("help")), GetCategory(QStringLiteral("help")),
                          QStringLiteral("siNapoveda"), 1, false);
    CreateMenuItem(actHelp(), QStringLiteral("siNapoveda"), 0, false);
}

// The digest is taken after the inherited step, when BuildMenu and BuildToolbars have run. It must
// be there before LoadBarSettings, which compares a saved layout against it; bars added later are
// not part of it unless SaveBarManagerCRC is called again.
void TrpsMenuForm::AfterBuildUserInterface()
{
    TrpsForm::AfterBuildUserInterface();
    SaveBarManagerCRC();
}

// The bars follow the inherited settings and are read only while the user's settings exist and are
// active. This test also protects LoadBarSettings, which uses UserSettings() without checking it.
void TrpsMenuForm::LoadFormSettings()
{
    TrpsForm::LoadFormSettings();
    if (UserSettings() && UserSettings()->Active())
        LoadBarSettings();
}

// Mirrors LoadFormSettings, with the same test, because SaveBarSettings also uses UserSettings()
// unchecked.
void TrpsMenuForm::SaveFormSettings()
{
    TrpsForm::SaveFormSettings();
    if (UserSettings() && UserSettings()->Active())
        SaveBarSettings();
}

// Stores whatever StructureDigest returns, or an empty array when there is no bar manager.
void TrpsMenuForm::SaveBarManagerCRC()
{
    m_barLayoutDigest = m_barManager ? m_barManager->StructureDigest() : QByteArray();
}

// Needs active user settings; LoadFormSettings sees to that. With no manager or no stored value
// the bars stay as the program built them.
void TrpsMenuForm::LoadBarSettings()
{
    if (!m_barManager)
        return;
    const std::optional<QByteArray> layout = UserSettings()->ReadBlobValue(BarSettingsKey);
    if (!layout)
        return;
    // A layout that cannot be read costs the user only the arrangement of the bars: the error is
    // shown and the window goes on opening.
    try {
        // A layout saved for other bars than these is left alone; the next close replaces it.
        m_barManager->LoadLayout(*layout, m_barLayoutDigest);
    } catch (const std::exception&) {
        ShowErrorMessage(GetMessage(QStringLiteral("messages.errors.cannot_load_toolbars")));
    }
}

// The digest is passed into the saved layout so that the next load can tell whether it still fits
// the bars.
void TrpsMenuForm::SaveBarSettings()
{
    if (m_barManager)
        UserSettings()->WriteBlobValue(BarSettingsKey, m_barManager->SaveLayout(m_barLayoutDigest));
}

QString TrpsMenuForm::GetCaption(const QString& key) const
{
    return GetMessage(QStringLiteral("messages.menus.captions.") + key);
}

QString TrpsMenuForm::GetCategory(const QString& key) const
{
    return GetMessage(QStringLiteral("messages.menus.categories.") + key);
}

// Like GetMainMenuBar and GetBars, this may be called before the bars are built; it then gives -1,
// and the other two give null.
int TrpsMenuForm::AddCategory(const QString& category)
{
    return m_barManager ? m_barManager->AddCategory(category) : -1;
}

QMenuBar* TrpsMenuForm::GetMainMenuBar() const
{
    return m_barManager ? m_barManager->MainMenuBar() : nullptr;
}

QWidget* TrpsMenuForm::GetBars(const QString& name) const
{
    return m_barManager ? m_barManager->GetBars(name) : nullptr;
}

QMenuBar* TrpsMenuForm::CreateMenuBar(const QString& name, const QString& caption)
{
    return m_barManager->CreateMenuBar(name, caption);
}

QToolBar* TrpsMenuForm::CreateToolBar(const QString& caption, TrpsDockingStyle dockingStyle, int row,
                                      int position, bool oneOnRow, bool visible)
{
    return m_barManager->CreateToolBar(caption, dockingStyle, row, position, oneOnRow, visible);
}

// Hangs the sub-menu on the main menu bar, so CreateMenuBar has to come first, as in BuildMenu.
QMenu* TrpsMenuForm::CreateMainMenuSubItem(const QString& caption, const QString& category,
                                           const QString& name, int position, bool beginGroup)
{
    return m_barManager->CreateSubItem(caption, category, name, m_barManager->MainMenuBar(), position,
                                       beginGroup);
}

QMenu* TrpsMenuForm::CreateMenuSubItem(const QString& caption, const QString& category, const QString& name,
                                       const QString& parentName, int position, bool beginGroup)
{
    QMenu* parent = m_barManager->FindSubItem(parentName);
    if (!parent)
        return nullptr;
    return m_barManager->CreateSubItem(caption, category, name, parent, position, beginGroup);
}

QMenu* TrpsMenuForm::CreatePopupMenuSubItem(QMenu* popupMenu, const QString& caption, const QString& category,
                                            const QString& name, int position, bool beginGroup)
{
    return m_barManager->CreateSubItem(caption, category, name, popupMenu, position, beginGroup);
}

// Returns null for a null action as well as for an unknown sub-menu, so a caller that goes on to
// use the button must test it.
TrpsBarButton* TrpsMenuForm::CreateMenuItem(QAction* action, const QString& parentName, int position,
                                            bool beginGroup, TrpsButtonStyle buttonStyle)
{
    QMenu* parent = m_barManager->FindSubItem(parentName);
    if (!parent || !action)
        return nullptr;
    return m_barManager->CreateButton(action, QStringLiteral("mi"), buttonStyle, parent, position,
                                      beginGroup);
}

TrpsBarButton* TrpsMenuForm::CreateContainedItem(QAction* action, const QString& containerName, int position,
                                                 bool beginGroup, TrpsButtonStyle buttonStyle)
{
    QMenu* container = m_barManager->FindContainer(containerName);
    if (!container || !action)
        return nullptr;
    return m_barManager->CreateButton(action, QStringLiteral("mi"), buttonStyle, container, position,
                                      beginGroup);
}

// Makes no new button: the one returned is the button an earlier Create call made for this action,
// now shown in a second place as well.
TrpsBarButton* TrpsMenuForm::LinkMenuItem(QAction* action, const QString& parentName, int position,
                                          bool beginGroup)
{
    QMenu* parent = m_barManager->FindSubItem(parentName);
    TrpsBarButton* button = m_barManager->FindButton(action);
    if (!parent || !button)
        return nullptr;
    m_barManager->InsertLink(parent, action, button, position, beginGroup);
    return button;
}

TrpsBarButton* TrpsMenuForm::CreateToolBarButton(QAction* action, const QString& barName, int position,
                                                 bool beginGroup, TrpsButtonStyle buttonStyle, bool visible)
{
    QWidget* bar = m_barManager->GetBars(barName);
    if (!bar || !action)
        return nullptr;
    return m_barManager->CreateButton(action, QStringLiteral("tbb"), buttonStyle, bar, position, beginGroup,
                                      visible);
}

// The bar is looked up before the category is added, so an unknown bar name leaves no category
// behind. If the item cannot be made, the category stays and null is returned.
TrpsCustomBarItem* TrpsMenuForm::CreateCustomItem(const QMetaObject& itemClass, const QString& category,
                                                  const QString& barName, const QString& caption,
                                                  int position)
{
    QWidget* bar = m_barManager->GetBars(barName);
    if (!bar)
        return nullptr;
    AddCategory(category);
    TrpsCustomBarItem* item = m_barManager->CreateCustomItem(itemClass, category, caption);
    // A custom item has no separate action, so it is passed both as the action and as the button.
    if (item)
        m_barManager->InsertLink(bar, item, item, position, false);
    return item;
}

TrpsCustomBarItem* TrpsMenuForm::CreateCustomSubItem(const QMetaObject& itemClass, const QString& category,
                                                     const QString& parentName, const QString& caption,
                                                     int position, bool beginGroup)
{
    QMenu* parent = m_barManager->FindSubItem(parentName);
    if (!parent)
        return nullptr;
    AddCategory(category);
    TrpsCustomBarItem* item = m_barManager->CreateCustomItem(itemClass, category, caption);
    if (item)
        m_barManager->InsertLink(parent, item, item, position, beginGroup);
    return item;
}

// The menu is given directly and not looked up by name, so pop-up menus need no registered name
// here.
TrpsBarButton* TrpsMenuForm::CreatePopupMenuItem(QAction* action, QMenu* popupMenu, int position,
                                                 bool beginGroup, TrpsButtonStyle buttonStyle)
{
    if (!popupMenu || !action)
        return nullptr;
    return m_barManager->CreateButton(action, QStringLiteral("pmi"), buttonStyle, popupMenu, position,
                                      beginGroup);
}

TrpsBarButton* TrpsMenuForm::LinkPopupMenuItem(QAction* action, QMenu* popupMenu, int position,
                                               bool beginGroup)
{
    TrpsBarButton* button = m_barManager->FindButton(action);
    if (!popupMenu || !button)
        return nullptr;
    m_barManager->InsertLink(popupMenu, action, button, position, beginGroup);
    return button;
}

// Follows CreateCustomSubItem, except that the caller supplies the menu; without one nothing is
// created and no category is added.
TrpsCustomBarItem* TrpsMenuForm::CreatePopupMenuCustomItem(const QMetaObject& itemClass, QMenu* popupMenu,
                                                           const QString& category, const QString& caption,
                                                           int position, bool beginGroup)
{
    if (!popupMenu)
        return nullptr;
    AddCategory(category);
    TrpsCustomBarItem* item = m_barManager->CreateCustomItem(itemClass, category, caption);
    if (item)
        m_barManager->InsertLink(popupMenu, item, item, position, beginGroup);
    return item;
}
