/*
 * Keeps periods and their segments in memory as a copy of two database tables, and writes local
 * changes back through stored procedures. Activation starts the event listener, reads the periods,
 * then the segments; later database events read both tables again and merge the differences into
 * the objects already loaded. A local write runs its procedure first, changes memory only once
 * that has succeeded, and then tells the listeners. Segments hold plain pointers to periods, so
 * periods must be loaded before segments, and segments must go before the period they point to.
 * The Changing flag spans each local write and makes the event handler ignore alerts meanwhile.
 */
#include "ac_Periods.h"

#include "ac_Listeners.h"
#include "ac_ModelLists.h"
#include "appframe/appframeStrings.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_ModelProc.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "fb/Events.h"

#include <QMetaObject>

#include <algorithm>
#include <array>
#include <set>

using appframeStrings::Text;
using kis::Variant;

namespace {

// The position of a name here is the index PeriodEventToIndex returns, so reordering the array
// changes that function's results. ListenToEvents registers the same names, so an event added here
// is also listened to.
constexpr std::array<const char*, 6> EventNames{"SYS$PERIODS_I",         "SYS$PERIODS_D",
                                                "SYS$PERIODS_U",         "SYS$PERIOD_SEGMENTS_I",
                                                "SYS$PERIOD_SEGMENTS_D", "SYS$PERIOD_SEGMENTS_U"};

const QString ActivateFailed = QStringLiteral("Nepodařilo se aktivovat objekt pro práci s obdobím!");
const QString AddPeriodFailed = QStringLiteral("Nepodařilo se přidat období!");
const QString AddSegmentFailed = QStringLiteral("Nepodařilo se přidat členění období!");
const QString DeletePeriodFailed = QStringLiteral("Nepodařilo se smazat období!");
const QString DeleteSegmentFailed = QStringLiteral("Nepodařilo se smazat členění období!");
const QString UpdatePeriodFailed = QStringLiteral("Nepodařilo se aktualizovat nastavení období!");
const QString UpdateSegmentFailed = QStringLiteral("Nepodařilo se aktualizovat nastavení členění období!");

// A null column becomes a null QDate before AsDate is reached, so a period or segment without a
// date is loaded as such.
QDate DateColumn(const TacSelectProc& row, const char* name)
{
    const Variant value = row.FieldByName(QString::fromLatin1(name)).Value();
    return value.IsEmptyOrNull() ? QDate() : value.AsDate();
}

QString TextColumn(const TacSelectProc& row, const char* name)
{
    return row.FieldByName(QString::fromLatin1(name)).AsString();
}

int IntColumn(const TacSelectProc& row, const char* name)
{
    return row.FieldByName(QString::fromLatin1(name)).AsInteger();
}

// Sets the model's Changing flag for one of its own writes.
class ChangingScope
{
public:
    // The flag is a plain bool and not a count: an inner scope would clear it for the outer one as
    // well. For that reason the ByID delete methods open no scope of their own and leave it to the
    // delete by index.
    explicit ChangingScope(TacPeriods& periods) : m_periods(periods) { m_periods.SetChanging(true); }
    ~ChangingScope() { m_periods.SetChanging(false); }
    ChangingScope(const ChangingScope&) = delete;
    ChangingScope& operator=(const ChangingScope&) = delete;

private:
    TacPeriods& m_periods;
};

} // namespace

