// The order-of-passage editor: loading from Rot, inserting, deleting, the automatic completion
// of the rotations and the save into Rot.
#include "common/database.h"
#include "common/texts.h"
#include "passage/order_editor.h"
#include "passage/passage_texts.h"
#include "passage_fixture.h"
#include "test_support.h"

#include <algorithm>

#include <tuple>

using namespace kta;
using test::lists;
using test::rowsOf;
using test::shape;

namespace {

// Each test builds its own database file, opens an editor on it and drives the editor as the form
// would. Grids are written and compared in a shorthand: S, R and L with a number are subdivision,
// rotation and list headers, a bare number is a gymnast, "-" an empty row and "-X" a place kept
// for club X. shape() gives one string per row, while lists() gives one per subdivision header and
// one per list with its rotation, as in "R2 L1: 51 52".
class OrderEditorTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        test::IsolatedTest::SetUp();
        db = test::makePassageCompetition(path("c.mdb"));
    }
    // Gymnasts 11..13, 21..22, 31..33, 41..42, 51..52 (club by tens: A, B, C, D, E).
    void addNumbered(const QList<int>& numbers)
    {
        // The club follows from integer division: 21 / 10 - 1 = 1, so gymnast 21 belongs to "B".
        // Numbers below 10 would yield "@", the character before "A", so start at 10.
        for (int n : numbers)
            test::addPassageGymnast(*db, n, QStringLiteral("G%1").arg(n), QString(QChar('A' + n / 10 - 1)));
    }
    // The editor goes on using *db after this returns, since the later save takes no database.
    // Opening a second editor on the same db shows what is stored at that moment, which the tests
    // use to check a reload.
    OrderEditor opened()
    {
        OrderEditor e;
        e.open(*db);
        return e;
    }
    // The rows of Rot in running order, each as its values joined by "|" ("~" for Null).
    QStringList rot(const QString& columns = QStringLiteral("OrdrePas, Subdivisio, Rotacio, Aparell, Num"))
    {
        // Null is written as "~" so that it stays distinct from an empty string; a place without a
        // gymnast must be stored with a Null number. The columns text is pasted into the SELECT as
        // it stands, so a caller can name whichever fields it wants to compare.
        QStringList out;
        for (const Row& r : db->select(QStringLiteral("SELECT %1 FROM Rot ORDER BY OrdrePas").arg(columns))) {
            QStringList values;
            for (const QVariant& v : r.values())
                values << (v.isNull() ? QStringLiteral("~") : v.toString());
            out << values.join('|');
        }
        return out;
    }
    // Owned by the fixture, so it outlives the editors, which are locals of the test bodies and
    // use it by reference.
    std::unique_ptr<Database> db;
};

} // namespace

// Each further rotation takes every list from the list before it, the first one from the last, and
// moves the gymnast at its head to the end. List 1 with 11 12 13 becomes 12 13 11 on list 2 in
// rotation 2, then 13 11 12 on list 3 in rotation 3.
TEST_F(OrderEditorTest, CompletesTheRotationsFromTheFirstOne)
{
    addNumbered({11, 12, 13, 21, 22, 31, 32, 33, 41, 42, 51, 52});
    OrderEditor e = opened();
    e.setRows(rowsOf({"S1", "R1", "L1", "11", "12", "13", "L2", "21", "22", "L3", "31", "32", "33", "L4", "41", "42",
                      "L5", "51", "52"}));
    e.NumSubdivisions = 1;
    e.RotarNouAutomatic();
    const QStringList l = lists(e.rows());
    // One subdivision header plus five rotations of five lists, 26 entries. Index 0 is S1, 1 to 5
    // are rotation 1, 6 to 10 rotation 2 and 11 to 15 rotation 3, which is where the offsets below
    // come from.
    ASSERT_EQ(l.size(), 1 + 5 * 5);
    EXPECT_EQ(l.mid(6, 5), (QStringList{"R2 L1: 51 52", "R2 L2: 12 13 11", "R2 L3: 22 21", "R2 L4: 32 33 31",
                                        "R2 L5: 42 41"}));
    EXPECT_EQ(l.mid(11, 5), (QStringList{"R3 L1: 42 41", "R3 L2: 52 51", "R3 L3: 13 11 12", "R3 L4: 21 22",
                                         "R3 L5: 33 31 32"}));
    // 1 stands for changes not yet saved; loading and a successful save leave 0.
    EXPECT_EQ(e.ControlGravar, 1);
    // Every gymnast passes once per rotation, on every list once.
    for (int r = 1; r <= 5; ++r) {
        QStringList seen;
        // The part after the colon holds the numbers. It begins with a space and is blank for an
        // empty list, so empty parts have to be skipped or they would be counted as gymnasts.
        for (const QString& line : l.mid(1 + (r - 1) * 5, 5))
            seen += line.section(':', 1).split(' ', Qt::SkipEmptyParts);
        seen.sort();
        EXPECT_EQ(seen.size(), 12) << r;
        // removeDuplicates() returns how many entries it took out and shortens the list, so the
        // size has to be checked before it.
        EXPECT_EQ(seen.removeDuplicates(), 0) << r;
    }
    // The names come from gim.
    EXPECT_EQ(e.row(3).name, "G11");
}

