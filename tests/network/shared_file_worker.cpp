// One computer of the shared-file test: it validates, through the scoring table, two apparatus
// of every gymnast of a competition file that another process validates at the same time.
// Usage: shared_file_worker <competition file> <settings file> <apparatus> <apparatus>
// It prints one line: "validations N failures N seconds S longest_wait_ms W longest_ms V",
// where the wait is the time spent waiting for the file's write lock before a validation and
// the longest is the longest validation from the call of the gymnast to the commit.

#include "common/database.h"
#include "common/program_state.h"
#include "common/settings.h"
#include "scoring/score_desk.h"
#include "shared_file_values.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace kta;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: shared_file_worker <file> <settings> <apparatus> <apparatus>\n");
        return 2;
    }
    Settings::useFile(args.at(2));
    const int apparatus[2] = {args.at(3).toInt(), args.at(4).toInt()};

    ProgramState& s = state();
    test::setUpSharedComputer(s, args.at(1));

    int validations = 0, failures = 0;
    qint64 longestWait = 0, longest = 0;
    QElapsedTimer all;
    try {
        auto db = Database::open(args.at(1));
        ScoreDesk desk(*db, s);
        desk.setStation(test::sharedComputerStation());

        // Both computers go through the gymnasts in the same order, so that they write the same
        // gymnast's results at the same moment.
        std::vector<Row> gymnasts = db->select(QStringLiteral("SELECT Dorsal FROM gim ORDER BY Dorsal"));
        all.start();
        for (const Row& g : gymnasts) {
            const qint64 num = g[0].toLongLong();
            for (const int a : apparatus) {
                const std::optional<qint64> place =
                    db->scalar(QStringLiteral("SELECT OrdrePas FROM Rot WHERE Num = ? AND Aparell = ?"), {num, a})
                        .toLongLong();
                bool stored = false;
                for (int attempt = 0; attempt < 5 && !stored; ++attempt) {
                    QElapsedTimer one;
                    one.start();
                    if (desk.call(CallRequest(QString::number(num), listColumnOf(a), place)).kind !=
                        CallResult::Kind::Loaded) {
                        ++failures;
                        continue;
                    }
                    ScoreRow& row = desk.values().rows[0];
                    row.d = formatResult(test::sharedD(num, a));
                    row.e = {};
                    row.e[0] = formatResult(test::sharedE(num, a));
                    desk.recompute(0);
                    desk.setNotaModificada(true);
                    desk.setValidacioForcada(true);
                    QElapsedTimer wait;
                    wait.start();
                    try {
                        Transaction lock(*db); // the write lock, taken as the validation takes it
                        longestWait = std::max(longestWait, wait.elapsed());
                        const ValidationResult v = desk.validate();
                        if (v.kind == ValidationResult::Kind::Stored) {
                            lock.commit();
                            stored = true;
                        } else {
                            ++failures;
                        }
                    } catch (const DbError& e) {
                        ++failures;
                        std::fprintf(stderr, "%s\n", e.what());
                    }
                    desk.setValidacioForcada(false);
                    longest = std::max(longest, one.elapsed());
                }
                if (stored)
                    ++validations;
            }
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("validations %d failures %d seconds %.3f longest_wait_ms %lld longest_ms %lld\n", validations,
                failures, static_cast<double>(all.elapsed()) / 1000.0, static_cast<long long>(longestWait),
                static_cast<long long>(longest));
    return 0;
}
