/*
 * Fills two lookup combos, one for organisational units and one for a unit's items, from the
 * shared units model. Each combo owns a settings object that keeps an in-memory list and registers
 * with the model. A change of the model, the reload key or switching on leads to Refill, which
 * rebuilds the list if CanRefill allows it; the previous choice is then found again by its code.
 * Data flows one way, from unit to item: the unit selector hands its ID to the item selector
 * through SetUnitID. The module's units mode decides whether lists are filled at all.
 */
#include "rps_UnitsComboBox.h"

#include "rps_SelectorItems.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_DBSettings.h"
#include "appframe/ui/ac_WaitCursor.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QStandardItemModel>

namespace {

const QString NoRightText = QStringLiteral("Nemáte oprávnění");
// The order must match ListColumn and the order of values in AppendRow, since rows are written by
// position but searched by these names.
const QStringList ListFields{QStringLiteral("ID"), QStringLiteral("ID_UTVARU"), QStringLiteral("CODE"),
                             QStringLiteral("NAME"), QStringLiteral("CODE_NAME")};
enum ListColumn
{
    colID,
    colUnitID,
    colCode,
    colName,
    colCodeName
};

// Any style outside the enum also falls through to CODE_NAME.
QString DisplayField(TUnitsComboStyle style)
{
    switch (style) {
    case ustCode:
        return QStringLiteral("CODE");
    case ustName:
        return QStringLiteral("NAME");
    case ustCodeName:
        break;
    }
    return QStringLiteral("CODE_NAME");
}

// -1 for a value that is null, empty or no integer.
int IntegerOf(const QVariant& value)
{
    // A null value leaves ok false and so gives -1 like unreadable text: "12" gives 12, "abc"
    // gives -1.
    bool ok = false;
    const int id = value.isNull() ? -1 : value.toInt(&ok);
    return ok ? id : -1;
}

// Reloads the selector's list through `refill` and chooses the value again when it is listed
// in the key field named (the first key field when no name is given).
template <typename Selector>
void RefreshSelector(Selector& selector, const std::function<void()>& refill, QVariant value,
                     const QString& fieldName)
{
    // An empty search field means there is nothing to look up, so the list is reloaded without
    // choosing the value again.
    const QString searchField = selector.KeyFieldFor(fieldName);
    try {
        // Lives inside the try block, so the wait cursor is gone before the handler shows its
        // message.
        const TacHourGlassCursor wait;
        // The refill can replace or clear the edit value, so the current one is read beforehand.
        if (!searchField.isEmpty() && value.isNull())
            value = selector.EditValue();
        refill();
        if (!searchField.isEmpty() && !value.isNull() && selector.FindRow(searchField, value) >= 0)
            selector.AssumeValue(value);
    } catch (const std::exception& error) {
        // Failures inside Refill are shown there already; this handles what is thrown outside it,
        // such as while the mode is read or the value is set.
        rps::selectors::ShowRefreshError(error, &selector);
    }
}

void SetUpList(kis::ui::LookupCombo& combo, QList<kis::ui::LookupColumn> columns, TUnitsComboStyle style)
{
    // SetListSource has already run in the base constructor when a derived constructor comes here.
    combo.SetKeyFieldNames(QStringLiteral("ID"));
    combo.SetListColumns(columns);
    combo.SetListFieldName(DisplayField(style));
    combo.SetDropDownRows(15);
    combo.SetClearKey(QKeySequence(Qt::Key_Delete));
}

} // namespace

// --- TrpsCustomUnitsProperties ---

