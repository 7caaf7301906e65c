/*
 * Buffers the records of a data source in m_rows and keeps a current row, begin and end flags and
 * an edit state over them. The Internal methods do the work on the source: during a fetch, records
 * come in through AppendRecord, pass the filter into m_pending, and FetchMore moves them to the
 * buffer. Operations that leave the current record first post a pending change through
 * CheckBrowseMode. Controls learn of buffer changes by direct signals, and of scrolls, edits and
 * state changes through DataEvent, which holds them back while controls are disabled.
 */
#include "DataSet.h"

#include "DataError.h"

#include <algorithm>

namespace kis::data {

namespace {

// "Id; Name;" gives "Id" and "Name". Blank parts are dropped, so a stray semicolon does not upset
// the count that Locate compares with the number of values.
QStringList SplitFieldList(const QString& fields)
{
    QStringList names;
    for (const QString& name : fields.split(u';', Qt::SkipEmptyParts))
        if (const QString trimmed = name.trimmed(); !trimmed.isEmpty())
            names << trimmed;
    return names;
}

// The order of the tests decides which type both sides are converted to. Empty and Null count as
// equal here, unlike in Variant's own comparison, and match nothing else.
bool SameValue(const Variant& value, const Variant& wanted, LocateOptions options)
{
    if (wanted.IsEmptyOrNull() || value.IsEmptyOrNull())
        return wanted.IsEmptyOrNull() && value.IsEmptyOrNull();
    // Text on either side makes both sides text, so the number 123 matches the key "123", and also
    // the key "12" with PartialKey. When neither side is text, the options have no effect.
    if (value.Type() == VariantType::Text || wanted.Type() == VariantType::Text) {
        const QString text = value.AsString();
        const QString key = wanted.AsString();
        const Qt::CaseSensitivity cs =
            options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        return options.testFlag(LocateOption::PartialKey) ? text.startsWith(key, cs)
                                                          : text.compare(key, cs) == 0;
    }
    // Without a double on either side both become currency, so the integer 2 equals the currency
    // 2.
    if (value.IsNumeric() && wanted.IsNumeric()) {
        if (value.Type() == VariantType::Double || wanted.Type() == VariantType::Double)
            return value.AsDouble() == wanted.AsDouble();
        return value.AsCurrency() == wanted.AsCurrency();
    }
    try {
        if (value.Type() == VariantType::Bool || wanted.Type() == VariantType::Bool)
            return value.AsBool() == wanted.AsBool();
        // A date on either side drops the time of the other, so 5.3.2024 14:30 matches the date
        // 5.3.2024. After the date-time test it would be compared with the start of the day and
        // fail.
        if (value.Type() == VariantType::Date || wanted.Type() == VariantType::Date)
            return value.AsDate() == wanted.AsDate();
        if (value.Type() == VariantType::DateTime || wanted.Type() == VariantType::DateTime)
            return value.AsDateTime() == wanted.AsDateTime();
    } catch (const VariantError&) {
        // A value that cannot be converted is simply no match, so one odd record does not break
        // off a search.
        return false;
    }
    return value == wanted;
}

} // namespace

DataSet::DataSet(QObject* owner) : QObject(owner) {}

DataSet::~DataSet() = default;

void DataSet::SetActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

void DataSet::CheckActive() const
{
    if (!Active())
        throw DataError(QStringLiteral("Datová sada \"%1\" není otevřena.").arg(objectName()));
}

// Open and Close set m_state directly instead, because they send UpdateState themselves once
// ModelReset is out.
void DataSet::SetState(DataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    DataEvent(DataEvent::UpdateState, 0);
}

// The state turns to Browse only after the first records are in, so a failure on the way leaves it
// as it was.
void DataSet::Open()
{
    if (Active())
        return;
    DoBeforeOpen();
    emit ModelAboutToReset();
    m_rows.clear();
    m_current = -1;
    m_allFetched = false;
    try {
        // Clears the marks of an earlier opening. DefineField sets them again for the columns
        // found, and CheckFieldsDefined then throws for a field left without a column.
        UnbindFields();
        InternalOpen();
        CheckFieldsDefined();
        FetchMore(m_bufferChunks);
    } catch (...) {
        // Undoes the half-finished opening, including the fields that DefineField created.
        // ModelReset must still follow ModelAboutToReset, and an error from InternalClose is
        // dropped so that the caller gets the original one.
        m_rows.clear();
        m_allFetched = true;
        std::erase_if(m_fields, [](const auto& f) { return !f->Persistent(); });
        try {
            InternalClose();
        } catch (...) {
        }
        emit ModelReset();
        throw;
    }
    // The begin flag is set although the first record is current; the end flag is set only when
    // there are no records.
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    m_state = DataSetState::Browse;
    emit ModelReset();
    DataEvent(DataEvent::UpdateState, 0);
    DoAfterOpen();
    DoAfterScroll();
}

void DataSet::Close()
{
    if (!Active())
        return;
    DoBeforeClose();
    // Closing discards a pending change, whereas moving posts it. Cancel needs the buffered row,
    // so it runs before the rows are cleared.
    if (m_state != DataSetState::Browse)
        Cancel();
    emit ModelAboutToReset();
    InternalClose();
    m_rows.clear();
    m_oldValues.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_allFetched = true;
    // Fields made by DefineField last for one opening, and pointers to them die here. If they
    // stayed, the next opening would demand the same columns again. Fields from AddField remain.
    std::erase_if(m_fields, [](const auto& f) { return !f->Persistent(); });
    m_state = DataSetState::Inactive;
    emit ModelReset();
    DataEvent(DataEvent::UpdateState, 0);
    DoAfterClose();
}

// A pending change is posted first, since rereading replaces the whole buffer.
void DataSet::Refresh()
{
    CheckActive();
    CheckBrowseMode();
    DoBeforeRefresh();
    InternalRefresh();
    DoAfterRefresh();
}

// Rereads without the refresh hooks and without looking for the former record, so the first record
// becomes current. Controls are enabled again on failure too, which keeps the count balanced.
void DataSet::Reopen()
{
    if (!Active())
        return;
    DisableControls();
    try {
        ResetRecords();
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
}

// Remembers the key values of the current record, rereads, and looks the record up by them. If it
// is not found or there is no key, the same row number is tried, and failing that the first record
// stays current.
void DataSet::InternalRefresh()
{
    std::vector<Variant> key;
    const QStringList keyFields = SplitFieldList(m_keyFields);
    if (m_current >= 0) {
        for (const QString& name : keyFields)
            if (const Field* field = FindField(name))
                key.push_back(m_rows[m_current][field->FieldNo()]);
    }
    const qint64 position = m_current;
    ResetRecords();
    // The sizes differ when a key field is missing from the set, and the search is then skipped. A
    // single key goes as a plain value, several as an array, which is how Locate expects them.
    if (!key.empty() && key.size() == static_cast<std::size_t>(keyFields.size()) &&
        Locate(m_keyFields, key.size() == 1 ? key.front() : Variant(key)))
        return;
    if (position >= 0 && EnsureRow(position))
        MoveTo(position, false, false);
}

// In contrast to Close and Open, existing fields and the state are kept, so pointers to fields
// stay valid. A field whose column has gone makes CheckFieldsDefined throw.
void DataSet::ResetRecords()
{
    emit ModelAboutToReset();
    m_rows.clear();
    m_current = -1;
    m_allFetched = false;
    try {
        InternalClose();
        UnbindFields();
        InternalOpen();
        CheckFieldsDefined();
        FetchMore(m_bufferChunks);
    } catch (...) {
        // Stops later moves from fetching out of a source that failed to reopen.
        m_allFetched = true;
        emit ModelReset();
        throw;
    }
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emit ModelReset();
    DataEvent(DataEvent::DataSetChange, 0);
}

// A field's number is its position in m_fields and also its index in each buffered row, so fields
// may be added only while the set is closed.
Field& DataSet::AddField(const QString& name, FieldType type, int size)
{
    if (Active())
        throw DataError(QStringLiteral("Pole nelze přidat do otevřené datové sady."));
    if (FindField(name))
        throw DataError(QStringLiteral("Pole \"%1\" již existuje.").arg(name));
    auto& field = m_fields.emplace_back(std::make_unique<Field>(*this, name, type, size));
    field->m_persistent = true;
    field->m_fieldNo = static_cast<int>(m_fields.size() - 1);
    return *field;
}

// An existing field takes over the type and size of the column. A null result tells the caller to
// skip the column.
Field* DataSet::DefineField(const QString& name, FieldType type, int size)
{
    if (Field* existing = FindField(name)) {
        existing->m_dataType = type;
        existing->m_size = size;
        existing->m_bound = true;
        return existing;
    }
    // With persistent fields, a column without a field is not read.
    if (std::any_of(m_fields.begin(), m_fields.end(), [](const auto& f) { return f->Persistent(); }))
        return nullptr;
    auto& field = m_fields.emplace_back(std::make_unique<Field>(*this, name, type, size));
    field->m_fieldNo = static_cast<int>(m_fields.size() - 1);
    field->m_bound = true;
    return field.get();
}

void DataSet::CheckFieldsDefined() const
{
    for (const auto& field : m_fields)
        if (!field->m_bound)
            throw DataError(
                QStringLiteral("Pole \"%1\" nebylo ve zdroji dat nalezeno.").arg(field->FieldName()));
}

void DataSet::UnbindFields()
{
    for (const auto& field : m_fields)
        field->m_bound = false;
}

// Case is ignored, and AddField and DefineField look here first, so two fields cannot differ in
// case alone. Returns null where FieldByName throws.
Field* DataSet::FindField(const QString& name) const
{
    for (const auto& field : m_fields)
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

Field& DataSet::FieldByName(const QString& name) const
{
    if (Field* field = FindField(name))
        return *field;
    throw DataError(QStringLiteral("Pole \"%1\" nebylo nalezeno.").arg(name));
}

QStringList DataSet::FieldNames() const
{
    QStringList names;
    for (const auto& field : m_fields)
        names << field->FieldName();
    return names;
}

// Brings the record to one value per field even when no filter is on, because rows are indexed by
// field number without further checks. Values missing at the end become Empty.
bool DataSet::PassesFilter(std::vector<Variant>& values)
{
    values.resize(m_fields.size());
    if (!m_filtered || !OnFilterRecord)
        return true;
    // The filter reads the fields of the record it judges.
    m_filterRecord = &values;
    const bool keep = OnFilterRecord(*this);
    m_filterRecord = nullptr;
    return keep;
}

// Records wait in m_pending because FetchMore must announce their number before they enter m_rows.
void DataSet::AppendRecord(std::vector<Variant> values)
{
    if (PassesFilter(values))
        m_pending.push_back(std::move(values));
}

// Returns how many records were added after filtering. Zero does not mean the end: if 50 are read
// and the filter rejects them all, the result is 0 while m_allFetched is still false. Loops must
// therefore test m_allFetched.
int DataSet::FetchMore(int count)
{
    if (m_allFetched || count <= 0)
        return 0;
    m_pending.clear();
    try {
        m_allFetched = !InternalFetch(count);
    } catch (...) {
        m_pending.clear();
        // After an error no further fetch is tried; the records already buffered stay usable.
        m_allFetched = true;
        throw;
    }
    const auto added = static_cast<int>(m_pending.size());
    if (added == 0)
        return 0;
    // Controls hear of the records before they enter the buffer, as item models require.
    const auto first = static_cast<int>(m_rows.size());
    emit RowsAboutToBeInserted(first, first + added - 1);
    std::move(m_pending.begin(), m_pending.end(), std::back_inserter(m_rows));
    m_pending.clear();
    emit RowsInserted();
    return added;
}

void DataSet::FetchAll()
{
    while (!m_allFetched)
        FetchMore(std::max(m_bufferChunks, 1000));
}

// Fetches chunk by chunk until the row is buffered or the source ends, which may take many rounds
// under a strict filter. A negative row gives false without fetching.
bool DataSet::EnsureRow(qint64 row)
{
    while (row >= static_cast<qint64>(m_rows.size()) && !m_allFetched)
        FetchMore(m_bufferChunks);
    return row >= 0 && row < static_cast<qint64>(m_rows.size());
}

bool DataSet::IsEmpty() const
{
    return m_rows.empty();
}

// The row must be in the buffer, or -1 when there is none. A change of the flags alone sends no
// event.
void DataSet::MoveTo(qint64 row, bool bof, bool eof)
{
    const bool moved = row != m_current;
    m_current = row;
    m_bof = bof;
    m_eof = eof;
    if (moved)
        DataEvent(DataEvent::DataSetScroll, static_cast<int>(row));
}

void DataSet::First()
{
    CheckActive();
    CheckBrowseMode();
    DoBeforeScroll();
    const bool any = EnsureRow(0);
    MoveTo(any ? 0 : -1, true, !any);
    DoAfterScroll();
}

// The last record is known only when everything has been read, so this can be slow on a large
// source.
void DataSet::Last()
{
    CheckActive();
    CheckBrowseMode();
    DoBeforeScroll();
    FetchAll();
    const bool any = !m_rows.empty();
    MoveTo(any ? static_cast<qint64>(m_rows.size()) - 1 : -1, !any, true);
    DoAfterScroll();
}

void DataSet::Next()
{
    MoveBy(1);
}

void DataSet::Prior()
{
    MoveBy(-1);
}

// Returns the distance really covered. With 10 records and row 7 current, a move by 5 aims at row
// 12, stops at row 9, sets the end flag and returns 2.
int DataSet::MoveBy(int distance)
{
    CheckActive();
    CheckBrowseMode();
    if (distance == 0)
        return 0;
    DoBeforeScroll();
    qint64 target = m_current + distance;
    bool bof = false;
    bool eof = false;
    // The end flag needs a move past the last record. Landing exactly on it leaves the flag false,
    // so a loop that calls Next until the end still handles the last record.
    if (distance > 0 && !EnsureRow(target)) {
        target = static_cast<qint64>(m_rows.size()) - 1;
        eof = true;
    } else if (distance < 0 && target < 0) {
        target = m_rows.empty() ? -1 : 0;
        bof = true;
    }
    const auto moved = static_cast<int>(target - m_current);
    MoveTo(target, bof, eof || m_rows.empty());
    DoAfterScroll();
    return moved;
}

// Record numbers start at 1. A number out of range is ignored without an error, and naming the
// current record leaves the begin and end flags as they are.
void DataSet::SetRecNo(int recNo)
{
    CheckActive();
    CheckBrowseMode();
    if (!EnsureRow(recNo - 1) || recNo - 1 == m_current)
        return;
    DoBeforeScroll();
    MoveTo(recNo - 1, false, false);
    DoAfterScroll();
}

// Only the row number is checked against the buffer. Rows inserted or removed in front of it make
// the same bookmark lead to another record.
bool DataSet::BookmarkValid(const Bookmark& bookmark) const
{
    return bookmark.IsValid() && bookmark.Row < static_cast<qint64>(m_rows.size());
}

void DataSet::GotoBookmark(const Bookmark& bookmark)
{
    CheckActive();
    CheckBrowseMode();
    if (!BookmarkValid(bookmark))
        throw DataError(QStringLiteral("Záložka datové sady neplatí."));
    DoBeforeScroll();
    MoveTo(bookmark.Row, false, false);
    DoAfterScroll();
}

// Fields and values are paired by position; Locate has already made sure that there are equally
// many.
bool DataSet::Matches(int row, const std::vector<Field*>& fields, const std::vector<Variant>& values,
                      LocateOptions options) const
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!SameValue(m_rows[row][fields[i]->FieldNo()], values[i], options))
            return false;
    return true;
}

// Searches from the first record, not from the current one. If nothing matches, the position is
// unchanged, but the whole source has been read.
bool DataSet::Locate(const QString& keyFields, const Variant& keyValues, LocateOptions options)
{
    CheckActive();
    CheckBrowseMode();
    std::vector<Field*> fields;
    for (const QString& name : SplitFieldList(keyFields))
        fields.push_back(&FieldByName(name));
    std::vector<Variant> values;
    if (keyValues.IsArray())
        values = keyValues.AsArray();
    else
        values.push_back(keyValues);
    if (fields.empty() || values.size() != fields.size())
        throw DataError(QStringLiteral("Počet hodnot neodpovídá počtu polí \"%1\".").arg(keyFields));
    // EnsureRow fetches as the search proceeds, so an early match leaves the rest unread.
    for (qint64 row = 0; EnsureRow(row); ++row) {
        if (!Matches(static_cast<int>(row), fields, values, options))
            continue;
        DoBeforeScroll();
        MoveTo(row, false, false);
        DoAfterScroll();
        return true;
    }
    return false;
}

// Reads the buffer only and fetches nothing; an index out of range throws std::out_of_range.
Variant DataSet::ValueAt(int row, int fieldNo) const
{
    return m_rows.at(row).at(fieldNo);
}

const std::vector<Variant>& DataSet::CurrentValues() const
{
    if (m_current < 0)
        throw DataError(QStringLiteral("Datová sada nemá aktuální záznam."));
    return m_rows[m_current];
}

// Writing through this reference skips the state and read-only checks of SetFieldValue and sends
// no RecordChange.
std::vector<Variant>& DataSet::MutableCurrentValues()
{
    if (m_current < 0)
        throw DataError(QStringLiteral("Datová sada nemá aktuální záznam."));
    return m_rows[m_current];
}

// While a filter runs, fields read the record being judged and not the current one. Without a
// current record the value is Null, not an error.
Variant DataSet::FieldValue(const Field& field) const
{
    if (m_filterRecord && field.FieldNo() >= 0)
        return (*m_filterRecord)[field.FieldNo()];
    if (m_current < 0 || field.FieldNo() < 0)
        return Variant::Null();
    return m_rows[m_current][field.FieldNo()];
}

// The value goes straight into the buffered row, and nothing reaches the source before Post.
// Cancel can undo it thanks to the copy in m_oldValues.
void DataSet::SetFieldValue(const Field& field, const Variant& value)
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw DataError(QStringLiteral("Datová sada \"%1\" není v režimu úprav.").arg(objectName()));
    if (field.ReadOnly())
        throw DataError(QStringLiteral("Pole \"%1\" nelze měnit.").arg(field.FieldName()));
    m_rows[m_current][field.FieldNo()] = value;
    DataEvent(DataEvent::RecordChange, static_cast<int>(m_current));
}

