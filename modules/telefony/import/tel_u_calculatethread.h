#pragma once

#include "fb/Attachment.h"

#include <QString>
#include <QThread>

#include <array>
#include <cstdint>
#include <optional>

namespace kis::fb {
class Transaction;
}

namespace telefony {

// The steps of the recalculation in the order they run: the procedure's part (ACAST) and the name
// of the step's progress entry.
struct TTelCalculationStep
{
    int Part;
    const char* ProgressName;
};
extern const std::array<TTelCalculationStep, 8> CalculationSteps;

// The error that ended a recalculation.
struct TTelCalculationFailure
{
    QString Message;
    std::intptr_t GdsCode = 0; // 0 for an error that is not the database's
    bool LockConflict = false; // another transaction holds a table the recalculation reserves

    // "messages.modules.telefony.errors...." the window shows.
    QString MessageKey() const;
};

// The recalculation of calls on a connection and in a transaction of its own, in a thread of its
// own. Every step runs in the one transaction that reserves the tables the steps touch; it is
// committed, with the change flags cleared, only when every step succeeded. A step that fails
// ends the run: everything is rolled back and the flags stay set.
class TCalculateThread : public QThread
{
    Q_OBJECT
public:
    // The connection parameters of the company database (the application's base connection).
    TCalculateThread(bool changedOnly, const kis::fb::ConnectionParams& connection,
                     QObject* parent = nullptr);
    // Waits for the run to end.
    ~TCalculateThread() override;

    bool ChangedOnly() const { return m_changedOnly; }
    // After finished(): whether the run was committed, and the error that ended it otherwise.
    bool Succeeded() const { return m_succeeded; }
    const std::optional<TTelCalculationFailure>& Failure() const { return m_failure; }

signals:
    // From the worker thread after each step, with the step's part; receivers in other threads get
    // it queued.
    void StepDone(int part, bool succeeded);
    void CalcDone(bool succeeded);

protected:
    void run() override;

private:
    void Calculate(kis::fb::Attachment& database, kis::fb::Transaction& transaction);
    void Fail(const std::exception& error);

    const bool m_changedOnly;
    const kis::fb::ConnectionParams m_connection;
    bool m_succeeded = false;
    std::optional<TTelCalculationFailure> m_failure;
};

// Where a running recalculation is, as another attachment reads it (in a read-committed
// transaction); nullopt while any of the three values is unknown.
struct TTelCalculationProgress
{
    int Step = 0;
    int RecordsCount = 0;
    int ActualRecord = 0;
};
std::optional<TTelCalculationProgress> ReadCalculationProgress(kis::fb::Attachment& database,
                                                               kis::fb::Transaction& transaction);

// True when a recalculation is due: a change flag is set, or calls or payments wait for it. Starts
// the transaction when it is not active (and leaves it running).
bool NabizetPrepocet(kis::fb::Attachment& database, kis::fb::Transaction& transaction);

} // namespace telefony
