/*
 * Runs the page where one worker's semi-finished work records are read, edited in the grid,
 * deleted and passed on through stored procedures. The constructor wires the queries, actions and
 * grid; OpenLookups has to come before Open, because it gives the queries their database and Open
 * returns at once without one. Edits go through the page's own transaction, which is committed and
 * rolled back with its context retained, so the open queries survive. Deletions and moves run in a
 * transaction of the window and are followed by a refresh here. Saving, deleting and moving show
 * their database errors themselves, while the opening steps let exceptions out to the caller.
 */
#include "vpr_u_rozprac.h"

#include "vpr_frm_OnLinePracovnik.h"
#include "vpr_u_cache.h"
#include "vpr_u_columneditors.h"
#include "vpr_u_workerfilter.h"
#include "vpr_u_workrows.h"

#include "../vpr_u_hodiny.h"
#include "../vpr_u_utils.h"

#include "repository/controls/rps_GridColumnEditors.h"
#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_UnitsComboBox.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include "ui_vpr_frm_OnLinePracovnik.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScopedValueRollback>

#include <cmath>

namespace {

// The shortest duration Save accepts. The hours field holds a fraction of a day, so ten minutes is
// 10 / 1440, about 0.00694.
constexpr int MinimumMinutes = 10;

// Insert and update take the same ten parameters in the same order, so one text serves both. A
// parameter added to one procedure has to be added to the other as well.
QString Fields(const QString& procedure)
{
    return QStringLiteral(
               "execute procedure %1(:ID, :ID_PRACOVNIKA, :DATUM_CINNOSTI, :CAS_OD, :CAS_DO, :POCET_HODIN, "
               ":ID_UTVARU, :ID_POLOZKY_UTVARU, :ID_MIMOPRAC_PRIZNAKU, :POPIS)")
        .arg(procedure);
}

bool Editing(const kis::data::DataSet& dataSet)
{
    return dataSet.State() == kis::data::DataSetState::Edit ||
           dataSet.State() == kis::data::DataSetState::Insert;
}

} // namespace

