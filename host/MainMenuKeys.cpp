/*
 * Filters the application's events and keeps one flag, m_altAlone, from the press of Alt to its
 * release. Another key, a mouse press or a lost activation clears it, so only an undisturbed press
 * and release reaches OpenMainMenu; F10 gets there directly. Both ways first ask
 * MainWindowHasTheKeys, which also guards the menu bar pointer that OpenMainMenu uses unchecked.
 */
#include "MainMenuKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

#include <utility>

namespace {

// Shift, Ctrl or Meta held with Alt gives false; Alt's own bit is masked out, so the answer is the
// same whether or not the event carries it.
bool AltAlone(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Alt && (key.modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier)) == 0;
}

} // namespace

TMainMenuKeys::TMainMenuKeys(QWidget& mainWindow, QMenuBar& mainMenu)
    : QObject(&mainWindow), m_mainWindow(mainWindow), m_mainMenu(&mainMenu)
{
    qApp->installEventFilter(this);
}

bool TMainMenuKeys::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (AltAlone(key)) {
            // A repeat must not set the flag again after another key has cleared it while Alt
            // stayed down.
            if (!key.isAutoRepeat())
                m_altAlone = true;
            break;
        }
        m_altAlone = false;
        if (key.key() == Qt::Key_F10 && (key.modifiers() & ~Qt::KeypadModifier) == 0 &&
            MainWindowHasTheKeys()) {
            OpenMainMenu();
            return true;
        }
        break;
    }
    case QEvent::ShortcutOverride:
        // A shortcut takes its key before the key is pressed: Alt with a letter is no Alt alone.
        if (!AltAlone(*static_cast<QKeyEvent*>(event)))
            m_altAlone = false;
        break;
    case QEvent::KeyRelease: {
        const auto& key = *static_cast<QKeyEvent*>(event);
        // The flag is cleared before the window is tested, so a release that opens nothing still
        // ends the gesture.
        if (key.key() == Qt::Key_Alt && !key.isAutoRepeat() && std::exchange(m_altAlone, false) &&
            MainWindowHasTheKeys()) {
            OpenMainMenu();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::ApplicationDeactivate:
    case QEvent::WindowDeactivate:
        m_altAlone = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool TMainMenuKeys::MainWindowHasTheKeys() const
{
    return m_mainMenu && m_mainMenu->isVisible() && m_mainMenu->isEnabled() &&
           QApplication::activeWindow() == &m_mainWindow && !QApplication::activePopupWidget() &&
           !QApplication::activeModalWidget();
}

void TMainMenuKeys::OpenMainMenu()
{
    for (QAction* menu : m_mainMenu->actions())
        if (menu->isVisible() && menu->isEnabled() && menu->menu()) {
            m_mainMenu->setActiveAction(menu);
            return;
        }
}
