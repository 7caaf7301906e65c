/*
 * Edits one phone type through the shared code-list set-up, which is called after setupUi because
 * it needs the edNazev control to exist.
 */
#include "glo_edit_TypyTelefonu.h"

#include "ui_glo_edit_TypyTelefonu.h"

#include "glo_CodeList.h"

TGloEditTypyTelefonu::TGloEditTypyTelefonu(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TGloEditTypyTelefonu>())
{
    m_ui->setupUi(tsMain());
    GloSetUpCodeListEditor(*this, GloCodeLists::TypyTelefonu(), m_ui->edNazev);
}

TGloEditTypyTelefonu::~TGloEditTypyTelefonu() = default;
