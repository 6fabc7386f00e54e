/*
 * Chooses the best results of each gymnast in the work file and writes one combined entry per
 * gymnast, or per club and category group. run reads the Notes rows that are not excluded into
 * memory, gathers them by licence and passes each group to entry. entry clears the flags of the
 * rows that do not count and appends one list of values to gim_. Only after the last group are the
 * changed Notes and the new Gim rows written, in one transaction. The set of used licences is
 * shared by all groups, so that a split gymnast gets a number no one else has.
 */
#include "queries/selection.h"

#include "common/database.h"
#include "common/row_table.h"
#include "common/score.h"
#include "common/texts.h"
#include "queries/queries_texts.h"
#include "queries/d_values.h"
#include "queries/query_scores.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace kta {

namespace {

// Licences must fit a signed 32-bit number, although they are handled here as 64-bit.
constexpr qint64 kLicenceMax = std::numeric_limits<qint32>::max();

// The columns of Notes the selection reads, by position.
enum Col {
    // Blocks of four run in the order Salt, Parale, Barra, Terra, so that base + a finds apparatus
    // a: cResult0 is 10 and cResult0 + 2 is Barra. The two flag blocks have a fifth place for the
    // total.
    cLicencia, cCognoms, cDataneix, cCategoria, cClub, cFed, cIdCompe, cTotal, cRanTot, cPuntTot,
    cResult0, cRank0 = cResult0 + 4, cPoints0 = cRank0 + 4, cNota0 = cPoints0 + 4, cNotaTotal = cNota0 + 4,
    cPunts0, cPuntsTotal = cPunts0 + 4, cD0, cPer0 = cD0 + 4, cColumns = cPer0 + 4
};

// The order must match Col exactly, since values are read by position. A column added to one needs
// the same place in the other.
QStringList notesColumns()
{
    QStringList c{QStringLiteral("Licencia"), QStringLiteral("cognoms"), QStringLiteral("Dataneix"),
                  QStringLiteral("Categoria"), QStringLiteral("Club"), QStringLiteral("Fed"),
                  QStringLiteral("Id_Compe"), QStringLiteral("Total"), QStringLiteral("RanTot"),
                  QStringLiteral("PuntTot")};
    c << QStringLiteral("Salt") << QStringLiteral("Parale") << QStringLiteral("Barra") << QStringLiteral("Terra");
    c << QStringLiteral("RanSal") << QStringLiteral("RanPar") << QStringLiteral("RanBar") << QStringLiteral("RanTer");
    c << QStringLiteral("PuntSal") << QStringLiteral("PuntPar") << QStringLiteral("PuntBar") << QStringLiteral("PuntTer");
    c << QStringLiteral("SiNoNotaSal") << QStringLiteral("SiNoNotaPar") << QStringLiteral("SiNoNotaBar")
      << QStringLiteral("SiNoNotaTer") << QStringLiteral("SiNoNotaTotal");
    c << QStringLiteral("SiNoPuntsSal") << QStringLiteral("SiNoPuntsPar") << QStringLiteral("SiNoPuntsBar")
      << QStringLiteral("SiNoPuntsTer") << QStringLiteral("SiNoPuntsTotal");
    c << QStringLiteral("DSalt") << QStringLiteral("DParale") << QStringLiteral("DBarra") << QStringLiteral("DTerra");
    c << QStringLiteral("PerSalt") << QStringLiteral("PerParale") << QStringLiteral("PerBarra")
      << QStringLiteral("PerTerra");
    return c;
}

const char* const kGimResult[4] = {"TotalSalt", "Parale", "Barra", "Terra"};
const char* const kGimCount[4] = {"NumSal", "NumPar", "NumBar", "NumTer"};
const char* const kGimPoints[4] = {"PuntSal", "PuntPar", "PuntBar", "PuntTer"};
const char* const kGimD[4] = {"DSalt", "DParale", "DBarra", "DTerra"};
const char* const kGimPer[4] = {"PerSalt", "PerParale", "PerBarra", "PerTerra"};

// A value compared in an order: a number, or nothing (Null), which comes last when descending.
struct Key {
    bool present = false;
    double number = 0;
};

// A text that does not parse counts as a present 0, so it sorts ahead of Null but behind every
// positive score.
Key scoreKey(const QVariant& v)
{
    if (isNullValue(v))
        return {};
    const std::optional<Milli> m = parseScore(v.toString());
    return {true, m ? static_cast<double>(*m) : 0.0};
}
Key rankKey(const QVariant& v)
{
    if (isNullValue(v))
        return {};
    return {true, static_cast<double>(rankOf(v.toString()))};
}
Key numberKey(const QVariant& v)
{
    if (isNullValue(v))
        return {};
    return {true, valOf(v.toString())};
}

// Descending, Null last; then the next key.
int compareDescending(const Key& a, const Key& b)
{
    // A negative result puts a first. A missing value loses to any number, even 0 or a negative
    // one.
    if (a.present != b.present)
        return a.present ? -1 : 1;
    if (!a.present || a.number == b.number)
        return 0;
    return a.number > b.number ? -1 : 1;
}

// A text compared as the group statement compares it: Null first, then without regard to case.
int compareGroupText(const QVariant& a, const QVariant& b)
{
    const bool na = isNullValue(a), nb = isNullValue(b);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    return compareWithoutCase(a.toString(), b.toString());
}

// An exact sum of quotients, used for the total so that rounding happens once at the end.
// Denominators must be positive.
struct Fraction {
    qint64 num = 0;
    qint64 den = 1;
    void add(qint64 n, qint64 d)
    {
        num = num * d + n * den;
        den = den * d;
        // keep the numbers small
        qint64 a = num < 0 ? -num : num, b = den;
        // Euclid's algorithm leaves the greatest common divisor in a: 1/2 + 1/2 gives 4/4, the
        // divisor is 4 and the result 1/1. A zero numerator reduces to 0/1.
        while (b != 0) {
            const qint64 t = a % b;
            a = b;
            b = t;
        }
        if (a > 1) {
            num /= a;
            den /= a;
        }
    }
};

// Holds the options, database and references by reference, so they must outlive it. One object
// serves one run, because used_ and gim_ keep growing.
class Selector {
public:
    Selector(Database& work, const QueryOptions& o, bool points, const DReferenceTable& refs)
        : db_(work), o_(o), points_(points), refs_(refs)
    {
        // A best count below 1 means no limit; INT_MAX then makes every row fall among the best.
        n_ = o.bestCount();
        if (n_ < 1)
            n_ = INT_MAX;
    }

