// F4, Alt+Down and Alt+Up, one rule for every grid: on a list cell (a column the grid names, a
// cell whose delegate is marked a list delegate) they open the cell with its list dropped down; on
// another cell of a grid with list cells Alt and the arrows move nothing; a grid without list
// cells keeps the keys as they were.
#include "input/cell_lists.h"

#include <QApplication>
#include <QComboBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace kta;

namespace {

// Column 1's cells are lists; the others are typed.
class Cells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != 1)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* box = new QComboBox(parent);
        box->addItems({"A", "B", "C"});
        return box;
    }
};

} // namespace

TEST(CellListsTest, TheDropKeysOpenAListCellAndMoveNothingElseInItsGrid)
{
    enum class Lists { Named, MarkedDelegate, None };
    struct Case {
        const char* what;
        Lists lists;
        int column;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool drops;
        int rowAfter; // from row 1
    };
    const Case cases[] = {
        {"named column, F4", Lists::Named, 1, Qt::Key_F4, Qt::NoModifier, true, 1},
        {"named column, Alt+Down", Lists::Named, 1, Qt::Key_Down, Qt::AltModifier, true, 1},
        {"marked delegate, Alt+Up", Lists::MarkedDelegate, 1, Qt::Key_Up, Qt::AltModifier, true, 1},
        {"typed column, Alt+Down", Lists::Named, 0, Qt::Key_Down, Qt::AltModifier, false, 1},
        {"typed column, Alt+Up", Lists::MarkedDelegate, 0, Qt::Key_Up, Qt::AltModifier, false, 1},
        {"no list cells, Alt+Down", Lists::None, 1, Qt::Key_Down, Qt::AltModifier, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStandardItemModel model(3, 3);
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                model.setItem(r, col, new QStandardItem(QStringLiteral("%1%2").arg(r).arg(col)));
        QTableView grid;
        grid.setModel(&model);
        auto* cells = new Cells(&grid);
        if (c.lists == Lists::MarkedDelegate) {
            grid.setItemDelegateForColumn(1, cells);
            cellLists::markListDelegate(cells);
        } else {
            grid.setItemDelegate(cells);
            if (c.lists == Lists::Named)
                cellLists::dropsDown(&grid, {1});
        }
        grid.show();
        QApplication::setActiveWindow(&grid);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        grid.setCurrentIndex(model.index(1, c.column));
        QTest::keyClick(&grid, c.key, c.modifiers);
        QApplication::processEvents();
        auto* box = qobject_cast<QComboBox*>(grid.indexWidget(model.index(1, c.column)));
        EXPECT_EQ(box != nullptr, c.drops);
        if (box) {
            EXPECT_TRUE(box->view()->isVisible()) << "its list dropped down";
            box->hidePopup();
        }
        EXPECT_EQ(grid.currentIndex().row(), c.rowAfter);
    }
}
