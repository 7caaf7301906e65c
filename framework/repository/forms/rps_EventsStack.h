#pragma once

#include "appframe/runtime/ac_Exception.h"

#include <QObject>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// A handler taken out of its chain while a handler put in front of it later is still there.
class EEventsStackRemoveOrder : public EacException
{
public:
    EEventsStackRemoveOrder()
        : EacException(QStringLiteral("EventsStack : incorect order of removed events !"))
    {}
};

// One entry of an events stack: a handler, known by its target object and its name, and the entry
// called after it.
class TrpsEventsStackEvent
{
public:
    virtual ~TrpsEventsStackEvent() = default;

    // The entry called after this one; none at the end of a chain.
    const TrpsEventsStackEvent* Child() const { return m_child.lock().get(); }
    const QObject* Target() const { return m_target; }
    const QString& Name() const { return m_name; }

protected:
    friend class TrpsEventsStack;

    std::weak_ptr<TrpsEventsStackEvent> m_child;
    const QObject* m_target = nullptr;
    QString m_name;
    // Made by Add (the event held its dispatcher), not a plain handler found on the event.
    bool m_chained = false;
};

// Lets the layers of a window chain their handlers on one event (a std::function member such
// as OnCloseQuery) without knowing each other: each layer puts its handler in front of what the
// event holds, and takes it out again, newest first. The chained event calls the newest handler
// first and the oldest last; a reference argument (canClose, accept) is shared, so the oldest
// handler's value is final. Events chained here are dead once the stack is gone: they call
// nothing any more.
class TrpsEventsStack : public QObject
{
    Q_OBJECT
public:
    explicit TrpsEventsStack(QObject* owner = nullptr) : QObject(owner) {}

    // Chains `handler` in front of the event's current handler. An empty handler changes nothing.
    template <class... Args>
    void Add(std::function<void(Args...)>& event, const QObject* target, const QString& name,
             std::function<void(Args...)> handler)
    {
        if (!handler)
            return;
        std::shared_ptr<Entry<Args...>> old = ChainHead(event);
        if (!old && event) {
            old = std::make_shared<Entry<Args...>>();
            old->Handler = event;
            m_entries.push_back(old);
        }
        auto entry = std::make_shared<Entry<Args...>>();
        entry->Handler = std::move(handler);
        entry->m_target = target;
        entry->m_name = name;
        entry->m_child = old;
        entry->m_chained = true;
        m_entries.push_back(entry);
        event = Dispatcher<Args...>{entry};
    }

    // Takes the handler of that target and name out of the event's chain; the event then runs the
    // handlers that were in the chain before it. False when the chain holds no such handler.
    // Raises EEventsStackRemoveOrder, and changes nothing, when a handler added after it is still
    // in front of it.
    template <class... Args>
    bool Remove(std::function<void(Args...)>& event, const QObject* target, const QString& name)
    {
        std::shared_ptr<Entry<Args...>> found = ChainHead(event);
        while (found && (found->m_target != target || found->m_name != name || !found->m_chained))
            found = std::static_pointer_cast<Entry<Args...>>(found->m_child.lock());
        if (!found)
            return false;
        if (IsUsed(found.get()))
            throw EEventsStackRemoveOrder();
        event = Handler(std::static_pointer_cast<Entry<Args...>>(found->m_child.lock()));
        m_entries.erase(std::find(m_entries.begin(), m_entries.end(), found));
        return true;
    }

    // Index of the newest entry added under the name, whatever its target; -1 when none or for an
    // empty name.
    int IndexOf(const QString& name) const
    {
        if (name.isEmpty())
            return -1;
        for (int i = Count() - 1; i >= 0; --i)
            if (m_entries[std::size_t(i)]->m_chained && m_entries[std::size_t(i)]->m_name == name)
                return i;
        return -1;
    }
    // The entry IndexOf finds; none when it finds none.
    const TrpsEventsStackEvent* FindEvent(const QString& name) const
    {
        const int index = IndexOf(name);
        return index < 0 ? nullptr : m_entries[std::size_t(index)].get();
    }
    // Whether some entry calls `entry` after itself; false for none.
    bool IsUsed(const TrpsEventsStackEvent* entry) const
    {
        return entry && std::any_of(m_entries.begin(), m_entries.end(), [entry](const auto& other) {
                   return other->m_child.lock().get() == entry;
               });
    }

    // Entries held: chained handlers and the plain handlers they were put in front of.
    int Count() const { return static_cast<int>(m_entries.size()); }

private:
    template <class... Args> struct Entry : TrpsEventsStackEvent
    {
        std::function<void(Args...)> Handler;

        void Fire(Args... args) const
        {
            if (Handler)
                Handler(args...);
            // Held while it runs: a handler may take itself out of the chain.
            if (const std::shared_ptr<TrpsEventsStackEvent> child = m_child.lock())
                static_cast<const Entry*>(child.get())->Fire(args...);
        }
    };

    template <class... Args> struct Dispatcher
    {
        std::weak_ptr<Entry<Args...>> Target;

        void operator()(Args... args) const
        {
            if (const auto entry = Target.lock())
                entry->Fire(args...);
        }
    };

    // The entry whose dispatcher the event holds, when it is one of this stack's.
    template <class... Args>
    std::shared_ptr<Entry<Args...>> ChainHead(const std::function<void(Args...)>& event) const
    {
        const auto* dispatcher = event.template target<Dispatcher<Args...>>();
        if (!dispatcher)
            return nullptr;
        std::shared_ptr<Entry<Args...>> entry = dispatcher->Target.lock();
        const bool own = entry && std::find(m_entries.begin(), m_entries.end(), entry) != m_entries.end();
        return own ? entry : nullptr;
    }

    // What an event holds to run the chain from this entry on.
    template <class... Args>
    static std::function<void(Args...)> Handler(const std::shared_ptr<Entry<Args...>>& entry)
    {
        if (!entry)
            return {};
        if (!entry->m_chained)
            return entry->Handler;
        return Dispatcher<Args...>{entry};
    }

    std::vector<std::shared_ptr<TrpsEventsStackEvent>> m_entries;
};
