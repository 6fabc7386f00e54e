/*
 * Runs the check and team-list windows modally. Each window is a local object, so an answer is
 * read from it after exec() returns and before it is destroyed. The apparatus is written out when
 * the caller passed a pointer for it.
 */
#include "rankviews/check_commands.h"

#include "common/program_state.h"
#include "rankviews/gymnast_lists_window.h"
#include "rankviews/result_check_window.h"
#include "rankviews/team_penalties_window.h"

namespace kta {

int showResultCheck(QWidget* parent, int* aparell, CheckOpener opener)
{
    VeriRest window(parent, opener);
    window.exec();
    if (aparell)
        *aparell = window.jumpApparatus();
    return window.jumpNumber();
}

void showTeamPenalties(QWidget* parent)
{
    Form31 window(parent);
    window.exec();
}

std::optional<bool> showTwoVaultList(QWidget* parent)
{
    checks::DosSalts window(parent);
    window.exec();
    return window.secondVaultColumn();
}

void showLeftOutList(QWidget* parent)
{
    checks::NoEquip window(state().CategoriaSeleccionada, {}, parent);
    window.exec();
}

} // namespace kta