// The completion rebuilds the grid: the subdivisions it keeps stay out of the subdivision
// chooser and are counted.
TEST_F(OrderEditorTest, CompletionKeepsTheSubdivisionsInUseOutOfTheChooser)
{
    addNumbered({11, 12, 13, 14});
    OrderEditor e = opened();
    // The grid is built through the click handlers rather than setRows(), so that the chooser and
    // the subdivision count are kept by the editor itself. CbSub_Click adds the subdivision with
    // its rotation 1, buttons 6 and 7 add the headers of lists 1 and 2, and button 1 enters the
    // number in TxNum.
    for (const auto& [sub, first, second] : {std::tuple{2, "11", "12"}, std::tuple{5, "13", "14"}}) {
        // The new subdivision must go in below what is there: with the first row current it would
        // be placed above. On the first pass the grid is empty and this gives -1.
        e.setCurrentRow(e.rowCount() - 1);
        e.CbSub_Click(sub);
        e.BtNum_ButtonClick(6);
        e.TxNum = first;
        e.BtNum_ButtonClick(1);
        e.BtNum_ButtonClick(7);
        e.TxNum = second;
        e.BtNum_ButtonClick(1);
    }
    ASSERT_EQ(shape(e.rows()), (QStringList{"S2", "R1", "L1", "11", "L2", "12", "S5", "R1", "L1", "13", "L2", "14"}));
    e.RotarNouAutomatic();
    // Each subdivision has its header and two rotations of five rows (rotation header, two list
    // headers, two gymnasts): 1 + 2 * 5 = 11, twice 22.
    ASSERT_EQ(e.rowCount(), 22);
    EXPECT_FALSE(e.freeSubdivisions().contains(2));
    EXPECT_FALSE(e.freeSubdivisions().contains(5));
    // Twenty subdivisions can be chosen in all; 2 and 5 are taken, which leaves 18.
    EXPECT_EQ(e.freeSubdivisions().size(), 18);
    EXPECT_EQ(e.NumSubdivisions, 2);
}

// Both long operations report through the same callback. The completion runs first, so the save
// then works on the completed grid.
TEST_F(OrderEditorTest, CompletionAndSaveReportTheirShareDone)
{
    addNumbered({11, 12, 13, 21, 22, 31, 32, 41, 51, 52});
    OrderEditor e = opened();
    e.setRows(rowsOf({"S1", "R1", "L1", "11", "12", "L2", "21", "22", "S2", "R1", "L3", "31", "32", "L4", "41", "L5", "51", "52"}));
    for (bool save : {false, true}) {
        QList<int> told;
        // The callback refers to a list that lives for one pass only, so it is replaced on each
        // pass before the next operation starts.
        e.progress = [&](int percent) { told << percent; };
        if (save)
            ASSERT_TRUE(e.GravarOrdreDePas());
        else
            e.RotarNouAutomatic();
        ASSERT_FALSE(told.isEmpty()) << save;
        // Equal neighbours are allowed, a step back is not. Together with a first value of at
        // least 0 and a last one of 100, this keeps all reports between 0 and 100.
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end())) << save;
        EXPECT_GE(told.front(), 0) << save;
        EXPECT_EQ(told.back(), 100) << save;
    }
}

// Only rotation 1 is given in each case. The number of lists in a subdivision decides how many
// rotations it ends up with: two lists give two, three give three, and a single list gives no
// further one.
TEST_F(OrderEditorTest, CompletionRulesByCase)
{
    struct Case {
        const char* name;
        bool team;
        QStringList first;
        QStringList expected; // lists() of the result
    };
    test::addPassageGymnast(*db, 11, "a", "A");
    test::addPassageGymnast(*db, 12, "b", "A");
    test::addPassageGymnast(*db, 13, "c", "B");
    test::addPassageGymnast(*db, 14, "d", "C", {}, {}, true);
    test::addPassageGymnast(*db, 15, "e", "A");
    test::addPassageGymnast(*db, 16, "f", "A");
    test::addPassageGymnast(*db, 21, "g", "D");
    // In team order the whole club block at the head moves: 11 12 (club A) 13 (club B) becomes 13
    // 11 12. Otherwise one row moves, and an empty row counts as a place, so 11 - 12 becomes - 12
    // 11. A list without gymnasts still counts as a list and moves on like the others.
    const QList<Case> cases = {
        {"a whole team goes to the end", true, {"R1", "L1", "11", "12", "13", "L2", "21"},
         {"R1 L1: 11 12 13", "R1 L2: 21", "R2 L1: 21", "R2 L2: 13 11 12"}},
        {"a gymnast out of team results goes alone", true, {"R1", "L1", "14", "15", "16", "L2"},
         {"R1 L1: 14 15 16", "R1 L2:", "R2 L1:", "R2 L2: 15 16 14"}},
        {"a single list gets no further rotation", false, {"R1", "L3", "11", "12"}, {"R1 L3: 11 12"}},
        {"empty rows move with their list", false, {"R1", "L1", "11", "-", "12", "L2", "21"},
         {"R1 L1: 11 - 12", "R1 L2: 21", "R2 L1: 21", "R2 L2: - 12 11"}},
        {"two subdivisions are completed apart", false,
         {"S1", "R1", "L1", "11", "L2", "12", "S2", "R1", "L1", "13", "L2", "21", "L3", "14"},
         {"S1", "R1 L1: 11", "R1 L2: 12", "R2 L1: 12", "R2 L2: 11", "S2", "R1 L1: 13", "R1 L2: 21", "R1 L3: 14",
          "R2 L1: 14", "R2 L2: 13", "R2 L3: 21", "R3 L1: 21", "R3 L2: 14", "R3 L3: 13"}},
        {"rows before the first subdivision keep every subdivision", false,
         {"R1", "L1", "11", "L2", "12", "S1", "R1", "L1", "13", "L2", "14", "S2", "R1", "L1", "15", "L2", "16"},
         {"R1 L1: 11", "R1 L2: 12", "R2 L1: 12", "R2 L2: 11", "S1", "R1 L1: 13", "R1 L2: 14", "R2 L1: 14", "R2 L2: 13",
          "S2", "R1 L1: 15", "R1 L2: 16", "R2 L1: 16", "R2 L2: 15"}},
    };
    for (const Case& c : cases) {
        OrderEditor e = opened();
        if (c.team) {
            ASSERT_TRUE(e.setTeamMode(true)) << c.name;
        }
        e.setRows(rowsOf(c.first));
        e.RotarNouAutomatic();
        EXPECT_EQ(lists(e.rows()), c.expected) << c.name;
    }
}

