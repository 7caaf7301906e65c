/*
 * Keeps the stored reports in memory and carries them to and from the database through stored
 * procedures. SetActive(true) reads icons, folders and report rows over the model's transaction,
 * which must be set beforehand; layouts and query texts are left in the database until a TacReport
 * is asked for them. Edits are made to the bytes a TacReport has cached, and Update sends them
 * back. Insert and Delete change the database first and the list only after that succeeded, then
 * emit ReportsChanged. Report queries have a second transaction, which is switched to reading.
 */
#include "ac_Reports.h"

#include "ac_ReportFolders.h"
#include "ac_ReportIcons.h"
#include "ac_ReportsStrings.h"
#include "ac_ReportsSupport.h"
#include "ac_ppReport.h"
#include "appframe/appframeStrings.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "report/DesignerWindow.h"
#include "report/LayoutXml.h"
#include "report/Pipeline.h"
#include "report/ReportError.h"
#include "report/ReportQueries.h"

#include "core/BoundedFile.h"
#include "fb/Statement.h"

using appframeStrings::Text;
using kis::Variant;

namespace {

TacReportFrameFactory& FrameFactory()
{
    // Created at the first call, so a factory can be set even while other source files' statics
    // are still being initialised.
    static TacReportFrameFactory factory;
    return factory;
}

} // namespace

void SetReportFrameFactory(TacReportFrameFactory factory)
{
    FrameFactory() = std::move(factory);
}

TacReportFrameFactory ReportFrameFactory()
{
    return FrameFactory();
}

void AssignParameters(const std::vector<kis::report::ReportParameter>* source,
                      std::vector<kis::report::ReportParameter>* dest)
{
    // With either list missing, dest stays as it was.
    if (!source || !dest)
        return;
    *dest = *source;
    // Each copy takes the source parameter's ReportName() as its UserName. The indexes agree
    // because dest has just been replaced by the whole source.
    for (std::size_t i = 0; i < dest->size(); ++i)
        (*dest)[i].UserName = (*source)[i].ReportName();
}

// --- TacReport ---

TacReport::TacReport(TacReports* reports)
    : m_reports(reports), m_sourcePPReport(std::make_unique<kis::report::Report>())
{}

TacReport::~TacReport() = default;

// Reads one blob of this report through a selectable procedure. No value means that the read
// failed or found no row; an empty array means that the row is there but its blob has no data.
// Errors are shown here, so callers only test the result.
std::optional<QByteArray> TacReport::ReadBlob(const QString& procName, const QString& column, qint64 limit,
                                              const QString& failure)
{
    TacTransaction* transaction = m_reports->Transaction();
    if (!IsTransactionActive(m_reports, transaction, QString(), false))
        return std::nullopt;
    TacSQLWaitCursor cursor;
    try {
        // A transaction already running is joined, but the commit below ends it in that case as
        // well.
        if (!transaction->InTransaction())
            transaction->StartTransaction();
        std::optional<QByteArray> content;
        bool tooLarge = false;
        {
            // Streamed, so that a blob larger than the bound is never held.
            kis::fb::Statement read(*transaction->DefaultDatabase(), *transaction,
                                    QStringLiteral("SELECT %1 FROM %2(:AID)").arg(column, procName));
            read.SetParam(QStringLiteral("AID"), Variant(ID));
            read.Execute();
            if (read.Fetch()) {
                // Set before streaming, so a blob that delivers no segment still counts as found
                // and empty.
                content.emplace();
                read.StreamBlob(0, [&](QByteArrayView segment) {
                    // Checked before the segment is added: with a limit of 100 and 80 bytes held,
                    // 30 more would make 110, so nothing is appended and returning false stops the
                    // stream. Exactly 100 still passes.
                    tooLarge = content->size() + segment.size() > limit;
                    if (!tooLarge)
                        content->append(segment);
                    return !tooLarge;
                });
            }
        }
        // The inner block has closed the statement by now, so the transaction ends with no cursor
        // of this read left open. The size error is raised afterwards and takes the same way out
        // as a database error.
        transaction->Commit();
        if (tooLarge)
            throw kis::report::ReportError(
                QStringLiteral("Sestava \"%1\" má v databázi víc než %2 dat, nelze ji načíst.")
                    .arg(ReportName, kis::SizeText(limit)));
        return content;
    } catch (const std::exception& error) {
        RollbackQuietly(transaction);
        acShowDatabaseException(error, failure, m_reports);
        return std::nullopt;
    }
}

