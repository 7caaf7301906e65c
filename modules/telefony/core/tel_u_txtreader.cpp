#include "tel_u_txtreader.h"

#include "tel_u_callconvert.h"
#include "tel_u_errors.h"
#include "tel_u_textfile.h"

#include <algorithm>
#include <numeric>

namespace telefony {

namespace {

bool IsControl(QChar c)
{
    return c.unicode() < 32;
}

// Characters `first` to `last` (counted from 1, both included) of the line; what lies beyond its
// end is left out.
QStringView Columns(QStringView line, int first, int last)
{
    const qsizetype start = std::max(first, 1) - 1;
    const qsizetype count = qsizetype(last) - first + 1;
    if (start >= line.size() || count <= 0)
        return {};
    return line.sliced(start, std::min(count, line.size() - start));
}

TTelLineError NoSeparator()
{
    return {TTelLineError::TKind::Reader, QStringLiteral("Oddelovac textu v souboru nebyl nalezen!")};
}

} // namespace

TTelTXTReader::TTelTXTReader(const QString& fileName, const TTelFormatNode& formatNode,
                             const TTelFormatSettings& settings)
    : TTelReader(fileName, formatNode, settings), m_text(ReadTextFile(fileName)), m_lines(SplitLines(m_text)),
      m_lineNumbers(m_lines.size()), m_separators(formatNode.Separators())
{
    std::iota(m_lineNumbers.begin(), m_lineNumbers.end(), 0);
    for (const QString& separator : m_separators) {
        if (separator.size() != 1)
            throw ETelReaderError(
                QStringLiteral("Oddělovač polí v popisu formátu musí být právě jeden znak, ne „%1“.")
                    .arg(separator));
        m_separatorChars.append(separator);
    }
    if (m_separators.isEmpty()) {
        for (const TTelColumn& column : formatNode.Columns()) {
            const auto first = TextToInteger(column.ColumnStartIndex().value_or(QString()));
            const auto last = TextToInteger(column.ColumnEndIndex().value_or(QString()));
            m_columnSpans.push_back(first && last ? ColumnSpan(std::pair(*first, *last)) : std::nullopt);
        }
    } else {
        PlanSeparatedFields();
    }
    SkipLines();
}

void TTelTXTReader::PlanSeparatedFields()
{
    // A field applies the first node of its "columnID" that has a known name.
    const std::vector<TTelColumn>& columns = FormatNode().Columns();
    const std::vector<int> indexes = ColumnIndexes(FormatNode());
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].Kind() != TTelColumnKind::Unknown)
            m_fieldColumns.push_back({indexes[i], &columns[i]});
    }
    const auto sameField = [](const FieldColumn& a, const FieldColumn& b) { return a.Field == b.Field; };
    std::stable_sort(m_fieldColumns.begin(), m_fieldColumns.end(),
                     [](const FieldColumn& a, const FieldColumn& b) { return a.Field < b.Field; });
    m_fieldColumns.erase(std::unique(m_fieldColumns.begin(), m_fieldColumns.end(), sameField),
                         m_fieldColumns.end());
}

void TTelTXTReader::SkipLines()
{
    for (const TTelSkipLine& skip : FormatNode().SkipLines()) {
        if (skip.Number) {
            // "number" is the index of the last header line.
            const auto number = TextToInteger(*skip.Number);
            if (!number)
                throw ETelConvertError(QStringLiteral("„%1“ není platné celé číslo").arg(*skip.Number));
            if (*number >= 0) {
                const auto count = std::min<qsizetype>(qsizetype(*number) + 1, m_lines.size());
                m_lines.erase(m_lines.begin(), m_lines.begin() + count);
                m_lineNumbers.erase(m_lineNumbers.begin(), m_lineNumbers.begin() + count);
            }
        }
        if (!skip.LeadString.isEmpty()) {
            size_t kept = 0;
            for (size_t i = 0; i < m_lines.size(); ++i) {
                if (m_lines[i].startsWith(skip.LeadString, Qt::CaseInsensitive))
                    continue;
                m_lines[kept] = m_lines[i];
                m_lineNumbers[kept] = m_lineNumbers[i];
                ++kept;
            }
            m_lines.resize(kept);
            m_lineNumbers.resize(kept);
        }
    }
}

std::unique_ptr<TCall> TTelTXTReader::GetCall()
{
    return CallOf(ReadCall());
}

TTelReadResult TTelTXTReader::ReadCall()
{
    const auto blank = [](QStringView line) { return std::all_of(line.begin(), line.end(), IsControl); };
    while (m_lineIndex < qsizetype(m_lines.size()) && blank(m_lines[size_t(m_lineIndex)]))
        ++m_lineIndex;
    if (m_lineIndex >= qsizetype(m_lines.size()))
        return {};
    const qsizetype index = m_lineIndex++;
    m_lastLine = m_lineNumbers[size_t(index)];
    const QStringView line = CleanLine(m_lines[size_t(index)]);
    auto call = std::make_unique<TCall>();
    std::optional<TTelLineError> error =
        m_separators.isEmpty() ? ReadFixedWidth(*call, line) : ReadSeparated(*call, line);
    if (!error && index == 0)
        error = CheckPeriod(*call);
    if (error)
        return {nullptr, std::move(error)};
    return {std::move(call), std::nullopt};
}

QStringView TTelTXTReader::CleanLine(QStringView line)
{
    if (std::none_of(line.begin(), line.end(), IsControl))
        return line;
    m_cleanLine.clear();
    for (const QChar c : line) {
        if (!IsControl(c))
            m_cleanLine.append(c);
    }
    return QStringView(m_cleanLine.constData(), m_cleanLine.size());
}

std::optional<TTelLineError> TTelTXTReader::ReadSeparated(TCall& call, QStringView line)
{
    const qsizetype length = line.size();
    const auto columnCount = FormatNode().Columns().size();
    const QStringView separators = m_separatorChars;
    auto planned = m_fieldColumns.cbegin();
    // b: position (from 1) of the last separator consumed, 0 before the first field. A separator
    // at the very end of the line therefore opens no empty last field.
    qsizetype b = 0;
    for (int field = 0; (b > 0 && b < length) || (b == 0 && size_t(field) < columnCount); ++field) {
        qsizetype c = length + 1;
        bool quoted = false;
        for (qsizetype p = b; p < length; ++p) {
            const QChar ch = line[p];
            if (ch == u'"') {
                quoted = !quoted;
            } else if (!quoted && std::find(separators.begin(), separators.end(), ch) != separators.end()) {
                c = p + 1;
                break;
            }
        }
        const QStringView value = UnQuoteStr(line.sliced(b, c - b - 1));
        b = c;
        while (planned != m_fieldColumns.cend() && planned->Field < field)
            ++planned;
        if (planned != m_fieldColumns.cend() && planned->Field == field) {
            if (auto error = ApplyColumn(call, *planned->Column, value))
                return error;
        }
    }
    return std::nullopt;
}

std::optional<TTelLineError> TTelTXTReader::ReadFixedWidth(TCall& call, QStringView line)
{
    const std::vector<TTelColumn>& columns = FormatNode().Columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        const ColumnSpan& span = m_columnSpans[i];
        // Whatever goes wrong with a fixed-width value is reported as the line's missing separator.
        if (!span || ApplyColumn(call, columns[i], UnQuoteStr(Columns(line, span->first, span->second))))
            return NoSeparator();
    }
    return std::nullopt;
}

} // namespace telefony
