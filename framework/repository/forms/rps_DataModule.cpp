/*
 * Gives a data module its working parts when the creation event fires: a class creator, then a
 * settings store opened on the domain of its class. Until then the settings accessors return null,
 * and a failed opening does not stop the module. Destruction saves the settings before it frees
 * the store and the creator.
 */
#include "rps_DataModule.h"

#include "rps_ClassCreator.h"
#include "rps_SettingsStore.h"

#include "appframe/centre/ac_CentreLink.h"

namespace {

const TacClassRegistrar registrar(TrpsDataModule::staticMetaObject);

} // namespace

TrpsDataModule::TrpsDataModule(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TacDataModule(owner, parameters, internalParameters)
{
    SetAutoClose(true);
    OnCreate = [this](QObject*) { acDataModuleCreate(); };
}

TrpsDataModule::~TrpsDataModule()
{
    acDataModuleDestroy();
}

TacTransaction* TrpsDataModule::UserSettingsTransaction() const
{
    return m_settings ? m_settings->Transaction() : nullptr;
}

TacUserSettings* TrpsDataModule::UserSettings() const
{
    return m_settings ? m_settings->Settings() : nullptr;
}

void TrpsDataModule::acDataModuleCreate()
{
    // The creator marks a finished setup, so a second call changes nothing.
    if (m_classCreator)
        return;
    m_classCreator = std::make_unique<TrpsClassCreator>(this);
    m_settings = std::make_unique<TrpsSettingsStore>();
    ConnectTransactions(*this, Logger());
    try {
        // In the constructor metaObject() would still name this base class, not the descendant.
        m_settings->Open(QStringLiteral("usFormInfo"),
                         QStringLiteral("Forms.") + QLatin1String(metaObject()->className()), Logger());
    } catch (const std::exception&) {
        // A data module works without its stored settings.
    }
}

void TrpsDataModule::acDataModuleDestroy()
{
    if (m_settings) {
        try {
            // The destructor runs this, so no exception may get out.
            m_settings->Save();
        } catch (...) {
            // A failed save was shown by the store.
        }
        m_settings.reset();
    }
    m_classCreator.reset();
}

void TrpsDataModule::ExpectedParamNotExist(const QString& paramName)
{
    ShowErrorMessage(MessageWithParam(QStringLiteral("messages.errors.expected_param_not_found"), paramName));
}
