#pragma once
// Wires the export window into the main window's File menu and toolbar (wiring.h says who
// installs what).

#include "app/main_window.h"
#include "app/shell_hooks.h"
#include "export/export_window.h"

namespace kta {

inline void wireExport(ShellHooks& shell)
{
    shell.exportData = [](QWidget* parent) {
        showExportWindow(parent, [] {
            if (MDIForm1* main = MDIForm1::instance())
                main->TancarFormularis();
        });
    };
}

} // namespace kta
