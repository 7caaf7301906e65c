#include "ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/models/ac_Reports.h"

void TacAppCentre::ConnectReports()
{
    if (!m_reports) {
        Announce(QStringLiteral("Inicializuji tiskové sestavy.."));
        m_reports = new TacReports(this);
        m_reports->SetTransaction(NewModelTransaction(QStringLiteral("traReports"), m_baseDatabase.get()));
    }
    m_reports->SetActive(false);
    m_reports->Transaction()->SetDefaultDatabase(m_baseDatabase.get());
    delete findChild<TacTransaction*>(QStringLiteral("traReportsQueries"), Qt::FindDirectChildrenOnly);
    m_reports->SetQueriesTransaction(
        NewModelTransaction(QStringLiteral("traReportsQueries"), m_baseDatabase.get()));
    m_reports->SetActive(true);
}

void TacAppCentre::DisconnectReports()
{
    // The queries of a loaded report go before the connection they read through.
    if (m_reports)
        m_reports->SetActive(false);
}
