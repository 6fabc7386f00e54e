#include "queries/cell_enter.h"

#include "input/cell_refusal.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPointer>

namespace kta {

namespace {

bool isEnter(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

QAbstractItemView* viewOf(QWidget* editor)
{
    for (QWidget* w = editor ? editor->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w))
            return view;
    return nullptr;
}

void moveOn(QAbstractItemView* view, const QModelIndex& from, int firstColumn)
{
    const QModelIndex next = nextValueCell(from, firstColumn);
    if (next.isValid())
        view->setCurrentIndex(next);
}

} // namespace

QModelIndex nextValueCell(const QModelIndex& index, int firstColumn)
{
    if (!index.isValid())
        return {};
    const QAbstractItemModel* model = index.model();
    if (index.column() + 1 < model->columnCount(index.parent()))
        return index.sibling(index.row(), index.column() + 1);
    if (index.row() + 1 < model->rowCount(index.parent()))
        return index.sibling(index.row() + 1, firstColumn);
    return {};
}

bool enterInCell(QAbstractItemDelegate* delegate, QWidget* editor, const QKeyEvent* key, int firstColumn)
{
    if (!isEnter(key))
        return false;
    const QPointer<QAbstractItemView> view(viewOf(editor));
    if (!view)
        return false;
    const QModelIndex at = view->currentIndex();
    emit delegate->commitData(editor);
    // A refused value is told after this key, and its cell stays open on what was typed.
    if (!view || cellRefusal::pending(view))
        return true;
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (view)
        moveOn(view, at, firstColumn);
    return true;
}

void enterMovesOnGrid(QAbstractItemView* view, int firstColumn)
{
    class Filter : public QObject {
    public:
        Filter(QAbstractItemView* view, int firstColumn) : QObject(view), view_(view), first_(firstColumn) {}

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // A key an open editor let by reaches the view too: only the grid's own Enter counts.
            if (watched != view_ || event->type() != QEvent::KeyPress || !view_->hasFocus() ||
                !isEnter(static_cast<QKeyEvent*>(event)))
                return false;
            moveOn(view_, view_->currentIndex(), first_);
            return true;
        }

    private:
        QAbstractItemView* view_;
        int first_;
    };
    view->installEventFilter(new Filter(view, firstColumn));
}

} // namespace kta
