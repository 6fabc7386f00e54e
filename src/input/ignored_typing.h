#pragma once
// A grid that takes no typing, on every column or on some of them. A character typed on one of
// its cells neither opens the cell (in a grid whose cells open on any key) nor moves the cursor
// to the next row whose text begins with it (the view's own search), and the closed drop-down
// list of such a cell takes no character either: its arrows and page keys are the grid's, and an
// entry is picked from the dropped list only, by its arrows and Enter or a click: a character
// typed in the dropped list looks no entry up. The keys that move, select, leave, close or give a
// command pass; Delete and Backspace reach the grid and its window with the cell kept closed (a
// window's own rule may empty the cell). F4, Alt+Down and Alt+Up on a cell whose editor is a list
// open the cell with its list dropped down.

#include <QList>
#include <QString>

class QAbstractItemView;

namespace kta {

// `columns`: the columns that take no typing; none named: every column of the grid.
// `commands`: characters that are commands of the grid or its window (the score log's "+"):
// they reach the grid and its window's rules as Space does, and look no row up.
void ignoreTyping(QAbstractItemView* grid, const QList<int>& columns = {}, const QString& commands = {});
// The grid takes typing again (a grid that goes on to show a list typed in).
void takeTyping(QAbstractItemView* grid);

} // namespace kta
