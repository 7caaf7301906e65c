#pragma once

#include "PbxStreamImport.h"

#include <QString>

namespace kis::fb {
class Attachment;
class Transaction;
} // namespace kis::fb

namespace isservice {

// The service's imports of a PBX's calls, in a transaction the caller started or leaves to be
// started here; what they stored is committed. Any error comes out as telefony::ETelImportError
// (or the database's error) with the transaction still open, for the caller to roll back. The
// result is the report "Bylo naimportovano: N hovorů"; it is empty, and nothing is read or stored,
// when the database lacks the exception E_TEL_HOVORY_INS_ALREADY_EXIST by which a stored call is
// known.

// The calls of the raw data a PBX sent to its serial port, up to the end of the stream's complete
// lines (TPbxStreamImport): those after the position where the PBX's last import ended; lines that
// do not fit or cannot be stored are noted in `log` (and set aside) and passed over.
QString ImportPbx(kis::fb::Attachment& database, kis::fb::Transaction& transaction, int pbxId,
                  const TRawDataExtent& raw, const QString& databaseName = {}, const TImportLog& log = {});
// The calls of the PBX's own database, stored from the newest backwards up to the first call the
// database holds already.
QString ImportPbxDB(kis::fb::Attachment& database, kis::fb::Transaction& transaction, int pbxId);
// The PBX's own database as its type's description reaches it, login and password left out (two
// PBXs that read one database give the same text; it is compared, never shown); empty when the
// description names none.
QString PbxDatabaseSource(kis::fb::Attachment& database, kis::fb::Transaction& transaction, int pbxId);

} // namespace isservice
