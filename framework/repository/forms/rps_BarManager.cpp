/*
 * Builds a main window's menu bar, tool bars, menus and buttons and keeps their arrangement in its
 * own lists. The rows of bars in each docking area and the links of each container are what
 * counts: a change is made there first, then Relayout or ShowLinks empties the Qt widgets and
 * fills them again from the lists. A saved layout is the main window's state behind a digest of
 * that structure, and it is taken back only when the digest agrees. The bars and links must
 * therefore be complete before a layout is loaded.
 */
#include "rps_BarManager.h"

#include "appframe/runtime/ac_Exception.h"
#include "appframe/ui/ac_Form.h"

#include "ui/Mnemonics.h"

#include <QAction>
#include <QCryptographicHash>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

// Layouts are written by the main window; the version numbers its state. Layouts of version 1
// kept rows wider than their windows, whose last bars hid behind the overflow button.
constexpr int LayoutVersion = 2;

Qt::ToolBarArea AreaOf(TrpsDockingStyle style)
{
    switch (style) {
    case dsLeft:
        return Qt::LeftToolBarArea;
    case dsRight:
        return Qt::RightToolBarArea;
    case dsBottom:
        return Qt::BottomToolBarArea;
    // Any other value docks at the top, so each style gives a usable area.
    default:
        return Qt::TopToolBarArea;
    }
}

