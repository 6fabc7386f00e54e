#pragma once
// Where a grid's cursor waits after a command (a new row, a question answered No, a deletion on
// the new row): on the cell meant, so that the keys typed next reach it, and with no row selected
// that the command did not choose.

class QAbstractItemView;
class QModelIndex;

namespace kta {

// The current cell of `grid` moves to `column` of its current row; the selection stays as it is
// (no row is selected by the move). Nothing happens without a current cell.
void moveToColumn(QAbstractItemView* grid, int column);

// The current cell of `grid` becomes `cell`, its row (or the cell, in a grid of cells) selected
// alone, as a move by the arrow keys makes it. A command's keys still held (the Ctrl of Ctrl+A)
// add nothing to the selection, as a move by the view would add the row to it.
void moveCursor(QAbstractItemView* grid, const QModelIndex& cell);

} // namespace kta
