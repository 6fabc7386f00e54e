// The result check: the repair of gim from the order of passage, the recount, the lists of
// gymnasts missing on each apparatus, and the write in one transaction.

#include "../ranking/ranking_fixture.h"
#include "common/program_state.h"
#include "common/settings.h"
#include "common/texts.h"
#include "rankviews/result_check.h"

using namespace kta;
using kta::test::L;

namespace {

// Each test starts with an order of passage, judges, language 1 and modeSalt 1, then changes
// single fields of settings before calling check(). The rows come from the gim and rot helpers of
// the ranking fixture, so a test states just the fields it depends on.
class ResultCheck : public test::RankingFixture {
protected:
    void SetUp() override
    {
        RankingFixture::SetUp();
        Texts::setLanguage(1);
        settings.hasOrderOfPassage = true;
        settings.hasJudges = true;
        settings.language = 1;
        settings.recount.modeSalt = 1;
    }
    void TearDown() override
    {
        // Texts holds one language for the whole program and a test may switch it, so it goes back
        // to 1 here for whatever runs next.
        Texts::setLanguage(1);
        RankingFixture::TearDown();
    }
    // Plans and writes in one call. With remove false, results whose performance was validated
    // without a score stay in gim.
    CheckPlan check(bool remove = true) { return applyResultCheck(*db, settings, remove); }

