#pragma once
// What is being typed in a window counts before the window saves, confirms or closes.

class QWidget;

namespace kta {

// The box that has the focus inside `window` gives up what is typed in it as leaving it would:
// a line ends its editing, an editable list takes the entry typed, a grid cell's editor writes
// its value into the grid and closes. A Save, OK or close reached without the focus leaving the
// box (a toolbar button, a menu entry, a default button, the close box) calls this first. A
// date or number box holding an unfinished value keeps it (leaving would put back the last whole
// one). The focus comes back to the box, or to the grid of a cell that closed.
void commitTyping(QWidget* window);

} // namespace kta
