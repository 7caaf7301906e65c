#include "glo_Registrar.h"

#include "appframe/ac_CentreLink.h"

#include <memory>
#include <vector>

namespace {

// A window unit of the module adds its classes here.
QList<const QMetaObject*> ModuleClasses()
{
    return {};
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
