#pragma once

#include "core/Variant.h"
#include "fb/Attachment.h"

#include <QPointer>
#include <QSemaphore>
#include <QString>
#include <QThread>

#include <atomic>
#include <exception>
#include <functional>
#include <vector>

class QObject;

namespace kis::fb {
class Transaction;
}

// What the state procedure is called with.
struct TStateConvertParams
{
    int StateIndex = 0;
    QString RecordsRefList;  // reference identities joined by ","
    QString ProgressVarName; // the progress variable
    QString FieldsOrderList; // empty: the list's order
};

// One row of the state procedure's result.
struct TStateConvertResult
{
    kis::Variant RecId;
    kis::Variant RecIdRef;
    QString RecTableName;
    kis::Variant RecUpdated;
    kis::Variant StateIndex;
    QString ExceptionName;
    QString ExceptionText;

    // Only a record the procedure changed counts as done.
    bool Successful() const;
};

// Runs the state procedure in the wizard's transaction (which stays open afterwards) and fetches
// every row; then posts WM_STATES_THREAD_DONE to the wizard. Touches nothing of the window.
class TStateConvertExecuteThread : public QThread
{
public:
    TStateConvertExecuteThread(QObject* wizard, kis::fb::Attachment& database,
                               kis::fb::Transaction& transaction, TStateConvertParams params);
    ~TStateConvertExecuteThread() override;

    // Read after the thread has finished.
    const std::vector<TStateConvertResult>& Results() const { return m_results; }
    std::exception_ptr Error() const { return m_error; }

protected:
    void run() override;

private:
    QPointer<QObject> m_wizard;
    kis::fb::Attachment& m_database;
    kis::fb::Transaction& m_transaction;
    TStateConvertParams m_params;
    std::vector<TStateConvertResult> m_results;
    std::exception_ptr m_error;
};

// Follows the procedure's progress over a connection of its own: about once a second it reads
// the progress variable and hands the position to `onPosition` on the wizard's thread. Failed
// readings are skipped. It ends when stopped or once the position reaches the maximum.
class TProgressThread : public QThread
{
public:
    TProgressThread(QObject* wizard, kis::fb::ConnectionParams connection, QString variableName, int maximum,
                    std::function<void(int position)> onPosition);
    ~TProgressThread() override;

    // Asks the thread to end at once, and waits for it.
    void Stop();

protected:
    void run() override;

private:
    // False when asked to stop meanwhile.
    bool Pause();
    // The variable's value; -1 when it cannot be read or is no number.
    int ReadPosition(kis::fb::Attachment& database);

    QPointer<QObject> m_wizard;
    kis::fb::ConnectionParams m_connection;
    QString m_variableName;
    int m_maximum;
    std::function<void(int)> m_onPosition;
    QSemaphore m_stop;
    std::atomic_bool m_stopping = false;
};