// While editing this is the value from before Edit, for a new record Null, and otherwise the
// current value.
Variant DataSet::OldFieldValue(const Field& field) const
{
    if (m_state == DataSetState::Edit && field.FieldNo() >= 0)
        return m_oldValues.at(field.FieldNo());
    if (m_state == DataSetState::Insert)
        return Variant::Null();
    return FieldValue(field);
}

// A second call during an edit does nothing; it would otherwise replace the saved values with
// changed ones. On an empty set it starts a new record.
void DataSet::Edit()
{
    CheckActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    if (!CanModify())
        throw DataError(QStringLiteral("Datovou sadu \"%1\" nelze měnit.").arg(objectName()));
    if (m_rows.empty()) {
        Insert();
        return;
    }
    DoBeforeEdit();
    // Copied before the state changes, since OldFieldValue and Cancel read this copy as soon as
    // the state is Edit.
    m_oldValues = m_rows[m_current];
    SetState(DataSetState::Edit);
    DoAfterEdit();
}

// The new record goes in front of the current one, or to row 0 of an empty set.
void DataSet::Insert()
{
    CheckActive();
    CheckBrowseMode();
    InsertAt(std::max<qint64>(m_current, 0), false);
}

// Everything is fetched first, as records read later would otherwise land behind the new one.
void DataSet::Append()
{
    CheckActive();
    CheckBrowseMode();
    FetchAll();
    InsertAt(static_cast<qint64>(m_rows.size()), true);
}