QByteArray* TacReport::GetReport()
{
    // The first successful read is kept and later calls return the same bytes. A failed read
    // leaves nothing cached, so the next call tries again. The pointer leads into m_report, so
    // what a caller changes through it is what Update stores.
    if (!m_report)
        m_report = ReadBlob(QStringLiteral("P_SYS$REPORT_REPORT_READ"), QStringLiteral("REPORT"),
                            kis::report::MaxLayoutBytes, Text(appframeStrings::EReportReadFailed));
    return m_report ? &*m_report : nullptr;
}

QByteArray* TacReport::GetReportQueries()
{
    // Cached in the same way as the layout, but with its own size limit and error text.
    if (!m_queries)
        m_queries =
            ReadBlob(QStringLiteral("P_SYS$REPORT_QUERIES_READ"), QStringLiteral("REPORT_QUERIES"),
                     kis::report::MaxReportQueriesBytes, Text(appframeStrings::EReportQueriesReadFailed));
    return m_queries ? &*m_queries : nullptr;
}

kis::report::Report& TacReport::GetSourcePPReport()
{
    const QByteArray* layout = GetReport();
    // The template is parsed once. The flag is set after LoadTemplate, so a layout that raised an
    // error is tried again at the next call. Once it is set, new bytes in m_report have no effect
    // here until ClearSourcePPReport resets it.
    if (layout && !layout->isEmpty() && !m_sourceLoaded) {
        m_sourcePPReport->LoadTemplate(*layout);
        m_sourceLoaded = true;
    }
    return *m_sourcePPReport;
}

std::vector<kis::report::ReportParameter>* TacReport::ReportParameters()
{
    // Does not load the layout: the stored parameters are there only after GetSourcePPReport has
    // been called.
    return m_sourcePPReport ? &m_sourcePPReport->Parameters() : nullptr;
}

void TacReport::ClearSourcePPReport()
{
    // Only the parsed template goes; the cached bytes stay, so the next GetSourcePPReport loads
    // from them without the database.
    m_sourcePPReport->ClearTemplate();
    m_sourceLoaded = false;
}

bool TacReport::UpdateParametersToReport()
{
    // Needs the layout's bytes already read. The template then overwrites them in memory only, and
    // Update has to follow to store it.
    if (!m_sourcePPReport || !m_report)
        return false;
    try {
        *m_report = m_sourcePPReport->SaveTemplate();
        return true;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, {}, m_reports);
        return false;
    }
}

bool TacReport::Update()
{
    // An ID of -1 marks a report not yet in the database: it is inserted from what is in memory,
    // and any other ID is updated.
    TacTransaction* transaction = m_reports->Transaction();
    if (!IsTransactionActive(m_reports, transaction, Text(appframeStrings::EReportsTransactionNotAssigned),
                             false))
        return false;
    TacSQLWaitCursor cursor;
    try {
        // A saved report whose blobs were never read writes them back as they are stored.
        const QByteArray* layout = ID == -1 ? (m_report ? &*m_report : nullptr) : GetReport();
        const QByteArray* queries = ID == -1 ? (m_queries ? &*m_queries : nullptr) : GetReportQueries();
        // A report only reads: each of its queries one SELECT, which the database holds to as well.
        if (queries)
            for (const kis::report::ReportQuery& query : kis::report::ParseReportQueries(*queries))
                if (!kis::report::IsSelectQuery(query.SQL))
                    throw EacReports(Text(appframeStrings::EReportQueryNotSelect).arg(query.Name));
        TacModelProc proc(m_reports, transaction,
                          ID == -1 ? QStringLiteral("P_SYS$REPORT_INSERT")
                                   : QStringLiteral("P_SYS$REPORT_UPDATE"));
        // The insert procedure gets no ID, as it hands out the new one itself.
        if (ID != -1)
            proc.Param(QStringLiteral("AID"), ID);
        // Icon and group IDs that stand for none are sent as null, while the folder ID goes as it
        // is. An empty layout is stored as null too.
        proc.Param(QStringLiteral("ANAME"), ReportName)
            .Param(QStringLiteral("ACAPTION"), Caption)
            .Param(QStringLiteral("AID_ICON"), NoneAsNull(IDIcon))
            .Param(QStringLiteral("AID_GROUP"), NoneAsNull(IDGroup))
            .Param(QStringLiteral("AID_FOLDER"), Variant(IDFolder))
            .Param(QStringLiteral("AFRAME_NAME"), FrameName)
            .Param(QStringLiteral("ASYSTEM_REPORT"), SystemReport ? 1 : 0)
            .Param(QStringLiteral("ACOPY_FROM"), CopyFrom)
            .Param(QStringLiteral("AREPORT"),
                   layout && !layout->isEmpty() ? Variant(*layout) : Variant::Null())
            .Param(QStringLiteral("AREPORT_QUERIES"), queries ? Variant(*queries) : Variant::Null());
        proc.Execute();
        // From here on the report counts as stored, and its next Update calls the update
        // procedure.
        if (ID == -1)
            ID = proc.Output(QStringLiteral("ID")).AsInt();
        // The database stamps the change: a list showing the report shows the new time.
        Modified = proc.Output(QStringLiteral("MODIFIED")).AsDateTime();
        ReportSize = proc.Output(QStringLiteral("REPORT_SIZE")).AsInt();
        proc.Commit();
        return true;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, {}, m_reports);
        return false;
    }
}

