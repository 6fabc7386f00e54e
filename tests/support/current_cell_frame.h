#pragma once
// Whether a grid shows a frame round one of its cells, as a user sees it: the grid is painted and
// the middle of each edge of the cell is read back in the colour of the grid's text.

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QPixmap>

namespace kta::test {

inline bool cellFramed(QAbstractItemView* grid, const QModelIndex& cell)
{
    QApplication::processEvents();
    const QRect r = grid->visualRect(cell);
    if (r.width() < 6 || r.height() < 6)
        return false;
    const QImage shown = grid->viewport()->grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    const QColor frame = grid->palette().color(QPalette::Text);
    const QPoint edges[] = {{r.left(), r.center().y()}, {r.right(), r.center().y()}, {r.center().x(), r.top()},
                            {r.center().x(), r.bottom()}};
    for (const QPoint& p : edges)
        if (shown.pixelColor(QPoint(qRound(p.x() * ratio), qRound(p.y() * ratio))) != frame)
            return false;
    return true;
}

} // namespace kta::test
