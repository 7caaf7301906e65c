#pragma once

#include "repository/forms/rps_DataModule.h"

#include <QString>

// Runs the stored report named by the parameter "REPORTNAME" (its full name, "Folder.Report"):
// once loaded, it shows the report's parameter dialog. Created by name through the class creator.
class TrpsReportExecutorDataModule : public TrpsDataModule
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsReportExecutorDataModule(QObject* owner = nullptr,
                                                      const TVarList* parameters = nullptr,
                                                      const TVarList* internalParameters = nullptr);

    const QString& ReportName() const { return m_reportName; }
    // Finds the report by its full name and opens it when there is one.
    void SetReportName(const QString& name);
    int ReportID() const { return m_reportID; }
    // Opens the report's parameter dialog; nothing for a negative ID, without a centre or while
    // its reports are inactive.
    void SetReportID(int id);

    void DataModuleThread() override;
    void RunReport();

private:
    QString m_reportName;
    int m_reportID = -1;
};
