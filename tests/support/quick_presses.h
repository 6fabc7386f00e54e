#pragma once
// Presses of a mouse button on a control in quick succession, as a user makes them: each press and
// its release on the window system's clock, `gapMs` milliseconds after the one before, delivered
// to the window as the platform delivers them (a gap under the double-click time makes the
// second of two presses the platform's double click).

#include "typed_ahead.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace kta::test {

inline void quickPresses(QWidget* target, int count, int gapMs, Qt::MouseButton button = Qt::LeftButton, QPoint at = {})
{
    QWidget* top = target->window();
    QWindow* window = top->windowHandle();
    if (!window)
        return;
    const QPointF local = target->mapTo(top, at.isNull() ? target->rect().center() : at);
    const QPointF global = window->mapToGlobal(local);
    ulong t = TypedAhead::clickTime();
    for (int i = 0; i < count; ++i, t += static_cast<ulong>(gapMs)) {
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, t, local, global, button, button, QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, t + 10, local, global, Qt::NoButton, button, QEvent::MouseButtonRelease);
        QCoreApplication::processEvents();
    }
    // The next click of the tests comes later than a double click's time.
    QTest::lastMouseTimestamp = t + 10;
}

} // namespace kta::test
