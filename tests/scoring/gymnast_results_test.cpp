/*
 * Checks how two vault scores become one vault result and how the apparatus results become the
 * all-around total. CalcularNotaSalt is fed with score texts and a contest number, the same rules
 * are then reached through the entry boxes, and vaultContest picks the contest number from a
 * database table. CalcularTotalGimnasta adds up the results, and CopiarNotaAlLlistat runs both
 * steps on one GymnastResults that keeps its values from call to call. Scores are texts: an empty
 * one means no score, while "0" is a real score of zero.
 */
#include "scoring/gymnast_results.h"

#include "common/database.h"
#include "common/databases.h"
#include "common/texts.h"
#include "test_support.h"

#include "qstring_print.h"

#include <gtest/gtest.h>

using namespace kta;

struct VaultCase {
    const char* name;
    const char* salt1;
    const char* salt2;
    // The rule to apply: 1 takes the mean, 2 the better vault, 3 the two-vault formula. One row
    // shows that 0 falls back to the mean.
    int contest;
    bool global;
    std::optional<const char*> formula; // the two-vault formula's answer; no value for "NO"
    const char* totalSalt;
    // No value means the result must not carry a second total at all; "" means it carries one that
    // is empty, as under the global contest with a single vault.
    std::optional<const char*> totalSalt2;
};

// GoogleTest finds this overload by the argument's type and prints the name in a failure; without
// it the struct would appear as raw bytes.
void PrintTo(const VaultCase& c, std::ostream* os) { *os << c.name; }

class VaultResultTest : public ::testing::TestWithParam<VaultCase> {};

TEST_P(VaultResultTest, FollowsTheContest)
{
    const VaultCase& c = GetParam();
    std::optional<QString> formula;
    // Keeps "NO" and an empty answer apart. No value sends contest 3 to the mean or to the single
    // vault, while "" is passed on as an answer and ends as "0".
    if (c.formula)
        formula = QString::fromUtf8(*c.formula);
    const VaultResult r =
        CalcularNotaSalt(QString::fromUtf8(c.salt1), QString::fromUtf8(c.salt2), c.contest, c.global, formula);
    EXPECT_EQ(r.totalSalt, QString::fromUtf8(c.totalSalt));
    ASSERT_EQ(r.totalSalt2.has_value(), c.totalSalt2.has_value());
    if (r.totalSalt2) {
        EXPECT_EQ(*r.totalSalt2, QString::fromUtf8(*c.totalSalt2));
    }
}

