/*
 * Browses report folders in a tree and their reports in a grid, and previews, prints, designs,
 * creates, moves and deletes reports. FormThread settles whether the window only runs reports or
 * also edits them; columns, menus, toolbars and dragging follow that mode. A folder chosen in the
 * tree goes through SetCurrentFolder and a short timer to FillGrid, a focused row through a longer
 * timer to SetCurrentReport, which builds the report's own frame. m_currentFolder and
 * m_currentReport point into the central list of reports, so steps that delete or reload its
 * objects let them go or find them again by ID. UpdateStatus shows the state and passes it on to
 * UpdateActions.
 */
#include "adm_frm_ReportExplorer.h"

#include "ui_adm_frm_ReportExplorer.h"

#include "adm_dlg_ReportFolders.h"
#include "adm_u_reportproperties.h"

#include "administrace/adm_u_classes.h"

#include "repository/controls/rps_ImageList.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_ReportFolders.h"
#include "appframe/models/ac_ReportIcons.h"
#include "appframe/models/ac_Reports.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/runtime/ac_VarList.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_Frame.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "report/Report.h"

#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QApplication>
#include <QClipboard>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// A node carries the ID of its folder and no pointer, so it still names the folder after the list
// has been read again.
constexpr int FolderIDRole = Qt::UserRole + 1;
// Milliseconds the focus must rest on a row before its report becomes current. Holding an arrow
// key thus does not build a frame for each row passed.
constexpr int GridFocusDelay = 400;
// Milliseconds. Each change of folder restarts the wait, so a quick run of changes fills the grid
// once.
constexpr int FolderChangeDelay = 20;
constexpr int DefaultTreeWidth = 220;

// Names under which the user's settings are stored; after renaming one, the values stored so far
// are no longer found.
const QString TreeWidthKey = QStringLiteral("FormSettings.FoldersTreeWidth");
const QString GridHeightKey = QStringLiteral("FormSettings.ReportsGridHeight");
const QString GridSettingsKey = QStringLiteral("GridSettings");

// Column numbers of the source model. The header labels and the column list in the constructor and
// the cells appended in FillGrid keep the same order.
enum GridColumns
{
    clIcon,
    clName,
    clCaption,
    clSystem,
    clDate,
    clSize,
    clGroup,
    clCopyFrom
};

// RunReport takes each value other than preview and print as a request for the designer.
enum RunKind
{
    rkPreview,
    rkPrint,
    rkDesign
};

// The bitmap cell of a report's icon.
QStandardItem* IconItem(const TacReportIcons* icons, int iconID)
{
    auto* item = new QStandardItem;
    QImage bitmap;
    // Without the icon list, with a negative ID or with a bitmap that is not found the cell is
    // left without a picture, but it exists, so the following cells keep their columns.
    if (icons && iconID >= 0 && icons->GetBitmap(iconID, bitmap))
        item->setData(QPixmap::fromImage(bitmap), Qt::DecorationRole);
    return item;
}

QStandardItem* TextItem(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setData(text, Qt::EditRole);
    return item;
}

// An invalid date gives an empty cell. FillGrid and ShowSavedReport both use this and SizeText, so
// a refreshed cell reads like one just filled.
QString ModifiedText(const TacReport& report)
{
    return report.Modified.isValid() ? report.Modified.toString(QStringLiteral("dd.MM.yyyy  hh:mm "))
                                     : QString();
}

QString SizeText(const TacReport& report)
{
    return BytesToWords(static_cast<quint32>(report.ReportSize)) + u' ';
}

// What the properties dialog may change of a report, taken before it is applied, so that a change
// the database refuses leaves the report as it is stored.
class TReportProperties
{
public:
    // The layout and the queries are copied by value. Where the report has none the optional stays
    // empty, which tells a missing part from one that is there with no bytes in it.
    explicit TReportProperties(TacReport& report)
        : m_caption(report.Caption), m_copyFrom(report.CopyFrom), m_frameName(report.FrameName),
          m_reportName(report.ReportName), m_idFolder(report.IDFolder), m_idGroup(report.IDGroup),
          m_idIcon(report.IDIcon), m_system(report.SystemReport)
    {
        if (const QByteArray* layout = report.GetReport())
            m_layout = *layout;
        if (const QByteArray* queries = report.GetReportQueries())
            m_queries = *queries;
    }

    // Writes into the arrays the report has now and leaves out a part that was missing then or is
    // missing now.
    void RestoreTo(TacReport& report) const
    {
        report.Caption = m_caption;
        report.CopyFrom = m_copyFrom;
        report.FrameName = m_frameName;
        report.ReportName = m_reportName;
        report.IDFolder = m_idFolder;
        report.IDGroup = m_idGroup;
        report.IDIcon = m_idIcon;
        report.SystemReport = m_system;
        if (QByteArray* layout = report.GetReport(); layout && m_layout)
            *layout = *m_layout;
        if (QByteArray* queries = report.GetReportQueries(); queries && m_queries)
            *queries = *m_queries;
        // The parameters come from the layout again when next asked for.
        report.ClearSourcePPReport();
    }

private:
    QString m_caption, m_copyFrom, m_frameName, m_reportName;
    int m_idFolder, m_idGroup, m_idIcon;
    bool m_system;
    std::optional<QByteArray> m_layout, m_queries;
};

} // namespace

// Builds what does not depend on the mode. The mode, the tree's content and the two timers come in
// FormThread.
TadmReportExplorer::TadmReportExplorer(QObject* owner, const TVarList* parameters,
                                       const TVarList* internalParameters)
    : TrpsMenuForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TadmReportExplorer>()),
      m_gridModel(new QStandardItemModel(this)), m_folderPopup(new QMenu(this)), m_gridPopup(new QMenu(this))
{
    m_ui->setupUi(ClientArea());
    SetFormCaption(QStringLiteral(" Správce tiskových sestav"));
    SetHelpContext(8600);
    setMinimumSize(480, 270);
    resize(900, 600);
    m_folderPopup->setObjectName(QStringLiteral("pmFolders"));
    m_gridPopup->setObjectName(QStringLiteral("pmReports"));
    // Needs setupUi to have run, because two of the actions are connected straight to the tree.
    CreateActions();

    QTreeWidget* tree = m_ui->tvFolders;
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->header()->setStretchLastSection(false);
    // Keys and focus reach the tree itself, dragging reaches its viewport, so the filter watches
    // both. The grid below is treated alike.
    tree->installEventFilter(this);
    tree->viewport()->installEventFilter(this);
    // The flag is off while the tree is rebuilt and while SetCurrentFolder moves the current item;
    // without it SetCurrentFolder would be called from within itself.
    connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (m_treeFollowsSelection)
            SetCurrentFolder(FolderOfNode(item));
    });
    connect(tree, &QWidget::customContextMenuRequested, this, &TadmReportExplorer::ShowFolderPopup);
    // The action is asked as well as the mode, because its state also says that a folder is
    // current and the tree has the focus.
    connect(tree, &QTreeWidget::itemActivated, this, [this] {
        if (EditingMode() && m_actEditFolder->isEnabled())
            EditFolder();
    });

    kis::ui::Grid* grid = m_ui->Grid;
    grid->SetGroupByBoxVisible(false);
    grid->SetFilterRowVisible(false);
    grid->SetColumnFilterButtons(false);
    grid->SetMultiSelect(true);
    grid->SetIncrementalSearch(true);
    grid->SetNoDataText(QStringLiteral("Nejsou data k zobrazení"));
    m_gridModel->setHorizontalHeaderLabels({QStringLiteral("ID_ICON"), QStringLiteral("NAME"),
                                            QStringLiteral("CAPTION"), QStringLiteral("SYSTEM_REPORT"),
                                            QStringLiteral("MODIFIED"), QStringLiteral("SIZE"),
                                            QStringLiteral("ID_GROUP"), QStringLiteral("COPY_FROM")});
    grid->SetSourceModel(m_gridModel);
    std::vector<kis::ui::GridColumn> columns{
        {QStringLiteral("ID_ICON"), QStringLiteral(" "), 24},
        {QStringLiteral("NAME"), QStringLiteral("Název"), 170},
        {QStringLiteral("CAPTION"), QStringLiteral("Titulek"), 260},
        {QStringLiteral("SYSTEM_REPORT"), QStringLiteral("Systémová"), 70},
        {QStringLiteral("MODIFIED"), QStringLiteral("Poslední změna"), 125},
        {QStringLiteral("SIZE"), QStringLiteral("Velikost"), 75},
        {QStringLiteral("ID_GROUP"), QStringLiteral("Skupina"), 60},
        {QStringLiteral("COPY_FROM"), QStringLiteral("Zkopírována"), 120},
    };
    columns[clSystem].CheckBox = true;
    columns[clSize].Alignment = Qt::AlignRight | Qt::AlignVCenter;
    columns[clGroup].Visible = columns[clCopyFrom].Visible = false;
    grid->SetColumns(columns);
    // The order goes by name in the user mode too, where that column is hidden.
    grid->SetSorting({{clName, Qt::AscendingOrder}});
    kis::ui::GridView* view = grid->View();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    // A scroll area reports the position in the coordinates of its viewport, so the viewport maps
    // it; the view would be off by the height of its header.
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& position) { ShowGridPopup(view->viewport()->mapToGlobal(position)); });
    connect(grid, &kis::ui::Grid::FocusedRowChanged, this, &TadmReportExplorer::GridFocusChanged);
    connect(grid, &kis::ui::Grid::SelectionChanged, this, [this] {
        m_selectedCount = m_ui->Grid->SelectedCount();
        UpdateStatus();
    });
    // The clicked row may still be waiting for the focus timer. Settling it first makes sure
    // RunReport works with the report that was clicked.
    connect(grid, &kis::ui::Grid::RowDoubleClicked, this, [this] {
        GridFocusSettled();
        if (EditingMode())
            RunReport(rkDesign);
        else
            RunReport(rkPreview);
    });

    m_ui->Splitter1->setSizes({DefaultTreeWidth, 680});
    m_ui->Splitter1->setStretchFactor(1, 1);
    m_ui->splViews->setSizes({360, 200});
    m_ui->splViews->setStretchFactor(0, 1);

    // UpdateStatus writes texts into the first four panels; the fifth stays empty and takes the
    // spare width.
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel(StatusBar());
        panel->setObjectName(QStringLiteral("lblStatus%1").arg(i));
        StatusBar()->addWidget(panel, i == 4 ? 1 : 0);
        m_status.push_back(panel);
    }
}

