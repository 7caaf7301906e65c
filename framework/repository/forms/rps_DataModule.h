#pragma once

#include "appframe/ui/ac_DataModule.h"

#include <memory>

class TacTransaction;
class TacUserSettings;
class TrpsClassCreator;
class TrpsSettingsStore;

// The base of the framework's data modules: a class creator, the user's settings of the domain
// "Forms." + class name, and transactions bound to the centre's databases; it frees itself once
// its loading has ended. The creation event sets it up (a descendant that sets OnCreate itself
// calls acDataModuleCreate first).
class TrpsDataModule : public TacDataModule
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsDataModule(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);
    ~TrpsDataModule() override;

    TrpsClassCreator* ClassCreator() const { return m_classCreator.get(); }
    TacTransaction* UserSettingsTransaction() const;
    TacUserSettings* UserSettings() const;

    void acDataModuleCreate();
    // Writes the changed settings and frees the store.
    void acDataModuleDestroy();
    // Shows the missing-parameter error; nothing closes.
    void ExpectedParamNotExist(const QString& paramName);

private:
    std::unique_ptr<TrpsClassCreator> m_classCreator;
    std::unique_ptr<TrpsSettingsStore> m_settings;
};
