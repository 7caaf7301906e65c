/*
 * Collects the open forms first, then sends a fresh event to each one still alive; without a
 * widget application it does nothing.
 */
#include "ac_WindowMessages.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

void SendMessageToAllForms(QEvent::Type type, std::intptr_t wParam, std::intptr_t lParam)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // A form may close another while it handles the message.
    QList<QPointer<QWidget>> forms;
    // inherits goes by the class name, so TacForm needs no include here.
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->inherits("TacForm"))
            forms.append(widget);
    for (const QPointer<QWidget>& form : forms) {
        if (!form)
            continue;
        TacWindowMessage message(type, wParam, lParam);
        QCoreApplication::sendEvent(form, &message);
    }
}
