/*
 * Runs a worker's stopwatch window, with the activities of a day, the slices of the focused
 * activity and a list of the unconfirmed ones. Start connects everything to the database and opens
 * the lists; until it has finished, m_starting makes changes of worker and day have no effect.
 * Starting, stopping and deleting go through m_stopky, which has a transaction separate from the
 * one the lists are read in, and the lists are then read again. A database event brings the same
 * refresh. One timer repaints the elapsed times and watches for a new day, and another saves the
 * running activity once a minute. UpdateActions decides from focus, selection, status, day and
 * worker what the user may do.
 */
#include "vpr_frm_OnLinePracovnik.h"

#include "ui_vpr_frm_OnLinePracovnik.h"

#include "vpr_u_cache.h"
#include "vpr_u_rozprac.h"
#include "vpr_u_stopkydelegates.h"
#include "vpr_u_workerfilter.h"

#include "../vpr_u_hodiny.h"
#include "../vpr_u_utils.h"

#include "repository/controls/rps_GridColumnEditors.h"
#include "repository/controls/rps_SecurityTags.h"
#include "repository/controls/rps_UnitsComboBox.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/models/ac_Units.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "fb/Events.h"
#include "ui/DateTimeTyping.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>

#include <cmath>

namespace {

// Stands for no day chosen. The date control has it as its minimum, and SetChosenDay and ChosenDay
// translate between it and an invalid QDate, so other code should not read the control directly.
const QDate NoDay(2000, 1, 1);

// A query without the column gives 0, so one reader serves all the lists. For STATUS this means a
// row without that column does not count as running, which is 1.
int IntField(const kis::data::DataSet& rows, int row, const char* field)
{
    const kis::data::Field* column = rows.FindField(QLatin1String(field));
    return column ? rows.ValueAt(row, column->FieldNo()).AsInt() : 0;
}

double FloatField(const kis::data::DataSet& rows, int row, const char* field)
{
    const kis::data::Field* column = rows.FindField(QLatin1String(field));
    return column ? rows.ValueAt(row, column->FieldNo()).AsDouble() : 0;
}

// A missing column and an empty or null value all give an invalid date.
QDate DateField(const kis::data::DataSet& rows, int row, const char* field)
{
    const kis::data::Field* column = rows.FindField(QLatin1String(field));
    const kis::Variant value = column ? rows.ValueAt(row, column->FieldNo()) : kis::Variant::Null();
    return value.IsEmptyOrNull() ? QDate() : value.AsDate();
}

} // namespace

// Each model takes a query created in the same initialiser list. Members are initialised in the
// order of their declaration, so the queries have to be declared before the models.
TVprFrmOnLinePracovnik::TVprFrmOnLinePracovnik(QObject* owner, const TVarList* parameters,
                                               const TVarList* internalParameters)
    : TrpsMenuForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TVprFrmOnLinePracovnik>()), m_traStopky(new TacTransaction(this)),
      m_traPresun(new TacTransaction(this)), m_traCiselniky(new TacTransaction(this)),
      m_qStopky(new TacQuery(this)), m_qStopkyDetail(new TacQuery(this)),
      m_qStopkyCinnosti(new TacQuery(this)), m_dsStopky(new kis::data::DataSetModel(m_qStopky, this)),
      m_dsStopkyDetail(new kis::data::DataSetModel(m_qStopkyDetail, this)),
      m_dsStopkyCinnosti(new kis::data::DataSetModel(m_qStopkyCinnosti, this)),
      m_cache(new TVprCacheLookups(this)), m_secondTimer(new QTimer(this)), m_minuteTimer(new QTimer(this))
{
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(ClientArea());
    m_ui->setupUi(panel);
    layout->addWidget(panel);
    setWindowTitle(QStringLiteral("Stopky"));
    SetHelpContext(11080);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("WORKREPORTS.STOPKY");
    resize(1000, 620);
    CreateComponents();
    // The page is created before SetUpGrids, which connects its grid, and before the menus and
    // toolbars, which show its actions.
    m_rozprac = new TVprRozpracPage(*this);
    CreateActions();
    SetUpGrids();
    auto* stopped = new QLabel(QStringLiteral(" Nastopováno:"), StatusBar());
    // ShowActivitiesSum finds this label by its object name, so the two texts must stay the same.
    stopped->setObjectName(QStringLiteral("lblNastopovano"));
    stopped->setMinimumWidth(160);
    auto* unfinished = new QLabel(QStringLiteral(" Rozpracováno:"), StatusBar());
    unfinished->setObjectName(QStringLiteral("lblRozpracovano"));
    unfinished->setMinimumWidth(120);
    StatusBar()->addWidget(stopped);
    StatusBar()->addWidget(unfinished);

    // The first row is chosen before the signal is connected, so ShowMenuPage does not run while
    // the window is still being built.
    m_ui->nbMenu->setCurrentRow(0);
    connect(m_ui->nbMenu, &QListWidget::currentRowChanged, this, &TVprFrmOnLinePracovnik::ShowMenuPage);
    // The control must be able to hold NoDay itself, or it could not show that all days are
    // wanted.
    m_ui->dedDatStopky->setMinimumDate(NoDay);
    kis::ui::MakeNullable(*m_ui->dedDatStopky);
    connect(m_ui->dedDatStopky, &QDateEdit::dateChanged, this, &TVprFrmOnLinePracovnik::DayChosen);
    // The day comes from Now and not from the system date, so a clock set by SetClock applies here
    // too.
    connect(m_ui->btnDnes, &QToolButton::clicked, this, [this] { SetChosenDay(Now().date()); });
    // An invalid date means all days; DayChosen then opens the activities without a day.
    connect(m_ui->btnVsechnyDny, &QToolButton::clicked, this, [this] { SetChosenDay({}); });
    m_secondTimer->setInterval(1000);
    connect(m_secondTimer, &QTimer::timeout, this, &TVprFrmOnLinePracovnik::SecondTick);
    m_minuteTimer->setInterval(60000);
    connect(m_minuteTimer, &QTimer::timeout, this, &TVprFrmOnLinePracovnik::MinuteTick);
    // The database work waits for the end of initialisation, when the toolbars and with them the
    // worker filter have been created.
    OnAfterInit = [this](QObject*) { Start(); };
    OnCloseQuery = [this](QObject*, bool& canClose) { CloseQuery(canClose); };
}

TVprFrmOnLinePracovnik::~TVprFrmOnLinePracovnik()
{
    // The grids go with the window's children after this: a focus change then must not reach them.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The listener goes first, so that a late event cannot call RefreshDataInWholeStoppers on a
    // window that is being taken apart.
    m_events.reset();
}

kis::ui::Grid* TVprFrmOnLinePracovnik::ActivitiesGrid() const
{
    return m_ui->grdStopky;
}

kis::ui::Grid* TVprFrmOnLinePracovnik::SlicesGrid() const
{
    return m_ui->grdStopkyDetail;
}

kis::ui::Grid* TVprFrmOnLinePracovnik::UnconfirmedGrid() const
{
    return m_ui->grdStopkyCinnosti;
}

