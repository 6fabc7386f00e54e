/*
 * Links the opening of competition files to the main window. The commands are stored as functions
 * in the window set, and those that open a file look up the main window from the parent they
 * receive. They then pass the opening code a fresh set of hooks, through which it calls back into
 * that window. The hooks keep a reference to the window, so they must not outlive it.
 */
#include "shell/opening_commands.h"

#include "app/census.h"
#include "app/competition_data.h"
#include "input/focus_return.h"
#include "app/open_dialog.h"
#include "app/open_file.h"
#include "app/own_club.h"
#include "common/program_state.h"
#include "rankviews/options_window.h"
#include "shell/main_window.h"
#include "shell/shell_windows.h"

#include <QWidget>

namespace kta {

namespace {

// Starts at the widget itself and climbs its parents; a null widget gives null, and the open
// commands then do nothing.
MDIForm1* mainWindowOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* main = qobject_cast<MDIForm1*>(w))
            return main;
    return nullptr;
}

} // namespace

OpenHooks mainWindowOpenHooks(MDIForm1& window)
{
    OpenHooks hooks = standardOpenHooks(state());
    hooks.countJudges = [](ProgramState& st) { ComptarJutgesses(st); };
    hooks.addToRecentFiles = [&window](ProgramState&) { window.ActualitzarFitxersRecents(); };
    hooks.moveRecentEntryToTop = [&window](int entry) { window.moveRecentToTop(entry); };
    hooks.dropTopRecentEntry = [&window] {
        window.RefrescarLlistats = 0;
        window.removeTopRecent();
    };
    // The flag is set before the refresh, the same order as when the organizer closes.
    hooks.refreshMenus = [&window] {
        window.RefrescarLlistats = 1;
        window.ControlRegistresBtnMnuInsert();
    };
    hooks.leavingOpenFile = [] { applyPendingRankingOptions(); };
    hooks.reloadRankingOptions = [] {
        if (rankingOptionsLoaded())
            reloadRankingOptions();
    };
    return hooks;
}

void addOpeningCommands(ShellWindows& h)
{
    h.openCompetition = [](QWidget* parent) {
        MDIForm1* window = mainWindowOf(parent);
        if (!window)
            return;
        // The folder is stored back whatever the outcome of the dialog.
        QString folder = window->competitionFolder();
        openWithDialog(window, openModeFor(state(), false), state(), mainWindowOpenHooks(*window), folder);
        window->setCompetitionFolder(folder);
    };
    h.reopenRecent = [](QWidget* parent, int entry) {
        MDIForm1* window = mainWindowOf(parent);
        if (!window)
            return;
        // Copied first, because the hooks reorder the list during the reopening: entry 2, once
        // moved to the top, is entry 0.
        const QString path = window->recentFiles().path(entry);
        if (reopenRecentFile(entry, path, state(), mainWindowOpenHooks(*window)).status == OpenStatus::Opened)
            takeBackActivation(window);
    };
    h.competitionData = [](QWidget* parent) {
        if (!state().hasOpenFile())
            return;
        Form15 dialog(state(), parent);
        if (dialog.exec() == QDialog::Accepted)
            if (MDIForm1* window = mainWindowOf(parent))
                window->ControlRegistresBtnMnuInsert();
    };
    h.ownClubIncomplete = [] {
        // Asked at every start until the club has both its name and its logo (a club without
        // a logo prints its listings without one).
        const auto record = readOwnClub();
        // With no record to read the answer is false, the same as for a complete club.
        return record && ownClubIncomplete(*record);
    };
    h.ownClub = [](QWidget* parent) {
        MeuEquip window(parent);
        window.exec();
    };
}

} // namespace kta
