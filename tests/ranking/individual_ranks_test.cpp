// Individual and apparatus ranks, their tie-breaks and the writing rule.

#include "common/program_state.h"
#include "ranking/individual_ranks.h"
#include "ranking/selection.h"
#include "ranking_fixture.h"

#include <QFile>

using namespace kta;
using kta::test::L;

namespace {

class IndividualRanks : public test::RankingFixture {
protected:
    RankingResult rank(RankingOptions o = {})
    {
        RankingResult r = CrearRanquinIndividual(*db, o);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r;
    }
    static RankingOptions withTieBreaks(bool perCategory = false)
    {
        RankingOptions o;
        o.tieBreak = true;
        o.perCategory = perCategory;
        return o;
    }
};

// A validation as the scoring table makes it, in one transaction: the memory checked, her scores
// written (write), her category ranked at once; then committed and the memory kept (unless
// commit is false: the transaction is rolled back). The cells the re-rank wrote.
template <class Write>
int validateLive(Database& db, LiveRankMemory& memory, const RankingOptions& o, const QString& category, int num,
                 Write write, bool commit = true)
{
    Transaction tx(db);
    memory.check(db);
    write();
    LiveRankingScope which;
    which.category = category;
    which.memory = &memory;
    which.written = num;
    const RankingResult r = CrearRanquiMantenRed(db, o, which);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    if (commit) {
        tx.commit();
        memory.keep(db);
    }
    return r.written;
}

TEST_F(IndividualRanks, EqualScoresShareTheRankAndTheNextRankSkips)
{
    gim(1, {{"Terra", "15.000"}, {"Total", " 15.000"}});
    gim(2, {{"Terra", "14.500"}, {"Total", " 14.500"}});
    gim(3, {{"Terra", "14.500"}, {"Total", " 14.500"}});
    gim(4, {{"Terra", "14.000"}, {"Total", " 14.000"}});
    gim(5, {{"Terra", "09.250"}, {"Total", " 09.250"}});
    rank();
    EXPECT_EQ(values("RanTer", {1, 2, 3, 4, 5}), L({"1", "2", "2", "4", "5"}));
    EXPECT_EQ(values("RanTot", {1, 2, 3, 4, 5}), L({"1", "2", "2", "4", "5"}));
    // No score on the other apparatus: Null stays Null.
    EXPECT_EQ(values("RanBar", {1, 2, 3, 4, 5}), L({"<null>", "<null>", "<null>", "<null>", "<null>"}));
}

TEST_F(IndividualRanks, ZeroTiesAlwaysShareEvenWithTieBreaksOn)
{
    gim(1, {{"Barra", "12.000"}});
    gim(2, {{"Barra", "0"}});
    gim(3, {{"Barra", "0"}});
    gim(4, {{"Barra", "0"}});
    rot(2, 3, {{"EXPEXE", "3.0"}, {"TOTALEXE", "5.0"}});
    rank(withTieBreaks());
    EXPECT_EQ(values("RanBar", {1, 2, 3, 4}), L({"1", "2", "2", "2"}));
    EXPECT_EQ(values("Desempat", {2, 3, 4}), L({"<null>", "<null>", "<null>"}));
}

TEST_F(IndividualRanks, MissingScoresGetNoRank)
{
    gim(1, {{"Parale", "11.000"}, {"RanPar", "3"}});
    gim(2, {{"Parale", QVariant()}, {"RanPar", "1"}});   // score removed: rank emptied
    gim(3, {{"Parale", QVariant()}, {"RanPar", QVariant()}}); // Null rank stays Null
    gim(4, {{"Parale", ""}, {"RanPar", "2"}});           // empty text is no score
    gim(5, {{"Parale", ""}});
    gim(6, {{"Parale", "10.500"}});
    rank();
    EXPECT_EQ(values("RanPar", {1, 2, 3, 4, 5, 6}), L({"1", "", "<null>", "", "<null>", "2"}));
}

TEST_F(IndividualRanks, StoredValuesOutsideEveryScoreAreNeverRanked)
{
    // Numbers no score can hold count as no score: they get no rank and push no one down,
    // in the whole-file ranking and in the live one alike.
    gim(1, {{"Categoria", "A"}, {"Terra", "2147483648"}, {"Total", "2147483648"}, {"RanTer", "1"}});
    gim(2, {{"Categoria", "A"}, {"Terra", "1e400"}, {"Total", "1500000000185.300"}});
    gim(3, {{"Categoria", "A"}, {"Terra", "-5"}, {"Total", "-5"}});
    gim(4, {{"Categoria", "A"}, {"Terra", "100.000"}, {"Total", "1000.000"}});
    gim(5, {{"Categoria", "A"}, {"Terra", "12.000"}, {"Total", " 12.000"}});
    gim(6, {{"Categoria", "A"}, {"Terra", "13.000"}, {"Total", "999.999"}});
    rank();
    EXPECT_EQ(values("RanTer", {1, 2, 3, 4, 5, 6}), L({"", "<null>", "<null>", "<null>", "2", "1"}));
    EXPECT_EQ(values("RanTot", {1, 2, 3, 4, 5, 6}), L({"<null>", "<null>", "<null>", "<null>", "2", "1"}));

    RankingOptions o;
    o.perCategory = true;
    LiveRankingScope which;
    which.category = QStringLiteral("A");
    ASSERT_TRUE(CrearRanquiMantenRed(*db, o, which).ok);
    EXPECT_EQ(values("RanTer", {1, 2, 3, 4, 5, 6}), L({"", "<null>", "<null>", "<null>", "2", "1"}));
}

TEST_F(IndividualRanks, PerCategoryOrWholeCompetition)
{
    gim(1, {{"Categoria", "Infantil"}, {"Total", " 50.000"}});
    gim(2, {{"Categoria", "Infantil"}, {"Total", " 48.000"}});
    gim(3, {{"Categoria", "Junior"}, {"Total", " 49.000"}});
    gim(4, {{"Categoria", "JUNIOR"}, {"Total", " 47.000"}}); // same category, other case
    gim(5, {{"Categoria", QVariant()}, {"Total", " 46.000"}});
    gim(6, {{"Categoria", QVariant()}, {"Total", " 51.000"}});
    RankingOptions perCategory;
    perCategory.perCategory = true;
    rank(perCategory);
    EXPECT_EQ(values("RanTot", {1, 2, 3, 4, 5, 6}), L({"1", "2", "1", "2", "2", "1"}));
    rank();
    EXPECT_EQ(values("RanTot", {1, 2, 3, 4, 5, 6}), L({"2", "4", "3", "5", "6", "1"}));
}

TEST_F(IndividualRanks, TotalsOfHundredOrMoreZerosCommasAndNoCategory)
{
    // Totals of 100 or more are stored without the leading blank: they still rank above
    // " 99.000". A total of " 0" is a score (shared rank, never a tie-break); a comma and a
    // point are the same score; gymnasts without a category are ranked among themselves.
    gim(1, {{"Categoria", "A"}, {"Total", " 99.000"}});
    gim(2, {{"Categoria", "A"}, {"Total", "104.300"}});
    gim(3, {{"Categoria", "A"}, {"Total", "100.000"}});
    gim(4, {{"Categoria", "A"}, {"Total", " 0"}});
    gim(5, {{"Categoria", "A"}, {"Total", " 0"}});
    gim(6, {{"Categoria", "A"}, {"Total", ""}});
    gim(7, {{"Categoria", QVariant()}, {"Total", " 12,000"}});
    gim(8, {{"Categoria", QVariant()}, {"Total", " 12.500"}});
    rank(withTieBreaks(true));
    EXPECT_EQ(values("RanTot", {1, 2, 3, 4, 5, 6, 7, 8}), L({"3", "1", "2", "4", "4", "<null>", "2", "1"}));
    EXPECT_EQ(values("Desempat", {4, 5}), L({"<null>", "<null>"}));
}

TEST_F(IndividualRanks, SecondRunWritesNothing)
{
    for (int i = 1; i <= 6; ++i)
        gim(i, {{"Categoria", i % 2 ? "A" : "B"},
                {"Terra", "13.000"},
                {"Barra", QStringLiteral("1%1.000").arg(i)},
                {"TotalSalt", "12.500"},
                {"Total", " 50.000"}});
    for (int i = 1; i <= 6; ++i)
        rot(i, 4, {{"Categoria", i % 2 ? "A" : "B"}, {"EXPEXE", "5.0"}, {"TOTALEXE", QStringLiteral("1%1.0").arg(i)}});
    const RankingResult first = rank(withTieBreaks(true));
    EXPECT_GT(first.written, 0);
    EXPECT_EQ(rank(withTieBreaks(true)).written, 0);
    EXPECT_EQ(rank(withTieBreaks(false)).written > 0, true);
    EXPECT_EQ(rank(withTieBreaks(false)).written, 0);
}

// Four floor scores of 13.000 after two better ones: the E part decides, then the D part.
TEST_F(IndividualRanks, ApparatusTieBrokenByEThenD)
{
    gim(1, {{"Terra", "14.500"}});
    gim(2, {{"Terra", "14.000"}});
    gim(3, {{"Terra", "13.000"}});
    gim(4, {{"Terra", "13.000"}});
    gim(5, {{"Terra", "13.000"}});
    gim(6, {{"Terra", "13.000"}});
    gim(7, {{"Terra", "12.000"}});
    rot(3, 4, {{"EXPEXE", "5.000"}, {"TOTALEXE", "13.600"}}); // E 8.6, D 5.0
    rot(4, 4, {{"EXPEXE", "5.200"}, {"TOTALEXE", "13.800"}}); // E 8.6, D 5.2
    rot(5, 4, {{"EXPEXE", "4.900"}, {"TOTALEXE", "13.000"}}); // E 8.1
    rot(6, 4, {{"EXPEXE", "4.600"}, {"TOTALEXE", "13.000"}}); // E 8.4
    rank(withTieBreaks());
    EXPECT_EQ(values("RanTer", {1, 2, 3, 4, 5, 6, 7}), L({"1", "2", "4", "3", "6", "5", "7"}));
    EXPECT_EQ(values("Desempat", {3, 4, 5, 6}), L({"005.000", "005.200", "008.100", "008.400"}));
}

// A whole run leaves a tie value only where one of its tie groups put it, and no rank of a field
// the options no longer rank: values of an earlier run that no longer hold are emptied.
TEST_F(IndividualRanks, TieValuesAndRanksThatNoLongerHoldAreEmptied)
{
    gim(1, {{"Terra", "13.000"}, {"TotalSalt", "12.000"}, {"TotalSalt2", "12.500"}, {"ApaAfaT", "11.000"}});
    gim(2, {{"Terra", "13.000"}, {"TotalSalt", "11.000"}, {"TotalSalt2", "12.000"}, {"ApaAfaT", "10.000"}});
    gim(3, {{"Terra", "12.000"}, {"Desempat", "007.000"}}); // left by an earlier tie
    rot(1, 4, {{"EXPEXE", "5.0"}, {"TOTALEXE", "13.0"}});
    rot(2, 4, {{"EXPEXE", "4.0"}, {"TOTALEXE", "13.0"}});
    RankingOptions o = withTieBreaks();
    o.vaultFinal = 1;
    o.addedApparatus = 1;
    rank(o);
    EXPECT_EQ(values("Desempat", {1, 2, 3}), L({"008.000", "009.000", "<null>"}));
    EXPECT_EQ(values("RanSal2", {1, 2}), L({"1", "2"}));
    EXPECT_EQ(values("RanApaAfa", {1, 2}), L({"1", "2"}));

    // Tie-breaks off: no value holds any more.
    RankingOptions off = o;
    off.tieBreak = false;
    rank(off);
    EXPECT_EQ(values("Desempat", {1, 2}), L({"<null>", "<null>"}));
    EXPECT_EQ(values("RanTer", {1, 2}), L({"1", "1"}));

    // Back on, then a score changes so that they are no longer tied.
    rank(o);
    EXPECT_EQ(values("Desempat", {1, 2}), L({"008.000", "009.000"}));
    db->exec(QStringLiteral("UPDATE gim SET Terra = '13.100' WHERE Dorsal = 2"));
    rank(o);
    EXPECT_EQ(values("RanTer", {1, 2}), L({"2", "1"}));
    EXPECT_EQ(values("Desempat", {1, 2}), L({"<null>", "<null>"}));

    // The vault final and the added apparatus switched off: their ranks go.
    RankingOptions plain = withTieBreaks();
    rank(plain);
    EXPECT_EQ(values("RanSal2", {1, 2}), L({"<null>", "<null>"}));
    EXPECT_EQ(values("RanApaAfa", {1, 2}), L({"<null>", "<null>"}));
    EXPECT_EQ(values("RanSal", {1, 2}), L({"1", "2"}));
    EXPECT_EQ(rank(plain).written, 0);
}

TEST_F(IndividualRanks, ApparatusTieLeftEqualSharesAndNextKeepsItsPlace)
{
    gim(1, {{"Barra", "12.000"}});
    gim(2, {{"Barra", "12.000"}});
    gim(3, {{"Barra", "12.000"}});
    gim(4, {{"Barra", "12.000"}}); // no performance row: counts 0 and comes last
    rot(1, 3, {{"EXPEXE", "4.0"}, {"TOTALEXE", "12.0"}});
    rot(2, 3, {{"EXPEXE", "4.0"}, {"TOTALEXE", "12.0"}});
    rot(3, 3, {{"EXPEXE", "3.5"}, {"TOTALEXE", "11.0"}});
    rank(withTieBreaks());
    EXPECT_EQ(values("RanBar", {1, 2, 3, 4}), L({"1", "1", "3", "4"}));
    // Vault ties on the first vault's values only; the added apparatus has no performances.
}

TEST_F(IndividualRanks, VaultFinalByBetterVaultThenEThenD)
{
    // The vault final ranks TotalSalt2.
    gim(1, {{"TotalSalt2", "13.000"}});
    gim(2, {{"TotalSalt2", "13.000"}});
    gim(3, {{"TotalSalt2", "13.000"}});
    gim(4, {{"TotalSalt2", "13.000"}});
    // The better vault decides whatever the other vault.
    rot(1, 1, {{"TOTAL", "12.500"}, {"TOTAL2", "13.300"}, {"EXPEXE", "5.0"}, {"TOTALEXE", "12.5"}});
    rot(2, 1, {{"TOTAL", "13.500"}, {"TOTAL2", "12.500"}, {"EXPEXE", "5.0"}, {"TOTALEXE", "13.5"}});
    // Equal better vaults 13.4: the larger E of either vault (8.9 against 8.8) decides.
    rot(3, 1, {{"TOTAL", "13.400"}, {"TOTALEXE", "13.4"}, {"EXPEXE", "4.6"}, // E 8.8
               {"TOTAL2", "13.000"}, {"TOTALEXE2", "13.0"}, {"EXPEXE2", "4.1"}}); // E 8.9
    rot(4, 1, {{"TOTAL", "13.400"}, {"TOTALEXE", "13.4"}, {"EXPEXE", "4.6"}});
    RankingOptions o = withTieBreaks();
    o.vaultFinal = 1;
    rank(o);
    EXPECT_EQ(values("RanSal2", {1, 2, 3, 4}), L({"4", "1", "2", "3"}));
    // 1 and 2 are placed by the better vault; 3 and 4 by the E part.
    EXPECT_EQ(values("Desempat", {1, 2, 3, 4}), L({"013.300", "013.500", "008.900", "008.800"}));
}

TEST_F(IndividualRanks, VaultFinalDByEitherVaultAndOnlyWithGlobalContest)
{
    gim(1, {{"TotalSalt2", "13.000"}, {"TotalSalt", "13.000"}});
    gim(2, {{"TotalSalt2", "13.000"}, {"TotalSalt", "13.000"}});
    rot(1, 1, {{"TOTAL", "13.0"}, {"TOTALEXE", "13.0"}, {"EXPEXE", "4.0"}, {"TOTAL2", "12.0"}, {"EXPEXE2", "5.5"}});
    rot(2, 1, {{"TOTAL", "13.0"}, {"TOTALEXE", "13.0"}, {"EXPEXE", "4.0"}, {"EXPEXE2", "5.0"}});
    RankingOptions o = withTieBreaks();
    rank(o);
    EXPECT_EQ(values("RanSal2", {1, 2}), L({"<null>", "<null>"}));
    EXPECT_EQ(values("RanSal", {1, 2}), L({"1", "1"})); // first vault only: equal E and D
    o.vaultFinal = 1;
    rank(o);
    EXPECT_EQ(values("RanSal2", {1, 2}), L({"1", "2"}));
}

TEST_F(IndividualRanks, AllAroundTieBrokenByBestApparatusResults)
{
    gim(1, {{"Total", " 60.000"}});
    // 13.0 12.5 12.0 11.0 against 12.5 12.5 12.0 11.5: best three 37.5 against 37.0.
    gim(2, {{"TotalSalt", "13.000"}, {"Parale", "12.500"}, {"Barra", "12.000"}, {"Terra", "11.000"}, {"Total", " 48.500"}});
    gim(3, {{"TotalSalt", "12.500"}, {"Parale", "12.500"}, {"Barra", "12.000"}, {"Terra", "11.500"}, {"Total", " 48.500"}});
    rank(withTieBreaks());
    EXPECT_EQ(values("RanTot", {1, 2, 3}), L({"1", "2", "3"}));
    EXPECT_EQ(values("Desempat", {2, 3}), L({"037.500", "037.000"}));
}

TEST_F(IndividualRanks, AllAroundThreeWayTieStaysPartlyTied)
{
    // Best three 37.5, 37.5, 37.0: the third is placed R+2 after pass 1; the two others go on.
    gim(1, {{"TotalSalt", "13.000"}, {"Parale", "12.500"}, {"Barra", "12.000"}, {"Terra", "10.000"}, {"Total", " 47.500"}});
    gim(2, {{"TotalSalt", "12.500"}, {"Parale", "12.500"}, {"Barra", "12.500"}, {"Terra", "10.000"}, {"Total", " 47.500"}});
    gim(3, {{"TotalSalt", "12.500"}, {"Parale", "12.500"}, {"Barra", "12.000"}, {"Terra", "10.500"}, {"Total", " 47.500"}});
    rank(withTieBreaks());
    // Pass 2 (best two): 25.5 against 25.0 separates 1 and 2.
    EXPECT_EQ(values("RanTot", {1, 2, 3}), L({"1", "2", "3"}));
    EXPECT_EQ(values("Desempat", {1, 2, 3}), L({"025.500", "025.000", "037.000"}));
}

TEST_F(IndividualRanks, AllAroundTieGoesOnToEAndDScores)
{
    // Same four apparatus results: passes 1 to 3 leave the tie; the E sum decides.
    for (int d : {1, 2, 3})
        gim(d, {{"TotalSalt", "12.000"}, {"Parale", "12.000"}, {"Barra", "12.000"}, {"Terra", "12.000"}, {"Total", " 48.000"}});
    gim(4, {{"TotalSalt", "12.000"}, {"Parale", "12.000"}, {"Barra", "12.000"}, {"Terra", "12.000"}, {"Total", " 48.000"}});
    for (int a = 1; a <= 4; ++a) {
        rot(1, a, {{"EXPEXE", "4.0"}, {"TOTALEXE", "12.0"}});                     // E 8.0 each: 32
        rot(2, a, {{"EXPEXE", a == 1 ? "3.0" : "4.0"}, {"TOTALEXE", "12.0"}});    // E 9, 8, 8, 8: 33
        rot(3, a, {{"EXPEXE", "4.0"}, {"TOTALEXE", "12.0"}});                     // as 1: then D, equal
    }
    // 4 has no performance rows at all: the judges' passes leave her out, and she keeps her best
    // apparatus result (12.0), which ranks her after the E sums.
    rank(withTieBreaks());
    EXPECT_EQ(values("RanTot", {1, 2, 3, 4}), L({"2", "1", "2", "4"}));
    EXPECT_EQ(values("Desempat", {1, 2, 3, 4}), L({"004.000", "033.000", "004.000", "012.000"}));
}

TEST_F(IndividualRanks, TieBreaksWithinTheCategoryOnly)
{
    gim(1, {{"Categoria", "A"}, {"Terra", "12.000"}});
    gim(2, {{"Categoria", "A"}, {"Terra", "12.000"}});
    gim(3, {{"Categoria", "B"}, {"Terra", "12.000"}});
    rot(1, 4, {{"Categoria", "A"}, {"EXPEXE", "4.0"}, {"TOTALEXE", "12.0"}});
    rot(2, 4, {{"Categoria", "A"}, {"EXPEXE", "3.0"}, {"TOTALEXE", "12.0"}});
    rot(3, 4, {{"Categoria", "B"}, {"EXPEXE", "2.0"}, {"TOTALEXE", "12.0"}});
    rank(withTieBreaks(true));
    EXPECT_EQ(values("RanTer", {1, 2, 3}), L({"2", "1", "1"}));
    rank(withTieBreaks(false));
    EXPECT_EQ(values("RanTer", {1, 2, 3}), L({"3", "2", "1"}));
}

TEST_F(IndividualRanks, NoCategoryMeetsItsPerformancesWhetherEmptyOrNull)
{
    // The inscription leaves a gymnast's category Null while the order of passage writes an
    // empty text into her performances, and the other way round: both are "no category",
    // so the tie-breaks per category still find the E and D parts.
    struct Case {
        const char* name;
        QVariant gimCategory;
        QVariant rotCategory;
    };
    const Case cases[] = {
        {"Null in the list, empty in the performances", QVariant(), QStringLiteral("")},
        {"empty in the list, Null in the performances", QStringLiteral(""), QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("DELETE FROM gim"));
        db->exec(QStringLiteral("DELETE FROM Rot"));
        gim(1, {{"Categoria", c.gimCategory}, {"TotalSalt", "13.500"}, {"Total", " 13.500"}});
        gim(2, {{"Categoria", c.gimCategory}, {"Parale", "13.500"}, {"Total", " 13.500"}});
        gim(3, {{"Categoria", c.gimCategory}, {"Terra", "12.000"}, {"Total", " 12.000"}});
        gim(4, {{"Categoria", c.gimCategory}, {"Terra", "12.000"}, {"Total", " 12.000"}});
        rot(1, 1, {{"Categoria", c.rotCategory}, {"EXPEXE", "5.000"}, {"TOTALEXE", "13.500"}}); // E 8.5
        rot(2, 2, {{"Categoria", c.rotCategory}, {"EXPEXE", "4.800"}, {"TOTALEXE", "13.800"}}); // E 9.0
        rot(3, 4, {{"Categoria", c.rotCategory}, {"EXPEXE", "4.000"}, {"TOTALEXE", "12.000"}}); // E 8.0
        rot(4, 4, {{"Categoria", c.rotCategory}, {"EXPEXE", "3.500"}, {"TOTALEXE", "12.000"}}); // E 8.5
        rank(withTieBreaks(true));
        EXPECT_EQ(values("RanTot", {1, 2}), L({"2", "1"}));
        EXPECT_EQ(values("RanTer", {3, 4}), L({"2", "1"}));
    }
}

TEST_F(IndividualRanks, AddedApparatusRankedOnlyWhenInUseAndItsTiesShare)
{
    gim(1, {{"ApaAfaT", "11.000"}});
    gim(2, {{"ApaAfaT", "11.000"}});
    gim(3, {{"ApaAfaT", "12.000"}});
    rank(withTieBreaks());
    EXPECT_EQ(values("RanApaAfa", {1, 2, 3}), L({"<null>", "<null>", "<null>"}));
    RankingOptions o = withTieBreaks();
    o.addedApparatus = 1;
    rank(o);
    EXPECT_EQ(values("RanApaAfa", {1, 2, 3}), L({"2", "2", "1"}));
    EXPECT_EQ(values("Desempat", {1, 2}), L({"000.000", "000.000"}));
}

TEST_F(IndividualRanks, NetworkVariantRanksOneCategoryAndSkipsHiddenApparatus)
{
    gim(1, {{"Categoria", "A"}, {"Terra", "12.000"}, {"Barra", "11.000"}, {"Total", " 23.000"}});
    gim(2, {{"Categoria", "A"}, {"Terra", "13.000"}, {"Barra", "10.000"}, {"Total", " 23.000"}});
    gim(3, {{"Categoria", "B"}, {"Terra", "14.000"}, {"Total", " 14.000"}});
    RankingOptions o;
    o.perCategory = true;
    LiveRankingScope which;
    which.category = QStringLiteral("a");
    which.hidden[1] = true; // beam hidden on this computer
    const RankingResult r = CrearRanquiMantenRed(*db, o, which);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(values("RanTer", {1, 2, 3}), L({"2", "1", "<null>"}));
    EXPECT_EQ(values("RanBar", {1, 2}), L({"<null>", "<null>"}));
    EXPECT_EQ(values("RanTot", {1, 2}), L({"1", "1"}));
}

TEST_F(IndividualRanks, NetworkVariantHandsOverTiesAtZero)
{
    gim(1, {{"Terra", "0"}});
    gim(2, {{"Terra", "0"}});
    rot(1, 4, {{"EXPEXE", "1.0"}, {"TOTALEXE", "1.0"}});
    rot(2, 4, {{"EXPEXE", "0.5"}, {"TOTALEXE", "1.0"}});
    RankingOptions o;
    o.tieBreak = true;
    ASSERT_TRUE(CrearRanquiMantenRed(*db, o, {}).ok);
    EXPECT_EQ(values("RanTer", {1, 2}), L({"2", "1"}));
    ASSERT_TRUE(CrearRanquinIndividual(*db, o).ok);
    EXPECT_EQ(values("RanTer", {1, 2}), L({"1", "1"}));
}

TEST_F(IndividualRanks, NetworkVariantWritesOnlyTheCellsWhoseTextChanges)
{
    // The stored forms of a rank: only the program's own form of the same rank is left alone.
    struct Case {
        const char* score;  // her floor score, nullptr for none
        QVariant stored;    // her floor rank as stored
        int written;        // cells the run writes
        const char* after;  // her floor rank afterwards
    };
    const Case cases[] = {
        {"12.000", QStringLiteral("1"), 0, "1"},   {"12.000", QStringLiteral("01"), 1, "1"},
        {"12.000", QStringLiteral(" 1"), 1, "1"},  {"12.000", QStringLiteral("1.0"), 1, "1"},
        {"12.000", QStringLiteral("2"), 1, "1"},   {"12.000", QVariant(), 1, "1"},
        {"12.000", QStringLiteral(""), 1, "1"},    {nullptr, QStringLiteral(""), 0, ""},
        {nullptr, QStringLiteral("3"), 1, ""},     {nullptr, QVariant(), 0, "<null>"},
        {"12.000", QStringLiteral("10"), 1, "1"},
    };
    RankingOptions o;
    o.tieBreak = true;
    for (const Case& c : cases) {
        db->exec(QStringLiteral("DELETE FROM gim"));
        gim(1, {{"Terra", c.score ? QVariant(QString::fromLatin1(c.score)) : QVariant()}, {"RanTer", c.stored}});
        const RankingResult r = CrearRanquiMantenRed(*db, o, {});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.written, c.written) << c.stored.toString().toStdString();
        EXPECT_EQ(values("RanTer", {1}), L({c.after})) << c.stored.toString().toStdString();
    }

