#pragma once
// The hourglass over the whole program while a piece of work runs; the cursor comes back when
// the work's scope ends, however it ends (an error thrown through it too). The one way the
// program shows that it is busy: every long step takes a BusyCursor for its length.
//
// Where there is no screen (the window-free logic run by itself) or outside the window thread,
// it does nothing.

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace kta {

class BusyCursor {
public:
    BusyCursor() : shown_(onScreen())
    {
        if (shown_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // The normal pointer for as long as it lives (a question, or a window the user works in,
    // shown in the middle of the work), whatever hourglasses the work holds; they come back
    // when it ends.
    class Pause {
    public:
        Pause()
        {
            if (!onScreen())
                return;
            while (QGuiApplication::overrideCursor()) {
                QGuiApplication::restoreOverrideCursor();
                ++held_;
            }
        }
        ~Pause()
        {
            for (int i = 0; i < held_; ++i)
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        }
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        int held_ = 0;
    };

private:
    static bool onScreen()
    {
        const QCoreApplication* app = QCoreApplication::instance();
        return qobject_cast<const QGuiApplication*>(app) && QThread::currentThread() == app->thread();
    }
    bool shown_;
};

} // namespace kta
