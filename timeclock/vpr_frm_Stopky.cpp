/*
 * Runs the time clock's main window: the worker's activities of the day, the time slices of the
 * focused one, and the timers that keep the running activity's hours current. The database is
 * first used in Start, which the first showing queues. Both lists are read through m_traStopky,
 * while TVprStopky works on m_traPresun and holds the record of the running activity that the
 * display, actions and deletes compare with. Changes made here, like a STOPKY_REFRESH event, lead
 * to RefreshAll. A real close goes through EndWork; with a tray an ordinary close only hides the
 * window.
 */
#include "vpr_frm_Stopky.h"

#include "ui_vpr_frm_Stopky.h"

#include "dm_ImageList.h"
#include "u_AppCore.h"
#include "vpr_edit_Stopky.h"
#include "vpr_u_StopkyRows.h"

#include "workreports/forms/vpr_u_stopkydelegates.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "fb/Events.h"
#include "fb/Statement.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString SavingFailed = QStringLiteral("Nastala chyba při ukládání činnosti!");
const QString StartingFailed = QStringLiteral("Nastala chyba při spouštění činnosti!");

// A result without that column gives 0 instead of failing, so callers need not check which columns
// the procedure returned.
int IntField(const kis::data::DataSet& rows, int row, const char* field)
{
    const kis::data::Field* column = rows.FindField(QLatin1String(field));
    return column ? rows.ValueAt(row, column->FieldNo()).AsInt() : 0;
}

// As IntField, but a missing column gives Null, which callers can tell from a stored 0.
kis::Variant FieldValue(const kis::data::DataSet& rows, int row, const char* field)
{
    const kis::data::Field* column = rows.FindField(QLatin1String(field));
    return column ? rows.ValueAt(row, column->FieldNo()) : kis::Variant::Null();
}

// A lookup model of units or unit items: ID and KOD, as the grid's unit columns show them.
void FillUnits(QStandardItemModel& model, const QVector<TUnitRow>& rows)
{
    // Emptied first, so filling the model again does not double its rows.
    model.clear();
    for (const TUnitRow& unit : rows) {
        // The key is the number the activities' rows hold.
        auto* key = new QStandardItem;
        key->setData(unit.ID, Qt::EditRole);
        model.appendRow({key, new QStandardItem(unit.KOD)});
    }
}

} // namespace

TVprFrmStopky::TVprFrmStopky(QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::TVprFrmStopky>()), m_traStopky(new TacTransaction(this)),
      m_traPresun(new TacTransaction(this)), m_qStopky(new TacQuery(this)),
      m_qStopkyDetail(new TacQuery(this)), m_dsStopky(new kis::data::DataSetModel(m_qStopky, this)),
      m_dsStopkyDetail(new kis::data::DataSetModel(m_qStopkyDetail, this)),
      m_mqUtvary(new QStandardItemModel(this)), m_mqPolozky(new QStandardItemModel(this)),
      m_pmTray(new QMenu(this)), m_secondTimer(new QTimer(this)), m_minuteTimer(new QTimer(this)),
      m_hintTimer(new QTimer(this))
{
    m_ui->setupUi(this);
    setWindowIcon(TdmImageList::Icon(TdmImageList::piTray));
    m_pmTray->setObjectName(QStringLiteral("pmTray"));
    m_lastDate = Now().date();
    CreateComponents();
    // The actions must exist before SetUpGrids, which connects the grids' signals and the
    // application's focus changes to UpdateActions, and that uses the action pointers unchecked.
    CreateActions();
    SetUpGrids();
    const int widths[] = {150, 100, 100};
    for (int panel = 0; panel < 3; ++panel) {
        m_panels[panel] = new QLabel(m_ui->StatusBar);
        m_panels[panel]->setObjectName(QStringLiteral("pnlStatus%1").arg(panel));
        m_panels[panel]->setMinimumWidth(widths[panel]);
        // Only the last panel has a stretch factor, so the database name takes the width the other
        // two leave.
        m_ui->StatusBar->addWidget(m_panels[panel], panel == 2 ? 1 : 0);
    }
    m_panels[1]->setText(QStringLiteral(" Nastopováno: "));
    m_secondTimer->setInterval(1000);
    connect(m_secondTimer, &QTimer::timeout, this, &TVprFrmStopky::SecondTick);
    m_minuteTimer->setInterval(60000);
    connect(m_minuteTimer, &QTimer::timeout, this, &TVprFrmStopky::MinuteTick);
    m_hintTimer->setSingleShot(true);
    m_hintTimer->setInterval(3000);
    CreateTray();
    BuildTrayMenu();
    // The session ending closes the window for good, not into the tray.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { m_closeAllowed = true; });
    resize(820, 440);
}

TVprFrmStopky::~TVprFrmStopky()
{
    // Destroying the child widgets can move the focus, and UpdateActions would then run on a
    // window that is half gone.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The listener goes before the transactions and queries, so no late event can start a refresh
    // during the teardown.
    m_events.reset();
    for (TacTransaction* transaction : {m_traStopky, m_traPresun})
        if (transaction->InTransaction()) {
            // An exception leaving a destructor would end the program, so each rollback is guarded
            // on its own and a failure of the first does not skip the second.
            try {
                transaction->Rollback();
            } catch (const std::exception&) {
                // A connection that is gone has nothing left to roll back.
            }
        }
}

