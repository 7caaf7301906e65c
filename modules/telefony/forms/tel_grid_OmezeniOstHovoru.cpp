/*
 * Sets up the list of call limits, with a description, the highest number of calls and the highest
 * amount, through one call to TelSetUpList.
 */
#include "tel_grid_OmezeniOstHovoru.h"

#include "tel_u_list.h"

TTelGridOmezeniOstHovoru::TTelGridOmezeniOstHovoru(QObject* owner, const TVarList* parameters,
                                                   const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters)
{
    // The values go by position, from the title to the closing field list. The amount's format
    // groups thousands and keeps two decimals, so 1234.5 shows its cents as 50 and zero appears
    // with two decimals as well.
    TelSetUpList(*this,
                 {QStringLiteral(" Limity hovorů"),
                  9040,
                  QStringLiteral("TELEFONY.LIMITY_HOVORU"),
                  QStringLiteral("P_TEL_OMEZENI_OST_HOVORU_READ"),
                  QStringLiteral("TEL_OMEZENI_OST_HOVORU"),
                  QStringLiteral("TTelEditOmezeniOstHovoru"),
                  QStringLiteral("P_TEL_OMEZENI_OST_HOVORU_DELETE"),
                  {TelColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 220),
                   TelColumn(QStringLiteral("MAX_POCET_HOVORU"), QStringLiteral("Max. počet hovorů"), 120),
                   TelColumn(QStringLiteral("MAX_CENA"), QStringLiteral("Max. provolaná částka"), 140, true,
                             QStringLiteral("#,##0.00"))},
                  {QStringLiteral("POPIS")}});
    resize(560, 380);
}