template <class T> T* FindByName(const QList<QPointer<T>>& list, const QString& name)
{
    for (const QPointer<T>& item : list) {
        // Entries whose object has been deleted are null and are skipped; among equal names the
        // first in the list wins.
        if (item && item->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

// Rows of bars wider than the width go on in rows of their own, so that no bar hides its
// buttons and boxes behind its overflow button. True when the rows changed.
template <class Rows> bool FitRows(Rows& rows, int width, const QWidget& host)
{
    Rows fitted;
    for (const auto& row : std::as_const(rows)) {
        typename Rows::value_type part{{}, row.OneOnRow};
        int used = 0;
        for (QToolBar* bar : row.Bars) {
            // A hidden bar takes no room but keeps its place in the row.
            const int needed = bar->isVisibleTo(&host) ? bar->sizeHint().width() : 0;
            // With a width of 800, three bars of 300 give 600 for the first two, and the third,
            // reaching 900, starts a new row. A bar wider than the window stays alone in its row,
            // as an empty part is never closed.
            if (!part.Bars.isEmpty() && used + needed > width) {
                fitted << part;
                part = {{}, false};
                used = 0;
            }
            part.Bars << bar;
            used += needed;
        }
        fitted << part;
    }
    // Rows are only ever split, never joined, so an equal count means that nothing changed.
    if (fitted.size() == rows.size())
        return false;
    rows = fitted;
    return true;
}

// The name by which LoadLayout finds the waiting object and removes it.
const QString FitOnFirstShowName = QStringLiteral("FitBarsOnFirstShow");

// Does its work once, the first time the widget is shown (not when the window system shows it
// again), when it has its final size.
class FirstShow : public QObject
{
public:
    FirstShow(QWidget& widget, QObject& parent, std::function<void()> work)
        : QObject(&parent), m_widget(widget), m_work(std::move(work))
    {
        setObjectName(FitOnFirstShowName);
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_widget && event->type() == QEvent::Show && !event->spontaneous()) {
            // Removed before the work, so that a show caused by the work cannot start it again.
            // The object is still inside its own filter here, hence the deferred deletion.
            m_widget.removeEventFilter(this);
            deleteLater();
            m_work();
        }
        // The event always goes on to the widget, which still has to show itself.
        return false;
    }

private:
    QWidget& m_widget;
    std::function<void()> m_work;
};

} // namespace

// --- TrpsToolbarsListItem ---

TrpsToolbarsListItem::TrpsToolbarsListItem(QObject* parent)
    : TrpsCustomBarItem(parent), m_list(std::make_unique<QMenu>())
{
    setMenu(m_list.get());
    // Filled again at each opening, so that the ticks agree with the bars shown at that moment.
    connect(m_list.get(), &QMenu::aboutToShow, this, &TrpsToolbarsListItem::Fill);
}

TrpsToolbarsListItem::~TrpsToolbarsListItem() = default;

void TrpsToolbarsListItem::Attached(TrpsBarManager& manager)
{
    m_manager = &manager;
    // The list is built with the menus, before the tool bars it lists.
    connect(&manager, &TrpsBarManager::ToolBarsChanged, this, &TrpsToolbarsListItem::Fill);
    Fill();
}

void TrpsToolbarsListItem::Fill()
{
    // Also deletes the old entries and with them their connections to the bars.
    m_list->clear();
    if (!m_manager)
        return;
    const QList<QToolBar*> bars = m_manager->ToolBars();
    for (QToolBar* bar : bars) {
        QAction* entry = m_list->addAction(bar->windowTitle());
        entry->setCheckable(true);
        // Set before the connection below is made, so that the first tick does not itself show or
        // hide a bar.
        entry->setChecked(bar->isVisibleTo(&m_manager->Host()));
        connect(entry, &QAction::toggled, bar, &QWidget::setVisible);
    }
    kis::ui::AssignMnemonics(*m_list);
    // A disabled item cannot be opened to refill itself, so it depends on the manager's signal to
    // become enabled when the first bar appears.
    setEnabled(!bars.isEmpty());
}

// --- TrpsBarButton ---

TrpsBarButton::TrpsBarButton(QAction* action, TrpsButtonStyle style, QObject* owner)
    : QObject(owner), m_action(action), m_style(style)
{
    if (style == bsChecked || style == bsCheckedDropDown)
        action->setCheckable(true);
}

QString TrpsBarButton::Category() const
{
    return m_action ? m_action->property("category").toString() : QString();
}

// --- TrpsBarManager ---

TrpsBarManager::TrpsBarManager(QMainWindow& host, QWidget& owner)
    : QObject(&owner), m_host(host), m_owner(owner)
{
    // The bars as built are fitted to the window the first time it shows; a layout the user left
    // (loaded before) stays as it is.
    new FirstShow(m_host, *this, [this] {
        // Only these two areas lay their rows out across the window's width.
        for (const Qt::ToolBarArea area : {Qt::TopToolBarArea, Qt::BottomToolBarArea})
            if (FitRows(m_rows[area], m_host.width(), m_host))
                Relayout(area);
    });
}

TrpsBarManager::~TrpsBarManager() = default;

// Returns the category's index, adding it only when it is new: the first category gets 0 and
// naming it again gives 0 again.
int TrpsBarManager::AddCategory(const QString& category)
{
    const qsizetype index = m_categories.indexOf(category);
    if (index >= 0)
        return static_cast<int>(index);
    m_categories << category;
    return static_cast<int>(m_categories.size() - 1);
}

QMenuBar* TrpsBarManager::CreateMenuBar(const QString& name, const QString& caption)
{
    auto* bar = new QMenuBar(&m_host);
    bar->setObjectName(name);
    bar->setWindowTitle(caption);
    bar->setAccessibleName(caption);
    m_host.setMenuBar(bar);
    m_menuBar = bar;
    m_containers << bar;
    return bar;
}

QToolBar* TrpsBarManager::CreateToolBar(const QString& caption, TrpsDockingStyle dockingStyle, int row,
                                        int position, bool oneOnRow, bool visible)
{
    auto* bar = new QToolBar(caption, &m_host);
    // The caption is also the name by which GetBars, the digest and Qt's saved state know the bar,
    // so captions must differ within a window.
    bar->setObjectName(caption);
    bar->setProperty("dockingStyle", static_cast<int>(dockingStyle));
    const Qt::ToolBarArea area = AreaOf(dockingStyle);
    QList<Row>& rows = m_rows[area];
    const int index = std::max(row, 0);
    // A bar that wants its own row pushes the rows from that index down. Others join the row at
    // the index unless it belongs to a single bar; then they get a new row just after it. An index
    // past the end adds a last row: row 5 of 2 existing rows becomes the third.
    if (oneOnRow) {
        rows.insert(std::min<qsizetype>(index, rows.size()), Row{{bar}, true});
    } else if (index < rows.size() && !rows[index].OneOnRow) {
        QList<QToolBar*>& bars = rows[index].Bars;
        // Only -1 means the end; other values are brought into range, so -2 puts the bar first.
        if (position == -1)
            bars.append(bar);
        else
            bars.insert(std::clamp<qsizetype>(position, 0, bars.size()), bar);
    } else {
        rows.insert(std::min<qsizetype>(index + (index < rows.size() ? 1 : 0), rows.size()),
                    Row{{bar}, false});
    }
    m_toolBars << bar;
    m_containers << bar;
    Relayout(area);
    // Must follow Relayout, which shows a bar it has not seen before.
    bar->setVisible(visible);
    emit ToolBarsChanged();
    return bar;
}

// Takes all the bars of one area out of the window and puts them back in the order of the rows,
// because Qt can only append bars and breaks or insert them before others.
void TrpsBarManager::Relayout(Qt::ToolBarArea area)
{
    QHash<QToolBar*, bool> shown;
    for (const Row& row : std::as_const(m_rows[area])) {
        for (QToolBar* bar : row.Bars) {
            if (m_host.toolBarArea(bar) == Qt::NoToolBarArea)
                continue;
            // Removing a bar hides it, so its state is noted first and restored after it is added
            // again. A bar new to the window has no entry and is shown.
            shown.insert(bar, bar->isVisibleTo(&m_host));
            if (m_host.toolBarBreak(bar))
                m_host.removeToolBarBreak(bar);
            m_host.removeToolBar(bar);
        }
    }
    const QList<Row>& rows = m_rows[area];
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            m_host.addToolBarBreak(area);
        for (QToolBar* bar : rows[i].Bars) {
            m_host.addToolBar(area, bar);
            bar->setVisible(shown.value(bar, true));
        }
    }
}

