// The check of the stored order of passage.
#include "common/database.h"
#include "common/texts.h"
#include "passage/order_check.h"
#include "passage/order_editor.h"
#include "passage_fixture.h"
#include "test_support.h"

using namespace kta;

// Checks the report that checkOrder() makes by comparing the gymnasts of gim with their places in
// Rot. Each test writes both tables, directly or by saving from an OrderEditor, and then reads the
// lists of the report: missing, incomplete, duplicated and twice in a rotation. The lines are
// written in the language set at the time of the call.
class OrderCheckTest : public test::IsolatedTest {};

TEST_F(OrderCheckTest, ReportsMissingIncompleteDuplicatedAndTwiceInARotation)
{
    Texts::setLanguage(1);
    auto db = test::makePassageCompetition(path("c.mdb"));
    // She has no row in Rot, so her line must come from gim, with capitals that also reach the
    // accented letter.
    test::addPassageGymnast(*db, 10, "Anna", "Club A", "Aleví", "G1");
    test::addPassageGymnast(*db, 11, "Berta", "Club B", "Infantil");
    test::addPassageGymnast(*db, 12, "Carla", "Club C", "Infantil");
    test::addPassageGymnast(*db, 13, "Dana", "Club D", "Infantil");
    test::addPassageGymnast(*db, 14, "", "Club D", "Infantil"); // no name: left out
    int order = 0;
    // 11: complete with a rest; 12: bars missing and vault twice; 13: twice in rotation 2 of
    // subdivision 1; a number that belongs to no gymnast is not reported.
    for (int ap : {1, 2, 3, 4, 5})
        test::addRotRow(*db, ++order, 1, ap, ap, 11);
    // Rotations 1 to 4 take vault, beam, floor and vault again, so one gymnast appears in two
    // lists of the report.
    int rotation = 0;
    for (int ap : {1, 3, 4, 1})
        test::addRotRow(*db, ++order, 1, ++rotation, ap, 12);
    // Her four apparatuses are complete; only the rotations 1, 2, 2, 3 are wrong, so she must not
    // be reported as incomplete.
    test::addRotRow(*db, ++order, 1, 1, 1, 13);
    test::addRotRow(*db, ++order, 1, 2, 2, 13);
    test::addRotRow(*db, ++order, 1, 2, 3, 13);
    test::addRotRow(*db, ++order, 1, 3, 4, 13);
    test::addRotRow(*db, ++order, 1, 1, 1, 99);
    // The other three lists take the name, club and category from the Rot rows, hence X, Y and Z
    // and not Carla or Dana.
    db->exec("UPDATE Rot SET Nom = 'x', Club = 'y', Categoria = 'z'");

    const OrderCheckReport r = checkOrder(*db);
    EXPECT_EQ(r.missing, QStringList{"FALTA LA GIMNASTA : 10  ANNA  CLUB A  ALEVÍ  G1"});
    EXPECT_EQ(r.incomplete, QStringList{"FALTA L'APARELL DE PARAL-LELES : 12  X  Y  Z"});
    EXPECT_EQ(r.duplicated, QStringList{"DUPLICAT L'APARELL DE SALT : 12  X  Y  Z"});
    EXPECT_EQ(r.twiceInRotation, QStringList{"DUPLICAT EN LA ROTACIÓ Nº 2 / SUBDIVISIÓ Nº 1 : 13  X  Y  Z"});
    EXPECT_FALSE(r.allClear());

    Texts::setLanguage(3);
    const OrderCheckReport en = checkOrder(*db);
    EXPECT_EQ(en.incomplete, QStringList{"BARS APPARATUS MISSING : 12  X  Y  Z"});
    Texts::setLanguage(1);
}

TEST_F(OrderCheckTest, AnEmptyOrderMissesEveryoneAndACompleteOneIsClear)
{
    auto db = test::makePassageCompetition(path("c.mdb"));
    test::addPassageGymnast(*db, 10, "Anna", "A");
    test::addPassageGymnast(*db, 11, "Berta", "B");
    // A gymnast without any row is missing, not incomplete, so she is reported once.
    EXPECT_EQ(checkOrder(*db).missing.size(), 2);
    EXPECT_TRUE(checkOrder(*db).incomplete.isEmpty());
    int order = 0;
    for (int n : {10, 11})
        for (int ap = 1; ap <= 4; ++ap)
            test::addRotRow(*db, ++order, 0, ap, ap, n);
    EXPECT_TRUE(checkOrder(*db).allClear());
    EXPECT_EQ(orderCheckAllClearTexts().size(), 4);
}

TEST_F(OrderCheckTest, ResultsLeftWithoutAPlaceAreReported)
{
    auto db = test::makePassageCompetition(path("c.mdb"));
    for (int n : {11, 12})
        test::addPassageGymnast(*db, n, QStringLiteral("G%1").arg(n), "A");
    // 12 scored on bars in rotation 2, then is moved to beam in every rotation.
    test::addRotRow(*db, 1, 0, 1, 1, 11);
    test::addRotRow(*db, 2, 0, 1, 2, 12);
    test::addRotRow(*db, 3, 0, 2, 2, 11);
    test::addRotRow(*db, 4, 0, 2, 1, 12);
    // This puts the score on the bars row of 12.
    db->exec("UPDATE Rot SET TOTAL = '12.000' WHERE OrdrePas = 2");
    OrderEditor e;
    e.open(*db);
    // Neither rotation has list 2 any more, so the score on bars has no place to go with.
    e.setRows(test::rowsOf({"R1", "L1", "11", "L3", "12", "R2", "L3", "11", "L1", "12"}));
    // The answer must be waiting before the save, which asks a question.
    prompter.script({Answer::No});
    ASSERT_TRUE(e.GravarOrdreDePas());
    const OrderCheckReport r = checkOrder(*db);
    ASSERT_EQ(r.duplicated.size(), 1);
    EXPECT_TRUE(r.duplicated[0].startsWith(Texts::get(51001) + " " + Texts::get(67).toUpper() + " : 12"));
}
