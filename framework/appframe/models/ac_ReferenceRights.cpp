/*
 * Loads the allow and deny masks that users and roles hold on one reference, with the names of the
 * 64 right bits, and writes changed or deleted grants back through stored procedures.
 * TacReferenceRights owns the one transaction that its lists, items and name set reach through
 * their owner pointer. Activation reads the grants, commits, then has the set read the names in a
 * new transaction that stays open. A write rolls that one back, works in a fresh one and commits;
 * the objects in memory change only after the commit.
 */
#include "ac_ReferenceRights.h"

#include "ac_ModelLists.h"
#include "appframe/appframeStrings.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_ModelProc.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_WaitCursor.h"

#include <algorithm>

using appframeStrings::Text;
using kis::Variant;

namespace {

// A fresh transaction on the model's transaction: a running one is rolled back first.
void Restart(TacTransaction* transaction)
{
    // The name set leaves its transaction running after a load, so a write that follows activation
    // normally comes through this branch. Anything uncommitted on the transaction is lost.
    if (transaction->InTransaction())
        transaction->Rollback();
    transaction->StartTransaction();
}

quint64 Mask(const TacSelectProc& row, const char* name)
{
    // The mask arrives signed and the cast keeps its bit pattern: -9223372036854775808 becomes a
    // mask with only bit 63 set, and -1 one with all 64 bits set.
    return static_cast<quint64>(row.FieldByName(QString::fromLatin1(name)).Value().AsInt64());
}

// Runs one write procedure of the grants in a transaction of its own and commits.
void ExecuteGrantProc(TacReferenceRights* owner, const QString& procName,
                      const std::vector<std::pair<QString, Variant>>& params)
{
    TacTransaction* transaction = owner->Transaction();
    TacSQLWaitCursor cursor;
    TacStoredProc proc(owner);
    proc.SetStoredProcName(procName);
    Restart(transaction);
    proc.SetDatabase(transaction->DefaultDatabase());
    proc.SetTransaction(transaction);
    for (const auto& [name, value] : params)
        proc.ParamByName(name).SetValue(value);
    // An exception here skips the commit and leaves the transaction open; Update and Delete roll
    // it back in their handlers.
    proc.ExecProc();
    transaction->Commit();
}

} // namespace

// --- TacReferenceRightsItem ---

TacReferenceRightsItem::TacReferenceRightsItem(TacReferenceRights* owner, int id, QString name,
                                               TacRightObjectType objectType, quint64 allow, quint64 deny,
                                               quint64 inheritedAllow, quint64 inheritedDeny)
    : m_owner(owner), m_id(id), m_name(std::move(name)), m_objectType(objectType), m_allow(allow),
      m_deny(deny), m_inheritedAllow(inheritedAllow), m_inheritedDeny(inheritedDeny)
{}

bool TacReferenceRightsItem::GetAllow(int bit) const
{
    return GetBit64(m_allow, bit);
}

bool TacReferenceRightsItem::GetDeny(int bit) const
{
    return GetBit64(m_deny, bit);
}

bool TacReferenceRightsItem::GetInheritedAllow(int bit) const
{
    return GetBit64(m_inheritedAllow, bit);
}

bool TacReferenceRightsItem::GetInheritedDeny(int bit) const
{
    return GetBit64(m_inheritedDeny, bit);
}

bool TacReferenceRightsItem::Update(quint64 allow, quint64 deny)
{
    if (!m_owner || !IsTransactionActive(m_owner, m_owner->Transaction(), {}, false))
        return false;
    // One procedure serves both kinds of grant: the name goes into the parameter of its kind and
    // the other one is Null, which tells a user from a role of the same name.
    const bool user = m_objectType == otUser;
    try {
        ExecuteGrantProc(m_owner, QStringLiteral("P_SYS$REFERENCES_RIGHTS_U"),
                         {{QStringLiteral("AID_REFERENCE"), m_owner->IDReference()},
                          {QStringLiteral("AUSER_NAME"), user ? Variant(m_name) : Variant::Null()},
                          {QStringLiteral("AROLE_NAME"), user ? Variant::Null() : Variant(m_name)},
                          {QStringLiteral("AALLOW_RIGHTS"), RightsMaskToText(allow)},
                          {QStringLiteral("ADENY_RIGHTS"), RightsMaskToText(deny)}});
    } catch (const std::exception& error) {
        RollbackQuietly(m_owner->Transaction());
        acShowDatabaseException(error, {}, m_owner);
        return false;
    }
    // Reached only after the commit in ExecuteGrantProc, so the item never shows masks that the
    // database refused.
    m_allow = allow;
    m_deny = deny;
    return true;
}