// The grid and the check box are taken from the window's form, so the form has to be set up before
// the page is built. The handlers are set before any query is opened, because the first opening
// already relies on them. The transaction and queries are children of the page and the page is a
// child of the window, which leaves their deletion to Qt.
TVprRozpracPage::TVprRozpracPage(TVprFrmOnLinePracovnik& window)
    : QObject(&window), m_window(window), m_traGrid(new TacTransaction(this)), m_qRozprac(new TacQuery(this)),
      m_usRozprac(new TacUpdateSQL(this)), m_dsRozprac(new kis::data::DataSetModel(m_qRozprac, this)),
      m_qFirmy(new TacQuery(this)), m_qPriznaky(new TacQuery(this)),
      m_dsPriznaky(new kis::data::DataSetModel(m_qPriznaky, this)),
      m_rows(new TVprWorkRows(this, window.Cache(), QStringLiteral("DATUM_CINNOSTI"),
                              TVprDailyRule::NearestHalfStep))
{
    // A daily flag makes the row's time cells refuse input, so a changed flag has to repaint the
    // grid.
    m_rows->OnFlagChanged = [this] { SetTimesEditable(); };
    m_traGrid->setObjectName(QStringLiteral("traGrid"));
    // With read_committed a refresh sees what other transactions have committed, among them the
    // window's one for deletions and moves, without restarting this one. With nowait a lock held
    // by another user is reported at once instead of blocking the window.
    m_traGrid->SetParams({QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                          QStringLiteral("read_committed")});
    m_qRozprac->setObjectName(QStringLiteral("qRozprac"));
    m_qRozprac->SetTransaction(m_traGrid);
    m_qRozprac->SetSQL(QStringLiteral("select * from P_VPR_ROZPRAC_VYKAZ_R(:AID, :AID_PRACOVNIKA)"));
    m_qRozprac->SetGeneratorField(QStringLiteral("ID"), QStringLiteral("G_VPR_ROZPRAC_VYKAZ"), 1);
    m_qRozprac->SetKeyFields(QStringLiteral("ID"));
    m_qRozprac->SetUpdateObject(m_usRozprac);
    m_usRozprac->SetDataSet(m_qRozprac);
    m_usRozprac->InsertSQL = Fields(QStringLiteral("P_VPR_ROZPRAC_VYKAZ_I"));
    m_usRozprac->ModifySQL = Fields(QStringLiteral("P_VPR_ROZPRAC_VYKAZ_U"));
    // The same read procedure as in the select, but with the row's own ID to fetch that row again;
    // Open clears this parameter and passes just the worker.
    m_usRozprac->RefreshSQL = QStringLiteral("select * from P_VPR_ROZPRAC_VYKAZ_R(:ID, :ID_PRACOVNIKA)");
    m_qFirmy->SetTransaction(m_traGrid);
    m_qFirmy->SetSQL(QStringLiteral("select ID, NAZEV from P_GLO_FIRMY_READ(NULL, NULL) order by NAZEV"));
    m_qPriznaky->SetTransaction(m_traGrid);
    m_qPriznaky->SetSQL(QStringLiteral("SELECT * FROM P_VPR_MIMOPRAC_PRIZNAKY_R(NULL)"));
    // Runs inside the Append of NewRecord, which has left its proposals in m_newDate and
    // m_newStart. Without a valid date the window's current date is used; without a valid start
    // the time stays empty for the user to fill in.
    m_qRozprac->OnNewRecord = [this](kis::data::DataSet& row) {
        row.FieldByName(QStringLiteral("ID_PRACOVNIKA")).SetValue(m_window.SelectedWorkerID());
        row.FieldByName(QStringLiteral("DATUM_CINNOSTI"))
            .SetValue(m_newDate.isValid() ? m_newDate : m_window.Now().date());
        if (m_newStart.isValid())
            row.FieldByName(QStringLiteral("CAS_OD")).SetValue(m_newStart);
    };
    // Set up again after each opening, on the fields of the open data set. The labels also name
    // the field in the message Save shows for an empty value, and the sum is brought in line with
    // the rows just read.
    m_qRozprac->AfterOpen = [this](kis::data::DataSet& rows) {
        for (const char* required : {"DATUM_CINNOSTI", "POCET_HODIN"})
            rows.FieldByName(QLatin1String(required)).SetRequired(true);
        rows.FieldByName(QStringLiteral("DATUM_CINNOSTI")).SetDisplayLabel(QStringLiteral("Datum"));
        rows.FieldByName(QStringLiteral("POCET_HODIN")).SetDisplayLabel(QStringLiteral("Počet hodin"));
        m_rows->Hook(rows);
        ShowSum();
    };
    CreateActions();
    SetUpGrid();
    connect(m_window.Form().chbVykazano, &QCheckBox::toggled, this, &TVprRozpracPage::FirmChecked);
}

TVprRozpracPage::~TVprRozpracPage() = default;

kis::ui::Grid* TVprRozpracPage::Grid() const
{
    return m_window.Form().grdRozprac;
}

