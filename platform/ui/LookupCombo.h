#pragma once

#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class QAbstractItemModel;
class QComboBox;
class QKeyEvent;
class QToolButton;
class QTreeView;

namespace kis::ui {

class LookupListProxy;

// A column of the drop-down list: the list source's field, its caption and widths. A column of
// width 0 is not shown, though it may still be the displayed field.
struct LookupColumn
{
    QString FieldName;
    QString Caption;
    int MinWidth = 0;
    int Width = 80;
    bool SortAscending = false;
};

// A combo box whose value is the key field of a row of a list model and whose drop-down is a grid
// of the list's columns. Fields are the list's columns named by their header (the data set
// model's field-name role, else the header text); field names compare without regard to case.
// The value is kept also when the list has no row for it: the combo then shows
// MissingValueText. Buttons may follow the drop-down button (index 0), numbered from 1.
class LookupCombo : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QVariant EditValue READ EditValue WRITE SetEditValue NOTIFY EditValueChanged USER true)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit LookupCombo(QWidget* parent = nullptr);
    ~LookupCombo() override;

    QAbstractItemModel* ListSource() const { return m_source; }
    void SetListSource(QAbstractItemModel* model);
    // Key fields separated by ";"; the first one is the value's field.
    const QString& KeyFieldNames() const { return m_keyFieldNames; }
    void SetKeyFieldNames(const QString& names);
    QStringList KeyFields() const;
    // The key field of that name (without regard to case), the first one for an empty name;
    // empty when none.
    QString KeyFieldFor(const QString& fieldName) const;
    // The field shown in the edit part; the first list column when empty.
    const QString& ListFieldName() const { return m_listFieldName; }
    void SetListFieldName(const QString& name);
    const QList<LookupColumn>& ListColumns() const { return m_columns; }
    void SetListColumns(const QList<LookupColumn>& columns);
    void SetDropDownRows(int rows);
    const QKeySequence& ClearKey() const { return m_clearKey; }
    void SetClearKey(const QKeySequence& key) { m_clearKey = key; }
    const QKeySequence& RefreshKey() const { return m_refreshKey; }
    void SetRefreshKey(const QKeySequence& key) { m_refreshKey = key; }
    // A further key that reloads the list, where a window gives one beside RefreshKey.
    void AddRefreshKey(const QKeySequence& key) { m_otherRefreshKeys << key; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);

    // Null when nothing is chosen.
    QVariant EditValue() const { return m_value; }
    void SetEditValue(const QVariant& value);
    QString DisplayText() const;

    // The list source's column of the field; -1 when absent.
    int FieldColumn(const QString& fieldName) const;
    // The first row of the list source whose field holds the value (text without regard to case);
    // -1 when none.
    int FindRow(const QString& fieldName, const QVariant& value) const;
    QVariant ListValue(int row, const QString& fieldName) const;
    // Rows shown in the drop-down (after the list filter).
    int ListRowCount() const;
    // Shows only the rows whose field equals the value, until cleared.
    void SetListFilter(const QString& fieldName, const QVariant& value);
    void ClearListFilter();
    bool ListFiltered() const;

    // A button after the drop-down button, showing the icon or else the text; its index (from 1).
    int AddButton(const QIcon& icon, const QString& text, const QString& toolTip);
    void RemoveButton(int index);
    QToolButton* Button(int index) const;
    int ButtonCount() const { return static_cast<int>(m_buttons.size()) + 1; }

    QComboBox* Combo() const;
    QTreeView* ListView() const { return m_view; }
    // Opens the drop-down when CanDropDown allows it.
    void ShowPopup();

signals:
    void EditValueChanged(const QVariant& value);
    // A button after the drop-down button was clicked.
    void ButtonClicked(int index);
    void RefreshKeyPressed();

protected:
    // The drop-down opens only over a list with rows.
    virtual bool CanDropDown() const;
    // What the edit part shows for a value the list lacks; empty by default.
    virtual QString MissingValueText(const QVariant& value) const;
    // True when the key is consumed: a refresh key and, unless read-only, the clear key.
    virtual bool KeyPressed(QKeyEvent* event);
    bool IsRefreshKey(const QKeyEvent& event) const;
    // Called when the drop-down is about to open and after it closed.
    // Called when the value changed, after it was announced, also while the control's signals are
    // blocked (a data binder showing its field): what follows the value must follow it however it
    // was set.
    virtual void EditValueSet() {}
    virtual void PopupOpening() {}
    virtual void PopupClosed() {}
    virtual void ReadOnlyChanged() {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class LookupComboBox;

    void FollowEditColour();
    void ApplyColumns();
    void Synchronise();
    void RowActivated(int row);
    int SourceRowOfProxyRow(int row) const;

    QPointer<QAbstractItemModel> m_source;
    LookupListProxy* m_proxy;
    QComboBox* m_combo;
    QTreeView* m_view;
    QList<QPointer<QToolButton>> m_buttons;
    QString m_keyFieldNames;
    QString m_listFieldName;
    QList<LookupColumn> m_columns;
    QKeySequence m_clearKey{Qt::Key_Delete};
    QKeySequence m_refreshKey{Qt::Key_F5};
    QList<QKeySequence> m_otherRefreshKeys;
    QVariant m_value;
    bool m_readOnly = false;
    QList<QMetaObject::Connection> m_sourceConnections;
};

} // namespace kis::ui
