#pragma once

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/runtime/ac_Exception.h"
#include "appframe/runtime/ac_NotifyEvent.h"
#include "core/Variant.h"

#include <QAction>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class TaoAction;

enum TAlignmentVert
{
    vaTop,
    vaBottom,
    vaCenter
};

enum TaoValueTypes
{
    vtCurrency,
    vtBoolean,
    vtDateTime,
    vtFloat,
    vtFMTBcd,
    vtString,
    vtInteger,
    vtLargeint,
    vtWideString,
    vtWord,
    vtVariant
};

enum TaoEditorTypes
{
    etDefault,
    etImage,
    etCheckBox
};

// One column of the grid that lists an object's children.
struct TaoGridViewColumn
{
    QString ColumnCaption;
    bool AllowSorting = true;
    Qt::AlignmentFlag HeaderHorzAlignment = Qt::AlignLeft;
    TAlignmentVert HeaderVertAlignment = vaCenter;
    bool AllowIncSearch = true;
    TaoValueTypes ColumnValueType = vtString;
    TaoEditorTypes ColumnEditorType = etDefault;
};

class ErpsAdminObjectError : public EacException
{
public:
    explicit ErpsAdminObjectError(const QString& message) : EacException(message) {}
};

// What the administration window may ask of an object. An object offers an interface by
// deriving from it; the window finds out with dynamic_cast. The grid, actions and refresh
// operations are answered by the object's base class.
class IaoInterface
{
public:
    virtual ~IaoInterface() = default;
};

class TaoGridViewOperations
{
public:
    virtual ~TaoGridViewOperations() = default;
    virtual TaoGridViewColumn* GetColumn(int index) const = 0;
    virtual int GetColumnsCount() const = 0;
    virtual kis::Variant GetItemValue(int itemIndex, int columnIndex) = 0;
};

class TaoActionsOperations
{
public:
    virtual ~TaoActionsOperations() = default;
    virtual int GetActionsCount() const = 0;
    virtual TaoAction* GetAction(int index) const = 0;
};

class TaoRefreshOperations
{
public:
    virtual ~TaoRefreshOperations() = default;
    virtual void Refresh() = 0;
};

// An object with its own tree icon (an index of the shared image list; negative: none).
class IaoIcon : public virtual IaoInterface
{
public:
    virtual int GetImageIndex() const = 0;
};

// An object whose data the window may reload.
class IaoRefresh : public virtual IaoInterface, public virtual TaoRefreshOperations
{};

class IaoHelp : public virtual IaoInterface
{
public:
    virtual int GetHelpContext() const = 0;
};

// An object that lists its children in a grid.
class IaoGridView : public virtual IaoInterface, public virtual TaoGridViewOperations
{};

// An object shown by a frame of that class.
class IaoFrameView : public virtual IaoInterface
{
public:
    virtual QString GetFrameClassName() const = 0;
};

class IaoActions : public virtual IaoInterface, public virtual TaoActionsOperations
{};

// A node of the administration tree: its children (the classes registered below its class),
// its actions, the columns of its children's grid, and the flags by which the window decides
// what to redraw, reload or report. Descendants have an invokable constructor
// (TrpsAdminObject* parent) and are made by Create.
class TrpsAdminObject : public QObject,
                        public virtual TaoGridViewOperations,
                        public virtual TaoActionsOperations,
                        public virtual TaoRefreshOperations
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsAdminObject(TrpsAdminObject* parent = nullptr);
    ~TrpsAdminObject() override;

    // An object of the class below the parent (none: a root); with createChildren its subtree of
    // registered classes too. A root is refreshed once it is built. None for a class that is no
    // administration object.
    static TrpsAdminObject* Create(const QMetaObject& objectClass, TrpsAdminObject* parent,
                                   bool createChildren);
    template <class T> static T* Create(TrpsAdminObject* parent, bool createChildren)
    {
        return static_cast<T*>(Create(T::staticMetaObject, parent, createChildren));
    }
    // The living object of that identity, wherever it stands.
    static TrpsAdminObject* FindLiveObject(const QString& objectID);

    const QString& ObjectID() const { return m_objectID; }
    TrpsAdminObject* ParentObject() const { return m_parentObject; }
    bool RestartRequired() const { return m_restartRequired; }
    // False does nothing; true marks the whole tree.
    void SetRestartRequired(bool value);
    bool RefreshOnDemand() const { return m_refreshOnDemand; }
    void SetRefreshOnDemand(bool value) { m_refreshOnDemand = value; }
    bool Changed() const { return m_changed; }
    // True marks this object and its ancestors; false clears this one only.
    void SetChanged(bool value);
    bool Refreshed() const { return m_refreshed; }
    void SetRefreshed(bool value) { m_refreshed = value; }
    TrpsClassCreator* ClassCreator() const { return m_classCreator; }
    // This object's and every descendant's.
    void SetClassCreator(TrpsClassCreator* creator);
    const QString& NodeCaption() const { return m_nodeCaption; }
    void SetNodeCaption(const QString& caption) { m_nodeCaption = caption; }
    const QString& LevelID() const { return m_levelID; }
    void SetLevelID(const QString& levelID) { m_levelID = levelID; }
    bool KeepExpanded() const { return m_keepExpanded; }
    void SetKeepExpanded(bool value) { m_keepExpanded = value; }

    // Called after an action of this object or of one below it has run.
    TNotifyEvent OnAfterExecuteAction;

    virtual QString GetFormCaption() const { return m_nodeCaption; }
    // Refreshes the children (one that refreshes on demand is only marked not refreshed; a
    // failure is shown and the others go on), then marks itself refreshed.
    void Refresh() override;
    // 1 here.
    kis::Variant GetItemValue(int itemIndex, int columnIndex) override;

    TaoAction* AddAction(const QString& caption, int imageIndex, std::function<void()> onExecute,
                         int flag = 0);
    TaoGridViewColumn* AddColumn(const QString& caption);
    TaoAction* GetAction(int index) const override;
    int GetActionsCount() const override { return static_cast<int>(m_actions.size()); }
    TaoGridViewColumn* GetColumn(int index) const override;
    int GetColumnsCount() const override { return static_cast<int>(m_columns.size()); }

    TrpsAdminObject* GetItem(int index) const;
    int GetItemsCount() const { return static_cast<int>(m_children.size()); }
    bool GetHasChildren() const { return !m_children.empty(); }
    // Appends a child; its parent object stays as it is.
    void AddItem(TrpsAdminObject* child);
    // Frees the child (a failure is shown); it is off the list either way.
    void DeleteItem(int index);
    void FreeChildrenAdminObjects();
    bool GetHasRegisteredChildObjects() const;

    // This object or the first below it (depth first) with exactly that identity.
    TrpsAdminObject* FindAdminObject(const QString& objectID);
    // The level identities from the root, joined by ".".
    QString GetLevelIDPath() const;
    // The captions from the root, joined by "\".
    QString GetCaptionPath() const;
    // Runs OnAfterExecuteAction of this object and of every ancestor.
    void AfterExecuteAction(QObject* sender);