// Prepares the transactions and queries without a database, which Start supplies later. The lists
// and the stopwatch's changes have separate transactions, so finishing a change does not close the
// lists being shown.
void TVprFrmOnLinePracovnik::CreateComponents()
{
    m_traStopky->setObjectName(QStringLiteral("traStopky"));
    m_traPresun->setObjectName(QStringLiteral("traPresun"));
    m_traCiselniky->setObjectName(QStringLiteral("traCiselniky"));
    // With wait, a statement that meets a lock held by another transaction waits for it, while the
    // lookups' nowait reports the conflict at once. With read_committed, a list opened again in
    // the same transaction sees what others have committed meanwhile.
    const QStringList waiting{QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("wait"),
                              QStringLiteral("read_committed")};
    m_traStopky->SetParams(waiting);
    m_traPresun->SetParams(waiting);
    m_traCiselniky->SetParams({QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                               QStringLiteral("read_committed")});
    m_qStopky->setObjectName(QStringLiteral("qStopky"));
    m_qStopky->SetSQL(
        QStringLiteral("select * from P_VPR_STOPKY_R(:AID, :ADATUM_CINNOSTI, :AID_PRACOVNIKA)"));
    m_qStopkyDetail->setObjectName(QStringLiteral("qStopkyDetail"));
    m_qStopkyDetail->SetSQL(QStringLiteral("select * from P_VPR_STOPKY_DETAIL_R(:AID, :AID_VPR_STOPKY)"));
    // The unconfirmed list uses the same procedure as the activities; the difference lies in the
    // parameters OpenQuery sets, which for this one leave the day empty.
    m_qStopkyCinnosti->setObjectName(QStringLiteral("qStopkyCinnosti"));
    m_qStopkyCinnosti->SetSQL(
        QStringLiteral("select * from P_VPR_STOPKY_R(:AID, :ADATUM_CINNOSTI, :AID_PRACOVNIKA)"));
    // The lists are for reading only; changes are made by m_stopky and then read back. ID is the
    // key RefreshData uses to find the row again.
    for (TacQuery* query : {m_qStopky, m_qStopkyDetail, m_qStopkyCinnosti}) {
        query->SetTransaction(m_traStopky);
        query->SetKeyFields(QStringLiteral("ID"));
        query->SetReadOnly(true);
    }
    m_qStopky->AfterOpen = [this](kis::data::DataSet&) { AfterActivitiesOpen(); };
}

void TVprFrmOnLinePracovnik::CreateActions()
{
    // The slot parameter is generic so that both a method pointer and a lambda fit. The window is
    // the receiver in both cases, so the connection ends with it.
    const auto action = [this](const char* name, const QString& caption, const QString& hint,
                               const QKeySequence& key, int tag, auto slot) {
        auto* created = new QAction(caption, this);
        created->setObjectName(QLatin1String(name));
        created->setToolTip(hint);
        created->setStatusTip(hint);
        created->setShortcut(key);
        created->setShortcutContext(Qt::WindowShortcut);
        created->setData(tag);
        created->setProperty("category", GetCategory(QStringLiteral("functions")));
        connect(created, &QAction::triggered, this, slot);
        return created;
    };
    actStartActivity =
        action("actStartActivity", QStringLiteral("Spustit činnost"), QStringLiteral("Spustit činnost"), {},
               0, &TVprFrmOnLinePracovnik::StartActivity);
    actStopActivity =
        action("actStopActivity", QStringLiteral("Zastavit činnost"), QStringLiteral("Zastavit činnost"), {},
               0, &TVprFrmOnLinePracovnik::StopActivity);
    // The number given to OpenActivityEditor is the edit mode, 0 new, 1 edit and 2 open. It is not
    // the tag stored in the action, which is 1, 2 and 3 for the same three.
    actNewActivity =
        action("actNewActivity", QStringLiteral("&Nová činnost..."), QStringLiteral("Nová činnost"),
               QKeySequence(Qt::Key_Insert), 1, [this] { OpenActivityEditor(0); });
    actOpenActivity =
        action("actOpenActivity", QStringLiteral("&Otevřít činnost..."), QStringLiteral("Otevřít činnost"),
               QKeySequence(Qt::CTRL | Qt::Key_O), 3, [this] { OpenActivityEditor(2); });
    actEditActivity =
        action("actEditActivity", QStringLiteral("&Upravit činnost..."), QStringLiteral("Upravit činnost"),
               QKeySequence(Qt::CTRL | Qt::Key_E), 2, [this] { OpenActivityEditor(1); });
    actDeleteActivity =
        action("actDeleteActivity", QStringLiteral("&Smazat činnost"), QStringLiteral("Smazat činnost"),
               QKeySequence(Qt::CTRL | Qt::Key_Delete), 0, [this] { DeleteRows(false); });
    actRefreshActivity =
        action("actRefreshActivity", QStringLiteral("Obnovit činnosti"), QStringLiteral("Obnovit činnosti"),
               QKeySequence(Qt::CTRL | Qt::Key_R), 0, [this] { RefreshData(m_qStopky); });
    actRefreshAllActivity =
        action("actRefreshAllActivity", QStringLiteral("Obnovit nepotvrzené"),
               QStringLiteral("Obnovit nepotvrzené činnosti"), QKeySequence(Qt::CTRL | Qt::Key_R), 0,
               [this] { RefreshData(m_qStopkyCinnosti); });
    actDeleteDetailActivity = action(
        "actDeleteDetailActivity", QStringLiteral("Smazat detail"), QStringLiteral("Smazat detail činnosti"),
        QKeySequence(Qt::CTRL | Qt::Key_Delete), 0, [this] { DeleteRows(true); });
    actOptions = action("actOptions", QStringLiteral("&Nastavení..."), QStringLiteral("Nastavení"), {}, 0,
                        &TVprFrmOnLinePracovnik::OpenOptions);
    // Actions that share a key each belong to their grid.
    actRefreshActivity->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    actDeleteActivity->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Ctrl+R and Ctrl+Delete each belong to two actions. With window scope Qt would find them
    // ambiguous and trigger neither. The narrower scope works through the widget an action is
    // added to, so the actions are added to their grid besides the menus.
    m_ui->grdStopky->addActions(
        {actRefreshActivity, actDeleteActivity, actNewActivity, actOpenActivity, actEditActivity});
    actRefreshAllActivity->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_ui->grdStopkyCinnosti->addAction(actRefreshAllActivity);
    actDeleteDetailActivity->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_ui->grdStopkyDetail->addAction(actDeleteDetailActivity);
    for (QAction* own : {actNewActivity, actOpenActivity, actEditActivity})
        own->setShortcutContext(Qt::WidgetWithChildrenShortcut);
}

// Describes the columns of the three lists and connects them to the handlers. The numbers used for
// sorting, delegates and formats are positions in the SetColumns lists, so inserting a column
// means adjusting them.
void TVprFrmOnLinePracovnik::SetUpGrids()
{
    m_unitsColumn = std::make_shared<TrpsUnitsColumnEditor>();
    auto items = std::make_shared<TrpsUnitItemsColumnEditor>();
    // The two editors have to know each other: the unit is told which column holds its items, and
    // the items which field holds their unit.
    m_unitsColumn->SetUnitItemsColumn(items, QStringLiteral("ID_POLOZKY_UTVARU"));
    items->SetUnitsField(QStringLiteral("ID_UTVARU"));
    m_unitsColumn->Properties()->SetModuleName(QString::fromLatin1(csVprModuleName));
    kis::ui::GridColumn unit(QStringLiteral("ID_UTVARU"), QStringLiteral("Útvar"), 130);
    unit.Editor = m_unitsColumn;
    kis::ui::GridColumn item(QStringLiteral("ID_POLOZKY_UTVARU"), QStringLiteral("Položka"), 130);
    item.Editor = items;
    kis::ui::GridColumn status(QStringLiteral("STATUS"), QString(), 40);
    status.Customizable = false;
    kis::ui::Grid& activities = *m_ui->grdStopky;
    activities.SetColumns({status,
                           {QStringLiteral("POPIS"), QStringLiteral("Činnost"), 260},
                           {QStringLiteral("POCET_HODIN"), QStringLiteral("Počet hodin (zaokrouhleno)"), 170},
                           unit,
                           item});
    activities.SetSourceModel(m_dsStopky);
    activities.SetSorting({{1, Qt::AscendingOrder}});
    // Column 0 is the status, drawn as an icon, and column 2 the hours, whose text comes from
    // ElapsedOfRow and not from the stored value alone.
    activities.View()->setItemDelegateForColumn(0, StatusDelegate(activities));
    activities.View()->setItemDelegateForColumn(2, ElapsedDelegate(activities, true));

    kis::ui::Grid& slices = *m_ui->grdStopkyDetail;
    slices.SetColumns({{QStringLiteral("CAS_OD"), QStringLiteral("Od"), 60},
                       {QStringLiteral("CAS_DO"), QStringLiteral("Do"), 60},
                       {QStringLiteral("POCET_HODIN"), QStringLiteral("Počet hodin"), 80}});
    // Column gives a copy, so the changed format has to be handed back with UpdateColumn to take
    // effect.
    for (int column : {0, 1}) {
        kis::ui::GridColumn time = slices.Column(column);
        time.DisplayFormat = QStringLiteral("hh:nn");
        slices.UpdateColumn(column, time);
    }
    slices.SetSourceModel(m_dsStopkyDetail);
    slices.SetSorting({{0, Qt::AscendingOrder}});
    slices.View()->setItemDelegateForColumn(2, ElapsedDelegate(slices, false));

    kis::ui::Grid& unconfirmed = *m_ui->grdStopkyCinnosti;
    unconfirmed.SetColumns({status,
                            {QStringLiteral("DATUM_CINNOSTI"), QStringLiteral("Datum"), 80},
                            {QStringLiteral("POPIS"), QStringLiteral("Činnost"), 200},
                            {QStringLiteral("POCET_HODIN"), QStringLiteral("Počet hodin"), 80}});
    unconfirmed.SetSourceModel(m_dsStopkyCinnosti);
    unconfirmed.SetSorting({{1, Qt::AscendingOrder}});
    unconfirmed.View()->setItemDelegateForColumn(0, StatusDelegate(unconfirmed));
    unconfirmed.View()->setItemDelegateForColumn(3, ElapsedDelegate(unconfirmed, false));

    // The event filter goes on the inner view, because that is the widget that gets the key
    // presses; eventFilter compares with the view as well.
    for (kis::ui::Grid* grid : {&activities, &slices, &unconfirmed}) {
        grid->SetMultiSelect(true);
        grid->SetGroupByBoxVisible(false);
        grid->SetColumnAutoWidth(true);
        grid->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->View()->installEventFilter(this);
    }
    activities.SetFooterVisible(false);
    connect(&activities, &kis::ui::Grid::FocusedRowChanged, this,
            &TVprFrmOnLinePracovnik::FocusedActivityChanged);
    connect(&activities, &kis::ui::Grid::RowDoubleClicked, this, &TVprFrmOnLinePracovnik::StartStopActivity);
    connect(&unconfirmed, &kis::ui::Grid::RowDoubleClicked, this,
            &TVprFrmOnLinePracovnik::UnconfirmedDoubleClicked);
    // The page's own grid is included, since its selection also affects what UpdateActions allows.
    for (kis::ui::Grid* grid : {&activities, &slices, &unconfirmed, m_rozprac->Grid()})
        connect(grid, &kis::ui::Grid::SelectionChanged, this, &TVprFrmOnLinePracovnik::UpdateActions);
    // Most conditions in UpdateActions depend on which grid has the focus, so a focus change
    // anywhere in the application is a reason to work them out again. The destructor removes this
    // connection first.
    connect(qApp, &QApplication::focusChanged, this, &TVprFrmOnLinePracovnik::UpdateActions);
}

