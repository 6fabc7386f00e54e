// The individual, team and apparatus ranking sheets.

#include "export/workbook.h"
#include "export_fixture.h"

using namespace kta;
using namespace kta::test;

// Gymnasts shared by the tests below. fourTotals() only inserts rows and stores the ranks it is
// given, so the caller decides whether the two totals of 51.000 are parted. twoClubs() also runs
// teamResultsForExport(), which has to come before ClasEquips() when the team results are not
// inserted by hand.
class RankingSheets : public ExportFixture {
protected:
    // Four gymnasts of one club with totals 52.300, 51.000, 51.000 and 50.200.
    void fourTotals(const char* tiedRank)
    {
        // Scores are stored as texts, some with a leading space or zero. The sheet has to turn
        // them into numbers: " 52.300" becomes 52.3 and "05.300" becomes 5.3.
        gim(1, {{"Club", QStringLiteral("A")}, {"Total", QStringLiteral(" 52.300")}, {"RanTot", QStringLiteral("1")},
                {"TotalSalt", QStringLiteral("13.100")}, {"Parale", QStringLiteral("05.300")}});
        gim(2, {{"Club", QStringLiteral("A")}, {"Total", QStringLiteral(" 51.000")}, {"RanTot", QStringLiteral("2")}});
        gim(3, {{"Club", QStringLiteral("A")}, {"Total", QStringLiteral(" 51.000")}, {"RanTot", QString::fromLatin1(tiedRank)}});
        gim(4, {{"Club", QStringLiteral("A")}, {"Total", QStringLiteral(" 50.200")}, {"RanTot", QStringLiteral("4")}});
    }
    // Two clubs of two gymnasts with all four apparatus.
    void twoClubs(const QString& penaltyOfA)
    {
        // Club A gets 13 + 12 = 25 on each apparatus and B 11 + 10.5 = 21.5, so A leads with 100
        // against 86 before any penalty. Only A can have a penalty; B's field is null.
        const struct {
            int dorsal;
            const char* club;
            const char* score;
        } rows[] = {{1, "A", "13.000"}, {2, "A", "12.000"}, {3, "B", "11.000"}, {4, "B", "10.500"}};
        for (const auto& r : rows)
            gim(r.dorsal, {{"Club", QString::fromLatin1(r.club)}, {"Categoria", QStringLiteral("Senior")},
                           {"TotalSalt", QString::fromLatin1(r.score)}, {"Parale", QString::fromLatin1(r.score)},
                           {"Barra", QString::fromLatin1(r.score)}, {"Terra", QString::fromLatin1(r.score)},
                           {"Total", QStringLiteral(" 50.000")}, {"RanTot", QString::number(r.dorsal)},
                           {"PenEquip", r.club[0] == 'A' ? QVariant(penaltyOfA) : QVariant()}});
        TeamOptions team;
        // More than the two gymnasts of a club, so every score counts towards the team.
        team.numNt = 3;
        teamResultsForExport(*db, team, options());
    }
};

// The stored ranks are 1, 2, 3, 4 in both runs. Without tie-break the equal totals decide: the
// second 51.000 gets an empty rank cell, and the next gymnast gets 4, not 3. With tie-break the
// stored 3 parts the two and is shown.
TEST_F(RankingSheets, IndividualRanksAndScoresAsNumbers)
{
    title(QStringLiteral("Trofeu"), QStringLiteral("Lloc"), QStringLiteral("01/02/2026"));
    fourTotals("3");
    SheetOptions o = options();
    SheetModel s = ClasIndividual(*db, o);
    EXPECT_EQ(s.name(), QStringLiteral("INDIVIDUAL"));
    EXPECT_EQ(columnOf(s, 2, 1, 3), L({"t:Trofeu", "t:Lloc", "d:2026-02-01"}));
    EXPECT_EQ(shown(s, 5, 1), QStringLiteral("t:Rànquin"));
    EXPECT_EQ(columnOf(s, 1, 6, 9), L({"n:1", "n:2", "", "n:4"}));
    o.tieBreak = true;
    s = ClasIndividual(*db, o);
    EXPECT_EQ(columnOf(s, 1, 6, 9), L({"n:1", "n:2", "n:3", "n:4"}));
    EXPECT_EQ(shown(s, 6, 3), QStringLiteral("n:1"));
    EXPECT_EQ(shown(s, 6, 6), QStringLiteral("n:13.1"));
    EXPECT_EQ(shown(s, 6, 7), QStringLiteral("n:5.3"));
    EXPECT_EQ(shown(s, 6, 10), QStringLiteral("n:52.3"));
    // The cell holds 52.3; the column's format brings back the three decimals on display.
    EXPECT_EQ(s.columns().at(10).numberFormat, QStringLiteral("0.000"));
}

