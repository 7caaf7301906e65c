/*
 * Shows the rows of the balance query in a grid, beside one page with the filter items and one
 * with facts about the focused row. The constructor builds the widgets and actions; FormThread
 * then binds them to the database and fills the filters. While the apply action is checked,
 * ApplyFilter turns the enabled filter items into a query, opens it and rebuilds the columns;
 * unchecked, it leaves the grid empty. A focus change asks TBilRecordInfo for facts, which arrive
 * later in OnThreadDone. The Update methods derive texts and enabled states from the query, grid
 * and filter panel, so they must run after those change.
 */
#include "bil_grid_Bilance.h"

#include "bil_u_actions.h"
#include "bil_u_docking.h"
#include "bil_u_filterpanel.h"
#include "bil_u_popup.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSetModel.h"
#include "data/Field.h"
#include "data/Params.h"
#include "ui/FlowToolBar.h"
#include "ui/Grid.h"
#include "ui/GridView.h"
#include "ui/Values.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPageLayout>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The view's options kept in the user's settings, by the actions that switch them.
const std::pair<const char*, const char*> csViewSettings[] = {{"GroupBox", "actGroupPanel"},
                                                              {"Footer", "actFooter"},
                                                              {"ColumnFiltering", "actColumnFilters"},
                                                              {"AutoColumnWidth", "actAutoColumnWidth"}};

// The group footers' modes by their stored numbers (the filter bar's are the mode's own).
constexpr kis::ui::GroupFooterMode csStoredGroupFooterModes[] = {kis::ui::GroupFooterMode::Never,
                                                                 kis::ui::GroupFooterMode::WhenExpanded,
                                                                 kis::ui::GroupFooterMode::Always};

// Currency text without the currency's sign: "71 100,00".
QString MoneyText(double value)
{
    return kis::ui::FormatValue(value, QStringLiteral("#,##0.00"));
}

} // namespace

// Builds the window without touching the database; the query and transaction get theirs in
// FormThread. The order matters: the grid and both pages exist before CreateActions, which
// attaches shortcuts to them, and the signals are connected after the actions and status panels
// their handlers use.
TBilGridBilance::TBilGridBilance(QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TrpsMenuForm(owner, parameters, internalParameters), m_transaction(new TacTransaction(this)),
      m_query(new TacQuery(this))
{
    setObjectName(QStringLiteral("BilGridBilance"));
    setWindowTitle(QStringLiteral(" Bilance"));
    SetHelpContext(13000);
    m_transaction->setObjectName(QStringLiteral("IBTransaction"));
    // Read committed lets a repeated query see what others have committed since, although the
    // transaction stays open between refreshes.
    m_transaction->SetParams({QStringLiteral("read"), QStringLiteral("nowait"),
                              QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    m_query->setObjectName(QStringLiteral("IBQuery"));
    m_query->SetTransaction(m_transaction);
    m_query->SetReadOnly(true);

    m_grid = new kis::ui::Grid;
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->SetMultiSelect(true);
    m_grid->SetNoDataText(QStringLiteral("Není aplikován filtr."));
    m_grid->SetGroupFooterMode(kis::ui::GroupFooterMode::Always);
    m_grid->SetFooterVisible(true);
    m_model = new kis::data::DataSetModel(m_query, this);
    m_grid->SetSourceModel(m_model);

    m_filterPanel = new TBilFilterPanel;
    m_filterPanel->setObjectName(QStringLiteral("dxDockPanelFiltr"));
    auto* filterPage = new QWidget;
    auto* filterLayout = new QVBoxLayout(filterPage);
    filterLayout->setContentsMargins(4, 4, 4, 4);
    m_filterCombo = new QComboBox;
    m_filterCombo->setObjectName(QStringLiteral("FFilterCombo"));
    m_filterCombo->setToolTip(QStringLiteral(" Filtr"));
    auto* comboLabel = new QLabel(QStringLiteral("&Filtr:"));
    comboLabel->setBuddy(m_filterCombo);
    auto* comboRow = new QHBoxLayout;
    comboRow->addWidget(comboLabel);
    comboRow->addWidget(m_filterCombo, 1);
    filterLayout->addLayout(comboRow);
    // The panel is narrower than the bar's buttons in one row: they go on in a second one.
    auto* filterBar = new kis::ui::FlowToolBar;
    filterBar->setObjectName(QStringLiteral("BarDockControl"));
    filterLayout->addWidget(filterBar);
    filterLayout->addWidget(m_filterPanel, 1);

    m_infoPanel = CreateInfoPanel();
    m_panels = new QTabWidget;
    m_panels->setObjectName(QStringLiteral("dxDockSite"));
    m_panels->addTab(filterPage, QStringLiteral(" Filtrace"));
    m_panels->addTab(m_infoPanel, QStringLiteral(" Informace"));

    m_dockSplitter = new QSplitter(Qt::Horizontal);
    m_dockSplitter->setObjectName(QStringLiteral("DockingSplitter"));
    m_dockSplitter->addWidget(m_grid);
    m_dockSplitter->addWidget(m_panels);
    // The grid takes the extra width when the window grows; the side pages keep theirs.
    m_dockSplitter->setStretchFactor(0, 1);
    m_dockSplitter->setSizes({860, 490});
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_dockSplitter);
    // The rows printed on A4 with margins of half an inch unless the user's settings say otherwise.
    m_grid->SetPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter));

    // UpdateStatus addresses these panels by index: 0 the filter's name, 1 the number of
    // conditions, 2 the records, 3 the selected rows.
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel;
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusBar()->addWidget(panel);
        m_statusPanels.push_back(panel);
    }

    CreateActions();
    CreateViewActions();
    // The shorter texts are for the narrow filter bar; menus go on showing the full text of the
    // action.
    m_actSaveFilterToFile->setIconText(QStringLiteral("Exportovat..."));
    m_actLoadFilterFromFile->setIconText(QStringLiteral("Importovat..."));
    filterBar->AddAction(m_acApplyFilter);
    filterBar->AddSeparator();
    for (QAction* action :
         {m_actNewFilter, m_actSaveFilter, m_actDeleteFilter, m_actSaveFilterToFile, m_actLoadFilterFromFile})
        filterBar->AddAction(action);

    connect(m_filterPanel, &TBilFilterPanel::Changed, this, &TBilGridBilance::FilterSettingsChanged);
    // Switching an item on or off refreshes the status and the actions here; reloading the rows
    // belongs to FilterSettingsChanged, which is bound to the other signal.
    connect(m_filterPanel, &TBilFilterPanel::EnabledChanged, this, [this] {
        UpdateStatus();
        UpdateActions();
    });
    connect(m_filterCombo, &QComboBox::currentTextChanged, this, &TBilGridBilance::SetFilterName);
    connect(m_grid, &kis::ui::Grid::FocusedRowChanged, this, &TBilGridBilance::OnFocusedRowChanged);
    connect(m_grid, &kis::ui::Grid::SelectionChanged, this, [this] {
        UpdateStatus();
        UpdateViewActions();
    });
    // The moves, the copy of a cell and the groups' actions follow the focused cell and the groups.
    connect(m_grid->View()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TBilGridBilance::UpdateViewActions);
    connect(m_grid, &kis::ui::Grid::GroupingChanged, this, &TBilGridBilance::UpdateViewActions);
    connect(m_grid->View(), &QTreeView::expanded, this, &TBilGridBilance::UpdateViewActions);
    connect(m_grid->View(), &QTreeView::collapsed, this, &TBilGridBilance::UpdateViewActions);
    // Editing is preferred and the list is the fallback. The enabled states come from
    // UpdateActions, so a double click on a row with neither possibility does nothing.
    connect(m_grid, &kis::ui::Grid::RowDoubleClicked, this, [this] {
        if (m_actOpenEditData->isEnabled())
            m_actOpenEditData->trigger();
        else if (m_actOpenViewData->isEnabled())
            m_actOpenViewData->trigger();
    });
    SetFilterName(QString());
    // The rows beside the filter panel, and every button of the tool bar, on a small screen.
    resize(1300, 660);
}

