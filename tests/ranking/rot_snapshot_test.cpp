// The judges' values read into memory: each number's rows in the order the engine would sort
// them by apparatus and then as stored, whatever order they were stored in.

#include "common/score.h"
#include "ranking/rot_snapshot.h"
#include "ranking_fixture.h"

#include <algorithm>

using namespace kta;

namespace {

class RotSnapshotTest : public test::RankingFixture {
protected:
    // Each number's rows by their D (in thousandths) in the engine's own order.
    QStringList engineOrder(qint64 num)
    {
        QStringList out;
        for (const Row& r : db->select(QStringLiteral("SELECT Aparell, EXPEXE FROM Rot WHERE Num = ? "
                                                      "ORDER BY Aparell, rowid"),
                                       {num}))
            out << QString::number(parseScore(r[1].toString()).value_or(-1));
        return out;
    }
    static QStringList snapshotOrder(const RotSnapshot& s, qint64 num)
    {
        QStringList out;
        for (const RotRow* r : s.rowsOf(num, CategoryFilter{}))
            out << QString::number(r->dv.value_or(-1));
        return out;
    }
};

TEST_F(RotSnapshotTest, RowsOfANumberComeInApparatusThenStoredOrder)
{
    // Stored out of order, with two rows of one apparatus, one without apparatus and one whose
    // apparatus is no number.
    const std::vector<std::pair<int, QVariant>> stored{
        {5, 4}, {3, 2}, {5, 2}, {7, 1}, {5, 1}, {3, 1}, {5, 1}, {5, QVariant()}, {5, QStringLiteral("x")}, {5, 3}};
    int n = 0;
    for (const auto& [num, apparatus] : stored)
        insert(QStringLiteral("Rot"), {{"Num", num},
                                       {"Aparell", apparatus},
                                       {"Categoria", num == 7 ? QStringLiteral("Aleví") : QStringLiteral("ALEVÍ")},
                                       {"Subdivisio", n == 4 ? QVariant(2) : QVariant()},
                                       {"EXPEXE", QStringLiteral("%1.0").arg(++n)}});

    const RotSnapshot whole = RotSnapshot::read(*db);
    const RotSnapshot some = RotSnapshot::readCategory(*db, {5, 3}, QStringLiteral("aleví"));
    for (qint64 num : {3, 5}) {
        EXPECT_EQ(snapshotOrder(whole, num), engineOrder(num)) << num;
        EXPECT_EQ(snapshotOrder(some, num), engineOrder(num)) << num;
    }
    EXPECT_EQ(snapshotOrder(whole, 7), engineOrder(7));
    EXPECT_TRUE(snapshotOrder(some, 7).isEmpty());

    // The first of two rows of one apparatus is the performance.
    ASSERT_NE(whole.performance(5, 1, CategoryFilter{}), nullptr);
    EXPECT_EQ(whole.performance(5, 1, CategoryFilter{})->subdivision, 2);
    EXPECT_FALSE(whole.performance(5, 1, CategoryFilter{})->subdivisionNull);
    EXPECT_TRUE(whole.performance(5, 2, CategoryFilter{})->subdivisionNull);
    EXPECT_EQ(whole.performance(5, 1, CategoryFilter{})->dv, std::optional<Milli>(5000));

    // Both spellings of the category are one category, with or without the rows of its numbers.
    const CategoryFilter alevi{false, categoryKey(QStringLiteral("Aleví"))};
    EXPECT_EQ(whole.rowsOf(7, alevi).size(), 1u);
    EXPECT_TRUE(some.anyRow(alevi));
    EXPECT_FALSE(some.anyRow(CategoryFilter{false, categoryKey(QStringLiteral("Infantil"))}));
}

TEST_F(RotSnapshotTest, TheRowsOfSomeNumbersAreTheSameHoweverTheyAreFound)
{
    // Numbers stored as integers, out of order and with two rows of one apparatus; beside them
    // numbers stored as a fraction and as a text that fall between the numbers asked for, and a
    // number that is not asked for.
    const std::vector<std::pair<QVariant, int>> stored{
        {5, 4}, {3, 2}, {5, 2}, {4.5, 1}, {5, 1}, {3, 1}, {5, 1}, {QStringLiteral("4x"), 1}, {4, 3}, {7, 1}, {3, 3}};
    int n = 0;
    for (const auto& [num, apparatus] : stored) {
        ++n;
        insert(QStringLiteral("Rot"), {{"Num", num},
                                       {"Aparell", apparatus},
                                       {"Categoria", QStringLiteral("Aleví")},
                                       {"EXPEXE", QStringLiteral("%1.0").arg(n)},
                                       {"TOTALEXE", QStringLiteral("%1.5").arg(n + 8)},
                                       {"EXPEXE2", QStringLiteral("%1.0").arg(n + 1)},
                                       {"TOTAL2", QStringLiteral("%1.0").arg(n + 9)}});
    }
    ASSERT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Rot WHERE typeof(Num) <> 'integer'")).toInt(), 2);
    // What the engine finds for each number asked for: its rows in apparatus, then stored order.
    const auto text = [](const std::optional<Milli>& v) { return v ? formatEntry(*v) : QString(); };
    const auto engine = [&](const std::vector<qint64>& nums, bool secondVault) {
        QStringList out;
        const auto value = [&](const QVariant& v) { return text(parseScore(v.toString())); };
        for (qint64 num : nums)
            for (const Row& r : db->select(QStringLiteral("SELECT Num, Aparell, EXPEXE, TOTALEXE, TOTAL, EXPEXE2, TOTAL2 "
                                                          "FROM Rot WHERE Num IN (?) ORDER BY Aparell, rowid"),
                                           {num}))
                out << QStringLiteral("%1/%2 %3 %4 %5 %6 %7")
                           .arg(r[0].toString(), r[1].toString(), value(r[2]), value(r[3]), value(r[4]),
                                secondVault ? value(r[5]) : QString(), secondVault ? value(r[6]) : QString());
        return out;
    };
    const auto read = [&](const RotSnapshot& s, const std::vector<qint64>& nums) {
        QStringList out;
        for (qint64 num : nums)
            for (const RotRow* r : s.rowsOf(num, CategoryFilter{}))
                out << QStringLiteral("%1/%2 %3 %4 %5 %6 %7")
                           .arg(QString::number(r->num), QString::number(r->apparatus), text(r->dv), text(r->tv),
                                text(r->fv), text(r->d2v), text(r->f2v));
        return out;
    };
    // Numbers close together are read as one run of numbers, others one by one; with and without
    // the index that holds the judges' values, with and without the second vault's values.
    const struct {
        std::vector<qint64> nums;
        bool indexed;
        bool secondVault;
    } cases[] = {
        {{3, 5, 4}, false, true}, {{3, 5, 4}, true, true}, {{5, 3}, true, false}, {{5, 3}, false, false},
        {{3, 1000, 5}, false, true}, {{3, 1000, 5}, true, false}, {{5, 5, 5}, true, true}, {{4}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("numbers %1, %2, %3")
                         .arg(c.nums.size())
                         .arg(c.indexed ? QStringLiteral("indexed") : QStringLiteral("not indexed"))
                         .arg(c.secondVault ? QStringLiteral("both vaults") : QStringLiteral("first vault"))
                         .toStdString());
        if (c.indexed)
            ASSERT_NE(makeIndexIfMissing(*db, judgesValuesIndex()), IndexMaking::NotMade);
        else
            db->exec(QStringLiteral("DROP INDEX IF EXISTS Rot_NumValues"));
        const RotSnapshot s = RotSnapshot::readCategory(*db, c.nums, QStringLiteral("Aleví"), c.secondVault);
        std::vector<qint64> asked = c.nums;
        std::sort(asked.begin(), asked.end());
        asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
        EXPECT_EQ(read(s, asked), engine(asked, c.secondVault));
        EXPECT_TRUE(read(s, {7}).isEmpty());
    }

    // A number read again keeps what the snapshot read.
    RotSnapshot s = RotSnapshot::readCategory(*db, {3, 5}, QStringLiteral("Aleví"), false);
    db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = '9.0', EXPEXE2 = '9.5' WHERE Num = 5 AND Aparell = 4"));
    ASSERT_TRUE(s.refresh(*db, 5));
    EXPECT_EQ(read(s, {3, 5}), engine({3, 5}, false));
}

} // namespace
