#pragma once
// Wires the format editor into the print window's edit buttons (wiring.h says who installs
// what).

#include "formats/format_list_window.h"
#include "printing/format_editing.h"

namespace kta {

inline void wireFormats() { print::formatEditor() = formats::editFormats; }

} // namespace kta