TrpsCustomUnitsProperties::TrpsCustomUnitsProperties(kis::ui::LookupCombo& owner, const QString& listPrefix)
    : m_owner(owner), m_list(new QStandardItemModel(0, ListFields.size(), this))
{
    // Prefix, a random number from 0 to 2147483646 and the milliseconds since 30 December 1899 are
    // joined without separators. Two selectors created in the same millisecond still differ by the
    // random part, barring an equal draw.
    m_list->setObjectName(
        listPrefix + QString::number(QRandomGenerator::global()->bounded(2147483647)) +
        QString::number(
            QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC).msecsTo(QDateTime::currentDateTimeUtc())));
    // The headers carry the same field names that SetUpList and the FindRow calls use.
    for (int column = 0; column < ListFields.size(); ++column)
        m_list->setHeaderData(column, Qt::Horizontal, ListFields.at(column));
    owner.SetListSource(m_list);
    owner.SetRefreshKey(m_refreshKey);
    Register();
}

TrpsCustomUnitsProperties::~TrpsCustomUnitsProperties()
{
    // Takes the object off the model's listeners, so that the model does not keep a pointer to a
    // deleted one.
    Unregister();
}

QString TrpsCustomUnitsProperties::ListName() const
{
    return m_list->objectName();
}

TacUnits* TrpsCustomUnitsProperties::Units() const
{
    // The pointer clears itself when the given model is destroyed; from then on the centre's model
    // is used again.
    if (m_units)
        return m_units;
    const TacAppCentre* centre = rps::selectors::Centre();
    return centre ? centre->Units() : nullptr;
}

void TrpsCustomUnitsProperties::SetUnits(TacUnits* units)
{
    // Order matters: Register asks Units(), which must already see the new model. Null returns to
    // the centre's model. The list is not refilled here.
    Unregister();
    m_units = units;
    Register();
}

TacDBSettings* TrpsCustomUnitsProperties::DBSettings() const
{
    if (m_dbSettings)
        return m_dbSettings;
    const TacAppCentre* centre = rps::selectors::Centre();
    return centre ? centre->DBSettings() : nullptr;
}

void TrpsCustomUnitsProperties::SetDBSettings(TacDBSettings* settings)
{
    // Takes effect when the mode is next read; nothing is reloaded.
    m_dbSettings = settings;
}

void TrpsCustomUnitsProperties::Register()
{
    if (TacUnits* units = Units()) {
        units->RegisterForMessage(this);
        // The model is remembered because Units() may later return another one, while Unregister
        // must address the one that holds the registration.
        m_registeredWith = units;
    }
}

void TrpsCustomUnitsProperties::Unregister()
{
    // A model destroyed in the meantime has cleared the pointer and needs no call.
    if (m_registeredWith)
        m_registeredWith->UnregisterForMessage(this);
    m_registeredWith.clear();
}

void TrpsCustomUnitsProperties::SetRefreshKey(const QKeySequence& key)
{
    // The key is held here and in the combo; both copies must change together.
    m_refreshKey = key;
    m_owner.SetRefreshKey(key);
}

TModuleUnitsSettings TrpsCustomUnitsProperties::GetModuleUnitsSettings() const
{
    const TacDBSettings* settings = m_moduleName.isEmpty() ? nullptr : DBSettings();
    if (!settings || !settings->Active())
        return musUnitsWithItems;
    // The whole key is put in upper case: module "Sklad" gives "MODULES.SKLAD.UTVARY".
    const QString key = QStringLiteral("MODULES.%1.UTVARY").arg(m_moduleName).toUpper();
    if (settings->IndexOf(key) == -1)
        return musUnitsWithItems;
    return static_cast<TModuleUnitsSettings>(settings->GetValue(key).AsInt());
}

bool TrpsCustomUnitsProperties::ModeWithUnits(TModuleUnitsSettings mode)
{
    return mode == musUnits || mode == musUnitsWithItems;
}

bool TrpsCustomUnitsProperties::CanRefill() const
{
    const TacUnits* units = Units();
    // Read afresh on each call, so a changed setting or model counts from the next refill without
    // notice.
    return m_active && units && units->Active() && ModeWithUnits(GetModuleUnitsSettings());
}

void TrpsCustomUnitsProperties::ClearList()
{
    // Removes rows only; clear() on the model would take the column headers with it.
    m_list->removeRows(0, m_list->rowCount());
}

