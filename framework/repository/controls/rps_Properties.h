#pragma once

#include "appframe/runtime/ac_VarList.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "ui/Grid.h"
#include "ui/GroupingProxy.h"

#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

// The components through which agenda windows declare their data and behaviour: the list
// window's TrpsGridProperties, the editor's TrpsEditProperties, a master-detail editor's
// TrpsDetailProperties for each detail page, and a detail grid's TrpsGridUnificator. The list and
// editor windows read the settings, fire the events and honour the collections.

using TSelectionChanged = std::function<void(kis::ui::Grid* sender)>;
using TGridGetEditClassNameEvent = std::function<void(QString& editClassName)>;
using TGridGetRelationsIdentification = std::function<void(QString& relationsIdentification)>;
using TGridGetInsertParameters = std::function<void(TVarList& parameters)>;
using TGridGetOpenParameters = std::function<void(TVarList& parameters)>;
using TDataSetErrorEvent = std::function<void(const std::exception& error, bool& handled)>;
using TCheckStateColumsEvent = std::function<void(QObject* sender, int position, bool visible, bool& ok)>;
using TEditAfterDuplicateRecordEvent = std::function<void(int sourceRecID)>;
using TEditGetIdentificationFieldEvent = std::function<void(QString& identification)>;
using TDataSetNotifyEvent = std::function<void(kis::data::DataSet& dataSet)>;
using TPropertiesNotifyEvent = std::function<void()>;

enum TcxDataSortOrder
{
    soNone,
    soAscending,
    soDescending
};

// One step of a default sorting: a column's field, compared without regard to case.
struct TrpsSortingItem
{
    QString FieldName;
    TcxDataSortOrder SortOrder = soAscending;
};

// A default sorting; the first item is the primary sort.
class TrpsSortingCollection
{
public:
    explicit TrpsSortingCollection(QObject* owner = nullptr) : m_owner(owner) {}

    QObject* GetOwner() const { return m_owner; }
    TrpsSortingItem& Add();
    TrpsSortingItem& Insert(int index);
    const TrpsSortingItem& Items(int index) const;
    // Assigns into the existing item.
    void SetItems(int index, const TrpsSortingItem& item);
    int Count() const { return static_cast<int>(m_items.size()); }
    void Clear() { m_items.clear(); }
    // Copies the items one by one.
    void Assign(const TrpsSortingCollection& source);
    // The grid's sorting becomes this one: for each item the first column of its field; an item
    // without a column is skipped.
    void ApplyTo(kis::ui::Grid& grid) const;

private:
    QPointer<QObject> m_owner;
    std::vector<TrpsSortingItem> m_items;
};

// Where a record-state column of a list stands (-1: where the view puts it) and whether it shows.
// A new position is taken only when the check callback agrees.
class TrpsStateColumn : public QObject
{
    Q_OBJECT
public:
    explicit TrpsStateColumn(QObject* owner = nullptr) : QObject(owner) {}

    int Position() const { return m_position; }
    void SetPosition(int position);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    void SetCheckStateColumns(TCheckStateColumsEvent check) { m_check = std::move(check); }
    // Takes the position (through the check) and then the visibility.
    void Assign(const TrpsStateColumn& source);

private:
    int m_position = -1;
    bool m_visible = false;
    TCheckStateColumsEvent m_check;
};

// The nine record-state columns of the agenda tables. No two share a position of 0 or more; a
// clash with the record-state column is an error, any other is refused silently.
class TrpsStateColums : public QObject
{
    Q_OBJECT
public:
    explicit TrpsStateColums(QObject* owner = nullptr);

    TrpsStateColumn& DatumAktivovano() { return m_columns[0]; }
    TrpsStateColumn& DatumAktivovanoBilance() { return m_columns[1]; }
    TrpsStateColumn& DatumAktivovanoUcetnictvi() { return m_columns[2]; }
    TrpsStateColumn& DatumKontrolovano() { return m_columns[3]; }
    TrpsStateColumn& DatumPorizeno() { return m_columns[4]; }
    TrpsStateColumn& DatumUzavreno() { return m_columns[5]; }
    TrpsStateColumn& DatumZarazeno() { return m_columns[6]; }
    TrpsStateColumn& StavZaznamu() { return m_columns[7]; }
    TrpsStateColumn& Schvaleno() { return m_columns[8]; }
    // The column of the field ("STAV_ZAZNAMU", ...); none for another field.
    TrpsStateColumn* ColumnOfField(const QString& fieldName);
    static const QStringList& FieldNames();

    void DoCheckStateColumns(QObject* sender, int position, bool visible, bool& ok);

private:
    TrpsStateColumn m_columns[9];
};

