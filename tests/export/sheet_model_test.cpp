// The planned sheet: score texts shortened, typed cells, and column deletions that carry the
// formulas along.

#include "common/score.h"
#include "export_fixture.h"

#include <vector>

using namespace kta;
using namespace kta::test;

// A leading space goes, and so does the zero in front of a two-digit integer part. A zero before
// three digits ("045.300") is kept, as is a lone "0", which would otherwise leave an empty text.
TEST(TreuZeros, ShortensScoreTexts)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {" 45.300", "45.300"}, {"45.300", "45.300"}, {"05.300", "5.300"}, {" 05.300", "5.300"}, {"09.500", "9.500"},
        {" 0", "0"},           {"10.000", "10.000"}, {"045.300", "045.300"}, {"100.000", "100.000"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TreuZeros(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

// English picks the ending by the number: 11 takes TH although it ends in 1, while 22 takes ND.
// Languages 1 and 4 use the same mark for each number. Zero gives an empty text.
TEST(Ordinals, TextsUpToNinthThenTheNumberWithItsMark)
{
    EXPECT_EQ(ordinalCaps(1, 1), QStringLiteral("PRIMERA"));
    EXPECT_EQ(ordinalCaps(9, 3), QStringLiteral("NINTH"));
    EXPECT_EQ(ordinalCaps(10, 1), QStringLiteral("10ª"));
    EXPECT_EQ(ordinalCaps(10, 3), QStringLiteral("10TH"));
    EXPECT_EQ(ordinalCaps(11, 3), QStringLiteral("11TH"));
    EXPECT_EQ(ordinalCaps(22, 3), QStringLiteral("22ND"));
    EXPECT_EQ(ordinalCaps(12, 4), QStringLiteral("12ª"));
    EXPECT_EQ(ordinalCaps(0, 1), QString());
}

// setNumberText() takes a point or a comma as the decimal sign and keeps what is no number as
// text, so "DNS" isn't lost. An empty text or a null value makes no cell. setValue() leaves "=1+1"
// a text; the formulas here go in through setFormula(). Dates are read day first, and an
// unreadable one stays a text.
TEST(SheetModel, NumberTextsBecomeNumbersAndOtherTextsStayTexts)
{
    SheetModel s;
    s.setNumberText(1, 1, QStringLiteral("45.300"));
    s.setNumberText(1, 2, QStringLiteral("9,5"));
    s.setNumberText(1, 3, QStringLiteral("DNS"));
    s.setNumberText(1, 4, QString());
    s.setValue(1, 5, QStringLiteral("=1+1"));
    s.setValue(1, 6, QVariant(12));
    s.setValue(1, 7, QVariant());
    s.setDateText(1, 8, QStringLiteral("07/03/2012"));
    s.setDateText(1, 9, QStringLiteral("sometime"));
    EXPECT_EQ(shown(s, 1, 1), QStringLiteral("n:45.3"));
    EXPECT_EQ(shown(s, 1, 2), QStringLiteral("n:9.5"));
    EXPECT_EQ(shown(s, 1, 3), QStringLiteral("t:DNS"));
    EXPECT_EQ(shown(s, 1, 4), QString());
    EXPECT_EQ(shown(s, 1, 5), QStringLiteral("t:=1+1"));
    EXPECT_EQ(shown(s, 1, 6), QStringLiteral("n:12"));
    EXPECT_EQ(shown(s, 1, 7), QString());
    EXPECT_EQ(shown(s, 1, 8), QStringLiteral("d:2012-03-07"));
    EXPECT_EQ(shown(s, 1, 9), QStringLiteral("t:sometime"));
}

TEST(SheetModel, DeletingAColumnMovesCellsSettingsAndFormulaReferences)
{
    SheetModel s;
    s.setColumn(3, 5, Align::Right);
    s.setColumn(9, 4, Align::Centre, QStringLiteral("0.0"));
    s.setColumn(10, 10, Align::Right);
    s.setNumber(7, 5, 10);
    s.setNumber(8, 5, 11.5);
    s.setNumber(7, 9, -0.5);
    s.setFormula(6, 5, QStringLiteral("=SUM(E7:E8)"));
    s.setFormula(6, 10, QStringLiteral("=SUM(E6:I6)"));

    // Column 10 moves to 9 with its width, and the range loses its last column: E6:I6 becomes
    // E6:H6. The -0.5 disappears with the deleted column.
    s.deleteColumn(9); // the end of E6:I6
    EXPECT_EQ(shown(s, 6, 9), QStringLiteral("f:=SUM(E6:H6)"));
    EXPECT_EQ(shown(s, 7, 9), QString());
    EXPECT_EQ(s.columns().at(9).width, 10);

    // Here both ends of each range move by one letter, E7:E8 to D7:D8, and the total's cell moves
    // from column 9 to 8.
    s.deleteColumn(3); // left of every reference
    EXPECT_EQ(shown(s, 6, 4), QStringLiteral("f:=SUM(D7:D8)"));
    EXPECT_EQ(shown(s, 6, 8), QStringLiteral("f:=SUM(D6:G6)"));
    EXPECT_EQ(s.columns().count(3), 0u);
    // D6 is worked out first as 10 + 11.5 = 21.5. The other cells of D6:G6 are empty and add
    // nothing.
    EXPECT_DOUBLE_EQ(*s.valueAt(6, 8), 21.5);
}

TEST(SheetModel, FormulaSumsOfScoresAreTheNumbersOfTheirThousandths)
{
    // A team row adds scores and a penalty: the sum it shows is the nearest double of the
    // exact thousandths, not the double sum with its binary noise (25.299999999999997).
    const struct {
        std::vector<const char*> scores;
        Milli sum;
    } cases[] = {
        {{"13.100", "12.200"}, 25300},
        {{"00.100", "00.200"}, 300},
        {{"09.800", "09.600", "09.700", "-0.300"}, 28800},
        {{"10.600", "12.000", "12.300", "12.500"}, 47400},
        {{"14.366", "13.733", "12.900", "13.466", "-0.500"}, 53965},
        {{"07.5", "00.001"}, 7501},
    };
    // The scores stand from row 2 down, with their sum in row 1. The second formula adds that sum
    // across the row, so a result must also stay exact when it passes through another formula. For
    // the first case: 13100 + 12200 = 25300 thousandths, which is 25.3.
    for (const auto& c : cases) {
        SheetModel s;
        int row = 1;
        for (const char* score : c.scores)
            s.setNumberText(++row, 5, QString::fromLatin1(score));
        s.setFormula(1, 5, QStringLiteral("=SUM(E2:E%1)").arg(row));
        s.setFormula(1, 10, QStringLiteral("=SUM(E1:I1)"));
        // An exact comparison on purpose: EXPECT_DOUBLE_EQ would accept the last-digit noise this
        // test is meant to catch.
        EXPECT_EQ(*s.valueAt(1, 5), fromMilli(c.sum)) << c.scores.front();
        EXPECT_EQ(*s.valueAt(1, 10), fromMilli(c.sum)) << c.scores.front();
    }
}

// The last two cases differ only in the third stored rank: 3 parts the equal totals, 2 leaves them
// tied. The row after a tie gets its own position, 4.
TEST(RankColumn, TiesShowAsEmptyCellsUnlessTheStoredRanksPartThem)
{
    const struct {
        bool tieBreak;
        const char* ranks[4];
        const char* shown[4];
    } cases[] = {
        {false, {"1", "2", "2", "4"}, {"1", "2", "", "4"}},
        {true, {"1", "2", "3", "4"}, {"1", "2", "3", "4"}},
        {true, {"1", "2", "2", "4"}, {"1", "2", "", "4"}},
    };
    const char* totals[4] = {" 52.300", " 51.000", " 51.000", " 50.200"};
    for (const auto& c : cases) {
        // A new object for each case, because next() judges a row against the one before it. The
        // rows have to be passed in sheet order.
        RankColumn rank(c.tieBreak, false);
        for (int i = 0; i < 4; ++i) {
            const auto n = rank.next(i + 1, QString::fromLatin1(totals[i]), QString::fromLatin1(c.ranks[i]), {});
            EXPECT_EQ(n ? QString::number(*n) : QString(), QString::fromLatin1(c.shown[i]))
                << "tie-break " << c.tieBreak << " row " << i + 1;
        }
    }
}