// A kept place has no number to look up, so its category and group can only come from the row
// itself and must be copied along when the list moves on.
TEST_F(OrderEditorTest, APlaceKeptForAClubIsCompletedTheSameInEveryRotation)
{
    addNumbered({11, 12, 21});
    OrderEditor e = opened();
    OrderRows first = rowsOf({"R1", "L1", "11", "-X", "12", "L2", "21"});
    // Row 3 is the kept place: R1, L1 and 11 come before it.
    first[3].category = QStringLiteral("Cat X");
    first[3].group = QStringLiteral("G X");
    e.setRows(first);
    e.RotarNouAutomatic();
    EXPECT_EQ(shape(e.rows()), (QStringList{"R1", "L1", "11", "-X", "12", "L2", "21", "R2", "L1", "21", "L2", "-X", "12", "11"}));
    // Going through the whole grid checks both the place given in rotation 1 and its copy in
    // rotation 2.
    for (int r = 0; r < e.rowCount(); ++r)
        if (e.row(r).isGymnast() && e.row(r).num.isEmpty()) {
            EXPECT_EQ(e.row(r).category, QStringLiteral("Cat X")) << r;
            EXPECT_EQ(e.row(r).group, QStringLiteral("G X")) << r;
        }
}

// Three outcomes on one editor: the user declines and all twelve rows stay; the user agrees and
// rotations 2 and 3 are replaced by the computed one; there is no rotation 1 and the completion
// refuses.
TEST_F(OrderEditorTest, CompletionAsksBeforeDroppingLaterRotationsAndRefusesWithoutAFirstOne)
{
    addNumbered({11, 12, 21});
    OrderEditor e = opened();
    e.setRows(rowsOf({"R1", "L1", "11", "12", "L2", "21", "R2", "L1", "99", "R3", "L2", "98"}));
    prompter.script({Answer::No});
    e.RotarNouAutomatic();
    EXPECT_EQ(e.rowCount(), 12);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].text, Texts::get(ptx::AutomaticDeletesLater));

    // Clearing also empties the record of questions, so asked()[0] below is the first question of
    // the new run.
    prompter.clear();
    prompter.script({Answer::Yes, Answer::No}); // drop them; then do not save
    e.RotarNouAutomatic();
    // Two lists need two rotations, so rotation 3 is gone, as are the gymnasts 99 and 98 that
    // stood in the old ones. Declining the save does not undo the completion.
    EXPECT_EQ(lists(e.rows()), (QStringList{"R1 L1: 11 12", "R1 L2: 21", "R2 L1: 21", "R2 L2: 12 11"}));
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(prompter.asked()[1].text, Texts::get(ptx::SaveChangesQuestion));

    prompter.clear();
    e.setRows(rowsOf({"R2", "L1", "11"}));
    // Set to 1 beforehand so that the 0 checked below shows that the refusal itself resets it.
    e.RotacionsPendents = 1;
    e.ControlGravar = 0;
    e.RotarNouAutomatic();
    EXPECT_EQ(shape(e.rows()), (QStringList{"R2", "L1", "11"}));
    EXPECT_EQ(e.RotacionsPendents, 0);
    ASSERT_FALSE(prompter.asked().isEmpty());
    EXPECT_EQ(prompter.asked()[0].text, Texts::get(ptx::AutomaticNoFirstRotation));
}

// The grid may only change once a completion has succeeded. Here no attempt can, so the original
// rows must survive both the first run and the retry.
TEST_F(OrderEditorTest, ACompletionThatKeepsFailingStopsAfterOneRetryAndLeavesTheGrid)
{
    OrderEditor e = opened();
    int calls = 0;
    // Stands in for the lookup of gymnasts and fails each time. The return type has to be written
    // out, because a body that only throws would be deduced as void.
    e.setGymnastSource([&](const QString&) -> std::optional<GymnastInfo> {
        ++calls;
        throw DbError(DbErrorKind::Busy, QStringLiteral("locked"));
    });
    const OrderRows before = rowsOf({"R1", "L1", "11", "L2", "12"});
    e.setRows(before);
    e.ControlGravar = 0;
    e.RotarNouAutomatic();
    EXPECT_EQ(e.rows(), before);
    // The grid has two gymnasts, yet there are two lookups and not four: each of the two attempts
    // ends at its first failed lookup.
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_TRUE(prompter.asked()[0].text.startsWith("Error grave en el proceso automático."));
    EXPECT_EQ(prompter.asked()[1].text, Texts::get(ptx::AutomaticStopped));
}

