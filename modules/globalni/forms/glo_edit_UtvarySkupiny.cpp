/*
 * Builds the editor that assigns a unit to a unit group. The constructor creates the list of
 * groups, lays out the form and hands the caption, procedure names and key fields to the set-up
 * shared by the unit's detail editors. It then marks the group as required and attaches the list
 * to its combo. The list is opened later, from the OnAfterInit hook.
 */
#include "glo_edit_UtvarySkupiny.h"

#include "ui_glo_edit_UtvarySkupiny.h"

#include "glo_CodeList.h"
#include "glo_UnitRegisters.h"
#include "glo_u_lookuplist.h"

#include "repository/controls/rps_GridLookup.h"

TGloEditUtvarySkupiny::TGloEditUtvarySkupiny(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TGloEditUtvarySkupiny>()),
      m_groups(new TGloLookupList(*this, QStringLiteral("SELECT * FROM P_GLO_SKUPINY_UTVARU_R(NULL)")))
{
    SetHelpContext(9432);
    // The layout has to exist before the calls below, which pass on lcSkupina.
    m_ui->setupUi(tsMain());
    GloSetUpUnitDetailEditor(*this,
                             {QStringLiteral(" Přiřazení skupiny k útvaru"),
                              QStringLiteral("GLOBALNI.SKUPINY_UTVARU"),
                              QStringLiteral("P_GLO_UTVARY_SKUPINY_R"),
                              QStringLiteral("P_GLO_UTVARY_SKUPINY"),
                              {QStringLiteral("ID_GLO_UTVARY"), QStringLiteral("ID_GLO_SKUPINY_UTVARU")},
                              QStringLiteral("GLO_UTVARY_SKUPINY"),
                              QStringLiteral("G_GLO_UTVARY_SKUPINY"),
                              QStringLiteral("NAZEV_SKUPINY")},
                             m_ui->lcSkupina);
    GloSetRequiredFields(*this,
                         {{QStringLiteral("ID_GLO_SKUPINY_UTVARU"), QStringLiteral("Skupina útvaru")}});
    m_groups->Attach(*m_ui->lcSkupina, QStringLiteral("ID"), QStringLiteral("NAZEV"), QStringLiteral("Název"),
                     QStringLiteral("TGloGridSkupinyUtvaru"), QStringLiteral("TGloEditSkupinyUtvaru"));
    m_ui->lcSkupina->SetListColumns({{QStringLiteral("NAZEV"), QStringLiteral("Název"), 80, 200, true},
                                     {QStringLiteral("KOD"), QStringLiteral("Kód"), 40, 60, false}});
    // The hook runs after the constructor has finished, when the list is attached and its columns
    // are set.
    OnAfterInit = [this](QObject*) { GloOpenLookupLists(*this, {m_groups}); };
}

// Defined here because the unique_ptr needs the complete Ui class to delete it.
TGloEditUtvarySkupiny::~TGloEditUtvarySkupiny() = default;
