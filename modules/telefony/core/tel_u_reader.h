#pragma once

#include "tel_u_call.h"
#include "tel_u_callformat.h"
#include "tel_u_formatsettings.h"

#include <QRegularExpression>
#include <QString>

#include <memory>
#include <vector>

namespace telefony {

// Turns a data file into calls as a format node describes. A reader is used by one thread and
// must not outlive the description its node belongs to.
class TTelReader
{
public:
    TTelReader(const QString& fileName, const TTelFormatNode& formatNode, const TTelFormatSettings& settings);
    virtual ~TTelReader();
    TTelReader(const TTelReader&) = delete;
    TTelReader& operator=(const TTelReader&) = delete;

    // The next call, or nullptr at the end of the data. An error concerns the current line or
    // row only: the reader has moved past it, and the next call may be asked for.
    virtual std::unique_ptr<TCall> GetCall() = 0;

    // Special dialing codes separated by ";"; an empty text keeps the present ones.
    void SetPrefixes(const QString& text);

    const QString& FileName() const { return m_fileName; }
    const TTelFormatNode& FormatNode() const { return m_formatNode; }
    const QString& Filter() const { return m_formatNode.Filter(); }
    const QStringList& Prefixes() const { return m_prefixes; }
    const TTelFormatSettings& Settings() const { return m_settings; }

protected:
    // Applies one column's value to the call being read.
    void ApplyColumn(TCall& call, const TTelColumn& column, QStringView value) const;
    // Throws ETelReaderError when the node is a "period" that does not hold the call.
    void CheckPeriod(const TCall& call) const;

private:
    void ApplyDestNumber(TCall& call, const TTelColumn& column, QStringView value) const;

    QString m_fileName;
    const TTelFormatNode& m_formatNode;
    TTelFormatSettings m_settings;
    QStringList m_prefixes;
    std::vector<QRegularExpression> m_prefixPatterns;
};

} // namespace telefony