// Rot holds one row per place and no headers, so loading has to rebuild them from the changes of
// subdivision, rotation and apparatus. Lists that are empty in a later rotation leave no row at
// all; their headers are derived from the lists the subdivision uses.
TEST_F(OrderEditorTest, LoadsTheStoredOrderWithTheListHeadersOfItsSubdivision)
{
    struct Case {
        const char* name;
        QList<QList<int>> rot; // subdivision, rotation, apparatus, number
        QStringList expected;
    };
    // Subdivision 0 means none and gives no S header. With five lists, a rotation 2 without rows
    // for apparatus 3 still gets L3 between L2 and L4. When the subdivision has no apparatus 2,
    // nothing is filled in: rotation 2 with 1 and 4 shows L1 and L4 without L3. 5 and 6 are rests:
    // none is filled in ahead of its turn, so a missing 6 gets its header at the end of the
    // rotation, even if it stood between L2 and L3 before.
    const QList<Case> cases = {
        {"no rows", {}, {}},
        {"without subdivisions", {{0, 1, 1, 11}, {0, 1, 2, 12}, {0, 2, 1, 12}, {0, 2, 2, 11}},
         {"R1", "L1", "11", "L2", "12", "R2", "L1", "12", "L2", "11"}},
        {"an empty beam list keeps its header",
         {{1, 1, 1, 11}, {1, 1, 2, 12}, {1, 1, 3, 13}, {1, 1, 4, 14}, {1, 1, 5, 15},
          {1, 2, 1, 15}, {1, 2, 2, 11}, {1, 2, 4, 13}, {1, 2, 5, 14}},
         {"S1", "R1", "L1", "11", "L2", "12", "L3", "13", "L4", "14", "L5", "15",
          "R2", "L1", "15", "L2", "11", "L3", "L4", "13", "L5", "14"}},
        {"a subdivision without bars stops filling at bars",
         {{2, 1, 1, 11}, {2, 1, 3, 13}, {2, 1, 4, 14}, {2, 2, 1, 14}, {2, 2, 4, 11}},
         {"S2", "R1", "L1", "11", "L3", "13", "L4", "14", "R2", "L1", "14", "L4", "11"}},
        {"a rest list gets no headers ahead of it",
         {{1, 1, 5, 15}, {1, 1, 1, 11}, {1, 2, 5, 11}},
         {"S1", "R1", "L5", "15", "L1", "11", "R2", "L5", "11"}},
        {"a rest drawn between the apparatus is not listed again at the rotation's end",
         {{1, 1, 1, 11}, {1, 1, 2, 12}, {1, 1, 5, 15}, {1, 1, 3, 13}, {1, 1, 4, 14},
          {1, 2, 1, 14}, {1, 2, 2, 11}, {1, 2, 5, 12}, {1, 2, 3, 15}, {1, 2, 4, 13},
          {2, 1, 1, 21}, {2, 1, 5, 22}, {2, 1, 4, 23}, {2, 2, 1, 23}, {2, 2, 5, 21}, {2, 2, 4, 22}},
         {"S1", "R1", "L1", "11", "L2", "12", "L5", "15", "L3", "13", "L4", "14",
          "R2", "L1", "14", "L2", "11", "L5", "12", "L3", "15", "L4", "13",
          "S2", "R1", "L1", "21", "L5", "22", "L4", "23", "R2", "L1", "23", "L5", "21", "L4", "22"}},
        {"both rests drawn between the apparatus, the second missing from a rotation",
         {{1, 1, 1, 11}, {1, 1, 5, 15}, {1, 1, 2, 12}, {1, 1, 6, 16}, {1, 1, 3, 13}, {1, 1, 4, 14},
          {1, 2, 1, 13}, {1, 2, 5, 11}, {1, 2, 2, 15}, {1, 2, 3, 12}, {1, 2, 4, 16}},
         {"S1", "R1", "L1", "11", "L5", "15", "L2", "12", "L6", "16", "L3", "13", "L4", "14",
          "R2", "L1", "13", "L5", "11", "L2", "15", "L3", "12", "L4", "16", "L6"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Every case gets its own file (l0.mdb, l1.mdb and so on), so rows of one case can't be
        // read by the next. The fixture's db is not used here, which is why opened() isn't either.
        auto file = test::makePassageCompetition(path(QStringLiteral("l%1.mdb").arg(n++)));
        int order = 0;
        // The running order is the position in the table, counted from 1; the loader follows it
        // and not the apparatus number, as the case that starts with apparatus 5 shows.
        for (const QList<int>& r : c.rot)
            test::addRotRow(*file, ++order, r[0], r[1], r[2], r[3]);
        OrderEditor e;
        e.open(*file);
        EXPECT_EQ(shape(e.rows()), c.expected) << c.name;
        // Headers added while loading do not count as a change to be saved.
        EXPECT_EQ(e.ControlGravar, 0) << c.name;
        if (c.rot.isEmpty()) {
            EXPECT_EQ(e.freeSubdivisions().size(), 20);
        }
    }
}

// Opening writes as well as reads: a Null type is stored as 1, individual order. The value 2 is
// team order.
TEST_F(OrderEditorTest, OpeningRepairsAnEmptyCompetitionType)
{
    db->exec("UPDATE Dades SET TipusRot = NULL");
    OrderEditor e = opened();
    EXPECT_FALSE(e.teamMode());
    EXPECT_EQ(db->scalar("SELECT TipusRot FROM Dades").toInt(), 1);
    db->exec("UPDATE Dades SET TipusRot = 2");
    EXPECT_TRUE(opened().teamMode());
}

// Team order moves clubs as blocks, so each gymnast needs one. A Null club and an empty one both
// count as missing, hence the 2 in the message out of three gymnasts. After the refusal both the
// editor and the stored type stay on individual order.
TEST_F(OrderEditorTest, TeamOrderRefusedWhileGymnastsHaveNoClub)
{
    test::addPassageGymnast(*db, 10, "a", "A");
    test::addPassageGymnast(*db, 11, "b", QString());
    test::addPassageGymnast(*db, 12, "c", QStringLiteral(""));
    OrderEditor e = opened();
    EXPECT_FALSE(e.setTeamMode(true));
    EXPECT_FALSE(e.teamMode());
    ASSERT_EQ(prompter.asked().size(), 1);
    // The spaces around the number keep a figure such as 12 or 20 from passing as 2.
    EXPECT_TRUE(prompter.asked()[0].text.contains(" 2 "));
    EXPECT_EQ(db->scalar("SELECT TipusRot FROM Dades").toInt(), 1);
}

// What happens to a typed number depends on the current row and, in team order, on the clubs
// around it. Each case gives the grid, the current row and the number, then the grid and current
// row expected afterwards.
TEST_F(OrderEditorTest, InsertingGymnastsAndHeaders)
{
    addNumbered({11, 12, 13, 21, 22});
    struct Case {
        const char* name;
        bool team;
        QStringList grid;
        int current;
        QString number;
        QStringList expected;
        int currentAfter;
        bool refused; // a message
    };
    // In team order 21 (club B) can't go in after 11 when 12, also of club A, follows, since that
    // would split the block; after 12, with the header L2 next, she can. A kept place is filled in
    // its own row, so the row count stays the same, but only by a gymnast of its club.
    const QList<Case> cases = {
        {"on a subdivision header nothing happens", false, {"S1", "R1"}, 0, "11", {"S1", "R1"}, 0, false},
        {"a rotation header followed by beam starts the beam list", false, {"R1", "L3", "12"}, 0, "11",
         {"R1", "L3", "11", "12"}, 2, false},
        {"a rotation header without lists gets a vault header", false, {"R1", "R2"}, 0, "11",
         {"R1", "L1", "11", "R2"}, 2, false},
        {"an unknown number changes nothing", false, {"R1", "L1"}, 1, "77", {"R1", "L1"}, 1, true},
        {"team: another club inside a block is refused", true, {"R1", "L1", "11:A", "12:A"}, 2, "21",
         {"R1", "L1", "11", "12"}, 2, true},
        {"team: after the block's last gymnast she starts a new one", true, {"R1", "L1", "11:A", "12:A", "L2"}, 3, "21",
         {"R1", "L1", "11", "12", "21", "L2"}, 4, false},
        {"team: a slot of her club is filled", true, {"R1", "L1", "-A", "-A"}, 2, "13",
         {"R1", "L1", "13", "-A"}, 2, false},
        {"team: a slot of another club is refused", true, {"R1", "L1", "-A", "-A"}, 2, "21",
         {"R1", "L1", "-A", "-A"}, 2, true},
        {"team: on the last row there is no check", true, {"R1", "L1", "11", "12"}, 3, "21",
         {"R1", "L1", "11", "12", "21"}, 4, false},
    };
    for (const Case& c : cases) {
        // The prompter is shared by all cases; without this a message from an earlier case would
        // make a later one look refused.
        prompter.clear();
        OrderEditor e = opened();
        if (c.team) {
            ASSERT_TRUE(e.setTeamMode(true));
        }
        e.setRows(rowsOf(c.grid), c.current);
        e.TxNum = c.number;
        e.BtNum_ButtonClick(1);
        EXPECT_EQ(shape(e.rows()), c.expected) << c.name;
        EXPECT_EQ(e.currentRow(), c.currentAfter) << c.name;
        EXPECT_EQ(!prompter.asked().isEmpty(), c.refused) << c.name;
    }
    // Ten numbers typed on one header build the list in typing order; q inserts a vault header.
    OrderEditor e = opened();
    e.setRows(rowsOf({"R1", "L2"}), 1);
    // Each insertion makes the new row current and the next one goes below it, which is what keeps
    // the typing order.
    for (const char* n : {"11", "12", "13"}) {
        e.TxNum = n;
        e.BtNum_ButtonClick(1);
    }
    e.BtNum_ButtonClick(6);
    e.BtNum_ButtonClick(12);
    EXPECT_EQ(shape(e.rows()), (QStringList{"R1", "L2", "11", "12", "13", "L1", "L6"}));
    EXPECT_EQ(e.row(2).name, "G11");
    EXPECT_EQ(e.row(2).club, "A");
    EXPECT_EQ(e.ControlGravar, 1);
}

// Button 3 looks for the number in TxNum or, when that is empty, for the next header of the same
// kind as the current row.
TEST_F(OrderEditorTest, SearchWrapsAndReportsAMissingNumber)
{
    OrderEditor e = opened();
    // Row 8 is the last list header, so the search has to wrap round to the one at row 2. From the
    // subdivision header at row 0 it goes to S2 at row 6.
    e.setRows(rowsOf({"S1", "R1", "L1", "11", "L2", "12", "S2", "R1", "L1", "13"}), 8);
    e.BtNum_ButtonClick(3); // next list header, from the last one back to the first
    EXPECT_EQ(e.currentRow(), 2);
    e.setCurrentRow(0);
    e.BtNum_ButtonClick(3);
    EXPECT_EQ(e.currentRow(), 6);
    e.TxNum = "12";
    e.BtNum_ButtonClick(3);
    EXPECT_EQ(e.currentRow(), 5);
    e.TxNum = "99";
    e.BtNum_ButtonClick(3);
    EXPECT_EQ(e.currentRow(), 5);
    ASSERT_EQ(prompter.asked().size(), 1);
}

// A number searched and not found is told with the critical icon, on an empty grid as on one
// with rows; the current row stays where it was.
TEST_F(OrderEditorTest, ANumberNotFoundIsToldOnAnEmptyGridToo)
{
    const struct {
        const char* what;
        QStringList rows;
    } cases[] = {{"an empty grid", {}}, {"a grid with rows", {"S1", "R1", "L1", "11"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.clear();
        OrderEditor e = opened();
        e.setRows(rowsOf(c.rows), 0);
        e.TxNum = "5";
        e.BtNum_ButtonClick(3);
        // An empty grid has no current row, which is -1 even though setRows() was asked for row 0.
        EXPECT_EQ(e.currentRow(), c.rows.isEmpty() ? -1 : 0);
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
        EXPECT_EQ(prompter.asked()[0].title, Texts::get(ptx::OrderControlTitle));
        EXPECT_EQ(prompter.asked()[0].text,
                  Texts::get(ptx::NumberWord) + QStringLiteral(" 5 ") + Texts::get(ptx::DoesNotExist));
    }
}

// A subdivision can't stand without a rotation, so on an empty grid choosing one brings in R1 as
// well. If a rotation 1 already follows the new header, that one is used and no second is added.
TEST_F(OrderEditorTest, SubdivisionAndRotationHeaders)
{
    OrderEditor e = opened();
    e.CbSub_Click(1);
    EXPECT_EQ(shape(e.rows()), (QStringList{"S1", "R1"}));
    EXPECT_FALSE(e.freeSubdivisions().contains(1));
    EXPECT_EQ(e.NumSubdivisions, 1);
    // With the first row current the new header goes above it; a rotation 1 below is kept.
    e.setRows(rowsOf({"R1", "L1", "11"}), 0);
    e.CbSub_Click(3);
    EXPECT_EQ(shape(e.rows()), (QStringList{"S3", "R1", "L1", "11"}));
    EXPECT_EQ(e.currentRow(), 0);
    e.setCurrentRow(3);
    e.CbRot_Click(2);
    EXPECT_EQ(shape(e.rows()), (QStringList{"S3", "R1", "L1", "11", "R2"}));
    // Twenty subdivisions at most.
    e.NumSubdivisions = 20;
    // The limit goes by NumSubdivisions and not by the rows: the grid holds a single subdivision
    // header here and the click is still ignored, leaving the five rows.
    e.CbSub_Click(5);
    EXPECT_EQ(e.rowCount(), 5);
}

// Deleting a header asks whether its elements go too: Yes removes both, No the header alone,
// Cancel nothing. A header with nothing of its own below it goes without a question.
TEST_F(OrderEditorTest, DeletingElements)
{
    struct Case {
        const char* name;
        QStringList grid;
        int current;
        QList<Answer> answers;
        QStringList expected;
        int subdivisionsAfter; // NumSubdivisions, starting from 2
        bool asked;
    };
    // Elements reach down to the next header of the same or a higher level, but a list also ends
    // at an empty row: L1 with 11 12 - 13 loses 11 and 12, while the empty row and 13 stay.
    // Rotation 1 directly under a subdivision is kept and a message says so.
    const QList<Case> cases = {
        {"a subdivision with its elements", {"S1", "R1", "L1", "11", "S2", "R1", "L1", "12"}, 0, {Answer::Yes},
         {"S2", "R1", "L1", "12"}, 1, true},
        {"a subdivision header alone", {"S1", "R1", "L1", "11", "S2", "R1"}, 0, {Answer::No},
         {"R1", "L1", "11", "S2", "R1"}, 1, true},
        {"cancel deletes nothing", {"S1", "R1", "L1", "11"}, 0, {Answer::Cancel}, {"S1", "R1", "L1", "11"}, 2, true},
        {"the first rotation of a subdivision stays", {"S1", "R1", "L1", "11"}, 1, {},
         {"S1", "R1", "L1", "11"}, 2, true},
        {"a rotation followed by a rotation goes without a question", {"R1", "L1", "11", "R2", "R3"}, 3, {},
         {"R1", "L1", "11", "R3"}, 2, false},
        {"a list stops at an empty row", {"R1", "L1", "11", "12", "-", "13", "L2"}, 1, {Answer::Yes},
         {"R1", "-", "13", "L2"}, 2, true},
        {"an empty list goes without a question", {"R1", "L1", "L2", "11"}, 1, {}, {"R1", "L2", "11"}, 2, false},
        {"the last subdivision with its elements", {"S1", "R1", "L1", "11", "S2", "R1", "L1", "12", "13"}, 4,
         {Answer::Yes}, {"S1", "R1", "L1", "11"}, 1, true},
    };
    for (const Case& c : cases) {
        prompter.clear();
        prompter.script(c.answers);
        OrderEditor e = opened();
        e.setRows(rowsOf(c.grid), c.current);
        // Set after the grid and to the same value for every case, so an expected 1 means that
        // exactly one subdivision was counted off, whether or not its elements went with it.
        e.NumSubdivisions = 2;
        e.EsborrarElement();
        EXPECT_EQ(shape(e.rows()), c.expected) << c.name;
        EXPECT_EQ(e.NumSubdivisions, c.subdivisionsAfter) << c.name;
        EXPECT_EQ(!prompter.asked().isEmpty(), c.asked) << c.name;
        // When the last subdivision is deleted from row 4, only rows 0 to 3 remain, so the current
        // row has to move back into the grid.
        EXPECT_LT(e.currentRow(), e.rowCount()) << c.name;
    }
}

// The grid combines two subdivisions, a rest list and a kept place, and must come back unchanged
// after passing through Rot, where headers have no rows of their own.
TEST_F(OrderEditorTest, SaveAndReloadGiveTheSameOrder)
{
    addNumbered({11, 12, 13, 21, 22, 31});
    db->exec("UPDATE gim SET DosSalts = 1 WHERE Dorsal = 12");
    OrderEditor e = opened();
    const QStringList grid = {"S1", "R1", "L1", "11", "12", "L2", "21", "L5", "13", "R2", "L1", "13", "L2", "11", "12",
                              "L5", "21", "S2", "R1", "L3", "31", "-B", "L4", "22"};
    e.setRows(rowsOf(grid));
    ASSERT_TRUE(e.GravarOrdreDePas());
    EXPECT_EQ(e.ControlGravar, 0);
    EXPECT_TRUE(prompter.asked().isEmpty());
    const auto stored = rot();
    // Only gymnasts and kept places are stored: eight in S1 and three in S2. The kept place is the
    // tenth, and its club is all that identifies it.
    ASSERT_EQ(stored.size(), 11);
    EXPECT_EQ(stored[0], "1|1|1|1|11");
    EXPECT_EQ(stored[3], "4|1|1|5|13");
    EXPECT_EQ(stored[9], "10|2|1|3|~"); // a place kept for club B has no number
    EXPECT_EQ(db->scalar("SELECT Club FROM Rot WHERE OrdrePas = 10").toString(), "B");
    // Gymnast 12 appears twice, on lists 1 and 2, but the two-vault mark from gim belongs to her
    // vault row alone.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Rot WHERE DosSalts = 1").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT Aparell FROM Rot WHERE DosSalts = 1").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT SUM(Control) FROM Rot").toInt(), 0);
    EXPECT_EQ(e.freeSubdivisions().size(), 18);
    EXPECT_EQ(e.NumSubdivisions, 2);

    // A second editor has nothing in memory, so these rows can only come from the database.
    OrderEditor again = opened();
    QStringList reloaded = shape(again.rows());
    EXPECT_EQ(reloaded, grid) << reloaded.join(' ').toStdString();
}

// On saving, results are matched by gymnast and apparatus, not by position. The vault score of 12
// follows her from place 2 to place 1; her bars score doesn't pass to beam, although both are in
// rotation 2.
TEST_F(OrderEditorTest, ResultsStayWithAGymnastWhoKeepsHerApparatus)
{
    addNumbered({11, 12, 13});
    // 12 has a vault score (first of two vaults pending) and a bars score.
    test::addRotRow(*db, 1, 0, 1, 1, 11);
    test::addRotRow(*db, 2, 0, 1, 1, 12, "13.500", 2);
    test::addRotRow(*db, 3, 0, 1, 2, 13);
    test::addRotRow(*db, 4, 0, 2, 2, 12, "12.000", 1);
    db->exec("UPDATE Rot SET EXPEXE = '5.0', TOTAL2 = '13.200' WHERE OrdrePas = 2");
    OrderEditor e = opened();
    // 12 stays on vault (now first) but leaves bars for beam.
    e.setRows(rowsOf({"R1", "L1", "12", "11", "L3", "13", "R2", "L3", "12"}));
    // No means that the existing results are kept; the 2 in the question is the number of stored
    // rows that have them.
    prompter.script({Answer::No});
    ASSERT_TRUE(e.GravarOrdreDePas());
    // The question, then the report of the performance with results that has no place now.
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_TRUE(prompter.asked()[0].text.contains(" 2 "));
    EXPECT_EQ(prompter.asked()[1].kind, PromptKind::Information);
    EXPECT_EQ(prompter.asked()[1].text, Texts::get(90002).arg(1));
    EXPECT_EQ(e.resultsWithoutPlace(), 1);
    const auto stored = rot("OrdrePas, Aparell, Num, TOTAL, Control, EXPEXE, TOTAL2");
    // Four gymnast rows from the grid plus the bars row that no longer has a place in it.
    ASSERT_EQ(stored.size(), 5);
    EXPECT_EQ(stored[0], "1|1|12|13.500|2|5.0|13.200");
    EXPECT_EQ(stored[1], "2|1|11|~|0|~|~");
    EXPECT_EQ(stored[3], "4|3|12|~|0|~|~");
    // Her bars score has no place now: it follows the new order and keeps its state.
    EXPECT_EQ(stored[4], "5|2|12|12.000|1|~|~");
}

// The results are erased only after two confirmations, and then both in Rot and in gim, including
// the team total, so that no total outlives the scores it came from.
TEST_F(OrderEditorTest, AgreeingTwiceErasesEveryResult)
{
    addNumbered({11});
    db->exec("UPDATE gim SET Salt1 = '13.500', Total = '13.500', EquipTotal = '40.000'");
    test::addRotRow(*db, 1, 0, 1, 1, 11, "13.500", 1);
    OrderEditor e = opened();
    e.setRows(rowsOf({"R1", "L1", "11"}));
    prompter.script({Answer::Yes, Answer::Yes});
    ASSERT_TRUE(e.GravarOrdreDePas());
    EXPECT_EQ(rot("Num, TOTAL, Control"), QStringList{"11|~|0"});
    EXPECT_TRUE(db->scalar("SELECT Salt1 FROM gim").isNull());
    EXPECT_TRUE(db->scalar("SELECT EquipTotal FROM gim").isNull());
}

// The check comes before anything is written: the stored row stays, the changes remain marked as
// unsaved and the current row moves to the top. A rotation 2 in first place, a list without a
// rotation and a subdivision without one are all refused.
TEST_F(OrderEditorTest, AnOrderWithoutItsFirstRotationIsNotSaved)
{
    test::addRotRow(*db, 1, 0, 1, 1, 11);
    for (const QStringList& grid : {QStringList{"R2", "L1", "11"}, QStringList{"S1", "R2", "L1", "11"},
                                    QStringList{"L1", "11"}, QStringList{"S1"}}) {
        prompter.clear();
        OrderEditor e = opened();
        e.setRows(rowsOf(grid), 2);
        e.ControlGravar = 1;
        EXPECT_FALSE(e.GravarOrdreDePas()) << grid.join(' ').toStdString();
        EXPECT_EQ(e.ControlGravar, 1);
        EXPECT_EQ(e.currentRow(), 0);
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].text, Texts::get(ptx::FirstRotationMissing));
        EXPECT_EQ(rot(), QStringList{"1|0|1|1|11"});
    }
    // An empty grid passes and leaves only the rows with results.
    OrderEditor e = opened();
    e.setRows({});
    EXPECT_TRUE(e.GravarOrdreDePas());
    // The one stored row had no results, so nothing of it is kept.
    EXPECT_TRUE(rot().isEmpty());
}

// The save has to be all or nothing. The failure comes from the database itself while the new
// order is being written, so the old rows must be restored with their scores.
TEST_F(OrderEditorTest, ASaveThatFailsChangesNothing)
{
    addNumbered({11, 12});
    test::addRotRow(*db, 1, 0, 1, 1, 11);
    test::addRotRow(*db, 2, 0, 1, 1, 12, "12.000", 1);
    // Refuses only gymnast 12 on apparatus 2, a row that the new order needs and the stored one
    // lacks. The row for 11 is let through, so the save can fail with part of its work done.
    db->exec("CREATE TRIGGER refuse BEFORE INSERT ON Rot WHEN NEW.Num = 12 AND NEW.Aparell = 2 "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    OrderEditor e = opened();
    e.setRows(rowsOf({"R1", "L1", "11", "L2", "12"}));
    e.ControlGravar = 1;
    prompter.script({Answer::No});
    EXPECT_FALSE(e.GravarOrdreDePas());
    EXPECT_EQ(e.ControlGravar, 1);
    EXPECT_EQ(rot("OrdrePas, Num, TOTAL"), (QStringList{"1|11|~", "2|12|12.000"}));
    // The first entry is the question about the existing result, answered No; the second is the
    // report of the failure.
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_TRUE(prompter.asked()[1].text.startsWith(Texts::get(ptx::OrderNotSaved)));
}

// Closing rewrites Rot directly. Subdivisions are numbered from 1 without gaps in running order,
// so 0, 0, 2, 2, 5 become 1, 1, 2, 2, 3, and the rows without a subdivision get one of their own.
// The rest row, apparatus 5, gets Control 1, while the others stay at 0.
TEST_F(OrderEditorTest, ClosingMarksRestsAndRenumbersMixedSubdivisions)
{
    test::addRotRow(*db, 1, 0, 1, 1, 11);
    test::addRotRow(*db, 2, 0, 1, 5, 12);
    test::addRotRow(*db, 3, 2, 1, 1, 13);
    test::addRotRow(*db, 4, 2, 1, 1, 14);
    test::addRotRow(*db, 5, 5, 1, 1, 15);
    OrderEditor e = opened();
    e.closeSteps();
    EXPECT_EQ(rot("Subdivisio, Control"), (QStringList{"1|0", "1|1", "2|0", "2|0", "3|0"}));
    EXPECT_TRUE(prompter.asked().isEmpty());
}
