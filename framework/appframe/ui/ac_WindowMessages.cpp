/*
 * Delivers events that carry two integers to widgets derived from TacForm, either to all of them
 * or to those of one class. Each call first collects the matching widgets, then sends to them in
 * turn or queues an event for each.
 */
#include "ac_WindowMessages.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

// A form may close another while it handles a message, so the list holds guarded pointers.
QList<QPointer<QWidget>> OpenForms(const QString& className)
{
    QList<QPointer<QWidget>> forms;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return forms;
    // The test for TacForm accepts descendants, but className must equal the widget's own class,
    // so a form derived from the named class is left out.
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->inherits("TacForm") &&
            (className.isEmpty() || className == QLatin1String(widget->metaObject()->className())))
            forms.append(widget);
    return forms;
}

void SendToForms(const QList<QPointer<QWidget>>& forms, QEvent::Type type, std::intptr_t wParam,
                 std::intptr_t lParam)
{
    for (const QPointer<QWidget>& form : forms) {
        // Null when the handler of an earlier form destroyed this one.
        if (!form)
            continue;
        TacWindowMessage message(type, wParam, lParam);
        QCoreApplication::sendEvent(form, &message);
    }
}

} // namespace

void SendMessageToAllForms(QEvent::Type type, std::intptr_t wParam, std::intptr_t lParam)
{
    SendToForms(OpenForms(QString()), type, wParam, lParam);
}

void SendMessageToFormsOfClass(const QString& className, QEvent::Type type, std::intptr_t wParam,
                               std::intptr_t lParam)
{
    // OpenForms reads an empty name as every form, so it must not get that far.
    if (!className.isEmpty())
        SendToForms(OpenForms(className), type, wParam, lParam);
}

void PostMessageToFormsOfClass(const QString& className, QEvent::Type type, std::intptr_t wParam,
                               std::intptr_t lParam)
{
    if (className.isEmpty())
        return;
    // The event queue takes ownership of a posted event and deletes it, so each form needs its own
    // heap object.
    for (const QPointer<QWidget>& form : OpenForms(className))
        QCoreApplication::postEvent(form, new TacWindowMessage(type, wParam, lParam));
}

std::intptr_t WindowHandle(const QWidget* form)
{
    return reinterpret_cast<std::intptr_t>(form);
}