kis::ui::Grid* TVprFrmStopky::ActivitiesGrid() const
{
    return m_ui->grdStopkyTV;
}

kis::ui::Grid* TVprFrmStopky::SlicesGrid() const
{
    return m_ui->grdStopkyDetailTV;
}

// Before Start has created m_stopky this gives an empty record, so callers can test IsRunning
// without a null check. The result is a reference to a shared record: copy it when the state
// before a change is needed, as ChooseTrayActivity does.
const TVprRunningActivity& TVprFrmStopky::Running() const
{
    static const TVprRunningActivity none;
    return m_stopky ? m_stopky->Running() : none;
}

QString TVprFrmStopky::StatusText(int panel) const
{
    return panel >= 0 && panel < 3 ? m_panels[panel]->text() : QString();
}

// A valid m_clock replaces the system time everywhere in this window and stands still until
// SetClock moves it; an invalid one brings the system time back.
QDateTime TVprFrmStopky::Now() const
{
    return m_clock.isValid() ? m_clock : QDateTime::currentDateTime();
}

void TVprFrmStopky::SetClock(const QDateTime& now)
{
    m_clock = now;
    // Only during the start does the remembered day follow the clock. Later it must stay behind,
    // because SecondTick recognises a new day by the difference between the two.
    if (m_starting)
        m_lastDate = Now().date();
    if (m_stopky)
        m_stopky->SetClock(now.date(), now.time());
}

void TVprFrmStopky::CreateComponents()
{
    m_traStopky->setObjectName(QStringLiteral("traStopky"));
    m_traPresun->setObjectName(QStringLiteral("traPresun"));
    // With "wait", a statement that meets a row locked by another transaction waits for it instead
    // of failing at once; "read_committed" lets a reopened list see what others have committed
    // since.
    const QStringList waiting{QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("wait"),
                              QStringLiteral("read_committed")};
    m_traStopky->SetParams(waiting);
    m_traPresun->SetParams(waiting);
    m_qStopky->setObjectName(QStringLiteral("qStopky"));
    m_qStopky->SetSQL(
        QStringLiteral("select * from P_VPR_STOPKY_R(:AID, :ADATUM_CINNOSTI, :AID_PRACOVNIKA)"));
    m_qStopkyDetail->setObjectName(QStringLiteral("qStopkyDetail"));
    m_qStopkyDetail->SetSQL(QStringLiteral("select * from P_VPR_STOPKY_DETAIL_R(:AID, :AID_VPR_STOPKY)"));
    for (TacQuery* query : {m_qStopky, m_qStopkyDetail}) {
        // Both lists share one transaction, apart from m_traPresun, which the changes use. A
        // commit or rollback of a change therefore does not touch the open lists.
        query->SetTransaction(m_traStopky);
        // ReopenDataSet relies on this ID to find the focused row again.
        query->SetKeyFields(QStringLiteral("ID"));
        query->SetReadOnly(true);
    }
}

