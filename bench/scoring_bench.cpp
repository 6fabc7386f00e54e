// Validating one score at the scoring table of a shared competition: a category of 300
// gymnasts whose other three apparatus are scored, in a file of 300, 2,000 or 10,000 gymnasts
// (the others in categories of 300 of their own), the results ranked at once (the local network
// is on), against one bare transaction that makes the same writes by the same keys.
//
// Each form of the validation and its reference of the same writes, with the same arguments:
//   same performance again         BM_ValidateWithNetworkRerank/N
//                                  BM_BareSameWritesAsValidateWithNetworkRerank/N
//   first score                    BM_ValidateNextGymnast/file:N/otherComputer:0
//                                  BM_BareSameWritesAsValidateNextGymnast/file:N/otherComputer:0
//   after another table's write    BM_ValidateNextGymnast/file:N/otherComputer:1
//                                  BM_BareSameWritesAsValidateNextGymnast/file:N/otherComputer:1
// A reference of the same writes is recorded from the program's own validations (untimed): the
// rows and cells that differ afterwards, written again by rowid with plain prepared UPDATEs and
// no code of the program, one validation per transaction. Its counters say how many: "rows",
// "cells", and "row writes by the program" as the engine counted the program's statements (one
// more than "rows": the program writes her gymnast row twice, her results and then her ranks).
// BM_BareHerRowsAndRankCellPairs is an older, smaller reference: her two rows and about 25
// rows of two rank cells, whatever the form really writes.

#include "bench_competition.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/program_state.h"
#include "common/score.h"
#include "ranking/individual_ranks.h"
#include "scoring/score_desk.h"

#include <QCoreApplication>
#include <algorithm>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <random>

using namespace kta;

namespace {

constexpr int Gymnasts = 300;
constexpr int Scored = 150; // gymnasts whose floor is scored already

struct Competition {
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<Database> db;

