#pragma once

#include "Field.h"

#include "core/Variant.h"

#include <QFlags>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace kis::data {

enum class DataSetState
{
    Inactive,
    Browse,
    Edit,
    Insert
};

enum class LocateOption
{
    CaseInsensitive = 0x1,
    PartialKey = 0x2
};
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

// The kinds of notification a data set gives to the controls that show it.
enum class DataEvent
{
    DataSetChange, // everything may have changed (open, close, refresh)
    DataSetScroll, // the current record moved
    RecordChange,  // values of the current record changed
    UpdateState    // the state changed
};

// A position in the record buffer, valid until the data set is closed or refreshed.
struct Bookmark
{
    qint64 Row = -1;
    bool IsValid() const { return Row >= 0; }
    bool operator==(const Bookmark&) const = default;
};

// A buffered, navigable set of records with the states browse, edit and insert. Records are
// fetched from the source in blocks as navigation needs them. Descendants supply the source
// (InternalOpen, InternalFetch) and the writes (InternalPost, InternalDelete).
class DataSet : public QObject
{
    Q_OBJECT
public:
    using Event = std::function<void(DataSet&)>;

    explicit DataSet(QObject* owner = nullptr);
    ~DataSet() override;

    // Life cycle
    bool Active() const { return m_state != DataSetState::Inactive; }
    void SetActive(bool active);
    void Open();
    void Close();
    // Reads the records again, staying on the current record when it is still there.
    void Refresh();
    // Re-executes an open data set in place, without open or close events; the controls see
    // only the result.
    void Reopen();
    DataSetState State() const { return m_state; }

    // Fields: persistent ones are defined before opening and bound to the source's columns by
    // name; without them every column gets a field when the data set opens.
    Field& AddField(const QString& name, FieldType type = FieldType::Unknown, int size = 0);
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    Field& Fields(int index) const { return *m_fields.at(index); }
    Field* FindField(const QString& name) const;
    Field& FieldByName(const QString& name) const; // throws DataError
    QStringList FieldNames() const;

    // Navigation
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    bool IsEmpty() const;
    // 1-based number of the current record, 0 when there is none.
    int RecNo() const { return static_cast<int>(m_current + 1); }
    void SetRecNo(int recNo);
    // Records fetched so far.
    int RecordCount() const { return static_cast<int>(m_rows.size()); }
    bool AllFetched() const { return m_allFetched; }
    // Fetches up to `count` more records; returns how many came.
    int FetchMore(int count);
    void FetchAll();
    int BufferChunks() const { return m_bufferChunks; }
    // The source is being read while the program's events run (a long read the user may stop):
    // it takes no other read meanwhile.
    virtual bool Reading() const { return false; }
    void SetBufferChunks(int chunks) { m_bufferChunks = std::max(1, chunks); }

    Bookmark GetBookmark() const { return {m_current}; }
    bool BookmarkValid(const Bookmark& bookmark) const;
    void GotoBookmark(const Bookmark& bookmark);
    // Moves to the first record whose fields ("ID" or "A;B") hold the values (one value, or an
    // array of values for several fields). Fetches as far as needed.
    bool Locate(const QString& keyFields, const Variant& keyValues, LocateOptions options = {});

    // Editing
    bool CanModify() const { return GetCanModify(); }
    bool ReadOnlyMode() const { return m_readOnly; }
    void SetReadOnlyMode(bool readOnly) { m_readOnly = readOnly; }
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Posts a pending edit or insert.
    void CheckBrowseMode();

    // Direct access to buffered records (row < RecordCount()).
    Variant ValueAt(int row, int fieldNo) const;

    // The buffer follows a record its source changed, writing nothing back (a list showing a
    // record read again): the row takes the values read (one per field, in field order), the row
    // leaves the buffer, or the record joins the buffer at its end, which needs every record
    // fetched. A record the client-side filter rejects leaves or stays out. In browse state only.
    void SetRecordValues(int row, std::vector<Variant> values);
    void DropRecord(int row);
    void AddRecord(std::vector<Variant> values);

