#pragma once
// Leaving a grid by the keys, one rule for every grid of the program.
// - A grid that keeps Tab for itself (Tab and Shift+Tab move from cell to cell) lets the keys go
//   at its ends: Tab from its last cell, and Shift+Tab from its first, go on to the next (the
//   previous) control of its window, and so do Ctrl+Tab and Ctrl+Shift+Tab from any cell. A cell
//   being typed is stored first, as leaving it would store it; a value the cell refuses is told
//   and the focus stays in it. A grid alone in its window keeps the keys.
// - A column the cursor never stays in (skipColumn) sends it on to the first column typed in, and
//   Shift+Tab goes over it backwards to the row before.
// - Escape in a cell being typed, in a window that stores the cell being typed whichever way it
//   closes (escapeStoresCell), closes the window as Escape from the grid would: the cell is
//   stored first (Qt would drop what was typed and leave the window open). A value the cell
//   refuses is told and the window stays open on it; Escape in the cell then gives it up.

class QAbstractItemView;
class QWidget;

namespace kta {

// Installs the rules on the application, once (installDialogKeys() does it with the rules for
// Enter).
void installGridLeaving();

// When the cursor arrives in `column` of grid it moves on to `to` in the same row. Shift+Tab
// from the cell after it goes on to the last cell of the row before (from the first row it
// leaves the grid, as from its first cell).
void skipColumn(QAbstractItemView* grid, int column, int to);

// Escape in a cell being typed in one of window's grids closes the window as Escape from the grid
// does, the cell stored first; a value the cell refuses is told and the window stays open on it
// (Escape once more there gives the value up). For a window whose closing stores the cell being
// typed.
void escapeStoresCell(QWidget* window);

} // namespace kta
