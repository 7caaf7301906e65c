/*
 * Runs a list window: one data set, either a stored procedure or a query over the memory cache,
 * shown through a model in a grid. FormThread picks the data set and wires the grid. OpenData
 * fills the parameters through FilterDataset and opens the set, and a timer fetches the remaining
 * rows in blocks; that timer is stopped before the data is closed or refreshed. The focused row is
 * found again by its key, which has to be taken while the old rows are still there. Messages from
 * editors and from the cache arrive in event and lead to a refresh.
 */
#include "rps_GridForm.h"

#include "rps_GridConfigForm.h"
#include "rps_GridLayout.h"
#include "rps_SQLMemQuery.h"
#include "ui_rps_GridForm.h"

#include "repository/controls/rps_GridColumnEditors.h"
#include "repository/controls/rps_Properties.h"
#include "repository/forms/rps_HelpContexts.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_DBCache.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/models/ac_Books.h"
#include "appframe/models/ac_Periods.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/ui/ac_WaitCursor.h"
#include "appframe/ui/ac_WindowMessages.h"
#include "repository/controls/rps_SystemCombos.h"

#include "data/DataSetModel.h"
#include "data/SqlDataSet.h"
#include "data/UpdateSql.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QApplication>
#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>

namespace {

const TacClassRegistrar registrar(TrpsGridForm::staticMetaObject);

} // namespace

TrpsGridForm::TrpsGridForm(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsMenuForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TrpsGridForm>())
{
    m_ui->setupUi(ClientArea());
    // GridTV() and CreateComponents work through m_grid, so it has to be set before them.
    m_grid = m_ui->Grid;
    GridTV()->setObjectName(QStringLiteral("GridTV"));
    CreateComponents();
    CreateRecordActions();
    CreateStateActions();
    CreateViewActions();
    setWindowTitle(QStringLiteral("rpsGridForm"));
    SetHelpContext(GridFormHelpContext);
    resize(798, 598);
}

TrpsGridForm::~TrpsGridForm()
{
    // While this destructor runs, event and FetchInBackground can still be entered; the flag sends
    // the first straight to the base and makes the second stop its timer.
    m_destroying = true;
    m_fetchTimer->stop();
    m_actionsTimer->stop();
    delete m_popupMenu;
    for (kis::data::DataSet* dataSet :
         {static_cast<kis::data::DataSet*>(m_mqSeznam), static_cast<kis::data::DataSet*>(m_spSeznam)}) {
        // Each data set is closed in its own try, so a failure of one does not keep the other
        // open. An exception leaving a destructor would end the program, hence the message here.
        try {
            dataSet->Close();
        } catch (const std::exception& e) {
            acShowDatabaseException(e, GetMessage(QStringLiteral("messages.errors.cannot_close_data")), this);
        }
    }
}

// Creates the parts that do not depend on the window's parameters. Both data sets are made here,
// as the choice between them falls only in FormThread. The timers are set up but not started:
// OpenData or RefreshData starts the one for fetching, FormThread the one for the actions.
void TrpsGridForm::CreateComponents()
{
    m_traSeznam = new TacTransaction(this);
    m_traSeznam->setObjectName(QStringLiteral("traSeznam"));
    m_traSeznam->SetParams({QStringLiteral("read"), QStringLiteral("nowait"),
                            QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    m_spSeznam = new TrpsGridSelectProc(this);
    m_spSeznam->setObjectName(QStringLiteral("spSeznam"));
    m_spSeznam->SetBufferChunks(1000);
    m_spSeznam->SetKeyFields(QStringLiteral("ID"));
    m_mqSeznam = new TSQLMemQuery(this);
    m_mqSeznam->setObjectName(QStringLiteral("mqSeznam"));
    m_gridProperties = new TrpsGridProperties(this);
    m_gridProperties->setObjectName(QStringLiteral("GridProperties"));
    m_gridProperties->ConfigurationClassName = QStringLiteral("TrpsGridConfigForm");
    m_gridProperties->GridFooter = false;
    m_gridProperties->AllowRecordInfo = false;
    m_gridProperties->StateColumns().DatumAktivovano().SetPosition(0);
    m_grid->SetFilterRowInfoText(QStringLiteral("Klikni zde pro definici filtru"));
    m_grid->SetNoDataText(QStringLiteral("<Nejsou data k zobrazení>"));

    for (int i = 0; i < 4; ++i) {
        m_statusPanels[i] = new QLabel(StatusBar());
        m_statusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // The first three panels get a minimum width and no stretch, as OnStatusBarResize fits
        // them to their text. The fourth takes the remaining width and shows the text of the
        // incremental search.
        m_statusPanels[i]->setMinimumWidth(i < 3 ? 60 : 0);
        StatusBar()->addWidget(m_statusPanels[i], i < 3 ? 0 : 1);
    }

    // Rows behind the first screen come in blocks while the window is idle.
    m_fetchTimer = new QTimer(this);
    // An interval of 0 fires each time the event loop has handled its waiting events, so painting
    // and input come between two blocks.
    m_fetchTimer->setInterval(0);
    connect(m_fetchTimer, &QTimer::timeout, this, &TrpsGridForm::FetchInBackground);
    m_actionsTimer = new QTimer(this);
    m_actionsTimer->setInterval(200);
    connect(m_actionsTimer, &QTimer::timeout, this, &TrpsGridForm::UpdateActions);
    // The actions follow the focus at once: a key pressed right after a click into the panel is
    // not taken for the grid's.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        // The focus can move while the window is still being built; an inactive timer means that
        // FormThread has not finished.
        if (m_actionsTimer->isActive())
            UpdateActions();
    });
}

