#pragma once

#include "repository/admin/rps_AdminObject.h"

#include <QPointer>

class TaoDatabase;

// The audit log of a company database: shown by its frame.
class TaoLogging : public TrpsAdminObject, public IaoFrameView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoLogging(TrpsAdminObject* parent = nullptr);

    QString GetFrameClassName() const override { return QStringLiteral("TAdmFraLogging"); }
    // None when the node does not stand under a company database.
    TaoDatabase* DatabaseNode() const { return m_database; }

private:
    QPointer<TaoDatabase> m_database;
};
