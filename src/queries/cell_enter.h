#pragma once
// Enter in a grid whose values are typed one after another (the points of a criterion by
// position, the D values of the categories): the value typed is stored at once and the next
// value cell becomes current, so that the keys typed next go into it instead of replacing the
// value just typed. In the last cell Enter stores the value and the cell stays current.

#include <QModelIndex>

class QAbstractItemDelegate;
class QAbstractItemView;
class QKeyEvent;
class QWidget;

namespace kta {

// The value cell after index: the next column, then firstColumn of the next row; an invalid
// index after the last cell.
QModelIndex nextValueCell(const QModelIndex& index, int firstColumn);

// Enter (key) in editor, a cell editor of delegate: stores what it holds and moves to the next
// value cell; a value the grid refuses keeps its cell open. True when key was Enter.
bool enterInCell(QAbstractItemDelegate* delegate, QWidget* editor, const QKeyEvent* key, int firstColumn);

// Enter on view with no cell open makes the next value cell current. A filter installed on the
// view after this one sees the key first.
void enterMovesOnGrid(QAbstractItemView* view, int firstColumn);

} // namespace kta
