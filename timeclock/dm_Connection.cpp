/*
 * Creates the database and its default transaction, makes each the other's default, and closes the
 * database on destruction if it is still connected.
 */
#include "dm_Connection.h"

#include "appframe/db/ac_DBComponents.h"

TdmConnection::TdmConnection(QObject* owner)
    : QObject(owner), m_database(new TacDatabase(this)), m_transaction(new TacTransaction(this))
{
    m_database->setObjectName(QStringLiteral("Database"));
    m_transaction->setObjectName(QStringLiteral("IBTransaction"));
    m_transaction->SetParams({QStringLiteral("read_committed"), QStringLiteral("nowait")});
    m_transaction->SetDefaultDatabase(m_database);
    m_database->SetDefaultTransaction(m_transaction);
}

TdmConnection::~TdmConnection()
{
    // The application core's destructor may already have closed it.
    if (m_database->Connected())
        m_database->Close();
}
