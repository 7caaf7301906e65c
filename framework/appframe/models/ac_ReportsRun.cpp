// Running the stored reports: the output report with the report's queries, preview, print, the
// parameter dialog with the report's frame, and the designer that saves back into the database.
#include "ac_Reports.h"

#include "ac_ReportQuery.h"
#include "ac_ReportsStrings.h"
#include "ac_ReportsSupport.h"
#include "ac_ppReport.h"
#include "appframe/appframeStrings.h"
#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/runtime/ac_VarList.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_Form.h"
#include "appframe/ui/ac_Frame.h"

#include "fb/Error.h"
#include "report/DesignerWindow.h"
#include "report/Pipeline.h"
#include "report/ReportQueries.h"

#include "ui_ac_ReportParamsDialog.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolButton>

#include <utility>

using appframeStrings::Text;
using kis::Variant;

namespace {

const QString ScreenDevice = QStringLiteral("Screen");
const QString PrinterDevice = QStringLiteral("Printer");

// Gives an empty name when there is no application centre, so a report can still be opened without
// one.
QString UserNameForReports()
{
    return AppCentre ? AppCentre->UserFullName() : QString();
}

} // namespace

// The pointer empties itself once the window, which deletes itself on close, is gone, so callers
// must test it each time.
kis::report::DesignerWindow* TacReports::Designer() const
{
    return m_designer;
}

QDialog* TacReports::ParameterDialog() const
{
    return m_dialog;
}

TacFrame* TacReports::ParameterFrame() const
{
    return m_dialogFrame;
}

void TacReports::ClearReportQueries()
{
    // Order matters: the output report holds raw pointers to the pipelines and each pipeline one
    // to its query, so the users go before what they use.
    m_output->ClearPipelines();
    m_pipelines.clear();
    for (auto& query : m_queries)
        query->Close();
    m_queries.clear();
    // The queries only read; what they hold is let go.
    if (m_queriesTransaction && m_queriesTransaction->InTransaction()) {
        try {
            m_queriesTransaction->Commit();
        } catch (...) {
            // A commit that throws ends in a rollback instead, so clearing does not fail because
            // of it.
            RollbackQuietly(m_queriesTransaction);
        }
    }
}

// Puts the output report back to empty: no template, no stored report, no queries. With the report
// unset, SaveDesignerReport returns false and AddDesignButton adds nothing until OpenReport sets
// one again.
void TacReports::ClearOutputPPReport()
{
    m_output->SetDirectPrint(false);
    m_output->SetFrameName({});
    m_output->ClearTemplate();
    m_output->SetReport(nullptr);
    ClearReportQueries();
}

// Replaces all queries and pipelines with new ones made from the given definitions. The queries'
// transaction must be set. A bad name throws when it is reached, with the queries before it
// already in place; MakeQueries then clears those.
void TacReports::RebuildQueries(const kis::report::ReportQueries& queries)
{
    ClearReportQueries();
    QSet<QString> names;
    // Names are compared in upper case, so "Orders" and "ORDERS" count as a repeat and the second
    // one throws.
    for (const kis::report::ReportQuery& q : queries) {
        // The name makes the names of the data set and the pipeline, which scripts use.
        if (!kis::report::IsValidElementName(q.Name) || names.contains(q.Name.toUpper()))
            throw EacReports(QStringLiteral("Název dotazu \"%1\" není platný nebo se opakuje.").arg(q.Name));
        names.insert(q.Name.toUpper());
        auto query = std::make_unique<TacReportQuery>(q.Name, this);
        query->SetDatabase(m_queriesTransaction->DefaultDatabase());
        query->SetTransaction(m_queriesTransaction);
        query->SetSQL(q.SQL);
        // The query "Orders" gets the pipeline "plOrders"; the OnFieldNames handler in EditReport
        // relies on this prefix to find the query again.
        auto pipeline =
            std::make_unique<kis::report::DataSetPipeline>(QStringLiteral("pl") + q.Name, query.get());
        m_output->AddPipeline(pipeline.get());
        // The list was emptied above, so this holds for the first query only: the order of the
        // definitions decides which pipeline is the main one.
        if (m_pipelines.empty())
            m_output->SetMainPipeline(pipeline.get());
        m_queries.push_back(std::move(query));
        m_pipelines.push_back(std::move(pipeline));
    }
}

