/*
 * Keeps a process-wide table from generated texts such as "ref:1" to live objects, and stores the
 * text on the object as a dynamic property so that a repeated request returns the same one.
 */
#include "rps_ObjectReference.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>

namespace {

const char ReferenceProperty[] = "rpsObjectReference";

QHash<QString, QPointer<QObject>>& References()
{
    static QHash<QString, QPointer<QObject>> references;
    return references;
}

} // namespace

QString ObjectReference(QObject* object)
{
    if (!object)
        return {};
    const QString existing = object->property(ReferenceProperty).toString();
    if (!existing.isEmpty())
        return existing;
    static quint64 serial = 0;
    const QString reference = QStringLiteral("ref:%1").arg(++serial);
    object->setProperty(ReferenceProperty, reference);
    References().insert(reference, object);
    // The entry goes when its object does; the serial only grows, so an old text does not come to
    // mean a newer object.
    QObject::connect(object, &QObject::destroyed, [reference] { References().remove(reference); });
    return reference;
}

QObject* ReferencedObject(const QString& reference)
{
    return References().value(reference).data();
}
