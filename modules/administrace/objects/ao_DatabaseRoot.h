#pragma once

#include "repository/admin/rps_AdminObject.h"

// The administration of the company database the program is connected to: the root of its tree
// (book types, periods and the objects further modules register below it). Its caption and level
// are the company database's name.
class TaoDatabaseRoot : public TrpsAdminObject, public IaoHelp, public IaoIcon
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoDatabaseRoot(TrpsAdminObject* parent = nullptr);

    QString GetFormCaption() const override;
    int GetHelpContext() const override { return 8300; }
    int GetImageIndex() const override { return 107; }
};
