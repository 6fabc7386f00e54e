#pragma once
// Wires the display layout editor's windows into the organizer (wiring.h says who installs
// what): the monitor test, which the organizer opens when its display tab is switched on, and
// the display's resources window, opened from the display tab beside its resources list.

#include "displayeditor/monitors_dialog.h"
#include "displayeditor/resource_windows.h"
#include "organizer/organizer_hooks.h"

namespace kta {

inline void wireDisplayEditor(OrganizerHooks& hooks)
{
    hooks.monitorTest = [](QWidget* parent) { Monitors::showTest(parent); };
    hooks.displayResources = [](QWidget* parent, std::function<void()> resourcesChanged) {
        PanelRecurs::showResources(parent, std::move(resourcesChanged));
    };
}

} // namespace kta
