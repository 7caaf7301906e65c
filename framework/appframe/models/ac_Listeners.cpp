/*
 * Keeps the registrations of objects that want to hear of a model's changes and calls them by the
 * name of an invokable method, and starts the database listening that prompts such models to
 * re-read. The list holds guarded pointers, so a freed listener turns null in place and is passed
 * over until the next Add sweeps it out.
 */
#include "ac_Listeners.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBEvents.h"

#include <QMetaMethod>
#include <QMetaObject>

bool HasInvokable(const QObject* object, const char* signature)
{
    if (!object)
        return false;
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(signature).constData());
    // A signal can have the same signature, but it is not a handler, so it does not count.
    return index >= 0 && meta->method(index).methodType() != QMetaMethod::Signal;
}

int TacListenerList::Add(QObject* listener)
{
    if (!listener)
        return -1;
    // The sweep moves later entries down, so an index handed out earlier may no longer fit its
    // listener.
    m_listeners.removeIf([](const QPointer<QObject>& entry) { return entry.isNull(); });
    if (m_unique) {
        const qsizetype existing = m_listeners.indexOf(listener);
        if (existing >= 0)
            return static_cast<int>(existing);
    }
    m_listeners.append(listener);
    return Count() - 1;
}

int TacListenerList::Remove(const QObject* listener)
{
    for (qsizetype i = 0; i < m_listeners.size(); ++i) {
        if (m_listeners[i] == listener) {
            m_listeners.removeAt(i);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TacListenerList::ForEach(const char* signature, const std::function<bool(QObject*)>& call) const
{
    // The walk uses a copy because a called listener may add or remove entries in m_listeners.
    const QList<QPointer<QObject>> listeners = m_listeners;
    for (const QPointer<QObject>& listener : listeners) {
        if (!listener || !HasInvokable(listener, signature))
            continue;
        if (!call(listener))
            return;
    }
}

std::unique_ptr<kis::fb::EventListener> ListenToDatabaseEvents(const TacTransaction* transaction,
                                                               const QStringList& names, QObject* context,
                                                               std::function<void(const QStringList&)> alert)
{
    TacDatabase* database = transaction ? transaction->DefaultDatabase() : nullptr;
    if (!database || !database->Connected())
        return nullptr;
    // The events of a model's tables end in one re-read of the model: they keep one pace.
    return ListenForRereads(*database, names, kis::fb::EventListener::Pacing::AllEvents, context,
                            std::move(alert));
}
