/*
 * Builds the editor's controls on the main tab and leaves the rest of the setup to
 * GloSetUpUnitRegisterEditor, which works from the DruhyPolozek register description.
 */
#include "glo_edit_DruhyPolozekUtvaru.h"

#include "ui_glo_edit_DruhyPolozekUtvaru.h"

#include "glo_UnitRegisters.h"

TGloEditDruhyPolozekUtvaru::TGloEditDruhyPolozekUtvaru(QObject* owner, const TVarList* parameters,
                                                       const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TGloEditDruhyPolozekUtvaru>())
{
    SetHelpContext(9420);
    m_ui->setupUi(tsMain());
    // Needs edKod, so it has to follow setupUi.
    GloSetUpUnitRegisterEditor(*this, GloUnitRegisters::DruhyPolozek(), m_ui->edKod);
}

TGloEditDruhyPolozekUtvaru::~TGloEditDruhyPolozekUtvaru() = default;
