#include "ao_UnitRights.h"

TaoUnitRights::TaoUnitRights(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    SetNodeCaption(QStringLiteral("Práva k útvarům"));
    SetLevelID(QStringLiteral("TaoUnitRights"));
}
