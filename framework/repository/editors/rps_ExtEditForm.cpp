/*
 * Extends the base editor with a docked information panel that shows the documents, notations,
 * record information and relations of the record being edited. The window's own actions are made
 * in the constructor, the panel only in BuildUserInterface, so the methods that reach the panel
 * allow for its absence. Changes of the current data source, its data or its state lead to
 * FollowCurrentRecord, which hands the table name, the field names and the record ID to the panel.
 * What the panel's actions may do is decided here as well, through a filter that the panel holds
 * until the destructor empties it.
 */
#include "rps_ExtEditForm.h"

#include "repository/controls/rps_ImageList.h"
#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_Utils.h"
#include "repository/lists/rps_InfoPanel.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/models/ac_Documents.h"

#include "data/DataSetModel.h"
#include "ui/SidePages.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Constructed during static initialisation, it hands over the meta object, through which the
// Q_INVOKABLE constructor can be called without naming the class in code.
const TacClassRegistrar registrar(TrpsExtEditForm::staticMetaObject);

// A null data set counts as not inserting, so a caller that needs a real query has to test for
// null itself, as PanelActionAllowed does.
bool Inserting(const kis::data::DataSet* dataSet)
{
    return dataSet && dataSet->State() == kis::data::DataSetState::Insert;
}

} // namespace

TrpsExtEditForm::TrpsExtEditForm(QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters)
{
    resize(647, 460);
    // The actions exist from here on, while m_panel stays null until BuildUserInterface.
    // CreatePanel relies on this order, since it ends in SetInfoPanelVisible, which checks or
    // unchecks m_actInfoPanel.
    CreateExtActions();
}

TrpsExtEditForm::~TrpsExtEditForm()
{
    // No read may start while the window goes.
    disconnect(qApp, nullptr, this, nullptr);
    // The filter captures this window. The panel is a child widget and is deleted later, by the
    // base destructors, when this class's members are already gone, so it must not be able to ask
    // the filter by then.
    if (m_panel)
        m_panel->SetActionFilter({});
    // Qt would drop the connection only in the QObject destructor. A state change of the query
    // before that would call FollowCurrentRecord on a partly destroyed object.
    disconnect(m_followConnection);
}

void TrpsExtEditForm::CreateExtActions()
{
    // Creates one action owned by the window. The category and the image index travel as dynamic
    // properties, because QAction has no members for them; an image of -1 is passed where the
    // action has no picture.
    const auto create = [this](const char* name, const QString& caption, const QString& hint, int image,
                               const QKeySequence& shortcut, const QString& category) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(hint);
        action->setProperty("category", category);
        action->setProperty("imageIndex", image);
        action->setShortcut(shortcut);
        // With this context a shortcut fires only while the focus is inside a widget the action
        // was added to, which is why addAction follows. Without that call the shortcut would have
        // no widget to work in.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        return action;
    };
    const QString documents = QStringLiteral("Dokumenty");
    m_actInfoPanel = create("actInfoPanel", QStringLiteral("Info panel"), QStringLiteral("Info panel"), -1,
                            {}, QStringLiteral("Zobrazení"));
    m_actInfoPanel->setCheckable(true);
    m_actRenameDocument = create("actRenameDocument", QStringLiteral("Přejmenovat.."),
                                 QStringLiteral("Přejmenovat dokument"), 80, {}, documents);
    m_actSendDocumentByMail = create("actSendDocumentByMail", QStringLiteral("Odeslat el. poštou..."),
                                     QStringLiteral("Odeslat el. poštou"), -1, {}, documents);
    m_actSendDocumentByMail->setEnabled(false);
    // SetInfoPanelVisible checks this same action, so it blocks the action's signals while doing
    // so; otherwise toggled would call it again.
    connect(m_actInfoPanel, &QAction::toggled, this, &TrpsExtEditForm::SetInfoPanelVisible);
    connect(m_actRenameDocument, &QAction::triggered, this, &TrpsExtEditForm::RefreshDocuments);
    // The signal belongs to the whole application and is also raised for other windows. The
    // handler ignores both widgets and merely recomputes the enabled states.
    connect(qApp, &QApplication::focusChanged, this, &TrpsExtEditForm::UpdateExtActions);
}

