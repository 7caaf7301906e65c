#pragma once

#include "tel_u_call.h"
#include "tel_u_callformat.h"
#include "tel_u_formatsettings.h"
#include "tel_u_textpool.h"

#include <QRegularExpression>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace telefony {

// Why a line or row does not fit the description.
struct TTelLineError
{
    // The exception that GetCall raises for it: ETelReaderError or ETelConvertError.
    enum class TKind
    {
        Reader,
        Convert
    };
    TKind Kind = TKind::Reader;
    QString Message;
};

// What one read gives: a call, the end of the data (neither), or the error of the line read.
struct TTelReadResult
{
    std::unique_ptr<TCall> Call;
    std::optional<TTelLineError> Error;
};

// Turns a data file into calls as a format node describes. A reader is used by one thread and
// must not outlive the description its node belongs to.
class TTelReader
{
public:
    TTelReader(const QString& fileName, const TTelFormatNode& formatNode, const TTelFormatSettings& settings);
    virtual ~TTelReader();
    TTelReader(const TTelReader&) = delete;
    TTelReader& operator=(const TTelReader&) = delete;

    // The next call, or nullptr at the end of the data. A line that does not fit raises
    // ETelReaderError or ETelConvertError: the reader has moved past it, and the next call may be
    // asked for.
    virtual std::unique_ptr<TCall> GetCall() = 0;
    // As GetCall, with a line's error handed back instead of raised; the call lists read through
    // this. The built-in readers raise nothing here; for others it catches what GetCall raises.
    virtual TTelReadResult ReadCall();
    // How far the reader has come through its data (lines or rows passed). Every read, a failed
    // one too, must move it on: a reader that fails without moving on is stopped.
    virtual qint64 Position() const = 0;
    // The zero-based line of the data that the last read took its call or its error from, counted
    // before any line was skipped; -1 when the reader does not read lines.
    virtual qint64 LastLine() const { return -1; }

    // Numbers and destinations longer than a call keeps are cut as they are read. With this on,
    // the reader also tells what it cut, so that a caller that must not store a cut value can
    // refuse the call.
    void SetNoteCutValues(bool note) { m_noteCutValues = note; }
    // Why a value read since the last call of this had to be cut; empty when none was.
    QString TakeCutValue() { return std::exchange(m_cutValue, QString()); }

    // Raises a line's error as GetCall does: ETelReaderError or ETelConvertError.
    [[noreturn]] static void Raise(TTelLineError error);

    // Special dialing codes separated by ";"; an empty text keeps the present ones.
    void SetPrefixes(const QString& text);

    const QString& FileName() const { return m_fileName; }
    const TTelFormatNode& FormatNode() const { return m_formatNode; }
    const QString& Filter() const { return m_formatNode.Filter(); }
    const QStringList& Prefixes() const { return m_prefixes; }
    const TTelFormatSettings& Settings() const { return m_settings; }

protected:
    // Applies one column's value to the call being read; the error when the value does not convert.
    [[nodiscard]] std::optional<TTelLineError> ApplyColumn(TCall& call, const TTelColumn& column,
                                                           QStringView value);
    // The error when the node is a "period" that does not hold the call.
    [[nodiscard]] std::optional<TTelLineError> CheckPeriod(const TCall& call) const;
    // The "columnID" of every column node, in node order; throws ETelReaderError when one is
    // missing or no index.
    static std::vector<int> ColumnIndexes(const TTelFormatNode& formatNode);
    // The call of a read, or its error raised.
    static std::unique_ptr<TCall> CallOf(TTelReadResult result);

private:
    [[nodiscard]] std::optional<TTelLineError> ApplyDestNumber(TCall& call, const TTelColumn& column,
                                                               QStringView value);
    [[nodiscard]] std::optional<TTelLineError> ApplyNumber(TTelNumber& number, const TTelColumn& column,
                                                           QStringView value);
    void NoteCut(const QString& why);

    QString m_fileName;
    const TTelFormatNode& m_formatNode;
    TTelFormatSettings m_settings;
    QStringList m_prefixes;
    std::vector<QRegularExpression> m_prefixPatterns;
    TTelTextPool m_texts;
    bool m_noteCutValues = false;
    QString m_cutValue;
};

} // namespace telefony
