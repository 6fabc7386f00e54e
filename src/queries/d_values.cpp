/*
 * Reads the D references per category and combines the D values of several rows into one value and
 * one percentage per apparatus, plus a total. The table is keyed by case-folded category name;
 * combineDValues looks up in it the category of the row with the highest value. Arrays of four run
 * in the same apparatus order throughout, so one index joins values, percentages and references.
 */
#include "queries/d_values.h"

#include "common/database.h"
#include "common/row_table.h"
#include "queries/query_scores.h"

#include <algorithm>
#include <numeric>

namespace kta {

namespace {

// The position of each field is its index in DReferences::value and must match the order of
// DRow::d.
const char* const kReferenceFields[4] = {"DSalt", "DParale", "DBarra", "DTerra"};

std::optional<Milli> referenceValue(const QVariant& v)
{
    if (isNullValue(v))
        return std::nullopt;
    const std::optional<Milli> m = parseScore(v.toString());
    // Zero and negative values count as no reference, so they never become a divisor.
    if (!m || *m <= 0)
        return std::nullopt;
    return m;
}

} // namespace

DReferenceTable DReferenceTable::read(Database& general)
{
    DReferenceTable table;
    const QString sql = QStringLiteral("SELECT \"Categoria\", \"DSalt\", \"DParale\", \"DBarra\", \"DTerra\" "
                                       "FROM \"Categoria\" ORDER BY ") +
                        Database::storedOrder();
    for (const Row& row : general.select(sql)) {
        const QString name = row.text(QStringLiteral("Categoria"));
        // Names differing only in case are one category here; the first in stored order wins and
        // later ones are skipped.
        if (name.isEmpty() || table.find(name))
            continue;
        DReferences r;
        for (int a = 0; a < 4; ++a)
            r.value[static_cast<size_t>(a)] = referenceValue(row.value(QString::fromLatin1(kReferenceFields[a])));
        table.set(name, r);
    }
    return table;
}

std::optional<DReferences> DReferenceTable::find(const QString& category) const
{
    if (category.isEmpty())
        return std::nullopt;
    const auto it = byName_.find(category.toCaseFolded());
    if (it == byName_.end())
        return std::nullopt;
    return it->second;
}

void DReferenceTable::set(const QString& category, const DReferences& references)
{
    byName_[category.toCaseFolded()] = references;
}

// With best, only the highest value of each apparatus counts; otherwise the n highest are
// averaged, or all of them when n is below 1 or exceeds their number.
DSummary combineDValues(const std::vector<DRow>& rows, int n, bool best, const DReferenceTable& references)
{
    DSummary out;
    std::array<std::optional<qint64>, 4> dOf{};
    std::array<std::optional<Milli>, 4> refOf{};
    for (size_t a = 0; a < 4; ++a) {
        struct Candidate {
            qint64 tenths;
            size_t row;
        };
        std::vector<Candidate> candidates;
        // Rows without a D value on this apparatus are left out rather than counted as zero, so
        // they do not lower the mean.
        for (size_t r = 0; r < rows.size(); ++r)
            if (const std::optional<qint64> t = dTenths(rows[r].d[a]))
                candidates.push_back({*t, r});
        if (candidates.empty())
            continue;
        // Being stable, the sort leaves equal values in row order, so the earlier row supplies the
        // category and the percentage.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& x, const Candidate& y) { return x.tenths > y.tenths; });
        size_t m = candidates.size();
        if (best)
            m = 1;
        else if (n >= 1 && static_cast<size_t>(n) < m)
            m = static_cast<size_t>(n);
        qint64 sum = 0;
        for (size_t i = 0; i < m; ++i)
            sum += candidates[i].tenths;
        // Values of 52, 48 and 45 tenths with n = 2 give a sum of 100 and a mean of 50.
        const qint64 d = roundedQuotient(sum, static_cast<qint64>(m));
        const DRow& first = rows[candidates.front().row];
        const std::optional<DReferences> refs = references.find(first.category);
        refOf[a] = refs ? refs->value[a] : std::nullopt;
        dOf[a] = d;
        out.d[a] = dValueText(d);
        out.count[a] = static_cast<int>(m);
        // A single value keeps the percentage its row already has; a mean needs a new one, against
        // the reference of the top row's category.
        if (m == 1) {
            out.per[a] = first.per[a];
        } else if (const std::optional<qint64> p = dPercent(d, refOf[a])) {
            out.per[a] = percentText(*p);
        }
    }
    if (!out.any())
        return out;
    qint64 total = 0;
    qint64 withReference = 0;
    Milli referenceSum = 0;
    for (size_t a = 0; a < 4; ++a) {
        if (!dOf[a])
            continue;
        total += *dOf[a];
        // Only apparatus with a reference enter the percentage, on both sides of the division:
        // with 50 referenced and 40 not, the total is 90 but the percentage is taken from 50.
        if (refOf[a]) {
            withReference += *dOf[a];
            referenceSum += *refOf[a];
        }
    }
    out.dTotal = dValueText(total);
    if (const std::optional<qint64> p = dPercent(withReference, referenceSum > 0 ? std::optional<Milli>(referenceSum)
                                                                                 : std::nullopt))
        out.perTotal = percentText(*p);
    return out;
}

} // namespace kta
