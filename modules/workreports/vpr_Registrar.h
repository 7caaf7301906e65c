#pragma once

#include <QList>

struct QMetaObject;

// The classes the module "workreports" offers by name: every window and dialog that the company
// database's module list names for it. Loading the plugin registers them with the application
// centre, unloading takes them off again.
const QList<const QMetaObject*>& VprRegisteredClasses();