void DataSet::InsertAt(qint64 row, bool eof)
{
    if (!CanModify())
        throw DataError(QStringLiteral("Datovou sadu \"%1\" nelze měnit.").arg(objectName()));
    DoBeforeInsert();
    DoBeforeScroll();
    emit RowsAboutToBeInserted(static_cast<int>(row), static_cast<int>(row));
    m_rows.insert(m_rows.begin() + row, std::vector<Variant>(m_fields.size(), Variant::Null()));
    emit RowsInserted();
    m_current = row;
    m_bof = false;
    m_eof = eof;
    m_oldValues.assign(m_fields.size(), Variant::Null());
    SetState(DataSetState::Insert);
    // Sent directly because Insert usually reuses the current row number, and MoveTo would see no
    // move although the record is a different one.
    DataEvent(DataEvent::DataSetScroll, static_cast<int>(row));
    try {
        InternalInsert();
        DoOnNewRecord();
    } catch (...) {
        // Takes the new row out again and returns to Browse before the error goes on.
        Cancel();
        throw;
    }
    DoAfterInsert();
    DoAfterScroll();
}

void DataSet::CheckRequiredFields() const
{
    for (const auto& field : m_fields)
        if (field->Required() && !field->ReadOnly() && field->IsNull())
            throw RequiredFieldError(field->FieldName(), field->DisplayLabel());
}

