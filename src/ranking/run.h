#pragma once
// One ranking operation as one transaction: all that it writes is kept, or nothing when it
// fails, and the failure comes back to the caller as a result.

#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "ranking/individual_ranks.h"

#include <exception>

namespace kta {

inline RankingResult failedResult(const QString& message)
{
    RankingResult r;
    r.ok = false;
    r.error = message;
    return r;
}

// Runs work() (which returns the number of cells written) inside a transaction.
template <typename F>
RankingResult runInTransaction(Database& db, F&& work)
{
    try {
        Transaction tx(db);
        RankingResult r;
        r.written = work();
        tx.commit();
        return r;
    } catch (const DbError& e) {
        return failedResult(e.message());
    } catch (const std::exception& e) {
        return failedResult(QString::fromUtf8(e.what()));
    }
}

// Runs work(db) on the open competition of the program-wide state (on the server when it is
// shared there); CanviResultats goes back to 0 once its ranks follow the scores again.
template <typename F>
RankingResult onOpenCompetition(ProgramState& state, F&& work)
{
    RankingResult r;
    try {
        auto db = openCompetition(state);
        r = work(*db);
    } catch (const DbError& e) {
        r = failedResult(e.message());
    }
    if (r.ok)
        state.CanviResultats = 0;
    return r;
}

} // namespace kta
