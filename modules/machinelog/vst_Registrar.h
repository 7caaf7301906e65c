#pragma once

#include <QList>

struct QMetaObject;

// The classes the module "machinelog" offers by name.
const QList<const QMetaObject*>& VstRegisteredClasses();
