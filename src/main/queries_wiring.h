#pragma once
// Wires the query window into the main window's Queries menu and toolbar button (wiring.h says
// who installs what).

#include "app/shell_hooks.h"
#include "queries/query_window.h"

namespace kta {

inline void wireQueries(ShellHooks& shell)
{
    shell.queries = [](QWidget* parent) { showQueryWindow(parent); };
}

} // namespace kta
