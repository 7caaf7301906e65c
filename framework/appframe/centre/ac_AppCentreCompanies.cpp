// The centre's companies model of the settings database.
#include "ac_AppCentre.h"

#include "appframe/models/ac_Companies.h"
#include "appframe/models/ac_CompanyInfos.h"
#include "appframe/models/ac_Periods.h"

void TacAppCentre::CreateCompanies(TacTransaction* transaction)
{
    auto* companies = new TacCompanies(this);
    companies->setObjectName(QStringLiteral("Companies"));
    companies->SetTransaction(transaction);
    m_companies = companies;
    companies->SetActive(true);
}

void TacAppCentre::ActivateCompanies(bool active)
{
    if (!active && m_companyInfos)
        m_companyInfos->SetActive(false);
    if (m_companies)
        m_companies->SetActive(active);
}

void TacAppCentre::FreeCompanies()
{
    // Their event listeners go before the connection does.
    FreeModel(m_companyInfos, QStringLiteral("traCompanyInfos"));
    FreeModel(m_companies, QStringLiteral("traCompanies"));
}

int TacAppCentre::PeriodOfDate(QDate date) const
{
    if (!m_periods || m_periods->GetCount() == 0)
        return -1;
    const int period = m_periods->GetIDPeriodFromDate(date);
    return period != -1 ? period : m_periods->GetItems(m_periods->GetCount() - 1)->ID();
}
