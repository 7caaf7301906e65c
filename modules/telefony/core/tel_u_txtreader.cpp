#include "tel_u_txtreader.h"

#include "tel_u_callconvert.h"
#include "tel_u_errors.h"
#include "tel_u_textfile.h"

#include <algorithm>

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

QString NotAnInteger(const std::optional<QString>& text)
{
    return QStringLiteral("„%1“ není platné celé číslo").arg(text.value_or(QString()));
}

} // namespace

TTelTXTReader::TTelTXTReader(const QString& fileName, const TTelFormatNode& formatNode,
                             const TTelFormatSettings& settings)
    : TTelReader(fileName, formatNode, settings), m_text(ReadTextFile(fileName)), m_lines(SplitLines(m_text)),
      m_separators(formatNode.Separators())
{
    for (const QString& separator : m_separators) {
        if (separator.size() == 1)
            m_separatorChars.append(separator);
    }
    for (const TTelColumn& column : formatNode.Columns()) {
        const auto first = TextToInteger(column.ColumnStartIndex().value_or(QString()));
        const auto last = TextToInteger(column.ColumnEndIndex().value_or(QString()));
        m_columnSpans.push_back(first && last ? ColumnSpan(std::pair(*first, *last)) : std::nullopt);
    }
    SkipLines();
}

void TTelTXTReader::SkipLines()
{
    for (const TTelSkipLine& skip : FormatNode().SkipLines()) {
        if (skip.Number) {
            // "number" is the index of the last header line.
            const auto number = TextToInteger(*skip.Number);
            if (!number)
                throw ETelConvertError(NotAnInteger(skip.Number));
            if (*number >= 0)
                m_lines.erase(m_lines.begin(),
                              m_lines.begin() + std::min<qsizetype>(qsizetype(*number) + 1, m_lines.size()));
        }
        if (!skip.LeadString.isEmpty()) {
            std::erase_if(m_lines, [&](QStringView line) {
                return line.startsWith(skip.LeadString, Qt::CaseInsensitive);
            });
        }
    }
}

std::unique_ptr<TCall> TTelTXTReader::GetCall()
{
    const auto blank = [](QStringView line) { return std::all_of(line.begin(), line.end(), IsControl); };
    while (m_lineIndex < qsizetype(m_lines.size()) && blank(m_lines[size_t(m_lineIndex)]))
        ++m_lineIndex;
    if (m_lineIndex >= qsizetype(m_lines.size()))
        return nullptr;
    const qsizetype index = m_lineIndex++;
    QStringView line = m_lines[size_t(index)];
    if (std::any_of(line.begin(), line.end(), IsControl)) {
        m_cleanLine.clear();
        for (const QChar c : line) {
            if (!IsControl(c))
                m_cleanLine.append(c);
        }
        line = m_cleanLine;
    }
    auto call = std::make_unique<TCall>();
    if (!m_separators.isEmpty()) {
        ReadSeparated(*call, line);
    } else {
        const std::vector<TTelColumn>& columns = FormatNode().Columns();
        for (size_t i = 0; i < columns.size(); ++i)
            ReadFixedWidth(*call, line, columns[i], m_columnSpans[i]);
    }
    if (index == 0)
        CheckPeriod(*call);
    return call;
}

void TTelTXTReader::ReadSeparated(TCall& call, QStringView line)
{
    const qsizetype length = line.size();
    const auto columnCount = FormatNode().Columns().size();
    // b: position (from 1) of the last separator consumed, 0 before the first field. A separator
    // at the very end of the line therefore opens no empty last field.
    const QStringView separators = m_separatorChars;
    qsizetype b = 0;
    for (int field = 0; (b > 0 && b < length) || (b == 0 && size_t(field) < columnCount); ++field) {
        qsizetype c = length + 1;
        bool quoted = false;
        for (qsizetype p = b; p < length; ++p) {
            const QChar ch = line[p];
            if (ch == u'"') {
                quoted = !quoted;
            } else if (!quoted && separators.contains(ch)) {
                c = p + 1;
                break;
            }
        }
        const QStringView value = UnQuoteStr(line.sliced(b, c - b - 1));
        b = c;
        const FieldPlan& plan = PlanFor(field);
        if (plan.Error)
            throw ETelConvertError(*plan.Error);
        if (plan.Column)
            ApplyColumn(call, *plan.Column, value);
    }
}

void TTelTXTReader::ReadFixedWidth(TCall& call, QStringView line, const TTelColumn& column,
                                   const ColumnSpan& span)
{
    try {
        if (!span)
            throw ETelConvertError(NotAnInteger(column.ColumnStartIndex()));
        ApplyColumn(call, column, UnQuoteStr(Columns(line, span->first, span->second)));
    } catch (const std::exception&) {
        throw ETelReaderError(QStringLiteral("Oddelovac textu v souboru nebyl nalezen!"));
    }
}

const TTelTXTReader::FieldPlan& TTelTXTReader::PlanFor(int field)
{
    while (m_fieldPlans.size() <= size_t(field)) {
        const int index = int(m_fieldPlans.size());
        FieldPlan plan;
        // The first node of that "columnID" with a known name applies; a "columnID" that is no
        // integer stops the scan with a conversion error.
        for (const TTelColumn& column : FormatNode().Columns()) {
            if (!column.ColumnID())
                continue;
            const auto id = TextToInteger(*column.ColumnID());
            if (!id) {
                plan.Error = NotAnInteger(column.ColumnID());
                break;
            }
            if (*id == index && column.Kind() != TTelColumnKind::Unknown) {
                plan.Column = &column;
                break;
            }
        }
        m_fieldPlans.push_back(std::move(plan));
    }
    return m_fieldPlans[size_t(field)];
}

} // namespace telefony
