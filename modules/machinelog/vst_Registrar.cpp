/*
 * Gathers the meta-objects of the module's grids and editors in one constant and returns its class
 * list on request.
 */
#include "vst_Registrar.h"

#include "forms/vst_Registers.h"
#include "forms/vst_edit_Machinelog.h"
#include "forms/vst_grid_Bilance.h"

#include "agenda/agd_Registrar.h"

namespace {

// A new form of the module has to be added here as well, or VstRegisteredClasses will not list it.
const TAgdRegistrar
    registrar({&TVstGridStroje::staticMetaObject, &TVstEditStroje::staticMetaObject,
               &TVstGridKodyProstoju::staticMetaObject, &TVstEditKodyProstoju::staticMetaObject,
               &TVstGridSazby::staticMetaObject, &TVstEditSazby::staticMetaObject,
               &TVstGridMachinelog::staticMetaObject, &TVstEditMachinelog::staticMetaObject,
               &TVstGridPrislusnostStroju::staticMetaObject, &TVstEditPrislusnostStroju::staticMetaObject,
               &TVstGridBilance::staticMetaObject,

               &TVstEditObsluhaStroje::staticMetaObject, &TVstEditOdpovedneOsobyStroje::staticMetaObject,
               &TVstGridFormulare::staticMetaObject, &TVstEditFormulare::staticMetaObject});

} // namespace

// Not for use in another file's static initialiser, where registrar may not be constructed yet.
const QList<const QMetaObject*>& VstRegisteredClasses()
{
    return registrar.Classes();
}