QString TacReport::FullName() const
{
    // Folders() is null while the model is inactive, so the full name is then empty, as it is for
    // a folder that is not found. Otherwise a report R in a folder with the full name A.B is
    // A.B.R.
    const TacReportFolders* folders = m_reports->Folders();
    const TacReportFolder* folder = folders ? folders->ItemsByID(IDFolder) : nullptr;
    return folder ? folder->FullName() + QLatin1Char('.') + ReportName : QString();
}

// --- TacReports: the model ---

TacReports::TacReports(QObject* owner)
    : QObject(owner), m_folders(new TacReportFolders(this)), m_icons(new TacReportIcons(this)),
      m_output(new TacppReport(this))
{
    setObjectName(QStringLiteral("Reports"));
    m_output->setObjectName(QStringLiteral("OutputPPReport"));
    m_output->MakePrintDialog = [](int pages, QWidget* parent) -> std::unique_ptr<kis::report::PrintDialog> {
        return std::make_unique<TacPrintDialog>(pages, parent);
    };
    m_output->OnPreviewFormCreate = [this](QWidget* preview) {
        preview->setWindowState(Qt::WindowMaximized);
        AddDesignButton(*preview);
    };
    m_output->OnPreviewFormClose = [this](kis::report::Report& sender) {
        // A preview closed after direct printing leaves the output report loaded; any other
        // closing clears it.
        auto* output = qobject_cast<TacppReport*>(&sender);
        if (!output || !output->DirectPrint())
            ClearOutputPPReport();
    };
    // The output report passes plain text, which is wrapped in an exception because the error
    // display takes one.
    m_output->OnError = [this](const QString& text) { acShowDatabaseException(EacReports(text), {}, this); };
}

TacReports::~TacReports()
{
    ClearReportQueries();
}

void TacReports::SetAdminMode(bool adminMode)
{
    // Reports already read stay as they are: ReadReports takes the mode into account at the next
    // activation.
    m_adminMode = adminMode;
    m_folders->SetAdminMode(adminMode);
}

TacTransaction* TacReports::Transaction() const
{
    return m_transaction;
}

TacTransaction* TacReports::QueriesTransaction() const
{
    return m_queriesTransaction;
}

void TacReports::SetTransaction(TacTransaction* transaction)
{
    if (transaction == m_transaction)
        return;
    // Deactivated while the old transaction is still set. Changing one transaction for another
    // keeps the list.
    if (!transaction)
        SetActive(false);
    m_transaction = transaction;
}

void TacReports::SetQueriesTransaction(TacTransaction* transaction)
{
    // Use a transaction other than the one given to SetTransaction: this one is made read-only for
    // all its users, while Update and Delete write through the other.
    m_queriesTransaction = transaction;
    if (!transaction)
        return;
    // Report queries and the scripts' SQL only read.
    QStringList params = transaction->Params();
    // Other parameters are kept: write and nowait become nowait and read. A transaction that
    // already has read gets no second one.
    params.removeAll(QStringLiteral("write"));
    if (!params.contains(QStringLiteral("read")))
        params << QStringLiteral("read");
    transaction->SetParams(params);
}