TBilGridBilance::~TBilGridBilance()
{
    // Focus can still move while the child widgets are destroyed, and the handler would then reach
    // for actions that may already be gone.
    disconnect(m_treeFocusConnection);
    // The request ends before the window: its result never reaches a window being destroyed.
    delete m_recordInfo;
    // The grid lets go of the rows before they go, and the rows before their transaction.
    m_grid->SetSourceModel(nullptr);
    // These objects have the window as parent and would be deleted by it anyway; deleting them
    // here fixes the order, the model before the query it reads and the query before its
    // transaction.
    delete m_model;
    delete m_query;
    delete m_transaction;
}

// Creates the labels empty and gives them object names, by which InfoLabel and InfoGroup find them
// again. "Group" is for the primary records, "Group1" for the sums of the unit and "Group2" for
// the sums of the unit and item. The order in the lists is the order on the screen, so the numbers
// in the names do not run in sequence.
QWidget* TBilGridBilance::CreateInfoPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("dxDockPanelInfo"));
    auto* layout = new QVBoxLayout(panel);
    const auto group = [&](const char* name, const std::vector<const char*>& items) {
        auto* box = new QGroupBox;
        box->setObjectName(QLatin1String(name));
        auto* rows = new QVBoxLayout(box);
        for (const char* item : items) {
            auto* label = new QLabel;
            label->setObjectName(QLatin1String(item));
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            rows->addWidget(label);
        }
        layout->addWidget(box);
    };
    group("Group", {"dxLayoutControl1Item4", "dxLayoutControl1Item5"});
    group("Group1", {"dxLayoutControl1Item7", "dxLayoutControl1Item9", "dxLayoutControl1Item10",
                     "dxLayoutControl1Item8"});
    group("Group2", {"dxLayoutControl1Item6", "dxLayoutControl1Item1", "dxLayoutControl1Item2",
                     "dxLayoutControl1Item3"});
    layout->addStretch();
    return panel;
}

