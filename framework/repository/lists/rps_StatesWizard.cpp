/*
 * Runs a wizard that moves a set of records to another state and lets the user keep or undo the
 * outcome. Once the internal parameters are read, leaving the first page starts a transaction and
 * a worker thread; queued progress positions move the bar and turn the page, and the worker's
 * completion event leads to the result page. The transaction stays open over these pages until
 * FinishWizard commits it or rolls it back. Widgets are touched on the window's thread only, and
 * the worker's results are read only after its event has arrived.
 */
#include "rps_StatesWizard.h"

#include "ui_rps_StatesWizard.h"

#include "rps_StatesWizardThreads.h"

#include "repository/controls/rps_ImageList.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_States.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"
#include "appframe/ui/ac_WindowMessages.h"

#include <QApplication>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QStyle>
#include <QTime>

namespace {

const TacClassRegistrar registrar(TrpsStatesWizard::staticMetaObject);

const QString TableNameParam = QStringLiteral("TABLE_NAME");
const QString StateParam = QStringLiteral("STAV_ZAZNAMU");
const QString RecordsParam = QStringLiteral("RECORDS");
const QString FieldsOrderParam = QStringLiteral("FIELDS_ORDER_LIST");
const QString SelectionOperationParam = QStringLiteral("SELECTION_OPERATION");
const QString SuccessfulParam = QStringLiteral("SUCCESSFULL_RECORDS");
const QString UnsuccessfulParam = QStringLiteral("UNSUCCESSFULL_RECORDS");

constexpr int IconColumnWidth = 25;
constexpr int FieldColumnWidth = 30;

// The array of a "RECORDS" element; none for anything else.
const std::vector<kis::Variant>* ArrayOf(const kis::Variant& value)
{
    return value.IsArray() ? &value.AsArray() : nullptr;
}

// A reference identity as a whole number; none for anything else.
std::optional<qint64> ReferenceOf(const kis::Variant& value)
{
    if (value.IsEmptyOrNull())
        return std::nullopt;
    // A failed conversion counts as no reference, so callers can skip the row without handling an
    // exception themselves.
    try {
        return value.AsInt64();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QIcon ResultIcon(bool successful, const QStyle* style)
{
    // The application's image list comes first; the style's standard icon steps in when the list
    // is missing or has no such image.
    if (rpsImageList) {
        const QIcon icon = rpsImageList->Icon(successful ? iiCompleted : iiFailed);
        if (!icon.isNull())
            return icon;
    }
    return style->standardIcon(successful ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton);
}

// Tenths of a second since midnight and a random number from 0 to 9998 form the name, so two
// wizards started close together are unlikely to share a progress variable. At 01:00:00.000 the
// first part is 3600000 / 100 = 36000, giving for example "PROGRESS_36000_57".
QString ProgressVariableName()
{
    const qint64 tenths = qRound64(QTime::currentTime().msecsSinceStartOfDay() / 100.0);
    return QStringLiteral("PROGRESS_%1_%2").arg(tenths).arg(QRandomGenerator::global()->bounded(9999));
}

} // namespace

TrpsStatesWizard::TrpsStatesWizard(QObject* owner, const TVarList* parameters,
                                   const TVarList* internalParameters)
    : TrpsWizardForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TrpsStatesWizard>()),
      m_traConvertStates(new TacTransaction(this))
{
    // A hidden tab widget serves only as the container that setupUi fills. It may be deleted only
    // after AdoptPages, since a page still parented to it would be deleted along with it.
    auto* pages = new QTabWidget(this);
    pages->hide();
    m_ui->setupUi(pages);
    AdoptPages(pages);
    delete pages;
    setWindowTitle(QStringLiteral(" Průvodce změnou stavu záznamů"));
    resize(544, height());
    m_traConvertStates->setObjectName(QStringLiteral("traConvertStates"));
    // With nowait, a record locked by another transaction fails at once instead of blocking the
    // worker; rec_version lets reads see the last committed version of a record that somebody else
    // is changing.
    m_traConvertStates->SetParams({QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                                   QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    m_ui->TableView->horizontalHeader()->setHighlightSections(false);
    OnAfterInit = [this](QObject*) { acFormAfterInit(); };
}

TrpsStatesWizard::~TrpsStatesWizard()
{
    // Set before the waiting starts, so that a progress position or completion event delivered
    // during the teardown returns without touching the pages.
    m_destroying = true;
    // The threads have to end before the rollback, because the worker executes its statement in
    // this transaction.
    StopThreads();
    if (m_traConvertStates->InTransaction()) {
        try {
            m_traConvertStates->Rollback();
        } catch (const std::exception& e) {
            ShowStateError(e);
        }
    }
}

QWidget* TrpsStatesWizard::tsInformations() const
{
    return m_ui->tsInformations;
}

QWidget* TrpsStatesWizard::tsProgress() const
{
    return m_ui->tsProgress;
}

QWidget* TrpsStatesWizard::tsResult() const
{
    return m_ui->tsResult;
}

// Checks the parameters, composes the question for the user and creates both threads without
// starting them. Every early return leaves m_worker null, which keeps NextPageQuery from starting
// anything.
void TrpsStatesWizard::acFormAfterInit()
{
    m_started = false;
    m_selectionOperation = soSelectNone;
    m_ui->lcInformations->setAutoFillBackground(true);
    for (const QString& name : {TableNameParam, StateParam, RecordsParam}) {
        if (!InternalParameters().Exists(name)) {
            ExpectedParamNotExist(name);
            return;
        }
    }
    m_progressVarName = ProgressVariableName();
    TacStates* states = AppCentre ? AppCentre->States() : nullptr;
    TacDatabase* database = AppCentre ? AppCentre->BaseDatabase() : nullptr;
    if (!states || !states->Active() || !database) {
        SetCloseForm(true);
        return;
    }
    m_yesText = GetMessage(QStringLiteral("messages.captions.yes"));
    m_noText = GetMessage(QStringLiteral("messages.captions.no"));
    m_tableName = InternalParameters().GetValue(TableNameParam).AsString();
    m_stateIndex = InternalParameters().GetValue(StateParam).AsInt();
    m_stateName = states->GetState(m_stateIndex);
    m_records = InternalParameters().GetValue(RecordsParam);
    const kis::Variant order = ParamValue(InternalParameters(), FieldsOrderParam);
    m_fieldsOrderList = order.IsEmptyOrNull() ? QString() : order.AsString();
    const std::vector<kis::Variant>* records = ArrayOf(m_records);
    if (!records || records->empty()) {
        SetCloseForm(true);
        return;
    }

    // Row 0 is the header, so an array of 4 elements stands for 3 records. A header alone gives 0
    // records and is still accepted.
    m_recordCount = int(records->size()) - 1;
    QString text =
        m_recordCount == 1
            ? GetMessage(QStringLiteral("messages.confirmations.change_record_state")).arg(m_stateName)
            : GetMessage(QStringLiteral("messages.confirmations.change_selected_records_state"))
                  .arg(m_recordCount)
                  .arg(m_stateName);
    // Without a message text the label's own designed text serves as the pattern, so it has to be
    // read before setText replaces it.
    if (text.isEmpty())
        text = m_ui->liInformations->text().arg(m_recordCount).arg(m_stateName);
    m_ui->liInformations->setText(text);

    // A range of 0 to 0 would turn the bar into a busy indicator, hence a maximum of at least 1.
    m_ui->pbStatus->setRange(0, std::max(m_recordCount, 1));
    m_ui->pbStatus->setValue(0);
    QStringList references;
    // Begins after the header. A row that is no array, is empty or has no whole number in front
    // adds nothing to the list; references 12 and 15 are passed on as "12,15".
    for (std::size_t row = 1; row < records->size(); ++row) {
        const std::vector<kis::Variant>* record = ArrayOf((*records)[row]);
        if (!record || record->empty())
            continue;
        if (const std::optional<qint64> reference = ReferenceOf(record->front()))
            references << QString::number(*reference);
    }
    m_traConvertStates->SetLogger(Logger());
    m_traConvertStates->SetDefaultDatabase(database);
    // The worker keeps references to the database and the transaction, so both must outlive its
    // run.
    m_worker = std::make_unique<TStateConvertExecuteThread>(
        this, *database, *m_traConvertStates,
        TStateConvertParams{m_stateIndex, references.join(u','), m_progressVarName, m_fieldsOrderList});
    // The progress display is optional: when the base database is not connected, m_progress stays
    // null and each use of it checks for that.
    if (database->Connected())
        m_progress = std::make_unique<TProgressThread>(this, database->kis::fb::Attachment::Params(),
                                                       m_progressVarName, m_recordCount,
                                                       [this](int position) { ProgressUpdate(position); });
    UpdateActions();
}

// The first Next on the information page does not turn the page but starts the conversion. Once
// m_started is set, the base class's answer stands, so the conversion cannot be started twice.
void TrpsStatesWizard::NextPageQuery(bool& allow)
{
    TrpsWizardForm::NextPageQuery(allow);
    if (m_started || GetCurrentPage() != m_ui->tsInformations || !m_worker)
        return;
    allow = false;
    try {
        // The transaction has to be running before the worker starts. If it cannot be started, the
        // wizard closes with no thread running.
        m_traConvertStates->StartTransaction();
    } catch (const std::exception& e) {
        ShowStateError(e);
        Close();
        return;
    }
    m_started = true;
    SetWaitCursor(true);
    m_worker->start();
    if (m_progress)
        m_progress->start();
    UpdateActions();
}

void TrpsStatesWizard::actNextUpdate()
{
    // The base class decides first and its answer is then overridden: while the work runs, pages
    // are turned by ProgressUpdate and ThreadDone, not by the user.
    TrpsWizardForm::actNextUpdate();
    const QWidget* page = GetCurrentPage();
    if (page == m_ui->tsProgress || (page == m_ui->tsInformations && m_started))
        actNext()->setEnabled(false);
}

bool TrpsStatesWizard::event(QEvent* event)
{
    // The worker posts this event from its own thread; handling it here makes ThreadDone run on
    // the window's thread.
    if (event->type() == WM_STATES_THREAD_DONE) {
        ThreadDone();
        return true;
    }
    return TrpsWizardForm::event(event);
}

void TrpsStatesWizard::ThreadDone()
{
    if (m_destroying)
        return;
    // Stop also waits for the thread to end, so no further position is queued after this.
    if (m_progress)
        m_progress->Stop();
    SetWaitCursor(false);
    if (const std::exception_ptr error = m_worker->Error()) {
        // An exception_ptr can be examined only by rethrowing it. The transaction is still open on
        // this path; the destructor rolls it back.
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            ShowStateError(e);
        }
        Close();
        return;
    }
    m_ui->pbStatus->setValue(m_ui->pbStatus->maximum());
    // A short run may end before any position has arrived, with the information page still shown.
    // Then both steps are taken here, first to the progress page and from there to the result;
    // otherwise only the second one is.
    if (GetCurrentPage() == m_ui->tsInformations)
        NextPage();
    if (GetCurrentPage() == m_ui->tsProgress)
        NextPage();
}

void TrpsStatesWizard::ProgressUpdate(int position)
{
    if (m_destroying)
        return;
    // The position is capped at the bar's maximum: with 3 records a reading of 5 shows as 3. The
    // first report, even of position 0, also moves the wizard on to the progress page.
    m_ui->pbStatus->setValue(std::min(position, m_ui->pbStatus->maximum()));
    if (GetCurrentPage() == m_ui->tsInformations)
        NextPage();
}

void TrpsStatesWizard::DoChangePage(QWidget* page)
{
    TrpsWizardForm::DoChangePage(page);
    if (page == m_ui->tsProgress) {
        SetPageEnabled(m_ui->tsInformations, false);
    } else if (page == m_ui->tsResult) {
        // The result page may be entered only when the worker is done, because FillResult reads
        // its results without any locking.
        FillResult();
        SetPageEnabled(m_ui->tsInformations, false);
        SetPageEnabled(m_ui->tsProgress, false);
    }
}

// Searches the rows one by one and compares references as whole numbers; with duplicates the first
// row wins. The returned pointer leads into m_records and holds only while that stays unchanged.
const std::vector<kis::Variant>* TrpsStatesWizard::RecordRow(const kis::Variant& reference) const
{
    const std::optional<qint64> wanted = ReferenceOf(reference);
    const std::vector<kis::Variant>* records = ArrayOf(m_records);
    // An unusable reference must leave here, since two empty optionals compare equal and would
    // match the first row without a reference.
    if (!wanted || !records)
        return nullptr;
    for (std::size_t row = 1; row < records->size(); ++row) {
        const std::vector<kis::Variant>* record = ArrayOf((*records)[row]);
        if (record && !record->empty() && ReferenceOf(record->front()) == wanted)
            return record;
    }
    return nullptr;
}

// Builds the table as hidden reference, icon, one column per field and error text, then sets up
// the choices that fit the outcome. A header with the reference and 2 fields gives 5 columns, with
// errorColumn = 4.
void TrpsStatesWizard::FillResult()
{
    QTableWidget* table = m_ui->TableView;
    const std::vector<kis::Variant>* records = ArrayOf(m_records);
    const std::vector<kis::Variant>* header = records ? ArrayOf(records->front()) : nullptr;
    const int fields = header ? int(header->size()) - 1 : 0;
    QStringList captions{QStringLiteral("REC_ID_REF"), QString()};
    for (int field = 1; field <= fields; ++field) {
        // A header element is a pair of field name and label. The label becomes the caption, which
        // stays empty when there is none.
        const std::vector<kis::Variant>* pair = ArrayOf((*header)[std::size_t(field)]);
        captions << (pair && pair->size() > 1 && !(*pair)[1].IsEmptyOrNull() ? (*pair)[1].AsString()
                                                                             : QString());
    }
    captions << QStringLiteral("Popis chyby");
    const int errorColumn = int(captions.size()) - 1;
    table->setColumnCount(int(captions.size()));
    table->setHorizontalHeaderLabels(captions);
    table->setColumnHidden(0, true);

    const std::vector<TStateConvertResult>& results = m_worker->Results();
    table->setRowCount(int(results.size()));
    std::vector<kis::Variant> successful;
    std::vector<kis::Variant> unsuccessful;
    for (int row = 0; row < int(results.size()); ++row) {
        const TStateConvertResult& result = results[std::size_t(row)];
        const bool done = result.Successful();
        (done ? successful : unsuccessful).push_back(result.RecIdRef);
        table->setItem(
            row, 0,
            new QTableWidgetItem(result.RecIdRef.IsEmptyOrNull() ? QString() : result.RecIdRef.AsString()));
        auto* mark = new QTableWidgetItem(ResultIcon(done, style()), QString());
        // Yes only for a record that was changed.
        mark->setData(Qt::ToolTipRole, done ? m_yesText : m_noText);
        mark->setData(Qt::AccessibleTextRole, done ? m_yesText : m_noText);
        table->setItem(row, 1, mark);
        // Field values come from the caller's "RECORDS", not from the procedure, so they show the
        // record as it was handed over. A reference not found there leaves the cells empty.
        const std::vector<kis::Variant>* record = RecordRow(result.RecIdRef);
        for (int field = 1; field <= fields; ++field) {
            const kis::Variant value = record && std::size_t(field) < record->size()
                                           ? (*record)[std::size_t(field)]
                                           : kis::Variant();
            // Shifted by one because the icon takes column 1: field 1 goes to column 2.
            table->setItem(row, field + 1,
                           new QTableWidgetItem(value.IsEmptyOrNull() ? QString() : value.AsString()));
        }
        table->setItem(row, errorColumn, new QTableWidgetItem(result.ExceptionText));
    }
    QHeaderView* columns = table->horizontalHeader();
    columns->setSectionResizeMode(1, QHeaderView::Fixed);
    columns->setSectionsMovable(false);
    table->setColumnWidth(1, IconColumnWidth);
    for (int column = 2; column < errorColumn; ++column) {
        table->setColumnWidth(column, FieldColumnWidth);
        table->resizeColumnToContents(column);
    }
    table->resizeColumnToContents(errorColumn);

    // Taken now because both vectors are moved away at the end of the method.
    const bool anySuccessful = !successful.empty();
    const bool anyUnsuccessful = !unsuccessful.empty();
    // Only a mixed outcome asks how to finish, with rollback preselected. Otherwise that group is
    // hidden and one selection choice goes with it: the one for failed records when all succeeded,
    // else the one for successful records, which also covers an empty result.
    if (anySuccessful && anyUnsuccessful) {
        m_ui->rbRollback->setChecked(true);
    } else {
        m_ui->lgFinishOperation->hide();
        if (anySuccessful) {
            m_ui->rbSelectUnsuccessfull->hide();
            table->setColumnHidden(errorColumn, true);
        } else {
            m_ui->rbSelectSuccessfull->hide();
        }
    }
    (anyUnsuccessful ? m_ui->rbSelectUnsuccessfull : m_ui->rbSelectNone)->setChecked(true);
    // Each list is handed back only when it has entries, so a caller has to expect either
    // parameter to be absent.
    if (anySuccessful)
        InternalParameters().PutValue(SuccessfulParam, kis::Variant(std::move(successful)));
    if (anyUnsuccessful)
        InternalParameters().PutValue(UnsuccessfulParam, kis::Variant(std::move(unsuccessful)));
}

void TrpsStatesWizard::FinishWizard()
{
    // The choice is recorded before the transaction is looked at, so it counts even when none is
    // open. With neither button checked it remains soSelectNone.
    if (m_ui->rbSelectUnsuccessfull->isChecked())
        m_selectionOperation = soSelectUnsuccessfull;
    else if (m_ui->rbSelectSuccessfull->isChecked())
        m_selectionOperation = soSelectSuccessfull;
    if (!m_traConvertStates->InTransaction())
        return;
    try {
        // Rollback also undoes the records that succeeded; commit keeps them.
        if (m_ui->rbRollback->isChecked())
            m_traConvertStates->Rollback();
        else
            m_traConvertStates->Commit();
    } catch (const std::exception& e) {
        ShowStateError(e);
    }
}

void TrpsStatesWizard::DoClose(TCloseAction& action)
{
    // Written before the base class decides about closing, so the caller finds a value after a
    // cancelled wizard too, namely soSelectNone.
    InternalParameters().PutValue(SelectionOperationParam, int(m_selectionOperation));
    TrpsWizardForm::DoClose(action);
    if (action == caNone)
        return;
    action = caFree;
    const TacHourGlassCursor cursor;
    SaveFormSettings();
}

void TrpsStatesWizard::ShowStateError(const std::exception& error)
{
    acShowDatabaseException(error, GetMessage(QStringLiteral("messages.errors.cannot_change_state")), this);
}

void TrpsStatesWizard::StopThreads()
{
    // The progress thread wakes from its pause and ends early. The worker has no such signal, so
    // this wait lasts until its statement has finished.
    if (m_progress)
        m_progress->Stop();
    if (m_worker)
        m_worker->wait();
    SetWaitCursor(false);
}

void TrpsStatesWizard::SetWaitCursor(bool on)
{
    // Qt stacks override cursors, so each one set needs exactly one restore. ThreadDone and
    // StopThreads may both pass false; the second call does nothing here.
    if (on == m_waitCursor)
        return;
    m_waitCursor = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