TacSelectProc* TrpsGridForm::spSeznam() const
{
    return m_spSeznam;
}

TrpsPeriodsComboBox* TrpsGridForm::PeriodComboBox() const
{
    return m_periodCombo;
}

TrpsPeriodSegmentsComboBox* TrpsGridForm::SegmentComboBox() const
{
    return m_segmentCombo;
}

kis::ui::GridView* TrpsGridForm::GridTV() const
{
    return m_grid->View();
}

// State 0 needs no right. The range is tested before the array is read, so a negative state or one
// from ciStatesCount up gives false.
bool TrpsGridForm::StateRight(int state) const
{
    return state == 0 || (state > 0 && state < ciStatesCount && m_stateRights[state]);
}

// ---- life ----

void TrpsGridForm::FormThread()
{
    // A form already marked for closing gets no data set and no grid connections, only the base's
    // part.
    if (CloseForm()) {
        TrpsMenuForm::FormThread();
        return;
    }
    m_searchedRowLocated = false;
    m_periodID = -1;
    m_segmentID = -1;
    m_opening = m_editing = false;
    SetTransaction(m_traSeznam);
    // From here on GetCurrentDataSet returns this choice through the model, and the other data set
    // stays unused. The methods that treat the two differently compare that pointer with
    // m_mqSeznam or m_spSeznam.
    kis::data::DataSet* dataSet = m_gridProperties->SwitchToSQLMemTable
                                      ? static_cast<kis::data::DataSet*>(m_mqSeznam)
                                      : static_cast<kis::data::DataSet*>(m_spSeznam);
    m_dsSeznam = new kis::data::DataSetModel(dataSet, this);
    m_dsSeznam->setObjectName(QStringLiteral("dsSeznam"));
    SetUseTableName(!m_gridProperties->TableName.isEmpty());
    if (m_gridProperties->AllowStates) {
        // A failure here marks the form for closing and returns before the grid is connected and
        // before the base's FormThread is run.
        try {
            ReadStatesOptions();
        } catch (const std::exception& e) {
            ShowErrorMessage(QString::fromUtf8(e.what()));
            SetCloseForm(true);
            return;
        }
    }
    // The three signals share one handler, so the count in the status bar also follows the rows
    // that a background fetch adds.
    connect(dataSet, &kis::data::DataSet::ModelReset, this, &TrpsGridForm::DoDataSourceDataChange);
    connect(dataSet, &kis::data::DataSet::RowsInserted, this, &TrpsGridForm::DoDataSourceDataChange);
    connect(dataSet, &kis::data::DataSet::RowsRemoved, this, &TrpsGridForm::DoDataSourceDataChange);

    const TVariable* returnValues = InternalParameters().FindVariable(QLatin1String(csReturnValues));
    // Return values asked for by the caller make this a pick list, which AfterLoadFormSettings
    // then follows with PickListSearch. A variable that is present but empty leaves the window in
    // normal mode.
    m_gridMode = returnValues && !returnValues->Value().IsEmptyOrNull() ? gmList : gmNormal;
    if (m_gridMode == gmList) {
        const TVariable* multiple = InternalParameters().FindVariable(QLatin1String(csMultipleReturnValues));
        if (multiple && !multiple->Value().IsEmptyOrNull())
            m_multipleReturnValues = multiple->Value().AsBool();
    }
    const QString editClass = GetEditClassName();
    // An edit class that is named but not found counts as no edit form.
    m_canCallEditForm = !editClass.isEmpty() && GetClass(editClass, true) != nullptr;
    m_grid->SetSourceModel(m_dsSeznam);
    ConnectGrid();
    SetUpView();
    TrpsMenuForm::FormThread();
    // Asked again because the form can be marked for closing in the meantime, as
    // AfterLoadFormSettings does when the data cannot be opened.
    if (!CloseForm())
        m_actionsTimer->start();
}

