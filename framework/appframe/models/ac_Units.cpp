/*
 * Keeps an in-memory copy of the organisational units, their items and their group memberships in
 * step with the database. Stored procedures are read into temporary rows, the rows are merged into
 * the TacUnit and TacUnitItem objects already held, and listeners are then told which kinds of
 * data changed. TUnitsSettings holds the switches and type lists beside them, and a changed switch
 * makes TacUnits read its data again. Both models work on one transaction, which must be set
 * before they can be activated. Database events start the later reads, while the look-ups work on
 * memory alone.
 */
#include "ac_Units.h"

#include "ac_Listeners.h"
#include "ac_ModelLists.h"
#include "appframe/appframeStrings.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_MemTable.h"
#include "appframe/db/ac_ModelProc.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/runtime/ac_Exception.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "fb/Events.h"

#include <QMetaObject>

#include <array>
#include <set>

using appframeStrings::Text;
using kis::Variant;

namespace {

// DBEventAlert sorts incoming names by prefix and not by this list, so a name added here is acted
// on only if it starts with GLO_UTVARY_ or GLO_POLOZKY_UTVARU_. The array size has to follow the
// list: a larger size would leave null pointers for ListenToEvents to convert.
constexpr std::array<const char*, 9> UnitEventNames{
    "GLO_UTVARY_I",         "GLO_UTVARY_U",         "GLO_UTVARY_D",
    "GLO_UTVARY_SKUPINY_I", "GLO_UTVARY_SKUPINY_U", "GLO_UTVARY_SKUPINY_D",
    "GLO_POLOZKY_UTVARU_I", "GLO_POLOZKY_UTVARU_U", "GLO_POLOZKY_UTVARU_D"};

const QString SettingsReadError = QStringLiteral("Chyba při načítání nastavení!");

Variant Column(const TacSelectProc& row, const char* name)
{
    return row.FieldByName(QString::fromLatin1(name)).Value();
}

// 0 for a null.
int IntColumn(const TacSelectProc& row, const char* name)
{
    const Variant value = Column(row, name);
    return value.IsEmptyOrNull() ? 0 : value.AsInt();
}

QDate DateColumn(const TacSelectProc& row, const char* name)
{
    // A null becomes an invalid QDate, which GetIsClosed and GetIsClosedTheDate take as no end
    // date.
    const Variant value = Column(row, name);
    return value.IsEmptyOrNull() ? QDate() : value.AsDate();
}

QDateTime DateTimeColumn(const TacSelectProc& row, const char* name)
{
    const Variant value = Column(row, name);
    return value.IsEmptyOrNull() ? QDateTime() : value.AsDateTime();
}

// ASCII letters without regard to case, any other character exactly.
bool SameCode(const QString& a, const QString& b)
{
    // Equal lengths are also what makes reading b[i] in the loop valid.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        // Upper and lower case lie 32 apart in ASCII, so 'A' (65) becomes 'a' (97). "ab1"
        // therefore equals "AB1", while "č" and "Č" stay different because both lie outside A to
        // Z.
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (lower(x) != lower(y))
            return false;
    }
    return true;
}

template <class T> int IndexWhere(const std::vector<std::unique_ptr<T>>& list, auto&& match)
{
    // Duplicates resolve to the lowest index, and an empty list gives -1. The search is linear, so
    // every look-up by ID or code walks the list.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (match(*list[i]))
            return static_cast<int>(i);
    return -1;
}

// The rights form of a search: the first match counts, and only when it is visible.
template <class T> int VisibleIndex(const std::vector<std::unique_ptr<T>>& list, int index)
{
    // The index must be -1 or valid for the list. With the code "A1" hidden at index 2 and visible
    // at index 5, the search stops at 2 and the answer is -1, not 5.
    return index >= 0 && list[index]->Visible() ? index : -1;
}

template <class T> int CountWhere(const std::vector<std::unique_ptr<T>>& list, auto&& match)
{
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [&](const auto& x) { return match(*x); }));
}

// Copies the value and answers whether it differed.
template <class T> bool Take(T& held, const T& read)
{
    // An equal value is left alone and answers False; this is how a refresh that read the same
    // data ends up reporting no change.
    if (held == read)
        return false;
    held = read;
    return true;
}

// A failing listener must not keep the others from hearing.
void CallQuietly(const std::function<void()>& call)
{
    // Everything thrown is swallowed here, whatever its type, so a listener's failure is neither
    // shown nor logged by this code.
    try {
        call();
    } catch (...) {
    }
}

