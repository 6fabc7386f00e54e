#pragma once
// A grid cell's drop-down editor driven by keys typed ahead: the editor opened on the cell, its
// list dropped down (Alt+Down), the highlight moved down and the list left by one key.

#include "typed_ahead.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QWindow>
#include <algorithm>

namespace kta::test {

// What the open list of `box` shows for its entry `entry` in a second column `twips` wide at its
// right: whether it is grey (128, 128, 128) and whether letters are written there in white. The
// list must be open.
struct SecondColumn {
    bool grey = false;
    bool written = false;
    bool firstGrey = true; // the name's column at the left is grey too
};
inline SecondColumn secondColumnOf(QComboBox* box, int entry, int twips)
{
    SecondColumn out;
    QAbstractItemView* list = box->view();
    // The entry's whole row: in a list standing in columns, the second is a column of its own.
    const QAbstractItemModel* model = box->model();
    const QRect rect = list->visualRect(model->index(entry, box->modelColumn(), box->rootModelIndex()))
                           .united(list->visualRect(model->index(entry, model->columnCount() - 1, box->rootModelIndex())));
    const QImage shown = list->viewport()->grab().toImage();
    const int width = twips * shown.logicalDpiX() / 1440;
    const int y = rect.center().y();
    const int right = std::min(rect.right(), shown.width() - 1); // the entry as far as it shows
    const QColor grey(128, 128, 128);
    out.grey = shown.pixelColor(right - 2, y) == grey;
    out.firstGrey = shown.pixelColor(rect.left() + 2, y) == grey;
    for (int x = right - width + 2; out.grey && x < right && !out.written; ++x)
        for (int dy = -4; dy <= 4 && !out.written; ++dy)
            out.written = shown.pixelColor(x, y + dy).lightness() > 200;
    return out;
}

// The list of box dropped down by its key (Alt+Down), the box taking the focus first; true when
// it shows.
inline bool dropByKey(QComboBox* box)
{
    box->setFocus();
    TypedAhead typed;
    typed.key(Qt::Key_Down, Qt::AltModifier);
    typed.arrive();
    return box->view()->isVisible();
}

// The drop-down editor of `cell` in `grid`, opened; null when the cell has none.
inline QComboBox* openCellList(QAbstractItemView* grid, const QModelIndex& cell)
{
    grid->setFocus();
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    QApplication::processEvents();
    return qobject_cast<QComboBox*>(grid->indexWidget(cell));
}

// Opens the editor of `cell` in `grid`, drops its list down, moves the highlight `down` entries
// and presses `leave` (Backtab with Shift). Returns the entry highlighted when `leave` was
// pressed; null when the list did not drop down.
inline QString leaveDroppedList(QAbstractItemView* grid, const QModelIndex& cell, int down, Qt::Key leave)
{
    QComboBox* box = openCellList(grid, cell);
    if (!box || !dropByKey(box))
        return QString();
    TypedAhead typed;
    for (int i = 0; i < down; ++i)
        typed.key(Qt::Key_Down);
    QString highlighted;
    typed.queue([&highlighted, view = QPointer<QAbstractItemView>(box->view())] {
        if (view)
            highlighted = view->currentIndex().data().toString();
    });
    typed.key(leave, leave == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    typed.arrive();
    return highlighted.isNull() ? QStringLiteral("") : highlighted;
}

// An entry picked from the open list of `box`, as the mouse picks it: the list dropped down, the
// entry highlighted and taken (the list's own activation follows).
inline void pickFromOpenList(QComboBox* box, int entry)
{
    box->showPopup();
    QApplication::processEvents();
    QAbstractItemView* view = box->view();
    const QModelIndex at = box->model()->index(entry, box->modelColumn(), box->rootModelIndex());
    view->setCurrentIndex(at);
    QKeyEvent take(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(view, &take);
    QApplication::processEvents();
}

// An entry chosen from the open list of `box` by keys typed ahead: Alt+Down drops the list, the
// arrows reach `entry` and Enter takes it, all before the list's own window has the keys, so that
// the window system still hands them to the window of `box` (as on a desktop, where the popup's
// activation comes later).
inline void chooseFromOpenListTypedAhead(QComboBox* box, int entry)
{
    QPointer<QWindow> window = box->window()->windowHandle();
    TypedAhead typed;
    auto key = [&typed, window](Qt::Key k, Qt::KeyboardModifiers modifiers, const QString& text) {
        typed.queue([window, k, modifiers, text] {
            if (window)
                qt_handleKeyEvent(window, QEvent::KeyPress, k, modifiers, text);
            if (window)
                qt_handleKeyEvent(window, QEvent::KeyRelease, k, modifiers, text);
        });
    };
    key(Qt::Key_Down, Qt::AltModifier, QString());
    for (int i = box->currentIndex(); i < entry; ++i)
        key(Qt::Key_Down, Qt::NoModifier, QString());
    key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    typed.arrive();
}

// A dropped list that closes leaves its window active under a window manager; the headless
// platform made the list's popup its focus window and gives the activation back to no one. Queued
// among the keys typed ahead (after the one that closed the list), this gives it back to window,
// as the desktop would have kept it.
inline void afterPopup(TypedAhead& typed, QWidget* window)
{
    typed.queue([window = QPointer<QWidget>(window)] {
        // The popup's own deactivation may still wait in the queue: taken first.
        QCoreApplication::processEvents();
        for (int round = 0; round < 10 && window; ++round) {
            if (window->isActiveWindow() && QGuiApplication::focusWindow() == window->windowHandle())
                return;
            window->activateWindow();
            QApplication::setActiveWindow(window);
            QCoreApplication::processEvents();
        }
    });
}

// Types `typed` into the editable list `box` (which has the focus), drops its list by its key,
// moves `downs` entries down and presses Enter, all typed ahead; the list must be closed after it.
inline void dropAndEnter(QComboBox* box, const QString& typed, int downs)
{
    TypedAhead keys;
    keys.type(typed);
    keys.key(Qt::Key_Down, Qt::AltModifier);
    for (int i = 0; i < downs; ++i)
        keys.key(Qt::Key_Down);
    keys.key(Qt::Key_Return);
    afterPopup(keys, box->window());
    keys.arrive();
    EXPECT_FALSE(box->view()->isVisible()) << "the list is still open";
}

// The entry of `box` taken when its list, dropped by its key on the entry `from`, is typed into
// with `keys` (spelled as TypedAhead::spelled) and left by Enter, all typed ahead; the list must
// be closed after it. Each call types on its own: the list's search would join characters typed
// close together.
inline int pickedInDroppedList(QComboBox* box, int from, const QString& keys)
{
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    box->setCurrentIndex(from);
    EXPECT_TRUE(dropByKey(box)) << "the list did not drop";
    TypedAhead typed;
    typed.spelled(keys);
    typed.key(Qt::Key_Return);
    afterPopup(typed, box->window());
    typed.arrive();
    EXPECT_FALSE(box->view()->isVisible()) << "the list is still open";
    return box->currentIndex();
}

} // namespace kta::test
