// The individual ranking of the 2,000-gymnast competition printed to PDF: 40 rows a page (about
// 50 pages), each row with its place, flag, name, club, the four apparatus with their D, E and
// penalty, the total and the difference to the leader.
//
// Three measurements tell where the time goes:
//  - BM_IndividualRankingRecorded: reading the rows and measuring every text on a canvas that
//    keeps the drawings in memory (queries and text measuring, no painting);
//  - BM_IndividualRankingPdf: the whole printout into a PDF file through QPdfWriter (queries,
//    measuring and painting); the counters give the pages and the file's size;
//  - BM_ReadRankingRows: the statements alone (the gymnasts of the run and their passages).

#include "bench_competition.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "common/score.h"
#include "common/texts.h"
#include "printing/canvas.h"
#include "printing/print_format.h"
#include "printing/print_job.h"
#include "printing/ranking_printouts.h"
#include "ranking/selection.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

using namespace kta;
using namespace kta::print;

namespace {

using namespace kta::bench;

// Each code names a flag image and fills Fed. A gymnast takes entry (g / 3) % 8, and as 8 divides
// the 40 clubs a club keeps one federation throughout: gymnasts 0 and 120 are both of club 00 and
// both CAT.
const QStringList Federations{QStringLiteral("CAT"), QStringLiteral("AND"), QStringLiteral("BAL"),
                              QStringLiteral("VAL"), QStringLiteral("ARA"), QStringLiteral("MAD"),
                              QStringLiteral("GAL"), QStringLiteral("EUS")};

// The program's folders (a Flags folder beside the program's own), a format file with the
// individual ranking format, and the competition with every result and rank stored.
struct Setup {
    // Members are let go from the last up: the book before the database it points into, and both
    // databases before the folders that hold their files.
    QTemporaryDir dir;
    CompetitionFile competition;
    std::unique_ptr<Database> formats;
    std::unique_ptr<FormatBook> book;

    // The program folder is a setting of the whole process, so it is set before anything is
    // printed. Hues step by 40 and end at 280, within the 0 to 359 that fromHsv accepts.
    Setup()
    {
        QDir(dir.path()).mkpath(QStringLiteral("program"));
        QDir(dir.path()).mkpath(QStringLiteral("Flags"));
        Paths::setProgramFolder(dir.filePath(QStringLiteral("program")));
        for (int f = 0; f < Federations.size(); ++f) {
            QImage flag(90, 60, QImage::Format_RGB32);
            flag.fill(QColor::fromHsv(f * 40, 200, 220));
            // The painter is a temporary that ends with this statement, so the image is no longer
            // being painted on when it is saved.
            QPainter(&flag).fillRect(0, 20, 90, 20, Qt::white);
            flag.save(dir.filePath(QStringLiteral("Flags/") + Federations[f] + QStringLiteral(".bmp")));
        }
        makeFormats();
        fillCompetition();
    }