bool TacReports::MakeQueries(const TacReport& report)
{
    try {
        // The cast is needed because the text is read into the report's cache on first use. No
        // text is not an error: the report then simply runs without queries.
        const QByteArray* text = const_cast<TacReport&>(report).GetReportQueries();
        RebuildQueries(text ? kis::report::ParseReportQueries(*text) : kis::report::ReportQueries());
        return true;
    } catch (const std::exception& error) {
        ClearReportQueries();
        acShowDatabaseException(error, Text(appframeStrings::EReportDataFailed), this);
        return false;
    }
}

// Matches values to the report's parameters by name. A parameter with no value of that name keeps
// the one it has, and values the report does not know are ignored.
bool TacReports::FillParameters(const TVarList& values)
{
    for (kis::report::ReportParameter& parameter : m_output->Parameters())
        if (values.Exists(parameter.ReportName()))
            parameter.Value = values.GetValue(parameter.ReportName());
    return true;
}

// Readies the shared output report for every way of running: queries first, then a copy of the
// stored layout, then parameters, and last the link to the stored report. An unknown id gives
// False without a message. Whatever the output report held is replaced, so only one report can be
// open at a time.
bool TacReports::OpenReport(int id, TacFrame* frame)
{
    TacReport* report = ItemsByID(id);
    if (!report)
        return false;
    if (!IsTransactionActive(this, m_queriesTransaction, QString(), false))
        return false;
    try {
        if (report->ReportSize > 0) {
            ClearOutputPPReport();
            if (!MakeQueries(*report))
                return false;
            kis::report::Report& source = report->GetSourcePPReport();
            // The layout travels as bytes from the source report to the output report, so changes
            // in the designer do not touch the source. The source is emptied afterwards and is
            // loaded again when next asked for.
            const QByteArray layout = source.SaveTemplate();
            report->ClearSourcePPReport();
            m_output->LoadTemplate(layout);
            // The parameters come with the layout, so they can only be looked at after it is
            // loaded. Without a frame only its class name is noted; with one, its values are taken
            // over unless it refuses them, which ends the opening.
            if (!m_output->Parameters().empty() && !report->FrameName.isEmpty()) {
                if (!frame)
                    m_output->SetFrameName(report->FrameName);
                else if (!frame->SetParameters())
                    return false;
                else
                    FillParameters(frame->Parameters());
            }
        }
        m_output->SetTitle(report->Caption);
        m_output->SetUserName(UserNameForReports());
        // ClearOutputPPReport unset this link, so after a failure further up in a report with a
        // layout it stays unset.
        m_output->SetReport(report);
        return true;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, {}, this);
        return false;
    }
}

void TacReports::PrintOutput(const QString& device, bool directPrint)
{
    m_output->SetDeviceType(device);
    m_output->SetDirectPrint(directPrint);
    try {
        m_output->Print();
    } catch (const kis::fb::Error& error) {
        // Only a cancelled query is dealt with here; other errors go on to the caller.
        if (!error.IsCancelled())
            throw;
        // The user stopped the report's query: he is told so, and the report is let go as its
        // preview's close would.
        acShowDatabaseException(error, {}, this);
        // In direct printing the report stays loaded, so an open parameter dialog can run it
        // again.
        if (!directPrint)
            ClearOutputPPReport();
        return;
    }
    // The number is reset before the designer opens: if the button stored 7, DesignAfterPreview
    // gets 7 while the member is already -1, so a preview run from inside the designer does not
    // open it a second time.
    if (m_designAfterPreview >= 0)
        DesignAfterPreview(std::exchange(m_designAfterPreview, -1));
}

void TacReports::AddDesignButton(QWidget& preview)
{
    const TacReport* report = m_output->Report();
    auto* tools = preview.findChild<QHBoxLayout*>(QStringLiteral("layTools"));
    auto* save = preview.findChild<QToolButton*>(QStringLiteral("btnSave"));
    // The designer's own preview has the designer already.
    if (!m_active || m_designer || !report || !report->CanEdit() || !tools || !save)
        return;
    auto* design = new QToolButton(&preview);
    design->setObjectName(QStringLiteral("btnDesign"));
    design->setText(Text(appframeStrings::ReportDesignButton));
    design->setToolTip(Text(appframeStrings::ReportDesignHint));
    design->setAutoRaise(true);
    tools->insertWidget(tools->indexOf(save) + 1, design);
    const int id = report->ID;
    // The designer is not opened here, because it works on the same output report the preview is
    // showing. The click only notes the id and closes the preview; PrintOutput goes on from there
    // once Print returns. The preview is the connection's context, so the connection ends with it.
    connect(design, &QToolButton::clicked, &preview, [this, id, &preview] {
        m_designAfterPreview = id;
        preview.close();
    });
}

