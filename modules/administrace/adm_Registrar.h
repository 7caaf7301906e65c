#pragma once

#include <QList>

struct QMetaObject;

// The windows, dialogs and frames the module "administrace" offers by name, and the classes of
// administration objects it registers below one another (the server's tree). Loading the plugin
// registers them, unloading takes them off again.
const QList<const QMetaObject*>& AdmRegisteredClasses();
