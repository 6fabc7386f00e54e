#pragma once
// The order of passage, its timetable, the judges panel and the gymnast dialog, installed into
// the organizer's hooks: the organizer opens them modally from its File and Edit menus and its
// task list.

#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "organizer/organizer_hooks.h"
#include "passage/gymnast_dialog.h"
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
            auto db = openCompetition(state());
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
    hooks.gymnastDialog = [](QWidget* parent, const GymnastDialogRequest& request) {
        Dades dialog(request.key, request.entryPanelShown, parent);
        dialog.exec();
        GymnastDialogResult result;
        result.changed = dialog.changed();
        result.lastAdded = dialog.lastAdded();
        result.callPlacedGymnast = dialog.callPlacedGymnast();
        return result;
    };
}

} // namespace kta