// The actions are children of the window but their slots run on the page, so the page is given as
// the context of each connection and Qt drops the connection when the page goes. The three moves
// of activities get no shortcut and are not added to the page, as they work on the window's
// activities list.
void TVprRozpracPage::CreateActions()
{
    const auto action = [this](const char* name, const QString& caption, const QString& hint,
                               const QKeySequence& key, auto slot) {
        auto* created = new QAction(caption, &m_window);
        created->setObjectName(QLatin1String(name));
        created->setToolTip(hint);
        created->setStatusTip(hint);
        created->setShortcut(key);
        // The key answers only while the focus is in the widget that carries the action or in one
        // of its children. Common keys such as Insert, Escape and Ctrl+S thus stay free for other
        // parts of the window.
        created->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(created, &QAction::triggered, this, slot);
        return created;
    };
    actNewRozprac = action("actNewRozprac", QStringLiteral("&Nový rozpracovaný"),
                           QStringLiteral("Nový rozpracovaný záznam"), QKeySequence(Qt::Key_Insert),
                           &TVprRozpracPage::NewRecord);
    actSaveRozprac = action("actSaveRozprac", QStringLiteral("&Uložit rozpracovaný"),
                            QStringLiteral("Uložit rozpracovaný záznam"), QKeySequence(Qt::CTRL | Qt::Key_S),
                            [this] { Save(); });
    actCancelRozprac =
        action("actCancelRozprac", QStringLiteral("&Zrušit změny"), QStringLiteral("Zrušit změny záznamu"),
               QKeySequence(Qt::Key_Escape), &TVprRozpracPage::Cancel);
    actDeleteRozprac = action("actDeleteRozprac", QStringLiteral("Smazat rozpracovaný"),
                              QStringLiteral("Smazat rozpracovaný záznam"),
                              QKeySequence(Qt::CTRL | Qt::Key_Delete), &TVprRozpracPage::Delete);
    actRefreshRozprac =
        action("actRefreshRozprac", QStringLiteral("Obnovit rozpracované"),
               QStringLiteral("Obnovit rozpracované záznamy"), QKeySequence(Qt::CTRL | Qt::Key_R),
               [this] { m_window.RefreshData(m_qRozprac); });
    actMoveSumRozprac =
        action("actMoveSumRozprac", QStringLiteral("Přesunout sumarizovaně"),
               QStringLiteral("Přesunout činnosti sumarizovaně"), {}, [this] { MoveActivities(1); });
    actMoveDetailRozprac =
        action("actMoveDetailRozprac", QStringLiteral("Přesunout detailně"),
               QStringLiteral("Přesunout činnosti detailně"), {}, [this] { MoveActivities(2); });
    actMoveSumGroupRozprac =
        action("actMoveSumGroupRozprac", QStringLiteral("Sloučit a přesunout"),
               QStringLiteral("Sloučit činnosti a přesunout"), {}, [this] { MoveActivities(3); });
    actMoveRozprac2Sharp = action("actMoveRozprac2Sharp", QStringLiteral("Přesunout rozpracované"),
                                  QStringLiteral("Přesunout rozpracované do úložiště dat"), {},
                                  &TVprRozpracPage::MoveToWorkRecords);
    // The page's keys work inside the page.
    for (QAction* pageAction : {actNewRozprac, actSaveRozprac, actCancelRozprac, actDeleteRozprac,
                                actRefreshRozprac, actMoveRozprac2Sharp})
        m_window.Form().tsRozprac->addAction(pageAction);
}

void TVprRozpracPage::SetUpGrid()
{
    kis::ui::Grid& grid = *Grid();
    std::vector<kis::ui::GridColumn> columns =
        m_rows->Columns(m_dsPriznaky, [](const QVariant& value) -> QString {
            // Turns the stored fraction of a day into text. A null or a value that is no number
            // gives an empty cell, so a missing duration can be told from a zero one.
            bool ok = false;
            const double days = value.toDouble(&ok);
            if (value.isNull() || !ok)
                return {};
            return VprDurationText(days);
        });
    grid.SetColumns(columns);
    grid.SetSourceModel(m_dsRozprac);
    grid.SetMultiSelect(true);
    grid.SetGroupByBoxVisible(false);
    grid.SetFooterVisible(true);
    grid.SetSorting({{0, Qt::AscendingOrder}});
    // A single click is not among the triggers, so picking several rows for a deletion or a move
    // does not open an editor.
    grid.View()->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::DoubleClicked);
    connect(&grid, &kis::ui::Grid::SelectionChanged, this, &TVprRozpracPage::SetTimesEditable);
}

// Can be called repeatedly: the queries are closed before they are opened and the firm list is
// emptied before it is filled. Without a base database it returns early, and the queries stay
// without one.
void TVprRozpracPage::OpenLookups()
{
    if (!AppCentre || !AppCentre->BaseDatabase())
        return;
    m_traGrid->SetDefaultDatabase(AppCentre->BaseDatabase());
    for (TacQuery* query : {m_qRozprac, m_qFirmy, m_qPriznaky})
        query->SetDatabase(AppCentre->BaseDatabase());
    if (!m_traGrid->InTransaction())
        m_traGrid->StartTransaction();
    m_qFirmy->Close();
    m_qFirmy->Open();
    QComboBox* firms = m_window.Form().cmbRozpracFirma;
    firms->clear();
    // The firm's ID travels as the item's data, from where MoveToWorkRecords reads it.
    for (m_qFirmy->First(); !m_qFirmy->Eof(); m_qFirmy->Next())
        firms->addItem(m_qFirmy->FieldByName(QStringLiteral("NAZEV")).AsString(),
                       m_qFirmy->FieldByName(QStringLiteral("ID")).AsInteger());
    // A combo box selects its first item when items are added to an empty one. The index goes back
    // to -1 so that no firm counts as chosen until the user picks one.
    firms->setCurrentIndex(-1);
    m_qPriznaky->Close();
    m_qPriznaky->Open();
    // Without an active units service the unit columns stay as SetUpGrid made them.
    if (AppCentre->Units() && AppCentre->Units()->Active()) {
        const TModuleUnitsSettings setting = GetModuleUnitsSettings(QString::fromLatin1(csVprModuleName));
        HideUnitsColumns(*Grid(), setting);
        if (setting != musNone)
            m_rows->UnitsColumn()->SetActive(true);
    }
}

