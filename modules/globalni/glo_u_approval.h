#pragma once

#include <QString>
#include <QStringList>

namespace kis::fb {
class Attachment;
}

// Approves (or withdraws the approval of) the subjects of the listed keys in one transaction of its
// own: all of them or, when the database refuses one (no right, no such subject), none; the
// database's error is thrown again after the rollback. `keyParameter` names the input of the
// approval procedures that takes a key: "AID_OSOBY", "AID_FIRMY" or "AID_SUBJEKTU"; the other two
// stay null. Negative keys are passed over; a key that is no number is refused before anything is
// written.
void GloSetApproval(kis::fb::Attachment& database, const QStringList& keys, const QString& keyParameter,
                    bool approve);
