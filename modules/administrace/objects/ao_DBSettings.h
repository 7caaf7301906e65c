#pragma once

#include "repository/admin/rps_AdminObject.h"

// The settings of the company database: shown by its frame.
class TaoDBSettings : public TrpsAdminObject, public IaoFrameView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoDBSettings(TrpsAdminObject* parent = nullptr);

    QString GetFrameClassName() const override { return QStringLiteral("TAdmFraDBSettings"); }
};
