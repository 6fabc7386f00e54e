#include "input/ignored_typing.h"
#include "input/cell_lists.h"

#include "input/program_wide.h"
#include "input/typing.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVariant>

namespace kta {

namespace {

const char* const IgnoredColumns = "ktaIgnoredTypingColumns";
const char* const CommandCharacters = "ktaIgnoredTypingCommands";
// A character no text begins with: the view's search goes on from it, and finds nothing.
const QString FindsNoRow = QString(QChar(0x0001));
// An erasing key being handed on to its grid, past this rule.
bool resending = false;

// The keys that walk the grid from cell to cell, with Ctrl or Shift too (Ctrl+End goes to the last
// row, Shift widens the selection): a closed list in a cell would take them as a step to another
// entry of its own (Ctrl+End its last) and store it.
bool walkKey(const QKeyEvent* key)
{
    static const QList<int> walking{Qt::Key_Up,   Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                                    Qt::Key_Home, Qt::Key_End,  Qt::Key_Left,   Qt::Key_Right};
    return !(key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) && walking.contains(key->key());
}

// The grid that takes no typing which `w` is, or in one of whose cells `w` is; none for any other
// widget (a dropped list is a window of its own, and no cell).
QAbstractItemView* ignoringGrid(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(p))
            return view->property(IgnoredColumns).isValid() ? view : nullptr;
        if (p->isWindow())
            return nullptr;
    }
    return nullptr;
}

bool ignoredAt(const QAbstractItemView* grid, const QModelIndex& index)
{
    if (!index.isValid())
        return false;
    const QVariantList columns = grid->property(IgnoredColumns).toList();
    return columns.isEmpty() || columns.contains(index.column());
}

bool onGrid(QAbstractItemView* grid, const QKeyEvent* key)
{
    if (cellLists::isDropKey(key))
        return false; // the list drops down (cellLists::dropsDown)
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool erasing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
    const QString commands = grid->property(CommandCharacters).toString();
    const bool command = plain && key->text().size() == 1 && commands.contains(key->text());
    if (!erasing && key->key() != Qt::Key_Space && !command && isTypingKey(key))
        return true;
    // Space (it selects, or gives the cell's command), the grid's command characters and the
    // erasing keys go on to the grid and its window, whose view would then look a row up by their
    // character (a blank starts many a name shown indented): the search is made to find none.
    if (plain && !key->text().isEmpty())
        grid->keyboardSearch(FindsNoRow);
    const QAbstractItemView::EditTriggers triggers = grid->editTriggers();
    if (!erasing || !plain || !(triggers & QAbstractItemView::AnyKeyPressed))
        return false;
    // An erasing key would open a cell that opens on any key: it reaches the grid and its window
    // (a rule that empties the cell, a deletion) with the cell kept closed.
    QKeyEvent erase(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                    static_cast<quint16>(key->count()));
    const QPointer<QAbstractItemView> still(grid);
    grid->setEditTriggers(triggers & ~QAbstractItemView::AnyKeyPressed);
    resending = true;
    QCoreApplication::sendEvent(grid, &erase);
    resending = false;
    if (still)
        still->setEditTriggers(triggers);
    return true;
}

// A key typed in the open editor of the current cell.
bool inCell(QAbstractItemView* grid, const QModelIndex& at, const QKeyEvent* key)
{
    QWidget* editor = grid->indexWidget(at);
    QComboBox* box = cellLists::listOf(editor);
    if (box && box->view()->isVisible())
        return false;
    if (cellLists::isDropKey(key) || key->key() == Qt::Key_Space)
        return false; // the closed list drops down
    if (isTypingKey(key))
        return true;
    if (!box || !walkKey(key))
        return false;
    // The arrows are the grid's: the cell is left as it was, and the grid walks on.
    if (QAbstractItemDelegate* delegate = grid->itemDelegateForIndex(at))
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    QKeyEvent walk(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                   static_cast<quint16>(key->count()));
    QCoreApplication::sendEvent(grid, &walk);
    return true;
}

// The list box whose dropped list `w` is or lies in (the list is a window of its own, made a child
// of its box); none for a widget outside a dropped list.
QComboBox* droppedListBox(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p->isWindow())
            return qobject_cast<QComboBox*>(p->parentWidget());
    return nullptr;
}

// A key typed in the dropped list of the current cell of a grid that takes no typing: a character
// would look the entries up and highlight the first that begins with it, ready for the Enter that
// follows to pick it. The entry is picked with the arrows and Enter or a click only.
bool inDroppedList(QWidget* w, const QKeyEvent* key)
{
    QComboBox* box = droppedListBox(w);
    if (!box || !box->view()->isVisible())
        return false;
    QAbstractItemView* grid = ignoringGrid(box);
    if (!grid || !ignoredAt(grid, grid->currentIndex()) || !grid->viewport()->isAncestorOf(box))
        return false;
    return isTypingKey(key);
}

// A key for `w`: taken (true) where the grid or cell it is typed in takes no typing.
bool keyTyped(QWidget* w, const QKeyEvent* key)
{
    if (resending)
        return false;
    if (inDroppedList(w, key))
        return true;
    QAbstractItemView* grid = ignoringGrid(w);
    const QModelIndex at = grid ? grid->currentIndex() : QModelIndex();
    if (!grid || !ignoredAt(grid, at))
        return false;
    if (w == grid)
        return onGrid(grid, key);
    return grid->viewport()->isAncestorOf(w) && inCell(grid, at, key);
}

// Sees each key before the grid or the cell's editor does, and before their windows' own rules.
class IgnoredTyping : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool key = event->type() == QEvent::KeyPress && watched->isWidgetType();
        return key && keyTyped(static_cast<QWidget*>(watched), static_cast<const QKeyEvent*>(event));
    }
};

} // namespace

void ignoreTyping(QAbstractItemView* grid, const QList<int>& columns, const QString& commands)
{
    installProgramWide<IgnoredTyping>();
    // The columns that take no typing are lists, or cells filled from lists: F4 and Alt+Down drop them.
    cellLists::dropsDown(grid, columns);
    QVariantList kept;
    for (int c : columns)
        kept << c;
    grid->setProperty(IgnoredColumns, kept);
    grid->setProperty(CommandCharacters, commands);
}

void takeTyping(QAbstractItemView* grid) { grid->setProperty(IgnoredColumns, QVariant()); }

} // namespace kta
