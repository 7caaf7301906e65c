/*
 * Builds trees of administration objects from a registry that pairs each object class with a
 * parent class. Create makes an object, adds a child for each class registered below it, level by
 * level, and refreshes a finished root. Objects also enter a map by identity, which FindLiveObject
 * reads. Marks travel along the tree: a change climbs to the ancestors, a needed restart spreads
 * both ways, and the class creator goes down. An action runs its handler and then the
 * after-execute handlers from its target up to the root.
 */
#include "rps_AdminObject.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_ErrorDisplay.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>

#include <algorithm>

namespace {

struct Registration
{
    const QMetaObject* ObjectClass;
    // Null marks a root class; SameClass rejects null, so CreateChildren does not make such a
    // class.
    const QMetaObject* ParentClass;
};

// Registrars of other units run while static objects are made and destroyed.
std::vector<Registration>& Registrations()
{
    // Built on first use, so a registrar in any unit finds it ready. It is complete before that
    // registrar's constructor ends, and is therefore destroyed after it.
    static std::vector<Registration> registrations;
    return registrations;
}

QHash<QString, TrpsAdminObject*>& LiveObjects()
{
    static QHash<QString, TrpsAdminObject*> objects;
    return objects;
}

QString NewObjectID()
{
    static quint64 counter = 0;
    // The three parts are joined without separators: random number 512, counter 7 and the time
    // give "5127" followed by the 17 digits of the time.
    return QString::number(QRandomGenerator::global()->bounded(2147483647)) + QString::number(++counter) +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
}

bool SameClass(const QMetaObject* a, const QMetaObject& b)
{
    // Names are compared, not addresses, and a null class equals nothing.
    return a && QLatin1String(a->className()).compare(QLatin1String(b.className()), Qt::CaseInsensitive) == 0;
}

} // namespace

void RegisterAdminObject(const QMetaObject& adminObjectClass, const QMetaObject* parentClass)
{
    Registrations().push_back({&adminObjectClass, parentClass});
}

void UnRegisterAdminObject(const QMetaObject& adminObjectClass)
{
    // Unlike the lookups by name, this goes by address. A class registered below two parents loses
    // both entries.
    std::erase_if(Registrations(),
                  [&adminObjectClass](const Registration& r) { return r.ObjectClass == &adminObjectClass; });
}

const QMetaObject* GetAdminObjectClassByName(const QString& name)
{
    for (const Registration& registration : Registrations()) {
        if (QLatin1String(registration.ObjectClass->className()).compare(name, Qt::CaseInsensitive) == 0)
            return registration.ObjectClass;
    }
    return nullptr;
}

// --- TrpsAdminObject ---

TrpsAdminObject::TrpsAdminObject(TrpsAdminObject* parent)
    : QObject(parent ? static_cast<QObject*>(parent) : QCoreApplication::instance()),
      m_objectID(NewObjectID()), m_parentObject(parent)
{
    // The parent owns the object as a QObject already, but does not list it yet: CreateChildren or
    // AddItem puts it into m_children.
    LiveObjects().insert(m_objectID, this);
    SetChanged(true);
    if (parent) {
        // Taken over once, here; later values arrive through the parent's setters, which reach
        // only listed children.
        m_classCreator = parent->m_classCreator;
        m_restartRequired = parent->m_restartRequired;
    }
}

TrpsAdminObject::~TrpsAdminObject()
{
    // Leaves the map first, so that FindLiveObject cannot hand out an object that is being
    // destroyed.
    LiveObjects().remove(m_objectID);
    SetChanged(true);
    m_columns.clear();
    FreeChildrenAdminObjects();
    // The member is emptied before the deletions, so GetActionsCount gives 0 while the actions are
    // being destroyed.
    const std::vector<TaoAction*> actions = std::exchange(m_actions, {});
    for (TaoAction* action : actions)
        delete action;
}

TrpsAdminObject* TrpsAdminObject::Create(const QMetaObject& objectClass, TrpsAdminObject* parent,
                                         bool createChildren)
{
    if (!objectClass.inherits(&TrpsAdminObject::staticMetaObject))
        return nullptr;
    // Only an invokable constructor with exactly this parameter type is found; without one the
    // result is null.
    auto* object = qobject_cast<TrpsAdminObject*>(objectClass.newInstance(Q_ARG(TrpsAdminObject*, parent)));
    if (!object)
        return nullptr;
    // A child that cannot be made takes the half-made object with it.
    try {
        if (createChildren)
            object->CreateChildren();
        // Only a root refreshes, once its subtree stands, because Refresh walks down by itself. If
        // every level did so, an object on the third level would be refreshed three times.
        if (!parent)
            object->Refresh();
    } catch (...) {
        delete object;
        throw;
    }
    return object;
}

