/*
 * Holds the settings of one domain in memory, loads them in one query and writes the modified ones
 * back. Items carry short names, and the domain is put in front of them only when a statement is
 * bound, so pending changes have to be saved before the domain changes. Lookups and changes by
 * name or index work on memory and need an active object, whereas Read and Write go straight to
 * the database with a full name. Errors pass through small handler methods, some of which show a
 * message while others raise.
 */
#include "ac_CustomSettings.h"

#include "appframe/appframeStrings.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_LockedWrites.h"
#include "appframe/ui/ac_WaitCursor.h"

using kis::Variant;

using appframeStrings::Text;

// Only a missing blob becomes NULL; one that is present but has no bytes is still passed as a
// value.
Variant BlobParam(const std::optional<QByteArray>& blob)
{
    return blob ? Variant(*blob) : Variant::Null();
}

// Splits at the last dot: "Main.Grid.Width" gives the name "Width" and the path "Main.Grid". The
// path is appended to, and left untouched when there is no dot, so callers pass in an empty one.
void ParsePath(const QString& fullName, QString& name, QString& path)
{
    const qsizetype dot = fullName.lastIndexOf(u'.');
    if (dot < 0) {
        name = fullName;
        return;
    }
    name = fullName.mid(dot + 1);
    path += fullName.left(dot);
}

// --- TacSetting ---

void TacSetting::SetValue(const Variant& value)
{
    m_value = value;
    // Set without comparing, so assigning an equal value also marks the setting for writing.
    m_modified = true;
}

void TacSetting::SetBlobValue(const std::optional<QByteArray>& blob)
{
    // No blob means no change: the old bytes and the modified flag both stay.
    if (!blob)
        return;
    m_blob = *blob;
    m_modified = true;
}

// --- TacCustomSettings ---

TacCustomSettings::TacCustomSettings(Statements statements, QObject* owner)
    : QObject(owner), m_statements(std::move(statements))
{}

TacCustomSettings::~TacCustomSettings() = default;

void TacCustomSettings::SetActive(bool active)
{
    if (active) {
        Load();
        return;
    }
    // Nothing is saved here; changes that matter have to be saved before deactivating.
    m_items.clear();
    m_active = false;
}

// Applies a change that affects where settings are read from or written to. When Save raises, the
// change is not made and the items stay loaded.
template <typename Change> void TacCustomSettings::ReloadAfter(Change change)
{
    if (m_active) {
        // Has to come before the change: an item "Width" of domain "A" is stored as "A.Width", but
        // would go out as "B.Width" once the domain is "B".
        Save();
        m_items.clear();
        // Cleared so that Load does not take the object for active and save again under the new
        // state.
        m_active = false;
        change();
        Load();
    } else {
        change();
    }
}

void TacCustomSettings::SetDomain(const QString& domain)
{
    if (domain == m_domain)
        return;
    ReloadAfter([&] { m_domain = domain; });
}

void TacCustomSettings::SetTransaction(TacTransaction* transaction)
{
    if (transaction == m_transaction)
        return;
    if (!transaction) {
        // With the transaction gone first, deactivating only empties the memory; nothing is
        // written.
        m_transaction = nullptr;
        SetActive(false);
        return;
    }
    if (ReloadsOnNewTransaction())
        ReloadAfter([&] { m_transaction = transaction; });
    else
        m_transaction = transaction;
}