// The mean is cut but the formula's answer is rounded: 14.933 and 14.900 give 14.9165 and then
// 14.916, while 12.7005 becomes 12.701. Test names are built from the row index, since GoogleTest
// allows no spaces or commas in them and the row names have both.
INSTANTIATE_TEST_SUITE_P(
    Cases, VaultResultTest,
    ::testing::Values(
        // Mean of the two vaults.
        VaultCase{"mean", "09.500", "09.700", 1, false, std::nullopt, "09.600", std::nullopt},
        // The mean is cut at three decimals, as published results give it, never rounded up.
        VaultCase{"mean is cut", "09.501", "09.700", 1, false, std::nullopt, "09.600", std::nullopt},
        VaultCase{"mean 14.9165", "14.933", "14.900", 1, false, std::nullopt, "14.916", std::nullopt},
        VaultCase{"mean 12.4165", "12.400", "12.433", 1, false, std::nullopt, "12.416", std::nullopt},
        VaultCase{"mean 14.6995", "14.700", "14.699", 1, false, std::nullopt, "14.699", std::nullopt},
        VaultCase{"mean, comma texts", "14,933", "14,900", 1, false, std::nullopt, "14.916", std::nullopt},
        VaultCase{"mean, first vault only", "09.500", "", 1, false, std::nullopt, "09.500", std::nullopt},
        VaultCase{"mean, second vault only", "", "09.700", 1, false, std::nullopt, "09.700", std::nullopt},
        VaultCase{"mean, no vault", "", "", 1, false, std::nullopt, "", std::nullopt},
        VaultCase{"mean of zero", "0", "", 1, false, std::nullopt, "0", std::nullopt},
        VaultCase{"an unknown contest counts the mean", "09.500", "09.700", 0, false, std::nullopt, "09.600",
                  std::nullopt},
        // Better vault.
        VaultCase{"better, second higher", "09.500", "09.700", 2, false, std::nullopt, "09.700", std::nullopt},
        VaultCase{"better, first higher", "09.900", "09.700", 2, false, std::nullopt, "09.900", std::nullopt},
        VaultCase{"better, first only", "09.500", "", 2, false, std::nullopt, "09.500", std::nullopt},
        VaultCase{"better, no vault", "", "", 2, false, std::nullopt, "", std::nullopt},
        // Two-vault formula, with its fall-backs where it answers "NO".
        VaultCase{"formula", "13.800", "14.000", 3, false, "12.7", "12.700", std::nullopt},
        VaultCase{"formula rounds to thousandths", "13.800", "14.000", 3, false, "12.7005", "12.701",
                  std::nullopt},
        VaultCase{"formula without a final score", "09.000", "", 3, false, "", "0", std::nullopt},
        VaultCase{"formula NO, both vaults", "13.800", "14.000", 3, false, std::nullopt, "13.900", std::nullopt},
        VaultCase{"formula NO, second only", "", "14.000", 3, false, std::nullopt, "14.000", std::nullopt},
        VaultCase{"formula NO, first only", "13.800", "", 3, false, std::nullopt, "13.800", std::nullopt},
        VaultCase{"formula NO, none", "", "", 3, false, std::nullopt, "", std::nullopt},
        // Global contest: ranked on the first vault, the final on the mean.
        VaultCase{"global", "13.000", "12.000", 2, true, std::nullopt, "13.000", "12.500"},
        VaultCase{"global, second only", "", "12.000", 1, true, std::nullopt, "12.000", ""},
        VaultCase{"global, first only", "13.000", "", 1, true, std::nullopt, "13.000", ""},
        VaultCase{"global, none", "", "", 1, true, std::nullopt, "", ""},
        VaultCase{"global, zeros", "0", "0", 1, true, std::nullopt, "0", "0"},
        VaultCase{"global, the final's mean is cut", "14.933", "14.900", 1, true, std::nullopt, "14.933", "14.916"},
        VaultCase{"formula NO, the mean is cut", "14.700", "14.699", 3, false, std::nullopt, "14.699",
                  std::nullopt}),
    [](const ::testing::TestParamInfo<VaultCase>& info) { return "case" + std::to_string(info.index); });

TEST(VaultResultFromTheEntryBoxes, UsesTheTwoVaultFormula)
{
    // Each vault's texts imply a deduction of 1.2: 10 + 05.000 - 13.800 for the first, 10 + 05.200
    // - 14.000 for the second.
    DosSalts boxes;
    boxes.d1 = QStringLiteral("05.000");
    boxes.t1 = QStringLiteral("13.800");
    boxes.f1 = QStringLiteral("13.800");
    boxes.d2 = QStringLiteral("05.200");
    boxes.t2 = QStringLiteral("14.000");
    boxes.f2 = QStringLiteral("14.000");
    const QString s1 = QStringLiteral("13.800");
    const QString s2 = QStringLiteral("14.000");
    // Mean D 5.1 + 10 - deductions 1.2 and 1.2.
    EXPECT_EQ(CalcularNotaSaltPantalla(s1, s2, 3, false, boxes, true).totalSalt, QStringLiteral("12.700"));
    // A hidden first D box gives no formula result: the mean.
    EXPECT_EQ(CalcularNotaSaltPantalla(s1, s2, 3, false, boxes, false).totalSalt, QStringLiteral("13.900"));
    // The formula is only for its contest.
    EXPECT_EQ(CalcularNotaSaltPantalla(s1, s2, 2, false, boxes, true).totalSalt, QStringLiteral("14.000"));
    // The global contest goes before the formula: with contest 3 and the boxes filled, the second
    // total is still the mean, (13.800 + 14.000) / 2 = 13.900, not 12.700.
    EXPECT_EQ(CalcularNotaSaltPantalla(s1, s2, 3, true, boxes, true).totalSalt2, QStringLiteral("13.900"));
}

