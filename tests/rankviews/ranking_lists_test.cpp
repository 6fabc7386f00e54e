// The ranking lists: position labels, differences, cell texts, and the lists read from a
// competition built in the test's folder.

#include "../ranking/ranking_fixture.h"
#include <QLocale>
#include "common/program_state.h"
#include "common/texts.h"
#include "rankviews/ranking_lists.h"
#include "rankviews/rankviews_texts.h"

using namespace kta;
using kta::test::L;

namespace {

// Builds one ranked row. The value is written as on a score sheet and converted with toMilli, so
// the walk compares thousandths, not doubles. Rank and mark may be left out, as the query cases
// do.
WalkEntry W(double value, const char* rank = "", int mark = 0)
{
    return {toMilli(value), QString::fromUtf8(rank), mark};
}

TEST(PositionLabels, TiesQualificationMarksAndQueries)
{
    // WalkRules is filled by position: tie-breaks on, qualification marks, rows carrying stored
    // ranks (false for a query), and the limit. A limit of 0 cuts nothing off; 2 in the last case
    // drops the third row. A tied row gets an empty label but still uses up a place, so 9.5, 9.4,
    // 9.4, 9.1 gives 1, 2, blank, 4.
    const struct {
        const char* what;
        std::vector<WalkEntry> rows;
        WalkRules rules;
        QStringList labels;
    } cases[] = {
        {"ties share the place, the next value skips", {W(9.5, "1"), W(9.4, "2"), W(9.4, "2"), W(9.1, "4")}, {},
         L({" 1.-", " 2.-", "", " 4.-"})},
        {"tie-breaks off: stored ranks apart still share", {W(9.5, "1"), W(9.4, "2"), W(9.4, "3"), W(9.1, "4")}, {},
         L({" 1.-", " 2.-", "", " 4.-"})},
        {"tie-breaks on: ranked apart, own places", {W(9.5, "1"), W(9.4, "2"), W(9.4, "3"), W(9.1, "4")},
         {true, false, true, 0}, L({" 1.-", " 2.-", " 3.-", " 4.-"})},
        {"tie-breaks on, still tied", {W(9.5, "1"), W(9.4, "2"), W(9.4, "2"), W(9.1, "4")}, {true, false, true, 0},
         L({" 1.-", " 2.-", "", " 4.-"})},
        {"qualification marks", {W(9.5, "1", 1), W(9.5, "1", 1), W(9.0, "3", 2), W(8.0, "4", 0)},
         {false, true, true, 0}, L({"1.Q", "Q", "3.R", "4.  "})},
        {"a query with tie-breaks numbers every tied row", {W(9.5), W(9.5), W(9.0)}, {true, false, false, 0},
         L({" 1.-", " 2.-", " 3.-"})},
        {"a query without tie-breaks shares", {W(9.5), W(9.5), W(9.0)}, {false, false, false, 0},
         L({" 1.-", "", " 3.-"})},
        {"the list ends at the first row without its value", {W(9.5), WalkEntry{}, W(9.0)}, {}, L({" 1.-"})},
        {"at most the limit", {W(9.5), W(9.4), W(9.3)}, {false, false, true, 2}, L({" 1.-", " 2.-"})},
    };
    // The checks are EXPECT, so one failing case does not hide the others, and the case's text is
    // printed to tell which one it was.
    for (const auto& c : cases)
        EXPECT_EQ(positionLabels(c.rows, c.rules), c.labels) << c.what;
    // labelNumber reads the place back out of a label, whatever padding stands before it or mark
    // after it. The empty label of a tied row gives 0, so 0 means no number of its own.
    EXPECT_EQ(labelNumber(QStringLiteral(" 12.-")), 12);
    EXPECT_EQ(labelNumber(QStringLiteral("9.R")), 9);
    EXPECT_EQ(labelNumber(QString()), 0);
    // Places on the podium have a style name, and the flag picks the variant ending in F. From
    // fourth place on the name is empty, which means no medal style.
    EXPECT_EQ(medalStyle(2), QStringLiteral("RanSegon"));
    EXPECT_EQ(medalStyle(3, true), QStringLiteral("RanTercerF"));
    EXPECT_EQ(medalStyle(4), QString());
}

TEST(CellTexts, DifferencesScoresAndTotals)
{
    // The reference comes first and the row's value second, both in thousandths: 11250 - 12500 =
    // -1250, shown as -1.250. A gain carries an explicit plus sign, and equal values give a bare 0
    // without decimals.
    EXPECT_EQ(differenceText(12500, 11250), QStringLiteral("-1.250"));
    EXPECT_EQ(differenceText(12500, 12800), QStringLiteral("+0.300"));
    EXPECT_EQ(differenceText(12500, 12500), QStringLiteral("0"));
    EXPECT_EQ(differenceText(52350, 40100), QStringLiteral("-12.250"));
    // Points are plain numbers, not thousandths, and show no trailing zeros: 25.5 - 30 gives -4.5
    // and 31 - 30 gives +1.
    EXPECT_EQ(pointsDifferenceText(30, 25.5), QStringLiteral("-4.5"));
    EXPECT_EQ(pointsDifferenceText(30, 31), QStringLiteral("+1"));
    // One stored text goes through three formats that differ in how they treat padding. A leading
    // zero is dropped by all three, but with a space before it (" 09.500") the score cell keeps
    // the text as stored while the other two give 9.500. The space in " 52.350" stays everywhere,
    // as it pads a two-digit total.
    const struct {
        const char* stored;
        const char* score;
        const char* apparatus;
        const char* total;
    } cases[] = {
        {"09.500", "9.500", "9.500", "9.500"},
        {"0", "0", "0", "0"},
        {" 09.500", " 09.500", "9.500", "9.500"},
        {" 52.350", " 52.350", " 52.350", " 52.350"},
        {"104.300", "104.300", "104.300", "104.300"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const QString stored = QString::fromUtf8(c.stored);
        EXPECT_EQ(scoreCellText(stored), QString::fromUtf8(c.score)) << c.stored;
        EXPECT_EQ(apparatusCellText(stored), QString::fromUtf8(c.apparatus)) << c.stored;
        EXPECT_EQ(totalCellText(stored), QString::fromUtf8(c.total)) << c.stored;
    }
    // A QVariant that holds nothing must give an empty cell, not a 0 that would read as a score.
    EXPECT_EQ(apparatusCellText(QVariant()), QString());
}

TEST(RefreshTimer, OnlyWhenRefreshIsOnAndFiveSecondsByDefault)
{
    // The first argument switches refreshing on, the second is the number of seconds as text: "3"
    // becomes 3000 ms. A zero, empty or unreadable number falls back to 5000 ms, so a bad setting
    // cannot lead to a timer with no pause.
    EXPECT_EQ(refreshIntervalMs(QStringLiteral("1"), QStringLiteral("3")), 3000);
    EXPECT_EQ(refreshIntervalMs(QStringLiteral("1"), QStringLiteral("0")), 5000);
    EXPECT_EQ(refreshIntervalMs(QStringLiteral("1"), QString()), 5000);
    EXPECT_EQ(refreshIntervalMs(QStringLiteral("1"), QStringLiteral("x")), 5000);
    // Switched off, or with the switch unset, the result is 0 whatever the seconds say. Since a
    // zero setting gives 5000, a result of 0 can only mean no refresh in these cases.
    EXPECT_EQ(refreshIntervalMs(QStringLiteral("0"), QStringLiteral("3")), 0);
    EXPECT_EQ(refreshIntervalMs(QString(), QStringLiteral("3")), 0);
}

TEST(ApparatusFields, TheVaultFinalOnlyWhenAskedAndTheVaultOtherwise)
{
    // The number picks the set of columns: 1 is floor, 4 is vault. The flag moves the score and
    // the rank together to the vault final's columns; mixing the two sets would show one result
    // with the other's place.
    EXPECT_EQ(apparatusFields(1).score, QStringLiteral("Terra"));
    EXPECT_EQ(apparatusFields(4, true).score, QStringLiteral("TotalSalt2"));
    EXPECT_EQ(apparatusFields(4, true).rank, QStringLiteral("RanSal2"));
    // A window number that cannot be read ranks the vault result, not the vault final.
    EXPECT_EQ(apparatusFields(0, true).score, QStringLiteral("TotalSalt"));
}

TEST(HistorySubGrid, CountedFlagsGreyTheValuesAndTheOrderIsBold)
{
    // The language is set first because the captions come from Texts, and the last check below
    // compares one of them with a text fetched in the same language.
    Texts::setLanguage(1);
    // Names and values of the row are matched by position, fifteen of each. A field added here
    // needs its value at the same place in the row below, or every later field reads its
    // neighbour's value.
    const QStringList names{QStringLiteral("Competicio"), QStringLiteral("RanTer"), QStringLiteral("Terra"),
                            QStringLiteral("PuntTer"), QStringLiteral("SiNoNotaTer"), QStringLiteral("SiNoPuntsTer"),
                            QStringLiteral("RanTot"), QStringLiteral("Total"), QStringLiteral("PuntTot"),
                            QStringLiteral("SiNoNotaTotal"), QStringLiteral("SiNoPuntsTotal"),
                            QStringLiteral("Salt"), QStringLiteral("SiNoNotaSal"), QStringLiteral("PuntSal"),
                            QStringLiteral("SiNoPuntsSal")};
    // Second on floor, her floor score not counted, her floor points counted; first all-around,
    // total counted and points not; her vault counted by score, not by points.
    const Row row(names, {QStringLiteral("Copa"), QStringLiteral("2"), QStringLiteral("11.500"), 8, 0, 1,
                          QStringLiteral("1"), QStringLiteral(" 45.000"), 30, 1, 0, QStringLiteral("12.000"), 1, 9, 0});
    const ApparatusFields floor = apparatusFields(1);
    // Two things decide a value's style: whether it is counted (the SiNo flag beside it) and
    // whether the history is ordered by it. Counted and ordering is SiNagreta, counted only
    // NoNagreta, uncounted and ordering NoNotaBold, uncounted only NoNota. For example, PuntTot
    // has its flag at 0 and the list is in points order, so it is NoNotaBold. The first argument
    // of allAroundHistory picks what the apparatus columns show: 0 scores, 1 ranks, 2 points.
    const struct {
        const char* what;
        HistoryLayout layout;
        QString field;
        QString style;
    } cases[] = {
        {"the competition column", apparatusHistory(floor, true, false, QStringLiteral("Abad")),
         QStringLiteral("Competicio"), QStringLiteral("Competicio")},
        {"a rank of 2 is silver", apparatusHistory(floor, true, false, {}), QStringLiteral("RanTer"),
         QStringLiteral("RanSegon")},
        {"ordered by results: the uncounted score grey and bold", apparatusHistory(floor, true, false, {}),
         QStringLiteral("Terra"), QStringLiteral("NoNotaBold")},
        {"ordered by points: the uncounted score grey", apparatusHistory(floor, true, true, {}),
         QStringLiteral("Terra"), QStringLiteral("NoNota")},
        {"ordered by points: counted points bold", apparatusHistory(floor, true, true, {}),
         QStringLiteral("PuntTer"), QStringLiteral("SiNagreta")},
        {"ordered by results: counted points plain", apparatusHistory(floor, true, false, {}),
         QStringLiteral("PuntTer"), QStringLiteral("NoNagreta")},
        {"all-around rank 1 is gold", allAroundHistory(0, true, false, {}), QStringLiteral("RanTot"),
         QStringLiteral("RanPrimer")},
        {"a counted total in results order", allAroundHistory(0, true, false, {}), QStringLiteral("Total"),
         QStringLiteral("SiNagreta")},
        {"uncounted points in points order", allAroundHistory(0, true, true, {}), QStringLiteral("PuntTot"),
         QStringLiteral("NoNotaBold")},
        {"scores: the vault counted by score", allAroundHistory(0, true, false, {}), QStringLiteral("Salt"),
         QStringLiteral("NoNagreta")},
        {"points: the vault not counted by points", allAroundHistory(2, true, false, {}), QStringLiteral("PuntSal"),
         QStringLiteral("NoNota")},
    };
    for (const auto& c : cases) {
        // The column is looked up by its field name, so the cases do not depend on the order of
        // the layout. It stays -1 when the field is missing.
        int column = -1;
        for (int i = 0; i < c.layout.size(); ++i)
            if (c.layout[i].field == c.field)
                column = i;
        // This has to stop the test: a column of -1 would otherwise be used as an index into the
        // layout.
        ASSERT_GE(column, 0) << c.what;
        EXPECT_EQ(historyCellStyle(c.layout, row, column), c.style) << c.what;
    }
    // The counted flags are loaded but hidden; without points there is no points column.
    const QList<GridColumn> columns = historyGridColumns(allAroundHistory(1, false, false, QStringLiteral("Abad")));
    QStringList shown;
    for (const GridColumn& c : columns)
        if (c.visible)
            shown << c.field;
    // With ranks chosen, the four apparatus appear as their Ran fields, and PuntTot is absent
    // because points are switched off.
    EXPECT_EQ(shown, L({"Competicio", "Concurs", "RanSal", "RanPar", "RanBar", "RanTer", "RanTot", "Total"}));
    // The last column is a counted flag that the visible list above lacks. This shows it is still
    // among the loaded columns, where the cell style can read it.
    EXPECT_EQ(columns.last().field, QStringLiteral("SiNoNotaTotal"));
    EXPECT_EQ(columns.first().caption, Texts::get(rankText::CompetitionsOf) + QStringLiteral(" Abad"));
}

// Fixture for the tests that read a real database. The inherited gim() adds one gymnast under the
// given Dorsal with the named columns set; columns left out stay without a value, which several
// tests rely on.
class RankingLists : public test::RankingFixture {
protected:
    // GoogleTest calls only this override, so the base set-up has to be called explicitly or it
    // would be skipped.
    void SetUp() override
    {
        RankingFixture::SetUp();
        Texts::setLanguage(1);
    }
    // Builds a selection that does not narrow by category or club, so only the base condition
    // decides who is listed. The field is needed for an apparatus list, to name its score column;
    // the other lists leave it empty.
    Selection all(BaseCondition base, const char* field = "")
    {
        return CrearFiltreSeleccio(QStringLiteral("(Totes)"), QStringLiteral("(Tots)"), {},
                                   {base, QString::fromUtf8(field)}, 1);
    }
};

TEST_F(RankingLists, ApparatusListInStoredRankOrderWithItsReference)
{
    // The gymnasts are added in an order that differs from their ranks, so the list must sort
    // them. Abad and Coll share 12.000 but have stored ranks 3 and 2, and Dalmau has no floor
    // score, so she must not appear.
    gim(1, {{"cognoms", "Abad"}, {"Terra", "12.000"}, {"RanTer", "3"}, {"Total", " 12.000"}});
    gim(2, {{"cognoms", "Bosch"}, {"Terra", "13.250"}, {"RanTer", "1"}});
    gim(3, {{"cognoms", "Coll"}, {"Terra", "12.000"}, {"RanTer", "2"}, {"Total", " 30.000"}});
    gim(4, {{"cognoms", "Dalmau"}, {"Parale", "10.000"}});
    ApparatusRankingList list(1);
    list.load(*db, all(BaseCondition::Apparatus, "Terra"), {FileKind::Competition, false, true, false, 0});
    // The row count is asserted before any cell is read, because the checks below address rows by
    // index.
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.text(0, 1) + list.text(1, 1) + list.text(2, 1), QStringLiteral("BoschCollAbad"));
    EXPECT_EQ(list.labels(), L({" 1.-", " 2.-", " 3.-"})); // tie-breaks on: ranked apart
    EXPECT_EQ(list.text(0, 5), QStringLiteral("13.250"));
    // The first row is the reference until another is chosen: 12.000 - 13.250 = -1.250.
    EXPECT_EQ(list.text(1, 6), QStringLiteral("-1.250"));
    EXPECT_EQ(list.style(0, 0), QStringLiteral("RanPrimer"));
    EXPECT_EQ(list.style(1, 5), QStringLiteral("SiNagreta"));
    EXPECT_FALSE(list.chooseReference(0)); // its difference is 0
    EXPECT_TRUE(list.chooseReference(2));
    // Abad is now the reference with 12.000, so Bosch is 1.250 ahead, and Coll, with the same
    // score, shows 0.
    EXPECT_EQ(list.text(0, 6), QStringLiteral("+1.250"));
    EXPECT_EQ(list.text(1, 6), QStringLiteral("0"));
    // The reference gymnast leaves the list: the first row is the reference again.
    db->exec(QStringLiteral("UPDATE gim SET Terra = NULL WHERE Dorsal = 1"));
    // The same list object is loaded again on purpose: a new one would have no chosen reference to
    // lose. Bosch leads once more, so Coll is back at -1.250.
    list.load(*db, all(BaseCondition::Apparatus, "Terra"), {FileKind::Competition, false, false, false, 0});
    EXPECT_FALSE(list.referenceChosen());
    EXPECT_EQ(list.labels(), L({" 1.-", " 2.-"}));
    EXPECT_EQ(list.text(1, 6), QStringLiteral("-1.250"));
}

TEST_F(RankingLists, AllAroundListWithValueModesAndQualification)
{
    // QTot holds the mark: 1 gives Q and 2 gives R. Abad and Bosch tie for first, so the second of
    // them shows the mark without a number.
    gim(1, {{"cognoms", "Abad"}, {"Total", " 50.000"}, {"RanTot", "1"}, {"QTot", 1}, {"Barra", "12.500"},
            {"RanBar", "2"}});
    gim(2, {{"cognoms", "Bosch"}, {"Total", " 50.000"}, {"RanTot", "1"}, {"QTot", 1}});
    gim(3, {{"cognoms", "Coll"}, {"Total", " 09.500"}, {"RanTot", "3"}, {"QTot", 2}});
    AllAroundRankingList list;
    list.load(*db, all(BaseCondition::Total), {FileKind::Competition, false, false, true, 0});
    EXPECT_EQ(list.labels(), L({"1.Q", "Q", "3.R"}));
    EXPECT_EQ(list.text(0, 6), QStringLiteral("12.500"));
    // The beam cell takes its style from the stored beam rank, 2, in the variant ending in F. It
    // is independent of the all-around place in the first column.
    EXPECT_EQ(list.style(0, 6), QStringLiteral("RanSegonF"));
    EXPECT_EQ(list.text(2, 8), QStringLiteral("9.500"));
    // Padding plays no part in the arithmetic: " 09.500" counts as 9.500, and 9.500 - 50.000 =
    // -40.500.
    EXPECT_EQ(list.text(2, 9), QStringLiteral("-40.500"));
    EXPECT_EQ(list.style(0, 0), QString()); // no medal colours with qualification marks
    // Changing the mode needs no new load: the same cell turns from the beam score 12.500 into the
    // beam rank 2.
    list.setValueMode(AllAroundRankingList::ValueMode::Ranks);
    EXPECT_EQ(list.text(0, 6), QStringLiteral("2"));
}

TEST_F(RankingLists, StoredNumbersOutOfRangeAreNeitherListedFirstNorShown)
{
    // The bad values fail in different ways: 2147483648 is one above the largest signed 32-bit
    // integer, 1e400 is beyond the range of a double, and -5 is negative. Read carelessly, the
    // large ones would lead the list.
    gim(1, {{"cognoms", "Abad"}, {"Terra", "2147483648"}, {"Total", "2147483648"}, {"Barra", "-5"}});
    gim(2, {{"cognoms", "Bosch"}, {"Terra", "1e400"}, {"Total", "-5"}});
    gim(3, {{"cognoms", "Coll"}, {"Terra", "12.000"}, {"RanTer", "1"}, {"Total", " 30.000"}, {"RanTot", "1"},
            {"Barra", "1e400"}});
    gim(4, {{"cognoms", "Dalmau"}, {"Terra", "11.000"}, {"RanTer", "2"}, {"Total", " 29.000"}, {"RanTot", "2"}});
    ApparatusRankingList floor(1);
    floor.load(*db, all(BaseCondition::Apparatus, "Terra"), {FileKind::Competition, false, false, false, 0});
    ASSERT_EQ(floor.rowCount(), 2);
    EXPECT_EQ(floor.text(0, 1) + floor.text(1, 1), QStringLiteral("CollDalmau"));
    EXPECT_EQ(floor.labels(), L({" 1.-", " 2.-"}));
    // The difference is taken from Coll, the first gymnast actually listed: 11.000 - 12.000. A
    // rejected value must not serve as the reference either.
    EXPECT_EQ(floor.text(1, 6), QStringLiteral("-1.000"));

    AllAroundRankingList allAround;
    allAround.load(*db, all(BaseCondition::Total), {FileKind::Competition, false, false, false, 0});
    // One bad apparatus value does not remove a gymnast from the all-around. Coll stays because
    // her total is valid, and only her beam cell is affected.
    ASSERT_EQ(allAround.rowCount(), 2);
    EXPECT_EQ(allAround.text(0, 1) + allAround.text(1, 1), QStringLiteral("CollDalmau"));
    EXPECT_EQ(allAround.text(0, 8), QStringLiteral(" 30.000"));
    EXPECT_EQ(allAround.text(0, 6), QString()); // her beam holds no score: shown empty
}

TEST_F(RankingLists, RanksPerCategoryShowEachGymnastsStoredPlaceGroupedByCategory)
{
    // Ranked per category: all categories together show each one's own places, not one
    // numbering across them (Coll, stored 2nd of the Juniors, is not shown 3rd).
    gim(1, {{"cognoms", "Abad"}, {"Categoria", "Infantil"}, {"Total", " 50.000"}, {"RanTot", "1"}});
    gim(2, {{"cognoms", "Bosch"}, {"Categoria", "Junior"}, {"Total", " 52.000"}, {"RanTot", "1"}});
    gim(3, {{"cognoms", "Coll"}, {"Categoria", "Junior"}, {"Total", " 49.000"}, {"RanTot", "2"}});
    gim(4, {{"cognoms", "Dalmau"}, {"Categoria", "Infantil"}, {"Total", " 48.500"}, {"RanTot", "2"}});
    // Espot's category differs from Dalmau's only in case, and she has the same total and rank.
    // They must land in one group and share second place.
    gim(5, {{"cognoms", "Espot"}, {"Categoria", "infantil"}, {"Total", " 48.500"}, {"RanTot", "2"}});
    // byCategory is not among the values given by position, so it is set by name. The list at the
    // end of this test leaves it out and gets one numbering.
    ListOptions o{FileKind::Competition, false, false, false, 0};
    o.byCategory = true;
    AllAroundRankingList list;
    list.load(*db, all(BaseCondition::Total), o);
    ASSERT_EQ(list.rowCount(), 5);
    QStringList names;
    for (int r = 0; r < list.rowCount(); ++r)
        names << list.text(r, 1);
    // Bosch has the highest total of all, 52.000, yet comes fourth, because the Infantil group is
    // listed whole before the Juniors.
    EXPECT_EQ(names, L({"Abad", "Dalmau", "Espot", "Bosch", "Coll"}));
    EXPECT_EQ(list.labels(), L({" 1.-", " 2.-", "", " 1.-", " 2.-"}));
    // Each difference is taken from the first of her own category.
    EXPECT_EQ(list.text(1, 9), QStringLiteral("-1.500"));
    EXPECT_EQ(list.text(4, 9), QStringLiteral("-3.000"));
    // A chosen reference holds for the whole list.
    ASSERT_TRUE(list.chooseReference(4));
    // Abad belongs to another category than the chosen Coll, yet she is measured against her:
    // 50.000 - 49.000 = +1.000.
    EXPECT_EQ(list.text(0, 9), QStringLiteral("+1.000"));

    // Ranked over the whole competition, the list stays one numbering.
    AllAroundRankingList whole;
    whole.load(*db, all(BaseCondition::Total), {FileKind::Competition, false, false, false, 0});
    EXPECT_EQ(whole.text(0, 1) + whole.text(1, 1), QStringLiteral("BoschAbad"));
    // The stored ranks repeat here (Bosch and Abad both hold 1), but the places follow the totals:
    // 52, 50, 49, then two at 48.5 sharing fourth.
    EXPECT_EQ(whole.labels(), L({" 1.-", " 2.-", " 3.-", " 4.-", ""}));
}

TEST_F(RankingLists, CategoriesFollowTheirCaseBlindOrderWithTheirSpellingsTogether)
{
    // The categories in the case-blind order (not the stored letters' codes), a category's
    // spellings in other cases (accented letters too) one group, a gymnast without a category
    // first; within a group, the best total first.
    gim(1, {{"cognoms", "Abad"}, {"Categoria", "benjamí"}, {"Total", " 50.000"}, {"RanTot", "1"}});
    gim(2, {{"cognoms", "Bosch"}, {"Categoria", "ALEVÍ"}, {"Total", " 47.000"}, {"RanTot", "2"}});
    gim(3, {{"cognoms", "Coll"}, {"Categoria", "Aleví"}, {"Total", " 49.000"}, {"RanTot", "1"}});
    gim(4, {{"cognoms", "Dalmau"}, {"Total", " 45.000"}, {"RanTot", "1"}});
    gim(5, {{"cognoms", "Espot"}, {"Categoria", "Benjamí"}, {"Total", " 51.000"}, {"RanTot", "1"}});
    gim(6, {{"cognoms", "Farré"}, {"Categoria", "aleví"}, {"Total", " 48.000"}, {"RanTot", "3"}});
    ListOptions o{FileKind::Competition, false, false, false, 0};
    o.byCategory = true;
    AllAroundRankingList list;
    list.load(*db, all(BaseCondition::Total), o);
    QStringList names;
    for (int r = 0; r < list.rowCount(); ++r)
        names << list.text(r, 1);
    EXPECT_EQ(names, L({"Dalmau", "Coll", "Farré", "Bosch", "Espot", "Abad"}));
    // Places are counted anew within each merged group, so Farré is second and Bosch third despite
    // their stored ranks. Espot and Abad both hold a stored 1 but get 1 and 2.
    EXPECT_EQ(list.labels(), L({" 1.-", " 1.-", " 2.-", " 3.-", " 1.-", " 2.-"}));
    EXPECT_EQ(list.text(3, 9), QStringLiteral("-2.000")); // from the first of her category
}

TEST_F(RankingLists, AnAllAroundFromFewerApparatusThanTheOthersIsMarkedIncomplete)
{
    // Each total is the sum of the gymnast's valid apparatus scores: Abad 13 + 12 + 12 + 13 = 50,
    // Bosch 13.5 + 13 + 12.5 = 39 from three, Coll 48 from four. Bosch has the best vault, bars
    // and beam, so her low total would mislead without a mark.
    gim(1, {{"cognoms", "Abad"}, {"TotalSalt", "13.000"}, {"Parale", "12.000"}, {"Barra", "12.000"},
            {"Terra", "13.000"}, {"Total", " 50.000"}});
    gim(2, {{"cognoms", "Bosch"}, {"TotalSalt", "13.500"}, {"Parale", "13.000"}, {"Barra", "12.500"},
            {"Terra", "2147483648"}, {"Total", " 39.000"}}); // her floor holds no score
    gim(3, {{"cognoms", "Coll"}, {"TotalSalt", "13.000"}, {"Parale", "12.000"}, {"Barra", "11.000"},
            {"Terra", "12.000"}, {"Total", " 48.000"}});
    AllAroundRankingList list;
    list.load(*db, all(BaseCondition::Total), {FileKind::Competition, false, false, false, 0});
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.text(2, 1), QStringLiteral("Bosch"));
    EXPECT_TRUE(list.incomplete(2));
    // The mark is only added to the shown text, and the cell's style changes with it. The tool tip
    // explains it with the numbers, 3 apparatus out of 4.
    EXPECT_EQ(list.text(2, 8), QStringLiteral(" 39.000 *"));
    EXPECT_EQ(list.style(2, 8), QStringLiteral("Incompleta"));
    EXPECT_EQ(list.toolTip(2, 8), Texts::get(rankText::IncompleteAllAround).arg(3).arg(4));
    EXPECT_FALSE(list.incomplete(0));
    EXPECT_EQ(list.text(0, 8), QStringLiteral(" 50.000"));
    EXPECT_EQ(list.style(0, 8), QStringLiteral("SiNagreta"));
    EXPECT_TRUE(list.toolTip(0, 8).isEmpty());
}

