#include "ranking/individual_ranks.h"

#include "common/database.h"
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
    static const QStringList cols{QStringLiteral("Dorsal"),   QStringLiteral("cognoms"),   QStringLiteral("Categoria"),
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

// A stored score; none for Null, the empty text or anything that is no number.
std::optional<Milli> scoreOf(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return parseScore(v.toString());
}

enum class Mode { Normal, LiveNetwork };

// The ranking of one file held in memory.
class Ranker {
public:
    Ranker(RowTable& t, const RotSnapshot& rot, bool isQuery)
        : t_(t), rot_(rot), isQuery_(isQuery)
    {
        cDorsal_ = t.column(QStringLiteral("Dorsal"));
        cDesempat_ = t.column(QStringLiteral("Desempat"));
        categoryCol_ = t.column(QStringLiteral("Categoria"));
        for (int i = 0; i < 7; ++i) {
            scoreCol_[i] = t.column(QLatin1String(kScoreFields[i].score));
            rankCol_[i] = t.column(QLatin1String(kScoreFields[i].rank));
        }
    }

    bool hasFields(int field) const { return scoreCol_[field] >= 0 && rankCol_[field] >= 0; }
    int categoryColumn() const { return categoryCol_; }

    // The rank walk over one ranking group and one score field.
    void rank(const std::vector<int>& rows, int field, const CategoryFilter& filter, bool tieBreak,
                   Mode mode)
    {
        std::vector<std::pair<int, std::optional<Milli>>> items;
        items.reserve(rows.size());
        for (int r : rows)
            items.emplace_back(r, scoreOf(t_.value(r, scoreCol_[field])));
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
            if (a.second.has_value() != b.second.has_value())
                return a.second.has_value();
            return a.second && *a.second > *b.second;
        });
        int p = 0;
        int groupRank = 0;
        size_t runStart = 0;
        bool handed = false;
        std::optional<Milli> previous;
        for (size_t i = 0; i < items.size(); ++i) {
            ++p;
            const int row = items[i].first;
            const std::optional<Milli> score = items[i].second;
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
                    std::vector<int> group;
                    for (size_t j = runStart; j < items.size() && items[j].second == score; ++j)
                        group.push_back(items[j].first);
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
        TieBreakPasses passes;
        passes.count = vaultFinal ? 3 : 2;
        passes.value = [&](int pass, int row) -> Milli {
            const RotRow* perf = nullptr;
            if (apparatus > 0 && !t_.isNull(row, cDorsal_))
                perf = rot_.performance(t_.value(row, cDorsal_).toLongLong(), apparatus, filter);
            if (!perf)
                return 0;
            if (!vaultFinal)
                return pass == 1 ? ePart(perf->t, perf->d) : orZero(perf->d);
            switch (pass) {
            case 1:
                return std::max(orZero(perf->f), orZero(perf->f2));
            case 2:
                return std::max(ePart(perf->t, perf->d), ePart(perf->t2, perf->d2));
            default:
                return std::max(orZero(perf->d), orZero(perf->d2));
            }
        };
        apply(breakTies(group, first, passes), field);
    }

    void breakAllAroundTie(const std::vector<int>& group, int first, const CategoryFilter& filter)
    {
        // The four values a pass compares, per gymnast: apparatus results, E scores, D scores.
        std::map<int, std::array<Milli, 4>> results, eScores, dScores;
        for (int row : group) {
            results[row] = {orZero(t_.text(row, scoreCol_[kSalt])), orZero(t_.text(row, scoreCol_[kParale])),
                            orZero(t_.text(row, scoreCol_[kBarra])), orZero(t_.text(row, scoreCol_[kTerra]))};
            std::array<Milli, 4> e{}, d{};
            if (!t_.isNull(row, cDorsal_)) {
                const auto rows = rot_.rowsOf(t_.value(row, cDorsal_).toLongLong(), filter);
                for (size_t i = 0; i < rows.size() && i < 4; ++i) {
                    e[i] = ePart(rows[i]->t, rows[i]->d);
                    d[i] = orZero(rows[i]->d);
                }
            }
            eScores[row] = e;
            dScores[row] = d;
        }
        auto best = [](std::array<Milli, 4> v, int k) {
            std::sort(v.begin(), v.end(), std::greater<Milli>());
            Milli sum = 0;
            for (int i = 0; i < k; ++i)
                sum += v[static_cast<size_t>(i)];
            return sum;
        };
        TieBreakPasses passes;
        passes.count = 11;
        passes.value = [&](int pass, int row) -> Milli {
            if (pass <= 3)
                return best(results[row], 4 - pass);
            const std::array<Milli, 4>& v = pass <= 7 ? eScores[row] : dScores[row];
            const int step = pass <= 7 ? pass - 4 : pass - 8; // 0 all four, 1 best 3, 2 best 2, 3 best 1
            return best(v, 4 - step);
        };
        passes.proceed = [&](int done) { return done != 3 || (!isQuery_ && rot_.anyRow(filter)); };
        apply(breakTies(group, first, passes), kTotal);
    }

private:
    void apply(const TieBreakOutcome& r, int field)
    {
        for (const auto& [row, rank] : r.ranks)
            setRank(row, field, rank);
        for (const auto& [row, value] : r.values)
            t_.set(row, cDesempat_, formatValue(value));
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

RankingResult CrearRanquinIndividual(Database& db, const RankingOptions& options, const Progress& progress)
{
    return runInTransaction(db, [&]() {
        RowTable t = RowTable::read(db, QStringLiteral("gim"), gimColumns());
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
        const RotSnapshot rot = options.tieBreak ? RotSnapshot::read(db) : RotSnapshot();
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
        auto db = Database::open(state.FitxerCompeticio, state.ContrasenyaBDCompeticio);
        r = CrearRanquinIndividual(*db, RankingOptions::from(state), progress);
    } catch (const DbError& e) {
        r = failedResult(e.message());
    }
    if (r.ok)
        state.CanviResultats = 0;
    return r;
}

} // namespace kta