// --- TacReferenceRightsList ---

TacReferenceRightsItem* TacReferenceRightsList::GetItems(int index) const
{
    return ItemAt(m_items, index);
}

TacReferenceRightsItem* TacReferenceRightsList::ByName(const QString& name) const
{
    const auto found =
        std::find_if(m_items.begin(), m_items.end(), [&](const auto& item) { return item->Name() == name; });
    return found == m_items.end() ? nullptr : found->get();
}

bool TacReferenceRightsList::Delete(int id)
{
    // Items that only inherit carry -1, which is acEmptyID. Several of them can share it, so it
    // could not pick out one item.
    if (id == acEmptyID || !m_owner || !IsTransactionActive(m_owner, m_owner->Transaction(), {}, false))
        return false;
    // Looked up before the database is called, so an ID that is not in this list is refused: a
    // user's grant cannot be deleted through the list of roles.
    const int index = IndexOfID(m_items, id);
    if (index < 0)
        return false;
    try {
        ExecuteGrantProc(m_owner, QStringLiteral("P_SYS$REFERENCES_RIGHTS_D"), {{QStringLiteral("AID"), id}});
    } catch (const std::exception& error) {
        RollbackQuietly(m_owner->Transaction());
        acShowDatabaseException(error, {}, m_owner);
        return false;
    }
    // Destroys the item, so pointers to it from GetItems or ByName dangle, and the items behind it
    // move down by one index.
    m_items.erase(m_items.begin() + index);
    return true;
}

// --- TacReferenceRightsSet ---

void TacReferenceRightsSet::SetActive(bool active)
{
    if (active == m_active)
        return;
    if (!active) {
        Clear();
        m_active = false;
        return;
    }
    if (!m_owner) {
        acShowDatabaseException(EReferenceRights(Text(appframeStrings::EReferenceRightsNotAssigned)), {});
        return;
    }
    TacTransaction* transaction = m_owner->Transaction();
    if (!IsTransactionActive(m_owner, transaction,
                             Text(appframeStrings::EReferencesRightsTransactionNotAssigned), false))
        return;
    try {
        TacSelectProc reader(m_owner);
        // Discards whatever still runs on the shared transaction, so Activate has to commit its
        // own read before it activates the set.
        Restart(transaction);
        reader.SetDatabase(transaction->DefaultDatabase());
        reader.SetTransaction(transaction);
        reader.SetProcName(QStringLiteral("P_SYS$REFERENCES_RIGHTS_SET_R"));
        reader.ParamByName(QStringLiteral("AID_REFERENCE")).SetValue(m_owner->IDReference());
        reader.ParamByName(QStringLiteral("AREF_LEVEL")).SetValue(Variant::Null());
        reader.Open();
        for (reader.First(); !reader.Eof(); reader.Next()) {
            const int bit = reader.FieldByName(QStringLiteral("BIT_INDEX")).AsInteger();
            // The slots are a fixed array, so the index is tested before it is used. One bad row
            // fails the whole load: the handler below also drops the names stored so far.
            if (bit < 0 || bit >= GetCount())
                throw EReferenceRights(QStringLiteral("Číslo práva %1 je mimo rozsah 0 až 63!").arg(bit));
            // Of two rows for the same bit the later one wins.
            m_slots[bit] =
                TacReferenceRightsSetItem{bit, reader.FieldByName(QStringLiteral("RIGHT_NAME")).AsString()};
        }
        reader.Close();
        m_active = true;
    } catch (const std::exception& error) {
        Clear();
        RollbackQuietly(transaction);
        acShowDatabaseException(error, {}, m_owner);
    }
}

void TacReferenceRightsSet::Clear()
{
    m_slots.fill(std::nullopt);
}