void TrpsCustomUnitsProperties::AppendRow(int id, int unitID, const QString& code, const QString& name)
{
    // Values follow ListColumn. Code "10" and name "Sklad" give "10 - Sklad" as the last one. IDs
    // are stored as integers, not text, and the model takes ownership of the items.
    QList<QStandardItem*> row;
    for (const QVariant& value : {QVariant(id), QVariant(unitID), QVariant(code), QVariant(name),
                                  QVariant(code + QStringLiteral(" - ") + name)}) {
        auto* item = new QStandardItem;
        item->setData(value, Qt::EditRole);
        row << item;
    }
    m_list->appendRow(row);
}

QString TrpsCustomUnitsProperties::CodeOf(const QVariant& id) const
{
    // The row found by the combo is used directly as a row of m_list, so both must number rows
    // alike.
    const int row = m_owner.FindRow(QStringLiteral("ID"), id);
    return row >= 0 ? m_list->item(row, colCode)->data(Qt::EditRole).toString() : QString();
}

QVariant TrpsCustomUnitsProperties::IDOfCode(const QString& code) const
{
    // An empty code is not searched for; otherwise a former empty choice could match a row with a
    // blank code.
    const int row = code.isEmpty() ? -1 : m_owner.FindRow(QStringLiteral("CODE"), code);
    return row >= 0 ? m_list->item(row, colID)->data(Qt::EditRole) : QVariant();
}

void TrpsCustomUnitsProperties::Refill(const std::function<void()>& fill)
{
    // When a refill is not allowed, the list and the chosen value stay as they are.
    if (!CanRefill())
        return;
    m_owner.setUpdatesEnabled(false);
    try {
        fill();
    } catch (const std::exception& error) {
        // The error ends here and is not passed on, so SetActiveGuarded does not see it and the
        // flag stays off. Rows added before the failure remain in the list.
        acShowDatabaseException(error, CentreMessage(QStringLiteral("messages.errors.cannot_refresh_data")),
                                this);
        m_active = false;
    }
    m_owner.setUpdatesEnabled(true);
}

void TrpsCustomUnitsProperties::SetActiveGuarded(bool active, const std::function<void()>& apply)
{
    if (active == m_active)
        return;
    const bool former = m_active;
    // The flag is set before apply runs, because the refill inside it tests m_active through
    // CanRefill and would otherwise do nothing.
    m_active = active;
    try {
        apply();
    } catch (...) {
        m_active = former;
        throw;
    }
}

// --- TrpsUnitsComboBoxProperties ---

TrpsUnitsComboBoxProperties::TrpsUnitsComboBoxProperties(TrpsCustomUnitsComboBox& owner)
    : TrpsCustomUnitsProperties(owner, QStringLiteral("UnitsDS_"))
{
    SetUpList(owner,
              {{QStringLiteral("CODE_NAME"), QStringLiteral("Kód a Název"), 0, 0},
               {QStringLiteral("CODE"), QStringLiteral("Kód"), 55, 55, true},
               {QStringLiteral("NAME"), QStringLiteral("Název"), 80, 250}},
              m_style);
}

TrpsCustomUnitsComboBox& TrpsUnitsComboBoxProperties::Selector() const
{
    // The cast holds because the constructor accepts only this type as owner.
    return static_cast<TrpsCustomUnitsComboBox&>(Owner());
}

void TrpsUnitsComboBoxProperties::SetUnitsComboStyle(TUnitsComboStyle style)
{
    // Each row already has all three texts, so a new style needs no refill.
    m_style = style;
    Owner().SetListFieldName(DisplayField(style));
}

void TrpsUnitsComboBoxProperties::SetModuleName(const QString& name)
{
    TrpsCustomUnitsProperties::SetModuleName(name);
    // Reaches only the selector linked at this moment; one linked later must be given the name
    // separately.
    if (m_itemsCombo)
        m_itemsCombo->Properties()->SetModuleName(name);
}