void TacCustomSettings::Load()
{
    if (!m_transaction)
        return;
    if (m_active) {
        // Pending changes go out first, since the rows read below replace the items.
        Save();
        m_items.clear();
    }
    TacSQLWaitCursor cursor;
    TacSQL query(this);
    query.setObjectName(QStringLiteral("qActive"));
    try {
        StartTransaction();
        query.SetTransaction(m_transaction);
        query.SetSQL(m_statements.ReadDomain);
        BindLoad(query);
        for (query.ExecQuery(); !query.Eof(); query.Next()) {
            auto setting = CreateSetting(query.FieldByName(QStringLiteral("NAME")).AsString());
            LoadRow(query, *setting);
            // A freshly read setting matches its row, so the next save has to skip it.
            setting->m_modified = false;
            Append(std::move(setting));
        }
        query.Close();
        m_transaction->Commit();
        // Set only after the commit, so a first load that fails leaves the object inactive.
        m_active = true;
    } catch (const std::exception& error) {
        RollbackQuietly();
        LoadFailed(error);
    }
}

void TacCustomSettings::BindLoad(TacSQL& query) const
{
    query.SetParam(QStringLiteral("S_DOMAIN"), m_domain);
}

void TacCustomSettings::LoadRow(const TacSQL& row, TacSetting& setting) const
{
    setting.m_value = row.FieldByName(QStringLiteral("VALUE")).AsString();
    const Variant blob = row.FieldByName(QStringLiteral("BLOBVALUE"));
    // A NULL or empty column leaves the setting's blob as it was created.
    if (!blob.IsEmptyOrNull())
        setting.m_blob = blob.AsBytes();
}

// Takes the full name separately because Write already has a complete path, while WriteModified
// builds one from the domain.
void TacCustomSettings::BindSetting(TacSQL& statement, const QString& fullName,
                                    const TacSetting& setting) const
{
    statement.SetParam(QStringLiteral("NAME"), fullName);
    statement.SetParam(QStringLiteral("VALUE"), setting.Value().AsString());
    statement.SetParam(QStringLiteral("BLOBVALUE"), BlobParam(setting.BlobValue()));
}

std::unique_ptr<TacSetting> TacCustomSettings::CreateSetting(const QString& name) const
{
    return std::make_unique<TacSetting>(name);
}

void TacCustomSettings::LoadFailed(const std::exception& error)
{
    acShowDatabaseException(error, {}, this);
}

Variant TacCustomSettings::ReadFailed(const std::exception& error)
{
    acShowDatabaseException(error, Text(appframeStrings::ESettingSavingFailed), this);
    // An empty Variant, whereas Read returns an explicit Null when the row does not exist.
    return {};
}

void TacCustomSettings::SaveFailed(const std::exception&)
{
    // Raises rather than shows, so a failed Save stops its caller, such as a domain change under
    // way.
    RaiseError(Text(appframeStrings::ESettingSavingFailed), this);
}

void TacCustomSettings::DeleteFailed(const std::exception& error)
{
    acShowDatabaseException(error, Text(appframeStrings::ESettingDeletingFailed), this);
}

void TacCustomSettings::CheckDeleteAllowed() const
{
    CheckTransaction();
    CheckActive();
}

void TacCustomSettings::CheckActive() const
{
    if (!m_active)
        RaiseError(Text(appframeStrings::ESettingNotActive));
}

void TacCustomSettings::CheckTransaction() const
{
    if (!m_transaction)
        RaiseError(Text(appframeStrings::ESettingTransactionNotAssigned));
}

// "Width" in domain "Main" becomes "Main.Width"; without a domain the name is used as it is.
QString TacCustomSettings::FullName(const QString& name) const
{
    return m_domain.isEmpty() ? name : m_domain + u'.' + name;
}

void TacCustomSettings::StartTransaction()
{
    if (!m_transaction->InTransaction())
        m_transaction->StartTransaction();
}

// Called from catch blocks, so a failure of the rollback itself must not replace the error being
// handled.
void TacCustomSettings::RollbackQuietly() noexcept
{
    try {
        if (m_transaction && m_transaction->InTransaction())
            m_transaction->Rollback();
    } catch (...) {
    }
}

void TacCustomSettings::SaveQuietly() noexcept
{
    try {
        Save();
    } catch (...) {
    }
}

