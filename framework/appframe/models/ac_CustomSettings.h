#pragma once

#include "appframe/db/ac_DBComponents.h"
#include "core/Variant.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

// Splits a dotted full name at its last ".": `name` becomes the last segment and the part before
// it is appended to `path` (callers pass an empty one). A name without "." is the name itself.
// A blob parameter's value: the bytes, or null without them.
kis::Variant BlobParam(const std::optional<QByteArray>& blob);

void ParsePath(const QString& fullName, QString& name, QString& path);

// One named item of a settings store: a value (text after a load), an optional blob and the mark
// of a change, which only a load clears.
class TacSetting
{
public:
    explicit TacSetting(QString name = {}) : m_name(std::move(name)) {}
    virtual ~TacSetting() = default;

    const QString& Name() const { return m_name; }
    const kis::Variant& Value() const { return m_value; }
    void SetValue(const kis::Variant& value);
    bool HaveBlobValue() const { return m_blob.has_value(); }
    const std::optional<QByteArray>& BlobValue() const { return m_blob; }
    // Replaces the blob with a copy; none changes nothing.
    void SetBlobValue(const std::optional<QByteArray>& blob);
    bool Modified() const { return m_modified; }

protected:
    void MarkModified() { m_modified = true; }

private:
    friend class TacCustomSettings;

    QString m_name;
    kis::Variant m_value;
    std::optional<QByteArray> m_blob;
    bool m_modified = false;
};

// A store that holds one domain of named settings in memory: it loads the whole domain when it is
// activated, answers from memory, collects changes and writes the changed items back with Save.
// Read, Write and Delete go to the database at once. Names and domains always travel as bound
// parameters. Descendants give the procedures, their exception class and their failure policy.
class TacCustomSettings : public QObject
{
    Q_OBJECT
public:
    ~TacCustomSettings() override;

    bool Active() const { return m_active; }
    // True loads the domain (nothing without a transaction); False empties the list unsaved.
    void SetActive(bool active);
    const QString& Domain() const { return m_domain; }
    // On an active store the pending changes are saved to the old domain, then the new one loads.
    void SetDomain(const QString& domain);
    TacTransaction* Transaction() const { return m_transaction; }
    // None makes the store inactive.
    virtual void SetTransaction(TacTransaction* transaction);

    int GetCount() const { return m_active ? static_cast<int>(m_items.size()) : 0; }
    void Clear() { m_items.clear(); }
    // Names compare without regard to case; the first match wins.
    int IndexOf(const QString& name) const;
    bool ValueExists(const QString& name) const { return IndexOf(name) != -1; }
    TacSetting* GetSetting(const QString& name) const;
    TacSetting* GetSettingByIndex(int index) const;
    // A copy of the value; null when there is no such item.
    kis::Variant GetValue(const QString& name) const;
    // Creates the item when absent; marks it modified.
    void SetValue(const QString& name, const kis::Variant& value);
    std::optional<QByteArray> ReadBlobValue(const QString& name) const;
    void WriteBlobValue(const QString& name, const std::optional<QByteArray>& blob);

    // The stored value of a full name, straight from the database.
    kis::Variant Read(const QString& name);
    // Writes a full name straight to the database; the loaded item follows when the path lies in
    // this store's domain.
    void Write(const QString& path, const kis::Variant& value);
    // Writes every modified item (the marks stay); silent while the database is disconnected.
    void Save();
    // As Save, but a failure reaches the caller as the database's own error, after the rollback.
    void SaveOrRaise();
    // Deletes one loaded item in the database and then in memory.
    void Delete(const QString& name);

protected:
    // Statements of the store's procedures with the parameters :S_DOMAIN (load), :NAME (read,
    // delete) and :NAME, :VALUE, :BLOBVALUE (write) and whatever BindSetting adds.
    struct Statements
    {
        QString ReadDomain;
        QString Read;
        QString Write;
        QString Delete;
    };

    TacCustomSettings(Statements statements, QObject* owner);

    // The store owns the item from then on; it replaces the item of that name or is appended.
    // Descendants publish them for their own item class.
    void SetSetting(const QString& name, std::unique_ptr<TacSetting> setting);
    void SetSettingByIndex(int index, std::unique_ptr<TacSetting> setting);

    // The store's own exception class.
    [[noreturn]] virtual void RaiseError(const QString& message, QObject* sender = nullptr) const = 0;
    virtual std::unique_ptr<TacSetting> CreateSetting(const QString& name) const;
    // Called for every item that enters the list (loaded, created or handed in).
    virtual void Adopt(TacSetting&) const {}
    // Binds the parameters of the domain's read: :S_DOMAIN by default.
    virtual void BindLoad(TacSQL& query) const;
    virtual void LoadRow(const TacSQL& row, TacSetting& setting) const;
    virtual void BindSetting(TacSQL& statement, const QString& fullName, const TacSetting& setting) const;
    // Failure policies; by default the ones of the system stores.
    virtual void LoadFailed(const std::exception& error);
    virtual kis::Variant ReadFailed(const std::exception& error);
    virtual void SaveFailed(const std::exception& error);
    virtual void DeleteFailed(const std::exception& error);
    virtual void CheckDeleteAllowed() const;
    // Whether an active store reloads when it is given another transaction.
    virtual bool ReloadsOnNewTransaction() const { return true; }

    void CheckActive() const;
    void CheckTransaction() const;
    // The domain, "." and the name; the name alone for an empty domain.
    QString FullName(const QString& name) const;
    // Starts the transaction unless it runs.
    void StartTransaction();
    void RollbackQuietly() noexcept;
    // Save from a destructor: failures were shown or logged already.
    void SaveQuietly() noexcept;

    std::vector<std::unique_ptr<TacSetting>>& Items() { return m_items; }
    const std::vector<std::unique_ptr<TacSetting>>& Items() const { return m_items; }
    TacSetting* Append(std::unique_ptr<TacSetting> setting);
    void Replace(std::size_t index, std::unique_ptr<TacSetting> setting);
    // The item of that name, created (not modified) when absent.
    TacSetting& FindOrCreate(const QString& name);

private:
    void Load();
    // The checks of a save; False while the database is disconnected.
    bool ReadyToSave() const;
    // Writes the modified items in the transaction (which its caller ends).
    void WriteModified(TacTransaction& transaction);
    // Saves the pending changes where they belong, then loads again after `change`.
    template <typename Change> void ReloadAfter(Change change);

    Statements m_statements;
    bool m_active = false;
    QString m_domain;
    QPointer<TacTransaction> m_transaction;
    std::vector<std::unique_ptr<TacSetting>> m_items;
};
