/*
 * Calculates the calls on a worker thread with a connection and a transaction of its own. Its run
 * method calls Calculate, which executes the steps in table order and clears the change flags
 * last; then everything is committed, or an exception is recorded by Fail and the work rolled
 * back. Signals report each step and the end. The two free functions at the end work on the
 * caller's connection instead, start its transaction when needed and leave it open.
 */
#include "tel_u_calculatethread.h"

#include "tel_u_importtransaction.h"

#include "telefony/core/tel_u_errors.h"

#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

namespace telefony {

// The order here is the order of execution. The first number goes to the procedure and to StepDone
// and is not the array index: index 1 holds part 2.
const std::array<TTelCalculationStep, 8> CalculationSteps = {{
    {0, "Přiřazení telefonů k linkám."},
    {2, "Zemí a předvoleb u hovorů."},
    {3, "Párování."},
    {4, "Přiřazení subjektů k hovorům."},
    {5, "Přiřazení datového vyúčtování."},
    {6, "Součtů hovorů."},
    {7, "Úhrad na základě šablon a vyjímek."},
    {8, "Otevřených plateb."},
}};

namespace {

// ClearFlagsStatement passes these by position, so their order must match the inputs of
// P_TEL_PRIZNAKY_UPDATE.
const char* const ChangeFlags[] = {"AGLO_FIRMY_ZMENA",
                                   "AGLO_OSOBY_ZMENA",
                                   "AGLO_SUBJEKTY_TELEFONY_ZMENA",
                                   "AGLO_TELEFONY_ZMENA",
                                   "AGLO_TELEFONY_FIREMNI_ZMENA",
                                   "AGLO_TELEFONY_VLASTNI_ZMENA",
                                   "AGLO_ZEME_ZMENA",
                                   "ATEL_DATOVE_VYUCTOVANI_ZMENA",
                                   "ATEL_OPERATORI_ZMENA",
                                   "ATEL_CASOVE_INTERVALY_ZMENA",
                                   "ATEL_OMEZENI_OST_HOVORU_ZMENA",
                                   "ATEL_TYPY_HOVORU_ZMENA"};

// Builds a call with one named input per flag: P_TEL_PRIZNAKY_UPDATE(:AGLO_FIRMY_ZMENA,
// :AGLO_OSOBY_ZMENA, ...), twelve in all.
QString ClearFlagsStatement()
{
    QStringList inputs;
    for (const char* flag : ChangeFlags)
        inputs << QStringLiteral(":") + QLatin1String(flag);
    return QStringLiteral("EXECUTE PROCEDURE P_TEL_PRIZNAKY_UPDATE(%1)")
        .arg(inputs.join(QStringLiteral(", ")));
}

// 128 MB of 8 KB pages: the calls of a few years and their indexes stay in memory.
constexpr int CalculationPageBuffers = 16384;

} // namespace

QString TTelCalculationFailure::MessageKey() const
{
    return LockConflict
               ? QStringLiteral("messages.modules.telefony.errors.error_calculation_calls_lock_conflict")
               : QStringLiteral("messages.modules.telefony.errors.error_calculation_calls");
}

TCalculateThread::TCalculateThread(bool changedOnly, const kis::fb::ConnectionParams& connection,
                                   QObject* parent)
    : QThread(parent), m_changedOnly(changedOnly), m_connection(connection)
{}

// A QThread must not be destroyed while it runs, so this blocks until run has returned, which can
// take as long as the rest of the calculation.
TCalculateThread::~TCalculateThread()
{
    wait();
}

void TCalculateThread::run()
{
    // Clears the previous outcome, so a second start does not report an old failure.
    m_succeeded = false;
    m_failure.reset();
    try {
        // The steps read and write every call several times: with the engine's small default
        // cache the same pages would go to the disk again and again.
        kis::fb::ConnectionParams connection = m_connection;
        connection.PageBuffers = CalculationPageBuffers;
        kis::fb::Attachment database;
        database.Attach(connection);
        kis::fb::Transaction transaction(database, CalculationTransactionParams());
        try {
            transaction.Start();
            Calculate(database, transaction);
            transaction.Commit();
            // Set only after Commit has returned, so a failing commit also counts as a failure.
            m_succeeded = true;
        } catch (const std::exception& error) {
            Fail(error);
            // The transaction is not active when Start itself failed, and there is then nothing to
            // roll back.
            if (transaction.IsActive())
                transaction.Rollback();
        }
    } catch (const std::exception& error) {
        Fail(error);
    }
    // Emitted after success and failure alike, once the transaction and connection objects above
    // are destroyed.
    emit CalcDone(m_succeeded);
}

void TCalculateThread::Calculate(kis::fb::Attachment& database, kis::fb::Transaction& transaction)
{
    kis::fb::Statement(database, transaction, QStringLiteral("EXECUTE PROCEDURE P_TEL_PRIZNAKY_READ"))
        .Execute();
    // One statement serves all the steps; its parameters are set by position, 0 for AZMENENE and 1
    // for ACAST.
    kis::fb::Statement step(database, transaction,
                            QStringLiteral("EXECUTE PROCEDURE P_TEL_HOVORY_VYPOCET(:AZMENENE, :ACAST)"));
    for (const TTelCalculationStep& part : CalculationSteps) {
        step.SetParam(0, m_changedOnly ? 1 : 0);
        step.SetParam(1, part.Part);
        try {
            step.Execute();
        } catch (...) {
            // Reports the failed step before the exception goes on to run; the later steps are not
            // tried.
            emit StepDone(part.Part, false);
            throw;
        }
        emit StepDone(part.Part, true);
    }
    // The flags are cleared last and in the same transaction: if a step fails, they stay set and
    // NabizetPrepocet still offers the calculation.
    kis::fb::Statement clear(database, transaction, ClearFlagsStatement());
    for (int i = 0; i < clear.ParamCount(); ++i)
        clear.SetParam(i, 0);
    clear.Execute();
}

void TCalculateThread::Fail(const std::exception& error)
{
    TTelCalculationFailure failure;
    // Only database errors carry a code and can be lock conflicts, which lead MessageKey to its
    // separate message. The others fill in the text alone.
    if (const auto* database = dynamic_cast<const kis::fb::Error*>(&error)) {
        failure.Message = database->Text();
        failure.GdsCode = database->GdsCode();
        failure.LockConflict = database->IsLockConflict() || database->HasCode(kis::fb::gds::LockConflict);
    } else if (const auto* telephony = dynamic_cast<const ETelError*>(&error)) {
        failure.Message = telephony->Message();
    } else {
        failure.Message = QString::fromLocal8Bit(error.what());
    }
    m_failure = failure;
}

std::optional<TTelCalculationProgress> ReadCalculationProgress(kis::fb::Attachment& database,
                                                               kis::fb::Transaction& transaction)
{
    if (!transaction.IsActive())
        transaction.Start();
    kis::fb::Statement progress(database, transaction,
                                QStringLiteral("EXECUTE PROCEDURE P_TEL_HOVORY_VYPOCET_PROGR_GET"));
    progress.Execute();
    // A null in one of the three columns means there is no progress to show.
    if (progress.IsNull(0) || progress.IsNull(1) || progress.IsNull(2))
        return std::nullopt;
    return TTelCalculationProgress{progress.Value(0).AsInt(), progress.Value(1).AsInt(),
                                   progress.Value(2).AsInt()};
}

bool NabizetPrepocet(kis::fb::Attachment& database, kis::fb::Transaction& transaction)
{
    if (!transaction.IsActive())
        transaction.Start();
    kis::fb::Statement flags(database, transaction, QStringLiteral("EXECUTE PROCEDURE P_TEL_PRIZNAKY_READ"));
    flags.Execute();
    for (int i = 0; i < flags.ColumnCount(); ++i) {
        // A single flag equal to 1 is enough; nulls and other values do not count.
        if (!flags.IsNull(i) && flags.Value(i).AsInt() == 1)
            return true;
    }
    return false;
}

} // namespace telefony
