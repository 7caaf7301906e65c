/*
 * Adapts the shared address editor to a person: once the base constructor has built the form, the
 * registered-office controls are hidden and PLNE_JMENO_OSOBY becomes the identification field.
 */
#include "glo_edit_OsobyAdresy.h"

#include "ui_glo_edit_CustomAdresy.h"

#include "repository/controls/rps_Properties.h"

TGloEditOsobyAdresy::TGloEditOsobyAdresy(QObject* owner, const TVarList* parameters,
                                         const TVarList* internalParameters)
    : TGloEditCustomAdresy(owner, parameters, internalParameters)
{
    Form().lblSidlo->hide();
    Form().chkSidlo->hide();
    EditProperties()->IdentificationField = QStringLiteral("PLNE_JMENO_OSOBY");
}
