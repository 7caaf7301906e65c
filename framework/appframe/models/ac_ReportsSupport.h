#pragma once

#include "appframe/db/ac_ModelProc.h"

#include <functional>

class TacSelectProc;
class TacTransaction;

namespace kis::data {
class Field;
}

// Runs a selectable procedure of the report models in the transaction (started when it does not
// run) row by row, so that the rows before a failure are kept, and commits. Throws on failure,
// leaving the transaction to the caller's RollbackQuietly.
void ForEachReportsRow(QObject* owner, TacTransaction& transaction, const QString& procName,
                       const TacProcParams& params, const std::function<void(const TacSelectProc&)>& row);
// The integer of a nullable ID column; -1 for NULL.
int IdOrNone(const kis::data::Field& field);
// -1 as NULL for an ID parameter.
kis::Variant NoneAsNull(int id);
// Whether the reports are read for the administration: its own flag, or a centre that runs one
// module on its own.
bool ReadsAsAdministration(bool adminMode);
