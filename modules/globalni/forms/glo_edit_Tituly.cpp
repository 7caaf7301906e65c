/*
 * Edits one title record; setupUi runs first because the code-list set-up is given the edTitul
 * control.
 */
#include "glo_edit_Tituly.h"

#include "ui_glo_edit_Tituly.h"

#include "glo_CodeList.h"

TGloEditTituly::TGloEditTituly(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TGloEditTituly>())
{
    m_ui->setupUi(tsMain());
    GloSetUpCodeListEditor(*this, GloCodeLists::Tituly(), m_ui->edTitul);
}

TGloEditTituly::~TGloEditTituly() = default;
