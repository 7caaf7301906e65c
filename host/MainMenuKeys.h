#pragma once

#include <QObject>
#include <QPointer>

class QMenuBar;
class QWidget;

// F10, or Alt pressed and released alone, opens the main menu from whatever window of the main
// window holds the keys, however many of their letters the window in front keeps for itself; the
// arrows then go through the menus.
class TMainMenuKeys : public QObject
{
    Q_OBJECT
public:
    TMainMenuKeys(QWidget& mainWindow, QMenuBar& mainMenu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the keys are the main window's now: no dialog, no menu open.
    bool MainWindowHasTheKeys() const;
    void OpenMainMenu();

    QWidget& m_mainWindow;
    QPointer<QMenuBar> m_mainMenu;
    // Alt is down and nothing else came since.
    bool m_altAlone = false;
};
