/*
 * Pins down how numbers pass between text, double and Milli, a whole number of thousandths in
 * which 9500 means 9.5. Tables of cases feed the strict reader parseScore, the lenient valOf and
 * the exact ReadNumber, and the fixed-width formatters are checked against literal texts. Some
 * tests tie the two directions together, so that what formatTotal writes, parseScore reads back.
 * Much of the rest concerns edges: ties in rounding, values past the limits, and the difference
 * between a zero and no score.
 */
#include "common/score.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace kta;

// An expected nullopt means the text is no score at all, which differs from a score of 0.
struct ParseCase {
    const char* text;
    std::optional<Milli> expected;
};

// googletest finds this by the argument's type and uses it to name a failing case. The quotes make
// blanks at either end visible.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseScore : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseScore, ReadsTypedAndStoredForms)
{
    // Both readers are held to the same table, so a form added to one must be added to the other.
    const ParseCase c = GetParam();
    EXPECT_EQ(parseScore(QString::fromUtf8(c.text)), c.expected) << c.text;
    // The same read straight from the stored bytes.
    EXPECT_EQ(parseScoreUtf8(QByteArrayView(c.text)), c.expected) << c.text;
}

// The whole text must be a number: "9.5x" is refused rather than read as 9.5. A fourth decimal
// rounds with the half away from zero, so 9.8765 gives 9877 and -9.8765 gives -9877. Blanks around
// the number are skipped, the no-break space (c2 a0) among them, but a middle dot (c2 b7) is no
// decimal sign. Those literals are split because a hex escape would otherwise swallow the digit
// after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseScore,
    ::testing::Values(ParseCase{"9.5", 9500}, ParseCase{"9,5", 9500}, ParseCase{" 09.500", 9500},
                      ParseCase{".5", 500}, ParseCase{",5", 500}, ParseCase{"10", 10000}, ParseCase{"0.000", 0},
                      ParseCase{"104.300", 104300}, ParseCase{" 54.350", 54350}, ParseCase{"-1.25", -1250},
                      ParseCase{"9.8765", 9877}, ParseCase{"9.8764", 9876}, ParseCase{"-9.8765", -9877},
                      ParseCase{"123", 123000}, ParseCase{"5.", 5000}, ParseCase{"", std::nullopt},
                      ParseCase{"   ", std::nullopt}, ParseCase{"abc", std::nullopt},
                      ParseCase{"9.5x", std::nullopt}, ParseCase{".", std::nullopt},
                      ParseCase{"1.2.3", std::nullopt}, ParseCase{"+3", 3000},
                      ParseCase{"\t9.5\r\n", 9500}, ParseCase{"\xc2\xa0" "9,5\xc2\xa0", 9500},
                      ParseCase{"9\xc2\xb7" "5", std::nullopt}));

// The three texts differ only in the least number of whole digits: one, two and three.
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

// The sign stands before the padding and does not count towards it, so -1500 becomes "-01.500".
// Padding is only a minimum: 104300 reads the same in all three forms.
INSTANTIATE_TEST_SUITE_P(Cases, FormatFixed,
                         ::testing::Values(FormatCase{9500, "9.500", "09.500", "009.500"},
                                           FormatCase{0, "0.000", "00.000", "000.000"},
                                           FormatCase{54350, "54.350", "54.350", "054.350"},
                                           FormatCase{104300, "104.300", "104.300", "104.300"},
                                           FormatCase{5, "0.005", "00.005", "000.005"},
                                           FormatCase{-1500, "-1.500", "-01.500", "-001.500"}));

