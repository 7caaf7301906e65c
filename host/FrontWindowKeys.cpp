#include "FrontWindowKeys.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

TFrontWindowKeys::TFrontWindowKeys(QMdiArea& area) : QObject(&area), m_area(area)
{
    // Queued: the window's own start (its first control, its grid) comes first.
    connect(&area, &QMdiArea::subWindowActivated, this, [this] {
        QMetaObject::invokeMethod(this, &TFrontWindowKeys::GiveKeysToFront, Qt::QueuedConnection);
    });
}

void TFrontWindowKeys::GiveKeysToFront()
{
    QMdiSubWindow* front = m_area.activeSubWindow();
    QWidget* window = front ? front->widget() : nullptr;
    if (!window || QApplication::activePopupWidget())
        return;
    // While a box stands in front of the main window (or has just closed and the main window has
    // not been told yet), the control chosen takes the keys when the main window gets them back,
    // instead of the control of another window that had them before.
    QWidget* mainWindow = m_area.window();
    const QWidget* focus =
        mainWindow->isActiveWindow() ? QApplication::focusWidget() : mainWindow->focusWidget();
    if (focus && window->isAncestorOf(focus))
        return;
    const auto takes = [window](const QWidget* control) {
        return control && control != window && window->isAncestorOf(control) && control->isVisible() &&
               control->isEnabled() && (control->focusPolicy() & Qt::TabFocus);
    };
    QWidget* control = window->focusWidget();
    if (!takes(control)) {
        control = window->nextInFocusChain();
        while (control && control != window && !takes(control))
            control = control->nextInFocusChain();
    }
    if (takes(control))
        control->setFocus(Qt::OtherFocusReason);
}
