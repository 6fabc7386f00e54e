// The timetable: time arithmetic, the timing tree with the times it stores, the schedule rows.
#include "common/database.h"
#include "common/texts.h"
#include "passage/order_editor.h"
#include "passage/timetable.h"
#include "passage_fixture.h"
#include "test_support.h"

using namespace kta;
using namespace kta::timetable;

namespace {

// Fixture for the timetable tests. Each test gets its own competition database, normally adds
// gymnasts, saves a running order through stored(), puts start times and durations into Horari,
// and then runs OmpliArbre. That call both returns the tree of text nodes and writes the rotation
// times into Rot, so a test checks the nodes directly and the written times through times(), which
// is only meaningful after the call. The pure time functions and alignSchedule are tested without
// building a tree.
class TimetableTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        test::IsolatedTest::SetUp();
        // The expected labels are compared literally (SALT, PREMIS, DESFILADA), so the language
        // has to be fixed before any tree is built.
        Texts::setLanguage(1);
        db = test::makePassageCompetition(path("c.mdb"));
    }
    // Saves an order given in the short form and reads it back as the editor loads it.
    OrderRows stored(const QStringList& shape)
    {
        // A second editor reloads the order from the database, so the tree is built from rows as
        // they were saved and not from the ones set in memory.
        OrderEditor e;
        e.open(*db);
        e.setRows(test::rowsOf(shape));
        // EXPECT and not ASSERT: GoogleTest's fatal assertions return without a value, so they do
        // not compile in a function that returns rows.
        EXPECT_TRUE(e.GravarOrdreDePas());
        OrderEditor again;
        again.open(*db);
        return again.rows();
    }
    // One line per rotation as "subdivision/rotation [warm-up start] [start - end]". NULL prints
    // as ~ and an empty string as nothing, because the tests tell the two apart.
    QStringList times()
    {
        QStringList out;
        // DISTINCT folds the many Rot rows of a rotation into one. If rows of the same rotation
        // held different times, an extra line would appear and the comparison would fail.
        for (const Row& r : db->select("SELECT DISTINCT Subdivisio, Rotacio, HEscalfament, HCompeticio FROM Rot "
                                       "ORDER BY Subdivisio, Rotacio"))
            out << QStringLiteral("%1/%2 [%3] [%4]")
                       .arg(r[0].toString(), r[1].toString(), r[2].isNull() ? "~" : r[2].toString(),
                            r[3].isNull() ? "~" : r[3].toString());
        return out;
    }
    std::unique_ptr<Database> db;
};

} // namespace