void TrpsUnitsComboBoxProperties::SetActive(bool active)
{
    SetActiveGuarded(active, [&] {
        const TModuleUnitsSettings mode = GetModuleUnitsSettings();
        // In a mode without units only the flag changes.
        if (!ModeWithUnits(mode))
            return;
        TrpsUnitItemsComboBoxProperties* items = m_itemsCombo ? m_itemsCombo->Properties() : nullptr;
        if (active) {
            // Comes before the item selector is switched on: the refill hands it the unit ID,
            // which it merely stores while inactive, and its own SetActive then fills the list for
            // that unit.
            RefreshItems();
            if (mode == musUnitsWithItems && items)
                items->SetActive(true);
        } else {
            if (mode == musUnitsWithItems && items)
                items->SetActive(false);
            ClearList();
        }
    });
}

void TrpsUnitsComboBoxProperties::RefreshItems()
{
    Refill([&] {
        TrpsCustomUnitsComboBox& selector = Selector();
        // Must be read before ClearList, as the code comes from the old rows. If code "10" had ID
        // 5 and now has ID 8, the value 5 becomes 8.
        const QString code = CodeOf(selector.EditValue());
        ClearList();
        const TacUnits* units = Units();
        // The index runs over all units; those for which GetUnitRights gives null are skipped. A
        // unit's row carries its own ID in ID_UTVARU too.
        for (int i = 0; i < units->GetUnitsCount(); ++i)
            if (const TacUnit* unit = units->GetUnitRights(i))
                AppendRow(unit->ID, unit->ID, unit->Code, unit->Name);
        const QVariant sameCode = IDOfCode(code);
        if (!sameCode.isNull()) {
            if (sameCode != selector.EditValue())
                selector.SetEditValue(sameCode);
        } else {
            // A unit hidden from the user stays booked; anything else not listed is dropped.
            const int id = IntegerOf(selector.EditValue());
            // Hidden means known to the model but not under the user's rights. Such an ID stays as
            // the value although no row has it, and GetDisplayLookupText supplies its text.
            const bool hidden =
                id != -1 && units->GetUnitExistsByID(id) && !units->GetUnitExistsByIDRights(id);
            if (!hidden && !selector.EditValue().isNull())
                selector.SetEditValue({});
        }
        // Done last, when the value is final; without a choice it passes -1, which empties the
        // item list.
        if (GetModuleUnitsSettings() == musUnitsWithItems && m_itemsCombo)
            m_itemsCombo->Properties()->SetUnitID(IntegerOf(selector.EditValue()));
    });
}

QString TrpsUnitsComboBoxProperties::GetDisplayLookupText(const QVariant& value) const
{
    const TacUnits* units = Units();
    const int id = IntegerOf(value);
    if (!m_active || !units || !units->Active() || !ModeWithUnits(GetModuleUnitsSettings()) || id == -1)
        return {};
    // Only a hidden unit gets a text here; a listed or unknown one gives an empty string.
    return units->GetUnitExistsByID(id) && !units->GetUnitExistsByIDRights(id) ? NoRightText : QString();
}

void TrpsUnitsComboBoxProperties::UnitsChange(QObject*, TChangeProc)
{
    if (!m_active)
        return;
    if (OnUnitsChange)
        OnUnitsChange(this);
    // The handler above may have switched the selector off; CanRefill tests the flag again.
    RefreshItems();
}

// --- TrpsUnitItemsComboBoxProperties ---

TrpsUnitItemsComboBoxProperties::TrpsUnitItemsComboBoxProperties(TrpsCustomUnitItemsComboBox& owner)
    : TrpsCustomUnitsProperties(owner, QStringLiteral("UnitsItemsDS_"))
{
    SetUpList(owner,
              {{QStringLiteral("ID_UTVARU"), QString(), 0, 0},
               {QStringLiteral("CODE_NAME"), QStringLiteral("Kód a Název"), 0, 0},
               {QStringLiteral("CODE"), QStringLiteral("Kód"), 45, 45, true},
               {QStringLiteral("NAME"), QStringLiteral("Název"), 80, 250}},
              m_style);
}

