#pragma once
// The windows and operations of other parts of the program that the main window starts.
// Each part installs its entries when the program starts (src/main/wiring.h lists who installs
// what); an entry that is not installed keeps its menu command and toolbar button disabled.

#include <QString>
#include <QVariantList>
#include <functional>

class QWidget;

namespace kta {

class Database;

// A ranking window inside the main window's area, as the main window drives it. The
// widget that `createRankingWindow` returns implements this interface too.
class RankingView {
public:
    virtual ~RankingView() = default;
    // Brings the window up to date for the open file and the options (captions, timer, data).
    virtual void present() = 0;
    // Shows the current selection in the order of the stored ranks.
    virtual void selectRecords() = 0;
    // Refreshes the grid after an update (the team window); nothing by default.
    virtual void refreshGrid() {}
};

enum class RankingKind { Apparatus, Individual, Team };

// The condition that picks the selected gymnasts of table gim, with its bound values.
struct SelectionCondition {
    QString sql;          // placed after "where"
    QVariantList values;  // one for each "?" of sql
    bool isGroup = false; // the selected category entry is a category group
    QString text;         // the condition's text form, kept in FiltreSeleccio
};

struct ShellHooks {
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
    // Closes the organizer, the new-competition wizard and the query window (each activation
    // of the main window while the organizer is not the active window).
    std::function<void()> closeTransientWindows;
    std::function<void(QWidget* parent)> competitionData;   // competition (or query) data, modal
    // The checks of a competition's results and team lists, each modal; they stand here until
    // the organizer offers them from its own menus.
    std::function<void(QWidget* parent)> resultCheck;       // verify the results
    std::function<void(QWidget* parent)> teamPenalties;     // team deductions
    std::function<void(QWidget* parent)> twoVaultList;      // gymnasts performing two vaults
    std::function<void(QWidget* parent)> leftOutList;       // gymnasts left out of teams

    // Classification and options menus.
    std::function<void(QWidget* parent)> queries;           // the query window, modal
    // Creates a ranking window (apparatus windows by index 1 floor ... 4 vault).
    std::function<QWidget*(RankingKind kind, int index, QWidget* parent)> createRankingWindow;
    std::function<void(QWidget* parent)> rankingOptions;    // the ranking options, not modal
    std::function<bool()> rankingOptionsLoaded;             // its ModificacioNoEquip is 1 or 2
    std::function<void()> rankingOptionsReload;             // its LoadOpcions
    std::function<void()> closeRankingOptions;

    // Start-up.
    // The own club's record: true when its name or its logo is missing.
    std::function<bool()> ownClubIncomplete;
    std::function<void(QWidget* parent)> ownClub;           // the own-club window, modal

    // The selection of the gymnasts that the category chooser counts (those with a name):
    // a category (or a group of the open master lists, when there are any) and a club.
    std::function<SelectionCondition(Database* general, const QString& category, const QString& club)>
        countCondition;

    // Rewrites the texts of the system print formats from one language to another, on the
    // open print-format database, inside the caller's transaction.
    std::function<void(Database& formats, int oldLanguage, int newLanguage)> ModificarIdiomaFormats;
};

// The one set of hooks of the program.
ShellHooks& shellHooks();

} // namespace kta