// Closes the query first so that a newly chosen worker takes effect, since the parameters apply
// when it is opened. The AID parameter is cleared to null because the list is read by worker and
// not by record.
void TVprRozpracPage::Open()
{
    if (!m_qRozprac->Database())
        return;
    if (!m_traGrid->InTransaction())
        m_traGrid->StartTransaction();
    m_qRozprac->Close();
    m_qRozprac->ParamByName(QStringLiteral("AID")).Clear();
    m_qRozprac->ParamByName(QStringLiteral("AID_PRACOVNIKA")).SetValue(m_window.SelectedWorkerID());
    m_qRozprac->Open();
}

// Gives 0 when the settings are missing, inactive or lack the value. MoveActivities adds one
// before passing it on, so the default reaches the procedure as 1 and a stored 2 as 3.
int TVprRozpracPage::RoundTimeClock() const
{
    const TacUserSettings* settings = m_window.UserSettings();
    if (!settings || !settings->Active() || !settings->ValueExists(QStringLiteral("RoundTimeClock")))
        return 0;
    return settings->GetValue(QStringLiteral("RoundTimeClock")).AsInt();
}

// The default differs from RoundTimeClock: it is 1, so without a stored value MoveToWorkRecords
// passes 2.
int TVprRozpracPage::RoundSemiFinished() const
{
    const TacUserSettings* settings = m_window.UserSettings();
    if (!settings || !settings->Active() || !settings->ValueExists(QStringLiteral("RoundSemiFinished")))
        return 1;
    return settings->GetValue(QStringLiteral("RoundSemiFinished")).AsInt();
}

// Tells three cases apart. If it was never stored whether a minimum is required, the answer is
// 00:05; if it is stored as not required, 00:00; if it is required, the stored interval, or 00:00
// when there is none. MoveActivities parses the result as hh:mm, so the text has to keep that
// form.
QString TVprRozpracPage::MinimumInterval() const
{
    const TacUserSettings* settings = m_window.UserSettings();
    if (!settings || !settings->Active() ||
        !settings->ValueExists(QStringLiteral("SmallestTimeIntervalRequired")))
        return QStringLiteral("00:05");
    if (!settings->GetValue(QStringLiteral("SmallestTimeIntervalRequired")).AsBool())
        return QStringLiteral("00:00");
    if (!settings->ValueExists(QStringLiteral("SmallestTimeInterval")))
        return QStringLiteral("00:00");
    return VprHoursText(settings->GetValue(QStringLiteral("SmallestTimeInterval")).AsDouble());
}

// A cell editor open in the grid counts as being on the page, because it is a descendant of it.
// The firm box is left out on purpose of the condition, so actions that need the page are disabled
// while it has the focus. A separate window such as a dialog does not count either, as
// isAncestorOf looks only within one window.
bool TVprRozpracPage::OnPage() const
{
    const QWidget* focused = QApplication::focusWidget();
    const QWidget* page = m_window.Form().tsRozprac;
    return focused && (focused == page || page->isAncestorOf(focused)) &&
           focused != m_window.Form().cmbRozpracFirma;
}

// The state alone decides, so a row just appended counts as modified before anything is typed into
// it.
bool TVprRozpracPage::Modified() const
{
    return m_qRozprac->Active() && Editing(*m_qRozprac);
}

