#pragma once
// The current cell of a grid is marked by a frame, one rule for every grid whose cells are typed:
// in a grid that paints the selected row whole, the keyboard user still sees which cell the keys
// go to. The frame is drawn over the cell while the keys reach the grid (the grid or a cell of it
// has the focus), a dark line round a light one, so that it shows on a selected row as on any
// other.

class QAbstractItemView;
class QTableView;

namespace kta {

// Marks the current cell of `grid` from now on (once per grid).
void frameCurrentCell(QAbstractItemView* grid);

// Marks the current row of `grid` in its row header from now on (once per grid), the keys being
// the grid's or not: a box beside the grid that moves its cursor (a search typed) shows where the
// cursor went, as the old grids' row selectors did. The header of that row is tinted in the
// colour of a highlighted row, its number still shown.
void markCurrentRow(QTableView* grid);

} // namespace kta
