// Finalists, reserves and qualified teams.

#include "ranking/qualification.h"
#include "ranking/teams.h"
#include "ranking_fixture.h"

using namespace kta;
using kta::test::L;

namespace {

// Runs designateMarks on one table row. A groups list shorter than the ranks is filled up with
// distinct names from its own length on, so an empty list puts each gymnast in a club of her own
// and no club maximum can take effect. The lists are taken by value, so the padding never reaches
// the table.
std::vector<int> walk(QStringList ranks, QStringList groups, int places, int reserves, int max)
{
    while (groups.size() < ranks.size())
        groups << QStringLiteral("club%1").arg(groups.size());
    return designateMarks(ranks, groups, places, reserves, max);
}

TEST(DesignationWalk, PlacesReservesTiesAndMaxima)
{
    // One list of gymnasts in rank order with the marks expected for it, index by index.
    struct Case {
        const char* name;
        QStringList ranks;
        // Empty when the clubs don't matter to the row; walk then fills it.
        QStringList groups;
        // A max of 0 means no limit per club, not that nobody may qualify.
        int places, reserves, max;
        // 1 is a finalist, 2 a reserve, 0 neither. In "reserve counts toward the maximum", A and B
        // take both places, the second A becomes a reserve and fills the club's two marks, so the
        // third A gets 0 and C takes the last reserve place.
        std::vector<int> marks;
    };
    const Case cases[] = {
        // Everyone tied with the last finalist is a finalist; reserves follow.
        {"tie at the cut", L({"1", "2", "3", "4", "5", "6", "7", "8", "8", "8", "11", "12", "13", "14"}), {}, 8, 3, 0,
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 0}},
        // No extension for a tie at the last reserve place.
        {"tie among reserves", L({"1", "2", "3", "4", "5", "6", "7", "8", "9", "9", "9"}), {}, 8, 2, 0,
         {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 0}},
        // Two marks per club: the third of the club is passed over, the reserve counts too.
        {"maximum per club", L({"1", "2", "3", "4", "5", "6"}), L({"A", "a", "A", "B", "B", "C"}), 3, 2, 2,
         {1, 1, 0, 1, 2, 2}},
        {"reserve counts toward the maximum", L({"1", "2", "3", "4", "5"}), L({"A", "B", "A", "A", "C"}), 2, 2, 2,
         {1, 1, 2, 0, 2}},
        {"no limit and no reserves", L({"1", "2", "3", "4"}), L({"A", "A", "A", "A"}), 2, 0, 0, {1, 1, 0, 0}},
        {"zero places: the first and those tied with her", L({"1", "1", "3"}), {}, 0, 0, 0, {1, 1, 0}},
        {"gymnasts without a club have no maximum", L({"1", "2", "3"}), L({"", "", ""}), 3, 0, 1, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure, which would otherwise show only the two lists.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walk(c.ranks, c.groups, c.places, c.reserves, c.max), c.marks);
    }
}

// The qualification calls get no places or maxima as arguments, so each test stores them in Dades
// before the call.
class Qualification : public test::RankingFixture {
protected:
    // The QApa values govern the apparatus lists and the QInd values the total: places, reserves,
    // maximum. With perClub false the maximum counts per federation instead of per club.
    void counts(int qApa, int qApaRes, int qApaMax, int qInd, int qIndRes, int qIndMax, bool perCategory = false,
                bool perClub = true)
    {
        db->exec(QStringLiteral("UPDATE Dades SET QApa = ?, QApaRes = ?, QApaMax = ?, QInd = ?, QIndRes = ?, QIndMax = ?, "
                                "RanquinCat = ?, QAgrupar = ?"),
                 {qApa, qApaRes, qApaMax, qInd, qIndRes, qIndMax, perCategory ? 1 : 0, perClub ? 1 : 0});
    }
};

