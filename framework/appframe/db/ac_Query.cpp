/*
 * Extends the SQL data set with statement logging, a cached test for the first and last record,
 * and refreshes that keep the position. Most overrides call the base class and add a log line,
 * before the work for opening and executing, after it for edits, inserts, deletes and row
 * refreshes. The edge test moves the cursor and brings it back, so it works together with
 * DataEvent, which discards the cached answers when the cursor or data change.
 */
#include "ac_Query.h"

#include "ac_DBComponents.h"
#include "appframe/runtime/ac_Logger.h"

#include "data/UpdateSql.h"
#include "fb/Statement.h"

namespace data = kis::data;

TacQuery::TacQuery(QObject* owner) : SqlDataSet(owner)
{
    m_logger = FindLogger(owner);
}

bool TacQuery::GetCanModify() const
{
    return !ReadOnlyMode() && SqlDataSet::GetCanModify();
}

bool TacQuery::IsBof()
{
    return CachedEdge(true);
}

bool TacQuery::IsEof()
{
    return CachedEdge(false);
}

// Finds the answer by jumping to the edge and comparing bookmarks: in a set of three rows, row 1
// equals the place First leads to and gives true, row 2 gives false. During an edit or insert, or
// while closed, the cursor is not moved and the last stored answer is returned, initially false.
bool TacQuery::CachedEdge(bool first)
{
    bool& computing = first ? m_computingFirst : m_computingLast;
    bool& valid = first ? m_firstValid : m_lastValid;
    bool& answer = first ? m_firstAnswer : m_lastAnswer;
    computing = true;
    const bool editing = State() == data::DataSetState::Edit || State() == data::DataSetState::Insert;
    if (!valid && !editing && Active()) {
        const data::Bookmark saved = GetBookmark();
        DisableDataEvents();
        DisableControls();
        if (first)
            First();
        else
            Last();
        answer = GetBookmark() == saved;
        EnableDataEvents();
        // Data events are on again, so this move can reach DataEvent and clear the flag of the
        // edge being computed. That is why the flag is set only afterwards.
        if (BookmarkValid(saved))
            GotoBookmark(saved);
        EnableControls();
        valid = true;
    }
    computing = false;
    return answer;
}

int TacQuery::GetRecordNumber()
{
    // A closed or empty set has no current record and gives 0.
    if (!Active() || IsEmpty())
        return 0;
    DisableDataEvents();
    const int remembered = RecNo();
    First();
    int count = 1;
    // From the third row the count runs 1, 2, 3 and the walk ends on the remembered record, so no
    // jump back is needed. Reaching the end does not raise the count.
    while (RecNo() != remembered && !Eof()) {
        Next();
        if (!Eof())
            ++count;
    }
    EnableDataEvents();
    return count;
}

void TacQuery::FullRefresh()
{
    const data::Bookmark bookmark = GetBookmark();
    Reopen();
    // If the record is gone after reopening, the cursor stays where the reopening left it.
    if (BookmarkValid(bookmark))
        GotoBookmark(bookmark);
}

bool TacQuery::RefreshRecord()
{
    // An empty set has no row to refresh, so it takes the full refresh too, which reports True
    // whatever it finds.
    if (UpdateObject() && !UpdateObject()->RefreshSQL.trimmed().isEmpty() && !IsEmpty())
        return InternalRefreshRow();
    Refresh();
    return true;
}

void TacQuery::DataEvent(data::DataEvent event, int info)
{
    // Skips the base class as well as the cache reset, so the jumps in CachedEdge and
    // GetRecordNumber go unnoticed.
    if (m_dataEventsDisabled)
        return;
    // Forgotten before the controls hear of the move, so that they ask afresh.
    if (event == data::DataEvent::DataSetChange || event == data::DataEvent::DataSetScroll) {
        // Computing one edge ends on the record where it began, so the cached answer for the other
        // edge still holds and is kept.
        if (!m_computingFirst)
            m_lastValid = false;
        if (!m_computingLast)
            m_firstValid = false;
    }
    SqlDataSet::DataEvent(event, info);
}

void TacQuery::LogUpdateStatement(const char* step, data::UpdateKind kind)
{
    auto* update = UpdateObject();
    if (!update)
        return;
    WriteDBLog(m_logger, true, [&] {
        QString statement = update->SQL(kind);
        try {
            // If the parameters cannot be filled in, the raw statement is logged instead; logging
            // must not make the edit fail.
            statement = GetExpandedSQL(statement, update->Query(kind), false);
        } catch (...) {
        }
        return QStringLiteral("%1.%2 [%3]").arg(GetComponentName(this), QLatin1String(step), statement);
    });
}

void TacQuery::DoBeforeEdit()
{
    SqlDataSet::DoBeforeEdit();
    LogUpdateStatement("Modify", data::UpdateKind::Modify);
}

void TacQuery::InternalInsert()
{
    SqlDataSet::InternalInsert();
    LogUpdateStatement("Insert", data::UpdateKind::Insert);
}

kis::Variant TacQuery::NextGeneratorValue(const QString& generator, int increment)
{
    kis::fb::Statement procedure(*Database(), *Transaction(),
                                 QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES "
                                                "WHERE RDB$PROCEDURE_NAME = 'P_SYS$GENERATOR_NEXT'"));
    procedure.Execute();
    // The procedure takes just a name and no step, so any increment other than 1 goes to the base
    // class, as does a database without the procedure, where the count is 0.
    if (increment != 1 || !procedure.Fetch() || procedure.Value(0).AsInt() == 0)
        return SqlDataSet::NextGeneratorValue(generator, increment);
    kis::fb::Statement next(*Database(), *Transaction(),
                            QStringLiteral("EXECUTE PROCEDURE P_SYS$GENERATOR_NEXT(:NAME)"));
    next.SetParam(QStringLiteral("NAME"), generator);
    next.Execute();
    return next.Value(0);
}

void TacQuery::InternalDelete()
{
    SqlDataSet::InternalDelete();
    LogUpdateStatement("Delete", data::UpdateKind::Delete);
}

void TacQuery::InternalOpen()
{
    // Logged before the base class opens, so a statement that fails is in the log too.
    WriteDBLog(m_logger, true, [&] {
        return QStringLiteral("%1.Open [%2]")
            .arg(GetComponentName(this), GetExpandedSQL(SQL(), Params(), false));
    });
    SqlDataSet::InternalOpen();
}

void TacQuery::InternalExecQuery()
{
    WriteDBLog(m_logger, true, [&] {
        return QStringLiteral("%1.ExecQuery [%2]")
            .arg(GetComponentName(this), GetExpandedSQL(SQL(), Params(), false));
    });
    SqlDataSet::InternalExecQuery();
}

bool TacQuery::InternalRefreshRow()
{
    const bool found = SqlDataSet::InternalRefreshRow();
    // Logged whether or not the record was found, but not when the base class throws.
    if (auto* update = UpdateObject())
        WriteDBLog(m_logger, true, [&] {
            return QStringLiteral("%1.Refresh [%2]")
                .arg(GetComponentName(this), GetExpandedSQL(update->RefreshSQL, Params(), false));
        });
    return found;
}
