/*
 * Registers the balance grid's class by name and hands out the list of registered classes.
 */
#include "bil_Registrar.h"

#include "forms/bil_grid_Bilance.h"

#include "agenda/agd_Registrar.h"

namespace {

// A namespace-scope object, so the registration happens while the module loads, without a call.
const TAgdRegistrar registrar({&TBilGridBilance::staticMetaObject});

} // namespace

const QList<const QMetaObject*>& BilRegisteredClasses()
{
    return registrar.Classes();
}
