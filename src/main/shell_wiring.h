#pragma once
// Wires the ranking engine's selection filter into the main window's count of the selected
// gymnasts (wiring.h says who installs what). The app library comes before the ranking
// library in the build, so the shell reaches the selection only through this hook.

#include "app/shell_hooks.h"
#include "common/database.h"
#include "common/program_state.h"
#include "ranking/selection.h"

namespace kta {

inline void wireShell(ShellHooks& hooks)
{
    hooks.countCondition = [](Database* general, const QString& category, const QString& club) {
        const SelectionBase base{BaseCondition::Names, {}};
        const int language = state().IdiomaActual;
        const Selection s = general ? CrearFiltreSeleccio(*general, category, club, base, language)
                                   : CrearFiltreSeleccio(category, club, {}, base, language);
        const SqlCondition sql = s.sql();
        return SelectionCondition{sql.sql, sql.values, s.isGroup(), s.text()};
    };
}

} // namespace kta