// Cancels, closes and replaces the table by the open reader's rows.
void CopyIntoTable(TacSelectProc& reader, std::unique_ptr<TacMemTable>& table)
{
    // The new table is filled before the old one is touched, so an import that throws leaves the
    // caller with its former rows.
    auto fresh = std::make_unique<TacMemTable>();
    fresh->DisableControls();
    fresh->ImportFromDataSet(reader);
    fresh->EnableControls();
    if (table) {
        table->Cancel();
        table->Close();
    }
    // The former table object is destroyed here. A pointer obtained earlier from UnitTypes,
    // CostTypes or UnitsGroups is then dangling, so callers have to fetch it again after a reload.
    table = std::move(fresh);
}

// --- rows read from the database ---

struct UnitRow
{
    // The part shared by units and items, compared and copied as a whole by TakeRecord. The fields
    // below it that belong to one kind only are copied one by one, so a new one must be added in
    // ReadRows and in both the update and the insert step.
    TacUnitRecord Record;
    std::optional<quint64> Rights; // none when the text was no mask
    QDate StartDate;
    int UnitTypeID = 0;
    QString UnitTypeDescription;
    int UnitID = 0;     // items: the owning unit
    int ItemKindID = 0; // items
};

} // namespace

struct TacUnits::Rows
{
    // The struct is completed here and only declared in the header, because UnitRow lives in this
    // file's unnamed namespace.
    std::vector<UnitRow> Units;
    std::vector<UnitRow> Items;
};

namespace {

UnitRow ReadCommon(const TacSelectProc& row)
{
    UnitRow read;
    TacUnitRecord& r = read.Record;
    r.ID = IntColumn(row, "ID");
    r.IDReference = IntColumn(row, "ID_REFERENCE");
    r.Code = Column(row, "KOD").AsString();
    r.Name = Column(row, "NAZEV").AsString();
    r.EndDate = DateColumn(row, "DATUM_UKONCENI");
    r.Description = Column(row, "POPIS").AsString();
    r.CostTypeID = IntColumn(row, "ID_TYPU_NAKLADU");
    r.CostTypeDescription = Column(row, "POPIS_TYPU_NAKLADU").AsString();
    // Only the low byte decides: null and 0 give False, 1 gives True, and 256 would give False as
    // well.
    r.Special = static_cast<quint8>(IntColumn(row, "SPECIALNI")) != 0;
    read.Rights = RightsMaskFromText(Column(row, "RIGHTS").AsString());
    // The 0 only fills the record when the text was no mask. Whoever uses the row must look at
    // read.Rights to tell that case from a real mask of 0.
    r.Rights = read.Rights.value_or(0);
    // A null gives 0, which is srDateAcquisition. The number is cast without a range check, so a
    // value outside the enumeration is kept as it is.
    r.StateRecord = static_cast<TStateRecord>(static_cast<quint8>(IntColumn(row, "STAV_ZAZNAMU")));
    r.DateAcquired = DateTimeColumn(row, "DATUM_PORIZENO");
    r.DateRegistered = DateTimeColumn(row, "DATUM_ZARAZENO");
    r.DateControlled = DateTimeColumn(row, "DATUM_KONTROLOVANO");
    r.DateClosed = DateTimeColumn(row, "DATUM_UZAVRENO");
    return read;
}

// Takes over the read values; a row whose rights were no mask keeps the held rights.
bool TakeRecord(TacUnitRecord& held, const UnitRow& row)
{
    TacUnitRecord read = row.Record;
    // With held rights of 1 and an unreadable mask, the row's 0 is replaced by 1 before the
    // comparison. The unit stays visible, and the bad text alone does not count as a change.
    if (!row.Rights)
        read.Rights = held.Rights;
    // Only the TacUnitRecord part of the object is compared and assigned, so a unit's item list
    // and back pointer survive an update. The comparison is the defaulted operator==, so a field
    // added to the record takes part by itself.
    return Take(held, read);
}

} // namespace

bool TacUnitRecord::Visible() const
{
    // Rights of 1 show an ordinary record but not a special one, which needs 1 + 2^40 =
    // 1099511627777. Bit 40 without bit 0 shows nothing.
    return GetBit64(Rights, UnitsRightVisible) && (!Special || GetBit64(Rights, UnitsRightSpecial));
}

// --- TacUnit ---

TacUnitItem* TacUnit::GetUnitItemByID(int id) const
{
    return ItemOrNone(m_items, GetIndexOfByID(id));
}

TacUnitItem* TacUnit::GetUnitItemByIDRights(int id) const
{
    return ItemOrNone(m_items, GetIndexOfByIDRights(id));
}

TacUnitItem* TacUnit::GetUnitItemByCode(const QString& code) const
{
    return ItemOrNone(m_items, GetIndexOfByCode(code));
}

TacUnitItem* TacUnit::GetUnitItemByCodeRights(const QString& code) const
{
    return ItemOrNone(m_items, GetIndexOfByCodeRights(code));
}