TadmReportExplorer::~TadmReportExplorer()
{
    // The grids go before this window: a focus leaving them must not update its actions.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // A window closed before FormThread got that far has no timers. Those that exist are stopped
    // so that no tick comes while the window is being taken down.
    if (m_gridFocusTimer)
        m_gridFocusTimer->stop();
    if (m_folderTimer)
        m_folderTimer->stop();
    // The report's frame goes while its panel still exists, and an error it throws is shown by
    // FreeFrame.
    FreeFrame();
}

QTreeWidget* TadmReportExplorer::FoldersTree() const
{
    return m_ui->tvFolders;
}

kis::ui::Grid* TadmReportExplorer::ReportsGrid() const
{
    return m_ui->Grid;
}

QLabel* TadmReportExplorer::StatusPanel(int index) const
{
    return index >= 0 && index < static_cast<int>(m_status.size()) ? m_status[index] : nullptr;
}

// Asked for at each use instead of being kept, and null without AppCentre.
TacReports* TadmReportExplorer::Reports() const
{
    return AppCentre ? AppCentre->Reports() : nullptr;
}

// Makes each action once and connects it; UpdateActions later decides which of them are enabled.
void TadmReportExplorer::CreateActions()
{
    // Without a function to run the action is returned unconnected, and the lines below join it to
    // RunReport, Navigate or a slot of the tree.
    const auto make = [this](const char* name, const QString& caption, const QString& hint,
                             const QString& category, int image, const QKeySequence& shortcut,
                             const std::function<void()>& run) {
        QAction* action = AdmNewAction(this, name, caption, hint, category, image, shortcut);
        if (run)
            connect(action, &QAction::triggered, this, run);
        return action;
    };
    const QString reports = QStringLiteral("Sestavy");
    const QString folders = QStringLiteral("Složky");
    const QString editing = QStringLiteral("Editace");
    m_actNewReport =
        make("actNewReport", QStringLiteral("Nová sestava..."), QStringLiteral("Nová tisková sestava"),
             reports, 113, QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NewReport(); });
    m_actEditReport = make("actEditReport", QStringLiteral("Upravit sestavu..."),
                           QStringLiteral("Upravit tiskovou sestavu"), reports, 115,
                           QKeySequence(Qt::CTRL | Qt::Key_U), nullptr);
    connect(m_actEditReport, &QAction::triggered, this, [this] { RunReport(rkDesign); });
    m_actDeleteReport =
        make("actDeleteReport", QStringLiteral("Smazat sestavu"), QStringLiteral("Smazat tiskovou sestavu"),
             reports, 114, QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { DeleteReports(); });
    m_actReportProperties = make("actReportProperties", QStringLiteral("Vlastnosti sestavy..."),
                                 QStringLiteral("Vlastnosti sestavy"), reports, 116,
                                 QKeySequence(Qt::CTRL | Qt::Key_L), [this] { ReportProperties(); });
    m_actPrintPreview =
        make("actPrintPreview", QStringLiteral("Náhled..."), QStringLiteral("Náhled tiskové sestavy"),
             reports, 119, QKeySequence(Qt::CTRL | Qt::Key_W), nullptr);
    connect(m_actPrintPreview, &QAction::triggered, this, [this] { RunReport(rkPreview); });
    m_actPrint = make("actPrint", QStringLiteral("Tisk..."), QStringLiteral("Vytisknout tiskovou sestavu"),
                      reports, 5, QKeySequence(Qt::CTRL | Qt::Key_T), nullptr);
    connect(m_actPrint, &QAction::triggered, this, [this] { RunReport(rkPrint); });
    m_actCopyReportPath =
        make("actCopyReportPath", QStringLiteral("&Kopírovat cestu sestavy"),
             QStringLiteral("Kopírovat cestu sestavy"), reports, -1, {}, [this] { CopyReportPath(); });
    m_actNewFolder = make("actNewFolder", QStringLiteral("Nová složka..."), QStringLiteral("Nová složka"),
                          folders, 29, QKeySequence(Qt::Key_Insert), [this] { NewFolder(); });
    m_actEditFolder = make("actEditFolder", QStringLiteral("Upravit..."), QStringLiteral("Upravit složku"),
                           folders, 112, QKeySequence(Qt::CTRL | Qt::Key_U), [this] { EditFolder(); });
    m_actDeleteFolder =
        make("actDeleteFolder", QStringLiteral("Smazat složku"), QStringLiteral("Smazat složku"), folders, 32,
             QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { DeleteFolder(); });
    // The keypad modifier ties this shortcut to the plus of the number block; the minus below
    // works alike.
    m_actExpandAllFolders =
        make("actExpandAllFolders", QStringLiteral("Rozbalit vše"), QStringLiteral("Rozbalit všechny složky"),
             folders, -1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::KeypadModifier | Qt::Key_Plus), nullptr);
    connect(m_actExpandAllFolders, &QAction::triggered, m_ui->tvFolders, &QTreeWidget::expandAll);
    m_actCollapseAllFolders =
        make("actCollapseAllFolders", QStringLiteral("Sbalit vše"), QStringLiteral("Sbalit všechny složky"),
             folders, -1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::KeypadModifier | Qt::Key_Minus), nullptr);
    connect(m_actCollapseAllFolders, &QAction::triggered, m_ui->tvFolders, &QTreeWidget::collapseAll);
    m_actFirstRecord = make("actFirstRecord", QStringLiteral("&První záznam"), QStringLiteral("První záznam"),
                            editing, 14, QKeySequence(Qt::CTRL | Qt::Key_Home), nullptr);
    m_actPreviousRecord =
        make("actPreviousRecord", QStringLiteral("&Předchozí záznam"), QStringLiteral("Předchozí záznam"),
             editing, 15, QKeySequence(Qt::ALT | Qt::Key_Left), nullptr);
    m_actNextRecord = make("actNextRecord", QStringLiteral("&Další záznam"), QStringLiteral("Další záznam"),
                           editing, 16, QKeySequence(Qt::ALT | Qt::Key_Right), nullptr);
    m_actLastRecord =
        make("actLastRecord", QStringLiteral("&Poslední záznam"), QStringLiteral("Poslední záznam"), editing,
             17, QKeySequence(Qt::CTRL | Qt::Key_End), nullptr);
    // The sign gives the direction, 1 means the neighbour and 2 the end of the list.
    connect(m_actFirstRecord, &QAction::triggered, this, [this] { Navigate(-2); });
    connect(m_actPreviousRecord, &QAction::triggered, this, [this] { Navigate(-1); });
    connect(m_actNextRecord, &QAction::triggered, this, [this] { Navigate(1); });
    connect(m_actLastRecord, &QAction::triggered, this, [this] { Navigate(2); });
    // Keys follow the focus: Ctrl+U and Ctrl+Del name the folder in the tree, the report in the grid.
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); });
}