    // A tie-break's value is written when its text differs, and only then.
    db->exec(QStringLiteral("DELETE FROM gim"));
    gim(1, {{"Terra", "12.000"}, {"RanTer", "2"}, {"Desempat", "011.000"}});
    gim(2, {{"Terra", "12.000"}, {"RanTer", "1"}, {"Desempat", "11"}});
    rot(1, 4, {{"EXPEXE", "1.0"}, {"TOTALEXE", "12.0"}});
    rot(2, 4, {{"EXPEXE", "2.0"}, {"TOTALEXE", "12.0"}});
    const RankingResult r = CrearRanquiMantenRed(*db, o, {});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.written, 3); // both ranks and the second value
    EXPECT_EQ(values("RanTer", {1, 2}), L({"1", "2"}));
    EXPECT_EQ(values("Desempat", {1, 2}), L({"011.000", "010.000"}));
    EXPECT_EQ(CrearRanquiMantenRed(*db, o, {}).written, 0);
}

TEST_F(IndividualRanks, NetworkVariantKeepsTheJudgesValuesOnlyWhileNothingElseChanges)
{
    // Two gymnasts of a category tied on floor: their E parts (TOTALEXE less EXPEXE) decide.
    gim(1, {{"Categoria", "A"}, {"Terra", "12.000"}});
    gim(2, {{"Categoria", "A"}, {"Terra", "12.000"}});
    gim(3, {{"Categoria", "B"}, {"Terra", "12.000"}});
    for (int num : {1, 2, 3})
        rot(num, 4, {{"Categoria", num == 3 ? "B" : "a"}, {"EXPEXE", "1.0"}, {"TOTALEXE", "12.0"}});
    RankingOptions o;
    o.perCategory = true;
    o.tieBreak = true;
    LiveRankMemory memory;
    // A validation as the scoring table makes it: her D written, her category ranked at once.
    const auto validate = [&](int num, const char* d, bool commit = true) {
        validateLive(*db, memory, o, QStringLiteral("A"), num, [&] {
            db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = ? WHERE Num = ?"), {QString::fromLatin1(d), num});
        }, commit);
    };
    const auto kept = [&]() {
        Transaction tx(*db);
        memory.check(*db);
        return memory.holds();
    };

    validate(1, "2.0"); // E 10 against 11
    EXPECT_EQ(values("RanTer", {1, 2}), L({"2", "1"}));
    EXPECT_TRUE(kept());
    validate(1, "0.5"); // her own rows are read again: E 11.5
    EXPECT_EQ(values("RanTer", {1, 2}), L({"1", "2"}));
    EXPECT_TRUE(kept());

    // Another computer's change, this computer's own other change, a validation rolled back:
    // each is seen by the next validation.
    auto other = Database::open(file);
    other->exec(QStringLiteral("UPDATE Rot SET EXPEXE = '0.1' WHERE Num = 2")); // E 11.9
    EXPECT_FALSE(kept());
    validate(1, "0.5");
    EXPECT_EQ(values("RanTer", {1, 2}), L({"2", "1"}));
    db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = '3.0' WHERE Num = 2")); // E 9
    EXPECT_FALSE(kept());
    validate(1, "0.5");
    EXPECT_EQ(values("RanTer", {1, 2}), L({"1", "2"}));
    validate(2, "0.2", false); // E 11.8, rolled back
    validate(1, "0.5");
    EXPECT_EQ(values("RanTer", {1, 2}), L({"1", "2"}));

    // Another category, or a change of who is in hers, reads the category again.
    db->exec(QStringLiteral("UPDATE gim SET Categoria = 'A' WHERE Dorsal = 3"));
    db->exec(QStringLiteral("UPDATE Rot SET Categoria = 'A' WHERE Num = 3"));
    validate(1, "0.5"); // E 11.5, 9 and 11
    EXPECT_EQ(values("RanTer", {1, 2, 3}), L({"1", "3", "2"}));
    EXPECT_TRUE(kept());
    validate(3, "0.2"); // E 11.8
    EXPECT_EQ(values("RanTer", {1, 2, 3}), L({"2", "3", "1"}));
}

