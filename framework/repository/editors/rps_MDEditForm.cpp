// The master-detail editor: its components, the details and their pages, the side the focus is
// on, keys, menus, bars and the user's detail page settings.
#include "rps_MDEditForm.h"

#include "rps_MDEditFormSupport.h"

#include "repository/controls/rps_GridColumnEditors.h"
#include "repository/controls/rps_ImageList.h"
#include "repository/controls/rps_Properties.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSetModel.h"
#include "ui/DataBinder.h"
#include "ui/Grid.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const TacClassRegistrar registrar(TrpsMDEditForm::staticMetaObject);

// The keys that end in a dot are completed with the object name of a page or grid. Renaming such
// an object therefore loses its stored setting.
const QString DetailPagesSettingsKey = QStringLiteral("DetailPagesSettings.");
const QString DetailActivePageKey = QStringLiteral("DetailActivePage");
const QString DetailGridsSettingsKey = QStringLiteral("DetailGridsSettings.");

} // namespace

TrpsMDEditForm::TrpsMDEditForm(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsDocEditForm(owner, parameters, internalParameters)
{
    // The tab widget and its first page are made before the queries, because the detail properties
    // below refer to the page.
    m_pcDetail = new QTabWidget(pnlClient());
    m_pcDetail->setObjectName(QStringLiteral("pcDetail"));
    m_pcDetail->setDocumentMode(true);
    m_tsDetail = new QWidget(m_pcDetail);
    m_tsDetail->setObjectName(QStringLiteral("tsDetail"));
    m_pcDetail->addTab(m_tsDetail, QStringLiteral("tsDetail"));
    // The record above its details; the user moves the border between them.
    auto* layout = static_cast<QVBoxLayout*>(pnlClient()->layout());
    auto* splitter = new QSplitter(Qt::Vertical, pnlClient());
    splitter->setObjectName(QStringLiteral("splDetail"));
    splitter->setChildrenCollapsible(false);
    // The record's pages leave the layout before the splitter takes them over; the splitter then
    // fills the place they had.
    layout->removeWidget(pcEdit());
    splitter->addWidget(pcEdit());
    splitter->addWidget(m_pcDetail);
    // Extra height goes to the details, while the record above keeps its own height when the
    // window grows.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    m_usDetail = new TacUpdateSQL(this);
    m_usDetail->setObjectName(QStringLiteral("usDetail"));
    m_usDetail->SetAlowMultipleRecords(true);
    m_qDetail = new TacQuery(this);
    m_qDetail->setObjectName(QStringLiteral("qDetail"));
    m_qDetail->SetTransaction(traMain());
    // Ties the detail query to the main query as its master.
    m_qDetail->SetDataSource(qMain());
    m_qDetail->SetUpdateObject(m_usDetail);
    // The query and its update object refer to each other, and both directions are set here by
    // hand.
    m_usDetail->SetDataSet(m_qDetail);
    m_qDetail->SetBufferChunks(1000);
    m_dsDetail = new kis::data::DataSetModel(m_qDetail, this);
    m_dsDetail->setObjectName(QStringLiteral("dsDetail"));
    m_dpDetail = new TrpsDetailProperties(this);
    m_dpDetail->setObjectName(QStringLiteral("dpDetail"));
    m_dpDetail->SetDataSource(m_dsDetail);
    m_dpDetail->SetTabSheet(m_tsDetail);
    // By default the rows are not changed in place but opened in an editor of their own, which is
    // what SeparateEditing allows.
    m_dpDetail->SetReadOnly(true);
    m_dpDetail->SetSeparateEditing(true);
    Binder().AddDataSource(QStringLiteral("dsDetail"), m_qDetail);
    // The detail's panels follow the master's two.
    int panel = 2;
    // Creates panels 2 to 5, the very numbers RefreshDetailStatus writes to: record position, data
    // set state, selected count and search. A change of order here has to be repeated there.
    for (const int width : {100, 100, -1, -1})
        InsertStatusPanel(panel++, width);
    // The actions must exist before the connections below, whose handlers enable and disable them.
    CreateDetailActions();
    // Focus changes of the whole application arrive here, so only widgets inside this window are
    // looked at. When the focus leaves the application, now is null and the current side stays as
    // it was.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now))
            TestDataType(now);
    });
    // Connected after the first page was added, so the currentChanged raised by that addTab does
    // not reach the handler.
    connect(m_pcDetail, &QTabWidget::currentChanged, this, &TrpsMDEditForm::PcDetailChange);
}

TrpsMDEditForm::~TrpsMDEditForm()
{
    // The details' handlers point here: the queries may outlive the window's own members.
    for (const QPointer<TrpsDetailProperties>& detail : m_details)
        if (TacQuery* query = DetailQueryOf(detail)) {
            // Both callbacks hold this window and a raw pointer to the detail, so they must be
            // emptied by hand; disconnect covers only the signal connections.
            query->AfterEdit = nullptr;
            query->AfterInsert = nullptr;
            disconnect(query, nullptr, this, nullptr);
        }
}