    CheckSettings settings;
};

TEST_F(ResultCheck, EmptyVaultPerformanceIsListedAndItsResultsRemovedThenASecondRunChangesNothing)
{
    gim(1, {{"Club", "Egara"}, {"Categoria", "Aleví"}, {"Salt1", "09.000"}, {"Salt2", "09.500"},
            {"TotalSalt", "09.250"}, {"TotalSalt2", "09.250"}, {"Total", " 09.250"}});
    rot(1, 1, {{"Nom", "Puig, Anna"}, {"Club", "Egara"}, {"Categoria", "Aleví"}, {"Control", 1}});

    // Planning writes nothing: four filled vault fields give four removals, yet Salt1 still reads
    // 09.000 afterwards. A caller can therefore show the list and ask before applying it.
    const CheckPlan preview = planResultCheck(*db, settings, true);
    ASSERT_EQ(preview.removals().size(), 4u); // listed before anything is written
    EXPECT_EQ(value(1, "Salt1").toString(), QStringLiteral("09.000"));

    const CheckPlan plan = check();
    EXPECT_EQ(plan.pass, CheckPass::FromOrderOfPassage);
    // The name comes from Nom in the order of passage, since the gim row was given no cognoms
    // here, and the whole line is put in capitals, accents included.
    EXPECT_EQ(plan.missing[0].lines, L({"FALTA L'APARELL DE SALT : 1  PUIG, ANNA  EGARA  ALEVÍ"}));
    EXPECT_EQ(plan.missing[0].numbers, QList<int>{1});
    EXPECT_EQ(values("Salt1", {1}) + values("Salt2", {1}) + values("TotalSalt", {1}) + values("TotalSalt2", {1}),
              L({"<null>", "<null>", "<null>", "<null>"}));
    // Total held the vault alone, so with the vault gone it becomes null rather than a zero score.
    EXPECT_EQ(values("Total", {1}), L({"<null>"}));

    // The vault is still missing, but there is nothing left to change, so a repeated check must
    // not raise the correction counts.
    const CheckPlan again = check();
    EXPECT_TRUE(again.changes.empty());
    EXPECT_EQ(again.corrections(), 0);
    EXPECT_EQ(again.vaultCorrections(), 0);
}

TEST_F(ResultCheck, TypedScoresAreCopiedAndNotScoredPerformancesHaveNoResult)
{
    // 1: both vaults validated; 2: only the first vault validated (Control 2), the second typed
    // and copied all the same; 3: typed but not validated, copied all the same; 4: validated as
    // not scored on floor; 5: validated on bars.
    gim(1, {{"Salt1", "08.000"}});
    gim(2, {});
    gim(3, {{"Parale", "11.000"}});
    gim(4, {{"Terra", "12.000"}});
    gim(5, {});
    rot(1, 1, {{"TOTAL", "09.000"}, {"TOTAL2", "09.600"}, {"Control", 1}});
    rot(2, 1, {{"TOTAL", "09.200"}, {"TOTAL2", "09.900"}, {"Control", 2}});
    rot(3, 2, {{"TOTAL", "12.500"}, {"Control", 0}});
    rot(4, 4, {{"Control", 1}, {"NoPuntuar", 1}});
    rot(5, 2, {{"TOTAL", "13.100"}, {"Control", 1}});

    // This run makes ten corrections: six copied scores (Salt1 and Salt2 of 1 and 2, Parale of 3
    // and 5) and four totals (1, 2, 3 and 5). The recomputed TotalSalt values add nothing to that
    // count.
    const CheckPlan plan = check();
    EXPECT_EQ(values("Salt1", {1, 2}), L({"09.000", "09.200"}));
    EXPECT_EQ(values("Salt2", {1, 2}), L({"09.600", "09.900"}));
    // With modeSalt 1 the vault result is the average of both vaults: (9.000 + 9.600) / 2 = 9.300
    // and (9.200 + 9.900) / 2 = 9.550.
    EXPECT_EQ(values("TotalSalt", {1, 2}), L({"09.300", "09.550"}));
    EXPECT_EQ(values("Parale", {3, 5}), L({"12.500", "13.100"}));
    EXPECT_EQ(values("Terra", {4}), L({"<null>"}));
    // Total is stored with a leading space, unlike the apparatus fields, so comparisons with it
    // must include that space.
    EXPECT_EQ(values("Total", {1, 3, 4, 5}), L({" 09.300", " 12.500", "<null>", " 13.100"}));
    // Nobody is missing: every performance has its score, or was validated as not scored.
    EXPECT_EQ(plan.missing[1].numbers, QList<int>{0});
    // A list holding a single 0 means that nobody is missing; it is not an empty list. Index 0 is
    // vault, 1 bars, 2 beam and 3 floor.
    EXPECT_EQ(plan.missing[3].numbers, QList<int>{0});
    // Copied results and totals count as corrections; the removal does not.
    EXPECT_EQ(plan.corrections(), 6 + 4);
}

TEST_F(ResultCheck, RefusedRemovalsKeepTheResults)
{
    gim(1, {{"Parale", "11.000"}, {"Total", " 11.000"}});
    // Validated on bars without a TOTAL: the case that would remove Parale if removals were
    // allowed.
    rot(1, 2, {{"Control", 1}});
    const CheckPlan plan = check(false);
    EXPECT_TRUE(plan.removals().empty());
    EXPECT_EQ(values("Parale", {1}) + values("Total", {1}), L({"11.000", " 11.000"}));
    // Keeping the old result does not hide the gap: she is still listed, because the order of
    // passage holds no score for her.
    EXPECT_EQ(plan.missing[1].numbers, QList<int>{1});
}

TEST_F(ResultCheck, HiddenApparatusIsGreyedAndLeftAloneButTotalsFollow)
{
    // The stored "0" is what hides an apparatus, as the hidden flags read back below show.
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("OcultarBarra"), QStringLiteral("0"));
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("OcultarTerra"), QStringLiteral("0"));
    CheckSettings s = CheckSettings::fromState(state());
    EXPECT_EQ(s.hidden, (std::array<bool, 4>{false, false, true, true}));
    // Just the hidden flags are taken over, so the judges and order of passage set up by the
    // fixture stay in force.
    settings.hidden = s.hidden;
    gim(1, {{"Barra", "10.000"}, {"Parale", "11.000"}});
    rot(1, 3, {{"TOTAL", "12.000"}, {"Control", 1}});
    const CheckPlan plan = check();
    // The 12.000 from the order of passage is not copied to the hidden beam, but the stored 10.000
    // still counts: 10.000 + 11.000 = 21.000.
    EXPECT_EQ(values("Barra", {1}), L({"10.000"}));
    EXPECT_EQ(values("Total", {1}), L({" 21.000"}));
    EXPECT_TRUE(plan.missing[2].greyed);
    EXPECT_EQ(plan.missing[2].lines, L({"BARRA : SENSE ACCÉS"}));
    // Floor is hidden too, but no performance of floor was met: its list stays white.
    EXPECT_FALSE(plan.missing[3].greyed);
    EXPECT_EQ(plan.missing[3].lines, L({"TERRA : NO FALTA CAP GIMNASTA"}));
}

