#include "input/grid_leaving.h"
#include "input/program_wide.h"

#include "common/row_table_model.h"
#include "input/cell_refusal.h"
#include "input/typing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPointer>
#include <QTableView>

namespace kta {

namespace {

const char* const skippedProperty = "quorixSkippedColumn";
const char* const keepOpenProperty = "quorixEscapeKeepsWindowOpen";
const char* const rowEscapeProperty = "quorixGridGivesUpRowOnEscape";

// The cell a grid's own rule would move its cursor to (Qt keeps the rule to the grid), asked
// without moving it.
struct CursorMoves : QAbstractItemView {
    static QModelIndex next(QAbstractItemView* grid, bool forward)
    {
        return (grid->*(&CursorMoves::moveCursor))(forward ? MoveNext : MovePrevious, Qt::NoModifier);
    }
};

// A cell's place as the grid shows it: its row, then its column.
struct Place {
    int row = 0;
    int column = 0;
    bool operator<(const Place& other) const { return row < other.row || (row == other.row && column < other.column); }
};

Place placeOf(const QAbstractItemView* grid, const QModelIndex& index)
{
    if (const auto* table = qobject_cast<const QTableView*>(grid))
        return {table->verticalHeader()->visualIndex(index.row()), table->horizontalHeader()->visualIndex(index.column())};
    return {index.row(), index.column()};
}

// The last cell the grid shows in `row`.
QModelIndex lastCell(const QAbstractItemView* grid, int row)
{
    const QAbstractItemModel* model = grid->model();
    const auto* table = qobject_cast<const QTableView*>(grid);
    for (int visual = model->columnCount() - 1; visual >= 0; --visual) {
        const int column = table ? table->horizontalHeader()->logicalIndex(visual) : visual;
        if (!table || !table->isColumnHidden(column))
            return model->index(row, column);
    }
    return {};
}

// The row the grid shows before `row` (-1 when none).
int rowAbove(const QAbstractItemView* grid, int row)
{
    const auto* table = qobject_cast<const QTableView*>(grid);
    if (!table)
        return row - 1;
    const QHeaderView* rows = table->verticalHeader();
    for (int visual = rows->visualIndex(row) - 1; visual >= 0; --visual)
        if (const int logical = rows->logicalIndex(visual); !table->isRowHidden(logical))
            return logical;
    return -1;
}

int skippedColumn(const QAbstractItemView* grid)
{
    const QVariant v = grid->property(skippedProperty);
    return v.isValid() ? v.toInt() : -1;
}

// The grid a key reaches: the grid itself, or a cell of it being typed (`inCell`). A list dropped
// from a cell is a window of its own: its keys are its own.
QAbstractItemView* gridOf(QObject* receiver, bool& inCell)
{
    auto* widget = qobject_cast<QWidget*>(receiver);
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* grid = qobject_cast<QAbstractItemView*>(w)) {
            inCell = w != widget;
            return grid->window() == widget->window() ? grid : nullptr;
        }
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// Tab (Shift+Tab) would take the cursor round from the grid's last (first) cell, or leave it
// where it is.
bool atEnd(QAbstractItemView* grid, bool forward)
{
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid())
        return false;
    const QModelIndex next = CursorMoves::next(grid, forward);
    if (!next.isValid())
        return true;
    const Place from = placeOf(grid, current);
    const Place to = placeOf(grid, next);
    if (forward ? !(from < to) : !(to < from))
        return true;
    // Backwards onto a column the cursor never stays in, on the first row: nothing before.
    return !forward && next.column() == skippedColumn(grid) && next.row() == current.row() &&
           rowAbove(grid, next.row()) < 0;
}

// The window has another control the keys can reach.
bool otherControl(QAbstractItemView* grid)
{
    QWidget* window = grid->window();
    for (QWidget* w = grid->nextInFocusChain(); w && w != grid; w = w->nextInFocusChain())
        if (w->window() == window && !grid->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) &&
            w->isVisible() && w->isEnabled())
            return true;
    return false;
}

// The focus goes on to the next (previous) control of the grid's window, as Qt moves it from a
// grid that lets Tab go (the window's own rules for Tab in the grid still hold).
void leave(QAbstractItemView* grid, bool forward)
{
    QPointer<QAbstractItemView> alive(grid);
    const bool keeps = grid->tabKeyNavigation();
    grid->setTabKeyNavigation(false);
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(grid, &tab);
    if (alive)
        alive->setTabKeyNavigation(keeps);
}