void TrpsGridForm::ConnectGrid()
{
    connect(m_grid, &kis::ui::Grid::SelectionChanged, this, &TrpsGridForm::SelectionChanged);
    connect(m_grid, &kis::ui::Grid::SortingChanged, this, &TrpsGridForm::SortingChanged);
    connect(m_grid, &kis::ui::Grid::RowDoubleClicked, this, &TrpsGridForm::GridDoubleClick);
    // A key pressed on the row just reached acts on that row, before the timer's next round.
    connect(m_grid, &kis::ui::Grid::FocusedRowChanged, this, &TrpsGridForm::UpdateRecordActions);
    connect(m_grid, &kis::ui::Grid::ContextMenuRequested, this, &TrpsGridForm::ShowPopupMenu);
    connect(m_grid, &kis::ui::Grid::IncrementalSearchChanged, this, [this](const QString& text) {
        if (!m_statusPanels[3])
            return;
        // The panel turns red while the search is on, even before a letter is typed, and goes back
        // to its plain style once the search is off and its text is empty.
        m_statusPanels[3]->setStyleSheet(text.isEmpty() && !m_incSearch ? QString()
                                                                        : QStringLiteral("color: red"));
        m_statusPanels[3]->setText(m_incSearch ? QStringLiteral("Hledat: %1").arg(text) : QString());
    });
    connect(m_grid, &kis::ui::Grid::IncrementalSearchSwitched, this, [this](bool on) {
        // Follows a switch made in the grid; a mode the form already has is not set a second time.
        if (on != m_incSearch)
            SetIncSearch(on);
    });
}

void TrpsGridForm::SetUpView()
{
    const TrpsGridProperties& properties = *m_gridProperties;
    m_grid->SetFilterPanelMode(properties.GridFilterPanel ? kis::ui::FilterPanelMode::Always
                                                          : kis::ui::FilterPanelMode::WhenNotEmpty);
    m_grid->SetFilterRowVisible(properties.GridFilterRow);
    m_grid->SetColumnFilterButtons(properties.GridColumnFilters);
    m_grid->SetMultiSelect(properties.GridMultiSelect);
    m_grid->SetColumnAutoWidth(properties.GridColumnAutoWidth);
    m_grid->SetFooterVisible(properties.GridFooter);
    m_grid->SetGroupByBoxVisible(properties.GridGroupPanel);
    m_grid->SetGroupFooterMode(properties.GridGroupsFooterStyle);
}

void TrpsGridForm::BuildUserInterface()
{
    TrpsMenuForm::BuildUserInterface();
    if (m_gridProperties->AllowStates)
        CreateStateColumns();
}

void TrpsGridForm::AfterBuildUserInterface()
{
    TrpsMenuForm::AfterBuildUserInterface();
    // The declared sorting holds until a saved layout replaces it.
    m_gridProperties->Sorting().ApplyTo(*m_grid);
    // A period in the window's parameters goes before the default one. While the form is
    // initializing, SetPeriod and SetPeriodSegment only store the values, so the data is not
    // opened once for each of them.
    if (m_gridProperties->AllowPeriods() && AppCentre) {
        if (m_periodCombo)
            m_periodCombo->SetActive(true);
        const TVariable* period = InternalParameters().FindVariable(QLatin1String(csPeriodID));
        SetPeriod(period && !period->Value().IsEmptyOrNull() ? period->Value().AsInt()
                                                             : AppCentre->DefaultPeriod());
        if (m_segmentCombo)
            m_segmentCombo->SetActive(true);
        SetPeriodSegment(AppCentre->DefaultPeriodSegment());
    }
    if (!AppCentre || !AppCentre->TestModul())
        SetUnitsComponents();
}

void TrpsGridForm::LoadFormSettings()
{
    // The layout comes from the default template, whereas the two options of the configuration
    // dialog have keys of their own in the settings and are read separately.
    TrpsMenuForm::LoadFormSettings();
    LoadItemsFromDefaultTemplate();
    LoadConfigurationOptions();
}

void TrpsGridForm::LoadConfigurationOptions()
{
    SetAutoAlignColumns(
        TrpsGridConfigForm::ReadOption(UserSettings(), TrpsGridConfigForm::AutoAlignColumnsKey()));
    SetCopyFieldNameToClipboard(
        TrpsGridConfigForm::ReadOption(UserSettings(), TrpsGridConfigForm::CopyFieldCaptionsKey()));
}

