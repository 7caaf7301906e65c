#include "glo_Registrar.h"

// Persons, firms and subjects.
#include "forms/glo_edit_CustomOsoby.h"
#include "forms/glo_edit_Firmy.h"
#include "forms/glo_edit_KontaktyOsoby.h"
#include "forms/glo_edit_Osoby.h"
#include "forms/glo_grid_CustomOsoby.h"
#include "forms/glo_grid_Firmy.h"
#include "forms/glo_grid_Osoby.h"
#include "forms/glo_grid_Subjekty.h"

#include "appframe/ac_CentreLink.h"

#include <memory>
#include <vector>

namespace {

// A window unit of the module adds its classes here.
QList<const QMetaObject*> ModuleClasses()
{
    return {
        // Persons, firms and subjects.
        &TGloEditCustomOsoby::staticMetaObject,   &TGloEditFirmy::staticMetaObject,
        &TGloEditKontaktyOsoby::staticMetaObject, &TGloEditOsoby::staticMetaObject,
        &TGloGridCustomOsoby::staticMetaObject,   &TGloGridFirmy::staticMetaObject,
        &TGloGridOsoby::staticMetaObject,         &TGloGridSubjekty::staticMetaObject,
    };
}

class TGloRegistrar
{
public:
    TGloRegistrar() : m_classes(ModuleClasses())
    {
        for (const QMetaObject* metaObject : m_classes)
            m_registrars.push_back(std::make_unique<TacClassRegistrar>(*metaObject));
    }

    const QList<const QMetaObject*>& Classes() const { return m_classes; }

private:
    QList<const QMetaObject*> m_classes;
    std::vector<std::unique_ptr<TacClassRegistrar>> m_registrars;
};

const TGloRegistrar registrar;

} // namespace

const QList<const QMetaObject*>& GloRegisteredClasses()
{
    return registrar.Classes();
}
