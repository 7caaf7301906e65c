#pragma once

#include "rps_BarManager.h"
#include "rps_Form.h"

#include <QByteArray>

#include <memory>

class QMainWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;

// Pixels that module windows add to a status-bar panel's text width.
inline constexpr int iDifAfterText = 10;

// The base of every window with a main menu, tool bars, pop-up menus and a status bar: an MDI
// child, shown when created. Descendants place their actions in BuildMenu and BuildToolbars
// (calling the inherited one first) and their controls in ClientArea (their .ui's setupUi).
// The user's bar layout is kept with the placement in the form's settings ("BarSettings") and
// taken back only while the bars the program builds are the same.
class TrpsMenuForm : public TrpsForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsMenuForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                      const TVarList* internalParameters = nullptr);
    ~TrpsMenuForm() override;

    QWidget* ClientArea() const { return m_clientArea; }
    QStatusBar* StatusBar() const { return m_statusBar; }
    TrpsBarManager* BarManager() const { return m_barManager; }
    void SetBarManager(TrpsBarManager* barManager) { m_barManager = barManager; }
    // The digest of the bars as this program builds them, recorded after building.
    const QByteArray& BarLayoutDigest() const { return m_barLayoutDigest; }

    QMenuBar* CreateMenuBar(const QString& name, const QString& caption);
    QToolBar* CreateToolBar(const QString& caption, TrpsDockingStyle dockingStyle, int row, int position,
                            bool oneOnRow, bool visible);
    QMenu* CreateMainMenuSubItem(const QString& caption, const QString& category, const QString& name,
                                 int position, bool beginGroup);
    // None when there is no sub-menu ParentName.
    QMenu* CreateMenuSubItem(const QString& caption, const QString& category, const QString& name,
                             const QString& parentName, int position, bool beginGroup);
    // A button "mi" + the action's name in the sub-menu ParentName; none without that sub-menu.
    TrpsBarButton* CreateMenuItem(QAction* action, const QString& parentName, int position, bool beginGroup,
                                  TrpsButtonStyle buttonStyle = bsDefault);
    // The same in a container item.
    TrpsBarButton* CreateContainedItem(QAction* action, const QString& containerName, int position,
                                       bool beginGroup, TrpsButtonStyle buttonStyle = bsDefault);
    // Links the action's button into another sub-menu; none without the sub-menu or the button.
    TrpsBarButton* LinkMenuItem(QAction* action, const QString& parentName, int position, bool beginGroup);
    // A button "tbb" + the action's name on the tool bar BarName; none without that bar.
    TrpsBarButton* CreateToolBarButton(QAction* action, const QString& barName, int position, bool beginGroup,
                                       TrpsButtonStyle buttonStyle = bsDefault, bool visible = true);
    TrpsCustomBarItem* CreateCustomItem(const QMetaObject& itemClass, const QString& category,
                                        const QString& barName, const QString& caption, int position);
    TrpsCustomBarItem* CreateCustomSubItem(const QMetaObject& itemClass, const QString& category,
                                           const QString& parentName, const QString& caption, int position,
                                           bool beginGroup);
    // A button "pmi" + the action's name in a pop-up menu.
    TrpsBarButton* CreatePopupMenuItem(QAction* action, QMenu* popupMenu, int position, bool beginGroup,
                                       TrpsButtonStyle buttonStyle = bsDefault);
    TrpsBarButton* LinkPopupMenuItem(QAction* action, QMenu* popupMenu, int position, bool beginGroup);
    TrpsCustomBarItem* CreatePopupMenuCustomItem(const QMetaObject& itemClass, QMenu* popupMenu,
                                                 const QString& category, const QString& caption,
                                                 int position, bool beginGroup);
    QMenu* CreatePopupMenuSubItem(QMenu* popupMenu, const QString& caption, const QString& category,
                                  const QString& name, int position, bool beginGroup);

    // "messages.menus.captions." + key and "messages.menus.categories." + key.
    QString GetCaption(const QString& key) const;
    QString GetCategory(const QString& key) const;
    int AddCategory(const QString& category);
    QMenuBar* GetMainMenuBar() const;
    QWidget* GetBars(const QString& name) const;

    void SaveBarManagerCRC();
    void LoadBarSettings();
    void SaveBarSettings();

protected:
    void BuildUserInterface() override;
    virtual void BuildMenu();
    virtual void BuildToolbars() {}
    void AfterBuildUserInterface() override;
    void LoadFormSettings() override;
    void SaveFormSettings() override;

private:
    QMainWindow* m_barHost = nullptr;
    QWidget* m_clientArea = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QPointer<TrpsBarManager> m_barManager;
    QByteArray m_barLayoutDigest;
};
