/*
 * Shows a tree of administration objects with either a grid of the opened object's children or a
 * frame of its own beside it, and offers the objects' actions in a panel, a toolbar and a popup
 * menu. Tree nodes and grid rows carry object identities, not pointers, and each use looks the
 * object up again from the root. OpenAdminObject switches the display to an object, while
 * RefreshGUI brings the existing display in line after actions, refreshes and focus changes. Two
 * remembered paths, one for the opened object and one for the focused row, bring the user's place
 * back when objects are made anew. Flags keep the selection, focus and popup events that these
 * steps cause from starting the work again.
 */
#include "adm_dlg_Administration.h"

#include "ui_adm_dlg_Administration.h"

#include "administrace/adm_u_classes.h"

#include "repository/admin/rps_AdminFrame.h"
#include "repository/admin/rps_AdminObject.h"
#include "repository/controls/rps_ImageList.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_Frame.h"
#include "repository/forms/rps_SettingsStore.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidgetItemIterator>

namespace {

// Tree items keep their object's identity under this role in column 0; FindTreeNode and
// ObjectOfTreeNode depend on it.
constexpr int ObjectIDRole = Qt::UserRole + 1;
// Used when an object offers no picture, gives a negative index or throws while being asked.
constexpr int DefaultImageIndex = 85;
// Room for the captions of nodes a few levels deep.
constexpr int DefaultTreeWidth = 340;
// What the objects beside the tree leave it at least: the nodes below a company database, five
// levels deep, still show their captions.
constexpr int MinimumTreeWidth = 240;
// Wide enough for the captions of the actions.
constexpr int DefaultActionsWidth = 200;
constexpr int FixedExtendedButtons = 3;

const QString LeftPaneSizeKey = QStringLiteral("FormSettings.LeftPaneSize");
const QString RightPaneVisibleKey = QStringLiteral("FormSettings.RightPaneVisible");
const QString RightPaneSizeKey = QStringLiteral("FormSettings.RightPaneSize");
// The grid model begins with two hidden columns, identity at 0 and picture at 1. Values start at
// 2, which is why the grid code adds 2 to a value column's number.
const QString InstanceColumn = QStringLiteral("InstanceID");
const QString IconColumn = QStringLiteral("Icon");
const QString NameColumn = QStringLiteral("Jmeno");

// The level identities from the root down to the object, each one an element of its own.
QStringList LevelIDs(const TrpsAdminObject* object)
{
    QStringList path;
    // Prepending while climbing puts the root first. A null object gives an empty path.
    for (; object; object = object->ParentObject())
        path.prepend(object->LevelID());
    return path;
}

// Value column 0 is named "C0" and stands in model column 2. The same name serves as the model's
// header label and the grid column's field, so both have to come from here.
QString ValueColumn(int column)
{
    return QStringLiteral("C%1").arg(column);
}

// The date pattern has no time part: 5 March 2024, 14:30 appears as 5.3.2024. Other types get an
// empty format.
QString DisplayFormat(TaoValueTypes type)
{
    return type == vtDateTime ? QStringLiteral("d.M.yyyy") : QString();
}

} // namespace

// Builds the widgets and connections but opens no object. The root is made in acFormAfterInit,
// which OnAfterInit calls, because it depends on the form's parameters.
TAdmDlgAdministration::TAdmDlgAdministration(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsMenuForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TAdmDlgAdministration>()), m_gridModel(new QStandardItemModel(this)),
      m_popup(new QMenu(this))
{
    m_ui->setupUi(ClientArea());
    SetFormCaption(QStringLiteral("Administrace programu"));
    SetHelpContext(8200);
    resize(980, 620);
    m_popup->setObjectName(QStringLiteral("pmObjects"));
    CreateActions();

    m_ui->splTree->setSizes({DefaultTreeWidth, 640});
    m_ui->splActions->setSizes({530, DefaultActionsWidth});
    // Extra width goes to the pane beside the tree and, within it, to the one beside the actions,
    // so the tree and the action panel keep their widths when the window grows.
    m_ui->splTree->setStretchFactor(1, 1);
    m_ui->splActions->setStretchFactor(0, 1);

    kis::ui::Grid* grid = m_ui->gridObjects;
    grid->SetGroupByBoxVisible(false);
    grid->SetFilterRowVisible(false);
    grid->SetColumnFilterButtons(false);
    grid->SetMultiSelect(false);
    grid->SetColumnAutoWidth(true);
    grid->SetNoDataText(QString());
    grid->SetSourceModel(m_gridModel);
    grid->View()->setContextMenuPolicy(Qt::CustomContextMenu);
    // Focus lands on the grid's inner view, not on the grid itself, so the event filter has to
    // watch the view.
    grid->View()->installEventFilter(this);
    connect(grid->View(), &QWidget::customContextMenuRequested, this,
            &TAdmDlgAdministration::GridContextMenu);
    // A double click or Enter opens the object of the row.
    connect(grid->View(), &QAbstractItemView::activated, this, &TAdmDlgAdministration::GridRowActivated);
    // The refresh comes first because it may rebuild the grid from the old path. The path is then
    // taken from the row that ends up focused.
    connect(grid, &kis::ui::Grid::FocusedRowChanged, this, [this] {
        RefreshGUI();
        RememberGridPath();
    });

    QTreeWidget* tree = m_ui->treeObjects;
    tree->setMinimumWidth(MinimumTreeWidth);
    // Deep nodes scroll sideways rather than lose their captions.
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->header()->setStretchLastSection(false);
    tree->installEventFilter(this);
    connect(tree, &QTreeWidget::currentItemChanged, this, &TAdmDlgAdministration::TreeSelectionChanged);
    connect(tree, &QWidget::customContextMenuRequested, this, &TAdmDlgAdministration::TreeContextMenu);
    connect(tree, &QTreeWidget::itemExpanded, this, &TAdmDlgAdministration::TreeExpanding);
    // The flag holds back the refresh on focus only until the menu is about to show. From then on,
    // focus coming back to the tree refreshes the window as usual.
    connect(m_popup, &QMenu::aboutToShow, this, [this] { m_treePopup = false; });

    m_statusPath = new QLabel(StatusBar());
    m_statusPath->setObjectName(QStringLiteral("lblPath"));
    StatusBar()->addWidget(m_statusPath, 1);
    OnAfterInit = [this](QObject*) { acFormAfterInit(); };
}

TAdmDlgAdministration::~TAdmDlgAdministration()
{
    // The frame shows an object found below the root, so it has to go while the root still exists.
    FreeFrame();
    try {
        m_root.reset();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QStringLiteral("Nelze uvolnit kořenový administrační objekt"), this);
    }
}

