#pragma once
// Wires the organizer's panels into its window (wiring.h says who installs what): its score
// entry fills the window's entry area, its side panel the place beside the list.

#include "organizer/entry_area.h"
#include "organizer/side_panel.h"

namespace kta {

inline void wireOrganizerPanels()
{
    installOrganizerEntry(organizerPanels());
    installOrganizerSide(organizerPanels());
}

} // namespace kta
