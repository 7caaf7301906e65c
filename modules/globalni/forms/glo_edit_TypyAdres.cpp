/*
 * Edits one address type: the form is loaded first, then the shared code-list set-up receives its
 * description and the edNazev control.
 */
#include "glo_edit_TypyAdres.h"

#include "ui_glo_edit_TypyAdres.h"

#include "glo_CodeList.h"

TGloEditTypyAdres::TGloEditTypyAdres(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TGloEditTypyAdres>())
{
    m_ui->setupUi(tsMain());
    GloSetUpCodeListEditor(*this, GloCodeLists::TypyAdres(), m_ui->edNazev);
}

TGloEditTypyAdres::~TGloEditTypyAdres() = default;