void TrpsMDEditForm::FormThread()
{
    // The list is rebuilt from the child objects, so details a descendant creates are found along
    // with the one made in the constructor. Their order here is the index order used by
    // GetDetailDatasetByIndex.
    m_details.clear();
    for (TrpsDetailProperties* detail : findChildren<TrpsDetailProperties*>()) {
        // One detail without a query stops the whole form: the fault is logged if there is a
        // logger, the form is marked to close and the base FormThread is not run.
        if (!DetailQueryOf(detail)) {
            if (TacLogger* logger = Logger())
                logger->Writeln(
                    QStringLiteral("U komponenty %1 není přpojen DataSource!").arg(detail->objectName()),
                    lfTimeStamp);
            SetCloseForm(true);
            return;
        }
        HookDetail(detail);
    }
    // Handlers and bindings are in place before the base goes on, so whatever it does with the
    // data already reaches them.
    Binder().Bind(m_pcDetail);
    TrpsDocEditForm::FormThread();
    UpdateDetailActions();
}

void TrpsMDEditForm::AfterBuildUserInterface()
{
    TrpsDocEditForm::AfterBuildUserInterface();
    MakePagesScrollable(m_pcDetail);
}

// Requires a detail with a query, which FormThread has checked, since the query is used here
// without a test. All details share the main transaction, so their changes are committed or rolled
// back with the record's.
void TrpsMDEditForm::HookDetail(TrpsDetailProperties* detail)
{
    m_details.emplace_back(detail);
    TacQuery* query = DetailQueryOf(detail);
    query->SetTransaction(traMain());
    query->SetReadOnly(detail->ReadOnly());
    query->AfterEdit = [this, detail](kis::data::DataSet& dataSet) { DetailQueryAfterEdit(detail, dataSet); };
    // A new detail row gets the ID of the master record in its foreign key field straight after
    // the insert. A detail with no foreign key name, or one whose field is not in the query, is
    // left unchanged.
    query->AfterInsert = [this, detail](kis::data::DataSet& dataSet) {
        if (kis::data::Field* field = dataSet.FindField(detail->ForeignKeyFieldName);
            field && !detail->ForeignKeyFieldName.isEmpty())
            field->SetValue(GetMainEditedRecordID());
    };
    // A state change may switch the whole master side on or off, while a mere move to another row
    // affects only the actions.
    connect(query, &kis::data::DataSet::StateChanged, this, [this] { DoDetailDataSourceStateChange(); });
    connect(query, &kis::data::DataSet::CurrentRowChanged, this, [this] { UpdateDetailActions(); });
    // The page's own menu is requested by signal; PopupDetailPage then decides whether the click
    // hit an empty place.
    if (QWidget* page = detail->TabSheet()) {
        page->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(page, &QWidget::customContextMenuRequested, this,
                [this, page](const QPoint& point) { PopupDetailPage(page, point); });
    }
    detail->Loaded();
    HookDetailViews(detail);
}

void TrpsMDEditForm::HookDetailViews(TrpsDetailProperties* detail)
{
    // A double click opens the row in the detail editor: for editing when allowed.
    const auto open = [this, detail] {
        if (m_currentDetail != detail || !detail->SeparateEditing())
            return;
        // The enabled flags decide what the double click does, so they are brought up to date
        // first for the row just clicked. Editing is preferred and plain opening is used when
        // editing is not allowed.
        UpdateDetailActions();
        if (m_actEditDetailRecord->isEnabled())
            DetailEditRecord();
        else if (m_actOpenDetailRecord->isEnabled())
            DetailOpenRecord();
    };
    // A detail with a grid is fully served in this branch. Without one, the plain item views on
    // its page are hooked further down.
    if (kis::ui::Grid* grid = GridOf(detail)) {
        connect(grid, &kis::ui::Grid::RowDoubleClicked, this, open);
        connect(grid, &kis::ui::Grid::SelectionChanged, this, &TrpsMDEditForm::UpdateDetailActions);
        connect(grid, &kis::ui::Grid::ContextMenuRequested, this, [this](const QPoint& globalPos) {
            if (!m_detailGridPopupMenu)
                return;
            // Refreshed just before the menu appears, so its items show what is possible for the
            // row under the cursor now.
            UpdateActions();
            UpdateDetailActions();
            m_detailGridPopupMenu->popup(globalPos);
        });
        // The grid's own Esc ends the search too.
        connect(grid, &kis::ui::Grid::IncrementalSearchSwitched, this, [this, detail](bool on) {
            // The signal is also raised when SetDetailIncSearch switches the grid itself.
            // Comparing with the stored flag ends that round trip, and a grid that is not current
            // cannot change the search.
            if (detail == m_currentDetail && on != m_detailIncSearch)
                SetDetailIncSearch(on);
        });
        return;
    }
    if (!detail->TabSheet())
        return;
    for (QAbstractItemView* view : detail->TabSheet()->findChildren<QAbstractItemView*>()) {
        // A page may hold other lists as well; only views that show this detail's own data source
        // are connected.
        if (view->model() != detail->DataSource())
            continue;
        connect(view, &QAbstractItemView::doubleClicked, this, open);
        // The connection is to the selection model the view has now. Setting another model on the
        // view later creates a new selection model that would not be connected.
        if (view->selectionModel())
            connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    &TrpsMDEditForm::UpdateDetailActions);
    }
}

