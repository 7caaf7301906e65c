#pragma once

#include "appframe/db/ac_DBComponents.h"
#include "fb/Attachment.h"
#include "fb/Client.h"
#include "fb/Transaction.h"
#include "kis/BuildInfo.h"

#include <QStringList>

namespace kis::bench {

// A new embedded database with the statements run in order (each committed), and the benchmark's
// connection to it as the system administrator.
inline void CreateDatabase(const QString& path, const QStringList& statements, TacDatabase& connection)
{
    kis::fb::Client::PrepareEnvironment(QStringLiteral(KIS_PROGRAM_DIR));
    {
        kis::fb::ConnectionParams params;
        params.Database = path;
        kis::fb::Attachment create;
        create.Create(params);
        kis::fb::Transaction ddl(create);
        for (const QString& statement : statements) {
            ddl.Start();
            create.ExecuteImmediate(ddl, statement);
            ddl.Commit();
        }
    }
    connection.SetDatabaseName(path);
    connection.SetParams({QStringLiteral("user_name=SYSDBA")});
    connection.Open();
}

} // namespace kis::bench