void TrpsUnitItemsComboBoxProperties::SetUnitID(int id)
{
    // An unchanged ID does not reload the list. A new one is stored even while inactive, ready for
    // the refill on switching on.
    if (id == m_unitID)
        return;
    m_unitID = id;
    InternalRefreshItems();
}

void TrpsUnitItemsComboBoxProperties::SetUnitItemsComboStyle(TUnitsComboStyle style)
{
    m_style = style;
    Owner().SetListFieldName(DisplayField(style));
}

void TrpsUnitItemsComboBoxProperties::SetActive(bool active)
{
    SetActiveGuarded(active, [&] {
        if (active)
            RefreshItems();
        else if (GetModuleUnitsSettings() == musUnitsWithItems)
            ClearList();
    });
}

void TrpsUnitItemsComboBoxProperties::RefreshItems()
{
    if (!m_allUnitsItems) {
        InternalRefreshItems();
        return;
    }
    Refill([&] {
        ClearList();
        // Every unit, also one hidden from the user, may have items the user sees.
        const TacUnits* units = Units();
        // With items 11 and 12 in unit 1 and item 21 in unit 2, the rows are (11, 1), (12, 1) and
        // (21, 2); the second column lets a drop-down filter by unit. The combo's value is not
        // touched.
        for (int i = 0; i < units->GetUnitsCount(); ++i) {
            const TacUnit* unit = units->GetUnit(i);
            for (int j = 0; j < unit->GetUnitItemsCount(); ++j)
                if (const TacUnitItem* item = unit->GetUnitItemRights(j))
                    AppendRow(item->ID, unit->ID, item->Code, item->Name);
        }
    });
}

void TrpsUnitItemsComboBoxProperties::InternalRefreshItems()
{
    // A grid column's list holds all units' items; its rows follow their units themselves.
    if (m_allUnitsItems)
        return;
    // Say item 11 with code "A" is chosen in unit 1 and the unit becomes 2, where "A" is item 21:
    // the code is read from the old rows, the list is rebuilt and the value becomes 21. If unit 2
    // has no "A", the value is cleared.
    Refill([&] {
        kis::ui::LookupCombo& selector = Owner();
        const QString code = CodeOf(selector.EditValue());
        ClearList();
        const TacUnits* units = Units();
        // Without a unit the loop adds nothing, and a remaining value is dropped below.
        const TacUnit* unit = m_unitID != -1 ? units->GetUnitByID(m_unitID) : nullptr;
        for (int i = 0; unit && i < unit->GetUnitItemsCount(); ++i)
            if (const TacUnitItem* item = unit->GetUnitItemRights(i))
                AppendRow(item->ID, unit->ID, item->Code, item->Name);
        // Another unit keeps the item of the same code.
        const QVariant sameCode = IDOfCode(code);
        if (!sameCode.isNull()) {
            if (sameCode != selector.EditValue())
                selector.SetEditValue(sameCode);
            return;
        }
        const int id = IntegerOf(selector.EditValue());
        // Looks in the current unit only, so a hidden item of another unit is not kept.
        const bool hidden =
            unit && id != -1 && unit->GetUnitItemExistsByID(id) && !unit->GetUnitItemExistsByIDRights(id);
        if (!hidden && !selector.EditValue().isNull())
            selector.SetEditValue({});
    });
}

QString TrpsUnitItemsComboBoxProperties::GetDisplayLookupText(const QVariant& value) const
{
    const TacUnits* units = Units();
    const int id = IntegerOf(value);
    if (!m_active || !units || !units->Active() || !ModeWithUnits(GetModuleUnitsSettings()) || id == -1)
        return {};
    // The value does not tell its unit, so all units are searched, hidden ones included; the first
    // that has the item decides.
    for (int i = 0; i < units->GetUnitsCount(); ++i)
        if (const TacUnit* unit = units->GetUnit(i); unit->GetUnitItemExistsByID(id))
            return unit->GetUnitItemExistsByIDRights(id) ? QString() : NoRightText;
    return {};
}

