/*
 * Moves blob content between Firebird and memory in pieces of at most SegmentSize bytes, inside a
 * transaction the caller supplies. Reading has a single loop, which ReadBlob drives with a
 * callback that collects the pieces; writing cuts the content up itself and returns the id of the
 * new blob. The engine calls of both directions run inside RunBeside, and so does the reader's
 * callback.
 */
#include "Blob.h"

#include "Attachment.h"
#include "Status.h"
#include "StoppableCall.h"
#include "Transaction.h"

namespace kis::fb {

namespace {

constexpr unsigned SegmentSize = 32 * 1024;

} // namespace

QByteArray ReadBlob(Attachment& database, Transaction& transaction, ISC_QUAD id)
{
    QByteArray content;
    ReadBlobSegments(database, transaction, id, [&content](QByteArrayView segment) {
        content.append(segment);
        return true;
    });
    return content;
}

void ReadBlobSegments(Attachment& database, Transaction& transaction, ISC_QUAD id,
                      const std::function<bool(QByteArrayView segment)>& onSegment)
{
    RunBeside(database, [&] {
        Status status;
        Ref<Firebird::IBlob> blob(
            database.Handle()->openBlob(&status, transaction.Handle(), &id, 0, nullptr));
        char buffer[SegmentSize];
        // The view given to onSegment points into the local buffer, which the next getSegment
        // overwrites, so a callback that needs the bytes later must copy them.
        for (;;) {
            unsigned length = 0;
            const int result = blob->getSegment(&status, sizeof buffer, buffer, &length);
            if (result == Firebird::IStatus::RESULT_NO_DATA || !onSegment(QByteArrayView(buffer, length)))
                break;
        }
        blob->close(&status);
        blob.release(); // close released it
    });
}

ISC_QUAD WriteBlob(Attachment& database, Transaction& transaction, QByteArrayView content)
{
    ISC_QUAD id{};
    RunBeside(database, [&] {
        Status status;
        Ref<Firebird::IBlob> blob(
            database.Handle()->createBlob(&status, transaction.Handle(), &id, 0, nullptr));
        // Content of 70000 bytes goes out as 32768, 32768 and 4464; empty content skips the loop
        // and gives a blob without segments.
        for (qsizetype offset = 0; offset < content.size(); offset += SegmentSize) {
            const auto length =
                static_cast<unsigned>(std::min<qsizetype>(SegmentSize, content.size() - offset));
            blob->putSegment(&status, length, content.data() + offset);
        }
        blob->close(&status);
        blob.release();
    });
    return id;
}

} // namespace kis::fb
