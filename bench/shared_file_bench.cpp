// Several computers validating on one competition file in a shared folder, each in a loop for a
// while (90 seconds unless --seconds=N says otherwise): how the validations are shared among
// them, how long the slowest one took, and how many were refused. Each computer is a process of
// this program started with --computer; the benchmark starts two, then three of them.
//
//   shared_file_bench [--seconds=N] [the benchmark's own flags]
//
// Every computer calls and validates, through the scoring table, the performances of its own
// apparatus one after another, again and again with new values (a validated score changed is
// stored again), with the score log on and the ranks of the gymnast's category recomputed in
// each validation (a local network), as a competition-control computer does: the same computer
// as the shared-file test's.

#include "bench_competition.h"
#include "common/database.h"
#include "common/program_state.h"
#include "common/settings.h"
#include "scoring/score_desk.h"
#include "shared_file_values.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace kta;

namespace {

constexpr int Performers = 500;
int seconds = 90;

// One computer: validates its apparatus (given as "1,3") on the file until the time is over and
// prints "validations N refused N slowest_ms N mean_ms M".
int computer(const QString& file, const QString& settings, const QString& apparatus, int forSeconds)
{
    Settings::useFile(settings);
    ProgramState& s = state();
    test::setUpSharedComputer(s, file);

    int validations = 0, refused = 0;
    qint64 slowest = 0, total = 0;
    try {
        auto db = Database::open(file);
        ScoreDesk desk(*db, s);
        desk.setStation(test::sharedComputerStation());

        QStringList marks;
        QVariantList values;
        for (const QString& a : apparatus.split(QLatin1Char(','))) {
            marks << QStringLiteral("?");
            values << a.toInt();
        }
        const std::vector<Row> rows =
            db->select(QStringLiteral("SELECT Num, Aparell, OrdrePas FROM Rot WHERE Aparell IN (") +
                           marks.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY OrdrePas"),
                       values);
        QElapsedTimer all;
        all.start();
        for (size_t i = 0; all.elapsed() < forSeconds * 1000LL; ++i) {
            const Row& r = rows[i % rows.size()];
            const qint64 num = r[0].toLongLong();
            const int a = r[1].toInt();
            if (desk.call(CallRequest(QString::number(num), listColumnOf(a), r[2].toLongLong())).kind !=
                CallResult::Kind::Loaded)
                continue;
            ScoreRow& row = desk.values().rows[0];
            // New values on each round, so that every validation writes.
            const int round = static_cast<int>(i / rows.size());
            row.d = formatResult(3000 + ((num + a + round) % 20) * 100);
            row.e = {};
            row.e[0] = formatResult(7000 + ((num * 3 + round) % 25) * 100);
            desk.recompute(0);
            desk.setNotaModificada(true);
            desk.setValidacioForcada(true);
            QElapsedTimer one;
            one.start();
            const ValidationResult v = desk.validate();
            const qint64 took = one.elapsed();
            desk.setValidacioForcada(false);
            slowest = std::max(slowest, took);
            total += took;
            if (v.kind == ValidationResult::Kind::Stored)
                ++validations;
            else
                ++refused;
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("validations %d refused %d slowest_ms %lld mean_ms %.2f\n", validations, refused,
                static_cast<long long>(slowest), validations + refused > 0 ? double(total) / (validations + refused) : 0.0);
    return 0;
}

void BM_SharedFile(benchmark::State& bench)
{
    const int computers = static_cast<int>(bench.range(0));
    for (auto _ : bench) {
        bench::CompetitionFile c;
        bench::addPerformers(*c.db, Performers);
        c.db->close();
        std::vector<std::unique_ptr<QProcess>> started;
        for (int k = 0; k < computers; ++k) {
            QStringList apparatus;
            for (int a = 1; a <= 4; ++a)
                if ((a - 1) % computers == k)
                    apparatus << QString::number(a);
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--computer"), c.file, c.dir.filePath(QStringLiteral("computer%1.ini").arg(k)),
                      apparatus.join(QLatin1Char(',')), QString::number(seconds)});
            started.push_back(std::move(p));
        }
        static const QRegularExpression form(
            QStringLiteral(R"(validations (\d+) refused (\d+) slowest_ms (\d+) mean_ms ([\d.]+))"));
        int fewest = -1, most = 0, refused = 0, all = 0;
        qint64 slowest = 0;
        for (size_t k = 0; k < started.size(); ++k) {
            QProcess& p = *started[k];
            if (!p.waitForFinished((seconds + 120) * 1000) || p.exitCode() != 0) {
                bench.SkipWithError("a computer did not finish");
                return;
            }
            const QRegularExpressionMatch m = form.match(QString::fromUtf8(p.readAllStandardOutput()));
            if (!m.hasMatch()) {
                bench.SkipWithError("a computer gave no figures");
                return;
            }
            const int n = m.captured(1).toInt();
            fewest = fewest < 0 ? n : std::min(fewest, n);
            most = std::max(most, n);
            all += n;
            refused += m.captured(2).toInt();
            slowest = std::max(slowest, m.captured(3).toLongLong());
            std::fprintf(stderr, "computer %zu: %d validations, %d refused, slowest %lld ms, mean %s ms\n", k + 1, n,
                         m.captured(2).toInt(), m.captured(3).toLongLong(), qPrintable(m.captured(4)));
        }
        bench.counters["validations"] = all;
        bench.counters["fewest"] = fewest;
        bench.counters["most"] = most;
        bench.counters["split"] = fewest > 0 ? double(most) / fewest : 0.0;
        bench.counters["slowest_ms"] = static_cast<double>(slowest);
        bench.counters["refused"] = refused;
    }
}
BENCHMARK(BM_SharedFile)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 6 && std::strcmp(argv[1], "--computer") == 0)
        return computer(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                        QString::fromLocal8Bit(argv[4]), std::atoi(argv[5]));
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seconds=", 10) == 0)
            seconds = std::max(1, std::atoi(argv[i] + 10));
        else
            rest.push_back(argv[i]);
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
