#pragma once

// What the speed measurements share: a fresh competition file in a temporary folder, and the
// names of the generated gymnasts, categories and clubs (2,000 gymnasts in 20 categories and
// 40 clubs, three gymnasts of a club side by side).

#include "common/database.h"
#include "common/databases.h"

#include <QLatin1Char>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace kta::bench {

// What the measurements build once and keep for the rest of the run (open competition files,
// newest last). A static of its own would be closed at exit, after the application and the
// database layer are gone; these are let go when the run ends, newest first, while both are
// still there.
inline std::vector<std::shared_ptr<void>>& keptForTheRun()
{
    static std::vector<std::shared_ptr<void>> kept;
    return kept;
}

template <class T, class... Args>
T& keep(Args&&... args)
{
    auto kept = std::make_shared<T>(std::forward<Args>(args)...);
    keptForTheRun().push_back(kept);
    return *kept;
}

// Runs the benchmarks named on the command line, then lets go of what they kept. Called from
// main while its application stands; gives main's exit status.
inline int runBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    while (!keptForTheRun().empty())
        keptForTheRun().pop_back();
    return 0;
}

constexpr int Gymnasts = 2000;
constexpr int Categories = 20;
constexpr int Clubs = 40;

// An empty competition file, open, removed with its folder at the end.
struct CompetitionFile {
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<Database> db;

    CompetitionFile()
        : file(dir.path() + QStringLiteral("/bench.mdb"))
    {
        createDatabase(DatabaseKind::Competition, file);
        db = Database::open(file);
    }
};

inline QString gymnastName(int g)
{
    return QStringLiteral("Gimnasta %1").arg(g, 4, 10, QLatin1Char('0'));
}

inline QString categoryOf(int g)
{
    return QStringLiteral("Categoria %1").arg(g % Categories, 2, 10, QLatin1Char('0'));
}

inline QString clubOf(int g)
{
    return QStringLiteral("Club %1").arg((g / 3) % Clubs, 2, 10, QLatin1Char('0'));
}

// Gymnasts 10 and on, each with one pending performance on each of the four apparatus: all
// vaults first in the order of passage, then all bars, beams and floors.
inline void addPerformers(Database& db, int performers)
{
    Transaction tx(db);
    Statement gim(db, QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club) VALUES (?, ?, ?, ?)"));
    Statement rot(db, QStringLiteral("INSERT INTO Rot (Num, Nom, Aparell, Categoria, Subdivisio, Rotacio, "
                                     "OrdrePas, Control) VALUES (?, ?, ?, ?, 1, ?, ?, 0)"));
    for (int g = 0; g < performers; ++g) {
        gim.reset();
        gim.bindAll({10 + g, gymnastName(g), categoryOf(g), clubOf(g)});
        gim.exec();
        for (int a = 1; a <= 4; ++a) {
            rot.reset();
            rot.bindAll({10 + g, gymnastName(g), a, categoryOf(g), QString::number(a), (a - 1) * performers + g + 1});
            rot.exec();
        }
    }
    tx.commit();
}

// What the running thread cost beyond its own instructions while a measured step ran: the
// memory pages it touched for the first time, the times it was taken off the processor, and its
// time in the system. Each field is a total over the timed iterations.
class ThreadCosts {
public:
    void start() { getrusage(RUSAGE_THREAD, &at_); }

    void stop()
    {
        rusage now{};
        getrusage(RUSAGE_THREAD, &now);
        pageFaults_ += static_cast<double>(now.ru_minflt - at_.ru_minflt + now.ru_majflt - at_.ru_majflt);
        preempted_ += static_cast<double>(now.ru_nivcsw - at_.ru_nivcsw);
        systemMs_ += milliseconds(now.ru_stime) - milliseconds(at_.ru_stime);
    }

    // Per iteration, as counters of the benchmark.
    void report(benchmark::State& state) const
    {
        const auto perIteration = benchmark::Counter::kAvgIterations;
        state.counters["page faults"] = benchmark::Counter(pageFaults_, perIteration);
        state.counters["preempted"] = benchmark::Counter(preempted_, perIteration);
        state.counters["system ms"] = benchmark::Counter(systemMs_, perIteration);
    }

private:
    static double milliseconds(const timeval& t)
    {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    }

    rusage at_{};
    double pageFaults_ = 0, preempted_ = 0, systemMs_ = 0;
};

} // namespace kta::bench