void TacReports::SetActive(bool active)
{
    if (active == m_active)
        return;
    // Only activation needs a transaction; deactivation works without one.
    if (active && !IsTransactionActive(this, m_transaction,
                                       Text(appframeStrings::EReportsTransactionNotAssigned), false))
        return;
    TacSQLWaitCursor cursor;
    if (!active) {
        // The output report may still be using one of the reports, so it is cleared before the
        // list is emptied and they are destroyed.
        ClearOutputPPReport();
        m_folders->SetActive(false);
        m_icons->SetActive(false);
        m_reports.clear();
        m_active = false;
        emit ReportsChanged();
        return;
    }
    m_icons->SetActive(true);
    m_folders->SetActive(true);
    if (m_transaction)
        ReadReports();
    // Folders() and Icons() answer null until this is set, so it comes before the signal, whose
    // listeners ask for them.
    m_active = true;
    emit ReportsChanged();
}

void TacReports::ReadReports()
{
    try {
        // Rows are appended without clearing the list first. It is empty when SetActive calls
        // this, since deactivation empties it.
        ForEachReportsRow(this, *m_transaction, QStringLiteral("P_SYS$REPORTS_READ"),
                          {{QStringLiteral("AADMIN_MODE"), ReadsAsAdministration(m_adminMode) ? 1 : 0}},
                          [this](const TacSelectProc& row) {
                              auto report = std::make_unique<TacReport>(this);
                              report->ID = row.FieldByName(QStringLiteral("ID")).AsInteger();
                              report->IDReference =
                                  row.FieldByName(QStringLiteral("ID_REFERENCE")).AsInteger();
                              // A folder, group or icon may be missing, so these go through
                              // IdOrNone; Update turns a missing icon or group back into null.
                              report->IDFolder = IdOrNone(row.FieldByName(QStringLiteral("ID_FOLDER")));
                              report->IDGroup = IdOrNone(row.FieldByName(QStringLiteral("ID_GROUP")));
                              report->IDIcon = IdOrNone(row.FieldByName(QStringLiteral("ID_ICON")));
                              report->ReportName = row.FieldByName(QStringLiteral("NAME")).AsString();
                              report->Caption = row.FieldByName(QStringLiteral("CAPTION")).AsString();
                              // Only the size is read for the list, not the layout itself, which
                              // GetReport fetches later.
                              report->ReportSize = row.FieldByName(QStringLiteral("REPORT_SIZE")).AsInteger();
                              report->CopyFrom = row.FieldByName(QStringLiteral("COPY_FROM")).AsString();
                              report->FrameName = row.FieldByName(QStringLiteral("FRAME_NAME")).AsString();
                              report->Modified = row.FieldByName(QStringLiteral("MODIFIED")).AsDateTime();
                              report->SystemReport =
                                  row.FieldByName(QStringLiteral("SYSTEM_REPORT")).AsInteger() > 0;
                              // The column may be absent from the result or null; Rights then
                              // keeps its initial value.
                              if (const kis::data::Field* rights = row.FindField(QStringLiteral("RIGHTS"));
                                  rights && !rights->IsNull())
                                  report->Rights = rights->AsLargeInt();
                              // Added last, so a row that raises an error while its fields are
                              // read does not enter the list half filled.
                              m_reports.push_back(std::move(report));
                          });
    } catch (const std::exception& error) {
        RollbackQuietly(m_transaction);
        acShowDatabaseException(error, {}, this);
    }
}

TacReport* TacReports::Items(int index) const
{
    // An index out of range gives null, which lets ItemsByID pass on the -1 of an unknown ID
    // without a check of its own.
    return index >= 0 && index < Count() ? m_reports[index].get() : nullptr;
}

TacReport* TacReports::ItemsByID(int id) const
{
    return Items(IndexByID(id));
}

int TacReports::IndexByID(int id) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_reports[i]->ID == id)
            return i;
    return -1;
}