// Save and Cancel need an unsaved row, while New, Delete and Refresh need there to be none, so
// they cannot disturb a row being edited. New and Delete also work on another worker's records for
// a user who may edit all workers; the move into work records is open only when the chosen worker
// is the logged-in one.
void TVprRozpracPage::UpdateActions()
{
    const bool open = m_qRozprac->Active();
    const bool empty = !open || m_qRozprac->IsEmpty();
    const bool onPage = OnPage();
    // Without a worker filter there is nothing to choose, which counts as having a worker.
    const bool worker =
        !m_window.WorkerFilter() || !m_window.WorkerFilter()->Combo()->currentText().isEmpty();
    const bool own = m_window.EditAllWorkers() || m_window.ChosenIsLoggedIn();
    actNewRozprac->setEnabled(open && !Modified() && onPage && worker && own);
    actSaveRozprac->setEnabled(open && Modified() && onPage);
    actCancelRozprac->setEnabled(open && Modified() && onPage);
    actDeleteRozprac->setEnabled(open && !empty && !Modified() && onPage && own);
    actRefreshRozprac->setEnabled(open && !Modified() && onPage && worker);
    // A checked firm box demands a picked firm: checked with index -1 keeps the move disabled,
    // unchecked lets it go without one.
    actMoveRozprac2Sharp->setEnabled(
        open && !empty && onPage && m_window.ChosenIsLoggedIn() &&
        (!m_window.Form().chbVykazano->isChecked() || m_window.Form().cmbRozpracFirma->currentIndex() >= 0));
}

// Chains records: the new row takes the date of the current one and starts where that one ended,
// so after a row ending at 10:30 the next begins at 10:30. Both values have to be read before
// Append, which makes the new row the current one.
void TVprRozpracPage::NewRecord()
{
    try {
        // Cleared first, so that proposals of an earlier call do not turn up when there is no
        // current row or its end time is empty.
        m_newDate = {};
        m_newStart = {};
        if (m_qRozprac->RecNo() > 0) {
            m_newDate = m_qRozprac->FieldByName(QStringLiteral("DATUM_CINNOSTI")).Value().AsDate();
            const kis::data::Field& end = m_qRozprac->FieldByName(QStringLiteral("CAS_DO"));
            if (!end.IsNull())
                m_newStart = end.Value().AsTime();
        }
        m_qRozprac->Append();
        Grid()->View()->setFocus();
        // RecNo counts from 1 and the grid's rows from 0, so record 5 is edited in grid row 4.
        Grid()->EditCell(m_qRozprac->RecNo() - 1, 0);
    } catch (const std::exception& error) {
        acShowDatabaseException(
            error, m_window.GetMessage(QStringLiteral("messages.errors.cannot_insert_record")), &m_window);
    }
}

// True also when there was nothing to save, so a caller may simply go on. The checks return false
// before Post is reached, which leaves the row in edit for the user to correct.
bool TVprRozpracPage::Save()
{
    // While this is set, AskToSave answers true at once, so events raised by the posting do not
    // ask about the very row being saved. The old value comes back on each way out, exceptions
    // included.
    const QScopedValueRollback<bool> saving(m_saving, true);
    const TacHourGlassCursor cursor;
    if (!Modified())
        return true;
    for (const char* name : {"DATUM_CINNOSTI", "POCET_HODIN"}) {
        const kis::data::Field& field = m_qRozprac->FieldByName(QLatin1String(name));
        if (field.IsNull()) {
            acErrorMessage(m_window.GetMessage(QStringLiteral("messages.errors.field_value_is_empty"))
                               .arg(field.DisplayLabel()));
            return false;
        }
    }
    // A fraction of a day times 1440 gives minutes: 0.005 is 7.2 minutes and is refused. The small
    // tolerance lets ten minutes pass when the stored fraction multiplies out to slightly less
    // than 10.
    if (m_qRozprac->FieldByName(QStringLiteral("POCET_HODIN")).AsFloat() * 24 * 60 < MinimumMinutes - 1e-6) {
        acMessageDlg(QStringLiteral("Minimální časová hodnota je %1 minut.").arg(MinimumMinutes),
                     mtInformation, {mbOK, mbCancel}, 0);
        return false;
    }
    try {
        m_qRozprac->Post();
        // A retaining commit makes the row permanent but keeps the transaction's context, so the
        // grid's query and the lookups need not be opened again.
        m_traGrid->CommitRetaining();
        ShowSum();
        return true;
    } catch (const std::exception& error) {
        const QString text = m_window.GetMessage(QStringLiteral("messages.errors.cannot_post_record"));
        // The general dialog appears only when HandleDatabaseError returns false, which keeps one
        // error from being shown twice.
        if (!HandleDatabaseError(error, text))
            acShowDatabaseException(error, text, &m_window);
        return false;
    }
}

