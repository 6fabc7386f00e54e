// The lists the display builds: the all-around and apparatus rankings with their labels and
// podium, the team ranking computed in memory (the shared file left as it was), the start
// lists; the grid's geometry and column widths; the styles of the cells.

#include "display/display_list.h"
#include "display/list_model.h"
#include "display_fixture.h"
#include "organizer_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kta;
using namespace kta::test;

namespace {

// Fixture for lists built straight from the meet's file. Tests write gymnasts through the
// organizer's fixture, fill a ListRequest and pass it to buildList, then compare the DisplayList's
// cells, kind and styles. Two helpers serve them: stamp() for proving that nothing was written,
// column() for reading one column down all rows.
class DisplayListTest : public OrganizerFixture {
protected:
    // The file's change counter (bytes 24 to 27 of the header) and its last-modified time.
    std::pair<QByteArray, QDateTime> stamp() const
    {
        // EXPECT and not ASSERT, since ASSERT needs a function returning void. An unreadable file
        // gives an empty counter, and two of those would compare equal, but the failed EXPECT has
        // already failed the test.
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray header = f.read(100);
        return {header.mid(24, 4), QFileInfo(file).lastModified()};
    }
    // One entry per row in list order, so comparing the result with a literal also checks the
    // number of rows. The index is not checked here: c must be a valid cell of each row.
    QStringList column(const DisplayList& list, int c) const
    {
        QStringList out;
        for (const ListRow& r : list.rows)
            out << r.cells[static_cast<std::size_t>(c)];
        return out;
    }
};

} // namespace

TEST_F(DisplayListTest, AllAroundLabelsPodiumAndScores)
{
    // The two middle totals are equal while the stored RanTot runs 1, 2, 3, 4. The same rows can
    // therefore show a shared place when totals decide and separate places when the stored ranks
    // do.
    const char* totals[4] = {" 48.100", " 47.900", " 47.900", " 47.500"};
    for (int i = 0; i < 4; ++i)
        gymnast(i + 1, QStringLiteral("G%1").arg(i + 1),
                {{"Categoria", QStringLiteral("A")}, {"Total", QString::fromLatin1(totals[i])},
                 {"RanTot", QString::number(i + 1)}, {"Fed", QStringLiteral("cat")}, {"Club", QStringLiteral("CG")}});
    // Her total beats all of category A, so she would take the first row if the category filter
    // failed.
    gymnast(5, QStringLiteral("Other"), {{"Categoria", QStringLiteral("B")}, {"Total", QStringLiteral(" 50.000")}});
    ListRequest r;
    r.category = QStringLiteral("A");
    DisplayList list = buildList(*db, r);
    EXPECT_EQ(list.kind, DisplayListKind::Individual);
    EXPECT_EQ(list.picture, 5);
    // Places come from the totals here: 48.100 is 1, both 47.900 are 2 with the label printed
    // once, and 47.500 is 4 because three gymnasts stand above it.
    EXPECT_EQ(column(list, 0), (QStringList{QStringLiteral(" 1.-"), QStringLiteral(" 2.-"), QString(), QStringLiteral(" 4.-")}));
    EXPECT_EQ(column(list, 6).first(), QStringLiteral(" 48.100"));
    EXPECT_EQ(column(list, 3).first(), QStringLiteral("CG"));
    EXPECT_TRUE(list.rows[0].flag.isEmpty()) << "club names carry no flag";
    // The podium keeps places 1 to 3, so the fourth gymnast drops out. The tied gymnast now
    // repeats the label 2 instead of leaving it blank.
    r.podium = true;
    list = buildList(*db, r);
    EXPECT_EQ(column(list, 0), (QStringList{QStringLiteral(" 1.-"), QStringLiteral(" 2.-"), QStringLiteral(" 2.-")}));
    r.podium = false;
    // With tie-breaks on, the stored ranks separate the two 47.900, so the third row gets its own
    // label. The federation column replaces the club in cell 3 and brings the flag code with it.
    r.tieBreaks = true;
    r.fedColumn = true;
    list = buildList(*db, r);
    EXPECT_EQ(column(list, 0), (QStringList{QStringLiteral(" 1.-"), QStringLiteral(" 2.-"), QStringLiteral(" 3.-"),
                                            QStringLiteral(" 4.-")}));
    EXPECT_EQ(column(list, 3).first(), QStringLiteral("cat"));
    EXPECT_EQ(list.rows[0].flag, QStringLiteral("cat"));
    // Every category: the other gymnast leads.
    r.category.clear();
    // Four gymnasts of A plus the one of B.
    EXPECT_EQ(buildList(*db, r).rows.size(), 5u);

    // The styles: places 1 to 3 coloured, the flag cell named by the code in upper case.
    r.category = QStringLiteral("A");
    // The request still has tie-breaks and the federation column on, and the styles below depend
    // on both: row 2 is in third place only because the tie is broken, and column 4 has a flag
    // only because federations are shown.
    list = buildList(*db, r);
    // The arguments after the list are row, column and a switch. On a medal place the switch adds
    // an F to the name; on an ordinary cell it chooses SiNagreta over NoNagreta. Row 3 is place 4,
    // so its label cell has the ordinary style.
    EXPECT_EQ(cellStyle(list, 0, 0, false), QStringLiteral("RanPrimer"));
    EXPECT_EQ(cellStyle(list, 2, 0, true), QStringLiteral("RanTercerF"));
    EXPECT_EQ(cellStyle(list, 3, 0, false), QStringLiteral("NoNagreta"));
    EXPECT_EQ(cellStyle(list, 1, 2, true), QStringLiteral("SiNagreta"));
    EXPECT_EQ(cellStyle(list, 0, 4, false), QStringLiteral("CAT"));
    EXPECT_EQ(styleTextColour(QStringLiteral("RanPrimer"), Qt::white), QColor(255, 255, 0));
    // A flag style has no text colour of its own, so the result is empty rather than the white
    // passed in.
    EXPECT_FALSE(styleTextColour(QStringLiteral("CAT"), Qt::white).has_value());
}

