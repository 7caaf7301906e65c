#pragma once

namespace kis::bench {

// The firms' list of a company database made by the project's scripts and filled with that many
// firms, opened through the application centre with the shared registers' module: the best time
// from a save in the firm's editor of the firm focused at 90 % of the list until the list shows
// the saved name.
double RegisterSavedRowShown(int firms);

} // namespace kis::bench
