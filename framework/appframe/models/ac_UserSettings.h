#pragma once

#include "ac_Settings.h"

// Raised by the user settings; a kind of settings error.
class EUserSettingsError : public ESettingsError
{
public:
    using ESettingsError::ESettingsError;
};

// An item of the user settings: besides value and blob a free-text description (saved templates
// keep theirs in it), the public flag and the mark of the store's name filter.
class TacUserSetting : public TacSetting
{
public:
    using TacSetting::TacSetting;

    bool HaveDescription() const { return m_description.has_value(); }
    const std::optional<QByteArray>& Description() const { return m_description; }
    // Replaces the description with a copy; none changes nothing.
    void SetDescription(const std::optional<QByteArray>& description);
    bool Public() const { return m_public; }
    void SetPublic(bool value);
    // Another user's public item read in place of an own one of its name.
    bool OthersItem() const { return m_othersItem; }
    bool InFilter() const { return m_inFilter; }

private:
    friend class TacUserSettings;

    std::optional<QByteArray> m_description;
    bool m_public = false;
    bool m_othersItem = false;
    bool m_inFilter = false;
};

// The connected user's settings of one domain ("AppCentre", "Forms." + class name, ...). Which
// rows are the user's is decided by the database: a user reads his own items and, under the
// store's Filter only, the public items of others; he writes and deletes only his own. Failed reads, writes
// and deletes raise EUserSettingsError; a failed load keeps what was read, a failed save is shown.
class TacUserSettings : public TacCustomSettings
{
    Q_OBJECT
public:
    explicit TacUserSettings(QObject* owner = nullptr);
    // Saves when the store is active and its connection answers.
    ~TacUserSettings() override;

    TacUserSetting* GetSetting(const QString& name) const;
    TacUserSetting* GetSettingByIndex(int index) const;
    void SetSetting(const QString& name, std::unique_ptr<TacUserSetting> setting);
    void SetSettingByIndex(int index, std::unique_ptr<TacUserSetting> setting);
    std::optional<QByteArray> ReadDescription(const QString& name) const;
    void WriteDescription(const QString& name, const std::optional<QByteArray>& description);

    // A name prefix that marks items (InFilter); a new filter reloads the store.
    const QString& Filter() const { return m_filter; }
    void SetFilter(const QString& value);
    bool IsInFilter(const QString& name) const { return name.startsWith(m_filter, Qt::CaseInsensitive); }
    int GetFilteredCount() const;
    // The index-th marked item, none when fewer are marked; the index must lie within all items.
    TacUserSetting* GetFilteredSetting(int index) const;
    void SetFilteredSetting(int index, std::unique_ptr<TacUserSetting> setting);

    // Loads again, dropping unsaved changes.
    void Refresh();
    // Deletes the user's whole domain in the database and empties the list.
    void DeleteDomain();

protected:
    [[noreturn]] void RaiseError(const QString& message, QObject* sender = nullptr) const override;
    std::unique_ptr<TacSetting> CreateSetting(const QString& name) const override;
    void Adopt(TacSetting& setting) const override;
    void BindLoad(TacSQL& query) const override;
    void LoadRow(const TacSQL& row, TacSetting& setting) const override;
    void BindSetting(TacSQL& statement, const QString& fullName, const TacSetting& setting) const override;
    void LoadFailed(const std::exception& error) override;
    kis::Variant ReadFailed(const std::exception& error) override;
    void SaveFailed(const std::exception& error) override;
    void DeleteFailed(const std::exception& error) override;
    void CheckDeleteAllowed() const override;
    bool ReloadsOnNewTransaction() const override { return false; }

private:
    // Position of the index-th marked item in the list, -1 when fewer are marked.
    int FilteredPosition(int index) const;

    QString m_filter;
};
