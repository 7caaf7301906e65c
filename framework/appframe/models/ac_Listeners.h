#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class TacTransaction;

namespace kis::fb {
class EventListener;
}

// The objects a shared model tells of its changes. A model calls, on each listener that is still
// alive, its invokable method of a fixed name (Q_INVOKABLE, found by its signature such as
// "OnPeriodsChange(QObject*)"); a listener without that method is skipped. A listener freed
// without unregistering is skipped as well.
class TacListenerList
{
public:
    // With `unique` an object stands in the list once; otherwise each registration adds an entry.
    explicit TacListenerList(bool unique) : m_unique(unique) {}

    // The listener's index; -1 for none. A unique list answers the index it already has.
    int Add(QObject* listener);
    // Removes the first entry of the listener; its former index, -1 when it had none.
    int Remove(const QObject* listener);
    int Count() const { return static_cast<int>(m_listeners.size()); }
    void Clear() { m_listeners.clear(); }

    // Calls `call` on each live listener, in registration order, whose class has an invokable method
    // of the signature; a False answer stops the walk. Listeners added or removed meanwhile do not
    // change this walk.
    void ForEach(const char* signature, const std::function<bool(QObject*)>& call) const;

private:
    bool m_unique;
    QList<QPointer<QObject>> m_listeners;
};

// Whether the object's class has an invokable method of the signature ("Name(QObject*)").
bool HasInvokable(const QObject* object, const char* signature);

// Listens to the database events of the transaction's default database for a model that re-reads
// on them: the names that arrived are handed to `alert` together on the context's thread, at most
// once in a few seconds however many events of any of the names arrive (the last change is always
// handed on). None when that database is not connected.
std::unique_ptr<kis::fb::EventListener> ListenToDatabaseEvents(const TacTransaction* transaction,
                                                               const QStringList& names, QObject* context,
                                                               std::function<void(const QStringList&)> alert);
