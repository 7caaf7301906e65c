/*
 * Sets up the shared balance grid for vehicles by handing TAgdGridBilance its title, tag, reading
 * procedure, field and captions; the values are positional, so their order matters.
 */
#include "vvo_grid_Bilance.h"

TVvoGridBilance::TVvoGridBilance(QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TAgdGridBilance({QStringLiteral(" Bilance - Výkaz vozidla"), QStringLiteral("VEHICLELOG.BILANCE"),
                       QStringLiteral("P_VVO_BILANCE_READ"), QStringLiteral("VOZIDLO"),
                       QStringLiteral("Vozidlo"), QStringLiteral("Datum jízdy")},
                      owner, parameters, internalParameters)
{
    SetHelpContext(12060);
}