TacSetting* TacCustomSettings::Append(std::unique_ptr<TacSetting> setting)
{
    Adopt(*setting);
    // The vector stores pointers to the settings, so the returned address stays valid when the
    // vector grows.
    return m_items.emplace_back(std::move(setting)).get();
}

void TacCustomSettings::Replace(std::size_t index, std::unique_ptr<TacSetting> setting)
{
    Adopt(*setting);
    // Destroys the setting that was there, so pointers handed out for it earlier are no longer
    // valid.
    m_items[index] = std::move(setting);
}

// Raises on an inactive object through IndexOf, so no item can be added by name before a load.
TacSetting& TacCustomSettings::FindOrCreate(const QString& name)
{
    const int index = IndexOf(name);
    return index >= 0 ? *m_items[index] : *Append(CreateSetting(name));
}

int TacCustomSettings::IndexOf(const QString& name) const
{
    CheckActive();
    // Letter case is ignored, so "width" finds "Width"; of several matches the first wins.
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->Name().compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

TacSetting* TacCustomSettings::GetSetting(const QString& name) const
{
    const int index = IndexOf(name);
    return index >= 0 ? m_items[index].get() : nullptr;
}

TacSetting* TacCustomSettings::GetSettingByIndex(int index) const
{
    CheckActive();
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        RaiseError(Text(appframeStrings::ESettingIndexOutOfRange));
    return m_items[index].get();
}

Variant TacCustomSettings::GetValue(const QString& name) const
{
    const TacSetting* setting = GetSetting(name);
    // A name that is not loaded reads as Null instead of raising.
    return setting ? setting->Value() : Variant::Null();
}

void TacCustomSettings::SetValue(const QString& name, const Variant& value)
{
    FindOrCreate(name).SetValue(value);
}

std::optional<QByteArray> TacCustomSettings::ReadBlobValue(const QString& name) const
{
    const TacSetting* setting = GetSetting(name);
    return setting ? setting->BlobValue() : std::nullopt;
}

void TacCustomSettings::WriteBlobValue(const QString& name, const std::optional<QByteArray>& blob)
{
    // A missing name gets an item here even when no blob is passed.
    FindOrCreate(name).SetBlobValue(blob);
}

void TacCustomSettings::SetSetting(const QString& name, std::unique_ptr<TacSetting> setting)
{
    // The name only picks the slot. Later lookups go by the setting's own Name(), so the two have
    // to agree.
    const int index = IndexOf(name);
    if (index >= 0)
        Replace(static_cast<std::size_t>(index), std::move(setting));
    else
        Append(std::move(setting));
}

void TacCustomSettings::SetSettingByIndex(int index, std::unique_ptr<TacSetting> setting)
{
    // Called only for its checks: it raises when inactive or out of range before Replace uses the
    // index unchecked.
    GetSettingByIndex(index);
    Replace(static_cast<std::size_t>(index), std::move(setting));
}

// Queries the database directly and leaves the items alone. The name is bound as given, so it has
// to include the domain, unlike the one for GetValue.
Variant TacCustomSettings::Read(const QString& name)
{
    CheckTransaction();
    CheckActive();
    TacSQLWaitCursor cursor;
    TacSQL query(this);
    query.setObjectName(QStringLiteral("qRead"));
    try {
        StartTransaction();
        query.SetTransaction(m_transaction);
        query.SetSQL(m_statements.Read);
        query.SetParam(QStringLiteral("NAME"), name);
        query.ExecQuery();
        // The value is taken out before the query is closed; no row gives Null.
        const Variant value = query.Eof() ? Variant::Null() : query.FieldByName(QStringLiteral("VALUE"));
        query.Close();
        m_transaction->Commit();
        return value;
    } catch (const std::exception& error) {
        RollbackQuietly();
        return ReadFailed(error);
    }
}

void TacCustomSettings::Write(const QString& path, const Variant& value)
{
    CheckTransaction();
    CheckActive();
    {
        TacSQLWaitCursor cursor;
        TacSQL query(this);
        query.setObjectName(QStringLiteral("qWrite"));
        try {
            StartTransaction();
            query.SetTransaction(m_transaction);
            query.SetSQL(m_statements.Write);
            // A temporary setting lets this statement be bound by the same BindSetting that saving
            // uses.
            const std::unique_ptr<TacSetting> written = CreateSetting(path);
            written->m_value = value;
            BindSetting(query, path, *written);
            query.ExecQuery();
            m_transaction->Commit();
        } catch (const std::exception&) {
            RollbackQuietly();
            RaiseError(Text(appframeStrings::ESettingSavingFailed), this);
        }
    }
    QString name;
    QString domain;
    ParsePath(path, name, domain);
    // Keeps memory in step when the path is in the loaded domain. With domain "Main", "main.Width"
    // updates "Width", but "Main.Grid.Width" has the path "Main.Grid" and changes only the
    // database.
    if (domain.compare(m_domain, Qt::CaseInsensitive) == 0)
        SetValue(name, value);
}

// A missing transaction raises, but a closed connection quietly gives false, and it is tested
// before the active check, so an inactive object without a connection does not raise.
bool TacCustomSettings::ReadyToSave() const
{
    CheckTransaction();
    if (!m_transaction->DefaultDatabase() || !m_transaction->DefaultDatabase()->Connected())
        return false;
    CheckActive();
    return true;
}

void TacCustomSettings::Save()
{
    if (!ReadyToSave())
        return;
    try {
        // Another user's lock of the table (any user may reserve it) holds a save back a short while
        // at most; what it keeps out stays modified, and the next save writes it.
        WriteUnlessLocked(*m_transaction->DefaultDatabase(), QStringLiteral("Nastavení \"%1\"").arg(m_domain),
                          [this](TacTransaction& transaction) { WriteModified(transaction); });
    } catch (const std::exception& error) {
        SaveFailed(error);
    }
}

// Unlike Save, writes in the object's own transaction and lets the original exception through to
// the caller.
void TacCustomSettings::SaveOrRaise()
{
    if (!ReadyToSave())
        return;
    try {
        StartTransaction();
        WriteModified(*m_transaction);
        m_transaction->Commit();
    } catch (const std::exception&) {
        RollbackQuietly();
        // Rethrows the write error; anything the rollback threw has already been caught inside
        // RollbackQuietly.
        throw;
    }
}

// Neither commits nor rolls back; that is up to whoever supplies the transaction. The statement is
// prepared once and bound again for each modified setting.
void TacCustomSettings::WriteModified(TacTransaction& transaction)
{
    TacSQLWaitCursor cursor;
    TacSQL query(this);
    query.setObjectName(QStringLiteral("qSave"));
    query.SetTransaction(&transaction);
    query.SetSQL(m_statements.Write);
    query.Prepare();
    for (const auto& setting : m_items) {
        if (!setting->Modified())
            continue;
        BindSetting(query, FullName(setting->Name()), *setting);
        query.ExecQuery();
    }
}

void TacCustomSettings::Delete(const QString& name)
{
    CheckDeleteAllowed();
    const int index = IndexOf(name);
    // A name that is not loaded ends here without any statement being sent, even if the database
    // has such a row.
    if (index < 0)
        return;
    TacSQLWaitCursor cursor;
    TacSQL query(this);
    query.setObjectName(QStringLiteral("qDelete"));
    try {
        StartTransaction();
        query.SetTransaction(m_transaction);
        query.SetSQL(m_statements.Delete);
        query.SetParam(QStringLiteral("NAME"), FullName(name));
        query.ExecQuery();
        m_transaction->Commit();
    } catch (const std::exception& error) {
        // A refused delete keeps the item: memory goes on showing what the database holds.
        RollbackQuietly();
        DeleteFailed(error);
        return;
    }
    m_items.erase(m_items.begin() + index);
}
