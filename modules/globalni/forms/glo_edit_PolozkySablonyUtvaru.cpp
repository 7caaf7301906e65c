/*
 * Edits a single item of a unit template. The constructor ties the form to its procedures,
 * required fields and two lookup lists, but leaves the lists to be opened by the OnAfterInit
 * handler. A new row passes through DoMainQueryAfterInsert, which supplies the cost type, since
 * its control is hidden.
 */
#include "glo_edit_PolozkySablonyUtvaru.h"

#include "ui_glo_edit_PolozkySablonyUtvaru.h"

#include "glo_CodeList.h"
#include "glo_UnitRegisters.h"
#include "glo_u_lookuplist.h"

TGloEditPolozkySablonyUtvaru::TGloEditPolozkySablonyUtvaru(QObject* owner, const TVarList* parameters,
                                                           const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TGloEditPolozkySablonyUtvaru>()),
      m_costTypes(new TGloLookupList(*this, QStringLiteral("SELECT * FROM P_GLO_TYPY_NAKLADU_R(NULL)"))),
      m_kinds(new TGloLookupList(*this, QStringLiteral("SELECT * FROM P_GLO_DRUHY_POLOZEK_UTVARU_R(NULL)")))
{
    SetHelpContext(9445);
    // This has to come before the other set-up calls, because edKod and the two lookup controls
    // exist only once setupUi has run.
    m_ui->setupUi(tsMain());
    GloSetUpUnitDetailEditor(
        *this,
        {QStringLiteral(" Položky šablony útvaru"),
         QStringLiteral("GLOBALNI.SABLONY_UTVARU"),
         QStringLiteral("P_GLO_POLOZKY_SABLON_UTVARU_EXT"),
         QStringLiteral("P_GLO_POLOZKY_SABLON_UTVARU"),
         {QStringLiteral("ID_GLO_SABLONY_UTVARU"), QStringLiteral("KOD"), QStringLiteral("NAZEV"),
          QStringLiteral("POPIS"), QStringLiteral("ID_TYPU_NAKLADU"), QStringLiteral("ID_DRUHU_POLOZKY")},
         QStringLiteral("GLO_POLOZKY_SABLON_UTVARU"),
         QStringLiteral("G_GLO_POLOZKY_SABLON_UTVARU"),
         QStringLiteral("SAB_KOD_NAZEV")},
        m_ui->edKod);
    // The kind of item is not among the required fields, so this check lets an item be stored
    // without one.
    GloSetRequiredFields(*this, {{QStringLiteral("KOD"), QStringLiteral("Kód")},
                                 {QStringLiteral("NAZEV"), QStringLiteral("Název")}});
    // The cost type stays as the template gives it.
    m_ui->lblTypNakladu->hide();
    m_ui->lcTypNakladu->hide();
    m_costTypes->Attach(*m_ui->lcTypNakladu, QStringLiteral("ID"), QStringLiteral("POPIS"),
                        QStringLiteral("Typ nákladu"));
    m_kinds->Attach(*m_ui->lcDruhPolozky, QStringLiteral("ID"), QStringLiteral("NAZEV"),
                    QStringLiteral("Název"), QStringLiteral("TGloGridDruhyPolozekUtvaru"),
                    QStringLiteral("TGloEditDruhyPolozekUtvaru"));
    OnAfterInit = [this](QObject*) { GloOpenLookupLists(*this, {m_costTypes, m_kinds}); };
}

// The destructor is defined here because unique_ptr needs the complete Ui type, which the
// generated header provides.
TGloEditPolozkySablonyUtvaru::~TGloEditPolozkySablonyUtvaru() = default;

void TGloEditPolozkySablonyUtvaru::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TrpsEditForm::DoMainQueryAfterInsert(dataSet);
    // The base handler has already run, so this preset has the last word: every new item starts
    // with cost type 2.
    GloPresetFields(dataSet, {{"ID_TYPU_NAKLADU", 2}});
}
