#pragma once
// The order of passage, its timetable and the judges panel, installed into the organizer's
// hooks: the organizer opens them modally from its File menu and its task list.

#include "common/database.h"
#include "common/program_state.h"
#include "organizer/organizer_hooks.h"
#include "passage/judges_windows.h"
#include "passage/order_editor_window.h"
#include "passage/timetable_windows.h"

#include <QDebug>

namespace kta {

inline void wirePassage(OrganizerHooks& hooks)
{
    hooks.orderOfPassage = [](QWidget* parent) {
        Form21 editor(QString(), parent);
        editor.exec();
    };
    hooks.timetable = [](QWidget* parent) {
        try {
            auto db = Database::open(state().FitxerCompeticio, state().ContrasenyaBDCompeticio);
            Horari schedule(*db, {}, parent);
            if (schedule.hasOrder())
                schedule.exec();
        } catch (const DbError& e) {
            qWarning() << "schedule:" << e.message();
        }
    };
    hooks.judgesPanel = [](QWidget* parent) {
        Form14 panel(QString(), parent);
        panel.exec();
    };
}

} // namespace kta
