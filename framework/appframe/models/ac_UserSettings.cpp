/*
 * Holds the settings of one domain in memory and supplies what TacCustomSettings needs to exchange
 * them with the database: the four statements, their parameters, the extra columns and the
 * response to each kind of failure. The base list stores plain TacSetting objects; the casts to
 * TacUserSetting rely on CreateSetting making that type and on the setters here accepting no
 * other. The name filter acts twice: BindLoad passes it to the query, and Adopt turns it into a
 * mark on the item, which the filtered methods count by.
 */
#include "ac_UserSettings.h"

#include "appframe/appframeStrings.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/ui/ac_WaitCursor.h"

#include <algorithm>

using kis::Variant;

using appframeStrings::Text;

void TacUserSetting::SetDescription(const std::optional<QByteArray>& description)
{
    if (!description)
        return;
    // An empty array is a description too, so it replaces the old text, while none has already
    // returned above without marking the item modified.
    m_description = *description;
    MarkModified();
}

void TacUserSetting::SetPublic(bool value)
{
    m_public = value;
    // Setting the flag, to either value, claims the item as the user's own. BindSetting writes
    // PUBLIC 0 for another user's item, so without this reset SetPublic(true) on such an item
    // would never publish it.
    m_othersItem = false;
    MarkModified();
}

// The parameter names must match those set in BindLoad and BindSetting, and the column names those
// read in LoadRow. OTHERS_ITEM is no stored column: the query works it out as 0 for rows of the
// connected user and 1 for the rest.
TacUserSettings::TacUserSettings(QObject* owner)
    : TacCustomSettings(
          {QStringLiteral(R"(SELECT "NAME", "VALUE", BLOBVALUE, DESCRIPTION, "PUBLIC", )"
                          R"(IIF(USER_NAME = CURRENT_USER, 0, 1) AS OTHERS_ITEM )"
                          R"(FROM PUSER_SETTINGS_READ_DOMAIN(:S_DOMAIN, :S_PUBLIC))"),
           QStringLiteral("EXECUTE PROCEDURE PUSER_SETTINGS_READ(:NAME)"),
           QStringLiteral(
               "EXECUTE PROCEDURE PUSER_SETTINGS_WRITE(:NAME, :VALUE, :BLOBVALUE, :DESCRIPTION, :PUBLIC)"),
           QStringLiteral("EXECUTE PROCEDURE PUSER_SETTINGS_DEL(:NAME)")},
          owner)
{}

// Saving has to happen here, not in the base destructor: by then virtual calls no longer reach
// this class, and BindSetting would leave out the description and the public flag.
TacUserSettings::~TacUserSettings()
{
    TacTransaction* transaction = Transaction();
    // The order matters: the transaction is dereferenced for its database only after
    // IsTransactionActive has accepted it.
    if (Active() && IsTransactionActive(this, transaction, {}, true) &&
        IsConnectionActive(transaction->DefaultDatabase()))
        SaveQuietly();
}

void TacUserSettings::RaiseError(const QString& message, QObject* sender) const
{
    throw EUserSettingsError(message, sender);
}

std::unique_ptr<TacSetting> TacUserSettings::CreateSetting(const QString& name) const
{
    return std::make_unique<TacUserSetting>(name);
}

void TacUserSettings::Adopt(TacSetting& setting) const
{
    // Every name starts with an empty prefix, so without the isEmpty test a store with no filter
    // would mark all its items. With the filter "Grid" the name "grid.Width" is marked, as case is
    // ignored.
    static_cast<TacUserSetting&>(setting).m_inFilter = !m_filter.isEmpty() && IsInFilter(setting.Name());
}

void TacUserSettings::BindLoad(TacSQL& query) const
{
    TacCustomSettings::BindLoad(query);
    // Other users' public items only of the names the store shows, never their whole domain.
    query.SetParam(QStringLiteral("S_PUBLIC"), m_filter.isEmpty() ? Variant::Null() : Variant(m_filter));
}

void TacUserSettings::LoadRow(const TacSQL& row, TacSetting& setting) const
{
    TacCustomSettings::LoadRow(row, setting);
    auto& userSetting = static_cast<TacUserSetting&>(setting);
    const Variant description = row.FieldByName(QStringLiteral("DESCRIPTION"));
    // A null or empty column leaves the description unset, so HaveDescription is false after the
    // load even if an empty text had been written.
    if (!description.IsEmptyOrNull())
        userSetting.m_description = description.AsBytes();
    const Variant isPublic = row.FieldByName(QStringLiteral("PUBLIC"));
    // Only the value 1 means public; null, 0 or another number reads as private.
    userSetting.m_public = !isPublic.IsEmptyOrNull() && isPublic.AsInt() == 1;
    userSetting.m_othersItem = row.FieldByName(QStringLiteral("OTHERS_ITEM")).AsInt() == 1;
}

void TacUserSettings::BindSetting(TacSQL& statement, const QString& fullName, const TacSetting& setting) const
{
    TacCustomSettings::BindSetting(statement, fullName, setting);
    const auto& userSetting = static_cast<const TacUserSetting&>(setting);
    statement.SetParam(QStringLiteral("DESCRIPTION"), BlobParam(userSetting.Description()));
    // Saving another user's public item makes the user's own copy, private unless he publishes it:
    // his choices are not shown to everyone because someone else published the name first.
    const bool publish = userSetting.Public() && !userSetting.OthersItem();
    statement.SetParam(QStringLiteral("PUBLIC"), publish ? 1 : 0);
}