// Refresh and help each exist twice. The toolbar's action works on the opened object, the popup's
// on the object the menu was filled for, which need not be the opened one.
void TAdmDlgAdministration::CreateActions()
{
    const auto make = [this](const char* name, const QString& caption, const QString& hint,
                             const QString& category, int image, const QKeySequence& shortcut = {}) {
        return AdmNewAction(this, name, caption, hint, category, image, shortcut);
    };
    actExit()->setProperty("category", QStringLiteral("Administrace"));
    m_actNodeUp = make("actNodeUp", QStringLiteral("O úroveň nahoru"), QStringLiteral("O úroveň nahoru"),
                       QStringLiteral("Navigace"), 89);
    m_actColapseExpandNode = make("actColapseExpandNode", QStringLiteral("Zbalit / Rozbalit větev"),
                                  QStringLiteral("Zbalit / Rozbalit"), QStringLiteral("Navigace"), 40);
    m_actShowActionsNavBar = make("actShowActionsNavBar", QStringLiteral("Zobrazit panel akcí"),
                                  QStringLiteral("Zobrazit panel akcí"), QStringLiteral("Zobrazení"), -1);
    m_actShowActionsNavBar->setCheckable(true);
    m_actShowActionsNavBar->setChecked(true);
    m_actExportGridView = make("actExportGridView", QStringLiteral("&Exportovat seznam..."),
                               QStringLiteral("Exportovat seznam"), QStringLiteral("Rozšířené"), 90,
                               QKeySequence(Qt::CTRL | Qt::Key_E));
    m_actRefreshFromToolBar =
        make("actRefreshFromToolBar", QStringLiteral("&Obnovit"), QStringLiteral("Obnovit"),
             QStringLiteral("Rozšířené"), 4, QKeySequence(Qt::CTRL | Qt::Key_R));
    // Has no shortcut on purpose of clarity for Qt: two enabled actions with Ctrl+R in the same
    // window would be ambiguous and neither would be triggered.
    m_actRefreshFromPopUp = make("actRefreshFromPopUp", QStringLiteral("&Obnovit"), QStringLiteral("Obnovit"),
                                 QStringLiteral("Rozšířené"), 4);
    m_actHelpFromToolBar = make("actHelpFromToolBar", QStringLiteral("&Nápověda"), QStringLiteral("Nápověda"),
                                QString(), iiHelp);
    m_actHelpFromPopUp =
        make("actHelpFromPopUp", QStringLiteral("&Nápověda"), QStringLiteral("Nápověda"), QString(), iiHelp);

    connect(m_actNodeUp, &QAction::triggered, this, &TAdmDlgAdministration::NodeUp);
    connect(m_actColapseExpandNode, &QAction::triggered, this, &TAdmDlgAdministration::CollapseExpandNode);
    // The member flag decides, not the action's check mark, which UpdateActionsState sets from the
    // flag. Setting the mark in code emits no triggered signal, so this does not loop.
    connect(m_actShowActionsNavBar, &QAction::triggered, this,
            [this] { SetActionsPanelVisible(!m_actionsPanelVisible); });
    connect(m_actExportGridView, &QAction::triggered, this, &TAdmDlgAdministration::ExportGrid);
    connect(m_actRefreshFromToolBar, &QAction::triggered, this, &TAdmDlgAdministration::RefreshFromToolBar);
    connect(m_actRefreshFromPopUp, &QAction::triggered, this, &TAdmDlgAdministration::RefreshFromPopup);
    connect(m_actHelpFromToolBar, &QAction::triggered, this,
            [this] { ShowObjectHelp(GetOpenedAdminObject()); });
    connect(m_actHelpFromPopUp, &QAction::triggered, this, [this] { ShowObjectHelp(m_popupHelpObject); });
}

void TAdmDlgAdministration::BuildMenu()
{
    TrpsMenuForm::BuildMenu();
    CreateMainMenuSubItem(GetCaption(QStringLiteral("administration")),
                          GetCategory(QStringLiteral("administration")), QStringLiteral("siAdministrace"), 0,
                          false);
    CreateMenuItem(actExit(), QStringLiteral("siAdministrace"), -1, false);
    CreateMainMenuSubItem(GetCaption(QStringLiteral("navigation")), GetCategory(QStringLiteral("navigation")),
                          QStringLiteral("siNavigace"), 1, false);
    CreateMenuItem(m_actNodeUp, QStringLiteral("siNavigace"), -1, false);
    CreateMenuItem(m_actColapseExpandNode, QStringLiteral("siNavigace"), -1, false);
    // Goes into a submenu this method does not create, unlike the two above, so the base class's
    // menu has to be built first.
    CreateMenuItem(m_actShowActionsNavBar, QStringLiteral("siZobrazeni"), 0, false, bsChecked);
}

void TAdmDlgAdministration::BuildToolbars()
{
    TrpsMenuForm::BuildToolbars();
    const QString administration = GetCategory(QStringLiteral("administration"));
    const QString navigation = GetCategory(QStringLiteral("navigation"));
    const QString extended = GetCategory(QStringLiteral("extended"));
    CreateToolBar(administration, dsTop, 0, 0, false, true);
    CreateToolBarButton(actExit(), administration, -1, false);
    CreateToolBar(navigation, dsTop, 0, 1, false, true);
    CreateToolBarButton(m_actNodeUp, navigation, -1, false);
    CreateToolBarButton(m_actColapseExpandNode, navigation, -1, false);
    // Kept because RefreshActions later appends the opened object's actions to this bar and takes
    // them off again.
    m_extendedBar = CreateToolBar(extended, dsTop, 0, 2, false, true);
    CreateToolBarButton(m_actExportGridView, extended, -1, false);
    CreateToolBarButton(m_actRefreshFromToolBar, extended, -1, false);
    CreateToolBarButton(m_actHelpFromToolBar, extended, -1, false);
}

void TAdmDlgAdministration::LoadFormSettings()
{
    TrpsMenuForm::LoadFormSettings();
    TacUserSettings* settings = UserSettings();
    if (!settings || !settings->Active())
        return;
    const TacLoggerGroupScope group(TacLoggerGroup::Programmer);
    // Accepts positive whole numbers only. A missing, empty or unreadable value, "0" and negative
    // numbers all give the fallback, so a stored width cannot collapse a pane.
    const auto number = [settings](const QString& key, int fallback) {
        const kis::Variant value = settings->GetValue(key);
        bool ok = false;
        const int read = value.IsEmptyOrNull() ? 0 : value.AsString().toInt(&ok);
        return ok && read > 0 ? read : fallback;
    };
    const int tree = number(LeftPaneSizeKey, DefaultTreeWidth);
    const int actions = number(RightPaneSizeKey, DefaultActionsWidth);
    const QList<int> treeSizes = m_ui->splTree->sizes();
    const int total = treeSizes.value(0) + treeSizes.value(1);
    // The stored width is fitted into the present total: with 974 in all and 300 stored, the panes
    // get 300 and 674. With 1200 stored the difference would be negative, and the lower bound of 1
    // keeps the other pane from being given a size of zero or less.
    m_ui->splTree->setSizes({tree, std::max(1, total - tree)});
    const QList<int> actionSizes = m_ui->splActions->sizes();
    const int client = actionSizes.value(0) + actionSizes.value(1);
    m_ui->splActions->setSizes({std::max(1, client - actions), actions});
    // Only a stored "0" hides the panel; a missing or empty value leaves it visible.
    const kis::Variant visible = settings->GetValue(RightPaneVisibleKey);
    // Takes effect when an object with a grid opens next.
    m_actionsPanelVisible = visible.IsEmptyOrNull() || visible.AsString().trimmed() != QLatin1String("0");
    m_actShowActionsNavBar->setChecked(m_actionsPanelVisible);
}

