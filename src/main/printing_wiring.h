#pragma once
// Wires the print window into the print request of the windows built before the printing
// (wiring.h says who installs what).

#include "common/print_request.h"
#include "printing/print_window.h"

namespace kta {

inline void wirePrinting() { setPrintRequestHandler(print::showPrintWindow); }

} // namespace kta
