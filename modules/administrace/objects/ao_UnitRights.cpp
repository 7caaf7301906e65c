/*
 * Gives the node its fixed caption and level ID.
 */
#include "ao_UnitRights.h"

TaoUnitRightsEditor::TaoUnitRightsEditor(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    SetNodeCaption(QStringLiteral("Práva k útvarům"));
    SetLevelID(QStringLiteral("TaoUnitRights"));
}
