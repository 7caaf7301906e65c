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

bool IsBlankLine(const QString& line)
{
    return std::all_of(line.begin(), line.end(), IsControl);
}

QString WithoutControlCharacters(const QString& line)
{
    if (std::none_of(line.begin(), line.end(), IsControl))
        return line;
    QString result;
    result.reserve(line.size());
    for (const QChar c : line) {
        if (!IsControl(c))
            result.append(c);
    }
    return result;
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

int IntegerAttribute(const std::optional<QString>& text)
{
    const auto value = TextToInteger(text.value_or(QString()));
    if (!value)
        throw ETelConvertError(QStringLiteral("„%1“ není platné celé číslo").arg(text.value_or(QString())));
    return *value;
}

} // namespace

TTelTXTReader::TTelTXTReader(const QString& fileName, const TTelFormatNode& formatNode,
                             const TTelFormatSettings& settings)
    : TTelReader(fileName, formatNode, settings), m_lines(ReadTextFileLines(fileName)),
      m_separators(formatNode.Separators())
{
    for (const QString& separator : m_separators) {
        if (separator.size() == 1)
            m_separatorChars.append(separator);
    }
    SkipLines();
}

void TTelTXTReader::SkipLines()
{
    for (const TTelSkipLine& skip : FormatNode().SkipLines()) {
        if (skip.Number) {
            // "number" is the index of the last header line.
            const int number = IntegerAttribute(skip.Number);
            if (number >= 0)
                m_lines.remove(0, std::min<qsizetype>(qsizetype(number) + 1, m_lines.size()));
        }
        if (!skip.LeadString.isEmpty()) {
            m_lines.removeIf(
                [&](const QString& line) { return line.startsWith(skip.LeadString, Qt::CaseInsensitive); });
        }
    }
}

std::unique_ptr<TCall> TTelTXTReader::GetCall()
{
    while (m_lineIndex < m_lines.size() && IsBlankLine(m_lines[m_lineIndex]))
        ++m_lineIndex;
    if (m_lineIndex >= m_lines.size())
        return nullptr;
    const qsizetype index = m_lineIndex++;
    const QString line = WithoutControlCharacters(m_lines[index]);
    auto call = std::make_unique<TCall>();
    if (!m_separators.isEmpty()) {
        ReadSeparated(*call, line);
    } else {
        for (const TTelColumn& column : FormatNode().Columns())
            ReadFixedWidth(*call, line, column);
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
    qsizetype b = 0;
    for (int field = 0; (b > 0 && b < length) || (b == 0 && size_t(field) < columnCount); ++field) {
        qsizetype c = length + 1;
        bool quoted = false;
        for (qsizetype p = b; p < length; ++p) {
            const QChar ch = line[p];
            if (ch == u'"') {
                quoted = !quoted;
            } else if (!quoted && m_separatorChars.contains(ch)) {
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
            ApplyColumn(call, *plan.Column, value.toString());
    }
}

void TTelTXTReader::ReadFixedWidth(TCall& call, QStringView line, const TTelColumn& column)
{
    try {
        const int first = IntegerAttribute(column.ColumnStartIndex());
        const int last = IntegerAttribute(column.ColumnEndIndex());
        ApplyColumn(call, column, UnQuoteStr(Columns(line, first, last)).toString());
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
                plan.Error = QStringLiteral("„%1“ není platné celé číslo").arg(*column.ColumnID());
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