void TrpsGridForm::SaveFormSettings()
{
    TrpsMenuForm::SaveFormSettings();
    SaveItemsToDefaultTemplate();
}

void TrpsGridForm::LoadItemsFromDefaultTemplate()
{
    LoadDefaultTemplate(true);
}

void TrpsGridForm::SaveItemsToDefaultTemplate()
{
    SaveDefaultTemplate();
}

// Saving the default template runs in a circle: the overload without a stream calls
// SaveDefaultTemplate, the layout class supplies the stream, and its callback comes back here to
// write the items. Loading takes the same way through LoadDefaultTemplate.
void TrpsGridForm::SaveItemsToDefaultTemplate(QIODevice& stream)
{
    TrpsGridLayout(*m_grid).SaveItems(stream);
}

bool TrpsGridForm::LoadItemsFromDefaultTemplate(QIODevice& stream, bool loadPrintSettings, bool withFilter)
{
    return TrpsGridLayout(*m_grid).LoadItems(stream, loadPrintSettings, withFilter);
}

void TrpsGridForm::SaveDefaultTemplate()
{
    TrpsGridLayout(*m_grid).SaveDefaultTemplate(
        UserSettings(), [this](QIODevice& stream) { SaveItemsToDefaultTemplate(stream); });
}

bool TrpsGridForm::LoadDefaultTemplate(bool loadPrintSettings)
{
    return TrpsGridLayout(*m_grid).LoadDefaultTemplate(
        UserSettings(), m_gridProperties->Sorting(), [this, loadPrintSettings](QIODevice& stream) {
            // The false is withFilter: the default template is loaded without asking for its
            // filter.
            return LoadItemsFromDefaultTemplate(stream, loadPrintSettings, false);
        });
}

void TrpsGridForm::AfterLoadFormSettings()
{
    TrpsMenuForm::AfterLoadFormSettings();
    // A list that cannot open its data marks itself for closing, and the search of a pick list is
    // then skipped, as it would have no rows.
    if (!OpenData()) {
        SetCloseForm(true);
        return;
    }
    if (m_gridMode == gmList)
        PickListSearch();
}

void TrpsGridForm::showEvent(QShowEvent* event)
{
    TrpsMenuForm::showEvent(event);
    if (GridTV()->isVisible() && GridTV()->focusPolicy() != Qt::NoFocus)
        GridTV()->setFocus();
    // The steps below need a row to focus, select or measure.
    if (m_grid->RecordCount() == 0)
        return;
    // A spontaneous event comes from the window system, for instance when a minimized window is
    // restored, and must not throw the user back to the first row. A row already located by a
    // search keeps the focus too.
    if (!m_searchedRowLocated && !event->spontaneous()) {
        // The data set's own position moves along with the grid's focus, so both stand on the
        // first row.
        if (kis::data::DataSet* dataSet = GetCurrentDataSet(); dataSet && dataSet->Active())
            dataSet->First();
        m_grid->SetFocusedSourceRow(0);
    }
    // The row in focus is the one the selection's actions work on.
    if (m_grid->SelectedCount() == 0 && FocusedRow() >= 0)
        m_grid->SelectSourceRows({FocusedRow()});
    if (m_autoAlignColumns)
        m_grid->BestFitAll();
}

// ---- data ----

kis::data::DataSet* TrpsGridForm::GetCurrentDataSet() const
{
    return m_dsSeznam ? m_dsSeznam->GetDataSet() : nullptr;
}

// The transaction is remembered in either mode, but only the stored procedure is given it; the
// memory query reads from the cache.
void TrpsGridForm::SetTransaction(TacTransaction* transaction)
{
    m_transaction = transaction;
    if (!m_gridProperties->SwitchToSQLMemTable)
        m_spSeznam->SetTransaction(transaction);
}

bool TrpsGridForm::DataOpen() const
{
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    return dataSet && dataSet->Active();
}

// Gives null when there is no data set or no such parameter, so callers test the result. For the
// stored procedure the lookup may have to prepare it first, which lets FilterDataset ask for
// parameters before the first opening.
kis::data::Param* TrpsGridForm::FindCurrentDatasetParam(const QString& name) const
{
    kis::data::DataSet* dataSet = GetCurrentDataSet();
    if (dataSet == m_mqSeznam)
        return m_mqSeznam->FindParam(name);
    if (dataSet == m_spSeznam) {
        // Prepare needs a database, so one is taken from the transaction before it.
        if (!m_spSeznam->Database() && m_transaction && m_transaction->DefaultDatabase())
            m_spSeznam->SetDatabase(m_transaction->DefaultDatabase());
        if (m_spSeznam->Params().IsEmpty() && !m_spSeznam->StoredProcName().isEmpty())
            m_spSeznam->Prepare();
        return m_spSeznam->Params().FindParam(name);
    }
    return nullptr;
}

