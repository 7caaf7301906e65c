/*
 * Collects the Qt meta-objects of the module's editors, grids and dialogs and hands them to a
 * registrar object while the program's static objects are being initialised. ModuleClasses builds
 * the list, the constant registrar receives it once, and GloRegisteredClasses lets other code read
 * back what was registered. No window is created here; the list holds only pointers to
 * meta-objects. The includes and the list are grouped under the same headings, and a new class
 * needs both its header above and its entry below.
 */
#include "glo_Registrar.h"

// Code lists, units of measure, public holidays.
#include "forms/glo_edit_Kraje.h"
#include "forms/glo_edit_MerneJednotky.h"
#include "forms/glo_edit_Tituly.h"
#include "forms/glo_edit_TypyAdres.h"
#include "forms/glo_edit_TypyFirem.h"
#include "forms/glo_edit_TypyTelefonu.h"
#include "forms/glo_edit_Zeme.h"
#include "forms/glo_grid_Kraje.h"
#include "forms/glo_grid_MerneJednotky.h"
#include "forms/glo_grid_StatniSvatky.h"
#include "forms/glo_grid_Tituly.h"
#include "forms/glo_grid_TypyAdres.h"
#include "forms/glo_grid_TypyFirem.h"
#include "forms/glo_grid_TypyTelefonu.h"
#include "forms/glo_grid_Zeme.h"
// Addresses, municipalities and post codes, phone numbers.
#include "forms/glo_edit_ObcePSC.h"
#include "forms/glo_grid_Obce.h"
#include "forms/glo_grid_Telefony.h"
// Persons, firms and subjects.
#include "forms/glo_edit_CustomOsoby.h"
#include "forms/glo_edit_Firmy.h"
#include "forms/glo_edit_KontaktyOsoby.h"
#include "forms/glo_edit_Osoby.h"
#include "forms/glo_grid_CustomOsoby.h"
#include "forms/glo_grid_Firmy.h"
#include "forms/glo_grid_Osoby.h"
#include "forms/glo_grid_Subjekty.h"
// Municipality, phone-number, address and phone-assignment editors.
#include "forms/glo_edit_CustomAdresy.h"
#include "forms/glo_edit_CustomPrirazeniTelefonSubjekt.h"
#include "forms/glo_edit_CustomTelefony.h"
#include "forms/glo_edit_FirmyAdresy.h"
#include "forms/glo_edit_Obce.h"
#include "forms/glo_edit_OsobyAdresy.h"
#include "forms/glo_edit_PrirazeniTelefonSubjekt.h"
#include "forms/glo_edit_Telefony.h"
// Organisational units, their items, groups and item templates.
#include "forms/glo_dlg_PolozkyUtvaruSablona.h"
#include "forms/glo_dlg_SablonyUtvaru.h"
#include "forms/glo_dlg_UtvarySkupiny.h"
#include "forms/glo_edit_DruhyPolozekUtvaru.h"
#include "forms/glo_edit_OdpovedneOsobyUtvaru.h"
#include "forms/glo_edit_PolozkySablonyUtvaru.h"
#include "forms/glo_edit_PolozkyUtvaru.h"
#include "forms/glo_edit_SablonyUtvaru.h"
#include "forms/glo_edit_SkupinyUtvaru.h"
#include "forms/glo_edit_Utvary.h"
#include "forms/glo_edit_UtvarySkupiny.h"
#include "forms/glo_edit_VedouciUtvaru.h"
#include "forms/glo_grid_DruhyPolozekUtvaru.h"
#include "forms/glo_grid_PolozkyUtvaru.h"
#include "forms/glo_grid_SablonyUtvaru.h"
#include "forms/glo_grid_SeznamUtvaruAPolozek.h"
#include "forms/glo_grid_SkupinyUtvaru.h"
#include "forms/glo_grid_Utvary.h"

#include "appframe/centre/ac_CentreLink.h"

