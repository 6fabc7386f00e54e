#pragma once
// Wires the display layout editor's windows in (wiring.h says who installs what): the layout
// editor, which the display opens on F12 and on the organizer's layout button (the display's
// library comes before the editor's), also opened by the organizer while no display is shown;
// the monitor test, which the organizer opens when its display tab is switched on; and the
// display's resources window, opened from the display tab beside its resources list.

#include "display/editor_port.h"
#include "displayeditor/monitors_dialog.h"
#include "displayeditor/restring_panel.h"
#include "displayeditor/resource_windows.h"
#include "organizer/organizer_hooks.h"

namespace kta {

inline void wireDisplayEditor(OrganizerHooks& hooks)
{
    layoutEditorOpener() = [](LayoutEditorPort& display) { RestringPanel::showOver(display); };
    hooks.displayEditor = [](QWidget* parent) {
        LayoutEditorPort none; // no display to lay out: the layout is stored for its next showing
        RestringPanel editor(none, parent);
        editor.exec();
    };
    hooks.monitorTest = [](QWidget* parent) { Monitors::showTest(parent); };
    hooks.displayResources = [](QWidget* parent, std::function<void()> resourcesChanged) {
        PanelRecurs::showResources(parent, std::move(resourcesChanged));
    };
}

} // namespace kta
