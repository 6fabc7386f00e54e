// The ranking lists as data: position labels and the podium, the score as the list shows it,
// the walk to the next category with results, the paging rule and the ranking read from the
// ranks stored in the gymnasts' rows.

#include "display/ranking_list.h"
#include "organizer_fixture.h"

#include <gtest/gtest.h>

using namespace kta;
using namespace kta::test;

namespace {

std::vector<RankingRow> rowsOf(std::initializer_list<std::pair<const char*, const char*>> scoresAndRanks)
{
    std::vector<RankingRow> rows;
    for (const auto& [score, rank] : scoresAndRanks) {
        RankingRow r;
        r.score = score ? QVariant(QString::fromLatin1(score)) : QVariant();
        r.rank = QString::fromLatin1(rank);
        rows.push_back(r);
    }
    return rows;
}

QStringList labels(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromLatin1(t);
    return out;
}

class RankingListTest : public OrganizerFixture {};

} // namespace

TEST(RankingLabels, PlacesTiesAndThePodium)
{
    const auto scores = rowsOf({{" 48.100", "1"}, {" 47.900", "2"}, {" 47.900", "3"}, {" 47.500", "4"}});
    EXPECT_EQ(positionLabels(scores, false, false), labels({" 1.-", " 2.-", "", " 4.-"}));
    EXPECT_EQ(positionLabels(scores, false, true), labels({" 1.-", " 2.-", " 2.-", " 4.-"}));
    EXPECT_EQ(podiumLength(scores, false), 3);
    // Tie-breaks on: the stored ranks part the tied scores.
    EXPECT_EQ(positionLabels(scores, true, false), labels({" 1.-", " 2.-", " 3.-", " 4.-"}));
    EXPECT_EQ(podiumLength(scores, true), 3);
    // Tied on score and on rank by pairs.
    const auto pairs = rowsOf({{" 47.000", "1"}, {" 47.000", "1"}, {" 47.000", "3"}, {" 47.000", "3"}});
    EXPECT_EQ(positionLabels(pairs, true, true), labels({" 1.-", " 1.-", " 3.-", " 3.-"}));
    EXPECT_EQ(podiumLength(pairs, true), 4);
    // Two totals and an empty one: a podium of two; the third has no label.
    const auto two = rowsOf({{" 47.000", "1"}, {" 46.000", "2"}, {"", ""}});
    EXPECT_EQ(podiumLength(two, false), 2);
    EXPECT_EQ(positionLabels(two, false, false), labels({" 1.-", " 2.-", ""}));
    EXPECT_EQ(scoreShown(QString()), QStringLiteral("0"));
}

TEST(RankingScores, AsTheListShowsThem)
{
    const std::pair<const char*, const char*> cases[] = {
        {"045,600", "45.600"}, {"005,600", "5.600"}, {"145,600", "145.600"}, {"09.500", "9.500"},
        {" 45.600", " 45.600"}, {"13.250", "13.250"}, {"0", "0"}, {"x", "0"}, {"000.000", "0"},
    };
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(scoreShown(QString::fromLatin1(stored)), QString::fromLatin1(shown)) << stored;
}

TEST(RankingPaging, PagesCategoriesAndAtLeastOneRowPerPage)
{
    // The next category with results wraps past entry 0 and skips the empty ones.
    const QStringList entries{QStringLiteral("(Totes)"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    auto has = [](const QString& k) { return k != QLatin1String("C"); };
    EXPECT_EQ(nextCategoryWithResults(entries, 2, has), 1);
    EXPECT_EQ(nextCategoryWithResults(entries, 1, has), 2);
    EXPECT_EQ(nextCategoryWithResults(entries, 1, [](const QString&) { return false; }), 1);

    PageInput in;
    in.count = 20;
    in.perPage = 7;
    in.categoryEntry = 2;
    Page p = pageDown(in);
    EXPECT_EQ(p.top, 7);
    EXPECT_FALSE(p.finalLlistat);
    in.top = p.top;
    p = pageDown(in);
    EXPECT_EQ(p.top, 14);
    EXPECT_TRUE(p.finalLlistat);
    in.top = p.top;
    in.finalLlistat = true;
    EXPECT_EQ(pageDown(in).then, Page::Then::NextCategory);
    in.passarCategoria = false;
    EXPECT_EQ(pageDown(in).top, 0) << "back to the first page";
    in.startList = true;
    EXPECT_EQ(pageDown(in).top, 14) << "a start list stays";
    // A list that fits on one page goes on to the next category at once.
    PageInput one;
    one.count = 3;
    one.perPage = 7;
    one.categoryEntry = 1;
    EXPECT_EQ(pageDown(one).then, Page::Then::NextCategory);
    one.categoryEntry = 0;
    EXPECT_EQ(pageDown(one).then, Page::Then::Nothing);
    // No rows per page is one.
    PageInput zero;
    zero.count = 3;
    zero.perPage = 0;
    EXPECT_EQ(pageDown(zero).top, 1);
    EXPECT_EQ(pageUp(zero).top, 0);
}

TEST_F(RankingListTest, ReadsTheStoredRanksAndWritesNothing)
{
    gymnast(1, QStringLiteral("Alba"), {{"Categoria", QStringLiteral("A")}, {"Total", QStringLiteral(" 47.900")},
                                       {"RanTot", QStringLiteral("2")}, {"TotalSalt", QStringLiteral("13.000")},
                                       {"TotalSalt2", QStringLiteral("13.500")}, {"RanSal2", QStringLiteral("1")}});
    gymnast(2, QStringLiteral("Bet"), {{"Categoria", QStringLiteral("A")}, {"Total", QStringLiteral(" 48.100")},
                                      {"RanTot", QStringLiteral("1")}, {"TotalSalt", QStringLiteral("13.200")},
                                      {"TotalSalt2", QStringLiteral("13.100")}, {"RanSal2", QStringLiteral("2")}});
    gymnast(3, QStringLiteral("Cis"), {{"Categoria", QStringLiteral("A")}, {"Total", QStringLiteral(" 47.900")},
                                      {"RanTot", QStringLiteral("10")}});
    gymnast(4, QStringLiteral("Dani"), {{"Categoria", QStringLiteral("B")}, {"Total", QStringLiteral(" 50.000")}});
    const qint64 before = db->dataVersion();
    RankingChoice c;
    c.category = QStringLiteral("A");
    std::vector<RankingRow> rows = readRanking(*db, c);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].dorsal, 2);
    EXPECT_EQ(rows[1].dorsal, 1) << "rank 2 before rank 10 by value";
    c.ranksAsText = true;
    rows = readRanking(*db, c);
    EXPECT_EQ(rows[1].dorsal, 3) << "\"10\" before \"2\" as text";
    // The vault ranking of the mean of both vaults.
    c.screen = 3;
    c.secondVault = true;
    rows = readRanking(*db, c);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].dorsal, 1);
    EXPECT_EQ(rows[0].score.toString(), QStringLiteral("13.500"));
    EXPECT_TRUE(categoryHasResults(*db, 1, QStringLiteral("B"), false));
    EXPECT_FALSE(categoryHasResults(*db, 3, QStringLiteral("B"), false));
    EXPECT_EQ(db->dataVersion(), before);
}
