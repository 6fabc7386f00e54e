#pragma once
// Recovery of a damaged database file into a fresh one. The structure is taken from the file's
// own schema where it can be read; each table is read through the engine in ranges of row
// numbers, so that a damaged page costs only its own rows; the rows the engine cannot reach (a
// damaged first or inner page, a page whose header is broken) are then read from the file's
// pages themselves. Indexes, views and triggers are built anew once the tables are filled.
// When not even the file's table list can be read (a file cut short, its first page lost), the
// rows of the pages that survive are matched to the structures of the program's own files.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace kta {

struct SalvagedTable {
    QString name;
    qint64 rows = 0;      // rows written to the new file
    bool damaged = false; // the table could not be read whole through the engine
};

enum class SalvageFailure {
    None,
    Unreadable,  // no table of the file could be made out
    CannotWrite, // the new file could not be written
    Busy         // another connection holds the file
};

struct SalvageResult {
    bool ok() const { return failure == SalvageFailure::None; }
    SalvageFailure failure = SalvageFailure::None;
    QString detail;                    // the engine's own words, for the error log
    std::vector<SalvagedTable> tables; // in the order of the schema
    // Filled when the rows were matched to a known structure because the file's own table
    // list was lost.
    bool matchedToStructure = false;
    qint64 unplacedRows = 0;  // rows read whole that fit no table, or two tables alike
    int unreadablePages = 0;  // pages cut off, blank or not readable as rows
};

// Asked, when the file's schema is damaged, with the names of the tables still found in it: a
// schema script (CREATE statements) whose tables stand in for those the schema lost, or "".
using StructureFallback = std::function<QString(const QStringList& tablesFound)>;

// The structures of the files the program writes (their CREATE statements), and what some
// columns must hold beyond their type: the rows of a file whose table list is lost are matched
// to the tables of the structure they fit best.
struct KnownStructures {
    QStringList scripts;
    // Whether value may stand in column of table; unset: any value of the column's type.
    std::function<bool(const QString& table, const QString& column, const QVariant& value)> holds;
};

// Builds target, which must not exist, from what can be read of source. The source is only
// read. On failure nothing is left at target.
SalvageResult salvageDatabase(const QString& source, const QString& target, const StructureFallback& fallback = {},
                              const KnownStructures& known = {});

} // namespace kta
