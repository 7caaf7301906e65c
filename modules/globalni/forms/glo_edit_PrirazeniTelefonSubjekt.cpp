/*
 * Hands its arguments to the base editor and adds nothing, so all behaviour comes from there.
 */
#include "glo_edit_PrirazeniTelefonSubjekt.h"

TGloEditPrirazeniTelefonSubjekt::TGloEditPrirazeniTelefonSubjekt(QObject* owner, const TVarList* parameters,
                                                                 const TVarList* internalParameters)
    : TGloEditCustomPrirazeniTelefonSubjekt(owner, parameters, internalParameters)
{}
