#pragma once

#include "repository/admin/rps_AdminObject.h"

#include <QPointer>

class TaoDatabase;

// Which server users are which persons of a company database: shown by its frame.
class TaoPersons : public TrpsAdminObject, public IaoIcon, public IaoFrameView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoPersons(TrpsAdminObject* parent = nullptr);

    int GetImageIndex() const override { return 104; }
    QString GetFrameClassName() const override { return QStringLiteral("TAdmFraOsobyUzivatele"); }
    // None when the node does not stand under a company database.
    TaoDatabase* DatabaseNode() const { return m_database; }

private:
    QPointer<TaoDatabase> m_database;
};
