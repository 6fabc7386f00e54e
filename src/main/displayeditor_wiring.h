#pragma once
// Wires the display layout editor into the display (wiring.h says who installs what): the
// display opens it on F12 and on the organizer's layout button, and the display's library comes
// before the editor's.

#include "display/editor_port.h"
#include "displayeditor/restring_panel.h"

namespace kta {

inline void wireDisplayEditor()
{
    layoutEditorOpener() = [](LayoutEditorPort& display) { RestringPanel::showOver(display); };
}

} // namespace kta
