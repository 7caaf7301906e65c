/*
 * Names the root node after the connected company database in the constructor; when no centre or
 * matching record exists, it sets neither caption nor level.
 */
#include "ao_DatabaseRoot.h"

#include "administrace/adm_u_classes.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/models/ac_Companies.h"

TaoDatabaseRoot::TaoDatabaseRoot(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    if (AppCentre && AppCentre->Companies())
        if (const TacCompanyDatabase* database =
                AppCentre->Companies()->DatabaseByID(AppCentre->CompanyDatabaseID())) {
            SetNodeCaption(database->Name());
            SetLevelID(database->Name());
        }
}

QString TaoDatabaseRoot::GetFormCaption() const
{
    // The window caption is a fixed message, unlike the node's own caption.
    return AppCentre ? AdmMessage(QStringLiteral("captions.DatabaseAdministrationCaption")) : NodeCaption();
}
