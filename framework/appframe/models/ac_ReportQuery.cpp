#include "ac_ReportQuery.h"

#include "ac_Reports.h"
#include "ac_ReportsStrings.h"
#include "appframe/appframeStrings.h"

#include "fb/Statement.h"
#include "report/ReportQueries.h"

TacReportQuery::TacReportQuery(const QString& name, QObject* owner) : TacQuery(owner), m_name(name)
{
    setObjectName(QStringLiteral("q") + name);
    SetReadOnly(true);
}

void TacReportQuery::RequireSelect()
{
    const auto refuse = [this] {
        return EacReports(appframeStrings::Text(appframeStrings::EReportQueryNotSelect).arg(m_name));
    };
    if (!kis::report::IsSelectQuery(SelectSQL()))
        throw refuse();
    Prepare();
    if (SelectStatement()->Type() != kis::fb::StatementType::Select)
        throw refuse();
}

void TacReportQuery::InternalOpen()
{
    RequireSelect();
    TacQuery::InternalOpen();
}

void TacReportQuery::InternalExecQuery()
{
    RequireSelect();
    TacQuery::InternalExecQuery();
}