void TVprFrmStopky::CreateActions()
{
    const auto action = [this](const char* name, const QString& caption, const QString& hint,
                               const QList<QKeySequence>& keys, int tag, auto slot) {
        auto* created = new QAction(caption, this);
        created->setObjectName(QLatin1String(name));
        created->setToolTip(hint);
        created->setShortcuts(keys);
        // The default for the actions made here. It lets both deletes use Ctrl+Del: each answers
        // only in the grid it is added to below. With window-wide shortcuts the key would be
        // ambiguous and Qt would trigger neither.
        created->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        created->setData(tag);
        connect(created, &QAction::triggered, this, slot);
        return created;
    };
    actStartActivity = action("actStartActivity", QStringLiteral("S&pustit činnost"),
                              QStringLiteral("Spustit činnost"), {}, 0, &TVprFrmStopky::StartActivity);
    actStopActivity = action("actStopActivity", QStringLiteral("&Zastavit činnost"),
                             QStringLiteral("Zastavit činnost"), {}, 0, &TVprFrmStopky::StopActivity);
    actDeleteDetailActivity = action(
        "actDeleteDetailActivity", QStringLiteral("Smazat &detail"), QStringLiteral("Smazat detail činnosti"),
        {QKeySequence(Qt::CTRL | Qt::Key_Delete)}, 0, [this] { DeleteRows(true); });
    actNewActivity = action(
        "actNewActivity", QStringLiteral("&Nová činnost..."), QStringLiteral("Nová činnost"),
        {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_I)}, 1, [this] { OpenEditor(0); });
    actOpenActivity =
        action("actOpenActivity", QStringLiteral("&Otevřít činnost..."), QStringLiteral("Otevřít činnost"),
               {QKeySequence(Qt::CTRL | Qt::Key_O)}, 3, [this] { OpenEditor(2); });
    actEditActivity =
        action("actEditActivity", QStringLiteral("&Upravit činnost..."), QStringLiteral("Upravit činnost"),
               {QKeySequence(Qt::CTRL | Qt::Key_E)}, 2, [this] { OpenEditor(1); });
    actDeleteActivity =
        action("actDeleteActivity", QStringLiteral("&Smazat činnost"), QStringLiteral("Smazat činnost"),
               {QKeySequence(Qt::CTRL | Qt::Key_Delete)}, 0, [this] { DeleteRows(false); });
    actRefreshActivity =
        action("actRefreshActivity", QStringLiteral("O&bnovit činnosti"), QStringLiteral("Obnovit činnosti"),
               {QKeySequence(Qt::CTRL | Qt::Key_R)}, 0, [this] {
                   const TacHourGlassCursor cursor;
                   RefreshAll();
               });
    // Closed, the window hides to the tray; this ends the program as the tray's "Konec" does.
    actQuit = action("actQuit", QStringLiteral("&Konec"), QStringLiteral("Ukončit stopky"),
                     {QKeySequence(Qt::CTRL | Qt::Key_Q)}, 0,
                     [this] { QTimer::singleShot(0, this, &TVprFrmStopky::Quit); });
    // The activities' keys work wherever the keys are in the window, on the focused activity; the
    // two deletes' Ctrl+Del in the list of what it deletes.
    for (QAction* windowWide :
         {actNewActivity, actOpenActivity, actEditActivity, actRefreshActivity, actQuit})
        windowWide->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only while its action belongs to a widget; adding these to the window
    // itself keeps their keys independent of the toolbars.
    addActions({actNewActivity, actOpenActivity, actEditActivity, actRefreshActivity, actQuit});
    m_ui->grdStopkyTV->addAction(actDeleteActivity);
    m_ui->grdStopkyDetailTV->addAction(actDeleteDetailActivity);

    QToolBar* editing = addToolBar(QStringLiteral("Editace"));
    editing->setObjectName(QStringLiteral("tbEditace"));
    editing->addActions(
        {actNewActivity, actOpenActivity, actEditActivity, actDeleteActivity, actRefreshActivity});
    QToolBar* functions = addToolBar(QStringLiteral("Funkce"));
    functions->setObjectName(QStringLiteral("tbFunkce"));
    functions->addActions({actStartActivity, actStopActivity});
    functions->addSeparator();
    functions->addAction(actDeleteDetailActivity);
    functions->addSeparator();
    functions->addAction(actQuit);
    for (QToolBar* bar : {editing, functions}) {
        bar->setMovable(false);
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Clicking a button leaves the keyboard focus in the list, so the user can go on with the
        // keys there.
        bar->setFocusPolicy(Qt::NoFocus);
        // A button shows its action's Alt letter and answers it; the buttons a narrow window hides
        // behind the bar's arrow are reached by Tab to it.
        for (QAction* shown : bar->actions())
            if (!shown->isSeparator())
                shown->setIconText(shown->text());
        if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            more->setFocusPolicy(Qt::TabFocus);
    }

    auto* activities = new QMenu(this);
    activities->setObjectName(QStringLiteral("pmStopky"));
    activities->addActions(
        {actNewActivity, actOpenActivity, actEditActivity, actDeleteActivity, actRefreshActivity});
    QMenu* startStop = activities->addMenu(QStringLiteral("Funkce"));
    startStop->addActions({actStartActivity, actStopActivity});
    auto* slices = new QMenu(this);
    slices->setObjectName(QStringLiteral("pmStopkyDetail"));
    slices->addAction(actDeleteDetailActivity);
    for (auto [grid, menu] :
         {std::pair{m_ui->grdStopkyTV, activities}, std::pair{m_ui->grdStopkyDetailTV, slices}}) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &kis::ui::Grid::ContextMenuRequested, menu,
                [menu](const QPoint& at) { menu->popup(at); });
    }
}

void TVprFrmStopky::SetUpGrids()
{
    // The state shows as a picture under an empty caption.
    kis::ui::GridColumn status(QStringLiteral("STATUS"), QStringLiteral(" "), 40);
    status.Customizable = false;
    kis::ui::GridColumn unit(QStringLiteral("ID_UTVARU"), QStringLiteral("Útvar"), 100);
    // The lookup models are empty at this point; Start fills them once the units have been loaded,
    // and the grid shows the code that belongs to the stored number.
    unit.Lookup.Model = m_mqUtvary;
    kis::ui::GridColumn item(QStringLiteral("ID_POLOZKY_UTVARU"), QStringLiteral("Položka"), 100);
    item.Lookup.Model = m_mqPolozky;
    kis::ui::Grid& activities = *m_ui->grdStopkyTV;
    activities.SetColumns({status,
                           {QStringLiteral("POPIS"), QStringLiteral("Popis"), 220},
                           {QStringLiteral("POCET_HODIN"), QStringLiteral("Počet hodin (zaokrouhleno)"), 200},
                           unit,
                           item});
    activities.SetSourceModel(m_dsStopky);
    // Sorted by column 1, the description. View rows and source rows can therefore differ, and row
    // numbers have to be converted between them.
    activities.SetSorting({{1, Qt::AscendingOrder}});
    activities.SetMultiSelect(false);
    activities.View()->setItemDelegateForColumn(
        0, new TVprStatusDelegate(activities, TdmImageList::Icon(TdmImageList::piRunning),
                                  TdmImageList::Icon(TdmImageList::piStopped)));
    // The number is the position in SetColumns above: 2 is POCET_HODIN. Moving a column there
    // means changing the delegates' numbers and the sorting too.
    activities.View()->setItemDelegateForColumn(
        2, new TVprElapsedDelegate(activities, [this](const kis::data::DataSet& rows, int row) {
            return StopkyDurationText(ElapsedOfRow(rows, row, false));
        }));

    kis::ui::Grid& slices = *m_ui->grdStopkyDetailTV;
    slices.SetColumns({{QStringLiteral("CAS_OD"), QStringLiteral("Čas od"), 55},
                       {QStringLiteral("CAS_DO"), QStringLiteral("Čas do"), 55},
                       {QStringLiteral("POCET_HODIN"), QStringLiteral("Čas"), 55}});
    for (int column : {0, 1}) {
        kis::ui::GridColumn time = slices.Column(column);
        time.DisplayFormat = QStringLiteral("hh:nn");
        slices.UpdateColumn(column, time);
    }
    slices.SetSourceModel(m_dsStopkyDetail);
    slices.SetSorting({{0, Qt::AscendingOrder}});
    // Several slices can be deleted at once, while the activities above allow one selected row.
    slices.SetMultiSelect(true);
    slices.View()->setItemDelegateForColumn(
        2, new TVprElapsedDelegate(slices, [this](const kis::data::DataSet& rows, int row) {
            return StopkyHoursText(ElapsedOfRow(rows, row, true));
        }));

    for (kis::ui::Grid* grid : {&activities, &slices}) {
        grid->SetGroupByBoxVisible(false);
        grid->SetFooterVisible(false);
        grid->SetColumnAutoWidth(true);
        grid->SetNoDataText(QStringLiteral("<Nejsou data k zobrazení>"));
        grid->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The filter sits on the view and not on the grid because the view is what receives the
        // key presses that eventFilter looks for.
        grid->View()->installEventFilter(this);
        connect(grid, &kis::ui::Grid::SelectionChanged, this, &TVprFrmStopky::UpdateActions);
    }
    connect(&activities, &kis::ui::Grid::FocusedRowChanged, this, [this] {
        if (!m_recomputing)
            FocusedActivityChanged();
    });
    connect(&activities, &kis::ui::Grid::RowDoubleClicked, this, &TVprFrmStopky::StartStopActivity);
    connect(qApp, &QApplication::focusChanged, this, &TVprFrmStopky::UpdateActions);
}

