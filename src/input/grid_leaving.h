#pragma once
// Leaving a grid by the keys, one rule for every grid of the program.
// - A grid that keeps Tab for itself (Tab and Shift+Tab move from cell to cell) lets the keys go
//   at its ends: Tab from its last cell, and Shift+Tab from its first, go on to the next (the
//   previous) control of its window, and so do Ctrl+Tab and Ctrl+Shift+Tab from any cell. A cell
//   being typed is stored first, as leaving it would store it; a value the cell refuses is told
//   and the focus stays in it. A grid alone in its window keeps the keys.
// - A column the cursor never stays in (skipColumn) sends it on to the first column typed in, and
//   Shift+Tab goes over it backwards to the row before.
// - Escape in a cell being typed, in every grid, gives that cell up: its editor closes and the cell
//   shows again what it held, nothing of what was typed stored; the key goes no further, so the
//   window stays open. Escape with no cell being typed is the window's own: a window that closes
//   on Escape closes (its closing steps keep what is stored). In a window kept open on Escape
//   while a row is pending (escapeKeepsWindowOpen), Escape on that row gives it up instead. An
//   Escape in a cell that has nothing typed in it (opened by the cursor's arrival) on a row
//   pending is the row's: the cell closes and the row is given up at once, in those windows and
//   in a grid whose window gives up its pending row on the grid's Escape
//   (escapeGivesUpRowInUntouchedCell).
// - The commands that give up what is being typed (a deletion) close the cell being typed first,
//   without storing it (giveUpCell), before anything else can store it.

class QAbstractItemView;
class QWidget;

namespace kta {

// A grid's model that keeps what is typed in memory until its window saves (no row is stored as
// the cursor leaves it): the row the cursor is on counts as pending while it differs from what it
// held when the cursor came to it, and giving it up puts that back. Escape treats such a row as it
// treats a RowTableModel's row not yet stored (escapeKeepsWindowOpen), so that the first Escape
// after a value ended with Enter gives the row back instead of closing the window with every edit.
class RowsKeptUntilSaved {
public:
    virtual ~RowsKeptUntilSaved() = default;
    // The cursor came to `row`: what it holds now is what giving it up puts back.
    virtual void rowEntered(int row) = 0;
    virtual bool rowPending(int row) const = 0;
    virtual void giveUpRow(int row) = 0;
};

// Installs the rules on the application, once (installDialogKeys() does it with the rules for
// Enter).
void installGridLeaving();

// When the cursor arrives in `column` of grid it moves on to `to` in the same row. Shift+Tab
// from the cell after it goes on to the last cell of the row before (from the first row it
// leaves the grid, as from its first cell).
void skipColumn(QAbstractItemView* grid, int column, int to);

// The cell being typed in grid (the open editor of its current cell), when there is one, is given
// up: its editor closes without storing anything, the cell shows what it held and the grid keeps
// the focus the editor had. True when a cell was being typed. A command that deletes calls it
// before anything moves the focus (which would store the cell), to know whether the user was
// typing and to store nothing of it.
bool giveUpCell(QAbstractItemView* grid);

// The same, for a command that abandons an unsaved change of its row: true only when something
// was typed in the cell given up. A cell opened by a click, a double click or F2 and left as it
// was holds no change, and the command goes on as it would with the cell closed.
bool giveUpTypedCell(QAbstractItemView* grid);

// Escape never closes window while a row of its grid is pending: with no cell being typed, on a
// row of a grid over a RowTableModel with changes not yet stored (a new row with something typed
// in it, a stored row changed) or on the row being added (RowTableModel::addedRow, something
// typed in it, stored cell by cell or not) the row is given up, as a grid's second Escape gives
// it up: the new or added row goes, the changed row takes its stored values back, and the window
// stays. A grid over RowsKeptUntilSaved gives its changed row back the same way. With nothing
// pending, Escape is the window's own: a dialog runs its closing steps.
void escapeKeepsWindowOpen(QWidget* window);

// The window of grid gives up the grid's pending row on an Escape typed on the grid (its own
// rule): an Escape typed in an untouched cell of that row reaches the grid once the cell is closed.
void escapeGivesUpRowInUntouchedCell(QAbstractItemView* grid);

} // namespace kta