// On yes the answer is that of Save, so a refused row holds the window back. On no the row is
// dropped and the records are read again, and the caller may go on.
bool TVprRozpracPage::AskToSave()
{
    if (m_saving || !Modified())
        return true;
    if (acMessageDlg(m_window.GetMessage(QStringLiteral("messages.confirmations.post_record")),
                     mtConfirmation, {mbYes, mbNo}, 0) == mrYes)
        return Save();
    // Cancel comes first to end the edit state; the rollback and the refresh then find no row
    // still being edited.
    m_qRozprac->Cancel();
    m_traGrid->RollbackRetaining();
    m_window.RefreshData(m_qRozprac);
    return true;
}

// Nothing has been posted yet at this point, so dropping the row in the data set is enough and the
// transaction is left alone.
void TVprRozpracPage::Cancel()
{
    if (!Modified())
        return;
    if (acMessageDlg(m_window.GetMessage(QStringLiteral("messages.confirmations.cancel_record")),
                     mtConfirmation, {mbYes, mbNo}, 0) == mrYes)
        m_qRozprac->Cancel();
}

// Deletes the selected rows with one procedure call each inside a single transaction, so a failure
// at any of them brings all of them back. An empty selection ends without a message.
void TVprRozpracPage::Delete()
{
    if (acMessageDlg(m_window.GetMessage(QStringLiteral("messages.confirmations.delete_record")),
                     mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return;
    const TacHourGlassCursor cursor;
    const QString ids = m_window.GetSelectedRecord(Grid(), grrCommon);
    if (ids.isEmpty())
        return;
    TacTransaction& transaction = *m_window.traPresun();
    try {
        if (!transaction.InTransaction())
            transaction.StartTransaction();
        TacStoredProc remove(this);
        remove.SetDatabase(transaction.DefaultDatabase());
        remove.SetTransaction(&transaction);
        remove.SetStoredProcName(QStringLiteral("P_VPR_ROZPRAC_VYKAZ_D"));
        // The selection comes as text with brackets and commas: (12,15) leads to two calls, with
        // 12 and then 15. Empty parts are skipped, so a stray comma causes no call.
        for (const QString& id : QString(ids).remove(u'(').remove(u')').split(u',', Qt::SkipEmptyParts)) {
            remove.ParamByName(QStringLiteral("AID")).SetValue(id.toInt());
            remove.ExecProc();
        }
        // The commit has to precede the refresh, because the page reads in another transaction and
        // sees only committed changes.
        transaction.Commit();
        m_window.RefreshData(m_qRozprac);
    } catch (const std::exception& error) {
        // StartTransaction itself may have thrown, so there is not necessarily a transaction to
        // roll back.
        if (transaction.InTransaction())
            transaction.Rollback();
        const QString text = QStringLiteral("Nastala chyba při mazání činnosti!");
        if (!HandleDatabaseError(error, text))
            acShowDatabaseException(error, text, &m_window);
    }
}

// Takes its selection from the window's activities list and not from this page's grid. Unlike
// Delete it hands the whole selection text to the procedure in one call, and the mode goes along
// unchanged.
void TVprRozpracPage::MoveActivities(int mode)
{
    const TacHourGlassCursor cursor;
    TacTransaction& transaction = *m_window.traPresun();
    const QString ids = m_window.GetSelectedRecord(m_window.ActivitiesGrid(), grrMoveToRozprac);
    if (ids.isEmpty())
        return;
    try {
        if (!transaction.InTransaction())
            transaction.StartTransaction();
        TacStoredProc move(this);
        move.SetDatabase(transaction.DefaultDatabase());
        move.SetTransaction(&transaction);
        move.SetStoredProcName(QStringLiteral("P_VPR_ROZPRAC_VYKAZ_EX_I"));
        move.ParamByName(QStringLiteral("AIDCKA")).SetValue(ids);
        move.ParamByName(QStringLiteral("APARAM")).SetValue(mode);
        // The interval is passed as a time of day that stands for a length: 00:05 means five
        // minutes.
        move.ParamByName(QStringLiteral("AMIN_TIME"))
            .SetValue(QTime::fromString(MinimumInterval(), QStringLiteral("hh:mm")));
        move.ParamByName(QStringLiteral("APARAM_ROUND")).SetValue(RoundTimeClock() + 1);
        move.ExecProc();
        transaction.Commit();
        // The move changes both ends, so the window's stopwatch queries are read again together
        // with this page's records. The casts bring the pointers to one common type for the list.
        for (kis::data::DataSet* dataSet : {static_cast<kis::data::DataSet*>(m_window.qStopky()),
                                            static_cast<kis::data::DataSet*>(m_window.qStopkyCinnosti()),
                                            static_cast<kis::data::DataSet*>(m_window.qStopkyDetail()),
                                            static_cast<kis::data::DataSet*>(m_qRozprac)})
            m_window.RefreshData(dataSet);
    } catch (const std::exception& error) {
        if (transaction.InTransaction())
            transaction.Rollback();
        const QString text =
            QStringLiteral("Nastala chyba při přesunu činností do rozpracovaných záznamů práce!");
        if (!HandleDatabaseError(error, text))
            acShowDatabaseException(error, text, &m_window);
    }
}

// Passes the selected records on in one call, together with the firm and the rounding mode, then
// reads the page again after the commit.
void TVprRozpracPage::MoveToWorkRecords()
{
    const TacHourGlassCursor cursor;
    TacTransaction& transaction = *m_window.traPresun();
    const QString ids = m_window.GetSelectedRecord(Grid(), grrCommon);
    if (ids.isEmpty())
        return;
    try {
        if (!transaction.InTransaction())
            transaction.StartTransaction();
        TacStoredProc move(this);
        move.SetDatabase(transaction.DefaultDatabase());
        move.SetTransaction(&transaction);
        move.SetStoredProcName(QStringLiteral("P_VPR_ROZPRAC_VYKAZ_2_VP"));
        const QComboBox* firms = m_window.Form().cmbRozpracFirma;
        // An unpicked firm goes as null. The data at index -1 would convert to 0, which the
        // procedure would receive as if it were an ID.
        move.ParamByName(QStringLiteral("AID_FIRMY"))
            .SetValue(firms->currentIndex() < 0 ? kis::Variant::Null()
                                                : kis::Variant(firms->currentData().toInt()));
        move.ParamByName(QStringLiteral("AIDCKA")).SetValue(ids);
        move.ParamByName(QStringLiteral("APARAM_ROUND")).SetValue(RoundSemiFinished() + 1);
        move.ExecProc();
        transaction.Commit();
        m_window.RefreshData(m_qRozprac);
    } catch (const std::exception& error) {
        // The transaction stays open after this rollback, unlike in Delete and MoveActivities. The
        // next step copes with that, because each one starts a transaction only if none is
        // running.
        if (transaction.InTransaction())
            transaction.RollbackRetaining();
        const QString text =
            QStringLiteral("Nastala chyba při přesunu činností do rozpracovaných záznamů práce!");
        if (!HandleDatabaseError(error, text))
            acShowDatabaseException(error, text, &m_window);
    }
}

// Unchecking also takes back the choice, so a firm picked earlier is not sent along with a move
// while the box is off.
void TVprRozpracPage::FirmChecked(bool checked)
{
    QComboBox* firms = m_window.Form().cmbRozpracFirma;
    firms->setEnabled(checked);
    if (!checked)
        firms->setCurrentIndex(-1);
}

// Adds up the rows through ValueAt, which takes a row number, so the loop does not step the
// current record through the data. The total is in days: 0.25 and 0.125 make 0.375, which is nine
// hours. A closed query shows a zero sum.
void TVprRozpracPage::ShowSum()
{
    double total = 0;
    if (m_qRozprac->Active()) {
        const int hours = m_qRozprac->FieldByName(QStringLiteral("POCET_HODIN")).FieldNo();
        for (int row = 0; row < m_qRozprac->RecordCount(); ++row)
            total += m_qRozprac->ValueAt(row, hours).AsDouble();
    }
    m_window.Form().lblSoucetRozprac->setText(QStringLiteral("Součet: %1").arg(VprHoursText(total)));
    // This second label is searched for by name in the window and is skipped when it is not found.
    if (QLabel* panel = m_window.findChild<QLabel*>(QStringLiteral("lblRozpracovano")))
        panel->setText(QStringLiteral(" Rozpracováno: %1").arg(VprHoursText(total)));
}

void TVprRozpracPage::SetTimesEditable()
{
    // A daily flag's row refuses times in its time cells (see the column editors); nothing to redraw.
    Grid()->View()->viewport()->update();
}
