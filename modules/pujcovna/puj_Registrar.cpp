/*
 * Lists the meta-objects of the six rental forms in a constant built at static initialisation, and
 * returns that list.
 */
#include "puj_Registrar.h"

#include "forms/puj_Registers.h"

#include "agenda/agd_Registrar.h"

namespace {

const TAgdRegistrar registrar({&TPujGridPujcovny::staticMetaObject, &TPujEditPujcovny::staticMetaObject,
                               &TPujGridSkupinyPredmetu::staticMetaObject,
                               &TPujEditSkupinyPredmetu::staticMetaObject,
                               &TPujGridDruhyPrijmuDoPujcoven::staticMetaObject,
                               &TPujEditDruhyPrijmuDoPujcoven::staticMetaObject});

} // namespace

// Call it once static initialisation is over, as registrar may not exist before that.
const QList<const QMetaObject*>& PujRegisteredClasses()
{
    return registrar.Classes();
}
