#pragma once

#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_MenuForm.h"

#include "appframe/models/ac_States.h"

#include "core/Variant.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QIODevice;
class QLabel;
class QMenu;
class QTimer;
class TacSelectProc;
class TacTransaction;
class TrpsGridProperties;
class TSQLMemQuery;
class TrpsPeriodsComboBox;
class TrpsPeriodSegmentsComboBox;
class TrpsGridSelectProc;

namespace kis::data {
class DataSet;
class DataSetModel;
class Param;
} // namespace kis::data

namespace kis::ui {
class Grid;
class GridView;
} // namespace kis::ui

namespace Ui {
class TrpsGridForm;
}

// How a list window was opened: as the agenda's list, or as a pick list that returns values.
enum TGridMode
{
    gmNormal,
    gmList
};

// The record states a list filters by and changes to, by index ("Pořízeno" 0 to "Uzavřeno" 6),
// and the confirmation.
inline constexpr int ciStatesCount = 7;

// The base of every agenda's record list: one grid over one data set, usually the agenda's
// selectable procedure (spSeznam), or an in-memory query over a cached table (mqSeznam). A module
// window declares the procedure, the columns and GridProperties; the base opens the data with the
// period, state and confirmation filters, offers the record actions, state changes, view options,
// exports and printing, and answers the editors' messages.
class TrpsGridForm : public TrpsMenuForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsGridForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                      const TVarList* internalParameters = nullptr);
    ~TrpsGridForm() override;

    // ---- components ----
    kis::ui::Grid* Grid() const { return m_grid; }
    // The view of the rows (the grid's focus site).
    kis::ui::GridView* GridTV() const;
    TacSelectProc* spSeznam() const;
    TSQLMemQuery* mqSeznam() const { return m_mqSeznam; }
    TacTransaction* traSeznam() const { return m_traSeznam; }
    // The item model the grid shows: over mqSeznam or spSeznam.
    kis::data::DataSetModel* dsSeznam() const { return m_dsSeznam; }
    TrpsGridProperties* GridProperties() const { return m_gridProperties; }
    QMenu* GridPopupMenu() const { return m_popupMenu; }
    TrpsPeriodsComboBox* PeriodComboBox() const;
    TrpsPeriodSegmentsComboBox* SegmentComboBox() const;

    // ---- state ----
    TGridMode GridMode() const { return m_gridMode; }
    void SetGridMode(TGridMode mode) { m_gridMode = mode; }
    bool MultipleReturnValues() const { return m_multipleReturnValues; }
    void SetMultipleReturnValues(bool value) { m_multipleReturnValues = value; }
    bool BrowseMode() const { return m_browseMode; }
    void SetBrowseMode(bool value) { m_browseMode = value; }
    bool CanCallEditForm() const { return m_canCallEditForm; }
    void SetCanCallEditForm(bool value) { m_canCallEditForm = value; }
    bool UseTableName() const { return m_useTableName; }
    void SetUseTableName(bool value) { m_useTableName = value; }
    bool AutoAlignColumns() const { return m_autoAlignColumns; }
    void SetAutoAlignColumns(bool value) { m_autoAlignColumns = value; }
    bool CopyFieldNameToClipboard() const { return m_copyFieldNames; }
    void SetCopyFieldNameToClipboard(bool value) { m_copyFieldNames = value; }
    int PeriodID() const { return m_periodID; }
    int PeriodSegmentID() const { return m_segmentID; }
    int RecordCount() const { return m_recordCount; }
    int SelectedCount() const { return m_selectedCount; }
    const QString& SortingText() const { return m_sortingText; }
    const TTableStatesOptions& StatesOptions() const { return m_statesOptions; }
    void SetStatesOptions(const TTableStatesOptions& options) { m_statesOptions = options; }
    // The rights to change records to the states 1 to 6 (index 1..6) and of the confirmation.
    bool StateRight(int state) const;
    bool ConfirmationRight() const { return m_confirmRight; }

    // ---- data ----
    virtual kis::data::DataSet* GetCurrentDataSet() const;
    virtual kis::data::DataSetModel* GetCurrentDataSource() const { return m_dsSeznam; }
    virtual void SetTransaction(TacTransaction* transaction);
    TacTransaction* Transaction() const { return m_transaction; }
    virtual bool OpenData();
    virtual void CloseData();
    virtual void RefreshData();
    // Re-reads only the record of that ID, after an editor saved it. A list whose procedure takes
    // the key (GridProperties' KeyParamName) or that reads the in-memory copy of a table reads it
    // through its own statement: the row shows the values read, leaves the list when the
    // statement no longer gives it, or joins a fully fetched list it was not in. Another list
    // reads it through the refresh statement of spSeznam's update object. The whole list is read
    // again when neither applies or the record may be among the rows not fetched yet: false then.
    virtual bool RefreshRecord(int id);
    virtual void FilterDataset();
    kis::data::Param* FindCurrentDatasetParam(const QString& name) const;
    bool DataOpen() const;
    // Fetches the rest of the rows now (a sort, an export or a selection of everything needs them).
    void FetchAllRows();

    virtual void SetPeriod(int id);
    void SetPeriodSegment(int id);
    virtual void SetUnitsComponents();

    QString GetEditClassName() const;
    // The focused row's "ID", -1 without one.
    int GetCurrentRecordID() const;
    bool GetGrouped() const;
    // The view holds the focus.
    bool GetWorkWithGrid() const;
    // The data set row of the grid's focused row, -1 without one.
    int FocusedRow() const;
    // Moves the focus (and the data set) to the row whose key field holds the value.
    bool LocateRecord(const kis::Variant& key);

    // ---- record actions ----
    virtual bool OnNewRecordUpdate();
    virtual bool OnOpenRecordUpdate();
    virtual bool OnEditRecordUpdate();
    virtual bool OnDeleteRecordUpdate();
    virtual void NewRecord();
    virtual void OpenRecord();
    virtual void EditRecord();
    virtual void DeleteRecord();
    // While a refused deletion is told: what failed and which record the database refused (for a
    // window's own message of the refusal).
    const QString& DeleteRefusal() const { return m_deleteRefusal; }
    // The keys of the selected records as texts (a composite key's parts joined by ",").
    virtual void FillSelectedRecords(QStringList& list) const;
    QString GetSelectedRecords() const;
    void SelectValues();
    void SetRightEdit(bool value) override;

    // ---- record states ----
    int GetStatesFilter() const;
    void AfterStatesFilterChanged();
    virtual bool SetSelectedRecordsToState(int state);
    bool SetSelectedRecordsConfirmation(int value);
    virtual bool OnSetStateToConfirmedUpdate();
    virtual bool OnSetStateToUnconfirmedUpdate();

    // ---- view ----
    void SetIncSearch(bool on);
    bool GetIncSearch() const;
    QString GetFormInformation() const override;
    int GetFormMinWidth() const override { return 300; }
    // Exports the grid's selected rows (all rows when none is selected) to the file in the
    // format of its kind; false and the reason when it cannot be written.
    enum class ExportKind
    {
        Text,
        Html,
        Xls,
        Xml
    };
    bool ExportTo(ExportKind kind, const QString& path, QString* error = nullptr);

    // ---- actions ----
    QAction *actNewRecord, *actOpenRecord, *actEditRecord, *actDeleteRecord, *actRefresh, *actFirstRecord,
        *actPreviousRecord, *actNextRecord, *actLastRecord, *actSelectValues;
    QAction* actFilterState[ciStatesCount];
    QAction *actFilterConfirmed, *actFilterUnconfirmed;
    QAction* actSetToState[ciStatesCount];
    QAction *actSetStateToConfirmed, *actSetStateToUnConfirmed;
    QAction *actGroupPanel, *actColumnFilters, *actFooter, *actPSNever, *actPSAlways, *actPSEpanded,
        *actSumarizationAll, *actSumarizationSelected, *actAutoColumnWidth, *acFilterRow, *actFilterPanel,
        *actManageColumns, *actIncSearch, *actDtgByDateAndTime, *actDtgRelativeToToday, *actDtgByHour,
        *actDtgByDate, *actDtgByMonth, *actDtgByYear, *actSelectAll, *actUnSelcect, *actExpandGroups,
        *actContactGroups, *actCopyCellValue, *actCopySelectedData, *actCopyAllData, *actPrint,
        *actPrintPreview, *actPrintOptions, *actExportToTXT, *actExportToHTML, *actExportToXLS,
        *actExportToXML, *actOptions;

    // Re-evaluates every action's enabled and ticked state (also done on a short timer).
    void UpdateActions();
    // The record actions alone (also as the focus moves to another row) and what Enter runs.
    void UpdateRecordActions();

    // ---- saved layout ----
    // Writes the layout into the user setting "DefaultTemplate".
    void SaveDefaultTemplate();
    // Applies the user setting "DefaultTemplate"; without it, the declared sorting. True when a
    // stored layout was applied.
    bool LoadDefaultTemplate(bool loadPrintSettings);