    explicit Competition(int inFile)
    {
        file = dir.path() + QStringLiteral("/bench.mdb");
        createDatabase(DatabaseKind::Competition, file);
        db = Database::open(file);
        std::mt19937 random(20260101);
        std::uniform_int_distribution<int> difficulty(40, 55), execution(75, 88);
        Transaction tx(*db);
        Statement gim(*db,
                      QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, TotalSalt, Salt1, Parale, "
                                     "Barra, Terra, Total) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        Statement rot(*db,
                      QStringLiteral("INSERT INTO Rot (Num, Nom, Aparell, Categoria, Subdivisio, Rotacio, OrdrePas, "
                                     "EXPEXE, J1EXE, TOTALEXE, TOTAL, Control) "
                                     "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)"));
        for (int g = 0; g < inFile; ++g) {
            const int dorsal = 10 + g;
            // Her category first, then the others.
            const QString category =
                g < Gymnasts ? QStringLiteral("Juvenil") : QStringLiteral("Altra %1").arg(g / Gymnasts);
            const QString name = QStringLiteral("Gimnasta %1").arg(g, 4, 10, QLatin1Char('0'));
            Milli results[4]{};
            Milli total = 0;
            for (int a = 0; a < 4; ++a) {
                const bool scored = a < 3 || g < Scored;
                const Milli d = difficulty(random) * 100, e = execution(random) * 100;
                results[a] = scored ? d + e : 0;
                total += results[a];
                rot.reset();
                rot.bindAll({dorsal, name, a + 1, category, QString::number(a + 1), a * inFile + g,
                             scored ? QVariant(formatResult(d)) : QVariant(),
                             scored ? QVariant(formatResult(e)) : QVariant(),
                             scored ? QVariant(formatResult(d + e)) : QVariant(),
                             scored ? QVariant(formatResult(d + e)) : QVariant(), scored ? 1 : 0});
                rot.exec();
            }
            gim.reset();
            gim.bindAll({dorsal, name, category, QStringLiteral("Club %1").arg(g % 12), formatResult(results[0]),
                         formatResult(results[0]), formatResult(results[1]), formatResult(results[2]),
                         g < Scored ? QVariant(formatResult(results[3])) : QVariant(), formatTotal(total)});
            gim.exec();
        }
        tx.commit();
        RankingOptions o;
        o.perCategory = true;
        o.tieBreak = true;
        CrearRanquinIndividual(*db, o);
    }
};

// The files built so far, by their number of gymnasts.
std::map<int, Competition*>& files()
{
    static std::map<int, Competition*> built;
    return built;
}

// The file of that many gymnasts, built once.
Competition& competition(int inFile)
{
    auto& c = files()[inFile];
    if (!c)
        c = &bench::keep<Competition>(inFile);
    return *c;
}

ProgramState& benchState()
{
    ProgramState& s = state();
    s.HiHaJurat = 1;
    for (int a = 1; a <= 4; ++a)
        s.CensJutges[static_cast<size_t>(a)] = {1, 0, 4};
    s.ModeSalt = 1;
    s.OpcioRanquinCat = true;
    s.OpcioDesempat = true;
    return s;
}

// The writes of a validation as the program made them: each row it changed (by table and key)
// with the cells that differ afterwards, and their new values.
struct RowWrite {
    QString table;
    qint64 key = 0;
    QStringList columns;
    QVariantList values;
    QString sql; // its UPDATE by key
};
using ValidationWrites = std::vector<RowWrite>;

// Every row a validation of her category may write: her category's gymnasts and performances.
using RowsRead = std::map<std::pair<QString, qint64>, QVariantList>;
RowsRead categoryRows(Database& db)
{
    RowsRead out;
    for (const QString& table : {QStringLiteral("gim"), QStringLiteral("Rot")}) {
        const QString filter = table == QLatin1String("gim") ? QStringLiteral("Dorsal BETWEEN ? AND ?")
                                                              : QStringLiteral("Num BETWEEN ? AND ?");
        for (const Row& r : db.select(QStringLiteral("SELECT rowid, * FROM ") + table + QStringLiteral(" WHERE ") + filter,
                                      {10, 10 + Gymnasts - 1})) {
            QVariantList values = r.values();
            const qint64 key = values.takeFirst().toLongLong();
            out[{table, key}] = values;
        }
    }
    return out;
}

bool sameStored(const QVariant& a, const QVariant& b)
{
    return a.isNull() == b.isNull() && (a.isNull() || (a.typeId() == b.typeId() && a == b));
}

ValidationWrites writesBetween(Database& db, const RowsRead& before, const RowsRead& after)
{
    ValidationWrites out;
    for (const auto& [where, values] : after) {
        const QVariantList& was = before.at(where);
        RowWrite w;
        w.table = where.first;
        w.key = where.second;
        const QStringList names = db.columns(where.first);
        for (qsizetype c = 0; c < values.size(); ++c)
            if (!sameStored(was[c], values[c])) {
                w.columns << names[c];
                w.values << values[c];
            }
        if (w.columns.isEmpty())
            continue;
        QStringList sets;
        for (const QString& c : w.columns)
            sets << Database::quoted(c) + QStringLiteral(" = ?");
        w.sql = QStringLiteral("UPDATE ") + w.table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                QStringLiteral(" WHERE rowid = ?");
        out.push_back(std::move(w));
    }
    return out;
}

// One validation's writes in one bare transaction: each row by its key, one statement per set of
// changed columns kept prepared by the connection (as the program's statements are).
void writeBare(Database& db, const ValidationWrites& writes)
{
    Transaction tx(db);
    std::map<QString, std::unique_ptr<DirectStatement>> statements;
    for (const RowWrite& w : writes) {
        std::unique_ptr<DirectStatement>& st = statements[w.sql];
        if (!st)
            st = std::make_unique<DirectStatement>(db, w.sql);
        int position = 0;
        for (const QVariant& v : w.values)
            st->bind(position++, v);
        st->bind(position, w.key);
        st->run();
    }
    statements.clear();
    tx.commit();
}

// One validation's writes, as timed: kept out of line, so that an instruction count can take it
// alone (callgrind --toggle-collect='*writeOneValidation*'), without the untimed restores.
[[gnu::noinline]] void writeOneValidation(Database& db, const ValidationWrites& writes) { writeBare(db, writes); }

// The writes the program made in each validation of a run, measured untimed beforehand: the
// timed iterations make exactly them again, in the same order, from the same starting file.
struct RecordedRun {
    std::vector<ValidationWrites> validations;
    RowsRead start; // the category's rows before the first validation
    double rows = 0, cells = 0; // written per validation, on average
    double engineRows = 0;      // the rows the program's statements changed, as the engine counts them
};

void noteSizes(RecordedRun& run)
{
    for (const ValidationWrites& v : run.validations)
        for (const RowWrite& w : v) {
            run.rows += 1;
            run.cells += static_cast<double>(w.columns.size());
        }
    run.rows /= static_cast<double>(run.validations.size());
    run.cells /= static_cast<double>(run.validations.size());
    run.engineRows /= static_cast<double>(run.validations.size());
}

// Keeps one validation's writes, found between the rows before and after it, and checks them
// against the rows the engine saw the program change: her gymnast row twice (her results, then
// her ranks), every other row once. False, and the benchmark is told why, when they differ.
bool keepWrites(benchmark::State& bench, RecordedRun& run, Database& db, qint64 changed, const RowsRead& before,
                const RowsRead& after)
{
    ValidationWrites writes = writesBetween(db, before, after);
    if (changed != static_cast<qint64>(writes.size()) + 1) {
        bench.SkipWithError("the rows found changed are not the rows the program changed");
        return false;
    }
    run.engineRows += static_cast<double>(changed);
    run.validations.push_back(std::move(writes));
    return true;
}

// Puts the category's rows back as they were at the start of the run.
void restore(Database& db, const RecordedRun& run)
{
    const RowsRead now = categoryRows(db);
    writeBare(db, writesBetween(db, now, run.start));
}

// Another table of the network validates a vault of her category (one of the gymnasts scored
// already) through its own connection: the vault gets the next number of the validation log.
// (Writing the values the row already holds would change nothing in the file, and the other
// computer would go unseen.) Every connection to the file then finds what it read of it out of
// date, the engine's cache of the file's pages included.
void otherTableValidates(Database& other, int& elsewhere)
{
    other.exec(QStringLiteral("UPDATE Rot SET Control = 1, NumCon = (SELECT MAX(NumCon) FROM Rot) + 1 "
                              "WHERE Num = ? AND Aparell = 1"),
               {10 + elsewhere++ % Scored});
}

// The next performance to score, looked for when the organizer opens: in the files above the
// last validated row is early in passage order (her category's floor is half scored).
void BM_NextPerformanceToScore(benchmark::State& bench)
{
    Competition& c = competition(static_cast<int>(bench.range(0)));
    const StationOptions station;
    for (auto _ : bench) {
        const std::optional<qint64> next = BuscarSeguentOrdrePas(*c.db, station);
        if (!next) {
            bench.SkipWithError("no next performance");
            break;
        }
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_NextPerformanceToScore)->Arg(300)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The computer as a scoring table on a network that keeps its validation log: every validation
// ranks her category again at once.
void asScoringTable(ScoreDesk& desk)
{
    StationOptions station;
    station.rolTerminal = 1;
    station.xarxaLocal = true;
    station.registreNotes = true;
    desk.setStation(station);
}

// The floor of a gymnast in the middle of the category, scored in turn 13.000 and 13.500 so
// that every validation changes her all-around total and her category is ranked again.
void BM_ValidateWithNetworkRerank(benchmark::State& bench)
{
    Competition& c = competition(static_cast<int>(bench.range(0)));
    ScoreDesk desk(*c.db, benchState());
    asScoringTable(desk);
    static int turn = 0; // the score alternates across runs too
    for (auto _ : bench) {
        bench.PauseTiming();
        desk.call({QString::number(10 + Gymnasts - 1), 10});
        ScoreRow& row = desk.values().rows[0];
        row.d = QStringLiteral("05.000");
        row.e = {turn % 2 == 0 ? QStringLiteral("08.000") : QStringLiteral("08.500")};
        desk.recompute(0);
        desk.setNotaModificada(true);
        ++turn;
        bench.ResumeTiming();
        const ValidationResult v = desk.validate();
        if (v.kind != ValidationResult::Kind::Stored || !v.reranked) {
            bench.SkipWithError("the validation did not store and rank");
            break;
        }
    }
}
BENCHMARK(BM_ValidateWithNetworkRerank)->Arg(300)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Calls the gymnast at the desk, types her floor (D and one E) and validates it, untimed: the
// rows the engine changed, or -1 when it was not stored and ranked (the benchmark is told why).
qint64 validateRecorded(benchmark::State& bench, ScoreDesk& desk, Database& db, int number, const QString& d,
                        const QString& e)
{
    desk.call({QString::number(number), 10});
    ScoreRow& row = desk.values().rows[0];
    row.d = d;
    row.e = {e};
    desk.recompute(0);
    desk.setNotaModificada(true);
    const qint64 changes = db.scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
    const ValidationResult v = desk.validate();
    if (v.kind != ValidationResult::Kind::Stored || !v.reranked) {
        bench.SkipWithError("the validation did not store and rank");
        return -1;
    }
    return db.scalar(QStringLiteral("SELECT total_changes()")).toLongLong() - changes;
}

// The same writes as BM_ValidateWithNetworkRerank in bare transactions: two of its validations
// (13.000, then 13.500) recorded untimed after two that start the alternation, then each timed
// iteration writes the next one's rows and cells by their keys.
void BM_BareSameWritesAsValidateWithNetworkRerank(benchmark::State& bench)
{
    Competition& c = competition(static_cast<int>(bench.range(0)));
    RecordedRun run;
    {
        ScoreDesk desk(*c.db, benchState());
        asScoringTable(desk);
        RowsRead before;
        // The alternation starts from the score she does not hold, so that every validation changes her total.
        const int holds13 = c.db->scalar(QStringLiteral("SELECT Terra FROM gim WHERE Dorsal = ?"), {10 + Gymnasts - 1})
                                    .toString() == QLatin1String("13.000")
                                ? 1
                                : 0;
        for (int k = 0; k < 4; ++k) {
            if (k == 2)
                before = run.start = categoryRows(*c.db);
            const qint64 changed =
                validateRecorded(bench, desk, *c.db, 10 + Gymnasts - 1, QStringLiteral("05.000"),
                                 (k + holds13) % 2 == 0 ? QStringLiteral("08.000") : QStringLiteral("08.500"));
            if (changed < 0)
                return;
            if (k >= 2) {
                RowsRead after = categoryRows(*c.db);
                if (!keepWrites(bench, run, *c.db, changed, before, after))
                    return;
                before = std::move(after);
            }
        }
    }
    noteSizes(run);
    bench.counters["rows"] = run.rows;
    bench.counters["cells"] = run.cells;
    bench.counters["row writes by the program"] = run.engineRows;
    size_t next = 0;
    for (auto _ : bench) {
        writeOneValidation(*c.db, run.validations[next]);
        next = (next + 1) % run.validations.size();
    }
}
BENCHMARK(BM_BareSameWritesAsValidateWithNetworkRerank)->Arg(300)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// An older reference, not the same writes: one bare transaction of her performance's row, her
// results and as many rank cells as the ranking of her category writes when the same
// performance is scored again (about 50), in pairs over the first rows of her category, each
// row by its rowid (the rows looked up by number beforehand). With otherComputer, each time
// after another table's write (untimed), as in BM_ValidateNextGymnast: the transaction too finds
// its connection's cache of the file's pages out of date and reads the pages it writes again.
void BM_BareHerRowsAndRankCellPairs(benchmark::State& bench)
{
    Competition& c = competition(static_cast<int>(bench.range(0)));
    const bool otherComputer = bench.range(1) != 0;
    Database& db = *c.db;
    std::unique_ptr<Database> other = otherComputer ? Database::open(c.file) : nullptr;
    int elsewhere = 0;
    RankingOptions o = RankingOptions::from(benchState());
    LiveRankingScope which;
    which.category = QStringLiteral("Juvenil");
    db.exec(QStringLiteral("UPDATE gim SET Terra = '13.000', Total = ' 40.000' WHERE Dorsal = ?"), {10 + Gymnasts - 1});
    CrearRanquiMantenRed(db, o, which);
    db.exec(QStringLiteral("UPDATE gim SET Terra = '13.500', Total = ' 40.500' WHERE Dorsal = ?"), {10 + Gymnasts - 1});
    const int cells = CrearRanquiMantenRed(db, o, which).written;
    const int rows = std::max(1, (cells + 1) / 2);
    bench.counters["rank cells"] = cells;
    const qint64 rotRow = db.scalar(QStringLiteral("SELECT rowid FROM Rot WHERE Num = ? AND Aparell = 4"),
                                    {10 + Gymnasts - 1})
                              .toLongLong();
    std::vector<qint64> gimRows;
    for (const Row& r : db.select(QStringLiteral("SELECT rowid FROM gim WHERE Categoria = 'Juvenil' ORDER BY Dorsal")))
        gimRows.push_back(r[0].toLongLong());
    const qint64 herRow = gimRows.back();
    static int turn = 0;
    for (auto _ : bench) {
        if (otherComputer) {
            bench.PauseTiming();
            otherTableValidates(*other, elsewhere);
            bench.ResumeTiming();
        }
        const QString total = turn % 2 == 0 ? QStringLiteral("13.000") : QStringLiteral("13.500");
        ++turn;
        Transaction tx(db);
        db.exec(QStringLiteral("UPDATE Rot SET EXPEXE = ?, J1EXE = ?, TOTALEXE = ?, TOTAL = ?, Control = 1, NumCon = ? "
                               "WHERE rowid = ?"),
                {QStringLiteral("05.000"), QStringLiteral("08.000"), total, total, turn, rotRow});
        db.exec(QStringLiteral("UPDATE gim SET Terra = ?, Total = ? WHERE rowid = ?"),
                {total, QStringLiteral(" 40.000"), herRow});
        Statement ranks(db, QStringLiteral("UPDATE gim SET RanTer = ?, RanTot = ? WHERE rowid = ?"));
        for (int g = 0; g < rows; ++g) {
            ranks.reset();
            ranks.bindAll({(g + turn) % Gymnasts + 1, (g + 2 * turn) % Gymnasts + 1,
                           gimRows[static_cast<size_t>(g) % gimRows.size()]});
            ranks.exec();
        }
        tx.commit();
    }
}
BENCHMARK(BM_BareHerRowsAndRankCellPairs)
    ->ArgsProduct({{300, 2000, 10000}, {0, 1}})
    ->ArgNames({"file", "otherComputer"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// What a scoring table does all day: each validation is the first score of another gymnast's
// floor (her performance gets the next number of the validation log), above her other results so
// that her all-around total changes, and her category is ranked again. With otherComputer, another computer of the
// network validates a performance of her category between two of these validations, so that what
// this computer kept of its last re-rank no longer serves (as on a network of several tables).
// Untimed between validations: the other computer's write, calling the gymnast and typing her
// score. Once the gymnasts whose floor was unscored are all done, their floors are cleared
// again (untimed), which also makes the next re-rank read its category whole.
void BM_ValidateNextGymnast(benchmark::State& bench)
{
    Competition& c = competition(static_cast<int>(bench.range(0)));
    const bool otherComputer = bench.range(1) != 0;
    std::unique_ptr<Database> other = Database::open(c.file);
    ScoreDesk desk(*c.db, benchState());
    asScoringTable(desk);
    // Her category's gymnasts whose floor is unscored when the file is built (the last one is
    // the one the validation above scores again and again).
    constexpr int first = Scored, last = Gymnasts - 2;
    std::vector<QVariant> totals; // their all-around totals without the floor
    for (int g = first; g <= last; ++g)
        totals.push_back(c.db->scalar(QStringLiteral("SELECT Total FROM gim WHERE Dorsal = ?"), {10 + g}));
    const auto clearFloors = [&]() {
        Transaction tx(*c.db);
        c.db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = NULL, J1EXE = NULL, TOTALEXE = NULL, TOTAL = NULL, "
                                  "Control = 0, NumCon = NULL WHERE Aparell = 4 AND Num BETWEEN ? AND ?"),
                   {10 + first, 10 + last});
        for (int g = first; g <= last; ++g)
            c.db->exec(QStringLiteral("UPDATE gim SET Terra = NULL, Total = ? WHERE Dorsal = ?"),
                       {totals[static_cast<size_t>(g - first)], 10 + g});
        tx.commit();
    };
    clearFloors();
    int next = first, elsewhere = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        if (next > last) {
            clearFloors();
            next = first;
        }
        if (otherComputer)
            otherTableValidates(*other, elsewhere);
        desk.call({QString::number(10 + next++), 10});
        ScoreRow& row = desk.values().rows[0];
        row.d = QStringLiteral("06.000");
        row.e = {QStringLiteral("09.000")};
        desk.recompute(0);
        desk.setNotaModificada(true);
        bench.ResumeTiming();
        const ValidationResult v = desk.validate();
        if (v.kind != ValidationResult::Kind::Stored || !v.reranked) {
            bench.SkipWithError("the validation did not store and rank");
            break;
        }
    }
    clearFloors();
}
BENCHMARK(BM_ValidateNextGymnast)
    ->ArgsProduct({{300, 2000, 10000}, {0, 1}})
    ->ArgNames({"file", "otherComputer"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// The same writes as BM_ValidateNextGymnast in bare transactions, with the same arguments: the
// program's validations of one round of the gymnasts whose floor is unscored are recorded
// untimed, then each timed iteration writes one validation's rows and cells by their keys, in the
// same order; after the round the category is put back as it was at its start (untimed). With
// otherComputer, each time after another table's write (untimed), as there.
void BM_BareSameWritesAsValidateNextGymnast(benchmark::State& bench)
{
    Competition& c = competition(static_cast<int>(bench.range(0)));
    const bool otherComputer = bench.range(1) != 0;
    std::unique_ptr<Database> other = otherComputer ? Database::open(c.file) : nullptr;
    int elsewhere = 0;
    constexpr int first = Scored, last = Gymnasts - 2;
    RecordedRun run;
    {
        ScoreDesk desk(*c.db, benchState());
        asScoringTable(desk);
        run.start = categoryRows(*c.db);
        RowsRead before = run.start;
        for (int g = first; g <= last; ++g) {
            if (otherComputer) {
                // The other table's write is not hers: the rows are read again after it.
                otherTableValidates(*other, elsewhere);
                before = categoryRows(*c.db);
            }
            const qint64 changed =
                validateRecorded(bench, desk, *c.db, 10 + g, QStringLiteral("06.000"), QStringLiteral("09.000"));
            if (changed < 0)
                return;
            RowsRead after = categoryRows(*c.db);
            if (!keepWrites(bench, run, *c.db, changed, before, after))
                return;
            before = std::move(after);
        }
        restore(*c.db, run);
    }
    noteSizes(run);
    bench.counters["rows"] = run.rows;
    bench.counters["cells"] = run.cells;
    bench.counters["row writes by the program"] = run.engineRows;
    size_t next = 0;
    for (auto _ : bench) {
        if (next == run.validations.size() || otherComputer) {
            bench.PauseTiming();
            if (next == run.validations.size()) {
                restore(*c.db, run);
                next = 0;
            }
            if (otherComputer)
                otherTableValidates(*other, elsewhere);
            bench.ResumeTiming();
        }
        writeOneValidation(*c.db, run.validations[next++]);
    }
    restore(*c.db, run); // after the timed loop
}
BENCHMARK(BM_BareSameWritesAsValidateNextGymnast)
    ->ArgsProduct({{300, 2000, 10000}, {0, 1}})
    ->ArgNames({"file", "otherComputer"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
