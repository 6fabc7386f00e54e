#pragma once
// Wires the ranking options window into the new-competition wizard, which reloads its options
// after a creation (wiring.h says who installs what).

#include "app/shell_hooks.h"
#include "rankviews/options_window.h"

namespace kta {

inline void wireRankViews(ShellHooks& shell)
{
    shell.rankingOptionsLoaded = rankingOptionsLoaded;
    shell.rankingOptionsReload = reloadRankingOptions;
}

} // namespace kta
