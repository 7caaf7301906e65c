#pragma once

#include "repository/forms/rps_PropertiesForm.h"

#include "appframe/runtime/ac_Exception.h"

#include <QPointer>

#include <memory>

namespace Ui {
class TAdmDlgPeriodProperties;
}

class TaoPeriods;

class EAdmDlgPeriodProperties : public EacException
{
public:
    explicit EAdmDlgPeriodProperties(const QString& message) : EacException(message) {}
};

// A period's name and days: a new period of the periods object "Periods" ("New"), or the period
// "PeriodID". The database decides whether the days fit.
class TAdmDlgPeriodProperties : public TrpsPropertiesForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmDlgPeriodProperties(QObject* owner = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);
    ~TAdmDlgPeriodProperties() override;

protected:
    void actOKExecute() override;

private:
    void acFormAfterInit();
    bool Save();

    std::unique_ptr<Ui::TAdmDlgPeriodProperties> m_ui;
    QPointer<TaoPeriods> m_periods;
    int m_periodID = -1;
    bool m_new = false;
    bool m_modified = false;
};