int TacUnit::GetIndexOfByID(int id) const
{
    return IndexWhere(m_items, [id](const TacUnitItem& item) { return item.ID == id; });
}

int TacUnit::GetIndexOfByIDRights(int id) const
{
    return VisibleIndex(m_items, GetIndexOfByID(id));
}

int TacUnit::GetIndexOfByCode(const QString& code) const
{
    return IndexWhere(m_items, [&](const TacUnitItem& item) { return SameCode(item.Code, code); });
}

int TacUnit::GetIndexOfByCodeRights(const QString& code) const
{
    return VisibleIndex(m_items, GetIndexOfByCode(code));
}

int TacUnit::GetUnitItemsCountRights() const
{
    return CountWhere(m_items, [](const TacUnitItem& item) { return item.Visible(); });
}

int TacUnit::GetUnitItemsSpecialCount() const
{
    return CountWhere(m_items, [](const TacUnitItem& item) { return item.Special; });
}

int TacUnit::GetUnitItemsSpecialCountRights() const
{
    // Visible already demands both bits of a special item. Of three special items with the rights
    // 1, 2^40 and 2^40 + 1, only the last is counted.
    return CountWhere(m_items, [](const TacUnitItem& item) { return item.Special && item.Visible(); });
}

TacUnitItem* TacUnit::GetUnitItem(int index) const
{
    return ItemAt(m_items, index);
}

TacUnitItem* TacUnit::GetUnitItemRights(int index) const
{
    // The index counts hidden items too. To walk the visible items, run up to GetUnitItemsCount
    // and skip the nulls; running up to GetUnitItemsCountRights would miss items behind a hidden
    // one.
    TacUnitItem* item = ItemAt(m_items, index);
    return item->Visible() ? item : nullptr;
}

void TacUnit::GetGroupsID(QStringList& groups) const
{
    // Cleared before the checks, so the caller gets an empty list, not its old contents, when the
    // unit has no model, the table is not active or a column is absent.
    groups.clear();
    const TacMemTable* table = m_units ? m_units->UnitsGroups() : nullptr;
    if (!table || !table->Active())
        return;
    const int unitColumn = table->ColumnIndex(QStringLiteral("ID_GLO_UTVARY"));
    const int groupColumn = table->ColumnIndex(QStringLiteral("ID_GLO_SKUPINY_UTVARU"));
    if (unitColumn < 0 || groupColumn < 0)
        return;
    // The whole group table is walked for each call. A group stored twice for the unit appears
    // twice, and neither the user's rights nor the unit's state plays a part.
    for (int record = 0; record < table->StoredRecordCount(); ++record)
        if (table->StoredValue(record, unitColumn).AsInt() == ID)
            groups << table->StoredValue(record, groupColumn).AsString();
}

// --- TUnitsSettings ---

TUnitsSettings::TUnitsSettings(QObject* owner)
    : QObject(owner), m_logger(FindLogger(owner)), m_unitTypes(std::make_unique<TacMemTable>()),
      m_costTypes(std::make_unique<TacMemTable>()), m_reader(new TacSelectProc(this))
{
    m_reader->setObjectName(QStringLiteral("spSettings"));
}

TUnitsSettings::~TUnitsSettings()
{
    // Set first, so that a DBEventAlert or ChangeProc reached during destruction returns at once.
    // OnChange is dropped next because it leads back into the owner.
    m_destroying = true;
    OnChange = nullptr;
    m_events.reset();
}

void TUnitsSettings::SetTransaction(TacTransaction* transaction)
{
    if (!transaction || transaction == m_transaction)
        return;
    m_transaction = transaction;
    // Only an active model listens, so a new transaction moves the listener at once or leaves it
    // to SetActive. The switches and tables are not read again here.
    if (m_active)
        m_events = ListenToDatabaseEvents(m_transaction, {QStringLiteral("UNITS_SETTINGS_CHANGE")}, this,
                                          [this](const QStringList& names) { DBEventAlert(names); });
}

void TUnitsSettings::SetActive(bool active)
{
    // The transaction is tested in both directions, so switching off also does nothing when the
    // test fails.
    if (active == m_active || !IsTransactionActive(this, m_transaction, SettingsReadError, false))
        return;
    if (!active) {
        m_events.reset();
        RollbackQuietly(m_transaction);
        m_active = false;
        return;
    }
    m_events = ListenToDatabaseEvents(m_transaction, {QStringLiteral("UNITS_SETTINGS_CHANGE")}, this,
                                      [this](const QStringList& names) { DBEventAlert(names); });
    m_active = true;
    // A switch that differs from its held value calls OnChange from within Refresh, before
    // ChangeProc tells the registered listeners. ChangeProc runs on activation whether or not a
    // switch changed.
    Refresh();
    ChangeProc();
}

