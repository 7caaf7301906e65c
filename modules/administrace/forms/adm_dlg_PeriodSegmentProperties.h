/*
 * Declares the dialog for one segment of a period, which keeps the segment's and period's
 * identifiers and the permitted days from loading until the save.
 */
#pragma once

#include "repository/forms/rps_PropertiesForm.h"

#include "appframe/runtime/ac_Exception.h"

#include <QDate>
#include <QPointer>

#include <memory>

namespace Ui {
class TAdmDlgPeriodSegmentProperties;
}

class TaoPeriods;

// Thrown while loading when a needed object or identifier is missing; the load catches it itself.
class EAdmDlgPeriodSegmentProperties : public EacException
{
public:
    explicit EAdmDlgPeriodSegmentProperties(const QString& message) : EacException(message) {}
};

// A segment of a period: a new one of the period "PeriodID" ("New"), or the segment
// "PeriodSegmentID"; its days lie within its period's.
class TAdmDlgPeriodSegmentProperties : public TrpsPropertiesForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmDlgPeriodSegmentProperties(QObject* owner = nullptr,
                                                        const TVarList* parameters = nullptr,
                                                        const TVarList* internalParameters = nullptr);
    ~TAdmDlgPeriodSegmentProperties() override;

protected:
    void actOKExecute() override;

private:
    void acFormAfterInit();
    bool Save();

    std::unique_ptr<Ui::TAdmDlgPeriodSegmentProperties> m_ui;
    // Becomes null if the periods object is deleted while the dialog is open, so Save() tests it
    // again.
    QPointer<TaoPeriods> m_periods;
    int m_periodID = -1;
    int m_segmentID = -1;
    // First and last permitted day, both inclusive, copied from the period on loading.
    QDate m_rangeFrom;
    QDate m_rangeTo;
    bool m_new = false;
    bool m_modified = false;
};
