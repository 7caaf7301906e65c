#pragma once

#include "bilance/bil_u_filter.h"
#include "bilance/bil_u_recordinfo.h"
#include "bilance/bil_u_savedfilters.h"

#include "repository/forms/rps_MenuForm.h"

#include <QHash>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class TacQuery;
class TacTransaction;
class TrpsClassCreator;
class TBilFilterPanel;
namespace kis::data {
class DataSetModel;
}
namespace kis::ui {
class Grid;
}

// " Bilance": the costs and revenues the work reports and the vehicle and machine logbooks feed
// into the balance, by the filter built in the panel " Filtrace", with sums of cost, revenue and
// balance per group, the facts of the focused row in the panel " Informace", and the records
// behind a row opened in their agendas' windows.
class TBilGridBilance : public TrpsMenuForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBilGridBilance(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                         const TVarList* internalParameters = nullptr);
    ~TBilGridBilance() override;

    // ---- filter ----
    TBilFilterPanel* FilterPanel() const { return m_filterPanel; }
    QString Filter() const;
    void SetFilter(const QString& filter);
    // The query the enabled filters make.
    TBilQuery GetSQL() const;
    const std::vector<TBilOptionsItem>& ColumnsOptions() const { return m_columnsOptions; }
    const TBilOptionsItem* OptionsItemByIDAgendy(int idAgendy) const;

    // ---- saved filters ----
    TBilSavedFilters& SavedFilters() { return m_savedFilters; }
    const QString& FilterName() const { return m_filterName; }
    void SetFilterName(const QString& name);
    void SaveFilter(const QString& name);
    void LoadFilter(const QString& name);
    void ReloadFilters();
    // Exports the enabled items with values into the file; imports the file's filter.
    void SaveFilterToFile(const QString& path);
    void LoadFilterFromFile(const QString& path);
    QComboBox* FilterCombo() const { return m_filterCombo; }

    // ---- data ----
    kis::ui::Grid* Grid() const { return m_grid; }
    TacQuery* Query() const { return m_query; }
    int RecordsCount() const { return m_recordsCount; }
    // Fields of the current row; -1 when the query is closed, empty or lacks the field.
    int CurrentIDAgendy() const;
    int CurrentIDReference() const;
    bool IsMultiRecordRow() const;
    QLabel* InfoLabel(const char* name) const;
    QGroupBox* InfoGroup(const char* name) const;
    QTabWidget* Panels() const { return m_panels; }
    QSplitter* DockSplitter() const { return m_dockSplitter; }

    // ---- actions ----
    QAction* acApplyFilter() const { return m_acApplyFilter; }
    QAction* actRefresh() const { return m_actRefresh; }
    QAction* actOpenEditData() const { return m_actOpenEditData; }
    QAction* actOpenViewData() const { return m_actOpenViewData; }
    QAction* actOpenBilModuleData() const { return m_actOpenBilModuleData; }
    QAction* actNewFilter() const { return m_actNewFilter; }
    QAction* actSaveFilter() const { return m_actSaveFilter; }
    QAction* actDeleteFilter() const { return m_actDeleteFilter; }
    QAction* acSelectFilter() const { return m_acSelectFilter; }
    QAction* acUnSelectFilter() const { return m_acUnSelectFilter; }
    QMenu* GridPopupMenu() const { return m_gridPopupMenu.get(); }
    QMenu* PageControlPopupMenu() const { return m_pageControlPopupMenu.get(); }
    QMenu* TreePopupMenu() const { return m_treePopupMenu.get(); }

    QString GetFormInformation() const override;
    // Enter in the filter tree goes to the chosen page, in the rows it opens the row's records.
    bool CanSetNextControl(QWidget* control) const override;

