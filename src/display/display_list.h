#pragma once
// The list the display shows on its lists screen, built in memory once per build: a ranking
// of one category (all-around, teams, vault, bars, beam, floor) read from the ranks stored in
// gim, the team ranking computed in memory by the ranking engine, or the start list of one
// apparatus for a subdivision and rotation. Nothing is written to the competition file and no
// result set stays open on it. The cells follow the grid's seven columns, so that the window
// and the styles read them by position.

#include "ranking/individual_ranks.h"
#include "ranking/selection.h"
#include "ranking/teams.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace kta {

class Database;

enum class DisplayListKind { None, Individual, Teams, Apparatus, StartList };

// The grid's columns.
constexpr int ListColumns = 7;

// One row of the list as the grid shows it.
struct ListRow {
    std::array<QString, ListColumns> cells; // the texts by column; the flag column holds none
    QString flag;                            // the federation code of the flag (as stored)
    int dorsal = 0;                          // the gymnast (rankings and start lists)
    QString club;                            // the club (team ranking)
};

struct DisplayList {
    DisplayListKind kind = DisplayListKind::None;
    int screen = 0;        // the TbClas button (1 to 6)
    int picture = 0;       // the list picture: 1 to 4 apparatus, 5 all-around, 6 teams
    std::vector<ListRow> rows;
    bool podium = false;   // cut to the medal places

    // The column that shows the flag, and the one that holds the position label (-1: none).
    int flagColumn() const { return kind == DisplayListKind::Individual || kind == DisplayListKind::Apparatus ? 4 : 1; }
    int labelColumn() const { return kind == DisplayListKind::StartList ? -1 : 0; }
    bool empty() const { return rows.empty(); }
};

// What a list is built from.
struct ListRequest {
    int screen = 1;              // TbClas button 1 to 6
    bool startLists = false;     // the organizer's start-list mode (screens 3 to 6)
    QString category;            // the category or group chosen; "" for every category
    QStringList groupMembers;    // the member categories when category names a group
    bool fedColumn = false;      // the layout's "Fed": federation codes in place of clubs
    bool secondVault = false;    // the organizer's vault choice on its second entry
    bool ranksAsText = false;    // results changed since ranking: equal scores by rank as text
    // Results changed since ranking: the individual ranks worked out now by these rules.
    std::optional<RankingOptions> rankNow;
    bool tieBreaks = false;      // OpcioDesempat
    bool podium = false;         // ModePodi
    TeamOptions teams;           // what the team computation reads
    int subdivision = 0;         // start lists: subdivision (0 none) and rotation
    QString rotation;
};

// The selection of a request's category (all clubs; base condition left to the caller).
Selection listSelection(const ListRequest& request);

// Builds the list of the request. Throws DbError.
DisplayList buildList(Database& db, const ListRequest& request);

// The category has something to show on the screen: a gymnast with a result, or for the team
// screen a team with a value (computed in memory). Throws DbError.
bool categoryHasListResults(Database& db, const ListRequest& request, const QString& category);

// The row to stand on: the row of the gymnast (rankings and start lists) or of the club (team
// ranking); none when she is not in the list.
std::optional<int> rowOfCurrent(const DisplayList& list, int number, const QString& club);

// The rows per page and the grid's height, in twips, as the "Llistat2" row asks for them:
// height wanted, the screen's height, the grid's top, the rows per page wanted (at least one)
// and the height of one row of the list font. The height is cut at the screen's bottom; a font
// taller than a row lowers the rows per page until the grid fits on the screen.
struct GridGeometry {
    int height = 0;
    int rows = 1;
    int rowHeight = 0;
};
GridGeometry gridGeometry(int heightWanted, int screenHeight, int top, int rowsWanted, int fontRowHeight);

// The widths of the seven columns for a grid of width w: the layout's percentages (individual:
// rank, name, club, total; team: rank, club, total) with the flag's width taken from the text
// column it shares when the flags are shown.
struct ColumnPercents {
    int ranI = 13, nomI = 48, equI = 20, totI = 19;
    int ranE = 15, nomE = 65, totE = 20;
};
std::array<int, ListColumns> columnWidths(DisplayListKind kind, int w, const ColumnPercents& p, bool flags, int flagWidth);

} // namespace kta
