#include "input/cell_keys.h"

#include "input/typed_ahead.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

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

class CellKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (isEnter(event)) {
            enterInCell(watched);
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
    // Enter in a cell's editor: its delegate stores the cell and closes it on a later turn of the
    // event loop (once the editor has taken the key). That is done as soon as the key is, before
    // any key typed meanwhile goes anywhere.
    static void enterInCell(QObject* watched)
    {
        const OpenCell cell = openCellOf(watched);
        if (!cell.editor)
            return;
        QPointer<QAbstractItemDelegate> delegate(cell.view->itemDelegateForIndex(cell.index));
        if (!delegate)
            return;
        beforeNextInput(
            cell.view,
            [delegate] {
                if (delegate)
                    QCoreApplication::sendPostedEvents(delegate, QEvent::MetaCall);
            },
            "enterInCell");
    }
};

} // namespace

void installCellKeys()
{
    static QPointer<CellKeys> installed;
    if (installed || !qApp)
        return;
    installed = new CellKeys(qApp);
    qApp->installEventFilter(installed);
}

} // namespace kta