void TrpsMDEditForm::DetailQueryAfterEdit(TrpsDetailProperties* detail, kis::data::DataSet& dataSet)
{
    // A row edited in place is locked, with the master and the detail's other rows when asked.
    // A detail without a table cannot be locked, so its rows are not edited in place.
    // A row without an ID of its own (one summing several records) is held through its master.
    const kis::data::Field* id = dataSet.FindField(QStringLiteral("ID"));
    bool locked = !detail->TableName.isEmpty();
    if (locked) {
        // Called before the first lock is asked for. A detail without a table skips it and goes
        // straight to the cancel at the end.
        BeginDetailWork();
        // The master is locked if LockMaster is set or the row has no ID. In the remaining case
        // the first operand is already true and LockMainRecord is not called.
        locked = !(detail->LockMaster || !id) || LockMainRecord();
    }
    if (locked && id) {
        QStringList ids;
        // With LockAllDetails and at least two details, rows with the IDs 4, 7 and 9 are all
        // locked in one call. With a single detail only the row being edited is locked.
        if (detail->LockAllDetails && m_details.size() > 1) {
            for (int row = 0; row < dataSet.RecordCount(); ++row)
                ids << dataSet.ValueAt(row, id->FieldNo()).AsString();
        } else {
            ids << id->AsString();
        }
        locked = LockEditedRecords(detail->TableName, ids);
    }
    // A refused lock takes the edit back. The state is tested because the data set may have left
    // editing in the meantime.
    if (!locked && IsEditing(&dataSet))
        dataSet.Cancel();
}

TrpsDetailProperties* TrpsMDEditForm::CurrentDetail() const
{
    return m_currentDetail;
}

// An index outside the list gives null; the range is tested before the cast, so a negative index
// is not turned into a huge one.
kis::data::DataSet* TrpsMDEditForm::GetDetailDatasetByIndex(int index) const
{
    return index >= 0 && index < GetDetailDatasetsCount()
               ? DetailQueryOf(m_details[static_cast<std::size_t>(index)])
               : nullptr;
}

TacQuery* TrpsMDEditForm::GetDetailQuery() const
{
    return DetailQueryOf(m_currentDetail);
}

kis::data::DataSetModel* TrpsMDEditForm::GetDetailDataSource() const
{
    return m_currentDetail ? m_currentDetail->DataSource() : nullptr;
}

QString TrpsMDEditForm::GetDetailTableName() const
{
    return m_currentDetail ? m_currentDetail->TableName : QString();
}

// Returns -1 when there is no current detail, its query is closed, or the ID field is missing or
// null, so callers must test for it before using the result as a key.
int TrpsMDEditForm::GetDetailEditedRecordID() const
{
    const TacQuery* query = GetDetailQuery();
    const kis::data::Field* field =
        query && query->Active() ? query->FindField(QStringLiteral("ID")) : nullptr;
    return field && !field->IsNull() ? field->AsInteger() : -1;
}

QString TrpsMDEditForm::GetEditedRecord(int index) const
{
    const TacQuery* query = GetDetailQuery();
    const kis::data::Field* field =
        query && query->Active() ? query->FindField(QStringLiteral("ID")) : nullptr;
    // The value is read by row number without moving the current row, so the function can be
    // called for each row in turn without disturbing views or handlers.
    if (!field || index < 0 || index >= query->RecordCount())
        return {};
    return query->ValueAt(index, field->FieldNo()).AsString();
}

int TrpsMDEditForm::GetDetailPagesCount() const
{
    return m_pcDetail->count();
}

QWidget* TrpsMDEditForm::GetDetailPages(int index) const
{
    return m_pcDetail->widget(index);
}

QWidget* TrpsMDEditForm::GetDetailActivePage() const
{
    return m_pcDetail->currentWidget();
}

void TrpsMDEditForm::SetDetailActivePage(QWidget* page)
{
    // A widget that is not one of the detail pages is ignored and the current page stays.
    if (m_pcDetail->indexOf(page) >= 0)
        m_pcDetail->setCurrentWidget(page);
}

int TrpsMDEditForm::GetDetailActivePageIndex() const
{
    return m_pcDetail->currentIndex();
}

void TrpsMDEditForm::SetDetailActivePageIndex(int index)
{
    if (index >= 0 && index < m_pcDetail->count())
        m_pcDetail->setCurrentIndex(index);
}

// Works on the tabs alone, so it also finds pages that have no detail properties;
// DetailPropertiesByControl finds only those that do.
QWidget* TrpsMDEditForm::FindDetailPageByControl(const QWidget* control) const
{
    for (int i = 0; i < m_pcDetail->count(); ++i)
        if (FindControlOnControl(control, m_pcDetail->widget(i)))
            return m_pcDetail->widget(i);
    return nullptr;
}

