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

// The name=SQL lines of the section "REPORT_QUERIES" in their order (names and texts trimmed,
// lines without "=" and comments skipped, the first "=" ending the name).
ReportQueries ParseReportQueries(const QByteArray& text);
// The text back: each SQL on one line, its line breaks turned into blanks.
QByteArray FormatReportQueries(const ReportQueries& queries);

} // namespace kis::report
