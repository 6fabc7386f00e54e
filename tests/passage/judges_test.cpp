// The judges panel: seat rules, deletion, census and the draw of the judges.
#include "common/database.h"
#include "common/program_state.h"
#include "common/row_table.h"
#include "common/texts.h"
#include "passage/judges.h"
#include "passage/passage_texts.h"
#include "passage/random_source.h"
#include "passage_fixture.h"
#include "test_support.h"

#include <QSet>

using namespace kta;

namespace {

// Runs the judges panel and the draw of the judges on a fresh competition database with Catalan
// texts. A test inserts rows into Jutges with judge(), then open() builds a panel on them, then
// the test calls the panel and compares the whole table through seats(). Rows that the panel must
// know of therefore go in before open(). The panel keeps its census in the shared ProgramState,
// where the tests read it. The draw tests use no panel: they hand countSeats() of the current rows
// and a seeded random source to SortejarJutgesses().
class JudgesTest : public test::IsolatedTest {
public:
    void SetUp() override
    {
        test::IsolatedTest::SetUp();
        Texts::setLanguage(1);
        db = test::makePassageCompetition(path("c.mdb"));
    }
    // Adds a judge and returns the key of the last row read back, so it relies on the table giving
    // the newest row last.
    qint64 judge(const QString& name, int apparatus, const QString& seat, bool scored = false)
    {
        // Apparatus 0 stores NULL in both apparatus columns, and a null seat (the {} of the
        // callers) stores NULL in NumJut. The name of the apparatus follows the current language.
        db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut, SiNoRes) VALUES (?, ?, ?, ?, ?)",
                 {name, apparatus ? QVariant(apparatus) : QVariant(), apparatus ? JudgesPanel::apparatusName(apparatus) : QVariant(),
                  seat.isNull() ? QVariant() : QVariant(seat), scored ? 1 : 0});
        const RowTable all = RowTable::read(*db, "Jutges", {"Nom"});
        return all.key(all.size() - 1);
    }
    // "name=apparatus/seat" of every judge, by name.
    QStringList seats()
    {
        QStringList out;
        // A NULL column turns into empty text, so an unseated judge of floor reads "x=4/". Sorting
        // by name keeps the expected lists independent of the order of insertion.
        for (const Row& r : db->select("SELECT Nom, NumAparell, NumJut FROM Jutges ORDER BY Nom"))
            out << r[0].toString() + "=" + r[1].toString() + "/" + r[2].toString();
        return out;
    }
    JudgesPanel& open()
    {
        // A new panel each time, so that a second call in the same test reads the scores and names
        // again.
        panel = std::make_unique<JudgesPanel>(*db, s);
        panel->open();
        return *panel;
    }
    // Members are destroyed in reverse order: the panel goes before the state and the database it
    // was built on.
    std::unique_ptr<Database> db;
    ProgramState s;
    std::unique_ptr<JudgesPanel> panel;
};

} // namespace

