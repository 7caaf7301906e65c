#pragma once

#include "TestEnvironment.h"

#include "core/Variant.h"
#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Transaction.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace kis::test {

using Params = std::vector<std::pair<QString, Variant>>;
// One result row by column name in capitals.
using Row = QHash<QString, Variant>;

// A connection as the program makes it: a user, the role USERS and one read-committed no-wait
// transaction (or one of the parameters given) that is started again after every commit.
class DbSession
{
public:
    explicit DbSession(const TestDatabase& db, const QString& user = QStringLiteral("SYSDBA"),
                       const QString& role = QStringLiteral("USERS"),
                       const QStringList& transaction = {"write", "read_committed", "rec_version", "nowait"});
    // A connection made elsewhere (a server with logins and passwords).
    explicit DbSession(const fb::ConnectionParams& params,
                       const QStringList& transaction = {"write", "read_committed", "rec_version", "nowait"});

    fb::Attachment& Database() { return m_database; }

    // Every row of a select.
    std::vector<Row> Select(const QString& sql, const Params& params = {});
    // Every row of an EXECUTE BLOCK, whose body goes to the engine as it stands (its :VARIABLES are
    // no parameters).
    std::vector<Row> SelectBlock(const QString& block);
    // Runs a statement; the output row of EXECUTE PROCEDURE or of a RETURNING clause.
    Row Execute(const QString& sql, const Params& params = {});
    void Commit();
    void Rollback();

private:
    fb::Transaction& Running();

    fb::Attachment m_database;
    fb::Transaction m_transaction;
};

// A new key from a generator, as an editor takes it (P_SYS$GENERATOR_NEXT).
int NextKey(DbSession& session, const QString& generator);

// Makes a user a member of roles of the database (run as SYSDBA).
void GrantRoles(const TestDatabase& db, const QString& user, const QStringList& roles);

// The database error a call raises; fails the test when it raises none.
fb::Error ErrorOf(const std::function<void()>& call);

} // namespace kis::test