// The mode is settled before the base class runs, since the menus and toolbars ask for it; the
// tree is filled after it.
void TadmReportExplorer::FormThread()
{
    if (!AppCentre || !Reports()) {
        SetCloseForm(true);
        return;
    }
    const kis::Variant mode = ParamValue(InternalParameters(), QLatin1String(csEditMode));
    // A mode given as a parameter goes before the application's developer setting. A value that is
    // not a number or lies outside remUser to remDeveloper gives the user mode, the one with the
    // fewest functions.
    if (mode.IsEmptyOrNull())
        m_mode = AppCentre->DeveloperMode() ? remDeveloper : remUser;
    else
        m_mode = mode.IsNumeric() && mode.AsInt() >= remUser && mode.AsInt() <= remDeveloper
                     ? static_cast<TreMode>(mode.AsInt())
                     : remUser;
    // Managing the reports takes the right to change through the window's security tag; the database
    // decides each write besides.
    if (m_mode != remUser && !AppCentre->TestModul()) {
        const TacFormInfo* info = AppCentre->FindFormInfo(QLatin1String(metaObject()->className()));
        // No information about the form counts as no right, so the window then opens in the user
        // mode.
        if (!info || !info->IsRightEnabled(1))
            m_mode = remUser;
    }
    kis::ui::Grid* grid = m_ui->Grid;
    // This is a copy of the column's settings, so the changes take effect only through
    // UpdateColumn; the caption column below is handled the same way.
    kis::ui::GridColumn name = grid->Column(clName);
    name.Visible = EditingMode();
    name.Customizable = EditingMode();
    grid->UpdateColumn(clName, name);
    kis::ui::GridColumn caption = grid->Column(clCaption);
    caption.Caption = EditingMode() ? QStringLiteral("Titulek")
                                    : GetMessage(QStringLiteral("messages.captions.column_name"));
    grid->UpdateColumn(clCaption, caption);
    // The full name of a folder to which the window is limited; empty means the whole tree.
    // FillTree does the limiting.
    m_root = ParamValue(Parameters(), QStringLiteral("ROOT")).AsString();
    for (QAction* action : {m_actNewFolder, m_actEditFolder, m_actDeleteFolder, m_actExpandAllFolders,
                            m_actCollapseAllFolders, m_actReportProperties})
        action->setVisible(EditingMode());
    // The tree gives and takes, the grid only gives. Which folder accepts what is decided in
    // CanDropOn.
    if (EditingMode()) {
        m_ui->tvFolders->setDragEnabled(true);
        m_ui->tvFolders->setAcceptDrops(true);
        m_ui->tvFolders->setDragDropMode(QAbstractItemView::DragDrop);
        grid->View()->setDragEnabled(true);
        grid->View()->setDragDropMode(QAbstractItemView::DragOnly);
    }

    TrpsMenuForm::FormThread();
    // When the window is to close the timers are not made, which is why the destructor tests them.
    if (CloseForm())
        return;
    m_selectedCount = 0;
    FillTree();
    m_gridFocusTimer = new QTimer(this);
    m_gridFocusTimer->setInterval(GridFocusDelay);
    connect(m_gridFocusTimer, &QTimer::timeout, this, &TadmReportExplorer::GridFocusSettled);
    m_folderTimer = new QTimer(this);
    m_folderTimer->setInterval(FolderChangeDelay);
    // The timer repeats by itself, so the handler stops it first and one change of folder gives
    // one fill.
    connect(m_folderTimer, &QTimer::timeout, this, [this] {
        m_folderTimer->stop();
        FillGrid();
    });
    // Neither timer waits for the user here: the first run fills the grid for the folder that is
    // current at the start and takes up the focused row.
    m_gridFocusTimer->start();
    m_folderTimer->start();
    UpdateStatus();
}

void TadmReportExplorer::showEvent(QShowEvent* event)
{
    TrpsMenuForm::showEvent(event);
    // The MDI frame's own menu closes on Ctrl+W on this platform; here Ctrl+W previews.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && frame->systemMenu())
        for (QAction* action : frame->systemMenu()->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            // Only actions that really had the shortcut are set anew, and their other keys stay.
            // With two enabled owners of one key Qt would report it as ambiguous and trigger
            // neither.
            if (keys.removeAll(m_actPrintPreview->shortcut()) > 0)
                action->setShortcuts(keys);
        }
    // Waits for the event loop, as a focus set inside the show event can be lost when the window
    // is activated.
    QTimer::singleShot(0, this, [this] {
        if (m_reportsCount == 0)
            m_ui->tvFolders->setFocus();
        else
            m_ui->Grid->View()->setFocus();
    });
}

// The editing modes get a folders menu and a fuller reports menu, the user mode a short reports
// menu. Exit goes to the folders menu or, without one, to the end of the reports menu, so it
// appears once.
void TadmReportExplorer::BuildMenu()
{
    TrpsMenuForm::BuildMenu();
    const QString folders = GetCaption(QStringLiteral("folders"));
    const QString reports = GetCaption(QStringLiteral("reports"));
    // Counts only menus really made: the reports menu stands at position 1 after the folders menu
    // and at 0 without it.
    int position = 0;
    if (EditingMode()) {
        CreateMainMenuSubItem(folders, GetCategory(QStringLiteral("folders")), QStringLiteral("siSlozky"),
                              position++, false);
        CreateMenuItem(m_actNewFolder, QStringLiteral("siSlozky"), -1, true);
        CreateMenuItem(m_actEditFolder, QStringLiteral("siSlozky"), -1, false);
        CreateMenuItem(m_actDeleteFolder, QStringLiteral("siSlozky"), -1, false);
        CreateMenuItem(actExit(), QStringLiteral("siSlozky"), -1, true);
    }
    CreateMainMenuSubItem(reports, GetCategory(QStringLiteral("reports")), QStringLiteral("siReports"),
                          position, false);
    if (EditingMode()) {
        for (QAction* action : {m_actNewReport, m_actEditReport, m_actDeleteReport, m_actReportProperties})
            CreateMenuItem(action, QStringLiteral("siReports"), -1, false);
        CreateMenuItem(m_actCopyReportPath, QStringLiteral("siReports"), -1, true);
    }
    CreateMenuItem(m_actPrintPreview, QStringLiteral("siReports"), -1, true);
    CreateMenuItem(m_actPrint, QStringLiteral("siReports"), -1, false);
    if (!EditingMode())
        CreateMenuItem(actExit(), QStringLiteral("siReports"), -1, true);

    // In the user mode the folders popup stays empty, and ShowFolderPopup does not open it there.
    // The grid's popup keeps printing and the preview in each mode.
    if (EditingMode()) {
        for (QAction* action : {m_actNewFolder, m_actEditFolder, m_actDeleteFolder})
            CreatePopupMenuItem(action, m_folderPopup, -1, false);
        CreatePopupMenuItem(m_actExpandAllFolders, m_folderPopup, -1, true);
        CreatePopupMenuItem(m_actCollapseAllFolders, m_folderPopup, -1, false);
        for (QAction* action : {m_actNewReport, m_actEditReport, m_actDeleteReport, m_actReportProperties})
            CreatePopupMenuItem(action, m_gridPopup, -1, false);
    }
    CreatePopupMenuItem(m_actPrint, m_gridPopup, -1, true);
    CreatePopupMenuItem(m_actPrintPreview, m_gridPopup, -1, false);
}

// Splits the buttons by mode as BuildMenu does. The bars stand at positions 0, 1 and 2 when
// editing; without the folders bar, reports and navigation take 0 and 1.
void TadmReportExplorer::BuildToolbars()
{
    TrpsMenuForm::BuildToolbars();
    const QString folders = GetCategory(QStringLiteral("folders"));
    const QString reports = GetCategory(QStringLiteral("reports"));
    const QString navigation = GetCategory(QStringLiteral("navigation"));
    int position = 0;
    if (EditingMode()) {
        CreateToolBar(folders, dsTop, 0, position++, false, true);
        for (QAction* action : {m_actNewFolder, m_actEditFolder, m_actDeleteFolder})
            CreateToolBarButton(action, folders, -1, false);
        CreateToolBarButton(actExit(), folders, -1, true);
    }
    CreateToolBar(reports, dsTop, 0, position++, false, true);
    if (EditingMode())
        for (QAction* action : {m_actNewReport, m_actEditReport, m_actDeleteReport, m_actReportProperties})
            CreateToolBarButton(action, reports, -1, false);
    CreateToolBarButton(m_actPrintPreview, reports, -1, true);
    CreateToolBarButton(m_actPrint, reports, -1, false);
    if (!EditingMode())
        CreateToolBarButton(actExit(), reports, -1, true);
    CreateToolBar(navigation, dsTop, 0, position, false, true);
    for (QAction* action : {m_actFirstRecord, m_actPreviousRecord, m_actNextRecord, m_actLastRecord})
        CreateToolBarButton(action, navigation, -1, false);
}

