// The ranking options and windows on a generated competition: 2,000 gymnasts in 20 categories
// and 40 clubs, two vaults and four apparatus with D, E judges and final scores, ranked with
// tie-breaks. An apply that runs every recomputation (E judge values turned, vault results and
// totals recounted, ranks, finalists) against the full re-rank alone.

#include "bench_competition.h"
#include "common/database.h"
#include "common/score.h"
#include "ranking/individual_ranks.h"
#include "common/program_state.h"
#include "common/texts.h"
#include "rankviews/ranking_options.h"
#include "rankviews/ranking_windows.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <random>

using namespace kta;

namespace {

using namespace kta::bench;

struct Competition : CompetitionFile {
    explicit Competition(int gymnasts)
    {
        std::mt19937 random(20260101);
        std::uniform_int_distribution<int> difficulty(40, 55), execution(75, 88), penalty(0, 9);
        Transaction tx(*db);
        Statement gim(*db, QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, Salt1, Salt2, TotalSalt, "
                                          "Parale, Barra, Terra, Total) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        Statement rot(*db, QStringLiteral("INSERT INTO Rot (Num, Aparell, Categoria, Subdivisio, Rotacio, EXPEXE, J1EXE, "
                                          "J2EXE, J3EXE, J4EXE, TOTALEXE, PANAL, TOTAL, J1EXE2, J2EXE2, TOTAL2, Control) "
                                          "VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"));
        for (int g = 0; g < gymnasts; ++g) {
            const int dorsal = 10 + g;
            const QString category = categoryOf(g);
            const QString club = clubOf(g);
            Milli results[5];
            for (int a = 0; a < 5; ++a) { // two vaults, bars, beam, floor
                const Milli d = difficulty(random) * 100, e = execution(random) * 100;
                const Milli p = penalty(random) == 0 ? 100 : 0;
                results[a] = d + e - p;
                if (a == 1)
                    continue; // the second vault goes on the vault row
                const int aparell = a == 0 ? 1 : a;
                const QString eText = formatResult(e);
                rot.reset();
                rot.bindAll({dorsal, aparell, category, QString::number(aparell), formatEntry(d), eText, eText, eText,
                             eText, formatEntry(d + e), formatEntry(p), formatResult(results[a]),
                             aparell == 1 ? QVariant(eText) : QVariant(), aparell == 1 ? QVariant(eText) : QVariant(),
                             aparell == 1 ? QVariant(formatResult(results[1])) : QVariant()});
                rot.exec();
            }
            const Milli vault = meanOfTwoVaults(results[0], results[1]);
            const Milli total = vault + results[2] + results[3] + results[4];
            gim.reset();
            gim.bindAll({dorsal, gymnastName(g), category, club,
                         formatResult(results[0]), formatResult(results[1]), formatResult(vault),
                         formatResult(results[2]), formatResult(results[3]), formatResult(results[4]),
                         formatTotal(total)});
            gim.exec();
        }
        tx.commit();
    }
};

// The files built, by their number of gymnasts.
std::map<int, Competition*>& competitionFiles()
{
    static std::map<int, Competition*> files;
    return files;
}

// The file of that many gymnasts, built once.
Competition& competition(int gymnasts = Gymnasts)
{
    auto& c = competitionFiles()[gymnasts];
    if (!c)
        c = &bench::keep<Competition>(gymnasts);
    return *c;
}

RankingOptionValues optionsA()
{
    RankingOptionValues v;
    v.contest = 1;
    v.ranquinCat = true;
    v.desempat = true;
    return v;
}

// Every recomputation differs from A: the E judge values change form, the better vault counts,
// the best 3 apparatus count, finalists are designated.
RankingOptionValues optionsB()
{
    RankingOptionValues v = optionsA();
    v.contest = 5;
    v.notaEDeduccio = true;
    v.selNotesIndividual = true;
    v.numNotesIndividual = 3;
    v.qualificacio = true;
    return v;
}

// The full re-rank alone: every rank and tie-break value computed and written again. One re-rank
// is run untimed first: the process's first one also takes its working memory from the system.
void BM_FullRerank(benchmark::State& state)
{
    Database& db = *competition().db;
    RankingOptions o;
    o.perCategory = true;
    o.tieBreak = true;
    CrearRanquinIndividual(db, o);
    ThreadCosts costs;
    for (auto _ : state) {
        state.PauseTiming();
        db.exec(QStringLiteral("UPDATE gim SET RanTer = NULL, RanBar = NULL, RanPar = NULL, RanSal = NULL, "
                               "RanTot = NULL, Desempat = NULL"));
        state.ResumeTiming();
        costs.start();
        const RankingResult r = CrearRanquinIndividual(db, o);
        costs.stop();
        if (!r.ok)
            state.SkipWithError(r.error.toStdString().c_str());
    }
    costs.report(state);
}
BENCHMARK(BM_FullRerank)->Unit(benchmark::kMillisecond);

// An apply with every recomputation on, in one transaction: the E judge values, the vault results,
// the totals, the ranks and the finalists. Between two timed runs the options go back, untimed.
void BM_ApplyEveryRecomputation(benchmark::State& state)
{
    Database& db = *competition().db;
    ApplyContext there;
    there.appliedVaultMode = vaultModeOf(optionsA().contest);
    ApplyContext back;
    back.appliedVaultMode = vaultModeOf(optionsB().contest);
    const ApplyPlan forward = planApply(optionsA(), optionsB(), there);
    const ApplyPlan backward = planApply(optionsB(), optionsA(), back);
    if (forward.steps() != QStringList{QStringLiteral("E"), QStringLiteral("Dades"), QStringLiteral("vault rule"),
                                       QStringLiteral("totals"), QStringLiteral("ranks"), QStringLiteral("finalists")})
        state.SkipWithError("the apply does not run every recomputation");
    for (auto _ : state) {
        try {
            executeApply(db, forward, optionsA(), optionsB(), false);
            state.PauseTiming();
            executeApply(db, backward, optionsB(), optionsA(), false);
            state.ResumeTiming();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    }
}
BENCHMARK(BM_ApplyEveryRecomputation)->Unit(benchmark::kMillisecond);

// The judges' values of the whole order of passage turned into deductions (8,000 performances,
// 36,000 values), the largest write of the apply; turned back untimed.
void BM_TurnJudgeValues(benchmark::State& state)
{
    Database& db = *competition().db;
    for (auto _ : state) {
        try {
            Transaction tx(db);
            if (DeduccioONota(db, 10, false) == 0)
                state.SkipWithError("no value turned");
            tx.commit();
            state.PauseTiming();
            Transaction back(db);
            DeduccioONota(db, 10, false);
            back.commit();
            state.ResumeTiming();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    }
}
BENCHMARK(BM_TurnJudgeValues)->Unit(benchmark::kMillisecond);

// Opening the all-around window on the whole file until it is shown: the rows read, ordered,
// walked, the columns sized and the window painted. Argument: gymnasts in the file.
void BM_OpenAllAroundWindow(benchmark::State& state)
{
    const int gymnasts = static_cast<int>(state.range(0));
    Competition& c = competition(gymnasts);
    Database& db = *c.db;
    RankingOptions o;
    o.perCategory = true;
    o.tieBreak = true;
    CrearRanquinIndividual(db, o);
    ProgramState& s = kta::state();
    s.setLanguage(1);
    s.FitxerCompeticio = c.file;
    s.CategoriaSeleccionada = Texts::get(9);
    s.ClubSeleccionat = Texts::get(10);
    s.NombreRanquin = gymnasts;
    s.OpcioRanquinCat = true;
    s.OpcioDesempat = true;
    for (auto _ : state) {
        Form4 window;
        window.show();
        QApplication::processEvents();
        window.repaint();
        if (window.model()->rowCount() != gymnasts)
            state.SkipWithError("the window does not list every gymnast");
    }
}
BENCHMARK(BM_OpenAllAroundWindow)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