// The before-post hook runs ahead of the required-field check, so it can still fill in values. An
// exception up to and including InternalPost leaves the edit state and saved values in place, and
// the record can be corrected or cancelled.
void DataSet::Post()
{
    CheckActive();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    DoBeforePost();
    CheckRequiredFields();
    InternalPost(m_state == DataSetState::Insert);
    m_oldValues.clear();
    SetState(DataSetState::Browse);
    DataEvent(DataEvent::RecordChange, static_cast<int>(m_current));
    DoAfterPost();
}

// Default for data sets that cannot write: the post fails and the record stays in its edit state.
void DataSet::InternalPost(bool)
{
    throw DataError(QStringLiteral("Datová sada \"%1\" neumí zápis.").arg(objectName()));
}

void DataSet::InternalDelete()
{
    throw DataError(QStringLiteral("Datová sada \"%1\" neumí mazat.").arg(objectName()));
}

// A new record is removed from the buffer, an edited one gets its saved values back. In other
// states nothing happens.
void DataSet::Cancel()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    DoBeforeCancel();
    if (m_state == DataSetState::Insert) {
        RemoveRow(m_current);
    } else {
        m_rows[m_current] = m_oldValues;
        DataEvent(DataEvent::RecordChange, static_cast<int>(m_current));
    }
    m_oldValues.clear();
    SetState(DataSetState::Browse);
    DoAfterCancel();
}

