/*
 * Draws two cursor marks over a grid by filtering paint events: a frame on the current cell and a
 * tint on its row's header section. Each filter sends the paint event to the same viewport a
 * second time, so that the normal painting comes first, then paints its mark on top and consumes
 * the original event. The filters belong to their grid, and a property set on the grid keeps a
 * repeated call from adding another.
 */
#include "input/current_cell.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QTableView>

namespace kta {

namespace {

const char* const framedProperty = "quorixFramesCurrentCell";
const char* const markedProperty = "quorixMarksCurrentRow";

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
        // sendEvent comes back through this same filter: while painting_ is set the nested event
        // passes on to the viewport, where otherwise the filter would call itself without end.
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
        // Both lines need room on each side, so a cell under 6 pixels either way, an empty
        // rectangle included, gets no frame.
        if (cell.width() < 6 || cell.height() < 6)
            return;
        QPainter p(grid_->viewport());
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(grid_->palette().color(QPalette::Text), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // A pen 2 wide is centred on its path, so an inset of 1 keeps it within the cell: across a
        // cell 100 wide it covers pixels 0 to 1 and 98 to 99.
        p.drawRect(QRectF(cell).adjusted(1, 1, -1, -1));
        p.setPen(QPen(grid_->palette().color(QPalette::Base), 1));
        // The light line lies just inside the dark one. An outline drawn with a pen 1 wide reaches
        // one pixel past the integer rectangle's width, hence 3 on the far sides: in a cell 100
        // wide it falls on pixels 2 and 97.
        p.drawRect(cell.adjusted(2, 2, -3, -3));
    }

    QPointer<QAbstractItemView> grid_;
    bool painting_ = false;
};

// Tints the row header's section of the grid's current row once the header has painted it. The
// grid's viewport is painted whenever its cursor moves (the cells left and reached): the header
// is painted again then when the cursor's row changed.
class CurrentRowMark : public QObject {
public:
    explicit CurrentRowMark(QTableView* grid) : QObject(grid), grid_(grid)
    {
        grid->viewport()->installEventFilter(this);
        grid->verticalHeader()->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !grid_)
            return false;
        QHeaderView* header = grid_->verticalHeader();
        if (watched == grid_->viewport()) {
            // With no current cell row() is -1, the same as an unset markedRow_, so nothing is
            // asked for; a move along the row leaves the header alone too.
            if (grid_->currentIndex().row() != markedRow_)
                header->viewport()->update();
            return false;
        }
        if (watched != header->viewport() || painting_)
            return false;
        painting_ = true;
        QCoreApplication::sendEvent(watched, event);
        painting_ = false;
        paintMark(header);
        return true;
    }

private:
    void paintMark(QHeaderView* header)
    {
        const QModelIndex at = grid_->currentIndex();
        // Recorded before the early returns below: a hidden or scrolled-out row would otherwise
        // keep differing from markedRow_, and each paint of the grid would ask for another header
        // paint.
        markedRow_ = at.isValid() ? at.row() : -1;
        if (markedRow_ < 0 || header->isSectionHidden(markedRow_))
            return;
        const int top = header->sectionViewportPosition(markedRow_);
        const int height = header->sectionSize(markedRow_);
        if (height < 3 || top + height < 0 || top > header->viewport()->height())
            return;
        // Taking the Active group keeps the tint the same when the window is inactive.
        QColor tint = grid_->palette().color(QPalette::Active, QPalette::Highlight);
        tint.setAlpha(110);
        QPainter p(header->viewport());
        p.fillRect(QRect(0, top, header->viewport()->width(), height).adjusted(1, 1, -1, -1), tint);
    }

    QPointer<QTableView> grid_;
    int markedRow_ = -1;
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

void markCurrentRow(QTableView* grid)
{
    if (!grid || grid->property(markedProperty).toBool())
        return;
    grid->setProperty(markedProperty, true);
    new CurrentRowMark(grid);
}

} // namespace kta
