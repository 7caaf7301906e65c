#pragma once

#include "ac_Listeners.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/runtime/ac_Logger.h"

#include <QDate>
#include <QDateTime>
#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TacMemTable;
class TacSelectProc;
class TacUnit;
class TacUnits;

namespace kis::fb {
class EventListener;
}

// The record state kept in STAV_ZAZNAMU.
enum TStateRecord : quint8
{
    srDateAcquisition,
    srRegistred,
    srControlled,
    srActBalance,
    srActAccount,
    srActivated,
    srClosed
};

// Which units the group look-ups keep.
enum TUnitsCloseState
{
    ucsClosed,
    ucsNotClosed,
    ucsAll
};

// What changed, as the units model tells its listeners.
enum TChangeProcItem : quint8
{
    cpUnits = 1,      // the unit list or a unit
    cpUnitItems = 2,  // items
    cpUnitsGroups = 4 // the group table was reloaded
};
Q_DECLARE_FLAGS(TChangeProc, TChangeProcItem)
Q_DECLARE_OPERATORS_FOR_FLAGS(TChangeProc)

// The rights bits the units model tests itself: a unit or item is visible with bit 0 and, when it
// is special, bit 40 as well.
constexpr int UnitsRightVisible = 0;
constexpr int UnitsRightSpecial = 40;

// What units and their items have in common. Dates a record does not have are null.
struct TacUnitRecord
{
    int ID = 0;
    int IDReference = 0;
    QString Code;
    QString Name;
    QDate EndDate;
    QString Description;
    int CostTypeID = 0;
    QString CostTypeDescription;
    bool Special = false;
    quint64 Rights = 0;
    TStateRecord StateRecord = srDateAcquisition;
    QDateTime DateAcquired;
    QDateTime DateRegistered;
    QDateTime DateControlled;
    QDateTime DateClosed;

    bool operator==(const TacUnitRecord&) const = default;
    // Bit 0 of the rights and, for a special record, bit 40 too.
    bool Visible() const;
    // The end date is set.
    bool GetIsClosed() const { return EndDate.isValid(); }
    // The end date is set and not after the day.
    bool GetIsClosedTheDate(QDate day) const { return EndDate.isValid() && EndDate <= day; }
};

// An item of a unit (a sub-unit to which records are booked).
class TacUnitItem : public TacUnitRecord
{
public:
    int ItemKindID = 0;
    TacUnit* Unit() const { return m_unit; }

private:
    friend class TacUnits;
    TacUnit* m_unit = nullptr;
};

// An organisational unit with its items. Look-ups whose names end in "Rights" answer only for items
// the user may see; a search by ID or code takes the first match and answers none (False, -1) when
// that one is hidden. Codes are compared without regard to the case of ASCII letters.
class TacUnit : public TacUnitRecord
{
public:
    QDate StartDate;
    int UnitTypeID = 0;
    QString UnitTypeDescription;

    TacUnits* Units() const { return m_units; }

    bool GetUnitItemExistsByID(int id) const { return GetIndexOfByID(id) >= 0; }
    bool GetUnitItemExistsByIDRights(int id) const { return GetIndexOfByIDRights(id) >= 0; }
    bool GetUnitItemExistsByCode(const QString& code) const { return GetIndexOfByCode(code) >= 0; }
    bool GetUnitItemExistsByCodeRights(const QString& code) const
    {
        return GetIndexOfByCodeRights(code) >= 0;
    }
    TacUnitItem* GetUnitItemByID(int id) const;
    TacUnitItem* GetUnitItemByIDRights(int id) const;
    TacUnitItem* GetUnitItemByCode(const QString& code) const;
    TacUnitItem* GetUnitItemByCodeRights(const QString& code) const;
    int GetIndexOfByID(int id) const;
    int GetIndexOfByIDRights(int id) const;
    int GetIndexOfByCode(const QString& code) const;
    int GetIndexOfByCodeRights(const QString& code) const;
    int GetUnitItemsCount() const { return static_cast<int>(m_items.size()); }
    int GetUnitItemsCountRights() const;
    int GetUnitItemsSpecialCount() const;
    int GetUnitItemsSpecialCountRights() const;
    // The list's index error outside the list; GetUnitItemRights answers none for a hidden item.
    TacUnitItem* GetUnitItem(int index) const;
    TacUnitItem* GetUnitItemRights(int index) const;

