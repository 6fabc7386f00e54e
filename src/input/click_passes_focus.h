#pragma once
// A box that is only there to be read (a folder, a file chosen by its button, a plan in words)
// and passes the focus on when it is clicked: a click on its text, or a double click, leaves the
// focus on the control named, so that the key typed next acts there (Space or Enter pressing the
// button that chooses the box's value) and never in a box whose keys do nothing. A double click
// may also run the box's own command (the button's); the focus is passed on first, so that it is
// on the control named when the command's window closes, unless the command moves it itself.
// Qt gives a box the focus at a double click as at a press, before any filter of the box sees it.

#include <functional>

class QWidget;

namespace kta {

// From now on a press of a mouse button on `box` (or on its viewport, for a scrolled box) gives
// `target` the focus; the left button's press and double click do nothing else in the box.
// `doubleClick`, when given, runs at a double click with the left button.
void passFocusOnClick(QWidget* box, QWidget* target, std::function<void()> doubleClick = {});

} // namespace kta
