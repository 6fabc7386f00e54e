#include "input/current_cell.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace kta {

namespace {

const char* const framedProperty = "quorixFramesCurrentCell";

// Paints the frame once the grid has painted its cells: the paint event of the grid's viewport is
// handed on to the grid first, then the frame goes over what it painted.
class CurrentCellFrame : public QObject {
public:
    explicit CurrentCellFrame(QAbstractItemView* grid) : QObject(grid), grid_(grid)
    {
        grid->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || painting_ || watched != grid_->viewport())
            return false;
        painting_ = true;
        QCoreApplication::sendEvent(watched, event);
        painting_ = false;
        paintFrame();
        return true;
    }

private:
    bool keysReachGrid() const
    {
        const QWidget* focus = QApplication::focusWidget();
        return focus && (focus == grid_ || grid_->isAncestorOf(focus));
    }

    void paintFrame() const
    {
        const QModelIndex at = grid_->currentIndex();
        if (!at.isValid() || !keysReachGrid())
            return;
        const QRect cell = grid_->visualRect(at);
        if (cell.width() < 6 || cell.height() < 6)
            return;
        QPainter p(grid_->viewport());
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(grid_->palette().color(QPalette::Text), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawRect(QRectF(cell).adjusted(1, 1, -1, -1));
        p.setPen(QPen(grid_->palette().color(QPalette::Base), 1));
        p.drawRect(cell.adjusted(2, 2, -3, -3));
    }

    QPointer<QAbstractItemView> grid_;
    bool painting_ = false;
};

} // namespace

void frameCurrentCell(QAbstractItemView* grid)
{
    if (!grid || grid->property(framedProperty).toBool())
        return;
    grid->setProperty(framedProperty, true);
    new CurrentCellFrame(grid);
}

} // namespace kta
