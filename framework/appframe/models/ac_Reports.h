#pragma once

#include "appframe/runtime/ac_Exception.h"

#include "report/Layout.h"
#include "report/ReportQueries.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDialog;
class QWidget;
class TacFrame;
class TacQuery;
class TacReportFolders;
class TacReportIcons;
class TacReports;
class TacTransaction;
class TacppReport;
class TVarList;

namespace kis::report {
class DataSetPipeline;
class DesignerWindow;
class Report;
} // namespace kis::report

// The column of a report's queries, the section of their text and the key of the administration's
// report dialogs; the column of a layout's size.
inline constexpr char csReport_Queries[] = "REPORT_QUERIES";
inline constexpr char csReportSize[] = "REPORT_SIZE";

class EacReports : public EacException
{
public:
    explicit EacReports(const QString& message) : EacException(message) {}
};

// A report stored in the company database. Its layout and queries are read once, on demand, and
// kept; the administration writes the public fields directly.
class TacReport
{
public:
    explicit TacReport(TacReports* reports);
    ~TacReport();
    TacReport(const TacReport&) = delete;
    TacReport& operator=(const TacReport&) = delete;

    QString Caption;
    QString CopyFrom;
    QString FrameName;
    int ID = -1;
    int IDFolder = -1;
    int IDGroup = -1;
    int IDIcon = -1;
    int IDReference = -1;
    QDateTime Modified;
    QString ReportName;
    int ReportSize = 0;
    bool SystemReport = true;
    // The user's rights on the report as the database gave them; all for a new report.
    qint64 Rights = -1;

    TacReports* Owner() const { return m_reports; }
    // The layout, read on the first call; none when the report has none or it cannot be read
    // (shown). The caller may replace its content.
    QByteArray* GetReport();
    // The queries text, the same way.
    QByteArray* GetReportQueries();
    // The report with the stored layout loaded (once); an empty one without a readable layout.
    kis::report::Report& GetSourcePPReport();
    // The source report's parameters.
    std::vector<kis::report::ReportParameter>* ReportParameters();
    std::vector<kis::report::ReportParameter>* GetReportParameters() { return ReportParameters(); }
    // An empty layout in the source report, to be loaded again from the stored one.
    void ClearSourcePPReport();
    bool SourceReportTemplateLoaded() const { return m_sourceLoaded; }
    void SetSourceReportTemplateLoaded(bool loaded) { m_sourceLoaded = loaded; }
    // Writes the source report's layout (with its parameters) into the cached layout; False
    // without a source report or cached layout, or when that fails (shown).
    bool UpdateParametersToReport();
    // Inserts or updates the report with its layout and queries; False when it failed (shown).
    bool Update();
    // The folder's full name, ".", the report's name; empty when the folder is not known.
    QString FullName() const;
    QString GetFullName() const { return FullName(); }
    // Whether the user may change the report (right bit 1).
    bool CanEdit() const { return (Rights & 2) != 0; }

private:
    // The blob of the report's row; none when it cannot be read or holds more than `limit` bytes
    // (read no further), which the user is told with `failure`.
    std::optional<QByteArray> ReadBlob(const QString& procName, const QString& column, qint64 limit,
                                       const QString& failure);

    TacReports* m_reports;
    std::optional<QByteArray> m_report;
    std::optional<QByteArray> m_queries;
    std::unique_ptr<kis::report::Report> m_sourcePPReport;
    bool m_sourceLoaded = false;
};

// Dest takes over the parameters of Source, each known by Source's report parameter name;
// nothing when either is missing.
void AssignParameters(const std::vector<kis::report::ReportParameter>* source,
                      std::vector<kis::report::ReportParameter>* dest);

// Makes the parameter frame of a report by its class name, inside the dialog that shows it, with
// the internal parameter "ReportName"; none for a class that is no report parameter frame. The
// form framework sets it when it loads.
using TacReportFrameFactory =
    std::function<TacFrame*(const QString& className, QWidget* parent, const TVarList& internalParameters)>;
void SetReportFrameFactory(TacReportFrameFactory factory);
TacReportFrameFactory ReportFrameFactory();

// The stored reports of a company database with their folders and icons: read when activated,
// created, saved and deleted one at a time; and the running of a report: its queries become
// read-only data sets with pipelines of one shared output report, which is previewed, printed,
// run with the values of a parameter frame or designed and saved back.
class TacReports : public QObject
{
    Q_OBJECT
public:
    explicit TacReports(QObject* owner = nullptr);
    ~TacReports() override;

