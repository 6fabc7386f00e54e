/*
 * Decides whether results are shared and, if so, ranks one category again through the live
 * ranking.
 */
#include "scoring/shared_ranks.h"

#include "common/busy_cursor.h"
#include "common/database.h"
#include "scoring/station.h"

namespace kta {

bool resultsShared(const StationOptions& station, bool hasClone) { return station.xarxaLocal || hasClone; }

bool rankSharedResults(Database& db, const ProgramState& state, const StationOptions& station, bool hasClone,
                       const QString& categoria, LiveRankMemory* memory, std::optional<qint64> written)
{
    if (!resultsShared(station, hasClone))
        return false;
    // The hourglass while the category is ranked again; the pointer comes back however it ends.
    const BusyCursor busy;
    LiveRankingScope which;
    which.category = categoria;
    // The memory is passed on only together with the gymnast written; with either one absent the
    // ranking runs without both.
    if (memory && written) {
        which.memory = memory;
        which.written = written;
    }
    // Order matters: the entries run from apparatus 4 down to 1.
    which.hidden = {station.hidden(4), station.hidden(3), station.hidden(2), station.hidden(1)};
    const RankingResult ranked = CrearRanquiMantenRed(db, RankingOptions::from(state), which);
    // Throwing keeps a caller's transaction from carrying on to its commit with outdated ranks.
    if (!ranked.ok)
        throw DbError(DbErrorKind::Other, ranked.error);
    return true;
}

} // namespace kta