TrpsDetailProperties* TrpsMDEditForm::DetailPropertiesByControl(const QWidget* control) const
{
    for (const QPointer<TrpsDetailProperties>& detail : m_details)
        if (detail && detail->TabSheet() && FindControlOnControl(control, detail->TabSheet()))
            return detail;
    return nullptr;
}

TrpsDetailProperties* TrpsMDEditForm::DetailPropertiesByPage(const QWidget* page) const
{
    // The page is tested for null because a detail without a tab sheet has a null page too and
    // would otherwise match.
    for (const QPointer<TrpsDetailProperties>& detail : m_details)
        if (detail && page && detail->TabSheet() == page)
            return detail;
    return nullptr;
}

TrpsDetailProperties* TrpsMDEditForm::DetailPropertiesByDetailDataset(const kis::data::DataSet* dataSet) const
{
    for (const QPointer<TrpsDetailProperties>& detail : m_details)
        if (detail && DetailQueryOf(detail) == dataSet)
            return detail;
    return nullptr;
}

bool TrpsMDEditForm::ControlInMaster(const QWidget* control) const
{
    return FindControlOnControl(control, pcEdit());
}

bool TrpsMDEditForm::ControlInDetail(const QWidget* control) const
{
    return FindControlOnControl(control, m_pcDetail);
}

bool TrpsMDEditForm::GetIsAnyDetailSeparateEditing() const
{
    return std::any_of(m_details.begin(), m_details.end(), [](const QPointer<TrpsDetailProperties>& detail) {
        return detail && detail->SeparateEditing();
    });
}

// The side the focus is on.

void TrpsMDEditForm::TestDataType(QWidget* control)
{
    // Decides by the focused widget whether the user works with the record or with a detail, and
    // switches the data source to match. A widget on neither side, such as a toolbar button,
    // leaves the side as it is.
    if (m_testingDataType || !control || control == m_lastTestedControl)
        return;
    // The checks below may ask the user something, which moves the focus and calls this method
    // again. The flag stops that inner call and is restored on every way out.
    const QScopedValueRollback<bool> guard(m_testingDataType, true);
    if (ControlInDetail(control)) {
        // Leaving the master with unsaved changes asks first.
        if (IsMaster() && IsEditing(GetMainQuery()))
            CheckPostDataChanged(false);
        m_dataType = dtDetail;
        // When the focus is on the tab widget itself, the control lies on no page, so the detail
        // is taken from the current page.
        TrpsDetailProperties* detail = control == m_pcDetail
                                           ? DetailPropertiesByPage(m_pcDetail->currentWidget())
                                           : DetailPropertiesByControl(control);
        // Moving within one detail changes nothing. Coming back from the master does switch, since
        // the current detail was set to null on the way there.
        if (detail && detail != m_currentDetail) {
            SetCurrentDataSource(detail->DataSource());
            SetCurrentDetail(detail);
        }
    } else if (ControlInMaster(control) && IsDetail()) {
        CheckPostDetailData();
        // The side changes before the data source, because switching the source makes the
        // information panel ask GetCurrentTableName, which depends on the side.
        m_dataType = dtMaster;
        SetCurrentDataSource(GetMainDataSource());
        SetCurrentDetail(nullptr);
    }
    // A further focus event for the same widget returns at the top, so the checks and updates run
    // once per move.
    m_lastTestedControl = control;
    UpdateActions();
    UpdateDetailActions();
}

void TrpsMDEditForm::SetCurrentDetail(TrpsDetailProperties* detail)
{
    // The search belongs to the grid being left.
    if (m_detailIncSearch && detail != m_currentDetail)
        SetDetailIncSearch(false);
    // Assigned only after the search was switched off, since SetDetailIncSearch works on the grid
    // of m_currentDetail and would otherwise reach the new one.
    m_currentDetail = detail;
    // m_sourceDetail keeps the last detail when the focus returns to the master, so the status bar
    // goes on describing it instead of going blank.
    if (detail)
        m_sourceDetail = detail;
    // All three rights hold unless the form has a security tag for the page. The tag's bits are 1
    // for open, 2 for edit and 4 for delete: a value of 3 allows opening and editing but not
    // deleting.
    m_detailRightOpen = m_detailRightEdit = m_detailRightDelete = true;
    const QWidget* page = detail ? detail->TabSheet() : nullptr;
    const TacFormInfoSecurityTag* tag =
        page && FormInfo() ? FormInfo()->GetSecurityTagsByPageName(page->objectName()) : nullptr;
    if (tag) {
        m_detailRightOpen = (tag->Rights() & 1) != 0;
        m_detailRightEdit = (tag->Rights() & 2) != 0;
        m_detailRightDelete = (tag->Rights() & 4) != 0;
    }
}

bool TrpsMDEditForm::GetWorkWithData() const
{
    if (TrpsDocEditForm::GetWorkWithData())
        return true;
    const QWidget* focus = LastActiveControl();
    return focus && ControlInDetail(focus);
}

QString TrpsMDEditForm::GetCurrentTableName() const
{
    return IsDetail() ? GetDetailTableName() : TrpsDocEditForm::GetCurrentTableName();
}

