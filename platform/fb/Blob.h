#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <firebird/Interface.h>

namespace kis::fb {

class Attachment;
class Transaction;

// Whole-blob reads and writes in a running transaction.
QByteArray ReadBlob(Attachment& database, Transaction& transaction, ISC_QUAD id);
ISC_QUAD WriteBlob(Attachment& database, Transaction& transaction, QByteArrayView content);

} // namespace kis::fb
