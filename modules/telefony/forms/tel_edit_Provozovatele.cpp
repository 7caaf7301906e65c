/*
 * Builds the operator editor's page from its form and gives the shared code-list setup the
 * matching grid and the name field.
 */
#include "tel_edit_Provozovatele.h"

#include "ui_tel_edit_Provozovatele.h"

#include "tel_grid_Provozovatele.h"

#include "globalni/forms/glo_CodeList.h"

TTelEditProvozovatele::TTelEditProvozovatele(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TTelEditProvozovatele>())
{
    m_ui->setupUi(tsMain());
    GloSetUpCodeListEditor(*this, TTelGridProvozovatele::Register(), m_ui->edNazev);
}

// Defined here, where the Ui class is complete, as unique_ptr needs.
TTelEditProvozovatele::~TTelEditProvozovatele() = default;
