#pragma once
// The four kinds of database file the program keeps (competition, query, master lists,
// print formats): their structure versions and the builder that makes an empty file of a
// kind from the structures built into the program (the current one and the oldest one; the
// versions between them are made through the structure upgrade, app/upgrade.h).

#include <QString>
#include <QStringList>
#include <vector>

namespace kta {

class Database;

enum class DatabaseKind { Competition, Query, MasterLists, PrintFormats };

// The structure version a file of the kind has when current: 36, 10, 13, 16.
int currentVersion(DatabaseKind kind);
// The version the structure upgrade of the kind starts from.
int oldestVersion(DatabaseKind kind);

// The schema script (CREATE statements) of the kind at its current structure.
QString structureScript(DatabaseKind kind);

// Creates an empty database file of that kind at a built-in structure version (current when
// version < 0). The file holds the tables of that version and the rows every file of the kind
// starts with (the `Dades` row, the own club's row, the version row). Throws kta::DbError;
// the file must not exist, and nothing is left behind when the creation fails.
void createDatabase(DatabaseKind kind, const QString& path, int version = -1);
// The structure is built into the program (the current and the oldest version).
bool isBuiltInVersion(DatabaseKind kind, int version);

// The indexes a competition file of the current structure holds for the program's own reads,
// each on one field: the largest number of the validation log (Rot.NumCon). The structure
// upgrade makes them in a file that lacks them; the plain copies of a file for other programs
// leave them out.
struct ReadingIndex {
    QString name;
    QString table;
    QString field;
    QStringList more; // the fields after the first one (an index that also holds what a read wants)
    QStringList fields() const { return QStringList{field} + more; }
};
const std::vector<ReadingIndex>& readingIndexes();
// The index a competition file gets only once the program needs it, never at opening nor
// through the structure upgrade (a file keeps the structure it was opened with until then): the
// gymnasts' category (gim.Categoria), by which the validations of a scoring table with shared
// results find the gymnasts of their category. A plain index, which any other program writing
// the file keeps up to date.
const ReadingIndex& categoryIndex();
// Made the same way, and by the same validations when the tie-breaks are on: the judges' values
// of the order of passage by gymnast number (Rot: Num, then the apparatus, the category and the
// D, E and final values of both vaults), from which the tie-breaks read their category's
// performances without visiting the rows of the table.
const ReadingIndex& judgesValuesIndex();
// The indexes made only once the program needs them (above): the file's own, which the copy of
// a competition on a server leaves out.
bool isIndexMadeOnNeed(const QString& name);
// One of the indexes above (the plain copies of a file for other programs leave them out).
bool isReadingIndex(const QString& name);

// What became of an index wanted in a file.
enum class IndexMaking {
    Present,   // the file had it
    Made,      // made now
    Busy,      // another connection was writing the file, or a transaction is open: it may be tried again later
    NotMade,   // a file on a server, one that cannot be written, or without the field
};
// Makes the index in a file that lacks it, in a transaction of its own that does not wait for a
// file being written elsewhere. Nothing fails: whatever stops it leaves the file as it is.
IndexMaking makeIndexIfMissing(Database& db, const ReadingIndex& index);
// The file holds an index of that name on that table, led by the field and the further fields in
// that order, each in the plain order of its bytes (as makeIndexIfMissing makes it); never on a
// server.
bool hasIndex(Database& db, const ReadingIndex& index);

} // namespace kta
