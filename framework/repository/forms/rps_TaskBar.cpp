/*
 * Mirrors the windows of an MDI area as checkable buttons. Window events only schedule a refresh;
 * when it runs, the collected window list is compared with the one last built. An equal list
 * merely updates the pressed and enabled states, a different one deletes all items and builds them
 * anew. Each button carries its form in a dynamic property, through which clicks, right clicks and
 * state updates find the window.
 */
#include "rps_TaskBar.h"

#include "rps_Form.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>

namespace {

constexpr int CaptionLength = 20;
const char* const FormProperty = "taskForm";

// An MDI child's parent widget is its subwindow; a null form, or one placed elsewhere, gives null.
QMdiSubWindow* WindowOf(QWidget* form)
{
    return form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
}

QString FormText(const QWidget* form)
{
    if (const auto* base = qobject_cast<const TrpsForm*>(form))
        return base->TaskBarCaption();
    return form->windowTitle();
}

} // namespace

TrpsTaskBar::TrpsTaskBar(QWidget* parent) : QToolBar(parent), m_buttons(new QActionGroup(this))
{
    setObjectName(QStringLiteral("TaskBar"));
    setWindowTitle(QStringLiteral("Okna"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setMovable(true);
    // Checking one button releases the one pressed before, so ActiveFormChange never unchecks any
    // itself.
    m_buttons->setExclusive(true);
}

TrpsTaskBar::~TrpsTaskBar() = default;

void TrpsTaskBar::SetMdiArea(QMdiArea* area)
{
    if (m_mdiArea) {
        // The former area must stop triggering refreshes of a bar that no longer shows it.
        disconnect(m_mdiArea, nullptr, this, nullptr);
        m_mdiArea->viewport()->removeEventFilter(this);
    }
    m_mdiArea = area;
    if (!area)
        return;
    // Subwindows are children of the viewport, not of the area itself, so their coming and going
    // is seen there.
    area->viewport()->installEventFilter(this);
    connect(area, &QMdiArea::subWindowActivated, this, &TrpsTaskBar::ScheduleRefresh);
    ScheduleRefresh();
}

void TrpsTaskBar::ScheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // The zero timer runs once control is back in the event loop: a child just announced by
    // ChildAdded may still be under construction, and a burst of events ends in a single refresh.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the refresh, so that an event raised while it runs can schedule another.
        m_refreshPending = false;
        Refresh();
    });
}

bool TrpsTaskBar::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
        if (m_mdiArea && watched == m_mdiArea->viewport())
            ScheduleRefresh();
        break;
    case QEvent::WindowTitleChange:
    case QEvent::EnabledChange:
        ScheduleRefresh();
        break;
    default:
        break;
    }
    return QToolBar::eventFilter(watched, event);
}

QList<TrpsTaskBar::Task> TrpsTaskBar::CollectTasks() const
{
    QList<Task> tasks;
    if (!m_mdiArea)
        return tasks;
    // Creation order keeps buttons and numbers in place when another window is activated.
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    QHash<QString, int> seen;
    for (QMdiSubWindow* window : windows) {
        QWidget* form = window->widget();
        if (!form)
            continue;
        if (const auto* base = qobject_cast<TacForm*>(form); base && !base->TaskBarButtonVisible())
            continue;
        const QString text = FormText(form);
        // Counted on the full text, before any cut: "Orders", "Invoices", "Orders" get the numbers
        // 1, 1 and 2.
        tasks << Task{form, text, ++seen[text]};
    }
    return tasks;
}

void TrpsTaskBar::Refresh()
{
    if (QCoreApplication::closingDown())
        return;
    const QList<Task> tasks = CollectTasks();
    // Lists of different length also count as different. A destroyed form reads as null through
    // its QPointer, so it forces a rebuild too.
    const bool same = std::equal(tasks.begin(), tasks.end(), m_tasks.begin(), m_tasks.end(),
                                 [](const Task& a, const Task& b) {
                                     return a.Form == b.Form && a.Text == b.Text && a.Number == b.Number;
                                 });
    setUpdatesEnabled(false);
    if (same)
        ActiveFormChange();
    else
        CreateTasks();
    setUpdatesEnabled(true);
}

void TrpsTaskBar::ActiveFormChange()
{
    if (!m_mdiArea)
        return;
    QWidget* active = m_mdiArea->activeSubWindow() ? m_mdiArea->activeSubWindow()->widget() : nullptr;
    if (!active)
        active = QApplication::activeWindow();
    const QList<QAction*> items = actions();
    for (QAction* item : items) {
        // Module group items carry no form and are passed over.
        QWidget* form = FormOfButton(item);
        if (!form)
            continue;
        if (const auto* base = qobject_cast<TacForm*>(form))
            item->setEnabled(!base->Locked());
        if (form == active)
            item->setChecked(true);
    }
}