    // Inserts one row of a format table. Names, marks and values grow in step, so there is one
    // mark for each value; the three columns they start with give each row the same format
    // identity, and the caller lists only what differs.
    void element(const QString& table, std::initializer_list<std::pair<const char*, QVariant>> fields)
    {
        QStringList names{QStringLiteral("\"Id\""), QStringLiteral("\"Nom\""), QStringLiteral("\"PosicioPaper\"")};
        QStringList marks{QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
        QVariantList values{1, QStringLiteral("Bench"), QStringLiteral("Vertical")};
        for (const auto& [name, value] : fields) {
            names << Database::quoted(QString::fromLatin1(name));
            marks << QStringLiteral("?");
            values << value;
        }
        formats->exec(QStringLiteral("INSERT INTO ") + Database::quoted(table) + QStringLiteral(" (") +
                          names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                          marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                      values);
    }

    // Builds the format file row by row through element(). The book is made last, after the
    // commit, and gets a plain pointer: formats stays the owner and must not be replaced while the
    // book is in use.
    void makeFormats()
    {
        const QString file = dir.filePath(QStringLiteral("format.mdb"));
        createDatabase(DatabaseKind::PrintFormats, file);
        formats = Database::open(file);
        Transaction tx(*formats);
        const QString page = QStringLiteral("FormatIndividual"), body = QStringLiteral("CosIndividual");
        // The settings row: 40 rows from 45 mm, bands on alternate rows.
        element(page, {{"Tipus", QStringLiteral("999999")}, {"TipusLletre", QStringLiteral("Arial")}, {"Temany", 6.5},
                       {"TotalLinies", 40}, {"LiniaInicial", 45}, {"ColumnaInicial", 10}, {"Multilinia", 1},
                       {"CFons2", 0xEEEEEE}});
        element(page, {{"NomCamp", QStringLiteral("TEXT")}, {"Titol", QStringLiteral("CLASSIFICACIÓ INDIVIDUAL")},
                       {"LiniaInicial", 15}, {"ColumnaInicial", 10}, {"TipusLletre", QStringLiteral("Arial")},
                       {"Temany", 18}, {"Negreta", 1}});
        // Start and end share LiniaInicial and LiniaFinal 38, which makes the rule horizontal,
        // between the title at 15 and the first row at 45.
        element(page, {{"NomCamp", QStringLiteral("LINIA")}, {"LiniaInicial", 38}, {"ColumnaInicial", 10},
                       {"LiniaFinal", 38}, {"ColumnaFinal", 200}, {"GrosLinia", 1}});
        // Body texts take the body font; their LiniaFinal is the width of the field. A flag's
        // LiniaFinal and ColumnaFinal are its height and width.
        auto cell = [&](const char* code, double column, double width, bool bold = false, double line = 0,
                        int alignment = 1) {
            element(body, {{"NomCamp", QString::fromLatin1(code)}, {"ColumnaInicial", column}, {"LiniaInicial", line},
                           {"LiniaFinal", width}, {"Negreta", bold ? 1 : 0}, {"Aliniacio", alignment}});
        };
        cell("$Classificacio", 0, 8, true);
        // The flag covers columns 9 to 14.5, between the place (0 to 8) and the name (from 16).
        element(body, {{"NomCamp", QStringLiteral("$Flags")}, {"ColumnaInicial", 9}, {"LiniaInicial", 0.5},
                       {"LiniaFinal", 3.5}, {"ColumnaFinal", 5.5}});
        cell("cognoms", 16, 34, true, 0, 0);
        cell("Club", 51, 22, false, 0, 0);
        const char* apparatus[4][4] = {{"[1ApaD", "[1ApaE", "[1ApaP", "[1ApaT"},
                                       {"[2ApaD", "[2ApaE", "[2ApaP", "[2ApaT"},
                                       {"[3ApaD", "[3ApaE", "[3ApaP", "[3ApaT"},
                                       {"[4ApaD", "[4ApaE", "[4ApaP", "[4ApaT"}};
        for (int a = 0; a < 4; ++a) {
            // An apparatus takes 24 columns: D at x, E at x + 7.5 and the penalty from x + 16 to x
            // + 23, with its total 2.6 lower, under E. The fourth starts at 146 and ends at 169,
            // just short of the Total at 171; a wider step would run into it.
            const double x = 74 + a * 24;
            cell(apparatus[a][0], x, 7);
            cell(apparatus[a][1], x + 7.5, 8);
            cell(apparatus[a][2], x + 16, 7);
            cell(apparatus[a][3], x + 7.5, 9, true, 2.6);
        }
        cell("Total", 171, 12, true);
        cell("$Diferencial", 184, 12);
        tx.commit();
        book = std::make_unique<FormatBook>(formats.get());
    }

    // Works in two passes, because a rank needs all the totals: the first draws the marks and
    // stores the passages, the second stores the gymnasts with their ranks. The seed is fixed, so
    // runs of one build print the same competition.
    void fillCompetition()
    {
        Database& db = *competition.db;
        std::mt19937 random(20261213);
        std::uniform_int_distribution<int> difficulty(40, 55), execution(75, 88), penalty(0, 9);
        struct Result {
            int dorsal;
            Milli apparatus[4];
            Milli total;
        };
        std::vector<Result> results;
        Transaction tx(db);
        // The category is the same for everyone, unlike in categoryOf, so the ranking is one list
        // of 2,000.
        Statement rot(db, QStringLiteral("INSERT INTO Rot (Num, Nom, Club, Categoria, Aparell, OrdrePas, Subdivisio, "
                                         "Rotacio, EXPEXE, TOTALEXE, PANAL, TOTAL, Control) "
                                         "VALUES (?, ?, ?, 'Absoluta', ?, ?, 1, ?, ?, ?, ?, ?, 1)"));
        // Counts on across gymnasts, so the four passages of one stand together: gymnast g on
        // apparatus a gets 4 * g + a, for example 11 for g = 2 on apparatus 3.
        int order = 0;
        for (int g = 0; g < Gymnasts; ++g) {
            Result r{10 + g, {}, 0};
            for (int a = 1; a <= 4; ++a) {
                // Draws of 50 and 80 give 5000 and 8000; with the penalty, which comes about one
                // time in ten, the result is 5000 + 8000 - 300 = 12700. Adding or reordering a
                // draw changes every later mark.
                const Milli d = difficulty(random) * 100, e = execution(random) * 100;
                const Milli p = penalty(random) == 0 ? 300 : 0;
                r.apparatus[a - 1] = d + e - p;
                r.total += d + e - p;
                rot.reset();
                // Without a penalty PANAL is stored as null, not as a zero.
                rot.bindAll({r.dorsal, gymnastName(g), clubOf(g), a, ++order, QString::number(a), formatResult(d),
                             formatResult(e), p ? QVariant(formatResult(p)) : QVariant(), formatResult(d + e - p)});
                rot.exec();
            }
            results.push_back(r);
        }
        // Ranks as the ranking engine stores them: by total, ties sharing the place.
        std::vector<int> byTotal(results.size());
        for (size_t i = 0; i < byTotal.size(); ++i)
            byTotal[i] = static_cast<int>(i);
        // Sorts indexes and leaves results in place, since the position there is also the
        // gymnast's g. Equal totals keep the gymnasts' order.
        std::stable_sort(byTotal.begin(), byTotal.end(),
                         [&](int a, int b) { return results[a].total > results[b].total; });
        // Filled from the best total down, so the place of the one before is known when a tie
        // copies it. Totals 52000, 51000, 51000 and 50000 get places 1, 2, 2 and 4.
        std::vector<int> rank(results.size());
        for (size_t i = 0; i < byTotal.size(); ++i)
            rank[byTotal[i]] = i > 0 && results[byTotal[i]].total == results[byTotal[i - 1]].total
                                   ? rank[byTotal[i - 1]]
                                   : static_cast<int>(i) + 1;
        Statement gim(db, QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, Fed, TotalSalt, Parale, "
                                         "Barra, Terra, Total, RanTot) VALUES (?, ?, 'Absoluta', ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (size_t i = 0; i < results.size(); ++i) {
            const Result& r = results[i];
            const int g = static_cast<int>(i);
            gim.reset();
            gim.bindAll({r.dorsal, gymnastName(g), clubOf(g), Federations[(g / 3) % Federations.size()],
                         formatResult(r.apparatus[0]), formatResult(r.apparatus[1]), formatResult(r.apparatus[2]),
                         formatResult(r.apparatus[3]), formatTotal(r.total), QString::number(rank[i])});
            gim.exec();
        }
        tx.commit();
    }

    // Makes the job for one printout. It is called inside the timed loops, so reading the Dades
    // row and building the selection count in both printing measurements. The competition is lent
    // as a plain pointer, and the two table names must be those makeFormats fills.
    PrintJob job(Canvas& canvas)
    {
        PrintJob j{canvas, *book, {}, {}, {}, {}, {}, {}};
        j.choices.tab = PrintTab::Rankings;
        j.choices.TipusFormat = QStringLiteral("FormatIndividual");
        j.choices.TipusCos = QStringLiteral("CosIndividual");
        j.choices.body = QStringLiteral("1");
        j.choices.header = QStringLiteral("0");
        j.choices.footer = QStringLiteral("0");
        j.sources.data = competition.db.get();
        j.sources.dades = competition.db->firstRow(QStringLiteral("Dades"));
        j.sources.language = 1;
        j.selection = CrearFiltreSeleccio(QStringLiteral("(Totes)"), QStringLiteral("(Tots)"), {},
                                          {BaseCondition::Total, {}}, 1);
        return j;
    }
};

// Builds everything at the first call, which the benchmarks make before their timed loop, so
// filling the databases is not measured. The language is set again at each call.
Setup& setup()
{
    static Setup& s = bench::keep<Setup>();
    state().IdiomaActual = 1;
    Texts::setLanguage(1);
    return s;
}

// Writer, canvas and job are new in each iteration, so opening and closing the file are timed too,
// and each printout replaces the last.
void BM_IndividualRankingPdf(benchmark::State& st)
{
    Setup& s = setup();
    const QString file = s.dir.filePath(QStringLiteral("ranking.pdf"));
    int pages = 0, rows = 0;
    for (auto _ : st) {
        QPdfWriter writer(file);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        PainterCanvas canvas(&writer);
        PrintJob j = s.job(canvas);
        rows = IMPRMIRCLASINDIVIDUAL(j, {});
        // finish() stands first so that it runs whatever the row count; the other way round a
        // wrong count would skip it.
        if (!canvas.finish() || rows != Gymnasts)
            st.SkipWithError("the ranking was not printed whole");
        pages = canvas.pageCount();
    }
    st.counters["pages"] = pages;
    st.counters["rows"] = rows;
    // Read after the loop, when the last writer is gone and the file is complete. The counters are
    // plain values of the last iteration, not averages.
    st.counters["pdf_kB"] = static_cast<double>(QFileInfo(file).size()) / 1024.0;
    // QUORIX_BENCH_PDF names a file that keeps the last printout, to look at.
    const QString keep = qEnvironmentVariable("QUORIX_BENCH_PDF");
    // QFile::copy does not overwrite, so an earlier copy has to go first. With the variable unset
    // or empty nothing is kept.
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(file, keep);
    }
}
// A fixed count spares the library's search for a suitable number of iterations, which would
// repeat a slow printout.
BENCHMARK(BM_IndividualRankingPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints the same job as the PDF measurement, so the difference between the two is about what
// painting and writing the file cost. A new canvas each time keeps the drawings from piling up.
void BM_IndividualRankingRecorded(benchmark::State& st)
{
    Setup& s = setup();
    for (auto _ : st) {
        RecordingCanvas canvas;
        PrintJob j = s.job(canvas);
        if (IMPRMIRCLASINDIVIDUAL(j, {}) != Gymnasts)
            st.SkipWithError("the ranking was not printed whole");
        benchmark::DoNotOptimize(canvas.pageCount());
    }
}
BENCHMARK(BM_IndividualRankingRecorded)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadRankingRows(benchmark::State& st)
{
    Setup& s = setup();
    Database& db = *s.competition.db;
    for (auto _ : st) {
        // RanTot is stored as text, where 10 would sort before 2; the cast gives the order of the
        // places, and the name settles ties.
        const auto rows = db.select(QStringLiteral("SELECT * FROM gim ORDER BY CAST(RanTot AS INTEGER), cognoms"));
        const auto passages = db.select(QStringLiteral("SELECT * FROM Rot"));
        benchmark::DoNotOptimize(rows.size() + passages.size());
    }
}
BENCHMARK(BM_ReadRankingRows)->Unit(benchmark::kMillisecond);

} // namespace

// The platform is chosen while QApplication is constructed, so the variable must be set before it.
// The application also takes Qt's own options out of argc and argv before the benchmark library
// reports the ones it does not know.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
