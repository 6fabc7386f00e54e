// The team ranking printout on the recording canvas: blocks of a team row and its counted
// members, with the team results brought up to date by the ranking engine first.

#include "common/program_state.h"
#include "printing/result_sheets.h"
#include "print_fixture.h"

using namespace kta;
using namespace kta::print;

namespace {

TEST(SharedPlaceLabels, TiesRepeatTheLabelUnlessTheStoredRanksTellThemApart)
{
    auto rows = [](std::initializer_list<std::pair<const char*, const char*>> items) {
        std::vector<RankedValue> out;
        for (const auto& [v, r] : items)
            out.push_back({QString::fromLatin1(v), QString::fromLatin1(r)});
        return out;
    };
    const auto tied = rows({{"50.000", "1"}, {"48.000", "2"}, {"48.000", "2"}, {"47.000", "4"}});
    const auto shared = sharedPlaceLabels(tied, false);
    EXPECT_EQ(QStringList(shared.begin(), shared.end()), test::L({"1", "2", "2", "4"}));
    const auto broken = rows({{"50.000", "1"}, {"48.000", "2"}, {"48.000", "3"}, {"47.000", "4"}});
    const auto withTieBreaks = sharedPlaceLabels(broken, true);
    EXPECT_EQ(QStringList(withTieBreaks.begin(), withTieBreaks.end()), test::L({"1", "2", "3", "4"}));
    const auto without = sharedPlaceLabels(broken, false);
    EXPECT_EQ(QStringList(without.begin(), without.end()), test::L({"1", "2", "2", "4"}));
    // Three tied after the leader, the next one takes its running number.
    const auto three = rows({{"9", ""}, {"8", ""}, {"8", ""}, {"8", ""}, {"7", ""}});
    const auto l3 = sharedPlaceLabels(three, true);
    EXPECT_EQ(QStringList(l3.begin(), l3.end()), test::L({"1", "2", "2", "2", "5"}));
}

TEST(TrailingSignDifference, SignAfterTheNumber)
{
    struct Case {
        const char* base;
        const char* value;
        bool points;
        const char* expected;
    };
    const Case cases[] = {
        {"45.300", "45.300", false, "0"},     {"45.300", "43.000", false, "2.300-"},
        {"45.300", "46.800", false, "1.500+"}, {"45.300", "33.000", false, "12.300-"},
        {"09.500", "9.000", false, "0.500-"}, {"120", "117.5", true, "2.5-"},
        {"120", "123", true, "3+"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trailingSignDifference(QString::fromLatin1(c.base), QString::fromLatin1(c.value), c.points),
                  QString::fromLatin1(c.expected))
            << c.base << " " << c.value;
}

TEST(PassageLimit, TheWholeNumberOfTheChosenEntries)
{
    const auto twelve = passageLimit(QString::fromUtf8("12ª Subdivisió"), QStringLiteral("Final"));
    ASSERT_TRUE(twelve);
    EXPECT_EQ(twelve->subdivision, 12);
    EXPECT_FALSE(twelve->rotation);
    const auto rotation = passageLimit(QStringLiteral("(No hi ha subdivisions)"), QString::fromUtf8("10ª Rotació"));
    ASSERT_TRUE(rotation);
    EXPECT_FALSE(rotation->subdivision);
    EXPECT_EQ(rotation->rotation, QStringLiteral("10"));
    EXPECT_FALSE(passageLimit(QStringLiteral("Final"), QStringLiteral("Final")));
}

class TeamPrintout : public test::PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        resetState();
        state().IdiomaActual = 1;
    }
    void TearDown() override
    {
        resetState();
        PrintFixture::TearDown();
    }
    // The format: the team row on line 0, the member row 6 mm below the team row's top.
    void teamFormat(std::initializer_list<const char*> teamCodes, std::initializer_list<const char*> memberCodes,
                    test::Camps more = {})
    {
        settings(QStringLiteral("FormatEquips"), 1,
                 {{"TotalLinies", 60}, {"LiniaInicial", 30}, {"PosicioPaper", QStringLiteral("Vertical")}});
        for (const auto& [name, value] : more)
            formats->exec(QStringLiteral("UPDATE FormatEquips SET ") + Database::quoted(QString::fromLatin1(name)) +
                              QStringLiteral(" = ? WHERE Tipus = '999999'"),
                          {value});
        int col = 0;
        for (const char* code : teamCodes)
            element(QStringLiteral("CosEquips"), 1,
                    {{"NomCamp", QString::fromLatin1(code)}, {"ColumnaInicial", col += 20}, {"LiniaFinal", 18}, {"EsAgrupat", 0}});
        col = 0;
        for (const char* code : memberCodes)
            element(QStringLiteral("CosEquips"), 1,
                    {{"NomCamp", QString::fromLatin1(code)}, {"ColumnaInicial", col += 20}, {"LiniaInicial", 6},
                     {"LiniaFinal", 18}, {"EsAgrupat", 1}});
    }
    void gymnast(int dorsal, const char* name, const char* club, const char* floor, test::Camps more = {})
    {
        gim(dorsal, {{"cognoms", QString::fromLatin1(name)}, {"Club", QString::fromLatin1(club)},
                     {"Terra", QString::fromLatin1(floor)}, {"Total", QLatin1Char(' ') + QString::fromLatin1(floor)}});
        for (const auto& [name2, value] : more)
            compe->exec(QStringLiteral("UPDATE gim SET ") + Database::quoted(QString::fromLatin1(name2)) +
                            QStringLiteral(" = ? WHERE Dorsal = ?"),
                        {value, dorsal});
    }
    // The gymnast's floor routine in rotation 1 of a subdivision.
    void rot(int num, int subdivision)
    {
        insert(*compe, QStringLiteral("Rot"),
               {{"Num", num}, {"Aparell", 4}, {"Subdivisio", subdivision}, {"Rotacio", QStringLiteral("1")}});
    }
    PrintJob teamJob(RecordingCanvas& canvas, const char* club = "(Tots)")
    {
        PrintJob j = job(canvas, QStringLiteral("FormatEquips"), QStringLiteral("CosEquips"), 1, 0, 0, PrintTab::Rankings);
        j.selection = CrearFiltreSeleccio(QStringLiteral("(Totes)"), QString::fromLatin1(club), {},
                                          {BaseCondition::TeamsPrint, {}}, 1);
        return j;
    }
    // The values printed for the teams of one subdivision and rotation (3 gymnasts, 1 score).
    QStringList printedPartWay(const char* subdivision, const char* rotation)
    {
        RecordingCanvas canvas;
        PrintJob j = teamJob(canvas);
        j.choices.subdivisio = QString::fromUtf8(subdivision);
        j.choices.rotacio = QString::fromUtf8(rotation);
        IMPRIMIRCLASEQUIPS(j, options(3, 1));
        return canvas.textValues();
    }
    static TeamPrintOptions options(int numGm, int numNt, bool tieBreak = false)
    {
        TeamPrintOptions o;
        o.numGm = numGm;
        o.team.numNt = static_cast<qint16>(numNt);
        o.team.tieBreak = tieBreak;
        return o;
    }
    static double y(const RecordingCanvas& canvas, const QString& text, int page = 0)
    {
        for (const Drawn& d : canvas.texts(page))
            if (d.text == text)
                return d.topLeft.y();
        ADD_FAILURE() << "no text " << text.toStdString();
        return -1;
    }
};

