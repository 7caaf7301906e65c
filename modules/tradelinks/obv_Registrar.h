#pragma once

#include <QList>

struct QMetaObject;

// The classes the module "tradelinks" offers by name.
const QList<const QMetaObject*>& ObvRegisteredClasses();