QStyledItemDelegate* TVprFrmOnLinePracovnik::StatusDelegate(kis::ui::Grid& grid)
{
    return new TVprStatusDelegate(grid, QApplication::style()->standardIcon(QStyle::SP_MediaPlay),
                                  QApplication::style()->standardIcon(QStyle::SP_MediaStop));
}

// The text is computed when the delegate asks for it, with the current time for a running row.
// SecondTick therefore only has to repaint the views and need not read any data.
QStyledItemDelegate* TVprFrmOnLinePracovnik::ElapsedDelegate(kis::ui::Grid& grid, bool withRounded)
{
    // "01:23 (01:25)" with the rounded time, or the plain "hh:mm".
    return new TVprElapsedDelegate(grid, [this, withRounded](const kis::data::DataSet& rows, int row) {
        const double elapsed = ElapsedOfRow(rows, row);
        return withRounded ? VprDurationText(elapsed) : VprHoursText(elapsed);
    });
}

// Puts the actions into the main menu and into the grids' context menus. The same action objects
// are used throughout, so what UpdateActions enables or disables shows in all places at once.
void TVprFrmOnLinePracovnik::BuildMenu()
{
    TrpsMenuForm::BuildMenu();
    CreateMainMenuSubItem(GetCaption(QStringLiteral("editing")), GetCategory(QStringLiteral("editing")),
                          QStringLiteral("siEditace"), 0, false);
    int position = 0;
    for (QAction* item :
         {actNewActivity, actOpenActivity, actEditActivity, actDeleteActivity, actRefreshActivity})
        CreateMenuItem(item, QStringLiteral("siEditace"), position++, false);
    // True for the first action of the second set and false from then on, so one group begins
    // there while the positions keep counting.
    bool group = true;
    for (QAction* item : {m_rozprac->actNewRozprac, m_rozprac->actSaveRozprac, m_rozprac->actCancelRozprac,
                          m_rozprac->actDeleteRozprac, m_rozprac->actRefreshRozprac}) {
        CreateMenuItem(item, QStringLiteral("siEditace"), position++, group);
        group = false;
    }
    CreateMenuItem(actExit(), QStringLiteral("siEditace"), position++, true);
    CreateMainMenuSubItem(GetCaption(QStringLiteral("functions")), GetCategory(QStringLiteral("functions")),
                          QStringLiteral("siFunkce"), 2, false);
    CreateMenuItem(actStartActivity, QStringLiteral("siFunkce"), 0, false);
    CreateMenuItem(actStopActivity, QStringLiteral("siFunkce"), 1, false);
    CreateMenuItem(m_rozprac->actMoveSumRozprac, QStringLiteral("siFunkce"), 2, true);
    CreateMenuItem(m_rozprac->actMoveDetailRozprac, QStringLiteral("siFunkce"), 3, false);
    CreateMenuItem(m_rozprac->actMoveSumGroupRozprac, QStringLiteral("siFunkce"), 4, false);
    CreateMenuItem(m_rozprac->actMoveRozprac2Sharp, QStringLiteral("siFunkce"), 5, true);
    CreateMenuItem(actDeleteDetailActivity, QStringLiteral("siFunkce"), 6, true);
    CreateMenuItem(actRefreshAllActivity, QStringLiteral("siFunkce"), 7, true);
    CreateMainMenuSubItem(GetCaption(QStringLiteral("configuration")),
                          GetCategory(QStringLiteral("configuration")), QStringLiteral("siKonfigurace"), 3,
                          false);
    CreateMenuItem(actOptions, QStringLiteral("siKonfigurace"), 0, false);

    // The grid reports the request for a menu itself and gives the place to open it. The menu is
    // the receiver of the connection, so it cannot be opened after it has been deleted.
    const auto popup = [this](kis::ui::Grid* grid, const QList<QAction*>& actions) {
        auto* menu = new QMenu(this);
        for (QAction* item : actions)
            menu->addAction(item);
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &kis::ui::Grid::ContextMenuRequested, menu,
                [menu](const QPoint& at) { menu->popup(at); });
        return menu;
    };
    QMenu* activities = popup(m_ui->grdStopky, {actNewActivity, actOpenActivity, actEditActivity,
                                                actDeleteActivity, actRefreshActivity});
    // The caption is shared with the main menu, where the ampersand marks the access key; here it
    // is removed.
    QMenu* functions = activities->addMenu(GetCaption(QStringLiteral("functions")).remove(u'&'));
    functions->setObjectName(QStringLiteral("siPFStopky"));
    functions->addActions({actStartActivity, actStopActivity, m_rozprac->actMoveSumRozprac,
                           m_rozprac->actMoveDetailRozprac, m_rozprac->actMoveSumGroupRozprac});
    popup(m_ui->grdStopkyDetail, {actDeleteDetailActivity});
    popup(m_ui->grdStopkyCinnosti, {actRefreshAllActivity});
    QMenu* semiFinished = popup(m_rozprac->Grid(), {m_rozprac->actNewRozprac, m_rozprac->actSaveRozprac,
                                                    m_rozprac->actCancelRozprac, m_rozprac->actDeleteRozprac,
                                                    m_rozprac->actRefreshRozprac});
    QMenu* semiFunctions = semiFinished->addMenu(GetCaption(QStringLiteral("functions")).remove(u'&'));
    semiFunctions->setObjectName(QStringLiteral("siPFRozprac"));
    semiFunctions->addAction(m_rozprac->actMoveRozprac2Sharp);
}

