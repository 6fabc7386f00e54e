// Ranking of a generated competition: 2,000 gymnasts in 20 categories and 40 clubs (10,000 and
// 50,000 gymnasts in categories of 100 too), four apparatus with D and E scores in steps of a
// tenth (so that many scores tie) or of a thousandth, tie-breaks on. Beside the program's
// re-rank, its floor: the same file ranked by SQLite's window functions (no tie-breaks).

#include "bench_competition.h"
#include "common/database.h"
#include "common/score.h"
#include "ranking/individual_ranks.h"
#include "ranking/selection.h"
#include "ranking/teams.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <map>
#include <memory>
#include <random>

using namespace kta;

namespace {

using namespace kta::bench;

struct Competition : CompetitionFile {
    // step: 100 for scores in tenths, 1 for thousandths.
    Competition(int gymnasts, int step)
    {
        std::mt19937 random(20260101);
        std::uniform_int_distribution<int> difficulty(4000 / step, 5500 / step), execution(7500 / step, 8800 / step),
            penalty(0, 9);
        const int categories = std::max(Categories, gymnasts / 100);
        Transaction tx(*db);
        Statement gim(*db, QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, TotalSalt, Parale, Barra, "
                                          "Terra, Total, PenEquip) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        Statement rot(*db, QStringLiteral("INSERT INTO Rot (Num, Aparell, Categoria, Subdivisio, Rotacio, EXPEXE, "
                                          "TOTALEXE, PANAL, TOTAL, Control) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, 1)"));
        for (int g = 0; g < gymnasts; ++g) {
            const int dorsal = 10 + g;
            const QString category = QStringLiteral("Categoria %1").arg(g % categories, 3, 10, QLatin1Char('0'));
            const QString club = clubOf(g);
            Milli results[4];
            Milli total = 0;
            for (int a = 0; a < 4; ++a) {
                const Milli d = difficulty(random) * step, e = execution(random) * step;
                const Milli p = penalty(random) == 0 ? 100 : 0;
                results[a] = d + e - p;
                total += results[a];
                rot.bindAt(0, dorsal);
                rot.bindAt(1, a + 1);
                rot.bindAt(2, category);
                rot.bindAt(3, QString::number(a + 1));
                rot.bindAt(4, formatEntry(d));
                rot.bindAt(5, formatEntry(d + e));
                rot.bindAt(6, formatEntry(p));
                rot.bindAt(7, formatResult(results[a]));
                rot.exec();
            }
            const QVariantList values{dorsal, gymnastName(g), category,
                                      club, formatResult(results[0]), formatResult(results[1]),
                                      formatResult(results[2]), formatResult(results[3]), formatTotal(total),
                                      g % 7 == 0 ? QVariant(QStringLiteral("00.500")) : QVariant()};
            for (int i = 0; i < values.size(); ++i)
                gim.bindAt(i, values[i]);
            gim.exec();
        }
        tx.commit();
    }
};

// The competition of that size and step, built once.
Competition& competition(int gymnasts = Gymnasts, int step = 100)
{
    static std::map<std::pair<int, int>, Competition*> files;
    auto& c = files[{gymnasts, step}];
    if (!c)
        c = &bench::keep<Competition>(gymnasts, step);
    return *c;
}

RankingOptions rankOptions()
{
    RankingOptions o;
    o.perCategory = true;
    o.tieBreak = true;
    return o;
}

void clearRanks(Database& db)
{
    db.exec(QStringLiteral("UPDATE gim SET RanTer = NULL, RanBar = NULL, RanPar = NULL, RanSal = NULL, "
                           "RanTot = NULL, Desempat = NULL"));
}

// A full re-rank: every rank and tie-break value is computed and written again.
// Arguments: gymnasts, score step in thousandths.
// The first re-rank of a process also takes the memory it works in from the system, page by
// page (about 6,600 pages of 4 KB for the file of 10,000 gymnasts), and on a busy virtual machine
// that can cost as much as the re-rank itself; the next ones find that memory kept by the allocator.
// One re-rank is run untimed first, so that a run of a single iteration (which the benchmark
// reports as it is) measures what every later re-rank costs. The counters say what each timed
// re-rank cost outside its instructions.
void BM_FullRerank(benchmark::State& state)
{
    Database& db = *competition(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))).db;
    clearRanks(db);
    CrearRanquinIndividual(db, rankOptions());
    ThreadCosts costs;
    for (auto _ : state) {
        state.PauseTiming();
        clearRanks(db);
        state.ResumeTiming();
        costs.start();
        const RankingResult r = CrearRanquinIndividual(db, rankOptions());
        costs.stop();
        if (!r.ok)
            state.SkipWithError(r.error.toStdString().c_str());
        state.counters["written"] = r.written;
    }
    costs.report(state);
}
BENCHMARK(BM_FullRerank)
    ->Args({2000, 100})
    ->Args({10000, 100})
    ->Args({50000, 100})
    ->Args({2000, 1})
    ->Args({10000, 1})
    ->Args({50000, 1})
    ->Unit(benchmark::kMillisecond);