int PeriodEventToIndex(const QString& eventName)
{
    // The comparison ignores case, so "sys$periods_d" gives 1 just like "SYS$PERIODS_D".
    // DBEventAlert relies on -1 to tell foreign events apart.
    for (std::size_t i = 0; i < EventNames.size(); ++i)
        if (eventName.compare(QLatin1String(EventNames[i]), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// --- TacPeriodSegment ---

TacPeriodSegment::TacPeriodSegment(TacPeriodsSegments* owner, int id, TacPeriod* period, QDate dateFrom,
                                   QDate dateTo, QString name, QString group)
    : m_dateFrom(dateFrom), m_dateTo(dateTo), m_group(std::move(group)), m_id(id), m_name(std::move(name)),
      m_period(period), m_owner(owner)
{}

int TacPeriodSegment::PeriodID() const
{
    return m_period ? m_period->ID() : -1;
}

// Changes only the link in memory: no procedure runs and no listener is told. An ID that is not
// loaded clears the link, after which PeriodID answers -1.
void TacPeriodSegment::SetPeriodID(int id)
{
    TacPeriods* periods = m_owner ? m_owner->Periods() : nullptr;
    m_period = periods ? periods->PeriodByID(id) : nullptr;
}

// --- TacPeriod ---

TacPeriod::TacPeriod(TacPeriods* owner, int id, QDate dateFrom, QDate dateTo, QString name)
    : m_dateFrom(dateFrom), m_dateTo(dateTo), m_id(id), m_name(std::move(name)), m_owner(owner)
{}

// Walks the common segment list and counts index down on this period's segments only. With owners
// A, B, A and index 1 asked of A, the first A lowers index to 0, B is skipped, and the second A is
// returned.
TacPeriodSegment* TacPeriod::GetSegments(int index) const
{
    const TacPeriodsSegments* segments = m_owner ? m_owner->GetPeriodsSegments() : nullptr;
    if (!segments || !segments->Active() || index < 0)
        return nullptr;
    for (int i = 0; i < segments->GetCount(); ++i) {
        TacPeriodSegment* segment = segments->GetItem(i);
        // The order of the two tests matters: index may be lowered only for a segment of this
        // period, which the short circuit of && ensures.
        if (segment->Period() == this && index-- == 0)
            return segment;
    }
    return nullptr;
}

// Counts by walking the whole segment list on each call, so a loop over GetSegments bounded by
// this count passes through that list many times.
int TacPeriod::GetSegmentsCount() const
{
    const TacPeriodsSegments* segments = m_owner ? m_owner->GetPeriodsSegments() : nullptr;
    if (!segments || !segments->Active())
        return 0;
    int count = 0;
    for (int i = 0; i < segments->GetCount(); ++i)
        count += segments->GetItem(i)->Period() == this ? 1 : 0;
    return count;
}

// --- rows read from the database ---

struct TacPeriods::PeriodRow
{
    int ID;
    QDate DateFrom;
    QDate DateTo;
    QString Name;
};

// One segment as read, still with the bare ID of its period. MergeSegments turns that ID into a
// pointer, which is why it needs the periods merged first.
struct TacPeriods::SegmentRow
{
    int ID;
    int PeriodID;
    QDate DateFrom;
    QDate DateTo;
    QString Name;
    QString Group;
};

// --- TacPeriodsSegments ---

TacPeriodsSegments::TacPeriodsSegments(TacPeriods* periods) : m_periods(periods) {}

TacPeriodsSegments::~TacPeriodsSegments() = default;

// Asked of the periods each time and not stored, so a transaction set on TacPeriods applies to the
// segments at once.
TacTransaction* TacPeriodsSegments::GetTransaction() const
{
    return m_periods ? m_periods->Transaction() : nullptr;
}

// Neither commits nor notifies: during activation TacPeriods::Activate commits and
// TacPeriods::SetActive tells the listeners. The periods must already be loaded, because
// MergeSegments looks up the period of each row.
void TacPeriodsSegments::SetActive(bool active)
{
    if (!active) {
        Clear();
        m_active = false;
        return;
    }
    // Set before the transaction check and the read, so the segments count as active even when
    // either fails.
    m_active = true;
    if (!IsTransactionActive(m_periods, GetTransaction(), Text(appframeStrings::EPeriodSegmentsReadError),
                             false))
        return;
    try {
        // The rows are read completely before the list is emptied, so a failing read leaves the
        // old segments in place.
        const std::vector<TacPeriods::SegmentRow> rows = m_periods->ReadSegments();
        Clear();
        m_periods->MergeSegments(rows);
    } catch (const std::exception& error) {
        // The error ends here and does not reach TacPeriods::Activate, which therefore goes on to
        // commit and become active with its periods even when the segments could not be read.
        acShowDatabaseException(error, {}, m_periods);
    }
}

// Runs the procedure by hand to fetch the new ID from its named output before committing. The
// segment enters memory only after the commit, so a failure at any earlier step leaves the list as
// it was.
int TacPeriodsSegments::AddPeriodSegment(int periodID, QDate dateFrom, QDate dateTo, const QString& name,
                                         const QString& group)
{
    ChangingScope changing(*m_periods);
    if (!CanWrite(m_periods, Text(appframeStrings::EPeriodSegmentUpdateError)))
        return -1;
    int id = -1;
    try {
        TacModelProc proc(m_periods, GetTransaction(), QStringLiteral("P_SYS$PERIOD_SEGMENTS_INSERT"));
        // A QDateTime made from a valid date and an empty QTime stands at midnight, so the
        // procedure receives the start of the day. A null date gives an invalid QDateTime.
        proc.Param(QStringLiteral("AID_PERIOD"), periodID)
            .Param(QStringLiteral("ADATE_FROM"), QDateTime(dateFrom, QTime()))
            .Param(QStringLiteral("ADATE_TO"), QDateTime(dateTo, QTime()))
            .Param(QStringLiteral("ANAME"), name)
            .Param(QStringLiteral("AGROUP"), group);
        proc.Execute();
        id = proc.Output(QStringLiteral("ID")).AsInt();
        proc.Commit();
    } catch (const std::exception& error) {
        ShowFailure(error, AddSegmentFailed, m_periods);
        return -1;
    }
    // PeriodByID gives no period for an ID that is not loaded; the segment is then listed without
    // a link and its PeriodID answers -1.
    m_segments.push_back(std::make_unique<TacPeriodSegment>(this, id, m_periods->PeriodByID(periodID),
                                                            dateFrom, dateTo, name, group));
    m_periods->PeriodsChanged();
    return id;
}

// Changes dates, name and group but never the period the segment belongs to. An ID that is not
// loaded ends the call before the database is asked.
bool TacPeriodsSegments::Update(int id, QDate dateFrom, QDate dateTo, const QString& name,
                                const QString& group)
{
    ChangingScope changing(*m_periods);
    if (!CanWrite(m_periods, Text(appframeStrings::EPeriodSegmentUpdateError)))
        return false;
    TacPeriodSegment* segment = GetItemsByID(id);
    if (!segment)
        return false;
    try {
        ExecuteModelProc(m_periods, GetTransaction(), QStringLiteral("P_SYS$PERIOD_SEGMENTS_UPDATE"),
                         {{"AID", id},
                          {"ADATE_FROM", QDateTime(dateFrom, QTime())},
                          {"ADATE_TO", QDateTime(dateTo, QTime())},
                          {"ANAME", name},
                          {"AGROUP", group}});
    } catch (const std::exception& error) {
        ShowFailure(error, UpdateSegmentFailed, m_periods);
        return false;
    }
    // Memory follows only after the procedure has succeeded. The object is changed in place, so
    // pointers to the segment held elsewhere stay valid.
    segment->m_dateFrom = dateFrom;
    segment->m_dateTo = dateTo;
    segment->m_name = name;
    segment->m_group = group;
    m_periods->PeriodsChanged();
    return true;
}

bool TacPeriodsSegments::DeletePeriodSegment(int index)
{
    ChangingScope changing(*m_periods);
    if (!CanWrite(m_periods, Text(appframeStrings::EPeriodSegmentDeleteError)))
        return false;
    const TacPeriodSegment* segment = GetItem(index);
    if (!segment)
        return false;
    try {
        ExecuteModelProc(m_periods, GetTransaction(), QStringLiteral("P_SYS$PERIOD_SEGMENTS_DELETE"),
                         {{"AID", segment->ID()}});
    } catch (const std::exception& error) {
        ShowFailure(error, DeleteSegmentFailed, m_periods);
        return false;
    }
    // Frees the segment, so the pointer taken above is dead from here on, and later segments move
    // down by one: after deleting index 2, the former index 3 is index 2.
    m_segments.erase(m_segments.begin() + index);
    m_periods->PeriodsChanged();
    return true;
}

bool TacPeriodsSegments::DeletePeriodSegmentByID(int id)
{
    // The ID is turned into a position first; an unknown ID gives a negative one and ends the call
    // without a message or a database call.
    const int index = IndexOf(id);
    return index >= 0 && DeletePeriodSegment(index);
}

TacPeriodSegment* TacPeriodsSegments::GetItem(int index) const
{
    return ItemOrNone(m_segments, index);
}

int TacPeriodsSegments::IndexOf(int id) const
{
    return IndexOfID(m_segments, id);
}

TacPeriodSegment* TacPeriodsSegments::GetItemsByID(int id) const
{
    return FirstWithID(m_segments, id);
}

int TacPeriodsSegments::PeriodIDBySegmentID(int id) const
{
    const TacPeriodSegment* segment = GetItemsByID(id);
    return segment ? segment->PeriodID() : -1;
}

// Empties memory only: the database is not touched, the active mark stays and no listener is told.
void TacPeriodsSegments::Clear()
{
    m_segments.clear();
}

void TacPeriodsSegments::RemoveOf(const TacPeriod* period)
{
    // Segments are matched by the address of their period, so this has to run while that period
    // still exists.
    std::erase_if(m_segments, [period](const auto& segment) { return segment->m_period == period; });
}

// --- TacPeriods ---

TacPeriods::TacPeriods(QObject* owner)
    : QObject(owner), m_logger(FindLogger(owner)), m_segments(std::make_unique<TacPeriodsSegments>(this)),
      m_periodsReader(new TacSelectProc(this)), m_segmentsReader(new TacSelectProc(this))
{
    m_periodsReader->setObjectName(QStringLiteral("spPeriodsRead"));
    m_segmentsReader->setObjectName(QStringLiteral("spSegmentsRead"));
}

TacPeriods::~TacPeriods()
{
    // From here on SetActive, DBEventAlert and Notify return at once, so nothing reaches the
    // listeners during teardown. OnChange is cleared separately because PeriodsChanged calls it
    // without looking at this flag.
    m_destroying = true;
    OnChange = nullptr;
    // Without asking the transaction (no message while the program ends): the event listener goes
    // before the connection does, then memory.
    m_events.reset();
    m_segments->Clear();
    m_periods.clear();
    CommitQuietly();
}

// An active model moves its event listener to the new transaction but keeps the loaded periods and
// segments; they are read again when the next event arrives.
void TacPeriods::SetTransaction(TacTransaction* transaction)
{
    if (transaction == m_transaction)
        return;
    m_transaction = transaction;
    if (m_active)
        ListenToEvents();
}

void TacPeriods::ListenToEvents()
{
    QStringList names;
    for (const char* name : EventNames)
        names << QString::fromLatin1(name);
    // The old listener is freed before its successor is made. Assigning alone would create the new
    // one first and leave both listening for a moment.
    m_events.reset();
    m_events = ListenToDatabaseEvents(m_transaction, names, this,
                                      [this](const QStringList& names) { DBEventAlert(names); });
}

// Dereferences the transaction without a check, so it must be set; SetActive and DBEventAlert test
// it before they get here. A transaction already running is used as it is.
TacTransaction* TacPeriods::StartedTransaction()
{
    if (!m_transaction->InTransaction())
        m_transaction->StartTransaction();
    return m_transaction;
}

// Does nothing when the state is already the wanted one. If the transaction check fails, the state
// stays and no listener is told.
void TacPeriods::SetActive(bool active)
{
    if (active == m_active || m_destroying)
        return;
    if (!IsTransactionActive(this, m_transaction, Text(appframeStrings::EPeriodsReadError), false))
        return;
    TacLoggerGroupScope group(TacLoggerGroup::Framework);
    TacSQLWaitCursor cursor;
    try {
        if (active)
            Activate();
        else
            Deactivate();
    } catch (const std::exception& error) {
        // The rollback comes before the message, so the transaction is not kept open while the
        // error is shown.
        RollbackQuietly();
        ShowFailure(error, ActivateFailed, this);
    }
    // Reached after success and failure alike, since a failed switch may already have changed the
    // lists. On deactivation listeners thus get PeriodsDeactivate first and OnPeriodsChange after
    // it.
    PeriodsChanged();
}

void TacPeriods::Activate()
{
    StartedTransaction();
    // Listening starts before reading, so that no change committed meanwhile goes unheard.
    ListenToEvents();
    std::vector<PeriodRow> rows;
    try {
        rows = ReadPeriods();
    } catch (...) {
        // A failed read leaves the model inactive, so the listener just made is dropped again; the
        // exception goes on to SetActive, which rolls back and shows it.
        m_events.reset();
        throw;
    }
    // Emptied only now that the read has succeeded. Merging into the empty list then simply adds
    // each row.
    m_periods.clear();
    MergePeriods(rows);
    m_segments->SetActive(true);
    m_transaction->Commit();
    // Set last, so an exception in any step above leaves the model inactive, and alerts arriving
    // during activation are ignored by DBEventAlert.
    m_active = true;
}

void TacPeriods::Deactivate()
{
    // The segments go before the periods they point to.
    m_segments->SetActive(false);
    m_events.reset();
    m_periods.clear();
    if (m_transaction->InTransaction())
        m_transaction->Commit();
    m_active = false;
    // Sent when the lists are already empty and Active is false, so a listener can no longer look
    // up the old periods here.
    Notify("PeriodsDeactivate");
}

// Collects all rows before the caller touches the model, so an error halfway through the read
// cannot leave memory partly updated. The transaction is left running for the caller to commit.
std::vector<TacPeriods::PeriodRow> TacPeriods::ReadPeriods()
{
    std::vector<PeriodRow> rows;
    ReadProcRows(*m_periodsReader, StartedTransaction(), QStringLiteral("P_SYS$PERIODS_READ"), {},
                 [&](const TacSelectProc& row) {
                     rows.push_back({IntColumn(row, "ID"), DateColumn(row, "DATE_FROM"),
                                     DateColumn(row, "DATE_TO"), TextColumn(row, "NAME")});
                 });
    return rows;
}

std::vector<TacPeriods::SegmentRow> TacPeriods::ReadSegments()
{
    std::vector<SegmentRow> rows;
    ReadProcRows(*m_segmentsReader, StartedTransaction(), QStringLiteral("P_SYS$PERIOD_SEGMENTS_READ"), {},
                 [&](const TacSelectProc& row) {
                     rows.push_back({IntColumn(row, "ID"), IntColumn(row, "ID_PERIOD"),
                                     DateColumn(row, "DATE_FROM"), DateColumn(row, "DATE_TO"),
                                     TextColumn(row, "NAME"), TextColumn(row, "GROUP")});
                 });
    return rows;
}

// Brings the list in line with the rows without rebuilding it: known periods are changed in place,
// so the pointers held by segments stay valid. With 1, 2, 3 loaded and 2, 3, 4 read, 4 is
// appended, then 1 is removed, leaving 2, 3, 4. New periods go to the end whatever their place
// among the rows.
bool TacPeriods::MergePeriods(const std::vector<PeriodRow>& rows)
{
    bool changed = false;
    std::set<int> read;
    for (const PeriodRow& row : rows) {
        read.insert(row.ID);
        TacPeriod* period = PeriodByID(row.ID);
        if (!period) {
            m_periods.push_back(
                std::make_unique<TacPeriod>(this, row.ID, row.DateFrom, row.DateTo, row.Name));
            changed = true;
        } else if (period->m_dateFrom != row.DateFrom || period->m_dateTo != row.DateTo ||
                   period->m_name != row.Name) {
            period->m_dateFrom = row.DateFrom;
            period->m_dateTo = row.DateTo;
            period->m_name = row.Name;
            changed = true;
        }
    }
    // Runs backwards because a removal shifts only the positions already visited.
    for (int i = GetCount() - 1; i >= 0; --i) {
        if (!read.contains(m_periods[i]->ID())) {
            RemovePeriodAt(i);
            changed = true;
        }
    }
    return changed;
}

// Removes segments missing from the rows first, then adds and updates. With 5 and 6 loaded and 6
// and 7 read, 5 is erased, 6 is compared and 7 is appended. A segment moved to another period is
// linked anew in place.
bool TacPeriods::MergeSegments(const std::vector<SegmentRow>& rows)
{
    auto& segments = m_segments->m_segments;
    bool changed = false;
    std::set<int> read;
    for (const SegmentRow& row : rows)
        read.insert(row.ID);
    for (auto segment = segments.begin(); segment != segments.end();) {
        if (read.contains((*segment)->ID())) {
            ++segment;
        } else {
            // erase invalidates the iterator and returns the next one, so the loop advances by
            // itself only when it keeps a segment.
            segment = segments.erase(segment);
            changed = true;
        }
    }
    for (const SegmentRow& row : rows) {
        TacPeriod* period = PeriodByID(row.PeriodID);
        if (!period) {
            // The database lets no segment outlive its period: memory is behind it.
            EPeriodsException error(Text(appframeStrings::EPeriodsReadError), this);
            // Shown and not thrown: the merge stops at this row, the earlier rows stay applied,
            // and the caller carries on with its commit.
            acShowDatabaseException(error, {}, this);
            return changed;
        }
        TacPeriodSegment* segment = m_segments->GetItemsByID(row.ID);
        if (!segment) {
            segments.push_back(std::make_unique<TacPeriodSegment>(
                m_segments.get(), row.ID, period, row.DateFrom, row.DateTo, row.Name, row.Group));
            changed = true;
        } else if (segment->m_period != period || segment->m_dateFrom != row.DateFrom ||
                   segment->m_dateTo != row.DateTo || segment->m_name != row.Name ||
                   segment->m_group != row.Group) {
            segment->m_period = period;
            segment->m_dateFrom = row.DateFrom;
            segment->m_dateTo = row.DateTo;
            segment->m_name = row.Name;
            segment->m_group = row.Group;
            changed = true;
        }
    }
    return changed;
}

// The only place where a single period is removed, used by both the merge and DeletePeriod.
// Erasing from the list directly would leave segments pointing to a freed period.
void TacPeriods::RemovePeriodAt(int index)
{
    // The database deletes a period's segments with it.
    m_segments->RemoveOf(m_periods[index].get());
    m_periods.erase(m_periods.begin() + index);
}

// Ignores alerts while the model is inactive, being destroyed or writing, and alerts that name
// none of the known events. An ignored alert is not kept for later.
void TacPeriods::DBEventAlert(const QStringList& eventNames)
{
    if (m_destroying || !m_active || m_changing ||
        std::none_of(eventNames.begin(), eventNames.end(),
                     [](const QString& name) { return PeriodEventToIndex(name) >= 0; }))
        return;
    TacHourGlassCursor cursor;
    if (!IsTransactionActive(this, m_transaction, Text(appframeStrings::EPeriodsReadError), false))
        return;
    TacLoggerGroupScope group(TacLoggerGroup::Framework);
    // Whatever the event, both tables are read and brought in line, the periods first: the events
    // of one commit may arrive in any order, and a segment must find its new period loaded.
    bool changed = false;
    try {
        // Both tables are read before either is merged, so a failure of the second read leaves
        // periods and segments as they were.
        const std::vector<PeriodRow> periods = ReadPeriods();
        const std::vector<SegmentRow> segments = ReadSegments();
        changed = MergePeriods(periods);
        // MergeSegments must stand on the left: with changed first, the short circuit of || would
        // skip the segments whenever a period had changed.
        changed = MergeSegments(segments) || changed;
        m_transaction->Commit();
    } catch (const std::exception& error) {
        RollbackQuietly();
        acShowDatabaseException(error, {}, this);
    }
    // Outside the try block, so listeners also hear of a merge that was done before the commit
    // failed.
    if (changed)
        PeriodsChanged();
}

// The ID comes from the procedure's result, and the period joins memory only after that. It goes
// to the end of the list, so GetIDPeriodFromDate tries it last.
int TacPeriods::AddPeriod(QDate dateFrom, QDate dateTo, const QString& name)
{
    ChangingScope changing(*this);
    if (!CanWrite(this, Text(appframeStrings::EPeriodUpdateError)))
        return -1;
    int id = -1;
    try {
        id = ExecuteModelProc(this, m_transaction, QStringLiteral("P_SYS$PERIODS_INSERT"),
                              {{"ADATE_FROM", dateFrom}, {"ADATE_TO", dateTo}, {"ANAME", name}})
                 .AsInt();
    } catch (const std::exception& error) {
        ShowFailure(error, AddPeriodFailed, this);
        return -1;
    }
    m_periods.push_back(std::make_unique<TacPeriod>(this, id, dateFrom, dateTo, name));
    PeriodsChanged();
    return id;
}

bool TacPeriods::Update(int id, QDate dateFrom, QDate dateTo, const QString& name)
{
    ChangingScope changing(*this);
    if (!CanWrite(this, Text(appframeStrings::EPeriodUpdateError)))
        return false;
    TacPeriod* period = PeriodByID(id);
    if (!period)
        return false;
    try {
        ExecuteModelProc(this, m_transaction, QStringLiteral("P_SYS$PERIODS_UPDATE"),
                         {{"AID", id},
                          {"ADATE_FROM", QDateTime(dateFrom, QTime())},
                          {"ADATE_TO", QDateTime(dateTo, QTime())},
                          {"ANAME", name}});
    } catch (const std::exception& error) {
        ShowFailure(error, UpdatePeriodFailed, this);
        return false;
    }
    // Reached only when the procedure has succeeded. Segments keep their link because the period
    // object stays the same.
    period->m_dateFrom = dateFrom;
    period->m_dateTo = dateTo;
    period->m_name = name;
    PeriodsChanged();
    return true;
}

bool TacPeriods::DeletePeriod(int index)
{
    ChangingScope changing(*this);
    if (!CanWrite(this, Text(appframeStrings::EPeriodDeleteError)))
        return false;
    // Checked here because GetItems raises an error for a wrong index, while this method answers
    // False.
    if (index < 0 || index >= GetCount())
        return false;
    try {
        ExecuteModelProc(this, m_transaction, QStringLiteral("P_SYS$PERIODS_DELETE"),
                         {{"AID", m_periods[index]->ID()}});
    } catch (const std::exception& error) {
        ShowFailure(error, DeletePeriodFailed, this);
        return false;
    }
    // Takes the period's segments out of memory too; later periods move down by one position.
    RemovePeriodAt(index);
    PeriodsChanged();
    return true;
}

bool TacPeriods::DeletePeriodByID(int id)
{
    const int index = IndexOf(id);
    return index >= 0 && DeletePeriod(index);
}

TacPeriod* TacPeriods::GetItems(int index) const
{
    return ItemAt(m_periods, index);
}

int TacPeriods::IndexOf(int id) const
{
    return IndexOfID(m_periods, id);
}

TacPeriod* TacPeriods::PeriodByID(int id) const
{
    return FirstWithID(m_periods, id);
}

// The output is overwritten even when nothing is found: it is then null, whatever the caller had
// in it.
bool TacPeriods::FindPeriod(int id, TacPeriod*& period) const
{
    period = PeriodByID(id);
    return period != nullptr;
}

// Negative IDs are handled before the lookup, so the -1 that other methods return for no period
// gives the text for all periods and not an empty name.
QString TacPeriods::PeriodNameByID(int id) const
{
    if (id < 0)
        return Text(appframeStrings::EPeriodsAll);
    const TacPeriod* period = PeriodByID(id);
    return period ? period->Name() : QString();
}

QDate TacPeriods::GetPeriodFromByID(int id) const
{
    const TacPeriod* period = PeriodByID(id);
    return period ? period->DateFrom() : QDate();
}

QDate TacPeriods::GetPeriodToByID(int id) const
{
    const TacPeriod* period = PeriodByID(id);
    return period ? period->DateTo() : QDate();
}

// Both dates are set in either case. The result tells a missing period from a loaded one whose
// dates are null, which look the same in the outputs.
bool TacPeriods::GetPeriodDatesByID(int id, QDate& dateFrom, QDate& dateTo) const
{
    const TacPeriod* period = PeriodByID(id);
    dateFrom = period ? period->DateFrom() : QDate();
    dateTo = period ? period->DateTo() : QDate();
    return period != nullptr;
}

// Where periods overlap, list order decides. With ID 4 for 1 to 31 January listed before ID 9 for
// 15 January to 15 February, 20 January gives 4 and 10 February gives 9. An invalid day gives -1,
// because Contains rejects it.
int TacPeriods::GetIDPeriodFromDate(QDate day) const
{
    for (const auto& period : m_periods)
        if (period->Contains(day))
            return period->ID();
    return -1;
}

// Listeners are told first, OnChange last. After a local write this runs inside the ChangingScope,
// so the receivers see Changing as True; after a database event it is False.
void TacPeriods::PeriodsChanged()
{
    Notify("OnPeriodsChange");
    if (OnChange)
        OnChange(this);
}

void TacPeriods::Notify(const char* method)
{
    if (m_destroying)
        return;
    // The listener list is given the full signature, such as "OnPeriodsChange(QObject*)", while
    // invokeMethod takes the bare name. A listener's method must therefore have exactly this one
    // parameter type.
    const QByteArray signature = QByteArray(method) + "(QObject*)";
    m_listeners.ForEach(signature.constData(), [&](QObject* listener) {
        // The direct connection runs the method within this call, so listeners have finished
        // before the model goes on.
        QMetaObject::invokeMethod(listener, method, Qt::DirectConnection, Q_ARG(QObject*, this));
        return true;
    });
}

// Used by the destructor, where an escaping exception would end the program. The transaction may
// already be gone by then: the QPointer is null in that case and nothing is committed.
void TacPeriods::CommitQuietly() noexcept
{
    try {
        if (m_transaction && m_transaction->InTransaction())
            m_transaction->Commit();
    } catch (...) {
    }
}

// Called while another error is being handled; a failing rollback is swallowed so that the first
// error is still the one shown.
void TacPeriods::RollbackQuietly() noexcept
{
    try {
        if (m_transaction && m_transaction->InTransaction())
            m_transaction->Rollback();
    } catch (...) {
    }
}
