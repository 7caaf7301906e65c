/*
 * Hands the shared balance form the captions, database names and column texts for machine entries,
 * then sets help page 12150; everything else comes from the base class.
 */
#include "vst_grid_Bilance.h"

TVstGridBilance::TVstGridBilance(QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TAgdGridBilance({QStringLiteral(" Bilance - Výkaz stroje"), QStringLiteral("MACHINELOG.BILANCE"),
                       QStringLiteral("P_VST_BILANCE_READ"), QStringLiteral("STROJ"), QStringLiteral("Stroj"),
                       QStringLiteral("Datum činnosti")},
                      owner, parameters, internalParameters)
{
    SetHelpContext(12150);
}
