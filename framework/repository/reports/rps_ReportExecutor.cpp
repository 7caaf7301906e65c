/*
 * Opens a stored report from a data module. After the base class has done its loading, RunReport
 * takes the name from the parameters, SetReportName looks up its ID and SetReportID opens the
 * report through the application centre.
 */
#include "rps_ReportExecutor.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/models/ac_Reports.h"

namespace {

const TacClassRegistrar registrar(TrpsReportExecutorDataModule::staticMetaObject);

// Null covers three cases alike: no centre, no reports object, or reports that are not active.
TacReports* ActiveReports()
{
    TacReports* reports = AppCentre ? AppCentre->Reports() : nullptr;
    return reports && reports->Active() ? reports : nullptr;
}

} // namespace

TrpsReportExecutorDataModule::TrpsReportExecutorDataModule(QObject* owner, const TVarList* parameters,
                                                           const TVarList* internalParameters)
    : TrpsDataModule(owner, parameters, internalParameters)
{}

void TrpsReportExecutorDataModule::DataModuleThread()
{
    TrpsDataModule::DataModuleThread();
    // The dialog is a window: it runs on the main thread, the loading thread waits for it.
    Synchronize([this] { RunReport(); });
}

void TrpsReportExecutorDataModule::RunReport()
{
    if (const TVariable* name = Parameters().FindVariable(QLatin1String(csReportNameParam)))
        SetReportName(name->Value().AsString());
    else
        ExpectedParamNotExist(QLatin1String(csReportNameParam));
}

void TrpsReportExecutorDataModule::SetReportName(const QString& name)
{
    m_reportName = name;
    TacReports* reports = ActiveReports();
    if (!reports)
        return;
    // An unknown name gives a negative index: the name stays stored, the ID keeps its former value
    // and nothing opens.
    if (const int index = reports->IndexOfFullName(name); index >= 0)
        SetReportID(reports->Items(index)->ID);
}

void TrpsReportExecutorDataModule::SetReportID(int id)
{
    if (id < 0 || !AppCentre)
        return;
    if (TacReports* reports = ActiveReports()) {
        // Stored only once active reports are found, so a call without them leaves the old ID.
        m_reportID = id;
        reports->DirectOpenReport(id, nullptr, true);
    }
}
