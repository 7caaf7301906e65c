#pragma once

#include <QList>

struct QMetaObject;

// The classes the module "telefony" offers by name: its windows, registered with the application
// centre when the plugin loads and taken off again when it unloads.
const QList<const QMetaObject*>& TelRegisteredClasses();
