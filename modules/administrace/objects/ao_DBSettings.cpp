/*
 * Gives the settings node its fixed caption and level ID.
 */
#include "ao_DBSettings.h"

TaoDBSettings::TaoDBSettings(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    SetNodeCaption(QStringLiteral("Nastavení"));
    SetLevelID(QStringLiteral("TaoDBSettings"));
}
