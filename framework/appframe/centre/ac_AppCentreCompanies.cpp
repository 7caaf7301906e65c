// The centre's companies model of the settings database.
#include "ac_AppCentrePrivate.h"

#include "appframe/models/ac_Companies.h"
#include "appframe/models/ac_CompanyInfos.h"
#include "appframe/models/ac_Periods.h"

void TacAppCentre::CreateCompanies(TacTransaction* transaction)
{
    auto* companies = new TacCompanies(this);
    companies->setObjectName(QStringLiteral("Companies"));
    companies->SetTransaction(transaction);
    // Stored before activation, so FreeCompanies can still reach the model if activating it
    // raises.
    d->companies = companies;
    companies->SetActive(true);
}

void TacAppCentre::ActivateCompanies(bool active)
{
    // Company infos are switched off before the companies; switching on does not bring them back,
    // so the caller has to activate them itself.
    if (!active && d->companyInfos)
        d->companyInfos->SetActive(false);
    if (d->companies)
        d->companies->SetActive(active);
}

void TacAppCentre::FreeCompanies()
{
    // Their event listeners go before the connection does.
    FreeModel(d->companyInfos, QStringLiteral("traCompanyInfos"));
    FreeModel(d->companies, QStringLiteral("traCompanies"));
}

int TacAppCentre::PeriodOfDate(QDate date) const
{
    if (!d->periods || d->periods->GetCount() == 0)
        return -1;
    const int period = d->periods->GetIDPeriodFromDate(date);
    // The lookup's -1 means no period holds the date. With three periods the item at index 2 is
    // then taken, even for a date before the first period.
    return period != -1 ? period : d->periods->GetItems(d->periods->GetCount() - 1)->ID();
}
