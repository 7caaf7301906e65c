#include "ModalReturn.h"

#include <QApplication>
#include <QEvent>

TModalReturn::TModalReturn(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool TModalReturn::eventFilter(QObject* watched, QEvent* event)
{
    const bool shown = event->type() == QEvent::Show;
    if (!shown && event->type() != QEvent::Hide)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow() || !window->isModal())
        return false;
    QPointer<QWidget> back;
    m_returns.removeIf([window, &back](const Return& entry) {
        if (entry.Modal == window)
            back = entry.Back;
        return !entry.Modal || entry.Modal == window;
    });
    if (shown) {
        if (QWidget* active = QApplication::activeWindow(); active && active != window)
            m_returns.append(Return{window, active});
    } else if (const QWidget* active = QApplication::activeWindow();
               back && back->isVisible() && (!active || active == window || active == back)) {
        // Also when the window system has not yet told that the modal window became active:
        // its word comes later and would leave the keyboard with a window that is gone.
        back->activateWindow();
    }
    return false;
}
