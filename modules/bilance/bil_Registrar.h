#pragma once

#include <QList>

struct QMetaObject;

// The classes the module "bilance" offers by name.
const QList<const QMetaObject*>& BilRegisteredClasses();