bool TUnitsSettings::ReadFlags(const QString& procName, const QString& tableName,
                               const std::vector<std::pair<const char*, bool*>>& flags)
{
    TacProcParams params;
    if (!tableName.isEmpty())
        params.emplace_back(QStringLiteral("TABLE_NAME"), tableName);
    bool changed = false;
    bool first = true;
    // Without a row the flags keep their values and the answer is False.
    ReadProcRows(*m_reader, m_transaction, procName, params, [&](const TacSelectProc& row) {
        // The first row finds True in first and leaves False behind; later rows are passed over.
        if (!std::exchange(first, false))
            return;
        // Take stands on the left of || on purpose: the other way round, the first difference
        // would stop the remaining flags from being copied. The number is cut to its low byte
        // before the test against 0.
        for (const auto& [column, flag] : flags)
            changed = Take(*flag, static_cast<quint8>(Column(row, column).AsInt()) != 0) || changed;
    });
    return changed;
}

void TUnitsSettings::ReadTable(const QString& procName, std::unique_ptr<TacMemTable>& table)
{
    m_reader->SetTransaction(m_transaction);
    m_reader->SetDatabase(m_transaction->DefaultDatabase());
    m_reader->SetProcName(procName);
    m_reader->ParamByName(QStringLiteral("AID")).SetValue(Variant::Null());
    m_reader->Open();
    try {
        // The one reader serves every procedure of this class, so it has to be closed on failure
        // too before the error travels on to Refresh.
        CopyIntoTable(*m_reader, table);
    } catch (...) {
        m_reader->Close();
        throw;
    }
    m_reader->Close();
}

void TUnitsSettings::Refresh()
{
    TacSQLWaitCursor cursor;
    if (!IsTransactionActive(this, m_transaction, {}, false))
        return;
    bool changed = false;
    try {
        // A transaction that is already open is joined, and the Commit below then ends it together
        // with whatever else was done in it.
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
        changed = ReadFlags(QStringLiteral("P_SYS$UNITS_SETTINGS_R"), {},
                            {{"ALLOW_SPECIAL", &m_allowSpecial},
                             {"ALLOW_UNIT_TYPES", &m_allowUnitTypes},
                             {"ALLOW_TYPES_OF_PROCESSING", &m_allowTypesOfProcessing}});
        // Both calls use the same procedure and differ only in TABLE_NAME, which selects the
        // register the two flags belong to. ReadFlags is called before the test of changed so that
        // no read is skipped.
        changed = ReadFlags(QStringLiteral("P_GLO_UTVARY_POLOZKY_SPEC_R_R"), QStringLiteral("GLO_UTVARY"),
                            {{"ALLOW_SPECIAL", &m_unitsAllowSpecial}, {"ALLOW_NEW", &m_unitsAllowNew}}) ||
                  changed;
        changed =
            ReadFlags(QStringLiteral("P_GLO_UTVARY_POLOZKY_SPEC_R_R"), QStringLiteral("GLO_POLOZKY_UTVARU"),
                      {{"ALLOW_SPECIAL", &m_unitItemsAllowSpecial}, {"ALLOW_NEW", &m_unitItemsAllowNew}}) ||
            changed;
        ReadTable(QStringLiteral("P_GLO_TYPY_UTVARU_R"), m_unitTypes);
        ReadTable(QStringLiteral("P_GLO_TYPY_NAKLADU_R"), m_costTypes);
        m_transaction->Commit();
    } catch (const std::exception& error) {
        RollbackQuietly(m_transaction);
        ShowFailure(error, SettingsReadError, this);
    }
    // Called after the commit or rollback because the handler in TacUnits starts and ends work on
    // the same transaction. Switches taken over by a ReadFlags call that finished before a later
    // failure are still told.
    if (changed && OnChange)
        OnChange(this);
}

void TUnitsSettings::ChangeProc()
{
    if (m_destroying)
        return;
    m_listeners.ForEach("SettingsChange(QObject*)", [this](QObject* listener) {
        CallQuietly([&] {
            // The direct connection runs the listener's method before this call returns, in the
            // calling thread. The method is found by name at run time, so it must be a slot or
            // invokable and take exactly a QObject*.
            QMetaObject::invokeMethod(listener, "SettingsChange", Qt::DirectConnection,
                                      Q_ARG(QObject*, this));
        });
        return true;
    });
}

void TUnitsSettings::DBEventAlert(const QStringList& eventNames)
{
    // Events that arrive before activation, after deactivation or during destruction are dropped,
    // as are names other than the one listened for.
    if (m_destroying || !m_active ||
        !eventNames.contains(QLatin1String("UNITS_SETTINGS_CHANGE"), Qt::CaseInsensitive))
        return;
    if (!IsTransactionActive(this, m_transaction, SettingsReadError, false))
        return;
    TacHourGlassCursor cursor;
    Refresh();
}