// The settings and events of a list window (component name "GridProperties").
class TrpsGridProperties : public QObject
{
    Q_OBJECT
public:
    explicit TrpsGridProperties(QObject* owner = nullptr);
    ~TrpsGridProperties() override;

    bool AllowConfiguration = true;
    bool AllowFunction = false;
    bool AllowNotations = true;
    bool AllowPrint = false;
    bool AllowRecordInfo = true;
    bool AllowStates = false;
    QString ConfigurationClassName;
    // The stored procedure that deletes one record by its ID, as the editor's delete does; the list
    // deletes through it. Without it the list offers no deletion.
    QString DeleteProcedure;
    QString EditClassName;
    QString FieldsToOrderStateChange;
    QString FieldsToStateChange;
    bool GridColumnAutoWidth = true;
    bool GridColumnFilters = true;
    bool GridFilterPanel = false;
    bool GridFilterRow = false;
    bool GridFooter = true;
    bool GridGroupPanel = true;
    kis::ui::GroupFooterMode GridGroupsFooterStyle = kis::ui::GroupFooterMode::WhenExpanded;
    bool GridMultiSelect = true;
    bool InfoPanelVisible = true;
    QString KeyFieldNames;
    // The input of spSeznam's procedure that, given a record's key, makes it give that record
    // alone, as the list shows it with its other parameters. The list reads every record with it
    // null, and one record again after an editor saved it.
    QString KeyParamName;
    QString RelationsIdentification;
    bool SwitchToSQLMemTable = false;
    QString TableName;
    bool TopPanelVisible = false;

    bool AllowPeriods() const { return m_allowPeriods; }
    // False also clears AllowPeriodsSegments.
    void SetAllowPeriods(bool value);
    bool AllowPeriodsSegments() const { return m_allowPeriodsSegments; }
    // True is taken only while AllowPeriods is set.
    void SetAllowPeriodsSegments(bool value);
    TrpsSortingCollection& Sorting() { return *m_sorting; }
    void SetSorting(const TrpsSortingCollection& sorting) { m_sorting->Assign(sorting); }
    TrpsStateColums& StateColumns() { return *m_stateColumns; }

    // The handler's answer when OnGetEditClassName is set (it starts from an empty name),
    // else EditClassName.
    QString GetEditClassName() const;
    // RelationsIdentification as OnGetRelationsIdentification leaves it.
    QString GetRelationsIdentification() const;

    TDataSetNotifyEvent AfterCloseData, AfterDelete, AfterOpenData, BeforeCloseData, BeforeDelete,
        BeforeOpenData;
    TPropertiesNotifyEvent AfterEditFormClose;
    TDataSetErrorEvent OnDataSetDeleteError;
    TGridGetEditClassNameEvent OnGetEditClassName;
    TGridGetInsertParameters OnGetInsertParameters;
    TGridGetOpenParameters OnGetOpenParameters;
    TGridGetRelationsIdentification OnGetRelationsIdentification;
    TSelectionChanged OnSelectionChanged;

    virtual void DoAfterCloseData(kis::data::DataSet& dataSet);
    virtual void DoAfterDelete(kis::data::DataSet& dataSet);
    virtual void DoAfterEditFormClose();
    virtual void DoAfterOpenData(kis::data::DataSet& dataSet);
    virtual void DoBeforeCloseData(kis::data::DataSet& dataSet);
    virtual void DoBeforeDelete(kis::data::DataSet& dataSet);
    virtual void DoBeforeOpenData(kis::data::DataSet& dataSet);
    virtual void DoSelectionChanged(kis::ui::Grid* sender);
    void DoOnDataSetDeleteError(const std::exception& error, bool& handled);

private:
    bool m_allowPeriods = false;
    bool m_allowPeriodsSegments = false;
    std::unique_ptr<TrpsSortingCollection> m_sorting;
    std::unique_ptr<TrpsStateColums> m_stateColumns;
};

class TrpsRequiredControlsCollection;

// A control that is bound to no field but must be filled; from a record state on (FromState),
// or always (a negative FromState).
class TrpsRequiredControlItem
{
public:
    explicit TrpsRequiredControlItem(TrpsRequiredControlsCollection& collection) : m_collection(collection) {}

    QWidget* Control() const { return m_control; }
    void SetControl(QWidget* control);
    bool Enabled = true;
    int FromState = -1;
    // The control's name, "unassigned" without a control.
    QString DisplayName() const;
    // Takes over the other item's control, Enabled and FromState.
    void Assign(const TrpsRequiredControlItem& source);

private:
    friend class TrpsRequiredControlsCollection;
    TrpsRequiredControlsCollection& m_collection;
    QPointer<QWidget> m_control;
    // Compared only: the pointer is already cleared when the control's destruction is announced.
    const QObject* m_watched = nullptr;
};

