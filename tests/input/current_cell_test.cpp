// The frame that marks the current cell of a typed grid.
#include "input/current_cell.h"

#include "current_cell_frame.h"
#include "typed_ahead.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace kta;

namespace {

struct FramedGrid {
    QWidget window;
    QLineEdit other{&window};
    QTableView grid{&window};
    QStandardItemModel model{3, 3};
    FramedGrid()
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("%1%2").arg(r).arg(c)));
        grid.setModel(&model);
        grid.setSelectionBehavior(QAbstractItemView::SelectRows);
        grid.setGeometry(0, 30, 400, 200);
        window.resize(420, 260);
        frameCurrentCell(&grid);
    }
};

} // namespace

// The frame is on the current cell alone, on a row painted as selected too, follows the cursor,
// and shows while the keys reach the grid.
TEST(CurrentCellFrame, MarksTheCellTheKeysGoTo)
{
    FramedGrid g;
    ASSERT_TRUE(test::shownActive(&g.window));
    g.grid.setFocus();
    const QModelIndex cell = g.model.index(1, 1);
    g.grid.setCurrentIndex(cell);
    g.grid.selectRow(1);
    g.grid.setCurrentIndex(cell);
    EXPECT_TRUE(test::cellFramed(&g.grid, cell));
    for (const QModelIndex& other : {g.model.index(1, 0), g.model.index(1, 2), g.model.index(0, 1)})
        EXPECT_FALSE(test::cellFramed(&g.grid, other));
    QTest::keyClick(&g.grid, Qt::Key_Right);
    EXPECT_TRUE(test::cellFramed(&g.grid, g.model.index(1, 2)));
    EXPECT_FALSE(test::cellFramed(&g.grid, cell));
    // The keys go elsewhere: no cell of the grid is theirs.
    g.other.setFocus();
    EXPECT_FALSE(test::cellFramed(&g.grid, g.model.index(1, 2)));
}
