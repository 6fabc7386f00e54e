#pragma once
// The shell's register of open windows that other code finds by number. Windows are never
// part of the program-wide state, which the engines read without any widget.

#include <QPointer>
#include <QWidget>
#include <array>

namespace kta {

struct OpenWindows {
    std::array<QPointer<QWidget>, 5> FinestresAparells{}; // apparatus rankings, index 1 to 4; created on first use
};

// The one register.
OpenWindows& openWindows();

} // namespace kta
