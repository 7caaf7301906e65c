/*
 * Sets up the list of operators from one shared description. Register() holds that description,
 * with the table, the generator, the procedure, the editor class and the columns, and the
 * constructor hands it to the grid's setup before it adjusts how the records are read.
 */
#include "tel_grid_Provozovatele.h"

#include "tel_u_list.h"

#include "globalni/forms/glo_CodeList.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/db/ac_SelectProc.h"

const TGloCodeList& TTelGridProvozovatele::Register()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and its users work with the same names.
    static const TGloCodeList list{QStringLiteral(" Provozovatele"),
                                   0,
                                   QStringLiteral("TELEFONY.PROVOZOVATELE"),
                                   QStringLiteral("TEL_PROVOZOVATELE"),
                                   QStringLiteral("GEN_TEL_PROVOZOVATELE_ID"),
                                   QStringLiteral("P_TEL_PROVOZOVATELE"),
                                   QStringLiteral("TTelEditProvozovatele"),
                                   {{QStringLiteral("NAZEV"), QStringLiteral("Název"), true, 200},
                                    {QStringLiteral("POPIS"), QStringLiteral("Popis"), false, 300}}};
    return list;
}

TTelGridProvozovatele::TTelGridProvozovatele(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    GloSetUpCodeListGrid(*this, Register());
    // Operators are no cached table: the list reads the register's procedure.
    GridProperties()->SwitchToSQLMemTable = false;
    TelReadAllRecords(*this);
    resize(560, 380);
}
