#pragma once
// The contest of each category (table Concurs of the competition): one row per category of the
// competition with the name of the contest chosen (as the master lists name it in the user's
// language), its number 1 to 6 and the vault rule it implies (Opti: 1 mean, 2 better vault,
// 3 two-vault formula). The table is written at once, whatever the options window does.

#include <QString>
#include <QStringList>
#include <optional>

namespace kta {

class Database;

// The six contest names of the master lists, in table order (name n is contest n).
QStringList contestNames(Database& masterLists);

// The vault rule of a contest 1 to 6.
int vaultRuleOfContest(int contest);

// The contest a picked name stands for, 1 to 6; none when it is not one of the names.
std::optional<int> contestOfName(const QStringList& names, const QString& name);

// Brings the table in line with the competition before it is shown: a row for every category of
// gim (added without a contest), the chosen names in the current language, the rows of categories
// no longer in gim deleted. One transaction. Throws DbError.
void prepareContestTable(Database& competition, const QStringList& names);

// Empties the contest (name, number and rule) of the categories. One transaction.
void clearContests(Database& competition, const QStringList& categories);
// Every category loses its contest. One transaction.
void clearAllContests(Database& competition);

// The table as the window closes.
struct ContestTableState {
    int withContest = 0;
    QStringList withoutContest; // the categories without a contest, in order
};
ContestTableState contestTableState(Database& competition);

} // namespace kta