TEST(ScoreTotal, HasSevenCharactersOrTheZeroAndEmptyForms)
{
    // Below 100 a space takes the place of the hundreds digit: 9500 gives " 09.500", seven
    // characters like "104.300".
    EXPECT_EQ(formatTotal(54350), QStringLiteral(" 54.350"));
    EXPECT_EQ(formatTotal(9500), QStringLiteral(" 09.500"));
    EXPECT_EQ(formatTotal(104300), QStringLiteral("104.300"));
    EXPECT_EQ(formatTotal(99999), QStringLiteral(" 99.999"));
    EXPECT_EQ(formatTotal(100000), QStringLiteral("100.000"));
    EXPECT_EQ(formatTotal(0), QStringLiteral(" 0"));
    EXPECT_EQ(formatTotal(std::nullopt), QString());
    // Ordering the texts orders the totals.
    EXPECT_LT(formatTotal(9500), formatTotal(54350));
    // The space sorts before every digit, so totals under 100 come before " 100" would matter: "
    // 99.999" is less than "104.300" as text too.
    EXPECT_LT(formatTotal(99999), formatTotal(104300));
    // And every form reads back to its value.
    for (Milli v : {Milli{9500}, Milli{54350}, Milli{104300}, Milli{0}})
        EXPECT_EQ(parseScore(formatTotal(v)), v);
}

TEST(ScoreApparatusResult, UsesZeroAndEmptyForms)
{
    EXPECT_EQ(formatApparatusResult(13000), QStringLiteral("13.000"));
    // Zero has no leading space here, whereas formatTotal gives " 0".
    EXPECT_EQ(formatApparatusResult(0), QStringLiteral("0"));
    EXPECT_EQ(formatApparatusResult(std::nullopt), QString());
}

TEST(ScoreRounding, IsHalfAwayFromZeroWithoutBinaryNoise)
{
    EXPECT_EQ(toMilli(9.5), 9500);
    // A double cannot hold 1.0005 exactly, so the tie has to be recognised in spite of a tiny
    // error either way.
    EXPECT_EQ(toMilli(1.0005), 1001);
    EXPECT_EQ(toMilli(-1.0005), -1001);
    // The sum is 0.30000000000000004 as a double and must still give 300.
    EXPECT_EQ(toMilli(0.1 + 0.2), 300);
    // 2000.4999 thousandths are truly below the half, so the allowance for binary error must not
    // lift them to 2001.
    EXPECT_EQ(toMilli(2.0004999), 2000);
    EXPECT_EQ(toMilli(13.0 / 3.0), 4333);
}

struct ValCase {
    const char* text;
    double expected;
};

