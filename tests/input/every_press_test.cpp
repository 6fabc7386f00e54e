// Every press on a control that acts on presses counts, a quick second one too.
#include "input/every_press.h"

#include "quick_presses.h"

#include <QListWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace kta;

// In a grid with tick boxes each quick press on a box turns it, as a slow one does; a double click
// on a cell with no tick box still opens that cell at once.
TEST(EveryPress, EachQuickPressOnAGridsTickBoxTurnsIt)
{
    QStandardItemModel model(3, 2);
    for (int r = 0; r < 3; ++r) {
        auto* tick = new QStandardItem;
        tick->setCheckable(true);
        tick->setEditable(false);
        tick->setCheckState(Qt::Unchecked);
        model.setItem(r, 0, tick);
        model.setItem(r, 1, new QStandardItem(QStringLiteral("text")));
    }
    QTableView grid;
    grid.setModel(&model);
    grid.setEditTriggers(QAbstractItemView::DoubleClicked);
    grid.resize(300, 200);
    everyTickPressCounts(&grid);
    ASSERT_TRUE(test::shownActive(&grid));
    const QModelIndex tick = model.index(1, 0);
    QStyleOptionViewItem option;
    option.initFrom(&grid);
    option.rect = grid.visualRect(tick);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QPoint box = grid.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &grid).center();
    const struct {
        int presses;
        Qt::CheckState after;
    } cases[] = {{1, Qt::Checked}, {2, Qt::Checked}, {3, Qt::Unchecked}, {4, Qt::Unchecked}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.presses);
        test::quickPresses(grid.viewport(), c.presses, 80, Qt::LeftButton, box);
        EXPECT_EQ(model.item(1, 0)->checkState(), c.after);
    }
    const QModelIndex text = model.index(2, 1);
    test::quickPresses(grid.viewport(), 2, 80, Qt::LeftButton, grid.visualRect(text).center());
    EXPECT_NE(grid.indexWidget(text), nullptr) << "the double click opens the cell";
    EXPECT_EQ(grid.currentIndex(), text);
}

// In a list whose entries show their text beside the tick box, each quick press on the box turns
// it and opens nothing; a double click on the text opens the entry and leaves its tick.
TEST(EveryPress, AnEntrysTextKeepsItsDoubleClick)
{
    QListWidget list;
    for (const char* text : {"first entry", "second entry"}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(text), &list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    list.resize(300, 200);
    int opened = 0;
    QObject::connect(&list, &QAbstractItemView::doubleClicked, &list, [&opened] { ++opened; });
    everyTickPressCounts(&list);
    ASSERT_TRUE(test::shownActive(&list));
    QListWidgetItem* entry = list.item(1);
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = list.visualItemRect(entry);
    option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = entry->text();
    const QRect box = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
    const struct {
        int presses;
        Qt::CheckState after;
    } cases[] = {{2, Qt::Unchecked}, {3, Qt::Checked}, {4, Qt::Checked}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.presses);
        test::quickPresses(list.viewport(), c.presses, 80, Qt::LeftButton, box.center());
        EXPECT_EQ(entry->checkState(), c.after);
    }
    EXPECT_EQ(opened, 0) << "a press on the box opened the entry";
    const QPoint text(box.right() + (option.rect.right() - box.right()) / 2, box.center().y());
    test::quickPresses(list.viewport(), 2, 80, Qt::LeftButton, text);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(entry->checkState(), Qt::Checked);
}