namespace {

// A window unit of the module adds its classes here.
QList<const QMetaObject*> ModuleClasses()
{
    // Every entry points to a static member of its class, so the pointers stay valid for as long
    // as the module is loaded and nobody has to free them. A class listed here needs its own
    // Q_OBJECT macro: without it the name staticMetaObject resolves to the one inherited from the
    // base class, which still compiles but registers the base instead. TGloGridCustomTelefony has
    // no header named after it among the includes and comes in through one of the others, so an
    // include that seems to match no entry should not be removed without checking.
    return {
        // Code lists, units of measure, public holidays.
        &TGloEditKraje::staticMetaObject,
        &TGloEditMerneJednotky::staticMetaObject,
        &TGloEditTituly::staticMetaObject,
        &TGloEditTypyAdres::staticMetaObject,
        &TGloEditTypyFirem::staticMetaObject,
        &TGloEditTypyTelefonu::staticMetaObject,
        &TGloEditZeme::staticMetaObject,
        &TGloGridKraje::staticMetaObject,
        &TGloGridMerneJednotky::staticMetaObject,
        &TGloGridStatniSvatky::staticMetaObject,
        &TGloGridTituly::staticMetaObject,
        &TGloGridTypyAdres::staticMetaObject,
        &TGloGridTypyFirem::staticMetaObject,
        &TGloGridTypyTelefonu::staticMetaObject,
        &TGloGridZeme::staticMetaObject,
        // Addresses, municipalities and post codes, phone numbers.
        &TGloEditObcePSC::staticMetaObject,
        &TGloGridCustomTelefony::staticMetaObject,
        &TGloGridObce::staticMetaObject,
        &TGloGridTelefony::staticMetaObject,
        // Persons, firms and subjects.
        &TGloEditCustomOsoby::staticMetaObject,
        &TGloEditFirmy::staticMetaObject,
        &TGloEditKontaktyOsoby::staticMetaObject,
        &TGloEditOsoby::staticMetaObject,
        &TGloGridCustomOsoby::staticMetaObject,
        &TGloGridFirmy::staticMetaObject,
        &TGloGridOsoby::staticMetaObject,
        &TGloGridSubjekty::staticMetaObject,
        // Municipality, phone-number, address and phone-assignment editors.
        &TGloEditCustomAdresy::staticMetaObject,
        &TGloEditCustomPrirazeniTelefonSubjekt::staticMetaObject,
        &TGloEditCustomTelefony::staticMetaObject,
        &TGloEditFirmyAdresy::staticMetaObject,
        &TGloEditObce::staticMetaObject,
        &TGloEditOsobyAdresy::staticMetaObject,
        &TGloEditPrirazeniTelefonSubjekt::staticMetaObject,
        &TGloEditTelefony::staticMetaObject,
        // Organisational units, their items, groups and item templates.
        &TGloEditDruhyPolozekUtvaru::staticMetaObject,
        &TGloEditOdpovedneOsobyUtvaru::staticMetaObject,
        &TGloEditPolozkySablonyUtvaru::staticMetaObject,
        &TGloEditPolozkyUtvaru::staticMetaObject,
        &TGloEditSablonyUtvaru::staticMetaObject,
        &TGloEditSkupinyUtvaru::staticMetaObject,
        &TGloEditUtvary::staticMetaObject,
        &TGloEditUtvarySkupiny::staticMetaObject,
        &TGloEditVedouciUtvaru::staticMetaObject,
        &TGloGridDruhyPolozekUtvaru::staticMetaObject,
        &TGloGridPolozkyUtvaru::staticMetaObject,
        &TGloGridSablonyUtvaru::staticMetaObject,
        &TGloGridSeznamUtvaruAPolozek::staticMetaObject,
        &TGloGridSkupinyUtvaru::staticMetaObject,
        &TGloGridUtvary::staticMetaObject,
        &TGloPolozkyUtvaruSablona::staticMetaObject,
        &TGloSablonyUtvaru::staticMetaObject,
        &TGloUtvarySkupiny::staticMetaObject,
    };
}

// Registration happens as a side effect of constructing this object, before any code has to call
// into the module. It must stay at namespace scope: as a local variable it would be constructed
// only when its function ran. The order in which static objects of different source files are
// initialised is not fixed by the language, so the constructors of static objects elsewhere cannot
// count on these classes being there yet.
const TacClassRegistrars registrar(ModuleClasses());

} // namespace

// Callers get a reference, not a list of their own, so it should not be kept for use during the
// destruction of static objects. For the same reason of initialisation order it is meant to be
// called once the program's static objects exist.
const QList<const QMetaObject*>& GloRegisteredClasses()
{
    return registrar.Classes();
}
