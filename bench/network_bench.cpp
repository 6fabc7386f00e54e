// The change detector's tick on a competition of 2,000 performances (500 gymnasts on the four
// apparatus), all still pending: an idle tick (the file did not change: one look at its stamp)
// and a scanning tick (the file changed, nothing validated elsewhere: the order of passage is
// read and the pending list walked). And the tablets' import of one answer of 300,000 values
// for performances the order of passage does not hold (a service that sends another
// competition's values, or the same values again and again): it writes nothing, so it should
// cost little more than reading the answer.

#include "bench_competition.h"
#include "common/program_state.h"
#include "network/change_detector.h"
#include "network/tablet_import.h"
#include "scoring/score_desk.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace kta;

namespace {

constexpr int Performers = 500;

struct Shared {
    bench::CompetitionFile file;
    std::unique_ptr<Database> other; // another computer on the same file

    Shared()
    {
        bench::addPerformers(*file.db, Performers);
        other = Database::open(file.file);
        ProgramState& s = state();
        s.HiHaJurat = 1;
        s.HiHaOrdrePas = 1;
        for (int a = 1; a <= 4; ++a)
            s.CensJutges[static_cast<size_t>(a)] = {1, 0, 4};
    }
};

Shared& shared()
{
    static Shared& s = bench::keep<Shared>();
    return s;
}

void BM_IdleTick(benchmark::State& bench)
{
    Shared& c = shared();
    ChangeDetector detector(*c.file.db, c.file.file);
    ScoreDesk desk(*c.file.db, state());
    detector.CREARMATRIUACTUALITZAR(state());
    for (auto _ : bench)
        benchmark::DoNotOptimize(detector.ACTUALITZARMATRIU(state(), desk, {}));
    if (detector.state() != ChangeDetector::State::Idle)
        bench.SkipWithError("the detector was not idle");
}
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond);

void BM_ScanningTick(benchmark::State& bench)
{
    Shared& c = shared();
    ChangeDetector detector(*c.file.db, c.file.file);
    ScoreDesk desk(*c.file.db, state());
    int turn = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        // The list built again and the file changed by another computer (a resting value).
        detector.CREARMATRIUACTUALITZAR(state());
        c.other->exec(QStringLiteral("UPDATE Rot SET HEscalfament = ? WHERE OrdrePas = 1"), {QString::number(++turn)});
        bench.ResumeTiming();
        benchmark::DoNotOptimize(detector.ACTUALITZARMATRIU(state(), desk, {}));
    }
    if (detector.GdRed().size() != 4 * Performers)
        bench.SkipWithError("the pending list changed");
}
BENCHMARK(BM_ScanningTick)->Unit(benchmark::kMicrosecond);

void BM_ImportUnknownRecords(benchmark::State& bench)
{
    Shared& c = shared();
    const int records = static_cast<int>(bench.range(0));
    QString answer;
    answer.reserve(records * 24);
    for (int i = 0; i < records; ++i)
        answer += QStringLiteral("%1\t%2\t%3\tE%4\t1.5\t0|").arg(i).arg(100000 + i).arg(i % 4 + 1).arg(i % 6 + 1);
    TabletImport import(*c.file.db, state(), StationOptions{});
    for (auto _ : bench) {
        const TabletImportReport report = import.importResult(answer);
        if (report.noRow != records || report.stored != 0)
            bench.SkipWithError("the values were not all unknown");
    }
    bench.SetItemsProcessed(bench.iterations() * records);
}
BENCHMARK(BM_ImportUnknownRecords)->Arg(300000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