// Opens the data, or reopens it when it is active, and returns whether the opening succeeded. A
// focused row that cannot be found again does not count as a failure, because opened is set before
// LocateRecord is called.
bool TrpsGridForm::OpenData()
{
    const TacHourGlassCursor cursor;
    kis::data::DataSet* dataSet = GetCurrentDataSet();
    if (!dataSet)
        return false;
    kis::Variant focused;
    if (dataSet->Active()) {
        // The key must be read before CloseData, since KeyOfRow gives an empty value for a data
        // set that is not active.
        focused = KeyOfRow(FocusedRow());
        CloseData();
    }
    if (dataSet == m_spSeznam && m_spSeznam->StoredProcName().isEmpty()) {
        ShowErrorMessage(GetMessage(QStringLiteral("messages.errors.cannot_open_data")));
        return false;
    }
    bool opened = false;
    try {
        if (dataSet == m_mqSeznam && AppCentre && AppCentre->BaseDatabase())
            m_mqSeznam->SetDatabase(AppCentre->BaseDatabase()->Cache().MemoryDatabase());
        if (dataSet == m_spSeznam && m_transaction && m_transaction->DefaultDatabase())
            m_spSeznam->SetDatabase(m_transaction->DefaultDatabase());
        // The parameters are filled after the database is set and before Open, which reads with
        // them. The handler of DoBeforeOpenData comes after that, so it sees the filled parameters
        // and can still change them.
        FilterDataset();
        m_gridProperties->DoBeforeOpenData(*dataSet);
        dataSet->Open();
        opened = true;
        if (!focused.IsEmptyOrNull())
            LocateRecord(focused);
    } catch (const std::exception& e) {
        acShowDatabaseException(e, GetMessage(QStringLiteral("messages.errors.cannot_open_data")), this);
    }
    // This runs after a failed opening as well, so a handler cannot take the data set to be
    // active.
    m_gridProperties->DoAfterOpenData(*dataSet);
    if (opened && !dataSet->AllFetched())
        m_fetchTimer->start();
    // After a failure the data set is not active, and this call brings the record count back to 0.
    DoDataSourceDataChange();
    return opened;
}

// Does not catch for the caller: an error while closing is passed on, but only after
// DoAfterCloseData has run, so the two close events stay paired. The timer is stopped first, or a
// fetch could meet a set that is being closed.
void TrpsGridForm::CloseData()
{
    kis::data::DataSet* dataSet = GetCurrentDataSet();
    if (!dataSet)
        return;
    m_fetchTimer->stop();
    m_gridProperties->DoBeforeCloseData(*dataSet);
    try {
        const TacHourGlassCursor cursor;
        dataSet->Close();
    } catch (...) {
        m_gridProperties->DoAfterCloseData(*dataSet);
        throw;
    }
    m_gridProperties->DoAfterCloseData(*dataSet);
}

// Each round of the timer reads one block of BufferChunks, set to 1000 for the stored procedure,
// and then returns to the event loop. The timer ends itself when the window is being destroyed,
// the data is closed or the last block is in.
void TrpsGridForm::FetchInBackground()
{
    kis::data::DataSet* dataSet = GetCurrentDataSet();
    if (m_destroying || !dataSet || !dataSet->Active() || dataSet->AllFetched()) {
        m_fetchTimer->stop();
        return;
    }
    try {
        dataSet->FetchMore(dataSet->BufferChunks());
    } catch (const std::exception& e) {
        // The timer stops before the message is shown, so no further read starts while the user
        // looks at it. The rows read so far stay in the list.
        m_fetchTimer->stop();
        acShowDatabaseException(e, GetMessage(QStringLiteral("messages.errors.cannot_open_data")), this);
    }
    if (dataSet->AllFetched()) {
        m_fetchTimer->stop();
        // The last read may bring no row, and nothing else tells the status.
        ShowStatus();
    }
}

// Reads the remaining rows at once, for work that needs the whole list. An exception from the read
// goes to the caller.
void TrpsGridForm::FetchAllRows()
{
    kis::data::DataSet* dataSet = GetCurrentDataSet();
    if (!dataSet || !dataSet->Active() || dataSet->AllFetched())
        return;
    const TacHourGlassCursor cursor;
    m_fetchTimer->stop();
    dataSet->FetchAll();
    ShowStatus();
}

