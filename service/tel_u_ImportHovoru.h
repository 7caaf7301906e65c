#pragma once

#include <QString>

namespace kis::fb {
class Attachment;
class Transaction;
} // namespace kis::fb

namespace isservice {

// The service's imports of a PBX's calls, in a transaction the caller started or leaves to be
// started here. Both store the calls from the newest backwards and stop at the first call the
// database holds already: what was stored up to there is committed, so a grown file or PBX database
// adds only its new calls. Any other error comes out as telefony::ETelImportError (or the
// database's error) with the transaction still open, for the caller to roll back. The result is the
// report "Bylo naimportovano: N hovorů"; it is empty, and nothing is read or stored, when the
// database lacks the exception E_TEL_HOVORY_INS_ALREADY_EXIST by which a stored call is known.

// The calls of a PBX's output file: only its complete lines, within its first `completeLength`
// bytes when that is not negative; a line still arriving is read by a later import, whole.
QString ImportPbx(kis::fb::Attachment& database, kis::fb::Transaction& transaction, int pbxId,
                  const QString& fileName, qint64 completeLength = -1);
// The calls of the PBX's own database.
QString ImportPbxDB(kis::fb::Attachment& database, kis::fb::Transaction& transaction, int pbxId);

} // namespace isservice
