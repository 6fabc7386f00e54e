#pragma once
// The D values of one gymnast's entry in a query: per apparatus the best D, or the mean of her
// best D values, with its percentage of her category's reference, and the all-around D with
// its percentage.

#include "common/score.h"

#include <QString>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace kta {

class Database;

// A category's D reference values (vault, bars, beam, floor), in thousandths; a missing or
// zero value stands for no reference.
struct DReferences {
    std::array<std::optional<Milli>, 4> value{};
};

// The references of every category of the master lists, read once.
class DReferenceTable {
public:
    // Reads table Categoria of the master-lists database (the first row of a name counts).
    static DReferenceTable read(Database& general);
    // The references of a category, found without regard to letter case; none when the
    // category is not listed or has no name.
    std::optional<DReferences> find(const QString& category) const;
    void set(const QString& category, const DReferences& references);

private:
    std::map<QString, DReferences> byName_;
};

// One competition row of an entry as the query keeps its D values (texts as stored, Null
// read as empty).
struct DRow {
    QString category;
    std::array<QString, 4> d;   // vault, bars, beam, floor
    std::array<QString, 4> per; // their stored percentages
};

// The D values of an entry, ready to be stored: texts are empty where there is nothing.
struct DSummary {
    std::array<QString, 4> d;
    std::array<QString, 4> per;
    std::array<int, 4> count{}; // D values combined per apparatus; 0 for none
    QString dTotal;
    QString perTotal;
    bool any() const { return count[0] + count[1] + count[2] + count[3] > 0; }
};

// Combines the rows of one entry. Per apparatus the rows with a D value are taken best first
// (by value, then in the order given); best: only the best one, with its stored percentage;
// otherwise the mean of the best n (all when fewer, or when n < 1) rounded to one decimal,
// and its percentage of the reference of the category of the best row. The all-around D is
// the sum of the apparatus values; its percentage sets the D of the apparatus that have a
// reference against the sum of those references (empty when none has).
DSummary combineDValues(const std::vector<DRow>& rows, int n, bool best, const DReferenceTable& references);

} // namespace kta