private:
    void CreateChildren();

    QString m_objectID;
    bool m_restartRequired = false;
    bool m_refreshOnDemand = false;
    bool m_changed = true;
    bool m_refreshed = true;
    QPointer<TrpsClassCreator> m_classCreator;
    std::vector<TrpsAdminObject*> m_children; // owned as QObject children
    std::vector<TaoAction*> m_actions;        // owned as QObject children
    std::vector<std::unique_ptr<TaoGridViewColumn>> m_columns;
    QPointer<TrpsAdminObject> m_parentObject;
    QString m_nodeCaption;
    QString m_levelID;
    bool m_keepExpanded = false;
};

// An action of an administration object. After every execution, also a failed one, the
// after-execute chain runs from the nearest object (the owner or above) that has a handler.
class TaoAction : public QAction
{
    Q_OBJECT
public:
    explicit TaoAction(TrpsAdminObject* owner);
    ~TaoAction() override;

    std::function<void()> OnExecute;
    const QPixmap& ActionIcon() const { return m_actionIcon; }
    bool StartsGroup() const { return m_startsGroup; }
    void SetStartsGroup(bool value) { m_startsGroup = value; }
    bool ShowInToolbar() const { return m_showInToolbar; }
    void SetShowInToolbar(bool value) { m_showInToolbar = value; }
    int Flag() const { return m_flag; }
    void SetFlag(int value) { m_flag = value; }
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int value) { m_imageIndex = value; }

    void SetCaptionHint(const QString& text);
    // The picture of that name among the framework's resources; false when there is none.
    bool SetIconFormResources(const QString& resourceName);
    // Runs the handler, then the after-execute chain; an error of the handler passes on after the
    // chain has run.
    void Execute();

private:
    QPointer<TrpsAdminObject> m_afterExecuteTarget;
    QPixmap m_actionIcon;
    bool m_startsGroup = false;
    bool m_showInToolbar = true;
    int m_flag = 0;
    int m_imageIndex = -1;
};

// Registers an object class below a parent class (none: a root class). Registration order is
// the order of the children.
void RegisterAdminObject(const QMetaObject& adminObjectClass, const QMetaObject* parentClass);
// The first registered class of that name without regard to case; none when none.
const QMetaObject* GetAdminObjectClassByName(const QString& name);
// Takes the class's registrations back (its package unloads).
void UnRegisterAdminObject(const QMetaObject& adminObjectClass);

// Registers an object class for the life of the unit that holds the registrar.
class TrpsAdminObjectRegistrar
{
public:
    TrpsAdminObjectRegistrar(const QMetaObject& adminObjectClass, const QMetaObject* parentClass)
        : m_class(adminObjectClass)
    {
        RegisterAdminObject(adminObjectClass, parentClass);
    }
    ~TrpsAdminObjectRegistrar() { UnRegisterAdminObject(m_class); }
    TrpsAdminObjectRegistrar(const TrpsAdminObjectRegistrar&) = delete;
    TrpsAdminObjectRegistrar& operator=(const TrpsAdminObjectRegistrar&) = delete;

private:
    const QMetaObject& m_class;
};
