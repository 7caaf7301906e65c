/*
 * Edits one unit group, leaving nearly everything to the shared set-up for unit registers.
 */
#include "glo_edit_SkupinyUtvaru.h"

#include "ui_glo_edit_SkupinyUtvaru.h"

#include "glo_UnitRegisters.h"

TGloEditSkupinyUtvaru::TGloEditSkupinyUtvaru(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TGloEditSkupinyUtvaru>())
{
    SetHelpContext(9430);
    m_ui->setupUi(tsMain());
    // Must follow setupUi, which creates the edKod control passed here.
    GloSetUpUnitRegisterEditor(*this, GloUnitRegisters::Skupiny(), m_ui->edKod);
}

TGloEditSkupinyUtvaru::~TGloEditSkupinyUtvaru() = default;
