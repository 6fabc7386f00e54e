// The judges' values read into memory: each number's rows in the order the engine would sort
// them by apparatus and then as stored, whatever order they were stored in.

#include "ranking/rot_snapshot.h"
#include "ranking_fixture.h"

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

} // namespace