void TVprFrmStopky::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Queued, so that the window is on the screen before the slow connecting begins. The second
    // test inside covers a window shown twice before the timer fires: both calls arrive, but only
    // the first one starts.
    if (m_firstShow)
        QTimer::singleShot(0, this, [this] {
            if (m_firstShow)
                Start();
        });
}

void TVprFrmStopky::FailStart()
{
    // Without this closeEvent would hide the window in the tray and leave a program running that
    // never connected.
    m_closeAllowed = true;
    close();
}

// Goes through connecting, the worker, the helpers and the lists in that order, since each step
// needs the one before. An error that ends the start closes the window and gives false. A user who
// is not a worker still gets true, with an empty window whose actions stay disabled.
bool TVprFrmStopky::Start()
{
    m_firstShow = false;
    const TacHourGlassCursor cursor;
    try {
        if (!AppCore->ConnectBase(AppCore->Server, AppCore->Port, AppCore->DatabaseName, AppCore->UserName,
                                  AppCore->Password)) {
            FailStart();
            return false;
        }
        TacDatabase& database = AppCore->Database();
        {
            TacTransaction& transaction = *database.DefaultTransaction();
            if (!transaction.InTransaction())
                transaction.StartTransaction();
            kis::fb::Statement qUser(
                database, transaction,
                QStringLiteral("SELECT ID FROM GLO_OSOBY WHERE UPPER(USER_NAME) = (:AUSER_NAME)"));
            // Both sides are in upper case, so the login name matches in any letter case. Without
            // a match Worker becomes 0.
            qUser.SetParam(QStringLiteral("AUSER_NAME"), AppCore->UserName.toUpper());
            qUser.Execute();
            AppCore->Worker = qUser.Fetch() ? qUser.Value(0).AsInt() : 0;
            transaction.Commit();
        }
        for (TacTransaction* transaction : {m_traStopky, m_traPresun})
            transaction->SetDefaultDatabase(&database);
        for (TacQuery* query : {m_qStopky, m_qStopkyDetail})
            query->SetDatabase(&database);
        // Needed before the events are listened to, because RefreshAll returns at once while
        // m_stopky is null.
        m_stopky = std::make_unique<TVprStopky>(*m_traPresun, AppCore->Worker);
        // A clock set before the start had no m_stopky to go to, so it is passed on now.
        if (m_clock.isValid())
            m_stopky->SetClock(m_clock.date(), m_clock.time());
        ListenToEvents();
        AppCore->LoadUnits();
        FillUnits(*m_mqUtvary, AppCore->Units());
        FillUnits(*m_mqPolozky, AppCore->UnitItems());
        m_panels[2]->setText(AppCore->DatabaseFullName);
        // One editor serves the whole life of the window; OpenEditor only changes its settings
        // before each showing.
        if (!m_editor)
            m_editor = new TVprEditStopky(this);
        ReadWindowSettings();
    } catch (const std::exception& error) {
        AppCore->ShowError(error, {});
        FailStart();
        return false;
    }
    try {
        if (!m_traPresun->InTransaction())
            m_traPresun->StartTransaction();
        kis::fb::Statement qPracovnik(
            AppCore->Database(), *m_traPresun,
            QStringLiteral("SELECT ID, PLNE_JMENO, PRACOVNIK FROM V_GLO_OSOBY WHERE (ID = :AID)"));
        qPracovnik.SetParam(QStringLiteral("AID"), AppCore->Worker);
        qPracovnik.Execute();
        const bool found = qPracovnik.Fetch();
        m_panels[0]->setText(
            QStringLiteral("Uživatel: %1").arg(found ? qPracovnik.Value(1).AsString() : QString()));
        m_isWorker = found && qPracovnik.Value(2).AsInt() == 1;
        m_traPresun->Commit();
        if (!m_isWorker) {
            BuildTrayMenu();
            acMessageDlg(QStringLiteral("Uživatel aktuálně přihlášený není pracovníkem!"), mtInformation,
                         {mbOK}, 0);
        } else {
            // The order matters: the running activity is read, its time up to now saved and the
            // favourites inserted before the list is opened, so the list is read after these
            // writes.
            ReadRunningActivity();
            if (m_stopky->Running().IsRunning)
                SaveRunningActivity(false);
            try {
                // A failure here is shown but does not end the start; the list is opened all the
                // same.
                m_stopky->InsertFavourites();
            } catch (const std::exception& error) {
                AppCore->ShowError(error, SavingFailed);
            }
            // Thrown so that the handler below closes the window, as for any other error of this
            // part.
            if (!AppCore->CheckTransaction(m_traStopky))
                throw EacException(QStringLiteral("Database is not connected!"));
            if (!m_traStopky->InTransaction())
                m_traStopky->StartTransaction();
            OpenActivities();
            const int unitColumn = m_ui->grdStopkyTV->ColumnOfField(QStringLiteral("ID_UTVARU"));
            const int itemColumn = m_ui->grdStopkyTV->ColumnOfField(QStringLiteral("ID_POLOZKY_UTVARU"));
            // UnitLevels 0 hides both columns, 1 shows the unit alone, and any other value shows
            // the unit and its item.
            m_ui->grdStopkyTV->SetColumnVisible(unitColumn, AppCore->UnitLevels != 0);
            m_ui->grdStopkyTV->SetColumnVisible(itemColumn,
                                                AppCore->UnitLevels != 0 && AppCore->UnitLevels != 1);
        }
    } catch (const std::exception& error) {
        // Closing runs EndWork while m_starting is still set, so neither window settings nor a
        // running activity are saved from an unfinished start.
        m_closeAllowed = true;
        close();
        AppCore->ShowError(error, AppCore->GetMessage(QStringLiteral("messages.errors.cannot_open_data")));
        for (TacTransaction* transaction : {m_traStopky, m_traPresun})
            if (transaction->InTransaction())
                transaction->Rollback();
        return false;
    }
    // The timers start only after everything they use exists. Clearing m_starting afterwards tells
    // EndWork that there is now work to save.
    m_secondTimer->start();
    m_minuteTimer->start();
    m_ui->grdStopkyTV->View()->setFocus();
    m_starting = false;
    UpdateActions();
    return true;
}

