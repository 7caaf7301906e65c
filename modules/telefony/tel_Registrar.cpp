/*
 * Gathers the meta-objects of the telephony windows and hands them to one constant object, whose
 * lifetime does the registering. The list is built by ModuleClasses() during static
 * initialisation, so no function has to be called to start it. TelRegisteredClasses() then gives
 * other code the list as that object holds it, not a second one. A new window needs its header
 * among the includes and its meta-object in the list.
 */
#include "tel_Registrar.h"

// PBX register.
#include "forms/tel_edit_PobockyKSubjektum.h"
#include "forms/tel_edit_Provozovatele.h"
#include "forms/tel_edit_Ustredny.h"
#include "forms/tel_grid_PobockyKSubjektum.h"
#include "forms/tel_grid_Provozovatele.h"
#include "forms/tel_grid_Ustredny.h"
// Calls.
#include "forms/tel_ImportHovoru.h"
#include "forms/tel_ImportZUstredny.h"
#include "forms/tel_InformaceImportuHovoru.h"
#include "forms/tel_PrepocitavaniHovoru.h"
#include "forms/tel_dlg_ZadaniTelefonnihoCisla.h"
#include "forms/tel_edit_DatoveVyuctovani.h"
#include "forms/tel_grid_DatoveVyuctovani.h"
#include "forms/tel_grid_HovoryZUstredny.h"
#include "forms/tel_grid_PrehledHovoru.h"
#include "forms/tel_grid_VolanoZCisel.h"
// Billing rules.
#include "forms/tel_edit_CasoveIntervaly.h"
#include "forms/tel_edit_OmezeniOstHovoru.h"
#include "forms/tel_edit_ParametryVyuctovaniHovoru.h"
#include "forms/tel_edit_SablonyVyuctovani.h"
#include "forms/tel_edit_UzemniPredvolby.h"
#include "forms/tel_grid_CasoveIntervaly.h"
#include "forms/tel_grid_OmezeniOstHovoru.h"
#include "forms/tel_grid_ParametryVyuctovaniHovoru.h"
#include "forms/tel_grid_SablonyVyuctovani.h"
#include "forms/tel_grid_TypyUhrad.h"
#include "forms/tel_grid_UzemniPredvolby.h"
// Payers and payments.
#include "forms/tel_HromadneZalozeniPlateb.h"
#include "forms/tel_edit_Platby.h"
#include "forms/tel_edit_PlatciOsoby.h"
#include "forms/tel_grid_Platby.h"
#include "forms/tel_grid_Platci.h"
// Own numbers and contacts.
#include "forms/tel_edit_MojeOsoby.h"
#include "forms/tel_edit_MojeTelefony.h"
#include "forms/tel_edit_PrirazeniTelefonMojeOsoba.h"
#include "forms/tel_grid_MojeOsoby.h"
#include "forms/tel_grid_MojeTelefony.h"

#include "appframe/centre/ac_CentreLink.h"

namespace {

// Relies on Q_OBJECT in every class named. A class without the macro inherits staticMetaObject
// from its base, so the line would still compile but enter the base class under the base's name.
QList<const QMetaObject*> ModuleClasses()
{
    // Some classes have no header named after them above, for example TTelEditLinky,
    // TTelEditPobocka and TTelEditCasovyInterval; their declarations arrive through the other form
    // headers, so dropping an include that seems unused can break this list.
    return {
        // PBX register.
        &TTelEditPobockyKSubjektum::staticMetaObject,
        &TTelEditProvozovatele::staticMetaObject,
        &TTelGridPobockyKSubjektum::staticMetaObject,
        &TTelGridProvozovatele::staticMetaObject,
        &TTelGridUstredny::staticMetaObject,
        &TTelEditUstredny::staticMetaObject,
        &TTelEditLinky::staticMetaObject,
        &TTelEditPobocka::staticMetaObject,
        // Calls.
        &TTelGridDatoveVyuctovani::staticMetaObject,
        &TTelPrepocitavaniHovoru::staticMetaObject,
        &TTelGridHovoryZUstredny::staticMetaObject,
        &TTelGridPrehledHovoru::staticMetaObject,
        &TTelGridVolanoZCisel::staticMetaObject,
        &TTelImportHovoru::staticMetaObject,
        &TTelImportZUstredny::staticMetaObject,
        &TTelInformaceImportuHovoru::staticMetaObject,
        &TTelDlgZadaniTelefonnihoCisla::staticMetaObject,
        &TTelEditDatoveVyuctovani::staticMetaObject,
        // Billing rules.
        &TTelGridSablonyVyuctovani::staticMetaObject,
        &TTelEditSablonyVyuctovani::staticMetaObject,
        &TTelGridOmezeniOstHovoru::staticMetaObject,
        &TTelEditOmezeniOstHovoru::staticMetaObject,
        &TTelGridCasoveIntervaly::staticMetaObject,
        &TTelEditCasoveIntervaly::staticMetaObject,
        &TTelEditCasovyInterval::staticMetaObject,
        &TTelGridUzemniPredvolby::staticMetaObject,
        &TTelEditUzemniPredvolby::staticMetaObject,
        &TTelGridTypyUhrad::staticMetaObject,
        &TTelGridParametryVyuctovaniHovoru::staticMetaObject,
        &TTelEditParametryVyuctovaniHovoru::staticMetaObject,
        &TTelEditSablonakVolajicimu::staticMetaObject,
        &TTelEditVyjimkaKSubjektu::staticMetaObject,
        // Payers and payments.
        &TTelGridPlatby::staticMetaObject,
        &TTelGridPlatci::staticMetaObject,
        &TTelEditPlatciOsoby::staticMetaObject,
        &TTelEditVolajiciKPlatcum::staticMetaObject,
        &TTelEditPlatby::staticMetaObject,
        &TTelHromadneZalozeniPlateb::staticMetaObject,
        // Own numbers and contacts.
        &TTelGridMojeTelefony::staticMetaObject,
        &TTelGridMojeOsoby::staticMetaObject,
        &TTelEditMojeOsoby::staticMetaObject,
        &TTelEditMojeTelefony::staticMetaObject,
        &TTelEditPrirazeniTelefonMojeOsoba::staticMetaObject,
    };
}

// Constructed when the library's statics are initialised and destroyed with them. It must stay at
// namespace scope: as a local static it would not exist until some function was first called.
const TacClassRegistrars registrar(ModuleClasses());

} // namespace

// Call it only after this file's statics are initialised; the initialiser of a static in another
// file may run before registrar exists.
const QList<const QMetaObject*>& TelRegisteredClasses()
{
    // The list belongs to registrar, so a caller must not keep the reference beyond the unloading
    // of the plugin.
    return registrar.Classes();
}
