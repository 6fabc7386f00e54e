// Where the keys of a grid go after a click.
#include "input/grid_cursor.h"

#include "typed_ahead.h"

#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace kta;

// A key typed right after a click on the current cell, before the click has opened it, opens that
// cell with the key, as it would without the click; it never sends the cursor to the next row
// whose text begins with it, where what is typed next would replace that row's value. In grids
// that open a cell on a click on a selected one, whatever else opens their cells.
TEST(GridCursor, AKeyTypedRightAfterAClickOnTheCurrentCellGoesIntoIt)
{
    const struct {
        const char* what;
        QAbstractItemView::EditTriggers triggers;
        QAbstractItemView::SelectionBehavior selecting;
    } cases[] = {
        {"cells, opened by a click on a selected one or a key",
         QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
             QAbstractItemView::AnyKeyPressed,
         QAbstractItemView::SelectItems},
        {"rows, opened by a click on a selected one or a key",
         QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed,
         QAbstractItemView::SelectRows},
        {"cells, opened by everything", QAbstractItemView::AllEditTriggers, QAbstractItemView::SelectItems},
        {"rows, opened by everything", QAbstractItemView::AllEditTriggers, QAbstractItemView::SelectRows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStandardItemModel model(5, 2);
        const QStringList values{"10", "20", "30", "90", "95"};
        for (int r = 0; r < values.size(); ++r) {
            model.setItem(r, 0, new QStandardItem(values.at(r)));
            model.setItem(r, 1, new QStandardItem(QStringLiteral("x")));
        }
        QTableView grid;
        grid.setModel(&model);
        grid.setSelectionBehavior(c.selecting);
        grid.setSelectionMode(QAbstractItemView::SingleSelection);
        grid.resize(300, 200);
        ASSERT_TRUE(test::shownActive(&grid));
        const QModelIndex at = model.index(0, 0);
        grid.setCurrentIndex(at);
        grid.setEditTriggers(c.triggers);
        typingAfterClickOpensCell(&grid);
        test::TypedAhead keys;
        keys.clickCell(&grid, at);
        keys.type(QStringLiteral("9"));
        keys.arrive();
        EXPECT_EQ(grid.currentIndex(), at);
        EXPECT_NE(grid.indexWidget(at), nullptr) << "the cell is open";
        keys.type(QStringLiteral("7"));
        keys.key(Qt::Key_Return);
        keys.arrive();
        EXPECT_EQ(model.item(0, 0)->text(), QStringLiteral("97"));
        for (int r = 1; r < values.size(); ++r)
            EXPECT_EQ(model.item(r, 0)->text(), values.at(r)) << r;
    }
}
