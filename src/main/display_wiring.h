#pragma once
// Wires the public display into the organizer (wiring.h says who installs what): the organizer
// creates it and drives it through its PublicDisplay interface; the display window reads the
// organizer's remote control through DisplayRemote.

#include "display/public_display.h"
#include "organizer/organizer_hooks.h"

#include <memory>

namespace kta {

inline void wireDisplay(OrganizerHooks& hooks)
{
    hooks.createPublicDisplay = [](QWidget* organizer) -> std::unique_ptr<PublicDisplay> {
        return std::make_unique<DisplayLink>(organizer);
    };
}

} // namespace kta
