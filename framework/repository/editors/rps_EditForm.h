#pragma once

#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_MenuForm.h"

#include "appframe/models/ac_States.h"

#include "core/Variant.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"

#include <QColor>
#include <QDate>
#include <QPointer>
#include <QStringList>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class TacQuery;
class TacTransaction;
class TacUpdateSQL;
class TrpsEditProperties;

namespace kis::data {
class DataSet;
class Field;
class UpdateSql;
} // namespace kis::data

namespace kis::ui {
class DataBinder;
}

namespace Ui {
class TrpsEditForm;
}

enum TEditType
{
    etSingle,
    etMasterDetail
};

enum TEditStatus
{
    esNormal,
    esDetail
};

// Colours of required controls: required now, and required from a later record state on.
inline const QColor clRequiredControl(252, 236, 205);
inline const QColor clFutureRequiredControl(204, 255, 204);

// The editor window every agenda's record editor derives from: one record of the agenda's main
// table (or a set of records to step through), read by qMain and written through usMain in the
// window's own transaction traMain. A module editor gives qMain its select, usMain its
// statements and EditProperties its table, generator and start control, and puts its data
// controls (each naming its field by "dataField") on tsMain (its .ui set up on tsMain()) or on
// further pages of pcEdit.
class TrpsEditForm : public TrpsMenuForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsEditForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                      const TVarList* internalParameters = nullptr);
    ~TrpsEditForm() override;

    // Components of the base form.
    QWidget* pnlClient() const;
    QTabWidget* pcEdit() const;
    QWidget* tsMain() const;
    TacQuery* qMain() const { return m_qMain; }
    TacUpdateSQL* usMain() const { return m_usMain; }
    TacTransaction* traMain() const { return m_traMain; }
    kis::data::DataSetModel* dsMain() const { return m_dsMain; }
    TrpsEditProperties* EditProperties() const { return m_editProperties; }
    kis::ui::DataBinder& Binder() const { return *m_binder; }
    QMenu* MainPopupMenu() const { return m_popupMenu; }
    // Panels from the left; none out of range.
    QLabel* StatusPanel(int index) const;

    QAction* actNewRecord() const { return m_actNewRecord; }
    QAction* actDuplicateRecord() const { return m_actDuplicateRecord; }
    QAction* actSaveRecord() const { return m_actSaveRecord; }
    QAction* actSaveAndNewRecord() const { return m_actSaveAndNewRecord; }
    QAction* actCancelRecord() const { return m_actCancelRecord; }
    QAction* actRefresh() const { return m_actRefresh; }
    QAction* actDeleteRecord() const { return m_actDeleteRecord; }
    QAction* actFirstRecord() const { return m_actFirstRecord; }
    QAction* actPreviousRecord() const { return m_actPreviousRecord; }
    QAction* actNextRecord() const { return m_actNextRecord; }
    QAction* actLastRecord() const { return m_actLastRecord; }
    QAction* actOptions() const { return m_actOptions; }
    QAction* actSelectValues() const { return m_actSelectValues; }

    // State.
    TEditMode EditMode() const { return m_editMode; }
    void SetEditMode(TEditMode mode) { m_editMode = mode; }
    bool BrowsingMode() const { return m_editMode == emBrowse; }
    const QString& CallClassName() const { return m_callClassName; }
    void SetCallClassName(const QString& name) { m_callClassName = name; }
    TEditStatus EditStatus() const { return m_editStatus; }
    void SetEditStatus(TEditStatus status) { m_editStatus = status; }
    const QString& ForeignKeyFieldName() const { return m_foreignKeyFieldName; }
    void SetForeignKeyFieldName(const QString& name) { m_foreignKeyFieldName = name; }
    int ForeignKeyFieldValue() const { return m_foreignKeyFieldValue; }
    void SetForeignKeyFieldValue(int value) { m_foreignKeyFieldValue = value; }
    bool AllowPeriods() const { return m_allowPeriods; }
    void SetAllowPeriods(bool value) { m_allowPeriods = value; }
    int PeriodID() const { return m_periodID; }
    QDate PeriodDateFrom() const { return m_periodDateFrom; }
    void SetPeriodDateFrom(QDate date) { m_periodDateFrom = date; }
    QDate PeriodDateTo() const { return m_periodDateTo; }
    void SetPeriodDateTo(QDate date) { m_periodDateTo = date; }
    bool UseTableName() const { return m_useTableName; }
    void SetUseTableName(bool value) { m_useTableName = value; }
    // Which states the table's records pass through (read at start with AllowStates).
    const TTableStatesOptions& StatesOptions() const { return m_statesOptions; }
    void SetStatesOptions(const TTableStatesOptions& options) { m_statesOptions = options; }
    TacTransaction* Transaction() const;
    void SetTransaction(TacTransaction* transaction);
    const QString& OriginalCaption() const { return m_originalCaption; }
    void SetOriginalCaption(const QString& caption) { m_originalCaption = caption; }
    bool MainDataInDuplicate() const { return m_mainDataInDuplicate; }
    void SetMainDataInDuplicate(bool value) { m_mainDataInDuplicate = value; }
    bool MainDataInInsert() const { return m_mainDataInInsert; }
    void SetMainDataInInsert(bool value) { m_mainDataInInsert = value; }
    const QStringList& RequestedRecords() const { return m_requestedRecords; }
    // The IDs of the main query's rows in their order.
    QString GetEditedRecords(int index) const;
    // -1 without the list.
    int GetEditedRecordsCount() const { return static_cast<int>(m_editedRecords.size()); }
    // An index below 0 or beyond the count appends; a text already listed is not added again.
    void SetEditedRecords(int index, const QString& id);
    int EditedRecordNo() const { return m_editedRecordNo; }

    // Opening the data.
    virtual bool DataOpen(const QStringList& records);
    virtual bool MainDataOpen(const QStringList& records);
    virtual void MainDataClose();
    bool TransactionInitialize(TacTransaction* transaction);
    bool QueryInitialize(TacQuery* query);
    QString HackSQL(const QString& selectText) const;
    bool LockMainRecord();
    bool LockEditedRecords(const QString& tableName, const QStringList& ids);
    // Ends the window's record locks once nothing is edited or waits to be saved.
    void ReleaseRecordLocks();
    virtual bool HasWorkInProgress() const;
    // The table a view shows, found in the catalogue; the name itself for a table.
    QString PhysicalTableName(const QString& name) const;

    virtual TacQuery* GetMainQuery() const;
    virtual kis::data::DataSetModel* GetMainDataSource() const { return m_mainDataSource; }
    virtual void SetMainDataSource(kis::data::DataSetModel* source);
    TacQuery* GetCurrentQuery() const;
    kis::data::DataSetModel* GetCurrentDataSource() const { return m_currentDataSource; }
    virtual void SetCurrentDataSource(kis::data::DataSetModel* source) { m_currentDataSource = source; }
    virtual QString GetCurrentTableName() const;
    QString GetMainTableName() const;
    int GetEditedRecordID() const;
    int GetEditedRecordIDReference() const;
    int GetEditedRecordPeriodID() const;
    int GetMainEditedRecordID() const;
    int GetEditedRecordState() const;
    virtual TEditType GetEditType() const { return etSingle; }
    virtual bool GetWorkWithData() const;

    int GetPagesCount() const;
    QWidget* GetPages(int index) const;
    QWidget* GetActivePage() const;
    void SetActivePage(QWidget* page);
    int GetActivePageIndex() const;
    void SetActivePageIndex(int index);
    int FindPageByControl(const QWidget* control) const;
    static bool FindControlOnControl(const QWidget* control, const QWidget* container);

    // Record operations.
    virtual void MainDataInsert();
    virtual void DataInsert();
    virtual bool MainDataPost();
    virtual bool DataPost();
    virtual void MainDataCancel();
    virtual void DataCancel();
    virtual void MainDataRefresh();
    virtual void MainDataDuplicate();
    virtual void MainDataDelete();
    virtual void DataFirst();
    virtual void DataPrevious();
    virtual void DataNext();
    virtual void DataLast();
    virtual bool GetDataChanged() const;
    // The dialog's answer (mrYes, mrNo, mrCancel), 0 when nothing was asked.
    int CheckPostDataChanged(bool withCancel);
    int CheckCancelData();
    void SelectValues();
    void SendMesssageToEditRefreshDetails();

    virtual bool OnNewRecordUpdate() const;
    virtual bool OnDuplicateRecordUpdate() const;
    virtual bool OnSaveRecordUpdate() const;
    virtual bool OnSaveAndNewRecordUpdate() const;
    virtual bool OnCancelRecordUpdate() const;
    virtual bool OnRefreshRecordUpdate() const;
    virtual bool OnDeleteRecordUpdate() const;
    virtual bool OnFirstRecordUpdate() const;
    virtual bool OnPreviousRecordUpdate() const;
    virtual bool OnNextRecordUpdate() const;
    virtual bool OnLastRecordUpdate() const;
    // Sets every action's enabled state from its test.
    void UpdateActions();

    // Controls.
    virtual void HackSystemFields(kis::data::DataSet* dataSet);
    virtual void SetUnitsComponents();
    void SetUnitsComponent(QWidget* control);
    virtual void ColourRequiredControls();
    void ColourDBRequiredControls(QWidget* control);
    void ColourNonDBRequiredControls();
    static void ColourRequiredControl(QWidget* control, bool future);
    bool CheckRequiredControls();
    // Edits whose text does not fill their mask (an IČ of seven digits) refuse the save.
    bool CheckMaskedControls();
    // A control refused what the user typed: the message names its field and says why, and the
    // user is back in the control.
    void ShowRefusal(QWidget* control, const QString& reason);
    // A required field the database would get empty: the message names it and the user is put into
    // its control where it has one. False for any other error.
    bool ShowRequiredFieldError(const std::exception& error);
    // How the user knows a field: its display label when the form gives one, else the caption
    // of its control's label ("IČ", not "ICO").
    QString FieldCaption(const kis::data::Field& field) const;
    QString ControlCaption(const QWidget* control) const;
    bool CheckDBRequiredControls(QWidget* control);
    bool CheckNonDBRequiredControls();
    bool CheckNonDBRequiredControl(QWidget* control);
    kis::data::DataSet* GetDataSource(const QWidget* control) const;
    QString GetDataFieldName(const QWidget* control) const;
    void SetPeriod(int periodID);
    void InitializeGridLookups(QWidget* control);
    void SetFormCaption(const QString& caption) override;
    void RefreshStatusBarRecordsInformation();
    void SetEditedRecordNo(int number);
    QString TranslateState(const kis::data::DataSet* dataSet) const;
    void DisableEditControls(QWidget* control);
    virtual void FocusInitialization();
    virtual void FocusControlAfterInsert();
    QString GetFormInformation() const override;
    int GetFormMinWidth() const override { return 340; }

    void FormThread() override;

