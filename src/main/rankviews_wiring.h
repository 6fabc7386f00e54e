#pragma once
// Wires the result checks, the ranking options and the ranking windows into the main window's
// hooks (wiring.h says who installs what).

#include "app/shell_hooks.h"
#include "rankviews/check_commands.h"
#include "rankviews/options_window.h"
#include "rankviews/ranking_windows.h"

namespace kta {

inline void wireRankViews(ShellHooks& shell)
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
}

} // namespace kta