// --- TacUnits ---

TacUnits::TacUnits(QObject* owner)
    : QObject(owner), m_logger(FindLogger(owner)), m_settings(std::make_unique<TUnitsSettings>(this)),
      m_groups(std::make_unique<TacMemTable>()), m_unitsReader(new TacSelectProc(this)),
      m_itemsReader(new TacSelectProc(this)), m_groupsReader(new TacSelectProc(this))
{
    m_unitsReader->setObjectName(QStringLiteral("spUnitsRead"));
    m_itemsReader->setObjectName(QStringLiteral("spUnitItemsRead"));
    m_groupsReader->setObjectName(QStringLiteral("spUnitsInGroupsRead"));
    // ChangeSettings is virtual, so a derived model can decide what a changed switch leads to. The
    // settings never outlive the model, which owns them, so the captured pointer stays valid.
    m_settings->OnChange = [this](QObject* sender) { ChangeSettings(sender); };
}

TacUnits::~TacUnits()
{
    m_destroying = true;
    // Events and the settings callback are cut off before the units go, so that nothing can start
    // a Refresh on a half-destroyed model. The readers are children of the model and are deleted
    // by QObject.
    m_events.reset();
    m_settings->OnChange = nullptr;
    Clear();
    RollbackQuietly(m_transaction);
}

void TacUnits::SetTransaction(TacTransaction* transaction)
{
    if (!transaction || transaction == m_transaction)
        return;
    m_transaction = transaction;
    // The settings follow the model's transaction, so both listen on the same one. Units already
    // loaded stay as they are until the next refresh.
    m_settings->SetTransaction(transaction);
    if (m_active)
        ListenToEvents();
}

void TacUnits::ListenToEvents()
{
    QStringList names;
    for (const char* name : UnitEventNames)
        names << QString::fromLatin1(name);
    // The old listener goes before the new one is made, so the two never exist together and an
    // event is not handled twice.
    m_events.reset();
    m_events = ListenToDatabaseEvents(m_transaction, names, this,
                                      [this](const QStringList& names) { DBEventAlert(names); });
}

void TacUnits::SetActive(bool active)
{
    if (active == m_active || m_destroying)
        return;
    if (!IsTransactionActive(this, m_transaction, Text(appframeStrings::EUnitsReadError), false))
        return;
    if (!active) {
        m_settings->SetActive(false);
        m_events.reset();
        Clear();
        RollbackQuietly(m_transaction);
        m_active = false;
        return;
    }
    m_settings->SetTransaction(m_transaction);
    // The switches start as False, so any that is read as True triggers OnChange and through it a
    // full Refresh of this model. The units may then be loaded already, and the merge below finds
    // only what changed since.
    m_settings->SetActive(true);
    ListenToEvents();
    TacSQLWaitCursor cursor;
    try {
        // ReadRows has shown its error and rolled back when it answers none. Activation goes on in
        // that case with whatever the model holds, and later events can fill it.
        if (std::optional<Rows> rows = ReadRows()) {
            Merge(*rows);
            ReloadUnitsGroups();
        }
        CommitQuietly(m_transaction);
    } catch (const std::exception& error) {
        RollbackQuietly(m_transaction);
        m_events.reset();
        ShowFailure(error, Text(appframeStrings::EUnitsActivationError), this);
        return;
    }
    // Set only after loading, so DBEventAlert ignores events that come in meanwhile. All three
    // kinds are then reported whatever Merge answered.
    m_active = true;
    ChangeProc(TChangeProc(cpUnits) | cpUnitItems | cpUnitsGroups);
}

std::optional<TacUnits::Rows> TacUnits::ReadRows()
{
    Rows rows;
    const auto read = [&](TacSelectProc& reader, const char* proc, const char* failure,
                          std::vector<UnitRow>& into, bool items) {
        try {
            // On success the transaction is left open for the caller, which reads the groups in it
            // and then commits. The items are read in the transaction the units opened.
            if (!m_transaction->InTransaction())
                m_transaction->StartTransaction();
            ReadProcRows(reader, m_transaction, QString::fromLatin1(proc), {}, [&](const TacSelectProc& row) {
                UnitRow unit = ReadCommon(row);
                if (items) {
                    unit.UnitID = IntColumn(row, "ID_GLO_UTVARY");
                    unit.ItemKindID = IntColumn(row, "ID_DRUHU_POLOZKY");
                } else {
                    unit.StartDate = DateColumn(row, "DATUM_ZAHAJENI");
                    unit.UnitTypeID = IntColumn(row, "ID_TYPU_UTVARU");
                    unit.UnitTypeDescription = Column(row, "POPIS_TYPU_UTVARU").AsString();
                }
                // Rows are only collected here. Memory is touched later by Merge, so an error
                // halfway through a read cannot leave the model partly updated.
                into.push_back(std::move(unit));
            });
            return true;
        } catch (const std::exception& error) {
            RollbackQuietly(m_transaction);
            ShowFailure(error, Text(failure), this);
            return false;
        }
    };
    TacSQLWaitCursor cursor;
    // The || skips the items once the units have failed, so only one error is shown.
    if (!read(*m_unitsReader, "P_GLO_UTVARY_UNITS_R", appframeStrings::EUnitsReadError, rows.Units, false) ||
        !read(*m_itemsReader, "P_GLO_POLOZKY_UTVARU_UNITS_R", appframeStrings::EUnitItemsReadError,
              rows.Items, true))
        return std::nullopt;
    return rows;
}

