// The draw of the order of passage: the plan and the two draws into the editor.
#include "common/database.h"
#include "common/texts.h"
#include "passage/order_draw.h"
#include "passage/order_editor.h"
#include "passage/passage_texts.h"
#include "passage/random_source.h"
#include "passage_fixture.h"
#include "test_support.h"

#include <algorithm>

#include <QSet>

using namespace kta;
using test::lists;
using test::shape;

namespace {

// Checks the plan of a draw and the draw itself. A draw takes two steps that share one random
// source: SortejarOrdreDePas() reads the gymnasts and returns a plan or a refusal, and runDraw()
// then fills an opened OrderEditor by that plan. The tests of sizes and texts call planDraw()
// alone, with groups and totals of their own. What was drawn is read from the rows of the editor,
// mostly through sizes(), and the stored order changes only when the editor saves.
class OrderDrawTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        test::IsolatedTest::SetUp();
        Texts::setLanguage(1);
        db = test::makePassageCompetition(path("c.mdb"));
    }
    // Gymnasts numbered from 10, in clubs of the sizes given ("C1", "C2", ...).
    void addClubs(const QList<int>& sizes)
    {
        // Numbers run on across the clubs: {5, 6, 7} gives C1 10 to 14, C2 15 to 20 and C3 21 to
        // 27. The categories alternate between Cat0 and Cat1.
        int n = 10;
        for (int c = 0; c < sizes.size(); ++c)
            for (int i = 0; i < sizes[c]; ++i, ++n)
                test::addPassageGymnast(*db, n, QStringLiteral("G%1").arg(n), QStringLiteral("C%1").arg(c + 1),
                                        QStringLiteral("Cat%1").arg(c % 2));
    }
    // The number of gymnasts of each list, per subdivision: "S1: 3 3 2 2".
    static QStringList sizes(const OrderRows& rows)
    {
        QStringList out;
        QString line;
        // -1 means that no list is open, so that an empty list can still be written as 0.
        int count = -1;
        auto flushList = [&] {
            if (count >= 0)
                line += QLatin1Char(' ') + QString::number(count);
            count = -1;
        };
        for (const OrderRow& r : rows) {
            // A rotation opens a line only when none is open, that is, in an order without
            // subdivisions, shown as S0. Further rotations go on in the same line.
            if (r.kind == OrderRowKind::Subdivision || (r.kind == OrderRowKind::Rotation && line.isEmpty())) {
                flushList();
                if (!line.isEmpty())
                    out << line;
                line = r.kind == OrderRowKind::Subdivision ? QStringLiteral("S%1:").arg(r.number) : QStringLiteral("S0:");
            } else if (r.kind == OrderRowKind::List) {
                flushList();
                count = 0;
            } else if (r.isGymnast()) {
                ++count;
            }
        }
        // No row follows the last list, so it and its line are closed here.
        flushList();
        if (!line.isEmpty())
            out << line;
        return out;
    }
    OrderEditor opened()
    {
        OrderEditor e;
        e.open(*db);
        return e;
    }
    std::unique_ptr<Database> db;
};

std::vector<DrawGroup> equalGroups(int count, int size)
{
    std::vector<DrawGroup> g;
    for (int i = 0; i < count; ++i)
        g.push_back({QStringLiteral("C%1").arg(i), size});
    return g;
}

} // namespace

