#pragma once

#include <exception>

class QCheckBox;
class TGloLookupList;
class TrpsDBGridLookup;
class TrpsForm;

namespace kis::data {
class DataSet;
}

// What the entry forms of work records share about their worker and firm.

// The worker lookup over the workers: its pick list shows workers ("PersonType" 1) when the firm
// box is checked, else the own employees (2); a person picked there who is not one is told so.
void VprAttachWorkerLookup(TrpsForm& form, TGloLookupList& workers, TrpsDBGridLookup& lookup,
                           const QCheckBox& firmCheck);
// Reads the workers again: every worker for work reported to a firm, else the own employees.
void VprReopenWorkers(TGloLookupList& workers, bool allWorkers);
// A record without a worker takes the user's own person when he is among the workers.
void VprTakeUsersPerson(const TGloLookupList& workers, kis::data::DataSet& record);
// Shows a failed step as the module's windows do ("messages.errors.cannot_open_data").
void VprShowOpenError(TrpsForm& form, const std::exception& error);

class QString;

// The write of a work record with the fields of the form's row in the procedures' order: the
// insert stores the source of typed records (5), the update writes the row's own source back.
QString VprWorkreportsWrite(bool insert);
