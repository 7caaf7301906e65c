#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace kis::report {

// A query of a stored report: its name and its SQL text.
struct ReportQuery
{
    QString Name;
    QString SQL;
};

using ReportQueries = std::vector<ReportQuery>;

// The section of the queries text and the key under which reports keep it.
inline const QString ReportQueriesSection = QStringLiteral("REPORT_QUERIES");

// The queries text of a report is read whole; a larger one is refused unread.
constexpr qsizetype MaxReportQueriesBytes = qsizetype(1) << 20;
// Each query becomes a data set of the report: far more than any report has is refused.
constexpr int MaxReportQueries = 1000;

// The name=SQL lines of the section "REPORT_QUERIES" in their order (names and texts trimmed,
// lines without "=" and comments skipped, the first "=" ending the name). ReportError for a text
// larger than MaxReportQueriesBytes or of more than MaxReportQueries queries.
ReportQueries ParseReportQueries(const QByteArray& text);
// The text back: each SQL on one line, its line breaks turned into blanks.
QByteArray FormatReportQueries(const ReportQueries& queries);

// Whether a query's SQL is one SELECT, the only statement a report runs: after blanks and comments
// its first word is SELECT or WITH, and no ";" stands outside its strings, quoted names and
// comments. The database applies the same rule to the queries it stores.
bool IsSelectQuery(QStringView sql);

} // namespace kis::report
