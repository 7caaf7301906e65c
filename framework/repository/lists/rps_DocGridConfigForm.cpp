/*
 * Registers a configuration dialog that behaves as its base, so the document lists can name a
 * class of their own.
 */
#include "rps_DocGridConfigForm.h"

#include "appframe/centre/ac_CentreLink.h"

namespace {

const TacClassRegistrar registrar(TrpsDocGridConfigForm::staticMetaObject);

} // namespace

TrpsDocGridConfigForm::TrpsDocGridConfigForm(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsExtGridConfigForm(owner, parameters, internalParameters)
{}
