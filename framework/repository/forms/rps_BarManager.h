#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QToolBar>
#include <QWidgetAction>

#include <memory>

class QMainWindow;
class TrpsBarManager;

// Where a tool bar docks (2 is the top, as the modules pass it).
enum TrpsDockingStyle
{
    dsNone = 0,
    dsLeft = 1,
    dsTop = 2,
    dsRight = 3,
    dsBottom = 4
};

enum TrpsButtonStyle
{
    bsDefault = 0,
    bsChecked = 1,
    bsDropDown = 2,
    bsCheckedDropDown = 3
};

// A bar item of its own kind (a combo box, the tool-bar list, a container of items): made by
// class through its invokable constructor (QObject* parent) and then attached to its manager.
// A container item is one that has a menu: items are linked into that menu.
class TrpsCustomBarItem : public QWidgetAction
{
    Q_OBJECT
public:
    explicit TrpsCustomBarItem(QObject* parent = nullptr) : QWidgetAction(parent) {}

    const QString& Category() const { return m_category; }
    void SetCategory(const QString& category) { m_category = category; }
    virtual void Attached(TrpsBarManager& manager) { Q_UNUSED(manager); }

private:
    QString m_category;
};

// The View menu's list of the tool bars, each with a check mark that shows or hides it.
class TrpsToolbarsListItem : public TrpsCustomBarItem
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsToolbarsListItem(QObject* parent = nullptr);
    ~TrpsToolbarsListItem() override;
    void Attached(TrpsBarManager& manager) override;

private:
    void Fill();

    std::unique_ptr<QMenu> m_list;
    QPointer<TrpsBarManager> m_manager;
};

// A button: the bar item of an action. Wherever it is linked (menus, tool bars, pop-up menus)
// the action itself is shown, so its state is the same in every place.
class TrpsBarButton : public QObject
{
    Q_OBJECT
public:
    TrpsBarButton(QAction* action, TrpsButtonStyle style, QObject* owner);

    QAction* Action() const { return m_action; }
    TrpsButtonStyle ButtonStyle() const { return m_style; }
    QString Category() const;

private:
    QPointer<QAction> m_action;
    TrpsButtonStyle m_style;
};

// The bars of a window: its main menu bar, tool bars docked in rows on the window's four sides,
// sub-menus, pop-up menus and the items linked into them, with the category list of the items.
// A link is one place of an item; links keep their order and their group separators. The layout
// the user makes (tool bars moved, shown or hidden) is saved with the digest of the structure
// that was built, and taken back only by the same structure.
class TrpsBarManager : public QObject
{
    Q_OBJECT
public:
    // `host` holds the bars; `owner` owns the items and reacts to their shortcuts.
    TrpsBarManager(QMainWindow& host, QWidget& owner);
    ~TrpsBarManager() override;

    QMainWindow& Host() const { return m_host; }
    QWidget& Owner() const { return m_owner; }

    const QStringList& Categories() const { return m_categories; }
    // The index of the category, added when absent.
    int AddCategory(const QString& category);

    QMenuBar* CreateMenuBar(const QString& name, const QString& caption);
    QMenuBar* MainMenuBar() const { return m_menuBar; }
    // Row: a negative row is 0. Position: -1 appends to the row, any other places the bar at
    // that index of an existing row (past its end: after its last bar). A bar one-on-row gets a
    // row of its own.
    QToolBar* CreateToolBar(const QString& caption, TrpsDockingStyle dockingStyle, int row, int position,
                            bool oneOnRow, bool visible);
    QList<QToolBar*> ToolBars() const;
    // A tool bar, or the main menu bar, by name without regard to case; the first wins.
    QWidget* GetBars(const QString& name) const;

    // A sub-menu, linked into the parent bar or menu when there is one.
    QMenu* CreateSubItem(const QString& caption, const QString& category, const QString& name,
                         QWidget* parent = nullptr, int position = -1, bool beginGroup = false);
    QMenu* FindSubItem(const QString& name) const;
    // Takes the sub-menu off every bar and menu and frees it with the actions it owns and their
    // buttons.
    void RemoveSubItem(QMenu* menu);
    // The menu of a container item of that name.
    QMenu* FindContainer(const QString& name) const;

    // A button named prefix + the action's name, linked into the container when there is one;
    // raises EacException when the name is taken.
    TrpsBarButton* CreateButton(QAction* action, const QString& prefix, TrpsButtonStyle style,
                                QWidget* container = nullptr, int position = -1, bool beginGroup = false,
                                bool visible = true);
    // The first button bound to the action; none when the action has no item.
    TrpsBarButton* FindButton(const QAction* action) const;
    // An item of the class, with a name made unique for its class; none for a class that is no
    // custom bar item.
    TrpsCustomBarItem* CreateCustomItem(const QMetaObject& itemClass, const QString& category,
                                        const QString& caption);

    // Links an item (a button's action, a sub-menu's menu action, a custom item) into a bar or
    // menu. A negative position appends. A group begins with a separator, except at the top.
    void InsertLink(QWidget* container, QAction* item, QObject* itemObject, int position, bool beginGroup,
                    bool visible = true);
    // Every link of the item begins a group or no longer does.
    void SetLinksBeginGroup(const QObject* itemObject, bool beginGroup);

    // The digest of the structure built: bars, sub-menus, items and their links.
    QByteArray StructureDigest() const;
    QByteArray SaveLayout(const QByteArray& digest) const;
    // False, changing nothing, when the layout was saved for another structure; raises
    // EacException when it cannot be read.
    bool LoadLayout(const QByteArray& layout, const QByteArray& digest);

signals:
    // A tool bar was added: lists of the bars follow.
    void ToolBarsChanged();

private:
    struct Link
    {
        QAction* Action = nullptr;
        QObject* Item = nullptr;
        bool BeginGroup = false;
        bool Visible = true;
        QPointer<QAction> Separator;
    };
    struct Row
    {
        QList<QToolBar*> Bars;
        bool OneOnRow = false;
    };

    void Relayout(Qt::ToolBarArea area);
    void ShowLinks(QWidget* container);
    QString UniqueName(const QString& base) const;
    void TakeShortcut(QAction* action);

    QMainWindow& m_host;
    QWidget& m_owner;
    QStringList m_categories;
    QPointer<QMenuBar> m_menuBar;
    QList<QPointer<QToolBar>> m_toolBars;
    QHash<int, QList<Row>> m_rows;
    QList<QPointer<QMenu>> m_subItems;
    QList<QPointer<QObject>> m_items;
    QList<QPointer<QWidget>> m_containers;
    QHash<QWidget*, QList<Link>> m_links;
};
