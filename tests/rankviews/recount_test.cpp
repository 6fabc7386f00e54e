// The recount of vault results and all-around totals from the stored apparatus results.

#include "../ranking/ranking_fixture.h"
#include "rankviews/recount.h"

using namespace kta;
using kta::test::L;

namespace {

// The null check keeps an absent result apart from an empty one: nullptr becomes std::nullopt,
// while any text, even "", becomes a StoredText that holds a value.
StoredText T(const char* text) { return text ? StoredText(QString::fromUtf8(text)) : std::nullopt; }
// Gives an absent result a visible text, so that the tables can expect "<null>" like any other
// answer and a failed comparison prints something readable.
QString shown(const StoredText& t) { return t ? *t : QStringLiteral("<null>"); }

struct VaultCase {
    const char* what;
    // Doubles as the expected writesTotalSalt2: the second result is to be written with the global
    // contest and with no other rule.
    bool global;
    int rule;
    const char* salt1;
    const char* salt2;
    const char* formula; // the two-vault formula's answer; nullptr for "NO"
    const char* totalSalt;
    const char* totalSalt2; // expected only with the global contest
};

TEST(Recount, VaultResultByRule)
{
    // Globally the first vault that exists is the result and the mean goes to the second result:
    // 09.500 and 09.000 give 09.500 and 09.250. Otherwise rule 1 takes the mean, rule 2 the better
    // vault and rule 3 the formula, with the mean when the formula answers NO. The mean is cut to
    // three decimals: 14.333 and 15.500 give 14.9165, stored as 14.916, where rounding would give
    // 14.917.
    const VaultCase cases[] = {
        {"global, both vaults", true, 1, "09.500", "09.000", nullptr, "09.500", "09.250"},
        {"global, only the second", true, 1, nullptr, "08.700", nullptr, "08.700", "<null>"},
        {"global, none: no vault result", true, 1, nullptr, nullptr, nullptr, "<null>", "<null>"},
        {"better vault", false, 2, "09.100", "09.300", nullptr, "09.300", nullptr},
        {"better vault, equal", false, 2, "09.100", "09.100", nullptr, "09.100", nullptr},
        {"mean, one vault", false, 1, "09.000", nullptr, nullptr, "09.000", nullptr},
        {"mean, two vaults", false, 1, "09.000", "09.500", nullptr, "09.250", nullptr},
        {"mean cut, not rounded", false, 1, "14.333", "15.500", nullptr, "14.916", nullptr},
        {"only the second vault", false, 2, nullptr, "08.700", nullptr, "08.700", nullptr},
        {"formula", false, 3, "09.000", "09.500", "9.85", "09.850", nullptr},
        {"formula answers NO", false, 3, "09.000", "09.500", nullptr, "09.250", nullptr},
        {"no vault score: the stored result stays", false, 1, nullptr, nullptr, nullptr, "09.000", nullptr},
        {"zero with a score", false, 1, "0", nullptr, nullptr, "0", nullptr},
    };
    for (const VaultCase& c : cases) {
        RecountInput g;
        g.salt1 = T(c.salt1);
        g.salt2 = T(c.salt2);
        // A result already stored shows what happens without any vault score: the global contest
        // clears it, the other rules leave it as it was.
        g.totalSalt = T("09.000");
        RecountOptions o;
        o.globalConcurs = c.global;
        o.modeSalt = c.rule;
        // The formula's answer is handed in, so these cases need no database; std::nullopt stands
        // for NO.
        const VaultRecount v = recountVault(g, o, c.rule, c.formula ? std::optional<QString>(QString::fromUtf8(c.formula))
                                                                    : std::nullopt);
        EXPECT_EQ(shown(v.totalSalt), QString::fromUtf8(c.totalSalt)) << c.what;
        EXPECT_EQ(v.writesTotalSalt2, c.global) << c.what;
        // Outside the global contest the table holds nullptr here, so there is no second result to
        // compare.
        if (c.global) {
            EXPECT_EQ(shown(v.totalSalt2), QString::fromUtf8(c.totalSalt2)) << c.what;
        }
    }
}

struct TotalCase {
    const char* what;
    bool best;
    // Limits the sum only when best is true: the 104.300 case has 3 here and still adds four
    // apparatus.
    int n;
    // With 4 the added apparatus joins the sum, with 3 it does not; choosing the best N leaves it
    // out even with 4.
    int valorApaAfa;
    const char* vault;
    const char* bars;
    const char* beam;
    const char* floor;
    const char* extra;
    // Totals below 100 carry a leading space, so 36.600 is expected as " 36.600" but 104.300
    // without one. A comparison without the space fails.
    const char* total;
};

TEST(Recount, AllAroundTotal)
{
    // Best 3 of 13.100, 12.500, 11.000 and 09.800 drops the last and gives 36.600. Having fewer
    // results than N is no error: those present are added. The upper limit applies to each
    // apparatus, not to the sum: an added apparatus of 100 is ignored, while a total of 104.300
    // stands.
    const TotalCase cases[] = {
        {"best 3 of 4", true, 3, 0, "13.100", "12.500", "11.000", "09.800", nullptr, " 36.600"},
        {"best 2, only two there", true, 2, 0, "13.100", nullptr, "11.000", nullptr, nullptr, " 24.100"},
        {"best 3, a missing floor", true, 3, 0, "13.500", "12.000", "14.200", nullptr, nullptr, " 39.700"},
        {"sum of 100 or more", false, 3, 0, "26.100", "26.100", "26.100", "26.000", nullptr, "104.300"},
        {"below 10 keeps its zero", false, 3, 0, "09.500", nullptr, nullptr, nullptr, nullptr, " 09.500"},
        {"zero with a result", false, 3, 0, "0", nullptr, nullptr, nullptr, nullptr, " 0"},
        {"no result", false, 3, 0, nullptr, nullptr, nullptr, nullptr, nullptr, "<null>"},
        {"added apparatus counted", false, 3, 4, "10.000", nullptr, nullptr, nullptr, "08.000", " 18.000"},
        {"added apparatus for teams only", false, 3, 3, "10.000", nullptr, nullptr, nullptr, "08.000", " 10.000"},
        {"added apparatus left out with best N", true, 3, 4, "10.000", nullptr, nullptr, nullptr, "08.000", " 10.000"},
        // Stored numbers no score can hold count as no result: never summed, never counted.
        {"beyond every score", false, 3, 0, "2147483648", "12.000", nullptr, nullptr, nullptr, " 12.000"},
        {"negative", false, 3, 0, "13.000", "-5", nullptr, nullptr, nullptr, " 13.000"},
        {"too large to read", false, 3, 4, "1e400", nullptr, "11.000", nullptr, "100", " 11.000"},
        {"nothing but numbers out of range", false, 3, 0, "-5", "2147483648", nullptr, nullptr, nullptr, "<null>"},
        {"best 2 of what can be scores", true, 2, 0, "2147483648", "12.000", "11.000", "-5", nullptr, " 23.000"},
        {"best 3, only two scores", true, 3, 0, "2147483648", "12.000", "11.000", "-5", nullptr, " 23.000"},
    };
    for (const TotalCase& c : cases) {
        RecountInput g;
        g.totalSalt = T(c.vault);
        g.parale = T(c.bars);
        g.barra = T(c.beam);
        g.terra = T(c.floor);
        g.apaAfaT = T(c.extra);
        RecountOptions o;
        o.selNotesIndividual = c.best;
        o.numNotesIndividual = c.n;
        o.valorApaAfa = c.valorApaAfa;
        EXPECT_EQ(shown(recountTotal(g, o)), QString::fromUtf8(c.total)) << c.what;
    }
}

class RecountFile : public test::RankingFixture {};

TEST_F(RecountFile, RulePerCategoryAndFormulaThenNothingTheSecondTime)
{
    // The gymnast below has this category in capitals, so the match must ignore case for the
    // accented letter too. Rule 2 then gives her the better vault, 09.600.
    insert(QStringLiteral("Concurs"), {{"Categoria", "Aleví"}, {"NomConcurs", "Concurs V"}, {"Opti", 2}});
    insert(QStringLiteral("Concurs"), {{"Categoria", "Infantil"}, {"NomConcurs", "Concurs VI"}, {"Opti", 3}});
    // The rule in this row is not applied: gymnast 3 gets the mean of 09.000 and 09.600, 09.300,
    // not the better 09.600.
    insert(QStringLiteral("Concurs"), {{"Categoria", "Junior"}, {"NomConcurs", ""}, {"Opti", 2}});
    // The stored 50.000 fits none of the results, so each total that is recounted must change.
    // With no other apparatus, the new total equals the new vault result.
    gim(1, {{"Categoria", "ALEVÍ"}, {"Salt1", "09.000"}, {"Salt2", "09.600"}, {"Total", " 50.000"}});
    gim(2, {{"Categoria", "Infantil"}, {"Salt1", "09.000"}, {"Salt2", "09.600"}, {"Total", " 50.000"}});
    gim(3, {{"Categoria", "Junior"}, {"Salt1", "09.000"}, {"Salt2", "09.600"}, {"Total", " 50.000"}});
    gim(4, {{"Categoria", "Sènior"}, {"Parale", "12.000"}});
    // Gymnast 2's two vaults by the formula: D 4.0 and 5.0, E 9 on both, no penalty.
    rot(2, 1, {{"EXPEXE", "4.0"}, {"TOTALEXE", "13.0"}, {"TOTAL", "13.000"},
               {"EXPEXE2", "5.0"}, {"TOTALEXE2", "14.0"}, {"TOTAL2", "14.000"}, {"Control", 1}});
    RecountOptions o;
    // With mode 4 the rule comes from the gymnast's category, which is why equal vaults end in
    // three different results below.
    o.modeSalt = 4;
    const RecountCounts first = recountFile(*db, o, true);
    EXPECT_EQ(values("TotalSalt", {1, 2, 3, 4}), L({"09.600", "12.500", "09.300", "<null>"}));
    // Gymnast 4 has no total yet: she is not touched.
    EXPECT_EQ(values("Total", {1, 2, 3, 4}), L({" 09.600", " 12.500", " 09.300", "<null>"}));
    EXPECT_EQ(first.vault, 3);
    EXPECT_EQ(first.total, 3);
    // The counts are of values changed, not of gymnasts visited: what the first run wrote must
    // compare equal to what the second works out, padding included.
    const RecountCounts second = recountFile(*db, o, true);
    EXPECT_EQ(second.vault, 0);
    EXPECT_EQ(second.total, 0);
}

TEST_F(RecountFile, TheRecountAndTheRankingReadAStoredVaultRowAlike)
{
    // Her vault row as stored (first vault: D, D + E, penalty, final score; then the second
    // vault's four). Both readers give the formula the same texts, so the same score.
    struct Case {
        const char* what;
        int num;
        QVariant d1, t1, p1, f1, d2;
        // Three outcomes are kept apart: std::nullopt without any D, an empty text for one D
        // without a final score, and otherwise the score without trailing zeros, so "13.550" and
        // the number 13.55 both give "13.55".
        std::optional<QString> expected;
    };
    // A default QVariant answers isNull() with true, so it serves both as the empty column and as
    // the sign that there is no second vault.
    const QVariant null;
    const Case cases[] = {
        {"both vaults", 10, "4.0", "13.2", "0", "13.200", "4.4", QStringLiteral("11.9")},
        {"one D, no final score", 11, "4.0", "13.55", null, null, null, QString()},
        {"one D, an empty final score", 12, "4.0", "13.55", null, "", null, QString()},
        {"one D, a final score with trailing zeros", 13, "4.0", "13.55", null, "13.550", null, QStringLiteral("13.55")},
        {"one D, a final score stored as a number", 14, "4.0", "13.55", null, 13.55, null, QStringLiteral("13.55")},
        {"no D", 15, null, "13.55", null, "13.550", null, std::nullopt},
    };
    // The second vault's other columns are filled only when it has a D, with fixed values that
    // agree: 13.0 less 0.1 is 12.900. All rows are stored before the formulas are read.
    for (const Case& c : cases)
        rot(c.num, 1, {{"EXPEXE", c.d1}, {"TOTALEXE", c.t1}, {"PANAL", c.p1}, {"TOTAL", c.f1}, {"EXPEXE2", c.d2},
                       {"TOTALEXE2", c.d2.isNull() ? null : QVariant("13.0")}, {"PANAL2", c.d2.isNull() ? null : QVariant("0.1")},
                       {"TOTAL2", c.d2.isNull() ? null : QVariant("12.900")}});
    const VaultFormulas formulas = VaultFormulas::read(*db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(formulas.of(c.num), c.expected);
        EXPECT_EQ(twoVaultScoreOfGymnast(*db, QString::number(c.num)), c.expected);
    }
}

TEST_F(RecountFile, StoredNumbersOutOfRangeAreNeitherSummedNorAveraged)
{
    // Only the second vault and the beam can be scores: 09.600 + 12.000 = 21.600. That total needs
    // the new vault result, as none was stored before.
    gim(1, {{"Salt1", "2147483648"}, {"Salt2", "09.600"}, {"Parale", "1e400"}, {"Barra", "12.000"},
            {"Terra", "-5"}, {"Total", " 50.000"}});
    // Neither vault can be a score, so the stored 09.000 stays and, with the floor's 100 ignored,
    // is the whole total.
    gim(2, {{"Salt1", "-5"}, {"Salt2", "1e400"}, {"TotalSalt", "09.000"}, {"Terra", "100"}, {"Total", " 1.000"}});
    // The default options are enough: with a single usable vault, the mean and the better vault
    // are the same.
    recountFile(*db, RecountOptions{}, true);
    // The vault out of range is no vault: the other one alone is the result.
    EXPECT_EQ(values("TotalSalt", {1, 2}), L({"09.600", "09.000"}));
    EXPECT_EQ(values("Total", {1, 2}), L({" 21.600", " 09.000"}));
}

} // namespace