void TVprFrmStopky::ListenToEvents()
{
    // Calling this again replaces the listener; the old one goes first, so a single event never
    // causes two refreshes.
    m_events.reset();
    m_events = std::make_unique<kis::fb::EventListener>(AppCore->Database(),
                                                        QStringList{QStringLiteral("STOPKY_REFRESH")});
    connect(m_events.get(), &kis::fb::EventListener::EventReceived, this, [this](const QString& name, int) {
        if (name.compare(QLatin1String("STOPKY_REFRESH"), Qt::CaseInsensitive) != 0)
            return;
        const TacHourGlassCursor cursor;
        RefreshAll();
    });
}

// Opens the list for the current day and the logged-in worker. The caller must have started
// m_traStopky and must handle the exceptions, which are not caught here.
void TVprFrmStopky::OpenActivities()
{
    m_qStopky->Close();
    m_qStopky->ParamByName(QStringLiteral("AID")).Clear();
    m_qStopky->ParamByName(QStringLiteral("ADATUM_CINNOSTI")).SetValue(Now().date());
    m_qStopky->ParamByName(QStringLiteral("AID_PRACOVNIKA")).SetValue(AppCore->Worker);
    m_qStopky->Open();
    ShowTotalHours();
    BuildTrayMenu();
    // Queued, so it runs after the caller has finished. ReopenDataSet first puts the focus back on
    // its former row, and the slices are then read for that row and not for whichever one the
    // reopened list began with.
    QTimer::singleShot(0, this, &TVprFrmStopky::FocusedActivityChanged);
}

// Reopens one of the two lists and returns the focus to the same record, found by ID because its
// position may have changed. If the record is gone the focus stays where the reopening left it.
void TVprFrmStopky::ReopenDataSet(TacQuery* query)
{
    kis::ui::Grid* grid = query == m_qStopky ? m_ui->grdStopkyTV : m_ui->grdStopkyDetailTV;
    const int row = grid->FocusedSourceRow();
    // Read before the query is closed, as the row's values are gone afterwards. The row is checked
    // against the record count because the grid's focus may point past the present data.
    const kis::Variant key = row >= 0 && query->Active() && row < query->RecordCount()
                                 ? FieldValue(*query, row, "ID")
                                 : kis::Variant::Null();
    try {
        if (!m_traStopky->InTransaction())
            m_traStopky->StartTransaction();
        if (query == m_qStopky) {
            OpenActivities();
        } else {
            const kis::Variant activity = FocusedValue(m_ui->grdStopkyTV, QStringLiteral("ID"));
            query->Close();
            // Without a focused activity the slices stay closed, and the list is empty.
            if (activity.IsNull())
                return;
            query->ParamByName(QStringLiteral("AID")).Clear();
            query->ParamByName(QStringLiteral("AID_VPR_STOPKY")).SetValue(activity);
            query->Open();
        }
        // RecNo counts from 1 and source rows from 0: a record found as number 5 is source row 4.
        if (!key.IsNull() && query->Locate(QStringLiteral("ID"), key))
            grid->SetFocusedSourceRow(query->RecNo() - 1);
    } catch (const std::exception& error) {
        if (!HandleLostConnection(error))
            AppCore->ShowError(error,
                               AppCore->GetMessage(QStringLiteral("messages.errors.cannot_refresh_data")));
    }
}

