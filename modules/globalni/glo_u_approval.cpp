/*
 * Sets or withdraws approval by running one stored procedure per key inside a single transaction.
 * The parameter name and all keys are checked first, so bad input ends the call before a
 * transaction exists. After that, an error at any key undoes the keys already processed.
 */
#include "glo_u_approval.h"

#include "appframe/runtime/ac_Exception.h"

#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

const std::array<QString, 3> KeyParameters = {QStringLiteral("AID_OSOBY"), QStringLiteral("AID_FIRMY"),
                                              QStringLiteral("AID_SUBJEKTU")};

// The keys "12", "-1", "7" give 12 and 7, while "12a" or an empty string throws, even if good keys
// came before it.
std::vector<int> NumericKeys(const QStringList& keys)
{
    std::vector<int> ids;
    for (const QString& key : keys) {
        bool number = false;
        const int id = key.toInt(&number);
        if (!number)
            throw EacException(QStringLiteral("Záznam s klíčem \"%1\" nelze schválit.").arg(key));
        if (id >= 0)
            ids.push_back(id);
    }
    return ids;
}

} // namespace

void GloSetApproval(kis::fb::Attachment& database, const QStringList& keys, const QString& keyParameter,
                    bool approve)
{
    if (std::find(KeyParameters.begin(), KeyParameters.end(), keyParameter) == KeyParameters.end())
        throw EacException(QStringLiteral("Neznámý parametr schválení \"%1\".").arg(keyParameter));
    const std::vector<int> ids = NumericKeys(keys);
    if (ids.empty())
        return;
    kis::fb::Transaction transaction(database,
                                     {QStringLiteral("write"), QStringLiteral("nowait"),
                                      QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    transaction.Start();
    kis::fb::Statement statement(
        database, transaction,
        approve ? QStringLiteral("EXECUTE PROCEDURE P_GLO_SUBJEKTY_SCHVALENO_SET(:AID_OSOBY, :AID_FIRMY, "
                                 ":AID_SUBJEKTU)")
                : QStringLiteral("EXECUTE PROCEDURE P_GLO_SUBJEKTY_SCHVALENO_UNSET(:AID_OSOBY, :AID_FIRMY, "
                                 ":AID_SUBJEKTU)"));
    try {
        for (int id : ids) {
            // All three inputs are bound anew for each key. With "AID_FIRMY" and key 12 the
            // procedure receives null, 12, null.
            for (const QString& parameter : KeyParameters)
                statement.SetParam(parameter,
                                   parameter == keyParameter ? kis::Variant(id) : kis::Variant::Null());
            statement.Execute();
        }
        transaction.Commit();
    } catch (...) {
        // The commit is inside the try as well, so the transaction may already be over when this
        // is reached.
        if (transaction.IsActive())
            transaction.Rollback();
        throw;
    }
}
