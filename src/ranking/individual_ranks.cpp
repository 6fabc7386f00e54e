#include "ranking/individual_ranks.h"

#include "common/database.h"
#include "common/databases.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/ranks_mark.h"
#include "common/row_table.h"
#include "common/score.h"
#include "ranking/rot_snapshot.h"
#include "ranking/run.h"
#include "ranking/selection.h"
#include "ranking/tiebreak.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>

namespace kta {

RankingOptions RankingOptions::from(const ProgramState& s)
{
    RankingOptions o;
    o.perCategory = s.OpcioRanquinCat;
    o.tieBreak = s.OpcioDesempat;
    o.vaultFinal = s.OpcioGlobalConcurs;
    o.addedApparatus = s.OpcioValorApaAfa;
    o.isQuery = s.EsFitxerConsulta == 1;
    return o;
}

namespace {

// The score fields in the order they are ranked, with their rank fields and apparatus.
struct ScoreField {
    const char* score;
    const char* rank;
    int apparatus; // 1 to 4; 0 for the all-around and the added apparatus
};
constexpr ScoreField kScoreFields[7] = {
    {"Terra", "RanTer", 4},     {"Barra", "RanBar", 3},         {"Parale", "RanPar", 2},
    {"TotalSalt", "RanSal", 1}, {"Total", "RanTot", 0},         {"TotalSalt2", "RanSal2", 1},
    {"ApaAfaT", "RanApaAfa", 0},
};
constexpr int kTerra = 0, kBarra = 1, kParale = 2, kSalt = 3, kTotal = 4, kSalt2 = 5, kApaAfa = 6;

const QStringList& gimColumns()
{
    static const QStringList cols{QStringLiteral("Dorsal"),   QStringLiteral("Categoria"),
                                  QStringLiteral("Terra"),    QStringLiteral("Barra"),     QStringLiteral("Parale"),
                                  QStringLiteral("TotalSalt"), QStringLiteral("Total"),    QStringLiteral("TotalSalt2"),
                                  QStringLiteral("ApaAfaT"),  QStringLiteral("RanTer"),    QStringLiteral("RanBar"),
                                  QStringLiteral("RanPar"),   QStringLiteral("RanSal"),    QStringLiteral("RanTot"),
                                  QStringLiteral("RanSal2"),  QStringLiteral("RanApaAfa"), QStringLiteral("Desempat")};
    return cols;
}

const ScoreField* scoreFieldOf(const QString& score)
{
    for (const ScoreField& p : kScoreFields)
        if (score.compare(QLatin1String(p.score), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// A stored score of one of the ranked fields; none for Null, the empty text, anything that is
// no number and a value outside every score of the field, so that such a value is never ranked.
std::optional<Milli> scoreOf(const QVariant& v, int field)
{
    if (v.isNull())
        return std::nullopt;
    return storedScore(v.toString(), field == kTotal ? kta::ScoreField::Total : kta::ScoreField::Apparatus);
}

enum class Mode { Normal, LiveNetwork };

// The most numbers one statement asks for by number; a larger category reads the whole table.
constexpr size_t kMostNumbersRead = 10000;

// What the ranker reads of each gymnast: her number and her scores, as numbers, by row.
struct RankInputs {
    std::vector<std::optional<qint64>> dorsal;
    std::vector<std::optional<Milli>> scores[7];
    bool ranked[7]{}; // the file has the score field and its rank field
    size_t size() const { return dorsal.size(); }
};

// Where the ranker finds whether a rank cell is Null as read, and leaves its results.
class RankCells {
public:
    virtual ~RankCells() = default;
    virtual bool rankIsNull(int row, int field) const = 0;
    // A rank, or the empty text for none.
    virtual void setRank(int row, int field, std::optional<int> rank) = 0;
    // The value the last tie-break of the row compared (Desempat).
    virtual void setTieValue(int row, Milli value) = 0;
};

// The gymnasts read into a RowTable: inputs from its cells, results written into them.
class TableCells : public RankCells {
public:
    explicit TableCells(RowTable& t) : t_(t)
    {
        cDesempat_ = t.column(QStringLiteral("Desempat"));
        for (int i = 0; i < 7; ++i)
            rankCol_[i] = t.column(QLatin1String(kScoreFields[i].rank));
    }

    RankInputs inputs() const
    {
        RankInputs in;
        const size_t n = static_cast<size_t>(t_.size());
        const int cDorsal = t_.column(QStringLiteral("Dorsal"));
        for (int i = 0; i < 7; ++i) {
            const int scoreCol = t_.column(QLatin1String(kScoreFields[i].score));
            in.ranked[i] = scoreCol >= 0 && rankCol_[i] >= 0;
            in.scores[i].resize(n);
            if (scoreCol >= 0)
                for (size_t r = 0; r < n; ++r)
                    in.scores[i][r] = scoreOf(t_.value(static_cast<int>(r), scoreCol), i);
        }
        in.dorsal.resize(n);
        for (size_t r = 0; r < n; ++r)
            if (!t_.isNull(static_cast<int>(r), cDorsal))
                in.dorsal[r] = t_.value(static_cast<int>(r), cDorsal).toLongLong();
        return in;
    }

    bool rankIsNull(int row, int field) const override { return t_.isNull(row, rankCol_[field]); }
    void setRank(int row, int field, std::optional<int> rank) override
    {
        t_.set(row, rankCol_[field], rank ? QVariant(QString::number(*rank)) : emptyText());
    }
    void setTieValue(int row, Milli value) override
    {
        t_.set(row, cDesempat_, formatValue(value));
        if (tied_.empty())
            tied_.assign(static_cast<size_t>(t_.size()), 0);
        tied_[static_cast<size_t>(row)] = 1;
    }

    // After a whole run: a tie value no tie group of the run left and a rank of a field the
    // options no longer rank describe results that are gone, and are emptied (Null).
    void emptyStale(const bool ranked[7])
    {
        for (int r = 0; r < t_.size(); ++r) {
            const bool tied = !tied_.empty() && tied_[static_cast<size_t>(r)] != 0;
            if (cDesempat_ >= 0 && !tied && !t_.isNull(r, cDesempat_))
                t_.set(r, cDesempat_, QVariant());
            for (int f = 0; f < 7; ++f)
                if (!ranked[f] && rankCol_[f] >= 0 && !t_.isNull(r, rankCol_[f]))
                    t_.set(r, rankCol_[f], QVariant());
        }
    }

private:
    RowTable& t_;
    int rankCol_[7]{};
    int cDesempat_ = -1;
    std::vector<char> tied_; // by row: a tie group of this run gave the row its tie value
};

// A tie group met by a ranking walk: the field and its members (rows in the walk's order).
struct TieGroup {
    int field = 0;
    std::vector<int> members;
    bool operator==(const TieGroup& o) const { return field == o.field && members == o.members; }
};
struct TieGroupHash {
    size_t operator()(const TieGroup& g) const
    {
        size_t h = std::hash<int>()(g.field);
        for (int m : g.members)
            h = h * 31 + std::hash<int>()(m);
        return h;
    }
};
// The tie-break outcomes of a run by group, their ranks counted from 0 (a group placed higher or
// lower gives the same outcome shifted): the next run over the same rows gives a group none of
// whose members has changed the same outcome.
using TieOutcomes = std::unordered_map<TieGroup, TieBreakOutcome, TieGroupHash>;

// The ranking of one file held in memory. Every score and number is read once into flat
// vectors indexed by row; the walks and tie-breaks work on those.
class Ranker {
public:
    Ranker(RankInputs inputs, RankCells& cells, const RotSnapshot& rot, bool isQuery)
        : cells_(cells), rot_(rot), isQuery_(isQuery), dorsal_(std::move(inputs.dorsal))
    {
        for (int i = 0; i < 7; ++i) {
            scores_[i] = std::move(inputs.scores[i]);
            ranked_[i] = inputs.ranked[i];
        }
    }

    bool hasFields(int field) const { return ranked_[field]; }

    // The outcomes of earlier runs over the same rows, none of whose members has changed since
    // (the caller drops the others); this run's outcomes are added to them.
    void rememberTies(TieOutcomes* ties) { ties_ = ties; }

    // The rank walk over one ranking group and one score field.
    void rank(const std::vector<int>& rows, int field, const CategoryFilter& filter, bool tieBreak,
                   Mode mode)
    {
        const std::vector<std::optional<Milli>>& scores = scores_[field];
        const std::vector<int> items = byScore(rows, scores);
        int p = 0;
        int groupRank = 0;
        size_t runStart = 0;
        bool handed = false;
        std::optional<Milli> previous;
        std::vector<int> group;
        for (size_t i = 0; i < items.size(); ++i) {
            ++p;
            const int row = items[i];
            const std::optional<Milli> score = scores[static_cast<size_t>(row)];
            std::optional<int> rank;
            if (!score || !previous || *score != *previous) {
                if (score) {
                    rank = p;
                    groupRank = p;
                    runStart = i;
                }
                handed = false;
            } else if (!handed) {
                const bool toTieBreak = tieBreak && (mode == Mode::LiveNetwork || *score > 0);
                if (toTieBreak && (field == kTotal || !isQuery_ || mode == Mode::LiveNetwork)) {
                    group.clear();
                    for (size_t j = runStart; j < items.size() && scores[static_cast<size_t>(items[j])] == score; ++j)
                        group.push_back(items[j]);
                    breakTie(group, field, groupRank, filter);
                    handed = true;
                } else {
                    rank = groupRank;
                }
            }
            previous = score;
            if (!handed)
                setRank(row, field, rank);
        }
    }

    void breakTie(const std::vector<int>& group, int field, int first, const CategoryFilter& filter)
    {
        if (!ties_) {
            apply(group, outcome(group, field, first, filter), field);
            return;
        }
        TieGroup key{field, group};
        if (const auto it = ties_->find(key); it != ties_->end()) {
            apply(group, it->second, field, first);
            return;
        }
        TieBreakOutcome o = outcome(group, field, first, filter);
        apply(group, o, field);
        for (int& r : o.ranks)
            r -= first;
        ties_->emplace(std::move(key), std::move(o));
    }

    TieBreakOutcome outcome(const std::vector<int>& group, int field, int first, const CategoryFilter& filter)
    {
        return field == kTotal ? allAroundOutcome(group, first, filter) : apparatusOutcome(group, field, first, filter);
    }

private:
    TieBreakOutcome apparatusOutcome(const std::vector<int>& group, int field, int first, const CategoryFilter& filter)
    {
        const int apparatus = kScoreFields[field].apparatus;
        const bool vaultFinal = field == kSalt2;
        // Each member's performance, looked up once.
        std::vector<const RotRow*> perf(group.size(), nullptr);
        for (size_t i = 0; i < group.size(); ++i) {
            const std::optional<qint64>& num = dorsal_[static_cast<size_t>(group[i])];
            if (apparatus > 0 && num)
                perf[i] = rot_.performance(*num, apparatus, filter);
        }
        TieBreakPasses passes;
        passes.count = vaultFinal ? 3 : 2;
        passes.value = [&](int pass, int member) -> Milli {
            const RotRow* p = perf[static_cast<size_t>(member)];
            if (!p)
                return 0;
            if (!vaultFinal)
                return pass == 1 ? ePart(p->tv, p->dv) : orZero(p->dv);
            switch (pass) {
            case 1:
                return std::max(orZero(p->fv), orZero(p->f2v));
            case 2:
                return std::max(ePart(p->tv, p->dv), ePart(p->t2v, p->d2v));
            default:
                return std::max(orZero(p->dv), orZero(p->d2v));
            }
        };
        return breakTies(positions(group.size()), first, passes);
    }

    TieBreakOutcome allAroundOutcome(const std::vector<int>& group, int first, const CategoryFilter& filter)
    {
        // The four values a pass compares, per member, each sorted from the best: apparatus
        // results, E scores, D scores.
        const size_t n = group.size();
        std::vector<std::array<Milli, 4>> results(n), eScores(n), dScores(n);
        // A member without any performance in the order of passage has no E or D to compare: the
        // judges' passes leave her out, and she keeps (and is ranked by) her best apparatus result.
        std::vector<char> performed(n, 0);
        const auto sorted = [](std::array<Milli, 4>& v) { std::sort(v.begin(), v.end(), std::greater<Milli>()); };
        for (size_t i = 0; i < n; ++i) {
            const size_t row = static_cast<size_t>(group[i]);
            results[i] = {orZero(scores_[kSalt][row]), orZero(scores_[kParale][row]), orZero(scores_[kBarra][row]),
                          orZero(scores_[kTerra][row])};
            std::array<Milli, 4> e{}, d{};
            if (dorsal_[row]) {
                const auto rows = rot_.rowsOf(*dorsal_[row], filter);
                performed[i] = rows.empty() ? 0 : 1;
                for (size_t k = 0; k < rows.size() && k < 4; ++k) {
                    e[k] = ePart(rows[k]->tv, rows[k]->dv);
                    d[k] = orZero(rows[k]->dv);
                }
            }
            sorted(results[i]);
            sorted(e);
            sorted(d);
            eScores[i] = e;
            dScores[i] = d;
        }
        auto best = [](const std::array<Milli, 4>& v, int k) {
            Milli sum = 0;
            for (int i = 0; i < k; ++i)
                sum += v[static_cast<size_t>(i)];
            return sum;
        };
        std::optional<bool> anyRow;
        TieBreakPasses passes;
        passes.count = 11;
        passes.value = [&](int pass, int member) -> Milli {
            const size_t i = static_cast<size_t>(member);
            if (pass <= 3 || !performed[i])
                return best(results[i], pass <= 3 ? 4 - pass : 1);
            const std::array<Milli, 4>& v = pass <= 7 ? eScores[i] : dScores[i];
            const int step = pass <= 7 ? pass - 4 : pass - 8; // 0 all four, 1 best 3, 2 best 2, 3 best 1
            return best(v, 4 - step);
        };
        passes.proceed = [&](int done) {
            if (done != 3)
                return true;
            if (isQuery_)
                return false;
            if (!anyRow)
                anyRow = rot_.anyRow(filter);
            return *anyRow;
        };
        return breakTies(positions(n), first, passes);
    }

    static std::vector<int> positions(size_t n)
    {
        std::vector<int> p(n);
        for (size_t i = 0; i < n; ++i)
            p[i] = static_cast<int>(i);
        return p;
    }

    // The rows with a score first, from the best; equal scores (and the rows without one) in the
    // order given.
    static std::vector<int> byScore(const std::vector<int>& rows, const std::vector<std::optional<Milli>>& scores)
    {
        // Each row as one number that sorts as wanted: without a score last, then the score from
        // the best, then its place in the order given.
        constexpr int placeBits = 22;
        constexpr Milli scoreLimit = Milli(1) << 40;
        const size_t n = rows.size();
        bool packable = n < (size_t(1) << placeBits);
        std::vector<quint64> keys(n);
        for (size_t i = 0; packable && i < n; ++i) {
            const std::optional<Milli>& v = scores[static_cast<size_t>(rows[i])];
            if (v && (*v < 0 || *v >= scoreLimit)) {
                packable = false;
                break;
            }
            const quint64 missing = v ? 0 : 1;
            const quint64 below = v ? static_cast<quint64>(scoreLimit - 1 - *v) : 0;
            keys[i] = missing << 63 | below << placeBits | i;
        }
        std::vector<int> items(rows);
        if (!packable) {
            std::stable_sort(items.begin(), items.end(), [&](int a, int b) {
                const std::optional<Milli>& x = scores[static_cast<size_t>(a)];
                const std::optional<Milli>& y = scores[static_cast<size_t>(b)];
                if (x.has_value() != y.has_value())
                    return x.has_value();
                return x && *x > *y;
            });
            return items;
        }
        std::sort(keys.begin(), keys.end());
        constexpr quint64 placeMask = (quint64(1) << placeBits) - 1;
        for (size_t i = 0; i < n; ++i)
            items[i] = rows[static_cast<size_t>(keys[i] & placeMask)];
        return items;
    }

    // The outcome's ranks counted from `from`.
    void apply(const std::vector<int>& group, const TieBreakOutcome& r, int field, int from = 0)
    {
        for (size_t i = 0; i < group.size(); ++i)
            setRank(group[i], field, r.ranks[i] + from);
        for (size_t i = 0; i < group.size(); ++i)
            cells_.setTieValue(group[i], r.values[i]);
    }

    void setRank(int row, int field, std::optional<int> rank)
    {
        if (!rank && cells_.rankIsNull(row, field))
            return; // an empty rank is never written over Null
        cells_.setRank(row, field, rank);
    }

    RankCells& cells_;
    const RotSnapshot& rot_;
    bool isQuery_;
    TieOutcomes* ties_ = nullptr;
    bool ranked_[7]{};
    std::vector<std::optional<Milli>> scores_[7];
    std::vector<std::optional<qint64>> dorsal_;
};

// A rank or tie value cell as read, enough to tell whether a new value differs from it: Null, a
// whole number written as the program writes it ("12"), or any other text.
struct StoredCell {
    enum class Kind : char { Null, Number, Text } kind = Kind::Null;
    qint64 number = 0;
    QString text;

    static StoredCell read(DirectStatement& st, int column)
    {
        const QByteArrayView bytes = st.utf8(column);
        if (bytes.isNull() && st.isNull(column))
            return {};
        StoredCell c = plain(bytes);
        if (c.kind != Kind::Number) {
            c.kind = Kind::Text;
            c.text = st.text(column); // as a Statement reads it (a real number: "13", not "13.0")
        }
        return c;
    }
    // The cell once a text is written into it.
    static StoredCell written(const QString& text)
    {
        StoredCell c;
        // As read(): a plain whole number (digits only, which are the same in every encoding).
        const qsizetype n = text.size();
        bool whole = n > 0 && n <= 18 && (n == 1 || text[0] != u'0');
        qint64 number = 0;
        for (qsizetype i = 0; whole && i < n; ++i) {
            const char16_t u = text[i].unicode();
            whole = u >= u'0' && u <= u'9';
            number = number * 10 + (u - u'0');
        }
        if (whole) {
            c.kind = Kind::Number;
            c.number = number;
        } else {
            c.kind = Kind::Text;
            c.text = text;
        }
        return c;
    }
    bool holds(std::optional<int> rank) const
    {
        return rank ? kind == Kind::Number && number == *rank : kind == Kind::Text && text.isEmpty();
    }
    bool holds(const QString& t) const { return kind == Kind::Text ? text == t : kind == Kind::Number && QString::number(number) == t; }

private:
    // A plain whole number: digits without a leading zero (or "0"), as QString::number writes it;
    // Null for any other text.
    static StoredCell plain(QByteArrayView bytes)
    {
        StoredCell c;
        bool whole = !bytes.isEmpty() && bytes.size() <= 18 && (bytes.size() == 1 || bytes[0] != '0');
        qint64 n = 0;
        for (qsizetype i = 0; whole && i < bytes.size(); ++i) {
            whole = bytes[i] >= '0' && bytes[i] <= '9';
            n = n * 10 + (bytes[i] - '0');
        }
        if (whole) {
            c.kind = Kind::Number;
            c.number = n;
        }
        return c;
    }
};

// The gymnasts of the live re-rank read straight from the file as the ranker needs them: the
// number and the scores as numbers, the rank cells as read; only the cells whose value changes
// are written, one statement per changed row. After writing, the sheet holds what the file holds,
// so that a validation that follows with nothing else changed may read again only the rows of
// the gymnast it wrote.
class LiveSheet : public RankCells {
public:
    // Reads the fields the ranks of the walks up to lastField need.
    static LiveSheet read(Database& db, const SqlCondition& condition, int lastField)
    {
        try {
            return read(db, condition, lastField, nullptr);
        } catch (const DbError&) {
            // A file without some of the fields: only those it has.
            const QStringList existing = db.columns(QStringLiteral("gim"));
            return read(db, condition, lastField, &existing);
        }
    }

    static LiveSheet read(Database& db, const SqlCondition& condition, int lastField, const QStringList* existing)
    {
        LiveSheet sheet;
        // The select list: the row key, then each field wanted (that the file has).
        QStringList list{Database::rowKey()};
        const auto add = [&](const char* name) {
            if (existing && !existing->contains(QLatin1String(name), Qt::CaseInsensitive))
                return -1;
            list << Database::quoted(QLatin1String(name));
            return static_cast<int>(list.size()) - 1;
        };
        sheet.cDorsal_ = add("Dorsal");
        for (int i = 0; i < 7; ++i) {
            sheet.cScore_[i] = i <= lastField ? add(kScoreFields[i].score) : -1;
            sheet.cRank_[i] = i <= lastField ? add(kScoreFields[i].rank) : -1;
            sheet.in_.ranked[i] = sheet.cScore_[i] >= 0 && sheet.cRank_[i] >= 0;
            sheet.rankField_[i] = sheet.cRank_[i] >= 0;
        }
        sheet.cDesempat_ = add("Desempat");
        sheet.hasTieValue_ = sheet.cDesempat_ >= 0;
        sheet.select_ = QStringLiteral("SELECT ") + list.join(QStringLiteral(", ")) + QStringLiteral(" FROM gim");
        QString sql = sheet.select_;
        if (!condition.sql.isEmpty())
            sql += QStringLiteral(" WHERE ") + condition.sql;
        sql += QStringLiteral(" ORDER BY ") + Database::storedOrder();
        DirectStatement st(db, sql);
        for (int i = 0; i < condition.values.size(); ++i)
            st.bind(i, condition.values[i]);
        while (st.step()) {
            sheet.keys_.push_back(st.integer(0));
            sheet.in_.dorsal.emplace_back();
            for (int i = 0; i < 7; ++i)
                sheet.in_.scores[i].emplace_back();
            sheet.stored_.resize(sheet.stored_.size() + 8);
            sheet.take(st, sheet.keys_.size() - 1);
        }
        sheet.ranks_.assign(sheet.stored_.size(), std::nullopt);
        return sheet;
    }

    // Reads again the rows of the gymnast of that number, whose results have changed. False when
    // the sheet has no row of hers or one is no longer hers: the sheet must then be read whole.
    bool refresh(Database& db, qint64 dorsal)
    {
        bool found = false;
        for (size_t row = 0; row < keys_.size(); ++row) {
            if (in_.dorsal[row] != dorsal)
                continue;
            DirectStatement st(db, select_ + QStringLiteral(" WHERE ") + Database::rowKey() + QStringLiteral(" = ?"));
            st.bind(0, keys_[row]);
            if (!st.step())
                return false;
            take(st, row);
            st.reset();
            if (in_.dorsal[row] != dorsal)
                return false;
            found = true;
        }
        return found;
    }

    // The inputs of a ranker (a copy: the sheet serves again).
    RankInputs inputs() const { return in_; }
    size_t size() const { return keys_.size(); }
    const std::vector<qint64>& keys() const { return keys_; }
    const std::optional<qint64>& dorsal(size_t row) const { return in_.dorsal[row]; }
    // Both sheets read the same fields of the same rows, in the same order.
    bool sameRows(const LiveSheet& o) const { return select_ == o.select_ && keys_ == o.keys_; }
    // The row's number and scores are the same in both (of sheets with the same rows).
    bool sameInputs(const LiveSheet& o, size_t row) const
    {
        if (in_.dorsal[row] != o.in_.dorsal[row])
            return false;
        for (int i = 0; i < 7; ++i)
            if (in_.scores[i][row] != o.in_.scores[i][row])
                return false;
        return true;
    }

    bool rankIsNull(int row, int field) const override
    {
        return stored_[cell(row, field)].kind == StoredCell::Kind::Null;
    }
    void setRank(int row, int field, std::optional<int> rank) override
    {
        if (rankField_[field])
            ranks_[cell(row, field)] = rank ? *rank : kEmpty;
    }
    void setTieValue(int row, Milli value) override
    {
        if (hasTieValue_)
            ranks_[cell(row, 7)] = value;
    }

    // Writes the cells whose value differs from the one read; returns how many. The sheet then
    // holds the cells as written, and no result.
    int save(Database& db)
    {
        int written = 0;
        // The rows that change, each with its new cells (a null text: the cell stays).
        std::vector<size_t> rows;
        std::vector<std::array<QString, 8>> cells;
        for (size_t row = 0; row < keys_.size(); ++row) {
            std::array<QString, 8> now;
            int changes = 0;
            for (int f = 0; f < 8; ++f) {
                const std::optional<qint64>& v = ranks_[cell(static_cast<int>(row), f)];
                if (!v)
                    continue;
                const StoredCell& was = stored_[cell(static_cast<int>(row), f)];
                if (f < 7) {
                    const std::optional<int> rank = *v == kEmpty ? std::nullopt : std::optional<int>(static_cast<int>(*v));
                    if (was.holds(rank))
                        continue;
                    now[static_cast<size_t>(f)] = rank ? QString::number(*rank) : QString(QLatin1String(""));
                } else {
                    QString text = formatValue(*v);
                    if (was.holds(text))
                        continue;
                    now[static_cast<size_t>(f)] = std::move(text);
                }
                ++changes;
            }
            if (changes == 0)
                continue;
            rows.push_back(row);
            cells.push_back(std::move(now));
            written += changes;
        }
        if (db.onServer())
            writeByRow(db, rows, cells);
        else
            writeBySets(db, rows, cells);
        for (size_t k = 0; k < rows.size(); ++k)
            for (size_t f = 0; f < 8; ++f)
                if (!cells[k][f].isNull())
                    stored_[cell(static_cast<int>(rows[k]), static_cast<int>(f))] = StoredCell::written(cells[k][f]);
        ranks_.assign(ranks_.size(), std::nullopt);
        return written;
    }

private:
    // The written cells' fields, by their index in a row: the seven ranks, then the tie value.
    static QStringList rankColumns()
    {
        QStringList names;
        for (const ScoreField& f : kScoreFields)
            names << QLatin1String(f.rank);
        return names << QStringLiteral("Desempat");
    }

    // One statement a row, with the cells that change.
    void writeByRow(Database& db, const std::vector<size_t>& rows, const std::vector<std::array<QString, 8>>& cells) const
    {
        ChangedRowWriter writer(db, QStringLiteral("gim"), rankColumns());
        std::vector<int> changed;
        QVariantList values;
        for (size_t k = 0; k < rows.size(); ++k) {
            changed.clear();
            values.clear();
            for (int f = 0; f < 8; ++f)
                if (!cells[k][static_cast<size_t>(f)].isNull()) {
                    changed.push_back(f);
                    values << QVariant(cells[k][static_cast<size_t>(f)]);
                }
            writer.write(changed, values, keys_[rows[k]]);
        }
    }

    // Many rows a statement, joined by their keys to a list of their new cells; a cell that stays
    // is given as Null and keeps its value. One statement text serves every such write of the file.
    void writeBySets(Database& db, const std::vector<size_t>& rows, const std::vector<std::array<QString, 8>>& cells) const
    {
        if (rows.empty())
            return;
        std::vector<int> fields; // the fields the file has
        for (int f = 0; f < 8; ++f)
            if (f < 7 ? rankField_[f] : hasTieValue_)
                fields.push_back(f);
        const QStringList names = rankColumns();
        QStringList sets, values{QStringLiteral("k")};
        for (size_t i = 0; i < fields.size(); ++i) {
            const QString name = Database::quoted(names[fields[i]]);
            sets << name + QStringLiteral(" = coalesce(v.c%1, ").arg(i) + name + QLatin1Char(')');
            values << QStringLiteral("c%1").arg(i);
        }
        writeRowsBySets(db, QStringLiteral("gim"), values, sets, kRowsAStatement, rows.size(),
                        [&](DirectStatement& st, int at, size_t k) {
                            st.bind(at, keys_[rows[k]]);
                            for (size_t c = 0; c < fields.size(); ++c)
                                st.bind(at + 1 + static_cast<int>(c), cells[k][static_cast<size_t>(fields[c])]);
                        });
    }
    static constexpr int kRowsAStatement = 32;

    // The values of the row the statement stands on, into the sheet's row.
    void take(DirectStatement& st, size_t row)
    {
        in_.dorsal[row] = cDorsal_ >= 0 && !st.isNull(cDorsal_) ? std::optional<qint64>(st.integer(cDorsal_)) : std::nullopt;
        for (int i = 0; i < 7; ++i) {
            std::optional<Milli> score;
            if (cScore_[i] >= 0) {
                score = parseScoreUtf8(st.utf8(cScore_[i])); // none for Null too
                const auto kind = i == kTotal ? kta::ScoreField::Total : kta::ScoreField::Apparatus;
                if (score && (*score < 0 || *score > MaxStoredScore(kind)))
                    score.reset();
            }
            in_.scores[i][row] = score;
            stored_[cell(static_cast<int>(row), i)] = cRank_[i] >= 0 ? StoredCell::read(st, cRank_[i]) : StoredCell();
        }
        stored_[cell(static_cast<int>(row), 7)] = cDesempat_ >= 0 ? StoredCell::read(st, cDesempat_) : StoredCell();
    }

    // A rank never reaches this: it marks the empty text.
    static constexpr qint64 kEmpty = std::numeric_limits<qint64>::min();
    static size_t cell(int row, int field) { return static_cast<size_t>(row) * 8 + static_cast<size_t>(field); }

    RankInputs in_;
    std::vector<qint64> keys_;
    std::vector<StoredCell> stored_;            // 8 a row: the 7 ranks, then Desempat
    std::vector<std::optional<qint64>> ranks_; // what the ranker left there, by the same cells
    bool rankField_[7]{};
    bool hasTieValue_ = false;
    // The statement's columns of each field (-1: not read), and its select list.
    int cDorsal_ = -1;
    int cScore_[7]{};
    int cRank_[7]{};
    int cDesempat_ = -1;
    QString select_;
};

bool fieldRanked(int field, const RankingOptions& o)
{
    if (field == kSalt2)
        return o.vaultFinal == 1 && !o.isQuery;
    if (field == kApaAfa)
        return o.addedApparatus >= 1;
    return true;
}

} // namespace

const QStringList& individualRankColumns() { return gimColumns(); }

void rankIndividuals(Database& db, RowTable& t, const RankingOptions& options, const Progress& progress,
                     const RotSnapshot* orderOfPassage)
{
    const bool needRot = options.tieBreak && !options.isQuery;
    const RotSnapshot read = needRot && !orderOfPassage ? RotSnapshot::read(db) : RotSnapshot();
    const RotSnapshot& rot = needRot && orderOfPassage ? *orderOfPassage : read;
    TableCells cells(t);
    Ranker ranker(cells.inputs(), cells, rot, options.isQuery);

    // Ranking groups: each category (compared without case), or the whole file.
    std::vector<std::pair<CategoryFilter, std::vector<int>>> groups;
    if (options.perCategory && t.size() > 0) {
        std::map<CategoryKey, std::vector<int>> byCategory;
        const int categoryColumn = t.column(QStringLiteral("Categoria"));
        for (int r = 0; r < t.size(); ++r)
            byCategory[categoryKey(t.value(r, categoryColumn))].push_back(r);
        for (auto& [key, rows] : byCategory)
            groups.push_back({CategoryFilter{false, key}, std::move(rows)});
    } else {
        std::vector<int> all(static_cast<size_t>(t.size()));
        for (int r = 0; r < t.size(); ++r)
            all[static_cast<size_t>(r)] = r;
        groups.push_back({CategoryFilter{}, std::move(all)});
    }
    const int total = static_cast<int>(groups.size()) * 7;
    int done = 0;
    for (const auto& [filter, rows] : groups) {
        for (int field = 0; field < 7; ++field) {
            if (fieldRanked(field, options) && ranker.hasFields(field))
                ranker.rank(rows, field, filter, options.tieBreak, Mode::Normal);
            if (progress)
                progress(100 * ++done / std::max(1, total));
        }
    }
    bool ranked[7];
    for (int field = 0; field < 7; ++field)
        ranked[field] = fieldRanked(field, options);
    cells.emptyStale(ranked);
}

RankingResult CrearRanquinIndividual(Database& db, const RankingOptions& options, const Progress& progress)
{
    return runInTransaction(db, [&]() {
        RowTable t = RowTable::read(db, QStringLiteral("gim"), gimColumns());
        rankIndividuals(db, t, options, progress);
        const int written = t.saveInBatches(db);
        markRanksCurrent(db);
        return written;
    });
}

struct LiveRankMemory::Kept {
    QString category;          // as the validation named it
    std::vector<qint64> keys;  // the rows of its gymnasts, in stored order
    std::optional<LiveSheet> sheet; // their ranked fields as the last re-rank left them
    int lastField = -1;             // the last field the sheet was read for
    // The tie-break outcomes of the re-ranks over the sheet and rot as kept, of groups none of
    // whose members has changed since (a query file's all-around ties stop earlier: kept for one
    // kind of file only).
    TieOutcomes ties;
    bool tiesOfQuery = false;
    std::optional<RotSnapshot> rot; // their judges' values (with the tie-breaks on)
    bool rotSecondVault = false;    // rot holds the second vault's values
    std::vector<qint64> nums;  // the numbers rot was read for
    bool committed = false; // the transaction that read it has committed
    bool usable = false;    // checked at the start of the current transaction
    qint64 version = 0;     // the file's change number when kept
    qint64 changes = 0;     // the rows this connection had changed then
};

namespace {

// The rows this connection has changed since it opened, rolled back or not.
qint64 changesMade(Database& db) { return db.scalar(QStringLiteral("SELECT total_changes()")).toLongLong(); }

// Which gymnasts are of the category, without reading every gymnast of the file: her category's
// spellings as the file holds them (the same letters in another case, with the same meaning as
// "Categoria = ? COLLATE UNOCASE"), found by a walk over the index of categories from one
// spelling to the next. None when the file has no such index (every gymnast is then read).
std::optional<SqlCondition> categoryBySpellings(Database& db, const QString& category)
{
    if (db.onServer() || !hasIndex(db, categoryIndex()))
        return std::nullopt;
    const QByteArray wanted = category.toUtf8();
    // Texts come after every number in the index, and blobs after every text: a blob is no text
    // equal to the category.
    DirectStatement first(db, QStringLiteral("SELECT Categoria, typeof(Categoria) = 'text' FROM gim "
                                             "WHERE Categoria >= '' COLLATE BINARY ORDER BY Categoria COLLATE BINARY LIMIT 1"));
    DirectStatement next(db, QStringLiteral("SELECT Categoria, typeof(Categoria) = 'text' FROM gim "
                                            "WHERE Categoria > ? COLLATE BINARY ORDER BY Categoria COLLATE BINARY LIMIT 1"));
    SqlCondition condition;
    QByteArray spelling;
    for (DirectStatement* st = &first; st->step(); st = &next) {
        if (st->integer(1) == 0)
            break;
        spelling = st->utf8(0).toByteArray();
        st->reset();
        if (compareStoredWithoutCase(spelling, wanted) == 0) {
            const QString text = QString::fromUtf8(spelling);
            if (text.toUtf8() != spelling)
                return std::nullopt; // bytes that are no UTF-8 text cannot be given back as they are
            condition.values << text;
        }
        next.bindUtf8(0, spelling);
    }
    // One spelling (the usual case) gives its rows in stored order straight from the index.
    if (condition.values.isEmpty())
        condition.sql = QStringLiteral("0");
    else if (condition.values.size() == 1)
        condition.sql = QStringLiteral("Categoria = ? COLLATE BINARY");
    else
        condition.sql = QStringLiteral("Categoria COLLATE BINARY IN (") +
                        QStringLiteral("?,").repeated(condition.values.size() - 1) + QStringLiteral("?)");
    return condition;
}

} // namespace

LiveRankMemory::LiveRankMemory() = default;
LiveRankMemory::~LiveRankMemory() = default;
LiveRankMemory::LiveRankMemory(LiveRankMemory&&) noexcept = default;
LiveRankMemory& LiveRankMemory::operator=(LiveRankMemory&&) noexcept = default;

void LiveRankMemory::check(Database& db)
{
    if (!kept_)
        return;
    kept_->usable = kept_->committed && !db.onServer() && db.dataVersion() == kept_->version &&
                    changesMade(db) == kept_->changes;
    if (kept_->usable)
        return;
    std::unique_ptr<Kept> was = std::move(kept_);
    forget();
    if (was->committed && !db.onServer())
        stale_ = std::move(was);
}

void LiveRankMemory::keep(Database& db)
{
    if (!kept_ || kept_->committed)
        return;
    kept_->version = db.dataVersion();
    kept_->changes = changesMade(db);
    kept_->committed = true;
    kept_->usable = false;
}

void LiveRankMemory::forget()
{
    kept_.reset();
    stale_.reset();
}

void LiveRankMemory::prepare(Database& db, bool tieBreaks)
{
    if (!indexSettled_)
        indexSettled_ = makeIndexIfMissing(db, categoryIndex()) != IndexMaking::Busy;
    if (tieBreaks && !valuesIndexSettled_)
        valuesIndexSettled_ = makeIndexIfMissing(db, judgesValuesIndex()) != IndexMaking::Busy;
}

bool LiveRankMemory::holds() const { return kept_ && kept_->usable; }

RankingResult CrearRanquiMantenRed(Database& db, const RankingOptions& options, const LiveRankingScope& which)
{
    return runInTransaction(db, [&]() {
        const bool oneCategory = options.perCategory && which.category && !which.category->isEmpty();
        const int lastField = options.vaultFinal == 1 ? kSalt2 : kTotal;
        // What the last validation of the same category kept serves again (the file has had no
        // other change since): her gymnasts are found by their keys, and of the judges' values
        // only the rows of the gymnast written since are read again.
        LiveRankMemory* memory = which.memory;
        const bool keeping = memory && oneCategory && !db.onServer();
        if (memory && memory->kept_ &&
            (!keeping || !memory->kept_->usable || memory->kept_->category != *which.category))
            memory->forget();
        LiveRankMemory::Kept* kept = keeping ? memory->kept_.get() : nullptr;
        // What was kept before another connection changed the file, for its tie-break outcomes.
        std::unique_ptr<LiveRankMemory::Kept> stale = memory ? std::move(memory->stale_) : nullptr;
        if (stale && (!keeping || kept || !options.tieBreak || stale->category != *which.category ||
                      stale->lastField != lastField || stale->tiesOfQuery != options.isQuery || !stale->sheet ||
                      !stale->rot))
            stale.reset();
        // The sheet the last re-rank left serves with the rows of the gymnast written read again.
        std::optional<LiveSheet> read;
        // Whether the tie-break outcomes kept still describe the sheet and rot (only the rows of
        // the gymnast written have changed).
        bool tiesServe = kept && kept->tiesOfQuery == options.isQuery;
        if (!(kept && kept->sheet && kept->lastField == lastField &&
              (!which.written || kept->sheet->refresh(db, *which.written)))) {
            tiesServe = false;
            if (kept)
                kept->sheet.reset();
            SqlCondition condition;
            if (kept) {
                QStringList marks;
                for (qint64 key : kept->keys) {
                    marks << QStringLiteral("?");
                    condition.values << key;
                }
                condition.sql =
                    Database::rowKey() + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
            } else if (oneCategory) {
                const std::optional<SqlCondition> spelled = categoryBySpellings(db, *which.category);
                condition = spelled ? *spelled : SqlCondition{QStringLiteral("Categoria = ? COLLATE UNOCASE"), {*which.category}};
            }
            read = LiveSheet::read(db, condition, lastField);
        }
        if (keeping && !kept) {
            memory->kept_ = std::make_unique<LiveRankMemory::Kept>();
            kept = memory->kept_.get();
            kept->category = *which.category;
            kept->keys = read->keys();
        }
        if (kept && read) {
            kept->sheet = std::move(read);
            kept->lastField = lastField;
        }
        LiveSheet& sheet = kept ? *kept->sheet : *read;
        RotSnapshot snapshot;
        const RotSnapshot* rot = &snapshot;
        if (options.tieBreak) {
            std::vector<qint64> nums;
            for (size_t r = 0; r < sheet.size(); ++r)
                if (sheet.dorsal(r))
                    nums.push_back(*sheet.dorsal(r));
            const bool byCategory = oneCategory && nums.size() <= kMostNumbersRead;
            bool reused = false;
            // The second vault's values serve only the vault final's tie-breaks.
            const bool secondVault = lastField == kSalt2;
            if (kept && kept->rot && byCategory && kept->nums == nums && kept->rotSecondVault == secondVault) {
                reused = !which.written || (std::find(nums.begin(), nums.end(), *which.written) != nums.end() &&
                                            kept->rot->refresh(db, *which.written));
            }
            if (!reused) {
                tiesServe = false;
                snapshot = byCategory ? RotSnapshot::readCategory(db, nums, *which.category, secondVault)
                                      : RotSnapshot::read(db);
                if (kept && byCategory) {
                    kept->rot = std::move(snapshot);
                    kept->nums = std::move(nums);
                    kept->rotSecondVault = secondVault;
                } else if (kept) {
                    kept->rot.reset();
                }
            }
            if (kept && kept->rot)
                rot = &*kept->rot;
        }
        if (kept) {
            // Kept for the next validation once this one has committed.
            kept->committed = false;
            kept->usable = false;
        }
        CategoryFilter filter;
        if (oneCategory)
            filter = CategoryFilter{false, categoryKey(*which.category)};
        Ranker ranker(sheet.inputs(), sheet, *rot, options.isQuery);
        if (kept && options.tieBreak) {
            // The rows whose values may differ from those the kept outcomes were found with.
            std::vector<char> changed;
            if (tiesServe && which.written) {
                changed.assign(sheet.size(), 0);
                for (size_t r = 0; r < sheet.size(); ++r)
                    changed[r] = sheet.dorsal(r) == *which.written ? 1 : 0;
            } else if (!tiesServe && stale && kept->rot && kept->nums == stale->nums && sheet.sameRows(*stale->sheet) &&
                       kept->rot->anyRow(filter) == stale->rot->anyRow(filter)) {
                // Read again whole after a change elsewhere: the same gymnasts, and the outcomes
                // of the groups none of whose members' values has changed still hold.
                changed.assign(sheet.size(), 0);
                for (size_t r = 0; r < sheet.size(); ++r)
                    changed[r] = !sheet.sameInputs(*stale->sheet, r) ||
                                         (sheet.dorsal(r) && !kept->rot->sameRows(*stale->rot, *sheet.dorsal(r)))
                                     ? 1
                                     : 0;
                kept->ties = std::move(stale->ties);
                tiesServe = true;
            }
            // The groups of the rows that changed go (and all of them when more was read again,
            // or when they have grown well past what the category can hold at once).
            if (!tiesServe || kept->ties.size() > 8 * sheet.size() + 64) {
                kept->ties.clear();
            } else if (!changed.empty()) {
                for (auto it = kept->ties.begin(); it != kept->ties.end();) {
                    const std::vector<int>& m = it->first.members;
                    if (std::any_of(m.begin(), m.end(), [&](int row) { return changed[static_cast<size_t>(row)] != 0; }))
                        it = kept->ties.erase(it);
                    else
                        ++it;
                }
            }
            kept->tiesOfQuery = options.isQuery;
            ranker.rememberTies(&kept->ties);
        } else if (kept) {
            kept->ties.clear();
        }
        std::vector<int> rows(sheet.size());
        for (size_t r = 0; r < rows.size(); ++r)
            rows[r] = static_cast<int>(r);
        for (int field = 0; field <= kSalt2; ++field) {
            if (field == kSalt2 && options.vaultFinal != 1)
                continue;
            if ((field == kTerra && which.hidden[0]) || (field == kBarra && which.hidden[1]) ||
                (field == kParale && which.hidden[2]) || ((field == kSalt || field == kSalt2) && which.hidden[3]))
                continue;
            if (ranker.hasFields(field))
                ranker.rank(rows, field, filter, options.tieBreak, Mode::LiveNetwork);
        }
        return sheet.save(db);
    });
}

namespace {

RankingResult breakTieFromFile(Database& db, const TieContext& c, bool isQuery)
{
    const ScoreField* field = scoreFieldOf(c.scoreField);
    if (!field || c.rankField.compare(QLatin1String(field->rank), Qt::CaseInsensitive) != 0)
        return failedResult(QStringLiteral("unknown score or rank field"));
    const int index = static_cast<int>(field - kScoreFields);
    return runInTransaction(db, [&]() {
        const bool whole = c.category == SenseCategoria;
        SqlCondition condition{Database::quoted(QLatin1String(field->score)) + QStringLiteral(" = ?"), {c.value}};
        if (!whole) {
            condition.sql += QStringLiteral(" AND Categoria = ? COLLATE UNOCASE");
            condition.values << c.category;
        }
        RowTable t = RowTable::read(db, QStringLiteral("gim"), gimColumns(), condition);
        if (t.size() == 0)
            return 0;
        const RotSnapshot rot = RotSnapshot::read(db);
        TableCells cells(t);
        Ranker ranker(cells.inputs(), cells, rot, isQuery);
        CategoryFilter filter;
        if (!whole)
            filter = CategoryFilter{false, categoryKey(c.category)};
        std::vector<int> rows(static_cast<size_t>(t.size()));
        for (int r = 0; r < t.size(); ++r)
            rows[static_cast<size_t>(r)] = r;
        ranker.breakTie(rows, index, c.firstRank, filter);
        return t.save(db);
    });
}

} // namespace

RankingResult DesferEmpatAparell(Database& db, const TieContext& context)
{
    if (context.scoreField.compare(QLatin1String("Total"), Qt::CaseInsensitive) == 0)
        return failedResult(QStringLiteral("the all-around total is no apparatus"));
    return breakTieFromFile(db, context, false);
}

RankingResult DesferEmpatGeneral(Database& db, const TieContext& context, bool isQuery)
{
    TieContext c = context;
    c.scoreField = QStringLiteral("Total");
    c.rankField = QStringLiteral("RanTot");
    return breakTieFromFile(db, c, isQuery);
}

RankingResult CrearRanquinIndividual(ProgramState& state, const Progress& progress)
{
    return onOpenCompetition(state, [&](Database& db) {
        return CrearRanquinIndividual(db, RankingOptions::from(state), progress);
    });
}

} // namespace kta