void TAdmDlgAdministration::SaveFormSettings()
{
    if (TacUserSettings* settings = UserSettings(); settings && settings->Active()) {
        const TacLoggerGroupScope group(TacLoggerGroup::Programmer);
        // A pane that has no width at this moment is stored as "0", which loading turns into the
        // default width.
        settings->SetValue(LeftPaneSizeKey, QString::number(m_ui->treeObjects->width()));
        settings->SetValue(RightPaneVisibleKey,
                           m_actionsPanelVisible ? QStringLiteral("1") : QStringLiteral("0"));
        settings->SetValue(RightPaneSizeKey, QString::number(m_ui->nbActions->width()));
    }
    TrpsMenuForm::SaveFormSettings();
}

void TAdmDlgAdministration::acFormAfterInit()
{
    // The window takes its own copy of the shared pictures, so icons of actions can be appended
    // without touching the shared list. Both vectors grow together. Key 0 marks a shared picture:
    // a non-null pixmap has another key and is never mistaken for one.
    m_images.clear();
    m_imageKeys.clear();
    if (rpsImageList)
        for (int i = 0; i < rpsImageList->Count(); ++i) {
            m_images.push_back(rpsImageList->Pixmap(i));
            m_imageKeys.push_back(0);
        }
    // The remembered paths and objects are cleared before a root is made, as they would refer to
    // objects of an earlier one.
    m_treePopup = false;
    m_gridPath.clear();
    m_shownActionsObject = nullptr;
    m_popupObjectID.clear();
    m_popupHelpObject = nullptr;

    // The parameter names the root's class and so decides which tree the window shows. Without it,
    // or with a name that is not registered, the error is shown and the form is marked for
    // closing.
    const TVariable* rootParameter = Parameters().FindVariable(QStringLiteral("RootObject"));
    if (!rootParameter) {
        ShowErrorMessage(MessageWithParam(QStringLiteral("messages.errors.expected_param_not_found"),
                                          QStringLiteral("RootObject")));
        SetCloseForm(true);
        return;
    }
    const QString rootName =
        rootParameter->Value().IsEmptyOrNull() ? QString() : rootParameter->Value().AsString();
    const QMetaObject* rootClass = GetAdminObjectClassByName(rootName);
    if (!rootClass) {
        ShowErrorMessage(AdmMessage(QStringLiteral("errors.AdminObjectNotRegistered"), rootName));
        SetCloseForm(true);
        return;
    }
    try {
        m_root.reset(TrpsAdminObject::Create(*rootClass, nullptr, true));
        if (!m_root)
            throw ErpsAdminObjectError(
                AdmMessage(QStringLiteral("errors.AdminObjectNotRegistered"), rootName));
        if (const auto* help = dynamic_cast<IaoHelp*>(m_root.get())) {
            SetHelpContext(help->GetHelpContext());
            SetFormCaption(m_root->GetFormCaption());
        }
        // The creator must be set before anything is opened: AdmShowModal returns 0 for an object
        // without one, and its dialogs would not appear.
        m_root->SetClassCreator(&ClassCreator());
        // An action may add, rename or delete objects, so the whole display is brought in line
        // after each one.
        m_root->OnAfterExecuteAction = [this](QObject*) { RefreshGUI(); };
        // Errors of the first opening are caught here too. A missing setup has its own handler
        // ahead of the general one, so it is told as a plain warning; either way the form closes.
        OpenAdminObject(m_root.get());
    } catch (const EAdmNeedsSetup& setup) {
        acWarningMessage(setup.Message());
        SetCloseForm(true);
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        SetCloseForm(true);
    }
}

// --- Objects of the tree, the grid and the focus ---

TrpsAdminObject* TAdmDlgAdministration::ObjectOfTreeNode(const QTreeWidgetItem* item) const
{
    // The lookup on each use means a node whose object has gone gives null rather than a dangling
    // pointer. Callers must test the result.
    return item && m_root ? m_root->FindAdminObject(item->data(0, ObjectIDRole).toString()) : nullptr;
}

TrpsAdminObject* TAdmDlgAdministration::ObjectOfGridRow(int row) const
{
    if (!m_root || row < 0 || row >= m_gridModel->rowCount())
        return nullptr;
    // The row is one of the source model, not of the view, so a view index has to go through
    // SourceRowOf first.
    return m_root->FindAdminObject(m_gridModel->item(row, 0)->text());
}

TrpsAdminObject* TAdmDlgAdministration::GetOpenedAdminObject() const
{
    return ObjectOfTreeNode(m_ui->treeObjects->currentItem());
}

QString TAdmDlgAdministration::GetOpenedAdminObjectInstanceID() const
{
    const TrpsAdminObject* object = GetOpenedAdminObject();
    return object ? object->ObjectID() : QString();
}

TrpsAdminObject* TAdmDlgAdministration::GetGridAdminObject() const
{
    return ObjectOfGridRow(m_ui->gridObjects->FocusedSourceRow());
}

QString TAdmDlgAdministration::GetGridAdminObjectInstanceID() const
{
    const TrpsAdminObject* object = GetGridAdminObject();
    return object ? object->ObjectID() : QString();
}

// Follows the keyboard focus. When neither view has it, for instance while a toolbar or the action
// panel is in use, the view entered last decides.
TrpsAdminObject* TAdmDlgAdministration::GetActiveAdminObject() const
{
    if (m_ui->treeObjects->hasFocus())
        return GetOpenedAdminObject();
    if (m_ui->gridObjects->View()->hasFocus())
        return GetGridAdminObject();
    return m_treeEntered ? GetOpenedAdminObject() : GetGridAdminObject();
}

