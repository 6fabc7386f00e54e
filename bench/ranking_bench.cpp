// Ranking of a generated competition: 2,000 gymnasts in 20 categories and 40 clubs, four
// apparatus with D and E scores in steps of a tenth (so that many scores tie), tie-breaks on.

#include "bench_competition.h"
#include "common/database.h"
#include "common/score.h"
#include "ranking/individual_ranks.h"
#include "ranking/selection.h"
#include "ranking/teams.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <random>

using namespace kta;

namespace {

using namespace kta::bench;

struct Competition : CompetitionFile {
    Competition()
    {
        std::mt19937 random(20260101);
        std::uniform_int_distribution<int> difficulty(40, 55), execution(75, 88), penalty(0, 9);
        Transaction tx(*db);
        Statement gim(*db, QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, TotalSalt, Parale, Barra, "
                                          "Terra, Total, PenEquip) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        Statement rot(*db, QStringLiteral("INSERT INTO Rot (Num, Aparell, Categoria, Subdivisio, Rotacio, EXPEXE, "
                                          "TOTALEXE, PANAL, TOTAL, Control) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, 1)"));
        for (int g = 0; g < Gymnasts; ++g) {
            const int dorsal = 10 + g;
            const QString category = categoryOf(g);
            const QString club = clubOf(g);
            Milli results[4];
            Milli total = 0;
            for (int a = 0; a < 4; ++a) {
                const Milli d = difficulty(random) * 100, e = execution(random) * 100;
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

Competition& competition()
{
    static Competition c;
    return c;
}

RankingOptions rankOptions()
{
    RankingOptions o;
    o.perCategory = true;
    o.tieBreak = true;
    return o;
}

// A full re-rank: every rank and tie-break value is computed and written again.
void BM_FullRerank(benchmark::State& state)
{
    Database& db = *competition().db;
    for (auto _ : state) {
        state.PauseTiming();
        db.exec(QStringLiteral("UPDATE gim SET RanTer = NULL, RanBar = NULL, RanPar = NULL, RanSal = NULL, "
                               "RanTot = NULL, Desempat = NULL"));
        state.ResumeTiming();
        const RankingResult r = CrearRanquinIndividual(db, rankOptions());
        if (!r.ok)
            state.SkipWithError(r.error.toStdString().c_str());
        state.counters["written"] = r.written;
    }
}
BENCHMARK(BM_FullRerank)->Unit(benchmark::kMillisecond);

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
