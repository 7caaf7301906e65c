#pragma once

#include "rps_DocEditForm.h"

#include <functional>

class QMenu;
class QTreeWidget;
class TrpsDetailProperties;

enum TDataType
{
    dtMaster,
    dtDetail
};

// The editor of a master record with lists of detail rows: the master's pages pcEdit on top, the
// detail pages pcDetail below, each detail described by a TrpsDetailProperties (its data source,
// page, table and detail editor class). The editor follows the focus: in a detail page the detail
// actions work on that detail, elsewhere the master's. Detail rows are edited in place or each in
// a detail editor of its own. Rows written or deleted in place become permanent only with the
// save of the window, which commits them together with the master: a failure leaves nothing of
// that work saved.
class TrpsMDEditForm : public TrpsDocEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsMDEditForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);
    ~TrpsMDEditForm() override;

    QTabWidget* pcDetail() const { return m_pcDetail; }
    QWidget* tsDetail() const { return m_tsDetail; }
    TacQuery* qDetail() const { return m_qDetail; }
    TacUpdateSQL* usDetail() const { return m_usDetail; }
    kis::data::DataSetModel* dsDetail() const { return m_dsDetail; }
    TrpsDetailProperties* dpDetail() const { return m_dpDetail; }

    QAction* actNewDetailRecord() const { return m_actNewDetailRecord; }
    QAction* actDuplicateDetailRecord() const { return m_actDuplicateDetailRecord; }
    QAction* actSaveDetailRecord() const { return m_actSaveDetailRecord; }
    QAction* actSaveAndNewDetailRecord() const { return m_actSaveAndNewDetailRecord; }
    QAction* actRefreshDetail() const { return m_actRefreshDetail; }
    QAction* actCancelDetailRecord() const { return m_actCancelDetailRecord; }
    QAction* actDeleteDetailRecord() const { return m_actDeleteDetailRecord; }
    QAction* actOpenDetailRecord() const { return m_actOpenDetailRecord; }
    QAction* actEditDetailRecord() const { return m_actEditDetailRecord; }
    QAction* actIncSearch() const { return m_actIncSearch; }
    // The context menus of a detail grid and of an empty place of a detail page.
    QMenu* DetailGridPopupMenu() const { return m_detailGridPopupMenu; }
    QMenu* DetailPagePopupMenu() const { return m_detailPagePopupMenu; }
    // The items page beside the relations page's header and its list; none without relations.
    QWidget* ItemsPage() const { return m_itemsPage; }
    QTreeWidget* ItemsList() const { return m_itemsList; }

    TDataType GetDataType() const { return m_dataType; }
    void SetDataType(TDataType type) { m_dataType = type; }
    bool IsMaster() const { return m_dataType == dtMaster; }
    bool IsDetail() const { return m_dataType == dtDetail; }
    TrpsDetailProperties* CurrentDetail() const;
    int GetDetailDatasetsCount() const { return static_cast<int>(m_details.size()); }
    kis::data::DataSet* GetDetailDatasetByIndex(int index) const;
    TacQuery* GetDetailQuery() const;
    kis::data::DataSetModel* GetDetailDataSource() const;
    QString GetDetailTableName() const;
    int GetDetailEditedRecordID() const;
    // The IDs of the current detail's rows in their order; empty out of range.
    QString GetEditedRecord(int index) const;
    int GetDetailPagesCount() const;
    QWidget* GetDetailPages(int index) const;
    QWidget* GetDetailActivePage() const;
    void SetDetailActivePage(QWidget* page);
    int GetDetailActivePageIndex() const;
    void SetDetailActivePageIndex(int index);
    QWidget* FindDetailPageByControl(const QWidget* control) const;
    TrpsDetailProperties* DetailPropertiesByControl(const QWidget* control) const;
    TrpsDetailProperties* DetailPropertiesByPage(const QWidget* page) const;
    TrpsDetailProperties* DetailPropertiesByDetailDataset(const kis::data::DataSet* dataSet) const;
    bool ControlInMaster(const QWidget* control) const;
    bool ControlInDetail(const QWidget* control) const;
    bool GetIsAnyDetailSeparateEditing() const;
    // Called once a detail's own editor has saved or deleted a row and the details were read again.
    std::function<void()> OnDetailEditorChange;
    // Incremental search in the current detail's grid.
    bool GetDetailIncSearch() const { return m_detailIncSearch; }
    void SetDetailIncSearch(bool on);
    // Posted or deleted detail rows wait for the window's save.
    bool HasUnsavedDetailWork() const { return m_detailWork; }

    bool DataOpen(const QStringList& records) override;
    bool DataPost() override;
    void DataCancel() override;
    bool HasWorkInProgress() const override;
    void DataInsert() override;
    bool GetDataChanged() const override;
    QString GetCurrentTableName() const override;
    TEditType GetEditType() const override { return etMasterDetail; }
    bool GetWorkWithData() const override;
    int GetFormMinWidth() const override { return 440; }
    void SetUnitsComponents() override;
    QString GetFormInformation() const override;

    virtual bool DetailDataOpen();
    virtual void DetailDataClose();
    virtual bool DetailDataPost();
    virtual void DetailDataCancel();
    virtual void DetailDataInsert();
    virtual void DetailDataDuplicate();
    virtual void DetailDataDelete();
    virtual void DetailDataRefresh();
    virtual void DetailEditRecord();
    virtual void DetailOpenRecord();
    bool CheckDetailRequiredControls();
    // Decides from the control which side the editor works on.
    void TestDataType(QWidget* control);

    bool OnNewRecordUpdate() const override;
    bool OnDuplicateRecordUpdate() const override;
    bool OnSaveRecordUpdate() const override;
    bool OnSaveAndNewRecordUpdate() const override;
    bool OnCancelRecordUpdate() const override;
    bool OnRefreshRecordUpdate() const override;
    bool OnDeleteRecordUpdate() const override;
    virtual bool OnNewDetailRecordUpdate() const;
    virtual bool OnDuplicateDetailRecordUpdate() const;
    virtual bool OnSaveDetailRecordUpdate() const;
    virtual bool OnSaveAndNewDetailRecordUpdate() const;
    virtual bool OnCancelDetailRecordUpdate() const;
    virtual bool OnRefreshDetailRecordUpdate() const;
    virtual bool OnDeleteDetailRecordUpdate() const;
    virtual bool OnOpenDetailRecordUpdate() const;
    virtual bool OnEditDetailRecordUpdate() const;
    bool OnIncSearchUpdate() const;
    void UpdateDetailActions();

    void FormThread() override;

