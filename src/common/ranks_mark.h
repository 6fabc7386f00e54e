#pragma once
// What a competition file knows of its stored ranks: a one-row table that says whether the ranks
// (RanTot, RanSal, ...) and the finalists and reserves (QTot, QSal, ...) may be older than the
// scores they are worked out from. The database engine raises it itself, in the transaction of
// every write that changes what the ranking or the designation reads (a validation, a score
// typed in the list, a gymnast added, removed or moved to another category, an option of the
// ranks), whichever computer or program version writes; the ranking run and the designation
// take it down in their own transactions. So the knowledge survives a program that is killed,
// a computer that loses its power, and a validation made on another computer.
//
// A file without the mark (one this program has not opened since it keeps one, a plain copy
// for other programs) says nothing of its ranks.
//
// In a file the engine's raisers name the watched fields: a structure change that drops or
// renames one of them takes the mark out first (removeRanksMark) and gives it back afterwards
// (raised). A server's raisers hold the fields' names only, not the structure.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kta {

class Database;

struct RanksMark {
    bool ranksBehind = false;     // the stored ranks may be older than the scores
    bool finalistsBehind = false; // the finalists and reserves may be older than the ranks
};

// The mark as the file holds it; none when the file keeps no mark. Throws DbError.
std::optional<RanksMark> readRanksMark(Database& db);

// Gives a competition file (or the competition shared on a server) its mark when it has none,
// raised (nothing is known of its ranks then), with what raises it. A file that has it whole keeps
// it as it is; one that lost what raises it gets it back, the mark raised (writes may have gone by
// unseen) unless the tables were just copied whole (RaisersMissing::TablesCopied: a competition
// shared on a server). One transaction (a savepoint inside the caller's). Throws DbError.
enum class RaisersMissing { WritesUnseen, TablesCopied };
void installRanksMark(Database& db, RaisersMissing missing = RaisersMissing::WritesUnseen);

// Inside the ranking run's transaction: the ranks follow the scores again.
void markRanksCurrent(Database& db);
// Inside the designation's transaction: the finalists follow the ranks again, once the ranks
// follow the scores.
void markFinalistsCurrent(Database& db);

// Takes the mark and what raises it out of a file (a plain copy for other programs, which
// renames and drops tables and fields). Throws DbError.
void removeRanksMark(Database& db);

// The table that holds the mark.
QString ranksMarkTable();

// The fields of a table whose change raises the mark (an empty list for a table the mark does
// not watch): everything the ranking run and the designation read, none that they write.
struct WatchedTable {
    QString table;
    QStringList fields;
    bool rowsAddedOrRemoved = false; // a row added or removed raises it too
};
const std::vector<WatchedTable>& ranksMarkWatches();

} // namespace kta
