#pragma once
// The commands that open the result checks and the team lists of the open competition, for the
// menus that offer them.

#include "rankviews/result_check.h"

#include <optional>

class QWidget;

namespace kta {

// VeriRest, modal; returns the number of the gymnast double-clicked in its lists (0 for none)
// and, in aparell, the apparatus of that list (1 vault ... 4 floor).
int showResultCheck(QWidget* parent, int* aparell = nullptr, CheckOpener opener = CheckOpener::Organizer);
// Form31, modal.
void showTeamPenalties(QWidget* parent);
// DosSalts, modal; returns whether any gymnast does two vaults once it closed (nothing when
// its store failed).
std::optional<bool> showTwoVaultList(QWidget* parent);
// NoEquip, modal, opening on the category chosen in the program-wide selection.
void showLeftOutList(QWidget* parent);

} // namespace kta
