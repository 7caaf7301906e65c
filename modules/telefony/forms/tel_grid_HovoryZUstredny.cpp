/*
 * Shows the calls recorded by the exchanges in a wide grid of 21 columns. The constructor is all
 * there is: TelSetUpList receives the texts, procedures and columns, then the grid properties are
 * narrowed for this list. It names a delete procedure but no editor class.
 */
#include "tel_grid_HovoryZUstredny.h"

#include "tel_u_list.h"

#include "repository/controls/rps_Properties.h"

TTelGridHovoryZUstredny::TTelGridHovoryZUstredny(QObject* owner, const TVarList* parameters,
                                                 const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters)
{
    // The values go by position, so the empty braces have to stay: they hold the place of the
    // editor class, and without them the delete procedure would move into it. The moment of the
    // call comes three times, as DATUM_CAS with date and time together and as DATUM and CAS apart;
    // the closing list names the separate two. In the time formats nn stands for minutes, as mm is
    // the month.
    TelSetUpList(
        *this,
        {QStringLiteral("Hovory z ústředny"),
         9250,
         QStringLiteral("TELEFONY.HOVORY_Z_USTREDNY"),
         QStringLiteral("P_TEL_HOVORY_Z_USTREDNY_READ"),
         QStringLiteral("TEL_HOVORY"),
         {},
         QStringLiteral("P_TEL_HOVORY_DELETE"),
         {TelColumn(QStringLiteral("USTREDNA"), QStringLiteral("Ústředna"), 120),
          TelColumn(QStringLiteral("DATUM_CAS"), QStringLiteral("Datum, čas"), 130, false,
                    QStringLiteral("dd.mm.yyyy hh:nn:ss")),
          TelColumn(QStringLiteral("DATUM"), QStringLiteral("Datum"), 80, true, QStringLiteral("dd.mm.yyyy")),
          TelColumn(QStringLiteral("CAS"), QStringLiteral("Čas"), 65, true, QStringLiteral("hh:nn:ss")),
          TelColumn(QStringLiteral("VOLANO_Z_PREDVOLBA"), QStringLiteral("Předvolba (z)"), 80),
          TelColumn(QStringLiteral("VOLANO_Z_CISLA"), QStringLiteral("Voláno z čísla"), 110),
          TelColumn(QStringLiteral("VOLANO_NA_PREDVOLBA"), QStringLiteral("Předvolba(na)"), 80),
          TelColumn(QStringLiteral("VOLANO_NA_CISLO"), QStringLiteral("Voláno na číslo"), 110),
          TelColumn(QStringLiteral("DELKA"), QStringLiteral("Délka"), 60),
          TelColumn(QStringLiteral("LINKA"), QStringLiteral("Linka"), 60),
          TelColumn(QStringLiteral("POBOCKA"), QStringLiteral("Pobočka"), 65),
          TelColumn(QStringLiteral("POBOCKA_NA"), QStringLiteral("Pobočka (na)"), 80),
          TelColumn(QStringLiteral("USTREDNA_NAJEMCE"), QStringLiteral("Nájemce"), 80),
          TelColumn(QStringLiteral("USTREDNA_CISLO_POBOCKY"), QStringLiteral("Číslo pobočky"), 90),
          TelColumn(QStringLiteral("USTREDNA_CISLA_PORTU_EXT_L"), QStringLiteral("Čislo portu"), 80),
          TelColumn(QStringLiteral("USTREDNA_DN"), QStringLiteral("DN"), 60),
          TelColumn(QStringLiteral("USTREDNA_DOBA_VYZVANENI"), QStringLiteral("Doba vyzvánění"), 95),
          TelColumn(QStringLiteral("USTREDNA_TARIFIKACNI_IMPULSY"), QStringLiteral("Tarifikační impulsy"),
                    115),
          TelColumn(QStringLiteral("USTREDNA_UCTOVACI_KOD"), QStringLiteral("Účtovací kod"), 85),
          TelColumn(QStringLiteral("USTREDNA_TYP_HOVORU"), QStringLiteral("Typ hovoru"), 80),
          TelColumn(QStringLiteral("SMER_HOVORU"), QStringLiteral("Směr"), 80)},
         {QStringLiteral("DATUM"), QStringLiteral("CAS")}});
    TrpsGridProperties& properties = *GridProperties();
    properties.AllowConfiguration = false;
    properties.AllowNotations = false;
    properties.AllowRecordInfo = false;
    // The declared widths add up to 1805, or 1675 without DATUM_CAS, while the form is 1000 wide.
    // Fitting all of them to the form would cut the columns to little more than half their width
    // and make numbers and times hard to read.
    properties.GridColumnAutoWidth = false;
    resize(1000, 500);
}