TEST_F(Qualification, FinalistsAndReservesOfEachList)
{
    counts(2, 1, 0, 2, 1, 0);
    // QSal is set without any vault score or rank, as a leftover mark that the run has to clear.
    gim(1, {{"Terra", "14.000"}, {"RanTer", "1"}, {"Total", " 50.000"}, {"RanTot", "2"}, {"QSal", 1}});
    gim(2, {{"Terra", "13.000"}, {"RanTer", "2"}, {"Total", " 51.000"}, {"RanTot", "1"}});
    gim(3, {{"Terra", "13.000"}, {"RanTer", "2"}, {"Total", " 49.000"}, {"RanTot", "3"}});
    gim(4, {{"Terra", "12.000"}, {"RanTer", "4"}, {"Total", " 48.000"}, {"RanTot", "4"}});
    gim(5, {{"Terra", "11.000"}, {"RanTer", "5"}, {"Total", " 47.000"}, {"RanTot", "5"}});
    gim(6, {{"Terra", "15.000"}, {"Total", " 46.000"}, {"RanTot", ""}}); // a score without a rank
    ASSERT_TRUE(QualificarGimnastes(*db, 0).ok);
    // Two places and one reserve over ranks 1, 2, 2, 4, 5: the tie at 2 makes three finalists and
    // rank 4 is the reserve. Gymnast 6 has the best floor score but no rank, so she gets 0.
    EXPECT_EQ(values("QTer", {1, 2, 3, 4, 5, 6}), L({"1", "1", "1", "2", "0", "0"}));
    EXPECT_EQ(values("QTot", {1, 2, 3, 4, 5, 6}), L({"1", "1", "2", "0", "0", "0"}));
    EXPECT_EQ(values("QSal", {1, 2}), L({"0", "0"}));
    // Only changed marks count as written, so a second run over the same data reports 0.
    EXPECT_EQ(QualificarGimnastes(*db, 0).written, 0);
}

TEST_F(Qualification, PerCategoryAndMaximumPerFederation)
{
    counts(1, 1, 1, 1, 0, 0, true, false);
    gim(1, {{"Categoria", "A"}, {"Fed", "CAT"}, {"Barra", "14.000"}, {"RanBar", "1"}});
    gim(2, {{"Categoria", "A"}, {"Fed", "CAT"}, {"Barra", "13.000"}, {"RanBar", "2"}});
    gim(3, {{"Categoria", "A"}, {"Fed", "VAL"}, {"Barra", "12.000"}, {"RanBar", "3"}});
    gim(4, {{"Categoria", "B"}, {"Fed", "CAT"}, {"Barra", "10.000"}, {"RanBar", "1"}});
    ASSERT_TRUE(QualificarGimnastes(*db, 0).ok);
    // In category A, gymnast 2 is passed over because CAT already has its one mark, and the
    // reserve place goes to VAL. Category B starts its own count, so CAT gets a mark there too.
    EXPECT_EQ(values("QBar", {1, 2, 3, 4}), L({"1", "0", "2", "1"}));
}

TEST_F(Qualification, CategoriesAndClubsCountAlikeInAnyLetterCase)
{
    // One club per list and category: a category or club spelled in other letters is the same
    // one, and a blank category goes with the gymnasts who have none.
    counts(2, 1, 1, 1, 0, 0, true, true);
    // The accented í matters: folding only ASCII letters would split this category in two.
    gim(1, {{"Categoria", "Benjamí"}, {"Club", "Club A"}, {"Barra", "14.000"}, {"RanBar", "1"}});
    gim(2, {{"Categoria", "BENJAMÍ"}, {"Club", "club a"}, {"Barra", "13.000"}, {"RanBar", "2"}});
    gim(3, {{"Categoria", "benjamí"}, {"Club", "Club B"}, {"Barra", "12.000"}, {"RanBar", "3"}});
    gim(4, {{"Categoria", "Benjamí"}, {"Club", "CLUB B"}, {"Barra", "11.000"}, {"RanBar", "4"}});
    gim(5, {{"Categoria", "Benjamí"}, {"Club", "Club C"}, {"Barra", "10.000"}, {"RanBar", "5"}});
    gim(6, {{"Club", "Club A"}, {"Barra", "9.000"}, {"RanBar", "1"}});
    gim(7, {{"Categoria", "  "}, {"Club", "club a"}, {"Barra", "8.000"}, {"RanBar", "2"}});
    ASSERT_TRUE(QualificarGimnastes(*db, 0).ok);
    // Gymnast 6 qualifies although Club A already has its mark in Benjamí, since the maximum
    // starts anew in each category.
    EXPECT_EQ(values("QBar", {1, 2, 3, 4, 5, 6, 7}), L({"1", "0", "1", "0", "2", "1", "0"}));
}