TrpsAdminObject* TrpsAdminObject::FindLiveObject(const QString& objectID)
{
    return LiveObjects().value(objectID);
}

void TrpsAdminObject::CreateChildren()
{
    // Copied: a child's package may register more classes meanwhile.
    const std::vector<Registration> registrations = Registrations();
    for (const Registration& registration : registrations) {
        // Only this object's own class counts: a class registered below its base class is not made
        // here.
        if (!SameClass(registration.ParentClass, *metaObject()))
            continue;
        // Create comes back here for the child's own children, so the registered parent classes
        // must not form a cycle.
        if (TrpsAdminObject* child = Create(*registration.ObjectClass, this, true))
            m_children.push_back(child);
    }
}

void TrpsAdminObject::SetRestartRequired(bool value)
{
    if (!value || m_restartRequired)
        return;
    // Set before the calls below, because the early return is what ends the walk. With children A
    // and B, marking A marks the parent, which finds A already marked and goes on to B.
    m_restartRequired = true;
    if (m_parentObject)
        m_parentObject->SetRestartRequired(true);
    for (TrpsAdminObject* child : m_children) {
        if (child)
            child->SetRestartRequired(true);
    }
}

void TrpsAdminObject::SetChanged(bool value)
{
    m_changed = value;
    if (value && m_parentObject)
        m_parentObject->SetChanged(true);
}

void TrpsAdminObject::SetClassCreator(TrpsClassCreator* creator)
{
    m_classCreator = creator;
    for (TrpsAdminObject* child : m_children) {
        if (child)
            child->SetClassCreator(creator);
    }
}

void TrpsAdminObject::Refresh()
{
    for (TrpsAdminObject* child : m_children) {
        if (!child)
            continue;
        if (child->m_refreshOnDemand) {
            // The child's own subtree is left alone as well; it is reached when Refresh is called
            // on the child.
            child->m_refreshed = false;
            continue;
        }
        try {
            child->Refresh();
        } catch (const std::exception& e) {
            acShowDatabaseException(e, QString(), child);
        }
    }
    // Also reached when a child failed with a std::exception, since that was caught in the loop;
    // any other type leaves the method before this line.
    m_refreshed = true;
}

kis::Variant TrpsAdminObject::GetItemValue(int, int)
{
    return 1;
}

TaoAction* TrpsAdminObject::AddAction(const QString& caption, int imageIndex, std::function<void()> onExecute,
                                      int flag)
{
    auto* action = new TaoAction(this);
    action->SetCaptionHint(caption);
    action->SetImageIndex(imageIndex);
    action->OnExecute = std::move(onExecute);
    action->SetFlag(flag);
    m_actions.push_back(action);
    return action;
}

TaoGridViewColumn* TrpsAdminObject::AddColumn(const QString& caption)
{
    // Each column has its own allocation, so the returned pointer stays valid when the vector
    // grows.
    m_columns.push_back(std::make_unique<TaoGridViewColumn>());
    m_columns.back()->ColumnCaption = caption;
    return m_columns.back().get();
}

TaoAction* TrpsAdminObject::GetAction(int index) const
{
    return index >= 0 && index < GetActionsCount() ? m_actions[static_cast<std::size_t>(index)] : nullptr;
}

TaoGridViewColumn* TrpsAdminObject::GetColumn(int index) const
{
    return index >= 0 && index < GetColumnsCount() ? m_columns[static_cast<std::size_t>(index)].get()
                                                   : nullptr;
}

TrpsAdminObject* TrpsAdminObject::GetItem(int index) const
{
    return index >= 0 && index < GetItemsCount() ? m_children[static_cast<std::size_t>(index)] : nullptr;
}

void TrpsAdminObject::AddItem(TrpsAdminObject* child)
{
    // A listed child is deleted together with this object, whatever its QObject parent is.
    if (child)
        m_children.push_back(child);
}