void TrpsExtEditForm::FormThread()
{
    TrpsEditForm::FormThread();
    // The base may have asked for the form to close, in which case the interface cannot be relied
    // on and nothing more is set up.
    if (CloseForm())
        return;
    m_infoPanelShown = InfoPanelVisible();
    UpdateExtActions();
}

void TrpsExtEditForm::BuildUserInterface()
{
    // The menus take the panel's actions: the panel comes first.
    CreatePanel();
    TrpsEditForm::BuildUserInterface();
}

void TrpsExtEditForm::CreatePanel()
{
    // The dock needs a main window to attach to. If the client area does not sit directly in one,
    // host is null and the dock becomes a plain child of this form; the docking calls here and in
    // DoAfterShow are then skipped.
    auto* host = qobject_cast<QMainWindow*>(ClientArea()->parentWidget());
    m_dock = new QDockWidget(host ? static_cast<QWidget*>(host) : this);
    // LayoutText writes this name as the section header of the saved layout.
    m_dock->setObjectName(QStringLiteral("DockingManager"));
    // DockWidgetFloatable is left out, so the user can close the panel or move it between the two
    // allowed sides but cannot tear it off.
    m_dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    m_dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_panel = new TrpsInfoPanel(m_dock);
    // An editor links to its one record: the linking is one of its document actions.
    for (const auto& [action, caption] : {std::pair{m_panel->actLinkFromScan(), "Připojit ze skenru.."},
                                          std::pair{m_panel->actLinkFromFile(), "Připojit ze souboru.."}}) {
        action->setText(QString::fromUtf8(caption));
        action->setProperty("category", QStringLiteral("Dokumenty"));
    }
    // The name column takes the room the user's widths leave.
    m_panel->DocumentsList()->header()->setStretchLastSection(false);
    m_dock->setWidget(m_panel);
    m_dock->setMinimumWidth(200);
    m_panel->resize(360, m_panel->height());
    if (host)
        host->addDockWidget(Qt::RightDockWidgetArea, m_dock);
    DockHookupEvents(m_dock);
    m_dock->setWindowTitle(GetMessage(QStringLiteral("messages.captions.record")));

    TrpsEditProperties* properties = EditProperties();
    kis::ui::SidePages* pages = m_panel->tbPages();
    // Pages the properties forbid are taken out of the panel rather than disabled, so
    // GetInfoPanelPagesCount and the page indexes cover just the remaining ones.
    const std::pair<QWidget*, bool> kept[] = {{m_panel->DocumentsPage(), properties->AllowDocuments},
                                              {m_panel->RecordInfoPage(), properties->AllowRecordInfo},
                                              {m_panel->NotationsPage(), properties->AllowNotations}};
    for (const auto& [page, allowed] : kept)
        if (!allowed)
            m_panel->RemovePage(page);
    // The call is virtual and runs outside the constructor, so a descendant's override takes
    // effect. The page is appended after the removals and therefore comes last.
    if (properties->AllowRelations)
        CreateRelationsPage();
    m_panel->SetActionFilter([this](const QAction* action) { return PanelActionAllowed(action); });
    // Record information is read when its page is opened; changing to another page only updates
    // the actions.
    connect(pages, &kis::ui::SidePages::currentChanged, this, [this] {
        UpdateExtActions();
        if (m_panel->tbPages()->currentWidget() == m_panel->RecordInfoPage())
            RefreshRecordInfo();
    });
    // Qt also reports false when the dock is merely covered by another tab or its window is
    // hidden. Testing isHidden keeps the action checked in those cases and unchecks it only when
    // the dock itself was closed. The blocker keeps setChecked from coming back through toggled.
    connect(m_dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        const QSignalBlocker blocker(m_actInfoPanel);
        m_actInfoPanel->setChecked(visible || !m_dock->isHidden());
        if (visible)
            SignToRefreshDocuments();
    });
    // Comes last because showing the panel makes it follow the record at once, which needs the
    // pages, the filter and the connections above.
    SetInfoPanelVisible(properties->InfoPanelVisible);
}