TChangeProc TacUnits::Merge(const Rows& rows)
{
    TChangeProc changes;
    // The order matters. Updates come before inserts so that new objects are not compared with
    // their own rows, and units are inserted before items because an item is attached to a unit
    // that must already be in the list.
    if (FindDeletedUnitItems(rows))
        changes |= cpUnitItems;
    if (FindDeletedUnits(rows))
        changes |= cpUnits;
    if (FindUpdatedUnits(rows))
        changes |= cpUnits;
    if (FindUpdatedUnitItems(rows))
        changes |= cpUnitItems;
    if (FindInsertedUnits(rows))
        changes |= cpUnits;
    if (FindInsertedUnitItems(rows))
        changes |= cpUnitItems;
    return changes;
}

bool TacUnits::FindDeletedUnitItems(const Rows& rows)
{
    std::set<int> read;
    for (const UnitRow& row : rows.Items)
        read.insert(row.Record.ID);
    bool changed = false;
    for (const auto& unit : m_units)
        changed =
            std::erase_if(unit->m_items, [&](const auto& item) { return !read.contains(item->ID); }) > 0 ||
            changed;
    return changed;
}

bool TacUnits::FindDeletedUnits(const Rows& rows)
{
    std::set<int> read;
    for (const UnitRow& row : rows.Units)
        read.insert(row.Record.ID);
    // A unit takes its remaining items with it, as it owns them. With units 1, 2 and 3 held and
    // rows for 1 and 3, unit 2 is erased and the others keep their addresses.
    return std::erase_if(m_units, [&](const auto& unit) { return !read.contains(unit->ID); }) > 0;
}

bool TacUnits::FindUpdatedUnits(const Rows& rows)
{
    bool changed = false;
    for (const UnitRow& row : rows.Units) {
        TacUnit* unit = GetUnitByID(row.Record.ID);
        // A row without a held unit is a new one and is left to FindInsertedUnits.
        if (!unit)
            continue;
        changed = TakeRecord(*unit, row) || changed;
        changed = Take(unit->StartDate, row.StartDate) || changed;
        changed = Take(unit->UnitTypeID, row.UnitTypeID) || changed;
        changed = Take(unit->UnitTypeDescription, row.UnitTypeDescription) || changed;
    }
    return changed;
}

bool TacUnits::FindUpdatedUnitItems(const Rows& rows)
{
    bool changed = false;
    for (const UnitRow& row : rows.Items) {
        TacUnit* unit = GetUnitByID(row.UnitID);
        TacUnitItem* item = unit ? unit->GetUnitItemByID(row.Record.ID) : nullptr;
        if (!item)
            continue;
        changed = TakeRecord(*item, row) || changed;
        changed = Take(item->ItemKindID, row.ItemKindID) || changed;
    }
    return changed;
}

bool TacUnits::FindInsertedUnits(const Rows& rows)
{
    bool changed = false;
    for (const UnitRow& row : rows.Units) {
        // The test sees units added earlier in this loop, so a second row with the same ID is
        // ignored.
        if (GetUnitByID(row.Record.ID))
            continue;
        // A new unit has no earlier rights to fall back on, unlike in TakeRecord, so it is refused
        // and the loop goes on with the next row. It is tried again at the next read.
        if (!row.Rights) {
            ShowFailure(EacException(Text(appframeStrings::EUnitsRightsInvalid)),
                        Text(appframeStrings::EUnitsUnitCreateError), this);
            continue;
        }
        auto unit = std::make_unique<TacUnit>();
        static_cast<TacUnitRecord&>(*unit) = row.Record;
        unit->StartDate = row.StartDate;
        unit->UnitTypeID = row.UnitTypeID;
        unit->UnitTypeDescription = row.UnitTypeDescription;
        // GetGroupsID reaches the group table through this pointer.
        unit->m_units = this;
        m_units.push_back(std::move(unit));
        changed = true;
    }
    return changed;
}

