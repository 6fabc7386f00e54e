#pragma once
// The hourglass over the whole program while a piece of work runs; the cursor comes back when
// the work's scope ends, however it ends.

#include <QCursor>
#include <QGuiApplication>

namespace kta {

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace kta
