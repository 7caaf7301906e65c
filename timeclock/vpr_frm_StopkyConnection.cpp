// The time clock window when its connection is lost: the user hears of it once, and every minute
// the window tries to connect again and goes on where it was.
#include "vpr_frm_Stopky.h"

#include "u_AppCore.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"

#include "fb/Error.h"
#include "fb/Events.h"

namespace {

const QString SavingFailed = QStringLiteral("Nastala chyba při ukládání činnosti!");

} // namespace

bool TVprFrmStopky::HandleLostConnection(const std::exception& error)
{
    const auto* engine = dynamic_cast<const kis::fb::Error*>(&error);
    const bool lost =
        !AppCore->Database().Connected() ||
        (engine && (engine->HasCode(335544721) || engine->HasCode(335544741) || engine->HasCode(335544726) ||
                    engine->HasCode(335544727) || engine->HasCode(335544856) || engine->HasCode(335544528)));
    if (!lost)
        return false;
    // The user hears of it once; every minute the window tries to connect again.
    if (!m_connectionLost)
        AppCore->ShowError(error, SavingFailed);
    m_connectionLost = true;
    return true;
}

bool TVprFrmStopky::Reconnect()
{
    m_events.reset();
    for (TacQuery* query : {m_qStopkyDetail, m_qStopky}) {
        try {
            query->Close();
        } catch (const std::exception&) {
            // Its statement went with the connection.
        }
    }
    for (TacTransaction* transaction : {m_traStopky, m_traPresun})
        if (transaction->InTransaction()) {
            try {
                transaction->Rollback();
            } catch (const std::exception&) {
                // Gone with its connection.
            }
        }
    TacDatabase& database = AppCore->Database();
    try {
        if (database.Connected())
            database.Close();
    } catch (const std::exception&) {
        // A dead attachment cannot be detached politely.
    }
    try {
        database.Open();
    } catch (const std::exception&) {
        return false;
    }
    m_connectionLost = false;
    try {
        ListenToEvents();
    } catch (const std::exception& error) {
        AppCore->ShowError(error, {});
    }
    ReadRunningActivity();
    RefreshAll();
    return !m_connectionLost;
}
