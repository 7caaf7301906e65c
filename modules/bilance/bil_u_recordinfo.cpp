/*
 * Reads the facts of one balance row on a worker thread with its own connection and hands them
 * back to the thread this object lives in. Request and Cancel change the pending reference under
 * the mutex and cancel a running statement. Run takes the reference, calls ReadFacts and queues
 * Deliver, which emits Done when the reference still equals the requested one. The mutex guards
 * Pending, Stop and Running; m_requested is used on the owner's side and needs no lock.
 */
#include "bil_u_recordinfo.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QMetaObject>

#include <firebird/Interface.h>

struct TBilRecordInfo::Shared
{
    std::mutex Mutex;
    std::condition_variable Wake;
    // Holds one reference and not a queue: requests for 5, 6 and 7 made during one read leave 7
    // here, and the worker goes on with that.
    std::optional<int> Pending;
    bool Stop = false;
    // The connection while a statement runs on it, to cancel that statement from outside.
    kis::fb::Attachment* Running = nullptr;
    kis::fb::ConnectionParams Params;

    // Asks the engine to end the running statement early (called with the mutex held).
    void CancelRunning()
    {
        // Running is null between statements, so a request that finds the worker idle has nothing
        // to cancel.
        if (!Running || !Running->Handle())
            return;
        Firebird::IMaster* master = Firebird::fb_get_master_interface();
        Firebird::ThrowStatusWrapper status(master->getStatus());
        try {
            Running->Handle()->cancelOperation(&status, fb_cancel_raise);
        } catch (const Firebird::FbException&) {
            // Nothing runs any more.
        }
        status.dispose();
    }
};

namespace {

// Runs the procedure in a short transaction of its own. When no row comes back, the facts keep
// their zeros and empty texts but still carry the reference, which Deliver compares.
TBilRecordFacts ReadFacts(kis::fb::Attachment& database, int idReference)
{
    TBilRecordFacts facts;
    facts.IDReference = idReference;
    kis::fb::Transaction transaction(database, {QStringLiteral("read"), QStringLiteral("read_committed"),
                                                QStringLiteral("rec_version"), QStringLiteral("nowait")});
    transaction.Start();
    kis::fb::Statement statement(
        database, transaction,
        QStringLiteral("SELECT * FROM P_BIL_BILANCE_INFORMATIONS_READ(:AID_REFERENCE)"));
    statement.SetParam(QStringLiteral("AID_REFERENCE"), idReference);
    statement.Execute();
    if (statement.Fetch()) {
        const auto text = [&](const char* column) {
            return statement.Value(QLatin1String(column)).AsString();
        };
        const auto number = [&](const char* column) {
            return statement.Value(QLatin1String(column)).AsDouble();
        };
        const auto count = [&](const char* column) { return statement.Value(QLatin1String(column)).AsInt(); };
        facts.KodUtvaru = text("KOD_UTVARU");
        facts.NazevUtvaru = text("NAZEV_UTVARU");
        facts.KodPolozkyUtvaru = text("KOD_POLOZKY");
        facts.NazevPolozkyUtvaru = text("NAZEV_POLOZKY");
        facts.UP_Naklad = number("UP_NAKLAD");
        facts.UP_Vynos = number("UP_VYNOS");
        facts.UP_Bilance = number("UP_BILANCE");
        facts.UP_BilancedRecordCount = count("UP_BILANCED_RECORD_COUNT");
        facts.U_Naklad = number("U_NAKLAD");
        facts.U_Vynos = number("U_VYNOS");
        facts.U_Bilance = number("U_BILANCE");
        facts.U_BilancedRecordCount = count("U_BILANCED_RECORD_COUNT");
        facts.PrimaryRecordCount = count("PRIMARY_RECORD_COUNT");
    }
    statement.Close();
    transaction.Commit();
    return facts;
}

} // namespace

TBilRecordInfo::TBilRecordInfo(kis::fb::ConnectionParams params, QObject* parent)
    : QObject(parent), m_shared(std::make_shared<Shared>())
{
    qRegisterMetaType<TBilRecordFacts>();
    m_shared->Params = std::move(params);
    m_thread = std::thread([this] { Run(); });
}

// Stop is set and the statement cancelled under one lock, then the worker is woken and joined.
// Without the cancel the join would wait for a long statement to end by itself.
TBilRecordInfo::~TBilRecordInfo()
{
    {
        std::lock_guard lock(m_shared->Mutex);
        m_shared->Stop = true;
        m_shared->Pending.reset();
        m_shared->CancelRunning();
    }
    m_shared->Wake.notify_all();
    m_thread.join();
}

void TBilRecordInfo::Request(int idReference)
{
    m_requested = idReference;
    {
        std::lock_guard lock(m_shared->Mutex);
        m_shared->Pending = idReference;
        m_shared->CancelRunning();
    }
    m_shared->Wake.notify_all();
}

void TBilRecordInfo::Cancel()
{
    m_requested = 0;
    std::lock_guard lock(m_shared->Mutex);
    m_shared->Pending.reset();
    m_shared->CancelRunning();
}

void TBilRecordInfo::Run()
{
    constexpr int MaxFailedReads = 2;
    int failedReads = 0;
    kis::fb::Attachment database;
    for (;;) {
        int idReference = 0;
        {
            std::unique_lock lock(m_shared->Mutex);
            m_shared->Wake.wait(lock, [&] { return m_shared->Stop || m_shared->Pending.has_value(); });
            if (m_shared->Stop)
                break;
            idReference = *m_shared->Pending;
            m_shared->Pending.reset();
        }
        try {
            if (!database.IsConnected())
                database.Attach(m_shared->Params);
            {
                // Connecting can take long, so the state is looked at again before reading.
                // Running is set under the same lock, so no request can slip in between the check
                // and the moment its cancel would find the attachment.
                std::lock_guard lock(m_shared->Mutex);
                if (m_shared->Stop || m_shared->Pending)
                    continue;
                m_shared->Running = &database;
            }
            const TBilRecordFacts facts = ReadFacts(database, idReference);
            {
                std::lock_guard lock(m_shared->Mutex);
                m_shared->Running = nullptr;
            }
            // The queued call moves the facts to the thread of this object, where m_requested may
            // be compared without a lock.
            QMetaObject::invokeMethod(
                this, [this, facts] { Deliver(facts); }, Qt::QueuedConnection);
        } catch (const std::exception&) {
            // A cancel meant for the previous read can land on the attachment just after that read ended
            // and cut this one short; read the row again unless a newer one is already waiting. A read
            // that keeps failing gives no facts; the panel keeps its cleared texts.
            std::lock_guard lock(m_shared->Mutex);
            m_shared->Running = nullptr;
            // With a limit of 2, a reference is read at most three times in a row: once and two
            // repeats. A newer pending reference takes precedence over the repeat.
            if (!m_shared->Stop && !m_shared->Pending && failedReads < MaxFailedReads) {
                ++failedReads;
                m_shared->Pending = idReference;
                continue;
            }
        }
        failedReads = 0;
    }
    std::lock_guard lock(m_shared->Mutex);
    m_shared->Running = nullptr;
}

void TBilRecordInfo::Deliver(const TBilRecordFacts& facts)
{
    // The request may have changed while the call sat in the event queue; after Cancel m_requested
    // is 0 and the facts are dropped.
    if (facts.IDReference == m_requested)
        emit Done(facts);
}