protected:
    void FormThread() override;
    void BuildMenu() override;
    void BuildToolbars() override;
    void LoadFormSettings() override;
    void SaveFormSettings() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateBilOptions();
    void CreateActions();
    // Moving through the rows, selecting, copying, printing, exporting and the view's options.
    void CreateViewActions();
    void BuildViewMenus();
    void UpdateViewActions();
    // The radio actions of the view's modes checked as the grid stands.
    void SyncViewModeActions();
    // Without grouping the selected records; with it, a selected group row counts its direct
    // children and a row under a selected group row counts no more.
    int SelectedRowsCount() const;
    void FocusViewRow(int row);
    QWidget* CreateInfoPanel();
    void ApplyFilter();
    void CloseData();
    // The columns of the result's fields, captioned and shown by the fixed rules and the agendas'
    // options; the groups sum cost, revenue and balance.
    void SetGridColumns();
    // The cost types' descriptions by their IDs, from the database's object cache.
    void ReadCostTypes();
    // The cost type of the row's side of its agenda ("Přímé náklady"); the type's number when the
    // agenda or the type is not known.
    QVariant CostTypeOfRow(int row, int agendaField, int sideField, int typeField) const;
    void FilterSettingsChanged();
    void SetRecordsCount(int count);
    void UpdateStatus();
    void UpdateActions();
    // Switching the tree's current item on and off needs the tree's focus.
    void UpdateFilterItemActions();
    void BuildPopupMenus();
    QAction* Action(const char* name) const;
    void ClearInformations();
    void OnFocusedRowChanged(int sourceRow);
    void OnThreadDone(const TBilRecordFacts& facts);
    kis::Variant CurrentValue(const QString& fieldName) const;

    // Opening the records behind the focused row.
    void OpenEditData();
    void OpenViewData();
    void OpenBilModuleData();
    bool CanOpen(const QString TBilOptionsItem::*className) const;
    // The IDs of the row's records for a list: its one record, or those of a row of several.
    QString RowRecordIDs(bool forModuleBalance);
    void CreateWindow(const QString& className, const QString& editedRecords);
    // The class creator set for a window of the class with the balance window's parameters; none
    // when no module offers the class.
    TrpsClassCreator* PrepareCreator(const QString& className);

    // Saved filters through the actions.
    void NewFilter();
    void SaveCurrentFilter();
    void DeleteFilter();
    void ExportFilter();
    void ImportFilter();
    // Asks for a filter file; the dialog's title is the message of the key.
    bool PromptFilterFile(QString& path, bool save, const QString& titleKey) const;

    TacTransaction* m_transaction;
    TacQuery* m_query;
    kis::data::DataSetModel* m_model = nullptr;
    kis::ui::Grid* m_grid = nullptr;
    // The rows beside the docked panels; its widths and the panel in front are the docking layout.
    QSplitter* m_dockSplitter = nullptr;
    QTabWidget* m_panels = nullptr;
    TBilFilterPanel* m_filterPanel = nullptr;
    QComboBox* m_filterCombo = nullptr;
    QWidget* m_infoPanel = nullptr;
    std::vector<QLabel*> m_statusPanels;
    std::vector<TBilOptionsItem> m_columnsOptions;
    QHash<int, QString> m_costTypes;
    QStringList m_loadedModules;
    bool m_testModul = false;
    TBilSavedFilters m_savedFilters;
    QString m_filterName;
    QPointer<TBilRecordInfo> m_recordInfo;
    int m_recordsCount = 0;
    bool m_creatingFilters = true;

    QAction* m_acApplyFilter = nullptr;
    QAction* m_actRefresh = nullptr;
    QAction* m_actOpenEditData = nullptr;
    QAction* m_actOpenViewData = nullptr;
    QAction* m_actOpenBilModuleData = nullptr;
    QAction* m_actNewFilter = nullptr;
    QAction* m_actSaveFilter = nullptr;
    QAction* m_actDeleteFilter = nullptr;
    QAction* m_actSaveFilterToFile = nullptr;
    QAction* m_actLoadFilterFromFile = nullptr;
    QAction* m_acSelectFilter = nullptr;
    QAction* m_acUnSelectFilter = nullptr;
    QAction* m_acSelectAllFilters = nullptr;
    QAction* m_acUnSelectAllFilters = nullptr;
    QAction* m_actPrintPreview = nullptr;
    QAction* m_actExportToXLS = nullptr;
    QAction* m_actManageColumns = nullptr;
    QAction* m_actGroupPanel = nullptr;
    QAction* m_actExpandGroups = nullptr;
    QAction* m_actContactGroups = nullptr;
    std::vector<QAction*> m_viewActions;
    std::vector<QAction*> m_exportActions;
    std::vector<QAction*> m_groupFooterActions;
    std::vector<QAction*> m_summaryActions;
    std::vector<QAction*> m_filterBarActions;
    QMetaObject::Connection m_treeFocusConnection;
    std::unique_ptr<QMenu> m_gridPopupMenu;
    std::unique_ptr<QMenu> m_pageControlPopupMenu;
    std::unique_ptr<QMenu> m_treePopupMenu;
};
