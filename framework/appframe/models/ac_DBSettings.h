#pragma once

#include "ac_CustomSettings.h"
#include "appframe/runtime/ac_Exception.h"

namespace ac_DBSettings {

// The company-database settings' own error, apart from the system settings' class of that name.
class ESettingsError : public EacException
{
public:
    explicit ESettingsError(const QString& message, QObject* sender = nullptr) : EacException(message, sender)
    {}
};

} // namespace ac_DBSettings

using TacDBSetting = TacSetting;

// Settings of a company database, shared by all its users. The centre keeps one with an empty
// domain, which holds every setting under its full name ("MODULES.GLOBALNI.UTVARY"); names are
// matched without regard to case. Behaves as the system settings do.
class TacDBSettings : public TacCustomSettings
{
    Q_OBJECT
public:
    explicit TacDBSettings(QObject* owner = nullptr);
    // An active store saves its changes.
    ~TacDBSettings() override;

    using TacCustomSettings::SetSetting;
    using TacCustomSettings::SetSettingByIndex;

protected:
    [[noreturn]] void RaiseError(const QString& message, QObject* sender = nullptr) const override;
};
