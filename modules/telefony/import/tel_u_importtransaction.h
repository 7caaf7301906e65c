#pragma once

#include <QStringList>

namespace kis::fb {
class Attachment;
class Transaction;
} // namespace kis::fb

namespace telefony {

// The registers an operator statement import reserves for writing, and those of a PBX import.
extern const QStringList StatementImportTables;
extern const QStringList PbxImportTables;
// The tables the recalculation reserves: every table its steps read or write.
extern const QStringList CalculationTables;

// Read-committed no-wait parameters (the components' default) that reserve the tables for
// exclusive writing when the transaction starts.
QStringList ImportTransactionParams(const QStringList& tables);
// A consistency no-wait transaction reserving the tables, as the recalculation runs in.
QStringList CalculationTransactionParams();

// Starts the transaction; a reservation that another transaction holds comes back at once as
// ETelImportError of the kind LockConflict, any other failure as Failed.
void StartImportTransaction(kis::fb::Transaction& transaction);

} // namespace telefony
