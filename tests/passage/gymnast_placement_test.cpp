// One gymnast taken out of the order of passage and placed in it, and her record.
#include "common/database.h"
#include "common/row_table.h"
#include "common/texts.h"
#include "passage/gymnast_placement.h"
#include "passage/gymnast_record.h"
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

class PlacementTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        test::IsolatedTest::SetUp();
        Texts::setLanguage(1);
        db = test::makePassageCompetition(path("c.mdb"));
        for (int n : {11, 12, 13, 14, 21, 22, 31, 51, 52, 53, 99})
            test::addPassageGymnast(*db, n, QStringLiteral("G%1").arg(n), "A");
        editor.open(*db);
    }
    Placement at(int subdivision, int list, const QList<int>& sequence, const QString& reference, bool atEnd = false,
                 bool interleaved = false)
    {
        Placement p;
        p.subdivision = subdivision;
        p.list = list;
        p.lists = sequence;
        p.reference = reference;
        p.atEnd = atEnd;
        p.interleavedRests = interleaved;
        return p;
    }
    std::unique_ptr<Database> db;
    OrderEditor editor;
};

} // namespace

TEST_F(PlacementTest, PlacedBeforeAGymnastOrAtTheEndAndCarriedThroughTheRotations)
{
    struct Case {
        const char* name;
        QStringList grid;
        Placement placement;
        QStringList expected;
    };
    const QStringList twoLists = {"R1", "L1", "11", "12", "13", "L2", "21", "22", "R2", "L1", "22", "21", "L2", "12", "13", "11"};
    const QList<Case> cases = {
        {"before B in A, B, C", twoLists, at(0, 1, {1, 2}, "12"),
         {"R1 L1: 11 14 12 13", "R1 L2: 21 22", "R2 L1: 22 21", "R2 L2: 14 12 13 11"}},
        {"before the first", twoLists, at(0, 1, {1, 2}, "11"),
         {"R1 L1: 14 11 12 13", "R1 L2: 21 22", "R2 L1: 22 21", "R2 L2: 11 12 13 14"}},
        {"at the end", twoLists, at(0, 1, {1, 2}, "13", true),
         {"R1 L1: 11 12 13 14", "R1 L2: 21 22", "R2 L1: 22 21", "R2 L2: 12 13 14 11"}},
        {"after a rest the group keeps its order",
         {"R1", "L1", "11", "L2", "21", "L5", "51", "52", "R2", "L1", "51", "52", "L2", "11", "L5", "21", "R3", "L1", "21",
          "L2", "52", "51", "L5", "11"},
         at(0, 5, {1, 2, 5}, "52"),
         {"R1 L1: 11", "R1 L2: 21", "R1 L5: 51 14 52", "R2 L1: 51 14 52", "R2 L2: 11", "R2 L5: 21", "R3 L1: 21",
          "R3 L2: 14 52 51", "R3 L5: 11"}},
    };
    for (const Case& c : cases) {
        editor.setRows(rowsOf(c.grid));
        GymnastPlacement placement(editor);
        ASSERT_TRUE(placement.place("14", c.placement, false)) << c.name;
        EXPECT_EQ(lists(editor.rows()), c.expected) << c.name;
    }
}

TEST_F(PlacementTest, AGymnastAlreadyPlacedIsTakenOutFirst)
{
    editor.setRows(rowsOf({"R1", "L1", "11", "12", "13", "L2", "21", "R2", "L1", "21", "L2", "12", "13", "11"}));
    GymnastPlacement placement(editor);
    ASSERT_TRUE(placement.place("12", at(0, 2, {1, 2}, "21", true), false));
    EXPECT_EQ(lists(editor.rows()), (QStringList{"R1 L1: 11 13", "R1 L2: 21 12", "R2 L1: 12 21", "R2 L2: 13 11"}));
}

TEST_F(PlacementTest, TakingHerOutRebuildsEveryLaterList)
{
    struct Case {
        const char* name;
        QStringList grid;
        QString number;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"a group of three",
         {"R1", "L1", "11", "12", "13", "L2", "21", "R2", "L1", "21", "L2", "12", "13", "11"}, "12",
         {"R1 L1: 11 13", "R1 L2: 21", "R2 L1: 21", "R2 L2: 13 11"}},
        {"alone in her list: the later lists keep their headers", {"R1", "L1", "11", "L2", "21", "R2", "L1", "21", "L2", "11"},
         "11", {"R1 L1:", "R1 L2: 21", "R2 L1: 21", "R2 L2:"}},
        {"not in the order", {"R1", "L1", "11"}, "99", {"R1 L1: 11"}},
        {"rows without a number keep their places",
         {"R1", "L1", "11", "-", "12", "L2", "21", "R2", "L1", "21", "L2", "-", "12", "11"}, "11",
         {"R1 L1: - 12", "R1 L2: 21", "R2 L1: 21", "R2 L2: 12 -"}},
        {"her list is the last of the grid", {"R1", "L1", "21", "L2", "11", "12", "R2", "L1", "11", "12", "L2", "21"}, "12",
         {"R1 L1: 21", "R1 L2: 11", "R2 L1: 11", "R2 L2: 21"}},
    };
    for (const Case& c : cases) {
        editor.setRows(rowsOf(c.grid));
        GymnastPlacement placement(editor);
        placement.remove(c.number);
        EXPECT_EQ(lists(editor.rows()), c.expected) << c.name;
    }
}