void TrpsTaskBar::DeleteTasks()
{
    m_tasks.clear();
    m_modules.clear();
    const QList<QAction*> items = actions();
    for (QAction* item : items) {
        removeAction(item);
        // The buttons in a group's menu have the bar as parent, so deleting the menu alone would
        // leave them alive.
        if (QMenu* menu = item->menu())
            qDeleteAll(menu->actions());
        delete item->menu();
        delete item;
    }
    m_groups.clear();
}

void TrpsTaskBar::CreateTasks()
{
    DeleteTasks();
    const QList<Task> tasks = CollectTasks();
    const bool grouped = m_groupedByModules && !(AppCentre && AppCentre->TestModul());
    QList<Task> shown;
    for (const Task& task : tasks) {
        // Done before the grouping test, so a window left without a button still reports its title
        // and enabled changes. Installing the same filter again on a later rebuild does not double
        // it.
        task.Form->installEventFilter(this);
        if (QMdiSubWindow* window = WindowOf(task.Form))
            window->installEventFilter(this);
        if (grouped) {
            const auto* base = qobject_cast<TrpsForm*>(task.Form.data());
            if (!base)
                continue;
            // Modules are listed in the order in which their first window was created.
            if (base->ModuleCentre() && !m_modules.contains(base->ModuleCentre()))
                m_modules << base->ModuleCentre();
        }
        shown << task;
    }
    CreateFormsButtons(shown);
    // The full list is kept, not only the shown part, because Refresh compares it with a full
    // collection; otherwise a skipped window would cause a rebuild at every refresh.
    m_tasks = tasks;
    ActiveFormChange();
}

void TrpsTaskBar::CreateFormsButtons(const QList<Task>& tasks)
{
    const bool grouped = m_groupedByModules && !(AppCentre && AppCentre->TestModul());
    if (grouped) {
        for (const QPointer<TacModuleCentre>& module : std::as_const(m_modules))
            CreateModuleGroup(module);
    }
    for (const Task& task : tasks) {
        QAction* button = CreateButton(task);
        const auto* base = qobject_cast<TrpsForm*>(task.Form.data());
        if (grouped && base) {
            // Groups are appended in module order and CreateTasks stores no null module, so one
            // index serves both lists.
            const qsizetype group = m_modules.indexOf(base->ModuleCentre());
            if (group >= 0 && m_groups.at(group)->menu())
                m_groups.at(group)->menu()->addAction(button);
            continue;
        }
        addAction(button);
    }
}

// A second window whose caption has 25 characters shows the first 20, then "..." and " [2]"; the
// tooltip has the whole caption with the number.
QAction* TrpsTaskBar::CreateButton(const Task& task)
{
    // The number tells windows of one text apart: it follows the cut caption, never cut off.
    const QString number = task.Number == 1 ? QString() : QStringLiteral(" [%1]").arg(task.Number);
    auto* button = new QAction(ButtonCaption(task.Text) + number, this);
    // Tool buttons would drop the trailing dots of a plain text.
    button->setIconText(button->text());
    button->setToolTip(task.Text + number);
    button->setCheckable(true);
    button->setIcon(task.Form->windowIcon());
    button->setProperty(FormProperty, QVariant::fromValue(task.Form.data()));
    if (const auto* base = qobject_cast<TacForm*>(task.Form.data()))
        button->setEnabled(!base->Locked());
    m_buttons->addAction(button);
    connect(button, &QAction::triggered, this, [this, button] { OnFormButtonClick(button); });
    return button;
}

void TrpsTaskBar::CreateModuleGroup(TacModuleCentre* module)
{
    if (!module)
        return;
    // The count is taken when the group is built and changes only with the next rebuild.
    auto* group =
        new QAction(QStringLiteral("%1 [%2]").arg(module->Caption()).arg(module->GetMDIChildCount()), this);
    group->setMenu(new QMenu(this));
    addAction(group);
    m_groups << group;
}

QWidget* TrpsTaskBar::FormOfButton(const QAction* button) const
{
    return button ? button->property(FormProperty).value<QWidget*>() : nullptr;
}

void TrpsTaskBar::OnFormButtonClick(QAction* button)
{
    QWidget* form = FormOfButton(button);
    QMdiSubWindow* window = WindowOf(form);
    if (!window || !m_mdiArea)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->show();
    m_mdiArea->setActiveSubWindow(window);
}

void TrpsTaskBar::contextMenuEvent(QContextMenuEvent* event)
{
    // A click on empty space or on a group item yields no form, hence no window, and falls through
    // to the bar's own handling.
    QMdiSubWindow* window = WindowOf(FormOfButton(actionAt(event->pos())));
    if (window && window->systemMenu()) {
        // The window's own menu: its choice acts on the window; the bar's menu stays hidden.
        window->systemMenu()->exec(event->globalPos());
        event->accept();
        return;
    }
    QToolBar::contextMenuEvent(event);
}

QString TrpsTaskBar::ButtonCaption(const QString& text)
{
    // 20 characters stay as they are; 21 become 20 plus the dots, 23 in all.
    return text.size() > CaptionLength ? text.left(CaptionLength) + QStringLiteral("...") : text;
}