void TrpsMDEditForm::PcDetailChange(int index)
{
    // Page changes while the form is being created, as when settings are loaded, do not move the
    // focus. An index of -1 means that no page is left.
    if (Creating() || index < 0)
        return;
    QWidget* page = m_pcDetail->widget(index);
    const TrpsDetailProperties* detail = DetailPropertiesByPage(page);
    // A page without detail properties has no data of its own to work with, so the focus goes to
    // the record instead.
    if (!detail) {
        FocusControlAfterInsert();
        return;
    }
    // The detail's start control is preferred. Otherwise the next widget in the focus chain is
    // used, provided it lies on this page; for an empty page the chain leads elsewhere.
    if (QWidget* start = detail->StartControl(); start && start->isEnabled())
        Focus(start);
    else if (QWidget* first = page->nextInFocusChain(); first && page->isAncestorOf(first))
        Focus(first);
    // Called directly as well, because a page with nothing to focus raises no focus change that
    // would select its detail.
    TestDataType(page);
}

void TrpsMDEditForm::DoMainDataSourceStateChange()
{
    TrpsDocEditForm::DoMainDataSourceStateChange();
    // One side is edited at a time.
    m_pcDetail->setEnabled(!IsEditing(GetMainQuery()));
    UpdateDetailActions();
}

void TrpsMDEditForm::DoDetailDataSourceStateChange()
{
    // The counterpart of DoMainDataSourceStateChange: while a detail is being edited the record's
    // pages are disabled, and they are enabled again once the editing ends.
    pcEdit()->setEnabled(!InDetailEdit());
    UpdateActions();
    UpdateDetailActions();
}

QString TrpsMDEditForm::GetFormInformation() const
{
    // Lines are separated by a carriage return. The two-argument arg fills both places in one
    // pass, so a percent sign inside the text collected so far is not taken for a place marker.
    QString text = TrpsDocEditForm::GetFormInformation();
    const TacQuery* query = GetDetailQuery();
    if (!query || !query->Active())
        return text;
    if (const kis::data::Field* field = query->FindField(QStringLiteral("ID")))
        text = QStringLiteral("%1\rCurrent detail record ID: %2").arg(text, field->AsString());
    if (const kis::data::Field* field = query->FindField(QStringLiteral("ID_REFERENCE")))
        text = QStringLiteral("%1\rCurrent detail record ID_Reference: %2").arg(text, field->AsString());
    if (!GetDetailTableName().isEmpty())
        text = QStringLiteral("%1\rCurrent detail table name: %2").arg(text, GetDetailTableName());
    return text;
}

void TrpsMDEditForm::SetRights()
{
    TrpsDocEditForm::SetRights();
    // In a test module, or without form information, no page is restricted.
    if ((AppCentre && AppCentre->TestModul()) || !FormInfo())
        return;
    for (int i = m_pcDetail->count() - 1; i >= 0; --i) {
        QWidget* page = m_pcDetail->widget(i);
        const TacFormInfoSecurityTag* tag = FormInfo()->GetSecurityTagsByPageName(page->objectName());
        // Only a tag that lacks the open bit closes a page; a page without a tag stays as it is.
        if (!tag || (tag->Rights() & 1) != 0)
            continue;
        // A page with a detail is switched off through its properties and keeps its tab. A page
        // without one is disabled and its tab hidden; hiding does not change the tab indexes the
        // loop runs over.
        if (TrpsDetailProperties* detail = DetailPropertiesByPage(page)) {
            detail->SetEnabled(false);
        } else {
            page->setEnabled(false);
            m_pcDetail->setTabVisible(i, false);
        }
    }
}

void TrpsMDEditForm::ColourRequiredControls()
{
    TrpsDocEditForm::ColourRequiredControls();
    ColourDBRequiredControls(m_pcDetail);
}

// Keys.

bool TrpsMDEditForm::KeyDown(QKeyEvent* key)
{
    // The keypad flag is dropped, so Enter and the arrows on the numeric keypad behave like the
    // main keys.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Returning true marks the key as handled. Shift+Enter thus leads from a detail back to the
    // record, and near the end of the method the same keys lead from the record to the first
    // detail.
    if (enter && modifiers == Qt::ShiftModifier && IsDetail()) {
        FocusControlAfterInsert();
        return true;
    }
    // A grid row being edited must be saved or cancelled before another row is reached; Alt+Down
    // opens a cell's list instead.
    const bool rowKey =
        !(modifiers & Qt::AltModifier) && (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown ||
                                           key->key() == Qt::Key_Up || key->key() == Qt::Key_Down);
    // The key is swallowed without any move, so the grid cannot leave the row and post it on its
    // own.
    if (rowKey && IsDetail() && IsEditing(GetDetailQuery()) && GridOf(m_currentDetail))
        return true;
    // Esc ends the search first and only a later Esc does anything else. While a row is being
    // edited this is passed over, so that Esc can cancel the row.
    if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier && IsDetail() && m_detailIncSearch &&
        GetWorkWithData() && !IsEditing(GetDetailQuery())) {
        SetDetailIncSearch(false);
        return true;
    }
    // Plain Enter in a detail grid is reported as unhandled before the base sees it, which leaves
    // it to the grid and to the shortcut for editing the item.
    if (enter && modifiers == Qt::NoModifier && IsDetail() && GridOf(m_currentDetail))
        return false;
    if (TrpsDocEditForm::KeyDown(key))
        return true;
    if (enter && modifiers == Qt::ShiftModifier && IsMaster() && m_pcDetail->count() > 0) {
        m_pcDetail->setCurrentIndex(0);
        if (!m_details.empty() && m_details.front() && m_details.front()->StartControl())
            Focus(m_details.front()->StartControl());
        return true;
    }
    return false;
}