// Reads an open list again without the open and close events that OpenData raises. On an error it
// shows the message and returns early, leaving the timer stopped and the focus and status
// untouched.
void TrpsGridForm::RefreshData()
{
    kis::data::DataSet* dataSet = GetCurrentDataSet();
    if (!dataSet || !dataSet->Active())
        return;
    const TacHourGlassCursor cursor;
    const kis::Variant focused = KeyOfRow(FocusedRow());
    m_fetchTimer->stop();
    try {
        // The filters are filled in anew, so a state or confirmation filter changed since the last
        // read takes effect here.
        FilterDataset();
        dataSet->Refresh();
        if (!dataSet->AllFetched())
            m_fetchTimer->start();
    } catch (const std::exception& e) {
        acShowDatabaseException(e, GetMessage(QStringLiteral("messages.errors.cannot_refresh_data")), this);
        return;
    }
    if (!focused.IsEmptyOrNull())
        LocateRecord(focused);
    DoDataSourceDataChange();
}

// Brings the parameters in line with the window's current choices; OpenData and RefreshData both
// call it before reading. Parameters the data set does not have are skipped.
void TrpsGridForm::FilterDataset()
{
    if (!GetCurrentDataSet())
        return;
    // The key asks for one record; the list reads them all.
    if (!m_gridProperties->KeyParamName.isEmpty() && GetCurrentDataSet() == m_spSeznam)
        if (kis::data::Param* key = FindCurrentDatasetParam(m_gridProperties->KeyParamName))
            key->SetValue(kis::Variant::Null());
    if (m_gridProperties->AllowPeriods()) {
        // One parameter carries either the segment or the period. With period 12 and segment 3 it
        // gets 3 if segments are allowed; with segment -1, meaning none, it gets 12.
        if (kis::data::Param* period = FindCurrentDatasetParam(QStringLiteral("AID_OBDOBI")))
            period->SetValue(m_gridProperties->AllowPeriodsSegments() && m_segmentID >= 0 ? m_segmentID
                                                                                          : m_periodID);
    }
    if (m_gridProperties->AllowStates) {
        if (kis::data::Param* states = FindCurrentDatasetParam(QStringLiteral("ASTAV_ZAZNAMU")))
            states->SetValue(GetStatesFilter());
        if (m_statesOptions.SUP_CONFIRMED) {
            if (kis::data::Param* confirmed = FindCurrentDatasetParam(QStringLiteral("ASCHVALENO"))) {
                // Each checked filter adds its own bit: unconfirmed alone gives 1, confirmed alone
                // 2, both 3 and neither 0.
                int value = 0;
                if (actFilterUnconfirmed->isChecked())
                    value |= 1;
                if (actFilterConfirmed->isChecked())
                    value |= 2;
                confirmed->SetValue(value);
            }
        }
    }
}

// ---- periods ----

void TrpsGridForm::SetPeriod(int id)
{
    // An unchanged period ends here, so the data is not read again for it. This also stops a call
    // that the combo box might make in answer to SetID, because m_periodID is set before the combo
    // box is.
    if (id == m_periodID)
        return;
    TacPeriods* periods = AppCentre ? AppCentre->GetPeriods() : nullptr;
    // -1 stands for no period and needs no check. An id that does not exist is logged if there is
    // a logger, and the old period stays in force.
    if (id != -1 && (!periods || !periods->PeriodExist(id))) {
        if (AppCentre && AppCentre->DefaultLogger())
            AppCentre->DefaultLogger()->Writeln(
                GetMessage(QStringLiteral("messages.errors.invalid_period")).arg(id));
        return;
    }
    m_periodID = id;
    if (m_periodCombo && m_periodCombo->GetID() != id)
        m_periodCombo->SetID(id);
    if (!Initializing())
        OpenData();
}

void TrpsGridForm::SetPeriodSegment(int id)
{
    // Works as SetPeriod does: the value is checked, stored, shown in the combo box and, outside
    // initialization, followed by a new opening of the data. Without a list of segments only -1 is
    // accepted.
    if (id == m_segmentID)
        return;
    TacPeriods* periods = AppCentre ? AppCentre->GetPeriods() : nullptr;
    if (id != -1 &&
        (!periods || !periods->GetPeriodsSegments() || !periods->GetPeriodsSegments()->SegmentExist(id))) {
        if (AppCentre && AppCentre->DefaultLogger())
            AppCentre->DefaultLogger()->Writeln(
                GetMessage(QStringLiteral("messages.errors.invalid_segment")).arg(id));
        return;
    }
    m_segmentID = id;
    if (m_segmentCombo && m_segmentCombo->GetID() != id)
        m_segmentCombo->SetID(id);
    if (!Initializing())
        OpenData();
}

