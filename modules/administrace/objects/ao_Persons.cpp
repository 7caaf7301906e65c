/*
 * Tells the frame how to reach the company database and which logins can be assigned to persons.
 * Both answers depend on the parent noted in the constructor: under a company database node they
 * come from its server node, otherwise from the program's own connections. With no server or no
 * connection the results are empty.
 */
#include "ao_Persons.h"

#include "ao_Companies.h"
#include "ao_Server.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/runtime/ac_Utils.h"

TaoPersons::TaoPersons(TrpsAdminObject* parent)
    : TrpsAdminObject(parent), m_database(qobject_cast<TaoDatabase*>(parent))
{
    SetNodeCaption(QStringLiteral("Přiřazení osob a uživatelů"));
    SetLevelID(QStringLiteral("UsersAssigment"));
}

QString TaoPersons::DatabaseConnection() const
{
    if (m_database) {
        const TaoServer* server = m_database->ServerNode();
        return server ? server->DatabaseConnection(m_database->Name()) : QString();
    }
    const TacDatabase* base = AppCentre ? AppCentre->BaseDatabase() : nullptr;
    return base ? base->DatabaseName() : QString();
}

QStringList TaoPersons::Logins() const
{
    QStringList names;
    if (m_database) {
        const TaoServer* server = m_database->ServerNode();
        // Without a server or its services the list stays empty; it does not fall back to the
        // other source.
        if (server && server->Services())
            names = server->Services()->Users();
    } else if (TacDatabase* settings = AppCentre ? AppCentre->SettingsDatabase() : nullptr) {
        TacTransaction reading;
        reading.SetParams(
            {QStringLiteral("read"), QStringLiteral("nowait"), QStringLiteral("read_committed")});
        reading.SetDefaultDatabase(settings);
        reading.StartTransaction();
        TacSQL members;
        members.SetTransaction(&reading);
        // Privilege 'M' marks membership of a role in Firebird's system table. DISTINCT is needed
        // as one user may be granted the role by several grantors.
        members.SetSQL(QStringLiteral("SELECT DISTINCT TRIM(RDB$USER) AS USER_NAME FROM RDB$USER_PRIVILEGES "
                                      "WHERE RDB$PRIVILEGE = 'M' AND RDB$USER_TYPE = 8 "
                                      "AND RDB$RELATION_NAME = 'USERS' AND RDB$USER <> 'PUBLIC'"));
        for (members.ExecQuery(); !members.Eof(); members.Next())
            names << members.FieldByName(QStringLiteral("USER_NAME")).AsString();
        members.Close();
        // Nothing was written, so rolling back simply ends the reading.
        reading.Rollback();
    }
    QStringList logins;
    // Both sources pass through the same filter and case-blind sorting.
    for (const QString& name : std::as_const(names))
        if (!IsSystemUser(name))
            logins << name.trimmed();
    logins.sort(Qt::CaseInsensitive);
    return logins;
}