TEST_F(TeamPrintout, BlocksOfCountedMembersKeepTheRoomOfAFullTeam)
{
    teamFormat({"$Classificacio", "Club", "$Diferencial Equip", "@EquipTer@PuntEquipTer"},
               {"cognoms", "EquipTot", "$Diferencial"},
               {{"Multilinia", 1}, {"CFons1", 0xEEEEEE}, {"CFons2", 0xCCCCCC}});
    // A has one gymnast more than a team counts; B one fewer; C one.
    gymnast(1, "A4", "A", "10.000");
    gymnast(2, "A1", "A", "13.000");
    gymnast(3, "A3", "A", "11.000");
    gymnast(4, "A2", "A", "12.000");
    gymnast(5, "B2", "B", "12.000");
    gymnast(6, "B1", "B", "12.500");
    gymnast(7, "C1", "C", "09.000");
    RecordingCanvas canvas;
    PrintJob j = teamJob(canvas);
    EXPECT_EQ(IMPRIMIRCLASEQUIPS(j, options(3, 3)), 3);
    EXPECT_EQ(canvas.textValues(),
              test::L({"1", "A", "0", "36.000", "A1", "13.000", "0", "A2", "12.000", "1.000-", "A3", "11.000", "2.000-",
                       "2", "B", "11.500-", "24.500", "B1", "12.500", "0", "B2", "12.000", ".500-",
                       "3", "C", "27.000-", "9.000", "C1", "9.000", "0"}));
    // B2's "0.500-" is six characters beginning with "0": it prints without that "0".
    EXPECT_EQ(j.choices.labels[2], QStringLiteral("El total de gimnastes és : 7"));
    // Every block is as tall as a full team, B's two members included.
    const double block = 6 + 3 * j.state.AlcadaAgrupat;
    EXPECT_NEAR(y(canvas, QStringLiteral("B")) - y(canvas, QStringLiteral("A")), block, 1e-9);
    EXPECT_NEAR(y(canvas, QStringLiteral("C")) - y(canvas, QStringLiteral("B")), block, 1e-9);
    EXPECT_NEAR(y(canvas, QStringLiteral("A2")) - y(canvas, QStringLiteral("A1")), j.state.AlcadaAgrupat, 1e-9);
    // One band per block over the team row and all its member slots, the pairs alternating.
    const auto bands = canvas.rects();
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_NEAR(bands[0].rect.height(), block - 0.2, 1e-9);
    EXPECT_EQ(bands[0].colour, bands[2].colour);
    EXPECT_NE(bands[0].colour, bands[1].colour);
    EXPECT_EQ(j.state.FilesPagina, 10); // team rows and member slots; the last block is not filled up
}

