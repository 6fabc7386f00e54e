/*
 * Checks the score arithmetic of an exercise, working on texts as they stand in the entry boxes.
 * Table rows give D, E, the penalty and the scoring rules; the fixtures turn these into a panel or
 * three loose texts, run the calculation and compare the resulting texts. Further tests cover the
 * second vault's row, the mean of the judges and the checks that normalise a box before it is
 * added up. Nothing is shared between tests, as each builds its own options and panel.
 */
#include "scoring/exercise_score.h"

#include "qstring_print.h"

#include <gtest/gtest.h>

using namespace kta;

namespace {

// Bit values, so that one table row can switch on several rules at once: Codi2005 | EDeduction is
// 5 and sets both options. The combination is an int, which is why the case structs hold rules as
// int.
enum Rules { None = 0, Codi2005 = 1, AgeFig = 2, EDeduction = 4 };

// maximaE is in thousandths, so the default 10000 stands for 10.000. With EDeduction a typed
// 01.500 then counts as 8.500.
ScoringOptions optionsFor(int rules, Milli maximaE = 10000)
{
    ScoringOptions o;
    o.codi2005 = (rules & Codi2005) != 0;
    o.ageFig = (rules & AgeFig) != 0;
    o.notaEDeduccio = (rules & EDeduction) != 0;
    o.notaMaximaE = maximaE;
    return o;
}

// Takes at most six values, since the index into the array is not checked. Boxes beyond the list
// stay null strings and count as not typed.
std::array<QString, 6> judges(const std::vector<const char*>& values)
{
    std::array<QString, 6> e;
    std::size_t i = 0;
    for (const char* v : values)
        e[i++] = QString::fromUtf8(v);
    return e;
}

} // namespace

struct ExerciseCase {
    const char* name;
    int rules;
    const char* d;
    std::vector<const char*> e;
    const char* penalty;
    // The sum of D and E before the penalty; total is the same sum after it. With D 04.000, a mean
    // of 8.375 and a penalty of 00.100 they are 12.375 and 12.275.
    const char* totalExe;
    const char* eLabel;
    const char* total;
};

// GoogleTest finds this by the argument's type and prints the case name in failure messages. The
// test names themselves are built from the index, because they may not contain spaces or commas.
void PrintTo(const ExerciseCase& c, std::ostream* os) { *os << c.name; }

class CalcularNotaETest : public ::testing::TestWithParam<ExerciseCase> {};

TEST_P(CalcularNotaETest, GivesTheTextsOfTheRow)
{
    const ExerciseCase& c = GetParam();
    ScorePanel panel;
    panel[0].d = QString::fromUtf8(c.d);
    panel[0].e = judges(c.e);
    panel[0].penalty = QString::fromUtf8(c.penalty);
    CalcularNotaE(panel, optionsFor(c.rules));
    EXPECT_EQ(panel[0].totalExe, QString::fromUtf8(c.totalExe));
    // Where both D and E are typed, the expected label is the distance between D and totalExe, not
    // simply the judges' mean. Older code with D 10.300 and a deduction of 00.200 gives 10.100,
    // capped to 10.000, so the label reads -0.300.
    EXPECT_EQ(panel[0].eLabel, QString::fromUtf8(c.eLabel));
    EXPECT_EQ(panel[0].total, QString::fromUtf8(c.total));
}