void TVprFrmStopky::RefreshAll()
{
    if (!m_stopky)
        return;
    // Keeps the grid from reporting focus and selection changes while the lists are reopened,
    // which would read the slices again each time. As UpdateActions gets no signal either, it is
    // called at the end.
    const QSignalBlocker blocker(m_ui->grdStopkyTV);
    // The activities come first, since the slices are read for the activity that is focused after
    // this step.
    ReopenDataSet(m_qStopky);
    ReopenDataSet(m_qStopkyDetail);
    ReadRunningActivity();
    ShowTotalHours();
    BuildTrayMenu();
    UpdateActions();
}

void TVprFrmStopky::FocusedActivityChanged()
{
    try {
        // Closed before anything else, so that a list without a focused activity does not go on
        // showing the slices of the previous one.
        m_qStopkyDetail->Close();
        kis::ui::Grid& activities = *m_ui->grdStopkyTV;
        if (activities.FocusedSourceRow() < 0 && activities.RecordCount() > 0) {
            // A list opened anew stands on its first row, and the slices show that row's.
            const QSignalBlocker blocker(&activities);
            // The first row as the user sees it: index 0 of the sorted view is turned into its
            // source row, which can be any number.
            activities.SetFocusedSourceRow(activities.SourceRowOf(activities.View()->model()->index(0, 0)));
        }
        const kis::Variant activity = FocusedValue(&activities, QStringLiteral("ID"));
        if (!activity.IsNull() && m_qStopky->Active() && !m_qStopky->IsEmpty()) {
            m_qStopkyDetail->ParamByName(QStringLiteral("AID")).Clear();
            m_qStopkyDetail->ParamByName(QStringLiteral("AID_VPR_STOPKY")).SetValue(activity);
            m_qStopkyDetail->Open();
            // Focuses the last slice as the query returned it: with 4 records that is source row
            // 3.
            if (m_qStopkyDetail->RecordCount() > 0)
                m_ui->grdStopkyDetailTV->SetFocusedSourceRow(m_qStopkyDetail->RecordCount() - 1);
        }
    } catch (const std::exception& error) {
        if (!HandleLostConnection(error))
            AppCore->ShowError(error,
                               AppCore->GetMessage(QStringLiteral("messages.errors.cannot_open_data")));
    }
    // Outside the try block, so the buttons match the lists after a failed read as well.
    UpdateActions();
}

// Errors are dealt with here and not passed on, so callers simply continue with whatever Running()
// gives.
void TVprFrmStopky::ReadRunningActivity()
{
    if (!m_stopky)
        return;
    try {
        m_stopky->FillRunningActivityRecord();
    } catch (const std::exception& error) {
        if (!HandleLostConnection(error))
            AppCore->ShowError(error, SavingFailed);
    }
}

// Saves the time of the running activity; with stop it is ended too. True means the call went
// through without an error, and the callers that start another activity depend on it: after false
// they must not start one.
bool TVprFrmStopky::SaveRunningActivity(bool stop)
{
    if (!m_stopky || !AppCore->CheckTransaction(m_traPresun))
        return false;
    try {
        m_stopky->SaveActuallyRunningActivity(stop);
        return true;
    } catch (const std::exception& error) {
        if (!HandleLostConnection(error))
            AppCore->ShowError(error, SavingFailed);
        return false;
    }
}

// Reports its own errors and returns nothing. Callers refresh afterwards in either case, so the
// list shows what was really stored.
void TVprFrmStopky::RunActivity(int activityID)
{
    if (!m_stopky || !AppCore->CheckTransaction(m_traPresun))
        return;
    try {
        m_stopky->StartActivity(activityID);
    } catch (const std::exception& error) {
        if (!HandleLostConnection(error))
            AppCore->ShowError(error, StartingFailed);
    }
}

void TVprFrmStopky::StartActivity()
{
    const kis::Variant activity = FocusedValue(m_ui->grdStopkyTV, QStringLiteral("ID"));
    if (activity.IsNull())
        return;
    // The running activity is stopped first and the focused one started only if that succeeded, so
    // that two activities do not run side by side.
    if (SaveRunningActivity(true))
        RunActivity(activity.AsInt());
    RefreshAll();
}

// Stops the running activity as m_stopky knows it; the focused row plays no part in what is saved.
void TVprFrmStopky::StopActivity()
{
    SaveRunningActivity(true);
    RefreshAll();
}

// Works as a switch. With activity 7 running, choosing 7 only stops it, while choosing 9 stops 7
// and starts 9.
void TVprFrmStopky::ChooseTrayActivity(int activityID)
{
    // A copy and not a reference, because the save below can change the shared record and the
    // comparison needs the state before it.
    const TVprRunningActivity before = Running();
    if (!SaveRunningActivity(true))
        return;
    if (!(before.IsRunning && before.ActivityID == activityID))
        RunActivity(activityID);
    RefreshAll();
}

