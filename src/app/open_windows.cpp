/*
 * Creates the window register on first call and shares it afterwards.
 */
#include "app/open_windows.h"

namespace kta {

OpenWindows& openWindows()
{
    static OpenWindows windows;
    return windows;
}

} // namespace kta