bool tabOut(QObject* receiver, const QKeyEvent* key)
{
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    bool inCell = false;
    QAbstractItemView* grid = gridOf(receiver, inCell);
    if (!grid || !grid->tabKeyNavigation() || !grid->model())
        return false;
    const bool forward = key->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
    if (!(mods & Qt::ControlModifier) && !atEnd(grid, forward))
        return false;
    if (!otherControl(grid))
        return false;
    QPointer<QAbstractItemView> alive(grid);
    // The cell being typed is stored as leaving it stores it; a refused value keeps the focus.
    if (inCell && !endTyping(grid->window()))
        return true;
    if (alive && (alive->hasFocus() || !inCell))
        leave(alive, forward);
    return true;
}

// The cell being typed in grid: the open editor of its current cell, holding the focus.
QWidget* typedCell(const QAbstractItemView* grid)
{
    const QModelIndex at = grid->currentIndex();
    QWidget* editor = at.isValid() ? grid->indexWidget(at) : nullptr;
    const QWidget* focus = QApplication::focusWidget();
    if (!editor || !focus || (focus != editor && !editor->isAncestorOf(focus)))
        return nullptr;
    return editor;
}

// The row of the grid's current cell has changes not yet stored.
bool rowPending(const QAbstractItemView* grid)
{
    const int row = grid->currentIndex().row();
    if (const auto* kept = dynamic_cast<const RowsKeptUntilSaved*>(grid->model()))
        return row >= 0 && row < grid->model()->rowCount() && kept->rowPending(row);
    const auto* model = qobject_cast<const RowTableModel*>(grid->model());
    if (!model || row < 0 || row >= model->rowCount())
        return false;
    if (row == model->addedRow() && !model->isBlankRow(row))
        return true;
    return model->isNewRow(row) ? !model->isBlankRow(row) : model->isRowDirty(row);
}

// The grid of window whose current row is pending, for a key typed in another control of the
// window (a search box or a choice beside the grid); none when no grid of it has a row pending.
QAbstractItemView* gridWithRowPending(const QWidget* window)
{
    for (QAbstractItemView* grid : window->findChildren<QAbstractItemView*>())
        if (grid->window() == window && grid->isVisible() && rowPending(grid))
            return grid;
    return nullptr;
}

// Escape in a window kept open on it while a row is pending: the row being typed in the grid that
// has the key (changes not yet stored, a new row with something typed in it, the row being added
// with something typed in it even when its cells were stored as they were typed) is given up, a
// new or added row going and a changed one taking its stored values back, and the window stays.
// With nothing pending the key goes on: it is the window's own (a dialog closes through its
// closing steps).
bool escapeInOpenWindow(QObject* receiver)
{
    auto* widget = qobject_cast<QWidget*>(receiver);
    QWidget* window = widget ? widget->window() : nullptr;
    if (!window || !window->property(keepOpenProperty).toBool())
        return false;
    bool inCell = false;
    QAbstractItemView* grid = gridOf(receiver, inCell);
    // Typed in another control of a dialog, which Escape closes, the Escape gives up the row
    // pending in its grid first, as typed on the grid: only the next one closes the dialog, whose
    // closing steps would store the row.
    if (!grid && qobject_cast<QDialog*>(window))
        grid = gridWithRowPending(window);
    const int row = grid ? grid->currentIndex().row() : -1;
    if (auto* kept = grid ? dynamic_cast<RowsKeptUntilSaved*>(grid->model()) : nullptr) {
        if (!rowPending(grid))
            return false;
        kept->giveUpRow(row);
        return true;
    }
    auto* model = grid ? qobject_cast<RowTableModel*>(grid->model()) : nullptr;
    if (!model || row < 0 || row >= model->rowCount())
        return false;
    if (row == model->addedRow() && !model->isBlankRow(row)) {
        model->giveUpAddedRow(row);
        return true;
    }
    if (!(model->isNewRow(row) ? !model->isBlankRow(row) : model->isRowDirty(row)))
        return false;
    model->revertRow(row);
    return true;
}

// Nothing was typed in the open editor of the grid's current cell: it still shows the cell's value
// (a cell opened by the cursor's arrival, or by a move from the cell before).
bool untouched(const QAbstractItemView* grid, QWidget* editor)
{
    const QModelIndex at = grid->currentIndex();
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line && !qobject_cast<QComboBox*>(editor))
        line = editor->findChild<QLineEdit*>();
    if (line)
        return !line->isModified();
    if (auto* box = qobject_cast<QComboBox*>(editor))
        return box->currentText() == at.data(Qt::EditRole).toString();
    const QMetaProperty value = editor->metaObject()->userProperty();
    return value.isValid() && value.read(editor) == at.data(Qt::EditRole);
}

