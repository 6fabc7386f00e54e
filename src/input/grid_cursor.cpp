#include "input/grid_cursor.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPointer>

namespace kta {

CursorGrid::CursorGrid(QWidget* parent, std::function<bool()> keysOnlyMove)
    : QTableView(parent), keysOnlyMove_(std::move(keysOnlyMove))
{
}

QItemSelectionModel::SelectionFlags CursorGrid::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    if (!event || event->type() != QEvent::KeyPress)
        return QTableView::selectionCommand(index, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        break;
    default:
        return QTableView::selectionCommand(index, event);
    }
    const Qt::KeyboardModifiers mods = key->modifiers();
    if (keysOnlyMove_ && keysOnlyMove_())
        return mods & (Qt::ShiftModifier | Qt::ControlModifier) ? QTableView::selectionCommand(index, event)
                                                                : QItemSelectionModel::NoUpdate;
    // Shift widens the selection (Shift+Tab is Backtab, with no widening of its own).
    if ((mods & Qt::ShiftModifier) && key->key() != Qt::Key_Backtab)
        return QTableView::selectionCommand(index, event);
    if (selectionMode() == NoSelection)
        return QItemSelectionModel::NoUpdate;
    QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
    if (selectionBehavior() == SelectRows)
        how |= QItemSelectionModel::Rows;
    else if (selectionBehavior() == SelectColumns)
        how |= QItemSelectionModel::Columns;
    return how;
}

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