void TacReports::DesignAfterPreview(int id)
{
    // Closing the designer clears the output report, which is why an open parameter dialog needs
    // the report opened again.
    EditReport(id, nullptr);
    // The parameter dialog that ran the preview goes on with the report, changed or not.
    if (m_dialog)
        OpenReport(id, nullptr);
}

void TacReports::PrintReport(int id, TacFrame* frame)
{
    if (OpenReport(id, frame))
        PrintOutput(PrinterDevice, false);
}

void TacReports::PreviewReport(int id, TacFrame* frame)
{
    if (OpenReport(id, frame))
        PrintOutput(ScreenDevice, false);
}

// Opens the report first, because its parameters are known only from the loaded layout, then
// chooses between running at once and asking the user.
void TacReports::DirectOpenReport(int id, const TVarList* params, bool showDialog)
{
    if (!OpenReport(id, nullptr))
        return;
    TacReport* report = ItemsByID(id);
    if (!report)
        return;
    bool direct = !showDialog && params;
    // One missing or null value is enough for the dialog: with parameters A and B and a value for
    // A alone, the user is asked. A report without parameters runs at once, provided `params` is
    // given, even empty, and no dialog is wanted.
    for (const kis::report::ReportParameter& parameter : m_output->Parameters()) {
        const TVariable* value = params ? params->FindVariable(parameter.ReportName()) : nullptr;
        if (!value || value->Value().IsNull())
            direct = false;
    }
    if (direct) {
        FillParameters(*params);
        PrintOutput(ScreenDevice, true);
        return;
    }
    ShowParameterDialog(*report, params);
}

void TacReports::ShowParameterDialog(TacReport& report, const TVarList* params)
{
    QDialog dialog;
    Ui::ReportParamsDialog ui;
    ui.setupUi(&dialog);
    dialog.setWindowTitle(Text(appframeStrings::ReportParametersCaption).arg(report.Caption));
    TVarList internal;
    internal.PutValue(QStringLiteral("ReportName"), report.ReportName);
    TacFrame* frame = nullptr;
    if (const TacReportFrameFactory factory = ReportFrameFactory(); factory && !report.FrameName.isEmpty())
        frame = factory(report.FrameName, ui.pnlFrame, internal);
    // Without a frame the dialog still works: ApplyParameters then accepts at once and the report
    // runs with the values it already has.
    if (frame) {
        ui.pnlFrame->layout()->addWidget(frame);
        if (params) {
            // The given values go into the frame's parameters before GetParameters is called, so
            // that they are there when it runs.
            for (int i = 0; i < params->GetCount(); ++i)
                frame->Parameters().PutValue(params->GetVariableByIndex(i).Name(),
                                             params->GetVariableByIndex(i).Value());
            frame->GetParameters();
        }
    }
    // Set before exec, because the button handlers and DesignAfterPreview look at these members
    // while the dialog runs. They are cleared right after it, as the dialog lives on this
    // function's stack.
    m_dialog = &dialog;
    m_dialogFrame = frame;
    QObject::connect(ui.btnPreview, &QPushButton::clicked, this, &TacReports::OnDirectPrintPreview);
    QObject::connect(ui.btnPrint, &QPushButton::clicked, this, &TacReports::OnDirectPrintPrint);
    const int result = dialog.exec();
    m_dialog = nullptr;
    m_dialogFrame = nullptr;
    if (result == QDialog::Rejected)
        ClearOutputPPReport();
}

bool TacReports::ApplyParameters()
{
    // Nothing to ask for, or no frame to ask with, counts as accepted.
    if (m_output->Parameters().empty() || !m_dialogFrame)
        return true;
    // The frame has told the user what it refuses; the dialog stays for him to mend it.
    if (!m_dialogFrame->SetParameters())
        return false;
    FillParameters(m_dialogFrame->Parameters());
    return true;
}

void TacReports::OnDirectPrintPreview()
{
    if (ApplyParameters())
        PrintOutput(ScreenDevice, true);
}

void TacReports::OnDirectPrintPrint()
{
    if (ApplyParameters())
        PrintOutput(PrinterDevice, true);
}

// --- the designer ---