TEST_F(OrderDrawTest, PlanSizesForManyCounts)
{
    struct Case {
        const char* name;
        int gymnasts;
        int subdivisions;
        int rests;
        int subdivisionsAfter;
        int perList;
        bool approximate;
    };
    // A subdivision needs more than 8 gymnasts: 50 fill at most 6, and 12 or 9 make a single
    // group, written as 0. The size is the total divided by the lists, rounded up: 61 over 3 x (4
    // + 1) = 15 lists gives 5. It is approximate when the division leaves a remainder, while 60
    // over 20 lists is exactly 3.
    const QList<Case> cases = {
        {"60 in 5 subdivisions", 60, 5, 0, 5, 3, false},
        {"12 in 2 subdivisions is one", 12, 2, 0, 0, 3, false},
        {"61 in 3 subdivisions with a rest", 61, 3, 1, 3, 5, true},
        {"10 without subdivisions", 10, 0, 0, 0, 3, true},
        {"20 subdivisions stay with enough gymnasts", 200, 20, 2, 20, 2, true},
        {"20 subdivisions fall to what the gymnasts fill", 50, 20, 0, 6, 3, true},
        {"9 gymnasts are one subdivision", 9, 3, 0, 0, 3, true},
    };
    for (const Case& c : cases) {
        DrawOptions o;
        o.subdivisions = c.subdivisions;
        o.rests = c.rests;
        // Without grouping the plan needs no groups, just the total.
        const DrawPlan p = planDraw(o, {}, c.gymnasts);
        EXPECT_FALSE(p.refused) << c.name;
        EXPECT_EQ(p.subdivisions, c.subdivisionsAfter) << c.name;
        EXPECT_EQ(p.GimnastesPerLlista, c.perList) << c.name;
        EXPECT_EQ(p.approximate, c.approximate) << c.name;
        EXPECT_EQ(p.TotalGimnastes, c.gymnasts) << c.name;
    }
    DrawOptions o;
    o.subdivisions = 5;
    EXPECT_EQ(planDraw(o, {}, 60).text,
              "Aquesta competició està formada per 5 subdivisions anb 4 rotacions. Els grups són de 3 gimnastes, "
              "per un total de 60.");
    o.subdivisions = 3;
    o.rests = 1;
    EXPECT_TRUE(planDraw(o, {}, 61).text.contains("de 5 gimnastes (Aprox.), per un total de 61."));
}

