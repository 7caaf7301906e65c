/*
 * Builds the parameter lists for the transactions of imports and of the recalculation, and starts
 * an import's transaction. Each list begins with the access and isolation settings and goes on
 * with a reservation for each table. Conflicts over the reserved tables therefore show when the
 * transaction starts, before any work is done. StartImportTransaction turns such an error into the
 * import's own error type.
 */
#include "tel_u_importtransaction.h"

#include "tel_u_importerrors.h"

#include "fb/Transaction.h"

namespace telefony {

// These lists are built during static initialisation, so code that runs in another file's static
// initialisers must not rely on them. Neither import list names TEL_HOVORY.
const QStringList StatementImportTables = {QStringLiteral("GLO_TELEFONY"), QStringLiteral("GLO_ZEME"),
                                           QStringLiteral("TEL_OPERATORI"), QStringLiteral("TEL_TYPY_HOVORU"),
                                           QStringLiteral("TEL_UZEMNI_PREDVOLBY")};

// The same as the statement import's list but without TEL_OPERATORI.
const QStringList PbxImportTables = {QStringLiteral("GLO_TELEFONY"), QStringLiteral("GLO_ZEME"),
                                     QStringLiteral("TEL_TYPY_HOVORU"),
                                     QStringLiteral("TEL_UZEMNI_PREDVOLBY")};

// The list every client has reserved, and after it the tables this database's steps also touch
// (lines, branches and their subjects, interval items, the change flags), so that a conflict with
// any of them ends the run at its start rather than in the middle.
const QStringList CalculationTables = {QStringLiteral("GLO_FIRMY"),
                                       QStringLiteral("GLO_KRAJE"),
                                       QStringLiteral("GLO_OBCE"),
                                       QStringLiteral("GLO_OSOBY"),
                                       QStringLiteral("GLO_SUBJEKTY"),
                                       QStringLiteral("GLO_SUBJEKTY_TELEFONY"),
                                       QStringLiteral("GLO_TELEFONY"),
                                       QStringLiteral("GLO_TELEFONY_FIREMNI"),
                                       QStringLiteral("GLO_TITULY"),
                                       QStringLiteral("GLO_ZEME"),
                                       QStringLiteral("TEL_CASOVE_INTERVALY"),
                                       QStringLiteral("TEL_DATOVE_VYUCTOVANI"),
                                       QStringLiteral("TEL_HOVORY"),
                                       QStringLiteral("TEL_HOVORY_SOUCTY"),
                                       QStringLiteral("TEL_OMEZENI_OST_HOVORU"),
                                       QStringLiteral("TEL_OPERATORI"),
                                       QStringLiteral("TEL_PARAM_VYUCT_HOVORU"),
                                       QStringLiteral("TEL_PLATBY"),
                                       QStringLiteral("TEL_PLATCI"),
                                       QStringLiteral("TEL_PLATCI_OSOBY"),
                                       QStringLiteral("TEL_SABLONY_SUBJEKTY"),
                                       QStringLiteral("TEL_TYPY_HOVORU"),
                                       QStringLiteral("TEL_TYPY_UHRAD"),
                                       QStringLiteral("TEL_UZEMNI_PREDVOLBY"),
                                       QStringLiteral("TEL_VYJIMKY_SUBJEKTY"),
                                       QStringLiteral("TEL_VYUCTOVANI_SABLONY"),
                                       QStringLiteral("TEL_USTREDNY_LINKY"),
                                       QStringLiteral("TEL_USTREDNY_POBOCKY"),
                                       QStringLiteral("TEL_USTREDNY_POBOCKY_SUB"),
                                       QStringLiteral("TEL_CASOVE_INTERVALY_POLOZKY"),
                                       QStringLiteral("TEL_PRIZNAKY")};

namespace {

void AddReservations(QStringList& params, const QStringList& tables)
{
    // Adds two entries per table, and the order matters because "exclusive" qualifies the
    // reservation just before it: GLO_ZEME gives "lock_write=GLO_ZEME", then "exclusive". The five
    // tables of a statement import add ten entries to the five general ones.
    for (const QString& table : tables)
        params << QStringLiteral("lock_write=") + table << QStringLiteral("exclusive");
}

} // namespace

QStringList ImportTransactionParams(const QStringList& tables)
{
    // With rec_version a read takes the latest committed version of a row even while another
    // transaction has an uncommitted change to it.
    QStringList params = {QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                          QStringLiteral("read_committed"), QStringLiteral("rec_version")};
    AddReservations(params, tables);
    return params;
}

QStringList CalculationTransactionParams()
{
    // Consistency isolation gives the steps one stable view of the data for the whole run, where
    // read_committed would let them see commits made in between. With nowait a table in use ends
    // the start at once instead of blocking.
    QStringList params = {QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                          QStringLiteral("consistency")};
    AddReservations(params, CalculationTables);
    return params;
}

void StartImportTransaction(kis::fb::Transaction& transaction)
{
    try {
        transaction.Start();
    } catch (const kis::fb::Error& error) {
        // Only database errors are converted; other exceptions pass through as they are.
        throw ETelImportError::From(error);
    }
}

} // namespace telefony