void TacReports::EditReport(int id, TacFrame* frame)
{
    if (!m_active)
        return;
    TacReport* report = ItemsByID(id);
    // The right is checked before anything is opened. An unknown id passes this test and ends at
    // OpenReport, which returns False for it.
    if (report && !report->CanEdit()) {
        acShowDatabaseException(EacReports(Text(appframeStrings::EReportNoEditRight).arg(report->Caption)),
                                {}, this);
        return;
    }
    if (!OpenReport(id, frame))
        return;
    // The designer edits the shared output report itself, so it must stay loaded until the window
    // closes; OnClose then clears it.
    auto* designer = new kis::report::DesignerWindow(*m_output);
    designer->setObjectName(QStringLiteral("Designer"));
    designer->setAttribute(Qt::WA_DeleteOnClose);
    // Must be set before ModifyDesignerMenu, which does nothing without it; SaveDesignerReport
    // also takes the edited queries from here.
    m_designer = designer;
    if (report) {
        designer->setWindowTitle(report->Caption + QStringLiteral("[*]"));
        const QByteArray* queries = report->GetReportQueries();
        designer->SetQueries(queries ? kis::report::ParseReportQueries(*queries)
                                     : kis::report::ReportQueries());
    }
    ModifyDesignerMenu();
    designer->OnSave = [this] { return SaveDesignerReport(); };
    designer->OnCloseQuery = [this](bool& canClose) { DesignerCloseQuery(canClose); };
    designer->OnShow = [designer] {
        designer->setWindowState(designer->windowState() | Qt::WindowMaximized);
    };
    designer->OnClose = [this] { ClearOutputPPReport(); };
    // The preview runs on the queries as they stand in the designer, saved or not. Returning False
    // reports that they could not be built.
    designer->OnPreparePreview = [this, designer] {
        try {
            RebuildQueries(designer->Queries());
            return true;
        } catch (const std::exception& error) {
            acShowDatabaseException(error, Text(appframeStrings::EReportDataFailed), this);
            return false;
        }
    };
    designer->OnFieldNames = [this](const QString& pipeline) {
        QStringList names;
        // The query is found by its object name without the first character: "qOrders" answers to
        // "plOrders". Preparing it is enough to learn the column aliases, so no rows are fetched.
        for (const auto& query : m_queries)
            if (QStringLiteral("pl") + query->objectName().mid(1) == pipeline) {
                try {
                    query->Prepare();
                    const kis::fb::Statement* statement = query->SelectStatement();
                    for (int i = 0; statement && i < statement->ColumnCount(); ++i)
                        names << statement->Column(i).Alias;
                } catch (const std::exception&) {
                    // A query that does not prepare offers no fields.
                }
            }
        return names;
    };
    designer->ExecModal();
}

void TacReports::ModifyDesignerMenu()
{
    if (!m_designer)
        return;
    for (QMenu* menu : m_designer->menuBar()->findChildren<QMenu*>()) {
        if (menu->objectName().compare(QLatin1String("mniFile"), Qt::CaseInsensitive) != 0)
            continue;
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String("mniFileSaveAs")) {
                action->setVisible(false);
                // Disabled as well as hidden, so a shortcut cannot trigger it either.
                action->setEnabled(false);
            }
        break;
    }
}

// Writes the designed layout and queries into the stored report's cache, which Update then sends
// to the database. If Update fails, the cache gets its former content back and the output report
// stays marked as modified, so closing asks again.
bool TacReports::SaveDesignerReport()
{
    TacReport* report = m_output->Report();
    if (!report)
        return false;
    QByteArray* layout = report->GetReport();
    if (!layout)
        return false;
    // Without an open designer there are no edited queries, and the stored ones are left as they
    // are.
    QByteArray* queries = m_designer ? report->GetReportQueries() : nullptr;
    // What the database refuses is not kept as stored: the next run and save take the stored one.
    const QByteArray storedLayout = *layout;
    const QByteArray storedQueries = queries ? *queries : QByteArray();
    *layout = m_output->SaveTemplate();
    if (queries)
        *queries = kis::report::FormatReportQueries(m_designer->Queries());
    if (!report->Update()) {
        *layout = storedLayout;
        if (queries)
            *queries = storedQueries;
        return false;
    }
    m_output->SetModified(false);
    // The source report may still hold the former layout; this makes the next use load the one
    // just saved.
    report->SetSourceReportTemplateLoaded(false);
    return true;
}

void TacReports::DesignerCloseQuery(bool& canClose)
{
    if (!m_output->Modified())
        return;
    switch (
        acMessageDlg(Text(appframeStrings::ReportSaveChanges), mtConfirmation, {mbYes, mbNo, mbCancel}, 0)) {
    case mrCancel:
        canClose = false;
        break;
    case mrYes:
        // A failed save keeps the designer open, so the changes are not lost.
        canClose = SaveDesignerReport();
        break;
    default:
        // Any other answer closes the designer and drops the changes.
        canClose = true;
        break;
    }
}