// Creates the window's own actions and connects them. The object names passed here are a contract:
// BuildMenu, BuildPopupMenus, BuildToolbars and the settings look the actions up by them, so a
// renamed action has to be renamed there as well.
void TBilGridBilance::CreateActions()
{
    m_acApplyFilter = BilNewAction(this, "acApplyFilter", QStringLiteral("&Aplikovat filtr"), Qt::Key_F3);
    m_acApplyFilter->setCheckable(true);
    // A click flips the check mark before triggered is emitted, so ApplyFilter reads the new
    // state: checked loads the rows, unchecked clears them. Setting the mark from code does not
    // emit triggered and loads nothing.
    connect(m_acApplyFilter, &QAction::triggered, this, &TBilGridBilance::ApplyFilter);
    m_actRefresh =
        BilNewAction(this, "actRefresh", QStringLiteral("Obnovit data"), QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(m_actRefresh, &QAction::triggered, this, [this] {
        // With the filter switched off ApplyFilter would clear the grid, so a refresh is passed on
        // only while it is applied.
        if (m_acApplyFilter->isChecked())
            ApplyFilter();
    });
    m_actOpenEditData =
        BilNewAction(this, "actOpenEditData", QStringLiteral("Otevřít v editaci..."), Qt::Key_Return);
    // Enter opens the row's records only where the rows are, not in the filter's edits.
    m_actOpenEditData->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_grid->addAction(m_actOpenEditData);
    connect(m_actOpenEditData, &QAction::triggered, this, &TBilGridBilance::OpenEditData);
    m_actOpenViewData = BilNewAction(this, "actOpenViewData", QStringLiteral("Otevřít v seznamu..."),
                                     QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(m_actOpenViewData, &QAction::triggered, this, &TBilGridBilance::OpenViewData);
    m_actOpenBilModuleData =
        BilNewAction(this, "actOpenBilModuleData", QStringLiteral("Otevřít data v bilanci modulu"),
                     QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(m_actOpenBilModuleData, &QAction::triggered, this, &TBilGridBilance::OpenBilModuleData);

    m_actNewFilter = BilNewAction(this, "actNewFilter", QStringLiteral("Nový filtr"), Qt::Key_Insert);
    // Insert starts a new filter only while the focus is within the side pages; in the grid the
    // key stays free.
    m_actNewFilter->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_panels->addAction(m_actNewFilter);
    connect(m_actNewFilter, &QAction::triggered, this, &TBilGridBilance::NewFilter);
    m_actSaveFilter = BilNewAction(this, "actSaveFilter", QStringLiteral("Uložit filtr"),
                                   QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(m_actSaveFilter, &QAction::triggered, this, &TBilGridBilance::SaveCurrentFilter);
    m_actDeleteFilter = BilNewAction(this, "actDeleteFilter", QStringLiteral("Smazat filtr"),
                                     QKeySequence(Qt::CTRL | Qt::Key_Delete));
    connect(m_actDeleteFilter, &QAction::triggered, this, &TBilGridBilance::DeleteFilter);
    m_actSaveFilterToFile =
        BilNewAction(this, "actSaveFilterToFile", QStringLiteral("Exportovat filtr do souboru..."));
    connect(m_actSaveFilterToFile, &QAction::triggered, this, &TBilGridBilance::ExportFilter);
    m_actLoadFilterFromFile =
        BilNewAction(this, "actLoadFilterFromFile", QStringLiteral("Importovat filtr ze souboru..."));
    connect(m_actLoadFilterFromFile, &QAction::triggered, this, &TBilGridBilance::ImportFilter);
    m_acSelectFilter = BilNewAction(this, "acSelectFilter", QStringLiteral("Označ položku filttru"));
    connect(m_acSelectFilter, &QAction::triggered, this, [this] { m_filterPanel->SetCurrentEnabled(true); });
    m_acUnSelectFilter = BilNewAction(this, "acUnSelectFilter", QStringLiteral("Odznač položku filtru"));
    connect(m_acUnSelectFilter, &QAction::triggered, this,
            [this] { m_filterPanel->SetCurrentEnabled(false); });
    // Bound to the tree, so that it ends with the tree; the destructor ends it before the actions.
    m_treeFocusConnection =
        connect(qApp, &QApplication::focusChanged, m_filterPanel->Tree(), [this](QWidget* old, QWidget* now) {
            // The tree's popup takes the focus while it is open; the tree still counts as focused.
            if (QApplication::activePopupWidget())
                return;
            QWidget* tree = m_filterPanel->Tree();
            // Focus moves elsewhere in the application arrive here too; just those that enter or
            // leave the tree can change the two item actions.
            if (old == tree || now == tree)
                UpdateFilterItemActions();
        });
    connect(m_filterPanel->Tree(), &QTreeWidget::currentItemChanged, this,
            &TBilGridBilance::UpdateFilterItemActions);
    m_acSelectAllFilters =
        BilNewAction(this, "acSelectAllFilters", QStringLiteral("Označ všechny položky filtru"),
                     QKeySequence(Qt::CTRL | Qt::Key_Plus));
    connect(m_acSelectAllFilters, &QAction::triggered, this, [this] { m_filterPanel->SetAllEnabled(true); });
    m_acUnSelectAllFilters =
        BilNewAction(this, "acUnSelectAllFilters", QStringLiteral("Odznač všechny položky filtru"),
                     QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(m_acUnSelectAllFilters, &QAction::triggered, this,
            [this] { m_filterPanel->SetAllEnabled(false); });

    m_actPrintPreview = BilNewAction(this, "actPrintPreview", QStringLiteral("&Náhled tisku..."),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    connect(m_actPrintPreview, &QAction::triggered, this,
            [this] { m_grid->PrintPreview(windowTitle().trimmed()); });
    m_actExportToXLS = BilNewAction(this, "actExportToXLS", QStringLiteral("Export do Xls..."));
    connect(m_actExportToXLS, &QAction::triggered, this, [this] {
        QString path = windowTitle().trimmed() + QStringLiteral(".xlsx");
        if (acPromptForFileName(path, QStringLiteral("Sešit Excel|*.xlsx"), QStringLiteral("xlsx"),
                                QStringLiteral(" Uložit jako.."), {}, true))
            m_grid->ExportToXlsx(path, kis::ui::RowScope::All);
    });
    m_actManageColumns = BilNewAction(this, "actManageColumns", QStringLiteral("Výběr sloupců..."),
                                      QKeySequence(Qt::CTRL | Qt::Key_F2));
    connect(m_actManageColumns, &QAction::triggered, this, [this] { m_grid->ShowColumnChooser(); });
    m_actGroupPanel = BilNewAction(this, "actGroupPanel", QStringLiteral("Panel &seskupení"));
    m_actGroupPanel->setCheckable(true);
    // Takes the grid's present state before the signal is connected, so that this first setting
    // does not call back into the grid.
    m_actGroupPanel->setChecked(m_grid->GroupByBoxVisible());
    // Bound to toggled and not to triggered, because LoadFormSettings restores the option with
    // setChecked, which emits toggled alone.
    connect(m_actGroupPanel, &QAction::toggled, this, [this](bool on) { m_grid->SetGroupByBoxVisible(on); });
    m_actExpandGroups = BilNewAction(this, "actExpandGroups", QStringLiteral("&Rozbal skupiny"),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus));
    connect(m_actExpandGroups, &QAction::triggered, this, [this] {
        // The cursor object lives to the end of the handler, so the wait cursor also covers the
        // refresh of the actions.
        const TacHourGlassCursor cursor;
        m_grid->ExpandAll();
        UpdateViewActions();
    });
    m_actContactGroups = BilNewAction(this, "actContactGroups", QStringLiteral("&Sbal skupiny"),
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Minus));
    connect(m_actContactGroups, &QAction::triggered, this, [this] {
        const TacHourGlassCursor cursor;
        m_grid->CollapseAll();
        UpdateViewActions();
    });
}

// Adds the editing menu with its copy and export submenus, then has the view and popup menus
// built. It needs the named actions to exist, since they are looked up by object name.
void TBilGridBilance::BuildMenu()
{
    TrpsMenuForm::BuildMenu();
    const QString editing = QStringLiteral("siEditace");
    CreateMainMenuSubItem(GetCaption(QStringLiteral("editing")), GetCategory(QStringLiteral("editing")),
                          editing, 0, false);
    // Buttons of the named actions from the position on; gives the position after them.
    const auto items = [this](const QString& menu, int position,
                              const std::vector<std::pair<const char*, bool>>& names) {
        for (const auto& [name, group] : names)
            CreateMenuItem(Action(name), menu, position++, group,
                           qstrcmp(name, "acApplyFilter") == 0 ? bsChecked : bsDefault);
        return position;
    };
    // The eleven entries take the positions 0 to 10, so the helper returns 11; the copy submenu
    // then gets 11, export 12 and exit 13. An entry added to the list moves these by itself.
    int position = items(editing, 0,
                         {{"acApplyFilter", false},
                          {"actOpenEditData", true},
                          {"actOpenViewData", false},
                          {"actOpenBilModuleData", false},
                          {"actRefresh", true},
                          {"actFirstRecord", true},
                          {"actPreviousRecord", false},
                          {"actNextRecord", false},
                          {"actLastRecord", false},
                          {"actPrint", true},
                          {"actPrintPreview", false}});
    const QString category = GetCategory(QStringLiteral("editing"));
    CreateMenuSubItem(GetCaption(QStringLiteral("copy")), category, QStringLiteral("siCopy"), editing,
                      position++, true);
    // A submenu counts its positions from 0 again, so the returned value is not used.
    items(QStringLiteral("siCopy"), 0,
          {{"actCopyCellValue", false}, {"actCopySelectedData", false}, {"actCopyAllData", false}});
    CreateMenuSubItem(GetCaption(QStringLiteral("export")), category, QStringLiteral("siExport"), editing,
                      position++, false);
    items(QStringLiteral("siExport"), 0,
          {{"actExportToTXT", false},
           {"actExportToHTML", false},
           {"actExportToXLS", false},
           {"actExportToXML", false}});
    CreateMenuItem(actExit(), editing, position++, true);
    BuildViewMenus();
    BuildPopupMenus();
    // The filter's actions live in the filter panel's bar and the tree's menu; their keys act
    // wherever the focus is in the window.
    for (QAction* action :
         {m_actSaveFilter, m_actDeleteFilter, m_acSelectAllFilters, m_acUnSelectAllFilters}) {
        // The shortcut works while the focus is in a widget the action was added to or in a child
        // of it, hence the addAction on the window itself.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
}

// Fills the context menus of the grid, the filter pages and the filter tree with the same action
// objects the main menu uses, so an enabled state or a check mark set once shows in all these
// places. The menus have no parent and are owned by the window's unique pointers.
void TBilGridBilance::BuildPopupMenus()
{
    const auto fill = [this](QMenu& menu, const std::vector<std::pair<const char*, bool>>& items) {
        for (const auto& [name, group] : items) {
            // The flag starts a new group; a menu that is still empty gets no separator, so none
            // stands at its top.
            if (group && !menu.isEmpty())
                menu.addSeparator();
            // A name without an action is skipped, so a menu may list an action that does not
            // exist in this window.
            if (QAction* action = findChild<QAction*>(QLatin1String(name)))
                menu.addAction(action);
        }
    };
    m_gridPopupMenu = std::make_unique<QMenu>();
    m_gridPopupMenu->setObjectName(QStringLiteral("FGridPopupMenu"));
    fill(*m_gridPopupMenu, {{"acApplyFilter", false},
                            {"actOpenEditData", true},
                            {"actOpenViewData", false},
                            {"actOpenBilModuleData", false},
                            {"actRefresh", true},
                            {"actPrint", true},
                            {"actPrintPreview", false},
                            {"actManageColumns", false},
                            {"actFirstRecord", true},
                            {"actPreviousRecord", false},
                            {"actNextRecord", false},
                            {"actLastRecord", false}});
    m_gridPopupMenu->addSeparator();
    QMenu* copy = m_gridPopupMenu->addMenu(GetCaption(QStringLiteral("copy")));
    copy->setObjectName(QStringLiteral("siPopupCopy"));
    fill(*copy, {{"actCopyCellValue", false}, {"actCopySelectedData", false}, {"actCopyAllData", false}});
    fill(*m_gridPopupMenu, {{"actSelectAll", true},
                            {"actUnSelcect", false},
                            {"actExpandGroups", true},
                            {"actContactGroups", false}});
    BilInstallPopup(m_grid->View(), m_gridPopupMenu.get());

    m_pageControlPopupMenu = std::make_unique<QMenu>();
    m_pageControlPopupMenu->setObjectName(QStringLiteral("FPageControlPopupMenu"));
    fill(*m_pageControlPopupMenu, {{"acApplyFilter", false},
                                   {"actNewFilter", false},
                                   {"actSaveFilter", false},
                                   {"actDeleteFilter", false}});
    BilInstallPopup(m_filterPanel->Pages(), m_pageControlPopupMenu.get());

    m_treePopupMenu = std::make_unique<QMenu>();
    m_treePopupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    fill(*m_treePopupMenu, {{"acApplyFilter", false},
                            {"actNewFilter", false},
                            {"actSaveFilter", false},
                            {"actDeleteFilter", false},
                            {"actSaveFilterToFile", true},
                            {"actLoadFilterFromFile", false},
                            {"acSelectFilter", true},
                            {"acUnSelectFilter", false},
                            {"acSelectAllFilters", true},
                            {"acUnSelectAllFilters", false}});
    // The states are worked out again just before the menu opens, because the right click may have
    // changed the current item.
    connect(m_treePopupMenu.get(), &QMenu::aboutToShow, this, &TBilGridBilance::UpdateFilterItemActions);
    BilInstallPopup(m_filterPanel->Tree(), m_treePopupMenu.get());
}

void TBilGridBilance::BuildToolbars()
{
    TrpsMenuForm::BuildToolbars();
    QString caption = GetCaption(QStringLiteral("editing"));
    // The caption comes from the menu, where "&" marks the access key; as the title of a tool bar
    // it would show as a plain character.
    caption.remove(u'&');
    QToolBar* bar = CreateToolBar(caption, TrpsDockingStyle{}, 1, 0, false, true);
    int position = 0;
    const std::pair<QAction*, bool> buttons[] = {{m_acApplyFilter, false},
                                                 {m_actOpenEditData, true},
                                                 {m_actOpenViewData, false},
                                                 {m_actOpenBilModuleData, false},
                                                 {m_actRefresh, false},
                                                 {Action("actPrint"), true},
                                                 {m_actPrintPreview, false},
                                                 {Action("actFirstRecord"), true},
                                                 {Action("actPreviousRecord"), false},
                                                 {Action("actNextRecord"), false},
                                                 {Action("actLastRecord"), false},
                                                 {actExit(), true}};
    // Positions run from 0 to 11 in the order of the array. The flag starts a new group, and the
    // apply button alone is given the checkable style.
    for (const auto& [action, group] : buttons)
        CreateToolBarButton(action, bar->objectName(), position++, group,
                            action == m_acApplyFilter ? bsChecked : bsDefault);
}

// Searches the window's children at all depths and gives null when none has the name.
QAction* TBilGridBilance::Action(const char* name) const
{
    return findChild<QAction*>(QLatin1String(name));
}

// ---- life ----

void TBilGridBilance::FormThread()
{
    if (!AppCentre || !AppCentre->BaseDatabase() || !AppCentre->BaseDatabase()->Connected()) {
        SetCloseForm(true);
        TrpsMenuForm::FormThread();
        return;
    }
    m_transaction->SetDefaultDatabase(AppCentre->BaseDatabase());
    m_query->SetDatabase(AppCentre->BaseDatabase());
    m_testModul = AppCentre->TestModul();
    // A negative count from the centre is treated as no modules, and a missing module is passed
    // over.
    for (int i = 0; i < std::max(0, AppCentre->GetModulesCount()); ++i)
        if (const TacModuleCentre* module = AppCentre->GetModule(i))
            m_loadedModules << module->objectName();
    // Filling the filter panel may report changes; while this flag is set FilterSettingsChanged
    // updates texts and actions but does not load rows.
    m_creatingFilters = true;
    {
        const TacHourGlassCursor cursor;
        ReadCostTypes();
        const QStringList failures =
            m_filterPanel->CreateFilters(OfferedFilterTypes(m_loadedModules, m_testModul), *m_transaction);
        // A filter that could not be created is reported by itself and the window goes on with the
        // others.
        for (const QString& failure : failures)
            acExceptionDlg(nullptr, failure, this, false, false);
        CreateBilOptions();
    }
    m_creatingFilters = false;
    // The facts of the focused row come over a connection of the request's own, as the user.
    kis::fb::ConnectionParams params =
        static_cast<const kis::fb::Attachment&>(*AppCentre->BaseDatabase()).Params();
    params.Role = QStringLiteral("USERS");
    m_recordInfo = new TBilRecordInfo(params, this);
    connect(m_recordInfo, &TBilRecordInfo::Done, this, &TBilGridBilance::OnThreadDone);
    // Gives the labels their captions for the first time; CreateInfoPanel left them empty.
    ClearInformations();
    SetRecordsCount(0);
    TrpsMenuForm::FormThread();
    UpdateActions();
}

// Reads the options into m_columnsOptions, one item per row, in the order the procedure returns
// them. That order counts: searches such as OptionsItemByIDAgendy take the first match. After an
// error the user is told and the items read so far stay.
void TBilGridBilance::CreateBilOptions()
{
    try {
        TacQuery options;
        options.SetDatabase(m_transaction->DefaultDatabase());
        options.SetTransaction(m_transaction);
        // The transaction is shared with the filters and the balance query, so it is started only
        // when none of them has done so, and it is left open at the end.
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
        options.SetSQL(QStringLiteral("SELECT * FROM P_BIL_OPTIONS_READ"));
        options.Open();
        for (options.First(); !options.Eof(); options.Next()) {
            const auto text = [&](const char* column) {
                return options.FieldByName(QLatin1String(column)).AsString();
            };
            TBilOptionsItem item;
            // Accepts both LF and CR LF and drops empty lines: "A=x", an empty line and "B=y" give
            // two entries.
            item.ColumnOptions =
                text("COLUMN_OPTIONS").split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
            item.ViewFormClass = text("VIEW_FORM_CLASS");
            item.IDAgendy = options.FieldByName(QStringLiteral("ID_AGENDY")).AsInteger();
            item.ModuleName = text("JMENO_MODULU");
            item.TableName = text("TABLE_NAME");
            item.EditProcedureName = text("EDIT_PROCEDURE_NAME");
            item.NameAgendy = text("NAME_AGENDY");
            item.IDTypNakladuPrimarniStrany =
                options.FieldByName(QStringLiteral("ID_TYPU_NAKLADU_PR_STRANY")).AsInteger();
            item.IDTypNakladuSekundarniStrany =
                options.FieldByName(QStringLiteral("ID_TYPU_NAKLADU_SE_STRANY")).AsInteger();
            item.BilTableName = text("BIL_TABLE_NAME");
            item.BilModulFormClass = text("BIL_MODUL_FORM_CLASS");
            m_columnsOptions.push_back(item);
        }
        options.Close();
    } catch (const std::exception& error) {
        acExceptionDlg(&error, QStringLiteral("Nepodařilo se načíst nastavení bilance!"), this, false, false);
    }
}

// Gives the first item of the agenda, or null when it has none. The pointer leads into
// m_columnsOptions and is valid only while no items are added there.
const TBilOptionsItem* TBilGridBilance::OptionsItemByIDAgendy(int idAgendy) const
{
    for (const TBilOptionsItem& item : m_columnsOptions)
        if (item.IDAgendy == idAgendy)
            return &item;
    return nullptr;
}

// Ends the record request and closes the query before the inherited handling. The pointer is
// tested because the window may close without ever having had a connection.
void TBilGridBilance::closeEvent(QCloseEvent* event)
{
    if (m_recordInfo)
        m_recordInfo->Cancel();
    CloseData();
    TrpsMenuForm::closeEvent(event);
}

// ---- filter and data ----

QString TBilGridBilance::Filter() const
{
    return m_filterPanel->Filter();
}

// Passes the text to the filter panel and shows its complaint as a warning; the panel's own
// signals then bring the status and the rows up to date.
void TBilGridBilance::SetFilter(const QString& filter)
{
    const TacHourGlassCursor cursor;
    if (const std::optional<QString> failure = m_filterPanel->SetFilter(filter))
        acWarningMessage(QStringLiteral("Nepodařilo se načíst nastavení filtru: %1").arg(*failure));
}

// Puts together the enabled filter items, the agendas' options and the loaded modules. Exceptions
// are left to ApplyFilter, which reports a failure to build the query apart from a failure to run
// it.
TBilQuery TBilGridBilance::GetSQL() const
{
    return BuildBilanceQuery(m_filterPanel->EnabledFilters(), m_columnsOptions, m_loadedModules, m_testModul);
}

// Texts and actions follow a change at once. Rows are loaded again only in a visible window with
// the filter applied, so restoring a saved filter before the window is shown runs no query.
void TBilGridBilance::FilterSettingsChanged()
{
    UpdateStatus();
    UpdateActions();
    if (m_creatingFilters || !isVisible())
        return;
    if (m_acApplyFilter->isChecked())
        ApplyFilter();
}

// Brings the grid in line with the apply action. The old data are closed first on both paths, so a
// query that cannot be built or run leaves an empty grid and not the rows of an earlier filter. On
// success the columns are built, the records counted and the focus moved to the grid.
void TBilGridBilance::ApplyFilter()
{
    const TacHourGlassCursor cursor;
    CloseData();
    if (!m_acApplyFilter->isChecked()) {
        m_grid->SetNoDataText(QStringLiteral("Není aplikován filtr."));
        UpdateActions();
        return;
    }
    TBilQuery query;
    try {
        query = GetSQL();
    } catch (const std::exception& error) {
        acExceptionDlg(&error, QStringLiteral("Nepodařilo se sestavit výsledný SQL dotaz!"), this, false,
                       false);
        return;
    }
    try {
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
        m_query->SetSQL(query.SQL);
        // The parameters belong to the text just set, so their values can be given only after
        // SetSQL. Values travel as parameters and are not pasted into the SQL.
        for (const auto& [name, value] : query.Params)
            m_query->ParamByName(name).SetValue(value);
        m_query->Open();
        // All rows are fetched now, so that the count taken below is that of the whole result and
        // not of the part read so far.
        m_query->FetchAll();
    } catch (const std::exception& error) {
        // The failure may have come after the query was opened; closing again returns the grid,
        // the counts and the information page to the empty state before the message is shown.
        CloseData();
        acExceptionDlg(&error, QStringLiteral("Nepodařilo se načíst data!"), this, false, false);
        return;
    }
    // CloseData removed the columns, so they are made anew for the query now open, whose columns
    // depend on the agendas chosen.
    SetGridColumns();
    SetRecordsCount(m_query->RecordCount());
    if (m_recordsCount > 1) {
        m_grid->SetFocusedSourceRow(0);
        m_grid->SelectSourceRows({0});
    }
    // Enter is bound to the grid, so with the focus here the row's records can be opened from the
    // keyboard straight away.
    m_grid->setFocus();
    UpdateActions();
}

// Returns the window to the state without data. It may be called repeatedly, since a closed query
// is left alone. The record request goes first, so that facts of a row about to vanish are no
// longer delivered.
void TBilGridBilance::CloseData()
{
    if (m_recordInfo)
        m_recordInfo->Cancel();
    if (m_query->Active())
        m_query->Close();
    m_grid->SetColumns({});
    // The query is closed by now, so SetRecordsCount leaves the text of the empty grid as it is.
    SetRecordsCount(0);
    ClearInformations();
}

void TBilGridBilance::SetRecordsCount(int count)
{
    m_recordsCount = count;
    // Tells an open query without rows from no query at all: only the first says that there are no
    // data to show.
    if (m_query->Active() && count == 0)
        m_grid->SetNoDataText(QStringLiteral("Nejsou data k zobrazení"));
    UpdateStatus();
}

// Writes the four status panels anew from the present state. A filter without a name is shown as
// unnamed, and the selected rows count as 0 while the query is closed.
void TBilGridBilance::UpdateStatus()
{
    m_statusPanels[0]->setText(
        QStringLiteral("Filtr: %1")
            .arg(m_filterName.isEmpty() ? QStringLiteral("Nepojmenovaný..") : m_filterName));
    m_statusPanels[1]->setText(
        QStringLiteral("Filtrační podmínky: %1").arg(m_filterPanel->FiltersItemsSelectedCount()));
    // The counts are worded by the messages; without them (no centre) the panels stay as they are.
    const auto count = [this](QLabel* panel, const char* key, int value) {
        if (const QString format = GetMessage(QLatin1String(key)); !format.isEmpty())
            panel->setText(format.arg(value));
    };
    count(m_statusPanels[2], "messages.captions.record_count", m_recordsCount);
    count(m_statusPanels[3], "messages.captions.selected_count", m_query->Active() ? SelectedRowsCount() : 0);
}

// Works out the enabled states in one place from the query, the focused row, the filter's name and
// the number of enabled items. Handlers call it after a change instead of switching single actions
// themselves.
void TBilGridBilance::UpdateActions()
{
    // A focused group row has a negative source row, so the actions that open records are off
    // there even though the query has rows.
    const bool rows = m_query->Active() && m_recordsCount > 0 && m_grid->FocusedSourceRow() >= 0;
    m_actRefresh->setEnabled(m_query->Active());
    // The argument names the option that has to be looked at for the row: the edit procedure, the
    // list form or the module's balance form.
    m_actOpenEditData->setEnabled(rows && CanOpen(&TBilOptionsItem::EditProcedureName));
    m_actOpenViewData->setEnabled(rows && CanOpen(&TBilOptionsItem::ViewFormClass));
    m_actOpenBilModuleData->setEnabled(rows && CanOpen(&TBilOptionsItem::BilModulFormClass));
    const int enabled = m_filterPanel->FiltersItemsSelectedCount();
    m_actNewFilter->setEnabled(enabled > 0);
    m_actSaveFilter->setEnabled(!m_filterName.isEmpty());
    m_actDeleteFilter->setEnabled(!m_filterName.isEmpty());
    m_actSaveFilterToFile->setEnabled(enabled > 0 && !Filter().isEmpty());
    // With six items offered and two enabled, both this action and its opposite are available;
    // with none enabled only this one is, and with six only the opposite.
    m_acSelectAllFilters->setEnabled(enabled < m_filterPanel->FiltersItemsCount());
    m_acUnSelectAllFilters->setEnabled(enabled > 0);
    m_actExportToXLS->setEnabled(m_query->Active() && m_recordsCount > 0);
    UpdateFilterItemActions();
    UpdateViewActions();
}

void TBilGridBilance::UpdateFilterItemActions()
{
    const std::optional<TFiltreType> current = m_filterPanel->CurrentType();
    // Also true only when there is a current item, so the dereferences below, which stand behind
    // this flag, are never reached without one.
    const bool focused = m_filterPanel->Tree()->hasFocus() && current;
    m_acSelectFilter->setEnabled(focused && !m_filterPanel->ItemEnabled(*current));
    m_acUnSelectFilter->setEnabled(focused && m_filterPanel->ItemEnabled(*current));
}

// Gives the focused row's value in the named column, or Null when the query is closed, no data row
// is focused or the query has no such column. Callers can thus ask for columns that depend on the
// filter without checking for them first.
kis::Variant TBilGridBilance::CurrentValue(const QString& fieldName) const
{
    const int row = m_grid->FocusedSourceRow();
    // The upper bound matters when the grid still reports a row that the query no longer has.
    if (!m_query->Active() || row < 0 || row >= m_query->RecordCount())
        return kis::Variant::Null();
    for (int i = 0; i < m_query->FieldCount(); ++i)
        if (m_query->Fields(i).FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return m_query->ValueAt(row, i);
    return kis::Variant::Null();
}

// Gives -1 when there is no value, so callers can test for a negative number and need not deal
// with Null.
int TBilGridBilance::CurrentIDAgendy() const
{
    const kis::Variant value = CurrentValue(QStringLiteral("ID_AGENDY"));
    return value.IsEmptyOrNull() ? -1 : value.AsInt();
}

// A reference is given only together with an agenda; without either the result is -1.
int TBilGridBilance::CurrentIDReference() const
{
    if (CurrentIDAgendy() < 0)
        return -1;
    const kis::Variant value = CurrentValue(QStringLiteral("ID_REFERENCE"));
    return value.IsEmptyOrNull() ? -1 : value.AsInt();
}

// A row standing for several primary records carries no single primary reference, so an empty
// ID_REFERENCE_PRIM marks it. The answer has a meaning only while a data row is focused, because
// CurrentValue gives Null without one as well.
bool TBilGridBilance::IsMultiRecordRow() const
{
    if (!m_query->Active() || m_recordsCount == 0)
        return false;
    return CurrentValue(QStringLiteral("ID_REFERENCE_PRIM")).IsEmptyOrNull();
}

// ---- record information ----

QLabel* TBilGridBilance::InfoLabel(const char* name) const
{
    return m_infoPanel->findChild<QLabel*>(QLatin1String(name));
}

QGroupBox* TBilGridBilance::InfoGroup(const char* name) const
{
    return m_infoPanel->findChild<QGroupBox*>(QLatin1String(name));
}

// Puts back the bare captions, without figures. It serves both as the first filling of the page
// and as the state shown while new facts are on their way.
void TBilGridBilance::ClearInformations()
{
    const std::pair<const char*, const char*> captions[] = {
        {"dxLayoutControl1Item4", "Seskupeno:"},
        {"dxLayoutControl1Item5", "Počet primárních dokladů:"},
        {"dxLayoutControl1Item1", "Náklad  :"},
        {"dxLayoutControl1Item9", "Náklad  :"},
        {"dxLayoutControl1Item2", "Výnos   :"},
        {"dxLayoutControl1Item10", "Výnos   :"},
        {"dxLayoutControl1Item3", "Bilance :"},
        {"dxLayoutControl1Item8", "Bilance :"},
        {"dxLayoutControl1Item6", "Počet dokladů se stejným útvarem a položkou:"},
        {"dxLayoutControl1Item7", "Počet dokladů se stejným útvarem:"}};
    // The captions hold Czech letters in plain char literals, so they are decoded as UTF-8; the
    // object names are pure ASCII.
    for (const auto& [name, caption] : captions)
        InfoLabel(name)->setText(QString::fromUtf8(caption));
    InfoGroup("Group")->setTitle(QStringLiteral("Primární doklady"));
    InfoGroup("Group1")->setTitle(QStringLiteral("Bilance za útvar"));
    InfoGroup("Group2")->setTitle(QStringLiteral("Bilance za útvar a položku"));
}

void TBilGridBilance::OnFocusedRowChanged(int sourceRow)
{
    UpdateActions();
    UpdateStatus();
    const int reference = CurrentIDReference();
    if (reference <= 0 && sourceRow >= 0)
        return;
    // The previous row's figures are removed before the new ones are requested, so they cannot be
    // taken for those of the row now focused.
    ClearInformations();
    // A group row has no facts of its own.
    if (sourceRow < 0 || !m_recordInfo) {
        if (m_recordInfo)
            m_recordInfo->Cancel();
        return;
    }
    // Returns at once; the facts come later through OnThreadDone, and a further move of the focus
    // replaces this request.
    m_recordInfo->Request(reference);
}

// Fills the information page. The UP_ sums, for unit and item, go to Group2, and the U_ sums, for
// the whole unit, go to Group1.
void TBilGridBilance::OnThreadDone(const TBilRecordFacts& facts)
{
    // The reader compares with the last request, but the focus may since have moved to a row for
    // which nothing was requested; here the row itself decides.
    if (CurrentIDReference() != facts.IDReference)
        return;
    InfoLabel("dxLayoutControl1Item5")
        ->setText(QStringLiteral("Počet primárních dokladů: %1").arg(facts.PrimaryRecordCount));
    // A row counts as grouped from two primary records on: 1 gives "Ne", 2 gives "Ano".
    InfoLabel("dxLayoutControl1Item4")
        ->setText(facts.PrimaryRecordCount < 2 ? QStringLiteral("Seskupeno: Ne")
                                               : QStringLiteral("Seskupeno: Ano"));
    // Both codes are put in by one call, so a "%1" or "%2" inside the unit's code is not taken for
    // a place to fill.
    InfoGroup("Group2")->setTitle(QStringLiteral("Bilance za útvar \"%1\" a položku \"%2\"")
                                      .arg(facts.KodUtvaru, facts.KodPolozkyUtvaru));
    InfoLabel("dxLayoutControl1Item1")
        ->setText(QStringLiteral("Náklad  : %1").arg(MoneyText(facts.UP_Naklad)));
    InfoLabel("dxLayoutControl1Item2")
        ->setText(QStringLiteral("Výnos   : %1").arg(MoneyText(facts.UP_Vynos)));
    InfoLabel("dxLayoutControl1Item3")
        ->setText(QStringLiteral("Bilance : %1").arg(MoneyText(facts.UP_Bilance)));
    InfoLabel("dxLayoutControl1Item6")
        ->setText(QStringLiteral("Počet dokladů se stejným útvarem a položkou: %1")
                      .arg(facts.UP_BilancedRecordCount));
    InfoGroup("Group1")->setTitle(QStringLiteral("Bilance za útvar \"%1\"").arg(facts.KodUtvaru));
    InfoLabel("dxLayoutControl1Item9")
        ->setText(QStringLiteral("Náklad  : %1").arg(MoneyText(facts.U_Naklad)));
    InfoLabel("dxLayoutControl1Item10")
        ->setText(QStringLiteral("Výnos   : %1").arg(MoneyText(facts.U_Vynos)));
    InfoLabel("dxLayoutControl1Item8")
        ->setText(QStringLiteral("Bilance : %1").arg(MoneyText(facts.U_Bilance)));
    InfoLabel("dxLayoutControl1Item7")
        ->setText(QStringLiteral("Počet dokladů se stejným útvarem: %1").arg(facts.U_BilancedRecordCount));
}

// Adds the identifiers of the focused row to the inherited text while the query is open, each on a
// line begun by a CR.
QString TBilGridBilance::GetFormInformation() const
{
    QString text = TrpsMenuForm::GetFormInformation();
    if (m_query->Active()) {
        text += QStringLiteral("\rRecord ID: %1").arg(CurrentValue(QStringLiteral("ID")).AsString());
        text += QStringLiteral("\rRecord ID_Reference: %1")
                    .arg(CurrentValue(QStringLiteral("ID_REFERENCE")).AsString());
    }
    return text;
}

// Refuses the filter tree and the widgets inside the grid and leaves the rest to the inherited
// rule. isAncestorOf is false for the grid itself, and a null control also goes to the inherited
// method.
bool TBilGridBilance::CanSetNextControl(QWidget* control) const
{
    if (control == static_cast<QWidget*>(m_filterPanel->Tree()) || (control && m_grid->isAncestorOf(control)))
        return false;
    return TrpsMenuForm::CanSetNextControl(control);
}

// ---- settings ----

void TBilGridBilance::LoadFormSettings()
{
    TrpsMenuForm::LoadFormSettings();
    TacUserSettings* settings = UserSettings();
    if (!settings || !settings->Active())
        return;
    for (const auto& [name, actionName] : csViewSettings) {
        const kis::Variant value = settings->GetValue(QLatin1String(name));
        if (QAction* action = findChild<QAction*>(QLatin1String(actionName));
            action && !value.IsEmptyOrNull())
            action->setChecked(value.AsBool());
    }
    const kis::Variant groupFooters = settings->GetValue(QStringLiteral("GroupFooters"));
    // The stored number is an index into the table of modes, so one outside 0 to 2 is ignored and
    // the mode stays as it was.
    if (!groupFooters.IsEmptyOrNull() && groupFooters.AsInt() >= 0 && groupFooters.AsInt() <= 2)
        m_grid->SetGroupFooterMode(csStoredGroupFooterModes[groupFooters.AsInt()]);
    const kis::Variant filterBox = settings->GetValue(QStringLiteral("FilterBox"));
    if (!filterBox.IsEmptyOrNull() && filterBox.AsInt() >= 0 && filterBox.AsInt() <= 2)
        m_grid->SetFilterPanelMode(kis::ui::FilterPanelMode(filterBox.AsInt()));
    // Pairs a setting's name with the grid's setter for it; both settings are plain yes or no
    // values.
    for (const auto& [name, set] : {std::pair{"FilterRow", &kis::ui::Grid::SetFilterRowVisible},
                                    std::pair{"SummarySelected", &kis::ui::Grid::SetSummarySelectedOnly}})
        if (const kis::Variant value = settings->GetValue(QLatin1String(name)); !value.IsEmptyOrNull())
            (m_grid->*set)(value.AsBool());
    // The modes above were set on the grid directly and not through their actions, so the actions
    // have to be brought in line.
    SyncViewModeActions();
    // The heights of the filter tree and of the memo; the pages take the rest.
    if (auto* splitter = m_filterPanel->findChild<QSplitter*>()) {
        QList<int> sizes = splitter->sizes();
        const kis::Variant tree = settings->GetValue(QStringLiteral("FilterTreeViewHeight"));
        const kis::Variant memo = settings->GetValue(QStringLiteral("FilterMemoHeight"));
        // Both heights must be stored and positive, and the splitter must have its three parts;
        // otherwise the present division stays.
        if (sizes.size() == 3 && !tree.IsEmptyOrNull() && !memo.IsEmptyOrNull() && tree.AsInt() > 0 &&
            memo.AsInt() > 0) {
            const int total = sizes[0] + sizes[1] + sizes[2];
            // The pages in the middle get what is left, but at least 50. Of 600 in all, a tree of
            // 200 and a memo of 100 leave 300; a tree of 400 and a memo of 180 would leave 20, so
            // 50 is used.
            sizes = {tree.AsInt(), std::max(50, total - tree.AsInt() - memo.AsInt()), memo.AsInt()};
            splitter->setSizes(sizes);
        }
    }
    if (const std::optional<QByteArray> docking = settings->ReadBlobValue(QStringLiteral("DockingSettings")))
        TBilDockingLayout::Read(*docking, objectName()).ApplyTo(*m_dockSplitter, *m_panels);
    if (const std::optional<QByteArray> saved = settings->ReadBlobValue(QStringLiteral("SavedFilters")))
        m_savedFilters.SetText(QString::fromUtf8(*saved));
    ReloadFilters();
    const kis::Variant last = settings->GetValue(QStringLiteral("LastUsedFilter"));
    if (!last.IsEmptyOrNull()) {
        // The last filter is restored from its own text and not by name, so an unsaved one comes
        // back too. A failure is reported and the loading goes on.
        if (const std::optional<QString> failure = m_filterPanel->SetFilter(last.AsString()))
            acExceptionDlg(nullptr,
                           QStringLiteral("Nepodařilo se načíst naposledy použité nastavení filtru!"), this,
                           false, false);
    }
    if (const std::optional<QByteArray> printer = settings->ReadBlobValue(QStringLiteral("PrinterSettings"));
        printer && !printer->isEmpty())
        m_grid->SetPrintSettings(*printer);
    UpdateStatus();
    UpdateActions();
}

// Stores the present state under the names LoadFormSettings reads; a name or number changed here
// has to be changed there as well. Without active settings just the inherited part is saved.
void TBilGridBilance::SaveFormSettings()
{
    TrpsMenuForm::SaveFormSettings();
    TacUserSettings* settings = UserSettings();
    if (!settings || !settings->Active())
        return;
    settings->SetValue(QStringLiteral("LastUsedFilter"), Filter());
    for (const auto& [name, actionName] : csViewSettings)
        if (const QAction* action = findChild<QAction*>(QLatin1String(actionName)))
            settings->SetValue(QLatin1String(name), action->isChecked());
    // Stores the mode's position in the table: Never is 0, WhenExpanded 1 and Always 2. A mode
    // missing from the table would give 3, which loading ignores.
    const auto* storedFooters = std::find(std::begin(csStoredGroupFooterModes),
                                          std::end(csStoredGroupFooterModes), m_grid->GroupFooter());
    settings->SetValue(QStringLiteral("GroupFooters"),
                       int(storedFooters - std::begin(csStoredGroupFooterModes)));
    settings->SetValue(QStringLiteral("FilterBox"), int(m_grid->FilterPanel()));
    settings->SetValue(QStringLiteral("FilterRow"), m_grid->FilterRowVisible());
    settings->SetValue(QStringLiteral("SummarySelected"), m_grid->SummarySelectedOnly());
    // The heights are saved only from a splitter with its three parts; the middle one is not
    // stored, since loading works it out from the other two.
    if (const auto* splitter = m_filterPanel->findChild<QSplitter*>();
        splitter && splitter->sizes().size() == 3) {
        settings->SetValue(QStringLiteral("FilterTreeViewHeight"), splitter->sizes().at(0));
        settings->SetValue(QStringLiteral("FilterMemoHeight"), splitter->sizes().at(2));
    }
    settings->WriteBlobValue(QStringLiteral("DockingSettings"),
                             TBilDockingLayout::Of(objectName(), *m_dockSplitter, *m_panels).Text());
    // Written as UTF-8, as LoadFormSettings reads it; filter files, by contrast, use code page
    // 1250.
    settings->WriteBlobValue(QStringLiteral("SavedFilters"), m_savedFilters.Text().toUtf8());
    settings->WriteBlobValue(QStringLiteral("PrinterSettings"), m_grid->PrintSettings());
}
