// The entries of a check list tick and clear by a click anywhere on their line, once per click,
// whether the click lands on the text, on another column or on the small box; Enter toggles the
// current entry where the list's Enter is its own.
#include "input/check_entries.h"

#include "quick_presses.h"

#include <QApplication>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace kta;

namespace {

QString ticks(QAbstractItemView* view)
{
    QString out;
    const QAbstractItemModel* m = view->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out += m->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked ? QLatin1Char('x') : QLatin1Char('-');
    return out;
}

// Where a click on the small box of a row lands.
QPoint onBox(QAbstractItemView* view, int row)
{
    const QModelIndex cell = view->model()->index(row, 0);
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(cell);
    option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = cell.data().toString();
    return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view).center();
}

// Where a click on the text of a row's column lands.
QPoint onText(QAbstractItemView* view, int row, int column)
{
    return view->visualRect(view->model()->index(row, column)).center() + QPoint(10, 0);
}

} // namespace

TEST(CheckEntries, AClickAnywhereOnALineTogglesItOnce)
{
    auto list = std::make_unique<QListWidget>();
    for (const char* name : {"Aleví", "Cadet", "Infantil"}) {
        auto* item = new QListWidgetItem(QString::fromUtf8(name), list.get());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    auto tree = std::make_unique<QTreeWidget>();
    tree->setColumnCount(3);
    tree->setRootIsDecorated(false);
    for (const char* name : {"PUIG", "ROCA", "SOLER"}) {
        auto* item = new QTreeWidgetItem(tree.get(), {QStringLiteral("1"), QString::fromLatin1(name), QStringLiteral("Cadet")});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    entriesToggleByClickAndEnter(list.get());
    entriesToggleByClick(tree.get());
    struct Case {
        QAbstractItemView* view;
        int textColumn; // the column whose text is clicked
    };
    for (const Case& c : {Case{list.get(), 0}, Case{tree.get(), 1}}) {
        SCOPED_TRACE(c.view->metaObject()->className());
        c.view->resize(300, 160);
        c.view->show();
        QApplication::setActiveWindow(c.view);
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.view));
        QWidget* viewport = c.view->viewport();
        // Far enough apart never to make a double click.
        const auto click = [viewport](QPoint at) {
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at, QApplication::doubleClickInterval() + 50);
        };
        click(onText(c.view, 0, c.textColumn));
        click(onText(c.view, 2, c.textColumn));
        click(onBox(c.view, 1));
        click(onText(c.view, 2, c.textColumn));
        EXPECT_EQ(ticks(c.view), QStringLiteral("xx-"));
        // Two quick clicks (the platform's double click) are two clicks, on the text and on the box.
        test::quickPresses(viewport, 2, 80, Qt::LeftButton, onText(c.view, 2, c.textColumn));
        EXPECT_EQ(ticks(c.view), QStringLiteral("xx-"));
        test::quickPresses(viewport, 3, 80, Qt::LeftButton, onText(c.view, 2, c.textColumn));
        EXPECT_EQ(ticks(c.view), QStringLiteral("xxx"));
        test::quickPresses(viewport, 2, 80, Qt::LeftButton, onBox(c.view, 0));
        EXPECT_EQ(ticks(c.view), QStringLiteral("xxx"));
        click(onText(c.view, 2, c.textColumn));
        c.view->hide();
    }
    // Enter toggles the current entry of the list whose Enter is its own.
    list->show();
    QApplication::setActiveWindow(list.get());
    list->setCurrentRow(2);
    QTest::keyClick(list.get(), Qt::Key_Return);
    EXPECT_EQ(ticks(list.get()), QStringLiteral("xxx"));
}
