#pragma once

#include <QMainWindow>

class QLabel;
class QMdiArea;
class TacAppCentre;

// The main window: the MDI area for the agendas' windows and the menus of the company's modules.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(TacAppCentre& centre, QWidget* parent = nullptr);

    QMdiArea* MdiArea() const { return m_mdiArea; }
    // Builds the module menus anew from the centre's module list.
    void BuildModuleMenus();
    // The status line: user, company database and versions.
    void UpdateStatus();

signals:
    void ChangeDatabaseRequested();
    void LogoutRequested();

private:
    void OpenFormClass(const QString& className);
    QString FormCaption(const QString& className) const;

    TacAppCentre& m_centre;
    QMdiArea* m_mdiArea;
    QList<QMenu*> m_moduleMenus;
    QMenu* m_windowMenu = nullptr;
    QLabel* m_status = nullptr;
    QHash<QString, QString> m_captions; // form class (lower case) -> caption
};
