#include "organizer/organizer_windows.h"

#include "app/competition_data.h"
#include "app/main_window_port.h"
#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "display/editor_port.h"
#include "display/public_display.h"
#include "displayeditor/monitors_dialog.h"
#include "displayeditor/resource_windows.h"
#include "displayeditor/restring_panel.h"
#include "inscription/import_window.h"
#include "masterlists/master_lists_window.h"
#include "organizer/network_link.h"
#include "organizer/organizer_options_dialog.h"
#include "organizer/organizer_window.h"
#include "passage/gymnast_dialog.h"
#include "passage/judges_windows.h"
#include "passage/order_editor_window.h"
#include "passage/timetable_windows.h"
#include "printing/print_window.h"
#include "rankviews/check_commands.h"
#include "rankviews/options_window.h"
#include "rankviews/team_penalties.h"
#include "common/failure_guard.h"

#include <QDebug>

namespace kta {

OrganizerWindows OrganizerWindows::direct()
{
    OrganizerWindows w;
    // The order of passage, its timetable, the judges panel and the gymnast dialog.
    w.orderOfPassage = [](QWidget* parent) {
        Form21 editor(QString(), parent);
        editor.exec();
        return editor.organizerActivation();
    };
    w.timetable = [](QWidget* parent) {
        try {
            auto db = openCompetition(state());
            Horari schedule(*db, parent);
            if (schedule.hasOrder())
                schedule.exec();
        } catch (const DbError& e) {
            qWarning() << "schedule:" << e.message();
        }
    };
    w.judgesPanel = [](QWidget* parent) {
        Form14 panel(QString(), parent);
        panel.exec();
        return panel.organizerActivation();
    };
    w.gymnastDialog = [](QWidget* parent, const GymnastDialogRequest& request) {
        Dades dialog(request.key, request.entryPanelShown, parent);
        dialog.exec();
        GymnastDialogResult result;
        result.changed = dialog.changed();
        result.lastAdded = dialog.lastAdded();
        result.callPlacedGymnast = dialog.callPlacedGymnast();
        return result;
    };

    // The result checks and the ranking options.
    w.resultCheck = [](QWidget* parent) {
        int apparatus = 0;
        const int number = showResultCheck(parent, &apparatus);
        if (number != 0 && organizerWindows().showGymnast)
            organizerWindows().showGymnast(number, apparatus);
    };
    w.showGymnast = [](int number, int apparatus) {
        if (Form2* organizer = Form2::instance())
            organizer->showGymnast(number, apparatus);
    };
    w.teamPenalties = showTeamPenalties;
    // Best effort, as the organizer closes: a failure leaves the sums as they were.
    w.rewriteTeamPenalties = [](Database& competition) {
        try {
            GravarPenalEquip(competition, {true, true});
        } catch (const DbError&) {
            reportFailure(QStringLiteral("GravarPenalEquip"), FailureReport::LogOnly);
        }
    };
    w.twoVaults = showTwoVaultList;
    w.leftOutOfTeams = showLeftOutList;
    w.rankingOptions = showOrganizerRankingOptions;

    // The organizer's printouts (with the gymnasts selected in its list); while it runs its
    // task 15, the rankings.
    w.print = [](QWidget* parent, const PrintRequest& asked) {
        PrintRequest request = asked;
        request.from = state().TascaActual == 15 ? PrintRequest::From::OrganizerRankings : PrintRequest::From::Organizer;
        print::showPrintWindow(parent, request);
    };

    // The competition's data (the main window's menus follow a change) and the master lists.
    w.competitionData = [](QWidget* parent) {
        if (!state().hasOpenFile())
            return;
        Form15 dialog(state(), parent);
        if (dialog.exec() == QDialog::Accepted)
            if (MainWindowPort* main = MainWindowPort::current())
                main->ControlRegistresBtnMnuInsert();
    };
    w.masterLists = [](QWidget* parent) { Form7::run(parent); };

    // The import of gymnasts.
    w.importGymnasts = [](QWidget* parent) {
        Importar window(parent);
        window.exec();
        ImportOutcome out;
        out.added = window.added();
        out.rowsRead = window.rowsRead();
        if (!window.orderKey().isEmpty())
            out.orderKeys = QStringList{window.orderKey()};
        return out;
    };

    // The public display, its layout editor (opened here while no display is shown), the
    // monitor test of the display tab and the display's resources window.
    w.createPublicDisplay = [](QWidget* organizer) -> std::unique_ptr<PublicDisplay> {
        return std::make_unique<DisplayLink>(organizer);
    };
    w.displayEditor = [](QWidget* parent) {
        LayoutEditorPort none; // no display to lay out: the layout is stored for its next showing
        RestringPanel editor(none, parent);
        editor.exec();
    };
    w.monitorTest = [](QWidget* parent) { Monitors::showTest(parent); };
    w.displayResources = [](QWidget* parent, std::function<void()> resourcesChanged) {
        PanelRecurs::showResources(parent, std::move(resourcesChanged));
    };

    // The networked scoring: the change detector, the heartbeat and the countdown box, the web
    // service for tablets, the tablets and jury timers, the connected-users window and the
    // organizer's options dialog ("&Opcions", F12, and the tasks checklist's entries 17 to 22).
    w.createNetworkLink = createOrganizerNetworkLink;
    w.connectedUsers = showConnectedUsers;
    w.organizerOptions = [](QWidget* parent, int task) { return showOrganizerOptions(parent, task); };
    return w;
}

OrganizerWindows& organizerWindows()
{
    static OrganizerWindows windows = OrganizerWindows::direct();
    return windows;
}

} // namespace kta
