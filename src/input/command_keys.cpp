#include "input/command_keys.h"
#include "input/program_wide.h"

#include "input/cell_refusal.h"
#include "input/typed_ahead.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace kta {

namespace {

const char* const commandKeysProperty = "quorixCommandKeysFirst";
const char* const cellCommandKeysProperty = "quorixCommandKeysFromCells";
const char* const givesUpCellProperty = "quorixGivesUpCell";

// The enabled command of window (an entry of one of its own menus or toolbars) bound to keys;
// null when there is none.
QAction* commandOf(QWidget* window, const QKeySequence& keys)
{
    const QList<QAction*> actions = window->findChildren<QAction*>();
    for (QAction* a : actions) {
        if (!a->isEnabled() || a->shortcuts().isEmpty())
            continue;
        bool own = false;
        for (const QObject* o : a->associatedObjects()) {
            // A menu is a window of its own: it belongs to the window of its menu bar.
            auto* w = qobject_cast<const QWidget*>(o);
            while (qobject_cast<const QMenu*>(w) && w->parentWidget())
                w = w->parentWidget();
            own = own || (w && w->window() == window);
        }
        if (!own)
            continue;
        for (const QKeySequence& s : a->shortcuts())
            if (s.matches(keys) == QKeySequence::ExactMatch)
                return a;
    }
    return nullptr;
}

// The grid whose open editor of its current cell `widget` is (or lies in), with that editor;
// none otherwise.
QAbstractItemView* gridOfEditor(QWidget* widget, QWidget** editor)
{
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget* area = w->parentWidget();
        auto* grid = area ? qobject_cast<QAbstractItemView*>(area->parentWidget()) : nullptr;
        if (grid && grid->viewport() == area && grid->indexWidget(grid->currentIndex()) == w) {
            *editor = w;
            return grid;
        }
    }
    return nullptr;
}

// The cell being typed is stored and its editor closed, as leaving the cell does; false when
// the cell refused what was typed (it stays open on it, its refusal told after this event).
bool storeCell(QAbstractItemView* grid, QWidget* editor)
{
    const QPointer<QWidget> open(editor);
    QMetaObject::invokeMethod(grid, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
    if (cellRefusal::pending(grid))
        return false;
    // Still open unless the store closed it (a check that moved the cursor, say).
    if (open && grid->indexWidget(grid->currentIndex()) == open)
        QMetaObject::invokeMethod(grid, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    return true;
}

class CommandKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* window = widget->window();
        if (!window)
            return false;
        QWidget* editor = nullptr;
        QAbstractItemView* grid = gridOfEditor(widget, &editor);
        if (!window->property(commandKeysProperty).toBool() && !(grid && grid->property(cellCommandKeysProperty).toBool()))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QAction* command = commandOf(window, QKeySequence(key->keyCombination()));
        if (!command)
            return false;
        if (!grid) {
            // A box asks first whether it takes the keys of a shortcut itself: it does not, when
            // they are a command of its window.
            if (type == QEvent::ShortcutOverride) {
                key->ignore();
                return true;
            }
            // The keys reached the box all the same: the shortcut did not take them (the desktop
            // counts another window as the active one, say). They are the window's command still.
            command->trigger();
            return true;
        }
        // In a cell being typed the key is kept from the cell and from the shortcut alike: once
        // it is handled, the cell is stored (its checks may ask) and then the command runs,
        // before any key typed after it.
        if (type == QEvent::ShortcutOverride) {
            key->accept();
            return true;
        }
        const QPointer<QAbstractItemView> view(grid);
        const QPointer<QWidget> open(editor);
        const QPointer<QAction> action(command);
        const bool givesUp = command->property(givesUpCellProperty).toBool();
        beforeNextInput(grid, [view, open, action, givesUp] {
            if (!givesUp && view && open && !storeCell(view, open))
                return;
            if (action && action->isEnabled())
                action->trigger();
        }, "command key in a cell");
        return true;
    }
};

void installRule()
{
    installProgramWide<CommandKeys>();
}

// The Delete key on a grid's selected rows presses its delete command.
class DeleteKey : public QObject {
public:
    DeleteKey(QAbstractItemView* grid, QAction* command, std::function<bool()> deletes)
        : QObject(grid), grid_(grid), command_(command), deletes_(std::move(deletes))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != grid_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Delete || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (!command_ || !command_->isEnabled() || !grid_->selectionModel() || !grid_->selectionModel()->hasSelection())
            return false;
        if (deletes_ && !deletes_())
            return false;
        command_->trigger();
        return true;
    }

private:
    QAbstractItemView* grid_;
    QPointer<QAction> command_;
    std::function<bool()> deletes_;
};

} // namespace

void commandKeysFirst(QWidget* window)
{
    installRule();
    window->setProperty(commandKeysProperty, true);
}

void commandKeysFromCells(QAbstractItemView* grid)
{
    installRule();
    grid->setProperty(cellCommandKeysProperty, true);
}

void givesUpCell(QAction* command) { command->setProperty(givesUpCellProperty, true); }

void deleteKeyDeletes(QAbstractItemView* grid, QAction* command, std::function<bool()> deletes)
{
    grid->installEventFilter(new DeleteKey(grid, command, std::move(deletes)));
}

} // namespace kta