// Actions, menus and bars.

void TrpsMDEditForm::CreateDetailActions()
{
    const QString category = QStringLiteral("Editace položek");
    const auto make = [this, &category](const char* name, const QString& caption, const QString& hint,
                                        int image, const QKeySequence& shortcut, auto method) {
        // Each action starts disabled, and UpdateDetailActions enables it once a detail and its
        // state are known.
        QAction* action = NewAction(name, caption, hint, image, shortcut, category);
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, method);
        return action;
    };
    m_actNewDetailRecord =
        make("actNewDetailRecord", QStringLiteral("Nová položka"), QStringLiteral("Nová položka"), 1,
             QKeySequence(Qt::Key_Insert), [this] { DetailDataInsert(); });
    m_actDuplicateDetailRecord = make("actDuplicateDetailRecord", QStringLiteral("Duplikovat položku"),
                                      QStringLiteral("Duplikovat položku"), 28,
                                      QKeySequence(Qt::CTRL | Qt::Key_D), [this] { DetailDataDuplicate(); });
    m_actSaveDetailRecord =
        make("actSaveDetailRecord", QStringLiteral("&Uložit položku"), QStringLiteral("Uložit položku"), 18,
             QKeySequence(Qt::CTRL | Qt::Key_S), [this] { DetailDataPost(); });
    m_actSaveAndNewDetailRecord =
        make("actSaveAndNewDetailRecord", QStringLiteral("&Uložit a novou položku"),
             QStringLiteral("Uložit a novou položku"), 91, QKeySequence(Qt::CTRL | Qt::Key_Q),
             [this] { SaveAndNewDetailRecord(); });
    m_actRefreshDetail = make("actRefreshDetail", QStringLiteral("Obnovit data položek"),
                              QStringLiteral("Obnovit data položek"), 4, QKeySequence(Qt::CTRL | Qt::Key_R),
                              [this] { DetailDataRefresh(); });
    m_actCancelDetailRecord = make("actCancelDetailRecord", QStringLiteral("&Zrušit změny položky"),
                                   QStringLiteral("Zrušit změny položky"), 125, QKeySequence(Qt::Key_Escape),
                                   [this] { CheckCancelDetailData(); });
    m_actDeleteDetailRecord =
        make("actDeleteDetailRecord", QStringLiteral("Smazat položku"), QStringLiteral("Smazat položku"), 3,
             QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { DetailDataDelete(); });
    m_actOpenDetailRecord =
        make("actOpenDetailRecord", QStringLiteral("&Otevřít..."), QStringLiteral("Otevřít záznam"), 2,
             QKeySequence(Qt::CTRL | Qt::Key_O), [this] { DetailOpenRecord(); });
    m_actEditDetailRecord =
        make("actEditDetailRecord", QStringLiteral("&Upravit..."), QStringLiteral("Upravit záznam"), 76,
             QKeySequence(Qt::Key_Return), [this] { DetailEditRecord(); });
    // Made without the helper because its handler needs the checked state. It listens to
    // triggered, not toggled, so the setChecked in SetDetailIncSearch does not call the handler
    // again.
    m_actIncSearch = NewAction("actIncSearch", QStringLiteral("Hledat"), QStringLiteral("Hledat"), 47,
                               QKeySequence(Qt::CTRL | Qt::Key_F), category);
    m_actIncSearch->setCheckable(true);
    m_actIncSearch->setProperty("tag", 10);
    m_actIncSearch->setEnabled(false);
    connect(m_actIncSearch, &QAction::triggered, this, [this](bool on) { SetDetailIncSearch(on); });
}

// The one source of the item order for the menu, the toolbar and both popup menus. It gives seven
// actions, or nine when some detail allows separate editing; the details must be hooked before the
// menus are built for that to be known.
QList<QAction*> TrpsMDEditForm::DetailActions() const
{
    QList<QAction*> actions{m_actNewDetailRecord, m_actDuplicateDetailRecord};
    if (GetIsAnyDetailSeparateEditing())
        actions << m_actOpenDetailRecord << m_actEditDetailRecord;
    actions << m_actSaveDetailRecord << m_actSaveAndNewDetailRecord << m_actRefreshDetail
            << m_actCancelDetailRecord << m_actDeleteDetailRecord;
    return actions;
}