// Takes a null object as well, which BuildGridView may pass for an empty item. An exception from
// the object is swallowed, since a picture is not worth failing the whole tree or grid for.
int TAdmDlgAdministration::GetAdminObjectImageIndex(TrpsAdminObject* object)
{
    try {
        if (const auto* icon = dynamic_cast<IaoIcon*>(object)) {
            const int index = icon->GetImageIndex();
            if (index >= 0)
                return index;
        }
    } catch (const std::exception&) {
    }
    return DefaultImageIndex;
}

// The window's own list is asked first because it also holds the appended action icons, whose
// indexes the shared list does not know. An index outside it, or an empty picture, falls to the
// shared list.
QIcon TAdmDlgAdministration::ImageIcon(int index) const
{
    if (index >= 0 && index < static_cast<int>(m_images.size()) && !m_images[index].isNull())
        return QIcon(m_images[index]);
    return rpsImageList ? rpsImageList->Icon(index) : QIcon();
}

// Finds a pixmap by its cache key or appends it. With 90 shared pictures the first action icon
// gets index 90 and the next one 91, while the first one asked for again gives 90. The pixmap must
// not be null, since its key 0 would match the first shared picture.
int TAdmDlgAdministration::GetIconImageIndex(const QPixmap& bitmap)
{
    const qint64 key = bitmap.cacheKey();
    for (std::size_t i = 0; i < m_imageKeys.size(); ++i)
        if (m_imageKeys[i] == key)
            return static_cast<int>(i);
    m_images.push_back(bitmap);
    m_imageKeys.push_back(key);
    return static_cast<int>(m_images.size()) - 1;
}

// An action without a picture number but with a pixmap is given a number first; the icon is then
// made from that number. An icon already set is kept.
void TAdmDlgAdministration::SetActionImageIndex(TaoAction* action)
{
    if (action->ImageIndex() < 0 && !action->ActionIcon().isNull())
        action->SetImageIndex(GetIconImageIndex(action->ActionIcon()));
    if (action->ImageIndex() >= 0 && action->icon().isNull())
        action->setIcon(ImageIcon(action->ImageIndex()));
}

// --- Opening an object ---

void TAdmDlgAdministration::FreeFrame()
{
    if (!m_frame)
        return;
    QWidget* frame = m_frame;
    // Cleared before the frame is destroyed, so code that runs meanwhile finds no frame rather
    // than a half-destroyed one.
    m_frame = nullptr;
    frame->hide();
    // Settings of the frame are written before it goes.
    if (auto* base = qobject_cast<TrpsFrame*>(frame))
        base->BeforeDestruction();
    delete frame;
}

// Switches the whole window to the object: its frame or the grid, then the tree node, the actions,
// the path in the status bar and the state of the window's own actions. Null frees the frame and
// clears the tree selection, but keeps the remembered opened path.
void TAdmDlgAdministration::OpenAdminObject(TrpsAdminObject* object)
{
    setUpdatesEnabled(false);
    const auto unlock = qScopeGuard([this] { setUpdatesEnabled(true); });
    if (!object) {
        FreeFrame();
    } else {
        // Kept as level identities, from which RestoreTreeViewSelection finds the place again
        // after a refresh.
        m_openedPath = LevelIDs(object);
        if (const auto* view = dynamic_cast<IaoFrameView*>(object)) {
            m_ui->splActions->hide();
            const TacHourGlassCursor cursor;
            const QMetaObject* frameClass = AdmGetClass(view->GetFrameClassName());
            auto* shown = qobject_cast<TrpsAdminFrame*>(m_frame);
            if (!frameClass) {
                FreeFrame();
            } else if (shown && qstrcmp(shown->metaObject()->className(), frameClass->className()) == 0) {
                // A frame of the same class is kept and pointed at the new object, so moving
                // between objects of one kind does not build the frame anew.
                shown->ChangeAdminObject(object);
            } else {
                FreeFrame();
                TrpsClassCreator& creator = ClassCreator();
                // The frame receives the object's identity and not a pointer, as the tree nodes
                // do.
                creator.InternalParameters().PutValue(QLatin1String(csAdminObject), object->ObjectID());
                const QPointer<QObject> previousOwner = creator.ClassOwner();
                // The class creator is shared with the objects' dialogs, so the owner is changed
                // just for this frame and put back even if the creation throws.
                creator.SetClassOwner(this);
                const auto restoreOwner = qScopeGuard([&] { creator.SetClassOwner(previousOwner); });
                creator.SetClassToCreate(frameClass);
                if (auto* frame = qobject_cast<QWidget*>(creator.CreateClass())) {
                    m_frame = frame;
                    m_ui->layClient->addWidget(frame);
                    frame->show();
                }
            }
        } else {
            FreeFrame();
            m_ui->splActions->show();
            // The panel returns according to the user's choice, which stayed stored while a frame
            // hid the whole area.
            m_ui->nbActions->setVisible(m_actionsPanelVisible);
        }
    }
    // Has to come before the search below: the object's node may not exist yet, for example when
    // it is opened from the grid.
    RefreshTreeView();
    QTreeWidgetItem* item = object ? FindTreeNode(object->ObjectID()) : nullptr;
    if (!item)
        m_gridPath.clear();
    // Selects without opening; otherwise the selection signal would call this method again.
    SelectTreeNode(item);
    // The grid lists the children of the tree's current node: the root's too, when the window
    // opens and no node was current yet.
    if (object && !dynamic_cast<IaoFrameView*>(object))
        RefreshGridView();
    RefreshActions(object, false);
    RefreshStatusBar();
    UpdateActionsState();
}

// --- Tree ---

QTreeWidgetItem* TAdmDlgAdministration::NewTreeNode(QTreeWidgetItem* parent, TrpsAdminObject* object)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_ui->treeObjects);
    item->setText(0, object->NodeCaption());
    item->setData(0, ObjectIDRole, object->ObjectID());
    item->setIcon(0, ImageIcon(GetAdminObjectImageIndex(object)));
    return item;
}

void TAdmDlgAdministration::DeleteTreeNode(QTreeWidgetItem* item)
{
    delete item; // its children with it
}

// Searches the whole tree, collapsed branches included. Null when no node carries the identity, as
// for an object that is listed in the grid alone.
QTreeWidgetItem* TAdmDlgAdministration::FindTreeNode(const QString& instanceID) const
{
    for (QTreeWidgetItemIterator it(m_ui->treeObjects); *it; ++it)
        if ((*it)->data(0, ObjectIDRole).toString() == instanceID)
            return *it;
    return nullptr;
}

void TAdmDlgAdministration::SelectTreeNode(QTreeWidgetItem* item)
{
    if (m_ui->treeObjects->currentItem() == item)
        return;
    // While the flag is set TreeSelectionChanged does nothing. The guard clears it on every way
    // out.
    m_selectingTreeNode = true;
    const auto done = qScopeGuard([this] { m_selectingTreeNode = false; });
    if (item)
        m_ui->treeObjects->setCurrentItem(item);
    else {
        m_ui->treeObjects->setCurrentItem(nullptr);
        m_ui->treeObjects->clearSelection();
    }
}

