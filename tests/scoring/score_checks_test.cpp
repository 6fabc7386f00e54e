/*
 * Checks the rules that turn what is typed into a score box into a normalised score text, or
 * refuse it with a message. ValidarValorNota handles one plain value; checkDBox, checkEBox and
 * checkPenaltyBox add the rules of their box: a maximum, the change of a deduction into a score,
 * and the emptying of a zero. Further tests cover the helpers deductionToScore and cutMilli and
 * the showing of a message. Messages are compared as English text and the language is shared
 * state, so a test that changes it must set it back.
 */
#include "scoring/score_checks.h"

#include "common/texts.h"

#include "qstring_print.h"

#include <gtest/gtest.h>

using namespace kta;

namespace {

// Messages are checked in English.
class EnglishTexts : public ::testing::Environment {
public:
    void SetUp() override { Texts::setLanguage(3); }
};
// GoogleTest takes ownership of the environment, so nothing here deletes it. The variable exists
// to make the call run during static initialisation, before the tests start.
[[maybe_unused]] const auto* const english = ::testing::AddGlobalTestEnvironment(new EnglishTexts);

const QString SuperiorTo100 = QStringLiteral("This result is superior to 100.");

} // namespace

struct ValidateCase {
    const char* typed;
    bool codi2005;
    const char* expected;
    const char* message; // "" when accepted
};

void PrintTo(const ValidateCase& c, std::ostream* os) { *os << '"' << c.typed << "\" older code " << c.codi2005; }

class ValidarValorNotaTest : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(ValidarValorNotaTest, NormalisesOrRefuses)
{
    const ValidateCase c = GetParam();
    const CheckedScore r = ValidarValorNota(QString::fromUtf8(c.typed), c.codi2005);
    EXPECT_EQ(r.text, QString::fromUtf8(c.expected));
    const QString message = QString::fromUtf8(c.message);
    // An accepted empty box gives an empty text too, so the text alone cannot show a refusal; a
    // refusal has to come with a message, and an accepted value without one.
    EXPECT_EQ(r.refused(), !message.isEmpty());
    if (r.message) {
        EXPECT_EQ(r.message->text, message);
        EXPECT_EQ(r.message->number, 238);
        EXPECT_EQ(r.message->title, 236);
        EXPECT_EQ(r.message->kind, PromptKind::Error);
    }
}

// The form is two integer digits and three decimals, but zero is plain "0", also when a value such
// as 0.0004 is cut down to it. The limits differ at the edge: 100 itself is refused under the
// current code, while 10 is accepted under the older one. Digits past the third decimal still
// count for the limit: 10.0000000000000001 is refused although its cut value would be 10.000. A
// leading number is enough, so 9.5abc reads as 9.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidarValorNotaTest,
    ::testing::Values(
        // Typed values, current code of points.
        ValidateCase{"5", false, "05.000", ""}, ValidateCase{"9.5", false, "09.500", ""},
        ValidateCase{".5", false, "00.500", ""}, ValidateCase{"12.25", false, "12.250", ""},
        ValidateCase{"9.8765", false, "09.876", ""}, ValidateCase{"9.9999", false, "09.999", ""},
        ValidateCase{"10", false, "10.000", ""}, ValidateCase{"10.5", false, "10.500", ""},
        ValidateCase{"99.9999", false, "99.999", ""}, ValidateCase{"123", false, "", "This result is superior to 100."},
        ValidateCase{"100", false, "", "This result is superior to 100."},
        ValidateCase{"0.000", false, "0", ""}, ValidateCase{"0", false, "0", ""}, ValidateCase{"", false, "", ""},
        ValidateCase{".", false, "0", ""}, ValidateCase{"9.", false, "09.000", ""},
        ValidateCase{"9,5", false, "09.500", ""}, ValidateCase{",25", false, "00.250", ""},
        // Cut, not rounded, and never moved down by binary noise.
        ValidateCase{"4.35", false, "04.350", ""}, ValidateCase{"8.2999", false, "08.299", ""},
        ValidateCase{"0.0004", false, "0", ""},
        // Already normalised texts come back unchanged.
        ValidateCase{"09.500", false, "09.500", ""}, ValidateCase{"13.250", false, "13.250", ""},
        // Leading zeros of the integer part do not garble the form.
        ValidateCase{"010", false, "10.000", ""}, ValidateCase{"009.5", false, "09.500", ""},
        ValidateCase{"9.5abc", false, "09.500", ""},
        // Older code of points: 10 at most.
        ValidateCase{"5", true, "05.000", ""}, ValidateCase{"10", true, "10.000", ""},
        ValidateCase{"10.000", true, "10.000", ""}, ValidateCase{"9.9999", true, "09.999", ""},
        ValidateCase{"10.5", true, "", "This result is superior to 10."},
        ValidateCase{"10.0001", true, "", "This result is superior to 10."},
        ValidateCase{"123", true, "", "This result is superior to 10."}, ValidateCase{"0.000", true, "0", ""},
        // Limits compare on the exact digits, not on a rounded double.
        ValidateCase{"9.99999999999999999999", true, "09.999", ""},
        ValidateCase{"10.0000000000000001", true, "", "This result is superior to 10."},
        ValidateCase{"10,0000000000000001", true, "", "This result is superior to 10."},
        ValidateCase{"10,000", true, "10.000", ""},
        ValidateCase{"99.99999999999999999999", false, "99.999", ""},
        ValidateCase{"100.0000000000000001", false, "", "This result is superior to 100."},
        ValidateCase{"1e1", false, "10.000", ""}, ValidateCase{"1e1", true, "10.000", ""},
        // Negative values and values beyond every score are refused, never stored.
        ValidateCase{"-5", false, "", "This result is superior to 100."},
        ValidateCase{"-5", true, "", "This result is superior to 10."},
        ValidateCase{"-0.001", false, "", "This result is superior to 100."},
        ValidateCase{"-99999999999999", false, "", "This result is superior to 100."},
        ValidateCase{"1e400", false, "", "This result is superior to 100."},
        ValidateCase{"9e307", false, "", "This result is superior to 100."},
        ValidateCase{"-1e400", false, "", "This result is superior to 100."},
        ValidateCase{"-0", false, "0", ""}, ValidateCase{"1e-9", false, "0", ""}));