void TrpsMDEditForm::BuildMenu()
{
    TrpsDocEditForm::BuildMenu();
    // The items follow from position 7, up to 13 with seven actions or 15 with nine. Only the
    // first one starts a new group.
    int position = 7;
    bool group = true;
    for (QAction* action : DetailActions()) {
        CreateMenuItem(action, QStringLiteral("siEditace"), position++, group);
        group = false;
    }
    // The grid variant adds the search item, which would have no meaning on a page without a grid.
    m_detailGridPopupMenu = NewDetailPopupMenu(QStringLiteral("DetailGridPopupMenu"), true);
    m_detailPagePopupMenu = NewDetailPopupMenu(QStringLiteral("DetailPagePopupMenu"), false);
}

QMenu* TrpsMDEditForm::NewDetailPopupMenu(const QString& name, bool grid)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    // The items are those of the editing menu; the search has its button only here.
    for (QAction* action : DetailActions())
        LinkPopupMenuItem(action, menu, -1, false);
    if (grid)
        CreatePopupMenuItem(m_actIncSearch, menu, -1, true, bsChecked);
    // Moving between records forms a group of its own, so only its first item asks for a
    // separator.
    bool group = true;
    for (QAction* action : {actFirstRecord(), actPreviousRecord(), actNextRecord(), actLastRecord()}) {
        LinkPopupMenuItem(action, menu, -1, group);
        group = false;
    }
    return menu;
}

void TrpsMDEditForm::PopupDetailPage(QWidget* page, const QPoint& point)
{
    // A click on a control of the page is left alone; the menu opens only over empty background.
    if (!m_detailPagePopupMenu || !OnEmptyPlace(page, point))
        return;
    UpdateActions();
    UpdateDetailActions();
    m_detailPagePopupMenu->popup(page->mapToGlobal(point));
}

// Incremental search, the status bar, units and the items page.

void TrpsMDEditForm::SetDetailIncSearch(bool on)
{
    kis::ui::Grid* grid = GridOf(m_currentDetail);
    // Asking for the search where the current detail has no grid leaves it off. The flag is stored
    // before the grid is switched, so the signal the grid sends back finds both equal and causes
    // no second call.
    m_detailIncSearch = on && grid;
    // Switching it on starts a new search text; off drops it.
    if (grid && grid->IncrementalSearch() != m_detailIncSearch)
        grid->SetIncrementalSearch(m_detailIncSearch);
    if (m_actIncSearch)
        m_actIncSearch->setChecked(m_detailIncSearch);
    RefreshDetailStatus();
}

bool TrpsMDEditForm::OnIncSearchUpdate() const
{
    const TacQuery* query = GetDetailQuery();
    // Searching is possible only in an open grid that has the focus and no row in edit.
    return IsDetail() && GridOf(m_currentDetail) && query && query->Active() && !IsEditing(query) &&
           GetWorkWithData();
}

void TrpsMDEditForm::RefreshDetailStatus()
{
    // Uses the last detail rather than the current one, so the panels keep their content while the
    // user works in the record.
    const TacQuery* query = DetailQueryOf(m_sourceDetail);
    const bool open = query && query->Active();
    const QColor text = palette().color(QPalette::WindowText);
    const QColor red(Qt::red);
    // A closed or missing query shows 0 and 0, and so does an open but empty one. With the third
    // of eight rows current the two numbers are 3 and 8.
    SetStatusText(2, GetMessage(QStringLiteral("messages.captions.detail_records_informations"))
                         .arg(open && !query->IsEmpty() ? query->RecNo() : 0)
                         .arg(open ? query->RecordCount() : 0));
    SetStatusText(
        3, GetMessage(QStringLiteral("messages.captions.detail_dataset_state")).arg(TranslateState(query)),
        IsEditing(query) ? red : text);
    SetStatusText(4, GetMessage(QStringLiteral("messages.captions.detail_selected_count"))
                         .arg(SelectedIDsOf(m_sourceDetail).size()));
    SetStatusText(5, GetMessage(QStringLiteral("messages.captions.incsearch")),
                  m_detailIncSearch ? red : text);
}

void TrpsMDEditForm::SetUnitsComponents()
{
    TrpsDocEditForm::SetUnitsComponents();
    if ((AppCentre && AppCentre->TestModul()) || !ModuleCentre())
        return;
    const TModuleUnitsSettings setting = ModuleCentre()->UnitsSettings();
    // Only these two settings call for hiding something; with any other the columns and controls
    // stay as designed.
    if (setting != musNone && setting != musUnits)
        return;
    for (const QPointer<TrpsDetailProperties>& detail : m_details) {
        // A grid loses its unit columns, while a detail without a grid has the controls on its
        // page adjusted instead.
        if (kis::ui::Grid* grid = GridOf(detail))
            HideUnitsColumns(*grid, setting);
        else if (detail && detail->TabSheet())
            SetUnitsComponent(detail->TabSheet());
    }
}

