#pragma once
// Wires the print window into the main window's File > Print, the organizer's print command
// and the print request of the windows built before the printing (wiring.h says who installs
// what).

#include "app/shell_hooks.h"
#include "common/print_request.h"
#include "common/program_state.h"
#include "organizer/organizer_hooks.h"
#include "printing/print_window.h"

namespace kta {

inline void wirePrinting(ShellHooks& shell, OrganizerHooks& organizer)
{
    shell.print = [](QWidget* parent) { print::showPrintWindow(parent, PrintRequest{}); };
    // The organizer prints its competition lists (with the gymnasts selected in its list);
    // while it runs its task 15, the rankings.
    organizer.print = [](QWidget* parent, const PrintRequest& asked) {
        PrintRequest request = asked;
        request.from = state().TascaActual == 15 ? PrintRequest::From::OrganizerRankings : PrintRequest::From::Organizer;
        print::showPrintWindow(parent, request);
    };
    // The master lists, the territorial federations and the ranking windows.
    setPrintRequestHandler(print::showPrintWindow);
}

} // namespace kta
