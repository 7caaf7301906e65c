#pragma once

#include <QList>

struct QMetaObject;

// The classes the module "pujcovna" offers by name.
const QList<const QMetaObject*>& PujRegisteredClasses();