TEST_F(IndividualRanks, NetworkVariantValidationsInARowLeaveWhatAFreshRankWouldLeave)
{
    // Six gymnasts of a category ranked by the full run first, so that the file holds ranks and
    // tie values before the validations move them away and back again. The last two are tied on
    // floor and all-around, below the fourth once she moves up.
    const char* floors[] = {"12.000", "11.000", "10.000", "07.000", "08.000", "08.000"};
    for (int num = 1; num <= 6; ++num) {
        gim(num, {{"Categoria", "A"}, {"Terra", floors[num - 1]}, {"Barra", "10.000"}, {"Total", num <= 4 ? "30.000" : "29.000"}});
        rot(num, 4, {{"Categoria", "A"}, {"EXPEXE", num % 2 == 0 ? "2.0" : "3.0"}, {"TOTALEXE", floors[num - 1]}});
        rot(num, 3, {{"Categoria", "A"}, {"EXPEXE", "4.0"}, {"TOTALEXE", "10.0"}});
    }
    RankingOptions o;
    o.perCategory = true;
    o.tieBreak = true;
    rank(o);
    LiveRankMemory memory;
    // Her floor (D and total) and all-around total written, her category ranked at once, as the
    // scoring table does it.
    const auto validate = [&](int num, const char* terra, const char* total, const char* d = nullptr) {
        return validateLive(*db, memory, o, QStringLiteral("A"), num, [&] {
            db->exec(QStringLiteral("UPDATE gim SET Terra = ?, Total = ? WHERE Dorsal = ?"),
                     {QString::fromLatin1(terra), QString::fromLatin1(total), num});
            db->exec(QStringLiteral("UPDATE Rot SET TOTALEXE = ?, EXPEXE = ? WHERE Num = ? AND Aparell = 4"),
                     {QString::fromLatin1(terra), QString::fromLatin1(d ? d : num % 2 == 0 ? "2.0" : "3.0"), num});
        });
    };
    // A re-rank that keeps nothing, reading everything again: it finds nothing to write.
    const auto fresh = [&]() {
        LiveRankingScope which;
        which.category = QStringLiteral("A");
        return CrearRanquiMantenRed(*db, o, which).written;
    };
    const auto kept = [&]() {
        Transaction tx(*db);
        memory.check(*db);
        return memory.holds();
    };
    const auto cells = [&]() {
        return values("RanTer", {1, 2, 3, 4, 5, 6}) + values("RanTot", {1, 2, 3, 4, 5, 6}) +
               values("Desempat", {1, 2, 3, 4, 5, 6});
    };
    const QStringList start = cells();

    struct Step {
        int num;
        const char* terra;
        const char* total;
        const char* d;
    };
    const Step steps[] = {
        {4, "12.500", "32.500", nullptr}, // from last to first on both
        {4, "07.000", "30.000", nullptr}, // back where she was: every cell as it was at the start
        {4, "11.000", "32.000", "1.0"},   // tied with the second on floor, ahead by the E part
        {4, "11.000", "32.000", "3.0"},   // the same tie, now behind by the E part
        {2, "09.000", "30.000", nullptr}, // the tie undone from the other side
        {4, "07.000", "30.000", nullptr}, // back to the start again
        {2, "11.000", "30.000", nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.terra) + " for " + std::to_string(step.num));
        EXPECT_GT(validate(step.num, step.terra, step.total, step.d), 0);
        EXPECT_TRUE(kept());
        EXPECT_EQ(fresh(), 0);
        EXPECT_TRUE(kept()); // nothing was written, so the memory holds still
    }
    EXPECT_EQ(cells(), start);
    EXPECT_EQ(validate(2, "11.000", "30.000"), 0); // the same results again: nothing to write
}