    // The groups the unit is in (their IDs as text, in the order of the group table).
    void GetGroupsID(QStringList& groups) const;

private:
    friend class TacUnits;
    TacUnits* m_units = nullptr;
    std::vector<std::unique_ptr<TacUnitItem>> m_items;
};

// The company-wide switches of the unit registers and the lists of unit and cost types, read when
// activated and again on the event UNITS_SETTINGS_CHANGE. OnChange is called when a switch
// changed; registered objects are told through their invokable method "SettingsChange(QObject*)".
class TUnitsSettings : public QObject
{
    Q_OBJECT
public:
    explicit TUnitsSettings(QObject* owner = nullptr);
    ~TUnitsSettings() override;

    bool Active() const { return m_active; }
    void SetActive(bool active);
    TacLogger* Logger() const { return m_logger; }
    TacTransaction* Transaction() const { return m_transaction; }
    // None is ignored.
    void SetTransaction(TacTransaction* transaction);

    bool AllowSpecial() const { return m_allowSpecial; }
    bool AllowUnitTypes() const { return m_allowUnitTypes; }
    bool AllowTypesOfProcessing() const { return m_allowTypesOfProcessing; }
    bool UnitsAllowSpecial() const { return m_unitsAllowSpecial; }
    bool UnitItemsAllowSpecial() const { return m_unitItemsAllowSpecial; }
    bool UnitsAllowNew() const { return m_unitsAllowNew; }
    bool UnitItemsAllowNew() const { return m_unitItemsAllowNew; }
    TacMemTable* UnitTypes() const { return m_unitTypes.get(); }
    TacMemTable* CostTypes() const { return m_costTypes.get(); }

    // Reads everything anew; OnChange when a switch changed. Errors are shown.
    void Refresh();
    int RegisterForMessage(QObject* listener) { return m_listeners.Add(listener); }
    int UnregisterForMessage(QObject* listener) { return m_listeners.Remove(listener); }
    void ChangeProc();

    std::function<void(QObject* sender)> OnChange;

private:
    void DBEventAlert(const QStringList& eventNames);
    // Reads the procedure and copies the first row's flags that differ; True when any did.
    bool ReadFlags(const QString& procName, const QString& tableName,
                   const std::vector<std::pair<const char*, bool*>>& flags);
    void ReadTable(const QString& procName, std::unique_ptr<TacMemTable>& table);

    bool m_active = false;
    bool m_destroying = false;
    QPointer<TacLogger> m_logger;
    QPointer<TacTransaction> m_transaction;
    std::unique_ptr<kis::fb::EventListener> m_events;
    bool m_allowSpecial = false;
    bool m_allowUnitTypes = false;
    bool m_allowTypesOfProcessing = false;
    bool m_unitsAllowSpecial = false;
    bool m_unitItemsAllowSpecial = false;
    bool m_unitsAllowNew = false;
    bool m_unitItemsAllowNew = false;
    std::unique_ptr<TacMemTable> m_unitTypes;
    std::unique_ptr<TacMemTable> m_costTypes;
    TacListenerList m_listeners{true};
    TacSelectProc* m_reader;
};

// The organisational units of the company database with their items, groups and the current
// user's rights, loaded when activated. While active the model follows the events of the unit, item
// and group tables and of the switches; listeners are told through their invokable method
// "UnitsChange(QObject*,TChangeProc)" with the model and what changed. Nothing raises to the
// caller: failures are shown and the model keeps what it had.
class TacUnits : public QObject
{
    Q_OBJECT
public:
    explicit TacUnits(QObject* owner = nullptr);
    ~TacUnits() override;

