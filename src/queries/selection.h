#pragma once
// The selection of a query: from the rows of every competition (table Notes of the query's
// work file) each gymnast's entry in the result table Gim, made of her N best competitions:
// the apparatus results and total by the chosen kind (average or sum), the counts, the points
// of the counted competitions, and her D values. The rows not counted lose their counted flags;
// a gymnast split into entries (by club and category, or by category) gets a licence per entry.

#include "queries/query_options.h"

#include <QString>
#include <functional>
#include <optional>

namespace kta {

class Database;
class DReferenceTable;

struct SelectionResult {
    bool ok = true;
    QString error;
    bool SeleccioBuida = false; // there was no licence to select: Gim stays empty
    int entries = 0;            // Gim rows written
};

// Progress 0 to 100.
using SelectionProgress = std::function<void(int percent)>;

// Runs on the work file; references are the categories' D references (used when ChPercent is
// on). consultaPerPunts: the query is ranked by points. One transaction: on failure nothing
// of it is kept.
SelectionResult SeleccionarMillorsNotesOPunts(Database& work, const QueryOptions& options, bool consultaPerPunts,
                                              const DReferenceTable& references,
                                              const SelectionProgress& progress = {});

// The caption shown while the selection runs: "Calculation of Results ...".
QString selectionCaption();

// The licence of entry k of a split gymnast: k followed by her licence padded with zeros to 8
// digits (2 and 1234 give 200001234); none when that number leaves the licence field's range.
std::optional<qint64> splitLicence(int k, qint64 licence);

} // namespace kta