TEST_F(TimetableTest, TimeArithmetic)
{
    // Every form is padded to twelve characters, which keeps the columns of the tree aligned;
    // minutes after an hour take two digits, as in 65 giving 1 h.05.
    EXPECT_EQ(ConvertirMinuts(45), "     45 min.");
    EXPECT_EQ(ConvertirMinuts(120), "        2 h.");
    EXPECT_EQ(ConvertirMinuts(75), " 1 h.15 min.");
    EXPECT_EQ(ConvertirMinuts(65), " 1 h.05 min.");
    struct Case {
        const char* name;
        QString got, expected;
    };
    // Results are five characters wide, with a blank before a one-digit hour. A changeover adds
    // two minutes to the warm-up: 9:50 + 10 + 2 = 10:02. The length passed to SumarHoresRot and
    // SumarHoresSub includes the lead time before the start, so the end is start + length - lead:
    // 9:30 + 47 - 5 = 10:12, and 9:30 + 25 - 15 = 9:40.
    const QList<Case> cases = {
        {"a minute after 9:59", AfegirUnRotacio("9:59"), "10:00"},
        {"a minute after 23:59", AfegirUnRotacio("23:59"), " 0:00"},
        {"a bare hour", AfegirUnRotacio("9"), " 9:01"},
        {"typed minutes of 60 or more carry", AfegirUnRotacio("9:75"), "10:16"},
        {"a changeover and a warm-up", AfegirUnEscalfaRotacio("9:50", 10), "10:02"},
        {"a long warm-up carries every hour", AfegirUnEscalfaRotacio("9:58", 62), "11:02"},
        {"awards past midnight", SumarHoresPremis("23:50", 15), " 0:05"},
        {"24:00 reads as midnight", SumarHoresPremis("24:00", 0), " 0:00"},
        {"rotation end", SumarHoresRot("9:30", 47, 5).end, "10:12"},
        {"rotation warm-up", SumarHoresRot("9:30", 47, 5).start, " 9:25"},
        {"rotation without warm-up", SumarHoresRot("9:30", 47, 0).end, "10:17"},
        {"no warm-up, no warm-up start", SumarHoresRot("9:30", 47, 0).start, ""},
        {"a warm-up before midnight", SumarHoresRot(" 0:12", 40, 20).start, "23:52"},
        {"an hour's rotation", SumarHoresRot("9:00", 60, 0).end, "10:00"},
        {"subdivision start", SumarHoresSub("9:30", 25, 15).start, " 9:15"},
        {"subdivision end", SumarHoresSub("9:30", 25, 15).end, " 9:40"},
        {"a start before midnight", SumarHoresSub("0:10", 30, 15).start, "23:55"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;

    // Minutes and seconds become hundredths of a minute, cut off and not rounded: 1'10 is 116.67
    // and gives 116. An empty timing counts as three minutes.
    EXPECT_EQ(timingHundredths("6'50"), 683);
    EXPECT_EQ(timingHundredths("1'10"), 116);
    EXPECT_EQ(timingHundredths("1'"), 100);
    EXPECT_EQ(timingHundredths("3'"), 300);
    EXPECT_EQ(timingHundredths(""), 300);
    // Warm-up plus time per gymnast times gymnasts, rounded to whole minutes: 5 + 8 x 6.83 = 59.64
    // gives 60.
    EXPECT_EQ(rotationMinutes(5, 683, 8), 60);
    EXPECT_EQ(rotationMinutes(5, 300, 8), 29);
    EXPECT_EQ(rotationMinutes(0, 50, 1), 0);  // half a minute goes to the even one
    EXPECT_EQ(rotationMinutes(0, 150, 1), 2);
    // "6'50" times n, in exact hundredths: no binary noise near the halves.
    for (int n = 1; n <= 40; ++n)
        EXPECT_EQ(rotationMinutes(0, 683, n), (683 * n + 50) / 100 - ((683 * n) % 100 == 50 && ((683 * n) / 100) % 2 == 0))
            << n;
}

TEST_F(TimetableTest, TypedStartTimesAreNormalised)
{
    // Typed hours that cannot exist lose digits and do not carry: 25:10 becomes 2:10 and 123:45
    // becomes 12:45. Minutes of 75 fall back to 00, unlike AfegirUnRotacio, which carries them. A
    // single minute digit counts as tens, so 10:5 is 10:50.
    const QList<QPair<QString, QString>> cases = {
        {"9:30", "9:30"}, {"09:30", "9:30"}, {"930", "9:00"}, {"8", "8:00"}, {"08", "08:00"},
        {"24", "0:00"},   {"00", "0:00"},    {"24:15", "0:15"}, {"25:10", "2:10"}, {"10:75", "10:00"},
        {"10:", "10:00"}, {"10:5", "10:50"}, {"", ""},          {"17:30", "17:30"}, {"123:45", "12:45"},
    };
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(normaliseTypedTime(typed), stored) << typed.toStdString();
}

// Minutes and times per gymnast typed into the schedule: what they store, and what is refused
// (nothing stored); the stored values shown with their units.
TEST_F(TimetableTest, TypedMinutesAndTimesPerGymnast)
{
    // The optional keeps a typed 0, which is a valid value, apart from refused input such as an
    // empty text. A unit may follow the number, but a clock time, a fraction, a sign or four
    // digits are refused.
    const QList<QPair<QString, std::optional<int>>> minutes = {
        {"20", 20},          {" 5 ", 5},           {"20 min.", 20}, {"20min", 20},          {"0", 0},
        {"120", 120},        {"9:00", std::nullopt}, {"1.5", std::nullopt}, {"-5", std::nullopt},
        {"", std::nullopt},  {"1000", std::nullopt}, {"min.", std::nullopt}, {"10 h", std::nullopt},
    };
    for (const auto& [typed, stored] : minutes)
        EXPECT_EQ(minutesNumber(typed), stored) << typed.toStdString();
    // Taken only when it is one of the minutes its list offers.
    struct Listed {
        const char* typed;
        bool warmUp; // the warm-up's list (0 to 20); otherwise the parade's (0, 5 ... 55)
        std::optional<int> stored;
    };
    // The same number can pass one list and fail the other: 7 is a warm-up but not a parade, 55
    // the reverse. 21 and 60 lie just past the ends of their lists.
    const Listed listed[] = {
        {"7", false, std::nullopt}, {"5", false, 5},  {"55 min.", false, 55}, {"60", false, std::nullopt},
        {"0", false, 0},            {"999", true, std::nullopt}, {"99", true, std::nullopt}, {"20", true, 20},
        {"7", true, 7},             {"21", true, std::nullopt},  {"abc", true, std::nullopt},
    };
    for (const Listed& l : listed)
        EXPECT_EQ(typedMinutes(QString::fromLatin1(l.typed), l.warmUp ? warmUpMinutes() : paradeMinutes()), l.stored)
            << l.typed << (l.warmUp ? " warm-up" : " parade");
    // Several separators lead to the one stored form, and zero seconds are dropped, so 1:00
    // becomes 1'. Well-formed times outside the offered values are refused, such as 1:05 or 7. A
    // single seconds digit is not completed: 1:5 is refused, although normaliseTypedTime reads
    // 10:5 as 10:50.
    const QList<QPair<QString, std::optional<QString>>> timings = {
        {"1'10", "1'10"},          {"1:10", "1'10"},          {"1,10", "1'10"},        {"1.10", "1'10"},
        {"2", "2'"},               {"2'", "2'"},              {"2 min.", "2'"},         {"1 min. 30 s", "1'30"},
        {"6'50", "6'50"},          {"1:00", "1'"},            {"9:00", std::nullopt},   {"1:05", std::nullopt},
        {"7", std::nullopt},       {"0'50", std::nullopt},    {"1:5", std::nullopt},    {"abc", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [typed, stored] : timings)
        EXPECT_EQ(typedTiming(typed), stored) << typed.toStdString();
    // Text that is not in the stored form is shown unchanged: abc has no number, and 3 lacks the
    // minute mark that 3' has.
    EXPECT_EQ(minutesText("20"), "20 min.");
    EXPECT_EQ(minutesText("abc"), "abc");
    EXPECT_EQ(timingText("1'10"), "1 min. 10 s");
    EXPECT_EQ(timingText("3'"), "3 min.");
    EXPECT_EQ(timingText("3"), "3");
    // Every time offered reads back as itself from the text shown.
    for (const QString& v : timingValues())
        EXPECT_EQ(typedTiming(timingText(v)), v) << v.toStdString();
}

TEST_F(TimetableTest, AFullDayAcrossMidnight)
{
    for (int n = 10; n < 20; ++n)
        test::addPassageGymnast(*db, n, QStringLiteral("G%1").arg(n), "A");
    // Two rotations of 29 minutes: a longest list of 8 with 3 minutes each and a 5-minute
    // warm-up; the rest lists do not lengthen a rotation.
    const OrderRows rows = stored({"S1", "R1", "L1", "10", "11", "12", "13", "14", "15", "16", "17", "L5", "18", "19",
                                   "R2", "L2", "10", "11", "12", "13", "14", "15", "16", "17", "L5", "18", "19"});
    // The doubled quotes are SQL escaping; the stored timing is 3'.
    db->exec("INSERT INTO Horari (Subdivisio, Desfile, HE, HC, Timing, Premis) VALUES (1, '10', '5', '23:30', '3''', '15')");
    const TimingTree tree = OmpliArbre(*db, rows);
    // Rotation 1 runs 23:30 to 23:54 (warm-up 23:25); rotation 2's warm-up starts 23:56 and it
    // runs 0:01 to 0:25; the awards 0:26 to 0:41; 10 + 29 + 29 + 2 + 1 + 15 = 86 minutes.
    EXPECT_EQ(times(), (QStringList{"1/1 [23:25] [23:30 - 23:54]", "1/2 [23:56] [ 0:01 -  0:25]"}));
    // Fatal, because the next lines index node 1 and would read past the end of a shorter list.
    ASSERT_GE(tree.nodes.size(), 2u);
    EXPECT_TRUE(tree.hasSubdivisions);
    // The number in a key is the node's position counted from 1, so the node at index 1 is S2. The
    // subdivision opens at 23:15, which is 23:30 less the 5-minute warm-up and the 10-minute
    // parade, and 86 minutes later it is 0:41. The gymnast count is 10 although each of them
    // appears in both rotations.
    const TimingNode& sub = tree.nodes[1];
    EXPECT_EQ(sub.key, "S2");
    EXPECT_EQ(sub.text, QString("PRIMERA SUBDIVISIÓ").leftJustified(25) + " 23:15 - 23:30 -  0:41" + "  "
                            + ConvertirMinuts(86) + "  " + " 10 g.");
    // Only the first letter of each key is compared, which checks the kind and order of the nodes
    // without their positions.
    QStringList keys, texts;
    for (const TimingNode& n : tree.nodes) {
        keys << n.key.left(1);
        texts << n.text;
    }
    // Rotation 2 shows the empty vault list too: the subdivision uses it.
    EXPECT_EQ(keys, (QStringList{"C", "S", "D", "R", "E", "A", "A", "R", "E", "A", "A", "A", "P", "F"}));
    EXPECT_EQ(texts[3], QString("1ª ROTACIÓ").leftJustified(20) + " 23:25 - 23:30 - 23:54" + "  " + ConvertirMinuts(29));
    EXPECT_EQ(texts[5], QString("SALT").leftJustified(53) + "  8 g.");
    // The awards start one minute after the last rotation ends at 0:25.
    EXPECT_EQ(texts[12], QString("PREMIS").leftJustified(28) + "  0:26 -  0:41  " + "     15 min.");
    EXPECT_EQ(texts[2], QString("DESFILADA").leftJustified(48) + QString("10 min.").rightJustified(8));
    EXPECT_EQ(texts[13], "Final");
    EXPECT_TRUE(texts[0].startsWith(QString("COMPETICIÓ").leftJustified(30) + " 23:15 - 23:30 -  0:41"));
    // The node points back to its order row, counted from 0: S1 is 0, R1 is 1 and the vault list
    // L1 is 2.
    EXPECT_EQ(tree.nodes[5].row, 2);
}

TEST_F(TimetableTest, DurationsOnlyWithoutAStartTime)
{
    for (int n = 10; n < 16; ++n)
        test::addPassageGymnast(*db, n, QStringLiteral("G%1").arg(n), "A");
    const OrderRows rows = stored({"R1", "L1", "10", "11", "12", "L2", "13", "14", "15", "R2", "L1", "13", "14", "15",
                                   "L2", "10", "11", "12"});
    // No schedule row: 3 minutes per gymnast, no parade, warm-up or awards; no end node.
    db->exec("UPDATE Rot SET HEscalfament = 'x', HCompeticio = 'y'");
    const TimingTree tree = OmpliArbre(*db, rows);
    EXPECT_FALSE(tree.hasSubdivisions);
    QStringList keys;
    for (const TimingNode& n : tree.nodes)
        keys << n.key;
    // With no S row in the order the rotations hang directly under the competition, and without a
    // schedule there are no parade, warm-up, awards or end nodes.
    EXPECT_EQ(keys, (QStringList{"Competicio", "R2", "A3", "A4", "R5", "A6", "A7"}));
    // The 22 blanks stand where three times would be, so the duration keeps its column. Labels are
    // five characters wider than in an order with subdivisions: 25 against 20 here, 58 against 53
    // for the apparatus. Three gymnasts at 3 minutes make 9.
    EXPECT_EQ(tree.nodes[1].text, QString("1ª ROTACIÓ").leftJustified(25) + QString(22, ' ') + "  " + ConvertirMinuts(9));
    EXPECT_EQ(tree.nodes[2].text, QString("SALT").leftJustified(58) + "  3 g.");
    // 18 is just the two rotations of 9; no changeover minutes are added when there is no start
    // time.
    EXPECT_EQ(tree.nodes[0].text, QString("COMPETICIÓ").leftJustified(30) + QString(22, ' ') + "  " + ConvertirMinuts(18)
                                      + "  " + "  6 g.");
    // The x and y planted before the call must be gone: without a start time both columns are set
    // to NULL, so no stale times remain.
    EXPECT_EQ(times(), (QStringList{"0/1 [~] [~]", "0/2 [~] [~]"}));
}

TEST_F(TimetableTest, AStartWithoutWarmUpStoresAnEmptyWarmUpStart)
{
    for (int n = 10; n < 12; ++n)
        test::addPassageGymnast(*db, n, QStringLiteral("G%1").arg(n), "A");
    const OrderRows rows = stored({"R1", "L1", "10", "L2", "11", "R2", "L1", "11", "L2", "10"});
    db->exec("INSERT INTO Horari (Subdivisio, Rotacio, HC, Timing) VALUES (0, 1, '9:00', '2''')");
    const TimingTree tree = OmpliArbre(*db, rows);
    // One gymnast at 2 minutes runs 9:00 to 9:02, and the two changeover minutes put the next
    // start at 9:04. The warm-up start is an empty string here, not the NULL stored when there is
    // no start time at all.
    EXPECT_EQ(times(), (QStringList{"0/1 [] [ 9:00 -  9:02]", "0/2 [] [ 9:04 -  9:06]"}));
    // Nine blanks replace the missing warm-up start and its separator, so 9 + 13 characters fill
    // the usual 22.
    EXPECT_EQ(tree.nodes[1].text, QString("1ª ROTACIÓ").leftJustified(25) + QString(9, ' ') + " 9:00 -  9:02" + "  "
                                      + ConvertirMinuts(2));
}

// A start time stored in another form than the schedule writes is read as the time it stands
// for: the rotations show and store five-character times.
TEST_F(TimetableTest, AStartStoredInAnotherFormIsReadAsItsTime)
{
    for (int n = 10; n < 12; ++n)
        test::addPassageGymnast(*db, n, QStringLiteral("G%1").arg(n), "A");
    const OrderRows rows = stored({"R1", "L1", "10", "L2", "11", "R2", "L1", "11", "L2", "10"});
    const QList<QPair<QString, QString>> cases = {
        {"9", " 9:00 -  9:02"}, {"9:30", " 9:30 -  9:32"}, {" 9:30", " 9:30 -  9:32"}, {"24:00", " 0:00 -  0:02"},
        {"17:05", "17:05 - 17:07"},
    };
    // The order is saved once; each pass replaces the single schedule row and lets OmpliArbre
    // overwrite the rotation times of the pass before.
    for (const auto& [start, first] : cases) {
        db->exec("DELETE FROM Horari");
        db->exec("INSERT INTO Horari (Subdivisio, Rotacio, HC, Timing) VALUES (0, 1, ?, '2''')", {start});
        const TimingTree tree = OmpliArbre(*db, rows);
        // value(0) gives an empty string if no rotation is found, so the check fails instead of
        // reading outside the list.
        EXPECT_EQ(times().value(0), "0/1 [] [" + first + "]") << start.toStdString();
        EXPECT_TRUE(tree.nodes[0].text.contains(QString(9, QLatin1Char(' ')) + first.left(5) + " - ")) << tree.nodes[0].text.toStdString();
    }
}

// The competition starts with the first subdivision of its order, whichever schedule row was
// stored first.
TEST_F(TimetableTest, TheCompetitionStartsWithItsFirstSubdivision)
{
    for (int n = 10; n < 12; ++n)
        test::addPassageGymnast(*db, n, QStringLiteral("G%1").arg(n), "A");
    const OrderRows rows = stored({"S1", "R1", "L1", "10", "L2", "11", "S2", "R1", "L1", "11", "L2", "10"});
    // Subdivision 2 is inserted first on purpose: taking the first stored row would give a start
    // of 11:00.
    db->exec("INSERT INTO Horari (Subdivisio, HC, Timing) VALUES (2, '11:00', '2'''), (1, '9:00', '2''')");
    const TimingTree tree = OmpliArbre(*db, rows);
    // Skips the 30-character label and takes the 22 characters of times. The end, 11:02, comes
    // from the last subdivision: 11:00 plus one gymnast at 2 minutes.
    EXPECT_EQ(tree.nodes[0].text.mid(30, 22), QString(9, QLatin1Char(' ')) + " 9:00 - 11:02");
}

TEST_F(TimetableTest, ScheduleRowsFollowTheSubdivisionsOfTheOrder)
{
    int order = 0;
    for (int sub : {1, 2, 3})
        for (int rot : {1, 2})
        {
            ++order;
            test::addRotRow(*db, order, sub, rot, 1, 10 + order);
        }
    db->exec("UPDATE Rot SET HEscalfament = ' 9:25', HCompeticio = ' 9:30 - 10:12' WHERE Subdivisio = 1 AND Rotacio = '1'");
    db->exec("UPDATE Rot SET HEscalfament = ' 9:50', HCompeticio = '10:05 - 10:40' WHERE Subdivisio = 3 AND Rotacio = '1'");
    // Covers the cases to repair: subdivision 2 has two rows, 0 and 7 are not in the order, and 1
    // and 3 have no row although their first rotations hold times.
    db->exec("INSERT INTO Horari (Subdivisio, HC) VALUES (2, '9:00'), (2, '10:00'), (0, '8:00'), (7, '8:00')");
    // The result has three states: false for an order with subdivisions, true for one without, and
    // no value when there is no order.
    ASSERT_EQ(alignSchedule(*db), std::optional<bool>(false));
    QStringList rows;
    // The missing rows are rebuilt from the first rotation's times in Rot: the start is the first
    // five characters, blank included, and HE is the minutes between warm-up start and start, 9:25
    // to 9:30 giving 5 and 9:50 to 10:05 giving 15. Subdivision 2 keeps 9:00 because as text it
    // sorts after 10:00.
    for (const Row& r : db->select("SELECT Subdivisio, HC, HE FROM Horari ORDER BY Subdivisio"))
        rows << r[0].toString() + "|" + r[1].toString() + "|" + r[2].toString();
    // Subdivision 2 keeps the row whose start text is the greater one.
    EXPECT_EQ(rows, (QStringList{"1| 9:30|5", "2|9:00|", "3|10:05|15"}));

    // Without subdivisions exactly one row stays, for rotation 1 and subdivision 0.
    auto plain = test::makePassageCompetition(path("p.mdb"));
    test::addRotRow(*plain, 1, 0, 1, 1, 10);
    test::addRotRow(*plain, 2, 0, 2, 1, 11);
    // None of these rows belongs to subdivision 0, so the one that stays must also have its keys
    // rewritten: the row that came in as 6/1 with HE 9 ends as 0/1/9.
    plain->exec("INSERT INTO Horari (Subdivisio, Rotacio, HE) VALUES (4, 1, '5'), (5, 2, '3'), (6, 1, '9')");
    ASSERT_EQ(alignSchedule(*plain), std::optional<bool>(true));
    // Counted separately, since the scalar query below reads a single value and would not reveal
    // leftover rows.
    EXPECT_EQ(plain->scalar("SELECT COUNT(*) FROM Horari").toInt(), 1);
    EXPECT_EQ(plain->scalar("SELECT Subdivisio || '/' || Rotacio || '/' || HE FROM Horari").toString(), "0/1/9");

    // No order: nothing to schedule.
    auto empty = test::makePassageCompetition(path("e.mdb"));
    EXPECT_FALSE(alignSchedule(*empty).has_value());
}
