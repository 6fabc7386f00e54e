#include "input/grid_cursor.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPointer>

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

namespace {

// On the grid's viewport, before the view and its delegate see the press.
class TickClickCursor : public QObject {
public:
    explicit TickClickCursor(QAbstractItemView* grid) : QObject(grid), grid_(grid), viewport_(grid->viewport())
    {
        viewport_->installEventFilter(this);
    }

protected:
    // The grid is asked nothing before the event is known to be its viewport's: while the grid is
    // destroyed, its viewport still sends events through here.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != viewport_ || event->type() != QEvent::MouseButtonPress || !grid_)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !grid_->selectionModel())
            return false;
        const QModelIndex cell = grid_->indexAt(mouse->position().toPoint());
        const Qt::ItemFlags flags = cell.isValid() ? cell.flags() : Qt::ItemFlags();
        if ((flags & Qt::ItemIsUserCheckable) && (flags & Qt::ItemIsEnabled) && cell != grid_->currentIndex())
            moveCursor(grid_, cell);
        return false;
    }

private:
    QPointer<QAbstractItemView> grid_;
    QObject* viewport_;
};

} // namespace

void clickedTicksTakeCursor(QAbstractItemView* grid)
{
    if (grid && grid->viewport())
        new TickClickCursor(grid);
}

} // namespace kta
