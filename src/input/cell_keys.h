#pragma once
// The cell being typed in a grid, one rule for every grid of the program, so that a cell typed
// in a chain of keys (a value, Enter, the next value, a list dropped down and picked from, ...)
// gets every key typed for it whatever the program is still doing.
// - Enter in a cell's editor stores the cell and closes it before the next key or click is taken.
//   Qt does it on a later turn of the event loop, after the keys already typed: they went into the
//   cell just stored (refused there, or added to it) instead of where Enter sent the cursor.
// - A cell being typed is not ended by its window losing the activation while no window of the
//   program is active: the moment between a dropped list closing (or a question, or another
//   program) and the desktop making the window active again. Qt would store the cell and close it
//   then, and the keys typed meanwhile would reach the grid instead. The cell stays open with the
//   focus of its window, and takes those keys once the window is active again (the held keys give
//   them to it, input/typed_ahead.h).
// - In a grid whose cells open as the cursor arrives, Right at the end of a cell's text and Left
//   at its start (or on its whole text, as the cell opens) go on to the cell beside it in the row,
//   as Tab and Shift+Tab do: the arrows walk the grid as they do where arriving opens nothing.

namespace kta {

// Installs the rules on the application, once (installDialogKeys() does it with the rules for
// Enter, at the program's start and in every widget test suite).
void installCellKeys();

} // namespace kta