void PrintTo(const ValCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class Val : public ::testing::TestWithParam<ValCase> {};

// Unlike parseScore, valOf takes what it can from the start of the text and gives 0 when there is
// nothing to take.
TEST_P(Val, ReadsTheLeadingNumber)
{
    EXPECT_DOUBLE_EQ(valOf(QString::fromUtf8(GetParam().text)), GetParam().expected) << GetParam().text;
}

// Blanks between digits are passed over, so "1 2 3" is 123. A comma ends the number: "9,5" is 9
// here, while parseScore reads 9500 thousandths.
INSTANTIATE_TEST_SUITE_P(Cases, Val,
                         ::testing::Values(ValCase{"12", 12}, ValCase{"  12abc", 12}, ValCase{"abc", 0},
                                           ValCase{"", 0}, ValCase{"1 2 3", 123}, ValCase{"-4.5x", -4.5},
                                           ValCase{" 09.500", 9.5}, ValCase{"9,5", 9}, ValCase{"1e3", 1000},
                                           ValCase{".25", 0.25}, ValCase{"-", 0}));

// The plain texts the files mostly hold are read straight from their digits: each gives the very
// value the full reading gives, to the last bit, and the forms beside them still read as before.
TEST(ValOfPlainTexts, GiveExactlyWhatTheFullReadingGives)
{
    QStringList texts;
    // Steps of 7 vary the last digit while keeping the run short. For m = 9506 the four texts are
    // "9.506", " 09.506", "950.6" and "9506".
    for (int m = 0; m <= 120000; m += 7) {
        texts << QString::number(m / 1000) + QLatin1Char('.') + QString::number(m % 1000).rightJustified(3, QLatin1Char('0'));
        // Builds on the text just added, so it must follow the line above directly.
        texts << QStringLiteral(" ") + texts.last().rightJustified(6, QLatin1Char('0'));
        texts << QString::number(m / 10) + QLatin1Char('.') + QString::number(m % 10);
        texts << QString::number(m);
    }
    // The edges of the plain form: 15 digits in all, with or without a point, and six decimals.
    texts << QStringLiteral("123456789012345") << QStringLiteral("12345678901234.5") << QStringLiteral("0.123456")
          << QStringLiteral("5.") << QStringLiteral("00012") << QStringLiteral("   7") << QStringLiteral("99999.999999");
    // Compares with ASSERT_EQ because EXPECT_DOUBLE_EQ would let the last bits differ.
    for (const QString& t : texts)
        ASSERT_EQ(valOf(t), t.trimmed().toDouble()) << t.toStdString();
    // Just beyond the plain forms: read in full.
    EXPECT_EQ(valOf(QStringLiteral("1234567890123456")), 1234567890123456.0);
    // Seven decimals, one more than the longest fraction in the list above.
    EXPECT_EQ(valOf(QStringLiteral("0.1234567")), 0.1234567);
    EXPECT_EQ(valOf(QStringLiteral("7 ")), 7.0);
    EXPECT_EQ(valOf(QStringLiteral("1.5.2")), 1.5);
    EXPECT_EQ(valOf(QStringLiteral("\t3")), 3.0);
    EXPECT_EQ(rankOf(QStringLiteral(" 12")), 12);
    // A rank is cut to its whole part, not rounded to 4.
    EXPECT_EQ(rankOf(QStringLiteral("3.9")), 3);
}

TEST(ScoreRank, IsPlainDecimalText)
{
    EXPECT_EQ(formatRank(12), QStringLiteral("12"));
    EXPECT_EQ(formatRank(std::nullopt), QString());
    EXPECT_EQ(rankOf(QStringLiteral("12")), 12);
    // A missing rank is written as empty text and reads back as 0, so the two cannot be told apart
    // after reading.
    EXPECT_EQ(rankOf(QString()), 0);
}

// The second argument is the least number of whole digits, the third the number of decimals.
TEST(FormatDecimals, RoundsToFewerDecimals)
{
    EXPECT_EQ(formatDecimals(300, 1, 2), QStringLiteral("0.30"));
    EXPECT_EQ(formatDecimals(800, 1, 2), QStringLiteral("0.80"));
    // 1.255 lies halfway between 1.25 and 1.26 and goes away from zero, as does its negative
    // below.
    EXPECT_EQ(formatDecimals(1255, 1, 2), QStringLiteral("1.26"));
    EXPECT_EQ(formatDecimals(-1255, 1, 2), QStringLiteral("-1.26"));
    EXPECT_EQ(formatDecimals(10500, 1, 2), QStringLiteral("10.50"));
    // Rounding 9.95 to one decimal carries into the whole part and adds a digit.
    EXPECT_EQ(formatDecimals(9950, 2, 1), QStringLiteral("10.0"));
    EXPECT_EQ(formatDecimals(9500, 1, 0), QStringLiteral("10"));
    // -0.004 rounds to zero, and the minus sign goes with it.
    EXPECT_EQ(formatDecimals(-4, 1, 2), QStringLiteral("0.00"));
    EXPECT_EQ(formatDecimals(9500, 2, 3), QStringLiteral("09.500"));
}

// cut drops the decimals past the third and rounded takes them into account. inRange turns false
// when the value had to be held at MaxMilli or its negative.
struct ReadCase {
    const char* text;
    bool number;
    Milli cut;
    Milli rounded;
    bool inRange;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ReadNumberTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberTest, ReadsTheLeadingNumberExactly)
{
    const ReadCase c = GetParam();
    const ReadNumber n = ReadNumber::read(QString::fromUtf8(c.text));
    EXPECT_EQ(n.isNumber(), c.number);
    EXPECT_EQ(n.cut(), c.cut);
    EXPECT_EQ(n.rounded(), c.rounded);
    EXPECT_EQ(n.inRange(), c.inRange);
}

// Text without a number gives zeros and still counts as in range, so isNumber must be asked to
// tell it from a real 0. An exponent without digits is ignored: "2e" is 2. "1.5E-2" is 0.015,
// hence 15. Twenty nines after "9." cut to 9999 but round to 10000.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadNumberTest,
    ::testing::Values(
        ReadCase{"9.5", true, 9500, 9500, true}, ReadCase{"9,5", true, 9500, 9500, true},
        ReadCase{" 09.500", true, 9500, 9500, true}, ReadCase{"9.5abc", true, 9500, 9500, true},
        ReadCase{".5", true, 500, 500, true}, ReadCase{"9.", true, 9000, 9000, true},
        ReadCase{"1 2", true, 12000, 12000, true}, ReadCase{"abc", false, 0, 0, true},
        ReadCase{"", false, 0, 0, true}, ReadCase{".", false, 0, 0, true}, ReadCase{"-", false, 0, 0, true},
        // Further decimals: cut, or rounded with the half away from zero, never moved by binary noise.
        ReadCase{"9.8765", true, 9876, 9877, true}, ReadCase{"4.35", true, 4350, 4350, true},
        ReadCase{"1.0005", true, 1000, 1001, true}, ReadCase{"-1.0005", true, -1000, -1001, true},
        ReadCase{"0.0004", true, 0, 0, true}, ReadCase{"0.00049999", true, 0, 0, true},
        ReadCase{"9.99999999999999999999", true, 9999, 10000, true},
        // Exponents, as the old reader takes them.
        ReadCase{"1e1", true, 10000, 10000, true}, ReadCase{"1.5E-2", true, 15, 15, true},
        ReadCase{"5e-7", true, 0, 0, true}, ReadCase{"2e", true, 2000, 2000, true},
        // Beyond every score: held at the limit with its sign, never wrapped round.
        ReadCase{"9e307", true, MaxMilli, MaxMilli, false}, ReadCase{"1e400", true, MaxMilli, MaxMilli, false},
        ReadCase{"-99999999999999", true, -MaxMilli, -MaxMilli, false},
        ReadCase{"-99999999999", true, -99999999999000, -99999999999000, true},
        ReadCase{"-1e99999999999999999999", true, -MaxMilli, -MaxMilli, false},
        ReadCase{"99999999999999999999", true, MaxMilli, MaxMilli, false}));

