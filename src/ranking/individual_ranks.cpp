#include "ranking/individual_ranks.h"

#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/row_table.h"
#include "common/score.h"
#include "ranking/rot_snapshot.h"
#include "ranking/run.h"
#include "ranking/selection.h"
#include "ranking/tiebreak.h"

#include <algorithm>
#include <map>
#include <memory>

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

// The ranking of one file held in memory. Every score and number is read once into flat
// vectors indexed by row; the walks and tie-breaks work on those.
class Ranker {
public:
    Ranker(RowTable& t, const RotSnapshot& rot, bool isQuery)
        : t_(t), rot_(rot), isQuery_(isQuery)
    {
        cDorsal_ = t.column(QStringLiteral("Dorsal"));
        cDesempat_ = t.column(QStringLiteral("Desempat"));
        categoryCol_ = t.column(QStringLiteral("Categoria"));
        const size_t n = static_cast<size_t>(t.size());
        for (int i = 0; i < 7; ++i) {
            scoreCol_[i] = t.column(QLatin1String(kScoreFields[i].score));
            rankCol_[i] = t.column(QLatin1String(kScoreFields[i].rank));
            scores_[i].resize(n);
            if (scoreCol_[i] >= 0)
                for (size_t r = 0; r < n; ++r)
                    scores_[i][r] = scoreOf(t.value(static_cast<int>(r), scoreCol_[i]), i);
        }
        dorsal_.resize(n);
        for (size_t r = 0; r < n; ++r)
            if (!t.isNull(static_cast<int>(r), cDorsal_))
                dorsal_[r] = t.value(static_cast<int>(r), cDorsal_).toLongLong();
    }

    bool hasFields(int field) const { return scoreCol_[field] >= 0 && rankCol_[field] >= 0; }
    int categoryColumn() const { return categoryCol_; }

    // The rank walk over one ranking group and one score field.
    void rank(const std::vector<int>& rows, int field, const CategoryFilter& filter, bool tieBreak,
                   Mode mode)
    {
        const std::vector<std::optional<Milli>>& scores = scores_[field];
        std::vector<int> items(rows);
        std::stable_sort(items.begin(), items.end(), [&](int a, int b) {
            const std::optional<Milli>& x = scores[static_cast<size_t>(a)];
            const std::optional<Milli>& y = scores[static_cast<size_t>(b)];
            if (x.has_value() != y.has_value())
                return x.has_value();
            return x && *x > *y;
        });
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
                    if (field == kTotal)
                        breakAllAroundTie(group, groupRank, filter);
                    else
                        breakApparatusTie(group, field, groupRank, filter);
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

    void breakApparatusTie(const std::vector<int>& group, int field, int first, const CategoryFilter& filter)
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
        apply(group, breakTies(positions(group.size()), first, passes), field);
    }

