// A choice made by the keys in a list, a tree or a grid acts as one made by the mouse: the moves
// of the current entry by the keys pick, Return opens or picks, Space gives a cell's command;
// what the program makes current picks nothing, and a key typed into a cell editor is the
// editor's.
#include "input/list_choice.h"
#include "quick_presses.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace kta;

namespace {

QStringList names() { return {"Alba", "Berta", "Carla", "Dana", "Elna", "Fina", "Gala", "Hada", "Irene", "Júlia"}; }

void show(QWidget* w)
{
    w->resize(300, 120); // a few rows shown: Page Down moves by a page, not to the end
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

} // namespace

// Every key that moves the current entry picks the entry it reaches, in a list, a tree and a
// grid alike; Return picks the current one again.
TEST(ListChoiceTest, AMoveByTheKeysPicksTheEntryReached)
{
    struct Key {
        const char* what;
        int key;
        QString text;
        int row; // the row picked; -1 none
    };
    const Key keys[] = {
        {"down", Qt::Key_Down, {}, 1},      {"end", Qt::Key_End, {}, 9},   {"up", Qt::Key_Up, {}, 8},
        {"home", Qt::Key_Home, {}, 0},      {"page down", Qt::Key_PageDown, {}, -2},
        {"a letter", 0, QStringLiteral("g"), 6}, {"return", Qt::Key_Return, {}, 6},
        {"up at the top", Qt::Key_Home, {}, 0}, {"up again: no move", Qt::Key_Up, {}, -1},
    };
    struct View {
        const char* what;
        std::function<QAbstractItemView*()> make;
    };
    const View views[] = {
        {"list", [] {
             auto* l = new QListWidget;
             l->addItems(names());
             return l;
         }},
        {"tree", [] {
             auto* t = new QTreeWidget;
             t->setHeaderHidden(true);
             for (const QString& n : names())
                 new QTreeWidgetItem(t, QStringList{n});
             return t;
         }},
        {"grid", [] {
             auto* g = new QTableView;
             auto* m = new QStandardItemModel(0, 1, g);
             for (const QString& n : names())
                 m->appendRow(new QStandardItem(n));
             g->setModel(m);
             g->setEditTriggers(QAbstractItemView::NoEditTriggers);
             return g;
         }},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.what);
        std::unique_ptr<QAbstractItemView> view(v.make());
        QList<int> picked;
        onChoice(view.get(), [&](const QModelIndex& i) { picked << i.row(); });
        show(view.get());
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, 0));
        EXPECT_TRUE(picked.isEmpty()) << "the program's own choice picks nothing";
        for (const Key& k : keys) {
            SCOPED_TRACE(k.what);
            picked.clear();
            // A grid's Home and End stay in the row: with Ctrl they reach its first or last row.
            const bool vertical = qobject_cast<QTableView*>(view.get()) && (k.key == Qt::Key_Home || k.key == Qt::Key_End);
            if (k.text.isEmpty())
                QTest::keyClick(view.get(), static_cast<Qt::Key>(k.key), vertical ? Qt::ControlModifier : Qt::NoModifier);
            else
                QTest::keyClick(view.get(), k.text.at(0).toLatin1());
            if (k.row == -1) {
                EXPECT_TRUE(picked.isEmpty());
            } else if (k.row == -2) {
                // a page further on, not the end
                ASSERT_EQ(picked.size(), 1);
                EXPECT_GT(picked.front(), 0);
            } else {
                ASSERT_FALSE(picked.isEmpty());
                EXPECT_EQ(picked.back(), k.row);
            }
            view->setCurrentIndex(view->currentIndex()); // set again by the program: nothing
        }
        // A click picks the entry clicked.
        picked.clear();
        const QRect third = view->visualRect(view->model()->index(2, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, third.center());
        EXPECT_EQ(picked, QList<int>{2});
        // The program moving the current entry after the keys picks nothing.
        picked.clear();
        view->setCurrentIndex(view->model()->index(5, 0));
        EXPECT_TRUE(picked.isEmpty());
    }
}

// A double click opens an entry; so does Return, or the keys the window names instead; a
// cell's command is given by a click and by Space, and a cell without one lets Space through.
TEST(ListChoiceTest, ReturnOpensAndSpaceGivesTheCellsCommand)
{
    QTableView grid;
    QStandardItemModel model(3, 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            model.setItem(r, c, new QStandardItem(QStringLiteral("%1/%2").arg(r).arg(c)));
    grid.setModel(&model);
    QList<QModelIndex> opened, commands;
    onConfirm(&grid, [&](const QModelIndex& i) { opened << i; });
    onCellPress(&grid, [&](const QModelIndex& i) {
        if (i.column() != 1)
            return false;
        commands << i;
        return true;
    });
    show(&grid);
    grid.setFocus();
    grid.setCurrentIndex(model.index(1, 0));
    QTest::keyClick(&grid, Qt::Key_Return);
    QTest::keyClick(&grid, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(opened, (QList<QModelIndex>{model.index(1, 0), model.index(1, 0)}));
    const QPoint third = grid.visualRect(model.index(2, 0)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, third);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, third);
    EXPECT_EQ(opened.size(), 3);
    EXPECT_EQ(opened.back(), model.index(2, 0));

    // Space on a cell without a command goes on to the grid (it selects there).
    grid.setCurrentIndex(model.index(0, 0));
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_TRUE(commands.isEmpty());
    grid.setCurrentIndex(model.index(0, 1));
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(commands, QList<QModelIndex>{model.index(0, 1)});
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(model.index(2, 1)).center());
    EXPECT_EQ(commands.size(), 2);

    // In an open cell editor, Return and Space are the editor's.
    commands.clear();
    opened.clear();
    grid.setCurrentIndex(model.index(0, 1));
    grid.edit(model.index(0, 1));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Space);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(commands.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

// Each click on a cell whose click is a command gives it, a quick second click too (the
// platform's double click), where the grid's double click opens nothing; where it opens an entry
// the double click opens it and gives no second command.
TEST(ListChoiceTest, AQuickSecondClickOnACommandCellGivesItAgain)
{
    for (const bool opens : {false, true}) {
        SCOPED_TRACE(opens ? "a double click opens" : "no double click");
        QTableView grid;
        QStandardItemModel model(3, 2);
        grid.setModel(&model);
        grid.setEditTriggers(QAbstractItemView::NoEditTriggers); // its cells are commands
        int commands = 0;
        int opened = 0;
        onCellPress(&grid, [&](const QModelIndex&) { return ++commands > 0; });
        if (opens)
            onConfirm(&grid, [&](const QModelIndex&) { ++opened; });
        show(&grid);
        test::quickPresses(grid.viewport(), 2, 100, Qt::LeftButton, grid.visualRect(model.index(1, 1)).center());
        EXPECT_EQ(commands, opens ? 1 : 2);
        EXPECT_EQ(opened, opens ? 1 : 0);
        test::quickPresses(grid.viewport(), 3, 80, Qt::LeftButton, grid.visualRect(model.index(2, 1)).center());
        EXPECT_EQ(commands, opens ? 3 : 5);
    }
}

// A list whose Return has a meaning of its own names other keys, or none.
TEST(ListChoiceTest, AWindowNamesTheKeysThatOpen)
{
    QListWidget list;
    list.addItems(names());
    int opened = 0;
    onConfirm(&list, [&](const QModelIndex&) { ++opened; }, {Qt::Key_Space});
    show(&list);
    list.setFocus();
    list.setCurrentRow(3);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(opened, 0);
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(opened, 1);
}