TEST_F(Qualification, AddedApparatusOnlyWhenInUse)
{
    counts(1, 0, 0, 1, 0, 0);
    gim(1, {{"ApaAfaT", "10.000"}, {"RanApaAfa", "1"}, {"QAfa", 1}});
    // With 0 as second argument the added apparatus is not in use, and the old QAfa mark is
    // cleared despite a valid score and rank.
    ASSERT_TRUE(QualificarGimnastes(*db, 0).ok);
    EXPECT_EQ(values("QAfa", {1}), L({"0"}));
    ASSERT_TRUE(QualificarGimnastes(*db, 1).ok);
    EXPECT_EQ(values("QAfa", {1}), L({"1"}));
}

TEST_F(Qualification, QualifiedTeamsOfTheSelectionAndOfTheCompetition)
{
    // QEquip in Dades is the number of team places; the field of the same name in gim is the
    // gymnast's mark.
    db->exec(QStringLiteral("UPDATE Dades SET QEquip = 2"));
    gim(1, {{"Club", "A"}, {"ClasMillor", "040.000"}, {"RanEquip", "1"}});
    gim(2, {{"Club", "A"}, {"ClasMillor", "040.000"}, {"RanEquip", "1"}});
    // Starts with both NoEquip and a mark, which tells the two functions apart: the mark is still
    // 1 after QualificarEquipsSeleccio and 0 after QualificarEquips.
    gim(3, {{"Club", "A"}, {"ClasMillor", "040.000"}, {"RanEquip", "1"}, {"NoEquip", 1}, {"QEquip", 1}});
    gim(4, {{"Club", "B"}, {"ClasMillor", "038.000"}, {"RanEquip", "2"}});
    gim(5, {{"Club", "C"}, {"ClasMillor", "038.000"}, {"RanEquip", "2"}});
    gim(6, {{"Club", "D"}, {"ClasMillor", "037.000"}, {"RanEquip", "4"}});
    gim(7, {{"Club", "E"}, {"ClasMillor", "000.000"}, {"RanEquip", "5"}, {"QEquip", 1}});
    const Selection s = CrearFiltreSeleccio(QStringLiteral("(Totes)"), QStringLiteral("(Tots)"), {},
                                            {BaseCondition::Teams, {}}, 1);
    ASSERT_TRUE(QualificarEquipsSeleccio(*db, s).ok);
    // The two first teams, and C tied with B at the cut; a zero-value team never qualifies.
    EXPECT_EQ(values("QEquip", {1, 2, 3, 4, 5, 6, 7}), L({"1", "1", "1", "1", "1", "0", "0"}));
    // Runs over the marks the selection call left, so the order of the two calls matters to what
    // is checked here.
    ASSERT_TRUE(QualificarEquips(*db).ok);
    EXPECT_EQ(values("QEquip", {1, 2, 3, 4, 5, 6, 7}), L({"1", "1", "0", "1", "1", "0", "0"}));
}

TEST_F(Qualification, TeamComputationQualifiesAfterRanking)
{
    db->exec(QStringLiteral("UPDATE Dades SET QEquip = 1"));
    // No team value or rank is given here: CreraMillorEquipResultats has to produce them before it
    // can qualify anyone.
    gim(1, {{"Club", "A"}, {"Terra", "12.000"}});
    gim(2, {{"Club", "B"}, {"Terra", "13.000"}});
    TeamOptions o;
    o.numNt = 3;
    o.qualify = true;
    const Selection s = CrearFiltreSeleccio(QStringLiteral("(Totes)"), QStringLiteral("(Tots)"), {},
                                            {BaseCondition::TeamComputation, {}}, 1);
    // Stopping at Ranks leaves QEquip Null, not 0, even though o.qualify is true.
    ASSERT_TRUE(CreraMillorEquipResultats(*db, o, s, AfterTeamValues::Ranks).ok);
    EXPECT_EQ(values("QEquip", {1, 2}), L({"<null>", "<null>"}));
    ASSERT_TRUE(CreraMillorEquipResultats(*db, o, s, AfterTeamValues::RanksAndQualification).ok);
    EXPECT_EQ(values("RanEquip", {1, 2}), L({"2", "1"}));
    // With one place only B, ranked first with 13.000, qualifies, and A's Null becomes 0.
    EXPECT_EQ(values("QEquip", {1, 2}), L({"0", "1"}));
}

} // namespace