    void breakAllAroundTie(const std::vector<int>& group, int first, const CategoryFilter& filter)
    {
        // The four values a pass compares, per member, each sorted from the best: apparatus
        // results, E scores, D scores.
        const size_t n = group.size();
        std::vector<std::array<Milli, 4>> results(n), eScores(n), dScores(n);
        const auto sorted = [](std::array<Milli, 4>& v) { std::sort(v.begin(), v.end(), std::greater<Milli>()); };
        for (size_t i = 0; i < n; ++i) {
            const size_t row = static_cast<size_t>(group[i]);
            results[i] = {orZero(scores_[kSalt][row]), orZero(scores_[kParale][row]), orZero(scores_[kBarra][row]),
                          orZero(scores_[kTerra][row])};
            std::array<Milli, 4> e{}, d{};
            if (dorsal_[row]) {
                const auto rows = rot_.rowsOf(*dorsal_[row], filter);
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
            if (pass <= 3)
                return best(results[i], 4 - pass);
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
        apply(group, breakTies(positions(n), first, passes), kTotal);
    }

private:
    static std::vector<int> positions(size_t n)
    {
        std::vector<int> p(n);
        for (size_t i = 0; i < n; ++i)
            p[i] = static_cast<int>(i);
        return p;
    }

    void apply(const std::vector<int>& group, const TieBreakOutcome& r, int field)
    {
        for (size_t i = 0; i < group.size(); ++i)
            setRank(group[i], field, r.ranks[i]);
        for (size_t i = 0; i < group.size(); ++i)
            t_.set(group[i], cDesempat_, formatValue(r.values[i]));
    }

    void setRank(int row, int field, std::optional<int> rank)
    {
        const int c = rankCol_[field];
        if (!rank && t_.isNull(row, c))
            return; // an empty rank is never written over Null
        t_.set(row, c, rank ? QVariant(QString::number(*rank)) : emptyText());
    }

    RowTable& t_;
    const RotSnapshot& rot_;
    bool isQuery_;
    int cDorsal_ = -1, cDesempat_ = -1, categoryCol_ = -1;
    int scoreCol_[7]{};
    int rankCol_[7]{};
    std::vector<std::optional<Milli>> scores_[7];
    std::vector<std::optional<qint64>> dorsal_;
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

void rankIndividuals(Database& db, RowTable& t, const RankingOptions& options, const Progress& progress)
{
    const bool needRot = options.tieBreak && !options.isQuery;
    const RotSnapshot rot = needRot ? RotSnapshot::read(db) : RotSnapshot();
    Ranker ranker(t, rot, options.isQuery);

    // Ranking groups: each category (compared without case), or the whole file.
    std::vector<std::pair<CategoryFilter, std::vector<int>>> groups;
    if (options.perCategory && t.size() > 0) {
        std::map<CategoryKey, std::vector<int>> byCategory;
        for (int r = 0; r < t.size(); ++r)
            byCategory[categoryKey(t.value(r, ranker.categoryColumn()))].push_back(r);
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
}

RankingResult CrearRanquinIndividual(Database& db, const RankingOptions& options, const Progress& progress)
{
    return runInTransaction(db, [&]() {
        RowTable t = RowTable::read(db, QStringLiteral("gim"), gimColumns());
        rankIndividuals(db, t, options, progress);
        return t.save(db);
    });
}

RankingResult CrearRanquiMantenRed(Database& db, const RankingOptions& options, const LiveRankingScope& which)
{
    return runInTransaction(db, [&]() {
        const bool oneCategory = options.perCategory && which.category && !which.category->isEmpty();
        SqlCondition condition;
        if (oneCategory)
            condition = {QStringLiteral("Categoria = ? COLLATE UNOCASE"), {*which.category}};
        RowTable t = RowTable::read(db, QStringLiteral("gim"), gimColumns(), condition);
        // One category reads the performances of its own gymnasts only.
        RotSnapshot rot;
        if (options.tieBreak) {
            std::vector<qint64> nums;
            const int cDorsal = t.column(QStringLiteral("Dorsal"));
            for (int r = 0; r < t.size(); ++r)
                if (!t.isNull(r, cDorsal))
                    nums.push_back(t.value(r, cDorsal).toLongLong());
            rot = oneCategory && nums.size() <= kMostNumbersRead ? RotSnapshot::readCategory(db, nums, *which.category)
                                                                : RotSnapshot::read(db);
        }
        Ranker ranker(t, rot, options.isQuery);
        CategoryFilter filter;
        if (oneCategory)
            filter = CategoryFilter{false, categoryKey(*which.category)};
        std::vector<int> rows(static_cast<size_t>(t.size()));
        for (int r = 0; r < t.size(); ++r)
            rows[static_cast<size_t>(r)] = r;
        for (int field = 0; field <= kSalt2; ++field) {
            if (field == kSalt2 && options.vaultFinal != 1)
                continue;
            if ((field == kTerra && which.hidden[0]) || (field == kBarra && which.hidden[1]) ||
                (field == kParale && which.hidden[2]) || ((field == kSalt || field == kSalt2) && which.hidden[3]))
                continue;
            if (ranker.hasFields(field))
                ranker.rank(rows, field, filter, options.tieBreak, Mode::LiveNetwork);
        }
        return t.save(db);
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
        Ranker ranker(t, rot, isQuery);
        CategoryFilter filter;
        if (!whole)
            filter = CategoryFilter{false, categoryKey(c.category)};
        std::vector<int> rows(static_cast<size_t>(t.size()));
        for (int r = 0; r < t.size(); ++r)
            rows[static_cast<size_t>(r)] = r;
        if (index == kTotal)
            ranker.breakAllAroundTie(rows, c.firstRank, filter);
        else
            ranker.breakApparatusTie(rows, index, c.firstRank, filter);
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
    RankingResult r;
    try {
        auto db = openCompetition(state);
        r = CrearRanquinIndividual(*db, RankingOptions::from(state), progress);
    } catch (const DbError& e) {
        r = failedResult(e.message());
    }
    if (r.ok)
        state.CanviResultats = 0;
    return r;
}

} // namespace kta