// Rounding first would give wrong answers at a limit: 9.99999999999999999999 rounds to 10000 yet
// is below it, and 99.9999999999999999 is exactly 100 once held in a double. Text without a number
// compares as 0.
TEST(ReadNumberTest, ComparesLimitsOnTheExactDigits)
{
    struct Case {
        const char* text;
        Milli limit;
        int expected;
    };
    const Case cases[] = {
        {"9.99999999999999999999", 10000, -1}, {"10.0000000000000001", 10000, 1}, {"10", 10000, 0},
        {"10,000", 10000, 0}, {"1e1", 10000, 0}, {"99.9999999999999999", 100000, -1},
        {"100.00000000000000001", 100000, 1}, {"5,5", 5000, 1}, {"-5", 0, -1}, {"-0", 0, 0},
        {"-0.0001", 0, -1}, {"-5.0001", -5000, -1}, {"-4.9999", -5000, 1}, {"1e400", 100000, 1},
        {"-1e400", -100000, -1}, {"", 0, 0}, {"abc", 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadNumber::read(QString::fromUtf8(c.text)).compare(c.limit), c.expected);
    }
    // The sign counts only when some digit is not zero: "-0.000" is plain zero, but "-0.0001" is
    // negative although it cuts to 0.
    EXPECT_TRUE(ReadNumber::read(QStringLiteral("-0.000")).isZero());
    EXPECT_FALSE(ReadNumber::read(QStringLiteral("-0.000")).isNegative());
    EXPECT_TRUE(ReadNumber::read(QStringLiteral("-0.0001")).isNegative());
    EXPECT_FALSE(ReadNumber::read(QStringLiteral("0.0001")).isZero());
    // With this choice only an exact tie goes down. 1.00051 is past the half and still rounds up
    // to 1001.
    EXPECT_EQ(ReadNumber::read(QStringLiteral("1.0005")).rounded(ReadNumber::Half::TowardZero), 1000);
    EXPECT_EQ(ReadNumber::read(QStringLiteral("1.00051")).rounded(ReadNumber::Half::TowardZero), 1001);
}

