#pragma once

#include "appframe/db/ac_Query.h"

// A query of a stored report. It runs one SELECT and nothing else, whatever the stored queries or
// the layout's scripts make its text: the text is checked before the engine sees it, and the
// engine's own word on the prepared statement confirms it. Nor does it step a sequence, itself or
// through a procedure, function or view, which read-only transactions let happen. So a report
// neither writes, nor carries a number out, nor reaches another database with the rights of whoever
// runs it.
class TacReportQuery : public TacQuery
{
    Q_OBJECT
public:
    // The name is the query's name in the report, which the refusal names.
    TacReportQuery(const QString& name, QObject* owner);

    // What in a query's text steps a sequence: GEN_ID, NEXT VALUE FOR, or the name of a procedure,
    // function, package or view of the database that does, directly or through others; empty when
    // nothing does.
    static QString SequenceStep(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                                const QString& sql);

protected:
    void InternalOpen() override;
    void InternalExecQuery() override;

private:
    // EacReports unless the text is one SELECT that steps no sequence.
    void RequireSelect();

    QString m_name;
};