protected:
    void FormThread() override;
    void BuildUserInterface() override;
    void AfterBuildUserInterface() override;
    void BuildMenu() override;
    void BuildToolbars() override;
    void LoadFormSettings() override;
    void SaveFormSettings() override;
    void AfterLoadFormSettings() override;
    void SetRights() override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    virtual void DoDataSourceDataChange();
    virtual void OnStatusBarResize();
    // The stored layout with the print settings, and saving it: through the setting
    // "DefaultTemplate".
    virtual void LoadItemsFromDefaultTemplate();
    virtual void SaveItemsToDefaultTemplate();
    // The items of the layout value at the stream's position; a derived window appends its own
    // data behind the grid's. Loading is false when the value was refused (other columns).
    virtual void SaveItemsToDefaultTemplate(QIODevice& stream);
    virtual bool LoadItemsFromDefaultTemplate(QIODevice& stream, bool loadPrintSettings, bool withFilter);
    // The configuration dialog: parameters for it, and taking the user's options back.
    virtual void FillConfigurationParams();
    virtual void OnCloseModalConfiguration(int modalResult, TVarList& parameters,
                                           TVarList& internalParameters);

private:
    void CreateComponents();
    void CreateRecordActions();
    void CreateStateActions();
    void CreateViewActions();
    void ConnectGrid();
    void SetUpView();
    void ShowStatus();
    // "AutoAlignColumns" and "CopyFieldCaptions" of the user's settings.
    void LoadConfigurationOptions();
    void SelectionChanged();
    void SortingChanged();
    void GridDoubleClick(int sourceRow);
    void FetchInBackground();
    void ReadStatesOptions();
    void CreateStateColumns();
    void BuildPopupMenu();
    void ShowPopupMenu(const QPoint& globalPos);
    void PickListSearch();
    void ExportAction(ExportKind kind);
    void StepRecord(int step);
    QString KeyFieldNames() const;
    kis::Variant KeyOfRow(int row) const;
    // The list's own statement can give one record by its key.
    bool ReadsRecordAlone() const;
    // The fetched row holding the record of the ID (the focused one looked at first); -1 when none.
    int FetchedRowOfRecord(int id) const;
    bool RefreshRecordThroughUpdateObject(int id);
    // A list over the in-memory copy hears of a save before the copy has the saved record: it
    // reads once the cache tells it the table was read again.
    void AwaitCache(int id);
    void CacheRefreshed();
    QString KeyText(const kis::Variant& key) const;
    void EditorParameters(TVarList& internal, TEditMode mode);
    void SetEditedRecords(TVarList& internal);
    // Deletes all the records in one transaction, or none: then the refused key is remembered.
    void DeleteKeys(const QStringList& keys);
    std::vector<kis::Variant> RefocusCandidates() const;
    void RefocusAfterDelete(const std::vector<kis::Variant>& candidates);
    // The record of the key as the list shows it.
    QString RecordCaption(const QString& key) const;
    QString DeleteRefusalText(int count) const;
    bool StateSupported(int state) const;
    void UpdateStateActions();
    void UpdateViewActions();

    std::unique_ptr<Ui::TrpsGridForm> m_ui;
    kis::ui::Grid* m_grid = nullptr;
    TrpsGridSelectProc* m_spSeznam = nullptr;
    TSQLMemQuery* m_mqSeznam = nullptr;
    TacTransaction* m_traSeznam = nullptr;
    QPointer<TacTransaction> m_transaction;
    kis::data::DataSetModel* m_dsSeznam = nullptr;
    TrpsGridProperties* m_gridProperties = nullptr;
    QPointer<QMenu> m_popupMenu;
    QPointer<TrpsPeriodsComboBox> m_periodCombo;
    QPointer<TrpsPeriodSegmentsComboBox> m_segmentCombo;
    QTimer* m_fetchTimer = nullptr;
    QTimer* m_actionsTimer = nullptr;
    QLabel* m_statusPanels[4] = {};
    QString m_refusedDeleteKey;
    QString m_deleteRefusal;

    TGridMode m_gridMode = gmNormal;
    bool m_multipleReturnValues = false;
    bool m_browseMode = false;
    bool m_canCallEditForm = false;
    bool m_useTableName = false;
    bool m_autoAlignColumns = false;
    bool m_copyFieldNames = false;
    bool m_searchedRowLocated = false;
    bool m_opening = false;
    bool m_editing = false;
    bool m_destroying = false;
    bool m_incSearch = false;
    int m_periodID = -1;
    int m_segmentID = -1;
    int m_recordCount = 0;
    int m_selectedCount = 0;
    QString m_sortingText;
    // Saved records the list reads once the cache has read its table again; all of them when set.
    std::vector<int> m_recordsAwaitingCache;
    bool m_listAwaitingCache = false;
    TTableStatesOptions m_statesOptions;
    bool m_stateRights[ciStatesCount] = {};
    bool m_confirmRight = false;
};