protected:
    // The new record's values as the window gave them: the record counts as changed once they
    // differ (a default the window sets later, once its lists are read, is no change).
    void RememberInsertValues();
    void BuildMenu() override;
    void BuildToolbars() override;
    void AfterBuildUserInterface() override;
    void AfterLoadFormSettings() override;
    void LoadFormSettings() override;
    void SaveFormSettings() override;
    void DoAfterShow() override;
    void XPThemeChanged() override;
    void SetRights() override;
    // The editor's keys, after the form's own; True consumes the key.
    virtual bool KeyDown(QKeyEvent* key);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void DoClose(TCloseAction& action) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    virtual void DoMainDataSourceDataChange();
    virtual void DoMainDataSourceStateChange();
    virtual void DoCurrentDataSourceDataChange() {}
    virtual void DoMainQueryAfterEdit(kis::data::DataSet& dataSet);
    virtual void DoMainQueryAfterInsert(kis::data::DataSet& dataSet);
    void DoMainQueryAfterPost(kis::data::DataSet& dataSet);
    void DoMainQueryAfterDelete(kis::data::DataSet& dataSet);
    virtual void DoMainQueryPostError(const std::exception& error, bool& handled);
    // Before an edited record is written: what other users saved meanwhile is taken into the
    // fields the user did not change, and a field both changed is the user's choice; false when
    // the user goes back to editing.
    bool ReconcileStoredRecord(TacQuery& query);
    virtual void EditedRecordsChange();
    virtual void FillConfigurationParams(TVarList& internalParameters);
    virtual void OnCloseModalConfiguration(int modalResult, TVarList& parameters,
                                           TVarList& internalParameters);
    virtual void OnStatusBarResize();
    virtual void PageControlsInitialize();
    virtual void PageControlsFinalize();
    virtual void MasterPageControlInitialize();
    virtual void MasterPageControlFinalize();
    // Each page's controls go into a scroll area of the page: a window smaller than what a page
    // holds shows scroll bars instead of squeezing the controls. A page wrapped once stays so.
    static void MakePagesScrollable(QTabWidget* pages);
    void FillEditedRecords();
    void DoCloseQuery(QObject* sender, bool& canClose);
    // A status bar panel's text, in that colour when one is given.
    void SetStatusText(int panel, const QString& text, const QColor& colour = {});
    // A new status bar panel before `index`: at least that wide, or sharing the rest below 1.
    QLabel* InsertStatusPanel(int index, int width);
    // A right click at the point of a page hit no control, only the page's layout.
    static bool OnEmptyPlace(const QWidget* page, const QPoint& point);
    // Shows a failed database step: the handler's translation, else the exception dialog.
    void ShowDataError(const std::exception& error, const QString& messageKey);
    bool NavigationGuard() const { return m_navigationGuard; }

    // An action of the window with its caption, hint, image index, shortcut and category.
    QAction* NewAction(const char* name, const QString& caption, const QString& hint, int image,
                       const QKeySequence& shortcut, const QString& category);
    // Fields a duplicate never takes from its source.
    static bool SkippedInDuplicate(const QString& name);
    // The values of a record as a duplicate takes them, by field name.
    using RecordCopy = std::vector<std::pair<QString, kis::Variant>>;
    static RecordCopy CopyOfRecord(const kis::data::DataSet& source);
    // The duplicate still holds its source's values: the user changed nothing in it.
    static bool SameAsCopy(const kis::data::DataSet& duplicate, const RecordCopy& copy);