TEST_F(DisplayListTest, VaultChoiceAndStartList)
{
    // The two vault totals order the gymnasts in opposite ways: 13.000 against 13.200 in
    // TotalSalt, 13.500 against 13.100 in TotalSalt2. The first row alone then tells which total
    // the list was sorted by.
    gymnast(1, QStringLiteral("Alba"), {{"Categoria", QStringLiteral("A")}, {"TotalSalt", QStringLiteral("13.000")},
                                       {"TotalSalt2", QStringLiteral("13.500")}, {"RanSal2", QStringLiteral("1")},
                                       {"Fed", QStringLiteral("AND")}});
    gymnast(2, QStringLiteral("Bet"), {{"Categoria", QStringLiteral("A")}, {"TotalSalt", QStringLiteral("13.200")},
                                      {"TotalSalt2", QStringLiteral("13.100")}, {"RanSal2", QStringLiteral("2")}});
    ListRequest r;
    r.screen = 3;
    r.category = QStringLiteral("A");
    EXPECT_EQ(buildList(*db, r).rows.front().dorsal, 2);
    r.secondVault = true;
    const DisplayList second = buildList(*db, r);
    EXPECT_EQ(second.rows.front().dorsal, 1);
    EXPECT_EQ(second.rows.front().cells[6], QStringLiteral("13.500"));

    // The start list of vault, subdivision 0, rotation 1, in order of passage.
    rot(2, QStringLiteral("Bet"), 1, 2, {{"Club", QStringLiteral("CG Vic")}});
    // Added after Bet but with passage order 1, so the order of insertion cannot pass for the
    // order of passage.
    rot(1, QStringLiteral("Alba"), 1, 1, {{"Club", QStringLiteral("CG Sant Cugat")}});
    // In rotation 2, so she must be missing from the list of rotation 1: two rows, not three.
    rot(3, QStringLiteral("Cloe"), 1, 3, {{"Rotacio", QStringLiteral("2")}});
    r.startLists = true;
    r.rotation = QStringLiteral("1");
    DisplayList start = buildList(*db, r);
    EXPECT_EQ(start.kind, DisplayListKind::StartList);
    EXPECT_EQ(start.picture, 1);
    ASSERT_EQ(start.rows.size(), 2u);
    EXPECT_EQ(start.rows[0].cells[0], QStringLiteral("CG Sant Cugat"));
    EXPECT_EQ(start.rows[0].cells[2], QStringLiteral("  Alba"));
    r.fedColumn = true;
    start = buildList(*db, r);
    // The rotation rows above give no federation. AND is the one set on Alba's gymnast row, and
    // Bet, who was given none, gets the NoFed style. In a start list the flag is column 1, not 4
    // as in the individual ranking.
    EXPECT_EQ(start.rows[0].cells[0], QStringLiteral("AND"));
    EXPECT_EQ(cellStyle(start, 0, 1, false), QStringLiteral("AND"));
    EXPECT_EQ(cellStyle(start, 1, 1, false), QStringLiteral("NoFed"));
    // The start list is no ranking: screens 1 and 2 stay rankings.
    r.screen = 1;
    EXPECT_NE(buildList(*db, r).kind, DisplayListKind::StartList);
}

