#pragma once
// Wires the organizer into the main window (wiring.h says who installs what): its menu entry,
// its toolbar button and the command word "10" open it; the main window's activation closes
// it while it is not the active window. Its score entry fills the window's entry area,
// its side panel the place beside the list.

#include "app/shell_hooks.h"
#include "organizer/entry_area.h"
#include "organizer/organizer_window.h"
#include "organizer/side_panel.h"

namespace kta {

inline void wireOrganizer(ShellHooks& hooks)
{
    installOrganizerEntry(organizerPanels());
    installOrganizerSide(organizerPanels());
    hooks.organizer = [](QWidget* parent) { Form2::open(parent); };
    hooks.organizerIsActive = [] {
        Form2* w = Form2::instance();
        return w && w->isActiveWindow();
    };
    auto previous = hooks.closeTransientWindows;
    hooks.closeTransientWindows = [previous] {
        Form2::closeIfOpen();
        if (previous)
            previous();
    };
}

} // namespace kta