// The judges' values are as the checks leave them ("08.500"); short forms read the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalcularNotaETest,
    ::testing::Values(
        ExerciseCase{"nothing typed", None, "", {}, "01.000", "", "", ""},
        ExerciseCase{"D without E", None, "05.400", {}, "00.300", "05.400", "", "05.100"},
        ExerciseCase{"D without E, E as deduction", EDeduction, "05.400", {}, "", "15.400", "", "15.400"},
        ExerciseCase{"E without D", None, "", {"08.500"}, "", "08.500", "8.500", "08.500"},
        ExerciseCase{"one judge", None, "05.000", {"08.100"}, "", "13.100", "8.100", "13.100"},
        ExerciseCase{"two judges", None, "05.000", {"08.000", "08.500"}, "", "13.250", "8.250", "13.250"},
        ExerciseCase{"three judges, none dropped", None, "05.000", {"08.000", "08.500", "09.000"}, "", "13.500",
                     "8.500", "13.500"},
        ExerciseCase{"three judges, mean rounded", None, "", {"08.100", "08.200", "08.200"}, "", "08.167", "8.167",
                     "08.167"},
        ExerciseCase{"four judges, highest and lowest dropped", None, "05.400",
                     {"08.000", "08.500", "08.700", "09.000"}, "", "14.000", "8.600", "14.000"},
        ExerciseCase{"five judges, one of equal values dropped", None, "",
                     {"08.500", "08.500", "08.500", "09.000", "09.000"}, "", "08.667", "8.667", "08.667"},
        ExerciseCase{"six judges", None, "04.000", {"07.000", "08.000", "08.000", "08.500", "09.000", "09.500"},
                     "00.100", "12.375", "8.375", "12.275"},
        ExerciseCase{"penalty larger than the total", None, "02.000", {"03.000"}, "06.000", "05.000", "3.000", "0"},
        ExerciseCase{"penalty equal to the total", None, "02.000", {"03.000"}, "05.000", "05.000", "3.000", "0"},
        ExerciseCase{"zero D and zero E", None, "0", {"0"}, "", "0", "0.000", "0"},
        ExerciseCase{"E as deduction", EDeduction, "05.000", {"01.500", "01.500", "01.500"}, "", "13.500",
                     "8.500", "13.500"},
        ExerciseCase{"older code", Codi2005, "10.000", {"00.300", "00.500", "00.400"}, "00.100", "09.600",
                     "-0.400", "09.500"},
        ExerciseCase{"older code, no deductions", Codi2005, "10.000", {}, "", "10.000", "", "10.000"},
        ExerciseCase{"older code, bonus above 10", Codi2005, "10.300", {}, "", "10.000", "", "10.000"},
        ExerciseCase{"older code, bonus and a deduction", Codi2005, "10.300", {"00.200"}, "00.100", "10.000",
                     "-0.300", "09.900"},
        ExerciseCase{"older code ignores E as deduction", Codi2005 | EDeduction, "09.000", {"00.500"}, "",
                     "08.500", "-0.500", "08.500"},
        ExerciseCase{"Age Group FIG, no cap", AgeFig, "12.000", {"01.400", "01.500", "01.600"}, "", "10.500",
                     "1.500", "10.500"},
        ExerciseCase{"Age Group FIG with penalty", AgeFig, "12.000", {"01.500"}, "00.300", "10.500", "1.500",
                     "10.200"},
        ExerciseCase{"deductions larger than D", AgeFig, "01.000", {"02.000"}, "", "0", "1.000", "0"},
        ExerciseCase{"text that is not a number reads as 0", None, "5x", {"abc"}, "", "05.000", "0.000",
                     "05.000"},
        // Every box is read like the score check reads it: a comma is the decimal point.
        ExerciseCase{"comma values", None, "5,4", {"8,5"}, "0,3", "13.900", "8.500", "13.600"}),
    [](const ::testing::TestParamInfo<ExerciseCase>& info) { return "case" + std::to_string(info.index); });

TEST(CalcularNotaE2Test, SecondVaultLeavesTheFirstRowAlone)
{
    ScorePanel panel;
    panel[0].d = QStringLiteral("05.000");
    panel[0].e = judges({"08.000"});
    // Marker texts that no calculation could produce: working out the first row, 05.000 and
    // 08.000, would replace them with 13.000.
    panel[0].totalExe = QStringLiteral("kept");
    panel[0].total = QStringLiteral("kept");
    panel[1].d = QStringLiteral("05.200");
    panel[1].e = judges({"08.800", "09.000", "09.200", "08.600"});
    panel[1].penalty = QStringLiteral("00.100");
    CalcularNotaE2(panel, optionsFor(None));
    // Of the four E values 08.600 and 09.200 are dropped, leaving a mean of 8.900; with D 05.200
    // that makes 14.100, and 14.000 after the penalty.
    EXPECT_EQ(panel[1].totalExe, QStringLiteral("14.100"));
    EXPECT_EQ(panel[1].eLabel, QStringLiteral("8.900"));
    EXPECT_EQ(panel[1].total, QStringLiteral("14.000"));
    EXPECT_EQ(panel[0].totalExe, QStringLiteral("kept"));
    EXPECT_EQ(panel[0].total, QStringLiteral("kept"));
}

