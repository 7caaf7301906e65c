/*
 * Lets grid cells be edited with lookup combos and shows the list's text for the stored values.
 * Each column editor owns a settings combo; its delegate asks CreateEditor for a fresh combo per
 * edit, copies the cell's value in and writes a chosen value back at once. After a successful
 * write the delegate calls ValueWritten, through which a unit column brings the linked item column
 * of the same row into line. The list and its settings must be in place before an edit starts,
 * since the editing combo takes them over when it is created.
 */
#include "rps_GridColumnEditors.h"

#include "rps_GridLookup.h"
#include "rps_UnitsComboBox.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_ErrorDisplay.h"

#include "ui/Grid.h"

#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace {

// Column positions in the model of unit items that SameCodeInUnit reads; their order must match
// the order in which that list is filled.
enum ItemsListColumn
{
    colID,
    colUnitID,
    colCode
};

// -1 for a value that is null, empty or no integer.
int IntegerOf(const QVariant& value)
{
    bool ok = false;
    // Null is tested first because a null of a numeric type would convert to 0 and pass as a real
    // ID.
    const int id = value.isNull() ? -1 : value.toInt(&ok);
    return ok ? id : -1;
}

// Edits a cell with the column's lookup combo; a value chosen is written at once.
class LookupColumnDelegate : public QStyledItemDelegate
{
public:
    LookupColumnDelegate(kis::ui::Grid& grid, int column, TrpsLookupColumnEditor& editor)
        : m_grid(grid), m_column(column), m_editor(editor)
    {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        // The index is one of the view, while CellValue and SetCellValue count source rows, so it
        // is translated first. A negative row has no record behind it and gets no editor.
        const int sourceRow = m_grid.SourceRowOf(index);
        if (sourceRow < 0)
            return nullptr;
        kis::ui::LookupCombo* combo = m_editor.CreateEditor(parent, m_grid, sourceRow);
        combo->setAutoFillBackground(true);
        // createEditor is const, but commitData is a non-const signal. The delegate is also the
        // context of the connection, so the connection ends with it.
        auto* self = const_cast<LookupColumnDelegate*>(this);
        connect(combo, &kis::ui::LookupCombo::EditValueChanged, self, [self, combo] {
            // commitData makes the view call setModelData, so a choice is written without waiting
            // for the editor to close. While setEditorData fills the combo the signal is held
            // back, or the value just read would be committed as if the user had chosen it.
            if (!self->m_filling)
                emit self->commitData(combo);
        });
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* combo = static_cast<kis::ui::LookupCombo*>(editor);
        const QVariant value = m_grid.CellValue(m_grid.SourceRowOf(index), m_column);
        // Writing a cell can make the view refresh the open editor; an equal value is left alone
        // so the combo is not set again.
        if (combo->EditValue() == value)
            return;
        m_filling = true;
        combo->SetEditValue(value);
        m_filling = false;
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const auto* combo = static_cast<const kis::ui::LookupCombo*>(editor);
        const int sourceRow = m_grid.SourceRowOf(index);
        const QVariant value = combo->EditValue();
        // An unchanged value is not written. This also covers the commit on closing the editor,
        // which follows the one made when the value was chosen.
        if (sourceRow < 0 || m_grid.CellValue(sourceRow, m_column) == value)
            return;
        try {
            // ValueWritten runs after a write that SetCellValue confirms, so a refused value never
            // changes the linked column. An exception from either call is shown here and does not
            // travel into the event loop.
            if (m_grid.SetCellValue(sourceRow, m_column, value))
                m_editor.ValueWritten(m_grid, sourceRow, value);
        } catch (const std::exception& error) {
            acShowDatabaseException(
                error, CentreMessage(QStringLiteral("messages.errors.cannot_post_record")), editor);
        }
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override
    {
        editor->setGeometry(option.rect);
    }

private:
    // The grid and the column editor are held by reference and must outlive the delegate.
    kis::ui::Grid& m_grid;
    int m_column;
    TrpsLookupColumnEditor& m_editor;
    // Mutable because setEditorData, which raises and lowers it, is const.
    mutable bool m_filling = false;
};

} // namespace

// --- TrpsLookupColumnEditor ---

QAbstractItemDelegate* TrpsLookupColumnEditor::CreateDelegate(kis::ui::Grid& grid, int column)
{
    return new LookupColumnDelegate(grid, column, *this);
}

// A null value and a value not found in the list both give an empty string, not an absent one. The
// unit and item columns rely on that emptiness to try their own display text.
std::optional<QString> TrpsLookupColumnEditor::Text(const QVariant& value) const
{
    const kis::ui::LookupCombo& list = Settings();
    if (value.isNull())
        return QString();
    const int row = list.FindRow(list.KeyFieldFor({}), value);
    // Without a list field name the text comes from the first list column.
    const QString field = list.ListFieldName().isEmpty() && !list.ListColumns().isEmpty()
                              ? list.ListColumns().first().FieldName
                              : list.ListFieldName();
    return row >= 0 ? list.ListValue(row, field).toString() : QString();
}

