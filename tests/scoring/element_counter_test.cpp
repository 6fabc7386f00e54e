/*
 * Checks the arithmetic and text forms of a counter that builds a D value from elements of classes
 * A to G, connection values and a V.E. bonus. Key presses change the text of a box by one unit,
 * and elementCounterD then adds the boxes into one D text. The boxes hold text throughout, and an
 * empty box is not the same as a zero: if all are empty there is no D at all. Two tables of cases
 * drive the sum and the presses, and plain tests cover box forms, limits and units.
 */
#include "scoring/element_counter.h"

#include "qstring_print.h"

#include <gtest/gtest.h>

using namespace kta;

// One filling of the boxes and the D expected from it; an empty optional in d means that no D may
// be written.
struct CounterCase {
    const char* name;
    std::array<const char*, 7> counts; // A .. G
    const char* rc;
    const char* ve;
    std::optional<const char*> d;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of its raw bytes.
void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }

class ElementCounterSum : public ::testing::TestWithParam<CounterCase> {};

TEST_P(ElementCounterSum, WritesTheDValue)
{
    const CounterCase& c = GetParam();
    ElementCounts boxes;
    for (std::size_t i = 0; i < 7; ++i)
        boxes.counts[i] = QString::fromUtf8(c.counts[i]);
    boxes.rc = QString::fromUtf8(c.rc);
    boxes.ve = QString::fromUtf8(c.ve);
    const std::optional<QString> d = elementCounterD(boxes);
    // Stops the test if just one side has a value, so both optionals can be read below.
    ASSERT_EQ(d.has_value(), c.d.has_value());
    if (d) {
        EXPECT_EQ(*d, QString::fromUtf8(*c.d));
    }
}

// Worked case: two A, one C and three D give 0.2 + 0.3 + 1.2 = 1.7, and 0.60 of connections makes
// 02.300. Rounding follows each addition: .125 becomes 0.13, then 0.255 becomes 0.26, where a
// single rounding at the end would see 0.25. The cases are named by index, because GoogleTest does
// not accept spaces or punctuation in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElementCounterSum,
    ::testing::Values(
        CounterCase{"every box empty", {"", "", "", "", "", "", ""}, "", "", std::nullopt},
        CounterCase{"two A, one C, three D, R twice", {"2", "", "1", "3", "", "", ""}, "0.60", "", "02.300"},
        CounterCase{"one of each class", {"1", "1", "1", "1", "1", "1", "1"}, "", "", "02.800"},
        CounterCase{"each class alone: A", {"1", "", "", "", "", "", ""}, "", "", "00.100"},
        CounterCase{"each class alone: F", {"", "", "", "", "", "1", ""}, "", "", "00.600"},
        CounterCase{"each class alone: G", {"", "", "", "", "", "", "1"}, "", "", "00.700"},
        CounterCase{"many elements", {"", "", "", "9", "9", "", "9"}, "", "", "14.400"},
        CounterCase{"connection values only", {"", "", "", "", "", "", ""}, "0.80", "", "00.800"},
        CounterCase{"V.E. only", {"", "", "", "", "", "", ""}, "", "0.10", "00.100"},
        CounterCase{"counts, connections and V.E.", {"", "2", "", "", "", "", ""}, "0.80", "0.30", "01.500"},
        CounterCase{"a typed value rounds to two decimals", {"", "", "", "", "", "", ""}, ".333", "", "00.330"},
        CounterCase{"rounding after each addition", {"", "", "", "", "", "", ""}, ".125", ".125", "00.260"},
        CounterCase{"a filled box of zero", {"", "", "", "", "", "", ""}, "", "0", "00.000"}),
    [](const ::testing::TestParamInfo<CounterCase>& info) { return "case" + std::to_string(info.index); });

// One press on a caption: the text of its box before, whether a unit is added or taken, and the
// text after.
struct PressCase {
    ElementCaption caption;
    const char* before;
    bool add;
    const char* after;
};

