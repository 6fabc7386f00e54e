#include "common/score.h"

#include <gtest/gtest.h>

using namespace kta;

struct ParseCase {
    const char* text;
    std::optional<Milli> expected;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseScore : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseScore, ReadsTypedAndStoredForms)
{
    const ParseCase c = GetParam();
    EXPECT_EQ(parseScore(QString::fromUtf8(c.text)), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseScore,
    ::testing::Values(ParseCase{"9.5", 9500}, ParseCase{"9,5", 9500}, ParseCase{" 09.500", 9500},
                      ParseCase{".5", 500}, ParseCase{",5", 500}, ParseCase{"10", 10000}, ParseCase{"0.000", 0},
                      ParseCase{"104.300", 104300}, ParseCase{" 54.350", 54350}, ParseCase{"-1.25", -1250},
                      ParseCase{"9.8765", 9877}, ParseCase{"9.8764", 9876}, ParseCase{"-9.8765", -9877},
                      ParseCase{"123", 123000}, ParseCase{"5.", 5000}, ParseCase{"", std::nullopt},
                      ParseCase{"   ", std::nullopt}, ParseCase{"abc", std::nullopt},
                      ParseCase{"9.5x", std::nullopt}, ParseCase{".", std::nullopt},
                      ParseCase{"1.2.3", std::nullopt}, ParseCase{"+3", 3000}));

struct FormatCase {
    Milli value;
    const char* entry;
    const char* result;
    const char* value000;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.value; }

class FormatFixed : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixed, GivesEveryFixedForm)
{
    const FormatCase c = GetParam();
    EXPECT_EQ(formatEntry(c.value), QString::fromUtf8(c.entry));
    EXPECT_EQ(formatResult(c.value), QString::fromUtf8(c.result));
    EXPECT_EQ(formatValue(c.value), QString::fromUtf8(c.value000));
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatFixed,
                         ::testing::Values(FormatCase{9500, "9.500", "09.500", "009.500"},
                                           FormatCase{0, "0.000", "00.000", "000.000"},
                                           FormatCase{54350, "54.350", "54.350", "054.350"},
                                           FormatCase{104300, "104.300", "104.300", "104.300"},
                                           FormatCase{5, "0.005", "00.005", "000.005"},
                                           FormatCase{-1500, "-1.500", "-01.500", "-001.500"}));

TEST(ScoreTotal, HasSevenCharactersOrTheZeroAndEmptyForms)
{
    EXPECT_EQ(formatTotal(54350), QStringLiteral(" 54.350"));
    EXPECT_EQ(formatTotal(9500), QStringLiteral(" 09.500"));
    EXPECT_EQ(formatTotal(104300), QStringLiteral("104.300"));
    EXPECT_EQ(formatTotal(99999), QStringLiteral(" 99.999"));
    EXPECT_EQ(formatTotal(100000), QStringLiteral("100.000"));
    EXPECT_EQ(formatTotal(0), QStringLiteral(" 0"));
    EXPECT_EQ(formatTotal(std::nullopt), QString());
    // Ordering the texts orders the totals.
    EXPECT_LT(formatTotal(9500), formatTotal(54350));
    EXPECT_LT(formatTotal(99999), formatTotal(104300));
    // And every form reads back to its value.
    for (Milli v : {Milli{9500}, Milli{54350}, Milli{104300}, Milli{0}})
        EXPECT_EQ(parseScore(formatTotal(v)), v);
}

TEST(ScoreApparatusResult, UsesZeroAndEmptyForms)
{
    EXPECT_EQ(formatApparatusResult(13000), QStringLiteral("13.000"));
    EXPECT_EQ(formatApparatusResult(0), QStringLiteral("0"));
    EXPECT_EQ(formatApparatusResult(std::nullopt), QString());
}

TEST(ScoreRounding, IsHalfAwayFromZeroWithoutBinaryNoise)
{
    EXPECT_EQ(toMilli(9.5), 9500);
    EXPECT_EQ(toMilli(1.0005), 1001);
    EXPECT_EQ(toMilli(-1.0005), -1001);
    EXPECT_EQ(toMilli(0.1 + 0.2), 300);
    EXPECT_EQ(toMilli(2.0004999), 2000);
    EXPECT_EQ(toMilli(13.0 / 3.0), 4333);
}

struct ValCase {
    const char* text;
    double expected;
};

void PrintTo(const ValCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class Val : public ::testing::TestWithParam<ValCase> {};

TEST_P(Val, ReadsTheLeadingNumber)
{
    EXPECT_DOUBLE_EQ(valOf(QString::fromUtf8(GetParam().text)), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, Val,
                         ::testing::Values(ValCase{"12", 12}, ValCase{"  12abc", 12}, ValCase{"abc", 0},
                                           ValCase{"", 0}, ValCase{"1 2 3", 123}, ValCase{"-4.5x", -4.5},
                                           ValCase{" 09.500", 9.5}, ValCase{"9,5", 9}, ValCase{"1e3", 1000},
                                           ValCase{".25", 0.25}, ValCase{"-", 0}));

TEST(ScoreRank, IsPlainDecimalText)
{
    EXPECT_EQ(formatRank(12), QStringLiteral("12"));
    EXPECT_EQ(formatRank(std::nullopt), QString());
    EXPECT_EQ(rankOf(QStringLiteral("12")), 12);
    EXPECT_EQ(rankOf(QString()), 0);
}

TEST(FormatDecimals, RoundsToFewerDecimals)
{
    EXPECT_EQ(formatDecimals(300, 1, 2), QStringLiteral("0.30"));
    EXPECT_EQ(formatDecimals(800, 1, 2), QStringLiteral("0.80"));
    EXPECT_EQ(formatDecimals(1255, 1, 2), QStringLiteral("1.26"));
    EXPECT_EQ(formatDecimals(-1255, 1, 2), QStringLiteral("-1.26"));
    EXPECT_EQ(formatDecimals(10500, 1, 2), QStringLiteral("10.50"));
    EXPECT_EQ(formatDecimals(9950, 2, 1), QStringLiteral("10.0"));
    EXPECT_EQ(formatDecimals(9500, 1, 0), QStringLiteral("10"));
    EXPECT_EQ(formatDecimals(-4, 1, 2), QStringLiteral("0.00"));
    EXPECT_EQ(formatDecimals(9500, 2, 3), QStringLiteral("09.500"));
}
