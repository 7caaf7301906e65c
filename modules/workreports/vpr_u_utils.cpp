/*
 * Answers small questions the module's forms share: the units setting, the user's reach and
 * person, and the source caption of a record. The functions keep no state and fall back to a
 * default when the application centre or the module is absent.
 */
#include "vpr_u_utils.h"

#include "repository/forms/rps_Form.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/models/ac_DBSettings.h"
#include "appframe/runtime/ac_Utils.h"

TModuleUnitsSettings GetModuleUnitsSettings(const QString& moduleName)
{
    if (moduleName.isEmpty() || !AppCentre)
        return musUnitsWithItems;
    TacDBSettings* settings = AppCentre->DBSettings();
    if (!settings || !settings->Active())
        return musUnitsWithItems;
    // The whole key is upper-cased, so "workreports" is looked up as MODULES.WORKREPORTS.UTVARY.
    const QString key = QStringLiteral("MODULES.%1.UTVARY").arg(moduleName).toUpper();
    if (!settings->ValueExists(key))
        return musUnitsWithItems;
    const kis::Variant value = settings->Read(key);
    return value.IsEmptyOrNull() ? musUnitsWithItems : static_cast<TModuleUnitsSettings>(value.AsInt());
}

bool VprEditAllWorkers(const TrpsForm& form)
{
    const TacModuleCentre* module = form.ModuleCentre();
    return !module || GetBit64(static_cast<quint64>(module->Rights()), ciVprAllWorkersBit);
}

int VprUserPersonID()
{
    return AppCentre && AppCentre->UserPersonID() > 0 ? AppCentre->UserPersonID() : -1;
}

QString VprSourceType(bool monthlyForm, bool continuousForm)
{
    // The monthly form wins when both flags are set.
    if (monthlyForm)
        return QString::fromUtf8(csMesicniVykaz);
    if (continuousForm)
        return QString::fromUtf8(csDenniVykaz);
    return QString::fromUtf8(csOnLineVykaz);
}
