/*
 * Runs the state procedure and follows its progress on two separate threads, so the window stays
 * responsive. The execute thread works in the transaction it is given, collects rows or an
 * exception, and posts one event at its end. The progress thread polls a variable over its own
 * connection and queues each position to the wizard's thread. Neither thread touches a widget
 * directly.
 */
#include "rps_StatesWizardThreads.h"

#include "appframe/ui/ac_WindowMessages.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QCoreApplication>

namespace {

constexpr int PauseMs = 510;

const QString ConvertSql = QStringLiteral(
    "SELECT REC_ID, REC_ID_REF, REC_TABLE_NAME, REC_UPDATED, STATE_INDEX, EXCEPTION_NAME, EXCEPTION_TEXT "
    "FROM P_SYS$STATES_UPDATE_RECORDS(:ASTATE_INDEX, :ARECORDS_REF_LIST, :APROGRESS_VAR_NAME, "
    ":AFIELDS_ORDER_LIST)");
// The name is bound, never spliced into the statement.
const QString ProgressSql = QStringLiteral("SELECT GET_VALUE(:NAME) AS POS FROM RDB$DATABASE");

QString Text(const kis::Variant& value)
{
    return value.IsEmptyOrNull() ? QString() : value.AsString();
}

} // namespace

// Null, a value that cannot be converted and any number but 1 all count as not changed.
bool TStateConvertResult::Successful() const
{
    if (RecUpdated.IsEmptyOrNull())
        return false;
    try {
        return RecUpdated.AsInt() == 1;
    } catch (const std::exception&) {
        return false;
    }
}

TStateConvertExecuteThread::TStateConvertExecuteThread(QObject* wizard, kis::fb::Attachment& database,
                                                       kis::fb::Transaction& transaction,
                                                       TStateConvertParams params)
    : m_wizard(wizard), m_database(database), m_transaction(transaction), m_params(std::move(params))
{}

TStateConvertExecuteThread::~TStateConvertExecuteThread()
{
    // The running thread writes to members of this object, so they must not be destroyed before
    // run() has returned.
    wait();
}

void TStateConvertExecuteThread::run()
{
    try {
        kis::fb::Statement statement(m_database, m_transaction, ConvertSql);
        statement.SetParam(QStringLiteral("ASTATE_INDEX"), m_params.StateIndex);
        statement.SetParam(QStringLiteral("ARECORDS_REF_LIST"), m_params.RecordsRefList);
        statement.SetParam(QStringLiteral("APROGRESS_VAR_NAME"), m_params.ProgressVarName);
        statement.SetParam(QStringLiteral("AFIELDS_ORDER_LIST"),
                           m_params.FieldsOrderList.isEmpty() ? kis::Variant::Null()
                                                              : kis::Variant(m_params.FieldsOrderList));
        statement.Execute();
        // Firebird can run a selectable procedure step by step as its rows are fetched, so the
        // loop goes on to the last row; stopping early could leave records unprocessed.
        while (statement.Fetch()) {
            m_results.push_back({statement.Value(0), statement.Value(1), Text(statement.Value(2)),
                                 statement.Value(3), statement.Value(4), Text(statement.Value(5)),
                                 Text(statement.Value(6))});
        }
        statement.Close();
    } catch (...) {
        // An exception must not escape from run(), as that would end the program. It is kept for
        // the wizard to rethrow; rows fetched before it stay in m_results.
        m_error = std::current_exception();
    }
    // Posted after success and failure alike, and last, so results and error are complete when the
    // wizard gets the event. postEvent may be called from any thread and takes ownership of the
    // event.
    if (m_wizard)
        QCoreApplication::postEvent(m_wizard, new TacWindowMessage(WM_STATES_THREAD_DONE, 0, 0));
}

TProgressThread::TProgressThread(QObject* wizard, kis::fb::ConnectionParams connection, QString variableName,
                                 int maximum, std::function<void(int)> onPosition)
    : m_wizard(wizard), m_connection(std::move(connection)), m_variableName(std::move(variableName)),
      m_maximum(maximum), m_onPosition(std::move(onPosition))
{}

TProgressThread::~TProgressThread()
{
    Stop();
}

void TProgressThread::Stop()
{
    // Only the first call releases the semaphore; later ones, such as the destructor's, just wait.
    // Waiting for a thread that was never started returns at once.
    if (!m_stopping.exchange(true))
        m_stop.release();
    wait();
}

bool TProgressThread::Pause()
{
    // Running into the timeout is the normal pause. The call that gets the token uses it up, so
    // run() has to leave its loop at the first false.
    return !m_stop.tryAcquire(1, PauseMs);
}

int TProgressThread::ReadPosition(kis::fb::Attachment& database)
{
    try {
        // Attaches at the first reading, and again at a later one if the connection is gone by
        // then.
        if (!database.IsConnected())
            database.Attach(m_connection);
        // Read committed, so each reading sees the latest committed value.
        kis::fb::Transaction transaction(database, {QStringLiteral("read"), QStringLiteral("read_committed"),
                                                    QStringLiteral("rec_version"), QStringLiteral("nowait")});
        transaction.Start();
        kis::fb::Statement query(database, transaction, ProgressSql);
        query.SetParam(QStringLiteral("NAME"), m_variableName);
        query.Execute();
        int position = -1;
        if (query.Fetch() && !query.IsNull(0)) {
            bool ok = false;
            // The value is read as text: " 12 " gives 12, while "abc" gives -1.
            position = query.Value(0).AsString().trimmed().toInt(&ok);
            if (!ok)
                position = -1;
        }
        query.Close();
        transaction.Commit();
        return position;
    } catch (const std::exception&) {
        return -1;
    }
}

void TProgressThread::run()
{
    kis::fb::Attachment database;
    int position = 0;
    while (Pause()) {
        // A failed reading repeats the last known position: readings 1, -1 and 3 are reported as
        // 1, 1 and 3. With a maximum of 3 the thread then ends.
        if (const int read = ReadPosition(database); read >= 0)
            position = read;
        if (m_wizard && m_onPosition)
            QMetaObject::invokeMethod(
                m_wizard, [onPosition = m_onPosition, position] { onPosition(position); },
                Qt::QueuedConnection);
        // Together with the pause in the loop's head this makes 2 x 510 = 1020 ms between
        // readings, plus the time of the reading itself.
        if (position >= m_maximum || !Pause())
            break;
    }
}