TEST_F(DisplayListTest, TeamListComputedInMemoryWritesNothing)
{
    db->exec(QStringLiteral("UPDATE Dades SET NumNt = 2"));
    struct G {
        int dorsal;
        const char* club;
        const char* floor;
    };
    // With two scores counting, Vic has 13.000 + 12.000 = 25.000 and Reus 14.000 + 10.500 =
    // 24.500. Counting one score would put Reus first, and counting three would give Vic 36.000,
    // so the expected values pin down the number that counts.
    const G gs[] = {{1, "Vic", "13.000"}, {2, "Vic", "12.000"}, {3, "Vic", "11.000"},
                    {4, "Reus", "14.000"}, {5, "Reus", "10.500"}, {6, "Zero", "0"}};
    for (const G& g : gs)
        gymnast(g.dorsal, QStringLiteral("G%1").arg(g.dorsal),
                {{"Categoria", QStringLiteral("A")}, {"Club", QString::fromLatin1(g.club)},
                 {"Fed", QStringLiteral("CAT")}, {"Terra", QString::fromLatin1(g.floor)}});
    db.reset(); // the display reads the file through its own connection
    // Taken with the fixture's connection closed and before the reader opens. The second stamp
    // comes after the reader is closed, so a write made as late as its closing would show too.
    const auto before = stamp();
    auto reader = Database::open(file);
    ListRequest r;
    r.screen = 2;
    r.category = QStringLiteral("A");
    r.teams.numNt = 2;
    const DisplayList list = buildList(*reader, r);
    EXPECT_EQ(list.kind, DisplayListKind::Teams);
    ASSERT_EQ(list.rows.size(), 2u) << "a team of zero is not listed";
    EXPECT_EQ(list.rows[0].club, QStringLiteral("Vic"));
    EXPECT_EQ(list.rows[0].cells[0], QStringLiteral(" 1.-"));
    EXPECT_EQ(list.rows[0].cells[3], QStringLiteral("25.000"));
    EXPECT_EQ(list.rows[1].cells[3], QStringLiteral("24.500"));
    EXPECT_EQ(cellStyle(list, 0, 1, false), QStringLiteral("CAT"));
    EXPECT_TRUE(categoryHasListResults(*reader, r, QStringLiteral("A")));
    EXPECT_FALSE(categoryHasListResults(*reader, r, QStringLiteral("B")));
    // A team is looked up by its club; the dorsal passed is 0.
    EXPECT_EQ(rowOfCurrent(list, 0, QStringLiteral("Reus")), 1);
    reader.reset();
    EXPECT_EQ(stamp(), before);
    // Reopened only after the stamps have been compared, so this connection cannot disturb them.
    // The NULL count then checks the stored team column itself.
    db = Database::open(file);
    EXPECT_TRUE(value(QStringLiteral("SELECT COUNT(*) FROM gim WHERE ClasMillor IS NOT NULL")).toInt() == 0);
}

