#pragma once

#include "repository/forms/rps_MenuForm.h"

#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QStandardItemModel;
class QToolBar;
class QTreeWidgetItem;
class TaoAction;
class TrpsAdminObject;

namespace Ui {
class TAdmDlgAdministration;
}

// The administration window: the tree of administration objects below the root class the
// parameter "RootObject" names, the grid of the opened object's children with the navigation bar
// of actions, or the frame of an object that has one. The window knows no object class: it asks
// the objects through their interfaces, names them by identity and finds them from the root each
// time, so an object that a refresh has made anew is found again by its level identities.
class TAdmDlgAdministration : public TrpsMenuForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmDlgAdministration(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
    ~TAdmDlgAdministration() override;

    TrpsAdminObject* RootObject() const { return m_root.get(); }
    QWidget* CurrentFrame() const { return m_frame; }

    void OpenAdminObject(TrpsAdminObject* object);
    void RefreshGUI();
    // True when the object can be refreshed (and was).
    bool RefreshAdminObject(TrpsAdminObject* object);

    TrpsAdminObject* GetOpenedAdminObject() const;
    QString GetOpenedAdminObjectInstanceID() const;
    TrpsAdminObject* GetGridAdminObject() const;
    QString GetGridAdminObjectInstanceID() const;
    TrpsAdminObject* GetActiveAdminObject() const;
    // The object's picture in the shared image list: its own, or 85.
    static int GetAdminObjectImageIndex(TrpsAdminObject* object);

    QAction* actNodeUp() const { return m_actNodeUp; }
    QAction* actColapseExpandNode() const { return m_actColapseExpandNode; }
    QAction* actShowActionsNavBar() const { return m_actShowActionsNavBar; }
    QAction* actExportGridView() const { return m_actExportGridView; }
    QAction* actRefreshFromToolBar() const { return m_actRefreshFromToolBar; }
    QAction* actHelpFromToolBar() const { return m_actHelpFromToolBar; }
    QMenu* PopupMenu() const { return m_popup; }

    // Exports the grid into the file by the type of filter (1 XML, 2 HTML, 3 Excel, 4 text).
    bool ExportGridView(const QString& fileName, int filterIndex);

protected:
    void BuildMenu() override;
    void BuildToolbars() override;
    void LoadFormSettings() override;
    void SaveFormSettings() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Enter opens what the tree, the grid or the actions bar shows instead of moving on.
    bool CanSetNextControl(QWidget* control) const override;

private:
    void CreateActions();
    void acFormAfterInit();
    void RefreshTreeView();
    void SynchronizeTreeNode(QTreeWidgetItem* item, TrpsAdminObject* object);
    QTreeWidgetItem* NewTreeNode(QTreeWidgetItem* parent, TrpsAdminObject* object);
    void DeleteTreeNode(QTreeWidgetItem* item);
    QTreeWidgetItem* FindTreeNode(const QString& instanceID) const;
    void SelectTreeNode(QTreeWidgetItem* item);
    void RestoreTreeViewSelection();
    void RefreshGridView();
    void BuildGridView(TrpsAdminObject* object);
    void RefreshActions(TrpsAdminObject* object, bool popupOnly);
    void RefreshStatusBar();
    void UpdateActionsState();
    void SetActionImageIndex(TaoAction* action);
    int GetIconImageIndex(const QPixmap& bitmap);
    QIcon ImageIcon(int index) const;
    TrpsAdminObject* ObjectOfTreeNode(const QTreeWidgetItem* item) const;
    TrpsAdminObject* ObjectOfGridRow(int row) const;
    void RememberGridPath();
    void SetActionsPanelVisible(bool visible);
    void FreeFrame();

    void TreeSelectionChanged();
    void TreeContextMenu(const QPoint& position);
    void GridContextMenu(const QPoint& position);
    void GridRowActivated(const QModelIndex& index);
    void TreeExpanding(QTreeWidgetItem* item);
    void NodeUp();
    void CollapseExpandNode();
    void ExportGrid();
    void RefreshFromToolBar();
    void RefreshFromPopup();
    void ShowObjectHelp(TrpsAdminObject* object);

    std::unique_ptr<Ui::TAdmDlgAdministration> m_ui;
    std::unique_ptr<TrpsAdminObject> m_root;
    QPointer<QWidget> m_frame;
    QStringList m_openedPath;
    QStringList m_gridPath;
    QPointer<TrpsAdminObject> m_shownActionsObject;
    bool m_actionsPanelVisible = true;
    bool m_treeEntered = false;
    bool m_treePopup = false;
    bool m_refreshing = false;
    bool m_selectingTreeNode = false;
    // The shared pictures, then the pictures of actions that brought their own.
    std::vector<QPixmap> m_images;
    std::vector<qint64> m_imageKeys;
    QStandardItemModel* m_gridModel;
    QLabel* m_statusPath = nullptr;
    QToolBar* m_extendedBar = nullptr;
    QList<QPointer<QAction>> m_extendedBarActions;
    QMenu* m_popup;
    QString m_popupObjectID;
    QPointer<TrpsAdminObject> m_popupHelpObject;

    QAction* m_actNodeUp = nullptr;
    QAction* m_actColapseExpandNode = nullptr;
    QAction* m_actShowActionsNavBar = nullptr;
    QAction* m_actExportGridView = nullptr;
    QAction* m_actRefreshFromToolBar = nullptr;
    QAction* m_actRefreshFromPopUp = nullptr;
    QAction* m_actHelpFromToolBar = nullptr;
    QAction* m_actHelpFromPopUp = nullptr;
};