bool escapeKey(QObject* receiver, const QKeyEvent* key)
{
    if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // In a cell being typed, in every grid, the cell is given up and the key goes no further: the
    // window never closes on it. A cell whose refusal is still to be told keeps Qt's own Escape.
    bool inCell = false;
    QAbstractItemView* grid = gridOf(receiver, inCell);
    if (grid && inCell) {
        QWidget* editor = typedCell(grid);
        if (!editor)
            return escapeInOpenWindow(receiver);
        if (cellRefusal::pending(grid))
            return false;
        // A cell with nothing typed in it, on a row typed and not yet stored (a value ended with
        // Enter, which opened the next cell): the Escape is the row's, which the grid gives up.
        const bool rowsEscape = untouched(grid, editor) && rowPending(grid) &&
                                (grid->window()->property(keepOpenProperty).toBool() || grid->property(rowEscapeProperty).toBool());
        const QPointer<QAbstractItemView> alive(grid);
        giveUpCell(grid);
        if (rowsEscape && alive) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, key->modifiers());
            QCoreApplication::sendEvent(alive, &escape);
        }
        return true;
    }
    return escapeInOpenWindow(receiver);
}

// The cursor sent on from a column it never stays in. A key moving the cursor there highlights
// the cell it reached once the cursor has been sent on: the cell highlighted is the next one the
// keys go to, once the grid's own handling of that key is over.
class ColumnSkip : public QObject {
public:
    ColumnSkip(QAbstractItemView* grid, int column, int to) : QObject(grid), grid_(grid), column_(column), to_(to)
    {
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &ColumnSkip::arrived);
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Paint:
        case QEvent::FocusOut:
        case QEvent::MouseButtonPress:
            if (sent_) {
                sent_ = false;
                grid_->setCurrentIndex(grid_->currentIndex());
            }
            pressed_ = event->type() == QEvent::MouseButtonPress;
            break;
        case QEvent::MouseButtonRelease:
            // The grid selects the cell clicked as the button comes up, after the cursor was sent
            // on: once that is done, the cell the cursor went to is highlighted again.
            pressed_ = false;
            if (sentByClick_) {
                sentByClick_ = false;
                QMetaObject::invokeMethod(
                    this, [this] { grid_->setCurrentIndex(grid_->currentIndex()); }, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void arrived(const QModelIndex& current, const QModelIndex& previous)
    {
        if (!current.isValid() || current.column() != column_)
            return;
        sent_ = true;
        sentByClick_ = pressed_;
        // Shift+Tab from the cell after it: on backwards, to the row before.
        const bool backwards = previous.isValid() && previous.row() == current.row() &&
                               placeOf(grid_, current) < placeOf(grid_, previous) &&
                               (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
        if (!backwards) {
            grid_->setCurrentIndex(current.sibling(current.row(), to_));
            return;
        }
        const int above = rowAbove(grid_, current.row());
        grid_->setCurrentIndex(above >= 0 ? lastCell(grid_, above) : QModelIndex(previous));
    }

    QAbstractItemView* grid_;
    int column_;
    int to_;
    bool sent_ = false; // the cursor was sent on while a key or a click is handled
    bool pressed_ = false;     // a mouse button is down on the grid
    bool sentByClick_ = false; // the cursor was sent on by the click under way
};

class GridLeaving : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        return tabOut(watched, key) || escapeKey(watched, key);
    }
};

} // namespace

void installGridLeaving()
{
    installProgramWide<GridLeaving>();
}

void skipColumn(QAbstractItemView* grid, int column, int to)
{
    grid->setProperty(skippedProperty, column);
    new ColumnSkip(grid, column, to);
}

bool giveUpCell(QAbstractItemView* grid)
{
    QWidget* editor = grid ? typedCell(grid) : nullptr;
    if (!editor)
        return false;
    // Closed as its delegate closes it, so that what watches the delegate's editors hears of it;
    // nothing is written, and the model keeps every other change of the row.
    if (QAbstractItemDelegate* delegate = grid->itemDelegateForIndex(grid->currentIndex()))
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    else
        QMetaObject::invokeMethod(grid, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    return true;
}

bool giveUpTypedCell(QAbstractItemView* grid)
{
    QWidget* editor = grid ? typedCell(grid) : nullptr;
    if (!editor)
        return false;
    const bool typed = !untouched(grid, editor);
    giveUpCell(grid);
    return typed;
}

void escapeGivesUpRowInUntouchedCell(QAbstractItemView* grid)
{
    installGridLeaving();
    grid->setProperty(rowEscapeProperty, true);
}

void escapeKeepsWindowOpen(QWidget* window)
{
    installGridLeaving();
    window->setProperty(keepOpenProperty, true);
}

} // namespace kta
