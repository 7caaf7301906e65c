#pragma once

class QObject;

// Whether the connected user acts for others in the telephony (bit 32 of the module's rights, read
// at login): he then sees, imports and bills every user's calls. `form` is a window of the module.
bool TelActsForOthers(const QObject& form);