void PrintTo(const PressCase& c, std::ostream* os)
{
    *os << static_cast<int>(c.caption) << " \"" << c.before << "\" " << (c.add ? "+" : "-");
}

class ElementCounterPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(ElementCounterPress, AddsOrTakesOneUnit)
{
    const PressCase c = GetParam();
    const QString before = QString::fromUtf8(c.before);
    // Relies on the enum order: A to G have the values 0 to 6 and count whole elements, while the
    // later captions change a bonus by their own amount.
    const QString after = static_cast<int>(c.caption) <= 6 ? pressCount(before, c.add)
                                                           : pressBonus(before, c.caption, c.add);
    EXPECT_EQ(after, QString::fromUtf8(c.after));
}

// R and C_ work on the same kind of text with steps of 0.30 and 0.50, so 0.50 plus R is 0.80, and
// taking C_ away leaves 0.30. Reaching zero empties the box, and taking from an empty box leaves
// it empty.
INSTANTIATE_TEST_SUITE_P(Cases, ElementCounterPress,
                         ::testing::Values(PressCase{ElementCaption::A, "", true, "1"},
                                           PressCase{ElementCaption::A, "1", false, ""},
                                           PressCase{ElementCaption::A, "", false, ""},
                                           PressCase{ElementCaption::D, "3", true, "4"},
                                           PressCase{ElementCaption::R, "", true, "0.30"},
                                           PressCase{ElementCaption::R, "0.30", true, "0.60"},
                                           PressCase{ElementCaption::C_, "", true, "0.50"},
                                           PressCase{ElementCaption::R, "0.50", true, "0.80"},
                                           PressCase{ElementCaption::C_, "0.80", false, "0.30"},
                                           PressCase{ElementCaption::R, "0.30", false, ""},
                                           PressCase{ElementCaption::VE, "0.10", false, ""},
                                           PressCase{ElementCaption::VE, "0.20", true, "0.30"},
                                           PressCase{ElementCaption::VE, "", false, ""}));

TEST(ElementCounterBoxes, KeepTheirForms)
{
    EXPECT_EQ(countText(QStringLiteral("0")), QString());
    EXPECT_EQ(countText(QStringLiteral("2")), QStringLiteral("2"));
    EXPECT_EQ(bonusText(QStringLiteral("0.3")), QStringLiteral("0.30"));
    EXPECT_EQ(bonusText(QStringLiteral(".5")), QStringLiteral("0.50"));
    EXPECT_EQ(bonusText(QStringLiteral("0.00")), QString());
    EXPECT_EQ(bonusText(QString()), QString());
    // The nearest double to 1.255 lies slightly below it, so rounding the binary value directly
    // would give 1.25; the half has to be rounded up as a decimal.
    EXPECT_EQ(bonusText(QStringLiteral("1.255")), QStringLiteral("1.26"));
    // No message means the value is accepted. The limit lies above 9.99, and 10 itself is already
    // refused.
    EXPECT_FALSE(checkBonusValue(QStringLiteral("9.99")));
    const std::optional<ScoreMessage> m = checkBonusValue(QStringLiteral("12"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->number, 238);
    EXPECT_EQ(m->title, 236);
    EXPECT_TRUE(checkBonusValue(QStringLiteral("10")));
}

TEST(ElementCounterUnits, FollowTheCaptions)
{
    // Units are in thousandths: 100 for A matches the 00.100 that a single A gives in the sum, and
    // 300 for R matches its step of 0.30.
    EXPECT_EQ(elementUnit(ElementCaption::A), 100);
    EXPECT_EQ(elementUnit(ElementCaption::G), 700);
    EXPECT_EQ(elementUnit(ElementCaption::R), 300);
    EXPECT_EQ(elementUnit(ElementCaption::C_), 500);
    EXPECT_EQ(elementUnit(ElementCaption::VE), 100);
}
