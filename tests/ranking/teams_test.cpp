// Team results, the best-N pass, team ranks with the team tie-break, and team points.

#include "common/texts.h"
#include "ranking/qualification.h"
#include "ranking/teams.h"
#include "ranking_fixture.h"

using namespace kta;
using kta::test::L;

namespace {

// Passed as the last argument of each CrearFiltreSeleccio call here. The catch-all entries
// "(Totes)" and "(Tots)" are Catalan texts, so the constant and those strings have to change
// together.
constexpr int Catalan = 1;

// Each test stores gymnasts, runs the computation and compares the stored columns as text, so zero
// padding is part of what is checked. Two kinds of nothing must be told apart: a contribution that
// does not count stays Null when the field was Null before, but becomes an empty string when it
// held an older value. A gymnast without a club goes back to Null in both cases.
class Teams : public test::RankingFixture {
protected:
    // No restriction by category or club. The base condition added in select() still applies, so
    // gymnasts marked NoEquip stay out even of this selection.
    static Selection all() { return select("(Totes)"); }
    // With members given, the category text names a group and the listed categories are taken
    // together; otherwise it is the category itself.
    static Selection select(const char* category, const char* club = "(Tots)", QStringList members = {})
    {
        return CrearFiltreSeleccio(QString::fromUtf8(category), QString::fromUtf8(club), members,
                                   {BaseCondition::TeamComputation, {}}, Catalan);
    }
    // numNt is how many scores per apparatus count for a club. The field is 16 bits wide, hence
    // the cast; the other options keep their defaults, so a test switches on just what it is
    // about.
    static TeamOptions options(int numNt = 3)
    {
        TeamOptions o;
        o.numNt = static_cast<qint16>(numNt);
        return o;
    }
    // Runs the chain in one call: contributions per apparatus, member sums, club total, value
    // after penalty, then whatever the after argument asks for. The result is returned because its
    // written count shows whether a repeated run changed anything. The check is an EXPECT since a
    // googletest ASSERT cannot be used in a function that returns a value.
    RankingResult compute(const TeamOptions& o, const Selection& s = all(),
                          AfterTeamValues after = AfterTeamValues::Ranks,
                            const std::optional<RotationLimit>& limit = std::nullopt)
    {
        RankingResult r = CreraMillorEquipResultats(*db, o, s, after, limit);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r;
    }
};

// The two places go to 12.000 and 11.000, giving 23.000. The penalty of 30.000, stored with
// gymnast 5 alone, applies to the whole club: 23 - 30 = -7.
TEST_F(Teams, StoredNumbersNoScoreCanHoldNeitherCountNorAdd)
{
    // Two places per apparatus. A floor of 2147483648, 1e400 or -5 is no score: it takes no
    // place from the real scores and adds nothing; a team value below zero stays possible.
    gim(1, {{"Club", "GAM"}, {"Terra", "2147483648"}, {"Total", "2147483648"}});
    // The unusable number is also in EquipTer, left as if by an earlier run. It has to be cleared
    // to an empty string, while gymnast 1, whose EquipTer was Null, keeps Null.
    gim(2, {{"Club", "GAM"}, {"Terra", "1e400"}, {"Total", " 12.000"}, {"EquipTer", "1e400"}});
    gim(3, {{"Club", "GAM"}, {"Terra", "12.000"}, {"Total", " 12.000"}});
    gim(4, {{"Club", "GAM"}, {"Terra", "11.000"}, {"Total", " 11.000"}});
    gim(5, {{"Club", "GAM"}, {"Terra", "-5"}, {"Total", " 0"}, {"PenEquip", "030.000"}});
    compute(options(2));
    EXPECT_EQ(values("EquipTer", {1, 2, 3, 4, 5}), L({"<null>", "", "12.000", "11.000", "<null>"}));
    EXPECT_EQ(values("EquipTotal", {1}), L({"023.000"}));
    EXPECT_EQ(values("ClasMillor", {1}), L({"-007.000"}));
}

// Floor gives 13 + 12.5 + 11 = 36.5 and bars 12 + 11 + 10 = 33, so the club total is 69.5. Places
// are awarded per apparatus, so a gymnast may count on one and not on another.
TEST_F(Teams, BestScoresPerApparatusCountForTheClub)
{
    // Five gymnasts of one club, three scores counted per apparatus. 4 and 5 tie for the
    // third floor score; 4 has the higher all-around total and counts.
    gim(1, {{"Club", "GAM"}, {"Terra", "13.000"}, {"Barra", "12.000"}, {"Total", " 25.000"}});
    gim(2, {{"Club", "GAM"}, {"Terra", "12.500"}, {"Barra", "11.000"}, {"Total", " 23.500"}});
    gim(3, {{"Club", "GAM"}, {"Terra", "10.000"}, {"Total", " 10.000"}});
    gim(4, {{"Club", "GAM"}, {"Terra", "11.000"}, {"Barra", "10.000"}, {"Total", " 21.000"}});
    // The contribution already stored here loses the tie this time and must be wiped; otherwise
    // four floor scores would remain marked as counted.
    gim(5, {{"Club", "GAM"}, {"Terra", "11.000"}, {"Total", " 11.000"}, {"EquipTer", "11.000"}});
    // Two gymnasts of another club: both count.
    gim(6, {{"Club", "Egara"}, {"Terra", "09.000"}, {"Total", " 09.000"}});
    gim(7, {{"Club", "Egara"}, {"Terra", "08.500"}, {"Total", " 08.500"}});
    compute(options(3));
    EXPECT_EQ(values("EquipTer", {1, 2, 3, 4, 5, 6, 7}), L({"13.000", "12.500", "<null>", "11.000", "", "09.000", "08.500"}));
    // Bars: all three scores count; the two members without a bars score stay Null.
    EXPECT_EQ(values("EquipBar", {1, 2, 3, 4, 5}), L({"12.000", "11.000", "<null>", "10.000", "<null>"}));
    // Gymnasts 3 and 5 have results but none that counts, which gives "0" and not Null. Null is
    // for a gymnast with no result at all, as the next test shows.
    EXPECT_EQ(values("EquipTot", {1, 2, 3, 4, 5, 6}), L({"25.000", "23.500", "0", "21.000", "0", "09.000"}));
    // Club values are repeated on each member's row, including members who contributed nothing, so
    // any row of the club can be read for its total and rank.
    EXPECT_EQ(values("EquipTotal", {1, 5, 6}), L({"069.500", "069.500", "017.500"}));
    EXPECT_EQ(values("ClasMillor", {1, 6}), L({"069.500", "017.500"}));
    EXPECT_EQ(values("RanEquip", {1, 5, 6, 7}), L({"1", "1", "2", "2"}));
}

// Club A has 12 + 11.5 = 23.5. Both members carry the penalty of 1.5, yet it is taken once,
// leaving 22 and not 20.5.
TEST_F(Teams, PenaltiesGymnastsWithoutResultsAndZeroScores)
{
    gim(1, {{"Club", "A"}, {"Terra", "12.000"}, {"Parale", "11.500"}, {"PenEquip", "01.500"}});
    gim(2, {{"Club", "A"}, {"PenEquip", "01.500"}}); // no result at all
    // A score of zero is a result: it yields "0" in EquipTot where gymnast 2 gets Null. The
    // penalty is written with a decimal comma and must still be read as 3.
    gim(3, {{"Club", "B"}, {"Terra", "0"}, {"Barra", "0"}, {"PenEquip", "03,000"}}); // counted scores of zero
    gim(4, {{"Club", "C"}, {"Barra", "01.000"}, {"PenEquip", "02.500"}});
    compute(options(3));
    EXPECT_EQ(values("EquipTot", {1, 2, 3, 4}), L({"23.500", "<null>", "0", "01.000"}));
    // EquipTotal is the sum before the penalty; only ClasMillor carries the deduction and can go
    // below zero.
    EXPECT_EQ(values("EquipTotal", {1, 2, 3, 4}), L({"023.500", "023.500", "000.000", "001.000"}));
    // Total less penalty; a penalty above the total gives a negative value.
    EXPECT_EQ(values("ClasMillor", {1, 2, 3, 4}), L({"022.000", "022.000", "-003.000", "-001.500"}));
    // Teams below zero still rank, after every team above zero.
    EXPECT_EQ(values("RanEquip", {1, 3, 4}), L({"1", "3", "2"}));
}

// With addedApparatus at 2 the stored "old" must survive untouched and stay out of the sum,
// leaving 12. At 3 the same row is recomputed: 12 + 10 = 22.
TEST_F(Teams, AddedApparatusCountsOnlyWhenItCountsForTeams)
{
    gim(1, {{"Club", "A"}, {"Terra", "12.000"}, {"ApaAfaT", "10.000"}, {"EquipApaAfa", "old"}});
    TeamOptions o = options(3);
    o.addedApparatus = 2;
    compute(o);
    EXPECT_EQ(values("EquipApaAfa", {1}), L({"old"}));
    EXPECT_EQ(values("EquipTot", {1}), L({"12.000"}));
    o.addedApparatus = 3;
    compute(o);
    EXPECT_EQ(values("EquipApaAfa", {1}), L({"10.000"}));
    EXPECT_EQ(values("EquipTot", {1}), L({"22.000"}));
}

// One floor score counts. Gymnast 2 has the higher 13.000 but is marked NoEquip, so 12.000 takes
// the place and her "x" is not even cleared. The Junior row is outside the selection and keeps its
// total and rank.
TEST_F(Teams, LeftOutGymnastsAndOtherCategoriesKeepTheirValues)
{
    gim(1, {{"Club", "A"}, {"Categoria", "Infantil"}, {"Terra", "12.000"}});
    gim(2, {{"Club", "A"}, {"Categoria", "Infantil"}, {"Terra", "13.000"}, {"NoEquip", 1}, {"EquipTer", "x"}});
    gim(3, {{"Club", "A"}, {"Categoria", "Junior"}, {"Terra", "11.000"}, {"EquipTotal", "050.000"}, {"RanEquip", "4"}});
    compute(options(1), select("Infantil"));
    EXPECT_EQ(values("EquipTer", {1, 2}), L({"12.000", "x"}));
    EXPECT_EQ(values("EquipTotal", {1, 2, 3}), L({"012.000", "<null>", "050.000"}));
    EXPECT_EQ(values("RanEquip", {1, 2, 3}), L({"1", "<null>", "4"}));
    // A group of both categories makes one team of the club.
    compute(options(3), select("Base", "(Tots)", L({"Infantil", "Junior"})));
    // 12 + 11 = 23 across the two categories. The 13.000 of the left-out gymnast is still missing
    // from the sum.
    EXPECT_EQ(values("EquipTotal", {1, 3}), L({"023.000", "023.000"}));
}

// The written count covers changed rows, so a second run over unchanged scores must report 0. The
// two clubs are level at 12.000 to take the run through the tie-break, and the best-score pass and
// qualification are on as well, because each of those steps could rewrite values the others had
// settled.
TEST_F(Teams, EmptySelectionWritesNothingAndASecondRunNothingMore)
{
    gim(1, {{"Club", "A"}, {"Categoria", "Infantil"}, {"Terra", "12.000"}});
    gim(2, {{"Club", "B"}, {"Categoria", "Infantil"}, {"Terra", "12.000"}});
    EXPECT_EQ(compute(options(), select("Senior")).written, 0);
    EXPECT_EQ(values("EquipTer", {1}), L({"<null>"}));
    TeamOptions o = options();
    o.tieBreak = true;
    o.bestScoresOnly = true;
    o.qualify = true;
    EXPECT_GT(compute(o, all(), AfterTeamValues::RanksAndQualification).written, 0);
    EXPECT_EQ(compute(o, all(), AfterTeamValues::RanksAndQualification).written, 0);
}

TEST_F(Teams, BestNPassKeepsTheBestScoresOfEachClub)
{
    // Club A: 3 gymnasts x 4 apparatus = 12 counted scores; ten count.
    int n = 1;
    // The twelve scores are all different, from 12.400 down to 10.100, so which two fall out does
    // not depend on how ties are sorted.
    for (const char* base : {"12", "11", "10"}) {
        gim(n++, {{"Club", "A"},
                  {"TotalSalt", QStringLiteral("%1.100").arg(QLatin1String(base))},
                  {"Parale", QStringLiteral("%1.200").arg(QLatin1String(base))},
                  {"Barra", QStringLiteral("%1.300").arg(QLatin1String(base))},
                  {"Terra", QStringLiteral("%1.400").arg(QLatin1String(base))}});
    }
    // Club B: 9 counted scores: left as computed.
    for (int i = 0; i < 3; ++i)
        gim(10 + i, {{"Club", "B"}, {"TotalSalt", "10.000"}, {"Barra", "10.000"}, {"Terra", "10.000"}});
    TeamOptions o = options(3);
    // This cut comes after the cut per apparatus and runs over all apparatus of a club together.
    // With three gymnasts and three places the first cut removes nobody, so what is missing
    // afterwards was dropped by this pass.
    o.bestScoresOnly = true;
    o.bestScoreCount = 10;
    compute(o);
    // The two lowest of A (10.100 vault and 10.200 bars of gymnast 3) are dropped.
    EXPECT_EQ(values("EquipSal", {1, 2, 3}), L({"12.100", "11.100", "<null>"}));
    EXPECT_EQ(values("EquipPar", {3}), L({"<null>"}));
    // The sums must be made again after the drop: gymnast 3 keeps 10.300 + 10.400 = 20.7, and the
    // club gets 49 + 45 + 20.7 = 114.7.
    EXPECT_EQ(values("EquipTot", {1, 3}), L({"49.000", "020.700"}));
    EXPECT_EQ(values("EquipTotal", {1, 2, 3}), L({"114.700", "114.700", "114.700"}));
    EXPECT_EQ(values("EquipTotal", {10}), L({"090.000"}));
    // The dropped scores are not brought back and dropped again by the next run.
    EXPECT_EQ(compute(o).written, 0);
}

// Eleven places per apparatus let all eleven scores through the first cut, leaving the decision to
// the best-score pass. The checks ask for exactly one dropped score and a total of 10 x 10 = 100;
// they do not fix which gymnast loses hers.
TEST_F(Teams, BestNTieAtTheCutFollowsThePairSort)
{
    // Eleven equal scores and ten counted: which one is dropped follows the sort's swaps.
    for (int i = 0; i < 11; ++i)
        gim(20 + i, {{"Club", "A"}, {"Terra", "10.000"}});
    TeamOptions o = options(11);
    o.bestScoresOnly = true;
    o.bestScoreCount = 10;
    // Ranks are not wanted here, so the run stops once the team values are stored.
    compute(o, all(), AfterTeamValues::Nothing);
    QStringList dropped;
    // EquipTer was Null before the run and a dropped score leaves it so, which makes Null the sign
    // of the dropped gymnast.
    for (int i = 0; i < 11; ++i)
        if (value(20 + i, "EquipTer").isNull())
            dropped << QString::number(20 + i);
    EXPECT_EQ(dropped.size(), 1);
    EXPECT_EQ(values("EquipTotal", {20}), L({"100.000"}));
}

// The Rot rows tell when each performance took place: the second argument of rot() is the
// apparatus, 1 for vault and 4 for floor. The limit is inclusive, so the floor exercise in
// rotation 2 counts while the vault in rotation 3 does not.
TEST_F(Teams, LimitedToTheRotationsPerformed)
{
    gim(1, {{"Club", "A"}, {"TotalSalt", "12.000"}, {"Terra", "11.000"}});
    gim(2, {{"Club", "A"}, {"TotalSalt", "13.000"}, {"Terra", "10.000"}, {"EquipSal", "13.000"}, {"EquipTer", "10.000"}});
    // She has a floor score but no Rot row to place it in the subdivision, so under a limit it
    // cannot count, even though a place is free.
    gim(3, {{"Club", "A"}, {"Terra", "09.000"}}); // no performance at all: stays Null
    rot(1, 1, {{"Subdivisio", 1}, {"Rotacio", "1"}});
    rot(1, 4, {{"Subdivisio", 1}, {"Rotacio", "2"}});
    rot(2, 1, {{"Subdivisio", 1}, {"Rotacio", "3"}}); // vaulted after the limit
    rot(2, 4, {{"Subdivisio", 2}, {"Rotacio", "1"}}); // another subdivision
    RotationLimit limit;
    limit.subdivision = 1;
    limit.rotation = QStringLiteral("2");
    compute(options(3), all(), AfterTeamValues::Ranks, limit);
    EXPECT_EQ(values("EquipSal", {1, 2}), L({"12.000", ""}));
    EXPECT_EQ(values("EquipTer", {1, 2, 3}), L({"11.000", "", "<null>"}));
    // With no rotation set, the vault in rotation 3 comes back, replacing the empty string the
    // first run left. The floor exercise of gymnast 2 belongs to subdivision 2 and stays out.
    limit.rotation.reset(); // the whole subdivision
    compute(options(3), all(), AfterTeamValues::Ranks, limit);
    EXPECT_EQ(values("EquipSal", {1, 2}), L({"12.000", "13.000"}));
    EXPECT_EQ(values("EquipTer", {1, 2}), L({"11.000", ""}));
}

// The limit has to be applied before the best three are chosen. Choosing first would give 14, 13
// and 12 and then strike two of them, leaving 12 instead of 12 + 11 + 10.5 = 33.5.
TEST_F(Teams, PerformancesOutsideTheLimitLeaveTheirPlacesToTheOthers)
{
    // Subdivision 1 printed after subdivision 2 has competed: the club's higher vaults of
    // subdivision 2 must not take the three counted places of subdivision 1.
    gim(1, {{"Club", "A"}, {"TotalSalt", "12.000"}});
    gim(2, {{"Club", "A"}, {"TotalSalt", "11.000"}});
    gim(3, {{"Club", "A"}, {"TotalSalt", "10.500"}});
    gim(4, {{"Club", "A"}, {"TotalSalt", "10.000"}});
    // Her contribution from an earlier run must be cleared under the limit, whereas gymnast 6,
    // with nothing stored, stays Null.
    gim(5, {{"Club", "A"}, {"TotalSalt", "14.000"}, {"EquipSal", "14.000"}});
    gim(6, {{"Club", "A"}, {"TotalSalt", "13.000"}});
    for (int num : {1, 2, 3, 4})
        rot(num, 1, {{"Subdivisio", 1}, {"Rotacio", "1"}});
    for (int num : {5, 6})
        rot(num, 1, {{"Subdivisio", 2}, {"Rotacio", "1"}});
    RotationLimit limit;
    limit.subdivision = 1;
    compute(options(3), all(), AfterTeamValues::Ranks, limit);
    EXPECT_EQ(values("EquipSal", {1, 2, 3, 4, 5, 6}), L({"12.000", "11.000", "10.500", "<null>", "", "<null>"}));
    // Gymnast 6 competed outside the limit but still carries the club's total, because it is
    // written to the whole club and not just to those who contributed.
    EXPECT_EQ(values("EquipTotal", {1, 6}), L({"033.500", "033.500"}));
    // Without the limit the three best vaults of the whole club count.
    compute(options(3));
    // Now 14 + 13 + 12 = 39, and gymnasts 2 and 3, who counted in the limited run, lose their
    // places.
    EXPECT_EQ(values("EquipSal", {1, 2, 3, 5, 6}), L({"12.000", "", "", "14.000", "13.000"}));
    EXPECT_EQ(values("EquipTotal", {1}), L({"039.000"}));
}

// --- Team ranks ----------------------------------------------------------------------------

class TeamRanks : public Teams {
protected:
    // A team of one gymnast with its counted apparatus scores and classification value.
    void team(int dorsal, const char* club, const char* value, test::Camps more = {})
    {
        // The row is inserted first and the further columns are set by Dorsal afterwards, so the
        // number must be new within the test.
        gim(dorsal, {{"Club", club}, {"ClasMillor", value}});
        for (const auto& [name, v] : more)
            db->exec(QStringLiteral("UPDATE gim SET ") + Database::quoted(QString::fromLatin1(name)) +
                         QStringLiteral(" = ? WHERE Dorsal = ?"),
                     {v, dorsal});
    }
    // Ranks only: ClasMillor and the Equip columns are taken as stored and not computed from
    // scores. A test can therefore set up ties, and team values that do not match any apparatus,
    // directly.
    RankingResult rank(bool tieBreak, const Selection& s = all())
    {
        TeamOptions o;
        o.tieBreak = tieBreak;
        RankingResult r = CrearRanquinEquipsSeleccio(*db, o, s);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r;
    }
};

// Two teams share place 2, so the next is 4. Gymnasts 1 and 7 are one team and use up a single
// place. A value of zero, with point or comma, gets no rank and an older one such as "9" is left
// standing; values below zero do rank, as the penalties test shows.
TEST_F(TeamRanks, EqualTeamsShareAndZeroTeamsAreLeftOut)
{
    team(1, "A", "040.000");
    team(2, "B", "038.000");
    team(3, "C", "038.000");
    team(4, "D", "035.000");
    team(5, "E", "000.000", {{"RanEquip", "9"}});
    team(6, "F", "000,000");
    gim(7, {{"Club", "A"}, {"ClasMillor", "040.000"}});
    rank(false);
    EXPECT_EQ(values("RanEquip", {1, 2, 3, 4, 5, 6, 7}), L({"1", "2", "2", "4", "9", "<null>", "1"}));
    EXPECT_EQ(rank(false).written, 0);
}

TEST_F(TeamRanks, TieBrokenByBestApparatusSums)
{
    team(1, "A", "050.000");
    // B and C tie at 37.5; best three apparatus sums 37.5 each; best two 25.5 against 25.0.
    team(2, "B", "037.500", {{"EquipSal", "13.000"}, {"EquipPar", "12.500"}, {"EquipBar", "12.000"}});
    team(3, "C", "037.500", {{"EquipSal", "12.500"}, {"EquipPar", "12.500"}, {"EquipBar", "12.500"}});
    // The four scores add up to 37.5, but the best three only to 37, so this team falls behind in
    // the first pass.
    team(4, "D", "037.500", {{"EquipSal", "13.000"}, {"EquipPar", "12.000"}, {"EquipBar", "12.000"}, {"EquipTer", "00.500"}});
    // Equal in every pass: E on the right apparatus decides nothing without performances,
    // and the best member contribution is equal.
    team(5, "E", "030.000", {{"EquipTer", "10.000"}, {"EquipTot", "10.000"}});
    team(6, "F", "030.000", {{"EquipTer", "10.000"}, {"EquipTot", "10.000"}});
    // The run without the tie-break comes first to show the shared places that the second run then
    // splits.
    rank(false);
    EXPECT_EQ(values("RanEquip", {2, 3, 4, 5, 6}), L({"2", "2", "2", "5", "5"}));
    rank(true);
    // Pass 1: B, C 37.5, D 37.0 -> B, C share 2, D 4; pass 2: B 25.5, C 25.0.
    EXPECT_EQ(values("RanEquip", {1, 2, 3, 4, 5, 6}), L({"1", "2", "3", "4", "5", "5"}));
    // Desempat keeps the sum from the pass that separated the team: 37.0 for D in the first, 25.5
    // and 25.0 for B and C in the second.
    EXPECT_EQ(values("Desempat", {2, 3, 4}), L({"025.500", "025.000", "037.000"}));
}

TEST_F(TeamRanks, TieGoesOnToEAndDScoresThenTheBestMember)
{
    // Two clubs of two gymnasts with the same counted scores.
    for (int d : {1, 2})
        gim(d, {{"Club", "A"}, {"ClasMillor", "024.000"}, {"EquipTer", "12.000"}, {"EquipTot", d == 1 ? "12.000" : "12.000"}});
    for (int d : {3, 4})
        gim(d, {{"Club", "B"}, {"ClasMillor", "024.000"}, {"EquipTer", "12.000"}, {"EquipTot", "12.000"}});
    rot(1, 4, {{"EXPEXE", "4.0"}, {"TOTALEXE", "12.0"}});
    rot(2, 4, {{"EXPEXE", "4.0"}, {"TOTALEXE", "12.0"}});
    // Gymnasts 3 and 4 differ from each other, but 5 + 3 equals 4 + 4. The comparison uses sums
    // over the club, so the difference between two members must not decide the tie.
    rot(3, 4, {{"EXPEXE", "5.0"}, {"TOTALEXE", "12.0"}});
    rot(4, 4, {{"EXPEXE", "3.0"}, {"TOTALEXE", "12.0"}});
    rank(true);
    // E sums 16 each (pass 4 to 7 equal); D sums 8 each (passes 8 to 11 equal); pass 12 equal.
    EXPECT_EQ(values("RanEquip", {1, 2, 3, 4}), L({"1", "1", "1", "1"}));
    // E is TOTALEXE less EXPEXE: gymnast 4 rises from 9 to 9.5, so club B has 7 + 9.5 = 16.5
    // against 16 and goes ahead.
    db->exec(QStringLiteral("UPDATE Rot SET TOTALEXE = '12.5' WHERE Num = 4"));
    rank(true);
    EXPECT_EQ(values("RanEquip", {1, 2, 3, 4}), L({"2", "2", "1", "1"}));
    EXPECT_EQ(values("Desempat", {1, 3}), L({"016.000", "016.500"}));
    // The E scores are made level again first; otherwise they would decide before the pass on the
    // best member is reached. That pass then favours club A, 12.500 against 12.000.
    db->exec(QStringLiteral("UPDATE Rot SET TOTALEXE = '12.0' WHERE Num = 4"));
    db->exec(QStringLiteral("UPDATE gim SET EquipTot = '12.500' WHERE Dorsal = 2"));
    rank(true);
    EXPECT_EQ(values("RanEquip", {1, 2, 3, 4}), L({"1", "1", "2", "2"}));
    EXPECT_EQ(values("Desempat", {1, 3}), L({"012.500", "012.000"}));
}

TEST_F(TeamRanks, ThreeTeamsTiedForFifth)
{
    // Four teams with values from 59 down to 56 fill the places above the tie, so the tie-break
    // has to number from 5 and not from 1.
    for (int d = 1; d <= 4; ++d)
        team(d, QStringLiteral("T%1").arg(d).toLatin1().constData(), QStringLiteral("0%1.000").arg(60 - d).toLatin1().constData());
    team(5, "X", "040.000", {{"EquipSal", "14.000"}, {"EquipPar", "13.000"}, {"EquipBar", "13.000"}});
    team(6, "Y", "040.000", {{"EquipSal", "14.000"}, {"EquipPar", "13.000"}, {"EquipBar", "13.000"}});
    // The best three of Z give 13 + 13 + 13 = 39 against 40 for X and Y. As two teams remain ahead
    // of it, Z gets 7, and W keeps the 8 it had before the tie was resolved.
    team(7, "Z", "040.000", {{"EquipSal", "13.000"}, {"EquipPar", "13.000"}, {"EquipBar", "13.000"}, {"EquipTer", "01.000"}});
    team(8, "W", "039.000");
    rank(true);
    // Z is placed 7 by pass 1; X and Y share 5 through every pass.
    EXPECT_EQ(values("RanEquip", {5, 6, 7, 8}), L({"5", "5", "7", "8"}));
}

// CrearRanquinEquips takes no options and reads RanquinCat from Dades. Per category, club A is two
// teams: second in Infantil and first in Junior. Over the whole file it is one team behind B, so
// both its gymnasts get 2.
TEST_F(TeamRanks, WholeCompetitionPerCategoryFromTheFileOptions)
{
    gim(1, {{"Club", "A"}, {"Categoria", "Infantil"}, {"ClasMillor", "030.000"}});
    gim(2, {{"Club", "B"}, {"Categoria", "Infantil"}, {"ClasMillor", "031.000"}});
    gim(3, {{"Club", "A"}, {"Categoria", "Junior"}, {"ClasMillor", "029.000"}});
    // An empty classification value gives no rank, and the 3 stored earlier is not removed.
    gim(4, {{"Club", "C"}, {"Categoria", "Junior"}, {"ClasMillor", ""}, {"RanEquip", "3"}});
    gim(5, {{"Club", "D"}, {"Categoria", "Junior"}, {"ClasMillor", "030.000"}, {"NoEquip", 1}});
    db->exec(QStringLiteral("UPDATE Dades SET RanquinCat = 1"));
    ASSERT_TRUE(CrearRanquinEquips(*db).ok);
    EXPECT_EQ(values("RanEquip", {1, 2, 3, 4, 5}), L({"2", "1", "1", "3", "<null>"}));
    db->exec(QStringLiteral("UPDATE Dades SET RanquinCat = 0"));
    ASSERT_TRUE(CrearRanquinEquips(*db).ok);
    EXPECT_EQ(values("RanEquip", {1, 2, 3}), L({"2", "1", "2"}));
}

// The tie is named by the value as stored in ClasMillor, and 3 is the first place to hand out.
// Best three are level at 37.5; best two are 25.5 against 25.0, so A gets 3 and B gets 4. No
// ranking run is needed beforehand.
TEST_F(TeamRanks, TieBreakCalledDirectly)
{
    team(1, "A", "037.500", {{"EquipSal", "13.000"}, {"EquipPar", "12.500"}, {"EquipBar", "12.000"}});
    team(2, "B", "037.500", {{"EquipSal", "12.500"}, {"EquipPar", "12.500"}, {"EquipBar", "12.500"}});
    ASSERT_TRUE(DesferEmpatEquips(*db, all(), QStringLiteral("037.500"), 3, false).ok);
    EXPECT_EQ(values("RanEquip", {1, 2}), L({"3", "4"}));
}

// --- Team points of a query --------------------------------------------------------------

class QueryTeamPoints : public test::RankingFixture {
protected:
    // Calls IsolatedTest::SetUp directly, passing over RankingFixture::SetUp, and opens a database
    // of kind Query instead. The tests below then work on its Gim table, with rows found by
    // cognoms and not by Dorsal.
    void SetUp() override
    {
        IsolatedTest::SetUp();
        open(DatabaseKind::Query);
    }
    // The added columns are set by an UPDATE on cognoms, so names must differ within a test or
    // both rows would be changed.
    void gimnasta(const char* name, const char* club, test::Camps fields)
    {
        insert(QStringLiteral("Gim"), {{"cognoms", name}, {"Club", club}});
        for (const auto& [field, v] : fields)
            db->exec(QStringLiteral("UPDATE Gim SET ") + Database::quoted(QString::fromLatin1(field)) +
                         QStringLiteral(" = ? WHERE cognoms = ?"),
                     {v, QString::fromUtf8(name)});
    }
    // Reads one column for the given names in their order and shows Null as "<null>". Points come
    // back as plain numbers, "47" or "7.5", without the zero padding of team scores.
    QStringList points(const char* field, QStringList names)
    {
        QStringList out;
        for (const QString& n : names) {
            const QVariant v = db->scalar(QStringLiteral("SELECT ") + Database::quoted(QString::fromLatin1(field)) +
                                              QStringLiteral(" FROM Gim WHERE cognoms = ?"),
                                          {n});
            out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        return out;
    }
};

// Two scores count per apparatus. The first is 12; b and c tie at 10, and b takes the second place
// on her higher Total. Gymnast e has no apparatus points, so her all-around 25 goes in directly:
// 12 + 10 + 25 = 47.
TEST_F(QueryTeamPoints, BestPointsPerApparatusAndAllAroundPointsWithoutApparatus)
{
    gimnasta("a", "A", {{"PuntTer", 12}, {"Total", " 40.000"}});
    gimnasta("b", "A", {{"PuntTer", 10}, {"Total", " 41.000"}});
    gimnasta("c", "A", {{"PuntTer", 10}, {"Total", " 39.000"}});
    gimnasta("d", "A", {{"PuntTer", 8}, {"Total", " 38.000"}});
    gimnasta("e", "A", {{"PuntTot", 25}});
    gimnasta("f", "B", {{"PuntSal", 7.5}});
    const Selection s = CrearFiltreSeleccio(QStringLiteral("(Totes)"), QStringLiteral("(Tots)"), {},
                                            {BaseCondition::QueryTeamComputation, {}}, Catalan);
    const RankingResult r = CreraMillorEquipPunts(*db, 2, s);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(points("PuntEquipTer", L({"a", "b", "c", "d"})), L({"12", "10", "<null>", "<null>"}));
    // The "0" of c mirrors the score teams: she has points, but none that counts.
    EXPECT_EQ(points("PuntEquipTot", L({"a", "b", "c", "e"})), L({"12", "10", "0", "25"}));
    EXPECT_EQ(points("PuntEquipTotal", L({"a", "e", "f"})), L({"47", "47", "7.5"}));
    EXPECT_EQ(CreraMillorEquipPunts(*db, 2, s).written, 0);
}

// isQuery must be set for score teams on this kind of file, whose gymnasts carry no left-out mark
// to filter by. The ranking with the tie-break is checked only for running without an error.
TEST_F(QueryTeamPoints, ScoreTeamsOfAQueryHaveNoLeftOutMark)
{
    gimnasta("a", "A", {{"Terra", "12.000"}});
    gimnasta("b", "B", {{"Terra", "11.000"}});
    TeamOptions o;
    o.numNt = 3;
    o.isQuery = true;
    const Selection s = CrearFiltreSeleccio(QStringLiteral("(Totes)"), QStringLiteral("(Tots)"), {},
                                            {BaseCondition::QueryTeamComputation, {}}, Catalan);
    ASSERT_TRUE(CreraMillorEquipResultats(*db, o, s).ok);
    EXPECT_EQ(points("ClasMillor", L({"a", "b"})), L({"012.000", "011.000"}));
    o.tieBreak = true;
    ASSERT_TRUE(CrearRanquinEquipsSeleccio(*db, o, s).ok);
}

} // namespace

namespace {

// With true, club A is a separate team in each category: alone in Infantil, and second in Junior
// with 11 against 11.5. With false its two scores add up to 23 and put it ahead of B.
TEST_F(Teams, WholeFileOrOneRunPerCategory)
{
    gim(1, {{"Club", "A"}, {"Categoria", "Infantil"}, {"Terra", "12.000"}});
    gim(2, {{"Club", "A"}, {"Categoria", "Junior"}, {"Terra", "11.000"}});
    gim(3, {{"Club", "B"}, {"Categoria", "Junior"}, {"Terra", "11.500"}});
    ASSERT_TRUE(teamResultsOfFile(*db, options(3), true).ok);
    EXPECT_EQ(values("EquipTotal", {1, 2, 3}), L({"012.000", "011.000", "011.500"}));
    EXPECT_EQ(values("RanEquip", {1, 2, 3}), L({"1", "2", "1"}));
    ASSERT_TRUE(teamResultsOfFile(*db, options(3), false).ok);
    EXPECT_EQ(values("EquipTotal", {1, 2, 3}), L({"023.000", "023.000", "011.500"}));
    EXPECT_EQ(values("RanEquip", {1, 2, 3}), L({"1", "1", "2"}));
}

TEST_F(Teams, WholeCompetitionValuesFromTheFileOptions)
{
    db->exec(QStringLiteral("UPDATE Dades SET NumNt = 1, RanquinCat = 1"));
    gim(1, {{"Club", "A"}, {"Categoria", "Infantil"}, {"Terra", "12.000"}});
    gim(2, {{"Club", "A"}, {"Categoria", "Infantil"}, {"Terra", "13.000"}});
    gim(3, {{"Club", "A"}, {"Categoria", "Junior"}, {"Terra", "11.000"}});
    ASSERT_TRUE(CalcularNotesEquips(*db).ok);
    EXPECT_EQ(values("EquipTer", {1, 2, 3}), L({"<null>", "13.000", "11.000"}));
    EXPECT_EQ(values("EquipTotal", {1, 2, 3}), L({"013.000", "013.000", "011.000"}));
}

} // namespace

namespace {

// A gymnast whose club is Null, empty or blank belongs to no team; "(Cap)" is a club name.
TEST_F(Teams, GymnastsWithoutAClubFormNoTeam)
{
    // Three qualifying places for two real teams: if the gymnasts without a club formed a team,
    // there would be room for it and it would show in QEquip.
    db->exec(QStringLiteral("UPDATE Dades SET QEquip = 3"));
    gim(1, {{"Club", QVariant()}, {"Terra", "14.000"}, {"Total", " 14.000"}});
    gim(2, {{"Club", ""}, {"Terra", "13.900"}, {"Total", " 13.900"}});
    // Left from a computation made while she still had a club.
    gim(3, {{"Club", "  "}, {"Terra", "13.800"}, {"EquipTer", "13.800"}, {"EquipTot", "13.800"},
            {"EquipTotal", "013.800"}, {"ClasMillor", "013.800"}, {"RanEquip", "1"}, {"QEquip", 1}});
    gim(4, {{"Club", "(Cap)"}, {"Terra", "12.000"}, {"Total", " 12.000"}});
    gim(5, {{"Club", "GAM"}, {"Terra", "11.000"}, {"Total", " 11.000"}});
    TeamOptions o = options(3);
    o.qualify = true;
    compute(o, all(), AfterTeamValues::RanksAndQualification);
    // Old team values must go as well, not just be skipped, or gymnast 3 would keep showing the
    // rank of a club she has left.
    for (const char* field : {"EquipTer", "EquipTot", "EquipTotal", "ClasMillor", "RanEquip"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(values(field, {1, 2, 3}), L({"<null>", "<null>", "<null>"}));
    }
    EXPECT_EQ(values("ClasMillor", {4, 5}), L({"012.000", "011.000"}));
    // The named clubs rank 1 and 2: no nameless team takes a place before them.
    EXPECT_EQ(values("RanEquip", {4, 5}), L({"1", "2"}));
    // The qualification mark is reset to 0 and not to Null, unlike the team values above.
    EXPECT_EQ(values("QEquip", {3, 4, 5}), L({"0", "1", "1"}));

    // The whole-competition runs leave them out too.
    db->exec(QStringLiteral("UPDATE gim SET ClasMillor = '020.000', RanEquip = '7', QEquip = 1 WHERE Dorsal = 2"));
    // The ranking run passes over gymnast 2 and leaves her 7 as it is, although her 020.000 would
    // beat both clubs. Qualification does reset her mark to 0, and the later computation of team
    // values clears ClasMillor to Null.
    ASSERT_TRUE(CrearRanquinEquips(*db).ok);
    ASSERT_TRUE(QualificarEquips(*db).ok);
    EXPECT_EQ(values("RanEquip", {2, 4, 5}), L({"7", "1", "2"}));
    EXPECT_EQ(values("QEquip", {2, 4, 5}), L({"0", "1", "1"}));
    ASSERT_TRUE(CalcularNotesEquips(*db).ok);
    EXPECT_EQ(values("ClasMillor", {1, 2, 4}), L({"<null>", "<null>", "012.000"}));
}

// The 12 points are the highest on the apparatus but belong to no team, and the team points stored
// earlier are cleared to Null. Club A counts its own 10 alone.
TEST_F(QueryTeamPoints, GymnastsWithoutAClubScoreNoTeamPoints)
{
    gimnasta("a", "", {{"PuntTer", 12}, {"PuntEquipTer", 12}, {"PuntEquipTotal", 12}});
    gimnasta("b", "A", {{"PuntTer", 10}});
    const Selection s = CrearFiltreSeleccio(QStringLiteral("(Totes)"), QStringLiteral("(Tots)"), {},
                                            {BaseCondition::QueryTeamComputation, {}}, Catalan);
    ASSERT_TRUE(CreraMillorEquipPunts(*db, 2, s).ok);
    EXPECT_EQ(points("PuntEquipTer", L({"a", "b"})), L({"<null>", "10"}));
    EXPECT_EQ(points("PuntEquipTotal", L({"a", "b"})), L({"<null>", "10"}));
}

} // namespace