bool TacUnits::FindInsertedUnitItems(const Rows& rows)
{
    bool changed = false;
    for (const UnitRow& row : rows.Items) {
        TacUnit* unit = GetUnitByID(row.UnitID);
        // Items of a unit that FindInsertedUnits refused also end up here, with one message for
        // each such row.
        if (!unit) {
            acMessageDlg(Text(appframeStrings::EUnitsUnitNotExist), mtError, {mbOK}, 0);
            continue;
        }
        if (unit->GetUnitItemByID(row.Record.ID))
            continue;
        if (!row.Rights) {
            ShowFailure(EacException(Text(appframeStrings::EUnitsRightsInvalid)),
                        Text(appframeStrings::EUnitItemsItemCreateError), this);
            continue;
        }
        auto item = std::make_unique<TacUnitItem>();
        static_cast<TacUnitRecord&>(*item) = row.Record;
        item->ItemKindID = row.ItemKindID;
        // The plain pointer stays valid while other units come and go, because the list holds
        // units by unique_ptr and the item is destroyed together with its unit.
        item->m_unit = unit;
        unit->m_items.push_back(std::move(item));
        changed = true;
    }
    return changed;
}

void TacUnits::ReloadUnitsGroups()
{
    m_groupsReader->SetTransaction(m_transaction);
    m_groupsReader->SetDatabase(m_transaction->DefaultDatabase());
    m_groupsReader->SetProcName(QStringLiteral("P_GLO_UTVARY_SKUPINY_R"));
    m_groupsReader->ParamByName(QStringLiteral("AID")).SetValue(Variant::Null());
    // Errors pass to the caller, and so does the duty to end the transaction; SetActive, Refresh
    // and DBEventAlert do both.
    if (!m_transaction->InTransaction())
        m_transaction->StartTransaction();
    m_groupsReader->Open();
    try {
        CopyIntoTable(*m_groupsReader, m_groups);
    } catch (...) {
        m_groupsReader->Close();
        throw;
    }
    m_groupsReader->Close();
}

void TacUnits::Refresh()
{
    if (!IsTransactionActive(this, m_transaction, Text(appframeStrings::EUnitsReadError), false))
        return;
    TacSQLWaitCursor cursor;
    const std::optional<Rows> rows = ReadRows();
    if (!rows)
        return;
    TChangeProc changes = Merge(*rows);
    try {
        ReloadUnitsGroups();
        m_transaction->Commit();
    } catch (const std::exception& error) {
        RollbackQuietly(m_transaction);
        ShowFailure(error, Text(appframeStrings::EUnitsReadError), this);
    }
    // Reached after a failed group read as well, because the merge has already altered memory and
    // the listeners must hear of it.
    ChangeProc(changes | cpUnitsGroups);
}

void TacUnits::ChangeSettings(QObject*)
{
    Refresh();
}

void TacUnits::ChangeProc(TChangeProc changes)
{
    if (m_destroying)
        return;
    m_listeners.ForEach("UnitsChange(QObject*,TChangeProc)", [&](QObject* listener) {
        CallQuietly([&] {
            QMetaObject::invokeMethod(listener, "UnitsChange", Qt::DirectConnection, Q_ARG(QObject*, this),
                                      Q_ARG(TChangeProc, changes));
        });
        return true;
    });
}

void TacUnits::DBEventAlert(const QStringList& eventNames)
{
    if (m_destroying || !m_active)
        return;
    bool groups = false;
    bool records = false;
    for (const QString& eventName : eventNames) {
        const QString name = eventName.toUpper();
        // The group prefix itself begins with GLO_UTVARY_, so it has to be tested first.
        // GLO_UTVARY_SKUPINY_U sets only groups, whereas GLO_UTVARY_U sets only records.
        const bool group = name.startsWith(QLatin1String("GLO_UTVARY_SKUPINY_"));
        groups = groups || group;
        records = records || (!group && (name.startsWith(QLatin1String("GLO_UTVARY_")) ||
                                         name.startsWith(QLatin1String("GLO_POLOZKY_UTVARU_"))));
    }
    if (!groups && !records)
        return;
    if (!IsTransactionActive(this, m_transaction, Text(appframeStrings::EUnitsReadError), false))
        return;
    TacHourGlassCursor cursor;
    TChangeProc changes;
    if (records) {
        // Units and items are read together: the events of one commit arrive in any order, and an
        // item must find its new unit loaded.
        const std::optional<Rows> rows = ReadRows();
        if (!rows)
            return;
        changes = Merge(*rows);
    }
    if (groups) {
        try {
            ReloadUnitsGroups();
            changes |= cpUnitsGroups;
        } catch (const std::exception& error) {
            // The flag for the groups stays unset here, but changes merged from the records are
            // still told below.
            RollbackQuietly(m_transaction);
            ShowFailure(error, Text(appframeStrings::EUnitsReadError), this);
        }
    }
    CommitQuietly(m_transaction);
    // An event whose read brings no difference stays silent, unlike Refresh, which tells its
    // listeners each time it gets past the read.
    if (changes)
        ChangeProc(changes);
}