TEST_F(TeamPrintout, TiedTeamsShareTheirLabelUnlessTheTeamTieBreakSplitsThem)
{
    // No member elements: one row per team.
    teamFormat({"$Classificacio", "Club"}, {});
    gymnast(1, "A1", "A", "14.000");
    gymnast(2, "B1", "B", "07.000", {{"Barra", QStringLiteral("06.000")}, {"Total", QStringLiteral(" 13.000")}});
    gymnast(3, "C1", "C", "13.000");
    gymnast(4, "D1", "D", "12.000");
    RecordingCanvas plain;
    PrintJob j = teamJob(plain);
    EXPECT_EQ(IMPRIMIRCLASEQUIPS(j, options(3, 1)), 4);
    EXPECT_EQ(plain.textValues(), test::L({"1", "A", "2", "B", "2", "C", "4", "D"}));
    // With the tie-break, C's best apparatus puts her team ahead of B.
    RecordingCanvas broken;
    PrintJob k = teamJob(broken);
    IMPRIMIRCLASEQUIPS(k, options(3, 1, true));
    EXPECT_EQ(broken.textValues(), test::L({"1", "A", "2", "C", "3", "B", "4", "D"}));
}

TEST_F(TeamPrintout, DifferenceToTheChosenClubOrElseTheLeaderAndTheQualificationMarks)
{
    teamFormat({"$Classificacio", "Club", "$Diferencial Equip", "PenEquip"}, {});
    gymnast(1, "A1", "A", "15.300");
    gymnast(2, "B1", "B", "14.300", {{"PenEquip", QStringLiteral("0.500")}});
    gymnast(3, "C1", "C", "11.500");
    compe->exec(QStringLiteral("UPDATE Dades SET QEquip = 1"));
    RecordingCanvas canvas;
    PrintJob j = teamJob(canvas);
    j.choices.dif = QStringLiteral("b"); // clubs match without regard to case
    j.choices.difChosen = true;
    j.choices.ChQ = true;
    TeamPrintOptions o = options(1, 1);
    o.qualification = true;
    o.team.qualify = true;
    IMPRIMIRCLASEQUIPS(j, o);
    EXPECT_EQ(canvas.textValues(),
              test::L({"1", "Q", "A", "1.500+", "2", "B", "0", "-.500", "3", "C", "2.300-"}));
    const auto t = canvas.texts();
    EXPECT_NEAR(t[1].topLeft.x(), t[0].topLeft.x() - 6, 1e-9);
    // A club that is not in the selection: the leading team is the reference; a query prints
    // no marks.
    RecordingCanvas absent;
    PrintJob k = teamJob(absent);
    k.choices.dif = QStringLiteral("Z");
    k.choices.difChosen = true;
    k.choices.ChQ = true;
    o.query = true;
    o.team.isQuery = true;
    o.qualification = false;
    IMPRIMIRCLASEQUIPS(k, o);
    EXPECT_EQ(absent.textValues(), test::L({"1", "A", "0", "2", "B", "1.500-", "-.500", "3", "C", "3.800-"}));
}