// Besides the buttons this creates the worker filter, which Start fills. UpdateActions can run
// earlier, which is why it checks whether the filter exists.
void TVprFrmOnLinePracovnik::BuildToolbars()
{
    TrpsMenuForm::BuildToolbars();
    const QString editing = GetCaption(QStringLiteral("editing")).remove(u'&');
    CreateToolBar(editing, dsTop, 0, 0, false, true);
    int position = 0;
    for (QAction* item :
         {actNewActivity, actOpenActivity, actEditActivity, actDeleteActivity, actRefreshActivity})
        CreateToolBarButton(item, editing, position++, false);
    bool group = true;
    for (QAction* item : {m_rozprac->actNewRozprac, m_rozprac->actSaveRozprac, m_rozprac->actCancelRozprac,
                          m_rozprac->actDeleteRozprac, m_rozprac->actRefreshRozprac}) {
        CreateToolBarButton(item, editing, position++, group);
        group = false;
    }
    const QString functions = GetCaption(QStringLiteral("functions")).remove(u'&');
    CreateToolBar(functions, dsTop, 0, 1, false, true);
    position = 0;
    for (QAction* item :
         {actStartActivity, actStopActivity, m_rozprac->actMoveSumRozprac, m_rozprac->actMoveDetailRozprac,
          m_rozprac->actMoveSumGroupRozprac, m_rozprac->actMoveRozprac2Sharp}) {
        // The groups begin at the same actions as in the functions menu: 2 is the first of the
        // moves and 5 is actMoveRozprac2Sharp.
        CreateToolBarButton(item, functions, position, position == 2 || position == 5);
        ++position;
    }
    const QString configuration = GetCaption(QStringLiteral("configuration")).remove(u'&');
    CreateToolBar(configuration, dsTop, 0, 2, false, true);
    CreateToolBarButton(actOptions, configuration, 0, false);
    m_workerFilter =
        new TVprWorkerFilter(*this, {QStringLiteral("Pracovník "), false, true, kis::Variant::Null()});
    m_workerFilter->OnChange = [this] { WorkerChosen(); };
}

// The one source of the current time in this window. Once a clock is set it stands still at that
// moment until it is set again.
QDateTime TVprFrmOnLinePracovnik::Now() const
{
    return m_clock.isValid() ? m_clock : QDateTime::currentDateTime();
}

// Before Start there is no m_stopky to pass the time to; Start hands the stored clock over when it
// creates one.
void TVprFrmOnLinePracovnik::SetClock(const QDateTime& now)
{
    m_clock = now;
    if (m_stopky)
        m_stopky->SetClock(now.date(), now.time());
}

QDate TVprFrmOnLinePracovnik::ChosenDay() const
{
    const QDate day = m_ui->dedDatStopky->date();
    return day == NoDay ? QDate() : day;
}

// A date that differs from the shown one makes the control report a change, so calling this
// normally reads the activities again through DayChosen. Start blocks the signal for that reason.
void TVprFrmOnLinePracovnik::SetChosenDay(QDate day)
{
    m_ui->dedDatStopky->setDate(day.isValid() ? day : NoDay);
}

// Compares the chosen worker with the logged-in user. The test for a positive ID keeps -1, which
// stands for nobody chosen, from matching a user without a person.
bool TVprFrmOnLinePracovnik::ChosenIsLoggedIn() const
{
    return m_selectedWorkerID > 0 && m_selectedWorkerID == VprUserPersonID();
}

// The framework gets the error first; the general error window opens when it did not deal with it.
void TVprFrmOnLinePracovnik::ShowError(const std::exception& error, const QString& text)
{
    if (!HandleDatabaseError(error, text))
        acShowDatabaseException(error, text, this);
}

// Brings the window to life in a fixed order: database, stopwatch, event listener, worker filter,
// lookups, lists and last the timers. A failure on the way marks the window to close, and the
// timers are then never started.
void TVprFrmOnLinePracovnik::Start()
{
    m_starting = true;
    m_lastDate = Now().date();
    m_locateAfterDateChange = false;
    const TacHourGlassCursor cursor;
    TacDatabase* database = AppCentre ? AppCentre->BaseDatabase() : nullptr;
    if (!database || !database->Connected()) {
        SetCloseForm(true);
        return;
    }
    for (TacTransaction* transaction : {m_traStopky, m_traPresun, m_traCiselniky})
        transaction->SetDefaultDatabase(database);
    for (TacQuery* query : {m_qStopky, m_qStopkyDetail, m_qStopkyCinnosti})
        query->SetDatabase(database);
    m_stopky = std::make_unique<TVprStopky>(*m_traPresun, VprUserPersonID());
    if (m_clock.isValid())
        m_stopky->SetClock(m_clock.date(), m_clock.time());
    {
        // Today's date is set silently: the lists are not connected yet, and OpenQuery reads the
        // day from the control later anyway.
        const QSignalBlocker blocker(m_ui->dedDatStopky);
        SetChosenDay(Now().date());
    }
    try {
        // The running activity is looked up first, because the save that follows concerns it. The
        // argument false saves the time so far and leaves it running, while StopActivity passes
        // true.
        m_stopky->FillRunningActivityRecord();
        if (m_stopky->Running().IsRunning)
            m_stopky->SaveActuallyRunningActivity(false);
        m_events = std::make_unique<kis::fb::EventListener>(*database,
                                                            QStringList{QStringLiteral("STOPKY_REFRESH")});
        connect(m_events.get(), &kis::fb::EventListener::EventReceived, this,
                [this](const QString& name, int) {
                    if (name.toUpper() == QLatin1String("STOPKY_REFRESH"))
                        RefreshDataInWholeStoppers();
                });
        // This has its own handler because the favourites are not essential: a failure is reported
        // and the window still opens.
        try {
            m_stopky->InsertFavourites();
        } catch (const std::exception& error) {
            ShowError(error, QStringLiteral("Nastala chyba při ukládání činnosti!"));
        }
        m_workerFilter->Fill(m_traCiselniky);
        // When the user is not among the offered workers the ID becomes -1. ChosenIsLoggedIn is
        // then false, which keeps the changing actions off.
        m_selectedWorkerID = m_workerFilter->SelectWorker(VprUserPersonID()) ? VprUserPersonID() : -1;
        m_cache->Open();
        m_rozprac->OpenLookups();
        m_editAllWorkers = VprEditAllWorkers(*this);
        m_workerFilter->Combo()->setEnabled(m_editAllWorkers);
        if (AppCentre->Units() && AppCentre->Units()->Active()) {
            // The module's setting decides which unit columns are hidden, and the column editor is
            // switched on only when units are in use.
            const TModuleUnitsSettings setting = GetModuleUnitsSettings(QString::fromLatin1(csVprModuleName));
            HideUnitsColumns(*m_ui->grdStopky, setting);
            if (setting != musNone)
                m_unitsColumn->SetActive(true);
        }
        if (!m_traStopky->InTransaction())
            m_traStopky->StartTransaction();
        // Opening the activities runs AfterActivitiesOpen, which queues the loading of the slices.
        // That is why the slices are not opened here.
        OpenQuery(m_qStopky);
        OpenQuery(m_qStopkyCinnosti);
        m_rozprac->Open();
    } catch (const std::exception& error) {
        ShowError(error, GetMessage(QStringLiteral("messages.errors.cannot_open_data")));
        SetCloseForm(true);
        return;
    }
    // The settings are read while m_starting still holds; after that the window reacts to the user
    // and the timers may run.
    ReadSettings();
    m_starting = false;
    m_secondTimer->start();
    m_minuteTimer->start();
    ShowActivitiesSum();
    UpdateActions();
}

// Sets the parameters afresh and opens the query, so a changed worker, day or focused activity
// takes effect here. The caller sees to the transaction and to errors.
void TVprFrmOnLinePracovnik::OpenQuery(TacQuery* query)
{
    query->Close();
    if (query == m_qStopky) {
        query->ParamByName(QStringLiteral("AID")).Clear();
        // Without a chosen day the parameter stays null and the activities are not limited to one
        // date.
        const QDate day = ChosenDay();
        if (day.isValid())
            query->ParamByName(QStringLiteral("ADATUM_CINNOSTI")).SetValue(day);
        else
            query->ParamByName(QStringLiteral("ADATUM_CINNOSTI")).Clear();
        query->ParamByName(QStringLiteral("AID_PRACOVNIKA")).SetValue(m_selectedWorkerID);
    } else if (query == m_qStopkyCinnosti) {
        query->ParamByName(QStringLiteral("AID")).Clear();
        query->ParamByName(QStringLiteral("ADATUM_CINNOSTI")).Clear();
        query->ParamByName(QStringLiteral("AID_PRACOVNIKA")).SetValue(m_selectedWorkerID);
    } else if (query == m_qStopkyDetail) {
        query->ParamByName(QStringLiteral("AID")).Clear();
        // The slices belong to the focused activity. Without one, -1 is passed in place of its ID.
        const int row = FocusedActivityRow();
        query->ParamByName(QStringLiteral("AID_VPR_STOPKY"))
            .SetValue(row >= 0 ? IntField(*m_qStopky, row, "ID") : -1);
    }
    query->Open();
}

