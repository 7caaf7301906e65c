// The centre's companies model of the settings database.
#include "ac_AppCentre.h"

void TacAppCentre::CreateCompanies(TacTransaction*) {}

void TacAppCentre::ActivateCompanies(bool) {}

void TacAppCentre::FreeCompanies() {}

int TacAppCentre::PeriodOfDate(QDate) const { return -1; }
