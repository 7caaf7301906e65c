#pragma once

#include "repository/admin/rps_AdminObject.h"

// The rights of users and groups on the organisational units of the company database: shown by
// its frame.
class TaoUnitRightsEditor : public TrpsAdminObject, public IaoFrameView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoUnitRightsEditor(TrpsAdminObject* parent = nullptr);

    QString GetFrameClassName() const override { return QStringLiteral("TAdmFraAdministracePravUP"); }
};
