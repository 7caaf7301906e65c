#pragma once

#include "repository/admin/rps_AdminObject.h"

#include <QPointer>

class TaoDatabase;

// Which logins are which persons of a company database: shown by its frame. Below a company
// database of the server's tree the logins are the server's users, read with its administrator's
// account; below the company database the program works in, they are the members of the group
// USERS, whom the settings database lets in, read without that account's password.
class TaoPersons : public TrpsAdminObject, public IaoIcon, public IaoFrameView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoPersons(TrpsAdminObject* parent = nullptr);

    int GetImageIndex() const override { return 104; }
    QString GetFrameClassName() const override { return QStringLiteral("TAdmFraOsobyUzivatele"); }
    // How the company database is reached; empty when the node stands under none.
    QString DatabaseConnection() const;
    // The logins a person may be given, the server's administrators left out, sorted.
    QStringList Logins() const;

private:
    QPointer<TaoDatabase> m_database;
};
