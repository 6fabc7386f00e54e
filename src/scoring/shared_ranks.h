#pragma once
// The ranks of a category kept up to date while results are shared with other computers: the
// entry panel's validations and the results typed in the organizer's list both rank again the
// category of the gymnast whose results changed, so that the other computers, the public display
// and the printouts never read ranks older than the scores.

#include "ranking/individual_ranks.h"

#include <QString>
#include <optional>

namespace kta {

class Database;
struct ProgramState;
struct StationOptions;

// Results are shared: the local-network refresh is on here, or a clone file lay beside the
// competition when it was opened.
bool resultsShared(const StationOptions& station, bool hasClone);

// Ranks again the category (the whole competition when ranks are not per category or it is
// empty) after a gymnast's results changed, when results are shared; false, with nothing done,
// when they are not. The apparatus hidden on this computer are not ranked. A validating
// computer hands its memory of the last re-rank and the gymnast it wrote. Throws DbError.
bool rankSharedResults(Database& db, const ProgramState& state, const StationOptions& station, bool hasClone,
                       const QString& categoria, LiveRankMemory* memory = nullptr,
                       std::optional<qint64> written = std::nullopt);

} // namespace kta