// By default nothing follows a write; TrpsUnitsColumnEditor overrides this to adjust the item
// column.
void TrpsLookupColumnEditor::ValueWritten(kis::ui::Grid&, int, const QVariant&) {}

// The editing combo gets the same list source, not a copy of the rows, so both combos work over
// one list. The edit value is not copied; setEditorData supplies it.
void TrpsLookupColumnEditor::CopyList(kis::ui::LookupCombo& editor) const
{
    const kis::ui::LookupCombo& list = Settings();
    editor.SetListSource(list.ListSource());
    editor.SetKeyFieldNames(list.KeyFieldNames());
    editor.SetListColumns(list.ListColumns());
    editor.SetListFieldName(list.ListFieldName());
    editor.SetClearKey(list.ClearKey());
    editor.SetRefreshKey(list.RefreshKey());
}

// --- TrpsUnitsColumnEditor ---

TrpsUnitsColumnEditor::TrpsUnitsColumnEditor() : m_settings(std::make_unique<TrpsUnitsComboBox>()) {}

// Defined here because the header only forward-declares the combo, and unique_ptr needs the
// complete type to delete it.
TrpsUnitsColumnEditor::~TrpsUnitsColumnEditor() = default;

TrpsUnitsComboBoxProperties* TrpsUnitsColumnEditor::Properties() const
{
    return m_settings->Properties();
}

kis::ui::LookupCombo& TrpsUnitsColumnEditor::Settings() const
{
    return *m_settings;
}

void TrpsUnitsColumnEditor::SetUnitItemsColumn(std::shared_ptr<TrpsUnitItemsColumnEditor> items,
                                               const QString& fieldName)
{
    m_items = std::move(items);
    m_itemsField = fieldName;
    // The module name is passed on at the moment of linking, so it has to be set on the unit
    // column beforehand.
    if (m_items)
        m_items->Properties()->SetModuleName(Properties()->ModuleName());
}

void TrpsUnitsColumnEditor::SetActive(bool active)
{
    TrpsUnitsComboBoxProperties& properties = *Properties();
    properties.SetActive(active);
    // The item list follows the unit list only when the module uses units with items.
    if (m_items && properties.GetModuleUnitsSettings() == musUnitsWithItems)
        m_items->SetActive(active);
}

kis::ui::LookupCombo* TrpsUnitsColumnEditor::CreateEditor(QWidget* parent, const kis::ui::Grid&, int)
{
    auto* editor = new TrpsUnitsComboBox(parent);
    CopyList(*editor);
    return editor;
}

std::optional<QString> TrpsUnitsColumnEditor::Text(const QVariant& value) const
{
    const QString text = TrpsLookupColumnEditor::Text(value).value_or(QString());
    // An empty text from the list, for a null value as well as for an unlisted one, is replaced by
    // the display text of the properties.
    return text.isEmpty() ? Properties()->GetDisplayLookupText(value) : text;
}

// Suppose item 12 has code "A1" and the user picks unit 5, where item 40 has code "a1": 40 is
// written into the item column. If unit 5 lists no such code, the item is cleared, unless item 12
// itself exists in unit 5 and is merely hidden from the user. Clearing the unit gives unitID -1
// and clears the item too.
void TrpsUnitsColumnEditor::ValueWritten(kis::ui::Grid& grid, int sourceRow, const QVariant& value)
{
    const int itemsColumn = grid.ColumnOfField(m_itemsField);
    if (!m_items || itemsColumn < 0 || Properties()->GetModuleUnitsSettings() != musUnitsWithItems)
        return;
    // The item of the same code in the new unit; an item hidden from the user stays booked.
    const int unitID = IntegerOf(value);
    const QVariant item = grid.CellValue(sourceRow, itemsColumn);
    const QVariant target = unitID == -1 ? QVariant() : m_items->SameCodeInUnit(item, unitID);
    if (!target.isNull()) {
        if (target != item)
            grid.SetCellValue(sourceRow, itemsColumn, target);
    } else if (!item.isNull() && !(unitID != -1 && m_items->HiddenItemOfUnit(item, unitID))) {
        grid.SetCellValue(sourceRow, itemsColumn, QVariant());
    }
}

// --- TrpsUnitItemsColumnEditor ---

TrpsUnitItemsColumnEditor::TrpsUnitItemsColumnEditor() : m_settings(std::make_unique<TrpsUnitItemsComboBox>())
{
    // One list serves all rows, whose units differ, so it is loaded with the items of all units;
    // CreateEditor narrows it per row.
    m_settings->Properties()->SetAllUnitsItems(true);
}