QList<QToolBar*> TrpsBarManager::ToolBars() const
{
    QList<QToolBar*> bars;
    for (const QPointer<QToolBar>& bar : m_toolBars) {
        if (bar)
            bars << bar;
    }
    return bars;
}

QWidget* TrpsBarManager::GetBars(const QString& name) const
{
    if (QToolBar* bar = FindByName(m_toolBars, name))
        return bar;
    if (m_menuBar && m_menuBar->objectName().compare(name, Qt::CaseInsensitive) == 0)
        return m_menuBar;
    return nullptr;
}

QMenu* TrpsBarManager::CreateSubItem(const QString& caption, const QString& category, const QString& name,
                                     QWidget* parent, int position, bool beginGroup)
{
    AddCategory(category);
    auto* menu = new QMenu(caption, &m_owner);
    menu->setObjectName(name);
    // The name goes to the menu and to its action, since a link can be named by either.
    menu->menuAction()->setObjectName(name);
    menu->menuAction()->setProperty("category", category);
    menu->setToolTipsVisible(true);
    m_subItems << menu;
    m_containers << menu;
    // Without a parent the menu is only registered and can be linked later.
    if (parent)
        InsertLink(parent, menu->menuAction(), menu, position, beginGroup);
    return menu;
}

QMenu* TrpsBarManager::FindSubItem(const QString& name) const
{
    return FindByName(m_subItems, name);
}

// Removes a menu made by CreateSubItem with all that refers to it; null and menus not registered
// there are ignored. The deletion comes last because the tests before it still read the menu's
// action.
void TrpsBarManager::RemoveSubItem(QMenu* menu)
{
    if (!menu || !m_subItems.contains(menu))
        return;
    const auto gone = [menu](const QAction* action) {
        return action == menu->menuAction() || action->parent() == menu;
    };
    for (auto links = m_links.begin(); links != m_links.end(); ++links) {
        // ShowLinks looks up a container that already has links, so it adds nothing to the table
        // being walked.
        if (links.value().removeIf([&gone](const Link& link) { return gone(link.Action); }) > 0)
            ShowLinks(links.key());
    }
    for (const QPointer<QObject>& item : std::as_const(m_items)) {
        auto* button = qobject_cast<TrpsBarButton*>(item.data());
        if (button && (!button->Action() || gone(button->Action())))
            delete button;
    }
    m_items.removeAll(nullptr);
    m_links.remove(menu);
    m_subItems.removeAll(menu);
    m_containers.removeAll(menu);
    delete menu;
}