void TacUserSettings::LoadFailed(const std::exception&)
{
    // The items read so far stay; the caller sees the store still inactive.
}

Variant TacUserSettings::ReadFailed(const std::exception&)
{
    throw EUserSettingsError(Text(appframeStrings::ESettingSavingFailed), this);
}

void TacUserSettings::SaveFailed(const std::exception& error)
{
    acShowDatabaseException(error, Text(appframeStrings::ESettingSavingFailed), this);
}

void TacUserSettings::DeleteFailed(const std::exception& error)
{
    // A refusal of the database (another user's item) says why.
    const QString text = Text(appframeStrings::ESettingSavingFailed);
    // The general text is used when the database error has no translation of its own.
    RaiseError(TranslateDatabaseError(error, text).value_or(text), this);
}

void TacUserSettings::CheckDeleteAllowed() const
{
    CheckActive();
    CheckTransaction();
}

TacUserSetting* TacUserSettings::GetSetting(const QString& name) const
{
    // A null result passes through the cast unchanged, which ReadDescription relies on to answer
    // none for an unknown name.
    return static_cast<TacUserSetting*>(TacCustomSettings::GetSetting(name));
}

TacUserSetting* TacUserSettings::GetSettingByIndex(int index) const
{
    return static_cast<TacUserSetting*>(TacCustomSettings::GetSettingByIndex(index));
}

void TacUserSettings::SetSetting(const QString& name, std::unique_ptr<TacUserSetting> setting)
{
    TacCustomSettings::SetSetting(name, std::move(setting));
}

void TacUserSettings::SetSettingByIndex(int index, std::unique_ptr<TacUserSetting> setting)
{
    TacCustomSettings::SetSettingByIndex(index, std::move(setting));
}

std::optional<QByteArray> TacUserSettings::ReadDescription(const QString& name) const
{
    const TacUserSetting* setting = GetSetting(name);
    return setting ? setting->Description() : std::nullopt;
}

void TacUserSettings::WriteDescription(const QString& name, const std::optional<QByteArray>& description)
{
    // FindOrCreate runs before the description is looked at, so a call with none still goes
    // through it.
    static_cast<TacUserSetting&>(FindOrCreate(name)).SetDescription(description);
}

void TacUserSettings::SetFilter(const QString& value)
{
    // This comparison respects case although the marking does not: changing "grid" to "Grid" goes
    // on to SetActive and yields the same marks.
    if (value == m_filter)
        return;
    // The new filter must be in place before SetActive, because BindLoad and Adopt read it during
    // the load.
    m_filter = value;
    SetActive(true);
}

int TacUserSettings::GetFilteredCount() const
{
    // An inactive store counts as empty here, whereas GetFilteredSetting raises an error through
    // CheckActive.
    if (!Active())
        return 0;
    return static_cast<int>(std::count_if(Items().begin(), Items().end(), [](const auto& setting) {
        return static_cast<const TacUserSetting&>(*setting).InFilter();
    }));
}

// The counter advances only on marked items, thanks to the order of the && operands. If the items
// at positions 1 and 3 of four are marked, index 1 gives 3 and index 2 gives -1. A negative index
// matches nothing, since the counter is at least 0 when compared.
int TacUserSettings::FilteredPosition(int index) const
{
    int marked = -1;
    for (std::size_t i = 0; i < Items().size(); ++i)
        if (static_cast<const TacUserSetting&>(*Items()[i]).InFilter() && ++marked == index)
            return static_cast<int>(i);
    return -1;
}

TacUserSetting* TacUserSettings::GetFilteredSetting(int index) const
{
    CheckActive();
    // The limit is the count of all items, not of the marked ones: with five items, two of them
    // marked, index 3 returns null and index 5 raises.
    if (index < 0 || index >= GetCount())
        RaiseError(Text(appframeStrings::ESettingIndexOutOfRange));
    const int position = FilteredPosition(index);
    return position >= 0 ? static_cast<TacUserSetting*>(Items()[position].get()) : nullptr;
}

// Takes over the setting. An index with no marked item behind it, a negative one included, appends
// the setting to the list instead of raising.
void TacUserSettings::SetFilteredSetting(int index, std::unique_ptr<TacUserSetting> setting)
{
    CheckActive();
    const int position = FilteredPosition(index);
    if (position >= 0)
        Replace(static_cast<std::size_t>(position), std::move(setting));
    else
        Append(std::move(setting));
}

void TacUserSettings::Refresh()
{
    if (Active())
        SetActive(false);
    SetActive(true);
}

void TacUserSettings::DeleteDomain()
{
    CheckActive();
    CheckTransaction();
    TacSQLWaitCursor cursor;
    TacSQL query(this);
    query.setObjectName(QStringLiteral("qDeleteDomain"));
    try {
        StartTransaction();
        // The transaction is started before the query is attached to it, and the delete is
        // committed here at once rather than left to a later save.
        query.SetTransaction(Transaction());
        query.SetSQL(QStringLiteral("EXECUTE PROCEDURE PUSER_SETTINGS_DEL_DOMAIN(:DOMAIN)"));
        query.SetParam(QStringLiteral("DOMAIN"), Domain());
        query.ExecQuery();
        Transaction()->Commit();
    } catch (const std::exception&) {
        // Roll back first, because RaiseError throws and nothing after it in the handler would
        // run.
        RollbackQuietly();
        RaiseError(Text(appframeStrings::ESettingDeletingFailed), this);
    }
    // Reached only after a successful commit, so a failed delete leaves the items in memory as
    // they were.
    Items().clear();
}