// The tie-break option alone does not part equal totals. Both gymnasts have the stored rank 2, so
// the second one's cell stays empty just as without the option.
TEST_F(RankingSheets, IndividualTieBreakWithTheSameStoredRankStaysATie)
{
    fourTotals("2");
    SheetOptions o = options();
    o.tieBreak = true;
    EXPECT_EQ(columnOf(ClasIndividual(*db, o), 1, 6, 9), L({"n:1", "n:2", "", "n:4"}));
}

// Each category repeats the header and starts again at rank 1. The first block fills rows 5 to 7,
// rows 8 and 9 stay empty and the second header stands in row 10. Gymnast 4 has a total but no
// stored rank, and that is enough to be left out.
TEST_F(RankingSheets, IndividualBlocksPerCategoryRestartTwoEmptyRowsApart)
{
    gim(1, {{"Categoria", QStringLiteral("Alevi")}, {"Total", QStringLiteral(" 40.000")}, {"RanTot", QStringLiteral("1")}});
    gim(2, {{"Categoria", QStringLiteral("Alevi")}, {"Total", QStringLiteral(" 39.000")}, {"RanTot", QStringLiteral("2")}});
    gim(3, {{"Categoria", QStringLiteral("Infantil")}, {"Total", QStringLiteral(" 45.000")}, {"RanTot", QStringLiteral("1")}});
    gim(4, {{"Categoria", QStringLiteral("Infantil")}, {"Total", QStringLiteral(" 44.000")}});
    SheetOptions o = options();
    o.perCategory = true;
    const SheetModel s = ClasIndividual(*db, o);
    EXPECT_EQ(columnOf(s, 1, 5, 11), L({"t:Rànquin", "n:1", "n:2", "", "", "t:Rànquin", "n:1"}));
    EXPECT_EQ(shown(s, 11, 2), QStringLiteral("t:G003"));
    EXPECT_EQ(shown(s, 12, 2), QString()); // no all-around rank: left out
}

TEST_F(RankingSheets, TeamPenaltyStandsInColumnIAndTheTotalAddsEToI)
{
    title(QStringLiteral("Trofeu"), QString(), QString());
    twoClubs(QStringLiteral("0.5"));
    const SheetModel s = ClasEquips(*db, options());
    EXPECT_EQ(s.name(), QStringLiteral("EQUIPS"));
    EXPECT_EQ(columnOf(s, 1, 5, 10), L({"t:Rànquin", "n:1", "", "", "n:2", ""}));
    EXPECT_EQ(columnOf(s, 2, 6, 9), L({"t:A", "t:G001", "t:G002", "t:B"}));
    EXPECT_EQ(shown(s, 6, 9), QStringLiteral("n:-0.5"));
    EXPECT_EQ(shown(s, 6, 5), QStringLiteral("f:=SUM(E7:E8)"));
    EXPECT_EQ(shown(s, 6, 10), QStringLiteral("f:=SUM(E6:I6)"));
    EXPECT_EQ(shown(s, 7, 10), QStringLiteral("f:=SUM(E7:H7)"));
    EXPECT_EQ(shown(s, 7, 5), QStringLiteral("n:13"));
    // The total adds cells that are formulas themselves, so valueAt() has to work through E6 =
    // SUM(E7:E8) and its neighbours first: 4 * 25 - 0.5 = 99.5.
    EXPECT_DOUBLE_EQ(*s.valueAt(6, 10), 4 * 25.0 - 0.5);
    EXPECT_TRUE(s.cell(6, 5)->bold);
    EXPECT_TRUE(s.cell(6, 2)->bold);
    // A team without a penalty gets no cell here, not a zero.
    EXPECT_EQ(shown(s, 9, 9), QString());
}

// When no team has a penalty, column 9 is removed. The total moves from column 10 to 9 together
// with its width of 10, and its formula shrinks from E6:I6 to E6:H6.
TEST_F(RankingSheets, WithoutPenaltiesTheColumnGoesAndTheTotalAddsEToH)
{
    twoClubs(QString());
    const SheetModel s = ClasEquips(*db, options());
    EXPECT_EQ(shown(s, 5, 9), QStringLiteral("t:Total"));
    EXPECT_EQ(shown(s, 6, 9), QStringLiteral("f:=SUM(E6:H6)"));
    EXPECT_EQ(shown(s, 7, 9), QStringLiteral("f:=SUM(E7:H7)"));
    EXPECT_EQ(s.columns().at(9).width, 10);
    EXPECT_DOUBLE_EQ(*s.valueAt(6, 9), 100.0);
}