TEST(ValidarValorNotaLanguage, MessageFollowsTheLanguage)
{
    Texts::setLanguage(1);
    EXPECT_EQ(ValidarValorNota(QStringLiteral("123"), false).message->text,
              QStringLiteral("Aquest resultat és superior a 100."));
    // The environment sets English just once, before the first test, so without this line tests
    // that run later would get Catalan messages.
    Texts::setLanguage(3);
}

struct DCase {
    const char* typed;
    // In thousandths, so 5000 is a maximum of 5.000; 0 means no maximum.
    Milli maximaD;
    // Clamping needs this and notaModificada both true; with either false, a 6 above a maximum of
    // 5.000 comes back as 06.000.
    bool canviD;
    bool notaModificada;
    const char* expected;
    // An empty text clears the label; a filled one holds the typed value that was above the
    // maximum.
    std::optional<const char*> labelCtC; // no value: the label is left as it is
    bool refocus;
};

void PrintTo(const DCase& c, std::ostream* os) { *os << '"' << c.typed << "\" max " << c.maximaD; }

class DBoxCheck : public ::testing::TestWithParam<DCase> {};

TEST_P(DBoxCheck, ClampsToTheMaximumAndNormalises)
{
    const DCase c = GetParam();
    ScoringOptions o;
    o.notaMaximaD = c.maximaD;
    const BoxCheck r = checkDBox(QString::fromUtf8(c.typed), o, c.canviD, c.notaModificada);
    EXPECT_EQ(r.text, QString::fromUtf8(c.expected));
    ASSERT_EQ(r.labelCtC.has_value(), c.labelCtC.has_value());
    if (c.labelCtC) {
        EXPECT_EQ(*r.labelCtC, QString::fromUtf8(*c.labelCtC));
    }
    EXPECT_EQ(r.refocus, c.refocus);
    EXPECT_FALSE(r.skipped);
}

