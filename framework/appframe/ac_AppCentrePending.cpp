// Placeholders for the module list until it joins the centre.
#include "ac_AppCentre.h"

bool TacAppCentre::LoadModules() { return true; }

bool TacAppCentre::CloseAllModules() { return true; }

void TacAppCentre::ClearModules() {}

const QMetaObject* TacAppCentre::GetClass(const QString& className, bool) { return FindClass(className); }