TEST_F(ResultCheck, CleansRowsWithoutNumberOrNameAndEmptyTexts)
{
    gim(1, {{"Terra", ""}, {"RanTot", ""}, {"PenEquip", ""}});
    // A name made of spaces counts as no name, so this row goes together with the one below that
    // has no number. Gymnast 1 remains, with her empty texts turned into null.
    gim(2, {{"cognoms", "  "}});
    insert(QStringLiteral("gim"), {{"cognoms", "Sense número"}});
    const CheckPlan plan = check();
    EXPECT_EQ(plan.rowsWithoutNumberOrName, 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM gim")).toInt(), 1);
    EXPECT_EQ(values("Terra", {1}) + values("RanTot", {1}) + values("PenEquip", {1}),
              L({"<null>", "<null>", "<null>"}));
}

TEST_F(ResultCheck, WithoutJudgesOrWithoutOrderTheResultsAreOnlyTested)
{
    // The stored total of 99.000 is wrong on purpose: even a pass that copies no scores recomputes
    // it, here to 11.000 from bars alone.
    gim(1, {{"Club", "GAM"}, {"Categoria", "Aleví"}, {"Parale", "11.000"}, {"Total", " 99.000"}});
    gim(2, {{"Club", "GAM"}, {"Categoria", "Aleví"}, {"TotalSalt", "09.000"}});
    rot(1, 2, {{"TOTAL", "12.000"}, {"Control", 1}});
    rot(2, 1, {{"Nom", "B"}, {"Club", "GAM"}, {"Categoria", "Aleví"}, {"TOTAL", "09.900"}, {"Control", 1}});
    settings.hasJudges = false;
    CheckPlan plan = check();
    EXPECT_EQ(plan.pass, CheckPass::AlongOrderOfPassage);
    EXPECT_EQ(values("Parale", {1}), L({"11.000"})); // nothing copied
    EXPECT_EQ(values("Total", {1, 2}), L({" 11.000", " 09.000"}));
    // Gymnast 1 has no vault result, but no vault performance in the order of passage either, so
    // this pass does not miss her.
    EXPECT_EQ(plan.missing[0].numbers, QList<int>{0});

    settings.hasOrderOfPassage = false;
    db->exec(QStringLiteral("UPDATE gim SET TotalSalt = NULL WHERE Dorsal = 2"));
    plan = check();
    EXPECT_EQ(plan.pass, CheckPass::ResultsOnly);
    // Without the order of passage every gymnast is expected on vault, so 1 is now listed as well.
    // The name is the one in gim: G002, not the "B" of the order of passage.
    EXPECT_EQ(plan.missing[0].lines, L({"FALTA L'APARELL DE SALT : 1  G001  GAM  ALEVÍ",
                                        "FALTA L'APARELL DE SALT : 2  G002  GAM  ALEVÍ"}));
    EXPECT_EQ(plan.missing[1].numbers, QList<int>{2});
}

TEST_F(ResultCheck, StoredNumbersOutOfRangeAreListedAsMissingAndNeverSummed)
{
    // Results only: what no score can hold is listed as missing and left out of the total.
    settings.hasOrderOfPassage = false;
    // 1e400 overflows a double, -5 is negative and 2147483648 is one above the largest signed
    // 32-bit integer. The totals stored for 2 and 3 are what plain addition gives (9 - 5 = 4), so
    // the check has to replace them.
    gim(1, {{"TotalSalt", "09.000"}, {"Terra", "1e400"}, {"Total", " 09.000"}});
    gim(2, {{"TotalSalt", "09.000"}, {"Terra", "-5"}, {"Total", " 04.000"}});
    gim(3, {{"TotalSalt", "09.000"}, {"Terra", "2147483648"}, {"Total", "2147483657.000"}});
    gim(4, {{"TotalSalt", "09.000"}, {"Terra", "12.000"}, {"Total", " 21.000"}});
    CheckPlan plan = check();
    EXPECT_EQ(plan.missing[3].numbers, (QList<int>{1, 2, 3}));
    EXPECT_EQ(values("Total", {1, 2, 3, 4}), L({" 09.000", " 09.000", " 09.000", " 21.000"}));

    // From the order of passage: a validated performance holding such a number has no score,
    // so it is listed and not copied into her results.
    settings.hasOrderOfPassage = true;
    gim(5, {});
    rot(5, 2, {{"Nom", "E"}, {"TOTAL", "2147483648"}, {"Control", 1}});
    rot(5, 3, {{"Nom", "E"}, {"TOTAL", "11.500"}, {"Control", 1}});
    plan = check();
    // Gymnasts 1 to 4 have no bars result either, but no place in the order of passage, so 5 is
    // listed alone. Her valid beam score is still copied and totalled.
    EXPECT_EQ(plan.missing[1].numbers, QList<int>{5});
    EXPECT_EQ(values("Parale", {5}) + values("Barra", {5}) + values("Total", {5}), L({"<null>", "11.500", " 11.500"}));
}

TEST_F(ResultCheck, MissingLineWordOrderFollowsTheLanguage)
{
    Texts::setLanguage(3);
    // The word for "missing" follows the apparatus in language 3 and opens the line in language 1,
    // so the line cannot be built by joining translated words in one fixed order.
    EXPECT_EQ(missingLine(1, QStringLiteral("12"), QStringLiteral("Puig"), QStringLiteral("Gam"),
                          QStringLiteral("Aleví"), 3),
              QStringLiteral("VAULT APPARATUS MISSING : 12  PUIG  GAM  ALEVÍ"));
    Texts::setLanguage(1);
    EXPECT_EQ(missingLine(1, QStringLiteral("12"), QStringLiteral("Puig"), QStringLiteral("Gam"),
                          QStringLiteral("Aleví"), 1),
              QStringLiteral("FALTA L'APARELL DE SALT : 12  PUIG  GAM  ALEVÍ"));
}

TEST_F(ResultCheck, AFailingWriteLeavesTheFileAsItWas)
{
    gim(1, {{"Club", "GAM"}, {"Parale", "10.000"}, {"PenEquip", "09.000"}});
    insert(QStringLiteral("gim"), {{"cognoms", "Sense número"}});
    insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN1"}, {"Club", "GAM"}, {"VarPen", "00.500"}});
    rot(1, 2, {{"TOTAL", "12.000"}, {"Control", 1}});
    // In SQLite, RAISE(ABORT) undoes just the failing statement. Earlier writes of the same check
    // disappear only if the surrounding transaction is rolled back, which the old Parale, the old
    // PenEquip and the second row prove below.
    db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF Total ON gim BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_THROW(check(), DbError);
    EXPECT_EQ(values("Parale", {1}) + values("PenEquip", {1}), L({"10.000", "09.000"}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM gim")).toInt(), 2);
}

TEST_F(ResultCheck, CountersAddUpInTheSettings)
{
    // The arguments are all corrections and those on vault. Calls accumulate in the stored
    // settings: 3 + 2 = 5 and 1 + 0 = 1.
    addToCorrectionCounters(3, 1);
    addToCorrectionCounters(2, 0);
    EXPECT_EQ(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("VerificarErrorsTotal")), QStringLiteral("5"));
    EXPECT_EQ(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("VerificarErrorsTotalSalt")),
              QStringLiteral("1"));
}

} // namespace