void TadmReportExplorer::LoadFormSettings()
{
    TrpsMenuForm::LoadFormSettings();
    TacUserSettings* settings = UserSettings();
    if (!settings || !settings->Active())
        return;
    // A missing, empty or unreadable setting gives 0, which the callers below treat as not stored.
    const auto number = [settings](const QString& key) {
        const kis::Variant value = settings->GetValue(key);
        bool ok = false;
        const int read = value.IsEmptyOrNull() ? 0 : value.AsString().toInt(&ok);
        return ok ? read : 0;
    };
    if (const int width = number(TreeWidthKey); width > 0) {
        const QList<int> sizes = m_ui->Splitter1->sizes();
        // Keeps the sum of both parts: sizes 220 and 680 with a stored width of 300 become 300 and
        // 600. The second part is kept at 1 or more if the stored width exceeds the window. The
        // heights below follow the same rule.
        m_ui->Splitter1->setSizes({width, std::max(1, sizes.value(0) + sizes.value(1) - width)});
    }
    if (const int height = number(GridHeightKey); height > 0) {
        const QList<int> sizes = m_ui->splViews->sizes();
        m_ui->splViews->setSizes({height, std::max(1, sizes.value(0) + sizes.value(1) - height)});
    }
    if (const std::optional<QByteArray> view = settings->ReadDescription(GridSettingsKey))
        m_ui->Grid->RestoreView(*view);
    // The name column belongs to the editing modes whatever the stored view says.
    m_ui->Grid->SetColumnVisible(clName, EditingMode());
}

void TadmReportExplorer::SaveFormSettings()
{
    if (TacUserSettings* settings = UserSettings(); settings && settings->Active()) {
        // The folder panel's width and the grid's height are the first sizes of the two splitters,
        // the ones LoadFormSettings gives back to them.
        settings->SetValue(TreeWidthKey, QString::number(m_ui->pnlFolders->width()));
        settings->SetValue(GridHeightKey, QString::number(m_ui->Grid->height()));
        settings->WriteDescription(GridSettingsKey, m_ui->Grid->SaveView());
    }
    TrpsMenuForm::SaveFormSettings();
}

// --- the folder tree ---

void TadmReportExplorer::FillTree()
{
    TacReports* reports = Reports();
    QTreeWidget* tree = m_ui->tvFolders;
    // Clearing the tree and adding nodes can move the current item, and each such move would
    // change the current folder.
    const bool follows = std::exchange(m_treeFollowsSelection, false);
    tree->setUpdatesEnabled(false);
    tree->clear();
    TacReportFolders* folders = reports && reports->Active() ? reports->Folders() : nullptr;
    if (folders && m_root.isEmpty()) {
        for (int i = 0; i < folders->RootFoldersCount(); ++i)
            AddFolderNode(nullptr, folders->RootFolders(i));
    } else if (folders) {
        // The first folder of that full name, depth first from the roots, alone.
        std::vector<TacReportFolder*> pending;
        // Pushed from last to first, so that the stack hands out the first root first; the
        // subfolders below are pushed the same way.
        for (int i = folders->RootFoldersCount() - 1; i >= 0; --i)
            pending.push_back(folders->RootFolders(i));
        TacReportFolder* found = nullptr;
        while (!pending.empty() && !found) {
            TacReportFolder* folder = pending.back();
            pending.pop_back();
            if (folder->FullName().compare(m_root, Qt::CaseInsensitive) == 0) {
                found = folder;
                break;
            }
            for (int i = folder->SubFoldersCount() - 1; i >= 0; --i)
                pending.push_back(folder->SubFolders(i));
        }
        // Only this folder gets a node, and its panel is hidden, as there is nothing to choose.
        // When no folder has the name, the tree stays empty.
        if (found) {
            auto* node = new QTreeWidgetItem(tree, {found->Caption});
            node->setData(0, FolderIDRole, found->ID);
            m_currentFolder = found;
            m_ui->pnlFolders->setEnabled(false);
            m_ui->pnlFolders->hide();
        }
    }
    tree->sortItems(0, Qt::AscendingOrder);
    tree->setUpdatesEnabled(true);
    // Limited to one root, the tree stops driving the current folder for good, so the folder set
    // above stays current.
    m_treeFollowsSelection = follows && m_root.isEmpty();
}

// Adds the folder and then, by recursion, all folders below it; no parent means a top node.
// FillTree calls it only once the list of reports is known to exist.
void TadmReportExplorer::AddFolderNode(QTreeWidgetItem* parent, TacReportFolder* folder)
{
    auto* node = parent ? new QTreeWidgetItem(parent, {folder->Caption})
                        : new QTreeWidgetItem(m_ui->tvFolders, {folder->Caption});
    node->setData(0, FolderIDRole, folder->ID);
    QIcon icon;
    if (folder->IDIcon >= 0 && Reports()->Icons() && Reports()->Icons()->GetIcon(folder->IDIcon, icon))
        node->setIcon(0, icon);
    for (int i = 0; i < folder->SubFoldersCount(); ++i)
        AddFolderNode(node, folder->SubFolders(i));
}

// Searches the whole tree, collapsed branches too. Null means that no node has the ID, for example
// because the window is limited to another folder.
QTreeWidgetItem* TadmReportExplorer::FindNode(int folderID) const
{
    for (QTreeWidgetItemIterator it(m_ui->tvFolders); *it; ++it)
        if ((*it)->data(0, FolderIDRole).toInt() == folderID)
            return *it;
    return nullptr;
}

// Goes through the ID to the current list, so a node left from before a reload does not lead to an
// object that is gone.
TacReportFolder* TadmReportExplorer::FolderOfNode(const QTreeWidgetItem* item) const
{
    TacReports* reports = Reports();
    if (!item || !reports || !reports->Folders())
        return nullptr;
    return reports->Folders()->ItemsByID(item->data(0, FolderIDRole).toInt());
}

// The common way to change the folder, used by the tree, by drops and after the dialogs. A folder
// without a node still becomes current, but the selection is cleared.
void TadmReportExplorer::SetCurrentFolder(TacReportFolder* folder)
{
    m_currentFolder = folder;
    if (QTreeWidgetItem* node = folder ? FindNode(folder->ID) : nullptr) {
        QTreeWidgetItem* top = node;
        while (top->parent())
            top = top->parent();
        top->setExpanded(true);
        // Opens the whole branch. The iterator would run on into the next one: for A holding B
        // holding C, followed by D, it opens A, B and C and ends at D, which has no parent.
        for (QTreeWidgetItemIterator it(top); *it && (*it == top || (*it)->parent()); ++it) {
            bool below = false;
            for (QTreeWidgetItem* up = *it; up && !below; up = up->parent())
                below = up == top;
            if (!below)
                break;
            (*it)->setExpanded(true);
        }
        // Setting the current item emits the signal that leads back here; the former value returns
        // afterwards, since the flag may already have been off.
        const bool follows = std::exchange(m_treeFollowsSelection, false);
        m_ui->tvFolders->setCurrentItem(node);
        m_treeFollowsSelection = follows;
    } else {
        m_ui->tvFolders->clearSelection();
    }
    UpdateStatus();
    // The timer does not exist while FormThread is still filling the tree. On a running timer this
    // starts the wait again.
    if (m_folderTimer)
        m_folderTimer->start();
}

// --- the reports grid ---

