#pragma once

#include "Layout.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace kis::report {

class DataPipeline;
class PrintDialog;
struct Document;

// A report: its layout, the pipelines it prints from, its parameters (part of the layout) and
// chart colours, and the devices it prints to: "Screen" (the preview window) and "Printer" (the
// print dialog, then the printer or a file).
class Report : public QObject
{
    Q_OBJECT
public:
    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    Layout& Template() { return *m_layout; }
    const Layout& Template() const { return *m_layout; }
    void SetTemplate(std::unique_ptr<Layout> layout);
    // ReportError for data that is no layout of ours; the old layout stays then.
    void LoadTemplate(const QByteArray& data);
    QByteArray SaveTemplate() const;
    // A new empty layout without parameters; the pipelines stay.
    void ClearTemplate();
    std::vector<ReportParameter>& Parameters() { return m_layout->Parameters; }

    // Pipelines are not owned; the first one added is the main one unless another is set.
    void AddPipeline(DataPipeline* pipeline);
    void ClearPipelines();
    const std::vector<DataPipeline*>& Pipelines() const { return m_pipelines; }
    DataPipeline* FindPipeline(const QString& name) const;
    // The pipeline whose records the detail band prints: the one set, else the one the layout
    // names, else none.
    DataPipeline* MainPipeline() const;
    void SetMainPipeline(DataPipeline* pipeline) { m_main = pipeline; }

    const QString& UserName() const { return m_userName; }
    void SetUserName(const QString& name) { m_userName = name; }
    const QString& Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    // The series colours of this report's charts.
    std::vector<QColor>& ChartPalette() { return m_palette; }
    void ResetChartPalette();
    std::chrono::milliseconds ScriptTimeLimit() const { return m_scriptLimit; }
    void SetScriptTimeLimit(std::chrono::milliseconds limit) { m_scriptLimit = limit; }
    // How much the program may grow while the report's scripts run, in bytes.
    std::int64_t ScriptMemoryLimit() const { return m_scriptMemoryLimit; }
    void SetScriptMemoryLimit(std::int64_t bytes) { m_scriptMemoryLimit = bytes; }
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // Lays the report out into pages. ReportError when a script or the data fails.
    std::unique_ptr<Document> Run();

    const QString& DeviceType() const { return m_deviceType; }
    void SetDeviceType(const QString& type) { m_deviceType = type; }
    // Prints to the device; false when nothing printed (the reason was shown through OnError).
    bool Print();
    // The preview window of a document, shown modally.
    void Preview(const Document& document);
    // The print dialog, then the printer or a file; false when cancelled or failed.
    bool PrintWithDialog(const Document& document);

    // Tells the user why printing failed; a message box when unset.
    std::function<void(const QString& text)> OnError;
    std::function<void(QWidget* preview)> OnPreviewFormCreate;
    std::function<void(Report& sender)> OnPreviewFormClose;
    std::function<void()> OnPrintDialogClose;
    // Makes the print dialog; the platform's own when unset.
    std::function<std::unique_ptr<PrintDialog>(int pageCount, QWidget* parent)> MakePrintDialog;

    static QString ScreenDevice() { return QStringLiteral("Screen"); }
    static QString PrinterDevice() { return QStringLiteral("Printer"); }

private:
    void ShowError(const QString& text);

    std::unique_ptr<Layout> m_layout;
    std::vector<DataPipeline*> m_pipelines;
    DataPipeline* m_main = nullptr;
    QString m_userName;
    QString m_title;
    std::vector<QColor> m_palette;
    std::chrono::milliseconds m_scriptLimit{10000};
    std::int64_t m_scriptMemoryLimit = std::int64_t(512) << 20;
    bool m_modified = false;
    QString m_deviceType = ScreenDevice();
};

} // namespace kis::report