// Applies m_dockWidth, which a stored layout may have changed, once the window is shown and its
// real width is known. With a host 640 wide and a stored width of 360 the panel gets min(360, 320)
// = 320; with a host 1000 wide it gets the full 360.
void TrpsExtEditForm::DoAfterShow()
{
    TrpsEditForm::DoAfterShow();
    auto* host = m_dock ? qobject_cast<QMainWindow*>(m_dock->parentWidget()) : nullptr;
    if (!host || m_dock->isHidden() || m_dock->isFloating())
        return;
    // The record's own controls keep at least half of the window.
    host->resizeDocks({m_dock}, {std::min(m_dockWidth, host->width() / 2)}, Qt::Horizontal);
}

void TrpsExtEditForm::CreateRelationsPage()
{
    // Both conditions matter to overrides that call this first: without a panel there is no page
    // to extend, and a second call keeps the page already made.
    if (!m_panel || m_relationsPage)
        return;
    m_relationsPage = new QWidget(m_panel);
    m_relationsPage->setObjectName(QStringLiteral("RelationsPage"));
    auto* layout = new QVBoxLayout(m_relationsPage);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QTabWidget(m_relationsPage);
    // TrpsMDEditForm finds the tab widget by this name to add its items page, so the name must not
    // change on one side only.
    tabs->setObjectName(QStringLiteral("pcRelations"));
    // A single tab offers no choice, so its bar is hidden and takes no focus. A descendant that
    // adds a second tab has to show the bar again.
    tabs->tabBar()->hide();
    tabs->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(tabs);
    m_relationsList = NewRelationsList(QStringLiteral("lvRelations"));
    tabs->addTab(m_relationsList, GetMessage(QStringLiteral("messages.captions.header")));
    tabs->widget(0)->setObjectName(QStringLiteral("tsHeader"));
    m_panel->tbPages()->addItem(m_relationsPage, GetMessage(QStringLiteral("messages.captions.relations")));
}

// The list is returned without a parent. The caller must put it into a tab widget or a layout,
// which then owns it.
QTreeWidget* TrpsExtEditForm::NewRelationsList(const QString& name) const
{
    auto* list = new QTreeWidget;
    list->setObjectName(name);
    // QTreeWidget starts with one column. Clearing it lets AddItemToView append the type as column
    // 0 and the name as column 1 with no blank column before them.
    list->setColumnCount(0);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setSectionsClickable(false);
    AddItemToView(list, GetMessage(QStringLiteral("messages.captions.column_type")), Qt::AlignLeft, 100,
                  true);
    AddItemToView(list, GetMessage(QStringLiteral("messages.captions.column_name")), Qt::AlignRight, 80,
                  false);
    return list;
}

int TrpsExtEditForm::AddItemToView(QTreeWidget* view, const QString& caption, Qt::Alignment alignment,
                                   int width, bool autoSize)
{
    if (!view)
        return -1;
    // The count before the append is the index of the new column: with two columns present the new
    // one gets index 2 and the count becomes 3.
    const int column = view->columnCount();
    view->setColumnCount(column + 1);
    view->headerItem()->setText(column, caption);
    view->headerItem()->setTextAlignment(column, alignment | Qt::AlignVCenter);
    // Otherwise the header would widen the last column to fill the list, whatever its own resize
    // mode says.
    view->header()->setStretchLastSection(false);
    // A stretched column takes the room the others leave, so the width set below holds only for
    // interactive columns.
    view->header()->setSectionResizeMode(column, autoSize ? QHeaderView::Stretch : QHeaderView::Interactive);
    view->setColumnWidth(column, width);
    return column;
}

QAction* TrpsExtEditForm::actLinkFromFile() const
{
    return m_panel ? m_panel->actLinkFromFile() : nullptr;
}

QAction* TrpsExtEditForm::actLinkFromScan() const
{
    return m_panel ? m_panel->actLinkFromScan() : nullptr;
}

QAction* TrpsExtEditForm::actShowDocument() const
{
    return m_panel ? m_panel->actShowDocument() : nullptr;
}

