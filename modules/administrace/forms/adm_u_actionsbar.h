#pragma once

#include <QPointer>
#include <QTreeWidget>

class QAction;

// The navigation bar of actions: a group per object, captioned with it, holding a link per action;
// a click (or Enter) on a link runs its action once the click has been handled.
class TAdmActionsBar : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TAdmActionsBar(QWidget* parent = nullptr);

    // The links' actions are forgotten with the last group.
    void ClearGroups();
    QTreeWidgetItem* AddGroup(const QString& caption, const QIcon& icon);
    QTreeWidgetItem* AddLink(QTreeWidgetItem* group, QAction* action);
    // The action of a link; none for a group or a gone action.
    QAction* LinkAction(const QTreeWidgetItem* item) const;

private:
    void RunLink(QTreeWidgetItem* item);

    QList<QPointer<QAction>> m_actions; // by the index a link keeps
};
