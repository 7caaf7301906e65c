/*
 * Supplies the configuration dialog of editor windows, handing its arguments to TrpsConfigForm,
 * setting a window title and registering the class through a static object.
 */
#include "rps_EditConfigForm.h"

#include "appframe/centre/ac_CentreLink.h"

namespace {

const TacClassRegistrar registrar(TrpsEditConfigForm::staticMetaObject);

} // namespace

TrpsEditConfigForm::TrpsEditConfigForm(QObject* owner, const TVarList* parameters,
                                       const TVarList* internalParameters)
    : TrpsConfigForm(owner, parameters, internalParameters)
{
    setWindowTitle(QStringLiteral("rpsEditConfigForm"));
}
