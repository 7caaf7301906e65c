/*
 * Binds the report collection to the connected base database and deactivates it when that
 * connection goes; the TacReports object is made on the first connect and reused on later ones.
 */
#include "ac_AppCentrePrivate.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/models/ac_Reports.h"

void TacAppCentre::ConnectReports()
{
    if (!d->reports) {
        Announce(QStringLiteral("Inicializuji tiskové sestavy.."));
        d->reports = new TacReports(this);
        d->reports->SetTransaction(NewModelTransaction(QStringLiteral("traReports"), d->baseDatabase.get()));
    }
    d->reports->SetActive(false);
    d->reports->Transaction()->SetDefaultDatabase(d->baseDatabase.get());
    // On the first connect nothing is found, and deleting a null pointer does nothing.
    delete findChild<TacTransaction*>(QStringLiteral("traReportsQueries"), Qt::FindDirectChildrenOnly);
    d->reports->SetQueriesTransaction(
        NewModelTransaction(QStringLiteral("traReportsQueries"), d->baseDatabase.get()));
    d->reports->SetActive(true);
}

void TacAppCentre::DisconnectReports()
{
    // The queries of a loaded report go before the connection they read through.
    if (d->reports)
        d->reports->SetActive(false);
}