TEST_F(RankingLists, TeamsSharePlacesShowTheirBestMembersAndTheirDifferences)
{
    // GAM and Egara tie; Aula is 1.25 behind; Zero has a team value of zero and is not listed.
    for (int i = 1; i <= 7; ++i)
        gim(i, {{"cognoms", QStringLiteral("GAM %1").arg(i)}, {"Club", "GAM"}, {"ClasMillor", "030.000"},
                {"EquipTot", QStringLiteral("0%1.000").arg(i)}, {"EquipSal", i <= 3 ? QVariant("09.000") : QVariant()},
                {"TotalSalt", "08.000"}, {"PenEquip", "00.500"}});
    // Each member carries her team's total in ClasMillor and her own contribution in EquipTot.
    // Egara reaches the same 30.000 as GAM with a single member.
    gim(10, {{"cognoms", "Egara 1"}, {"Club", "Egara"}, {"ClasMillor", "030.000"}, {"EquipTot", "30.000"}});
    gim(11, {{"cognoms", "Aula 1"}, {"Club", "Aula"}, {"ClasMillor", "028.750"}, {"EquipTot", "28.750"}});
    gim(12, {{"cognoms", "Zero 1"}, {"Club", "Zero"}, {"ClasMillor", "000.000"}});
    TeamRankingList list;
    // The last argument is the highest number of members shown under each team.
    list.load(*db, all(BaseCondition::Teams), {FileKind::Competition, false, false, false, 0}, 5);
    QStringList teams, labels;
    // Team rows and member rows are mixed in one list, so the team flag has to be checked before a
    // row's label or name is taken as a team's.
    for (int r = 0; r < list.rowCount(); ++r)
        if (list.line(r).team) {
            teams << list.text(r, 1);
            labels << list.text(r, 0);
        }
    EXPECT_EQ(teams, L({"Egara", "GAM", "Aula"}));
    // Unlike tied gymnasts, tied teams both show the number, as the rows of members stand between
    // them. Aula is still third, not second.
    EXPECT_EQ(labels, L({" 1.-", " 1.-", " 3.-"}));
    EXPECT_EQ(list.rowCount(), 3 + 1 + 5 + 1); // GAM shows its five best members
    const int gam = 2;
    ASSERT_TRUE(list.line(gam).team);
    // Only GAM 1 to 3 have a counted vault, so 3 x 9.000 = 27.000, although those three are not
    // all among the members shown. The penalty below is stored on every member but taken once:
    // 0.500, not 3.500.
    EXPECT_EQ(list.text(gam, 2), QStringLiteral("27.000")); // the sum of the counted vaults
    EXPECT_EQ(list.text(gam, 6), QStringLiteral("30.000"));
    EXPECT_EQ(list.text(gam, 7), QStringLiteral("0.500"));
    // Members are indented under their team and sorted by contribution, so GAM 7 with 7.000 comes
    // first and GAM 1 and 2 fall outside the five.
    EXPECT_EQ(list.text(gam + 1, 1), QStringLiteral("        GAM 7"));
    EXPECT_EQ(list.text(gam + 1, 2), QStringLiteral("8.000")); // her own vault: it did not count
    EXPECT_EQ(list.style(gam + 1, 2), QStringLiteral("NoEntra"));
    EXPECT_EQ(list.text(gam + 2, 8), QStringLiteral("-1.000")); // behind the team's first member
    // Aula is the last team and has one member, so its own row is the last but one.
    const int aula = list.rowCount() - 2;
    EXPECT_EQ(list.text(aula, 8), QStringLiteral("-1.250"));
    EXPECT_TRUE(list.chooseReference(aula));
    // Choosing a team as reference moves the comparison between teams: Egara is 30.000 - 28.750 =
    // 1.250 ahead of Aula.
    EXPECT_EQ(list.text(0, 8), QStringLiteral("+1.250"));
    // With tie-breaks on every team has its own place.
    list.load(*db, all(BaseCondition::Teams), {FileKind::Competition, false, true, false, 0}, 5);
    // GAM becomes second although its total still equals Egara's.
    EXPECT_EQ(list.text(2, 0), QStringLiteral(" 2.-"));
}