// Reads one list again and puts the focus back on the same record. Errors are shown here and not
// passed on, so a caller that refreshes several lists gets to the next one.
void TVprFrmOnLinePracovnik::RefreshData(kis::data::DataSet* dataSet)
{
    if (!dataSet)
        return;
    const TacHourGlassCursor cursor;
    try {
        if (dataSet == m_rozprac->qRozprac()) {
            m_rozprac->Open();
            return;
        }
        auto* query = qobject_cast<TacQuery*>(dataSet);
        // A query without a database has not been set up by Start yet, so there is nothing to
        // read.
        if (!query || !query->Database())
            return;
        kis::ui::Grid* grid = query == m_qStopky         ? m_ui->grdStopky
                              : query == m_qStopkyDetail ? m_ui->grdStopkyDetail
                                                         : m_ui->grdStopkyCinnosti;
        // The ID is remembered and not the row, since the row's position can change when the list
        // is read again.
        const int row = grid->FocusedSourceRow();
        const kis::Variant key =
            row >= 0 && query->Active() ? kis::Variant(IntField(*query, row, "ID")) : kis::Variant::Null();
        if (!m_traStopky->InTransaction())
            m_traStopky->StartTransaction();
        OpenQuery(query);
        // RecNo counts from 1 and source rows from 0, so the fifth record is row 4. When the slice
        // is gone or none was focused, the last one takes the focus.
        if (!key.IsNull() && query->Locate(QStringLiteral("ID"), key))
            grid->SetFocusedSourceRow(query->RecNo() - 1);
        else if (query == m_qStopkyDetail)
            FocusLastSlice();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, GetMessage(QStringLiteral("messages.errors.cannot_refresh_data")),
                                this);
    }
    ShowActivitiesSum();
}

// Follows a start or a stop and the database event. Besides the lists it reads the record of the
// running activity again, because another program may have started or stopped one, and CloseQuery
// relies on it.
void TVprFrmOnLinePracovnik::RefreshDataInWholeStoppers()
{
    for (kis::data::DataSet* dataSet :
         {static_cast<kis::data::DataSet*>(m_qStopky), static_cast<kis::data::DataSet*>(m_qStopkyDetail),
          static_cast<kis::data::DataSet*>(m_qStopkyCinnosti)})
        RefreshData(dataSet);
    try {
        m_stopky->FillRunningActivityRecord();
    } catch (const std::exception& error) {
        ShowError(error, GetMessage(QStringLiteral("messages.errors.cannot_refresh_data")));
    }
    UpdateActions();
}

// Filling and preselecting the filter in Start also counts as a choice; m_starting keeps that from
// reading lists that are not open yet.
void TVprFrmOnLinePracovnik::WorkerChosen()
{
    if (m_starting)
        return;
    m_selectedWorkerID = m_workerFilter->SelectedWorkerID();
    for (kis::data::DataSet* dataSet :
         {static_cast<kis::data::DataSet*>(m_qStopky), static_cast<kis::data::DataSet*>(m_qStopkyDetail),
          static_cast<kis::data::DataSet*>(m_qStopkyCinnosti),
          static_cast<kis::data::DataSet*>(m_rozprac->qRozprac())})
        RefreshData(dataSet);
    UpdateActions();
}

// The slices are closed first, because they belong to an activity of the previous day. Opening the
// activities then leads through AfterActivitiesOpen to the slices of the new focused row.
void TVprFrmOnLinePracovnik::DayChosen()
{
    if (m_starting)
        return;
    try {
        m_qStopkyDetail->Close();
        OpenQuery(m_qStopky);
    } catch (const std::exception& error) {
        ShowError(error, GetMessage(QStringLiteral("messages.errors.cannot_open_data")));
    }
    ShowActivitiesSum();
    UpdateActions();
}

// Chooses the row to focus after the activities have been read: normally the running one, and
// after a jump from the unconfirmed list the one that was double-clicked there.
void TVprFrmOnLinePracovnik::AfterActivitiesOpen()
{
    kis::data::DataSet& rows = *m_qStopky;
    int target = -1;
    if (m_locateAfterDateChange) {
        // The request holds for one opening; a later refresh goes back to looking for the running
        // activity.
        m_locateAfterDateChange = false;
        const int focused = m_ui->grdStopkyCinnosti->FocusedSourceRow();
        // 0 means that no unconfirmed row is focused, and the search below then falls back to the
        // running activity.
        const int wanted = focused >= 0 ? IntField(*m_qStopkyCinnosti, focused, "ID") : 0;
        for (int row = 0; row < rows.RecordCount() && target < 0; ++row)
            if (wanted ? IntField(rows, row, "ID") == wanted : IntField(rows, row, "STATUS") == 1)
                target = row;
    } else {
        for (int row = 0; row < rows.RecordCount() && target < 0; ++row)
            if (IntField(rows, row, "STATUS") == 1)
                target = row;
    }
    // Queued until the event loop runs, so the grid has taken in the new rows. It therefore also
    // comes after the row that RefreshData sets, and a running activity wins the focus.
    if (target >= 0)
        QTimer::singleShot(0, this, [this, target] {
            m_ui->grdStopky->ClearSelection();
            m_ui->grdStopky->SetFocusedSourceRow(target);
            m_ui->grdStopky->SelectSourceRows({target});
        });
    // Queued behind the selection, so the slices are read for the row chosen above. It is needed
    // without a target too, as the focused activity may be a different one after reading.
    QTimer::singleShot(0, this, &TVprFrmOnLinePracovnik::FocusedActivityChanged);
}

// The activity's delete asks for a focused slice: the last one is, as the grid shows the slices read.
void TVprFrmOnLinePracovnik::FocusLastSlice()
{
    if (!m_qStopkyDetail->Active() || m_qStopkyDetail->IsEmpty())
        return;
    // Moving to the last record makes RecNo the number of slices: with four of them it is 4, and
    // the row is 3.
    m_qStopkyDetail->Last();
    m_ui->grdStopkyDetail->SetFocusedSourceRow(m_qStopkyDetail->RecNo() - 1);
}

int TVprFrmOnLinePracovnik::FocusedActivityRow() const
{
    return m_qStopky->Active() ? m_ui->grdStopky->FocusedSourceRow() : -1;
}

// The old slices are closed whatever comes next, so that none from another activity stay on show
// when no row is focused. The last new slice gets the focus, which UpdateActions needs in order to
// judge the deletion.
void TVprFrmOnLinePracovnik::FocusedActivityChanged()
{
    try {
        m_qStopkyDetail->Close();
        if (FocusedActivityRow() >= 0 && !m_qStopky->IsEmpty()) {
            OpenQuery(m_qStopkyDetail);
            FocusLastSlice();
        }
    } catch (const std::exception& error) {
        ShowError(error, GetMessage(QStringLiteral("messages.errors.cannot_open_data")));
    }
    UpdateActions();
}