QMenu* TrpsBarManager::FindContainer(const QString& name) const
{
    for (const QPointer<QObject>& item : m_items) {
        auto* custom = qobject_cast<TrpsCustomBarItem*>(item.data());
        if (custom && custom->menu() && custom->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return custom->menu();
    }
    return nullptr;
}

TrpsBarButton* TrpsBarManager::CreateButton(QAction* action, const QString& prefix, TrpsButtonStyle style,
                                            QWidget* container, int position, bool beginGroup, bool visible)
{
    const QString name = prefix + action->objectName();
    // Checked before anything is created, so a clash of names leaves the manager unchanged. One
    // action can have several buttons as long as their prefixes differ.
    if (m_owner.findChild<QObject*>(name))
        throw EacException(QStringLiteral("Komponenta s názvem %1 již existuje.").arg(name));
    auto* button = new TrpsBarButton(action, style, &m_owner);
    button->setObjectName(name);
    AddCategory(button->Category());
    m_items << button;
    // Done without regard to a container, so the shortcut works even for a button that is not
    // placed anywhere.
    TakeShortcut(action);
    if (container)
        InsertLink(container, action, button, position, beginGroup, visible);
    return button;
}

TrpsBarButton* TrpsBarManager::FindButton(const QAction* action) const
{
    for (const QPointer<QObject>& item : m_items) {
        auto* button = qobject_cast<TrpsBarButton*>(item.data());
        if (button && button->Action() == action)
            return button;
    }
    return nullptr;
}

TrpsCustomBarItem* TrpsBarManager::CreateCustomItem(const QMetaObject& itemClass, const QString& category,
                                                    const QString& caption)
{
    if (!itemClass.inherits(&TrpsCustomBarItem::staticMetaObject))
        return nullptr;
    // Needs a constructor that is invokable and takes a QObject parent; without one Qt returns
    // null and no item is made.
    auto* item = qobject_cast<TrpsCustomBarItem*>(itemClass.newInstance(Q_ARG(QObject*, &m_owner)));
    if (!item)
        return nullptr;
    QString base = QLatin1String(itemClass.className());
    // TrpsToolbarsListItem loses its T and gets the first free number: rpsToolbarsListItem1, then
    // rpsToolbarsListItem2.
    if (base.startsWith(u'T'))
        base.remove(0, 1);
    item->setObjectName(UniqueName(base));
    item->setText(caption);
    item->SetCategory(category);
    m_items << item;
    // Called last, when the item has its name and is registered, because it may start using the
    // manager at once.
    item->Attached(*this);
    return item;
}

QString TrpsBarManager::UniqueName(const QString& base) const
{
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!m_owner.findChild<QObject*>(name))
            return name;
    }
}

void TrpsBarManager::TakeShortcut(QAction* action)
{
    // An MDI child's shortcuts act while the focus is in it, so that windows do not compete.
    if (!qobject_cast<TacForm*>(&m_owner))
        return;
    // Only the default context is narrowed; an action that was given another one keeps it.
    if (action->shortcutContext() == Qt::WindowShortcut)
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The narrowed shortcut acts only for a widget that holds the action, so the owner has to hold
    // it besides the bars.
    if (!m_owner.actions().contains(action))
        m_owner.addAction(action);
}

void TrpsBarManager::InsertLink(QWidget* container, QAction* item, QObject* itemObject, int position,
                                bool beginGroup, bool visible)
{
    if (!container || !item)
        return;
    if (!m_containers.contains(container))
        m_containers << container;
    QList<Link>& links = m_links[container];
    // A negative position means the end and a too large one is cut to it. Hidden links count as
    // places too.
    const qsizetype index = position < 0 ? links.size() : std::min<qsizetype>(position, links.size());
    links.insert(index, Link{item, itemObject, beginGroup, visible, {}});
    ShowLinks(container);
}

void TrpsBarManager::SetLinksBeginGroup(const QObject* itemObject, bool beginGroup)
{
    for (auto it = m_links.begin(); it != m_links.end(); ++it) {
        bool changed = false;
        for (Link& link : it.value()) {
            if (link.Item == itemObject && link.BeginGroup != beginGroup) {
                link.BeginGroup = beginGroup;
                changed = true;
            }
        }
        // Each container is rebuilt once, however many of its links changed.
        if (changed)
            ShowLinks(it.key());
    }
}

