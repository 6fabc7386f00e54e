#pragma once
// The judges' values of the order of passage (table Rot) that the tie-breaks read, in memory.

#include "common/score.h"

#include <QString>
#include <QVariant>
#include <map>
#include <optional>
#include <vector>

namespace kta {

class Database;

// A category as the ranking groups compare it: without case; none for a null or blank category
// (the gymnast list may hold Null where her performances hold an empty text).
using CategoryKey = std::optional<QString>;
CategoryKey categoryKey(const QVariant& category);

// Which rows a tie-break looks at: the whole file, or one category.
struct CategoryFilter {
    bool all = true;
    CategoryKey key;
    bool accepts(const CategoryKey& k) const { return all || k == key; }
};

struct RotRow {
    qint64 num = 0;
    int apparatus = 0;
    CategoryKey category;
    QString subdivision, rotation;
    bool subdivisionNull = true;
    QString d, t, f, d2, t2, f2; // EXPEXE, TOTALEXE, TOTAL and the second vault's; "" when Null
};

class RotSnapshot {
public:
    // Reads every row with a number; an absent table gives none.
    static RotSnapshot read(Database& db);
    // Reads the rows of these numbers only.
    static RotSnapshot read(Database& db, const std::vector<qint64>& nums);
    bool isEmpty() const { return rows_.empty(); }
    // Rows of the number in the order of apparatus (then as stored).
    std::vector<const RotRow*> rowsOf(qint64 num, const CategoryFilter& filter) const;
    // The first row of that number and apparatus.
    const RotRow* performance(qint64 num, int apparatus, const CategoryFilter& filter) const;
    bool anyRow(const CategoryFilter& filter) const;

private:
    static RotSnapshot read(Database& db, const std::vector<qint64>* nums);
    std::vector<RotRow> rows_;
    std::map<qint64, std::vector<size_t>> byNum_;
};

// A judges' value read as a number; none when empty or not a number.
std::optional<Milli> judgeValue(const QString& text);
// The E part of a performance: D plus E less D; 0 when either is missing.
Milli ePart(const QString& t, const QString& d);
// A value that counts 0 when missing.
Milli orZero(const QString& text);

} // namespace kta
