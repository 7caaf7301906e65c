/*
 * Edits a template of unit items, with the items in a grid below the template's own fields. The
 * constructor sets up the main record from the register description, adds the items as a detail
 * and leaves OpenLookups to run after initialisation. OpenLookups then uses the two lookup lists
 * to put readable texts into the grid's ID columns.
 */
#include "glo_edit_SablonyUtvaru.h"

#include "ui_glo_edit_SablonyUtvaru.h"

#include "glo_UnitRegisters.h"
#include "glo_u_detail.h"
#include "glo_u_lookuplist.h"

#include "data/DataSetModel.h"
#include "ui/Grid.h"

TGloEditSablonyUtvaru::TGloEditSablonyUtvaru(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsMDEditForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TGloEditSablonyUtvaru>()),
      m_costTypes(new TGloLookupList(*this, QStringLiteral("SELECT * FROM P_GLO_TYPY_NAKLADU_R(NULL)"))),
      m_kinds(new TGloLookupList(*this, QStringLiteral("SELECT * FROM P_GLO_DRUHY_POLOZEK_UTVARU_R(NULL)")))
{
    SetHelpContext(9440);
    m_ui->setupUi(tsMain());
    GloSetUpUnitRegisterEditor(*this, GloUnitRegisters::Sablony(), m_ui->edKod);
    resize(640, 480);
    // Items are not written in this grid but in the separate form named here. The returned parts
    // must be kept before OpenLookups runs, because it takes the grid from them.
    m_items =
        GloAddDetail(*this,
                     GloSeparatelyEditedDetail(
                         QStringLiteral("Detail"), QStringLiteral("Položky šablony útvaru"),
                         QStringLiteral("SELECT * FROM P_GLO_POLOZKY_SABLON_UTVARU_R(:ID)"),
                         QStringLiteral("EXECUTE PROCEDURE P_GLO_POLOZKY_SABLON_UTVARU_D(:ID)"),
                         QStringLiteral("GLO_POLOZKY_SABLON_UTVARU"), QStringLiteral("ID_GLO_SABLONY_UTVARU"),
                         QStringLiteral("TGloEditPolozkySablonyUtvaru"),
                         {{QStringLiteral("KOD"), QStringLiteral("Kód"), 60},
                          {QStringLiteral("NAZEV"), QStringLiteral("Název"), 180},
                          {QStringLiteral("POPIS"), QStringLiteral("Popis"), 180},
                          {QStringLiteral("ID_TYPU_NAKLADU"), QStringLiteral("Typ nákladu"), 120},
                          {QStringLiteral("ID_DRUHU_POLOZKY"), QStringLiteral("Druh položky"), 120}},
                         {QStringLiteral("NAZEV")}),
                     nullptr);
    OnAfterInit = [this](QObject*) { OpenLookups(); };
}

TGloEditSablonyUtvaru::~TGloEditSablonyUtvaru() = default;

kis::ui::Grid* TGloEditSablonyUtvaru::PolozkyGrid() const
{
    return m_items.Grid;
}

void TGloEditSablonyUtvaru::OpenLookups()
{
    // If the lists do not open, the columns stay as the detail defined them, without the lookup
    // texts.
    if (!GloOpenLookupLists(*this, {m_costTypes, m_kinds}))
        return;
    // The field name must match a column defined in the constructor. Cost types are shown by
    // POPIS, whereas the kinds below are shown by NAZEV.
    GloShowLookupColumn(*m_items.Grid, QStringLiteral("ID_TYPU_NAKLADU"), *m_costTypes,
                        QStringLiteral("POPIS"));
    GloShowLookupColumn(*m_items.Grid, QStringLiteral("ID_DRUHU_POLOZKY"), *m_kinds, QStringLiteral("NAZEV"));
}