    bool Active() const { return m_active; }
    void SetActive(bool active);
    TacLogger* Logger() const { return m_logger; }
    TacTransaction* Transaction() const { return m_transaction; }
    // None is ignored.
    void SetTransaction(TacTransaction* transaction);
    TUnitsSettings* Settings() const { return m_settings.get(); }

    bool GetUnitExistsByID(int id) const { return GetIndexOfByID(id) >= 0; }
    bool GetUnitExistsByIDRights(int id) const { return GetIndexOfByIDRights(id) >= 0; }
    bool GetUnitExistsByCode(const QString& code) const { return GetIndexOfByCode(code) >= 0; }
    bool GetUnitExistsByCodeRights(const QString& code) const { return GetIndexOfByCodeRights(code) >= 0; }
    TacUnit* GetUnitByID(int id) const;
    TacUnit* GetUnitByIDRights(int id) const;
    TacUnit* GetUnitByCode(const QString& code) const;
    TacUnit* GetUnitByCodeRights(const QString& code) const;
    int GetIndexOfByID(int id) const;
    int GetIndexOfByIDRights(int id) const;
    int GetIndexOfByCode(const QString& code) const;
    int GetIndexOfByCodeRights(const QString& code) const;
    int GetUnitsCount() const { return static_cast<int>(m_units.size()); }
    int GetUnitsCountRights() const;
    int GetUnitsSpecialCount() const;
    int GetUnitsSpecialCountRights() const;
    // The list's index error outside the list; GetUnitRights answers none for a hidden unit.
    TacUnit* GetUnit(int index) const;
    TacUnit* GetUnitRights(int index) const;
    // The units of any of the groups (IDs as text), each once, in the order of the group table.
    void GetUnitsInGroups(const QStringList& groups, std::vector<TacUnit*>& units,
                          TUnitsCloseState state) const;
    void GetUnitsInGroupsRights(const QStringList& groups, std::vector<TacUnit*>& units,
                                TUnitsCloseState state) const;
    // The rows of the group table: ID_GLO_UTVARY and ID_GLO_SKUPINY_UTVARU at least.
    TacMemTable* UnitsGroups() const { return m_groups.get(); }

    // A unit stays registered once; its index. UnregisterForMessage answers the former index or -1.
    int RegisterForMessage(QObject* listener) { return m_listeners.Add(listener); }
    int UnregisterForMessage(QObject* listener) { return m_listeners.Remove(listener); }

    // Reads units and items anew and tells every difference (the groups always).
    void Refresh();
    virtual void ChangeSettings(QObject* sender);
    void ReloadUnitsGroups();
    void ChangeProc(TChangeProc changes);
    // Frees every item and unit.
    void Clear();

private:
    struct Rows;

    // Reads units and items; None after an error (shown with the read text).
    std::optional<Rows> ReadRows();
    // Brings memory in line with the rows; what changed.
    TChangeProc Merge(const Rows& rows);
    bool FindDeletedUnitItems(const Rows& rows);
    bool FindDeletedUnits(const Rows& rows);
    bool FindUpdatedUnits(const Rows& rows);
    bool FindUpdatedUnitItems(const Rows& rows);
    bool FindInsertedUnits(const Rows& rows);
    bool FindInsertedUnitItems(const Rows& rows);
    void ListenToEvents();
    void DBEventAlert(const QStringList& eventNames);
    void UnitsInGroups(const QStringList& groups, std::vector<TacUnit*>& units, TUnitsCloseState state,
                       bool rights) const;

    bool m_active = false;
    bool m_destroying = false;
    QPointer<TacLogger> m_logger;
    QPointer<TacTransaction> m_transaction;
    std::vector<std::unique_ptr<TacUnit>> m_units;
    std::unique_ptr<TUnitsSettings> m_settings;
    std::unique_ptr<TacMemTable> m_groups;
    std::unique_ptr<kis::fb::EventListener> m_events;
    TacListenerList m_listeners{true};
    TacSelectProc* m_unitsReader;
    TacSelectProc* m_itemsReader;
    TacSelectProc* m_groupsReader;
};