void TadmReportExplorer::FillGrid()
{
    TacReports* reports = Reports();
    if (!reports)
        return;
    const TacHourGlassCursor cursor;
    // The folders' menu a right click opened on the folder keeps the keys on the tree, for whose
    // focus its actions are offered.
    if (!m_folderPopup->isVisible())
        m_ui->Grid->View()->setFocus();
    m_ui->Grid->ClearSelection();
    if (m_currentFolder && reports->Active()) {
        // The grid's signals are held back while rows go and come, so the focus and selection
        // handlers do not see a half-filled grid. The block ends before the first row is focused
        // below.
        const QSignalBlocker blocker(m_ui->Grid);
        m_gridModel->removeRows(0, m_gridModel->rowCount());
        m_reportsCount = reports->FolderReportsCount(m_currentFolder->ID);
        for (int i = 0; i < m_reportsCount; ++i) {
            const TacReport* report = reports->FolderReports(m_currentFolder->ID, i);
            auto* system = new QStandardItem;
            system->setData(report->SystemReport ? 1 : 0, Qt::EditRole);
            // The cells come in the order of GridColumns. No pointer is stored in them;
            // ReportOfRow finds the report by the name cell.
            m_gridModel->appendRow(
                {IconItem(reports->Icons(), report->IDIcon), TextItem(report->ReportName),
                 TextItem(report->Caption), system, TextItem(ModifiedText(*report)),
                 TextItem(SizeText(*report)),
                 TextItem(report->IDGroup >= 0 ? QString::number(report->IDGroup) : QString()),
                 TextItem(report->CopyFrom)});
        }
        // With no row to focus nothing further down would let the former report and its frame go.
        if (m_reportsCount == 0)
            SetCurrentReport(nullptr);
    }
    if (m_ui->Grid->RecordCount() > 0) {
        // The first row shown: the focus lands there and its report becomes current.
        const QModelIndex first = m_ui->Grid->View()->model()->index(0, clCaption);
        // The view is sorted, so its row 0 can be, say, row 3 of the source model; selecting and
        // ReportOfRow need the source row.
        const int row = m_ui->Grid->SourceRowOf(first);
        m_ui->Grid->SetFocusedSourceRow(row);
        // Typing searches the captions.
        m_ui->Grid->View()->setCurrentIndex(first);
        m_ui->Grid->SelectSourceRows({row});
        // Done at once, without the wait of the focus timer, so the status line below already
        // names the report.
        SetCurrentReport(ReportOfRow(row));
    }
    m_selectedCount = m_ui->Grid->SelectedCount();
    UpdateStatus();
}

// Name and current folder together identify a report, so the rows must be those of
// m_currentFolder. Null comes for a row out of range and for a report that no longer has that name
// in that folder.
TacReport* TadmReportExplorer::ReportOfRow(int sourceRow) const
{
    TacReports* reports = Reports();
    if (!reports || !m_currentFolder || sourceRow < 0 || sourceRow >= m_gridModel->rowCount())
        return nullptr;
    const int index = reports->IndexOf(m_gridModel->item(sourceRow, clName)->text(), m_currentFolder->ID);
    return index >= 0 ? reports->Items(index) : nullptr;
}

// First half of the delayed focus: each move restarts the wait, and GridFocusSettled does the
// rest. When the grid loses the focus or has no focused row, the report is let go at once.
void TadmReportExplorer::GridFocusChanged()
{
    m_gridFocusTimer->stop();
    const QWidget* focus = QApplication::focusWidget();
    // Widgets inside the grid count as well, so moving the focus to one of them does not let the
    // report go.
    const bool focused = focus && (focus == m_ui->Grid->View() || m_ui->Grid->isAncestorOf(focus));
    if (!focused || m_ui->Grid->FocusedSourceRow() < 0) {
        SetCurrentReport(nullptr);
        return;
    }
    m_gridFocusTimer->start();
}

// Second half, run by the timer or directly by a double click. Without a focused row the current
// report stays as it is.
void TadmReportExplorer::GridFocusSettled()
{
    m_gridFocusTimer->stop();
    if (const int row = m_ui->Grid->FocusedSourceRow(); row >= 0)
        SetCurrentReport(ReportOfRow(row));
}

// Changes the report and with it the frame below the grid. The same pointer returns early, so
// callers that changed the report itself pass null first to have its frame built again.
void TadmReportExplorer::SetCurrentReport(TacReport* report)
{
    if (report == m_currentReport)
        return;
    const TacHourGlassCursor cursor;
    m_currentReport = report;
    m_selectedCount = report ? 1 : 0;
    // The old frame goes before a new one is put into the same panel, so there are not two at a
    // time.
    FreeFrame();
    // No frame name, no registered factory or a factory that builds nothing all leave the panel
    // empty; the report can still be run without a frame.
    if (report && !report->FrameName.isEmpty())
        if (const TacReportFrameFactory factory = ReportFrameFactory()) {
            TVarList internal;
            internal.PutValue(QStringLiteral("ReportName"), report->ReportName);
            m_frame = factory(report->FrameName, m_ui->pnlFrame, internal);
            if (m_frame) {
                m_ui->pnlFrame->layout()->addWidget(m_frame);
                m_frame->show();
            }
        }
    UpdateStatus();
}

// An error thrown by the frame is shown and goes no further, since this also runs from the
// window's destructor.
void TadmReportExplorer::FreeFrame()
{
    if (!m_frame)
        return;
    try {
        delete m_frame.data();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QStringLiteral("Nastala chyba při uvolnění frame-u!"), this);
    }
}

// The panels are made at the end of the constructor, so a call from an earlier signal finds none
// and returns.
void TadmReportExplorer::UpdateStatus()
{
    if (m_status.empty())
        return;
    QString folder;
    if (m_currentFolder)
        folder = EditingMode()
                     ? QStringLiteral("%1 [%2]").arg(m_currentFolder->Caption, m_currentFolder->FolderName())
                     : m_currentFolder->Caption;
    const QStringList texts{
        QStringLiteral(" Složka: %1").arg(folder),
        QStringLiteral(" Počet sestav: %1").arg(m_reportsCount),
        QStringLiteral(" Sestava: %1").arg(m_currentReport ? m_currentReport->Caption : QString()),
        GetMessage(QStringLiteral("messages.captions.selected_count")).arg(m_selectedCount),
    };
    for (int i = 0; i < texts.size(); ++i) {
        m_status[i]->setText(texts[i]);
        // As wide as its text plus a gap. The first panel has at least 185 pixels, so short folder
        // names do not shift the ones after it.
        m_status[i]->setFixedWidth(std::max(
            i == 0 ? 185 : 0, m_status[i]->fontMetrics().horizontalAdvance(texts[i]) + iDifAfterText));
    }
    UpdateActions();
}

// Works out every action's state from the mode, the current folder and report, and the keyboard
// focus. It runs at each change of focus in the application, so it only reads the controls and
// does not move anything.
void TadmReportExplorer::UpdateActions()
{
    // A change of focus can come before the actions exist; this one is made first.
    if (!m_actNewReport)
        return;
    const QWidget* focus = QApplication::focusWidget();
    const bool treeFocused = focus && focus == m_ui->tvFolders;
    const bool gridFocused = focus && (focus == m_ui->Grid->View() || m_ui->Grid->isAncestorOf(focus));
    // Remembers which of the two lists had the focus last. When it moves on, for example into the
    // report's frame, Navigate still knows where to go.
    if (treeFocused)
        m_navigateReports = false;
    else if (gridFocused)
        m_navigateReports = true;
    const bool editing = EditingMode();
    const bool report = m_currentReport != nullptr;
    const bool mayChange = report && m_currentReport->CanEdit();
    m_actNewReport->setEnabled(editing && m_currentFolder && gridFocused);
    m_actEditReport->setEnabled(editing && mayChange && gridFocused);
    m_actDeleteReport->setEnabled(editing && mayChange && gridFocused);
    // Designing and deleting need a report that can be edited; its properties and its path can be
    // had for the others too.
    m_actReportProperties->setEnabled(editing && report && gridFocused);
    m_actCopyReportPath->setEnabled(editing && report && gridFocused);
    // These need no focus in the grid, so a report can be run while its own frame has the focus.
    m_actPrintPreview->setEnabled(report);
    m_actPrint->setEnabled(report);
    m_actEditFolder->setEnabled(editing && m_currentFolder && treeFocused);
    m_actDeleteFolder->setEnabled(editing && m_currentFolder && treeFocused);
    bool collapsed = false;
    bool expanded = false;
    // One pass finds out whether a branch is left to open or to close. Folders without subfolders
    // are passed over, as they have nothing to open.
    for (QTreeWidgetItemIterator it(m_ui->tvFolders); *it; ++it)
        if ((*it)->childCount() > 0) {
            collapsed = collapsed || !(*it)->isExpanded();
            expanded = expanded || (*it)->isExpanded();
        }
    m_actExpandAllFolders->setEnabled(editing && treeFocused && collapsed);
    m_actCollapseAllFolders->setEnabled(editing && treeFocused && expanded);
    const QTreeWidget* tree = m_ui->tvFolders;
    const QTreeWidgetItem* node = tree->currentItem();
    const int row = m_ui->Grid->FocusedSourceRow();
    const QModelIndex shown = row >= 0 ? m_ui->Grid->View()->currentIndex() : QModelIndex();
    // A row of the sorted view, the order the user sees, and not of the source model.
    const int position = shown.isValid() ? shown.row() : -1;
    const int rows = m_ui->Grid->RecordCount();
    const bool treeHasNodes = tree->topLevelItemCount() > 0;
    // Without a current node both ends count as reached, which turns all four moves off for the
    // tree.
    const bool treeAtTop = !node || tree->itemAbove(node) == nullptr;
    const bool treeAtEnd = !node || tree->itemBelow(node) == nullptr;
    // First and previous share one condition, next and last the other. With the focus in a grid of
    // 5 rows, position 0 leaves only the forward moves, position 4 only the backward ones.
    const bool backwards = (treeFocused && treeHasNodes && !treeAtTop) || (gridFocused && position > 0);
    const bool forwards = (treeFocused && treeHasNodes && !treeAtEnd) ||
                          (m_navigateReports && position >= 0 && position < rows - 1);
    m_actFirstRecord->setEnabled(backwards);
    m_actPreviousRecord->setEnabled(backwards);
    m_actNextRecord->setEnabled(forwards);
    m_actLastRecord->setEnabled(forwards);
}

