#pragma once
// The subdivision and rotation choices of the organizer: the entries of the subdivision list
// and of the rotation list of the chosen subdivision, read from the order of passage. Each
// entry is the number, a blank and the word ("2 Subdivision"); the number is the text before
// the first blank.

#include <QStringList>
#include <optional>

namespace kta {

class Database;

struct SubdivisionChoice {
    QStringList entries;    // subdivisions other than 0
    bool enabled = false;   // the order of passage is split into subdivisions only
    bool hasRows = false;   // the order of passage has rows at all
};
// Throws DbError.
SubdivisionChoice subdivisionEntries(Database& db);
// The rotations of one subdivision, or of the whole order of passage (no value), in the text
// order of Rotacio ("10" before "2").
QStringList rotationEntries(Database& db, std::optional<int> subdivision);
// The number an entry stands for: the text before its first blank; 0 when unreadable.
int entryNumber(const QString& entry);

} // namespace kta
