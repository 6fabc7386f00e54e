#pragma once
// The tasks checklist of the organizer's side panel without its list: the 22 entries in three
// sections (before the competition, after it, the network), folded or unfolded by this
// computer's settings, each ticked when done in the competition's Tasques table, with its help
// text and the window a double click opens.

#include <QString>
#include <vector>

namespace kta {

class Database;

struct TaskEntry {
    int task = 0; // 1 to 22
    QString text; // as the list shows it (sub-entries begin with a tab)
    bool done = false;
    bool title = false; // a section title (tasks 1, 13, 16)
};

// The title tasks of the three sections.
bool isSectionTitle(int task);

// OMPLIRLLISTATTASQUES: the entries shown, in task order, with their ticks. A competition
// without a Tasques row gets one (every task not done); the section settings missing are
// written "True" (unfolded). Best effort: a file that cannot be read shows every entry unticked.
std::vector<TaskEntry> OMPLIRLLISTATTASQUES(Database& competition);

// The text of an entry and its help text in the current language.
QString taskText(int task);
QString taskHelp(int task);

// Stores the tick of a task (one transaction); false when it could not be stored.
bool storeTaskDone(Database& competition, int task, bool done);

// Folds or unfolds the section of a title task (its setting flips; missing counts as unfolded).
void toggleSection(int titleTask);
bool sectionUnfolded(int titleTask);

// What a double click on a task opens.
enum class TaskWindow {
    None,
    Section,         // folds or unfolds the section
    CompetitionData, // 2
    RankingOptions,  // 3, 4
    MasterLists,     // 5
    Judges,          // 6
    Coaches,         // 7
    OrderOfPassage,  // 8, 11
    Print,           // 12, 15 (15 brings the ranks up to date first)
    ResultCheck,     // 14
    OrganizerOptions // 17 to 22
};
TaskWindow taskWindow(int task);

} // namespace kta