void DataSet::RemoveRow(qint64 row)
{
    emit RowsAboutToBeRemoved(static_cast<int>(row), static_cast<int>(row));
    m_rows.erase(m_rows.begin() + row);
    emit RowsRemoved();
    // When the last buffered row goes, the next one may still be waiting in the source. With rows
    // 0 to 9 and row 9 removed, a fetch is tried for a new row 9; if none comes, row 8 becomes
    // current.
    if (m_current >= static_cast<qint64>(m_rows.size()))
        EnsureRow(m_current);
    const qint64 current = std::min<qint64>(m_current, static_cast<qint64>(m_rows.size()) - 1);
    m_current = -2; // force the scroll notification
    MoveTo(current, current < 0, current < 0);
}

// Browse is required because replacing or removing rows during an edit could hit the edited row,
// which m_oldValues belongs to. Rows not yet fetched are refused.
void DataSet::CheckBufferedRow(int row) const
{
    CheckActive();
    if (m_state != DataSetState::Browse)
        throw DataError(QStringLiteral("Datová sada \"%1\" je právě upravována.").arg(objectName()));
    if (row < 0 || row >= RecordCount())
        throw DataError(QStringLiteral("Datová sada \"%1\" nemá záznam %2.").arg(objectName()).arg(row + 1));
}

