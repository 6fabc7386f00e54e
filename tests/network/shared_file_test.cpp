// Two processes on one competition file stand for two computers validating at once: every
// performance keeps what was typed for it, every total is the sum of its results, the score log
// has every performance, and the file stays sound.

#include "common/database.h"
#include "common/databases.h"
#include "common/score.h"
#include "shared_file_values.h"
#include "test_support.h"

#include <QProcess>
#include <QRegularExpression>
#include <iostream>

using namespace kta;

namespace {

// Builds a competition file, lets two worker processes validate it at the same time and then
// compares every stored result with the values the workers typed. One worker takes apparatus 1 and
// 3 and the other 2 and 4, so they never validate the same performance but do meet on each
// gymnast's row of totals, where an update could be lost. Each worker prints one line of figures,
// which is read back into a WorkerReport. The expected scores are computed again from the
// gymnast's number and the apparatus, so nothing but the file and that line passes between the
// processes.
struct WorkerReport {
    int validations = 0;
    // Counts attempts, not performances: a worker tries each performance up to five times, so a
    // run can have failures here and still validate everything.
    int failures = 0;
    double seconds = 0;
    qint64 longestWaitMs = 0;
    qint64 longestMs = 0;
};

// A line that does not match gives a report of zeros, so a worker that printed nothing fails the
// check on the number of validations.
WorkerReport readReport(const QString& line)
{
    static const QRegularExpression form(QStringLiteral(
        R"(validations (\d+) failures (\d+) seconds ([\d.]+) longest_wait_ms (\d+) longest_ms (\d+))"));
    WorkerReport r;
    const QRegularExpressionMatch m = form.match(line);
    if (!m.hasMatch())
        return r;
    r.validations = m.captured(1).toInt();
    r.failures = m.captured(2).toInt();
    r.seconds = m.captured(3).toDouble();
    r.longestWaitMs = m.captured(4).toLongLong();
    r.longestMs = m.captured(5).toLongLong();
    return r;
}

class SharedFileTest : public test::IsolatedTest {
protected:
    // 500 gymnasts in 10 categories, each with one performance on each of the four apparatus.
    void build()
    {
        file = path(QStringLiteral("shared.mdb"));
        createDatabase(DatabaseKind::Competition, file);
        auto db = Database::open(file);
        // All 2,500 rows, 500 gymnasts and 2,000 performances, go in with a single commit.
        Transaction tx(*db);
        Statement gim(*db, QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club) VALUES (?, ?, ?, ?)"));
        // Control starts at 0, so every performance is still to be validated.
        Statement rot(*db, QStringLiteral("INSERT INTO Rot (Num, Nom, Aparell, Categoria, Subdivisio, Rotacio, "
                                          "OrdrePas, Control) VALUES (?, ?, ?, ?, 1, ?, ?, 0)"));
        for (int g = 0; g < test::SharedGymnasts; ++g) {
            const int num = 100 + g;
            const QString name = QStringLiteral("Gimnasta %1").arg(g, 3, 10, QLatin1Char('0'));
            // The remainder spreads the gymnasts evenly, 50 to a category, with neighbouring
            // numbers in different categories.
            const QString category = QStringLiteral("Cat %1").arg(g % test::SharedCategories);
            gim.reset();
            gim.bindAll({num, name, category, QStringLiteral("Club %1").arg(g % 25)});
            gim.exec();
            for (int a = 1; a <= 4; ++a) {
                rot.reset();
                // The last value is a place in the order of passage that no other row has: the
                // first gymnast on apparatus 2 gets 500 + 0 + 1 = 501, and the last one on
                // apparatus 4 gets 2,000. The worker looks it up to call the performance.
                rot.bindAll({num, name, a, category, QString::number(a), (a - 1) * test::SharedGymnasts + g + 1});
                rot.exec();
            }
        }
        tx.commit();
    }

    // Empty until build() sets it, so a test has to call build() first.
    QString file;
};

} // namespace

