#pragma once
// Wires the print window into the main window's File > Print and the print request of the
// windows built before the printing (wiring.h says who installs what).

#include "app/shell_hooks.h"
#include "common/print_request.h"
#include "printing/print_window.h"

namespace kta {

inline void wirePrinting(ShellHooks& shell)
{
    shell.print = [](QWidget* parent) { print::showPrintWindow(parent, PrintRequest{}); };
    // The master lists, the territorial federations and the ranking windows.
    setPrintRequestHandler(print::showPrintWindow);
}

} // namespace kta
