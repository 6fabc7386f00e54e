#include "input/cell_keys.h"
#include "input/program_wide.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <utility>

namespace kta {

namespace {

// The open editor of a grid cell that holds `widget` (the editor itself or a part of it), with
// its grid and its cell; none for a widget that is no cell's editor.
struct OpenCell {
    QAbstractItemView* view = nullptr;
    QWidget* editor = nullptr;
    QModelIndex index;
};

// Whether a grid has a cell's editor open (Qt keeps it to the grid), asked from outside.
struct ViewState : QAbstractItemView {
    static bool editing(const QAbstractItemView* view)
    {
        return (view->*(&ViewState::state))() == EditingState;
    }
};

OpenCell openCellOf(QObject* watched)
{
    if (!watched->isWidgetType())
        return {};
    for (auto* w = static_cast<QWidget*>(watched); w && !w->isWindow(); w = w->parentWidget()) {
        QWidget* viewport = w->parentWidget();
        auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
        if (!view || view->viewport() != viewport)
            continue;
        if (!ViewState::editing(view))
            return {};
        QModelIndex index = view->currentIndex();
        if (view->indexWidget(index) != w)
            index = view->indexAt(w->geometry().center());
        if (!index.isValid() || view->indexWidget(index) != w)
            return {};
        return {view, w, index};
    }
    return {};
}

bool isEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

class CellKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!delegates_.isEmpty() && isInput(event->type()) && !stillEnter(event))
            endCellsAtOnce();
        if (event->type() == QEvent::KeyPress && walkFromCell(watched, static_cast<QKeyEvent*>(event)))
            return true;
        if (isEnter(event) && !stillEnter(event)) {
            enterInCell(watched, static_cast<QKeyEvent*>(event));
        } else if (event->type() == QEvent::FocusOut &&
                   static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason &&
                   !QGuiApplication::focusWindow() && openCellOf(watched).editor) {
            // No window of the program is active: the cell's window will be again, and the cell
            // is still being typed.
            return true;
        }
        return false;
    }

private:
    // In a grid whose cells open as the cursor arrives, the arrows still walk the row: Right at
    // the end of a cell's text and Left at its start (or on its whole text, as the cell opens)
    // go on to the cell beside it, as Tab and Shift+Tab do there (the cell stored, or refused,
    // by the same checks). Without them the cursor could not leave the cell by the arrows.
    static bool walkFromCell(QObject* watched, const QKeyEvent* key)
    {
        const bool right = key->key() == Qt::Key_Right;
        if ((!right && key->key() != Qt::Key_Left) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit)
            return false;
        const bool whole = edit->hasSelectedText() && edit->selectedText() == edit->text();
        const bool atEnd = !edit->hasSelectedText() &&
                           (right ? edit->cursorPosition() == edit->text().size() : edit->cursorPosition() == 0);
        if (!whole && !atEnd)
            return false;
        const OpenCell cell = openCellOf(watched);
        if (!cell.editor || !(cell.view->editTriggers() & QAbstractItemView::CurrentChanged))
            return false;
        const QAbstractItemModel* model = cell.index.model();
        const auto* table = qobject_cast<const QTableView*>(cell.view);
        bool beside = false;
        for (int c = cell.index.column() + (right ? 1 : -1); !beside && c >= 0 && c < model->columnCount(cell.index.parent());
             c += right ? 1 : -1)
            beside = !table || !table->isColumnHidden(c);
        if (!beside)
            return false; // the first or last cell of the row: the arrow stays in it
        QKeyEvent tab(QEvent::KeyPress, right ? Qt::Key_Tab : Qt::Key_Backtab, right ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::sendEvent(edit, &tab);
        return true;
    }

    // Enter in a cell's editor: its delegate stores the cell and closes it on a later turn of the
    // event loop, once the key has gone through the editor and on to the grid and its window as
    // it would (the grid still sees its cell open). That is done as soon as the key is, before
    // any key or click that follows it (already waiting or not) is taken anywhere.
    void enterInCell(QObject* watched, const QKeyEvent* key)
    {
        const OpenCell cell = openCellOf(watched);
        if (!cell.editor)
            return;
        QAbstractItemDelegate* delegate = cell.view->itemDelegateForIndex(cell.index);
        if (!delegate)
            return;
        delegates_ << QPointer<QAbstractItemDelegate>(delegate);
        enter_ = key;
        enterStamp_ = key->timestamp();
    }

    // The Enter press itself, going on from the editor to the grid and its window.
    bool stillEnter(const QEvent* event) const
    {
        return enter_ && event == enter_ && event->type() == QEvent::KeyPress &&
               static_cast<const QKeyEvent*>(event)->timestamp() == enterStamp_;
    }

    void endCellsAtOnce()
    {
        enter_ = nullptr;
        const QList<QPointer<QAbstractItemDelegate>> delegates = std::exchange(delegates_, {});
        for (const QPointer<QAbstractItemDelegate>& delegate : delegates)
            if (delegate)
                QCoreApplication::sendPostedEvents(delegate, QEvent::MetaCall);
    }

    QList<QPointer<QAbstractItemDelegate>> delegates_;
    const QEvent* enter_ = nullptr;
    quint64 enterStamp_ = 0;
};

} // namespace

void installCellKeys()
{
    installProgramWide<CellKeys>();
}

} // namespace kta
