#pragma once

#include <QList>

struct QMetaObject;

// The classes the module "vehiclelog" offers by name.
const QList<const QMetaObject*>& VvoRegisteredClasses();
