// Building a query: 10 competitions of 300 gymnasts each (four apparatus with D values, half of
// them ranked per category so that their copies are ranked again), points per apparatus and D
// percentages on. Reports the share of the time spent on the copies of the competitions.

#include "bench_competition.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/paths.h"
#include "common/score.h"
#include "queries/query_build.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

using namespace kta;

namespace {

constexpr int Competitions = 10;
// Over 20 categories this gives 15 gymnasts in each, as many as the places that get points below.
constexpr int PerCompetition = 300;

// The request refers to files inside dir, so it is of use only while this object lives.
struct QueryInputs {
    QTemporaryDir dir;
    QueryBuildRequest request;

    QueryInputs()
    {
        const QString program = dir.path() + QStringLiteral("/program");
        QDir().mkpath(program);
        Paths::setProgramFolder(program);
        // The request does not name these two files; they are laid in the program folder set just
        // above.
        createDatabase(DatabaseKind::Query, program + QStringLiteral("/Consulta.mdb"));
        createDatabase(DatabaseKind::MasterLists, program + QStringLiteral("/General.mdb"));
        {
            // The inner block closes the master lists before the competitions are made and the
            // query is built.
            auto general = Database::open(program + QStringLiteral("/General.mdb"));
            Transaction t(*general);
            // First place gets 29 points and fifteenth 15.
            for (int p = 1; p <= 15; ++p)
                general->exec(QStringLiteral("INSERT INTO Puntuacio (Nom, NumPunt, NumVal) VALUES ('(Quorix)', ?, ?)"),
                              {p, 30 - p});
            // The names come from the same function as the gymnasts' categories, so each gymnast's
            // category has its D values here.
            for (int c = 0; c < bench::Categories; ++c)
                general->exec(QStringLiteral("INSERT INTO Categoria (Categoria, Fem, DSalt, DParale, DBarra, DTerra) "
                                             "VALUES (?, 1, '5.0', '5.4', '5.2', '5.3')"),
                              {bench::categoryOf(c)});
            t.commit();
        }
        std::mt19937 random(20260102);
        std::uniform_int_distribution<int> difficulty(40, 55), execution(75, 88);
        // One generator serves all ten files, so their marks differ. The odd ones, five of ten,
        // have RanquinCat set to 1.
        for (int k = 0; k < Competitions; ++k) {
            const QString file = dir.path() + QStringLiteral("/compe%1.mdb").arg(k);
            createDatabase(DatabaseKind::Competition, file);
            auto db = Database::open(file);
            Transaction t(*db);
            db->exec(QStringLiteral("UPDATE Dades SET Titol = ?, Concurs = 1, RanquinCat = ?"),
                     {QStringLiteral("Compe %1").arg(k), k % 2});
            Statement gim(*db, QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Licencia, Categoria, Club, TotalSalt, "
                                              "Parale, Barra, Terra, Total) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            Statement rot(*db, QStringLiteral("INSERT INTO Rot (Num, Aparell, EXPEXE) VALUES (?, ?, ?)"));
            for (int g = 0; g < PerCompetition; ++g) {
                Milli total = 0;
                // Numbers, names and licences depend on g alone, so the same 300 gymnasts appear
                // in every competition. The values must follow the column order of the insert:
                // these five, then the four marks added in the loop, then the total.
                QVariantList values{g + 1, bench::gymnastName(g), 1000 + g, bench::categoryOf(g), bench::clubOf(g)};
                for (int a = 0; a < 4; ++a) {
                    const Milli d = difficulty(random) * 100, e = execution(random) * 100;
                    total += d + e;
                    values << formatResult(d + e);
                    rot.reset();
                    // Only D goes into the passage; the mark with execution is kept in the
                    // gymnast's row.
                    rot.bind(g + 1).bind(a + 1).bind(formatEntry(d));
                    rot.exec();
                }
                values << formatTotal(total);
                gim.reset();
                gim.bindAll(values);
                gim.exec();
            }
            t.commit();
            request.entries.push_back({QStringLiteral("COMPE %1").arg(k), file, false, {}});
        }
        request.options.TxNum = QString::number(Competitions / 2);
        request.options.kindEnabled = {true, true, true, true};
        request.options.ChPunts = true;
        request.options.ChPuntsApa = true;
        request.options.ChPuntsCate = true;
        request.options.ChPercent = true;
    }
    // Runs before dir removes its folder, so the process-wide setting is not left pointing at a
    // folder that is gone.
    ~QueryInputs() { Paths::setProgramFolder({}); }
};

// The inputs are built once, outside the timed loop, and are local rather than kept: they go at
// the end of the function, while the application still stands.
void BM_BuildQuery(benchmark::State& state)
{
    QueryInputs inputs;
    double copies = 0, total = 0;
    for (auto _ : state) {
        const QueryBuildResult r = buildQuery(inputs.request);
        if (!r.ok)
            state.SkipWithError(r.error.toStdString().c_str());
        copies += static_cast<double>(r.copyMilliseconds);
        total += static_cast<double>(r.totalMilliseconds);
    }
    // The share comes from the times the build itself reports, summed over the iterations: copies
    // of 30 ms in builds of 100 ms give 0.3. The test avoids dividing by zero when no time was
    // recorded.
    state.counters["copies_share"] = total > 0 ? copies / total : 0;
}
BENCHMARK(BM_BuildQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Nothing is drawn here, so an application without a display is enough.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