protected:
    void BuildMenu() override;
    void BuildToolbars() override;
    void AfterBuildUserInterface() override;
    void AfterLoadFormSettings() override;
    void LoadFormSettings() override;
    void SaveFormSettings() override;
    void ColourRequiredControls() override;
    void SetRights() override;
    bool KeyDown(QKeyEvent* key) override;
    bool event(QEvent* event) override;
    void DoMainDataSourceStateChange() override;
    void CreateRelationsPage() override;
    virtual void DoDetailDataSourceStateChange();

private:
    void CreateDetailActions();
    void HookDetail(TrpsDetailProperties* detail);
    void HookDetailViews(TrpsDetailProperties* detail);
    void DetailQueryAfterEdit(TrpsDetailProperties* detail, kis::data::DataSet& dataSet);
    void SetCurrentDetail(TrpsDetailProperties* detail);
    void PcDetailChange(int index);
    bool InDetailEdit() const;
    // Leaving a detail row being edited: it is posted into the unsaved work or dropped.
    void CheckPostDetailData();
    void CheckCancelDetailData();
    void SaveAndNewDetailRecord();
    void OpenDetailEditor(TEditMode mode, const kis::Variant& records, bool modal, bool duplicate);
    // The unsaved work of the master and its details since the last save: begun by the first
    // detail write, ended by the save (commit) or by a cancel (rollback to it).
    void BeginDetailWork();
    void CommitDetailWork();
    void RollbackDetailWork();
    void ExecuteOnTransaction(const QString& sql);
    QList<int> SelectedDetailIDs() const;
    QList<int> SelectedIDsOf(const TrpsDetailProperties* detail) const;
    int SelectedDetailCount() const;
    QList<QAction*> DetailActions() const;
    QMenu* NewDetailPopupMenu(const QString& name, bool grid);
    void PopupDetailPage(QWidget* page, const QPoint& point);
    // Panels 2 to 5: the detail's records, state, selected rows and incremental search.
    void RefreshDetailStatus();

    QTabWidget* m_pcDetail = nullptr;
    QWidget* m_tsDetail = nullptr;
    TacQuery* m_qDetail = nullptr;
    TacUpdateSQL* m_usDetail = nullptr;
    kis::data::DataSetModel* m_dsDetail = nullptr;
    TrpsDetailProperties* m_dpDetail = nullptr;
    std::vector<QPointer<TrpsDetailProperties>> m_details;
    QPointer<TrpsDetailProperties> m_currentDetail;
    // The source's values of a detail row being duplicated, until the copy is saved or cancelled.
    std::optional<RecordCopy> m_detailDuplicateCopy;
    QPointer<TrpsDetailProperties> m_detailDuplicateOf;
    // The detail the status bar tells of: the current one, or the last one while the master has
    // the focus.
    QPointer<TrpsDetailProperties> m_sourceDetail;
    QPointer<QWidget> m_lastTestedControl;
    TDataType m_dataType = dtMaster;
    bool m_detailWork = false;
    bool m_testingDataType = false;
    bool m_detailRightOpen = true;
    bool m_detailRightEdit = true;
    bool m_detailRightDelete = true;
    bool m_detailIncSearch = false;

    QAction* m_actNewDetailRecord = nullptr;
    QAction* m_actDuplicateDetailRecord = nullptr;
    QAction* m_actSaveDetailRecord = nullptr;
    QAction* m_actSaveAndNewDetailRecord = nullptr;
    QAction* m_actRefreshDetail = nullptr;
    QAction* m_actCancelDetailRecord = nullptr;
    QAction* m_actDeleteDetailRecord = nullptr;
    QAction* m_actOpenDetailRecord = nullptr;
    QAction* m_actEditDetailRecord = nullptr;
    QAction* m_actIncSearch = nullptr;
    QMenu* m_detailGridPopupMenu = nullptr;
    QMenu* m_detailPagePopupMenu = nullptr;
    QWidget* m_itemsPage = nullptr;
    QTreeWidget* m_itemsList = nullptr;
};
