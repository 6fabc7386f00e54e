#pragma once
// Where a grid's cursor waits after a command that changed nothing (a question answered No, a
// deletion on the new row): in a given column of its row, so that the keys typed next reach the
// cell they are meant for.

class QAbstractItemView;

namespace kta {

// The current cell of `grid` moves to `column` of its current row; the selection stays as it is
// (no row is selected by the move). Nothing happens without a current cell.
void moveToColumn(QAbstractItemView* grid, int column);

} // namespace kta