void TAdmDlgAdministration::RefreshTreeView()
{
    QTreeWidget* tree = m_ui->treeObjects;
    tree->setUpdatesEnabled(false);
    // A deleted node may have been the selected one: the selection left over is put right by the
    // opened path afterwards, not opened on the way.
    const bool selecting = std::exchange(m_selectingTreeNode, true);
    // Puts back the former value rather than false, so a call made while selection events are
    // already held back does not release them early.
    const auto redraw = qScopeGuard([this, tree, selecting] {
        m_selectingTreeNode = selecting;
        tree->setUpdatesEnabled(true);
    });
    bool matched = false;
    for (int i = 0; i < tree->topLevelItemCount();) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        if (m_root && !matched && item->data(0, ObjectIDRole).toString() == m_root->ObjectID()) {
            SynchronizeTreeNode(item, m_root.get());
            matched = true;
            ++i;
        } else {
            DeleteTreeNode(item);
            i = 0;
        }
    }
    // No node stands for the root yet, as when the window has just opened.
    if (!matched && m_root)
        SynchronizeTreeNode(NewTreeNode(nullptr, m_root.get()), m_root.get());
}

// Brings a node and its branch in line with the object. An object that does not report a change
// ends the descent at once, so a change deeper down is reached only if the objects above it report
// one too.
void TAdmDlgAdministration::SynchronizeTreeNode(QTreeWidgetItem* item, TrpsAdminObject* object)
{
    if (!object->Changed())
        return;
    // A changed object may offer other actions, so the next RefreshActions must not skip its work
    // because the object is the same as before.
    m_shownActionsObject = nullptr;
    const TacHourGlassCursor cursor;
    if (item->text(0) != object->NodeCaption())
        item->setText(0, object->NodeCaption());
    for (int c = 0; c < object->GetItemsCount(); ++c) {
        TrpsAdminObject* child = object->GetItem(c);
        if (!child)
            continue;
        bool found = false;
        for (int i = 0; i < item->childCount();) {
            QTreeWidgetItem* node = item->child(i);
            const QString id = node->data(0, ObjectIDRole).toString();
            // A node without an identity stands for no object and is removed. Removal shifts the
            // indexes, so the search starts again from the first node.
            if (id.isEmpty()) {
                DeleteTreeNode(node);
                i = 0;
                continue;
            }
            if (id == child->ObjectID()) {
                SynchronizeTreeNode(node, child);
                found = true;
                break;
            }
            ++i;
        }
        // Only children that can have objects below them or that bring a frame get a node. The
        // others appear in the parent's grid alone.
        if (!found && (child->GetHasRegisteredChildObjects() || dynamic_cast<IaoFrameView*>(child)))
            SynchronizeTreeNode(NewTreeNode(item, child), child);
    }
    // Removes nodes whose objects have gone. Going backwards keeps the indexes still to be visited
    // valid after a removal.
    for (int i = item->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* node = item->child(i);
        const QString id = node->data(0, ObjectIDRole).toString();
        if (id.isEmpty() || !object->FindAdminObject(id))
            DeleteTreeNode(node);
    }
    // Cleared last, so an exception on the way leaves the object marked and the next refresh takes
    // it up again.
    object->SetChanged(false);
}

void TAdmDlgAdministration::RestoreTreeViewSelection()
{
    QTreeWidgetItem* found = nullptr;
    QTreeWidgetItem* parent = m_ui->treeObjects->invisibleRootItem();
    // Follows the remembered path as far as it still exists. If a company was deleted from a path
    // of server, companies and company, the walk ends at the companies node and that one is
    // selected. Level identities are compared, not object identities, so objects made anew are
    // found too.
    for (const QString& levelID : std::as_const(m_openedPath)) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < parent->childCount() && !next; ++i) {
            const TrpsAdminObject* object = ObjectOfTreeNode(parent->child(i));
            if (object && object->LevelID() == levelID)
                next = parent->child(i);
        }
        if (!next)
            break;
        // Expanding may run TreeExpanding, which reads children and adds nodes, so the next level
        // is searched only afterwards.
        next->setExpanded(true);
        found = parent = next;
    }
    // A new selection opens its object as the user's would.
    if (found && m_ui->treeObjects->currentItem() != found)
        m_ui->treeObjects->setCurrentItem(found);
}

void TAdmDlgAdministration::TreeSelectionChanged()
{
    // Ignored while the form is being set up and while the code itself moves the selection; what
    // remains is treated as a request to open the node's object.
    if (Initializing() || m_selectingTreeNode)
        return;
    OpenAdminObject(ObjectOfTreeNode(m_ui->treeObjects->currentItem()));
}

void TAdmDlgAdministration::TreeExpanding(QTreeWidgetItem* item)
{
    TrpsAdminObject* object = ObjectOfTreeNode(item);
    if (!object)
        return;
    bool refreshed = false;
    // Reads one level ahead: the node being expanded shows its children, and these must be read
    // themselves before it is known whether they have nodes below. The tree is refreshed once
    // after the loop, not for each child.
    for (int i = 0; i < object->GetItemsCount(); ++i) {
        TrpsAdminObject* child = object->GetItem(i);
        if (child && !child->Refreshed()) {
            child->Refresh();
            refreshed = true;
        }
    }
    if (refreshed)
        RefreshTreeView();
}

// --- Grid ---

void TAdmDlgAdministration::RefreshGridView()
{
    // Compares the grid with the opened object and rebuilds it only when something differs, so an
    // unchanged list is not cleared and filled again on each refresh.
    TrpsAdminObject* opened = GetOpenedAdminObject();
    if (!m_root || !opened) {
        BuildGridView(nullptr);
        return;
    }
    if (m_gridModel->rowCount() != opened->GetItemsCount()) {
        BuildGridView(opened);
        return;
    }
    auto* view = dynamic_cast<IaoGridView*>(opened);
    // Rows are matched by identity. An empty item matches no row and therefore leads to a rebuild.
    for (int c = 0; c < opened->GetItemsCount(); ++c) {
        const TrpsAdminObject* child = opened->GetItem(c);
        bool matched = false;
        for (int row = 0; child && row < m_gridModel->rowCount() && !matched; ++row) {
            if (m_gridModel->item(row, 0)->text() != child->ObjectID())
                continue;
            if (view) {
                // Two hidden columns are added to the object's own: an object with 3 columns needs
                // a model with 5. Another number means the model was built for a different kind of
                // list.
                matched = m_gridModel->columnCount() == view->GetColumnsCount() + 2;
                for (int column = 0; matched && column < view->GetColumnsCount(); ++column)
                    matched = m_gridModel->item(row, column + 2)->data(Qt::EditRole) ==
                              view->GetItemValue(c, column).ToQVariant();
            } else {
                // Without columns of its own an object's list shows just captions: the two hidden
                // columns and the name, 3 in all.
                matched = m_gridModel->columnCount() == 3 &&
                          m_gridModel->item(row, 2)->text() == child->NodeCaption();
            }
        }
        if (!matched) {
            BuildGridView(opened);
            return;
        }
    }
}

