#pragma once
// Small helpers of the windows of this library around a table view over one of the grid models.

#include "input/grid_cursor.h"

#include <QString>
#include <QTableView>

class QAbstractItemModel;
class QWidget;

namespace kta {

// A table view whose open editor can be ended from the code, its value kept. The keys that move
// its cursor take the selection with them, as in every grid whose selected rows a command deletes.
class GridView : public CursorGrid {
public:
    using CursorGrid::CursorGrid;
    void finishEditing();
    // An editor of a cell is open.
    bool editing() const { return state() == EditingState; }
};

// Shows and sizes the view's columns as the model's header says (visible and width roles),
// with compact rows and no row headers.
void applyGridColumns(QTableView* view);

// Moves a child window of the main window's area back inside that area as far as its size
// allows: a place kept from an earlier run (a wider main window, a narrower window in another
// language) never leaves its buttons out of reach. A window of its own is left where it is.
void keepInsideParent(QWidget* placed);

// The text of a caption without its access-key marks.
QString withoutAccessKey(const QString& caption);

} // namespace kta