// Moves in the list that had the focus last, since a click on a menu or a toolbar may have taken
// it away. Steps are -2 for first, -1 for previous, 1 for next and 2 for last.
void TadmReportExplorer::Navigate(int step)
{
    if (!m_navigateReports) {
        QTreeWidget* tree = m_ui->tvFolders;
        QTreeWidgetItem* node = tree->currentItem();
        QTreeWidgetItem* target = nullptr;
        if (step == -2)
            target = tree->topLevelItem(0);
        else if (step == -1 && node)
            target = tree->itemAbove(node);
        else if (step == 1 && node)
            target = tree->itemBelow(node);
        else if (step == 2) {
            // Walks down from the last top node until nothing follows. Only nodes in open branches
            // are met, so the target is the last one the user can see.
            for (QTreeWidgetItem* below = tree->topLevelItem(tree->topLevelItemCount() - 1); below;
                 below = tree->itemBelow(below))
                target = below;
        }
        // The tree's signal takes the move on to SetCurrentFolder, so nothing else is needed here.
        if (target)
            tree->setCurrentItem(target);
        return;
    }
    QAbstractItemView* view = m_ui->Grid->View();
    const int rows = m_ui->Grid->RecordCount();
    if (rows == 0)
        return;
    const int current = view->currentIndex().isValid() ? view->currentIndex().row() : 0;
    // Stays inside the list: with 10 rows a step of 1 from row 9 remains at 9. The return above
    // rules out an empty list, for which the bounds would be reversed.
    const int target = step == -2 ? 0 : step == 2 ? rows - 1 : std::clamp(current + step, 0, rows - 1);
    view->setCurrentIndex(view->model()->index(target, clCaption));
}

// --- popups, keys and dragging ---

void TadmReportExplorer::ShowFolderPopup(const QPoint& position)
{
    if (!EditingMode())
        return;
    // The node under the pointer becomes current first, so the menu works on the folder clicked. A
    // click beside the nodes keeps the current one.
    if (QTreeWidgetItem* node = m_ui->tvFolders->itemAt(position))
        m_ui->tvFolders->setCurrentItem(node);
    // The click may just have brought the focus to the tree, on which the folder actions depend.
    UpdateActions();
    m_folderPopup->popup(m_ui->tvFolders->viewport()->mapToGlobal(position));
}

void TadmReportExplorer::ShowGridPopup(const QPoint& globalPosition)
{
    UpdateActions();
    m_gridPopup->popup(globalPosition);
}

// A drag names the view as its source while many events arrive at the viewport, so both stand for
// the same list.
TReportDragSource TadmReportExplorer::SourceOf(const QObject* widget) const
{
    if (widget == m_ui->tvFolders || widget == m_ui->tvFolders->viewport())
        return rdsFolders;
    if (widget == m_ui->Grid->View() || widget == m_ui->Grid->View()->viewport())
        return rdsReports;
    return rdsNone;
}

// Handles three things itself: dragging over the tree, focus changes of the two lists and Enter on
// a folder. The rest goes on to the base class.
bool TadmReportExplorer::eventFilter(QObject* watched, QEvent* event)
{
    // The form framework watches the whole application, also while the controls are being made.
    if (!m_ui->tvFolders || !m_ui->Grid || !m_ui->Grid->View())
        return TrpsMenuForm::eventFilter(watched, event);
    if (watched == m_ui->tvFolders->viewport() && EditingMode()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            QTreeWidgetItem* target = m_ui->tvFolders->itemAt(drag->position().toPoint());
            if (CanDropOn(SourceOf(drag->source()), target))
                drag->acceptProposedAction();
            else
                drag->ignore();
            // The event ends here in either case; otherwise the tree would apply its own rules for
            // dropping.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            QTreeWidgetItem* target = m_ui->tvFolders->itemAt(drop->position().toPoint());
            const TReportDragSource source = SourceOf(drop->source());
            if (CanDropOn(source, target)) {
                // Tells the source that nothing was moved. After a move action the view would
                // remove the dragged items by itself, although the database may still refuse.
                drop->setDropAction(Qt::IgnoreAction);
                drop->accept();
                // The move waits until the drag is over, since DropOn rebuilds the tree. The ID is
                // passed on instead of the node, as the tree may have been filled again by then.
                QTimer::singleShot(0, this, [this, source, id = target->data(0, FolderIDRole).toInt()] {
                    DropOn(source, FindNode(id));
                });
            } else {
                drop->ignore();
            }
            return true;
        }
        default:
            break;
        }
    }
    // Put off until the focus has settled, because UpdateActions asks the application which widget
    // has it.
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        SourceOf(watched) != rdsNone)
        QTimer::singleShot(0, this, [this] { UpdateActions(); });
    if (watched == m_ui->tvFolders && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && EditingMode() &&
            m_currentFolder) {
            // The action's state may date from before the tree got the focus. The key ends here
            // even if the action is off, so the tree does not also report the item as activated
            // and open the dialog twice.
            UpdateActions();
            if (m_actEditFolder->isEnabled())
                EditFolder();
            return true;
        }
    }
    return TrpsMenuForm::eventFilter(watched, event);
}

// Reports may go to each folder except the selected one, where they already are. With A holding B
// holding C, and D beside A, folder B may go to D but not to A, its present parent, nor to itself
// or C; A and D cannot be moved.
bool TadmReportExplorer::CanDropOn(TReportDragSource source, const QTreeWidgetItem* target) const
{
    const QTreeWidgetItem* selected = m_ui->tvFolders->currentItem();
    if (!EditingMode() || !target || source == rdsNone)
        return false;
    if (source == rdsReports)
        return m_currentReport != nullptr && target != selected;
    // A folder: the selected one goes below another, never a root one, never below itself.
    if (!selected || !selected->parent())
        return false;
    if (target == selected || target == selected->parent())
        return false;
    // Goes from the target up to its root. Meeting the dragged folder on the way means that it
    // would end up below itself.
    for (const QTreeWidgetItem* up = target; up; up = up->parent())
        if (up == selected)
            return false;
    return true;
}

// Asks CanDropOn again, because the call comes later than the drop and the selection or the mode
// of the tree may have changed. A target whose node is gone ends at the test for the folder.
void TadmReportExplorer::DropOn(TReportDragSource source, QTreeWidgetItem* target)
{
    TacReports* reports = Reports();
    TacReportFolder* folder = FolderOfNode(target);
    if (!reports || !folder || !CanDropOn(source, target))
        return;
    const int targetID = folder->ID;
    if (source == rdsFolders) {
        const TacReportFolder* dragged = FolderOfNode(m_ui->tvFolders->currentItem());
        if (!dragged)
            return;
        // Both IDs are taken before the move, so nothing afterwards relies on the pointer.
        const int draggedID = dragged->ID;
        const int fromID = dragged->IDParent;
        if (reports->Folders()->MoveFolderToFolder(draggedID, targetID)) {
            // The tree is built again and the folder is found by its ID, so the selection stays on
            // the moved folder in its new place.
            FillTree();
            SetCurrentFolder(reports->Folders()->ItemsByID(draggedID));
        } else if (TacReportFolder* refused = reports->Folders()->ItemsByID(draggedID)) {
            // The folder stays where it is stored, also for the full names of its reports.
            refused->SetIDParent(fromID);
        }
        return;
    }
    // The IDs are gathered before anything moves: ReportOfRow looks in the current folder, where a
    // moved report would no longer be found.
    std::vector<int> ids;
    for (int row : m_ui->Grid->SelectedSourceRows())
        if (const TacReport* report = ReportOfRow(row))
            ids.push_back(report->ID);
    bool moved = false;
    for (int id : ids) {
        TacReport* report = reports->ItemsByID(id);
        if (!report)
            continue;
        // Each report is moved by itself. A refused one gets its old folder back in memory and the
        // rest go on.
        const int from = report->IDFolder;
        report->IDFolder = targetID;
        if (report->Update())
            moved = true;
        else
            report->IDFolder = from;
    }
    // One success is enough for the window to follow to the target folder. The current report is
    // let go first, since it may no longer be in the folder it was shown in.
    if (moved) {
        SetCurrentReport(nullptr);
        FillTree();
        SetCurrentFolder(reports->Folders()->ItemsByID(targetID));
    }
}