// Serves the double click and the Enter key. It goes through the actions instead of calling the
// methods directly, so both obey the same conditions as the buttons.
void TVprFrmStopky::StartStopActivity()
{
    const kis::Variant status = FocusedValue(m_ui->grdStopkyTV, QStringLiteral("STATUS"));
    if (status.IsNull())
        return;
    // Brings the enabled states up to date with the row now focused before they are tested below.
    UpdateActions();
    QAction* action = status.AsInt() != 0 ? actStopActivity : actStartActivity;
    if (action->isEnabled())
        action->trigger();
}

// Gives the hours a grid shows for a row. Only the running activity and its open slice are
// computed up to now; other rows show the stored value. With SumHours 1.5 and half an hour since
// the open slice began, the activity shows 2.0.
double TVprFrmStopky::ElapsedOfRow(const kis::data::DataSet& rows, int row, bool slices) const
{
    const TVprRunningActivity& running = Running();
    if (!slices) {
        // The closed slices and the open one's time up to now.
        if (IntField(rows, row, "STATUS") == 1 && running.IsRunning &&
            IntField(rows, row, "ID") == running.ActivityID)
            return running.SumHours +
                   VprRunningSince(running.ActivityDate, StopkyDayFraction(running.DetailStart), Now());
    } else if (running.IsRunning && IntField(rows, row, "ID_VPR_STOPKY") == running.ActivityID &&
               IntField(rows, row, "ID") == running.DetailID) {
        // The slice's own start is used here without SumHours, since the row stands for this one
        // slice. Both the activity and the slice ID must match the running record.
        return VprRunningSince(running.ActivityDate,
                               StopkyDayFraction(FieldValue(rows, row, "CAS_OD").AsTime()), Now());
    }
    return FieldValue(rows, row, "POCET_HODIN").AsDouble();
}

void TVprFrmStopky::ShowTotalHours()
{
    // While the list is closed the panel shows the bare caption, so that a missing total does not
    // look like zero hours.
    if (!m_qStopky->Active()) {
        m_panels[1]->setText(QStringLiteral(" Nastopováno: "));
        return;
    }
    // What is stored: the running slice counts up to its last save.
    double total = 0;
    for (int row = 0; row < m_qStopky->RecordCount(); ++row)
        total += FieldValue(*m_qStopky, row, "POCET_HODIN").AsDouble();
    m_panels[1]->setText(QStringLiteral(" Nastopováno: %1").arg(StopkyTotalText(total)));
}

void TVprFrmStopky::SecondTick()
{
    const QDate today = Now().date();
    if (today != m_lastDate) {
        // Set before the work starts. An error message below can keep the event loop running, and
        // the next tick would otherwise enter this branch again; a failed attempt is also not
        // repeated every second.
        m_lastDate = today;
        const TacHourGlassCursor cursor;
        // Saves the time without asking for a stop, and only then are the favourites inserted.
        SaveRunningActivity(false);
        if (m_stopky && AppCore->CheckTransaction(m_traPresun)) {
            try {
                m_stopky->InsertFavourites();
            } catch (const std::exception& error) {
                if (!HandleLostConnection(error))
                    AppCore->ShowError(error, SavingFailed);
            }
        }
    }
    m_recomputing = true;
    // A repaint makes the delegates ask ElapsedOfRow again, which lets the running time advance
    // every second without a database query.
    for (kis::ui::Grid* grid : {m_ui->grdStopkyTV, m_ui->grdStopkyDetailTV})
        grid->View()->viewport()->update();
    m_recomputing = false;
    ShowTotalHours();
    UpdateTrayHint();
}

void TVprFrmStopky::MinuteTick()
{
    if (m_starting)
        return;
    // While the connection is lost each minute tries to restore it; only after success does the
    // tick go on to save.
    if (m_connectionLost && !Reconnect())
        return;
    // Storing the time every minute keeps the loss small if the program ends without a proper
    // close.
    SaveRunningActivity(false);
}

// Turns the selected rows into a bracketed list for the delete statements: rows 12 and 15 give
// "(12,15)". The running record is left out with a warning, so with 15 running the result is
// "(12)". If nothing remains, or the list is closed, the result is empty and the caller must not
// delete.
QString TVprFrmStopky::BuildIdList(kis::ui::Grid* grid, bool slices)
{
    TacQuery* rows = slices ? m_qStopkyDetail : m_qStopky;
    if (!rows->Active())
        return {};
    const TVprRunningActivity& running = Running();
    QStringList ids;
    bool warned = false;
    for (const int row : grid->SelectedSourceRows()) {
        const int id = IntField(*rows, row, "ID");
        // Slices are compared with the open slice and activities with the running activity, as
        // their IDs come from different lists.
        if (running.IsRunning && id == (slices ? running.DetailID : running.ActivityID)) {
            if (!warned)
                acMessageDlg(QStringLiteral("Nelze smazat činnost, která je právě aktuání."), mtWarning,
                             {mbOK}, 0);
            warned = true;
            continue;
        }
        ids << QString::number(id);
    }
    return ids.isEmpty() ? QString() : u'(' + ids.join(u',') + u')';
}

