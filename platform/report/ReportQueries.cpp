/*
 * Turns the queries text of a report into a list and back, and tells whether an SQL text is a
 * single SELECT. ParseReportQueries and FormatReportQueries share one line format, so a change to
 * one needs the same change in the other. IsSelectQuery is a separate scan that neither of them
 * calls; a caller that wants the check has to make it.
 */
#include "ReportQueries.h"

#include "ReportError.h"

#include "core/BoundedFile.h"

#include <QRegularExpression>

namespace kis::report {

ReportQueries ParseReportQueries(const QByteArray& text)
{
    // Checked on the raw bytes, before decoding makes a second copy; exactly the limit still
    // passes.
    if (text.size() > MaxReportQueriesBytes)
        throw ReportError(QStringLiteral("Dotazy sestavy mají %1, mohou mít nejvýše %2.")
                              .arg(SizeText(text.size()), SizeText(MaxReportQueriesBytes)));
    ReportQueries queries;
    bool inSection = false;
    const QString decoded = QString::fromUtf8(text);
    // A CR before a LF goes with the blanks the line is trimmed of; a CR alone ends a line too.
    for (const QStringView raw : QStringView(decoded).tokenize(u'\n')) {
        for (const QStringView part : raw.tokenize(u'\r')) {
            const QStringView line = part.trimmed();
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                // Each header sets the flag anew, so another section ends this one and a repeated
                // section adds to the list. Case and inner blanks do not matter: "[ report_queries
                // ]" matches.
                inSection = line.mid(1, line.size() - 2)
                                .trimmed()
                                .compare(ReportQueriesSection, Qt::CaseInsensitive) == 0;
                continue;
            }
            if (!inSection || line.startsWith(QLatin1Char(';')))
                continue;
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // Zero means an empty name, -1 no "=" at all. In "a = SELECT x WHERE y=1" the name is
            // "a" and the later "=" stays in the SQL.
            if (eq <= 0)
                continue;
            if (queries.size() == MaxReportQueries)
                throw ReportError(QStringLiteral("Sestava má víc než %1 dotazů.").arg(MaxReportQueries));
            queries.push_back({line.left(eq).trimmed().toString(), line.mid(eq + 1).trimmed().toString()});
        }
    }
    return queries;
}

QByteArray FormatReportQueries(const ReportQueries& queries)
{
    // Takes the blanks around a break with it: "SELECT a", a break and an indented "FROM t" become
    // "SELECT a FROM t". A break left in would make the parser read the rest as a line of its own.
    static const QRegularExpression breaks(QStringLiteral("\\s*[\r\n]+\\s*"));
    QString text = QLatin1Char('[') + ReportQueriesSection + QStringLiteral("]\r\n");
    for (const ReportQuery& query : queries)
        text += query.Name.trimmed() + QLatin1Char('=') +
                QString(query.SQL).replace(breaks, QStringLiteral(" ")).trimmed() + QStringLiteral("\r\n");
    return text.toUtf8();
}

namespace {

bool IsAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsWordChar(QChar c)
{
    return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r' || c == u'\n';
}

// The position after a comment that starts at i ("--" to the line's end, "/*" to "*/"): i when
// none starts there, -1 when it does not end.
qsizetype AfterComment(QStringView sql, qsizetype i)
{
    const QStringView rest = sql.mid(i);
    if (rest.startsWith(u"--")) {
        qsizetype end = i + 2;
        while (end < sql.size() && sql[end] != u'\n' && sql[end] != u'\r')
            ++end;
        return end;
    }
    if (rest.startsWith(u"/*")) {
        const qsizetype end = sql.indexOf(u"*/", i + 2);
        return end < 0 ? -1 : end + 2;
    }
    return i;
}

} // namespace

bool IsSelectQuery(QStringView sql)
{
    qsizetype i = 0;
    // Blanks and comments may alternate, so this repeats until neither moves i.
    for (;;) {
        while (i < sql.size() && IsBlank(sql[i]))
            ++i;
        const qsizetype next = AfterComment(sql, i);
        if (next < 0)
            return false;
        if (next == i)
            break;
        i = next;
    }
    const qsizetype start = i;
    // Reads the whole word, so "SELECT_X" is not taken for SELECT, while "SELECT(1)" is.
    while (i < sql.size() && IsWordChar(sql[i]))
        ++i;
    const QStringView word = sql.mid(start, i - start);
    if (word.isEmpty() || !IsAsciiLetter(word.front()) ||
        (word.compare(u"SELECT", Qt::CaseInsensitive) != 0 &&
         word.compare(u"WITH", Qt::CaseInsensitive) != 0))
        return false;
    // The rest is read for a second statement only.
    while (i < sql.size()) {
        const QChar c = sql[i];
        // A closing semicolon counts too: "SELECT 1;" is refused.
        if (c == u';')
            return false;
        if (c == u'\'' || c == u'"') {
            // A doubled quote needs no special case: 'it''s' reads as two strings side by side.
            const qsizetype end = sql.indexOf(c, i + 1);
            // An unclosed string or quoted name runs to the end, so no ";" can stand outside it.
            if (end < 0)
                return true;
            i = end + 1;
            continue;
        }
        const qsizetype next = AfterComment(sql, i);
        if (next < 0)
            return true;
        i = next == i ? i + 1 : next;
    }
    return true;
}

} // namespace kis::report