QAction* TrpsExtEditForm::actSaveAsDocument() const
{
    return m_panel ? m_panel->actSaveAsDocument() : nullptr;
}

QAction* TrpsExtEditForm::actDeleteDocument() const
{
    return m_panel ? m_panel->actDeleteDocument() : nullptr;
}

QAction* TrpsExtEditForm::actDeleteAllDocuments() const
{
    return m_panel ? m_panel->actDeleteAllDocuments() : nullptr;
}

QAction* TrpsExtEditForm::actNewNotation() const
{
    return m_panel ? m_panel->actNewNotation() : nullptr;
}

QAction* TrpsExtEditForm::actDeleteNotation() const
{
    return m_panel ? m_panel->actDeleteNotation() : nullptr;
}

QAction* TrpsExtEditForm::actSaveNotations() const
{
    return m_panel ? m_panel->actSaveNotations() : nullptr;
}

QAction* TrpsExtEditForm::actCancelNotations() const
{
    return m_panel ? m_panel->actCancelNotations() : nullptr;
}

bool TrpsExtEditForm::InfoPanelVisible() const
{
    // isHidden tells whether the dock was explicitly hidden, so the answer is already right before
    // the window is on screen, when isVisible would still be false.
    return m_dock && !m_dock->isHidden();
}

void TrpsExtEditForm::SetInfoPanelVisible(bool visible)
{
    if (!m_dock)
        return;
    m_dock->setVisible(visible);
    // Guards against re-entry: the toggled signal of this action is connected to this very method.
    const QSignalBlocker blocker(m_actInfoPanel);
    m_actInfoPanel->setChecked(visible);
    m_infoPanelShown = visible;
    if (visible)
        SignToRefreshDocuments();
}

int TrpsExtEditForm::GetInfoPanelPagesCount() const
{
    return m_panel ? m_panel->tbPages()->count() : 0;
}

QWidget* TrpsExtEditForm::GetInfoPanelPageByIndex(int index) const
{
    return m_panel ? m_panel->tbPages()->widget(index) : nullptr;
}

// Following the record.

void TrpsExtEditForm::FollowCurrentRecord(bool onlyChanged)
{
    // Compares the current table and record with what the panel already has and hands over the
    // difference. With onlyChanged an unchanged record merely gets its actions refreshed; without
    // it the record is passed again even when its ID is the same.
    if (!m_panel)
        return;
    const TacTransaction* transaction = Transaction();
    TacDatabase* database = transaction ? transaction->DefaultDatabase() : nullptr;
    // The panel is moved to another database only when its documents already have a transaction
    // and that one points elsewhere.
    if (database && m_panel->Documents()->Transaction() &&
        m_panel->Documents()->Transaction()->DefaultDatabase() != database)
        m_panel->SetDatabase(database);
    // The reader passed to SetRecord below keeps this pointer beyond the call. QPointer turns null
    // when the query is deleted, so the reader then finds no field instead of a dangling address.
    QPointer<TacQuery> query = GetCurrentQuery();
    const QString tableName = UseTableName() ? GetCurrentTableName() : QString();
    // Stays empty for a missing, closed or empty query, during an insert, and when the ID field is
    // absent or null. The panel is then told that there is no record.
    std::optional<int> id;
    // A record being inserted has no documents until it is saved.
    if (query && query->Active() && !query->IsEmpty() && !Inserting(query)) {
        const kis::data::Field* field = query->FindField(QStringLiteral("ID"));
        if (field && !field->IsNull())
            id = field->AsInteger();
    }
    // Table names that differ only in letter case count as the same table.
    const bool tableChanged = m_panel->TableName().compare(tableName, Qt::CaseInsensitive) != 0;
    // Going from browsing to editing record 15 leaves both table and ID as they were, so the
    // method stops here. Saving a new record changes the ID from none to, say, 15, and the method
    // goes on to pass it.
    if (onlyChanged && !tableChanged && id == m_panel->RecordID()) {
        m_panel->UpdateActions();
        UpdateExtActions();
        return;
    }
    // The table name goes first, so that the ID given to SetRecord already belongs to the right
    // table.
    if (tableChanged)
        m_panel->SetTableName(tableName);
    if (query && query->Active()) {
        QStringList fields;
        for (int i = 0; i < query->FieldCount(); ++i)
            fields << query->Fields(i).FieldName();
        // The field list is sent only when it differs in names or order from the last one sent,
        // not on each move to another row.
        if (fields != m_recordFields) {
            m_recordFields = fields;
            m_panel->SetRecordFields(fields);
        }
    }
    // The reader looks a value up by field name at the moment it is called, from the row that is
    // current then. An unknown name gives no value at all, which differs from a field that exists
    // and is null.
    m_panel->SetRecord(id, [query](const QString& name) -> std::optional<kis::Variant> {
        const kis::data::Field* field = query && query->Active() ? query->FindField(name) : nullptr;
        return field ? std::optional<kis::Variant>(field->Value()) : std::nullopt;
    });
    UpdateExtActions();
}