void TVprFrmStopky::DeleteRows(bool slices)
{
    // Asked before the list is built, so the warning about a running record appears only after the
    // user has agreed to delete.
    if (acMessageDlg(AppCore->GetMessage(QStringLiteral("messages.confirmations.delete_record")),
                     mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return;
    const TacHourGlassCursor cursor;
    const QString ids = BuildIdList(slices ? m_ui->grdStopkyDetailTV : m_ui->grdStopkyTV, slices);
    if (ids.isEmpty() || !AppCore->CheckTransaction(m_traPresun))
        return;
    try {
        if (slices)
            m_stopky->DeleteSlices(ids);
        else
            m_stopky->DeleteActivities(ids);
    } catch (const std::exception& error) {
        if (!HandleLostConnection(error))
            AppCore->ShowError(error, QStringLiteral("Nastala chyba při mazání činnosti!"));
    }
    // Done after an error too, so the lists show what the database still holds.
    RefreshAll();
}

void TVprFrmStopky::OpenEditor(int mode)
{
    if (!m_editor)
        return;
    const kis::Variant id = FocusedValue(m_ui->grdStopkyTV, QStringLiteral("ID"));
    // The editor reads these when it is shown, so they are set before exec. A new activity gets a
    // Null ID; editing and viewing get the focused one.
    m_editor->recSettings = {mode, mode == 0 ? kis::Variant::Null() : id};
    m_editor->exec();
}

kis::Variant TVprFrmStopky::FocusedValue(kis::ui::Grid* grid, const QString& field) const
{
    return VprFocusedValue(*grid, field);
}

// The one place that decides what is allowed, called after each refresh and on changes of focus or
// selection. A focused activity with STATUS 1 can be stopped and opened; one with 0 can be
// started, opened, edited and deleted.
void TVprFrmStopky::UpdateActions()
{
    if (!m_qStopky)
        return;
    // The actions work on the focused rows whatever of the window has the keys.
    const bool activities = m_isWorker && m_qStopky->Active();
    const bool any = activities && !m_qStopky->IsEmpty();
    const kis::Variant status = FocusedValue(m_ui->grdStopkyTV, QStringLiteral("STATUS"));
    // One row: the focused one, also when the list's selection went with the keys to another list.
    const bool one = any && m_ui->grdStopkyTV->SelectedCount() <= 1 && !status.IsNull();
    actStartActivity->setEnabled(one && status.AsInt() != 1);
    actStopActivity->setEnabled(one && status.AsInt() != 0);
    actNewActivity->setEnabled(activities);
    actOpenActivity->setEnabled(any);
    actEditActivity->setEnabled(any && !status.IsNull() && status.AsInt() == 0);
    actDeleteActivity->setEnabled(any && !status.IsNull() && status.AsInt() == 0);
    actRefreshActivity->setEnabled(m_isWorker && m_qStopky->Active());
    const TVprRunningActivity& running = Running();
    const kis::Variant slice = FocusedValue(m_ui->grdStopkyDetailTV, QStringLiteral("ID"));
    // The open slice of the running activity cannot be deleted. If it is merely part of a larger
    // selection, BuildIdList leaves it out.
    actDeleteDetailActivity->setEnabled(
        m_isWorker && m_qStopkyDetail->Active() && !m_qStopkyDetail->IsEmpty() &&
        (!running.IsRunning || slice.IsNull() || slice.AsInt() != running.DetailID));
}

void TVprFrmStopky::Quit()
{
    // Besides passing by the tray this also skips the question in closeEvent: the running activity
    // is saved by EndWork but not stopped.
    m_closeAllowed = true;
    close();
}

void TVprFrmStopky::ShowFromTray()
{
    // Only the minimized flag is removed, so a maximized window comes back maximized.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

// Takes one of three ways. With a tray an ordinary close just hides the window; without one a
// running activity leads to a question, and Cancel keeps the window open; an allowed close goes
// straight to EndWork.
void TVprFrmStopky::closeEvent(QCloseEvent* event)
{
    if (!m_closeAllowed && m_tray) {
        event->ignore();
        hide();
        return;
    }
    if (!m_closeAllowed && Running().IsRunning) {
        // Without a tray closing ends the program: the worker says what becomes of the running activity.
        const int answer =
            acMessageDlg(QStringLiteral("Některá z činností ve stopkách je zapnutá, chcete ji ukončit?"),
                         mtConfirmation, {mbYes, mbNo, mbCancel}, 0);
        if (answer == mrCancel) {
            event->ignore();
            return;
        }
        if (answer == mrYes)
            SaveRunningActivity(true);
    }
    m_closeAllowed = true;
    // Runs before Closed is emitted, so receivers of that signal find the work already saved.
    EndWork();
    event->accept();
    emit Closed();
}

void TVprFrmStopky::EndWork()
{
    // A second close event must not save again.
    if (m_workEnded)
        return;
    m_workEnded = true;
    m_secondTimer->stop();
    m_minuteTimer->stop();
    // A start that did not finish has no settings read and no activity to save.
    if (m_starting)
        return;
    WriteWindowSettings();
    // Nobody's time is kept for a user who is not a worker, and without a connection a save could
    // only fail.
    if (!m_isWorker || m_connectionLost)
        return;
    // Another client may have stopped it meanwhile.
    ReadRunningActivity();
    // Stores the time up to now without stopping, so closing the program does not by itself end
    // the activity.
    if (Running().IsRunning)
        SaveRunningActivity(false);
}

bool TVprFrmStopky::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == m_ui->grdStopkyTV->View()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Only Shift, Ctrl and Alt are tested, because the Enter of the numeric keypad carries
            // a modifier of its own and must work as well.
            if ((key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0)
                StartStopActivity();
            // Enter is consumed even with a modifier, so the view never acts on it itself.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
