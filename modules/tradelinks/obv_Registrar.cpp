/*
 * Collects the module's grid and editor classes in one registrar object, built during static
 * initialisation, and hands out its list.
 */
#include "obv_Registrar.h"

#include "forms/obv_Registers.h"
#include "forms/obv_edit_Objednavky.h"
#include "forms/obv_edit_Uzivatele.h"

#include "agenda/agd_Registrar.h"

namespace {

const TAgdRegistrar registrar({&TObvGridZbozi::staticMetaObject, &TObvEditZbozi::staticMetaObject,
                               &TObvGridZpusobyDodani::staticMetaObject,
                               &TObvEditZpusobyDodani::staticMetaObject,
                               &TObvGridFormyUhrady::staticMetaObject, &TObvGridUzivatele::staticMetaObject,
                               &TObvEditUzivatele::staticMetaObject, &TObvGridObjednavky::staticMetaObject,
                               &TObvEditObjednavky::staticMetaObject});

} // namespace

// Call it after static initialisation: registrar is a namespace-scope object of this file, built
// together with the other statics.
const QList<const QMetaObject*>& ObvRegisteredClasses()
{
    return registrar.Classes();
}
