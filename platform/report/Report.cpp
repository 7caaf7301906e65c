/*
 * Keeps a report's layout, pipelines and settings between runs and takes a run from layout to
 * pages to a device. Run lays out a clone of the layout with a RunState, a ScriptHost and a
 * Renderer that live only for that call. Print calls Run, then hands the Document to the print
 * dialog or the preview by device type. A ReportError from either step ends in ShowError and a
 * false result.
 */
#include "Report.h"

#include "ChartRenderer.h"
#include "Document.h"
#include "LayoutXml.h"
#include "Pipeline.h"
#include "PreviewWindow.h"
#include "PrintDialog.h"
#include "Printing.h"
#include "Renderer.h"
#include "ReportError.h"
#include "RunState.h"
#include "ScriptHost.h"

#include <QApplication>
#include <QMessageBox>

#include <algorithm>

namespace kis::report {

Report::Report(QObject* parent)
    : QObject(parent), m_layout(std::make_unique<Layout>()), m_palette(DefaultChartPalette())
{}

Report::~Report() = default;

void Report::SetTemplate(std::unique_ptr<Layout> layout)
{
    // Null becomes an empty layout, because Template, Run and others dereference m_layout
    // unchecked.
    m_layout = layout ? std::move(layout) : std::make_unique<Layout>();
}

void Report::LoadTemplate(const QByteArray& data)
{
    // A throw from LoadLayout comes before the assignment, which is how the old layout survives.
    m_layout = LoadLayout(data);
}

QByteArray Report::SaveTemplate() const
{
    return SaveLayout(*m_layout);
}

void Report::ClearTemplate()
{
    m_layout = std::make_unique<Layout>();
    m_modified = false;
    ResetChartPalette();
}

void Report::AddPipeline(DataPipeline* pipeline)
{
    // Null and repeated pipelines are ignored; the order of adding decides which of two equal
    // names FindPipeline returns.
    if (pipeline && std::find(m_pipelines.begin(), m_pipelines.end(), pipeline) == m_pipelines.end())
        m_pipelines.push_back(pipeline);
}

void Report::ClearPipelines()
{
    m_pipelines.clear();
    // The main pipeline goes too, or MainPipeline would go on returning one the report has let go.
    m_main = nullptr;
}

DataPipeline* Report::FindPipeline(const QString& name) const
{
    for (DataPipeline* pipeline : m_pipelines)
        if (pipeline->Name().compare(name, Qt::CaseInsensitive) == 0)
            return pipeline;
    return nullptr;
}

DataPipeline* Report::MainPipeline() const
{
    if (m_main)
        return m_main;
    if (!m_layout->DataPipeline.isEmpty())
        return FindPipeline(m_layout->DataPipeline);
    return nullptr;
}

void Report::ResetChartPalette()
{
    m_palette = DefaultChartPalette();
}

std::unique_ptr<Document> Report::Run()
{
    // Scripts change what they see; the stored layout stays as designed.
    std::unique_ptr<Layout> layout = CloneLayout(*m_layout);
    RunState state(*layout, m_pipelines, MainPipeline());
    state.UserName = m_userName;
    // The run gets a pointer to the report's palette, not a copy.
    state.Palette = &m_palette;
    ScriptHost scripts(state, m_scriptLimit, m_scriptMemoryLimit);
    Renderer renderer(state, scripts);
    // When this throws, the copy below is skipped and the stored parameters keep their old values.
    std::unique_ptr<Document> document = renderer.Run();
    // Parameters the scripts set stay for the next run, as the report's own values.
    m_layout->Parameters = layout->Parameters;
    return document;
}

bool Report::Print()
{
    std::unique_ptr<Document> document;
    try {
        document = Run();
    } catch (const ReportError& error) {
        ShowError(error.Message());
        return false;
    }
    // Any type but "Printer", compared without case, falls through to the preview.
    if (m_deviceType.compare(PrinterDevice(), Qt::CaseInsensitive) == 0)
        return PrintWithDialog(*document);
    Preview(*document);
    return true;
}

namespace {

// The window the preview and the print dialog stand over: the active one, unless it is closed and
// only waits to be deleted (it would take the dialog with it).
QWidget* DialogOwner()
{
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

} // namespace

void Report::Preview(const Document& document)
{
    PreviewWindow window(document, m_title, DialogOwner());
    // Capturing the document by reference holds because the window is local and exec returns
    // before the document can go.
    window.OnPrint = [this, &document] { PrintWithDialog(document); };
    window.OnError = [this](const QString& text) { ShowError(text); };
    // The hook runs before exec, so it can still change the window before the user sees it.
    if (OnPreviewFormCreate)
        OnPreviewFormCreate(&window);
    window.exec();
    if (OnPreviewFormClose)
        OnPreviewFormClose(*this);
}

bool Report::PrintWithDialog(const Document& document)
{
    std::unique_ptr<PrintDialog> dialog =
        MakePrintDialog ? MakePrintDialog(document.PageCount(), DialogOwner())
                        : std::make_unique<PrintDialog>(document.PageCount(), DialogOwner());
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // Called for an accepted and a cancelled dialog alike, and before any printing starts.
    if (OnPrintDialogClose)
        OnPrintDialogClose();
    if (!accepted)
        return false;
    try {
        PrintDocument(document, dialog->Choice(), m_title);
        return true;
    } catch (const ReportError& error) {
        ShowError(error.Message());
        return false;
    }
}

void Report::ShowError(const QString& text)
{
    if (OnError)
        OnError(text);
    else
        QMessageBox::critical(DialogOwner(), QStringLiteral("Chyba"), text);
}

} // namespace kis::report
