#pragma once
// The four kinds of database file the program keeps (competition, query, master lists,
// print formats): their structure versions and the builders that make an empty file of a
// kind at its current structure or at an older one (the upgrade tests start from those).

#include <QString>

namespace kta {

enum class DatabaseKind { Competition, Query, MasterLists, PrintFormats };

// The structure version a file of the kind has when current: 36, 10, 13, 16.
int currentVersion(DatabaseKind kind);
// The version the structure upgrade of the kind starts from.
int oldestVersion(DatabaseKind kind);

// Creates an empty database file of that kind at that structure version (current when
// version < 0). The file holds the tables of that version and the rows every file of the kind
// starts with (the `Dades` row, the own club's row, the version row). Throws kta::DbError;
// the file must not exist, and nothing is left behind when the creation fails.
void createDatabase(DatabaseKind kind, const QString& path, int version = -1);

} // namespace kta
