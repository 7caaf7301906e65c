/*
 * Sets up a dated list that assigns branches of exchanges to subjects. The constructor gives
 * TelSetUpList the title, the reading and deleting procedures, the edit form and the columns, and
 * sets the window size; everything else about the list comes from the base classes.
 */
#include "tel_grid_PobockyKSubjektum.h"

#include "tel_u_list.h"

TTelGridPobockyKSubjektum::TTelGridPobockyKSubjektum(QObject* owner, const TVarList* parameters,
                                                     const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters)
{
    // Both bounds of the assignment share one display format, day first, so 1 March 2024 is shown
    // as 01.03.2024.
    const QString date = QStringLiteral("dd.mm.yyyy");
    TelSetUpList(*this, {QStringLiteral(" Pobočky k subjektům"),
                         9270,
                         QStringLiteral("TELEFONY.POBOCKY_K_SUBJEKTUM"),
                         QStringLiteral("P_TEL_USTREDNY_POBOCKY_SUB_READ"),
                         QStringLiteral("TEL_USTREDNY_POBOCKY_SUB"),
                         QStringLiteral("TTelEditPobockyKSubjektum"),
                         QStringLiteral("P_TEL_USTREDNY_POBOCKY_SUB_DEL"),
                         {TelColumn(QStringLiteral("DATUM_OD"), QStringLiteral("Datum od"), 90, true, date),
                          TelColumn(QStringLiteral("DATUM_DO"), QStringLiteral("Datum do"), 90, true, date),
                          TelColumn(QStringLiteral("USTREDNA"), QStringLiteral("Ústředna"), 160),
                          TelColumn(QStringLiteral("POBOCKA"), QStringLiteral("Pobočka"), 80),
                          TelColumn(QStringLiteral("SUBJEKT"), QStringLiteral("Subjekt"), 220)},
                         {QStringLiteral("DATUM_OD"), QStringLiteral("DATUM_DO")}});
    resize(700, 420);
}
