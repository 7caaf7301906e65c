#pragma once

#include "rps_GridForm.h"
#include "rps_TemplateKinds.h"

#include <memory>

class QComboBox;
class QDockWidget;
class QIODevice;
class QMainWindow;
class TacUserSettings;
class TrpsFilterControl;
class TrpsInfoPanel;
class TrpsSettingsStore;

namespace Ui {
class TrpsExtGridForm;
}

// The list window of agendas that keep more than a plain list: the user's named templates
// (column layouts), filters and views (layout and filter) picked from three combos in the status
// bar; an information panel docked at the right edge with the documents, record information and
// notations of the focused record, where documents are attached from a file or the scanner; and a
// strip above the grid holding the controls a module places on TopPanel. The saved layout carries
// the docking layout and the widths of the documents list behind the base's value.
class TrpsExtGridForm : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsExtGridForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                         const TVarList* internalParameters = nullptr);
    ~TrpsExtGridForm() override;

    // ---- components ----
    QComboBox* cboTemplates() const;
    QComboBox* cboFilters() const;
    QComboBox* cboViews() const;
    // Where a module places its own controls at design time; they move into the top dock strip
    // when the window is built.
    QWidget* TopPanel() const;
    QDockWidget* dsTopSite() const { return m_topSite; }
    QWidget* dpTopPanel() const { return m_topPanel; }
    QDockWidget* dsRightSite() const { return m_rightSite; }
    TrpsInfoPanel* InfoPanel() const { return m_infoPanel; }
    TrpsFilterControl* FilterControl() const { return m_filterControl; }
    // The user's templates, filters and views of this window; none without a settings database.
    TacUserSettings* usTemplates() const;

    // ---- templates, filters and views ----
    // " " means none; empty means nothing was chosen since the window opened.
    const QString& CurrentTemplate() const { return m_currentTemplate; }
    const QString& CurrentFilter() const { return m_currentFilter; }
    const QString& CurrentView() const { return m_currentView; }
    void SetTemplate(const QString& name);
    void SetFiltr(const QString& name);
    void SetView(const QString& name);
    bool LoadTemplate(const QString& name);
    bool LoadFiltr(const QString& name);
    bool LoadView(const QString& name);
    void OpenTemplates();
    void FillTemplates();
    void FillComboByFilter(TTypeFormTemplate kind, QComboBox* combo);

    // ---- panels ----
    bool InfoPanelVisible() const { return m_infoPanelVisible; }
    void SetInfoPanelVisible(bool visible);
    bool TopPanelVisible() const { return m_topPanelVisible; }
    void SetTopPanelVisible(bool visible);
    void RefreshDocuments();
    void RefreshNotations();
    void RefreshRecordInfo();

    int GetFormMinWidth() const override { return 790; }

    QAction *actInfoPanel, *actTemplates, *actFilters, *actViews;
    // The information panel's own actions, offered in the window's menus too.
    QAction* actLinkFromFile() const;
    QAction* actLinkFromScan() const;

protected:
    void FormThread() override;
    void BuildUserInterface() override;
    void BuildMenu() override;
    void BuildToolbars() override;
    void DoDataSourceDataChange() override;
    void OnStatusBarResize() override;
    void LoadItemsFromDefaultTemplate() override;
    void SaveItemsToDefaultTemplate() override;

    // The saved layout as one stream: the base's value, then what this window adds. A derived
    // window appends its own fields after calling these.
    virtual void SaveItemsToStream(QIODevice& stream);
    // False when the base's value was refused; the extension is then left alone.
    virtual bool LoadItemsFromStream(QIODevice& stream, bool loadPrintSettings, bool withFilter);

private:
    void CreateDocking();
    void RedeploymentControls();
    void OpenTemplatesDialog(TTypeFormTemplate kind);
    QComboBox* ComboOf(TTypeFormTemplate kind) const;
    std::optional<QByteArray> ReadItem(TTypeFormTemplate kind, const QString& name);
    void ApplyLayoutItem(const QByteArray& value, bool withFilter);
    void ShowLoadFailure(const std::exception& error, const char* key, const QString& name);
    // Selects the combo's item of that name without applying it again.
    void SyncCombo(QComboBox* combo, const QString& name);
    void GridFilterChanged();
    void FocusedRecordChanged();
    QByteArray DockingLayout() const;
    void RestoreDockingLayout(const QByteArray& text);
    std::vector<int> DocumentColumnWidths() const;

    std::unique_ptr<Ui::TrpsExtGridForm> m_ui;
    QWidget* m_designed = nullptr;
    QMainWindow* m_docking = nullptr;
    QDockWidget* m_topSite = nullptr;
    QWidget* m_topPanel = nullptr;
    QDockWidget* m_rightSite = nullptr;
    TrpsInfoPanel* m_infoPanel = nullptr;
    TrpsFilterControl* m_filterControl = nullptr;
    std::unique_ptr<TrpsSettingsStore> m_templates;
    QString m_currentTemplate;
    QString m_currentFilter;
    QString m_currentView;
    bool m_applyingTemplate = false;
    bool m_applyingFilter = false;
    bool m_applyingView = false;
    bool m_infoPanelVisible = false;
    bool m_topPanelVisible = false;
    QStringList m_recordFields;
};