// The penalty column is dropped only when there are teams and none has a penalty. With no teams at
// all it stays, in a competition as in a query.
TEST_F(RankingSheets, ASheetWithoutTeamsKeepsItsPenaltyColumn)
{
    gim(1, {{"Club", QStringLiteral("A")}}); // no total: in no team
    // The competition has to come first: the second pass opens a query database, and nothing
    // switches back.
    for (const bool query : {false, true}) {
        if (query)
            open(DatabaseKind::Query);
        SheetOptions o = options();
        o.isQuery = query;
        const SheetModel s = ClasEquips(*db, o);
        // A query loses its number column only: the penalty column moves to column 8.
        const int penalty = query ? 8 : 9;
        // The assertion ends the test here if the column is missing, before columns().at() would
        // throw.
        ASSERT_TRUE(s.columns().count(penalty)) << query;
        EXPECT_EQ(s.columns().at(penalty).width, 4) << query;
        EXPECT_EQ(s.columns().at(penalty).numberFormat, QStringLiteral("0.0")) << query;
        EXPECT_EQ(s.columns().at(penalty + 1).width, 10) << query;
    }
}

// The team columns are inserted ready-made, so teamResultsForExport() is not run. The points are
// 15 and 16, which add up to the team's stored 31, and the gymnast with 16 is listed first. The
// stored team score of 96.600 fits neither 47 + 48 = 95 nor 48 + 48 = 96, so the test can tell it
// from a sum.
TEST_F(RankingSheets, AQueryRankedByPointsTotalsItsTeamsPointsInEitherOrder)
{
    open(DatabaseKind::Query);
    for (int i = 1; i <= 2; ++i)
        db->exec(QStringLiteral("INSERT INTO Gim (cognoms, Club, Categoria, Total, EquipSal, EquipTot, ClasMillor, "
                                "PuntEquipSal, PuntEquipTot, PuntEquipTotal) "
                                "VALUES (?, 'A', 'Senior', ' 48.000', '12.000', ?, ' 96.600', '7', ?, '31')"),
                 {QStringLiteral("Q%1").arg(i), QStringLiteral("%1.000").arg(46 + i), QString::number(14 + i)});
    SheetOptions o = options();
    o.isQuery = true;
    o.rankedByPoints = true;
    for (const bool pointsOrder : {false, true}) {
        SCOPED_TRACE(pointsOrder);
        o.pointsOrder = pointsOrder;
        // Without penalty and number columns, the total stands in column 8 and the points in 9.
        const SheetModel s = ClasEquips(*db, o);
        EXPECT_EQ(shown(s, 5, 9), QStringLiteral("t:Punts"));
        EXPECT_EQ(shown(s, 6, 9), QStringLiteral("n:31"));
        ASSERT_TRUE(s.cell(6, 9));
        EXPECT_TRUE(s.cell(6, 9)->bold);
        EXPECT_EQ(columnOf(s, 9, 7, 8), L({"n:16", "n:15"}));
        // cell() returns null when there is no cell, so its existence is asserted before the bold
        // flag is read.
        ASSERT_TRUE(s.cell(6, 8));
        EXPECT_TRUE(s.cell(6, 8)->bold) << "the team's total";
        // In points order the total is the stored team score as a number. Otherwise it is a
        // formula over the four apparatus cells of the team row.
        if (pointsOrder)
            EXPECT_EQ(shown(s, 6, 8), QStringLiteral("n:96.6"));
        else
            EXPECT_EQ(shown(s, 6, 8), QStringLiteral("f:=SUM(D6:G6)"));
    }
}

