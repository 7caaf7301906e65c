#pragma once

#include <QObject>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Lets the layers of a window chain their handlers on one event (a std::function member such
// as OnCloseQuery) without knowing each other: each layer puts its handler in front of what the
// event holds, and takes it out again, in any order. A handler is known by its target object
// and its name. The chained event calls the newest handler first and the oldest last; a
// reference argument (canClose, accept) is shared, so the oldest handler's value is final.
// Events chained here are dead once the stack is gone: they call nothing any more.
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
        std::shared_ptr<Entry<Args...>> old = FindEntry(event);
        if (!old && event) {
            old = std::make_shared<Entry<Args...>>();
            old->Handler = event;
            m_entries.push_back(old);
        }
        auto entry = std::make_shared<Entry<Args...>>();
        entry->Handler = std::move(handler);
        entry->Target = target;
        entry->Name = name;
        entry->Child = old;
        entry->Chained = true;
        m_entries.push_back(entry);
        event = Dispatcher<Args...>{entry};
    }

    // Takes the handler of that target and name out of the event's chain; the others keep
    // running. False when the chain holds no such handler.
    template <class... Args>
    bool Remove(std::function<void(Args...)>& event, const QObject* target, const QString& name)
    {
        std::shared_ptr<Entry<Args...>> found = FindEntry(event);
        bool head = true;
        while (found && (found->Target != target || found->Name != name || !found->Chained)) {
            head = false;
            found = std::static_pointer_cast<Entry<Args...>>(found->Child.lock());
        }
        if (!found)
            return false;
        const std::shared_ptr<EntryBase> child = found->Child.lock();
        if (head)
            event = Handler(std::static_pointer_cast<Entry<Args...>>(child));
        for (const std::shared_ptr<EntryBase>& other : m_entries) {
            if (other->Child.lock() == found)
                other->Child = child;
        }
        m_entries.erase(std::find(m_entries.begin(), m_entries.end(), found));
        return true;
    }

    // Entries held: chained handlers and the plain handlers they were put in front of.
    int Count() const { return static_cast<int>(m_entries.size()); }

private:
    struct EntryBase
    {
        virtual ~EntryBase() = default;
        std::weak_ptr<EntryBase> Child;
        const QObject* Target = nullptr;
        QString Name;
        // Made by Add (the event held its dispatcher), not a plain handler found on the event.
        bool Chained = false;
    };

    template <class... Args> struct Entry : EntryBase
    {
        std::function<void(Args...)> Handler;

        void Fire(Args... args) const
        {
            if (Handler)
                Handler(args...);
            // Held while it runs: a handler may take others out of the chain.
            if (const std::shared_ptr<EntryBase> child = Child.lock())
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
    std::shared_ptr<Entry<Args...>> FindEntry(const std::function<void(Args...)>& event) const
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
        if (!entry->Chained)
            return entry->Handler;
        return Dispatcher<Args...>{entry};
    }

    std::vector<std::shared_ptr<EntryBase>> m_entries;
};
