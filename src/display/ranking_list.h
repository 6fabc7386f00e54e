#pragma once
// The ranking lists of the display as data: the rows of one ranking read into memory (the
// ranks stored in gim, or worked out in memory while they wait for a ranking run; nothing
// written), their position labels, the podium's length, the
// score as the list shows it, the walk to the next category with results and the paging rule
// of the keys.

#include <QString>
#include <QStringList>
#include <QVariant>
#include "ranking/individual_ranks.h"
#include "ranking/selection.h"
#include <functional>
#include <optional>
#include <vector>

namespace kta {

class Database;

// One row of a ranking, in list order.
struct RankingRow {
    int dorsal = 0;
    QString name;     // cognoms
    QString team;     // club, or the federation code when the layout asks for it
    QString fed;      // the federation code (flag)
    QString categoria;
    QVariant score;   // as stored; null for none
    QString rank;     // the stored rank
};

// The six ranking screens: 1 all-around, 2 teams, 3 vault, 4 bars, 5 beam, 6 floor.
struct RankingChoice {
    int screen = 1;
    QString category;         // "" for every category
    bool fedColumn = false;   // the team column shows the federation code
    bool secondVault = false; // the vault ranking of the mean of both vaults (TotalSalt2, RanSal2)
    bool ranksAsText = false; // equal scores ordered by the rank's text (results changed since ranking)
    // Results changed since the last ranking run: the ranks are worked out in memory by these
    // rules from the scores as they stand (nothing written), in place of the stored ones.
    std::optional<RankingOptions> rankNow;
    // The category or group and club chosen, in place of category (its base condition is the
    // ranking's own).
    std::optional<Selection> selection;
};

// The score field and rank field of a ranking screen (teams: none here).
std::optional<std::pair<QString, QString>> rankingFields(int screen, bool secondVault);

// Reads the ranking of individuals (screens 1, 3 to 6) into memory, ordered by score
// descending, then rank, then the all-around total (apparatus) and the name.
std::vector<RankingRow> readRanking(Database& db, const RankingChoice& choice);
// A category has a gymnast with a result for the screen.
bool categoryHasResults(Database& db, int screen, const QString& category, bool secondVault);

// The score as the list shows it: "045,600" 45.600, "005,600" 5.600, "145,600" 145.600,
// " 45.600" keeps its blank, "09.500" 9.500, "0" or unreadable "0".
QString scoreShown(const QString& stored);

// The position labels (" 1.-") in list order: a new place at a new score, or at an equal
// score with tie-breaks on and another stored rank; a tied row has none (the podium repeats
// its place's); no label from the first row without a score on.
QStringList positionLabels(const std::vector<RankingRow>& rows, bool tieBreaks, bool podium);
// How many rows make the medal places.
int podiumLength(const std::vector<RankingRow>& rows, bool tieBreaks);
// The number a position label holds (0 for none).
int placeNumber(const QString& label);

// The next entry after current with results (entry 0 is every category and is passed over;
// after the last entry, entry 1); current when none has.
int nextCategoryWithResults(const QStringList& entries, int current, const std::function<bool(const QString&)>& has);

// Paging a list of count rows shown perPage at a time from top.
struct Page {
    int top = 0;
    bool finalLlistat = false;
    enum class Then { Nothing, NextCategory, PreviousCategory } then = Then::Nothing;
};
struct PageInput {
    int top = 0;
    int count = 0;
    int perPage = 1;
    bool finalLlistat = false;
    bool passarCategoria = true;
    bool startList = false;
    int categoryEntry = 0;
    bool topIsFirstPlace = false; // the top row is labelled 1
};
Page pageDown(const PageInput& in);
Page pageUp(const PageInput& in);

} // namespace kta
