#pragma once
// What is being typed in a window counts before the window saves, confirms or closes.

class QKeyEvent;
class QWidget;

namespace kta {

// The box that has the focus inside `window` gives up what is typed in it as leaving it would:
// a line ends its editing, an editable list takes the entry typed, a grid cell's editor writes
// its value into the grid and closes. A Save, OK or close reached without the focus leaving the
// box (a toolbar button, a menu entry, a default button, the close box) calls this first. A
// date or number box holding an unfinished value keeps it (leaving would put back the last whole
// one). The focus comes back to the box, or to the grid of a cell that closed.
void commitTyping(QWidget* window);

// A command of window about to run (from its menu, its keys or its toolbar) first ends what is
// typed in its focused box, as commitTyping() does. False when a grid cell refused what was
// typed in it: the refusal is being told and the cell stays open, so the command does not run.
bool endTyping(QWidget* window);

// True for a key that types into a box or erases from it (a character, Backspace, Delete), as
// against the keys that move, leave, close or give a command (the arrows, Tab, Shift+Tab,
// Enter, Escape, the function keys, Ctrl and Alt with a letter). A box or grid that takes no
// typing refuses these and lets the others pass.
bool isTypingKey(const QKeyEvent* key);

} // namespace kta