    // A client-side filter: records it rejects are not kept.
    std::function<bool(DataSet&)> OnFilterRecord;
    bool Filtered() const { return m_filtered; }
    virtual void SetFiltered(bool filtered);

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforePost, AfterPost, BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete, BeforeInsert, AfterInsert;
    Event BeforeEdit, AfterEdit, BeforeScroll, AfterScroll;
    Event BeforeRefresh, AfterRefresh, OnNewRecord;

signals:
    // For item models: structural changes come in about-to / done pairs.
    void ModelAboutToReset();
    void ModelReset();
    void RowsAboutToBeInserted(int first, int last);
    void RowsInserted();
    void RowsAboutToBeRemoved(int first, int last);
    void RowsRemoved();
    void RowChanged(int row);
    // Values of any record may have changed (told after the controls were disabled).
    void AllRowsChanged();
    void CurrentRowChanged(int row);
    void StateChanged();

protected:
    // The source. InternalOpen defines the fields (DefineField) and makes records available;
    // InternalFetch appends at most `count` records through AppendRecord and returns false
    // when the source has no more.
    virtual void InternalOpen() = 0;
    virtual bool InternalFetch(int count) = 0;
    virtual void InternalClose() {}
    // Writes the current record (values in CurrentValues(), the values before the edit in
    // OldValues()); throws to keep the edit.
    virtual void InternalPost(bool inserting);
    virtual void InternalDelete();
    // Default: reopen and return to the same record (by the key fields when set, else by
    // position).
    virtual void InternalRefresh();
    virtual void InternalInsert() {}
    virtual bool GetCanModify() const { return !m_readOnly; }
    // Every notification to the controls passes here.
    virtual void DataEvent(kis::data::DataEvent event, int info);

    virtual void DoBeforeOpen() { Fire(BeforeOpen); }
    virtual void DoAfterOpen() { Fire(AfterOpen); }
    virtual void DoBeforeClose() { Fire(BeforeClose); }
    virtual void DoAfterClose() { Fire(AfterClose); }
    virtual void DoBeforePost() { Fire(BeforePost); }
    virtual void DoAfterPost() { Fire(AfterPost); }
    virtual void DoBeforeCancel() { Fire(BeforeCancel); }
    virtual void DoAfterCancel() { Fire(AfterCancel); }
    virtual void DoBeforeDelete() { Fire(BeforeDelete); }
    virtual void DoAfterDelete() { Fire(AfterDelete); }
    virtual void DoBeforeInsert() { Fire(BeforeInsert); }
    virtual void DoAfterInsert() { Fire(AfterInsert); }
    virtual void DoBeforeEdit() { Fire(BeforeEdit); }
    virtual void DoAfterEdit() { Fire(AfterEdit); }
    virtual void DoBeforeScroll() { Fire(BeforeScroll); }
    virtual void DoAfterScroll() { Fire(AfterScroll); }
    virtual void DoBeforeRefresh() { Fire(BeforeRefresh); }
    virtual void DoAfterRefresh() { Fire(AfterRefresh); }
    virtual void DoOnNewRecord() { Fire(OnNewRecord); }

    // For descendants while opening: the field that receives the source's column of that name
    // (a persistent one, given its type now, or a new one); none when persistent fields leave
    // the column out. Records carry one value per field, in field order.
    Field* DefineField(const QString& name, FieldType type, int size);
    // After defining: persistent fields that the source does not have are an error.
    void CheckFieldsDefined() const;
    void AppendRecord(std::vector<Variant> values);
    // Drops the fetched records and refetches from a reopened source (no events).
    void ResetRecords();
    const std::vector<Variant>& CurrentValues() const;
    std::vector<Variant>& MutableCurrentValues();
    const std::vector<Variant>& OldValues() const { return m_oldValues; }
    // Key fields used to find the current record again after a refresh ("ID" or "A;B").
    void SetKeyFields(const QString& fields) { m_keyFields = fields; }
    const QString& KeyFields() const { return m_keyFields; }
    void SetState(DataSetState state);
    void Fire(const Event& event)
    {
        if (event)
            event(*this);
    }

private:
    friend class Field;
    Variant FieldValue(const Field& field) const;
    void SetFieldValue(const Field& field, const Variant& value);
    Variant OldFieldValue(const Field& field) const;
    void CheckActive() const;
    void UnbindFields();
    void CheckRequiredFields() const;
    void CheckBufferedRow(int row) const;
    // The client-side filter's judgement of a record's values (resized to the fields).
    bool PassesFilter(std::vector<Variant>& values);
    bool EnsureRow(qint64 row);
    void MoveTo(qint64 row, bool bof, bool eof);
    void RemoveRow(qint64 row);
    void InsertAt(qint64 row, bool eof);
    bool Matches(int row, const std::vector<Field*>& fields, const std::vector<Variant>& values,
                 LocateOptions options) const;

    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<std::vector<Variant>> m_rows;
    std::vector<std::vector<Variant>> m_pending; // fetched, not yet announced
    const std::vector<Variant>* m_filterRecord = nullptr;
    std::vector<Variant> m_oldValues;
    qint64 m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_allFetched = true;
    DataSetState m_state = DataSetState::Inactive;
    int m_bufferChunks = 1000;
    bool m_readOnly = false;
    bool m_filtered = false;
    int m_disableCount = 0;
    enum MissedEvent
    {
        MissedScroll = 0x1,
        MissedRecordChange = 0x2,
        MissedUpdateState = 0x4
    };
    int m_missedEvents = 0;
    QString m_keyFields;
};

} // namespace kis::data

Q_DECLARE_OPERATORS_FOR_FLAGS(kis::data::LocateOptions)
