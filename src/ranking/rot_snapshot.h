#pragma once
// The judges' values of the order of passage (table Rot) that the tie-breaks read, in memory.

#include "common/score.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kta {

class Database;
class RowValues;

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
    // Where it was performed (read by a snapshot of the whole table only).
    int subdivision = 0; // the stored value as a whole number (0 for a text that is none)
    bool subdivisionNull = true;
    QString rotation;
    // EXPEXE, TOTALEXE, TOTAL and the second vault's, as numbers (none when empty or no number).
    std::optional<Milli> dv, tv, fv, d2v, t2v, f2v;
};

class RotSnapshot {
    struct Gathering;

public:
    // Reads every row with a number; an absent table gives none.
    static RotSnapshot read(Database& db);
    // Reads the rows of these numbers only, without their subdivision and rotation (the values
    // the tie-breaks compare).
    static RotSnapshot read(Database& db, const std::vector<qint64>& nums);
    // Reads the rows of these numbers only as read(db, nums) does, and learns whether the table
    // holds any row of the category (what anyRow answers for that category). Without
    // secondVault the second vault's values are left unread (none), for tie-breaks other than
    // the vault final's, which are the only ones that compare them.
    static RotSnapshot readCategory(Database& db, const std::vector<qint64>& nums, const QString& category,
                                    bool secondVault = true);
    // Reads the rows of that number again, as the snapshot read them. False (and nothing
    // changed) when they are no longer the same rows of the same categories: the snapshot must
    // then be read again whole.
    bool refresh(Database& db, qint64 num);
    // The rows of that number hold the same apparatus, categories and judges' values in both.
    bool sameRows(const RotSnapshot& other, qint64 num) const;
    bool isEmpty() const { return rows_.empty(); }
    // Rows of the number in the order of apparatus (then as stored).
    std::vector<const RotRow*> rowsOf(qint64 num, const CategoryFilter& filter) const;
    // The first row of that number and apparatus.
    const RotRow* performance(qint64 num, int apparatus, const CategoryFilter& filter) const;
    bool anyRow(const CategoryFilter& filter) const;

    // A snapshot of the whole table made of rows handed over one at a time, in any order, each
    // with the columns columns() names: a pass that rewrites the table (see TextMapping's
    // watched rows) reads it on the way, without a second reading. The result is what read(db)
    // gives once the pass is done, when every row of the table was handed over once.
    class Gatherer {
    public:
        // What the snapshot holds: all that read(db) reads, or only what the tie-breaks of
        // individual ranks compare when there is no vault final (each row's number, apparatus,
        // category, EXPEXE and TOTALEXE; the other values are left out as if empty).
        enum class Holds { Everything, WithoutVaultFinal };
        explicit Gatherer(Holds holds = Holds::Everything);
        ~Gatherer();
        Gatherer(const Gatherer&) = delete;
        Gatherer& operator=(const Gatherer&) = delete;
        // The fields of the table each returned row must hold, then the stored order's key: the
        // columns, in this order (those the snapshot leaves out are given as Null).
        static const QStringList& fields();
        QString columns() const;
        void reserve(size_t rows);
        // A row (one without a number is left out, as read(db) leaves it).
        void take(RowValues& row);
        // The snapshot; the gatherer starts again empty.
        RotSnapshot finish();

    private:
        static std::unique_ptr<Gathering> start(Holds holds);
        Holds holds_;
        std::unique_ptr<Gathering> g_;
    };

private:
    static RotSnapshot read(Database& db, const std::vector<qint64>* nums, bool secondVault = true);
    std::vector<RotRow> rows_;
    bool secondVault_ = true; // the second vault's values were read
    // The rows of a number are side by side (read in order of number): first and end.
    std::unordered_map<qint64, std::pair<size_t, size_t>> byNum_;
    std::vector<CategoryKey> categories_; // every category the rows read hold
    std::optional<CategoryKey> knownCategory_; // readCategory's category, and whether it has rows
    bool knownCategoryHasRows_ = false;
};

// A judges' value read as a number; none when empty or not a number.
std::optional<Milli> judgeValue(const QString& text);
// The E part of a performance: D plus E less D; 0 when either is missing.
Milli ePart(const QString& t, const QString& d);
inline Milli ePart(const std::optional<Milli>& t, const std::optional<Milli>& d) { return t && d ? *t - *d : 0; }
// A value that counts 0 when missing.
Milli orZero(const QString& text);
inline Milli orZero(const std::optional<Milli>& v) { return v.value_or(0); }

} // namespace kta
