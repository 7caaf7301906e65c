#include "tel_u_actsforothers.h"

#include "repository/forms/rps_Form.h"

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

bool TelWithholdWritesFromOthers(TrpsForm& form)
{
    // A test of the module's windows alone holds every right, as the forms' own rights do.
    if ((AppCentre && AppCentre->TestModul()) || TelActsForOthers(form))
        return false;
    // The class's rights, so that every window and lookup of it reads the same; the next login
    // takes them from the module's tags again.
    constexpr qint64 WriteAndDelete = (qint64(1) << 1) | (qint64(1) << 2);
    if (TacFormInfoSecurityTag* tag = form.FormInfo() ? form.FormInfo()->GetMainSecurityTag() : nullptr)
        tag->SetRights(tag->Rights() & ~WriteAndDelete);
    return true;
}
