/*
 * Binds the generic settings store to the PSETTINGS procedures and to its own exception type.
 */
#include "ac_Settings.h"

TacSettings::TacSettings(QObject* owner)
    : TacCustomSettings(
          {QStringLiteral(R"(SELECT "NAME", "VALUE", BLOBVALUE FROM PSETTINGS_READ_DOMAIN(:S_DOMAIN))"),
           QStringLiteral("EXECUTE PROCEDURE PSETTINGS_READ(:NAME)"),
           QStringLiteral("EXECUTE PROCEDURE PSETTINGS_WRITE(:NAME, :VALUE, :BLOBVALUE)"),
           QStringLiteral("EXECUTE PROCEDURE PSETTINGS_DEL(:NAME)")},
          owner)
{}

TacSettings::~TacSettings()
{
    // Has to happen here: once the base destructor runs, this class's RaiseError no longer
    // applies.
    if (Active())
        SaveQuietly();
}

void TacSettings::RaiseError(const QString& message, QObject* sender) const
{
    throw ESettingsError(message, sender);
}
