/*
 * Keeps the parent as the company database if it is one, and otherwise leaves the pointer empty.
 */
#include "ao_Logging.h"

#include "ao_Companies.h"

#include "administrace/adm_u_classes.h"

TaoLogging::TaoLogging(TrpsAdminObject* parent)
    : TrpsAdminObject(parent), m_database(qobject_cast<TaoDatabase*>(parent))
{
    SetNodeCaption(AdmMessage(QStringLiteral("captions.LoggingAdminObject")));
    SetLevelID(QStringLiteral("LoggingAdminObject"));
}