void TrpsAdminObject::DeleteItem(int index)
{
    if (index < 0 || index >= GetItemsCount())
        return;
    // The child leaves the list before it is deleted, so code run by its destructor, or a search
    // from this object, no longer meets it here.
    TrpsAdminObject* child = std::exchange(m_children[static_cast<std::size_t>(index)], nullptr);
    m_children.erase(m_children.begin() + index);
    if (!child)
        return;
    const QString className = QLatin1String(child->metaObject()->className());
    try {
        delete child;
    } catch (const std::exception& e) {
        acShowDatabaseException(e, QStringLiteral("Nelze uvolnit administrační objekt (%1)").arg(className));
    }
}

void TrpsAdminObject::FreeChildrenAdminObjects()
{
    while (!m_children.empty())
        DeleteItem(GetItemsCount() - 1);
}

bool TrpsAdminObject::GetHasRegisteredChildObjects() const
{
    // Asks the registry and not m_children, so it can be true for an object made without its
    // children.
    return std::any_of(Registrations().begin(), Registrations().end(),
                       [this](const Registration& r) { return SameClass(r.ParentClass, *metaObject()); });
}

TrpsAdminObject* TrpsAdminObject::FindAdminObject(const QString& objectID)
{
    if (m_objectID == objectID)
        return this;
    for (TrpsAdminObject* child : m_children) {
        if (TrpsAdminObject* found = child ? child->FindAdminObject(objectID) : nullptr)
            return found;
    }
    return nullptr;
}

QString TrpsAdminObject::GetLevelIDPath() const
{
    // For levels "A", "B" and "C" from the root down, the parent of the last yields "A.B" and this
    // adds ".C". An empty identity still gets its dot.
    return m_parentObject ? m_parentObject->GetLevelIDPath() + u'.' + m_levelID : m_levelID;
}

QString TrpsAdminObject::GetCaptionPath() const
{
    return m_parentObject ? m_parentObject->GetCaptionPath() + u'\\' + m_nodeCaption : m_nodeCaption;
}

void TrpsAdminObject::AfterExecuteAction(QObject* sender)
{
    for (TrpsAdminObject* object = this; object; object = object->m_parentObject) {
        if (object->OnAfterExecuteAction)
            object->OnAfterExecuteAction(sender);
    }
}

// --- TaoAction ---

TaoAction::TaoAction(TrpsAdminObject* owner) : QAction(owner)
{
    // The search happens once, at construction. If only the grandparent has a handler now, the
    // chain starts there, and a handler given to the owner later is passed over. If nobody has
    // one, it starts at the owner, so handlers set later are still found.
    TrpsAdminObject* target = owner;
    for (TrpsAdminObject* object = owner; object; object = object->ParentObject()) {
        if (object->OnAfterExecuteAction) {
            target = object;
            break;
        }
    }
    m_afterExecuteTarget = target;
    connect(this, &QAction::triggered, this, [this] {
        // The handler may free this action with its object.
        const QPointer<TaoAction> self(this);
        // Exceptions must not pass through Qt's signal delivery, so they are reported here. The
        // sender is null if the action is gone.
        try {
            Execute();
        } catch (const std::exception& e) {
            HandleApplicationException(self.data(), e);
        }
    });
}

TaoAction::~TaoAction() = default;

void TaoAction::SetCaptionHint(const QString& text)
{
    setText(text);
    setToolTip(text);
}

bool TaoAction::SetIconFormResources(const QString& resourceName)
{
    const QPixmap icon(QStringLiteral(":/repository/images/") + resourceName);
    // A missing picture leaves the earlier icon in place.
    if (icon.isNull())
        return false;
    m_actionIcon = icon;
    return true;
}

void TaoAction::Execute()
{
    // A handler may free this action's object (a delete refreshes the parent, which makes its
    // children anew): the handler and the objects the chain runs through are taken before it runs,
    // and whatever is gone afterwards is skipped.
    const std::function<void()> handler = OnExecute;
    // Guarded pointers are collected from the target up to the root while all the parent links
    // still stand.
    std::vector<QPointer<TrpsAdminObject>> chain;
    for (TrpsAdminObject* object = m_afterExecuteTarget; object; object = object->ParentObject())
        chain.emplace_back(object);
    const QPointer<TaoAction> self(this);
    std::exception_ptr error;
    try {
        if (handler)
            handler();
    } catch (...) {
        error = std::current_exception();
    }
    // From here on only local variables are used, because this action may no longer exist.
    for (const QPointer<TrpsAdminObject>& object : chain) {
        // The handler is looked up now, so one set or cleared during the execution counts. It
        // receives null as sender when the action has been freed.
        if (object && object->OnAfterExecuteAction)
            object->OnAfterExecuteAction(self.data());
    }
    if (error)
        std::rethrow_exception(error);
}
