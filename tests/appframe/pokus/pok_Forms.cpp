#include "pok_Forms.h"

#include "appframe/centre/ac_CentreLink.h"

namespace {

// Loading the library makes its forms known by name.
const TacClassRegistrar gridZaznamy(TPokGridZaznamy::staticMetaObject);
const TacClassRegistrar editZakazane(TPokEditZakazane::staticMetaObject);
const TacClassRegistrar editStrankami(TPokEditStrankami::staticMetaObject);

} // namespace