TEST_F(IndividualRanks, TieBreaksCalledDirectlyOnAGroup)
{
    gim(1, {{"Categoria", "A"}, {"Parale", "11.000"}});
    gim(2, {{"Categoria", "A"}, {"Parale", "11.000"}});
    gim(3, {{"Categoria", "B"}, {"Parale", "11.000"}, {"RanPar", "1"}});
    rot(1, 2, {{"Categoria", "A"}, {"EXPEXE", "3.0"}, {"TOTALEXE", "11.0"}});
    rot(2, 2, {{"Categoria", "A"}, {"EXPEXE", "2.0"}, {"TOTALEXE", "11.0"}});
    TieContext c{QStringLiteral("11.000"), QStringLiteral("Parale"), QStringLiteral("RanPar"), 4, QStringLiteral("A")};
    ASSERT_TRUE(DesferEmpatAparell(*db, c).ok);
    EXPECT_EQ(values("RanPar", {1, 2, 3}), L({"5", "4", "1"}));
    c.rankField = QStringLiteral("RanTer"); // not the rank field of that score
    EXPECT_FALSE(DesferEmpatAparell(*db, c).ok);

    db->exec(QStringLiteral("UPDATE gim SET Total = ' 40.000', TotalSalt = '10.000', Parale = '10.000', Barra = '10.000', Terra = '10.000'"));
    db->exec(QStringLiteral("UPDATE gim SET Terra = '09.000', Total = ' 39.000' WHERE Dorsal = 2"));
    TieContext g{QStringLiteral(" 40.000"), {}, {}, 1, SenseCategoria};
    ASSERT_TRUE(DesferEmpatGeneral(*db, g, false).ok);
    // Equal apparatus results; 1 has an E score on bars (8.0), 3 has no performance and is ranked
    // by her best result (10.0).
    EXPECT_EQ(values("RanTot", {1, 2, 3}), L({"2", "<null>", "1"}));
    EXPECT_EQ(values("Desempat", {1, 3}), L({"008.000", "010.000"}));
}

