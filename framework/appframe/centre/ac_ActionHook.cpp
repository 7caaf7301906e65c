/*
 * Follows actions through an event filter on the application: each one added to a widget gets
 * connected, and its trigger is passed to the callback.
 */
#include "ac_ActionHook.h"

#include <QAction>
#include <QActionEvent>
#include <QCoreApplication>

TacActionHook::TacActionHook(TOnActionExecute onActionExecute, QObject* parent)
    : QObject(parent), m_onActionExecute(std::move(onActionExecute))
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

TacActionHook::~TacActionHook()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool TacActionHook::eventFilter(QObject* watched, QEvent* event)
{
    // An action put in both a menu and a tool bar arrives here twice; the unique connection keeps
    // one trigger from being reported twice.
    if (event->type() == QEvent::ActionAdded)
        if (QAction* action = static_cast<QActionEvent*>(event)->action())
            connect(action, &QAction::triggered, this, &TacActionHook::ActionTriggered, Qt::UniqueConnection);
    return QObject::eventFilter(watched, event);
}

void TacActionHook::ActionTriggered()
{
    // sender is valid only while a signal is being delivered, so this must not be called directly.
    if (const auto* action = qobject_cast<const QAction*>(sender()); action && m_onActionExecute)
        m_onActionExecute(action);
}
