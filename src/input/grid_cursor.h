#pragma once
// Where a grid's cursor waits after a command (a new row, a question answered No, a deletion on
// the new row): on the cell meant, so that the keys typed next reach it, and with no row selected
// that the command did not choose. And where it goes on a click on a tick box, or by the keys.

#include <QTableView>
#include <functional>

class QAbstractItemView;
class QModelIndex;

namespace kta {

class RowTableModel;

// A grid whose keys that move the cursor (the arrows, Home, End, the page keys, Tab, with or
// without Ctrl) take the selection with it: the row the cursor reaches is the one selected, so
// that a command on the selected rows (a deletion) acts on the row the user sees as current. Shift
// with those keys still widens the selection, and a click keeps its own rules (Ctrl adds a row).
// A grid whose rows are picked one by one while the keys walk to the next (keysOnlyMove true)
// lets the keys move the cursor only, Ctrl and Shift keeping their own meaning there.
class CursorGrid : public QTableView {
public:
    explicit CursorGrid(QWidget* parent = nullptr, std::function<bool()> keysOnlyMove = {});

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;

private:
    std::function<bool()> keysOnlyMove_;
};

// The current cell of `grid` moves to `column` of its current row; the selection stays as it is
// (no row is selected by the move). Nothing happens without a current cell.
void moveToColumn(QAbstractItemView* grid, int column);

// The current cell of `grid` becomes `cell`, its row (or the cell, in a grid of cells) selected
// alone, as a move by the arrow keys makes it. A command's keys still held (the Ctrl of Ctrl+A)
// add nothing to the selection, as a move by the view would add the row to it.
void moveCursor(QAbstractItemView* grid, const QModelIndex& cell);

// A click on the tick box of a cell of `grid` makes that cell current, as a click anywhere else in
// a cell does, whether or not it ticks it (Qt's delegate takes the press on a tick box and leaves
// the cursor where it was): the keys typed next and the arrows start from it.
void clickedTicksTakeCursor(QAbstractItemView* grid);

// A key typed on the current cell of `grid` right after a click on it, while the click is still to
// open the cell (it waits for a possible double click), opens the cell with the key as it would
// without the click: the key is never taken for a search, which would send the cursor to the
// next row whose text begins with it. For every grid whose cells open on a click on a selected
// one (SelectedClicked) and on any key.
void typingAfterClickOpensCell(QAbstractItemView* grid);

// A grid over a table whose rows are typed in keeps a line for a new row below its last row, as
// the data grid of a list window always shows one: Down on the last row stores it (a cell being
// typed is stored first; a row that the checks refuse stays where it is) and goes on to an empty
// line for a new row, in nameColumn; Down on that empty line stays. A grid left with no row at all
// (an empty table opened, its last row deleted or read again) gets that line at once, so that
// what is typed next has a row to go to. mayAdd, when given, tells whether rows may be added now.
// The line is kept for as long as the model lives and the grid shows it: a grid that shows one
// model after another (a window of several lists) asks for it again with each.
void keepNewRowLine(QTableView* grid, RowTableModel& model, int nameColumn, std::function<bool()> mayAdd = {});

} // namespace kta