TEST_F(IndividualRanks, ChangedResultsFlagClearedOnlyAfterASuccessfulRun)
{
    gim(1, {{"Total", " 40.000"}});
    resetState();
    ProgramState& s = state();
    s.FitxerCompeticio = file;
    s.CanviResultats = 1;
    EXPECT_TRUE(CrearRanquinIndividual(s).ok);
    EXPECT_EQ(s.CanviResultats, 0);
    EXPECT_EQ(value(1, "RanTot").toString(), QStringLiteral("1"));

    s.CanviResultats = 1;
    s.FitxerCompeticio = path(QStringLiteral("missing.mdb"));
    const RankingResult r = CrearRanquinIndividual(s);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(s.CanviResultats, 1);
    resetState();
}

TEST_F(IndividualRanks, AFailedRunKeepsEveryStoredRank)
{
    gim(1, {{"Terra", "12.000"}, {"RanTer", "7"}});
    gim(2, {{"Terra", "13.000"}, {"RanTer", "9"}});
    // A trigger that refuses the second rank write makes the run fail half way.
    db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF RanTer ON gim WHEN NEW.Dorsal = 1 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const RankingResult r = CrearRanquinIndividual(*db, {});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(values("RanTer", {1, 2}), L({"7", "9"}));
}

} // namespace