const TacReferenceRightsSetItem* TacReferenceRightsSet::GetItems(int bit) const
{
    // The range test comes first, as the slot must not be touched outside it. The pointer leads
    // into the array and serves only until the slot is cleared or filled again.
    return bit >= 0 && bit < GetCount() && m_slots[bit] ? &*m_slots[bit] : nullptr;
}

QString TacReferenceRightsSet::Name(int bit) const
{
    const TacReferenceRightsSetItem* item = GetItems(bit);
    return item ? item->RightName : QString();
}

// --- TacReferenceRights ---

TacReferenceRights::TacReferenceRights(QObject* owner)
    : QObject(owner), m_transaction(std::make_unique<TacTransaction>())
{}

TacReferenceRights::~TacReferenceRights()
{
    Clear();
    m_rightsSet.Clear();
    // The transaction in which the names were read may still be running. It is ended here, before
    // the member itself is destroyed.
    RollbackQuietly(m_transaction.get());
}

void TacReferenceRights::SetIDReference(int id)
{
    if (id == m_idReference)
        return;
    // Has to come before the new value is stored: SetActive ignores calls while the reference is
    // acEmptyID, so storing -1 first would leave the old grants loaded and the model active.
    SetActive(false);
    m_idReference = id;
}

void TacReferenceRights::SetIDCompany(int id)
{
    if (id == m_idCompany)
        return;
    SetActive(false);
    m_idCompany = id;
}

void TacReferenceRights::SetActive(bool active)
{
    // Without a reference the call does nothing and shows no message, so callers learn the outcome
    // from Active.
    if (active == m_active || m_idReference == acEmptyID)
        return;
    if (!active) {
        Clear();
        m_rightsSet.SetActive(false);
        m_active = false;
        return;
    }
    try {
        // Activate sets m_active as its last step, so an exception leaves the model inactive.
        Activate();
    } catch (const std::exception& error) {
        RollbackQuietly(m_transaction.get());
        acShowDatabaseException(error, {}, this);
    }
}

void TacReferenceRights::Activate()
{
    if (m_idCompany == 0)
        throw EReferenceRights(Text(appframeStrings::EIDCompanyNotAssigned), this);
    TacSQLWaitCursor cursor;
    TacSelectProc reader(this);
    reader.SetProcName(QStringLiteral("P_SYS$REFERENCES_RIGHTS_R"));
    Restart(m_transaction.get());
    reader.SetDatabase(m_transaction->DefaultDatabase());
    reader.SetTransaction(m_transaction.get());
    reader.ParamByName(QStringLiteral("AID_REF")).SetValue(m_idReference);
    reader.Open();
    for (reader.First(); !reader.Eof(); reader.Next()) {
        const Variant userName = reader.FieldByName(QStringLiteral("USER_NAME")).Value();
        const Variant roleName = reader.FieldByName(QStringLiteral("ROLE_NAME")).Value();
        // A filled user name wins over a role name. A row with neither is skipped, as it has no
        // name to show or to write back.
        const bool user = !userName.IsEmptyOrNull();
        if (!user && roleName.IsEmptyOrNull())
            continue;
        // The name is trimmed because ByName compares exactly and a trailing blank would make the
        // lookup miss.
        auto item = std::make_unique<TacReferenceRightsItem>(
            this, reader.FieldByName(QStringLiteral("ID")).AsInteger(),
            (user ? userName : roleName).AsString().trimmed(), user ? otUser : otRole,
            Mask(reader, "ALLOW_RIGHTS"), Mask(reader, "DENY_RIGHTS"), Mask(reader, "ALLOW_INHERITED_MASK"),
            Mask(reader, "DENY_INHERITED_MASK"));
        (user ? m_users : m_roles).Add(std::move(item));
    }
    reader.Close();
    m_transaction->Commit();
    // The set shows a failed read itself and does not pass it on, so the model still becomes
    // active, with its grants but without names for the bits.
    m_rightsSet.SetActive(true);
    m_active = true;
}

void TacReferenceRights::Refresh()
{
    // Destroys the items, so pointers taken before a refresh are no longer valid. If the new read
    // fails, the model stays inactive.
    SetActive(false);
    SetActive(true);
}

void TacReferenceRights::Clear()
{
    m_users.Clear();
    m_roles.Clear();
}
