#pragma once

#include <QObject>
#include <QString>

// Windows hand objects to the windows they open through parameter lists: by a reference text,
// never by an address. The reference of an object that has been destroyed resolves to none, so a
// stale one is ignored rather than followed.
QString ObjectReference(QObject* object);
// The live object of a reference; none for an unknown or stale reference.
QObject* ReferencedObject(const QString& reference);

template <class T> T* ReferencedObject(const QString& reference)
{
    return qobject_cast<T*>(ReferencedObject(reference));
}
