#pragma once

#include "appframe/db/ac_DBComponents.h"
#include "appframe/runtime/ac_Exception.h"

#include "core/Variant.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class TacMemTable;

namespace kis::data {
class DataSetModel;
}

class EStatesError : public EacException
{
public:
    explicit EStatesError(const QString& message, QObject* sender = nullptr) : EacException(message, sender)
    {}
};

// Which record states a table uses and to which its records move on automatically; each field is
// named after the column it is read from.
struct TTableStatesOptions
{
    bool SUP_REGISTERED = false;
    bool SUP_CONTROLLED = false;
    bool SUP_ACT_BALANCE = false;
    bool SUP_ACT_ACCOUNT = false;
    bool SUP_ACTIVATED = false;
    bool SUP_CLOSED = false;
    bool AUTO_FWD_TO_REGISTERED = false;
    bool AUTO_FWD_TO_CONTROLLED = false;
    bool AUTO_FWD_TO_ACT_BALANCE = false;
    bool AUTO_FWD_TO_ACT_ACCOUNT = false;
    bool AUTO_FWD_TO_ACTIVATED = false;
    bool AUTO_FWD_TO_CLOSED = false;
    bool SUP_CONFIRMED = false;
};

// The catalogue of record states (STAV_ZAZNAMU 0 to 6) of the company database: the states' names
// and, per table, the states it uses. Loaded whole when activated; lookups leave the tables'
// current rows where they are, so that controls bound to them keep theirs.
class TacStates : public QObject
{
    Q_OBJECT
public:
    explicit TacStates(QObject* owner = nullptr);
    ~TacStates() override;

    bool Active() const { return m_active; }
    // True loads both tables (the error dialog on failure); False closes them.
    void SetActive(bool value);
    TacTransaction* Transaction() const { return m_transaction; }
    // None makes the catalogue inactive.
    void SetTransaction(TacTransaction* transaction);

    // ID and NAME of every state.
    TacMemTable* States() const { return m_states.get(); }
    void SetStates(std::unique_ptr<TacMemTable> states);
    // TABLE_NAME and the options of every table that uses states.
    TacMemTable* StatesOptions() const { return m_statesOptions.get(); }
    void SetStatesOptions(std::unique_ptr<TacMemTable> options);
    // The list source of record-state lookups.
    kis::data::DataSetModel* DataSource() const { return m_dataSource.get(); }

    // The state's name, empty when there is none; EStatesError while inactive.
    QString GetState(int id) const;
    // The ID of the state of that name (any case), -1 when none; EStatesError while inactive.
    int GetStateIndex(const QString& name) const;
    int GetStatesCount() const;
    // The bit of a state in a state filter: 1 for state 0 up to 64 for state 6.
    static int GetStateBitConst(int index) { return 1 << index; }
    // Fills the options of the table (any case); nothing for an empty name; EStatesError for a
    // table without options and while inactive.
    void TableStatesOptions(const QString& tableName, TTableStatesOptions& options) const;
    // The supported states 1 to 6 in ascending order at positions 1..n of an array of n + 2
    // values whose first and last stay empty.
    static kis::Variant TableStatesOptionsToVarArray(const TTableStatesOptions& options);

private:
    void CheckActive() const;

    bool m_active = false;
    QPointer<TacTransaction> m_transaction;
    std::unique_ptr<TacMemTable> m_states;
    std::unique_ptr<TacMemTable> m_statesOptions;
    std::unique_ptr<kis::data::DataSetModel> m_dataSource;
};
