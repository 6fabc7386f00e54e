#pragma once
// The printout member of each kind of the print window.

#include "printing/print_plan.h"

namespace kta::print {

// The member that prints a run of the chosen kind; empty for a kind whose printout this
// program does not have.
PrintMember memberFor(PrintTab tab, int rankingKind, int listKind, bool query, bool territorial);

} // namespace kta::print
