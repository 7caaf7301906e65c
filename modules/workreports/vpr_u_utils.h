#pragma once

#include "appframe/centre/ac_ModuleCentre.h"

#include <QString>

class TrpsForm;

// The name of the module (its package, its settings "MODULES.WORKREPORTS....").
inline constexpr char csVprModuleName[] = "workreports";

// Texts the windows of the module share.
inline constexpr char csMesicniVykaz[] = "Měsíční výkaz práce";
inline constexpr char csTydenniVykaz[] = "Týdenní výkaz práce";
inline constexpr char csDenniVykaz[] = "Průběžný výkaz práce";
inline constexpr char csOnLineVykaz[] = "Záznamy výkazu práce/stopky";
inline constexpr char csPracovnikCaption[] = "Pracovníci";

// Bit 32 of a module's rights: the right to work with all workers' records.
inline constexpr int ciVprAllWorkersBit = 32;

// The units setting of a module ("MODULES.<NAME>.UTVARY" of the company database's settings):
// units with items when the name is empty, without a centre or its active settings, or when the
// setting is absent.
TModuleUnitsSettings GetModuleUnitsSettings(const QString& moduleName);

// Whether the user of the form may work with other workers' records: bit 32 of the rights of the
// module that owns the form; a form no module owns may.
bool VprEditAllWorkers(const TrpsForm& form);
// The logged-in user's person, -1 without a centre or a person.
int VprUserPersonID();

// The form a record was entered through (the caption of the list "Zdroj zadání"): the monthly
// form, the continuous form, or none (the records of no form and of the timed activities).
QString VprSourceType(bool monthlyForm, bool continuousForm);
