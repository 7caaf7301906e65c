/*
 * Keeps one domain of user settings together with the transaction it works on. Open builds the
 * pair on the centre's settings database, Save writes while the settings are active, and Close
 * takes the pair down. Two free helpers give a window's transactions their database and fill a
 * parameter into a message text.
 */
#include "rps_SettingsStore.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/models/ac_UserSettings.h"

TrpsSettingsStore::TrpsSettingsStore() = default;

TrpsSettingsStore::~TrpsSettingsStore()
{
    Close();
}

void TrpsSettingsStore::Open(const QString& name, const QString& domain, TacLogger* logger)
{
    // The former pair goes even when the check below fails, so the store is then empty and Save
    // does nothing.
    Close();
    TacDatabase* database = AppCentre ? AppCentre->GetDatabases().Settings : nullptr;
    if (!database || !database->Connected())
        return;
    m_transaction = std::make_unique<TacTransaction>();
    m_transaction->setObjectName(QStringLiteral("traUserSettings"));
    m_transaction->SetDatabaseName(TDatabaseNames::settings);
    m_transaction->SetLogger(logger);
    m_transaction->SetParams({QStringLiteral("nowait"), QStringLiteral("read_committed")});
    m_transaction->SetDefaultDatabase(database);
    m_settings = std::make_unique<TacUserSettings>();
    m_settings->setObjectName(name);
    m_settings->SetDomain(domain);
    m_settings->SetTransaction(m_transaction.get());
    // Activation loads the domain, so it comes after the domain and transaction are set.
    m_settings->SetActive(true);
}

void TrpsSettingsStore::Close()
{
    if (m_settings)
        m_settings->SetActive(false);
    // The settings hold a plain pointer to the transaction and must go first.
    m_settings.reset();
    m_transaction.reset();
}

bool TrpsSettingsStore::Active() const
{
    return m_settings && m_settings->Active();
}

void TrpsSettingsStore::Save()
{
    if (Active())
        m_settings->Save();
}

void ConnectTransactions(const QObject& owner, TacLogger* logger)
{
    if (!AppCentre)
        return;
    const TacCentreDatabases databases = AppCentre->GetDatabases();
    const QList<TacTransaction*> transactions = owner.findChildren<TacTransaction*>();
    for (TacTransaction* transaction : transactions) {
        transaction->SetLogger(logger);
        // Any name but the settings one gets the base database.
        transaction->SetDefaultDatabase(
            transaction->DatabaseName() == TDatabaseNames::settings ? databases.Settings : databases.Base);
    }
}

QString MessageWithParam(const QString& key, const QString& param)
{
    const QString text = CentreMessage(key);
    return text.contains(QLatin1String("%1")) ? text.arg(param) : text + u' ' + param;
}