void TAdmDlgAdministration::BuildGridView(TrpsAdminObject* object)
{
    // Without the block, focus changes during the rebuild would start RefreshGUI and overwrite the
    // remembered path before it is used below.
    const QSignalBlocker blockFocus(m_ui->gridObjects);
    m_gridModel->clear();
    std::vector<kis::ui::GridColumn> columns;
    if (!object) {
        m_ui->gridObjects->SetColumns(columns);
        return;
    }
    int focusedRow = -1;
    if (!m_gridPath.isEmpty()) {
        // The remembered path without its last element names the list the row belonged to. If that
        // is this object, the row with the same level identity gets the focus, or the first row
        // when that one has gone. For another object focusedRow stays -1 and no row is set here.
        const QStringList parentPath = m_gridPath.mid(0, m_gridPath.size() - 1);
        if (parentPath == LevelIDs(object)) {
            focusedRow = 0;
            for (int i = 0; i < object->GetItemsCount(); ++i)
                if (object->GetItem(i) && object->GetItem(i)->LevelID() == m_gridPath.last()) {
                    focusedRow = i;
                    break;
                }
        }
    }
    kis::ui::GridColumn id(InstanceColumn);
    id.Visible = false;
    id.Customizable = false;
    columns.push_back(id);
    // The picture stands before the first value rather than in a column of its own, which the
    // automatic widths would make as wide as the others.
    kis::ui::GridColumn icon(IconColumn);
    icon.Visible = false;
    icon.Customizable = false;
    columns.push_back(icon);
    QStringList fields{InstanceColumn, IconColumn};
    auto* view = dynamic_cast<IaoGridView*>(object);
    if (view) {
        for (int c = 0; c < view->GetColumnsCount(); ++c) {
            const TaoGridViewColumn* declared = view->GetColumn(c);
            kis::ui::GridColumn column(ValueColumn(c), declared->ColumnCaption, 150);
            column.DisplayFormat = DisplayFormat(declared->ColumnValueType);
            column.CheckBox = declared->ColumnEditorType == etCheckBox;
            columns.push_back(column);
            fields << ValueColumn(c);
        }
    } else {
        columns.emplace_back(NameColumn, QStringLiteral("Jméno"), 150);
        fields << NameColumn;
    }
    // The labels are field names, not captions; they have to stand in the same order as the cells
    // appended below.
    m_gridModel->setHorizontalHeaderLabels(fields);
    // An empty item still gets a row, so a row's number equals the item's number, which focusedRow
    // relies on.
    for (int i = 0; i < object->GetItemsCount(); ++i) {
        TrpsAdminObject* child = object->GetItem(i);
        QList<QStandardItem*> row;
        row << new QStandardItem(child ? child->ObjectID() : QString());
        auto* picture = new QStandardItem;
        picture->setData(ImageIcon(GetAdminObjectImageIndex(child)), Qt::DecorationRole);
        row << picture;
        if (view) {
            for (int c = 0; c < view->GetColumnsCount(); ++c) {
                auto* value = new QStandardItem;
                value->setData(view->GetItemValue(i, c).ToQVariant(), Qt::EditRole);
                row << value;
            }
        } else {
            row << new QStandardItem(child ? child->NodeCaption() : QString());
        }
        // Copies the picture into the first value cell. An object that declares no columns has a
        // row of two cells and nothing to copy to.
        if (row.size() > 2)
            row[2]->setData(picture->data(Qt::DecorationRole), Qt::DecorationRole);
        for (QStandardItem* cell : std::as_const(row))
            cell->setEditable(false);
        m_gridModel->appendRow(row);
    }
    m_ui->gridObjects->SetColumns(columns);
    // The list may be empty while focusedRow is 0, hence the upper bound.
    if (focusedRow >= 0 && focusedRow < m_gridModel->rowCount())
        m_ui->gridObjects->SetFocusedSourceRow(focusedRow);
}

// Without a focused object the path is emptied, so the next build sets no row.
void TAdmDlgAdministration::RememberGridPath()
{
    const TrpsAdminObject* object = GetGridAdminObject();
    m_gridPath = object ? LevelIDs(object) : QStringList();
}

void TAdmDlgAdministration::GridRowActivated(const QModelIndex& index)
{
    // What the tree shows opens: an object with children, objects of its own below it, or a frame.
    TrpsAdminObject* object = ObjectOfGridRow(m_ui->gridObjects->SourceRowOf(index));
    // Objects that fail all three tests have nothing to open, so activating their row does
    // nothing.
    if (object && (object->GetHasChildren() || object->GetHasRegisteredChildObjects() ||
                   dynamic_cast<IaoFrameView*>(object)))
        OpenAdminObject(object);
}

// --- Actions of the objects ---

