#pragma once
// The printouts of the competition's own lists.

#include "printing/print_job.h"

namespace kta::print {

// The list of the competition's teams: one row per club and federation, by club (sort 0) or
// by federation and club (sort 1). Returns the rows drawn.
int IMPRIMIRCOMPEEQUIPS(PrintJob& job, int sort);

} // namespace kta::print