// The rotation rule as the lists are carried: a group keeps its order into the rotation after a
// rest list and turns by one place on every other change; in a team order a club's gymnasts
// move together and a gymnast out of the team results moves alone.
TEST_F(PlacementTest, TakenOutTheGroupTurnsByTheRotationRule)
{
    editor.setRows(rowsOf({"R1", "L1", "11", "12", "13", "14", "R2", "L5", "12", "13", "14", "11", "R3", "L2", "12", "13",
                           "14", "11", "R4", "L3", "13", "14", "11", "12"}));
    GymnastPlacement individual(editor);
    QList<int> told; // the share of the grid scanned, told as the scan goes
    editor.progress = [&](int percent) { told << percent; };
    individual.remove("12");
    editor.progress = {};
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.front(), 1);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_LE(told.back(), 100);
    EXPECT_GT(told.back(), 50);
    EXPECT_EQ(lists(editor.rows()), (QStringList{"R1 L1: 11 13 14", "R2 L5: 13 14 11", "R3 L2: 13 14 11", "R4 L3: 14 11 13"}));

    const QList<std::tuple<int, QString, bool>> teamGymnasts = {
        {60, "A", false}, {61, "A", false}, {62, "B", false}, {63, "B", false}, {64, "C", true}};
    for (const auto& [n, club, out] : teamGymnasts)
        test::addPassageGymnast(*db, n, QStringLiteral("T%1").arg(n), club, {}, {}, out);
    ASSERT_TRUE(editor.setTeamMode(true));
    editor.setRows(rowsOf({"R1", "L1", "60:A", "61:A", "62:B", "63:B", "64:C", "R2", "L2", "61:A", "60:A", "R3", "L3",
                           "60:A", "R4", "L4", "64:C", "60:A"}));
    GymnastPlacement team(editor);
    team.remove("60");
    EXPECT_EQ(lists(editor.rows()),
              (QStringList{"R1 L1: 61 62 63 64", "R2 L2: 62 63 64 61", "R3 L3: 64 61 62 63", "R4 L4: 61 62 63 64"}));
}

TEST_F(PlacementTest, APlaceKeptForAClubKeepsItsOwnClubWhenItsListIsCarried)
{
    OrderRows grid = rowsOf({"R1", "L1", "11:A", "-X", "12:A", "L2", "21:A", "R2", "L1", "21:A", "L2", "-X", "12:A", "11:A"});
    grid[3].category = QStringLiteral("Cat X");
    grid[3].group = QStringLiteral("G X");
    editor.setRows(grid);
    GymnastPlacement placement(editor);
    placement.remove(QStringLiteral("11"));
    EXPECT_EQ(shape(editor.rows()), (QStringList{"R1", "L1", "-X", "12", "L2", "21", "R2", "L1", "21", "L2", "12", "-X"}));
    const OrderRow& kept = editor.row(editor.rowCount() - 1);
    EXPECT_EQ(kept.category, QStringLiteral("Cat X"));
    EXPECT_EQ(kept.group, QStringLiteral("G X"));
}

TEST_F(PlacementTest, PlacedInANewList)
{
    struct Case {
        const char* name;
        QStringList grid;
        Placement placement;
        bool newSubdivision;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"a new subdivision 3 goes between 2 and 5",
         {"S1", "R1", "L1", "11", "S2", "R1", "L1", "12", "S5", "R1", "L1", "13"}, at(3, 1, {1, 2, 3, 4}, {}), true,
         {"S1", "R1", "L1", "11", "S2", "R1", "L1", "12", "S3", "R1", "L1", "14", "R2", "L2", "14", "R3", "L3", "14", "R4",
          "L4", "14", "S5", "R1", "L1", "13"}},
        {"subdivision 1 in an order stored without subdivisions",
         {"R1", "L1", "11", "R2", "L2", "11"}, at(1, 2, {1, 2}, {}), true,
         {"S1", "R1", "L2", "14", "R2", "L1", "14", "S2", "R1", "L1", "11", "R2", "L2", "11"}},
        {"subdivision 3 after an order stored without subdivisions",
         {"R1", "L1", "11"}, at(3, 1, {1}, {}), true, {"S1", "R1", "L1", "11", "S3", "R1", "L1", "14"}},
        {"an empty order without subdivisions", {}, at(0, 1, {1, 2}, {}), true, {"R1", "L1", "14", "R2", "L2", "14"}},
        {"an empty starting list: the rest goes where interleaved rests go",
         {"S1", "R1", "L1", "11", "L2", "12", "L3", "13", "L4", "21", "R2", "L1", "21", "L2", "11", "L3", "12", "L4", "13"},
         at(1, 5, {1, 2, 5, 3, 4}, {}, false, true), false,
         {"S1", "R1", "L1", "11", "L2", "12", "L5", "14", "L3", "13", "L4", "21", "R2", "L1", "21", "L2", "11", "L3", "12",
          "L3", "14", "L4", "13", "R3", "L4", "14", "R4", "L1", "14", "R5", "L2", "14"}},
        {"a missing rotation header goes where its rotation belongs",
         {"S1", "R1", "L1", "11", "S2", "R1", "L1", "12"}, at(1, 2, {1, 2}, {}), false,
         {"S1", "R1", "L1", "11", "L2", "14", "R2", "L1", "14", "S2", "R1", "L1", "12"}},
    };
    for (const Case& c : cases) {
        OrderEditor fresh;
        fresh.open(*db);
        fresh.setRows(rowsOf(c.grid), 0);
        GymnastPlacement placement(fresh);
        ASSERT_TRUE(placement.place("14", c.placement, c.newSubdivision)) << c.name;
        EXPECT_EQ(shape(fresh.rows()), c.expected) << c.name;
    }
}

