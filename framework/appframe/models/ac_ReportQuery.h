#pragma once

#include "appframe/db/ac_Query.h"

// A query of a stored report. It runs one SELECT and nothing else, whatever the stored queries or
// the layout's scripts make its text: the text is checked before the engine sees it, and the
// engine's own word on the prepared statement confirms it. So a report neither writes nor reaches
// another database with the rights of whoever runs it.
class TacReportQuery : public TacQuery
{
    Q_OBJECT
public:
    // The name is the query's name in the report, which the refusal names.
    TacReportQuery(const QString& name, QObject* owner);

protected:
    void InternalOpen() override;
    void InternalExecQuery() override;

private:
    // EacReports unless the text is one SELECT.
    void RequireSelect();

    QString m_name;
};