namespace {

class QueryRanks : public test::RankingFixture {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        open(DatabaseKind::Query);
    }
    void gimnasta(const char* name, test::Camps fields)
    {
        insert(QStringLiteral("Gim"), {{"cognoms", name}});
        for (const auto& [field, v] : fields)
            db->exec(QStringLiteral("UPDATE Gim SET ") + Database::quoted(QString::fromLatin1(field)) +
                         QStringLiteral(" = ? WHERE cognoms = ?"),
                     {v, QString::fromUtf8(name)});
    }
    QString stored(const char* name, const char* field)
    {
        const QVariant v = db->scalar(QStringLiteral("SELECT ") + Database::quoted(QString::fromLatin1(field)) +
                                          QStringLiteral(" FROM Gim WHERE cognoms = ?"),
                                      {QString::fromUtf8(name)});
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
};

TEST_F(QueryRanks, ApparatusTiesShareAndTotalsStopAfterTheApparatusPasses)
{
    gimnasta("a", {{"Terra", "12.000"}, {"TotalSalt", "12.000"}, {"Parale", "12.000"}, {"Barra", "12.000"}, {"Total", " 48.000"}});
    gimnasta("b", {{"Terra", "12.000"}, {"TotalSalt", "12.000"}, {"Parale", "12.000"}, {"Barra", "12.000"}, {"Total", " 48.000"}});
    gimnasta("c", {{"Terra", "11.000"}, {"TotalSalt", "13.000"}, {"Parale", "12.000"}, {"Barra", "12.000"}, {"Total", " 48.000"}});
    RankingOptions o;
    o.tieBreak = true;
    o.isQuery = true;
    o.vaultFinal = 1;
    const RankingResult r = CrearRanquinIndividual(*db, o);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(stored("a", "RanTer"), QStringLiteral("1"));
    EXPECT_EQ(stored("b", "RanTer"), QStringLiteral("1"));
    EXPECT_EQ(stored("c", "RanTer"), QStringLiteral("3"));
    // c's best three 37.0 against 36.0; a and b stay equal after the third pass.
    EXPECT_EQ(stored("c", "RanTot"), QStringLiteral("1"));
    EXPECT_EQ(stored("a", "RanTot"), QStringLiteral("2"));
    EXPECT_EQ(stored("b", "RanTot"), QStringLiteral("2"));
    EXPECT_EQ(stored("a", "Desempat"), QStringLiteral("012.000"));
}

} // namespace