// Empties the container and adds its visible links again in list order. Call it after each change
// to the links, as the widget does not follow the list by itself.
void TrpsBarManager::ShowLinks(QWidget* container)
{
    const QList<QAction*> shown = container->actions();
    for (QAction* action : shown)
        container->removeAction(action);
    bool first = true;
    for (Link& link : m_links[container]) {
        if (!link.Visible)
            continue;
        // The first visible item gets no separator above it: with A hidden and B and C both
        // starting groups, the result is B, separator, C.
        if (link.BeginGroup && !first) {
            // Made on first need and kept in the link, so later rebuilds use the same one.
            if (!link.Separator) {
                link.Separator = new QAction(container);
                link.Separator->setSeparator(true);
            }
            container->addAction(link.Separator);
        }
        container->addAction(link.Action);
        first = false;
        if (auto* bar = qobject_cast<QToolBar*>(container)) {
            const auto* button = qobject_cast<TrpsBarButton*>(link.Item);
            // The bar makes a new button each time an action is added, so its focus and popup
            // settings must be given again at every rebuild. An action shown by another widget
            // gives null here.
            auto* tool = qobject_cast<QToolButton*>(bar->widgetForAction(link.Action));
            // The bar's buttons are reached by Tab, as its boxes are.
            if (tool)
                tool->setFocusPolicy(Qt::TabFocus);
            if (tool && button &&
                (button->ButtonStyle() == bsDropDown || button->ButtonStyle() == bsCheckedDropDown))
                tool->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    // Every item of a menu can be reached by its Alt letter.
    if (auto* menu = qobject_cast<QMenu*>(container)) {
        kis::ui::KeepMnemonics(*menu);
        kis::ui::AssignMnemonics(*menu);
    } else if (container == m_menuBar) {
        kis::ui::AssignMnemonics(*container);
    }
}

// Sums up the version, the bars and the links in order, so that adding, renaming, moving or hiding
// an item changes the result and older layouts no longer match.
QByteArray TrpsBarManager::StructureDigest() const
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    // The line end keeps neighbouring entries apart, so that two different lists cannot run
    // together into the same text.
    const auto add = [&digest](const QString& text) { digest.addData(text.toUtf8() + '\n'); };
    add(QStringLiteral("layout %1").arg(LayoutVersion));
    for (const QPointer<QToolBar>& bar : m_toolBars) {
        if (bar)
            add(QStringLiteral("bar %1 %2")
                    .arg(bar->objectName())
                    .arg(bar->property("dockingStyle").toInt()));
    }
    for (const QPointer<QWidget>& container : m_containers) {
        if (!container)
            continue;
        add(QStringLiteral("links of %1").arg(container->objectName()));
        for (const Link& link : m_links.value(container)) {
            const QString name = link.Item ? link.Item->objectName() : link.Action->objectName();
            add(QStringLiteral("%1 %2 %3").arg(name).arg(link.BeginGroup).arg(link.Visible));
        }
    }
    // Hexadecimal text holds no line end, which LoadLayout needs to find where the digest stops.
    return digest.result().toHex();
}

QByteArray TrpsBarManager::SaveLayout(const QByteArray& digest) const
{
    return digest + '\n' + m_host.saveState(LayoutVersion);
}

bool TrpsBarManager::LoadLayout(const QByteArray& layout, const QByteArray& digest)
{
    // The first line end closes the digest; the window's state after it is binary and may contain
    // more of them.
    const qsizetype end = layout.indexOf('\n');
    // A layout of another structure is no error: the caller gets false and the bars stay as built.
    // Only a matching layout that Qt refuses throws.
    if (end < 0 || layout.left(end) != digest)
        return false;
    if (!m_host.restoreState(layout.mid(end + 1), LayoutVersion))
        throw EacException(QStringLiteral("Rozložení panelů nástrojů nelze načíst."));
    // Removed only after a successful load, so that the first show does not rearrange the user's
    // bars; otherwise the fitting still takes place.
    delete findChild<QObject*>(FitOnFirstShowName, Qt::FindDirectChildrenOnly);
    return true;
}