// Takes the user from an unconfirmed activity to the same one in the main list, changing the day
// when necessary.
void TVprFrmOnLinePracovnik::UnconfirmedDoubleClicked()
{
    const int row = m_ui->grdStopkyCinnosti->FocusedSourceRow();
    if (row < 0 || !m_qStopkyCinnosti->Active())
        return;
    const QDate day =
        m_qStopkyCinnosti
            ->ValueAt(row, m_qStopkyCinnosti->FieldByName(QStringLiteral("DATUM_CINNOSTI")).FieldNo())
            .AsDate();
    // With all days shown the chosen day is invalid and differs as well, so the window narrows to
    // the activity's day. The flag must be set first: SetChosenDay reads the activities before it
    // returns, and AfterActivitiesOpen looks at the flag then.
    if (day != ChosenDay()) {
        m_locateAfterDateChange = true;
        SetChosenDay(day);
        return;
    }
    const int id = IntField(*m_qStopkyCinnosti, row, "ID");
    for (int activity = 0; activity < m_qStopky->RecordCount(); ++activity)
        if (IntField(*m_qStopky, activity, "ID") == id) {
            m_ui->grdStopky->ClearSelection();
            m_ui->grdStopky->SetFocusedSourceRow(activity);
            m_ui->grdStopky->SelectSourceRows({activity});
        }
}

// Gives a row's time as a fraction of a day. A row that is not running has it stored. A running
// activity, known by the column POCET_HODIN_BEZ_POSLEDNIHO, adds the time of its open slice:
// 0.0625 for the closed ones and half an hour, about 0.0208, make 0.0833 or two hours. A running
// slice is measured from its own start.
double TVprFrmOnLinePracovnik::ElapsedOfRow(const kis::data::DataSet& rows, int row) const
{
    if (IntField(rows, row, "STATUS") != 1)
        return FloatField(rows, row, "POCET_HODIN");
    // An activity: its closed slices and the open one's time up to now.
    if (rows.FindField(QStringLiteral("POCET_HODIN_BEZ_POSLEDNIHO")))
        return FloatField(rows, row, "POCET_HODIN_BEZ_POSLEDNIHO") +
               VprRunningSince(DateField(rows, row, "DATUM_CINNOSTI"),
                               FloatField(rows, row, "CAS_OD_POSLEDNIHO"), Now());
    // The open slice of the focused activity.
    const kis::data::Field* from = rows.FindField(QStringLiteral("CAS_OD"));
    if (!from)
        return 0;
    // A slice carries its start time but not its date, so the date comes from the focused
    // activity, to which the shown slices belong.
    const kis::Variant day = FocusedValue(m_ui->grdStopky, QStringLiteral("DATUM_CINNOSTI"));
    // The start becomes a fraction of a day, as CAS_OD_POSLEDNIHO is passed for an activity: 06:00
    // is 21,600,000 ms, which gives 0.25.
    const QTime start = rows.ValueAt(row, from->FieldNo()).AsTime();
    return VprRunningSince(day.IsNull() ? QDate() : day.AsDate(), start.msecsSinceStartOfDay() / 86400000.0,
                           Now());
}

// Adds up the shown activities, the running one included, so SecondTick calls it to keep both
// totals moving. Rows of 0.0625 and 0.125 give 0.1875, which is four and a half hours.
void TVprFrmOnLinePracovnik::ShowActivitiesSum()
{
    if (!m_qStopky->Active())
        return;
    double total = 0;
    for (int row = 0; row < m_qStopky->RecordCount(); ++row)
        total += ElapsedOfRow(*m_qStopky, row);
    m_ui->lblSoucetStopek->setText(QStringLiteral("Součet: %1").arg(VprDurationText(total)));
    if (auto* panel = findChild<QLabel*>(QStringLiteral("lblNastopovano")))
        panel->setText(QStringLiteral(" Nastopováno: %1").arg(VprHoursText(total)));
}

// Builds the list of selected IDs as text, "(12,15)" for two rows, and leaves out those that are
// running. An empty text means that nothing usable was selected or the list is closed.
QString TVprFrmOnLinePracovnik::GetSelectedRecord(kis::ui::Grid* grid, TGetRecsReason reason)
{
    const auto* model = qobject_cast<const kis::data::DataSetModel*>(grid->SourceModel());
    const kis::data::DataSet* rows = model ? model->GetDataSet() : nullptr;
    if (!rows || !rows->Active())
        return {};
    // The status is tested in these two grids alone; rows selected in another grid are all taken.
    const bool activityOrSlice = grid == m_ui->grdStopky || grid == m_ui->grdStopkyDetail;
    QString ids;
    bool warned = false;
    for (const int row : grid->SelectedSourceRows()) {
        // A running row is skipped whatever the reason, but only a deletion or a move tells the
        // user about it, and once for the whole selection. With grrCommon it is left out silently.
        if (activityOrSlice && IntField(*rows, row, "STATUS") == 1) {
            if (!warned && reason == grrDelete)
                acMessageDlg(QStringLiteral("Nelze smazat činnost, která právě běží."), mtWarning, {mbOK}, 0);
            if (!warned && reason == grrMoveToRozprac)
                acMessageDlg(QStringLiteral("Nelze přesunout činnost, která právě běží."), mtWarning, {mbOK},
                             0);
            warned = warned || reason != grrCommon;
            continue;
        }
        ids += QStringLiteral("%1,").arg(IntField(*rows, row, "ID"));
    }
    if (ids.isEmpty())
        return {};
    // Each ID was added with a comma behind it, so the last comma is removed before the brackets
    // are added.
    ids.chop(1);
    return u'(' + ids + u')';
}

// Tells whether the deletion is off because the focused activity is running, as opposed to a
// missing focus, an empty list or another worker's data. eventFilter uses it to let the key lead
// to the explanation.
bool TVprFrmOnLinePracovnik::RunningActivityKeepsDeleteOff()
{
    // The states may be older than the last change of focus or data, so they are worked out again
    // before being read.
    UpdateActions();
    if (actDeleteActivity->isEnabled() || !ActivitiesHaveFocus() || !m_qStopky->Active() ||
        m_qStopky->IsEmpty() || !ChosenIsLoggedIn())
        return false;
    const kis::Variant status = FocusedValue(m_ui->grdStopky, QStringLiteral("STATUS"));
    return !status.IsNull() && status.AsInt() == 1;
}

// The focus is usually held by the view inside the grid, so the grid's descendants count as well.
bool TVprFrmOnLinePracovnik::ActivitiesHaveFocus() const
{
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == m_ui->grdStopky || m_ui->grdStopky->isAncestorOf(focused));
}

kis::Variant TVprFrmOnLinePracovnik::FocusedValue(kis::ui::Grid* grid, const QString& field) const
{
    return VprFocusedValue(*grid, field);
}

// Works out afresh what is allowed, without keeping any state of its own, so it can be called at
// any time and as often as needed. StartStopActivity and the delete key rely on the result.
void TVprFrmOnLinePracovnik::UpdateActions()
{
    if (!m_qStopky)
        return;
    const bool activities = ActivitiesHaveFocus() && m_qStopky->Active();
    const bool any = activities && !m_qStopky->IsEmpty();
    // The filter comes into being with the toolbars, so an earlier call has to do without it.
    const bool workerNamed = m_workerFilter && !m_workerFilter->Combo()->currentText().isEmpty();
    const kis::Variant status = FocusedValue(m_ui->grdStopky, QStringLiteral("STATUS"));
    const bool oneFocused = any && m_ui->grdStopky->SelectedCount() == 1 && !status.IsNull();
    const bool own = ChosenIsLoggedIn();
    // Starting needs a single selected row that is not running, the user's own activities and
    // today chosen as the day. With all days shown the chosen day is invalid, so starting is off
    // even on an activity of today.
    actStartActivity->setEnabled(oneFocused && status.AsInt() != 1 && ChosenDay() == Now().date() && own);
    actStopActivity->setEnabled(oneFocused && status.AsInt() != 0 && own);
    actNewActivity->setEnabled(activities && workerNamed && own);
    // Looking at an activity needs no more than a row, so it is open for other workers' activities
    // and for other days too.
    actOpenActivity->setEnabled(any);
    const kis::Variant focusedDay = FocusedValue(m_ui->grdStopky, QStringLiteral("DATUM_CINNOSTI"));
    const QDate day = focusedDay.IsNull() ? QDate() : focusedDay.AsDate();
    // Editing goes by the activity's own day and not by the chosen one, so it also works on
    // today's activity while all days are shown.
    actEditActivity->setEnabled(any && !status.IsNull() && status.AsInt() == 0 && day == Now().date() && own);
    const kis::Variant sliceStatus = FocusedValue(m_ui->grdStopkyDetail, QStringLiteral("STATUS"));
    // Deleting an activity depends on the focused slice, which must have status 0. FocusLastSlice
    // sees to it that there is one after reading, and the last slice is the one that can be
    // running.
    actDeleteActivity->setEnabled(any && own && !sliceStatus.IsNull() && sliceStatus.AsInt() == 0);
    actRefreshActivity->setEnabled(activities && workerNamed);
    const QWidget* focused = QApplication::focusWidget();
    const bool unconfirmed =
        focused && m_ui->grdStopkyCinnosti->isAncestorOf(focused) && m_qStopkyCinnosti->Active();
    actRefreshAllActivity->setEnabled(unconfirmed && workerNamed);
    const bool slices = focused && m_ui->grdStopkyDetail->isAncestorOf(focused) &&
                        m_qStopkyDetail->Active() && !m_qStopkyDetail->IsEmpty();
    actDeleteDetailActivity->setEnabled(slices && own && !sliceStatus.IsNull() && sliceStatus.AsInt() == 0);
    // Moving is allowed for any status but running. The move of a group additionally needs at
    // least two selected rows.
    const bool movable = any && !status.IsNull() && status.AsInt() != 1 && own;
    m_rozprac->actMoveSumRozprac->setEnabled(movable);
    m_rozprac->actMoveDetailRozprac->setEnabled(movable);
    m_rozprac->actMoveSumGroupRozprac->setEnabled(movable && m_ui->grdStopky->SelectedCount() >= 2);
    m_rozprac->UpdateActions();
}