// Only two scores count per apparatus, so the vault sum is 13 + 12 = 25. The third gymnast's 9
// must be left empty and not just marked: the team's formula adds the cells of its gymnasts, and a
// 9 standing there would make it 34.
TEST_F(RankingSheets, ATeamWhoseScoreDoesNotCountHasAnEmptyCell)
{
    twoClubs(QString());
    gim(5, {{"Club", QStringLiteral("A")}, {"Categoria", QStringLiteral("Senior")}, {"TotalSalt", QStringLiteral("09.000")},
            {"Total", QStringLiteral(" 09.000")}, {"RanTot", QStringLiteral("5")}});
    TeamOptions team;
    team.numNt = 2;
    // twoClubs() worked out the teams with three counting scores and without gymnast 5, so the
    // results have to be computed again before the sheet is built.
    teamResultsForExport(*db, team, options());
    const SheetModel s = ClasEquips(*db, options());
    EXPECT_EQ(shown(s, 9, 2), QStringLiteral("t:G005"));
    EXPECT_EQ(shown(s, 9, 5), QString());
    EXPECT_DOUBLE_EQ(*s.valueAt(6, 5), 25.0);
}

// Everything right of the number column moves one to the left: the category to column 3, the vault
// to D and, as there is no penalty either, the team total to column 8. The formulas move too, from
// E7:E8 to D7:D8. In the team sheet the category stands in the gymnasts' rows, while the team row
// leaves it empty.
TEST_F(RankingSheets, AQueryLosesTheNumberColumn)
{
    open(DatabaseKind::Query);
    for (int i = 1; i <= 2; ++i)
        db->exec(QStringLiteral("INSERT INTO Gim (cognoms, Club, Categoria, TotalSalt, Total, RanTot, RanSal, PuntTot) "
                                "VALUES (?, 'A', 'Senior', '12.000', ' 48.000', ?, ?, 3)"),
                 {QStringLiteral("Q%1").arg(i), QString::number(i), QString::number(i)});
    SheetOptions o = options();
    o.isQuery = true;
    TeamOptions team;
    team.numNt = 3;
    team.isQuery = true;
    teamResultsForExport(*db, team, o);
    const SheetModel teams = ClasEquips(*db, o);
    EXPECT_EQ(columnOf(teams, 3, 5, 7), L({"t:Categoria", "", "t:Senior"}));
    EXPECT_EQ(shown(teams, 6, 4), QStringLiteral("f:=SUM(D7:D8)"));
    EXPECT_EQ(shown(teams, 6, 8), QStringLiteral("f:=SUM(D6:G6)"));
    const SheetModel individual = ClasIndividual(*db, o);
    EXPECT_EQ(shown(individual, 5, 3), QStringLiteral("t:Categoria"));
    EXPECT_EQ(shown(individual, 6, 10), QStringLiteral("n:3"));
    const SheetModel apparatus = ClasAparells(*db, o);
    EXPECT_EQ(columnOf(apparatus, 3, 5, 6), L({"t:Categoria", "t:Senior"}));
}

// A season query's team sums need four integer digits where a competition's have three: the
// team sheet orders teams, and gymnasts within a team, by value, not by text.
TEST_F(RankingSheets, AQueryOfSumsOrdersItsTeamsByValue)
{
    open(DatabaseKind::Query);
    // Compared as texts, "416.000" would come before "1100.000" because 4 is greater than 1, and
    // "312.000" before "1000.500". Beta is inserted first and Alfa's lower score before its higher
    // one, so the insertion order can't pass for the right one either.
    const struct {
        const char* name;
        const char* club;
        const char* total;
        const char* teamScore;
        const char* share;
    } rows[] = {{"Beta1", "Beta", "416.000", "416.000", "416.000"},
                {"Alfa1", "Alfa", "312.000", "1100.000", "312.000"},
                {"Alfa2", "Alfa", "1000.500", "1100.000", "1000.500"}};
    for (const auto& r : rows)
        db->exec(QStringLiteral("INSERT INTO Gim (cognoms, Club, Categoria, Total, ClasMillor, EquipTot) "
                                "VALUES (?, ?, 'Senior', ?, ?, ?)"),
                 {QString::fromLatin1(r.name), QString::fromLatin1(r.club), QString::fromLatin1(r.total),
                  QString::fromLatin1(r.teamScore), QString::fromLatin1(r.share)});
    SheetOptions o = options();
    o.isQuery = true;
    // All rows share one category, so both settings must give the same rows.
    for (const bool perCategory : {false, true}) {
        o.perCategory = perCategory;
        const SheetModel teams = ClasEquips(*db, o);
        EXPECT_EQ(columnOf(teams, 2, 6, 10), L({"t:ALFA", "t:Alfa2", "t:Alfa1", "t:BETA", "t:Beta1"})) << perCategory;
    }
}