class ContestPerCategory : public test::IsolatedTest {
protected:
    // The order matters: the base set-up comes first, the file must be created before it is
    // opened, and the Concurs table must exist before rows go in.
    void SetUp() override
    {
        IsolatedTest::SetUp();
        Texts::setLanguage(3);
        const QString file = path(QStringLiteral("c.mdb"));
        createDatabase(DatabaseKind::Competition, file);
        db = Database::open(file);
        // The rows name no columns, so their values must follow the table's column order. The
        // third value is the contest's name, the fourth its number. Aleví and Infantil hold 3 but
        // have no name, so a lookup by the number alone would answer 3 instead of warning.
        db->execScript(QStringLiteral(
            "INSERT INTO Concurs VALUES ('Benjamí', 5, 'Base', 2, 0);"
            "INSERT INTO Concurs VALUES ('Aleví', 6, '', 3, 0);"
            "INSERT INTO Concurs VALUES ('Infantil', 6, NULL, 3, 0);"
            "INSERT INTO Concurs VALUES ('Júnior', 6, 'Via olímpica', 3, 0);"));
    }
    std::unique_ptr<Database> db;
};

TEST_F(ContestPerCategory, TakesTheNamedContestOfTheCategory)
{
    EXPECT_EQ(vaultContest(*db, 4, QStringLiteral("Benjamí")).contest, 2);
    // The stored name is Júnior, so the match has to ignore case for the accented letter too, not
    // just for plain Latin ones.
    EXPECT_EQ(vaultContest(*db, 4, QStringLiteral("JÚNIOR")).contest, 3);
    EXPECT_FALSE(vaultContest(*db, 4, QStringLiteral("Júnior")).warning);
    // Outside the rule per category the competition's mode is the contest.
    EXPECT_EQ(vaultContest(*db, 2, QStringLiteral("Aleví")).contest, 2);
    EXPECT_FALSE(vaultContest(*db, 2, QStringLiteral("Aleví")).warning);
}

TEST_F(ContestPerCategory, WarnsAndTakesTheMeanWithoutANamedContest)
{
    // Four ways to lack a named contest: an empty name, a NULL name, a category without a row, and
    // one with an apostrophe, which has no row either and must not break the query.
    for (const char* categoria : {"Aleví", "Infantil", "Sènior", "O'Brien"}) {
        const ContestChoice choice = vaultContest(*db, 4, QString::fromUtf8(categoria));
        EXPECT_EQ(choice.contest, 1) << categoria;
        ASSERT_TRUE(choice.warning) << categoria;
        EXPECT_EQ(choice.warning->title, 239);
        EXPECT_EQ(choice.warning->kind, PromptKind::Warning);
    }
    EXPECT_EQ(vaultContest(*db, 4, QStringLiteral("Aleví")).warning->text,
              QStringLiteral("The category ALEVÍ has no contest assigned. The vault score will be the mean of the "
                             "two vaults."));
}

struct TotalCase {
    const char* name;
    std::array<const char*, 4> results; // vault, bars, beam, floor
    // With best set, just the n highest results count and the added apparatus is left out;
    // otherwise the results are all added.
    bool best;
    int n;
    int valorApaAfa;
    const char* apaAfaT;
    const char* current;
    // Totals below 100 carry a leading space, so " 49.500" is as long as "104.300"; zero is " 0"
    // and no result at all is an empty text.
    const char* total;
    bool changed;
};

void PrintTo(const TotalCase& c, std::ostream* os) { *os << c.name; }

class AllAroundTotal : public ::testing::TestWithParam<TotalCase> {};

