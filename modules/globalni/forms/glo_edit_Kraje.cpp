/*
 * Edits one record of the Kraje code list; the shared code-list setup does the work, given the
 * list's definition and edNazev.
 */
#include "glo_edit_Kraje.h"

#include "ui_glo_edit_Kraje.h"

#include "glo_CodeList.h"

TGloEditKraje::TGloEditKraje(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TGloEditKraje>())
{
    m_ui->setupUi(tsMain());
    GloSetUpCodeListEditor(*this, GloCodeLists::Kraje(), m_ui->edNazev);
}

TGloEditKraje::~TGloEditKraje() = default;