int TacReports::IndexOf(const QString& name, int folderID) const
{
    // Names are compared within one folder and without regard to case, so the same name may exist
    // in two folders.
    for (int i = 0; i < Count(); ++i)
        if (m_reports[i]->IDFolder == folderID &&
            m_reports[i]->ReportName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TacReports::IndexOfFullName(const QString& fullName) const
{
    // A report whose folder is not found has an empty full name, so an empty search text would
    // match it. A text without a dot cannot match, as FullName puts one before the report's name.
    if (fullName.isEmpty() || !fullName.contains(QLatin1Char('.')))
        return -1;
    for (int i = 0; i < static_cast<int>(m_reports.size()); ++i)
        if (m_reports[i]->FullName().compare(fullName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TacReports::IDOfFullName(const QString& fullName) const
{
    const int index = IndexOfFullName(fullName);
    return index < 0 ? -1 : m_reports[index]->ID;
}

int TacReports::FolderReportsCount(int folderID) const
{
    return static_cast<int>(std::count_if(m_reports.begin(), m_reports.end(),
                                          [folderID](const auto& r) { return r->IDFolder == folderID; }));
}

TacReport* TacReports::FolderReports(int folderID, int index) const
{
    // The index is lowered only at reports of this folder, because && skips the second test for
    // the others. With the folder's reports at positions 1, 4 and 6, index 1 drops to 0 at
    // position 1 and returns the report at 4.
    for (const auto& report : m_reports)
        if (report->IDFolder == folderID && index-- == 0)
            return report.get();
    return nullptr;
}

TacReportFolders* TacReports::Folders() const
{
    // Hidden from callers while inactive. The model itself uses m_folders directly, since it has
    // to activate the folders before m_active is set.
    return m_active ? m_folders : nullptr;
}

TacReportIcons* TacReports::Icons() const
{
    return m_active ? m_icons : nullptr;
}

QString TacReports::NewDefaultName(int folderID) const
{
    const QString base = Text(appframeStrings::ReportDefaultName);
    QString name = base;
    // Numbering starts at 2: if Name and Name_2 are taken in the folder, the result is Name_3.
    for (int n = 2; IndexOf(name, folderID) >= 0; ++n)
        name = base + QLatin1Char('_') + QString::number(n);
    return name;
}

TacReport* TacReports::Insert(int folderID)
{
    // Calling this on an inactive model is an error and throws, whereas a failed save gives null.
    if (!m_active)
        throw EacReports(Text(appframeStrings::EReportsComponentNotActive).arg(objectName()));
    auto report = std::make_unique<TacReport>(this);
    report->IDFolder = folderID;
    report->ReportName = NewDefaultName(folderID);
    // Stored before it is listed, so a report the database refused is destroyed here and listeners
    // hear nothing of it.
    if (!report->Update())
        return nullptr;
    m_reports.push_back(std::move(report));
    emit ReportsChanged();
    // The local pointer was emptied by the move, so the report is taken from the list, which owns
    // it.
    return m_reports.back().get();
}

bool TacReports::Delete(int index)
{
    // An inactive model or a bad index throws; a report not yet stored, an unusable transaction or
    // a database error returns false and leaves the list alone.
    if (!m_active)
        throw EacReports(Text(appframeStrings::EReportsNotActive));
    if (index < 0 || index >= Count())
        throw EacReports(Text(appframeStrings::EReportsIndexOutOfRange));
    TacReport* report = m_reports[index].get();
    if (report->ID == -1)
        return false;
    if (!IsTransactionActive(this, m_transaction, Text(appframeStrings::EReportsTransactionNotAssigned),
                             false))
        return false;
    TacSQLWaitCursor cursor;
    try {
        // The database goes first, so if it refuses, the report stays in the list as it is stored.
        ExecuteModelProc(this, m_transaction, QStringLiteral("P_SYS$REPORT_DELETE"),
                         {{QStringLiteral("AID"), Variant(report->ID)}});
    } catch (const std::exception& error) {
        acShowDatabaseException(error, {}, this);
        return false;
    }
    // The output must let go of the report before the erase below destroys it.
    if (m_output->Report() == report)
        ClearOutputPPReport();
    // Pointers to this report become invalid here, and the indexes of the reports behind it drop
    // by one.
    m_reports.erase(m_reports.begin() + index);
    emit ReportsChanged();
    return true;
}