void TAdmDlgAdministration::RefreshActions(TrpsAdminObject* object, bool popupOnly)
{
    // A full call also fills the popup, so for an object already shown nothing has to be done,
    // whether the popup alone or everything is asked for.
    if (!object || object == m_shownActionsObject)
        return;
    // After a popup-only call the popup may belong to another object than the panel and toolbar.
    // Null makes the next full call rebuild all three.
    m_shownActionsObject = popupOnly ? nullptr : object;
    m_popup->clear();
    m_popupObjectID.clear();
    m_popupHelpObject = nullptr;
    if (!popupOnly) {
        if (m_extendedBar)
            for (const QPointer<QAction>& action : std::as_const(m_extendedBarActions))
                if (action)
                    m_extendedBar->removeAction(action);
        // The pointers checked above are guarded ones, because the actions belong to objects that
        // may have been destroyed since the last call.
        m_extendedBarActions.clear();
        m_ui->nbActions->ClearGroups();
    }
    TrpsAdminObject* parent = object->ParentObject();
    // The parent's actions form a panel group of their own ahead of the object's, so that actions
    // on the list stay at hand while one of its members is open. They do not go into the popup.
    if (!popupOnly && parent && dynamic_cast<IaoActions*>(parent) && parent->GetActionsCount() > 0) {
        QTreeWidgetItem* group =
            m_ui->nbActions->AddGroup(parent->NodeCaption(), ImageIcon(GetAdminObjectImageIndex(parent)));
        for (int i = 0; i < parent->GetActionsCount(); ++i) {
            SetActionImageIndex(parent->GetAction(i));
            m_ui->nbActions->AddLink(group, parent->GetAction(i));
        }
    }
    if (dynamic_cast<IaoActions*>(object) && object->GetActionsCount() > 0) {
        QTreeWidgetItem* group = popupOnly
                                     ? nullptr
                                     : m_ui->nbActions->AddGroup(object->NodeCaption(),
                                                                 ImageIcon(GetAdminObjectImageIndex(object)));
        for (int i = 0; i < object->GetActionsCount(); ++i) {
            TaoAction* action = object->GetAction(i);
            SetActionImageIndex(action);
            if (action->StartsGroup())
                m_popup->addSeparator();
            m_popup->addAction(action);
            // The popup takes every action of the object. The toolbar and the panel's group take
            // only those marked for the toolbar, and only in a full call.
            if (popupOnly || !action->ShowInToolbar())
                continue;
            if (m_extendedBar) {
                // The separator is added with the first action, so an object without toolbar
                // actions leaves none. It is kept in the same list and therefore removed together
                // with them.
                if (m_extendedBarActions.isEmpty())
                    m_extendedBarActions << m_extendedBar->addSeparator();
                m_extendedBar->addAction(action);
                m_extendedBarActions << action;
            }
            m_ui->nbActions->AddLink(group, action);
        }
    }
    bool refreshAdded = false;
    if (dynamic_cast<IaoRefresh*>(object)) {
        m_popup->addSeparator();
        // The identity is kept rather than the pointer, and RefreshFromPopup looks the object up
        // when the action is chosen.
        m_popupObjectID = object->ObjectID();
        m_popup->addAction(m_actRefreshFromPopUp);
        refreshAdded = true;
    } else if (parent && parent == GetOpenedAdminObject() && dynamic_cast<IaoRefresh*>(parent)) {
        // The object cannot be refreshed itself, but it is a row of the opened one, which can. The
        // toolbar's action is used because it works on the opened object.
        m_popup->addSeparator();
        m_popup->addAction(m_actRefreshFromToolBar);
        refreshAdded = true;
    }
    // Must precede the test below, which reads whether export is enabled for the object opened
    // now.
    UpdateActionsState();
    if (object == GetOpenedAdminObject() && m_actExportGridView->isEnabled()) {
        if (!refreshAdded)
            m_popup->addSeparator();
        m_popup->addAction(m_actExportGridView);
    }
    if (dynamic_cast<IaoHelp*>(object)) {
        m_popup->addSeparator();
        m_popupHelpObject = object;
        m_popup->addAction(m_actHelpFromPopUp);
    }
}

void TAdmDlgAdministration::TreeContextMenu(const QPoint& position)
{
    // Opening the menu can give the tree the focus, and the refresh this causes would refill the
    // popup for another object. Each early return has to clear the flag again.
    m_treePopup = true;
    QTreeWidgetItem* item = m_ui->treeObjects->itemAt(position);
    // A click on the empty area below the nodes counts for the current node.
    if (!item)
        item = m_ui->treeObjects->currentItem();
    TrpsAdminObject* object = ObjectOfTreeNode(item);
    if (!object) {
        m_treePopup = false;
        return;
    }
    RefreshActions(object, true);
    if (m_popup->actions().isEmpty()) {
        m_treePopup = false;
        return;
    }
    // Returns once the menu has closed. The position is relative to the viewport, so it is mapped
    // from there and not from the tree.
    m_popup->exec(m_ui->treeObjects->viewport()->mapToGlobal(position));
    m_treePopup = false;
}

void TAdmDlgAdministration::GridContextMenu(const QPoint& position)
{
    const QModelIndex index = m_ui->gridObjects->View()->indexAt(position);
    TrpsAdminObject* object =
        index.isValid() ? ObjectOfGridRow(m_ui->gridObjects->SourceRowOf(index)) : nullptr;
    // A click beside the rows offers the actions of the opened object, whose children the grid
    // lists.
    if (!object)
        object = GetOpenedAdminObject();
    if (!object)
        return;
    RefreshActions(object, true);
    if (!m_popup->actions().isEmpty())
        m_popup->exec(m_ui->gridObjects->View()->viewport()->mapToGlobal(position));
}

// --- The window's own actions ---

void TAdmDlgAdministration::UpdateActionsState()
{
    const QTreeWidgetItem* selected = m_ui->treeObjects->currentItem();
    TrpsAdminObject* opened = GetOpenedAdminObject();
    m_actNodeUp->setEnabled(selected && selected->parent());
    m_actColapseExpandNode->setEnabled(selected != nullptr);
    // While a frame is shown the panel's whole area is hidden, so switching it would have no
    // visible effect.
    m_actShowActionsNavBar->setEnabled(!m_frame);
    m_actShowActionsNavBar->setChecked(m_actionsPanelVisible);
    // An object with a frame has no grid to export.
    m_actExportGridView->setEnabled(opened && !dynamic_cast<IaoFrameView*>(opened));
    m_actRefreshFromToolBar->setEnabled(opened && dynamic_cast<IaoRefresh*>(opened));
    m_actHelpFromToolBar->setEnabled(opened && dynamic_cast<IaoHelp*>(opened));
}

void TAdmDlgAdministration::SetActionsPanelVisible(bool visible)
{
    m_actionsPanelVisible = visible;
    // While a frame is shown the choice is merely stored; OpenAdminObject applies it with the next
    // object that has a grid.
    m_ui->nbActions->setVisible(visible && !m_frame);
    UpdateActionsState();
}

void TAdmDlgAdministration::RefreshStatusBar()
{
    // With no active object the former path stays in the status bar.
    if (const TrpsAdminObject* active = GetActiveAdminObject())
        m_statusPath->setText(active->GetCaptionPath());
}

void TAdmDlgAdministration::RefreshGUI()
{
    // The steps below can move the grid's focus or the selection and so lead back here. A nested
    // call skips the refresh but still restores the selection and the actions' state.
    if (!m_refreshing) {
        m_refreshing = true;
        const auto done = qScopeGuard([this] { m_refreshing = false; });
        // The tree comes first because the grid and the actions take the opened object from its
        // current node.
        RefreshTreeView();
        RefreshGridView();
        RefreshActions(GetActiveAdminObject(), false);
        RefreshStatusBar();
    }
    // Stands outside the guarded block: if the opened object has gone, selecting the nearest level
    // left opens that object through TreeSelectionChanged.
    RestoreTreeViewSelection();
    UpdateActionsState();
}

// False for null and for objects that cannot be refreshed. The display is not touched here, so
// callers follow with RefreshGUI.
bool TAdmDlgAdministration::RefreshAdminObject(TrpsAdminObject* object)
{
    auto* refresh = dynamic_cast<IaoRefresh*>(object);
    if (!refresh)
        return false;
    const TacHourGlassCursor cursor;
    refresh->Refresh();
    return true;
}