TEST_F(JudgesTest, SeatRules)
{
    // setup fills the table before the panel opens; act makes the one call under test. The seats
    // of all judges are compared, so a wrong change to a neighbour's seat fails the case too.
    struct Case {
        const char* name;
        std::function<void(JudgesTest&)> setup;
        std::function<JudgeOutcome(JudgesTest&)> act;
        QStringList expected;
        int message; // text that ends the message, 0 for none
    };
    // The panel takes row keys, while the cases know judges by name. Returns 0 when no judge has
    // the name.
    auto byName = [](JudgesTest& t, const char* name) {
        const RowTable all = RowTable::read(*t.db, "Jutges", {"Nom"});
        for (int r = 0; r < all.size(); ++r)
            if (all.text(r, 0) == QLatin1String(name))
                return all.key(r);
        return qint64(0);
    };
    const QList<Case> cases = {
        {"a seventh execution judge is refused",
         [](JudgesTest& t) {
             // E-1 to E-6 fill the execution seats of floor. The refused x keeps her apparatus and
             // stays without a seat.
             for (int e = 1; e <= 6; ++e)
                 t.judge(QStringLiteral("e%1").arg(e), 4, QStringLiteral("E-%1").arg(e));
             t.judge("x", 4, {});
         },
         [&](JudgesTest& t) { return t.panel->ControlSdTipus(byName(t, "x"), JudgeType::Execution); },
         {"e1=4/E-1", "e2=4/E-2", "e3=4/E-3", "e4=4/E-4", "e5=4/E-5", "e6=4/E-6", "x=4/"}, ptx::AllJudgesSeated},
        {"E-1 of vault moved to bars",
         [](JudgesTest& t) {
             // Both apparatuses renumber: a comes third on bars and gets E-3 behind c and d, while
             // b closes the gap on vault from E-2 to E-1.
             t.judge("a", 1, "E-1");
             t.judge("b", 1, "E-2");
             t.judge("c", 2, "E-1");
             t.judge("d", 2, "E-2");
         },
         [&](JudgesTest& t) { return t.panel->changeApparatus(byName(t, "a"), 2); },
         {"a=2/E-3", "b=1/E-1", "c=2/E-1", "d=2/E-2"}, 0},
        {"a third difficulty judge is refused",
         [](JudgesTest& t) {
             // An apparatus has two difficulty seats. The refusal must come before her old seat is
             // given up, so c still holds E-1.
             t.judge("a", 3, "D-1");
             t.judge("b", 3, "D-2");
             t.judge("c", 3, "E-1");
         },
         [&](JudgesTest& t) { return t.panel->ControlSdTipus(byName(t, "c"), JudgeType::Difficulty); },
         {"a=3/D-1", "b=3/D-2", "c=3/E-1"}, ptx::AllExpertsSeated},
        {"D-1 leaving: D-2 takes her seat",
         [](JudgesTest& t) {
             t.judge("a", 3, "D-1");
             t.judge("b", 3, "D-2");
         },
         [&](JudgesTest& t) { return t.panel->clearSeat(byName(t, "a")); }, {"a=3/", "b=3/D-1"}, 0},
        {"E-2 of four turned into a line judge",
         [](JudgesTest& t) {
             // Changing type frees the old seat: e2 becomes L-1, and e3 and e4 move from E-3 and
             // E-4 to E-2 and E-3.
             for (int e = 1; e <= 4; ++e)
                 t.judge(QStringLiteral("e%1").arg(e), 4, QStringLiteral("E-%1").arg(e));
         },
         [&](JudgesTest& t) { return t.panel->ControlSdTipus(byName(t, "e2"), JudgeType::Line); },
         {"e1=4/E-1", "e2=4/L-1", "e3=4/E-2", "e4=4/E-3"}, 0},
        {"a second line judge on vault is refused",
         [](JudgesTest& t) {
             // Vault has one line seat, whereas floor has two, as the next case shows.
             t.judge("a", 1, "L-1");
             t.judge("b", 1, {});
         },
         [&](JudgesTest& t) { return t.panel->ControlSdTipus(byName(t, "b"), JudgeType::Line); }, {"a=1/L-1", "b=1/"},
         ptx::AllLineJudgesSeated},
        {"a third line judge on floor is refused",
         [](JudgesTest& t) {
             t.judge("a", 4, "L-1");
             t.judge("b", 4, "L-2");
             t.judge("c", 4, {});
         },
         [&](JudgesTest& t) { return t.panel->ControlSdTipus(byName(t, "c"), JudgeType::Line); },
         {"a=4/L-1", "b=4/L-2", "c=4/"}, ptx::AllLineJudgesSeated},
        {"a line judge moved to bars loses her seat and floor closes up",
         [](JudgesTest& t) {
             // Bars gives a line judge no seat, yet the move is not refused: she arrives unseated
             // without a message, and b goes from L-2 to L-1.
             t.judge("a", 4, "L-1");
             t.judge("b", 4, "L-2");
         },
         [&](JudgesTest& t) { return t.panel->changeApparatus(byName(t, "a"), 2); }, {"a=2/", "b=4/L-1"}, 0},
        {"a timer moved to vault loses her seat",
         [](JudgesTest& t) { t.judge("a", 3, "TEM"); },
         [&](JudgesTest& t) { return t.panel->changeApparatus(byName(t, "a"), 1); }, {"a=1/"}, 0},
        {"a second timer on bars is refused",
         [](JudgesTest& t) {
             // Here the move itself is refused: b stays on beam with her seat, unlike a timer
             // moved to vault, who goes there and loses it.
             t.judge("a", 2, "TEM");
             t.judge("b", 3, "TEM");
         },
         [&](JudgesTest& t) { return t.panel->changeApparatus(byName(t, "b"), 2); }, {"a=2/TEM", "b=3/TEM"},
         ptx::TimerSeated},
        {"a D-1 moved where only a D-1 sits becomes D-2; the D-2 she leaves moves up",
         [](JudgesTest& t) {
             // The type is kept and the number is given anew: a becomes the second difficulty
             // judge of bars, and b moves up to D-1 on vault.
             t.judge("a", 1, "D-1");
             t.judge("b", 1, "D-2");
             t.judge("c", 2, "D-1");
         },
         [&](JudgesTest& t) { return t.panel->changeApparatus(byName(t, "a"), 2); }, {"a=2/D-2", "b=1/D-1", "c=2/D-1"},
         0},
        {"a judge who has scored keeps her seat",
         [](JudgesTest& t) {
             // The flag set here is not enough, because opening works it out again from the
             // results. The mark in J1EXE of vault, with the gymnast's total added in the loop, is
             // what makes the E-1 of vault a judge who has scored.
             t.judge("a", 1, "E-1", true);
             t.db->exec("INSERT INTO Rot (Num, Aparell, J1EXE) VALUES (1, 1, '8.0')");
         },
         [&](JudgesTest& t) { return t.panel->changeApparatus(byName(t, "a"), 2); }, {"a=1/E-1"}, ptx::JudgeHasScored},
        {"choosing execution again keeps the seat without a message",
         [](JudgesTest& t) {
             // Without this rule the judge could be counted against herself, or be sent behind b
             // to the last seat.
             t.judge("a", 2, "E-1");
             t.judge("b", 2, "E-2");
         },
         [&](JudgesTest& t) { return t.panel->ControlSdTipus(byName(t, "a"), JudgeType::Execution); },
         {"a=2/E-1", "b=2/E-2"}, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new database file for each case (j0.mdb, j1.mdb and so on), so no judge is carried
        // over.
        db = test::makePassageCompetition(path(QStringLiteral("j%1.mdb").arg(n++)));
        // Results count only once some gymnast has a total; without this row the case of the judge
        // who has scored would let her move.
        db->exec("INSERT INTO gim (Dorsal, cognoms, Total) VALUES (1, 'x', '50.000')");
        c.setup(*this);
        open();
        const JudgeOutcome out = c.act(*this);
        EXPECT_EQ(seats(), c.expected) << c.name;
        // Only the end of the message is compared, since other text may stand before it. A case
        // with 0 must give no message at all.
        if (c.message)
            EXPECT_TRUE(out.message.endsWith(Texts::get(c.message))) << c.name << ": " << out.message.toStdString();
        else
            EXPECT_TRUE(out.message.isEmpty()) << c.name << ": " << out.message.toStdString();
    }
}

// A seat the rules give that another judge of the apparatus already holds (numbered with a gap
// by a draw or on another computer) is told with the apparatus and the seat.
TEST_F(JudgesTest, ASeatAlreadyHeldIsTold)
{
    // The judge named in moved goes to apparatus to; seat is the clash that the message must name.
    struct Case {
        const char* name;
        std::function<void(JudgesTest&)> setup;
        const char* moved;
        int to;
        const char* seat; // the seat told, nullptr for no message
    };
    const Case cases[] = {
        {"an execution judge moved onto E-1 and E-3",
         [](JudgesTest& t) {
             // The new seat comes from the number of judges seated, not from the first gap: two on
             // bars make c the third, so E-3, which b already holds.
             t.judge("a", 2, "E-1");
             t.judge("b", 2, "E-3");
             t.judge("c", 1, "E-1");
         },
         "c", 2, "E-3"},
        {"a line judge moved to a floor whose only line judge is L-2",
         [](JudgesTest& t) {
             // One line judge is seated on floor, so the next number is 2, although L-1 is free.
             t.judge("a", 4, "L-2");
             t.judge("c", 1, "L-1");
         },
         "c", 4, "L-2"},
        {"an execution judge moved onto E-1 and E-2",
         [](JudgesTest& t) {
             // The same count of two without a gap gives E-3, which is free, so nothing is told.
             t.judge("a", 2, "E-1");
             t.judge("b", 2, "E-2");
             t.judge("c", 1, "E-1");
         },
         "c", 2, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db = test::makePassageCompetition(path(QStringLiteral("held%1.mdb").arg(n++)));
        c.setup(*this);
        open();
        const RowTable all = RowTable::read(*db, "Jutges", {"Nom"});
        qint64 moved = 0;
        for (int r = 0; r < all.size(); ++r)
            if (all.text(r, 0) == QLatin1String(c.moved))
                moved = all.key(r);
        const JudgeOutcome out = panel->changeApparatus(moved, c.to);
        // A clash is a notice, not a refusal: the move is made in all three cases.
        EXPECT_TRUE(out.changed);
        if (c.seat)
            EXPECT_EQ(out.message, Texts::get(ptx::TheApparatusOf) + " " + JudgesPanel::apparatusName(c.to) + " " +
                                       Texts::get(ptx::SeatTaken) + QString::fromLatin1(c.seat) + ").");
        else
            EXPECT_TRUE(out.message.isEmpty()) << out.message.toStdString();
    }
}

TEST_F(JudgesTest, TheCensusFollowsTheSeats)
{
    // a and c have an apparatus but no seat, so the census must leave them out at first.
    const qint64 a = judge("a", 1, {});
    judge("b", 1, "E-1");
    const qint64 c = judge("c", 2, {});
    open();
    // The first number counts difficulty judges and the last one execution judges, as the two
    // seats given below show.
    EXPECT_EQ(s.CensJutges[1], (std::array<qint16, 3>{0, 0, 1}));
    panel->ControlSdTipus(a, JudgeType::Difficulty);
    panel->ControlSdTipus(c, JudgeType::Execution);
    EXPECT_EQ(s.CensJutges[1], (std::array<qint16, 3>{1, 0, 1}));
    EXPECT_EQ(s.CensJutges[2], (std::array<qint16, 3>{0, 0, 1}));
    // Vault now has a difficulty judge. Bars has just an execution judge, and beam and floor have
    // nobody, so these three are named.
    const QString warning = panel->closingWarning();
    EXPECT_EQ(s.HiHaJurat, 1);
    EXPECT_EQ(warning, Texts::get(ptx::ExpertsMissing) + " PARAL-LELES, BARRA, TERRA.");
    // The warning is put together at each call, so a change of language shows without opening the
    // panel again.
    Texts::setLanguage(3);
    EXPECT_EQ(panel->closingWarning(), "Expert judges of the apparatuses of BARS, BEAM, FLOOR have not been assigned.");
    Texts::setLanguage(1);
}

TEST_F(JudgesTest, DeletingJudges)
{
    db->exec("INSERT INTO gim (Dorsal, cognoms, Total) VALUES (1, 'x', '50.000')");
    const qint64 v1 = judge("v1", 1, "E-1");
    judge("v2", 1, "E-2");
    judge("v3", 1, "E-3");
    judge("f1", 4, "E-1");
    const qint64 f2 = judge("f2", 4, "E-2");
    judge("f3", 4, "E-3");
    judge("f4", 4, "E-4");
    const qint64 d1 = judge("d1", 2, "D-1");
    judge("d2", 2, "D-2");
    const qint64 scored = judge("s", 3, "E-1", true);
    // With the total above, this mark makes the E-1 of beam a judge who has scored, whom the
    // deletion must spare.
    db->exec("INSERT INTO Rot (Num, Aparell, J1EXE) VALUES (1, 3, '8.0')");
    open();
    // One judge is asked about by name, in capitals; several are only counted.
    EXPECT_EQ(panel->deletionQuestion({f2}), Texts::get(ptx::SureToDelete) + " " + Texts::get(ptx::TheJudge) + " F2 ?.");
    EXPECT_EQ(panel->deletionQuestion({f2, v1}), Texts::get(ptx::SureToDelete) + " 2 jutgesses ?.");
    // The deletion is partial: the three judges without scores go, and the message tells that some
    // were kept.
    const JudgeOutcome out = panel->EditarBorrar({f2, v1, d1, scored});
    EXPECT_EQ(out.message, Texts::get(ptx::SomeJudgesScored));
    // Each type closes up by itself on its apparatus: f3 and f4 take E-2 and E-3, v2 and v3 take
    // E-1 and E-2, and d2 takes D-1.
    EXPECT_EQ(seats(), (QStringList{"d2=2/D-1", "f1=4/E-1", "f3=4/E-2", "f4=4/E-3", "s=3/E-1", "v2=1/E-1", "v3=1/E-2"}));
    // The census must follow the deletion at once, without reopening: floor falls from four
    // execution judges to three, vault from three to two.
    EXPECT_EQ(s.CensJutges[4][2], 3);
    EXPECT_EQ(s.CensJutges[1][2], 2);
    EXPECT_EQ(s.CensJutges[2][0], 1);
}

TEST_F(JudgesTest, OpeningReadsScoresAndTheLanguage)
{
    judge("a", 1, "D-1", true);
    judge("b", 2, "E-1");
    // An apparatus name left in another language; opening must write it again in the current one,
    // going by NumAparell.
    db->exec("UPDATE Jutges SET Aparell = 'Vault' WHERE NumAparell = 1");
    EXPECT_TRUE(open().drawAllowed()); // no gymnast has a total: nobody has scored
    // The flag given to a on insertion is gone: opening recomputes it instead of trusting the
    // stored value.
    EXPECT_EQ(db->scalar("SELECT SUM(SiNoRes) FROM Jutges").toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT Aparell FROM Jutges WHERE NumAparell = 1").toString(), "Salt");

    db->exec("INSERT INTO gim (Dorsal, cognoms, Total) VALUES (1, 'x', '50.000')");
    // EXPEXE is the mark of the difficulty seat, so a, the D-1 of vault, has scored and b has not.
    // One such judge is enough to forbid the draw.
    db->exec("INSERT INTO Rot (Num, Aparell, EXPEXE) VALUES (1, 1, '5.000')");
    EXPECT_FALSE(open().drawAllowed());
    EXPECT_EQ(seats(), (QStringList{"a=1/D-1", "b=2/E-1"}));
    EXPECT_EQ(db->scalar("SELECT SiNoRes FROM Jutges WHERE Nom = 'a'").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT SiNoRes FROM Jutges WHERE Nom = 'b'").toInt(), 0);
}

TEST_F(JudgesTest, DrawRefusals)
{
    struct Case {
        const char* name;
        int candidates;
        bool d1, d2;
        QString refusal; // empty: drawn
    };
    // The judges must fill whole levels of four seats, one per apparatus. 13 judges lack 3 to
    // reach 16, and 7 lack 1 to reach 8. Without D boxes there are 4 x 6 = 24 execution seats, so
    // 26 are 2 too many.
    const QList<Case> cases = {
        {"12 with both D boxes", 12, true, true, {}},
        {"13 with both D boxes", 13, true, true, Texts::get(ptx::TooFewJudges) + " 3 " + Texts::get(ptx::JudgesInList)},
        {"7 with both D boxes", 7, true, true, Texts::get(ptx::TooFewJudges) + " 1 " + Texts::get(ptx::JudgesInList)},
        {"26 without D boxes", 26, false, false, Texts::get(ptx::TooManyJudges) + " 2 " + Texts::get(ptx::JudgesInList)},
        {"24 without D boxes", 24, false, false, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        db = test::makePassageCompetition(path(QStringLiteral("d%1.mdb").arg(n++)));
        // Half the candidates already sit, all on the same E-1 of vault, and half have no
        // apparatus. The third option, true here, draws seated and unseated judges alike.
        for (int j = 0; j < c.candidates; ++j)
            judge(QStringLiteral("j%1").arg(j, 2, 10, QChar('0')), j % 2 ? 1 : 0, j % 2 ? QStringLiteral("E-1") : QString());
        // She is no candidate: with her the first case has 13 rows and still counts as 12.
        judge("line", 4, "L-1");
        SeededRandom random(11);
        const QString refusal = SortejarJutgesses(*db, {c.d1, c.d2, true}, countSeats(*db), random);
        EXPECT_EQ(refusal, c.refusal) << c.name;
        if (!c.refusal.isEmpty())
            continue;
        // Every seat once, the line judge untouched.
        QSet<QString> drawn;
        // Apparatus and seat make one key, such as "2E-1". Two judges on one seat would merge and
        // leave the set smaller than the number of candidates.
        for (const Row& r : db->select("SELECT NumAparell, NumJut FROM Jutges WHERE Nom <> 'line'"))
            drawn.insert(r[0].toString() + r[1].toString());
        EXPECT_EQ(drawn.size(), c.candidates) << c.name;
        EXPECT_EQ(db->scalar("SELECT NumJut FROM Jutges WHERE Nom = 'line'").toString(), "L-1");
    }
}

TEST_F(JudgesTest, DrawOfUnseatedJudgesFillsTheGapsLevelByLevel)
{
    // Eight execution judges and two D-1 make the 10 seated; the five u judges bring the list to
    // 15.
    for (int a = 1; a <= 4; ++a)
        for (int e = 1; e <= 2; ++e)
            judge(QStringLiteral("s%1%2").arg(a).arg(e), a, QStringLiteral("E-%1").arg(e));
    judge("db", 3, "D-1");
    judge("dt", 4, "D-1");
    judge("u1", 0, {});
    judge("u2", 0, "");
    judge("u3", 0, {});
    judge("u4", 0, {});
    judge("u5", 0, {});
    const JudgesCount count = countSeats(*db);
    EXPECT_EQ(count.listed, 15);
    EXPECT_EQ(count.seated, 10);
    SeededRandom random(4);
    // The last option is false, so seated judges stay and only the others are drawn. An incomplete
    // level is no refusal here.
    EXPECT_EQ(SortejarJutgesses(*db, {true, false, false}, count, random), QString());
    QStringList given;
    for (const Row& r : db->select("SELECT NumAparell, NumJut FROM Jutges WHERE Nom LIKE 'u%' ORDER BY NumAparell, NumJut"))
        given << r[0].toString() + "/" + r[1].toString();
    // The D-1 gaps of vault and bars go first, then E-3 from vault on, until the five judges run
    // out before floor. Who gets which seat is left to chance and not compared.
    EXPECT_EQ(given, (QStringList{"1/D-1", "1/E-3", "2/D-1", "2/E-3", "3/E-3"}));

    // Thirty unseated judges cannot all be seated.
    for (int j = 0; j < 30; ++j)
        judge(QStringLiteral("w%1").arg(j), 0, {});
    // E-1 and E-2 everywhere and three E-3 fill 11 of the 24 execution seats, and the four D-1 are
    // held. 13 seats are free, so 30 - 13 = 17 are too many.
    EXPECT_EQ(SortejarJutgesses(*db, {true, false, false}, countSeats(*db), random),
              Texts::get(ptx::TooManyJudges) + " 17 " + Texts::get(ptx::JudgesInList));
}

TEST_F(JudgesTest, DrawnJudgesTakeTheSeatsOfTheWizardsJuryFirst)
{
    // The wizard's jury: a D-1 and two E judges on each apparatus, standing in as "Jutgessa n".
    int n = 0;
    for (int a = 1; a <= 4; ++a)
        for (const char* seat : {"D-1", "E-1", "E-2"})
            judge(QStringLiteral("Jutgessa %1").arg(++n), a, QString::fromLatin1(seat));
    judge("line", 1, "L-1");
    for (int j = 1; j <= 5; ++j)
        judge(QStringLiteral("u%1").arg(j), 0, {});
    SeededRandom random(7);
    EXPECT_EQ(SortejarJutgesses(*db, {false, false, false}, countSeats(*db), random), QString());
    QStringList given;
    for (const Row& r : db->select("SELECT NumAparell, NumJut FROM Jutges WHERE Nom LIKE 'u%' ORDER BY NumAparell, NumJut"))
        given << r[0].toString() + "/" + r[1].toString();
    // Five judges: the E-1 of every apparatus, then the E-2 of vault.
    EXPECT_EQ(given, (QStringList{"1/E-1", "1/E-2", "2/E-1", "3/E-1", "4/E-1"}));
    // The seats taken lost their stand-ins; the others keep theirs.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Jutges WHERE Nom LIKE 'Jutgessa %'").toInt(), 7);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Jutges WHERE NumJut IN ('E-3', 'D-2')").toInt(), 0);
    const JudgesCount count = countSeats(*db);
    for (int a = 1; a <= 4; ++a) {
        EXPECT_EQ(count.execution[static_cast<size_t>(a)], 2) << a;
        EXPECT_EQ(count.difficulty[static_cast<size_t>(a)], 1) << a;
    }
    EXPECT_EQ(db->scalar("SELECT NumJut FROM Jutges WHERE Nom = 'line'").toString(), "L-1");

    // More judges than the jury's free seats: the D-1 box gives each D-1 stand-in's seat to a
    // judge, the E-2 left take theirs, and the rest go on level by level beyond the jury.
    for (int j = 1; j <= 12; ++j)
        judge(QStringLiteral("w%1").arg(j), 0, {});
    EXPECT_EQ(SortejarJutgesses(*db, {true, false, false}, countSeats(*db), random), QString());
    given.clear();
    for (const Row& r : db->select("SELECT NumAparell, NumJut FROM Jutges WHERE Nom LIKE 'w%' ORDER BY NumAparell, NumJut"))
        given << r[0].toString() + "/" + r[1].toString();
    // Twelve judges: four D-1, the three E-2 left on bars, beam and floor, then four E-3 and, for
    // the last one, E-4 of vault.
    EXPECT_EQ(given, (QStringList{"1/D-1", "1/E-3", "1/E-4", "2/D-1", "2/E-2", "2/E-3", "3/D-1", "3/E-2", "3/E-3", "4/D-1",
                                  "4/E-2", "4/E-3"}));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Jutges WHERE Nom LIKE 'Jutgessa %'").toInt(), 0);
}

TEST_F(JudgesTest, TheWizardsStandInJudgesTakeTheNameOfTheCurrentLanguage)
{
    judge("Judge 1", 1, "D-1");
    judge("Juez 2", 1, "E-1");
    judge("Jutgessa 3", 1, "E-2");
    judge("Judge Dredd", 1, "E-3"); // a name, not a stand-in
    open();
    EXPECT_EQ(seats(), (QStringList{"Judge Dredd=1/E-3", "Jutgessa 1=1/D-1", "Jutgessa 2=1/E-1", "Jutgessa 3=1/E-2"}));
}
