#pragma once

#include <QAction>
#include <QKeySequence>
#include <QString>

// An action of the balance window: its caption is its hint too (without "&" and "...").
inline QAction* BilNewAction(QObject* owner, const char* name, const QString& caption,
                             const QKeySequence& shortcut = {}, bool checkable = false)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    action->setCheckable(checkable);
    QString hint = caption;
    hint.remove(u'&');
    hint.remove(QStringLiteral("..."));
    action->setToolTip(hint);
    return action;
}
