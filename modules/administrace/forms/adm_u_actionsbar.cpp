/*
 * Shows actions as clickable rows under bold group rows. A row keeps only an index into m_actions,
 * which LinkAction turns back into the action when a row is clicked or activated. Rows and list
 * have to be emptied together, since an index is a position in that list.
 */
#include "adm_u_actionsbar.h"

#include <QAction>
#include <QHeaderView>

namespace {

constexpr int ActionRole = Qt::UserRole + 1;

} // namespace

TAdmActionsBar::TAdmActionsBar(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setIndentation(8);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { RunLink(item); });
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { RunLink(item); });
}

void TAdmActionsBar::ClearGroups()
{
    clear();
    m_actions.clear();
}

QTreeWidgetItem* TAdmActionsBar::AddGroup(const QString& caption, const QIcon& icon)
{
    auto* group = new QTreeWidgetItem(this, {caption});
    group->setIcon(0, icon);
    QFont font = group->font(0);
    font.setBold(true);
    group->setFont(0, font);
    // Enabled without the selectable flag, so a group row cannot become the selected item.
    group->setFlags(Qt::ItemIsEnabled);
    group->setExpanded(true);
    return group;
}

QTreeWidgetItem* TAdmActionsBar::AddLink(QTreeWidgetItem* group, QAction* action)
{
    auto* link = new QTreeWidgetItem(group, {QString(action->text()).remove(u'&')});
    link->setIcon(0, action->icon());
    link->setToolTip(0, action->toolTip());
    // The size before the append is the new action's index: the first link gets 0, the second 1.
    link->setData(0, ActionRole, static_cast<int>(m_actions.size()));
    m_actions.append(action);
    group->setExpanded(true);
    return link;
}

QAction* TAdmActionsBar::LinkAction(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    bool ok = false;
    // A group row has no data under this role, so the conversion clears ok and the result is null.
    // A deleted action also gives null, through its QPointer.
    const int index = item->data(0, ActionRole).toInt(&ok);
    return ok && index >= 0 && index < m_actions.size() ? m_actions[index].data() : nullptr;
}

void TAdmActionsBar::RunLink(QTreeWidgetItem* item)
{
    // After the click is done: the action rebuilds this bar.
    if (QAction* action = LinkAction(item); action && action->isEnabled())
        QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
}