TEST_F(TeamPrintout, ABlockThatWouldEndWithinThirtyMillimetresOfTheBottomMovesWhole)
{
    teamFormat({"Club"}, {"cognoms"});
    gymnast(1, "A1", "A", "14.000");
    gymnast(2, "A2", "A", "13.000");
    gymnast(3, "B1", "B", "12.000");
    gymnast(4, "B2", "B", "11.000");
    // Body from 30 mm, blocks of 6 + 3 member slots: the second block starts about 24 mm
    // lower and its room plus 30 mm no longer fits above the bottom of a 100 mm page.
    RecordingCanvas small(200, 100);
    PrintJob j = teamJob(small);
    IMPRIMIRCLASEQUIPS(j, options(3, 2));
    ASSERT_EQ(small.pageCount(), 2);
    EXPECT_EQ(small.textValues(1), test::L({"A", "A1", "A2"}));
    EXPECT_EQ(small.textValues(2), test::L({"B", "B1", "B2"}));
    EXPECT_NEAR(y(small, QStringLiteral("B"), 2), y(small, QStringLiteral("A"), 1), 1e-9);
    RecordingCanvas tall(200, 200);
    PrintJob k = teamJob(tall);
    IMPRIMIRCLASEQUIPS(k, options(3, 2));
    EXPECT_EQ(tall.pageCount(), 1);
}

TEST_F(TeamPrintout, RanksBesideMembersWhileTheTeamRowKeepsItsSumsOfScores)
{
    teamFormat({"Club", "@EquipTer@PuntEquipTer"}, {"cognoms", "@Ter"});
    gymnast(1, "A1", "A", "14.000", {{"RanTer", QStringLiteral("1")}});
    gymnast(2, "A2", "A", "09.500", {{"RanTer", QStringLiteral("3")}});
    gymnast(3, "B1", "B", "13.000", {{"RanTer", QStringLiteral("2")}});
    RecordingCanvas scores;
    PrintJob j = teamJob(scores);
    IMPRIMIRCLASEQUIPS(j, options(2, 2));
    EXPECT_EQ(scores.textValues(), test::L({"A", "23.500", "A1", "14.000", "A2", "9.500", "B", "13.000", "B1", "13.000"}));
    RecordingCanvas ranks;
    PrintJob k = teamJob(ranks);
    k.choices.valorIndex = 1;
    IMPRIMIRCLASEQUIPS(k, options(2, 2));
    EXPECT_EQ(ranks.textValues(), test::L({"A", "23.500", "A1", "1", "A2", "3", "B", "13.000", "B1", "2"}));
}

TEST_F(TeamPrintout, TheChosenSubdivisionCountsByItsWholeNumber)
{
    teamFormat({"Club", "@EquipTer@PuntEquipTer"}, {});
    gymnast(1, "A1", "A", "14.000");
    gymnast(2, "A2", "A", "12.000");
    rot(1, 1);
    rot(2, 12);
    RecordingCanvas canvas;
    PrintJob j = teamJob(canvas);
    j.choices.subdivisio = QString::fromUtf8("12ª Subdivisió");
    j.choices.rotacio = QStringLiteral("Final");
    IMPRIMIRCLASEQUIPS(j, options(3, 1));
    // Only subdivision 12 performed: A2's floor is the club's counted score, not A1's.
    EXPECT_EQ(canvas.textValues(), test::L({"A", "12.000"}));
    // Without a limit the best floor of the club counts again.
    RecordingCanvas whole;
    PrintJob k = teamJob(whole);
    IMPRIMIRCLASEQUIPS(k, options(3, 1));
    EXPECT_EQ(whole.textValues(), test::L({"A", "14.000"}));
}

// Standings printed part-way through (a subdivision chosen) rank the teams on what has been
// performed, while the team results and ranks stored in the competition stay the whole
// competition's: the ranking windows, the display and the final printout read those.
TEST_F(TeamPrintout, PartWayStandingsLeaveTheStoredTeamResultsAsTheyWere)
{
    teamFormat({"Club", "@EquipTer@PuntEquipTer"}, {});
    gymnast(1, "A1", "A", "14.000");
    gymnast(2, "A2", "A", "12.000");
    gymnast(3, "B1", "B", "13.000");
    rot(1, 1);
    rot(2, 2);
    rot(3, 2);
    auto stored = [&] {
        QStringList out;
        for (const Row& r : compe->select(QStringLiteral(
                 "SELECT Dorsal, ClasMillor, RanEquip, EquipTot, EquipTer FROM gim ORDER BY Dorsal")))
            out << QStringList{r.text(QStringLiteral("Dorsal")), r.text(QStringLiteral("ClasMillor")),
                               r.text(QStringLiteral("RanEquip")), r.text(QStringLiteral("EquipTot")),
                               r.text(QStringLiteral("EquipTer"))}
                       .join(QLatin1Char('|'));
        return out;
    };
    RecordingCanvas whole;
    PrintJob wholeJob = teamJob(whole);
    IMPRIMIRCLASEQUIPS(wholeJob, options(3, 1));
    EXPECT_EQ(whole.textValues(), test::L({"A", "14.000", "B", "13.000"}));
    const QStringList afterFinal = stored();

    const char* const partWay[][2] = {{"2\u00aa Subdivisi\u00f3", "Final"}, {"2\u00aa Subdivisi\u00f3", "1\u00aa Rotaci\u00f3"}};
    for (const auto& [subdivision, rotation] : partWay) {
        SCOPED_TRACE(rotation);
        // Only subdivision 2 performed: B leads with 13.000, A counts A2's 12.000.
        EXPECT_EQ(printedPartWay(subdivision, rotation), test::L({"B", "13.000", "A", "12.000"}));
        EXPECT_EQ(stored(), afterFinal);
    }
}

