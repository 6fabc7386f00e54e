#include "input/grid_cursor.h"

#include "common/row_table_model.h"
#include "input/typing.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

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

namespace {

// Qt's edit of a cell by a trigger, which only a view's own class may ask for.
struct TriggeredEdit : QAbstractItemView {
    static bool run(QAbstractItemView* grid, const QModelIndex& cell, EditTrigger trigger)
    {
        const auto edit = static_cast<bool (QAbstractItemView::*)(const QModelIndex&, EditTrigger, QEvent*)>(
            &TriggeredEdit::edit);
        return (grid->*edit)(cell, trigger, nullptr);
    }
};

// On the grid, after the program-wide key rules (a grid or column that takes no typing drops the
// key before it gets here).
class TypingAfterClick : public QObject {
public:
    static constexpr const char* Name = "ktaTypingAfterClick";
    explicit TypingAfterClick(QAbstractItemView* grid) : QObject(grid), grid_(grid)
    {
        setObjectName(QLatin1String(Name));
        grid->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !grid_ || watched != grid_)
            return false;
        const QModelIndex at = grid_->currentIndex();
        const QAbstractItemView::EditTriggers triggers = grid_->editTriggers();
        if (!at.isValid() || !(triggers & QAbstractItemView::AnyKeyPressed) ||
            !isTypingKey(static_cast<QKeyEvent*>(event)) || grid_->indexWidget(at))
            return false;
        // A click on the selected cell opens it only once the time of a double click is over,
        // and until then the view takes no key as the start of the cell: it searches the rows
        // with it. The cursor's arrival gives the click's opening up (as moving the cursor would),
        // without opening the cell by itself meanwhile; the key then opens the cell as usual.
        grid_->setEditTriggers(triggers & ~QAbstractItemView::CurrentChanged);
        TriggeredEdit::run(grid_, at, QAbstractItemView::CurrentChanged);
        grid_->setEditTriggers(triggers);
        return false;
    }

private:
    QPointer<QAbstractItemView> grid_;
};

} // namespace

void typingAfterClickOpensCell(QAbstractItemView* grid)
{
    // Found by its name: a class of its own without meta-object would match any child.
    if (grid && !grid->findChild<QObject*>(QLatin1String(TypingAfterClick::Name), Qt::FindDirectChildrenOnly))
        new TypingAfterClick(grid);
}

namespace {

class NewRowLine : public QObject {
public:
    NewRowLine(QTableView* grid, RowTableModel& model, int nameColumn, std::function<bool()> mayAdd)
        : QObject(&model), grid_(grid), model_(model), nameColumn_(nameColumn), mayAdd_(std::move(mayAdd))
    {
        grid->installEventFilter(this);
        // Emptied by a deletion or read again with no row: the line comes back once the change
        // is over (never from inside the model's own signal).
        const auto emptied = [this] {
            if (model_.rowCount() == 0)
                QTimer::singleShot(0, this, [this] { offerLine(); });
        };
        connect(&model_, &QAbstractItemModel::rowsRemoved, this, emptied);
        connect(&model_, &QAbstractItemModel::modelReset, this, emptied);
        offerLine();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The kind of event first: while the grid is being destroyed its events reach here when it
        // is no grid any more, and the guarded pointer must not be read then.
        if (event->type() != QEvent::KeyPress || !grid_ || watched != grid_ || grid_->model() != &model_)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex on = grid_->currentIndex();
        if (key->key() != Qt::Key_Down || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !on.isValid() ||
            on.row() != model_.rowCount() - 1)
            return false;
        const bool wasNew = model_.isNewRow(on.row());
        const bool typing = grid_->indexWidget(on) != nullptr;
        if (wasNew && model_.isBlankRow(on.row()) && !typing)
            return true; // the empty line is the last one
        if (!mayAdd())
            return false;
        // The cell being typed is stored first; a refused one keeps the cursor where it is, and
        // a cell whose value went elsewhere (a licence looked up) leaves nothing to store here.
        if (!endTyping(grid_->window()) || on.row() >= model_.rowCount() || model_.isNewRow(on.row()) != wasNew ||
            (wasNew && model_.isBlankRow(on.row())))
            return true;
        const int next = model_.postAndStepDown(on.row(), nameColumn_);
        if (next >= 0 && next != on.row())
            moveCursor(grid_, model_.index(next, nameColumn_));
        return true;
    }

private:
    bool mayAdd() const { return !mayAdd_ || mayAdd_(); }

    void offerLine()
    {
        if (!grid_ || grid_->model() != &model_ || !grid_->selectionModel() || model_.rowCount() != 0 || !mayAdd())
            return;
        const int row = model_.startNewRow(-1, nameColumn_);
        if (row >= 0)
            grid_->selectionModel()->setCurrentIndex(model_.index(row, nameColumn_), QItemSelectionModel::NoUpdate);
    }

    QPointer<QTableView> grid_;
    RowTableModel& model_;
    int nameColumn_;
    std::function<bool()> mayAdd_;
};

} // namespace

void keepNewRowLine(QTableView* grid, RowTableModel& model, int nameColumn, std::function<bool()> mayAdd)
{
    if (grid)
        new NewRowLine(grid, model, nameColumn, std::move(mayAdd));
}

} // namespace kta
