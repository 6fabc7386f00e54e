#pragma once
// Wires the networked scoring into the organizer's hooks (wiring.h says who installs what):
// the web service for tablets, the tablets timer and the jury timer.

#include "network/organizer_link.h"
#include "organizer/organizer_hooks.h"

namespace kta {

inline void wireNetwork(OrganizerHooks& organizer) { organizer.createNetworkLink = createOrganizerNetworkLink; }

} // namespace kta
