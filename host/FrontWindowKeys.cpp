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
    if (!window || !m_area.window()->isActiveWindow() || QApplication::activePopupWidget())
        return;
    if (const QWidget* focus = QApplication::focusWidget(); focus && window->isAncestorOf(focus))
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
