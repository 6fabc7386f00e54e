#pragma once
// Wires the result checks, the ranking options and the ranking windows into the main window's
// and the organizer's hooks (wiring.h says who installs what).

#include "app/shell_hooks.h"
#include "common/database.h"
#include "organizer/organizer_hooks.h"
#include "rankviews/check_commands.h"
#include "rankviews/options_window.h"
#include "rankviews/ranking_windows.h"
#include "rankviews/team_penalties.h"

namespace kta {

inline void wireRankViews(ShellHooks& shell, OrganizerHooks& organizer)
{
    // The checks stand in the main window's competition menu too.
    shell.resultCheck = [](QWidget* parent) { showResultCheck(parent); };
    shell.teamPenalties = showTeamPenalties;
    shell.twoVaultList = showTwoVaultList;
    shell.leftOutList = showLeftOutList;
    shell.createRankingWindow = createRankingWindow;
    shell.rankingOptions = showRankingOptions;
    shell.rankingOptionsLoaded = rankingOptionsLoaded;
    shell.rankingOptionsReload = reloadRankingOptions;
    shell.closeRankingOptions = closeRankingOptions;

    organizer.resultCheck = [&organizer](QWidget* parent) {
        int apparatus = 0;
        const int number = showResultCheck(parent, &apparatus);
        if (number != 0 && organizer.showGymnast)
            organizer.showGymnast(number, apparatus);
    };
    organizer.teamPenalties = showTeamPenalties;
    // Best effort, as the organizer closes: a failure leaves the sums as they were.
    organizer.rewriteTeamPenalties = [](Database& competition) {
        try {
            GravarPenalEquip(competition, {true, true});
        } catch (const DbError&) {
        }
    };
    organizer.twoVaults = showTwoVaultList;
    organizer.leftOutOfTeams = showLeftOutList;
    organizer.rankingOptions = showOrganizerRankingOptions;
}

} // namespace kta
