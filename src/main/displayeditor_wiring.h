#pragma once
// Wires the display layout editor's windows into the organizer (wiring.h says who installs
// what): the monitor test, which the organizer opens when its display tab is switched on.

#include "displayeditor/monitors_dialog.h"
#include "organizer/organizer_hooks.h"

namespace kta {

inline void wireDisplayEditor(OrganizerHooks& hooks)
{
    hooks.monitorTest = [](QWidget* parent) { Monitors::showTest(parent); };
}

} // namespace kta
