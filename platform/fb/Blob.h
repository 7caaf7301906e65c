#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <firebird/Interface.h>

#include <functional>

namespace kis::fb {

class Attachment;
class Transaction;

// Whole-blob reads and writes in a running transaction.
QByteArray ReadBlob(Attachment& database, Transaction& transaction, ISC_QUAD id);
// Hands the blob's content on segment by segment, never holding it whole; reading stops early
// when onSegment answers false.
void ReadBlobSegments(Attachment& database, Transaction& transaction, ISC_QUAD id,
                      const std::function<bool(QByteArrayView segment)>& onSegment);
ISC_QUAD WriteBlob(Attachment& database, Transaction& transaction, QByteArrayView content);

} // namespace kis::fb
