/*
 * Loads the record states and the per-table options into two memory tables and answers lookups
 * from them without going back to the database. SetActive(true) fills both tables in one
 * transaction, and the lookups that need them call CheckActive first. FindRecord and StoredValue
 * read the stored records by index, which leaves the current row alone. A data-set model sits on
 * the states table and has to be replaced together with it.
 */
#include "ac_States.h"

#include "appframe/appframeStrings.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_MemTable.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSetModel.h"
#include "data/Field.h"

#include <array>

using kis::Variant;

using appframeStrings::Text;

namespace {

// The options in their order, each with the column it is read from.
using OptionField = bool TTableStatesOptions::*;
struct OptionColumn
{
    const char* Column;
    OptionField Field;
};
// The order matters: TableStatesOptionsToVarArray derives the state number from the position, so
// index 0 is state 1 and index 5 is state 6. New options belong after the first six.
constexpr std::array<OptionColumn, 13> OptionColumns{{
    {"SUP_REGISTERED", &TTableStatesOptions::SUP_REGISTERED},
    {"SUP_CONTROLLED", &TTableStatesOptions::SUP_CONTROLLED},
    {"SUP_ACT_BALANCE", &TTableStatesOptions::SUP_ACT_BALANCE},
    {"SUP_ACT_ACCOUNT", &TTableStatesOptions::SUP_ACT_ACCOUNT},
    {"SUP_ACTIVATED", &TTableStatesOptions::SUP_ACTIVATED},
    {"SUP_CLOSED", &TTableStatesOptions::SUP_CLOSED},
    {"AUTO_FWD_TO_REGISTERED", &TTableStatesOptions::AUTO_FWD_TO_REGISTERED},
    {"AUTO_FWD_TO_CONTROLLED", &TTableStatesOptions::AUTO_FWD_TO_CONTROLLED},
    {"AUTO_FWD_TO_ACT_BALANCE", &TTableStatesOptions::AUTO_FWD_TO_ACT_BALANCE},
    {"AUTO_FWD_TO_ACT_ACCOUNT", &TTableStatesOptions::AUTO_FWD_TO_ACT_ACCOUNT},
    {"AUTO_FWD_TO_ACTIVATED", &TTableStatesOptions::AUTO_FWD_TO_ACTIVATED},
    {"AUTO_FWD_TO_CLOSED", &TTableStatesOptions::AUTO_FWD_TO_CLOSED},
    {"SUP_CONFIRMED", &TTableStatesOptions::SUP_CONFIRMED},
}};
// The first six options support the states 1 to 6.
constexpr std::size_t SupportedStatesCount = 6;

// The first record whose column holds the value (texts compared without regard to case), -1 when
// none.
int FindRecord(const TacMemTable& table, const QString& column, const Variant& value)
{
    const int index = table.ColumnIndex(column);
    if (index < 0)
        return -1;
    for (int record = 0; record < table.StoredRecordCount(); ++record) {
        const Variant& stored = table.StoredValue(record, index);
        // Without this skip, a search for ID 0 could match a record whose ID is NULL.
        if (stored.IsEmptyOrNull())
            continue;
        // The type of the searched value picks the comparison, not the column's: a name is
        // compared as text, an ID as a 64-bit integer.
        const bool same = value.Type() == kis::VariantType::Text
                              ? stored.AsString().compare(value.AsString(), Qt::CaseInsensitive) == 0
                              : stored.AsInt64() == value.AsInt64();
        if (same)
            return record;
    }
    return -1;
}

// A missing column gives an empty value, which TableStatesOptions then reads as a switched-off
// option.
Variant StoredValue(const TacMemTable& table, int record, const QString& column)
{
    const int index = table.ColumnIndex(column);
    return index < 0 ? Variant() : table.StoredValue(record, index);
}

} // namespace

TacStates::TacStates(QObject* owner)
    : QObject(owner), m_states(std::make_unique<TacMemTable>()),
      m_statesOptions(std::make_unique<TacMemTable>()),
      m_dataSource(std::make_unique<kis::data::DataSetModel>(m_states.get()))
{
    m_states->setObjectName(QStringLiteral("States"));
    m_statesOptions->setObjectName(QStringLiteral("StatesOptions"));
}

TacStates::~TacStates() = default;

void TacStates::SetStates(std::unique_ptr<TacMemTable> states)
{
    // The model holds a raw pointer to the old table, so it goes first. Pointers obtained earlier
    // from States or DataSource are invalid afterwards.
    m_dataSource.reset();
    m_states = std::move(states);
    m_dataSource = std::make_unique<kis::data::DataSetModel>(m_states.get());
}

void TacStates::SetStatesOptions(std::unique_ptr<TacMemTable> options)
{
    m_statesOptions = std::move(options);
}

