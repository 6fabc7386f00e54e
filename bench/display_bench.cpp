// The public display on a generated competition: 2,000 gymnasts in 20 categories and 40
// clubs, each with a validated floor performance and her rank. Presenting one performance is
// the display's whole answer to a validation: her rows read from the file, the scoreboard
// filled and drawn, and the window grabbed for the organizer's thumbnail, at 1920x1080.

#include "bench_competition.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "common/score.h"
#include "common/texts.h"
#include "display/live_refresh.h"
#include "display/panel.h"

#include <QApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <random>

using namespace kta;

namespace {

using namespace kta::bench;

struct Competition : CompetitionFile {
    Competition()
    {
        std::mt19937 random(20260102);
        std::uniform_int_distribution<int> difficulty(40, 55), execution(75, 88), penalty(0, 9);
        Transaction tx(*db);
        Statement gim(*db, QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, Fed, Terra, RanTer, "
                                          "Total, RanTot) VALUES (?, ?, ?, ?, 'CAT', ?, ?, ?, ?)"));
        Statement rot(*db, QStringLiteral("INSERT INTO Rot (Num, Nom, Club, Categoria, Aparell, OrdrePas, Subdivisio, "
                                          "Rotacio, EXPEXE, PANAL, TOTAL, Control) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"));
        int order = 0;
        for (int g = 0; g < Gymnasts; ++g) {
            const int dorsal = 10 + g;
            for (int a = 1; a <= 4; ++a) {
                const Milli d = difficulty(random) * 100, e = execution(random) * 100;
                const Milli p = penalty(random) == 0 ? 300 : 0;
                rot.reset();
                rot.bindAll({dorsal, gymnastName(g), clubOf(g), categoryOf(g), a, ++order, QString::number(a),
                             formatResult(d), formatResult(p), formatResult(d + e - p), a == 4 ? 1 : 0});
                rot.exec();
            }
            gim.reset();
            const Milli floor = 11000 + (g * 37) % 3000;
            gim.bindAll({dorsal, gymnastName(g), categoryOf(g), clubOf(g), formatResult(floor), QString::number(g % 150 + 1),
                         QLatin1Char(' ') + formatResult(40000 + (g * 53) % 9000), QString::number(g / Categories + 1)});
            gim.exec();
        }
        tx.commit();
    }
};

Competition& competition()
{
    static Competition& c = bench::keep<Competition>();
    return c;
}

// One validation reaching the display: the gymnast's rows, the scoreboard, the capture. With
// argument 1 results changed since the last ranking run (the validations of a computer alone):
// her rank is worked out from her category's scores as they stand, tie-breaks on.
void BM_PresentPerformance(benchmark::State& st)
{
    Competition& c = competition();
    state().FitxerCompeticio = c.file;
    state().IdiomaActual = 1;
    state().CanviResultats = static_cast<qint16>(st.range(0));
    state().OpcioRanquinCat = true;
    state().OpcioDesempat = st.range(0) == 1;
    Texts::setLanguage(1);
    DisplayRemote remote;
    Panel panel(remote, nullptr);
    panel.resize(1920, 1080);
    panel.relayout();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> number(10, 10 + Gymnasts - 1);
    for (auto _ : st) {
        panel.controller().setNumber(QString::number(number(random)));
        panel.controller().setApparatus(QStringLiteral("4"));
        panel.controller().BtNum_Click();
        const QImage shot = panel.CapturarFormulari();
        if (shot.width() != 1920 || panel.controller().view().board.punts.text.isEmpty())
            st.SkipWithError("the performance was not presented");
        benchmark::DoNotOptimize(shot);
    }
    state().CanviResultats = 0;
    state().OpcioRanquinCat = false;
    state().OpcioDesempat = false;
}
BENCHMARK(BM_PresentPerformance)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The organizer's remote control with one category chosen.
class OneCategory : public DisplayRemote {
public:
    QStringList categories() const override { return {QStringLiteral("(Totes)"), categoryOf(0)}; }
    int categoryIndex() const override { return 1; }
};

// A ranking screen asked for: the list built (a category of 100 gymnasts, read from the stored
// ranks; its team list computed in memory), drawn and grabbed for the thumbnail.
void BM_RankingLists(benchmark::State& st)
{
    Competition& c = competition();
    state().FitxerCompeticio = c.file;
    state().IdiomaActual = 1;
    state().OpcioNumNt = 3;
    Texts::setLanguage(1);
    // The master lists beside the program, where the lists look for category groups.
    Paths::setProgramFolder(c.dir.path());
    if (!QFileInfo::exists(Paths::inProgram(QStringLiteral("General.mdb"))))
        createDatabase(DatabaseKind::MasterLists, Paths::inProgram(QStringLiteral("General.mdb")));
    OneCategory remote;
    Panel panel(remote, nullptr);
    panel.resize(1920, 1080);
    panel.controller().setTag(QStringLiteral("2"));
    panel.controller().activate(); // the first activation lays the display out
    // The word of the screen: 2 the all-around ranking, 3 the team ranking.
    const QString word = QString::number(st.range(0));
    for (auto _ : st) {
        panel.controller().setTag(word);
        panel.controller().activate();
        const QImage shot = panel.CapturarFormulari();
        const auto& list = panel.controller().view().list;
        if (!list || list->rows.empty() || shot.width() != 1920)
            st.SkipWithError("no list was shown");
        benchmark::DoNotOptimize(shot);
    }
}
BENCHMARK(BM_RankingLists)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// One tick of the live refresh with 6,000 performances pending: idle (the file's stamp is the
// one seen: only the stamp is read), and scanning (the stamp moved: the order of passage read
// once and every pending performance looked up, none validated).
void BM_LiveRefreshTick(benchmark::State& st)
{
    Competition& c = competition();
    const bool scanning = st.range(0) == 1;
    quint32 counter = 1;
    LiveRefresh refresh([&](const QString& path) {
        ChangeStamp s = ChangeStamp::of(path);
        if (scanning)
            s.counter = ++counter;
        return s;
    });
    refresh.CREARMATRIUACTUALITZAR(c.file, {});
    for (auto _ : st) {
        const auto step = refresh.ACTUALITZARMATRIU(c.file, {});
        benchmark::DoNotOptimize(step);
    }
    st.counters["pending"] = static_cast<double>(refresh.GdRed().size());
}
BENCHMARK(BM_LiveRefreshTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
