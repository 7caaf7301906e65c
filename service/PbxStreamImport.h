#pragma once

#include "RawDataStream.h"

#include <QString>

#include <functional>
#include <vector>

namespace kis::fb {
class Attachment;
class Transaction;
} // namespace kis::fb

namespace telefony {
class TTelPbxImport;
class TTelPbxCallList;
} // namespace telefony

namespace isservice {

// Where an import's notes on single lines go: the service log.
using TImportLog = std::function<void(const QString& text)>;

// The import of a PBX's calls from the raw data stream of its port. It resumes where the last
// committed import of that PBX ended (a position kept in the database with the calls), so a new
// line costs the same whatever the stream holds before it; the lines before that position are read
// only as far as the description needs them (its header lines) and so far that identical short
// calls are told apart as a whole reading would. A PBX without a position (new, or its port
// changed) walks the stream back from its end, as far as the first call stored before.
//
// A line that does not fit the description is skipped and logged with its position and first
// bytes; a line whose call can never be stored (a value longer than its column, a value the
// database refuses) is set aside in the rejected-lines file and logged; neither stops the walk.
// Any other error comes out with the transaction open, for the caller to roll back.
class TPbxStreamImport
{
public:
    TPbxStreamImport(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                     const telefony::TTelPbxImport& pbx, int pbxId, const TRawDataExtent& raw,
                     const QString& databaseName, TImportLog log);

    // The number of calls stored.
    int Run();

private:
    enum class TWalk
    {
        Resume, // every line is new: a call stored before is passed over
        Search  // the lines may be stored: the walk ends at the first call stored before
    };
    struct TResult
    {
        int Stored = 0;
        bool Stopped = false;
    };
    struct TNote
    {
        std::size_t Line = 0;
        bool Rejected = false;
        QString Reason;
    };

    int Resume(qint64 from);
    int Search();
    QByteArray ReadForward(qint64 from, qint64 end);
    QByteArray ReadBackward(qint64 begin, qint64 to);
    TResult ImportLines(qint64 from, const QByteArray& bytes, TWalk walk);
    // The lines read before the new ones: the stream's header lines when the description skips
    // some, then what lies just before `from`.
    // The lines view the bytes read for them, kept in `buffers`.
    std::vector<TRawDataLine> LeadLines(qint64 from, std::vector<QByteArray>& buffers);
    int HeaderLineCount() const;
    void ReadLines(telefony::TTelPbxCallList& calls, const std::vector<TRawDataLine>& lines) const;
    // Logs the notes and sets the rejected lines aside; `unnoted` more lines were passed over.
    void WriteNotes(std::vector<TNote> notes, const std::vector<TRawDataLine>& lines, qint64 unnoted);

    kis::fb::Attachment& m_database;
    kis::fb::Transaction& m_transaction;
    const telefony::TTelPbxImport& m_pbx;
    int m_pbxId;
    TRawDataStream m_stream;
    QString m_name; // PBX_ and the port
    QString m_databaseName;
    TImportLog m_log;
};

} // namespace isservice