// Required controls; an item whose control is destroyed leaves the collection.
class TrpsRequiredControlsCollection : public QObject
{
    Q_OBJECT
public:
    explicit TrpsRequiredControlsCollection(QObject* owner = nullptr) : QObject(owner) {}

    QObject* GetOwner() const { return parent(); }
    TrpsRequiredControlItem& Add();
    TrpsRequiredControlItem& Insert(int index);
    TrpsRequiredControlItem& Items(int index) const;
    void SetItems(int index, const TrpsRequiredControlItem& item);
    int Count() const { return static_cast<int>(m_items.size()); }
    void Clear() { m_items.clear(); }
    void Assign(const TrpsRequiredControlsCollection& source);
    // Text fields of every kind may be required; check boxes, grids and the like may not.
    static bool IsRequiredControl(const QWidget* control);

private:
    friend class TrpsRequiredControlItem;
    void Watch(const QWidget* control);
    void RemoveControl(QObject* control);

    std::vector<std::unique_ptr<TrpsRequiredControlItem>> m_items;
};

// The settings and events of an editor window (component name "EditProperties"). A control it
// refers to that is destroyed is forgotten.
class TrpsEditProperties : public QObject
{
    Q_OBJECT
public:
    explicit TrpsEditProperties(QObject* owner = nullptr);
    ~TrpsEditProperties() override;

    bool AllowBooks = true;
    bool AllowConfiguration = true;
    bool AllowDocuments = true;
    bool AllowFunction = false;
    bool AllowNotations = true;
    bool AllowPrint = false;
    bool AllowRecordInfo = true;
    bool AllowRelations = true;
    bool AllowStates = false;
    QString ConfigurationClassName;
    QString GeneratorField = QStringLiteral("ID");
    QString GeneratorName;
    QString IdentificationField = QStringLiteral("ID");
    bool InfoPanelVisible = true;
    QStringList RelationsClasses;
    QString TableName;

    TrpsRequiredControlsCollection& RequiredControls() { return *m_requiredControls; }
    void SetRequiredControls(const TrpsRequiredControlsCollection& controls)
    {
        m_requiredControls->Assign(controls);
    }
    QComboBox* StateComboBox() const { return m_stateComboBox; }
    void SetStateComboBox(QComboBox* comboBox) { m_stateComboBox = comboBox; }
    QWidget* StartControl() const { return m_startControl; }
    void SetStartControl(QWidget* control) { m_startControl = control; }
    // IdentificationField as OnGetIdentificationField leaves it.
    QString GetIdentificationField() const;

    TDataSetNotifyEvent AfterMainDataClose, AfterMainDataDelete, AfterMainDataInsert, AfterMainDataOpen,
        AfterMainDataPost, BeforeMainDataClose, BeforeMainDataDelete, BeforeMainDataInsert,
        BeforeMainDataOpen, BeforeMainDataPost;
    TEditAfterDuplicateRecordEvent AfterRecordDuplicate;
    TEditGetIdentificationFieldEvent OnGetIdentificationField;
    TDataSetErrorEvent OnMainDataSetDeleteError, OnMainDataSetInsertError, OnMainDataSetPostError;

    virtual void DoAfterMainDataClose(kis::data::DataSet& dataSet);
    virtual void DoAfterMainDataDelete(kis::data::DataSet& dataSet);
    virtual void DoAfterMainDataInsert(kis::data::DataSet& dataSet);
    virtual void DoAfterMainDataOpen(kis::data::DataSet& dataSet);
    virtual void DoAfterMainDataPost(kis::data::DataSet& dataSet);
    virtual void DoAfterRecordDuplicate(int sourceRecID);
    virtual void DoBeforeMainDataClose(kis::data::DataSet& dataSet);
    virtual void DoBeforeMainDataDelete(kis::data::DataSet& dataSet);
    virtual void DoBeforeMainDataInsert(kis::data::DataSet& dataSet);
    virtual void DoBeforeMainDataOpen(kis::data::DataSet& dataSet);
    virtual void DoBeforeMainDataPost(kis::data::DataSet& dataSet);
    void DoOnMainDataSetDeleteError(const std::exception& error, bool& handled);
    void DoOnMainDataSetInsertError(const std::exception& error, bool& handled);
    void DoOnMainDataSetPostError(const std::exception& error, bool& handled);

private:
    std::unique_ptr<TrpsRequiredControlsCollection> m_requiredControls;
    QPointer<QComboBox> m_stateComboBox;
    QPointer<QWidget> m_startControl;
};

// Gives a detail grid the common look and behaviour. MultiSelect, ColumnAutoWidth,
// ColumnFiltering and KeyFieldNames are the grid's own, read and written through.
class TrpsGridUnificator : public QObject
{
    Q_OBJECT
public:
    explicit TrpsGridUnificator(QObject* owner = nullptr) : QObject(owner) {}

