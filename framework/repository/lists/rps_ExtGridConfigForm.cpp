/*
 * Gives the base configuration dialog a separate class, adding only a forwarding constructor, and
 * registers its meta-object during static initialization.
 */
#include "rps_ExtGridConfigForm.h"

#include "appframe/centre/ac_CentreLink.h"

namespace {

const TacClassRegistrar registrar(TrpsExtGridConfigForm::staticMetaObject);

} // namespace

TrpsExtGridConfigForm::TrpsExtGridConfigForm(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsGridConfigForm(owner, parameters, internalParameters)
{}
