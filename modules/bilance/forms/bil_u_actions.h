#pragma once

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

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

// Checkable actions of which one is checked at a time; the handler gets the index of the one
// checked.
inline std::vector<QAction*> BilNewRadioActions(QObject* owner,
                                                const std::vector<std::pair<const char*, const char*>>& items,
                                                const std::function<void(int)>& chosen)
{
    auto* group = new QActionGroup(owner);
    std::vector<QAction*> actions;
    for (const auto& [name, caption] : items) {
        QAction* action = BilNewAction(owner, name, QString::fromUtf8(caption), {}, true);
        group->addAction(action);
        const int index = int(actions.size());
        QObject::connect(action, &QAction::toggled, owner, [chosen, index](bool on) {
            if (on)
                chosen(index);
        });
        actions.push_back(action);
    }
    return actions;
}

// Checks the action of the mode; with a mode no action stands for, none is checked.
template <class Mode, std::size_t N>
void SyncRadioActions(const std::vector<QAction*>& actions, const Mode (&modes)[N], Mode current)
{
    for (std::size_t i = 0; i < N && i < actions.size(); ++i)
        if (modes[i] == current) {
            actions[i]->setChecked(true);
            return;
        }
    QActionGroup* group = actions.empty() ? nullptr : actions.front()->actionGroup();
    if (!group)
        return;
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* action : actions)
        action->setChecked(false);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
}
