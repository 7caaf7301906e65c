#pragma once

#include "repository/forms/rps_ClassCreator.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSet>

#include <utility>
#include <vector>

class QLabel;
class QMdiArea;
class QMenu;
class TacAppCentre;
class TrpsBarManager;
class TrpsTaskBar;

// The main window: the MDI area for the agendas' windows, the menus of the company's modules
// built from actions, and the task bar of the open windows. A module's menu item opens its
// window through the class creator.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
    // What the bars take of the main window's height and width; windows opening for the first
    // time are centred in the rest.
    Q_PROPERTY(int ClientHeightDiff READ ClientHeightDiff)
    Q_PROPERTY(int ClientWidthDiff READ ClientWidthDiff)
public:
    explicit TfrmMain(TacAppCentre& centre, QWidget* parent = nullptr);
    ~TfrmMain() override;

    QMdiArea* MdiArea() const { return m_mdiArea; }
    TrpsTaskBar* TaskBar() const { return m_taskBar; }
    TrpsBarManager* BarManager() const { return m_bars; }
    int ClientHeightDiff() const;
    int ClientWidthDiff() const;

    // The user's size, position and state of the window, as he left it (1024 x 700 in the
    // middle of the screen the first time); kept when the window closes or the user logs out.
    void RestorePlacement();
    void SavePlacement();
    // Builds the module menus anew from the centre's module list.
    void BuildModuleMenus();
    // The status line: user, company database and versions.
    void UpdateStatus();
    // Opens a module's window through the class creator with these public parameters, the user's
    // rights tested; none when the class is refused or unknown (the centre said why).
    QObject* OpenFormClass(const QString& className,
                           const std::vector<std::pair<QString, kis::Variant>>& parameters = {});

signals:
    void ChangeDatabaseRequested();
    void LogoutRequested();

protected:
    // The open windows close first, each writing its settings; one that refuses keeps the
    // program running.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* NewAction(const char* name, const QString& caption);
    QSet<QChar> WindowMenuLetters();
    void BuildMenu();
    // The administration of the server, for administrators.
    void BuildAdministrationMenu(int position);
    void UpdateHelpShortcut();
    // A window that the area no longer holds (the main window or its bars changed) is moved and
    // shrunk into it, so that no part of it is out of reach.
    void KeepWindowsInArea();
    QString FormCaption(const QString& className) const;

    TacAppCentre& m_centre;
    QMdiArea* m_mdiArea;
    TrpsBarManager* m_bars;
    TrpsTaskBar* m_taskBar;
    QAction* m_helpMainWindow = nullptr;
    TrpsClassCreator m_classCreator;
    QList<QPointer<QMenu>> m_moduleMenus;
    QLabel* m_status = nullptr;
    QHash<QString, QString> m_captions; // form class (lower case) -> caption
};