TEST_P(AllAroundTotal, AddsTheCountedResults)
{
    const TotalCase& c = GetParam();
    AllAroundInput in;
    in.totalSalt = QString::fromUtf8(c.results[0]);
    in.parale = QString::fromUtf8(c.results[1]);
    in.barra = QString::fromUtf8(c.results[2]);
    in.terra = QString::fromUtf8(c.results[3]);
    in.apaAfaT = QString::fromUtf8(c.apaAfaT);
    in.currentTotal = QString::fromUtf8(c.current);
    ScoringOptions o;
    o.selNotesIndividual = c.best;
    o.numNotesIndividual = c.n;
    o.valorApaAfa = c.valorApaAfa;
    const AllAroundResult r = CalcularTotalGimnasta(in, o);
    EXPECT_EQ(r.total, QString::fromUtf8(c.total));
    EXPECT_EQ(r.changed, c.changed);
}

// Best 3 of 13.000, 11.500, 12.100 and 12.900 drops 11.500 and gives 38.000. Ranking goes by
// number: as texts, "9.5" would beat "10.000". An n of 0 yields " 0" although a result exists. The
// added apparatus gives 13.000 + 12.500 = 25.500 for the values 2 and 4, but not for 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, AllAroundTotal,
    ::testing::Values(
        TotalCase{"all four", {"13.000", "11.500", "12.100", "12.900"}, false, 0, 0, "", "", " 49.500", true},
        TotalCase{"best 3 of 4", {"13.000", "11.500", "12.100", "12.900"}, true, 3, 0, "", "", " 38.000", true},
        TotalCase{"best 3 with three results", {"13.000", "", "12.100", "12.900"}, true, 3, 0, "", "", " 38.000",
                  true},
        TotalCase{"best 3 with fewer results than N", {"13.000", "", "", "12.900"}, true, 3, 0, "", "", " 25.900",
                  true},
        TotalCase{"best 2 of 4", {"13.000", "11.500", "12.100", "12.900"}, true, 2, 0, "", "", " 25.900", true},
        TotalCase{"best 1 of 2", {"", "11.500", "12.100", ""}, true, 1, 0, "", "", " 12.100", true},
        TotalCase{"best N orders values, not texts", {"9.5", "10.000", "", ""}, true, 1, 0, "", "", " 10.000", true},
        TotalCase{"best N outside 1 to 3 counts zero", {"13.000", "", "", ""}, true, 0, 0, "", "", " 0", true},
        TotalCase{"a lower fourth result leaves the total unchanged",
                  {"13.000", "11.500", "12.100", "12.900"}, true, 3, 0, "", " 38.000", " 38.000", false},
        TotalCase{"no result", {"", "", "", ""}, false, 0, 0, "", " 12.000", "", true},
        TotalCase{"no result, best N", {"", "", "", ""}, true, 3, 0, "", "", "", false},
        TotalCase{"results adding up to zero", {"0", "", "0", ""}, false, 0, 0, "", "", " 0", true},
        TotalCase{"one result", {"", "", "", "09.500"}, false, 0, 0, "", "", " 09.500", true},
        TotalCase{"100 or more", {"26.000", "26.100", "26.200", "26.000"}, false, 0, 0, "", "", "104.300", true},
        TotalCase{"added apparatus counts (2)", {"13.000", "", "", ""}, false, 0, 2, "12.500", "", " 25.500",
                  true},
        TotalCase{"added apparatus counts (4)", {"13.000", "", "", ""}, false, 0, 4, "12.500", "", " 25.500",
                  true},
        TotalCase{"added apparatus alone", {"", "", "", ""}, false, 0, 2, "12.500", "", " 12.500", true},
        TotalCase{"added apparatus not counted (1)", {"13.000", "", "", ""}, false, 0, 1, "12.500", "",
                  " 13.000", true},
        TotalCase{"added apparatus not counted under best N", {"13.000", "", "", ""}, true, 3, 2, "12.500", "",
                  " 13.000", true}),
    [](const ::testing::TestParamInfo<TotalCase>& info) { return "case" + std::to_string(info.index); });