// Serves the double click and the Enter key. It goes through the actions, so a start or stop that
// their conditions forbid cannot be reached this way either.
void TVprFrmOnLinePracovnik::StartStopActivity()
{
    const kis::Variant status = FocusedValue(m_ui->grdStopky, QStringLiteral("STATUS"));
    if (status.IsNull())
        return;
    UpdateActions();
    QAction* action = status.AsInt() != 0 ? actStopActivity : actStartActivity;
    if (action->isEnabled())
        action->trigger();
}

// One activity runs at a time, so the running one is stopped first. If that fails, the new one is
// not started.
void TVprFrmOnLinePracovnik::StartActivity()
{
    const kis::Variant activity = FocusedValue(m_ui->grdStopky, QStringLiteral("ID"));
    if (activity.IsNull())
        return;
    try {
        m_stopky->SaveActuallyRunningActivity(true);
    } catch (const std::exception& error) {
        ShowError(error, QStringLiteral("Nastala chyba při ukládání činnosti!"));
        return;
    }
    try {
        m_stopky->StartActivity(activity.AsInt());
    } catch (const std::exception& error) {
        // A failed start is reported and the refresh still follows, because the previous activity
        // has been stopped by then and the lists must show it.
        ShowError(error, QStringLiteral("Nastala chyba při spouštění činnosti!"));
    }
    RefreshDataInWholeStoppers();
}

// The lists are read again even after an error, so that they show the state in the database and
// not the one expected.
void TVprFrmOnLinePracovnik::StopActivity()
{
    try {
        m_stopky->SaveActuallyRunningActivity(true);
    } catch (const std::exception& error) {
        ShowError(error, QStringLiteral("Nastala chyba při ukládání činnosti!"));
    }
    RefreshDataInWholeStoppers();
}

// The question comes first and the selection is read after it; GetSelectedRecord then leaves out
// running rows and says so. Deleted activities need no separate refresh of the slices, since
// opening the activities loads them again.
void TVprFrmOnLinePracovnik::DeleteRows(bool slices)
{
    if (acMessageDlg(GetMessage(QStringLiteral("messages.confirmations.delete_record")), mtConfirmation,
                     {mbYes, mbNo}, 0) != mrYes)
        return;
    const TacHourGlassCursor cursor;
    const QString ids = GetSelectedRecord(slices ? m_ui->grdStopkyDetail : m_ui->grdStopky, grrDelete);
    try {
        if (slices)
            m_stopky->DeleteSlices(ids);
        else
            m_stopky->DeleteActivities(ids);
    } catch (const std::exception& error) {
        ShowError(error, QStringLiteral("Nastala chyba při mazání činnosti!"));
    }
    RefreshData(slices ? static_cast<kis::data::DataSet*>(m_qStopkyDetail) : m_qStopky);
}

// Opens the activity editor for the mode given by the action: 0 starts a new record and passes no
// IDs, the other modes pass the records to work on.
void TVprFrmOnLinePracovnik::OpenActivityEditor(int mode)
{
    const TacHourGlassCursor cursor;
    TrpsClassCreator& creator = ClassCreator();
    // The editor is found by its class name at run time, and without that class nothing is opened.
    const QMetaObject* editor = GetClass(QStringLiteral("TVprEditOnLinePracovnikCinnosti"), false);
    if (!editor)
        return;
    creator.SetClassToCreate(editor);
    creator.InternalParameters().PutValue(QLatin1String(csEditMode), mode);
    if (mode != 0) {
        QStringList ids;
        for (const int row : m_ui->grdStopky->SelectedSourceRows())
            ids << QString::number(IntField(*m_qStopky, row, "ID"));
        // Two or more selected rows are passed as a text such as "12,15". With one or none the
        // focused activity is used, passed as a single value.
        if (ids.size() < 2) {
            const kis::Variant id = FocusedValue(m_ui->grdStopky, QStringLiteral("ID"));
            if (!id.IsNull())
                creator.InternalParameters().PutValue(QLatin1String(csEditedRecords), id);
        } else {
            creator.InternalParameters().PutValue(QLatin1String(csEditedRecords), ids.join(u','));
        }
    }
    creator.Parameters().PutValue(QStringLiteral("AID_PRACOVNIKA"), m_selectedWorkerID);
    creator.InternalParameters().PutValue(QLatin1String(csCallClassName),
                                          QStringLiteral("TVprFrmOnLinePracovnik"));
    creator.SetCallForm(this);
    try {
        creator.CreateClassAndShowModal();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, GetMessage(QStringLiteral("messages.errors.cannot_open_data")), this);
    }
}

// Opens the settings window and applies them after OK. They are refreshed first, since
// ReadSettings would otherwise work with the values loaded before.
void TVprFrmOnLinePracovnik::OpenOptions()
{
    TrpsClassCreator& creator = ClassCreator();
    const QMetaObject* options = GetClass(QStringLiteral("TVprConfigOnLinePracovnik"), true);
    if (!options)
        return;
    creator.SetClassToCreate(options);
    creator.SetCallForm(this);
    creator.InternalParameters().PutValue(QStringLiteral("CALLFORMCLASSNAME"),
                                          QStringLiteral("TVprFrmOnLinePracovnik"));
    creator.InternalParameters().PutValue(QStringLiteral("CALLFORMCAPTION"), windowTitle());
    creator.OnCloseModal = [this](int result, TVarList&, TVarList&) {
        if (result == mrOk && UserSettings()) {
            UserSettings()->Refresh();
            ReadSettings();
        }
    };
    try {
        creator.CreateClassAndShowModal();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, GetMessage(QStringLiteral("messages.errors.cannot_open_data")), this);
    }
}

// Missing settings or a missing value count as false, so the page's columns keep their own widths.
void TVprFrmOnLinePracovnik::ReadSettings()
{
    const TacUserSettings* settings = UserSettings();
    m_autoAlignColumns = settings && settings->Active() &&
                         settings->ValueExists(QStringLiteral("AutoAlignColumns")) &&
                         settings->GetValue(QStringLiteral("AutoAlignColumns")).AsBool();
    m_rozprac->Grid()->SetColumnAutoWidth(m_autoAlignColumns);
}

// Moves the running times forward on screen and notices when a new day has begun.
void TVprFrmOnLinePracovnik::SecondTick()
{
    // Stopped for the duration of the work, so that an error message that waits for the user does
    // not let further ticks in; it is started again at the end.
    m_secondTimer->stop();
    const QDate today = Now().date();
    if (today != m_lastDate && m_stopky) {
        // Stored before the save, so that a failure is reported once and not again with the next
        // second.
        m_lastDate = today;
        try {
            // At the change of day the running activity is saved without being stopped, and then
            // the favourites are inserted as they are in Start.
            m_stopky->SaveActuallyRunningActivity(false);
            m_stopky->InsertFavourites();
        } catch (const std::exception& error) {
            ShowError(error, QStringLiteral("Nastala chyba při ukládání činnosti!"));
        }
    }
    // Repainting is enough, because the delegates ask ElapsedOfRow for the current time when they
    // draw.
    for (kis::ui::Grid* grid : {m_ui->grdStopky, m_ui->grdStopkyDetail, m_ui->grdStopkyCinnosti})
        grid->View()->viewport()->update();
    ShowActivitiesSum();
    m_secondTimer->start();
}