// With a maximum of 5000, a typed 6 gives the text 05.000 and the label "6.0"; the other labels
// keep what was typed, such as "5,5" with its comma. A 5.5 against 5500 is not above it, so the
// label is cleared. The comparison uses the exact digits: 5.00000000000000000001 is clamped, while
// 4.99999999999999999999 is cut to 04.999. A refused value empties the box and asks for the focus
// again.
INSTANTIATE_TEST_SUITE_P(
    Cases, DBoxCheck,
    ::testing::Values(DCase{"9.5", 0, true, true, "09.500", std::nullopt, false},
                      DCase{"6", 5000, true, true, "05.000", "6.0", false},
                      DCase{"6.5", 5000, true, true, "05.000", "6.5", false},
                      DCase{"5.5", 5500, true, true, "05.500", "", false},
                      DCase{"4", 5000, true, true, "04.000", "", false},
                      // Unchanged since the last check, or nothing pending: no clamp, label kept.
                      DCase{"6", 5000, false, true, "06.000", std::nullopt, false},
                      DCase{"6", 5000, true, false, "06.000", std::nullopt, false},
                      DCase{"", 5000, true, true, "", "", false},
                      DCase{"123", 0, true, true, "", std::nullopt, true},
                      DCase{"0", 0, true, true, "0", std::nullopt, false},
                      // A comma reads like a point: 5,5 is above a maximum of 5.
                      DCase{"5,5", 5000, true, true, "05.000", "5,5", false},
                      DCase{"4,5", 5000, true, true, "04.500", "", false},
                      DCase{"5.00000000000000000001", 5000, true, true, "05.000", "5.00000000000000000001", false},
                      DCase{"4.99999999999999999999", 5000, true, true, "04.999", "", false},
                      DCase{"-6", 5000, true, true, "", "", true}));

struct ECase {
    const char* typed;
    // A deduction is converted when this is set and none of the next three flags is; the rows with
    // one of those set return the typed value as the score.
    bool convert;
    bool ageFig;
    bool eDeduction;
    bool codi2005;
    Milli maximaE;
    // True when the box has been typed in since the last check. It guards the conversion: 08.500
    // read again as a deduction from 10.000 would turn into 01.500.
    bool canviE;
    const char* expected;
    bool skipped;
    bool refocus;
};

void PrintTo(const ECase& c, std::ostream* os) { *os << '"' << c.typed << "\" convert " << c.convert; }

class EBoxCheck : public ::testing::TestWithParam<ECase> {};

TEST_P(EBoxCheck, ConvertsADeductionOnce)
{
    const ECase c = GetParam();
    ScoringOptions o;
    o.convertirDeduccio = c.convert;
    o.ageFig = c.ageFig;
    o.notaEDeduccio = c.eDeduction;
    o.codi2005 = c.codi2005;
    o.notaMaximaE = c.maximaE;
    const BoxCheck r = checkEBox(QString::fromUtf8(c.typed), o, c.canviE);
    EXPECT_EQ(r.text, QString::fromUtf8(c.expected));
    EXPECT_EQ(r.skipped, c.skipped);
    EXPECT_EQ(r.refocus, c.refocus);
}

// The deduction is taken from maximaE: 10.000 - 1.5 = 8.500, and with 9700 it is 9.700 - 1.5 =
// 8.200. The difference is rounded, not cut: 10.000 - 1.2345 = 8.7655 gives 08.766. A deduction of
// 12 would go below zero and stops at "0". An unchanged box is skipped where a conversion would
// apply; with convert off it is checked as usual and returns 08.500.
INSTANTIATE_TEST_SUITE_P(
    Cases, EBoxCheck,
    ::testing::Values(
        ECase{"1.5", true, false, false, false, 10000, true, "08.500", false, false},
        // Left again without typing: the converted score is not converted a second time.
        ECase{"08.500", true, false, false, false, 10000, false, "08.500", true, false},
        ECase{"12", true, false, false, false, 10000, true, "0", false, false},
        ECase{"0", true, false, false, false, 10000, true, "10.000", false, false},
        ECase{"1.5", true, false, false, false, 9700, true, "08.200", false, false},
        ECase{"1.2345", true, false, false, false, 10000, true, "08.766", false, false},
        // The typed value is the score itself.
        ECase{"8.5", false, false, false, false, 10000, true, "08.500", false, false},
        ECase{"8.5", false, false, false, false, 10000, false, "08.500", false, false},
        ECase{"1.5", true, true, false, false, 10000, true, "01.500", false, false},
        ECase{"1.5", true, false, true, false, 10000, true, "01.500", false, false},
        ECase{"0.3", true, false, false, true, 10000, true, "00.300", false, false},
        ECase{"123", false, false, false, false, 10000, true, "", false, true},
        ECase{"", true, false, false, false, 10000, true, "", false, false},
        // The deduction is read like every score: a comma is the decimal point.
        ECase{"1,5", true, false, false, false, 10000, true, "08.500", false, false},
        ECase{"0,0006", true, false, false, false, 10000, true, "09.999", false, false},
        // A negative deduction would add to the score: refused as typed.
        ECase{"-1", true, false, false, false, 10000, true, "", false, true},
        // A deduction beyond every score counts as the maximum.
        ECase{"1e400", true, false, false, false, 10000, true, "0", false, false}));

