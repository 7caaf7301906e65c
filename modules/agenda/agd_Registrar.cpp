/*
 * Keeps one class registrar for each given class, for as long as the TAgdRegistrar itself lives.
 */
#include "agd_Registrar.h"

#include "appframe/centre/ac_CentreLink.h"

TAgdRegistrar::TAgdRegistrar(QList<const QMetaObject*> classes) : m_classes(std::move(classes))
{
    // Reads the member, because the parameter has already been moved from.
    for (const QMetaObject* metaObject : m_classes)
        m_registrars.push_back(std::make_unique<TacClassRegistrar>(*metaObject));
}

// Defined here because destroying the unique_ptrs needs the complete TacClassRegistrar, which the
// header only declares.
TAgdRegistrar::~TAgdRegistrar() = default;