// A query of sums writes its results with as many integer digits as they need: the sheets
// order them by value, as the stored ranks do, not by their texts.
TEST_F(RankingSheets, AQueryOfSumsOrdersItsScoresByValue)
{
    open(DatabaseKind::Query);
    // Sorted as texts, the totals would run 416, 312, 1100, 1000.5 and the vault scores 78, 104,
    // 9.5, 0. The stored ranks follow the values, so rank column and row order agree only if the
    // sheet sorts by value.
    const struct {
        const char* name;
        const char* vault;
        const char* vaultRank;
        const char* total;
        const char* totalRank;
    } rows[] = {{"Vuit", "104.000", "1", "416.000", "3"},
                {"Sis", "78.000", "2", "312.000", "4"},
                {"Vint", "09.500", "3", "1100.000", "1"},
                {"Dotze", "0", "4", "1000.500", "2"}};
    for (const auto& r : rows)
        db->exec(QStringLiteral("INSERT INTO Gim (cognoms, Club, Categoria, TotalSalt, RanSal, Total, RanTot) "
                                "VALUES (?, 'A', 'Senior', ?, ?, ?, ?)"),
                 {QString::fromLatin1(r.name), QString::fromLatin1(r.vault), QString::fromLatin1(r.vaultRank),
                  QString::fromLatin1(r.total), QString::fromLatin1(r.totalRank)});
    SheetOptions o = options();
    o.isQuery = true;
    for (const bool perCategory : {false, true}) {
        o.perCategory = perCategory;
        const SheetModel individual = ClasIndividual(*db, o);
        EXPECT_EQ(columnOf(individual, 2, 6, 9), L({"t:Vint", "t:Dotze", "t:Vuit", "t:Sis"})) << perCategory;
        EXPECT_EQ(columnOf(individual, 1, 6, 9), L({"n:1", "n:2", "n:3", "n:4"}));
        EXPECT_EQ(columnOf(individual, 9, 6, 9), L({"n:1100", "n:1000.5", "n:416", "n:312"}));
        const SheetModel apparatus = ClasAparells(*db, o);
        EXPECT_EQ(columnOf(apparatus, 2, 6, 9), L({"t:Vuit", "t:Sis", "t:Vint", "t:Dotze"})) << perCategory;
        // A score of "0" with a stored rank keeps its row and is written as the number 0, not as
        // an empty cell.
        EXPECT_EQ(columnOf(apparatus, 5, 6, 9), L({"n:104", "n:78", "n:9.5", "n:0"}));
    }
}

// The vault takes rows 5 to 7, row 8 stays empty and the floor starts in row 9. The two apparatus
// without scores get no section. Column 9 holds the apparatus number, 1 or 4, but only for a
// gymnast with a free field: gymnast 2 has none, so row 7 is empty there.
TEST_F(RankingSheets, ApparatusSectionsOneEmptyRowApartWithFreeFields)
{
    gim(1, {{"Total", QStringLiteral(" 20.000")}, {"TotalSalt", QStringLiteral("12.000")}, {"RanSal", QStringLiteral("1")},
            {"Terra", QStringLiteral("08.000")}, {"RanTer", QStringLiteral("1")}, {"free3", QStringLiteral("z")}});
    gim(2, {{"Total", QStringLiteral(" 11.000")}, {"TotalSalt", QStringLiteral("11.000")}, {"RanSal", QStringLiteral("2")}});
    const SheetModel s = ClasAparells(*db, options());
    EXPECT_EQ(s.name(), QStringLiteral("APARELLS"));
    EXPECT_EQ(columnOf(s, 6, 5, 10), L({"t:Salt", "n:12", "n:11", "", "t:Terra", "n:8"}));
    EXPECT_EQ(shown(s, 6, 9), QStringLiteral("n:1"));
    EXPECT_EQ(shown(s, 6, 12), QStringLiteral("t:z"));
    EXPECT_EQ(shown(s, 10, 9), QStringLiteral("n:4"));
    EXPECT_EQ(shown(s, 7, 9), QString());
}

// A vault score and rank are not enough: without a total the gymnast is left out and no section
// header is written. The count of one cell also shows that the empty place and date create no
// cells.
TEST_F(RankingSheets, ApparatusSheetWithoutTotalsHasOnlyItsTitle)
{
    title(QStringLiteral("Trofeu"), QString(), QString());
    gim(1, {{"TotalSalt", QStringLiteral("12.000")}, {"RanSal", QStringLiteral("1")}});
    const SheetModel s = ClasAparells(*db, options());
    EXPECT_EQ(s.cells().size(), 1u);
    EXPECT_EQ(shown(s, 1, 2), QStringLiteral("t:Trofeu"));
}
