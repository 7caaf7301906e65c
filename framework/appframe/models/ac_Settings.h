#pragma once

#include "ac_CustomSettings.h"
#include "appframe/runtime/ac_Exception.h"

class ESettingsError : public EacException
{
public:
    explicit ESettingsError(const QString& message, QObject* sender = nullptr) : EacException(message, sender)
    {}
};

// System settings of the settings database, one domain at a time ("AppCentre" for the centre).
// A failed load or read is shown; failed writes and saves raise ESettingsError.
class TacSettings : public TacCustomSettings
{
    Q_OBJECT
public:
    explicit TacSettings(QObject* owner = nullptr);
    // An active store saves its changes.
    ~TacSettings() override;

    using TacCustomSettings::SetSetting;
    using TacCustomSettings::SetSettingByIndex;

protected:
    [[noreturn]] void RaiseError(const QString& message, QObject* sender = nullptr) const override;
};