// The floor of the full re-rank: the same five rank fields of the same file ranked per category
// by RANK() OVER (PARTITION BY ...) and written in the same way, one transaction, no tie-breaks.
void BM_WindowFunctionFloor(benchmark::State& state)
{
    Database& db = *competition(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))).db;
    const char* fields[5][2] = {
        {"Terra", "RanTer"}, {"Barra", "RanBar"}, {"Parale", "RanPar"}, {"TotalSalt", "RanSal"}, {"Total", "RanTot"}};
    for (auto _ : state) {
        state.PauseTiming();
        clearRanks(db);
        state.ResumeTiming();
        Transaction tx(db);
        for (const auto& f : fields) {
            const QString score = QString::fromLatin1(f[0]), rank = QString::fromLatin1(f[1]);
            db.exec(QStringLiteral("UPDATE gim SET %2 = r.rk FROM (SELECT rowid AS id, CAST(RANK() OVER (PARTITION BY "
                                   "Categoria COLLATE NOCASE ORDER BY CAST(%1 AS REAL) DESC) AS TEXT) AS rk FROM gim "
                                   "WHERE %1 IS NOT NULL) AS r WHERE gim.rowid = r.id")
                        .arg(score, rank));
        }
        tx.commit();
    }
}
BENCHMARK(BM_WindowFunctionFloor)
    ->Args({2000, 100})
    ->Args({10000, 100})
    ->Args({50000, 100})
    ->Args({2000, 1})
    ->Unit(benchmark::kMillisecond);

// A second run over unchanged results must write nothing.
void BM_RerankUnchanged(benchmark::State& state)
{
    Database& db = *competition().db;
    CrearRanquinIndividual(db, rankOptions());
    for (auto _ : state) {
        const RankingResult r = CrearRanquinIndividual(db, rankOptions());
        if (!r.ok || r.written != 0)
            state.SkipWithError("the second run wrote rows");
        state.counters["written"] = r.written;
    }
}
BENCHMARK(BM_RerankUnchanged)->Unit(benchmark::kMillisecond);

// Team values, best-N pass, team ranks with the team tie-break and qualified teams, for every
// category in turn.
void BM_TeamsPerCategory(benchmark::State& state)
{
    Database& db = *competition().db;
    TeamOptions o;
    o.numNt = 3;
    o.tieBreak = true;
    o.bestScoresOnly = true;
    o.bestScoreCount = 10;
    o.qualify = true;
    const QStringList categories = categoriesOf(db);
    for (auto _ : state) {
        int written = 0;
        for (const QString& category : categories) {
            const Selection s = CrearFiltreSeleccio(category, QStringLiteral("(Tots)"), {},
                                                   {BaseCondition::TeamComputation, {}}, 1);
            const RankingResult r = CreraMillorEquipResultats(db, o, s, AfterTeamValues::RanksAndQualification);
            if (!r.ok)
                state.SkipWithError(r.error.toStdString().c_str());
            written += r.written;
        }
        state.counters["written"] = written;
    }
}
BENCHMARK(BM_TeamsPerCategory)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
