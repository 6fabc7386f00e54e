#pragma once
// The current cell of a grid is marked by a frame, one rule for every grid whose cells are typed:
// in a grid that paints the selected row whole, the keyboard user still sees which cell the keys
// go to. The frame is drawn over the cell while the keys reach the grid (the grid or a cell of it
// has the focus), a dark line round a light one, so that it shows on a selected row as on any
// other.

class QAbstractItemView;

namespace kta {

// Marks the current cell of `grid` from now on (once per grid).
void frameCurrentCell(QAbstractItemView* grid);

} // namespace kta
