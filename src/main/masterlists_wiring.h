#pragma once
// Wires the master lists into the main window: File > General listings (and the command
// word "11") opens the master-lists window.

#include "app/shell_hooks.h"
#include "masterlists/master_lists_window.h"

namespace kta {

inline void wireMasterLists(ShellHooks& hooks)
{
    hooks.masterLists = [](QWidget* parent) { Form7::run(parent); };
}

} // namespace kta
