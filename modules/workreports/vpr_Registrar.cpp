/*
 * Registers the module's window and dialog classes with the application framework while this code
 * is loaded. A file-level constant builds the class list and then one TacClassRegistrar for each
 * entry, so the work is done during static initialisation, with no call from outside.
 * VprRegisteredClasses returns that same list, so the classes reported and the classes registered
 * cannot differ.
 */
#include "vpr_Registrar.h"

// Work-report forms.
#include "forms/vpr_edit_DenniPracovnik.h"
#include "forms/vpr_edit_MesicniPracovnik.h"
#include "forms/vpr_grid_Formulare.h"
// The work records.
#include "forms/vpr_edit_DenniPracovnikDetail.h"
#include "forms/vpr_edit_PremiePracovniku.h"
#include "forms/vpr_edit_Workreports.h"
#include "forms/vpr_grid_Bilance.h"
#include "forms/vpr_grid_KontrolaPracovniDoby.h"
#include "forms/vpr_grid_PremiePracovniku.h"
#include "forms/vpr_grid_Workreports.h"
// The registers.
#include "forms/vpr_edit_Ciselniky.h"
#include "forms/vpr_grid_Ciselniky.h"
// The on-line worker window.
#include "forms/vpr_config_OnLinePracovnik.h"
#include "forms/vpr_edit_OnLinePracovnikCinnosti.h"
#include "forms/vpr_frm_OnLinePracovnik.h"

#include "appframe/centre/ac_CentreLink.h"

#include <memory>
#include <vector>

namespace {

// A window unit of the module adds its classes here.
QList<const QMetaObject*> ModuleClasses()
{
    // A class left out here is neither registered nor reported, even when its header is included
    // above. The pointers lead to static meta-objects, so the list owns nothing.
    return {
        // Work-report forms.
        &TVprGridDenniPracovnik::staticMetaObject,
        &TVprEditDenniPracovnik::staticMetaObject,
        &TVprGridMesicniPracovnik::staticMetaObject,
        &TVprEditMesicniPracovnik::staticMetaObject,
        // The work records.
        &TVprGridWorkreports::staticMetaObject,
        &TVprEditWorkreports::staticMetaObject,
        &TVprEditDenniPracovnikDetail::staticMetaObject,
        &TvprGridKontrolaPracovniDoby::staticMetaObject,
        &TVprGridPremiePracovniku::staticMetaObject,
        &TVprEditPremiePracovniku::staticMetaObject,
        &TVprGridBilance::staticMetaObject,
        // The registers.
        &TVprGridMimopracovniPriznaky::staticMetaObject,
        &TVprEditMimopracovniPriznaky::staticMetaObject,
        &TVprGridDatoveZdroje::staticMetaObject,
        &TVprGridSazbyPracovniku::staticMetaObject,
        &TVprEditSazbyPracovniku::staticMetaObject,
        &TVprGridPrislusnostPracovniku::staticMetaObject,
        &TVprEditPrislusnostPracovniku::staticMetaObject,
        &TVprGridPracovniDoba::staticMetaObject,
        &TVprEditPracovniDoba::staticMetaObject,
        &TVprGridPracovniDobaPracovniku::staticMetaObject,
        &TVprEditPracovniDobaPracovniku::staticMetaObject,
        &TVprGridCinnostiOblibene::staticMetaObject,
        &TVprEditCinnostiOblibene::staticMetaObject,
        // The on-line worker window.
        &TVprFrmOnLinePracovnik::staticMetaObject,
        &TVprEditOnLinePracovnikCinnosti::staticMetaObject,
        &TVprConfigOnLinePracovnik::staticMetaObject,
    };
}

class TVprRegistrar
{
public:
    // The list is complete before the body runs, which the loop below relies on.
    TVprRegistrar() : m_classes(ModuleClasses())
    {
        for (const QMetaObject* metaObject : m_classes)
            m_registrars.push_back(std::make_unique<TacClassRegistrar>(*metaObject));
    }

    const QList<const QMetaObject*>& Classes() const { return m_classes; }

private:
    // Declared before m_registrars, so it is built first and destroyed after them.
    QList<const QMetaObject*> m_classes;
    // Held by pointer, so a registrar keeps its address while the vector grows.
    std::vector<std::unique_ptr<TacClassRegistrar>> m_registrars;
};

// Registering is a side effect of this constructor, so the object is needed even though only its
// list is ever read.
const TVprRegistrar registrar;

} // namespace

const QList<const QMetaObject*>& VprRegisteredClasses()
{
    // The reference is good only as long as the constant lives, so a caller must not keep it past
    // the unloading of the plugin.
    return registrar.Classes();
}