void TrpsGridForm::SetUnitsComponents()
{
    if ((AppCentre && AppCentre->TestModul()) || !ModuleCentre())
        return;
    HideUnitsColumns(*m_grid, ModuleCentre()->UnitsSettings());
}

// ---- status bar, selection, sorting ----

void TrpsGridForm::DoDataSourceDataChange()
{
    kis::data::DataSet* dataSet = GetCurrentDataSet();
    // ShowStatus shows this stored count and does not ask the data set for it, so the count must
    // be set before that call.
    m_recordCount = dataSet && dataSet->Active() ? dataSet->RecordCount() : 0;
    // A change of the rows ends an incremental search that is still running.
    if (m_incSearch && dataSet && dataSet->Active())
        SetIncSearch(false);
    ShowStatus();
}

void TrpsGridForm::ShowStatus()
{
    // A list whose rows are not all read yet (or no more, after a failure) says it is not whole.
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    const bool whole = !dataSet || !dataSet->Active() || dataSet->AllFetched();
    m_statusPanels[0]->setText(GetMessage(whole ? QStringLiteral("messages.captions.record_count")
                                                : QStringLiteral("messages.captions.record_count_partial"))
                                   .arg(m_recordCount));
    m_statusPanels[1]->setText(
        GetMessage(QStringLiteral("messages.captions.selected_count")).arg(m_selectedCount));
    m_statusPanels[2]->setText(GetMessage(QStringLiteral("messages.captions.sorting")).arg(m_sortingText));
    OnStatusBarResize();
}

void TrpsGridForm::OnStatusBarResize()
{
    // Each panel is fitted to its text with a lower bound: a text 100 pixels wide gives 100 plus
    // iDifAfterText, while a very short one still gets 60.
    for (int i = 0; i < 3; ++i)
        m_statusPanels[i]->setFixedWidth(
            std::max(60, m_statusPanels[i]->fontMetrics().horizontalAdvance(m_statusPanels[i]->text()) +
                             iDifAfterText));
}

void TrpsGridForm::SelectionChanged()
{
    // The count is stored before the handler of DoSelectionChanged runs, so the status bar is
    // already right if that handler takes long or opens a window.
    m_selectedCount = m_grid->SelectedCount();
    ShowStatus();
    m_gridProperties->DoSelectionChanged(m_grid);
}

void TrpsGridForm::SortingChanged()
{
    QStringList captions;
    // The captions keep the order of the sorting, the leading column first: sorting by A and then
    // by B shows "A, B".
    for (const kis::ui::SortColumn& sort : m_grid->Sorting())
        captions << m_grid->Column(sort.Column).Title().trimmed();
    m_sortingText = captions.join(QStringLiteral(", "));
    ShowStatus();
}

// ---- rows ----

QString TrpsGridForm::GetEditClassName() const
{
    return m_gridProperties->GetEditClassName();
}

// Several key fields are separated by semicolons; KeyOfRow splits the text there, and Locate gets
// it whole. Without a declared key the field ID is used.
QString TrpsGridForm::KeyFieldNames() const
{
    return m_gridProperties->KeyFieldNames.isEmpty() ? QStringLiteral("ID") : m_gridProperties->KeyFieldNames;
}

int TrpsGridForm::FocusedRow() const
{
    return m_grid->FocusedSourceRow();
}

// Returns -1 when no row is focused, the data is closed, or the ID is missing or empty. It always
// reads the field ID, even when KeyFieldNames declares another key.
int TrpsGridForm::GetCurrentRecordID() const
{
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    const int row = FocusedRow();
    // While the rows are read anew the focus may still stand beyond them.
    if (!dataSet || !dataSet->Active() || row < 0 || row >= dataSet->RecordCount())
        return -1;
    const kis::data::Field* id = dataSet->FindField(QStringLiteral("ID"));
    if (!id)
        return -1;
    const kis::Variant value = dataSet->ValueAt(row, id->FieldNo());
    return value.IsEmptyOrNull() ? -1 : value.AsInt();
}

bool TrpsGridForm::GetGrouped() const
{
    return !m_grid->Grouping().empty();
}

bool TrpsGridForm::GetWorkWithGrid() const
{
    // The window's own last control while another window (a closed editor's) had the focus: the
    // list's actions do not die with the editor that took the focus away.
    const QWidget* focus = LastActiveControl();
    return focus && (focus == GridTV() || m_grid->isAncestorOf(focus));
}

