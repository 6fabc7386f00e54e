// The public display on a generated competition: 2,000 gymnasts in 20 categories and 40
// clubs, each with a validated floor performance and her rank. Presenting one performance is
// the display's whole answer to a validation: her rows read from the file, the scoreboard
// filled and drawn, and the window grabbed for the organizer's thumbnail, at 1920x1080.

#include "bench_competition.h"
#include "common/database.h"
#include "common/program_state.h"
#include "common/score.h"
#include "common/texts.h"
#include "display/panel.h"

#include <QApplication>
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
        Statement gim(*db, QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, Fed, Terra, RanTer) "
                                          "VALUES (?, ?, ?, ?, 'CAT', ?, ?)"));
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
            gim.bindAll({dorsal, gymnastName(g), categoryOf(g), clubOf(g), formatResult(13000), QString::number(g % 150 + 1)});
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

// One validation reaching the display: the gymnast's rows, the scoreboard, the capture.
void BM_PresentPerformance(benchmark::State& st)
{
    Competition& c = competition();
    state().FitxerCompeticio = c.file;
    state().IdiomaActual = 1;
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
}
BENCHMARK(BM_PresentPerformance)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
