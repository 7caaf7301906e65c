#pragma once

#include "core/BadLines.h"

#include <QString>

#include <functional>

namespace telefony {

enum class TTelImportStatus
{
    Imported,           // every call read was stored
    StoppedAtKnownCall, // a PBX import stored the newer calls up to the first one stored before
    AlreadyImported,    // the statement's first call is stored already: nothing was stored
    AlreadyStored,      // a call of the statement is stored already: nothing of it was stored
    Cancelled,          // the calling number was not given: nothing was stored
    NothingToRead       // the PBX type names no connection or no query: nothing was done
};

struct TTelImportResult
{
    TTelImportStatus Status = TTelImportStatus::Imported;
    int Read = 0;   // calls read from the file, or rows from the PBX database
    int Stored = 0; // calls stored
    int StatementId = -1;
    // The lines of a PBX output file set aside unread, numbered from 1.
    kis::BadLines SetAside;

    // The import's report: the warning line when the import stopped at a stored call (the caller
    // passes the text, the service none), then the totals and the lines set aside; lines end with
    // a line feed followed by a carriage return.
    QString Report(const QString& warning = {}) const;
};

// Told while calls are stored, after the 35th stored call and then after every further 34th: the
// position of the progress bar and the count its text shows.
using TTelSaveProgress = std::function<void(int position, int count)>;

// Whether the progress is due after this many stored calls.
constexpr bool IsProgressDue(int stored)
{
    return stored >= 35 && (stored - 35) % 34 == 0;
}

} // namespace telefony