TEST_F(DisplayListTest, TeamWithoutResultsButWithPenaltyIsNotListed)
{
    // A club penalised before any of its gymnasts has competed would show below zero.
    const QString a = QStringLiteral("A");
    // Vic stands at 13.000, Reus at -0.300 with no score at all, and Olot at 1.000 - 2.500 =
    // -1.500. Reus would rank above Olot by value, so what removes it must be the missing result
    // and not the negative sign.
    gymnast(1, QStringLiteral("G1"), {{"Categoria", a}, {"Club", QStringLiteral("Vic")}, {"Terra", QStringLiteral("13.000")}});
    gymnast(2, QStringLiteral("G2"), {{"Categoria", a}, {"Club", QStringLiteral("Reus")}, {"PenEquip", QStringLiteral("00.300")}});
    gymnast(3, QStringLiteral("G3"), {{"Categoria", a}, {"Club", QStringLiteral("Olot")}, {"Terra", QStringLiteral("01.000")},
                                      {"PenEquip", QStringLiteral("02.500")}});
    // The only gymnast of category B has a penalty and no score, so the category must count as
    // having no results.
    gymnast(4, QStringLiteral("G4"), {{"Categoria", QStringLiteral("B")}, {"Club", QStringLiteral("Reus")},
                                      {"PenEquip", QStringLiteral("00.300")}});
    db.reset();
    auto reader = Database::open(file);
    ListRequest r;
    r.screen = 2;
    r.category = QStringLiteral("A");
    r.teams.numNt = 3;
    const DisplayList list = buildList(*reader, r);
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[0].club, QStringLiteral("Vic"));
    // A team that competed keeps its place, even below zero.
    EXPECT_EQ(list.rows[1].club, QStringLiteral("Olot"));
    EXPECT_FALSE(categoryHasListResults(*reader, r, QStringLiteral("B")));
}