TEST(DeductionToScore, NeverBelowZeroAndRounded)
{
    // The helper's result has no leading zero, "8.500", where checkEBox returns the padded
    // "08.500" for the same deduction.
    EXPECT_EQ(deductionToScore(QStringLiteral("1.5"), 10000), QStringLiteral("8.500"));
    EXPECT_EQ(deductionToScore(QStringLiteral("11"), 10000), QStringLiteral("0.000"));
    // Half a thousandth goes up: 10.000 - 0.0005 = 9.9995 becomes 10.000, while 0.0006 leaves
    // 9.9994, which becomes 9.999.
    EXPECT_EQ(deductionToScore(QStringLiteral("0.0005"), 10000), QStringLiteral("10.000"));
    EXPECT_EQ(deductionToScore(QStringLiteral("0.0004"), 10000), QStringLiteral("10.000"));
    EXPECT_EQ(deductionToScore(QStringLiteral("0.0006"), 10000), QStringLiteral("9.999"));
    // An empty deduction counts as none and gives the full maximum here, whereas checkEBox leaves
    // an empty box empty.
    EXPECT_EQ(deductionToScore(QString(), 10000), QStringLiteral("10.000"));
    EXPECT_EQ(deductionToScore(QStringLiteral("1,25"), 10000), QStringLiteral("8.750"));
    EXPECT_EQ(deductionToScore(QStringLiteral("10.0000000000000001"), 10000), QStringLiteral("0.000"));
}

struct PenaltyCase {
    const char* typed;
    bool codi2005;
    const char* expected;
    // Focus returns to the box for a zero as well as for a refused value; message tells the two
    // apart, since a zero empties the box without telling the user anything.
    bool refocus;
    bool message;
};

void PrintTo(const PenaltyCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class PenaltyBoxCheck : public ::testing::TestWithParam<PenaltyCase> {};

TEST_P(PenaltyBoxCheck, ZeroEmptiesTheBox)
{
    const PenaltyCase c = GetParam();
    const BoxCheck r = checkPenaltyBox(QString::fromUtf8(c.typed), c.codi2005);
    EXPECT_EQ(r.text, QString::fromUtf8(c.expected));
    EXPECT_EQ(r.refocus, c.refocus);
    EXPECT_EQ(r.message.has_value(), c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, PenaltyBoxCheck,
                         ::testing::Values(PenaltyCase{"0.3", false, "00.300", false, false},
                                           PenaltyCase{".1", false, "00.100", false, false},
                                           PenaltyCase{"0", false, "", true, false},
                                           PenaltyCase{"0.000", false, "", true, false},
                                           PenaltyCase{"", false, "", false, false},
                                           PenaltyCase{"123", false, "", true, true},
                                           PenaltyCase{"10.5", true, "", true, true},
                                           PenaltyCase{"10.5", false, "10.500", false, false},
                                           PenaltyCase{"0,3", false, "00.300", false, false},
                                           PenaltyCase{"-0.3", false, "", true, true}));

TEST(ScoreMessageTest, ShowsThroughThePrompter)
{
    ScriptedPrompter prompter;
    // The scope must be open before show is called, so that the message goes to the scripted
    // prompter, which records it for the checks below.
    PrompterScope scope(prompter);
    ValidarValorNota(QStringLiteral("123"), false).message->show();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
    EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Control of Data"));
    EXPECT_EQ(prompter.asked()[0].text, SuperiorTo100);
}

TEST(CutMilli, ReadsTheLeadingNumberCut)
{
    EXPECT_EQ(cutMilli(QStringLiteral("9.8765")), 9876);
    EXPECT_EQ(cutMilli(QStringLiteral(" 4.35")), 4350);
    // The cut goes towards zero: -1.2349 gives -1234, where rounding down would give -1235.
    EXPECT_EQ(cutMilli(QStringLiteral("-1.2349")), -1234);
    EXPECT_EQ(cutMilli(QStringLiteral("1e1")), 10000);
    // Text without a leading number reads as 0, so this value alone does not tell it from a typed
    // zero.
    EXPECT_EQ(cutMilli(QStringLiteral("abc")), 0);
    EXPECT_EQ(cutMilli(QStringLiteral("7x")), 7000);
    EXPECT_EQ(cutMilli(QStringLiteral("9,8765")), 9876);
    // A value too large for the type ends at MaxMilli instead of overflowing.
    EXPECT_EQ(cutMilli(QStringLiteral("9e307")), MaxMilli);
}