void TAdmDlgAdministration::NodeUp()
{
    const QTreeWidgetItem* selected = m_ui->treeObjects->currentItem();
    if (selected && selected->parent())
        OpenAdminObject(ObjectOfTreeNode(selected->parent()));
}

namespace {

// Collapses the deeper nodes too, so expanding the node again shows a single level.
void CollapseBranch(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        CollapseBranch(item->child(i));
    item->setExpanded(false);
}

// Every object of the branch read, each before its children: reading an object makes its children
// anew.
void RefreshBranch(TrpsAdminObject* object)
{
    for (int i = 0; object && i < object->GetItemsCount(); ++i) {
        TrpsAdminObject* child = object->GetItem(i);
        if (child && !child->Refreshed())
            child->Refresh();
        // The item is asked for again instead of reusing the pointer from before the refresh. A
        // null item ends the recursion in the loop's condition.
        RefreshBranch(object->GetItem(i));
    }
}

} // namespace

void TAdmDlgAdministration::CollapseExpandNode()
{
    QTreeWidgetItem* selected = m_ui->treeObjects->currentItem();
    if (!selected)
        return;
    if (selected->isExpanded()) {
        CollapseBranch(selected);
        return;
    }
    // The branch's nodes are all made before any expands: a node made anew meanwhile would come
    // back collapsed.
    const QString id = selected->data(0, ObjectIDRole).toString();
    {
        const TacHourGlassCursor cursor;
        RefreshBranch(ObjectOfTreeNode(selected));
        RefreshTreeView();
    }
    // Looked up anew by identity, since the refresh above may have deleted the node that was
    // selected.
    if (QTreeWidgetItem* branch = FindTreeNode(id))
        m_ui->treeObjects->expandRecursively(m_ui->treeObjects->indexFromItem(branch));
}

void TAdmDlgAdministration::RefreshFromToolBar()
{
    RefreshAdminObject(GetOpenedAdminObject());
    RefreshGUI();
}

void TAdmDlgAdministration::RefreshFromPopup()
{
    // If the object has gone since the menu was filled, the lookup gives null, nothing is read,
    // and the display is still brought in line.
    RefreshAdminObject(m_root ? m_root->FindAdminObject(m_popupObjectID) : nullptr);
    RefreshGUI();
}

void TAdmDlgAdministration::ShowObjectHelp(TrpsAdminObject* object)
{
    const auto* help = dynamic_cast<IaoHelp*>(object);
    if (help && CentreLink())
        CentreLink()->ShowHelp(help->GetHelpContext());
}

// The index counts from 1 in the order of the filters in ExportGrid: 1 is XML, 3 is XLSX and 4 is
// text. HTML is 2 and also stands for any other number. A failure is shown to the user and
// returned as false.
bool TAdmDlgAdministration::ExportGridView(const QString& fileName, int filterIndex)
{
    QString error;
    const kis::ui::Grid* grid = m_ui->gridObjects;
    bool written = false;
    switch (filterIndex) {
    case 1:
        written = grid->ExportToXml(fileName, kis::ui::RowScope::All, &error);
        break;
    case 3:
        written = grid->ExportToXlsx(fileName, kis::ui::RowScope::All, &error);
        break;
    case 4:
        written = grid->ExportToText(fileName, kis::ui::RowScope::All, &error);
        break;
    default:
        written = grid->ExportToHtml(fileName, kis::ui::RowScope::All, &error);
        break;
    }
    if (!written)
        ShowErrorMessage(error);
    return written;
}

void TAdmDlgAdministration::ExportGrid()
{
    const TrpsAdminObject* opened = GetOpenedAdminObject();
    // Both lists and the case numbers in ExportGridView share one order, so a new format has to be
    // added in all three places.
    const QStringList filters{QStringLiteral("Soubor XML (*.xml)"), QStringLiteral("Webová stránka (*.html)"),
                              QStringLiteral("Sešit Excelu (*.xlsx)"),
                              QStringLiteral("Textový soubor (*.txt)")};
    const QStringList extensions{QStringLiteral("xml"), QStringLiteral("html"), QStringLiteral("xlsx"),
                                 QStringLiteral("txt")};
    QString selected = filters[1];
    QString fileName = QFileDialog::getSaveFileName(
        this, QStringLiteral("Vyberte soubor pro uložení exportu"),
        opened ? opened->NodeCaption() : QString(), filters.join(QStringLiteral(";;")), &selected);
    if (fileName.isEmpty())
        return;
    // For the Excel filter indexOf gives 2, so the extension is "xlsx" and the export number is 3.
    // A filter not in the list gives -1: the extension falls back to "html" and the number 0 lands
    // in the default case, which writes HTML too.
    const int index = static_cast<int>(filters.indexOf(selected));
    const QString extension = extensions.value(index, extensions[1]);
    // "seznam" becomes "seznam.xlsx" and "seznam.XLSX" stays as it is. Another extension is not
    // replaced: "seznam.txt" becomes "seznam.txt.xlsx".
    if (!fileName.endsWith(u'.' + extension, Qt::CaseInsensitive))
        fileName += u'.' + extension;
    ExportGridView(fileName, index + 1);
}

bool TAdmDlgAdministration::eventFilter(QObject* watched, QEvent* event)
{
    // Shift+F10 opens the tree's menu at its chosen node, as the Menu key does.
    if (event->type() == QEvent::KeyPress && watched == m_ui->treeObjects) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            QTreeWidget* tree = m_ui->treeObjects;
            // The centre of the current node leads TreeContextMenu back to that node. Without a
            // current node the top left corner is used.
            TreeContextMenu(tree->currentItem() ? tree->visualItemRect(tree->currentItem()).center()
                                                : QPoint());
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_ui->treeObjects) {
            // Remembered for GetActiveAdminObject, which needs the last view entered once the
            // focus has moved elsewhere. It is set before the refresh, as that already asks for
            // the active object.
            m_treeEntered = true;
            if (!m_treePopup)
                RefreshGUI();
        } else if (watched == m_ui->gridObjects->View()) {
            m_treeEntered = false;
            RefreshGUI();
            // Follows the refresh, so the path belongs to the row focused after a possible
            // rebuild.
            RememberGridPath();
        }
    }
    // The focus events are only observed and still go on to the base class.
    return TrpsMenuForm::eventFilter(watched, event);
}

bool TAdmDlgAdministration::CanSetNextControl(QWidget* control) const
{
    // Excludes the tree and the grid's view, which handle keys such as Enter themselves; for other
    // controls the base class decides.
    return !qobject_cast<QAbstractItemView*>(control) && TrpsMenuForm::CanSetNextControl(control);
}