TEST(MeanOfTwoVaults, IsCutNotRounded)
{
    // Published results: no mean of two vaults is rounded up.
    EXPECT_EQ(meanOfTwoVaults(14933, 14900), 14916); // 14.9165
    // The sum 24833 is odd, and the half thousandth left over by halving is dropped: 12416.5
    // becomes 12416.
    EXPECT_EQ(meanOfTwoVaults(12433, 12400), 12416); // 12.4165
    EXPECT_EQ(meanOfTwoVaults(14700, 14699), 14699); // 14.6995
    EXPECT_EQ(meanOfTwoVaults(9500, 9700), 9600);
    EXPECT_EQ(meanOfTwoVaults(0, 1), 0);
}

// Converting a double that does not fit an integer type is undefined in C++, so the value has to
// be limited before the cast.
TEST(GuardedConversions, HoldOutOfRangeValuesAtTheLimit)
{
    // One more than the largest int, the first value that no longer fits.
    EXPECT_EQ(valWhole<int>(QStringLiteral("2147483648")), std::numeric_limits<int>::max());
    EXPECT_EQ(valWhole<int>(QStringLiteral("-9e307")), std::numeric_limits<int>::min());
    EXPECT_EQ(valWhole<int>(QStringLiteral("36.9")), 36);
    EXPECT_EQ(valWhole<qint16>(QStringLiteral("99999")), std::numeric_limits<qint16>::max());
    EXPECT_EQ(valWhole<qint16>(QStringLiteral("3")), 3);
    EXPECT_EQ(valWhole<qint64>(QStringLiteral("9e307")), std::numeric_limits<qint64>::max());
    // NaN is neither above nor below a limit, so it needs an answer of its own: 0.
    EXPECT_EQ(wholeNumber<int>(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(rankOf(QStringLiteral("99999999999")), std::numeric_limits<int>::max());
    EXPECT_EQ(toMilli(9e307), MaxMilli);
    // The lower limit is the negative of the upper one, not the smallest value the type can hold.
    EXPECT_EQ(toMilli(-9e307), -MaxMilli);
    EXPECT_EQ(toMilli(std::numeric_limits<double>::quiet_NaN()), 0);
}

// A value that cannot belong to its field gives nullopt instead of being held at a limit, so a
// damaged text does not turn into a score.
TEST(StoredScore, ReadsOnlyValuesThatCanBeScoresOfTheirField)
{
    struct Case {
        const char* text;
        ScoreField field;
        std::optional<Milli> expected;
    };
    // An apparatus score lies from 0 to 99.999 and a total from 0 to 999.999, so 105.200 is
    // accepted only as a total. The limit applies after rounding: 99.9995 becomes 100000
    // thousandths and is refused. "0" is a real score of zero, while empty text and "abc" are
    // none.
    const Case cases[] = {
        {"09.500", ScoreField::Apparatus, 9500},
        {"0", ScoreField::Apparatus, 0},
        {" 9,5", ScoreField::Apparatus, 9500},
        {"99.999", ScoreField::Apparatus, 99999},
        {"100", ScoreField::Apparatus, std::nullopt},
        {"99.9995", ScoreField::Apparatus, std::nullopt}, // rounds to 100
        {"-5", ScoreField::Apparatus, std::nullopt},
        {"-0.001", ScoreField::Apparatus, std::nullopt},
        {"2147483648", ScoreField::Apparatus, std::nullopt},
        {"1e400", ScoreField::Apparatus, std::nullopt},
        {"abc", ScoreField::Apparatus, std::nullopt},
        {"", ScoreField::Apparatus, std::nullopt},
        {" 54.350", ScoreField::Total, 54350},
        {"105.200", ScoreField::Total, 105200},
        {"999.999", ScoreField::Total, 999999},
        {" 0", ScoreField::Total, 0},
        {"1000", ScoreField::Total, std::nullopt},
        {"1500000000185.300", ScoreField::Total, std::nullopt},
        {"-5", ScoreField::Total, std::nullopt},
        {"105.200", ScoreField::Apparatus, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storedScore(QString::fromUtf8(c.text), c.field), c.expected) << c.text;
}
