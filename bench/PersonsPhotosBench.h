#pragma once

namespace kis::bench {

// The most memory the persons list of the shared registers takes while it opens and shows its
// rows, over a company database made by the project's scripts with that many persons, each with
// a photo of that many bytes (0: none), in MB.
double PersonsListPeakMegabytes(int persons, int photoBytes);

} // namespace kis::bench
