#pragma once

#include "report/PrintDialog.h"
#include "report/Report.h"

class TacReport;
class QWidget;

// The output report of the stored reports: the engine's report with the stored report it holds,
// whether it runs from the parameter dialog or a direct open (then closing its preview keeps it
// loaded), and the frame class its parameters come from.
class TacppReport : public kis::report::Report
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TacppReport(QObject* owner = nullptr);

    bool DirectPrint() const { return m_directPrint; }
    void SetDirectPrint(bool directPrint) { m_directPrint = directPrint; }
    const QString& FrameName() const { return m_frameName; }
    void SetFrameName(const QString& name) { m_frameName = name; }
    // The stored report loaded; none while empty.
    TacReport* Report() const { return m_report; }
    void SetReport(TacReport* report) { m_report = report; }

private:
    bool m_directPrint = false;
    QString m_frameName;
    TacReport* m_report = nullptr;
};

// The print dialog of the stored reports, " Tisk ", with a panel for a frame that nothing fills.
class TacPrintDialog : public kis::report::PrintDialog
{
    Q_OBJECT
public:
    TacPrintDialog(int pageCount, QWidget* parent = nullptr);

    bool DirectPrint() const { return m_directPrint; }
    void SetDirectPrint(bool directPrint) { m_directPrint = directPrint; }

private:
    bool m_directPrint = false;
};