// --- folders ---

void TadmReportExplorer::NewFolder()
{
    ShowFolderDialog(rpNew);
}

void TadmReportExplorer::EditFolder()
{
    if (m_currentFolder)
        ShowFolderDialog(rpEdit);
}

// Serves both new and edited folders. The values go to the dialog through the creator's
// parameters, and the result comes back in the same list. Editing needs a current folder, which
// EditFolder checks.
void TadmReportExplorer::ShowFolderDialog(int mode)
{
    TacReports* reports = Reports();
    if (!reports || !reports->Folders())
        return;
    TrpsClassCreator& creator = ClassCreator();
    if (!creator.SetClassName(QStringLiteral("TadmReportFolders"), false))
        return;
    TVarList& values = creator.InternalParameters();
    values.PutValue(QStringLiteral("MODE"), mode);
    if (mode == rpNew) {
        // -1 stands for no folder: without a current one the new folder is made at the top, and
        // FOLDER_ID below says that it has no ID yet.
        const QString name = reports->Folders()->NewDefaultName(m_currentFolder ? m_currentFolder->ID : -1);
        values.PutValue(QStringLiteral("FOLDER_NAME"), name);
        values.PutValue(QStringLiteral("FOLDER_CAPTION"), name);
        values.PutValue(QStringLiteral("FOLDER_ID"), -1);
        values.PutValue(QStringLiteral("FOLDER_ID_ICON"), m_currentFolder ? m_currentFolder->IDIcon : -1);
    } else {
        values.PutValue(QStringLiteral("FOLDER_NAME"), m_currentFolder->FolderName());
        values.PutValue(QStringLiteral("FOLDER_CAPTION"), m_currentFolder->Caption);
        values.PutValue(QStringLiteral("FOLDER_ID"), m_currentFolder->ID);
        values.PutValue(QStringLiteral("FOLDER_ID_ICON"), m_currentFolder->IDIcon);
    }
    if (creator.CreateClassAndShowModal() != mrOk)
        return;
    TVarList result;
    // The list belongs to the creator, so the result is copied and the list emptied; its values do
    // not reach the next dialog.
    result.Assign(&creator.InternalParameters());
    creator.InternalParameters().Clear();
    const TacHourGlassCursor cursor;
    // Kept because m_currentFolder can be dropped below, while the ID still finds the folder
    // afterwards.
    const int currentID = m_currentFolder ? m_currentFolder->ID : -1;
    int folderID = -1;
    try {
        const QString name = ParamValue(result, QStringLiteral("FOLDER_NAME")).AsString();
        const QString caption = ParamValue(result, QStringLiteral("FOLDER_CAPTION")).AsString();
        const int icon = ParamValue(result, QStringLiteral("FOLDER_ID_ICON")).AsInt();
        if (mode == rpEdit && m_currentFolder) {
            TacReportFolder& folder = *m_currentFolder;
            const QString oldName = folder.FolderName();
            const QString oldCaption = folder.Caption;
            const int oldIcon = folder.IDIcon;
            folder.SetFolderName(name);
            folder.Caption = caption;
            folder.SetIDIcon(icon);
            if (!folder.Update()) {
                // What the database refused stays as it was.
                folder.SetFolderName(oldName);
                folder.Caption = oldCaption;
                folder.SetIDIcon(oldIcon);
            }
            // Set after a refusal as well, so the edited folder stays selected with its old
            // values.
            folderID = folder.ID;
        } else if (mode == rpNew) {
            TacReportFolder* folder =
                reports->Folders()->Add(name, caption, icon, m_currentFolder ? m_currentFolder->ID : -1);
            if (folder && folder->Update()) {
                folderID = folder->ID;
            } else if (folder) {
                // The folder the database refused goes: the list is read again.
                m_currentFolder = nullptr;
                // m_currentFolder is let go first, because it points into the list that is closed
                // here.
                reports->Folders()->SetActive(false);
                reports->Folders()->SetActive(true);
            }
        }
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
    if (reports->Active()) {
        // Goes to the new or edited folder, otherwise back to the one before. A refused new folder
        // leaves folderID at -1, so currentID decides.
        TacReportFolder* current = reports->Folders()->ItemsByID(folderID >= 0 ? folderID : currentID);
        FillTree();
        SetCurrentFolder(current);
    }
    if (!m_ui->tvFolders->hasFocus())
        m_ui->tvFolders->setFocus();
}

void TadmReportExplorer::DeleteFolder()
{
    TacReports* reports = Reports();
    if (!reports || !m_currentFolder)
        return;
    // A folder with something in it gets a question of its own, as more than the folder is at
    // stake.
    const QString key = m_currentFolder->HasChilds()
                            ? QStringLiteral("messages.confirmations.report_folder_delete_nonempty")
                            : QStringLiteral("messages.confirmations.report_folder_delete");
    if (acMessageDlg(GetMessage(key).arg(m_currentFolder->Caption), mtConfirmation, {mbYes, mbNo}, 0) !=
        mrYes)
        return;
    QTreeWidgetItem* node = FindNode(m_currentFolder->ID);
    QTreeWidgetItem* nearest = nullptr;
    if (node) {
        QTreeWidgetItem* parent = node->parent();
        const int index = parent ? parent->indexOfChild(node) : m_ui->tvFolders->indexOfTopLevelItem(node);
        const int count = parent ? parent->childCount() : m_ui->tvFolders->topLevelItemCount();
        const auto sibling = [&](int at) {
            return parent ? parent->child(at) : m_ui->tvFolders->topLevelItem(at);
        };
        // Next sibling, otherwise the previous one, otherwise the parent. Of X, Y and Z, deleting
        // Y leads to Z and deleting Z to Y; an only child leads to its parent. Chosen before the
        // deletion, while the node still has its place.
        nearest = index + 1 < count ? sibling(index + 1) : index > 0 ? sibling(index - 1) : parent;
    }
    const int nearestID = nearest ? nearest->data(0, FolderIDRole).toInt() : -1;
    // A refusal leaves the tree and the current folder as they are.
    if (!reports->Folders()->Delete(reports->Folders()->IndexByID(m_currentFolder->ID)))
        return;
    m_currentFolder = nullptr;
    const bool follows = std::exchange(m_treeFollowsSelection, false);
    // Only this node goes, with those below it, so the other branches stay open or closed as they
    // were. Deleting it moves the current item, which the flag keeps from changing the folder.
    delete node;
    m_treeFollowsSelection = follows;
    SetCurrentFolder(reports->Folders()->ItemsByID(nearestID));
}

// --- reports ---

void TadmReportExplorer::NewReport()
{
    TacReports* reports = Reports();
    if (!reports || !m_currentFolder)
        return;
    // Otherwise the parameters of the report edited last would be handed to the new one.
    m_parameters.clear();
    ShowReportDialog(rpNew, nullptr);
}

void TadmReportExplorer::ReportProperties()
{
    if (!m_currentReport)
        return;
    // Taken from the report's own source, so the dialog starts with what the layout has at this
    // moment.
    m_parameters = m_currentReport->GetSourcePPReport().Parameters();
    ShowReportDialog(rpEdit, m_currentReport);
}

// For a new report the second argument is null and the dialog gets defaults. After OK the values
// are written into the report's object and then stored, and a guard undoes them if the storing
// does not succeed.
void TadmReportExplorer::ShowReportDialog(int mode, TacReport* report)
{
    TacReports* reports = Reports();
    TrpsClassCreator& creator = ClassCreator();
    if (!reports || !m_currentFolder || !creator.SetClassName(QStringLiteral("TadmReportReport"), false))
        return;
    TVarList& values = creator.InternalParameters();
    values.PutValue(QStringLiteral("MODE"), mode);
    values.PutValue(QStringLiteral("FOLDER_ID"), m_currentFolder->ID);
    // The parameters travel as text in the list of values; ApplyReportValues decodes the text that
    // comes back.
    values.PutValue(QStringLiteral("PARAMETERS"), AdmEncodeParameters(m_parameters));
    if (report) {
        values.PutValue(QStringLiteral("REPORT_NAME"), report->ReportName);
        values.PutValue(QStringLiteral("REPORT_CAPTION"), report->Caption);
        values.PutValue(QStringLiteral("REPORT_ID"), report->ID);
        values.PutValue(QStringLiteral("ID_ICON"), report->IDIcon);
        values.PutValue(QStringLiteral("SYSTEM"), report->SystemReport);
        values.PutValue(QStringLiteral("ID_GROUP"), report->IDGroup);
        const QByteArray* queries = report->GetReportQueries();
        values.PutValue(QLatin1String(csReport_Queries), queries ? *queries : QByteArray());
        values.PutValue(QStringLiteral("MODIFIED"), report->Modified);
        values.PutValue(QStringLiteral("FRAME_NAME"), report->FrameName);
        values.PutValue(QStringLiteral("REPORT_COPY_FROM"), report->CopyFrom);
        values.PutValue(QStringLiteral("SIZE"), report->ReportSize);
    } else {
        const QString name = reports->NewDefaultName(m_currentFolder->ID);
        values.PutValue(QStringLiteral("REPORT_NAME"), name);
        values.PutValue(QStringLiteral("REPORT_CAPTION"), name);
        values.PutValue(QStringLiteral("REPORT_ID"), -1);
        const TacReportIcons* icons = reports->Icons();
        // Suggests the icon of the current report, otherwise the first one of the list, and -1
        // when there is none.
        values.PutValue(QStringLiteral("ID_ICON"), m_currentReport                  ? m_currentReport->IDIcon
                                                   : icons && icons->GetCount() > 0 ? icons->IDByIndex(0)
                                                                                    : -1);
        values.PutValue(QStringLiteral("SYSTEM"), m_mode == remDeveloper);
        values.PutValue(QStringLiteral("ID_GROUP"), -1);
        values.PutValue(QLatin1String(csReport_Queries), QByteArray());
        values.PutValue(QStringLiteral("MODIFIED"), 0);
        values.PutValue(QStringLiteral("FRAME_NAME"), QString());
        values.PutValue(QStringLiteral("REPORT_COPY_FROM"), QString());
        values.PutValue(QStringLiteral("SIZE"), 0);
    }
    if (creator.CreateClassAndShowModal() != mrOk)
        return;
    TVarList result;
    result.Assign(&creator.InternalParameters());
    creator.InternalParameters().Clear();
    const TacHourGlassCursor cursor;
    try {
        if (mode == rpEdit && report) {
            // Taken before ApplyReportValues writes into the live object, since afterwards the
            // stored values would be lost.
            const TReportProperties stored(*report);
            bool saved = false;
            // Runs at the end of the block and also when an exception leaves it, in both cases
            // before the message is shown. The flag is still false unless Update succeeded.
            const auto keepStored = qScopeGuard([&] {
                if (!saved)
                    stored.RestoreTo(*report);
            });
            ApplyReportValues(*report, result);
            saved = report->Update();
        } else if (mode == rpNew) {
            if (TacReport* created = reports->Insert(m_currentFolder->ID)) {
                // Kept by itself, because the guard below may delete the report and must then not
                // use its pointer.
                const int id = created->ID;
                const TReportProperties stored(*created);
                bool saved = false;
                // A report whose values the database refuses is not made: the half of it the
                // insert stored goes again, or else shows what is stored.
                const auto unmake = qScopeGuard([&] {
                    // Looked up only when the guard runs, as positions in the list may have
                    // changed. -1 means saved or no longer there, and then nothing is undone.
                    const int index = saved ? -1 : reports->IndexByID(id);
                    if (index >= 0 && !reports->Delete(index))
                        if (TacReport* kept = reports->ItemsByID(id))
                            stored.RestoreTo(*kept);
                });
                ApplyReportValues(*created, result);
                m_parameters.clear();
                saved = created->Update();
                // The designer opens on the new report straight away. The flag is already true, so
                // an error from the designer does not delete what was saved.
                if (saved)
                    reports->EditReport(id, nullptr);
            }
        }
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
    if (reports->Active()) {
        // The object can be the same one with other values. Letting it go first makes FillGrid set
        // it anew and build its frame again.
        SetCurrentReport(nullptr);
        FillGrid();
    }
    if (!m_ui->Grid->View()->hasFocus())
        m_ui->Grid->View()->setFocus();
}

// Changes the object in memory only; the callers store it with Update and restore it on failure.
// The name is trimmed, since the window later finds the report by it.
void TadmReportExplorer::ApplyReportValues(TacReport& report, const TVarList& values)
{
    report.ReportName = ParamValue(values, QStringLiteral("REPORT_NAME")).AsString().trimmed();
    report.Caption = ParamValue(values, QStringLiteral("REPORT_CAPTION")).AsString();
    report.CopyFrom = ParamValue(values, QStringLiteral("REPORT_COPY_FROM")).AsString();
    report.IDFolder = ParamValue(values, QStringLiteral("FOLDER_ID")).AsInt();
    report.FrameName = ParamValue(values, QStringLiteral("FRAME_NAME")).AsString();
    report.IDGroup = ParamValue(values, QStringLiteral("ID_GROUP")).AsInt();
    report.SystemReport = ParamValue(values, QStringLiteral("SYSTEM")).AsBool();
    report.IDIcon = ParamValue(values, QStringLiteral("ID_ICON")).AsInt();
    if (QByteArray* queries = report.GetReportQueries())
        *queries = ParamValue(values, QLatin1String(csReport_Queries)).AsBytes();
    std::vector<kis::report::ReportParameter> parameters;
    // A text that cannot be decoded leaves m_parameters and the report's own parameters as they
    // were.
    if (AdmDecodeParameters(ParamValue(values, QStringLiteral("PARAMETERS")).AsString(), parameters)) {
        m_parameters = parameters;
        // The parsed source gets the parameters first; the next call carries them from there into
        // the report's layout.
        report.GetSourcePPReport().Parameters() = m_parameters;
        report.UpdateParametersToReport();
    }
}

void TadmReportExplorer::DeleteReports()
{
    TacReports* reports = Reports();
    if (!reports || !m_currentFolder ||
        acMessageDlg(GetMessage(QStringLiteral("messages.confirmations.delete_records")), mtConfirmation,
                     {mbYes, mbNo}, 0) != mrYes)
        return;
    const TacHourGlassCursor cursor;
    // The names are read before anything is deleted, and the current report is let go so that its
    // frame does not outlive it.
    QStringList names;
    for (int row : m_ui->Grid->SelectedSourceRows())
        names << m_gridModel->item(row, clName)->text();
    SetCurrentReport(nullptr);
    for (const QString& name : std::as_const(names))
        if (const int index = reports->IndexOf(name, m_currentFolder->ID); index >= 0)
            reports->Delete(index);
    FillGrid();
}

// Passes the report's ID and its frame, which is null when the report has none. Any other kind
// than preview and print opens the designer.
void TadmReportExplorer::RunReport(int how)
{
    TacReports* reports = Reports();
    if (!reports || !m_currentReport)
        return;
    const int id = m_currentReport->ID;
    switch (how) {
    case rkPreview:
        reports->PreviewReport(id, m_frame);
        break;
    case rkPrint:
        reports->PrintReport(id, m_frame);
        break;
    default:
        reports->EditReport(id, m_frame);
        // The designer may have stored a new layout, so date and size are shown again. Only those
        // cells change, which keeps the row, the focus and the selection.
        ShowSavedReport(id);
        break;
    }
}

// Finds the row by comparing the report behind each one. Nothing happens if the report is gone or
// does not belong to the folder shown.
void TadmReportExplorer::ShowSavedReport(int id)
{
    TacReports* reports = Reports();
    const TacReport* report = reports ? reports->ItemsByID(id) : nullptr;
    if (!report)
        return;
    const std::pair<int, QString> cells[] = {{clDate, ModifiedText(*report)}, {clSize, SizeText(*report)}};
    for (int row = 0; row < m_gridModel->rowCount(); ++row)
        if (ReportOfRow(row) == report)
            for (const auto& [column, text] : cells)
                m_gridModel->item(row, column)->setData(text, Qt::EditRole);
}

void TadmReportExplorer::CopyReportPath()
{
    if (m_currentReport)
        QApplication::clipboard()->setText(m_currentReport->FullName());
}