TEST_F(IndividualRanks, NetworkVariantFindsTheCategoryAgainWheneverWhoIsInItMayHaveChanged)
{
    auto other = Database::open(file);
    for (const bool tieBreak : {false, true}) {
        SCOPED_TRACE(tieBreak ? "tie-breaks" : "no tie-breaks");
        db->exec(QStringLiteral("DELETE FROM gim"));
        db->exec(QStringLiteral("DELETE FROM Rot"));
        gim(1, {{"Categoria", "A"}, {"Terra", "12.000"}});
        gim(2, {{"Categoria", "A"}, {"Terra", "11.000"}});
        gim(3, {{"Categoria", "B"}, {"Terra", "13.000"}});
        for (int num : {1, 2, 3})
            rot(num, 4, {{"Categoria", num == 3 ? "B" : "A"}, {"EXPEXE", "1.0"}, {"TOTALEXE", "12.0"}});
        RankingOptions o;
        o.perCategory = true;
        o.tieBreak = tieBreak;
        LiveRankMemory memory;
        // Her floor written, her category ranked at once, as the scoring table does it.
        const auto validate = [&](int num, const char* terra) {
            validateLive(*db, memory, o, QStringLiteral("A"), num, [&] {
                db->exec(QStringLiteral("UPDATE gim SET Terra = ? WHERE Dorsal = ?"), {QString::fromLatin1(terra), num});
            });
        };
        const auto kept = [&]() {
            Transaction tx(*db);
            memory.check(*db);
            return memory.holds();
        };

        validate(1, "12.000");
        EXPECT_EQ(values("RanTer", {1, 2}), L({"1", "2"}));
        EXPECT_TRUE(kept());
        validate(2, "12.500"); // the same gymnasts, found by what was kept
        EXPECT_EQ(values("RanTer", {1, 2}), L({"2", "1"}));
        EXPECT_TRUE(kept());

        // Another computer moves a gymnast into the category (spelled in another case).
        other->exec(QStringLiteral("UPDATE gim SET Categoria = 'a' WHERE Dorsal = 3"));
        validate(1, "12.000");
        EXPECT_EQ(values("RanTer", {1, 2, 3}), L({"3", "2", "1"}));
        // This computer adds one; another computer adds one too.
        db->exec(QStringLiteral("INSERT INTO gim (Dorsal, Categoria, Terra) VALUES (4, 'A', '14.000')"));
        validate(1, "12.000");
        EXPECT_EQ(values("RanTer", {1, 2, 3, 4}), L({"4", "3", "2", "1"}));
        other->exec(QStringLiteral("INSERT INTO gim (Dorsal, Categoria, Terra) VALUES (5, 'A', '11.000')"));
        validate(1, "12.000");
        EXPECT_EQ(values("RanTer", {1, 2, 3, 4, 5}), L({"4", "3", "2", "1", "5"}));
        // Another computer removes one and moves one out; this computer removes one.
        other->exec(QStringLiteral("DELETE FROM gim WHERE Dorsal = 3"));
        validate(1, "12.000");
        EXPECT_EQ(values("RanTer", {1, 2, 4, 5}), L({"3", "2", "1", "4"}));
        other->exec(QStringLiteral("UPDATE gim SET Categoria = 'B' WHERE Dorsal = 4"));
        validate(1, "12.000");
        EXPECT_EQ(values("RanTer", {1, 2, 5}), L({"2", "1", "3"}));
        db->exec(QStringLiteral("DELETE FROM gim WHERE Dorsal = 2"));
        validate(1, "12.000");
        EXPECT_EQ(values("RanTer", {1, 5}), L({"1", "2"}));
        EXPECT_TRUE(kept());
    }
}

