#pragma once
// Wires the organizer into the main window (wiring.h says who installs what): its menu entry,
// its toolbar button and the command word "10" open it; the main window's activation closes
// it while it is not the active window. It opens with its score entry and its side panel.
// Once it has closed (and ranked), the main window
// refreshes its menus and its ranking windows, whichever window the platform activates next.

#include "app/main_window.h"
#include "app/shell_hooks.h"
#include "organizer/entry_area.h"
#include "organizer/organizer_window.h"
#include "organizer/side_panel.h"

#include <QPointer>
#include <QTimer>

namespace kta {

inline void wireOrganizer(ShellHooks& hooks)
{
    hooks.organizer = [](QWidget* parent) {
        Form2* w = Form2::open(parent);
        auto* main = qobject_cast<MDIForm1*>(parent);
        if (!w || !main || w->property("followedByMainWindow").toBool())
            return;
        w->setProperty("followedByMainWindow", true);
        QObject::connect(w, &QObject::destroyed, main, [main = QPointer<MDIForm1>(main)] {
            QTimer::singleShot(0, main, [main] {
                if (!main)
                    return;
                main->RefrescarLlistats = 1;
                main->ControlRegistresBtnMnuInsert();
            });
        });
    };
    hooks.organizerIsActive = [] {
        Form2* w = Form2::instance();
        return w && w->isActiveWindow();
    };
    auto previous = hooks.closeTransientWindows;
    hooks.closeTransientWindows = [previous] {
        Form2::closeIfOpen();
        if (previous)
            previous();
    };
}

} // namespace kta
