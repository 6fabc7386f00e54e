#pragma once
// A grid cell's drop-down editor driven by keys typed ahead: the editor opened on the cell, its
// list dropped down (Alt+Down), the highlight moved down and the list left by one key.

#include "typed_ahead.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QModelIndex>
#include <QPointer>
#include <QString>

namespace kta::test {

// Opens the editor of `cell` in `grid`, drops its list down, moves the highlight `down` entries
// and presses `leave` (Backtab with Shift). Returns the entry highlighted when `leave` was
// pressed; null when the list did not drop down.
inline QString leaveDroppedList(QAbstractItemView* grid, const QModelIndex& cell, int down, Qt::Key leave)
{
    grid->setFocus();
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    QApplication::processEvents();
    auto* box = qobject_cast<QComboBox*>(grid->indexWidget(cell));
    if (!box)
        return QString();
    box->setFocus();
    TypedAhead typed;
    typed.key(Qt::Key_Down, Qt::AltModifier);
    typed.arrive();
    if (!box->view()->isVisible())
        return QString();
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

} // namespace kta::test