// Changes the buffer only and writes nothing to the source. A record that no longer passes the
// filter is removed from view.
void DataSet::SetRecordValues(int row, std::vector<Variant> values)
{
    CheckBufferedRow(row);
    if (!PassesFilter(values)) {
        RemoveRow(row);
        return;
    }
    m_rows[static_cast<std::size_t>(row)] = std::move(values);
    DataEvent(DataEvent::RecordChange, row);
}

// Removes the record from the buffer only; InternalDelete is not called.
void DataSet::DropRecord(int row)
{
    CheckBufferedRow(row);
    RemoveRow(row);
}

// Everything must have been fetched, or records still to come would land behind the new one. A
// record that fails the filter is left out without an error.
void DataSet::AddRecord(std::vector<Variant> values)
{
    CheckActive();
    if (m_state != DataSetState::Browse || !m_allFetched)
        throw DataError(QStringLiteral("Do datové sady \"%1\" nelze nyní přidat záznam.").arg(objectName()));
    if (!PassesFilter(values))
        return;
    const auto row = static_cast<int>(m_rows.size());
    emit RowsAboutToBeInserted(row, row);
    m_rows.push_back(std::move(values));
    emit RowsInserted();
    // An empty buffer gains its current record.
    if (m_current < 0)
        MoveTo(0, true, false);
}