// Subdivisions chosen that the plan cannot keep: the plan's text begins with why and with what
// the draw makes instead; subdivisions kept, or none chosen, add nothing.
TEST_F(OrderDrawTest, ThePlanSaysWhyItDoesNotKeepTheSubdivisionsChosen)
{
    // why is the whole first line of the text, with its line break, so the usual sentence must
    // start right after it.
    const struct {
        const char* name;
        int gymnasts;
        int subdivisions;
        bool wholeGroups;
        const char* why; // "" when nothing is said
    } cases[] = {
        {"16 gymnasts in 2", 16, 2, false,
         "No es poden fer 2 subdivisions amb 16 gimnastes: cada subdivisió ha de tenir més de 8 gimnastes. El sorteig "
         "no fa cap subdivisió.\n"},
        {"50 gymnasts in 20", 50, 20, false,
         "No es poden fer 20 subdivisions amb 50 gimnastes: cada subdivisió ha de tenir més de 8 gimnastes. El sorteig "
         "fa 6 subdivisions.\n"},
        {"60 gymnasts in 5 are kept", 60, 5, false, ""},
        {"none chosen", 16, 0, false, ""},
        {"10 whole clubs in 5", 40, 5, true, "5 subdivisions no encaixen amb els 10 blocs de grups sencers. El sorteig fa 2 subdivisions.\n"},
        {"10 whole clubs, none chosen", 40, 0, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawOptions o;
        o.subdivisions = c.subdivisions;
        // Stays empty unless whole groups are asked for; then ten clubs of 4 match the 40 gymnasts
        // of those cases.
        std::vector<DrawGroup> groups;
        if (c.wholeGroups) {
            o.groupingField = "Club";
            o.wholeGroups = true;
            groups = equalGroups(10, 4);
        }
        const DrawPlan p = planDraw(o, groups, c.gymnasts);
        ASSERT_FALSE(p.refused);
        const QString why = QString::fromUtf8(c.why);
        EXPECT_TRUE(p.text.startsWith(why)) << p.text.toStdString();
        // When nothing is to be explained the check above passes for any text; this one proves
        // that nothing was put before the usual sentence.
        EXPECT_TRUE(p.text.mid(why.size()).startsWith(Texts::get(ptx::CompetitionMadeOf))) << p.text.toStdString();
    }
}

TEST_F(OrderDrawTest, PlanOfWholeGroups)
{
    struct Case {
        const char* name;
        int groups;
        int subgroups;
        int subdivisions;
        int rests;
        int subdivisionsAfter;
        int restsAfter;
        int blocks;
        bool refused;
    };
    // Blocks are the groups divided by the subgroups, rounded up: 109 clubs in pairs make 55. They
    // must fill subdivisions of 4 lists plus rests exactly: 10 = 2 x (4 + 1), 8 = 2 x 4 and 54 = 9
    // x (4 + 2). More than 54 blocks are refused.
    const QList<Case> cases = {
        {"10 clubs: 2 subdivisions with a rest", 10, 1, 0, 0, 2, 1, 10, false},
        {"a layout that fits stays", 10, 1, 2, 1, 2, 1, 10, false},
        {"8 clubs in 2 subdivisions", 8, 1, 0, 0, 2, 0, 8, false},
        {"54 blocks are drawn", 54, 1, 0, 0, 9, 2, 54, false},
        {"55 clubs are too many", 55, 1, 0, 0, 0, 0, 55, true},
        {"108 clubs in pairs are 54 blocks", 108, 2, 0, 0, 9, 2, 54, false},
        {"109 clubs in pairs are too many", 109, 2, 0, 0, 0, 0, 55, true},
    };
    for (const Case& c : cases) {
        DrawOptions o;
        o.groupingField = "Club";
        o.wholeGroups = true;
        o.subgroups = c.subgroups;
        o.subdivisions = c.subdivisions;
        o.rests = c.rests;
        const DrawPlan p = planDraw(o, equalGroups(c.groups, 4), c.groups * 4);
        EXPECT_EQ(p.refused, c.refused) << c.name;
        EXPECT_EQ(p.NombreBlocs, c.blocks) << c.name;
        // A refused plan has a message and the number of blocks; its layout is not looked at, so
        // the zeros in those cases are not compared.
        if (c.refused) {
            EXPECT_EQ(p.message, Texts::get(ptx::MoreThan54) + " Club.") << c.name;
            continue;
        }
        EXPECT_EQ(p.subdivisions, c.subdivisionsAfter) << c.name;
        EXPECT_EQ(p.rests, c.restsAfter) << c.name;
    }
    DrawOptions o;
    o.groupingField = "Club";
    o.wholeGroups = true;
    // Groups of different sizes are told as a range, from the smallest to the largest.
    EXPECT_TRUE(planDraw(o, {{"A", 3}, {"B", 5}}, 8).text.contains(". Hi han 2 equips de 3 a 5 gimnastes, per un total"));
    o.subgroups = 2;
    // Three clubs in pairs make two blocks: A with B has 3 + 5 = 8 gymnasts and C stands alone
    // with 4. The text gives the larger size and marks it as approximate.
    EXPECT_TRUE(planDraw(o, {{"A", 3}, {"B", 5}, {"C", 4}}, 12).text.contains(
        "Hi han 2 agrupaments, de 2 equips cadescun d'ells, amb 8 gimnastes (Aprox.)"));
}

TEST_F(OrderDrawTest, NothingToDrawIsRefused)
{
    OrderEditor e = opened();
    SeededRandom random(1);
    // An empty competition is refused at the planning step, so there is nothing to pass to
    // runDraw().
    const DrawPlan p = SortejarOrdreDePas(*db, DrawOptions{}, random);
    EXPECT_TRUE(p.refused);
    EXPECT_EQ(p.message, Texts::get(ptx::NoGymnastToDraw));
}

TEST_F(OrderDrawTest, DrawWithoutGroupingFillsTheListsOnceEach)
{
    struct Case {
        const char* name;
        int gymnasts;
        int subdivisions;
        int rests;
        bool interleave;
        QStringList sizes;
    };
    // The remainder is spread twice, first over the subdivisions and then over their lists, the
    // first ones taking one more. 50 in three gives 17, 17 and 16, and 17 over four lists gives 5
    // 4 4 4. Two rests add two lists, so 12 gymnasts fill six lists of 2.
    const QList<Case> cases = {
        {"10 without subdivisions", 10, 0, 0, false, {"S0: 3 3 2 2"}},
        {"23 in two subdivisions", 23, 2, 0, false, {"S1: 3 3 3 3", "S2: 3 3 3 2"}},
        {"50 in three subdivisions", 50, 3, 0, false, {"S1: 5 4 4 4", "S2: 5 4 4 4", "S3: 4 4 4 4"}},
        {"two rests interleaved", 12, 0, 2, true, {"S0: 2 2 2 2 2 2"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        db = test::makePassageCompetition(path(QStringLiteral("d%1.mdb").arg(n++)));
        for (int g = 0; g < c.gymnasts; ++g)
            test::addPassageGymnast(*db, 10 + g, QStringLiteral("G%1").arg(g), "A");
        OrderEditor e = opened();
        DrawOptions o;
        o.subdivisions = c.subdivisions;
        o.rests = c.rests;
        o.interleaveRests = c.interleave;
        SeededRandom random(42);
        const DrawPlan plan = SortejarOrdreDePas(*db, o, random);
        ASSERT_FALSE(plan.refused) << c.name;
        runDraw(e, *db, o, plan, random);
        EXPECT_EQ(sizes(e.rows()), c.sizes) << c.name;
        // The draw fills the first rotation and leaves this mark for the completion called below.
        EXPECT_EQ(e.CompletarRotacions, 1);
        QSet<QString> seen;
        for (const OrderRow& r : e.rows())
            if (r.isGymnast())
                seen.insert(r.num);
        // The sizes already add up to the number of gymnasts, so as many different numbers means
        // that nobody was drawn twice or left out.
        EXPECT_EQ(seen.size(), c.gymnasts) << c.name;
        if (c.interleave) {
            QStringList order;
            for (const OrderRow& r : e.rows())
                if (r.kind == OrderRowKind::List)
                    order << QString::number(r.number);
            // Lists 5 and 6 are the rests; interleaving puts one after every two apparatuses.
            EXPECT_EQ(order, (QStringList{"1", "2", "5", "3", "4", "6"}));
        }
        // The completion then gives every gymnast one place per rotation.
        e.RotarNouAutomatic();
        QHash<QString, int> places;
        for (const OrderRow& r : e.rows())
            if (r.isGymnast())
                ++places[r.num];
        // A rest counts as a place too: with two rests a gymnast passes through 4 + 2 = 6
        // rotations.
        for (auto it = places.cbegin(); it != places.cend(); ++it)
            EXPECT_EQ(it.value(), 4 + c.rests) << c.name << " " << it.key().toStdString();
    }
}

TEST_F(OrderDrawTest, TwoSeedsGiveDifferentOrdersAndOneSeedTheSameOrder)
{
    addClubs({20});
    // Each call starts with its own editor and its own random source, so that only the seed can
    // make a difference.
    auto drawn = [&](quint64 seed) {
        OrderEditor e = opened();
        SeededRandom random(seed);
        const DrawPlan plan = SortejarOrdreDePas(*db, DrawOptions{}, random);
        runDraw(e, *db, DrawOptions{}, plan, random);
        return shape(e.rows());
    };
    EXPECT_EQ(drawn(7), drawn(7));
    EXPECT_NE(drawn(7), drawn(8));
}

TEST_F(OrderDrawTest, DrawByClubKeepsEachClubTogether)
{
    addClubs({5, 6, 7});
    OrderEditor e = opened();
    DrawOptions o;
    o.groupingField = "Club";
    o.subdivisions = 2;
    SeededRandom random(3);
    const DrawPlan plan = SortejarOrdreDePas(*db, o, random);
    ASSERT_FALSE(plan.refused);
    ASSERT_EQ(plan.groups.size(), 3u);
    QList<int> told;
    // Set before the draw, which calls it once for each of the 18 gymnasts.
    e.progress = [&](int percent) { told << percent; };
    runDraw(e, *db, o, plan, random);
    // 18 gymnasts in two subdivisions are 9 each, and 9 over four lists is 3 2 2 2. Clubs may run
    // over from one list to the next.
    EXPECT_EQ(sizes(e.rows()), (QStringList{"S1: 3 2 2 2", "S2: 3 2 2 2"}));
    // The share placed is told as the draw goes, up to the whole.
    ASSERT_EQ(told.size(), 18);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), 100);
    // The clubs follow one another in the plan's order.
    QStringList clubs;
    // A club is added when it differs from the one before, so a club split in two would appear
    // twice and make the count more than 3.
    for (const OrderRow& r : e.rows())
        if (r.isGymnast() && (clubs.isEmpty() || clubs.back() != r.club))
            clubs << r.club;
    EXPECT_EQ(clubs.size(), 3);
    EXPECT_EQ(clubs[0], plan.groups[0].value);
}

// A club written in other letters by some of its gymnasts is still one club: one group of the
// plan, drawn together, in every order of the groups.
TEST_F(OrderDrawTest, AClubIsOneGroupHoweverItsLettersAreCased)
{
    addClubs({3, 4});
    // Number 11 is in the middle of C1, so a comparison of exact letters would split that club or
    // lose her.
    db->exec(QStringLiteral("UPDATE gim SET Club = 'c1' WHERE Dorsal = 11"));
    for (const GroupOrder order : {GroupOrder::Random, GroupOrder::Ascending, GroupOrder::Descending}) {
        SCOPED_TRACE(static_cast<int>(order));
        OrderEditor e = opened();
        DrawOptions o;
        o.groupingField = "Club";
        o.order = order;
        SeededRandom random(5);
        const DrawPlan plan = SortejarOrdreDePas(*db, o, random);
        ASSERT_FALSE(plan.refused);
        ASSERT_EQ(plan.groups.size(), 2u);
        QList<int> groupSizes;
        for (const DrawGroup& g : plan.groups)
            groupSizes << g.size;
        // The order of the groups depends on the case, so only their sizes are compared.
        std::sort(groupSizes.begin(), groupSizes.end());
        EXPECT_EQ(groupSizes, (QList<int>{3, 4}));
        runDraw(e, *db, o, plan, random);
        QStringList clubs;
        int drawn = 0;
        for (const OrderRow& r : e.rows())
            if (r.isGymnast()) {
                ++drawn;
                // Compared without regard to case, as C1 and c1 must count as one run.
                if (clubs.isEmpty() || clubs.back().compare(r.club, Qt::CaseInsensitive) != 0)
                    clubs << r.club;
            }
        EXPECT_EQ(drawn, 7) << "every gymnast drawn";
        EXPECT_EQ(clubs.size(), 2) << clubs.join(QLatin1Char(' ')).toStdString();
    }
}

// Whole groups: one club per list. With the rests interleaved the rest list is the third of
// each rotation; the rest blocks used up, the later lists need none.
TEST_F(OrderDrawTest, WholeGroupsGiveOneClubPerList)
{
    addClubs({2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    struct Case {
        bool interleave;
        QStringList listClubs;
    };
    // Ascending order compares the names as text, so C10 comes between C1 and C2. Ten clubs fill 2
    // subdivisions of 5 lists; list 5 is the rest and holds a club like the others.
    const QList<Case> cases = {
        {false, {"1=C1", "2=C10", "3=C2", "4=C3", "5=C4", "1=C5", "2=C6", "3=C7", "4=C8", "5=C9"}},
        {true, {"1=C1", "2=C10", "5=C2", "3=C3", "4=C4", "1=C5", "2=C6", "5=C7", "3=C8", "4=C9"}},
    };
    for (const Case& c : cases) {
        OrderEditor e = opened();
        DrawOptions o;
        o.groupingField = "Club";
        o.wholeGroups = true;
        o.interleaveRests = c.interleave;
        o.order = GroupOrder::Ascending;
        SeededRandom random(5);
        const DrawPlan plan = SortejarOrdreDePas(*db, o, random);
        ASSERT_EQ(plan.subdivisions, 2);
        ASSERT_EQ(plan.rests, 1);
        runDraw(e, *db, o, plan, random);
        EXPECT_EQ(sizes(e.rows()), (QStringList{"S1: 2 2 2 2 2", "S2: 2 2 2 2 2"})) << c.interleave;
        QStringList listClubs;
        // The club is read from the row right after the list, which works because none of these
        // lists is empty.
        for (int r = 0; r + 1 < e.rowCount(); ++r)
            if (e.row(r).kind == OrderRowKind::List)
                listClubs << QString::number(e.row(r).number) + "=" + e.row(r + 1).club;
        EXPECT_EQ(listClubs, c.listClubs) << c.interleave;
    }
}

// Gymnasts without a number are left out of the order, but their group still takes its share
// of the lists: the lists that it would have filled stay empty.
TEST_F(OrderDrawTest, AGroupWithoutNumbersAddsNothingButTakesItsShare)
{
    addClubs({5, 6, 7});
    // The six gymnasts of C2 stay in gim and in the total, but have no number to be drawn with.
    db->exec("UPDATE gim SET Dorsal = NULL WHERE Club = 'C2'");
    OrderEditor e = opened();
    DrawOptions o;
    o.groupingField = "Club";
    o.order = GroupOrder::Ascending;
    o.subdivisions = 2;
    SeededRandom random(7);
    const DrawPlan plan = SortejarOrdreDePas(*db, o, random);
    ASSERT_FALSE(plan.refused);
    runDraw(e, *db, o, plan, random);
    // The lists still have room for 18. C1 fills the first 3 and 2; the places of C2 are the next
    // two lists and two places in the first list of S2, where C3 adds one before filling the rest.
    EXPECT_EQ(sizes(e.rows()), (QStringList{"S1: 3 2 0 0", "S2: 1 2 2 2"}));
    for (const OrderRow& r : e.rows()) {
        if (r.isGymnast()) {
            EXPECT_NE(r.club, "C2");
        }
    }
}

TEST_F(OrderDrawTest, TeamsOfAFixedSizeLeavePlacesForTheirClub)
{
    addClubs({6, 3});
    OrderEditor e = opened();
    // Team mode is set on the editor before the draw, as the rows to come are places of a club and
    // not gymnasts.
    ASSERT_TRUE(e.setTeamMode(true));
    DrawOptions o;
    o.teamCompetition = true;
    o.perTeam = 4;
    o.order = GroupOrder::Predefined;
    o.predefined = {"C2", "C1"};
    SeededRandom random(9);
    const DrawPlan plan = SortejarOrdreDePas(*db, o, random);
    ASSERT_FALSE(plan.refused);
    // A team has at most 4 places: C1 brings 4 of its 6 gymnasts and C2 all of its 3, so 7 in all.
    EXPECT_EQ(plan.TotalGimnastes, 7);
    ASSERT_EQ(plan.groups.size(), 2u);
    EXPECT_EQ(plan.groups[1].size, 4);
    EXPECT_TRUE(plan.text.contains("per un total de 7.")) << plan.text.toStdString();
    runDraw(e, *db, o, plan, random);
    QStringList places;
    for (const OrderRow& r : e.rows())
        if (r.isGymnast())
            places << (r.num.isEmpty() ? "-" + r.club : r.num);
    // A place has a club but no number, shown here as "-C2". The clubs keep the predefined order,
    // C2 first.
    EXPECT_EQ(places, (QStringList{"-C2", "-C2", "-C2", "-C1", "-C1", "-C1", "-C1"}));
    EXPECT_FALSE(e.insertTeamSlots);

    // A predefined order without any group cannot be drawn. The refusal carries no message, only
    // the flag to go back to the random order.
    o.predefined.clear();
    const DrawPlan none = SortejarOrdreDePas(*db, o, random);
    EXPECT_TRUE(none.refused);
    EXPECT_TRUE(none.randomOrderAgain);
    EXPECT_TRUE(none.message.isEmpty());
}

TEST_F(OrderDrawTest, ResultsAreClearedOnlyWithTheSavedOrder)
{
    addClubs({4});
    db->exec("UPDATE gim SET Total = '50.000', Salt1 = '13.000'");
    EXPECT_TRUE(anyResults(*db));
    OrderEditor e = opened();
    SeededRandom random(2);
    const DrawPlan plan = SortejarOrdreDePas(*db, DrawOptions{}, random);
    // The flag only marks the wish; the results are removed by GravarOrdreDePas() together with
    // the saving of the order.
    e.clearResultsOnSave = true;
    runDraw(e, *db, DrawOptions{}, plan, random);
    EXPECT_TRUE(anyResults(*db)); // nothing changes until the order is saved
    ASSERT_TRUE(e.GravarOrdreDePas());
    EXPECT_FALSE(anyResults(*db));
    EXPECT_TRUE(db->scalar("SELECT Salt1 FROM gim LIMIT 1").isNull());
    // One row for each of the four gymnasts, because the draw was saved without completing the
    // other rotations.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Rot").toInt(), 4);
}

TEST_F(OrderDrawTest, GroupingsThatSomeGymnastsLackAreNamed)
{
    test::addPassageGymnast(*db, 10, "a", "A", "Cat");
    // She lacks a club and gymnast 10 lacks a group, so one gymnast is enough to close a grouping.
    // The category, which both have, stays available.
    test::addPassageGymnast(*db, 11, "b", QString(), "Cat", "G");
    const GroupingAvailability a = groupingAvailability(*db);
    EXPECT_FALSE(a.club);
    EXPECT_TRUE(a.category);
    EXPECT_FALSE(a.group);
    // One line break means two lines, one for each grouping that is closed, with the clubs first.
    EXPECT_EQ(a.warning.count('\n'), 1);
    EXPECT_TRUE(a.warning.startsWith(Texts::get(ptx::NoGroupedDraw) + " EQUIPS. Hi han 1 "));
}
