/*
 * Ties the generic settings store to the four P_SYS$SETTINGS procedures and to this class's own
 * exception.
 */
#include "ac_DBSettings.h"

TacDBSettings::TacDBSettings(QObject* owner)
    : TacCustomSettings(
          {QStringLiteral(R"(SELECT "NAME", "VALUE", BLOBVALUE FROM P_SYS$SETTINGS_READ_DOMAIN(:S_DOMAIN))"),
           QStringLiteral("EXECUTE PROCEDURE P_SYS$SETTINGS_READ(:NAME)"),
           QStringLiteral("EXECUTE PROCEDURE P_SYS$SETTINGS_WRITE(:NAME, :VALUE, :BLOBVALUE)"),
           QStringLiteral("EXECUTE PROCEDURE P_SYS$SETTINGS_DEL(:NAME)")},
          owner)
{}

TacDBSettings::~TacDBSettings()
{
    // Saving belongs here, since the base destructor could no longer reach overrides such as
    // RaiseError.
    if (Active())
        SaveQuietly();
}

void TacDBSettings::RaiseError(const QString& message, QObject* sender) const
{
    throw ac_DBSettings::ESettingsError(message, sender);
}
