/*
 * Lists the operators' statements and offers nine reports on them. The constructor sets up the
 * list and creates the report actions, which it keeps in m_reports; BuildMenu later puts those
 * same actions into the print menu. The menu therefore depends on the constructor having finished.
 */
#include "tel_grid_DatoveVyuctovani.h"

#include "tel_u_list.h"

#include "repository/controls/rps_Properties.h"

TTelGridDatoveVyuctovani::TTelGridDatoveVyuctovani(QObject* owner, const TVarList* parameters,
                                                   const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters)
{
    // The values go by position. In a column the format follows the flag, so DATUM has to spell
    // out its true to reach the format. Minutes are written nn in the formats, because mm is the
    // month.
    TelSetUpList(*this, {QStringLiteral(" Hovory od operátorů"),
                         9230,
                         QStringLiteral("TELEFONY.HOVORY_OD_OPERATORU"),
                         QStringLiteral("P_TEL_DATOVE_VYUCTOVANI_READ"),
                         QStringLiteral("TEL_DATOVE_VYUCTOVANI"),
                         QStringLiteral("TTelEditDatoveVyuctovani"),
                         QStringLiteral("P_TEL_DATOVE_VYUCTOVANI_DELETE"),
                         {TelColumn(QStringLiteral("CISLO"), QStringLiteral("Číslo vyúčtovaní"), 100),
                          TelColumn(QStringLiteral("OPERATOR"), QStringLiteral("Operátor"), 160),
                          TelColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 260),
                          TelColumn(QStringLiteral("DATUM"), QStringLiteral("Datum"), 90, true,
                                    QStringLiteral("dd.mm.yyyy")),
                          TelColumn(QStringLiteral("VYTVORIL"), QStringLiteral("Vytvořil"), 120, false),
                          TelColumn(QStringLiteral("DATUM_VYTVORENI"), QStringLiteral("Datum vytvoření"), 130,
                                    false, QStringLiteral("dd.mm.yyyy hh:nn:ss"))},
                         {QStringLiteral("CISLO"), QStringLiteral("DATUM")}});
    GridProperties()->AllowPrint = true;
    // Each entry gives the action's name, its caption and a tag of its own, so every report here
    // is named separately from the list's tag TELEFONY.HOVORY_OD_OPERATORU. The returned actions
    // are kept because the menu is built in another method.
    m_reports = TelAddReports(
        *this,
        {{"actGrafNakladyDleOperatoru", QStringLiteral("Graf náklady dle operátorů"),
          QStringLiteral("TELEFONY.GRAFNAKLADYDLEOPERATORU")},
         {"actGrafNejrusnejsiDen", QStringLiteral("Graf nejrušnější den"),
          QStringLiteral("TELEFONY.GRAFNEJRUSNEJSIDEN")},
         {"actGrafNejrusnejsiHodina", QStringLiteral("Graf nejrušnější hodina"),
          QStringLiteral("TELEFONY.GRAFNEJRUSNEJSIHODINA")},
         {"actGrafSumarizaceHovoru", QStringLiteral("Graf sumarizace hovorů"),
          QStringLiteral("TELEFONY.GRAFSUMARIZACEHOVORU")},
         {"actNakladyDleOperatoruACisel", QStringLiteral("Náklady dle operátorů a telefonních čísel"),
          QStringLiteral("TELEFONY.NAKLADYDLEOPERATORUACISEL")},
         {"actNakladyVlastniANevlastni",
          QStringLiteral("Souhrn vlastních nákladů a nákladů hrazených subjekty"),
          QStringLiteral("TELEFONY.NAKLADYVLASTNIANEVLASTNI")},
         {"actNejdelsiHovory", QStringLiteral("Nejdelší hovory"), QStringLiteral("TELEFONY.NEJDELSIHOVORY")},
         {"actNejnakladnejsiHovory", QStringLiteral("Nejnákladnější hovory"),
          QStringLiteral("TELEFONY.NEJNAKLADNEJSIHOVORY")},
         {"actNejvolanejsiCisla", QStringLiteral("Nejvolanější čísla"),
          QStringLiteral("TELEFONY.NEJVOLANEJSICISLA")}});
    resize(760, 440);
}

// Extends the menu of TrpsExtGridForm, which is called first, with the reports. With m_reports
// still empty, no report would be passed on to the print menu.
void TTelGridDatoveVyuctovani::BuildMenu()
{
    TrpsExtGridForm::BuildMenu();
    TelBuildPrintMenu(*this, m_reports);
}