TrpsUnitItemsColumnEditor::~TrpsUnitItemsColumnEditor() = default;

TrpsUnitItemsComboBoxProperties* TrpsUnitItemsColumnEditor::Properties() const
{
    return m_settings->Properties();
}

kis::ui::LookupCombo& TrpsUnitItemsColumnEditor::Settings() const
{
    return *m_settings;
}

void TrpsUnitItemsColumnEditor::SetActive(bool active)
{
    Properties()->SetActive(active);
}

// The first pass finds the code of the given item, the second the first row of the wanted unit
// with that code, ignoring case. A null or unlisted item, or one with an empty code, leaves code
// empty, so the second pass is skipped and null is returned.
QVariant TrpsUnitItemsColumnEditor::SameCodeInUnit(const QVariant& itemID, int unitID) const
{
    const QStandardItemModel& list = *Properties()->List();
    // The pointer from list.item is used unchecked, so each row must have an item in all three
    // columns.
    const auto cell = [&list](int row, int column) { return list.item(row, column)->data(Qt::EditRole); };
    QString code;
    for (int row = 0; row < list.rowCount() && code.isEmpty(); ++row)
        if (!itemID.isNull() && cell(row, colID).toString() == itemID.toString())
            code = cell(row, colCode).toString();
    for (int row = 0; row < list.rowCount() && !code.isEmpty(); ++row)
        if (cell(row, colUnitID).toInt() == unitID &&
            cell(row, colCode).toString().compare(code, Qt::CaseInsensitive) == 0)
            return cell(row, colID);
    return {};
}

bool TrpsUnitItemsColumnEditor::HiddenItemOfUnit(const QVariant& itemID, int unitID) const
{
    const TacUnits* units = Properties()->Units();
    const TacUnit* unit = units ? units->GetUnitByID(unitID) : nullptr;
    const int id = IntegerOf(itemID);
    // The item must be found without regard to rights and missing when rights apply. Without
    // units, without the unit or with an ID that is no integer the answer is false.
    return unit && id != -1 && unit->GetUnitItemExistsByID(id) && !unit->GetUnitItemExistsByIDRights(id);
}

kis::ui::LookupCombo* TrpsUnitItemsColumnEditor::CreateEditor(QWidget* parent, const kis::ui::Grid& grid,
                                                              int sourceRow)
{
    auto* editor = new TrpsUnitItemsComboBox(parent);
    CopyList(*editor);
    // Only the items of the row's unit are offered.
    const int unitsColumn = grid.ColumnOfField(m_unitsField);
    // The unit is read from the row when the editor is created. A grid without the unit column, or
    // a row without a unit, passes -1 to the filter.
    const int unitID = unitsColumn < 0 ? -1 : IntegerOf(grid.CellValue(sourceRow, unitsColumn));
    editor->SetListFilter(QStringLiteral("ID_UTVARU"), unitID);
    return editor;
}

std::optional<QString> TrpsUnitItemsColumnEditor::Text(const QVariant& value) const
{
    const QString text = TrpsLookupColumnEditor::Text(value).value_or(QString());
    return text.isEmpty() ? Properties()->GetDisplayLookupText(value) : text;
}

// --- TrpsGridLookupColumnEditor ---

TrpsGridLookupColumnEditor::TrpsGridLookupColumnEditor() : m_settings(std::make_unique<TrpsGridLookup>()) {}

TrpsGridLookupColumnEditor::~TrpsGridLookupColumnEditor() = default;

kis::ui::LookupCombo& TrpsGridLookupColumnEditor::Settings() const
{
    return *m_settings;
}

kis::ui::LookupCombo* TrpsGridLookupColumnEditor::CreateEditor(QWidget* parent, const kis::ui::Grid&, int)
{
    auto* editor = new TrpsGridLookup(parent);
    // The list is copied before the properties, because Assign ends by applying the period to the
    // list's data set and does nothing there without one.
    CopyList(*editor);
    editor->Properties()->Assign(*m_settings->Properties());
    return editor;
}

// musNone collects both kinds of column, musUnits just the item columns, and another setting hides
// nothing.
void HideUnitsColumns(kis::ui::Grid& grid, TModuleUnitsSettings setting)
{
    std::vector<int> hidden;
    if (setting == musNone)
        hidden = grid.ColumnsWithEditor(TrpsUnitsColumnEditor::EditorKind());
    if (setting == musNone || setting == musUnits)
        for (const int column : grid.ColumnsWithEditor(TrpsUnitItemsColumnEditor::EditorKind()))
            hidden.push_back(column);
    for (const int column : hidden) {
        // The declaration is changed as a copy and takes effect through UpdateColumn.
        kis::ui::GridColumn declaration = grid.Column(column);
        declaration.Visible = false;
        declaration.Customizable = false;
        grid.UpdateColumn(column, declaration);
    }
}