void TrpsExtEditForm::SignToRefreshDocuments()
{
    if (!m_panel || !EditProperties()->AllowDocuments)
        return;
    // Passing false makes the panel take the record again even if the ID is unchanged, as when the
    // panel has just been shown.
    FollowCurrentRecord(false);
}

void TrpsExtEditForm::DoCurrentDataSourceDataChange()
{
    TrpsEditForm::DoCurrentDataSourceDataChange();
    FollowCurrentRecord(false);
}

void TrpsExtEditForm::SetCurrentDataSource(kis::data::DataSetModel* source)
{
    // The base goes first because both following calls work with GetCurrentQuery, which has to
    // give the new source's query by then.
    TrpsEditForm::SetCurrentDataSource(source);
    HookCurrentDataSet();
    FollowCurrentRecord(false);
}

void TrpsExtEditForm::HookCurrentDataSet()
{
    // Only its own connection: the main query's hooks of the editor base stay when the current
    // query changes to a detail.
    disconnect(m_followConnection);
    // Without a current query the old connection stays cut and no new one is made, so state
    // changes are followed again only after the next change of source.
    m_followedDataSet = GetCurrentQuery();
    if (!m_followedDataSet)
        return;
    // Leaving an insert gives the saved record its documents; starting one takes them away.
    m_followConnection = connect(m_followedDataSet, &kis::data::DataSet::StateChanged, this,
                                 [this] { FollowCurrentRecord(true); });
}

void TrpsExtEditForm::RefreshDocuments()
{
    if (m_panel)
        m_panel->RefreshDocuments();
}

void TrpsExtEditForm::RefreshNotations()
{
    if (m_panel)
        m_panel->RefreshNotations();
}

void TrpsExtEditForm::RefreshRecordInfo()
{
    if (m_panel)
        m_panel->RefreshRecordInfo();
}

void TrpsExtEditForm::ClearDocumentsItems()
{
    // Giving no ID is how the panel is emptied; no reader is needed because there is no row to
    // read.
    if (m_panel)
        m_panel->SetRecord(std::nullopt);
}

void TrpsExtEditForm::CloseModalScanImage(const TVarList& internalParameters)
{
    if (m_panel)
        m_panel->CloseModalScanImage(internalParameters);
}

// Actions.

bool TrpsExtEditForm::GetWorkWithDocuments() const
{
    // The focus may be on the list itself or on a widget inside it, such as a cell editor, and
    // both count.
    const QWidget* focus = QApplication::focusWidget();
    return m_panel && focus &&
           (focus == m_panel->DocumentsList() || m_panel->DocumentsList()->isAncestorOf(focus));
}

bool TrpsExtEditForm::GetWorkWithNotations() const
{
    const QWidget* focus = QApplication::focusWidget();
    return m_panel && focus &&
           (focus == m_panel->NotationsGrid() || m_panel->NotationsGrid()->isAncestorOf(focus));
}

bool TrpsExtEditForm::GetNotationsDataChanged() const
{
    return m_panel && m_panel->NotationsChanged();
}

