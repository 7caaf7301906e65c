/*
 * Specialises the shared address editor by making NAZEV_FIRMY the field from which the edited
 * address takes its identification.
 */
#include "glo_edit_FirmyAdresy.h"

#include "repository/controls/rps_Properties.h"

TGloEditFirmyAdresy::TGloEditFirmyAdresy(QObject* owner, const TVarList* parameters,
                                         const TVarList* internalParameters)
    : TGloEditCustomAdresy(owner, parameters, internalParameters)
{
    EditProperties()->IdentificationField = QStringLiteral("NAZEV_FIRMY");
}
