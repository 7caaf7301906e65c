#include "ReportQueries.h"

#include "ReportError.h"

#include "core/BoundedFile.h"

#include <QRegularExpression>

namespace kis::report {

ReportQueries ParseReportQueries(const QByteArray& text)
{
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
                inSection = line.mid(1, line.size() - 2)
                                .trimmed()
                                .compare(ReportQueriesSection, Qt::CaseInsensitive) == 0;
                continue;
            }
            if (!inSection || line.startsWith(QLatin1Char(';')))
                continue;
            const qsizetype eq = line.indexOf(QLatin1Char('='));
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
    static const QRegularExpression breaks(QStringLiteral("\\s*[\r\n]+\\s*"));
    QString text = QLatin1Char('[') + ReportQueriesSection + QStringLiteral("]\r\n");
    for (const ReportQuery& query : queries)
        text += query.Name.trimmed() + QLatin1Char('=') +
                QString(query.SQL).replace(breaks, QStringLiteral(" ")).trimmed() + QStringLiteral("\r\n");
    return text.toUtf8();
}

} // namespace kis::report