// Saves the running activity's time without ending it, so that the database lags behind by about a
// minute at most while saving succeeds.
void TVprFrmOnLinePracovnik::MinuteTick()
{
    if (Creating() || !m_stopky)
        return;
    try {
        m_stopky->SaveActuallyRunningActivity(false);
    } catch (const std::exception& error) {
        ShowError(error, QStringLiteral("Nastala chyba při ukládání činnosti!"));
    }
}

// Switches the page and marks its menu row in bold. Page 1 is the one whose changes may be
// unsaved, so leaving it asks first.
void TVprFrmOnLinePracovnik::ShowMenuPage(int index)
{
    // The list reports -1 when no row is current, and there is no page for that.
    if (index < 0)
        return;
    if (m_ui->pcGrid->currentIndex() == 1 && index != 1 && !m_rozprac->AskToSave()) {
        // The menu row has already moved when the user decides to stay, so it is put back. The
        // signal is blocked, otherwise this would run ShowMenuPage again.
        const QSignalBlocker blocker(m_ui->nbMenu);
        m_ui->nbMenu->setCurrentRow(1);
        return;
    }
    m_ui->pcGrid->setCurrentIndex(index);
    for (int row = 0; row < m_ui->nbMenu->count(); ++row) {
        QFont font = m_ui->nbMenu->item(row)->font();
        font.setBold(row == index);
        m_ui->nbMenu->item(row)->setFont(font);
    }
    UpdateActions();
}

// Unsaved changes on the page can keep the window open. The running activity cannot: it is merely
// settled here, stopped or left running as the user or the settings say.
void TVprFrmOnLinePracovnik::CloseQuery(bool& canClose)
{
    canClose = m_rozprac->AskToSave();
    if (!canClose || !m_stopky || !m_stopky->Running().IsRunning)
        return;
    const TacUserSettings* settings = UserSettings();
    if (!settings || !settings->Active())
        return;
    bool stop = false;
    // Without a stored AutoAsk the user is asked. If asking is switched off, AutoStop decides, and
    // when that is missing the activity goes on running.
    const bool ask = !settings->ValueExists(QStringLiteral("AutoAsk")) ||
                     settings->GetValue(QStringLiteral("AutoAsk")).AsBool();
    if (ask)
        stop = acMessageDlg(QStringLiteral("Některá z činností ve stopkách je zapnutá, chcete jí ukončit?"),
                            mtConfirmation, {mbYes, mbNo}, 0) == mrYes;
    else
        stop = settings->ValueExists(QStringLiteral("AutoStop")) &&
               settings->GetValue(QStringLiteral("AutoStop")).AsBool();
    try {
        // The time is saved in both cases; the flag just says whether the activity ends with it.
        m_stopky->SaveActuallyRunningActivity(stop);
    } catch (const std::exception& error) {
        ShowError(error, QStringLiteral("Nastala chyba při ukládání činnosti!"));
    }
}

void TVprFrmOnLinePracovnik::AfterLoadFormSettings()
{
    TrpsMenuForm::AfterLoadFormSettings();
}

// Restores the layout that SaveFormSettings wrote under the same keys. Values that are missing or
// out of range are passed over, and the layout from the form stays.
void TVprFrmOnLinePracovnik::LoadFormSettings()
{
    TrpsMenuForm::LoadFormSettings();
    const TacUserSettings* settings = UserSettings();
    if (!settings || !settings->Active())
        return;
    // -1 stands for a missing value; the tests below reject it along with the 0 that may have been
    // stored for a hidden pane.
    const auto size = [settings](const char* key) {
        const QString name = QStringLiteral("FormSettings.") + QLatin1String(key);
        return settings->ValueExists(name) ? settings->GetValue(name).AsInt() : -1;
    };
    // The other pane gets what is left, but at least 200. A window 1000 wide with a menu of 180
    // gives 180 and 820; at a width of 300 the 120 left over would be raised to 200.
    if (const int menu = size("nbMenu"); menu > 0)
        m_ui->splMenu->setSizes({menu, std::max(200, width() - menu)});
    if (const int detail = size("pnlStopkyDetail"); detail > 0)
        m_ui->pnlStopkyDetail->setSizes({std::max(120, m_ui->pnlStopkyDetail->height() - detail), detail});
    if (const int slices = size("pcStopkyDetail"); slices > 0)
        m_ui->pcStopkyDetail->setSizes({slices, std::max(120, m_ui->pcStopkyDetail->width() - slices)});
    // The index is checked against the menu's rows, since the stored one may not exist. Setting
    // the row runs ShowMenuPage, which switches the page.
    if (const int page = size("csPageControlIndex"); page >= 0 && page < m_ui->nbMenu->count())
        m_ui->nbMenu->setCurrentRow(page);
    // A grid's view is stored under its object name, so renaming a grid means that its saved view
    // is no longer found.
    for (kis::ui::Grid* grid :
         {m_ui->grdStopky, m_ui->grdStopkyDetail, m_ui->grdStopkyCinnosti, m_rozprac->Grid()})
        if (const std::optional<QByteArray> view =
                settings->ReadBlobValue(QStringLiteral("GridsSettings.") + grid->objectName()))
            grid->RestoreView(*view);
}

// The pane numbers must match those in LoadFormSettings: the first pane for the menu and for the
// slices, the second for the detail panel. A pane that does not exist gives 0, which loading
// ignores.
void TVprFrmOnLinePracovnik::SaveFormSettings()
{
    TrpsMenuForm::SaveFormSettings();
    TacUserSettings* settings = UserSettings();
    if (!settings || !settings->Active())
        return;
    settings->SetValue(QStringLiteral("FormSettings.nbMenu"), m_ui->splMenu->sizes().value(0));
    settings->SetValue(QStringLiteral("FormSettings.pnlStopkyDetail"),
                       m_ui->pnlStopkyDetail->sizes().value(1));
    settings->SetValue(QStringLiteral("FormSettings.pcStopkyDetail"), m_ui->pcStopkyDetail->sizes().value(0));
    settings->SetValue(QStringLiteral("FormSettings.csPageControlIndex"), m_ui->nbMenu->currentRow());
    for (kis::ui::Grid* grid :
         {m_ui->grdStopky, m_ui->grdStopkyDetail, m_ui->grdStopkyCinnosti, m_rozprac->Grid()})
        settings->WriteBlobValue(QStringLiteral("GridsSettings.") + grid->objectName(), grid->SaveView());
}

// Handles keys before the grid's view sees them. Returning true ends the handling of the key, and
// what is not meant here goes on to the base class.
bool TVprFrmOnLinePracovnik::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == m_ui->grdStopky->View()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter is taken with any modifier, so the view does not react to it, but it starts or
        // stops the activity only when pressed alone.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() == Qt::NoModifier)
                StartStopActivity();
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier &&
            RunningActivityKeepsDeleteOff()) {
            // The delete is off while the running slice is focused; the key still says why.
            DeleteRows(false);
            return true;
        }
    }
    // In place of the form's information, Shift+Ctrl+F1 names the window and its class; the key
    // is taken where it is first delivered.
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget() &&
        isAncestorOf(static_cast<QWidget*>(watched))) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is left out of the comparison, as it says where a key sits and not which
        // keys are held. Shift and Ctrl must both be down, and no other modifier with them.
        if (key->key() == Qt::Key_F1 &&
            (key->modifiers() & ~Qt::KeypadModifier) == (Qt::ShiftModifier | Qt::ControlModifier)) {
            acMessageDlg(
                QStringLiteral("%1 (%2)").arg(objectName(), QLatin1String(metaObject()->className())),
                mtInformation, {mbOK}, 0);
            return true;
        }
    }
    return TrpsMenuForm::eventFilter(watched, event);
}
