/*
 * Collects the module's form classes as Qt meta-objects in one static registrar, built during
 * static initialisation, and hands the list out through a single function. Only addresses of the
 * meta-objects are passed in, so no form is created here.
 */
#include "vvo_Registrar.h"

#include "forms/vvo_Registers.h"
#include "forms/vvo_edit_Jizdy.h"
#include "forms/vvo_edit_TerminyKontroly.h"
#include "forms/vvo_edit_Vydaje.h"
#include "forms/vvo_frm_Mapa.h"
#include "forms/vvo_grid_Bilance.h"
#include "forms/vvo_grid_Ciselniky.h"
#include "forms/vvo_grid_Vydaje.h"

#include "agenda/agd_Registrar.h"

namespace {

// Each class listed needs its own Q_OBJECT: without it staticMetaObject would still compile but be
// the base class's. Qt can create an object from a meta-object only through a constructor marked
// Q_INVOKABLE, as that of TVvoGridVydaje is.
const TAgdRegistrar registrar({
    &TVvoGridVozidla::staticMetaObject,
    &TVvoEditVozidla::staticMetaObject,
    &TVvoGridPhm::staticMetaObject,
    &TVvoEditPhm::staticMetaObject,
    &TVvoGridRidici::staticMetaObject,
    &TVvoEditRidici::staticMetaObject,
    &TVvoGridDruhyVozidel::staticMetaObject,
    &TVvoGridAktivityVozidel::staticMetaObject,
    &TVvoEditAktivityVozidel::staticMetaObject,
    &TVvoGridPlatebniKarty::staticMetaObject,
    &TVvoEditPlatebniKarty::staticMetaObject,
    &TVvoGridDruhyDuvoduJizd::staticMetaObject,
    &TVvoEditDruhyDuvoduJizd::staticMetaObject,
    &TVvoGridKartyVozidla::staticMetaObject,
    &TVvoEditKartyVozidla::staticMetaObject,
    &TVvoGridOdpovedneOsobyVozidla::staticMetaObject,
    &TVVoEditOdpovedneOsobyVozidla::staticMetaObject,
    &TVvoGridKnihyJizd::staticMetaObject,
    &TVvoEditJizdy::staticMetaObject,
    &TVvoGridVydaje::staticMetaObject,
    &TVvoEditVydaje::staticMetaObject,
    &TVvoFrmMapa::staticMetaObject,
    &TVvoGridSazbyVozidel::staticMetaObject,
    &TVvoEditSazbyVozidel::staticMetaObject,
    &TVvoGridPrislusnostVozidel::staticMetaObject,
    &TVvoEditPrislusnostVozidel::staticMetaObject,
    &TVvoGridRidiciVozidla::staticMetaObject,
    &TVvoEditRidiciVozidla::staticMetaObject,
    &TVvoGridBilance::staticMetaObject,
    &TVvoGridFormulare::staticMetaObject,
    &TVvoEditFormulare::staticMetaObject,
    &TVvoGridTerminyKontroly::staticMetaObject,
    &TVvoEditTerminyKontroly::staticMetaObject,
});

} // namespace

// Call it only after static initialisation: C++ does not fix the order in which static objects of
// different source files are built.
const QList<const QMetaObject*>& VvoRegisteredClasses()
{
    return registrar.Classes();
}
