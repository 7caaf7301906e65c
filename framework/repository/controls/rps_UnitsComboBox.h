#pragma once

#include "ui/LookupCombo.h"

#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/models/ac_Units.h"

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QStandardItemModel;
class TacDBSettings;
class TacUnits;
class TrpsCustomUnitItemsComboBox;
class TrpsCustomUnitsComboBox;

// What a unit selector shows for the chosen row.
enum TUnitsComboStyle
{
    ustCode,
    ustName,
    ustCodeName
};

// What the unit and unit-item selectors' settings share: the in-memory list of the selector, the
// units model they listen to, the agenda module whose units mode applies, the reload key and the
// active flag. The units model and the company-database settings are the application centre's
// unless others are given.
class TrpsCustomUnitsProperties : public QObject
{
    Q_OBJECT
public:
    ~TrpsCustomUnitsProperties() override;

    TacUnits* Units() const;
    // Listens to this model instead of the centre's.
    void SetUnits(TacUnits* units);
    TacDBSettings* DBSettings() const;
    void SetDBSettings(TacDBSettings* settings);

    const QKeySequence& RefreshKey() const { return m_refreshKey; }
    void SetRefreshKey(const QKeySequence& key);
    const QString& ModuleName() const { return m_moduleName; }
    virtual void SetModuleName(const QString& name) { m_moduleName = name; }
    bool Active() const { return m_active; }

    // The module's setting "MODULES.<name>.UTVARY"; units with items when there is no name, no
    // centre, no settings store or no such setting.
    TModuleUnitsSettings GetModuleUnitsSettings() const;
    QStandardItemModel* List() const { return m_list; }
    // The list's unique name ("UnitsDS_" or "UnitsItemsDS_", a random number and the time).
    QString ListName() const;
    static bool ModeWithUnits(TModuleUnitsSettings mode);

protected:
    TrpsCustomUnitsProperties(kis::ui::LookupCombo& owner, const QString& listPrefix);

    kis::ui::LookupCombo& Owner() const { return m_owner; }
    // Active, a live and active units model and mode 1 or 2.
    bool CanRefill() const;
    void ClearList();
    void AppendRow(int id, int unitID, const QString& code, const QString& name);
    // The code of the list row of the ID; empty when none.
    QString CodeOf(const QVariant& id) const;
    // The ID of the list row with the code (without regard to case); null when none.
    QVariant IDOfCode(const QString& code) const;
    // Runs a refill: a failure is shown as a failed reload and switches the settings off.
    void Refill(const std::function<void()>& fill);
    virtual void SetActiveFlag(bool active) { m_active = active; }
    void SetActiveGuarded(bool active, const std::function<void()>& apply);

    bool m_active = false;

private:
    void Register();
    void Unregister();

    kis::ui::LookupCombo& m_owner;
    QStandardItemModel* m_list;
    QPointer<TacUnits> m_units;
    QPointer<TacUnits> m_registeredWith;
    QPointer<TacDBSettings> m_dbSettings;
    QKeySequence m_refreshKey{Qt::Key_F5};
    QString m_moduleName;
};

// The settings and behaviour of a unit selector: it lists the units the user may see.
class TrpsUnitsComboBoxProperties : public TrpsCustomUnitsProperties
{
    Q_OBJECT
public:
    explicit TrpsUnitsComboBoxProperties(TrpsCustomUnitsComboBox& owner);

    TrpsCustomUnitItemsComboBox* UnitItemsCombobox() const { return m_itemsCombo; }
    void SetUnitItemsCombobox(TrpsCustomUnitItemsComboBox* combo) { m_itemsCombo = combo; }
    TUnitsComboStyle UnitsComboStyle() const { return m_style; }
    void SetUnitsComboStyle(TUnitsComboStyle style);
    // Gives the name to the linked item selector too.
    void SetModuleName(const QString& name) override;

    // On: the list is filled and, with items, the linked item selector switched on; off: both
    // emptied. An error restores the flag and passes to the caller.
    void SetActive(bool active);
    void RefreshItems();
    // The list's text of the value; "Nemáte oprávnění" for a unit hidden from the user.
    QString GetDisplayLookupText(const QVariant& value) const;

    Q_INVOKABLE void UnitsChange(QObject* sender, TChangeProc changes);

    // Called with the settings when the units changed, before the list is refilled.
    std::function<void(QObject* sender)> OnUnitsChange;

private:
    TrpsCustomUnitsComboBox& Selector() const;

