#include "app/grid_cursor.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace kta {

void moveToColumn(QAbstractItemView* grid, int column)
{
    if (!grid || !grid->selectionModel())
        return;
    if (const QModelIndex at = grid->currentIndex(); at.isValid() && at.column() != column)
        grid->selectionModel()->setCurrentIndex(at.siblingAtColumn(column), QItemSelectionModel::NoUpdate);
}

void moveCursor(QAbstractItemView* grid, const QModelIndex& cell)
{
    if (!grid || !grid->selectionModel() || !cell.isValid())
        return;
    QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
    if (grid->selectionBehavior() == QAbstractItemView::SelectRows)
        how |= QItemSelectionModel::Rows;
    else if (grid->selectionBehavior() == QAbstractItemView::SelectColumns)
        how |= QItemSelectionModel::Columns;
    grid->selectionModel()->setCurrentIndex(cell, how);
}

} // namespace kta