TEST_F(RankingLists, AMembersGapToHerTeamsFirstKeepsEveryDigit)
{
    // Each gap is the second member's contribution minus the first's 45.000. The values 35.001 and
    // 35.000 sit on either side of the step from one to two digits before the point, where a
    // fixed-width text would lose a digit.
    struct Case {
        const char* second;
        const char* gap;
    } cases[] = {
        {"44.700", "-0.300"}, {"35.001", "-9.999"}, {"35.000", "-10.000"}, {"33.000", "-12.000"}, {"19.550", "-25.450"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        // The table is emptied on every pass, because each pass adds the same two gymnasts again.
        db->exec(QStringLiteral("DELETE FROM gim"));
        gim(1, {{"cognoms", "GAM 1"}, {"Club", "GAM"}, {"ClasMillor", "080.000"}, {"EquipTot", "45.000"}});
        gim(2, {{"cognoms", "GAM 2"}, {"Club", "GAM"}, {"ClasMillor", "080.000"}, {"EquipTot", c.second}});
        TeamRankingList list;
        list.load(*db, all(BaseCondition::Teams), {FileKind::Competition, false, false, false, 0}, 5);
        ASSERT_EQ(list.rowCount(), 3);
        // Row 0 is the team, row 1 its first member, who is the reference and so shows 0, and row
        // 2 the member under test.
        EXPECT_EQ(list.text(1, 8), QStringLiteral("0"));
        EXPECT_EQ(list.text(2, 8), QString::fromLatin1(c.gap));
    }
}

TEST_F(RankingLists, EveryNumberOfATeamRowTakesThePlatformsSeparator)
{
    // The default QLocale applies to the whole process. The destructor puts the system locale back
    // even when an ASSERT leaves the test early, so the comma does not reach later tests that
    // expect a point.
    struct LocaleGuard {
        LocaleGuard() { QLocale::setDefault(QLocale(QStringLiteral("ca_ES"))); }
        ~LocaleGuard() { QLocale::setDefault(QLocale::system()); }
    } comma;
    // The stored texts keep the point whatever the locale; only the shown numbers change. Parsing
    // them by the Catalan locale, where the comma is the decimal separator, would misread them.
    gim(1, {{"cognoms", "GAM 1"}, {"Club", "GAM"}, {"ClasMillor", "120.300"}, {"EquipTot", "45.000"},
            {"EquipSal", "12.850"}, {"PenEquip", "00.500"}});
    gim(2, {{"cognoms", "GAM 2"}, {"Club", "GAM"}, {"ClasMillor", "120.300"}, {"EquipTot", "44.000"},
            {"EquipSal", "20.000"}});
    TeamRankingList list;
    list.load(*db, all(BaseCondition::Teams), {FileKind::Competition, false, false, false, 0}, 5);
    ASSERT_EQ(list.rowCount(), 3);
    // A sum of 12.850 + 20.000, so a computed number is covered as well as the stored ones: team
    // total, penalty, a member's vault and a difference follow.
    EXPECT_EQ(list.text(0, 2), QStringLiteral("32,850"));
    EXPECT_EQ(list.text(0, 6), QStringLiteral("120,300"));
    EXPECT_EQ(list.text(0, 7), QStringLiteral("0,500"));
    EXPECT_EQ(list.text(1, 2), QStringLiteral("12,850"));
    EXPECT_EQ(list.text(2, 8), QStringLiteral("-1,000"));
}

} // namespace
