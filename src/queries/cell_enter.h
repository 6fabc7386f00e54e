#pragma once
// Enter in a grid whose key filter takes only the keys of its values (the points of a criterion,
// the D values of the categories): Enter is no such key. It beeps and goes no further, in a cell
// being typed as on the grid: the value typed stays in its cell, and the row is stored as the
// cursor leaves it (or a command or the closing of the window stores it).

class QAbstractItemView;
class QKeyEvent;

namespace kta {

// For a cell editor's key filter: true (after the beep) when key is Enter.
bool refusesEnter(const QKeyEvent* key);

// Enter on view with no cell open beeps and goes no further. A filter installed on the view after
// this one sees the key first.
void enterRefusedOnGrid(QAbstractItemView* view);

} // namespace kta