    kis::ui::Grid* Grid() const { return m_grid; }
    // A new grid is unified (unless loading) and its options written back as read.
    void SetGrid(kis::ui::Grid* grid);
    // True, True, False without a grid.
    bool ColumnAutoWidth() const;
    void SetColumnAutoWidth(bool value);
    bool ColumnFiltering() const;
    void SetColumnFiltering(bool value);
    bool MultiSelect() const;
    void SetMultiSelect(bool value);
    // Of a grid over a data set: its key fields, "ID" when none are set; else empty.
    QString KeyFieldNames() const;
    void SetKeyFieldNames(const QString& value);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }
    bool SeparateEditing() const { return m_separateEditing; }
    void SetSeparateEditing(bool value) { m_separateEditing = value; }
    // While the window sets its components up, a new grid is only stored.
    bool Loading() const { return m_loading; }
    void SetLoading(bool value) { m_loading = value; }

    void DoUnificate();

protected:
    // Enter moves to the next cell when rows are edited in the grid.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<kis::ui::Grid> m_grid;
    bool m_readOnly = false;
    bool m_separateEditing = true;
    bool m_loading = false;
};

// The settings and events of one detail of a master-detail editor.
class TrpsDetailProperties : public QObject
{
    Q_OBJECT
public:
    explicit TrpsDetailProperties(QObject* owner = nullptr);
    ~TrpsDetailProperties() override;

    bool DelayedOpenData = true;
    QString EditClassName;
    QString ForeignKeyFieldName;
    bool LockAllDetails = false;
    bool LockMaster = false;
    QString TableName;

    kis::data::DataSetModel* DataSource() const { return m_dataSource; }
    // A query behind the new source takes the detail's ReadOnly.
    void SetDataSource(kis::data::DataSetModel* dataSource);
    bool Enabled() const { return m_enabled; }
    // The page of the detail, its tab included, is enabled and shown, or neither.
    void SetEnabled(bool value);
    TrpsGridUnificator* GridUnificator() const { return m_gridUnificator; }
    void SetGridUnificator(TrpsGridUnificator* unificator);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value);
    bool SeparateEditing() const { return m_separateEditing; }
    void SetSeparateEditing(bool value);
    TrpsSortingCollection& Sorting() { return *m_sorting; }
    void SetSorting(const TrpsSortingCollection& sorting) { m_sorting->Assign(sorting); }
    QWidget* StartControl() const { return m_startControl; }
    void SetStartControl(QWidget* control) { m_startControl = control; }
    QWidget* TabSheet() const { return m_tabSheet; }
    void SetTabSheet(QWidget* page) { m_tabSheet = page; }

    // The window has set its components up: the unificator takes the detail's settings and
    // unifies its grid.
    void Loaded();

    TDataSetNotifyEvent AfterDataClose, AfterDataDelete, AfterDataOpen, AfterDataPost, BeforeDataClose,
        BeforeDataDelete, BeforeDataOpen, BeforeDataPost;
    TEditAfterDuplicateRecordEvent AfterRecordDuplicate;
    TDataSetErrorEvent OnDataSetDeleteError, OnDataSetInsertError, OnDataSetPostError;
    TGridGetOpenParameters OnGetOpenParameters;

    virtual void DoAfterDataClose(kis::data::DataSet& dataSet);
    virtual void DoAfterDataDelete(kis::data::DataSet& dataSet);
    virtual void DoAfterDataOpen(kis::data::DataSet& dataSet);
    virtual void DoAfterDataPost(kis::data::DataSet& dataSet);
    virtual void DoAfterRecordDuplicate(int sourceRecID);
    virtual void DoBeforeDataClose(kis::data::DataSet& dataSet);
    virtual void DoBeforeDataDelete(kis::data::DataSet& dataSet);
    virtual void DoBeforeDataOpen(kis::data::DataSet& dataSet);
    virtual void DoBeforeDataPost(kis::data::DataSet& dataSet);
    void DoOnDataSetDeleteError(const std::exception& error, bool& handled);
    void DoOnDataSetInsertError(const std::exception& error, bool& handled);
    void DoOnDataSetPostError(const std::exception& error, bool& handled);

private:
    void PassReadOnlyToQuery();

    QPointer<kis::data::DataSetModel> m_dataSource;
    bool m_enabled = true;
    QPointer<TrpsGridUnificator> m_gridUnificator;
    bool m_readOnly = false;
    bool m_separateEditing = true;
    std::unique_ptr<TrpsSortingCollection> m_sorting;
    QPointer<QWidget> m_startControl;
    QPointer<QWidget> m_tabSheet;
};
