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

} // namespace kta
