#include "tel_u_actsforothers.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"

#include <QObject>

bool TelActsForOthers(const QObject& form)
{
    constexpr qint64 ActForOthersRight = qint64(1) << 32;
    const TacModuleCentre* module =
        AppCentre ? AppCentre->FindModuleCentre(QLatin1String(form.metaObject()->className())) : nullptr;
    return module && (module->Rights() & ActForOthersRight);
}
