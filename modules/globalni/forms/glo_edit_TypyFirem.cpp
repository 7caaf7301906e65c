/*
 * Edits one firm type; the fields and procedures come from the code-list description, so the
 * constructor only loads the form and passes edNazev on.
 */
#include "glo_edit_TypyFirem.h"

#include "ui_glo_edit_TypyFirem.h"

#include "glo_CodeList.h"

TGloEditTypyFirem::TGloEditTypyFirem(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TGloEditTypyFirem>())
{
    m_ui->setupUi(tsMain());
    GloSetUpCodeListEditor(*this, GloCodeLists::TypyFirem(), m_ui->edNazev);
}

TGloEditTypyFirem::~TGloEditTypyFirem() = default;
