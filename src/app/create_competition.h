#pragma once
// Creation of a competition file: from the empty template beside the program, or as a copy
// of a previous competition (optionally a finals competition that keeps only the qualified
// gymnasts). The file is built under a temporary name in the target folder and renamed into
// place only when every step succeeded; until then the program-wide state, and with it the
// competition open before, stays as it was.

#include "common/program_state.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace kta {

class Database;

// What the copy of a previous competition takes over besides the gymnasts (the copy options
// window), and whether it becomes a finals competition.
struct CopyOptions {
    bool classify = false;   // the classify box, enabled and ticked
    int stage = 2;           // 1 all qualified, 2 all-around final, 3 apparatus finals, 4 teams
    bool reserves = true;    // reserves count as qualified (all-around and apparatus)
    bool results = false;
    bool judges = false;
    bool coaches = false;
    bool order = false;      // order of passage and timetable
    bool groups = false;
};

// The choices of the new-competition wizard.
struct NewCompetitionRequest {
    QString target;          // full path of the new file (must not exist)
    QString source;          // full path of the competition to copy; empty: the template
    QString sourceName;      // the source's name as the wizard shows it (messages)
    QString title;
    QString place;
    QString dates;

    // Options of a file made from the template.
    int contest = 1;              // 1 to 6
    bool vaultOneForAllAround = false; // GlobalConcurs
    bool ageFig = false;
    bool eAsDeduction = false;
    bool perCategory = true;      // RanquinCat
    bool tieBreaks = false;       // Desempat
    int maxD = 0;                 // 0: no maximum
    int maxE = 10;
    int teamSize = 5;             // NumGm
    int teamCompeting = 4;        // NumPar
    int teamCounted = 3;          // NumNt
    bool bestTeamScores = false;  // SelNotesEquips
    int bestTeamScoresCount = 10; // NumNotesEquips
    bool bestIndividualScores = false; // SelNotesIndividual
    int bestIndividualScoresCount = 3; // NumNotesIndividual

    // The default judges panel.
    int dJudges = 1;              // 0 to 2; 0 adds no panel at all
    int eJudges = 1;              // 1 to 6
    bool lineJudges = false;
    bool timerJudges = false;

    CopyOptions copy;
};

// The structure upgrade of a competition file with the passwords and language of s; throws
// DbError with the upgrade's own message when the file does not reach the current version.
void upgradeCompetitionFile(const QString& path, const ProgramState& s);

// The work the creation hands to other parts of the program. The executable wires the
// ranking engine in at start-up; tests put their own. A missing function is skipped.
struct CreationServices {
    // Brings a competition file to the current structure version; throws on failure.
    std::function<void(const QString& path, const ProgramState& s)> upgrade = upgradeCompetitionFile;
    // Ranking work on the copy, with the copy's own options in `options` (a scratch copy
    // of the program-wide state whose FitxerCompeticio names the copy). No transaction of
    // the creation is open while they run.
    std::function<void(Database& db, ProgramState& options)> rankIndividuals; // individual and apparatus ranks
    std::function<void(Database& db, ProgramState& options)> qualifyGymnasts; // finalists and reserves
    std::function<void(Database& db, ProgramState& options)> teamResults;     // team results of the whole file
    std::function<void(Database& db, ProgramState& options)> rankTeams;       // team ranks of the whole file
    std::function<void(Database& db, ProgramState& options)> qualifyTeams;    // qualified teams
    // The stored ranks and the finalists of the copy brought up to date first when they are behind
    // the scores (the copy's own mark, or options.CanviResultats: results changed on this computer
    // in the competition copied, which is the one open).
    std::function<void(Database& db, ProgramState& options)> storedRanksUpToDate;
    // Run once the new file is the open competition: judges census, recent files, menus,
    // the no-group row in the current language, the ranking options window.
    std::function<void(ProgramState& state)> afterCreated;
};

// The services the program uses (filled by the executable at start-up).
CreationServices& creationServices();

// One row of the default judges panel.
struct JudgeSeat {
    QString name;       // "Jutgessa 1", ...
    QString seat;       // NumJut: "D-1", "E-3", "L-1", "TEM"
    int apparatus = 0;  // NumAparell 1 to 4
    QString apparatusName;
};

// The default panel: per apparatus 1 to 4 the D judges, the E judges, a line judge on vault
// and floor, a timer judge on bars, beam and floor; names numbered across the whole panel.
// No seat at all when dJudges is 0.
std::vector<JudgeSeat> defaultJudgesPanel(int dJudges, int eJudges, bool lineJudges, bool timerJudges);
// A judge of that panel, standing in a seat until a real judge takes it: the word "Judge" in
// any language, a blank and her number ("Jutgessa 3").
bool isPlaceholderJudge(const QString& name);

// The competition's identifier: the installation's identifier, the date and the time of day.
QString competitionIdentifier(const QDateTime& when = QDateTime::currentDateTime());
// The identifier of this installation (the same for every file created on it).
QString installationIdentifier();

// The finals walk on a copied competition: keeps the gymnasts qualified for the stage (1 all
// qualified, 2 all-around final, 3 apparatus finals, 4 teams), clears the apparatus a gymnast
// kept for her apparatus finals did not qualify for, removes the others with their order of
// passage, and removes the rest places. One transaction.
void keepFinalists(Database& db, int stage, bool reserves, bool vaultFromBothVaults);

// Clears what a copy does not take over (groups, results, judges, coaches, order of passage).
// One transaction.
void clearNotCopied(Database& db, const CopyOptions& options, bool clearResults, const QString& noGroupName);

enum class CreationResult { Created, Failed, Cancelled };

// Creates the competition the request describes. On success the new file is the open
// competition (FitxerCompeticio, TitolCompeticio and the option mirrors of s) and the
// follow-up services have run. On failure or cancel the user has been told, no file is left
// at the target path or under a temporary name, and s is unchanged.
CreationResult DESARCOMPETICIO(const NewCompetitionRequest& request, ProgramState& s,
                               const CreationServices& services = creationServices());

} // namespace kta
