#pragma once
// The commands of a window's menus and toolbars answer their shortcut keys whatever box of the
// window has the focus. A box's own use of the same keys gives way to the window's command (a
// text box would select its whole text on Ctrl+A or go to its end on Ctrl+E, a grid cell being
// typed in the same): the keys are the window's, as its menus show them.

class QWidget;

namespace kta {

// The shortcut keys of window's own commands (its menus' and toolbars' entries, while enabled)
// reach those commands from any box of the window.
void commandKeysFirst(QWidget* window);

} // namespace kta
