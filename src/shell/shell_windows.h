#pragma once
// The windows and operations that the main window starts. The shell is built after every
// library and fills its own set with direct calls to them (ShellWindows::direct()); a test may
// put a set of its own in its place. An entry that is empty keeps its menu command and toolbar
// button disabled.

#include "app/shell_hooks.h"

#include <QString>
#include <functional>

class QWidget;

namespace kta {

class Database;

struct ShellWindows {
    // File menu.
    std::function<void(QWidget* parent)> newCompetition;    // the new-competition wizard, modal
    std::function<void(QWidget* parent)> openCompetition;   // choose and open a file
    std::function<void(QWidget* parent, int entry)> reopenRecent; // reopen recent entry 0 to 3
    std::function<void(QWidget* parent)> masterLists;       // the master lists, modal
    std::function<void(QWidget* parent)> print;             // the print window, modal
    std::function<void(QWidget* parent)> exportData;        // the export window, modal

    // Competition menu.
    std::function<void(QWidget* parent)> organizer;         // the organizer, not modal
    std::function<bool()> organizerIsActive;                // the organizer is the active window
    // Closes the organizer, the new-competition wizard and the query window once the operator has
    // left them for the main window (each activation of the main window while the organizer is not
    // the active window, once the desktop has settled).
    std::function<void()> closeTransientWindows;
    std::function<void(QWidget* parent)> competitionData;   // competition (or query) data, modal
    // The checks of a competition's results and team lists, each modal.
    std::function<void(QWidget* parent)> resultCheck;       // verify the results
    std::function<void(QWidget* parent)> teamPenalties;     // team deductions
    std::function<void(QWidget* parent)> twoVaultList;      // gymnasts performing two vaults
    std::function<void(QWidget* parent)> leftOutList;       // gymnasts left out of teams

    // Classification and options menus.
    std::function<void(QWidget* parent)> queries;           // the query window, modal
    // Creates a ranking window (apparatus windows by index 1 floor ... 4 vault).
    std::function<QWidget*(RankingKind kind, int index, QWidget* parent)> createRankingWindow;
    std::function<void(QWidget* parent)> rankingOptions;    // the ranking options, not modal
    std::function<void()> closeRankingOptions;

    // Start-up.
    // The own club's record: true when its name or its logo is missing.
    std::function<bool()> ownClubIncomplete;
    std::function<void(QWidget* parent)> ownClub;           // the own-club window, modal

    // The selection of the gymnasts that the category chooser counts (those with a name):
    // a category (or a group of the open master lists, when there are any) and a club.
    std::function<SelectionCondition(Database* general, const QString& category, const QString& club)>
        countCondition;

    // Each entry calling its library's window or service directly.
    static ShellWindows direct();
};

// The set the main window uses: the direct one unless a test has put another in its place.
ShellWindows& shellWindows();

// The condition that picks the gymnasts of a category (or a group of the open master lists,
// when there are any) and a club, through the ranking engine's selection.
SelectionCondition selectedGymnastsCondition(Database* general, const QString& category, const QString& club);

} // namespace kta