TEST_F(IndividualRanks, NetworkVariantFindsItsCategoryThroughItsIndexInEveryLetterCase)
{
    // Her category in several letter cases, with and without its accent, beside categories that
    // only look like it; files alike but for the index of categories, each validated from one
    // connection while another moves gymnasts in and out between validations: they rank exactly
    // the same gymnasts.
    const struct {
        int dorsal;
        QVariant category;
        const char* terra;
    } gymnasts[] = {
        {1, QString::fromUtf8("BENJAMÍ"), "12.000"},   {2, QString::fromUtf8("benjamí"), "11.000"},
        {3, QString::fromUtf8("Benjamí"), "13.000"},   {4, QStringLiteral("Benjami"), "14.000"},
        {5, QString::fromUtf8("Benjamí B"), "15.000"}, {6, QString::fromUtf8("BENJAMÍ "), "16.000"},
        {7, QString::fromUtf8("Aleví"), "10.000"},     {8, QVariant(), "09.000"},
        {9, QByteArray("Benjam\xc3\xad"), "17.000"},   {10, QString::fromUtf8("bEnJaMÍ"), "10.500"},
        {11, QString::fromUtf8("ÀLIGA"), "08.000"},   {12, QString::fromUtf8("àliga"), "08.500"},
    };
    for (const auto& g : gymnasts)
        gim(g.dorsal, {{"Categoria", g.category}, {"Terra", QString::fromLatin1(g.terra)}});
    for (const auto& g : gymnasts)
        rot(g.dorsal, 4, {{"Categoria", g.category}, {"EXPEXE", "1.0"}, {"TOTALEXE", "12.0"}});
    db.reset();

    // What each step leaves in the gymnasts' ranks, step by step, on a copy of the file.
    int copies = 0;
    const auto run = [&](bool indexed, const QString& category) {
        const QString where = path(QStringLiteral("run%1.mdb").arg(++copies));
        EXPECT_TRUE(QFile::copy(file, where));
        auto mine = Database::open(where), other = Database::open(where);
        if (indexed) {
            EXPECT_EQ(makeIndexIfMissing(*mine, categoryIndex()), IndexMaking::Made);
        }
        EXPECT_EQ(hasIndex(*mine, categoryIndex()), indexed);
        RankingOptions o;
        o.perCategory = true;
        o.tieBreak = true;
        LiveRankMemory memory;
        QStringList steps;
        const auto validate = [&](int num, const char* terra) {
            validateLive(*mine, memory, o, category, num, [&] {
                mine->exec(QStringLiteral("UPDATE gim SET Terra = ? WHERE Dorsal = ?"), {QString::fromLatin1(terra), num});
            });
            QStringList ranks;
            for (const Row& row : mine->select(QStringLiteral("SELECT Dorsal, RanTer, Desempat FROM gim ORDER BY Dorsal")))
                ranks << row[0].toString() + QLatin1Char(':') + row[1].toString() + QLatin1Char('/') + row[2].toString();
            steps << ranks.join(QLatin1Char(' '));
        };
        validate(1, "12.000");
        // Another computer moves gymnasts in (spelled in yet another case) and out, adds one and
        // scores one, between this computer's validations.
        other->exec(QStringLiteral("UPDATE gim SET Categoria = ? WHERE Dorsal = 4"), {QString::fromUtf8("BENJAMí")});
        validate(2, "11.000");
        other->exec(QStringLiteral("UPDATE gim SET Categoria = ? WHERE Dorsal = 3"), {QString::fromUtf8("Aleví")});
        validate(1, "12.500");
        other->exec(QStringLiteral("INSERT INTO gim (Dorsal, Categoria, Terra) VALUES (13, ?, '11.000')"),
                    {QString::fromUtf8("benjamÍ")});
        validate(2, "11.000");
        other->exec(QStringLiteral("UPDATE gim SET Terra = '12.500' WHERE Dorsal = 10"));
        validate(1, "12.500");
        return steps;
    };
    for (const QString& category : {QString::fromUtf8("Benjamí"), QString::fromUtf8("àLIGA")}) {
        SCOPED_TRACE(category.toStdString());
        EXPECT_EQ(run(true, category), run(false, category));
    }
    // The category as the scan finds it: every letter case with the accent, nothing else (the
    // gymnast moved out keeps the rank she had).
    EXPECT_EQ(run(true, QString::fromUtf8("Benjamí")).last().split(QLatin1Char(' ')),
              L({"1:2/001.000", "2:4/011.000", "3:2/", "4:1/", "5:/", "6:/", "7:/", "8:/", "9:/", "10:2/001.000", "11:/",
                 "12:/", "13:5/000.000"}));
}

TEST_F(IndividualRanks, NetworkVariantKeepsTieOutcomesAcrossAnotherComputersWriteOnlyWhereNoValueOfTheGroupChanged)
{
    // Pairs tied on floor (decided by the E part) and on the all-around total; another computer
    // writes between this computer's validations: the outcomes of the groups whose values it
    // changed are found again, the others may serve as they were.
    const char* floors[] = {"11.000", "11.000", "10.000", "10.000", "09.000", "09.000", "08.000"};
    const char* ds[] = {"3.0", "2.0", "2.0", "3.0", "2.5", "2.0", "2.0"};
    for (int num = 1; num <= 7; ++num) {
        gim(num, {{"Categoria", "A"}, {"Terra", floors[num - 1]}, {"Barra", "10.000"}, {"Total", num <= 4 ? "30.000" : "29.000"}});
        rot(num, 4, {{"Categoria", "A"}, {"EXPEXE", ds[num - 1]}, {"TOTALEXE", floors[num - 1]}});
        rot(num, 3, {{"Categoria", "A"}, {"EXPEXE", "4.0"}, {"TOTALEXE", "10.0"}});
    }
    RankingOptions o;
    o.perCategory = true;
    o.tieBreak = true;
    rank(o);
    auto other = Database::open(file);
    LiveRankMemory memory;
    const auto validate = [&](int num, const char* terra) {
        validateLive(*db, memory, o, QStringLiteral("A"), num, [&] {
            db->exec(QStringLiteral("UPDATE gim SET Terra = ? WHERE Dorsal = ?"), {QString::fromLatin1(terra), num});
            db->exec(QStringLiteral("UPDATE Rot SET TOTALEXE = ? WHERE Num = ? AND Aparell = 4"),
                     {QString::fromLatin1(terra), num});
        });
    };
    // A re-rank that keeps nothing finds nothing to write.
    const auto fresh = [&]() {
        LiveRankingScope which;
        which.category = QStringLiteral("A");
        return CrearRanquiMantenRed(*db, o, which).written;
    };
    validate(7, "08.500");
    EXPECT_EQ(values("RanTer", {1, 2, 3, 4}), L({"2", "1", "3", "4"}));
    const struct {
        const char* what;
        const char* sql;
        int validated;
    } steps[] = {
        {"a write that changes no value", "UPDATE Rot SET Control = 1 WHERE Num = 5 AND Aparell = 4", 7},
        {"the E part of a tied gymnast", "UPDATE Rot SET EXPEXE = '1.0' WHERE Num = 1 AND Aparell = 4", 7},
        {"a third gymnast joins a tie", "UPDATE gim SET Terra = '10.000' WHERE Dorsal = 5", 7},
        {"an apparatus of an all-around tie", "UPDATE gim SET Barra = '10.500' WHERE Dorsal = 6", 5},
        {"the E part of a third member", "UPDATE Rot SET EXPEXE = '4.0' WHERE Num = 5 AND Aparell = 4", 7},
        {"a row of another category", "UPDATE Rot SET Categoria = 'B' WHERE Num = 3 AND Aparell = 4", 7},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        other->exec(QString::fromLatin1(step.sql));
        validate(step.validated, step.validated == 7 ? "08.250" : "09.000");
        EXPECT_EQ(fresh(), 0);
        validate(step.validated, step.validated == 7 ? "08.500" : "09.000");
        EXPECT_EQ(fresh(), 0);
    }
    EXPECT_EQ(values("RanTer", {1, 2, 3, 4, 5, 6}), L({"1", "2", "4", "3", "6", "5"}));
}
