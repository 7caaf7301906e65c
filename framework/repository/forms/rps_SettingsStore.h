#pragma once

#include <QString>

#include <memory>

class QObject;
class TacLogger;
class TacTransaction;
class TacUserSettings;

// The user's settings of one domain on a transaction of their own on the centre's settings
// database. Closing (and destroying) it writes nothing: owners write when their window closes.
class TrpsSettingsStore
{
public:
    TrpsSettingsStore();
    ~TrpsSettingsStore();
    TrpsSettingsStore(const TrpsSettingsStore&) = delete;
    TrpsSettingsStore& operator=(const TrpsSettingsStore&) = delete;

    // Creates the store and activates it, which loads the domain; nothing without a centre with a
    // connected settings database. Errors of the activation pass to the caller.
    void Open(const QString& name, const QString& domain, TacLogger* logger);
    void Close();

    TacTransaction* Transaction() const { return m_transaction.get(); }
    // None until opened.
    TacUserSettings* Settings() const { return m_settings.get(); }
    bool Active() const;
    // Writes the changed values.
    void Save();

private:
    std::unique_ptr<TacTransaction> m_transaction;
    std::unique_ptr<TacUserSettings> m_settings;
};

// Every TacTransaction the owner holds gets the logger and the centre's database it names.
void ConnectTransactions(const QObject& owner, TacLogger* logger);
// The text of a message key with the parameter put in place of %1.
QString MessageWithParam(const QString& key, const QString& param);
