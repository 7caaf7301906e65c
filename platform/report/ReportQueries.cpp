#include "ReportQueries.h"

#include <QRegularExpression>

namespace kis::report {

ReportQueries ParseReportQueries(const QByteArray& text)
{
    ReportQueries queries;
    bool inSection = false;
    for (const QString& raw :
         QString::fromUtf8(text).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection =
                line.mid(1, line.size() - 2).trimmed().compare(ReportQueriesSection, Qt::CaseInsensitive) ==
                0;
            continue;
        }
        if (!inSection || line.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        queries.push_back({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return queries;
}

QByteArray FormatReportQueries(const ReportQueries& queries)
{
    static const QRegularExpression breaks(QStringLiteral("\\s*[\r\n]+\\s*"));
    QString text = QLatin1Char('[') + ReportQueriesSection + QStringLiteral("]\r\n");
    for (const ReportQuery& query : queries)
        text += query.Name.trimmed() + QLatin1Char('=') +
                QString(query.SQL).replace(breaks, QStringLiteral(" ")).trimmed() + QStringLiteral("\r\n");
    return text.toUtf8();
}

} // namespace kis::report
