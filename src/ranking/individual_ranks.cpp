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

OpcionsRanquin OpcionsRanquin::de(const ProgramState& s)
{
    OpcionsRanquin o;
    o.ranquinCat = s.OpcioRanquinCat;
    o.desempat = s.OpcioDesempat;
    o.globalConcurs = s.OpcioGlobalConcurs;
    o.valorApaAfa = s.OpcioValorApaAfa;
    o.esConsulta = s.EsFitxerConsulta == 1;
    return o;
}

namespace {

// The score fields in the order they are ranked, with their rank fields and apparatus.
struct Pas {
    const char* nota;
    const char* ranquin;
    int aparell; // 1 to 4; 0 for the all-around and the added apparatus
};
constexpr Pas kPassos[7] = {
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

const Pas* pasDe(const QString& nota)
{
    for (const Pas& p : kPassos)
        if (nota.compare(QLatin1String(p.nota), Qt::CaseInsensitive) == 0)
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

enum class Lliurament { Normal, MantenRed };

// The ranking of one file held in memory.
class Motor {
public:
    Motor(RowTable& t, const InstantaniaRot& rot, bool esConsulta)
        : t_(t), rot_(rot), esConsulta_(esConsulta)
    {
        cDorsal_ = t.column(QStringLiteral("Dorsal"));
        cDesempat_ = t.column(QStringLiteral("Desempat"));
        cCategoria_ = t.column(QStringLiteral("Categoria"));
        for (int i = 0; i < 7; ++i) {
            cNota_[i] = t.column(QLatin1String(kPassos[i].nota));
            cRanquin_[i] = t.column(QLatin1String(kPassos[i].ranquin));
        }
    }

    bool teCamp(int pas) const { return cNota_[pas] >= 0 && cRanquin_[pas] >= 0; }
    int colCategoria() const { return cCategoria_; }

    // The rank walk over one ranking group and one score field.
    void ranquejar(const std::vector<int>& rows, int pas, const FiltreCategoria& filter, bool desempat,
                   Lliurament mode)
    {
        std::vector<std::pair<int, std::optional<Milli>>> items;
        items.reserve(rows.size());
        for (int r : rows)
            items.emplace_back(r, scoreOf(t_.value(r, cNota_[pas])));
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
                const bool toTieBreak = desempat && (mode == Lliurament::MantenRed || *score > 0);
                if (toTieBreak && (pas == kTotal || !esConsulta_ || mode == Lliurament::MantenRed)) {
                    std::vector<int> group;
                    for (size_t j = runStart; j < items.size() && items[j].second == score; ++j)
                        group.push_back(items[j].first);
                    if (pas == kTotal)
                        desferGeneral(group, groupRank, filter);
                    else
                        desferAparell(group, pas, groupRank, filter);
                    handed = true;
                } else {
                    rank = groupRank;
                }
            }
            previous = score;
            if (!handed)
                posarRanquin(row, pas, rank);
        }
    }

    void desferAparell(const std::vector<int>& group, int pas, int first, const FiltreCategoria& filter)
    {
        const int aparell = kPassos[pas].aparell;
        const bool vaultFinal = pas == kSalt2;
        PassadesDesempat passes;
        passes.passades = vaultFinal ? 3 : 2;
        passes.valor = [&](int pass, int row) -> Milli {
            const FilaRot* perf = nullptr;
            if (aparell > 0 && !t_.isNull(row, cDorsal_))
                perf = rot_.actuacio(t_.value(row, cDorsal_).toLongLong(), aparell, filter);
            if (!perf)
                return 0;
            if (!vaultFinal)
                return pass == 1 ? partE(perf->t, perf->d) : oZero(perf->d);
            switch (pass) {
            case 1:
                return std::max(oZero(perf->f), oZero(perf->f2));
            case 2:
                return std::max(partE(perf->t, perf->d), partE(perf->t2, perf->d2));
            default:
                return std::max(oZero(perf->d), oZero(perf->d2));
            }
        };
        aplicar(desferEmpat(group, first, passes), pas);
    }

    void desferGeneral(const std::vector<int>& group, int first, const FiltreCategoria& filter)
    {
        // The four values a pass compares, per gymnast: apparatus results, E scores, D scores.
        std::map<int, std::array<Milli, 4>> results, eScores, dScores;
        for (int row : group) {
            results[row] = {oZero(t_.text(row, cNota_[kSalt])), oZero(t_.text(row, cNota_[kParale])),
                            oZero(t_.text(row, cNota_[kBarra])), oZero(t_.text(row, cNota_[kTerra]))};
            std::array<Milli, 4> e{}, d{};
            if (!t_.isNull(row, cDorsal_)) {
                const auto rows = rot_.files(t_.value(row, cDorsal_).toLongLong(), filter);
                for (size_t i = 0; i < rows.size() && i < 4; ++i) {
                    e[i] = partE(rows[i]->t, rows[i]->d);
                    d[i] = oZero(rows[i]->d);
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
        PassadesDesempat passes;
        passes.passades = 11;
        passes.valor = [&](int pass, int row) -> Milli {
            if (pass <= 3)
                return best(results[row], 4 - pass);
            const std::array<Milli, 4>& v = pass <= 7 ? eScores[row] : dScores[row];
            const int step = pass <= 7 ? pass - 4 : pass - 8; // 0 all four, 1 best 3, 2 best 2, 3 best 1
            return best(v, 4 - step);
        };
        passes.continuar = [&](int done) { return done != 3 || (!esConsulta_ && rot_.algunaA(filter)); };
        aplicar(desferEmpat(group, first, passes), kTotal);
    }

private:
    void aplicar(const ResultatDesempat& r, int pas)
    {
        for (const auto& [row, rank] : r.ranks)
            posarRanquin(row, pas, rank);
        for (const auto& [row, value] : r.valors)
            t_.set(row, cDesempat_, formatValue(value));
    }

    void posarRanquin(int row, int pas, std::optional<int> rank)
    {
        const int c = cRanquin_[pas];
        if (!rank && t_.isNull(row, c))
            return; // an empty rank is never written over Null
        t_.set(row, c, rank ? QVariant(QString::number(*rank)) : emptyText());
    }

    RowTable& t_;
    const InstantaniaRot& rot_;
    bool esConsulta_;
    int cDorsal_ = -1, cDesempat_ = -1, cCategoria_ = -1;
    int cNota_[7]{};
    int cRanquin_[7]{};
};

bool pasActiu(int pas, const OpcionsRanquin& o)
{
    if (pas == kSalt2)
        return o.globalConcurs == 1 && !o.esConsulta;
    if (pas == kApaAfa)
        return o.valorApaAfa >= 1;
    return true;
}

} // namespace

ResultatRanquin CrearRanquinIndividual(Database& db, const OpcionsRanquin& options, const Progres& progress)
{
    return enTransaccio(db, [&]() {
        RowTable t = RowTable::read(db, QStringLiteral("gim"), gimColumns());
        const bool needRot = options.desempat && !options.esConsulta;
        const InstantaniaRot rot = needRot ? InstantaniaRot::llegir(db) : InstantaniaRot();
        Motor motor(t, rot, options.esConsulta);

        // Ranking groups: each category (compared without case), or the whole file.
        std::vector<std::pair<FiltreCategoria, std::vector<int>>> groups;
        if (options.ranquinCat && t.size() > 0) {
            std::map<ClauCategoria, std::vector<int>> byCategory;
            for (int r = 0; r < t.size(); ++r)
                byCategory[clauCategoria(t.value(r, motor.colCategoria()))].push_back(r);
            for (auto& [key, rows] : byCategory)
                groups.push_back({FiltreCategoria{false, key}, std::move(rows)});
        } else {
            std::vector<int> all(static_cast<size_t>(t.size()));
            for (int r = 0; r < t.size(); ++r)
                all[static_cast<size_t>(r)] = r;
            groups.push_back({FiltreCategoria{}, std::move(all)});
        }
        const int total = static_cast<int>(groups.size()) * 7;
        int done = 0;
        for (const auto& [filter, rows] : groups) {
            for (int pas = 0; pas < 7; ++pas) {
                if (pasActiu(pas, options) && motor.teCamp(pas))
                    motor.ranquejar(rows, pas, filter, options.desempat, Lliurament::Normal);
                if (progress)
                    progress(100 * ++done / std::max(1, total));
            }
        }
        return t.save(db);
    });
}

ResultatRanquin CrearRanquiMantenRed(Database& db, const OpcionsRanquin& options, const OpcionsMantenRed& which)
{
    return enTransaccio(db, [&]() {
        const bool oneCategory = options.ranquinCat && which.categoria && !which.categoria->isEmpty();
        SqlCondition condition;
        if (oneCategory)
            condition = {QStringLiteral("Categoria = ? COLLATE UNOCASE"), {*which.categoria}};
        RowTable t = RowTable::read(db, QStringLiteral("gim"), gimColumns(), condition);
        const InstantaniaRot rot = options.desempat ? InstantaniaRot::llegir(db) : InstantaniaRot();
        Motor motor(t, rot, options.esConsulta);
        FiltreCategoria filter;
        if (oneCategory)
            filter = FiltreCategoria{false, clauCategoria(*which.categoria)};
        std::vector<int> rows(static_cast<size_t>(t.size()));
        for (int r = 0; r < t.size(); ++r)
            rows[static_cast<size_t>(r)] = r;
        for (int pas = 0; pas <= kSalt2; ++pas) {
            if (pas == kSalt2 && options.globalConcurs != 1)
                continue;
            if ((pas == kTerra && which.ocult[0]) || (pas == kBarra && which.ocult[1]) ||
                (pas == kParale && which.ocult[2]) || ((pas == kSalt || pas == kSalt2) && which.ocult[3]))
                continue;
            if (motor.teCamp(pas))
                motor.ranquejar(rows, pas, filter, options.desempat, Lliurament::MantenRed);
        }
        return t.save(db);
    });
}

namespace {

ResultatRanquin desferDesDeFitxer(Database& db, const ContextEmpat& c, bool esConsulta)
{
    const Pas* pas = pasDe(c.campNota);
    if (!pas || c.campRanquin.compare(QLatin1String(pas->ranquin), Qt::CaseInsensitive) != 0)
        return resultatFallat(QStringLiteral("unknown score or rank field"));
    const int index = static_cast<int>(pas - kPassos);
    return enTransaccio(db, [&]() {
        const bool whole = c.categoria == SenseCategoria;
        SqlCondition condition{Database::quoted(QLatin1String(pas->nota)) + QStringLiteral(" = ?"), {c.valor}};
        if (!whole) {
            condition.sql += QStringLiteral(" AND Categoria = ? COLLATE UNOCASE");
            condition.values << c.categoria;
        }
        RowTable t = RowTable::read(db, QStringLiteral("gim"), gimColumns(), condition);
        if (t.size() == 0)
            return 0;
        const InstantaniaRot rot = InstantaniaRot::llegir(db);
        Motor motor(t, rot, esConsulta);
        FiltreCategoria filter;
        if (!whole)
            filter = FiltreCategoria{false, clauCategoria(c.categoria)};
        std::vector<int> rows(static_cast<size_t>(t.size()));
        for (int r = 0; r < t.size(); ++r)
            rows[static_cast<size_t>(r)] = r;
        if (index == kTotal)
            motor.desferGeneral(rows, c.primerRanquin, filter);
        else
            motor.desferAparell(rows, index, c.primerRanquin, filter);
        return t.save(db);
    });
}

} // namespace

ResultatRanquin DesferEmpatAparell(Database& db, const ContextEmpat& context)
{
    if (context.campNota.compare(QLatin1String("Total"), Qt::CaseInsensitive) == 0)
        return resultatFallat(QStringLiteral("the all-around total is no apparatus"));
    return desferDesDeFitxer(db, context, false);
}

ResultatRanquin DesferEmpatGeneral(Database& db, const ContextEmpat& context, bool esConsulta)
{
    ContextEmpat c = context;
    c.campNota = QStringLiteral("Total");
    c.campRanquin = QStringLiteral("RanTot");
    return desferDesDeFitxer(db, c, esConsulta);
}

ResultatRanquin CrearRanquinIndividual(ProgramState& state, const Progres& progress)
{
    ResultatRanquin r;
    try {
        auto db = Database::open(state.FitxerCompeticio, state.ContrasenyaBDCompeticio);
        r = CrearRanquinIndividual(*db, OpcionsRanquin::de(state), progress);
    } catch (const DbError& e) {
        r = resultatFallat(e.message());
    }
    if (r.ok)
        state.CanviResultats = 0;
    return r;
}

} // namespace kta