// Moves the data set and the grid to the row with this key and returns whether it was found.
// Errors from the search count as not found, so OpenData can call it without taking a missing row
// for a failed opening.
bool TrpsGridForm::LocateRecord(const kis::Variant& key)
{
    kis::data::DataSet* dataSet = GetCurrentDataSet();
    if (!dataSet || !dataSet->Active() || key.IsEmptyOrNull())
        return false;
    try {
        // The focused row is the usual target: found without walking the list.
        if (const int row = FocusedRow(); row >= 0 && KeyText(KeyOfRow(row)) == KeyText(key)) {
            // Rows count from 0 and RecNo from 1, so row 4 is record 5. The grid already has its
            // focus there, and only the data set has to move.
            dataSet->SetRecNo(row + 1);
            return true;
        }
        if (!dataSet->Locate(KeyFieldNames(), key))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // The way back from the record number to the row: record 5 is row 4.
    m_grid->SetFocusedSourceRow(dataSet->RecNo() - 1);
    return true;
}

// Gives the plain value for a single key field and an array for several, in the order of
// KeyFieldNames. A row outside the data gives an empty value, which LocateRecord refuses.
kis::Variant TrpsGridForm::KeyOfRow(int row) const
{
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    if (!dataSet || !dataSet->Active() || row < 0 || row >= dataSet->RecordCount())
        return {};
    const QStringList fields = KeyFieldNames().split(u';', Qt::SkipEmptyParts);
    std::vector<kis::Variant> parts;
    for (const QString& name : fields) {
        const kis::data::Field* field = dataSet->FindField(name.trimmed());
        // An unknown field still takes its place as Null, so the other parts keep their positions.
        parts.push_back(field ? dataSet->ValueAt(row, field->FieldNo()) : kis::Variant::Null());
    }
    if (parts.size() == 1)
        return parts.front();
    return kis::Variant(parts);
}

// Turns a key into text for the comparison in LocateRecord. Within an array, missing parts get
// marks of their own, so 7 and Null give "7,#NULL" and differ from 7 and an empty text, which
// gives "7,". A whole key that is empty or Null gives an empty text.
QString TrpsGridForm::KeyText(const kis::Variant& key) const
{
    if (key.IsEmptyOrNull())
        return {};
    if (!key.IsArray())
        return key.AsString();
    QStringList parts;
    for (const kis::Variant& part : key.AsArray()) {
        if (part.IsNull())
            parts << QStringLiteral("#NULL");
        else if (part.IsEmpty())
            parts << QStringLiteral("#EMPTY");
        else
            parts << KeyText(part);
    }
    return parts.join(u',');
}

// ---- messages ----

bool TrpsGridForm::event(QEvent* event)
{
    if (m_destroying)
        return TrpsMenuForm::event(event);
    // The casts below rely on these event types being sent only as TacWindowMessage.
    if (event->type() == WM_DBCACHE_REFRESH) {
        const auto* message = static_cast<TacWindowMessage*>(event);
        if (m_gridProperties->SwitchToSQLMemTable && AppCentre && AppCentre->BaseDatabase()) {
            // WParam tells which cached table was refreshed; the message concerns this list only
            // if that is the table it shows, compared without regard to case.
            const QString table =
                AppCentre->BaseDatabase()->Cache().GetTables(static_cast<int>(message->WParam));
            if (!table.isEmpty() && table.compare(m_gridProperties->TableName, Qt::CaseInsensitive) == 0)
                CacheRefreshed();
        }
        return TrpsMenuForm::event(event);
    }
    if (event->type() == WM_GRID_REFRESH) {
        const auto* message = static_cast<TacWindowMessage*>(event);
        // An editor names the saved record in lParam: only that row is read again.
        const auto id = static_cast<int>(message->LParam);
        // A list over the cache must wait for the cache to take in the change, as reading at once
        // could bring the old record.
        if (m_gridProperties->SwitchToSQLMemTable) {
            AwaitCache(id);
        } else {
            // The id is captured by value because the message does not outlive its delivery. An id
            // of 0 or less names no record, and the whole list is read again.
            Later([this, id] {
                if (id > 0)
                    RefreshRecord(id);
                else
                    RefreshData();
            });
        }
        return TrpsMenuForm::event(event);
    }
    if (event->type() == WM_EDIT_CLOSED) {
        m_gridProperties->DoAfterEditFormClose();
        return TrpsMenuForm::event(event);
    }
    return TrpsMenuForm::event(event);
}
