/*
 * Reads calls one by one from a text file held whole in memory, as a format description lays them
 * out: fields between separators or columns of fixed width. The constructor turns the description
 * into a plan of skip steps and of column spans or numbered fields. ReadCall then takes the next
 * line that is neither dropped nor blank, strips its control characters and hands each value to
 * ApplyColumn. The text position, the line counters and the counts in the skip steps only move
 * forward, so a second pass needs a new reader.
 */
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
    // Columns 3 to 5 of "abcdefg" give "cde", and of "abcd" only "cd". A start beyond the line or
    // a reversed range gives an empty view, tested first because sliced() needs a valid range.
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
    : TTelReader(fileName, formatNode, settings), m_text(ReadTextFile(fileName)),
      m_separators(formatNode.Separators())
{
    // Each separator is one character, so they can be joined into one string that ReadSeparated
    // searches character by character.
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
            // A missing or non-numeric bound does not stop the constructor; the empty span makes
            // ReadFixedWidth report an error for each line it reads.
            m_columnSpans.push_back(first && last ? ColumnSpan(std::pair(*first, *last)) : std::nullopt);
            // The rightmost start tells ReadFixedWidth whether another column begins after a cut
            // one.
            if (first)
                m_lastColumnStart = std::max(m_lastColumnStart, *first);
        }
    } else {
        PlanSeparatedFields();
    }
    PlanSkipSteps();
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
    // Stable, so that of several nodes for one field the first in the description survives
    // unique(): fields 2, 0, 2 become 0 and the first 2. The ascending order also lets
    // ReadSeparated walk the plan once per line.
    std::stable_sort(m_fieldColumns.begin(), m_fieldColumns.end(),
                     [](const FieldColumn& a, const FieldColumn& b) { return a.Field < b.Field; });
    m_fieldColumns.erase(std::unique(m_fieldColumns.begin(), m_fieldColumns.end(), sameField),
                         m_fieldColumns.end());
}

void TTelTXTReader::PlanSkipSteps()
{
    for (const TTelSkipLine& skip : FormatNode().SkipLines()) {
        if (skip.Number) {
            // "number" is the index of the last header line.
            const auto number = TextToInteger(*skip.Number);
            if (!number)
                throw ETelConvertError(QStringLiteral("„%1“ není platné celé číslo").arg(*skip.Number));
            // A "number" of 2 drops three lines, 0 to 2; a negative one adds no step.
            if (*number >= 0)
                m_skipSteps.push_back({qsizetype(*number) + 1, {}});
        }
        // An entry with both a number and a lead string makes two steps, the count first. An empty
        // Lead marks a counting step.
        if (!skip.LeadString.isEmpty())
            m_skipSteps.push_back({0, skip.LeadString});
    }
}

bool TTelTXTReader::NextLine(QStringView& line, qint32& fileLine)
{
    const QStringView text = m_text;
    while (m_textPos < text.size()) {
        // A line ends at a carriage return, a line feed or the pair CR LF.
        qsizetype end = m_textPos;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        line = text.sliced(m_textPos, end - m_textPos);
        // Dropped lines are counted too, so this stays the line's position in the file.
        fileLine = m_fileLine++;
        // After a last line without a break the position ends one past the text, which the loop
        // condition allows for.
        m_textPos = end + (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
        if (!Dropped(line))
            return true;
    }
    return false;
}

bool TTelTXTReader::Dropped(QStringView line)
{
    // A line a step drops never comes to the steps after it.
    for (SkipStep& step : m_skipSteps) {
        // Only the step that drops a line is used up. With the steps "#" and then a count of 2,
        // the lines "#a", "x", "#b", "y", "z" leave just "z": the "#" lines do not touch the
        // count.
        if (!step.Lead.isEmpty()) {
            if (line.startsWith(step.Lead, Qt::CaseInsensitive))
                return true;
        } else if (step.Count > 0) {
            --step.Count;
            return true;
        }
    }
    return false;
}

std::unique_ptr<TCall> TTelTXTReader::GetCall()
{
    return CallOf(ReadCall());
}

TTelReadResult TTelTXTReader::ReadCall()
{
    // True for an empty line as well; a line of spaces is not blank, since a space is no control
    // character.
    const auto blank = [](QStringView line) { return std::all_of(line.begin(), line.end(), IsControl); };
    QStringView raw;
    qint32 fileLine = 0;
    for (;;) {
        // At the end of the text the result holds neither a call nor an error.
        if (!NextLine(raw, fileLine))
            return {};
        ++m_lineIndex;
        if (!blank(raw))
            break;
    }
    const qsizetype index = m_lineIndex - 1;
    // Set before the line is parsed, so it is also right for a line that fails.
    m_lastLine = fileLine;
    const QStringView line = CleanLine(raw);
    auto call = std::make_unique<TCall>();
    std::optional<TTelLineError> error =
        m_separators.isEmpty() ? ReadFixedWidth(*call, line) : ReadSeparated(*call, line);
    // Needs the filled call, so it runs after the columns and only when they gave no error.
    if (!error && index == 0)
        error = CheckPeriod(*call);
    // The partly filled call is discarded. The position is already past the line, so the next call
    // goes on with the one after it.
    if (error)
        return {nullptr, std::move(error)};
    return {std::move(call), std::nullopt};
}

// Returns the line itself when there is nothing to strip, otherwise a view of m_cleanLine that
// holds only until the next line is cleaned.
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
    // For "a;b;" `b` goes 0, 2, 4 and the loop stops at the length 4 with two fields. The second
    // half of the condition lets the first field be read even from an empty line.
    for (int field = 0; (b > 0 && b < length) || (b == 0 && size_t(field) < columnCount); ++field) {
        // Stands for a separator just past the end, so the slice below also fits the last field.
        qsizetype c = length + 1;
        bool quoted = false;
        for (qsizetype p = b; p < length; ++p) {
            const QChar ch = line[p];
            // Separators between quotes belong to the value. A doubled quote switches twice and
            // changes nothing; an unclosed one makes the rest of the line one field.
            if (ch == u'"') {
                quoted = !quoted;
            } else if (!quoted && std::find(separators.begin(), separators.end(), ch) != separators.end()) {
                c = p + 1;
                break;
            }
        }
        const QStringView value = UnQuoteStr(line.sliced(b, c - b - 1));
        b = c;
        // The plan is sorted by field, so it only moves forward; fields without an entry are read
        // past.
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
        // The constructor stored one span per column in the same order.
        const ColumnSpan& span = m_columnSpans[i];
        // Whatever goes wrong with a fixed-width value is reported as the line's missing separator;
        // so is a line that ends inside a column with columns after it, too short for its widths,
        // whose cut value would be read as another.
        if (!span)
            return NoSeparator();
        // With columns 1-5 and 6-10, a line of 3 characters is refused, because it cuts the first
        // column. A line of 8 is accepted with a shorter last value, and one of 5 gives the second
        // column an empty value.
        const bool cut = line.size() >= span->first && line.size() < span->second;
        if ((cut && span->first < m_lastColumnStart) ||
            ApplyColumn(call, columns[i], UnQuoteStr(Columns(line, span->first, span->second))))
            return NoSeparator();
    }
    return std::nullopt;
}

} // namespace telefony
