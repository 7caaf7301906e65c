#pragma once

#include <QString>

#include <optional>

namespace kis::fb {
class Attachment;
class Transaction;
} // namespace kis::fb

namespace isservice {

// Where the last committed import of a PBX's raw data `name` (PBX_ and the port) ended, as a
// position in the port's stream; nullopt when the PBX has none for that name.
std::optional<qint64> ReadImportPosition(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                                         int pbxId, const QString& name);
// Writes it in the import's transaction, so it is committed together with the calls.
void WriteImportPosition(kis::fb::Attachment& database, kis::fb::Transaction& transaction, int pbxId,
                         const QString& name, qint64 position);

} // namespace isservice
