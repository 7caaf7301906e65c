#pragma once

#include "rps_EditForm.h"

#include <QPointer>

class QDockWidget;
class QTreeWidget;
class TrpsInfoPanel;
class TVarList;

// The editor of records that carry attached documents, notations, record information and
// relations: the editor base with the information panel docked at its right edge, following the
// edited record (the current table name and the current query's ID). The panel's layout and the
// widths of the documents list are kept in the editor's own form settings.
class TrpsExtEditForm : public TrpsEditForm
{
    Q_OBJECT
public:
    // How long the focus has to stay on a record before its documents are read.
    static constexpr int RefreshDelay = 460;

    Q_INVOKABLE explicit TrpsExtEditForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                         const TVarList* internalParameters = nullptr);
    ~TrpsExtEditForm() override;

    // The dock holding the panel ("dsRightSite"); none before the user interface is built.
    QDockWidget* DockingManager() const { return m_dock; }
    TrpsInfoPanel* InfoPanel() const { return m_panel; }
    // The relations page and its list; none without AllowRelations.
    QWidget* RelationsPage() const { return m_relationsPage; }
    QTreeWidget* RelationsList() const { return m_relationsList; }

    QAction* actInfoPanel() const { return m_actInfoPanel; }
    QAction* actRenameDocument() const { return m_actRenameDocument; }
    QAction* actSendDocumentByMail() const { return m_actSendDocumentByMail; }
    // The panel's own actions (none before the user interface is built).
    QAction* actLinkFromFile() const;
    QAction* actLinkFromScan() const;
    QAction* actShowDocument() const;
    QAction* actSaveAsDocument() const;
    QAction* actDeleteDocument() const;
    QAction* actDeleteAllDocuments() const;
    QAction* actNewNotation() const;
    QAction* actDeleteNotation() const;
    QAction* actSaveNotations() const;
    QAction* actCancelNotations() const;

    bool InfoPanelVisible() const;
    void SetInfoPanelVisible(bool visible);
    int GetInfoPanelPagesCount() const;
    QWidget* GetInfoPanelPageByIndex(int index) const;
    // Reads what the panel shows of the current record now.
    void RefreshDocuments();
    void RefreshNotations();
    void RefreshRecordInfo();
    void ClearDocumentsItems();
    // Has the panel read the current record's documents once the record has settled.
    void SignToRefreshDocuments();
    bool GetWorkWithDocuments() const;
    bool GetWorkWithNotations() const;
    // A notation is being typed and not yet stored.
    bool GetNotationsDataChanged() const;
    void CloseModalScanImage(const TVarList& internalParameters);
    // Adds a column to a list view; its index, -1 without a list view.
    static int AddItemToView(QTreeWidget* view, const QString& caption, Qt::Alignment alignment, int width,
                             bool autoSize);

    void FormThread() override;

protected:
    void BuildUserInterface() override;
    void BuildMenu() override;
    void BuildToolbars() override;
    void LoadFormSettings() override;
    void SaveFormSettings() override;
    void DeleteFormSettings() override;
    void DoAfterShow() override;
    void DoCurrentDataSourceDataChange() override;
    void SetCurrentDataSource(kis::data::DataSetModel* source) override;
    // Builds the relations page; descendants fill it.
    virtual void CreateRelationsPage();
    // A read-only list of the relations page with the type and name columns.
    QTreeWidget* NewRelationsList(const QString& name) const;

private:
    void CreateExtActions();
    void CreatePanel();
    void FollowCurrentRecord(bool onlyChanged);
    bool PanelActionAllowed(const QAction* action) const;
    void UpdateExtActions();
    void HookCurrentDataSet();
    QByteArray LayoutText() const;
    void ApplyLayoutText(const QByteArray& text);
    QByteArray DocumentsViewWidths() const;
    void ApplyDocumentsViewWidths(const QByteArray& widths);

    // Children of the window, gone only with it.
    QDockWidget* m_dock = nullptr;
    TrpsInfoPanel* m_panel = nullptr;
    QWidget* m_relationsPage = nullptr;
    QTreeWidget* m_relationsList = nullptr;
    QPointer<kis::data::DataSet> m_followedDataSet;
    QMetaObject::Connection m_followConnection;
    QStringList m_recordFields;
    QAction* m_actInfoPanel = nullptr;
    QAction* m_actRenameDocument = nullptr;
    QAction* m_actSendDocumentByMail = nullptr;
    bool m_infoPanelShown = false;
    // The panel's width as designed or as the user left it.
    int m_dockWidth = 360;
};