// Changing to another transaction does not reload anything; the tables keep their rows until
// SetActive is called again.
void TacStates::SetTransaction(TacTransaction* transaction)
{
    if (transaction == m_transaction)
        return;
    m_transaction = transaction;
    if (!transaction)
        SetActive(false);
}

void TacStates::SetActive(bool value)
{
    if (!value) {
        m_states->Close();
        m_statesOptions->Close();
        m_active = false;
        return;
    }
    TacSQLWaitCursor cursor;
    // When the check fails, the tables and the active flag stay as they were.
    if (!IsTransactionActive(this, m_transaction, Text(appframeStrings::EStatesTransactionNotAssigned),
                             false))
        return;
    TacSelectProc proc(this);
    proc.setObjectName(QStringLiteral("qSetActive"));
    try {
        proc.SetDatabase(m_transaction->DefaultDatabase());
        proc.SetTransaction(m_transaction);
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
        proc.SetStoredProcName(QStringLiteral("P_SYS$STATES_OPTIONS_READ"));
        proc.Open();
        m_statesOptions->ImportFromDataSet(proc);
        // The same reader runs both procedures, so it is closed before it gets the next name.
        proc.Close();
        proc.SetStoredProcName(QStringLiteral("P_SYS$STATES_READ"));
        proc.Open();
        m_states->ImportFromDataSet(proc);
        proc.Close();
        // Set after the import, when the table has its fields, and skipped if there is no NAME.
        if (kis::data::Field* name = m_states->FindField(QStringLiteral("NAME")))
            name->SetDisplayLabel(Text(appframeStrings::csRecordState));
        m_transaction->Commit();
        // Reached only after the commit, so a first load that fails at any step stays inactive.
        m_active = true;
    } catch (const std::exception& error) {
        // A failing rollback is swallowed so that the dialog below shows the original error.
        try {
            if (m_transaction->InTransaction())
                m_transaction->Rollback();
        } catch (...) {
        }
        acShowDatabaseException(error, Text(appframeStrings::EStatesErrorReading), this);
    }
}

void TacStates::CheckActive() const
{
    // The table is tested as well as the flag, because it can be closed or replaced through States
    // and SetStates without the flag changing.
    if (!m_active || !m_states->Active())
        throw EStatesError(Text(appframeStrings::EStatesNotActive));
}

QString TacStates::GetState(int id) const
{
    CheckActive();
    const int record = FindRecord(*m_states, QStringLiteral("ID"), id);
    return record < 0 ? QString() : StoredValue(*m_states, record, QStringLiteral("NAME")).AsString();
}

int TacStates::GetStateIndex(const QString& name) const
{
    CheckActive();
    const int record = FindRecord(*m_states, QStringLiteral("NAME"), name);
    // Returns the ID, not the record's position: a state with ID 4 in the first record gives 4.
    return record < 0 ? -1 : StoredValue(*m_states, record, QStringLiteral("ID")).AsInt();
}

int TacStates::GetStatesCount() const
{
    // Unlike the lookups, this gives 0 while inactive and does not throw.
    return m_active && m_states->Active() ? m_states->StoredRecordCount() : 0;
}

void TacStates::TableStatesOptions(const QString& tableName, TTableStatesOptions& options) const
{
    // Comes before CheckActive, so an empty name is accepted even while inactive and leaves the
    // options untouched.
    if (tableName.isEmpty())
        return;
    CheckActive();
    const int record = FindRecord(*m_statesOptions, QStringLiteral("TABLE_NAME"), tableName);
    // Thrown before any field is assigned, so the caller's options stay unchanged. The cast is
    // needed because the exception takes a non-const sender.
    if (record < 0)
        throw EStatesError(Text(appframeStrings::EStatesOptionsNotSet).arg(tableName),
                           const_cast<TacStates*>(this));
    // Each listed option is overwritten, with NULL as false, so nothing remains from an earlier
    // call with the same struct.
    for (const OptionColumn& option : OptionColumns) {
        const Variant value = StoredValue(*m_statesOptions, record, QString::fromLatin1(option.Column));
        options.*option.Field = !value.IsEmptyOrNull() && value.AsBool();
    }
}

// With SUP_REGISTERED and SUP_ACT_BALANCE set, the result is empty, 1, 3, empty. With no supported
// state it is just the two empty ends. SUP_CONFIRMED and the AUTO_FWD options have no effect here.
Variant TacStates::TableStatesOptionsToVarArray(const TTableStatesOptions& options)
{
    std::vector<Variant> states{Variant()};
    for (std::size_t i = 0; i < SupportedStatesCount; ++i)
        if (options.*OptionColumns[i].Field)
            states.emplace_back(static_cast<int>(i) + 1);
    states.emplace_back();
    return Variant(std::move(states));
}
