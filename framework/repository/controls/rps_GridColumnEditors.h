#pragma once

#include "ui/ColumnEditor.h"

#include <QString>
#include <QVariant>

#include <memory>

class QWidget;
class TrpsGridLookup;
class TrpsGridLookupProperties;
class TrpsUnitItemsComboBox;
class TrpsUnitItemsComboBoxProperties;
class TrpsUnitsComboBox;
class TrpsUnitsComboBoxProperties;
enum TModuleUnitsSettings : int;

namespace kis::ui {
class Grid;
class LookupCombo;
} // namespace kis::ui

// A grid column edited in place by a lookup combo. The column keeps one hidden combo whose
// settings and list are the column's; each edit gets a combo with a copy of those settings over
// the same list, and the cells show (and export) the list's text of their value.
class TrpsLookupColumnEditor : public kis::ui::ColumnEditor
{
public:
    QAbstractItemDelegate* CreateDelegate(kis::ui::Grid& grid, int column) override;

    // The combo that edits the cell of the source row.
    virtual kis::ui::LookupCombo* CreateEditor(QWidget* parent, const kis::ui::Grid& grid, int sourceRow) = 0;
    // The list's text of the value.
    std::optional<QString> Text(const QVariant& value) const override;
    // Called after the value was written into the cell of the source row.
    virtual void ValueWritten(kis::ui::Grid& grid, int sourceRow, const QVariant& value);

protected:
    // The column's own combo.
    virtual kis::ui::LookupCombo& Settings() const = 0;
    // Copies the list and its presentation to the editing combo.
    void CopyList(kis::ui::LookupCombo& editor) const;
};

class TrpsUnitItemsColumnEditor;

// An organisational-unit column (ID_UTVARU). With units with items, the linked item column
// keeps the item of the same code when the unit changes, else it is cleared.
class TrpsUnitsColumnEditor : public TrpsLookupColumnEditor
{
public:
    TrpsUnitsColumnEditor();
    ~TrpsUnitsColumnEditor() override;

    static QString EditorKind() { return QStringLiteral("UnitsComboBox"); }
    QString Kind() const override { return EditorKind(); }
    TrpsUnitsComboBoxProperties* Properties() const;
    // The item column that follows this one (by its field name in the grid).
    void SetUnitItemsColumn(std::shared_ptr<TrpsUnitItemsColumnEditor> items, const QString& fieldName);
    // Fills the list (and the linked item column's) or empties it, as a selector does.
    void SetActive(bool active);

    kis::ui::LookupCombo* CreateEditor(QWidget* parent, const kis::ui::Grid& grid, int sourceRow) override;
    // "Nemáte oprávnění" for a value hidden from the user.
    std::optional<QString> Text(const QVariant& value) const override;
    void ValueWritten(kis::ui::Grid& grid, int sourceRow, const QVariant& value) override;

protected:
    kis::ui::LookupCombo& Settings() const override;

private:
    std::unique_ptr<TrpsUnitsComboBox> m_settings;
    std::shared_ptr<TrpsUnitItemsColumnEditor> m_items;
    QString m_itemsField;
};

// A unit-item column (ID_POLOZKY_UTVARU): its list holds the items of every unit the user may
// see, and the drop-down of a row offers the items of the row's unit only.
class TrpsUnitItemsColumnEditor : public TrpsLookupColumnEditor
{
public:
    TrpsUnitItemsColumnEditor();
    ~TrpsUnitItemsColumnEditor() override;

    static QString EditorKind() { return QStringLiteral("UnitItemsComboBox"); }
    QString Kind() const override { return EditorKind(); }
    TrpsUnitItemsComboBoxProperties* Properties() const;
    // The unit column this one follows (its field name in the grid).
    const QString& UnitsField() const { return m_unitsField; }
    void SetUnitsField(const QString& fieldName) { m_unitsField = fieldName; }
    void SetActive(bool active);
    // The ID of the item of the unit that has the code of the item given; null when none.
    QVariant SameCodeInUnit(const QVariant& itemID, int unitID) const;
    // The item exists in that unit and is hidden from the user.
    bool HiddenItemOfUnit(const QVariant& itemID, int unitID) const;

    kis::ui::LookupCombo* CreateEditor(QWidget* parent, const kis::ui::Grid& grid, int sourceRow) override;
    // "Nemáte oprávnění" for a value hidden from the user.
    std::optional<QString> Text(const QVariant& value) const override;

protected:
    kis::ui::LookupCombo& Settings() const override;

private:
    std::unique_ptr<TrpsUnitItemsComboBox> m_settings;
    QString m_unitsField;
};

// A column edited by a grid lookup: the list, its key and columns, and the windows it opens are
// set on Lookup().
class TrpsGridLookupColumnEditor : public TrpsLookupColumnEditor
{
public:
    TrpsGridLookupColumnEditor();
    ~TrpsGridLookupColumnEditor() override;

    static QString EditorKind() { return QStringLiteral("GridLookup"); }
    QString Kind() const override { return EditorKind(); }
    TrpsGridLookup& Lookup() const { return *m_settings; }

    kis::ui::LookupCombo* CreateEditor(QWidget* parent, const kis::ui::Grid& grid, int sourceRow) override;

protected:
    kis::ui::LookupCombo& Settings() const override;

private:
    std::unique_ptr<TrpsGridLookup> m_settings;
};

// Hides the grid's unit columns the module's setting leaves out, also from the column chooser:
// the unit-items columns without unit items, the units columns too without units.
void HideUnitsColumns(kis::ui::Grid& grid, TModuleUnitsSettings setting);