TEST(MeanE, HiddenOrEmptyBoxesDoNotCount)
{
    // No value at all gives an empty optional, which keeps "nothing typed" apart from a mean of 0.
    EXPECT_FALSE(meanE(judges({})));
    // Only filled boxes decide how many judges there are. Two values are averaged without dropping
    // any: (8000 + 9000) / 2 = 8500.
    EXPECT_EQ(meanE(judges({"", "08.000", "", "09.000"})), 8500);
    // Equal values lose just one at each end, so two 9000s remain to be averaged.
    EXPECT_EQ(meanE(judges({"09.000", "09.000", "09.000", "09.000"})), 9000);
}

struct ApaAfaCase {
    const char* name;
    int rules;
    const char* d;
    const char* e;
    const char* penalty;
    const char* total;
    // Tells a refused result from one with nothing to add up, as the text is empty in both: 60.000
    // + 50.000 is refused, a lone penalty is not.
    bool refused;
};

void PrintTo(const ApaAfaCase& c, std::ostream* os) { *os << c.name; }

class CalcularNotaApaAfaTest : public ::testing::TestWithParam<ApaAfaCase> {};

TEST_P(CalcularNotaApaAfaTest, GivesTheTotal)
{
    const ApaAfaCase& c = GetParam();
    // E is a single text here, so no mean is taken. Under Codi2005 it is added to D, unlike in the
    // exercise row, and the penalty comes off after the cap: 09.800 + 00.500 is cut to 10.000,
    // then 00.200 leaves 09.800.
    const CheckedScore r = CalcularNotaApaAfa(QString::fromUtf8(c.d), QString::fromUtf8(c.e),
                                              QString::fromUtf8(c.penalty), optionsFor(c.rules));
    EXPECT_EQ(r.text, QString::fromUtf8(c.total));
    EXPECT_EQ(r.refused(), c.refused);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalcularNotaApaAfaTest,
    ::testing::Values(ApaAfaCase{"D, E and penalty", None, "04.500", "08.700", "00.300", "12.900", false},
                      ApaAfaCase{"only a penalty", None, "", "", "01.000", "", false},
                      ApaAfaCase{"penalty above D", None, "02.000", "", "03.000", "0", false},
                      ApaAfaCase{"E only", None, "", "09.500", "", "09.500", false},
                      ApaAfaCase{"Age Group FIG", AgeFig, "10.000", "01.500", "", "08.500", false},
                      ApaAfaCase{"E as deduction", EDeduction, "04.000", "01.500", "", "12.500", false},
                      ApaAfaCase{"older code adds and caps at 10", Codi2005, "09.800", "00.500", "", "10.000", false},
                      ApaAfaCase{"older code, penalty after the cap", Codi2005, "09.800", "00.500", "00.200",
                                 "09.800", false},
                      ApaAfaCase{"100 or more is refused", None, "60.000", "50.000", "", "", true}),
    [](const ::testing::TestParamInfo<ApaAfaCase>& info) { return "case" + std::to_string(info.index); });

TEST(ApaAfaChecks, ConvertTheDeductionOnceAndNormalise)
{
    ScoringOptions o;
    // The typed 2 is a deduction from 10.000 and becomes 08.000, although the options are left at
    // their defaults.
    const BoxCheck e = checkApaAfaE(QStringLiteral("2"), o, true);
    EXPECT_EQ(e.text, QStringLiteral("08.000"));
    // The converted text goes in again, this time with false, and must come back untouched; a
    // second conversion would turn 08.000 into 02.000.
    const BoxCheck again = checkApaAfaE(e.text, o, false);
    EXPECT_TRUE(again.skipped);
    EXPECT_EQ(again.text, QStringLiteral("08.000"));
    EXPECT_EQ(checkApaAfaD(QStringLiteral("4.5"), false).text, QStringLiteral("04.500"));
    // Three digits before the decimal point do not fit the 00.000 form, so the check asks for the
    // focus to return to the box.
    EXPECT_TRUE(checkApaAfaD(QStringLiteral("123"), false).refocus);
    EXPECT_EQ(checkApaAfaP(QStringLiteral(".3"), false).text, QStringLiteral("00.300"));
    // An empty penalty stays empty and is not filled in as 00.000.
    EXPECT_EQ(checkApaAfaP(QString(), false).text, QString());
}
