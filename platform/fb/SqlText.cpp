/*
 * Splits SQL text into code, literals, quoted identifiers and comments, and builds on that split
 * to turn named parameters into "?" markers. ScanSql makes one pass and returns segments that
 * cover the text without gaps; ToPositional copies everything but code unchanged and looks for
 * parameters in the code segments alone. A colon inside a literal or comment therefore stays as it
 * is.
 */
#include "SqlText.h"

namespace kis::fb {

namespace {

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// End of a literal quoted by q (doubled quotes stay inside); returns the index after the closing quote.
qsizetype EndOfQuoted(QStringView sql, qsizetype i, QChar q)
{
    // For 'it''s' starting at 0, the pair at 3 and 4 is skipped, the quote at 6 closes and 7 is
    // returned.
    for (++i; i < sql.size(); ++i) {
        if (sql[i] == q) {
            if (i + 1 < sql.size() && sql[i + 1] == q)
                ++i;
            else
                return i + 1;
        }
    }
    return sql.size();
}

} // namespace

std::vector<SqlSegment> ScanSql(QStringView sql)
{
    std::vector<SqlSegment> segments;
    qsizetype codeStart = 0;
    // Emits the code between the last special segment and `end`; two special segments side by side
    // leave no empty code segment.
    auto flushCode = [&](qsizetype end) {
        if (end > codeStart)
            segments.push_back({SqlSegment::Kind::Code, codeStart, end - codeStart});
    };
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
        SqlSegment::Kind kind;
        qsizetype end;
        if (c == u'\'') {
            kind = SqlSegment::Kind::String;
            end = EndOfQuoted(sql, i, c);
        } else if (c == u'"') {
            kind = SqlSegment::Kind::QuotedIdentifier;
            end = EndOfQuoted(sql, i, c);
        } else if (c == u'-' && next == u'-') {
            kind = SqlSegment::Kind::LineComment;
            // The newline is left out of the comment and opens the next code segment.
            end = sql.indexOf(u'\n', i);
            end = end < 0 ? sql.size() : end;
        } else if (c == u'/' && next == u'*') {
            kind = SqlSegment::Kind::BlockComment;
            end = sql.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? sql.size() : end + 2;
        } else {
            ++i;
            continue;
        }
        flushCode(i);
        segments.push_back({kind, i, end - i});
        i = end;
        codeStart = end;
    }
    flushCode(sql.size());
    return segments;
}

QString QuoteIdentifier(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

PositionalSql ToPositional(QStringView sql)
{
    PositionalSql result;
    result.Sql.reserve(sql.size());
    const auto segments = ScanSql(sql);
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const SqlSegment& seg = segments[s];
        const QStringView text = sql.mid(seg.start, seg.length);
        if (seg.kind != SqlSegment::Kind::Code) {
            result.Sql += text;
            continue;
        }
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == u'?') {
                result.Names.emplace_back();
                result.Sql += u'?';
                continue;
            }
            if (c != u':') {
                result.Sql += c;
                continue;
            }
            // ScanSql cuts :"NAME" in two: the colon ends a code segment and the name is the next
            // segment. Both become one "?", the quoted segment is consumed by the ++s, and doubled
            // quotes are halved: :"A""B" gives the name A"B.
            const bool atSegmentEnd = i + 1 == text.size();
            if (atSegmentEnd && s + 1 < segments.size() &&
                segments[s + 1].kind == SqlSegment::Kind::QuotedIdentifier &&
                segments[s + 1].start == seg.start + seg.length) {
                const SqlSegment& quoted = segments[++s];
                QString name = sql.mid(quoted.start + 1, quoted.length - 2).toString();
                name.replace(QLatin1String("\"\""), QLatin1String("\""));
                result.Names.push_back(name);
                result.Sql += u'?';
                break; // the code segment ended with the colon
            }
            qsizetype end = i + 1;
            while (end < text.size() && IsNameChar(text[end]))
                ++end;
            // A colon with no name character behind it is ordinary text and is kept.
            if (end == i + 1) {
                result.Sql += c;
                continue;
            }
            result.Names.push_back(text.mid(i + 1, end - i - 1).toString());
            result.Sql += u'?';
            // Stops on the last character of the name, as the loop's own ++i steps past it.
            i = end - 1;
        }
    }
    return result;
}

} // namespace kis::fb