// Decides by rights, browsing mode and query state what the panel may offer. Showing a document is
// open to everyone, saving a copy needs the edit right even while browsing, and deleting or
// linking also needs the form to be out of browsing mode. An action not listed is not restricted
// here.
bool TrpsExtEditForm::PanelActionAllowed(const QAction* action) const
{
    const TacQuery* query = GetCurrentQuery();
    const bool write = RightEdit();
    const bool browse = BrowsingMode();
    if (action == actShowDocument())
        return true;
    if (action == actSaveAsDocument())
        return write;
    if (action == actDeleteDocument() || action == actDeleteAllDocuments())
        return write && !browse;
    // A link needs a table name and the ID of a stored row to attach to, so an empty query or a
    // row still being inserted rules it out.
    if (action == actLinkFromFile() || action == actLinkFromScan())
        return write && !browse && UseTableName() && query && query->Active() && !query->IsEmpty() &&
               !Inserting(query);
    // Requires the Browse state, so a notation cannot be started while the record itself is being
    // edited or inserted.
    if (action == actNewNotation())
        return write && !browse && query && query->State() == kis::data::DataSetState::Browse;
    if (action == actDeleteNotation() || action == actSaveNotations())
        return write && !browse;
    return true;
}

void TrpsExtEditForm::UpdateExtActions()
{
    if (!m_panel)
        return;
    // Renaming follows the panel's delete action and so inherits the conditions that
    // PanelActionAllowed sets for deleting.
    m_actRenameDocument->setEnabled(m_panel->actDeleteDocument()->isEnabled());
    m_actSendDocumentByMail->setEnabled(false);
}

// Menus and bars.

namespace {

// The position of the item that follows the action in the menu (items, not separators, counted);
// the end when the menu lacks it.
int PositionAfter(const QMenu& menu, const QAction* action)
{
    // For the items A, separator, B, C the position after B is 2, since the separator is not
    // counted. For an action the menu lacks, the loop runs to the end and gives 3.
    int position = 0;
    for (const QAction* item : menu.actions()) {
        if (item->isSeparator())
            continue;
        ++position;
        if (item == action)
            break;
    }
    return position;
}

} // namespace

void TrpsExtEditForm::BuildMenu()
{
    TrpsEditForm::BuildMenu();
    if (EditProperties()->AllowDocuments && m_panel) {
        // The two link items are added only if the submenu could be created, because they refer to
        // it by name.
        if (CreateMenuSubItem(GetCaption(QStringLiteral("link")), GetCategory(QStringLiteral("editing")),
                              QStringLiteral("siLink"), QStringLiteral("siEditace"), 11, true)) {
            CreateMenuItem(actLinkFromFile(), QStringLiteral("siLink"), 0, false);
            CreateMenuItem(actLinkFromScan(), QStringLiteral("siLink"), 1, false);
        }
        if (QMenu* popup = MainPopupMenu()) {
            // The submenu is placed directly after the action for the last record, wherever the
            // base menu has put it.
            if (QMenu* sub = CreatePopupMenuSubItem(
                    popup, GetCaption(QStringLiteral("link")), GetCategory(QStringLiteral("editing")),
                    QStringLiteral("siPopupLink"), PositionAfter(*popup, actLastRecord()), true)) {
                CreatePopupMenuItem(actLinkFromScan(), sub, -1, false);
                CreatePopupMenuItem(actLinkFromFile(), sub, -1, false);
            }
        }
    }
    // An editor whose properties hide the panel gets no menu item to show it.
    if (EditProperties()->InfoPanelVisible)
        CreateMenuItem(m_actInfoPanel, QStringLiteral("siZobrazeni"), 0, false);
}

void TrpsExtEditForm::BuildToolbars()
{
    TrpsEditForm::BuildToolbars();
    if (!m_panel)
        return;
    // The caption carries an ampersand as its keyboard mark. It is removed because the bar is
    // looked up by the plain text, and when no such bar exists no buttons are added.
    const QString editing = GetCaption(QStringLiteral("editing")).remove(u'&');
    QWidget* bar = GetBars(editing);
    if (!bar)
        return;
    CreateToolBarButton(actLinkFromFile(), bar->objectName(), 6, true, bsDefault, false);
    CreateToolBarButton(actLinkFromScan(), bar->objectName(), 7, false, bsDefault, false);
}
