#pragma once

#include "appframe/runtime/ac_Exception.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class TacReferenceRights;
class TacTransaction;

// No reference, or no company.
constexpr int acEmptyID = -1;

enum TacRightObjectType
{
    otUser,
    otRole
};

class EReferenceRights : public EacException
{
public:
    explicit EReferenceRights(const QString& message, QObject* sender = nullptr)
        : EacException(message, sender)
    {}
};

// One user's or role's grant on the object: its own allow and deny masks and those it inherits from
// the object above. Masks are unsigned 64-bit; bit 63 is a right like any other. The ID is -1 for a
// user or role that holds nothing on this object itself but inherits a grant.
class TacReferenceRightsItem
{
public:
    TacReferenceRightsItem(TacReferenceRights* owner, int id, QString name, TacRightObjectType objectType,
                           quint64 allow, quint64 deny, quint64 inheritedAllow, quint64 inheritedDeny);

    int ID() const { return m_id; }
    const QString& Name() const { return m_name; }
    TacRightObjectType ObjectType() const { return m_objectType; }
    quint64 AllowMask() const { return m_allow; }
    quint64 DenyMask() const { return m_deny; }
    quint64 InheritedAllowMask() const { return m_inheritedAllow; }
    quint64 InheritedDenyMask() const { return m_inheritedDeny; }
    // The own grant together with the inherited one, for showing.
    quint64 EffectiveAllowMask() const { return m_allow | m_inheritedAllow; }
    quint64 EffectiveDenyMask() const { return m_deny | m_inheritedDeny; }

    // Whether the bit (0 to 63) of the mask is set.
    bool GetAllow(int bit) const;
    bool GetDeny(int bit) const;
    bool GetInheritedAllow(int bit) const;
    bool GetInheritedDeny(int bit) const;

    // Writes the own masks as the grant of this user or role and commits; the inherited masks are
    // never written as own ones. False on failure (shown), the masks in memory then stay.
    bool Update(quint64 allow, quint64 deny);

private:
    TacReferenceRights* m_owner;
    int m_id;
    QString m_name;
    TacRightObjectType m_objectType;
    quint64 m_allow;
    quint64 m_deny;
    quint64 m_inheritedAllow;
    quint64 m_inheritedDeny;
};

// The users' or the roles' grants on the object.
class TacReferenceRightsList
{
public:
    explicit TacReferenceRightsList(TacReferenceRights* owner) : m_owner(owner) {}

    void Add(std::unique_ptr<TacReferenceRightsItem> item) { m_items.push_back(std::move(item)); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // The list's index error outside the list.
    TacReferenceRightsItem* GetItems(int index) const;
    // The first item of the name, compared exactly; none when there is none.
    TacReferenceRightsItem* ByName(const QString& name) const;
    // Deletes the grant of the ID in the database and the item; False when there is none of that ID
    // (-1 included) or on failure (shown, the item stays).
    bool Delete(int id);
    void Clear() { m_items.clear(); }

private:
    TacReferenceRights* m_owner;
    std::vector<std::unique_ptr<TacReferenceRightsItem>> m_items;
};

struct TacReferenceRightsSetItem
{
    int BitIndex = 0;
    QString RightName;
};

// The names the database gives to the 64 bits of the object; a bit without a name has none.
class TacReferenceRightsSet
{
public:
    explicit TacReferenceRightsSet(TacReferenceRights* owner) : m_owner(owner) {}

    bool Active() const { return m_active; }
    // True reads the names in the owner's transaction (left running); a failure is shown and the set
    // stays inactive. False forgets them.
    void SetActive(bool active);
    void Clear();
    static constexpr int GetCount() { return 64; }
    // None for a bit without a name or outside 0 to 63.
    const TacReferenceRightsSetItem* GetItems(int bit) const;
    // The bit's name, empty when it has none.
    QString Name(int bit) const;

private:
    TacReferenceRights* m_owner;
    bool m_active = false;
    std::array<std::optional<TacReferenceRightsSetItem>, 64> m_slots;
};

// The grants of users and roles on one object with a reference identity, the masks it inherits and
// the names of its bits. The caller gives the model's own transaction the company database and
// sets the reference before activating. Nothing raises to the caller: failures are shown.
class TacReferenceRights : public QObject
{
    Q_OBJECT
public:
    explicit TacReferenceRights(QObject* owner = nullptr);
    ~TacReferenceRights() override;

    int IDReference() const { return m_idReference; }
    // A new reference deactivates the model.
    void SetIDReference(int id);
    int IDCompany() const { return m_idCompany; }
    void SetIDCompany(int id);
    bool Active() const { return m_active; }
    void SetActive(bool active);
    void Refresh();
    void Clear();

    TacReferenceRightsList& Users() { return m_users; }
    TacReferenceRightsList& Roles() { return m_roles; }
    TacReferenceRightsSet& RightsSet() { return m_rightsSet; }
    TacTransaction* Transaction() const { return m_transaction.get(); }

    TacReferenceRightsItem* GetUserRights(const QString& name) const { return m_users.ByName(name); }
    TacReferenceRightsItem* GetRoleRights(const QString& name) const { return m_roles.ByName(name); }

private:
    void Activate();

    int m_idReference = 0;
    int m_idCompany = acEmptyID;
    bool m_active = false;
    TacReferenceRightsList m_users{this};
    TacReferenceRightsList m_roles{this};
    TacReferenceRightsSet m_rightsSet{this};
    std::unique_ptr<TacTransaction> m_transaction;
};