private:
    void CreateActions();
    void ReadParameters();
    // The table's state options, and the state combo box bound to "STAV_ZAZNAMU" offering
    // "Pořízeno" and the states the table passes through.
    void SetUpStates();
    void WidenForStatusBar();
    // Rows of a physical table, where no locking procedure serves them.
    void LockTableRows(const QString& table, const QStringList& ids);
    void HookDataSource(kis::data::DataSetModel* source, bool hook);
    void SaveAndNewRecord();
    void SendChangeMessages();
    void SelectValuesExecute();
    void OptionsExecute();
    bool CurrentQueryEdge(bool first) const;
    void MainPopupOnPopup(QWidget* page, const QPoint& point);
    void DuplicationCopy(kis::data::DataSet& source);
    bool DuplicateUnchanged() const;
    bool InEditOrInsert(const kis::data::DataSet* dataSet) const;

    std::unique_ptr<Ui::TrpsEditForm> m_ui;
    QWidget* m_pnlClient = nullptr;
    TacQuery* m_qMain = nullptr;
    TacUpdateSQL* m_usMain = nullptr;
    TacTransaction* m_traMain = nullptr;
    kis::data::DataSetModel* m_dsMain = nullptr;
    TrpsEditProperties* m_editProperties = nullptr;
    kis::ui::DataBinder* m_binder = nullptr;
    QMenu* m_popupMenu = nullptr;
    QPointer<QLabel> m_periodItem;
    std::vector<QLabel*> m_statusPanels;

    QAction* m_actNewRecord = nullptr;
    QAction* m_actDuplicateRecord = nullptr;
    QAction* m_actSaveRecord = nullptr;
    QAction* m_actSaveAndNewRecord = nullptr;
    QAction* m_actCancelRecord = nullptr;
    QAction* m_actRefresh = nullptr;
    QAction* m_actDeleteRecord = nullptr;
    QAction* m_actFirstRecord = nullptr;
    QAction* m_actPreviousRecord = nullptr;
    QAction* m_actNextRecord = nullptr;
    QAction* m_actLastRecord = nullptr;
    QAction* m_actOptions = nullptr;
    QAction* m_actSelectValues = nullptr;

    TEditMode m_editMode = emNew;
    QString m_callClassName;
    QStringList m_requestedRecords;
    QStringList m_editedRecords;
    int m_editedRecordNo = 0;
    TEditStatus m_editStatus = esNormal;
    QString m_foreignKeyFieldName;
    int m_foreignKeyFieldValue = 0;
    bool m_allowPeriods = false;
    int m_periodID = -1;
    QDate m_periodDateFrom;
    QDate m_periodDateTo;
    bool m_useTableName = false;
    TTableStatesOptions m_statesOptions;
    QPointer<TacTransaction> m_transaction;
    QString m_originalCaption;
    QPointer<kis::data::DataSetModel> m_mainDataSource;
    QPointer<kis::data::DataSetModel> m_currentDataSource;
    QPointer<kis::data::DataSet> m_hookedDataSet;
    QPointer<kis::data::UpdateSql> m_savedUpdateObject;
    // The source record of a pending duplicate: field names and values.
    std::optional<RecordCopy> m_duplicateCopy;
    // The new record as its presets left it, to tell whether the user changed it.
    std::vector<kis::Variant> m_insertValues;
    bool m_mainDataInDuplicate = false;
    bool m_mainDataInInsert = false;
    bool m_navigationGuard = false;
    bool m_inDataChange = false;
    bool m_reReading = false;
    // Inside a save or delete: the other windows hear of it once the change is committed.
    bool m_writing = false;
    bool m_messagesPending = false;
    // The record the pending messages tell of: the saved one's ID, 0 after a delete.
    int m_changedRecordID = 0;
    bool m_destroying = false;
};
