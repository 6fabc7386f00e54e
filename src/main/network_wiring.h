#pragma once
// Wires the networked scoring into the organizer's hooks (wiring.h says who installs what):
// the change detector, the heartbeat and the countdown box, the web service for tablets, the
// tablets timer and the jury timer, and the connected-users window of the "Us" button.

#include "network/organizer_link.h"
#include "organizer/organizer_hooks.h"

namespace kta {

inline void wireNetwork(OrganizerHooks& organizer)
{
    organizer.createNetworkLink = createOrganizerNetworkLink;
    organizer.connectedUsers = showConnectedUsers;
}

} // namespace kta