    SelectionResult run(const SelectionProgress& progress);

private:
    using Rows = std::vector<int>;
    QVariant v(int row, int col) const { return notes_.value(row, col); }
    // A result is a value: Null and an empty (or blank) text are both no result, so that an
    // average divides only by the values it adds up.
    bool present(int row, int col) const
    {
        return !notes_.isNull(row, col) && !notes_.text(row, col).trimmed().isEmpty();
    }
    // Flags are only ever cleared here, never set, so a row that counts keeps the flag it was read
    // with. The change stays in memory until run saves notes_.
    void clear(int row, int col) { notes_.set(row, col, 0); }
    Rows ordered(Rows rows, const std::vector<std::pair<int, Key (*)(const QVariant&)>>& keys) const;
    void entry(qint64 licence, const Rows& rows, std::optional<int> k);
    qint64 freeLicence();

    Database& db_;
    const QueryOptions& o_;
    bool points_;
    const DReferenceTable& refs_;
    int n_ = 0;
    RowTable notes_;
    std::set<qint64> used_;
    std::vector<QVariantList> gim_;
};

// Sorts a copy by the first key and uses the later ones only for ties. The sort is stable, so rows
// equal in all keys keep the order they came in and the choice is repeatable.
Selector::Rows Selector::ordered(Rows rows, const std::vector<std::pair<int, Key (*)(const QVariant&)>>& keys) const
{
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        for (const auto& [col, key] : keys) {
            const int c = compareDescending(key(v(a, col)), key(v(b, col)));
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    return rows;
}

// One above the highest number in use, or 1 when there is none. The result can pass kLicenceMax;
// entry checks for that.
qint64 Selector::freeLicence()
{
    const qint64 next = used_.empty() ? 1 : *used_.rbegin() + 1;
    return next;
}

// Turns one group of rows into one Gim entry. k is the group's number, from 1, when a licence is
// split, and empty when the licence is kept. rows must not be empty.
void Selector::entry(qint64 licence, const Rows& rows, std::optional<int> k)
{
    // With a best count of 3, a gymnast with two competitions gets no entry and the flags stay as
    // read. The test on bestCount is needed because without a limit n_ is INT_MAX and everyone
    // would be dropped.
    if (o_.ChExclou && o_.bestCount() > 0 && static_cast<int>(rows.size()) < n_)
        return;
    const size_t n = static_cast<size_t>(n_);

    struct Apparatus {
        Milli sum = 0;
        int counted = 0; // values the result is made of
        int real = 0;    // of them, present values
        int all = 0;     // results over all the group's rows, counted or not (missing ones too
                         // when they count as zero): the number the query shows beside it
    };
    std::array<Apparatus, 4> app{};
    for (int row : rows)
        for (size_t a = 0; a < 4; ++a)
            if (o_.ChValor || present(row, cResult0 + static_cast<int>(a)))
                ++app[a].all;
    std::array<std::optional<double>, 4> pts{};
    std::optional<double> ptsTotal;

    // Adds one chosen result. A missing one counts as zero under ChValor: 12 and a missing result
    // average 12 / 2 = 6, but 12 / 1 = 12 without the option.
    auto count = [&](int row, size_t a) {
        const int col = cResult0 + static_cast<int>(a);
        if (present(row, col)) {
            app[a].sum += parseScore(v(row, col).toString()).value_or(0);
            ++app[a].counted;
            ++app[a].real;
        } else if (o_.ChValor) {
            ++app[a].counted;
        }
    };
    // The sum stays empty until a first value arrives, so having no points can be told from having
    // 0 points.
    auto addPoints = [](std::optional<double>& to, const QVariant& value) {
        if (isNullValue(value))
            return;
        to = to.value_or(0) + valOf(value.toString());
    };
    // Ranks whole competitions by total points, then by total score and rank. The best n add
    // either their four apparatus points or their total; the others lose all five points flags.
    auto totalPointsPass = [&](bool perApparatusPoints) {
        const Rows byPoints = ordered(rows, {{cPuntTot, numberKey}, {cTotal, scoreKey}, {cRanTot, rankKey}});
        for (size_t i = 0; i < byPoints.size(); ++i) {
            const int row = byPoints[i];
            if (i < n) {
                if (perApparatusPoints)
                    for (size_t a = 0; a < 4; ++a)
                        addPoints(pts[a], v(row, cPoints0 + static_cast<int>(a)));
                else
                    addPoints(ptsTotal, v(row, cPuntTot));
            } else {
                for (int f = 0; f < 5; ++f)
                    clear(row, cPunts0 + f);
            }
        }
    };

    // Whole competitions are chosen by their total, and all four apparatus come from the same
    // ones, even if a better single result lies in a competition left out.
    if (!o_.perApparatus()) {
        const Rows byTotal = ordered(rows, {{cTotal, scoreKey}, {cRanTot, rankKey}});
        for (size_t i = 0; i < byTotal.size(); ++i) {
            const int row = byTotal[i];
            if (i < n) {
                for (size_t a = 0; a < 4; ++a)
                    count(row, a);
            } else {
                for (int f = 0; f < 5; ++f)
                    clear(row, cNota0 + f);
            }
        }
        if (points_)
            totalPointsPass(o_.ChPuntsApa);
    } else {
        // Each apparatus chooses its own best rows. With n = 1, 9 and 5 in one competition against
        // 8 and 7 in another give 9 from the first and 7 from the second. Only the flag of that
        // apparatus is cleared.
        for (size_t a = 0; a < 4; ++a) {
            const int ai = static_cast<int>(a);
            const Rows byApp =
                ordered(rows, {{cResult0 + ai, scoreKey}, {cRank0 + ai, rankKey}, {cTotal, scoreKey}});
            for (size_t i = 0; i < byApp.size(); ++i) {
                if (i < n)
                    count(byApp[i], a);
                else
                    clear(byApp[i], cNota0 + ai);
            }
            // Points are ranked apart from scores, so the rows that count for points may differ
            // from those that count for the result.
            if (points_ && o_.ChPuntsApa) {
                const Rows byPoints =
                    ordered(rows, {{cPoints0 + ai, numberKey}, {cResult0 + ai, scoreKey}, {cRank0 + ai, rankKey}});
                for (size_t i = 0; i < byPoints.size(); ++i) {
                    if (i < n)
                        addPoints(pts[a], v(byPoints[i], cPoints0 + ai));
                    else
                        clear(byPoints[i], cPunts0 + ai);
                }
            }
        }
        // Total points belong to the whole competition, so this pass runs once, outside the
        // apparatus loop.
        if (points_ && !o_.ChPuntsApa)
            totalPointsPass(false);
    }

    DSummary d;
    if (o_.ChPercent) {
        std::vector<DRow> dRows;
        for (int row : rows) {
            DRow r;
            r.category = v(row, cCategoria).toString();
            for (int a = 0; a < 4; ++a) {
                r.d[static_cast<size_t>(a)] = v(row, cD0 + a).toString();
                r.per[static_cast<size_t>(a)] = v(row, cPer0 + a).toString();
            }
            dRows.push_back(r);
        }
        // Gets all the rows of the group and the option's own count, not n_, so no limit arrives
        // as a value below 1 and not as INT_MAX.
        d = combineDValues(dRows, o_.bestCount(), o_.ChPerMillor, refs_);
    }

    // Identity: the row of the competition listed last.
    int identity = rows.front();
    for (int row : rows)
        if (v(row, cIdCompe).toLongLong() > v(identity, cIdCompe).toLongLong())
            identity = row;

    qint64 gimLicence = licence;
    if (k) {
        // For k = 2 and licence 1234 the number is 200001234. If that is taken or does not fit,
        // the next free number is used.
        const std::optional<qint64> split = splitLicence(*k, licence);
        gimLicence = split && !used_.count(*split) ? *split : freeLicence();
        if (gimLicence <= kLicenceMax) {
            // Recorded at once, so that later groups cannot get the same number. The Notes rows
            // take it too, which keeps them tied to their Gim entry.
            used_.insert(gimLicence);
            for (int row : rows)
                notes_.set(row, cLicencia, gimLicence);
        } else {
            gimLicence = licence;
        }
    }

    // The values must follow the column order of the INSERT in run, 31 in all; each branch below
    // adds the same number of values whatever is missing.
    QVariantList g;
    g << gimLicence << v(identity, cCognoms) << v(identity, cCategoria) << v(identity, cDataneix)
      << v(identity, cClub) << v(identity, cFed);
    Fraction total;
    for (size_t a = 0; a < 4; ++a) {
        // No real result leaves both the result and its count Null, even when missing ones count
        // as zero, and adds nothing to the total.
        if (app[a].real == 0) {
            g << QVariant() << QVariant();
            continue;
        }
        // Cannot be zero: at least one real value was counted, or the loop would have moved on.
        // Without averaging the result is the plain sum.
        const qint64 den = o_.average() ? app[a].counted : 1;
        total.add(app[a].sum, den);
        g << queryResultText(roundedQuotient(app[a].sum, den)) << app[a].all;
    }
    g << queryTotalText(roundedQuotient(total.num, total.den)) << static_cast<int>(rows.size());
    // Points
    if (points_ && o_.ChPuntsApa) {
        // Missing apparatus points are Null in their own column but 0 in this sum, so the total is
        // a number even when all four are missing.
        double sum = 0;
        for (size_t a = 0; a < 4; ++a) {
            g << (pts[a] ? QVariant(*pts[a]) : QVariant());
            sum += pts[a].value_or(0);
        }
        g << sum;
    } else {
        g << QVariant() << QVariant() << QVariant() << QVariant()
          << (points_ && ptsTotal ? QVariant(*ptsTotal) : QVariant());
    }
    // D values
    for (size_t a = 0; a < 4; ++a) {
        // ChPercent is tested first because d is left at its defaults when the option is off.
        const bool has = o_.ChPercent && d.count[a] != 0;
        g << (has ? textValue(d.d[a]) : QVariant()) << (has && !d.per[a].isEmpty() ? textValue(d.per[a]) : QVariant());
    }
    const bool hasTotal = o_.ChPercent && d.any();
    g << (hasTotal ? textValue(d.dTotal) : QVariant())
      << (hasTotal && !d.perTotal.isEmpty() ? textValue(d.perTotal) : QVariant());
    gim_.push_back(g);
}

SelectionResult Selector::run(const SelectionProgress& progress)
{
    SelectionResult result;
    try {
        // Excluded rows are not read, so they take no part in the choice and their flags are not
        // touched.
        notes_ = RowTable::read(db_, QStringLiteral("Notes"), notesColumns(),
                                {QStringLiteral("\"Licencia\" IS NOT NULL AND \"Exclou\" = 0"), {}});
        // This query leaves out the Exclou condition on purpose of uniqueness: a new number must
        // not match the licence of an excluded row either.
        for (const Row& r : db_.select(QStringLiteral("SELECT DISTINCT \"Licencia\" FROM \"Notes\" "
                                                      "WHERE \"Licencia\" IS NOT NULL")))
            used_.insert(r[0].toLongLong());
        std::map<qint64, Rows> byLicence;
        for (int row = 0; row < notes_.size(); ++row)
            byLicence[v(row, cLicencia).toLongLong()].push_back(row);
        // Returns before the transaction, so an empty selection writes nothing.
        if (byLicence.empty()) {
            result.SeleccioBuida = true;
            return result;
        }
        int done = 0;
        const int total = static_cast<int>(byLicence.size());
        for (const auto& [licence, rows] : byLicence) {
            // Reported before each licence: four licences give 0, 25, 50 and 75. The 100 comes
            // only after the commit.
            if (progress)
                progress(done * 100 / total);
            ++done;
            std::vector<Rows> groups;
            // Under ChDuplicar, clubs A, A and B in one category make two groups. With ChPercent
            // alone the club is ignored and only the category splits.
            if (o_.ChDuplicar || o_.ChPercent) {
                Rows sorted = rows;
                auto cmp = [&](int a, int b) {
                    if (o_.ChDuplicar) {
                        const int c = compareGroupText(v(a, cClub), v(b, cClub));
                        if (c != 0)
                            return c;
                    }
                    return compareGroupText(v(a, cCategoria), v(b, cCategoria));
                };
                std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) { return cmp(a, b) < 0; });
                // Equal rows are now side by side, so comparing with the first row of the last
                // group is enough to tell where a new one starts.
                for (int row : sorted) {
                    if (groups.empty() || cmp(groups.back().front(), row) != 0)
                        groups.emplace_back();
                    groups.back().push_back(row);
                }
            }
            // Splitting puts one digit in front of the licence, hence at most nine groups. A
            // single group, or more than nine, falls through to one entry with all the rows and
            // the licence unchanged.
            if (groups.size() >= 2 && groups.size() <= 9) {
                for (size_t k = 0; k < groups.size(); ++k) {
                    Rows g = groups[k];
                    // Back to the order the rows were read in, which settles ties in the sorts of
                    // entry and in the choice of the identity row.
                    std::sort(g.begin(), g.end());
                    entry(licence, g, static_cast<int>(k + 1));
                }
            } else {
                entry(licence, rows, std::nullopt);
            }
        }
        const QString insert = QStringLiteral(
            "INSERT INTO \"Gim\" (\"Licencia\", \"cognoms\", \"Categoria\", \"Dataneix\", \"Club\", \"Fed\", "
            "\"TotalSalt\", \"NumSal\", \"Parale\", \"NumPar\", \"Barra\", \"NumBar\", \"Terra\", \"NumTer\", "
            "\"Total\", \"NumCom\", \"PuntSal\", \"PuntPar\", \"PuntBar\", \"PuntTer\", \"PuntTot\", "
            "\"DSalt\", \"PerSalt\", \"DParale\", \"PerParale\", \"DBarra\", \"PerBarra\", \"DTerra\", \"PerTerra\", "
            "\"DTotal\", \"PerTotal\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?)");
        // Flags, changed licences and Gim entries are committed together, so one is not committed
        // without the others.
        Transaction t(db_);
        notes_.save(db_);
        Statement st = db_.prepare(insert);
        for (const QVariantList& g : gim_) {
            st.reset();
            st.bindAll(g);
            st.exec();
        }
        t.commit();
        result.entries = static_cast<int>(gim_.size());
        if (progress)
            progress(100);
    } catch (const DbError& e) {
        // A database error at any step ends here and reaches the caller as a result, not as an
        // exception.
        result.ok = false;
        result.error = e.message();
    }
    return result;
}

} // namespace

QString selectionCaption()
{
    return Texts::get(queryText::Calculation) + QLatin1Char(' ') + Texts::get(queryText::Of) + QLatin1Char(' ') +
           Texts::get(queryText::Results) + QStringLiteral(" ...");
}

// Writes k in front of the licence padded to eight digits. A nine-digit licence still works while
// it fits: 123456789 with k = 2 gives 2123456789, but k = 3 gives 3123456789, over the limit, and
// so no value.
std::optional<qint64> splitLicence(int k, qint64 licence)
{
    // A negative licence would put a minus sign among the digits.
    if (licence < 0 || k < 1)
        return std::nullopt;
    const QString text = QString::number(k) + QStringLiteral("%1").arg(licence, 8, 10, QLatin1Char('0'));
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value > kLicenceMax)
        return std::nullopt;
    return value;
}

// Makes a new Selector for each call, so no licences or entries carry over from an earlier build.
SelectionResult SeleccionarMillorsNotesOPunts(Database& work, const QueryOptions& options, bool consultaPerPunts,
                                              const DReferenceTable& references, const SelectionProgress& progress)
{
    Selector s(work, options, consultaPerPunts, references);
    return s.run(progress);
}

} // namespace kta