TacUnit* TacUnits::GetUnitByID(int id) const
{
    return ItemOrNone(m_units, GetIndexOfByID(id));
}

TacUnit* TacUnits::GetUnitByIDRights(int id) const
{
    return ItemOrNone(m_units, GetIndexOfByIDRights(id));
}

TacUnit* TacUnits::GetUnitByCode(const QString& code) const
{
    return ItemOrNone(m_units, GetIndexOfByCode(code));
}

TacUnit* TacUnits::GetUnitByCodeRights(const QString& code) const
{
    return ItemOrNone(m_units, GetIndexOfByCodeRights(code));
}

int TacUnits::GetIndexOfByID(int id) const
{
    return IndexWhere(m_units, [id](const TacUnit& unit) { return unit.ID == id; });
}

int TacUnits::GetIndexOfByIDRights(int id) const
{
    return VisibleIndex(m_units, GetIndexOfByID(id));
}

int TacUnits::GetIndexOfByCode(const QString& code) const
{
    return IndexWhere(m_units, [&](const TacUnit& unit) { return SameCode(unit.Code, code); });
}

int TacUnits::GetIndexOfByCodeRights(const QString& code) const
{
    return VisibleIndex(m_units, GetIndexOfByCode(code));
}

int TacUnits::GetUnitsCountRights() const
{
    return CountWhere(m_units, [](const TacUnit& unit) { return unit.Visible(); });
}

int TacUnits::GetUnitsSpecialCount() const
{
    return CountWhere(m_units, [](const TacUnit& unit) { return unit.Special; });
}

int TacUnits::GetUnitsSpecialCountRights() const
{
    return CountWhere(m_units, [](const TacUnit& unit) { return unit.Special && unit.Visible(); });
}

TacUnit* TacUnits::GetUnit(int index) const
{
    return ItemAt(m_units, index);
}

TacUnit* TacUnits::GetUnitRights(int index) const
{
    // The index runs over all units, hidden ones included, so loop up to GetUnitsCount and skip
    // the nulls.
    TacUnit* unit = ItemAt(m_units, index);
    return unit->Visible() ? unit : nullptr;
}

void TacUnits::GetUnitsInGroups(const QStringList& groups, std::vector<TacUnit*>& units,
                                TUnitsCloseState state) const
{
    UnitsInGroups(groups, units, state, false);
}

void TacUnits::GetUnitsInGroupsRights(const QStringList& groups, std::vector<TacUnit*>& units,
                                      TUnitsCloseState state) const
{
    UnitsInGroups(groups, units, state, true);
}

void TacUnits::UnitsInGroups(const QStringList& groups, std::vector<TacUnit*>& units, TUnitsCloseState state,
                             bool rights) const
{
    // Every early return leaves an empty result, among them an empty list of groups.
    units.clear();
    if (!m_groups || !m_groups->Active() || groups.isEmpty())
        return;
    const int unitColumn = m_groups->ColumnIndex(QStringLiteral("ID_GLO_UTVARY"));
    const int groupColumn = m_groups->ColumnIndex(QStringLiteral("ID_GLO_SKUPINY_UTVARU"));
    if (unitColumn < 0 || groupColumn < 0)
        return;
    for (int record = 0; record < m_groups->StoredRecordCount(); ++record) {
        TacUnit* unit = GetUnitByID(m_groups->StoredValue(record, unitColumn).AsInt());
        if (!unit || (rights && !unit->Visible()))
            continue;
        // Closed means the record state here, not the end date that GetIsClosed tests, so the two
        // can answer differently for the same unit.
        const bool closed = unit->StateRecord == srClosed;
        if ((state == ucsClosed && !closed) || (state == ucsNotClosed && closed))
            continue;
        if (!groups.contains(m_groups->StoredValue(record, groupColumn).AsString(), Qt::CaseInsensitive))
            continue;
        // A unit has one row for each of its groups. If unit 7 is in groups 1 and 2 and both are
        // asked for, the second row finds it in the result and adds nothing.
        if (std::find(units.begin(), units.end(), unit) == units.end())
            units.push_back(unit);
    }
}

void TacUnits::Clear()
{
    // Listeners are not told, and every TacUnit and TacUnitItem pointer handed out before is
    // invalid afterwards. The group table is left as it is.
    for (const auto& unit : m_units)
        unit->m_items.clear();
    m_units.clear();
}