// Part-way standings leave out a club with no performance in the part chosen, and a club with no
// result at all, whatever their team penalties: neither is printed, ranked nor marked.
TEST_F(TeamPrintout, AClubWithoutAPerformanceInThePartPrintedIsLeftOutWhateverItsPenalty)
{
    teamFormat({"Club", "@EquipTer@PuntEquipTer"}, {});
    gymnast(1, "A1", "A", "14.000");
    gymnast(2, "B1", "B", "13.000");
    gymnast(3, "C1", "C", "11.000", {{"PenEquip", "00.500"}});
    gim(4, {{"cognoms", "D1"}, {"Club", "D"}, {"PenEquip", "00.300"}});
    rot(1, 2);
    rot(2, 2);
    rot(3, 1);
    const char* const partWay[][2] = {{"2\u00aa Subdivisi\u00f3", "Final"}, {"2\u00aa Subdivisi\u00f3", "1\u00aa Rotaci\u00f3"}};
    for (const auto& [subdivision, rotation] : partWay) {
        SCOPED_TRACE(rotation);
        EXPECT_EQ(printedPartWay(subdivision, rotation), test::L({"A", "14.000", "B", "13.000"}));
    }
    // The whole competition: C competed and is printed; D never did.
    RecordingCanvas whole;
    PrintJob k = teamJob(whole);
    IMPRIMIRCLASEQUIPS(k, options(3, 1));
    EXPECT_EQ(whole.textValues(), test::L({"A", "14.000", "B", "13.000", "C", "11.000"}));
}

TEST_F(TeamPrintout, AQueryRankedByPointsOrdersAndSumsItsTeamsByPoints)
{
    teamFormat({"$Classificacio", "Club", "@EquipSal@PuntEquipSal", "$Diferencial Equip"}, {"cognoms", "@Sal", "$Diferencial"});
    createDatabase(DatabaseKind::Query, path(QStringLiteral("query.mdb")));
    auto query = Database::open(path(QStringLiteral("query.mdb")));
    auto result = [&](const char* name, const char* club, const char* floor, double vaultPoints) {
        insert(*query, QStringLiteral("Gim"),
               {{"cognoms", QString::fromLatin1(name)}, {"Club", QString::fromLatin1(club)},
                {"Terra", QString::fromLatin1(floor)}, {"PuntSal", vaultPoints}});
    };
    // A leads on scores, B on points.
    result("a", "A", "13.000", 12);
    result("b", "A", "12.000", 10);
    result("c", "B", "14.000", 25);
    RecordingCanvas canvas;
    PrintJob j = teamJob(canvas);
    j.sources.data = query.get();
    j.selection = CrearFiltreSeleccio(QStringLiteral("(Totes)"), QStringLiteral("(Tots)"), {},
                                      {BaseCondition::QueryTeamsPrint, {}}, 1);
    j.choices.ordreIndex = 1;
    j.choices.valorIndex = 2;
    TeamPrintOptions o = options(2, 2);
    o.query = true;
    o.team.isQuery = true;
    o.pointsQuery = true;
    EXPECT_EQ(IMPRIMIRCLASEQUIPS(j, o), 2);
    EXPECT_EQ(canvas.textValues(), test::L({"1", "B", "25", "0", "c", "25", "0",
                                            "2", "A", "22", "3-", "a", "12", "0", "b", "10", "2-"}));
}

TEST_F(TeamPrintout, AnEmptySelectionOrAFormatWithoutSettingsPrintsNothing)
{
    teamFormat({"Club"}, {"cognoms"});
    RecordingCanvas canvas;
    PrintJob j = teamJob(canvas);
    EXPECT_EQ(IMPRIMIRCLASEQUIPS(j, options(3, 3)), 0);
    EXPECT_EQ(canvas.pageCount(), 0);
    gymnast(1, "A1", "A", "14.000");
    PrintJob k = teamJob(canvas);
    k.choices.body = QStringLiteral("2");
    EXPECT_EQ(IMPRIMIRCLASEQUIPS(k, options(3, 3)), 0);
    EXPECT_EQ(canvas.pageCount(), 0);
}

} // namespace
