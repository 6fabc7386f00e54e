#include "queries/cell_enter.h"

#include "input/beep.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace kta {

bool refusesEnter(const QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    beep();
    return true;
}

void enterRefusedOnGrid(QAbstractItemView* view)
{
    class Filter : public QObject {
    public:
        explicit Filter(QAbstractItemView* view) : QObject(view), view_(view) {}

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // A key an open editor let by reaches the view too: only the grid's own Enter counts.
            return watched == view_ && event->type() == QEvent::KeyPress && view_->hasFocus() &&
                   refusesEnter(static_cast<QKeyEvent*>(event));
        }

    private:
        QAbstractItemView* view_;
    };
    view->installEventFilter(new Filter(view));
}

} // namespace kta