TEST_F(PlacementTest, AReferenceOrSubdivisionNotFoundChangesNothing)
{
    const QStringList grid = {"S1", "R1", "L1", "11", "14", "R2", "L1", "14", "11"};
    for (const Placement& p : {at(1, 1, {1}, "77"), at(4, 1, {1}, {})}) {
        editor.setRows(rowsOf(grid));
        const auto free = editor.freeSubdivisions();
        GymnastPlacement placement(editor);
        EXPECT_FALSE(placement.place("14", p, false));
        EXPECT_EQ(shape(editor.rows()), grid);
        EXPECT_EQ(editor.freeSubdivisions(), free);
    }
}

TEST_F(PlacementTest, HerRecordAndHerRotRowsAreWrittenTogether)
{
    test::addRotRow(*db, 1, 0, 1, 1, 11);
    test::addRotRow(*db, 2, 0, 2, 2, 11);
    const qint64 key = RowTable::read(*db, "gim", {"Dorsal"}).key(0);
    GymnastFields f;
    f.name = "Nova Anna";
    f.category = "Aleví";
    f.club = "B";
    f.licence = "555";
    const GymnastSave saved = saveGymnast(*db, key, f, 10);
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    EXPECT_EQ(saved.number, "11");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Rot WHERE Nom = 'Nova Anna' AND Club = 'B' AND Categoria = 'Aleví'").toInt(), 2);

    // A name another gymnast has, letter case aside, is refused and nothing is written.
    f.name = "g12";
    const GymnastSave refused = saveGymnast(*db, key, f, 10);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, Texts::get(ptx::TheGymnast) + " g12 " + Texts::get(ptx::AlreadyIn));
    EXPECT_EQ(db->scalar("SELECT cognoms FROM gim WHERE Dorsal = 11").toString(), "Nova Anna");
    // Changing only the letter case of her own name passes.
    f.name = "NOVA ANNA";
    EXPECT_TRUE(saveGymnast(*db, key, f, 10).ok);
    // A licence another gymnast has is refused.
    db->exec("UPDATE gim SET Licencia = 777 WHERE Dorsal = 12");
    f.licence = "777";
    EXPECT_EQ(saveGymnast(*db, key, f, 10).message, Texts::get(ptx::LicenceInUse));
    // A new gymnast takes the next free number.
    GymnastFields n;
    n.name = "Una altra";
    n.category = "Aleví";
    n.club = "C";
    const GymnastSave added = saveGymnast(*db, 0, n, 11);
    ASSERT_TRUE(added.ok);
    EXPECT_EQ(added.number, "15");
}

TEST_F(PlacementTest, ShapeOfAStoredSubdivision)
{
    int order = 0;
    for (int code : {1, 2, 5, 3, 4, 6}) {
        ++order;
        test::addRotRow(*db, order, 1, 1, code, 10 + order);
    }
    for (int code : {1, 3, 4}) {
        ++order;
        test::addRotRow(*db, order, 2, 1, code, 10 + order);
    }
    const auto one = storedShape(*db, 1);
    ASSERT_TRUE(one.has_value());
    EXPECT_FALSE(one->noBars);
    EXPECT_EQ(one->rests, 2);
    EXPECT_EQ(one->interleaved, std::optional<bool>(true));
    const auto two = storedShape(*db, 2);
    ASSERT_TRUE(two.has_value());
    EXPECT_TRUE(two->noBars);
    EXPECT_EQ(two->rests, 0);
    EXPECT_FALSE(storedShape(*db, 3).has_value());
    EXPECT_EQ(listSequence(false, 2, false), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(listSequence(false, 2, true), (QList<int>{1, 2, 5, 3, 4, 6}));
    EXPECT_EQ(listSequence(true, 1, false), (QList<int>{1, 3, 4, 5}));
    const Positions p = positionsOf(*db, 1, 3, "14");
    EXPECT_TRUE(p.entries.empty());
    EXPECT_EQ(p.selected, 0);
}