TEST(CopyIntoTheGymnastsResults, VaultThenApparatus)
{
    // One record goes through the calls below in turn, each building on what the one before left
    // in it, so the steps cannot be reordered.
    ScoringOptions o;
    GymnastResults g;
    g.parale = QStringLiteral("12.000");
    g.total = QStringLiteral(" 12.000");

    // The first vault validated, the second still empty: the mean contest takes the first.
    AllAroundResult r = CopiarNotaAlLlistat(g, 1, QStringLiteral("13.000"), QString(), 1, o);
    EXPECT_EQ(g.salt1, QStringLiteral("13.000"));
    EXPECT_EQ(g.totalSalt, QStringLiteral("13.000"));
    EXPECT_EQ(g.total, QStringLiteral(" 25.000"));
    EXPECT_TRUE(r.changed);

    // Contest 2 takes the better of 13.000 and 12.000, which is the vault result already held. The
    // total stays 25.000 and changed is false, even though a second vault was entered.
    r = CopiarNotaAlLlistat(g, 1, QStringLiteral("13.000"), QStringLiteral("12.000"), 2, o);
    EXPECT_EQ(g.totalSalt, QStringLiteral("13.000"));
    EXPECT_FALSE(r.changed);

    // The second argument selects the apparatus: 4 goes to terra, with its score passed in the
    // place of the first vault. The total is 25.000 + 11.500 = 36.500.
    r = CopiarNotaAlLlistat(g, 4, QStringLiteral("11.500"), QString(), 2, o);
    EXPECT_EQ(g.terra, QStringLiteral("11.500"));
    EXPECT_EQ(g.total, QStringLiteral(" 36.500"));

    // A removed score empties the result.
    r = CopiarNotaAlLlistat(g, 4, QString(), QString(), 2, o);
    EXPECT_EQ(g.terra, QString());
    EXPECT_EQ(g.total, QStringLiteral(" 25.000"));

    // A rest list changes nothing.
    const GymnastResults before = g;
    r = CopiarNotaAlLlistat(g, 5, QStringLiteral("09.000"), QString(), 2, o);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(g.terra, before.terra);

    // Under the global contest the final's mean goes into TotalSalt2.
    o.globalConcurs = true;
    // The contest number is still 2, yet the mean appears as well: (13.000 + 12.000) / 2 = 12.500
    // goes to totalSalt2, while totalSalt holds the first vault.
    CopiarNotaAlLlistat(g, 1, QStringLiteral("13.000"), QStringLiteral("12.000"), 2, o);
    EXPECT_EQ(g.totalSalt, QStringLiteral("13.000"));
    EXPECT_EQ(g.totalSalt2, QStringLiteral("12.500"));
}

TEST(CopyIntoTheGymnastsResults, StoredVaultMeanIsCutAndAValueOutOfRangeIsNoVault)
{
    ScoringOptions o;
    GymnastResults g;
    // The stored result and the all-around total carry the cut mean.
    CopiarNotaAlLlistat(g, 1, QStringLiteral("14.933"), QStringLiteral("14.900"), 1, o);
    // (14.933 + 14.900) / 2 = 14.9165, cut to 14.916. The total has to agree with the stored text,
    // not with the uncut mean.
    EXPECT_EQ(g.totalSalt, QStringLiteral("14.916"));
    EXPECT_EQ(g.total, QStringLiteral(" 14.916"));
    // A stored vault beyond every score never gives a believable mean ("06.149" once) nor an
    // absurd one: it counts as no vault, under every rule.
    for (int contest : {1, 2, 3}) {
        // Texts that a careless conversion would mishandle: huge values of either sign, one more
        // than a 32-bit int can hold, a plain negative, and one too large for a double.
        for (const char* outOfRange : {"9e307", "-9e307", "2147483648", "-5", "1e400"}) {
            // No formula answer is passed, so contest 3 falls back as well; under each of the
            // three rules a single valid vault is left, and 12.300 is the result.
            const VaultResult r = CalcularNotaSalt(QString::fromLatin1(outOfRange), QStringLiteral("12.300"), contest, false);
            EXPECT_EQ(r.totalSalt, QStringLiteral("12.300")) << outOfRange << " rule " << contest;
            const VaultResult alone = CalcularNotaSalt(QString::fromLatin1(outOfRange), QString(), contest, false);
            EXPECT_EQ(alone.totalSalt, QString()) << outOfRange << " rule " << contest;
        }
    }
}