    QPointer<TrpsCustomUnitItemsComboBox> m_itemsCombo;
    TUnitsComboStyle m_style = ustCodeName;
};

// The settings and behaviour of a unit-item selector: it lists the items of UnitID that the user
// may see and keeps the item of the same code when the unit changes.
class TrpsUnitItemsComboBoxProperties : public TrpsCustomUnitsProperties
{
    Q_OBJECT
public:
    explicit TrpsUnitItemsComboBoxProperties(TrpsCustomUnitItemsComboBox& owner);

    bool AutoChangeCorrespondField() const { return m_autoChange; }
    void SetAutoChangeCorrespondField(bool value) { m_autoChange = value; }
    int UnitID() const { return m_unitID; }
    // -1 is none; a new unit refills the list.
    void SetUnitID(int id);
    TUnitsComboStyle UnitItemsComboStyle() const { return m_style; }
    void SetUnitItemsComboStyle(TUnitsComboStyle style);

    void SetActive(bool active);
    void RefreshItems();
    // A grid column's list: the items of every unit the user may see, whatever UnitID is (each
    // row's drop-down filters them by its unit).
    bool AllUnitsItems() const { return m_allUnitsItems; }
    void SetAllUnitsItems(bool all) { m_allUnitsItems = all; }
    // The list's text of the value; "Nemáte oprávnění" for an item hidden from the user.
    QString GetDisplayLookupText(const QVariant& value) const;

    Q_INVOKABLE void UnitsChange(QObject* sender, TChangeProc changes);

    // Called with the settings whenever the units changed.
    std::function<void(QObject* sender)> OnUnitItemsChange;

private:
    void InternalRefreshItems();

    bool m_autoChange = true;
    bool m_allUnitsItems = false;
    int m_unitID = -1;
    TUnitsComboStyle m_style = ustCodeName;
};

// The lookup combo choosing an organisational unit (its value is the unit's ID). A data-aware
// one is bound through its user property like every data control.
class TrpsCustomUnitsComboBox : public kis::ui::LookupCombo
{
    Q_OBJECT
public:
    explicit TrpsCustomUnitsComboBox(QWidget* parent = nullptr);
    ~TrpsCustomUnitsComboBox() override;

    TrpsUnitsComboBoxProperties* Properties() const { return m_properties.get(); }
    TModuleUnitsSettings GetModuleUnitsSettings() const;
    // Reloads the list and chooses the value (null: the current one) again when listed.
    void RefreshData(const QVariant& value, const QString& fieldName);
    void AssumeValue(const QVariant& value);

protected:
    QString MissingValueText(const QVariant& value) const override;
    // The item selector follows the unit, also the unit a record's field shows.
    void EditValueSet() override;

private:
    std::unique_ptr<TrpsUnitsComboBoxProperties> m_properties;
    bool m_settingItems = false;
};

class TrpsCustomUnitItemsComboBox : public kis::ui::LookupCombo
{
    Q_OBJECT
public:
    explicit TrpsCustomUnitItemsComboBox(QWidget* parent = nullptr);
    ~TrpsCustomUnitItemsComboBox() override;

    TrpsUnitItemsComboBoxProperties* Properties() const { return m_properties.get(); }
    void RefreshData(const QVariant& value, const QString& fieldName);
    void AssumeValue(const QVariant& value);

protected:
    QString MissingValueText(const QVariant& value) const override;

private:
    std::unique_ptr<TrpsUnitItemsComboBoxProperties> m_properties;
};

class TrpsUnitsComboBox : public TrpsCustomUnitsComboBox
{
    Q_OBJECT
public:
    using TrpsCustomUnitsComboBox::TrpsCustomUnitsComboBox;
};

// Bound to a unit field (ID_UTVARU) through the property dataField.
class TrpsDBUnitsComboBox : public TrpsCustomUnitsComboBox
{
    Q_OBJECT
public:
    using TrpsCustomUnitsComboBox::TrpsCustomUnitsComboBox;
};

class TrpsUnitItemsComboBox : public TrpsCustomUnitItemsComboBox
{
    Q_OBJECT
public:
    using TrpsCustomUnitItemsComboBox::TrpsCustomUnitItemsComboBox;
};

// Bound to a unit-item field (ID_POLOZKY_UTVARU) through the property dataField.
class TrpsDBUnitItemsComboBox : public TrpsCustomUnitItemsComboBox
{
    Q_OBJECT
public:
    using TrpsCustomUnitItemsComboBox::TrpsCustomUnitItemsComboBox;
};