void TrpsUnitItemsComboBoxProperties::UnitsChange(QObject*, TChangeProc)
{
    // Called while inactive too, unlike the unit selector's handler.
    if (OnUnitItemsChange)
        OnUnitItemsChange(this);
    // A selector's list follows its unit selector; a grid column's list has no one to follow.
    if (m_allUnitsItems && m_active)
        RefreshItems();
}

// --- TrpsCustomUnitsComboBox ---

TrpsCustomUnitsComboBox::TrpsCustomUnitsComboBox(QWidget* parent)
    : kis::ui::LookupCombo(parent), m_properties(std::make_unique<TrpsUnitsComboBoxProperties>(*this))
{
    // Null value and empty field name mean: keep the current value, looked up by the first key
    // field.
    connect(this, &LookupCombo::RefreshKeyPressed, this, [this] { RefreshData({}, {}); });
}

TrpsCustomUnitsComboBox::~TrpsCustomUnitsComboBox()
{
    // reset() empties the pointer before deleting, so a call coming back to this combo meanwhile
    // finds null and takes the guarded branch. The settings also go while the combo they refer to
    // still exists.
    m_properties.reset();
}

TModuleUnitsSettings TrpsCustomUnitsComboBox::GetModuleUnitsSettings() const
{
    return m_properties ? m_properties->GetModuleUnitsSettings() : musUnitsWithItems;
}

void TrpsCustomUnitsComboBox::RefreshData(const QVariant& value, const QString& fieldName)
{
    // The refill may leave the value cleared; the helper chooses it again afterwards if it is
    // listed.
    RefreshSelector(
        *this, [this] { m_properties->RefreshItems(); }, value, fieldName);
}

void TrpsCustomUnitsComboBox::AssumeValue(const QVariant& value)
{
    SetEditValue(value);
}

QString TrpsCustomUnitsComboBox::MissingValueText(const QVariant& value) const
{
    return m_properties ? m_properties->GetDisplayLookupText(value) : QString();
}

void TrpsCustomUnitsComboBox::EditValueSet()
{
    const TacUnits* units = m_properties ? m_properties->Units() : nullptr;
    TrpsCustomUnitItemsComboBox* items = m_properties ? m_properties->UnitItemsCombobox() : nullptr;
    if (m_settingItems || !units || !items ||
        !TrpsCustomUnitsProperties::ModeWithUnits(GetModuleUnitsSettings()))
        return;
    // Stops a nested call, should refilling the item selector lead back here; the flag is restored
    // on an exception as well.
    const QScopedValueRollback guard(m_settingItems, true);
    items->Properties()->SetUnitID(IntegerOf(EditValue()));
}

// --- TrpsCustomUnitItemsComboBox ---

TrpsCustomUnitItemsComboBox::TrpsCustomUnitItemsComboBox(QWidget* parent)
    : kis::ui::LookupCombo(parent), m_properties(std::make_unique<TrpsUnitItemsComboBoxProperties>(*this))
{
    connect(this, &LookupCombo::RefreshKeyPressed, this, [this] { RefreshData({}, {}); });
}

TrpsCustomUnitItemsComboBox::~TrpsCustomUnitItemsComboBox()
{
    // Same order as in the unit selector: the settings refer to this combo and must go first.
    m_properties.reset();
}

void TrpsCustomUnitItemsComboBox::RefreshData(const QVariant& value, const QString& fieldName)
{
    RefreshSelector(
        *this, [this] { m_properties->RefreshItems(); }, value, fieldName);
}

void TrpsCustomUnitItemsComboBox::AssumeValue(const QVariant& value)
{
    SetEditValue(value);
}

QString TrpsCustomUnitItemsComboBox::MissingValueText(const QVariant& value) const
{
    return m_properties ? m_properties->GetDisplayLookupText(value) : QString();
}
