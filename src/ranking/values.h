#pragma once
// Reading stored score and team texts as numbers, and the orders the ranking walks use.

#include "common/score.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace kta {

// A stored score or team value as a number: Null, the empty text and anything that is no
// number give none. Either decimal separator is read; a leading minus sign is kept.
std::optional<Milli> storedValue(const QVariant& v);
// The same, 0 when none.
Milli storedValueOrZero(const QVariant& v);

// Order of a score field sorted descending: numbers from the highest, then texts that are no
// number (the empty text among them, higher texts first), then Null. -1 when a comes first,
// 1 when b does, 0 when equal.
int compareDescending(const QVariant& a, const QVariant& b);

// A club as a team key: compared without case; Null reads as the empty text.
QString clubKey(const QVariant& club);
// A gymnast whose club is Null, empty or blank belongs to no team: a team without a name is
// no team, so she takes no part in team values, team ranks or qualified teams.
bool isTeamless(const QVariant& club);

} // namespace kta