TEST_F(SharedFileTest, TwoComputersValidatingTheSameGymnastsLoseNoUpdate)
{
    build();
    QProcess first, second;
    const QString worker = QStringLiteral(SHARED_FILE_WORKER);
    // Each worker has its own settings file; only the competition file is shared. Both are started
    // before either is waited for, so that their runs overlap.
    first.start(worker, {file, path(QStringLiteral("first.ini")), QStringLiteral("1"), QStringLiteral("3")});
    second.start(worker, {file, path(QStringLiteral("second.ini")), QStringLiteral("2"), QStringLiteral("4")});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(second.waitForStarted(10000));
    ASSERT_TRUE(first.waitForFinished(240000));
    ASSERT_TRUE(second.waitForFinished(240000));
    // Exit code 0 does not mean that everything was stored, as failed attempts are only counted.
    // The numbers of validations are checked further down for that reason.
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    const WorkerReport a = readReport(QString::fromUtf8(first.readAllStandardOutput()));
    const WorkerReport b = readReport(QString::fromUtf8(second.readAllStandardOutput()));
    for (const WorkerReport& r : {a, b}) {
        std::cout << "[ shared   ] " << r.validations << " validations in " << r.seconds << " s: "
                  << (r.seconds > 0 ? r.validations / r.seconds : 0.0) << " per second; longest wait for the lock "
                  << r.longestWaitMs << " ms; longest validation " << r.longestMs << " ms; failed attempts "
                  << r.failures << "\n";
    }
    EXPECT_EQ(a.validations, 2 * test::SharedGymnasts);
    EXPECT_EQ(b.validations, 2 * test::SharedGymnasts);

    // Opened after both workers have ended, so the checks read the final state.
    auto db = Database::open(file);
    EXPECT_TRUE(db->integrityOk());
    // Every performance validated with the values typed for it.
    int wrong = 0;
    for (const Row& r : db->select(QStringLiteral("SELECT Num, Aparell, Control, EXPEXE, TOTAL, NumCon FROM Rot"))) {
        const qint64 num = r[0].toLongLong();
        const int a = r[1].toInt();
        // Gymnast 100 on apparatus 1 has D 3000 + 13 * 100 = 4300 and E 7000 + 3 * 100 = 7300, in
        // thousandths, so her total has to be 11.600.
        const Milli d = test::sharedD(num, a), e = test::sharedE(num, a);
        if (r[2].toInt() != 1 || r[3].toString() != formatResult(d) || r[4].toString() != formatResult(d + e) ||
            r[5].isNull()) {
            // Every wrong row is counted, but only the first five are described, to keep the
            // output short.
            if (++wrong <= 5)
                ADD_FAILURE() << "performance " << num << " on " << a << ": " << r[2].toInt() << " "
                              << r[3].toString().toStdString() << " " << r[4].toString().toStdString();
        }
    }
    EXPECT_EQ(wrong, 0);
    // Every total the sum of the gymnast's four results.
    int badTotals = 0;
    for (const Row& g : db->select(QStringLiteral("SELECT Dorsal, TotalSalt, Parale, Barra, Terra, Total FROM gim"))) {
        // For gymnast 100 the four results are 11.600, 11.200, 12.800 and 12.400, which make
        // 48.000.
        Milli sum = 0;
        for (int a = 1; a <= 4; ++a)
            sum += test::sharedD(g[0].toLongLong(), a) + test::sharedE(g[0].toLongLong(), a);
        Milli parts = 0;
        // A column without a readable score counts as -1, so that it cannot pass for a score of
        // zero.
        for (int c = 1; c <= 4; ++c)
            parts += parseScore(g[c].toString()).value_or(-1);
        // The four columns and the stored total are each compared with the expected sum; two wrong
        // values that agree with each other would still be found.
        if (parts != sum || parseScore(g[5].toString()).value_or(-1) != sum) {
            if (++badTotals <= 5)
                ADD_FAILURE() << "gymnast " << g[0].toLongLong() << ": total " << g[5].toString().toStdString();
        }
    }
    EXPECT_EQ(badTotals, 0);
    // The score log: 2,000 rows, each with its own number.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(DISTINCT NumCon) FROM Rot WHERE Control = 1")).toInt(),
              4 * test::SharedGymnasts);
}