    bool Active() const { return m_active; }
    void SetActive(bool active);
    bool AdminMode() const { return m_adminMode; }
    // Takes effect at the next activation.
    void SetAdminMode(bool adminMode);
    TacTransaction* Transaction() const;
    // None also deactivates.
    void SetTransaction(TacTransaction* transaction);
    TacTransaction* QueriesTransaction() const;
    // The queries' transaction runs read-only whatever its parameters say.
    void SetQueriesTransaction(TacTransaction* transaction);

    int Count() const { return m_active ? static_cast<int>(m_reports.size()) : 0; }
    TacReport* Items(int index) const;
    TacReport* GetItems(int index) const { return Items(index); }
    TacReport* ItemsByID(int id) const;
    TacReport* GetItemsByID(int id) const { return ItemsByID(id); }
    int IndexByID(int id) const;
    int IndexOf(const QString& name, int folderID) const;
    int IndexOfFullName(const QString& fullName) const;
    int IDOfFullName(const QString& fullName) const;
    bool ReportExist(const QString& fullName) const { return IndexOfFullName(fullName) >= 0; }
    int FolderReportsCount(int folderID) const;
    int GetFolderReportsCount(int folderID) const { return FolderReportsCount(folderID); }
    TacReport* FolderReports(int folderID, int index) const;
    TacReport* GetFolderReports(int folderID, int index) const { return FolderReports(folderID, index); }
    // None while inactive.
    TacReportFolders* Folders() const;
    TacReportFolders* GetFolders() const { return Folders(); }
    TacReportIcons* Icons() const;
    TacReportIcons* GetIcons() const { return Icons(); }

    // "report", else "report_" with the first free number from 2 among the folder's reports.
    QString NewDefaultName(int folderID) const;
    // A new report in the folder, saved at once; none when saving failed. EacReports while inactive.
    TacReport* Insert(int folderID);
    // EacReports while inactive or for an index outside the list; False for an unsaved report or
    // when the database refuses (shown).
    bool Delete(int index);

    // --- running ---
    TacppReport* OutputPPReport() const { return m_output; }
    // Loads the stored report into the output report with its queries; with a frame the frame's
    // values fill the report's parameters. False when it cannot (shown).
    bool OpenReport(int id, TacFrame* frame);
    void PrintReport(int id, TacFrame* frame);
    void PreviewReport(int id, TacFrame* frame);
    // The designer on the report, modally; only while active and for a user with the right.
    void EditReport(int id, TacFrame* frame);
    // Runs the report with the values of `params` when they cover all its parameters and no
    // dialog is asked for; otherwise the parameter dialog with the report's frame.
    void DirectOpenReport(int id, const TVarList* params, bool showDialog);
    // The dialog frame's values into the report; false when the frame refuses them.
    bool ApplyParameters();
    void OnDirectPrintPrint();
    void OnDirectPrintPreview();
    void ClearOutputPPReport();
    void ClearReportQueries();
    // The designer's save: the layout and queries into the stored report; False when it failed.
    bool SaveDesignerReport();
    void DesignerCloseQuery(bool& canClose);
    // The designer while it is open; none otherwise.
    kis::report::DesignerWindow* Designer() const;
    // The parameter dialog while it is open; none otherwise.
    QDialog* ParameterDialog() const;
    TacFrame* ParameterFrame() const;

signals:
    // The list of reports or the model's state changed: actions that run reports look again.
    void ReportsChanged();

private:
    void ReadReports();
    void PrintOutput(const QString& device, bool directPrint);
    // A user who may change the previewed report gets a button that closes the preview and opens
    // the report in the designer.
    void AddDesignButton(QWidget& preview);
    void DesignAfterPreview(int id);
    bool MakeQueries(const TacReport& report);
    bool FillParameters(const TVarList& values);
    void ShowParameterDialog(TacReport& report, const TVarList* params);
    void ModifyDesignerMenu();
    void RebuildQueries(const kis::report::ReportQueries& queries);

    bool m_active = false;
    bool m_adminMode = false;
    QPointer<TacTransaction> m_transaction;
    QPointer<TacTransaction> m_queriesTransaction;
    TacReportFolders* m_folders;
    TacReportIcons* m_icons;
    std::vector<std::unique_ptr<TacReport>> m_reports;

    TacppReport* m_output;
    std::vector<std::unique_ptr<TacQuery>> m_queries;
    std::vector<std::unique_ptr<kis::report::DataSetPipeline>> m_pipelines;
    QPointer<kis::report::DesignerWindow> m_designer;
    QPointer<QDialog> m_dialog;
    QPointer<TacFrame> m_dialogFrame;
    int m_designAfterPreview = -1; // the report whose preview asked for the designer
};