void TrpsMDEditForm::CreateRelationsPage()
{
    TrpsDocEditForm::CreateRelationsPage();
    // Finds the tab widget by the object name the base class gave it. Without a relations page, or
    // when the items page already exists, nothing is added.
    auto* tabs =
        RelationsPage() ? RelationsPage()->findChild<QTabWidget*>(QStringLiteral("pcRelations")) : nullptr;
    if (!tabs || m_itemsPage)
        return;
    // Created without a parent; addTab below makes the tab widget its owner.
    m_itemsPage = new QWidget;
    m_itemsPage->setObjectName(QStringLiteral("tsItems"));
    auto* layout = new QVBoxLayout(m_itemsPage);
    layout->setContentsMargins(0, 0, 0, 0);
    m_itemsList = NewRelationsList(QStringLiteral("lvItems"));
    layout->addWidget(m_itemsList);
    const int index = tabs->addTab(m_itemsPage, GetMessage(QStringLiteral("messages.captions.items")));
    if (rpsImageList)
        tabs->setTabIcon(index, rpsImageList->Icon(94));
    // With the items beside the header the pages are chosen by their tabs.
    tabs->tabBar()->show();
    // The base switched the focus off for a single hidden tab. With two tabs the bar has to be
    // reachable from the keyboard.
    tabs->setFocusPolicy(Qt::TabFocus);
    tabs->tabBar()->setFocusPolicy(Qt::TabFocus);
}

void TrpsMDEditForm::BuildToolbars()
{
    TrpsDocEditForm::BuildToolbars();
    // The ampersand marks a menu key and would only be noise in the name of a bar.
    const QString caption = GetCaption(QStringLiteral("detail_editing")).remove(u'&');
    if (QToolBar* bar = CreateToolBar(caption, dsTop, 2, 0, false, true)) {
        int position = 0;
        for (QAction* action : DetailActions())
            CreateToolBarButton(action, bar->objectName(), position++, false);
    }
}

// Settings.

void TrpsMDEditForm::AfterLoadFormSettings()
{
    // Page changes during creation are ignored by PcDetailChange, so the detail of the restored
    // page is chosen here. This also gives the status bar its detail before the first focus
    // change.
    if (TrpsDetailProperties* detail = DetailPropertiesByPage(m_pcDetail->currentWidget()))
        SetCurrentDetail(detail);
    TrpsDocEditForm::AfterLoadFormSettings();
}

void TrpsMDEditForm::LoadFormSettings()
{
    TrpsDocEditForm::LoadFormSettings();
    TacUserSettings* settings = UserSettings();
    if (!settings || !settings->Active())
        return;
    const TacHourGlassCursor cursor;
    if (m_pcDetail->count() > 1) {
        // The pages are copied first, because each moveTab shifts the indexes a loop over the tabs
        // would rely on. With A, B, C stored at 2, 0, 1, moving A to 2 gives B, C, A, after which
        // B and C already stand right.
        QList<QWidget*> pages;
        for (int i = 0; i < m_pcDetail->count(); ++i)
            pages << m_pcDetail->widget(i);
        for (QWidget* page : pages) {
            const kis::Variant stored = settings->GetValue(DetailPagesSettingsKey + page->objectName());
            const int from = m_pcDetail->indexOf(page);
            // A stored position outside the present number of pages is ignored, as can happen when
            // the form has fewer pages than when it was saved.
            if (stored.IsNumeric() && stored.AsInt() >= 0 && stored.AsInt() < m_pcDetail->count() &&
                stored.AsInt() != from)
                m_pcDetail->tabBar()->moveTab(from, stored.AsInt());
        }
        // The active index was saved in the user's page order, so it is applied after the pages
        // have been moved. Without a stored number the first page is chosen.
        const kis::Variant active = settings->GetValue(DetailActivePageKey);
        const int index = active.IsNumeric() ? active.AsInt() : 0;
        if (index >= 0 && index < m_pcDetail->count())
            m_pcDetail->setCurrentIndex(index);
    }
    for (const QPointer<TrpsDetailProperties>& detail : m_details) {
        kis::ui::Grid* grid = GridOf(detail);
        if (!grid)
            continue;
        // The detail's designed sorting is applied first, so a view the user has saved is restored
        // on top of it.
        detail->Sorting().ApplyTo(*grid);
        if (const std::optional<QByteArray> view =
                settings->ReadDescription(DetailGridsSettingsKey + grid->objectName()))
            grid->RestoreView(*view);
    }
}

void TrpsMDEditForm::SaveFormSettings()
{
    TrpsDocEditForm::SaveFormSettings();
    TacUserSettings* settings = UserSettings();
    if (!settings || !settings->Active())
        return;
    if (m_pcDetail->count() > 1) {
        // Saves each page's present position under its own name, so the order survives even if
        // pages are later added or created in another order.
        for (int i = 0; i < m_pcDetail->count(); ++i)
            settings->SetValue(DetailPagesSettingsKey + m_pcDetail->widget(i)->objectName(), i);
        settings->SetValue(DetailActivePageKey, m_pcDetail->currentIndex());
    }
    // Only details shown in a grid have a view to save; the others are passed over, just as in
    // loading.
    for (const QPointer<TrpsDetailProperties>& detail : m_details)
        if (const kis::ui::Grid* grid = GridOf(detail))
            settings->WriteDescription(DetailGridsSettingsKey + grid->objectName(), grid->SaveView());
}