TEST_F(DisplayListTest, TeamRanksCountOnlyTheListedClubs)
{
    // Hid (a penalty, no result) is left out of the list, wherever its value would have ranked
    // it: the ranks of the listed clubs run on without a gap, and tied teams still share theirs.
    struct Club {
        const char* name;
        const char* floor; // empty: no result
        const char* penalty;
    };
    // The ranks are those reported by teamStandings, the labels those printed in the list. A tie
    // repeats the rank but leaves the second label blank.
    struct Case {
        const char* what;
        std::vector<Club> clubs;
        QStringList wantClubs;
        QStringList wantRanks;
        QStringList wantLabels;
    };
    // Values for the cases: in the first, Hid is -0.300, Olot -1.500 and Sant -2.000, so counting
    // Hid would give ranks 2 and 3 instead of 1 and 2. In the fourth, Hid's -1.500 equals Olot's
    // and must not make a tie. In the fifth, Reus and Vic share rank 1 at 13.000 and Olot is 3,
    // since two listed clubs precede it; Hid must not push it to 4.
    const Case cases[] = {
        {"hidden above the others",
         {{"Hid", "", "00.300"}, {"Olot", "01.000", "02.500"}, {"Sant", "01.000", "03.000"}},
         {"Olot", "Sant"},
         {"1", "2"},
         {" 1.-", " 2.-"}},
        {"hidden between two others",
         {{"Vic", "13.000", ""}, {"Hid", "", "00.300"}, {"Olot", "01.000", "02.500"}},
         {"Vic", "Olot"},
         {"1", "2"},
         {" 1.-", " 2.-"}},
        {"hidden below the others",
         {{"Vic", "13.000", ""}, {"Olot", "01.000", "02.500"}, {"Hid", "", "03.000"}},
         {"Vic", "Olot"},
         {"1", "2"},
         {" 1.-", " 2.-"}},
        {"hidden equal to a listed club",
         {{"Vic", "13.000", ""}, {"Hid", "", "01.500"}, {"Olot", "01.000", "02.500"}, {"Sant", "01.000", "03.000"}},
         {"Vic", "Olot", "Sant"},
         {"1", "2", "3"},
         {" 1.-", " 2.-", " 3.-"}},
        {"a tie above the hidden club",
         {{"Vic", "13.000", ""}, {"Reus", "13.000", ""}, {"Hid", "", "00.300"}, {"Olot", "01.000", "02.500"}},
         {"Reus", "Vic", "Olot"},
         {"1", "1", "3"},
         {" 1.-", "", " 3.-"}},
        {"a tie below the hidden club",
         {{"Vic", "13.000", ""}, {"Hid", "", "00.300"}, {"Olot", "01.000", "02.500"}, {"Sant", "01.000", "02.500"}},
         {"Vic", "Olot", "Sant"},
         {"1", "2", "2"},
         {" 1.-", " 2.-", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty table, since the dorsals restart at 1.
        db->exec(QStringLiteral("DELETE FROM gim"));
        int dorsal = 0;
        for (const Club& club : c.clubs) {
            ++dorsal;
            // An invalid QVariant is stored as NULL, which is how a missing score differs from a
            // score of zero. The text itself must not be a null pointer, as its first character is
            // read.
            auto orNull = [](const char* text) { return *text ? QVariant(QString::fromLatin1(text)) : QVariant(); };
            gymnast(dorsal, QStringLiteral("G%1").arg(dorsal),
                    {{"Categoria", QStringLiteral("A")}, {"Club", QString::fromLatin1(club.name)},
                     {"Terra", orNull(club.floor)}, {"PenEquip", orNull(club.penalty)}});
        }
        ListRequest r;
        r.screen = 2;
        r.category = QStringLiteral("A");
        r.teams.numNt = 3;
        // The expected order and ranks are the same both ways: tied clubs here have identical
        // scores, so a tie-break finds nothing to separate them by.
        for (bool tieBreak : {false, true}) {
            r.teams.tieBreak = tieBreak;
            const DisplayList list = buildList(*db, r);
            QStringList clubs;
            for (const ListRow& row : list.rows)
                clubs << row.club;
            EXPECT_EQ(clubs, c.wantClubs) << "tie-break " << tieBreak;
            // The ranks are read from the standings with the same options and selection as the
            // list. A listed club missing from them would yield an empty rank here and fail the
            // comparison.
            std::map<QString, QString> rankOfClub;
            for (const TeamStanding& t : teamStandings(*db, r.teams, listSelection(r)))
                rankOfClub[t.club] = t.ranEquip;
            QStringList ranks;
            for (const QString& club : clubs)
                ranks << rankOfClub[club];
            EXPECT_EQ(ranks, c.wantRanks) << "tie-break " << tieBreak;
            if (!tieBreak) {
                EXPECT_EQ(column(list, 0), c.wantLabels);
            }
        }
    }
}

TEST(GridGeometry, HeightRowsAndColumns)
{
    struct Case {
        int height, screen, top, rows, font;
        int wantHeight, wantRows;
        const char* what;
    };
    // How the results arise: 2650 + 14000 passes the screen's 15000, leaving 15000 - 2650 = 12350.
    // Seven rows in 9000 get 1285 each; a font of 2000 does not fit that, and the grid already
    // ends at the screen's bottom (2650 + 9000 = 11650), so only 4 rows remain. A font of 1290
    // needs 7 * 1290 = 9030, and there is room below, so the grid grows to 9031 and keeps its 7
    // rows.
    const Case cases[] = {
        {9000, 15000, 2650, 7, 600, 9000, 7, "fits as asked"},
        {14000, 15000, 2650, 7, 600, 12350, 7, "cut at the screen's bottom"},
        {9000, 15000, 2650, 0, 600, 9000, 1, "no rows per page is one"},
        {9000, 11650, 2650, 7, 2000, 9000, 4, "a tall font lowers the rows per page"},
        {9000, 15000, 2650, 7, 1290, 9031, 7, "a small overrun grows the grid"},
    };
    for (const Case& c : cases) {
        const GridGeometry g = gridGeometry(c.height, c.screen, c.top, c.rows, c.font);
        EXPECT_EQ(g.rows, c.wantRows) << c.what;
        EXPECT_EQ(g.height, c.wantHeight) << c.what;
        // The last row must end within the screen, or within the grid where that reaches lower.
        EXPECT_LE(g.rows * g.rowHeight + c.top, std::max(c.screen, c.top + g.height)) << c.what;
    }
    ColumnPercents p;
    auto w = columnWidths(DisplayListKind::Individual, 1000, p, true, 50);
    // The club and its flag share 200 of the 1000: a flag of 50 leaves 150 for the club, and a
    // flag of 500 is held to 200 and leaves nothing.
    EXPECT_EQ(w[0], 130);
    EXPECT_EQ(w[1], 0) << "the bib is hidden";
    EXPECT_EQ(w[3], 150);
    EXPECT_EQ(w[4], 50);
    w = columnWidths(DisplayListKind::Individual, 1000, p, true, 500);
    EXPECT_EQ(w[3], 0) << "a flag wider than its share takes all of it";
    EXPECT_EQ(w[4], 200);
    // In a team list column 1 is the flag's. With the switch off it gets no width, although a flag
    // width of 50 is passed.
    w = columnWidths(DisplayListKind::Teams, 1000, p, false, 50);
    EXPECT_EQ(w[1], 0);
    EXPECT_EQ(w[2], 650);
}

namespace {

// TEST_F uses the fixture's name as the suite's name, so this empty class gives the key tests a
// suite of their own on the display's fixture.
class DisplayListKeysTest : public DisplayFixture {};

} // namespace

TEST_F(DisplayListKeysTest, KeysBuildPageAndFollowTheGymnast)
{
    // Dorsals 10 and 12 are in one category and 11 in another, hence two gymnasts with rank 1.
    // With all categories listed together the total decides, and 11 leads with 46.000.
    db->exec(QStringLiteral("UPDATE gim SET Total = ' 45.000', RanTot = '1' WHERE Dorsal = 10"));
    db->exec(QStringLiteral("UPDATE gim SET Total = ' 46.000', RanTot = '1' WHERE Dorsal = 11"));
    db->exec(QStringLiteral("UPDATE gim SET Total = ' 44.000', RanTot = '2' WHERE Dorsal = 12"));
    // One row per page, so each PgDn moves the top by exactly one row and the third row is the
    // last page.
    controller->setListLayout(false, 1);
    controller->keyUp(vk::F3);
    // A reference to the controller's own view: the checks below see each key's effect without
    // fetching it again.
    const DisplayView& v = controller->view();
    EXPECT_EQ(v.screen, Screen::Lists);
    ASSERT_TRUE(v.list);
    ASSERT_EQ(v.list->rows.size(), 3u) << "entry 0: every category";
    EXPECT_EQ(v.list->rows[0].dorsal, 11);
    controller->keyUp(vk::PgDn);
    EXPECT_EQ(v.listTop, 1);
    controller->keyUp(vk::PgDn);
    EXPECT_EQ(v.listTop, 2);
    EXPECT_TRUE(controller->finalLlistat());
    controller->keyUp(vk::PgUp);
    EXPECT_EQ(v.listTop, 1);

    // On a category the last page goes on to the next category with results, then wraps to
    // entry 1.
    remote.chosen = 2; // the organizer chooses Infantil
    command("Cate");
    EXPECT_EQ(controller->categoryIndex(), 2);
    ASSERT_EQ(v.list->rows.size(), 1u);
    // Infantil has a single row, so its first page is also its last and this key already leaves
    // the category.
    controller->keyUp(vk::PgDn);
    EXPECT_EQ(controller->categoryIndex(), 1);
    // The step is passed back, so the organizer's chosen category follows the display's.
    EXPECT_EQ(remote.chosen, 1);
    EXPECT_EQ(v.lbCate, QStringLiteral("Aleví"));
    ASSERT_EQ(v.list->rows.size(), 2u);

    // The gymnast on the scoreboard is marked in the list; one not in it clears the mark.
    controller->setNumber(QStringLiteral("12"));
    controller->ACTUALITZARLLISTATSCOMPEBUSCARREGISTRE();
    EXPECT_TRUE(controller->ressaltarActual());
    EXPECT_EQ(v.highlightedRow, 1);
    EXPECT_EQ(v.listTop, 1) << "the page that holds her row";
    controller->character('x');
    EXPECT_EQ(v.highlightedRow, -1) << "any key clears the mark";
    controller->setNumber(QStringLiteral("11"));
    controller->ACTUALITZARLLISTATSCOMPEBUSCARREGISTRE();
    // Dorsal 11 is not in the category shown, so nothing is marked and the list returns to its
    // top.
    EXPECT_FALSE(controller->ressaltarActual());
    EXPECT_EQ(v.listTop, 0);

    // The podium key (Alt) cuts the list to the medal places.
    controller->keyDown(vk::Alt);
    EXPECT_TRUE(v.podiumLayout);
    EXPECT_TRUE(v.compeShown);
}

// Results changed since the last ranking run: the list's places come from the ranks worked out
// now, as a ranking run would store them, not from the old stored ones; nothing is written.
TEST_F(DisplayListTest, WhileResultsChangedThePlacesAreThoseOfARankingRunNow)
{
    struct Scores {
        const char* total;
        const char* apparatus[4]; // vault, bars, beam, floor
    };
    // Each total is the sum of its four scores, for example 11.500 + 11.900 + 12.000 + 12.500 =
    // 47.900. The tied gymnasts reach 47.900 with different scores, which gives the tie-break
    // something to decide on.
    const Scores scores[] = {
        {" 48.100", {"12.000", "12.000", "12.000", "12.100"}},
        {" 47.900", {"11.500", "11.900", "12.000", "12.500"}},
        {" 47.900", {"11.900", "12.000", "12.000", "12.000"}},
        {" 47.500", {"11.800", "11.900", "11.900", "11.900"}},
    };
    for (int i = 0; i < 4; ++i)
        gymnast(i + 1, QStringLiteral("G%1").arg(i + 1),
                {{"Categoria", QStringLiteral("A")}, {"Total", QString::fromLatin1(scores[i].total)},
                 {"TotalSalt", QString::fromLatin1(scores[i].apparatus[0])}, {"Parale", QString::fromLatin1(scores[i].apparatus[1])},
                 {"Barra", QString::fromLatin1(scores[i].apparatus[2])}, {"Terra", QString::fromLatin1(scores[i].apparatus[3])}});
    // The same rules serve the stored run here and the ranking worked out at the end; with
    // different ones the two lists could not be compared.
    RankingOptions rules;
    rules.perCategory = true;
    rules.tieBreak = true;
    ASSERT_TRUE(CrearRanquinIndividual(*db, rules).ok);
    // The tie on 47.900 is broken by the ranking.
    ASSERT_NE(db->scalar(QStringLiteral("SELECT RanTot FROM gim WHERE Dorsal = 2")).toString(),
              db->scalar(QStringLiteral("SELECT RanTot FROM gim WHERE Dorsal = 3")).toString());
    ListRequest r;
    r.category = QStringLiteral("A");
    r.tieBreaks = true;
    const DisplayList ranked = buildList(*db, r);

    // The stored ranks grow old: the two tied gymnasts' ranks change places.
    db->exec(QStringLiteral("UPDATE gim SET RanTot = CAST(5 - CAST(RanTot AS INTEGER) AS TEXT) WHERE Dorsal IN (2, 3)"));
    r.ranksAsText = true;
    // Column 2 is compared because it tells the gymnasts apart; the labels would run from 1 to 4
    // in either order.
    EXPECT_NE(column(buildList(*db, r), 2), column(ranked, 2)) << "the old ranks give another order";
    // Taken after the UPDATE, so that only a write made by the list itself could change it.
    const auto before = stamp();
    r.rankNow = rules;
    // The stored ranks are still swapped at this point, so matching the earlier list proves that
    // they were not used.
    const DisplayList now = buildList(*db, r);
    EXPECT_EQ(column(now, 0), column(ranked, 0));
    EXPECT_EQ(column(now, 2), column(ranked, 2));
    EXPECT_EQ(stamp(), before);
}