// A record still being inserted is merely cancelled, as the source does not have it yet.
void DataSet::Delete()
{
    CheckActive();
    if (m_state == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (m_rows.empty())
        throw DataError(QStringLiteral("Datová sada \"%1\" je prázdná.").arg(objectName()));
    if (!CanModify())
        throw DataError(QStringLiteral("Datovou sadu \"%1\" nelze měnit.").arg(objectName()));
    CheckBrowseMode();
    DoBeforeDelete();
    DoBeforeScroll();
    // The source comes first: if it throws, the row stays in the buffer.
    InternalDelete();
    RemoveRow(m_current);
    DoAfterDelete();
    DoAfterScroll();
}

// Posts a pending change. If the post throws, the move or other operation that called this does
// not take place.
void DataSet::CheckBrowseMode()
{
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        Post();
}

// Rejected records are not kept in the buffer, so switching the filter means reading the source
// again.
void DataSet::SetFiltered(bool filtered)
{
    if (filtered == m_filtered)
        return;
    m_filtered = filtered;
    if (Active())
        Refresh();
}

// Calls nest; each needs its own EnableControls, also when an exception is thrown in between.
void DataSet::DisableControls()
{
    ++m_disableCount;
}

// Only the call that brings the count to 0 reports anything, and a surplus call is ignored.
void DataSet::EnableControls()
{
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    // Tell the controls once what they missed.
    const auto missed = std::exchange(m_missedEvents, 0);
    if (missed & MissedRecordChange)
        emit AllRowsChanged();
    if (missed & MissedUpdateState)
        emit StateChanged();
    if (missed & MissedScroll)
        emit CurrentRowChanged(static_cast<int>(m_current));
}

// While controls are disabled, events shrink to three flags and their row numbers are lost, so
// EnableControls reports a changed record as a change of all rows. ModelReset and the signals for
// inserted and removed rows do not pass through here and are not held back.
void DataSet::DataEvent(kis::data::DataEvent event, int info)
{
    if (m_disableCount > 0) {
        switch (event) {
        case DataEvent::DataSetChange:
        case DataEvent::DataSetScroll:
            m_missedEvents |= MissedScroll;
            break;
        case DataEvent::RecordChange:
            m_missedEvents |= MissedRecordChange;
            break;
        case DataEvent::UpdateState:
            m_missedEvents |= MissedUpdateState;
            break;
        }
        return;
    }
    switch (event) {
    case DataEvent::DataSetChange:
    case DataEvent::DataSetScroll:
        emit CurrentRowChanged(static_cast<int>(m_current));
        break;
    case DataEvent::RecordChange:
        emit RowChanged(info);
        break;
    case DataEvent::UpdateState:
        emit StateChanged();
        break;
    }
}

} // namespace kis::data
