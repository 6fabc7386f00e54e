#pragma once
// The commands of a window's menus and toolbars answer their shortcut keys whatever box of the
// window has the focus. A box's own use of the same keys gives way to the window's command (a
// text box would select its whole text on Ctrl+A or go to its end on Ctrl+E, a grid cell being
// typed in the same): the keys are the window's, as its menus show them.
//
// A command typed in a grid cell being edited acts on the row as typed: once the key is handled
// (and before any key typed after it), the cell is stored as leaving it would store it (its
// checks may ask their questions) and its editor closes; then the command runs. A value the
// cell refuses is told as its refusal is, the cell stays open on it and the command does not run.
// A command that gives up what is being typed (givesUpCell) runs with the cell still open: the
// command gives it up itself, before anything stores it.

#include <functional>

class QAbstractItemView;
class QAction;
class QWidget;

namespace kta {

// The shortcut keys of window's own commands (its menus' and toolbars' entries, while enabled)
// reach those commands from any box of the window.
void commandKeysFirst(QWidget* window);

// The same for the cell editors of one grid only: the shortcut keys of its window's commands
// typed in a cell being edited reach those commands (the window's other boxes keep their keys).
void commandKeysFromCells(QAbstractItemView* grid);

// command (a deletion) gives up the cell being typed itself (giveUpCell, input/grid_leaving.h):
// typed in a cell, its keys run it without storing the cell first.
void givesUpCell(QAction* command);

// The Delete key typed on grid's rows (not in a cell being typed, where it deletes a character)
// runs the grid's delete command (its toolbar's Delete) when rows are selected, as a grid that
// deletes its selected rows after its window's question does; with no row selected, or the
// command disabled, the key does nothing. A filter the window installs on the grid after this
// one sees the key first (a column whose Delete empties its cell). deletes, when given, is asked
// at each key: false leaves the key to the grid's other filters (the window's own rules, which
// discard it or answer it otherwise in that column or state).
void deleteKeyDeletes(QAbstractItemView* grid, QAction* command, std::function<bool()> deletes = {});

} // namespace kta
