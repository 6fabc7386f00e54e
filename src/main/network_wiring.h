#pragma once
// Wires the networked scoring into the organizer's hooks (wiring.h says who installs what):
// the change detector, the heartbeat and the countdown box, the web service for tablets, the
// tablets timer and the jury timer, the connected-users window of the "Us" button and the
// organizer's options dialog ("&Opcions", F12, and the tasks checklist's entries 17 to 22).

#include "network/organizer_link.h"
#include "network/organizer_options_dialog.h"
#include "organizer/organizer_hooks.h"

namespace kta {

inline void wireNetwork(OrganizerHooks& organizer)
{
    organizer.createNetworkLink = createOrganizerNetworkLink;
    organizer.connectedUsers = showConnectedUsers;
    organizer.organizerOptions = [](QWidget* parent, int task) { return showOrganizerOptions(parent, task); };
}

} // namespace kta
