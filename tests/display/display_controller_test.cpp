// The display without its window: the first activation, the command words, the keys on the
// operator's monitor and on a second one, the training clock and the walk through the order
// of passage, over a competition file.

#include "common/program_files.h"
#include "common/program_state.h"
#include "common/ranks_mark.h"
#include "common/settings.h"
#include "common/shared_competition.h"
#include "display_fixture.h"
#include "pg_cluster.h"

#include <gtest/gtest.h>

using namespace kta;
using namespace kta::test;

namespace {

class DisplayControllerTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        state().HiHaJurat = 1;
        state().HiHaOrdrePas = 1;
        state().SeguentNum = 11;
    }
};

} // namespace

TEST_F(DisplayControllerTest, TheFirstActivationOpensOnTheNextGymnastOrOnTheRankings)
{
    controller->activate();
    EXPECT_FALSE(controller->primeraActivacio());
    EXPECT_EQ(surface.relayouts, 1);
    EXPECT_EQ(controller->view().screen, Screen::Scoreboard);
    EXPECT_EQ(controller->view().board.nom, QStringLiteral("11  Roca, Berta"));
    EXPECT_EQ(remote.caption, QStringLiteral("11  Roca, Berta")) << "the organizer's button names her";
    EXPECT_EQ(state().SeguentOrdrePas.value_or(0), 2);

    // Without a judges census the display starts on the all-around ranking of entry 1.
    state().HiHaJurat = 0;
    controller = std::make_unique<DisplayController>(surface, remote);
    controller->load();
    controller->activate();
    EXPECT_EQ(controller->view().screen, Screen::Lists);
    EXPECT_EQ(controller->view().listKind, 1);
    EXPECT_EQ(controller->categoryIndex(), 1);
    EXPECT_EQ(remote.chosen, 1);
    EXPECT_EQ(controller->view().lbCate, QStringLiteral("Aleví"));
    EXPECT_EQ(surface.captures, 1);
}

TEST_F(DisplayControllerTest, ZeroAlwaysBringsTheScoreboardBackAndTheEmptyWordKeepsTheLists)
{
    show(10, 4);
    ASSERT_EQ(controller->view().board.punts.text, QStringLiteral("13.250"));
    command("3"); // the teams ranking
    ASSERT_EQ(controller->view().screen, Screen::Lists);
    EXPECT_EQ(controller->view().listKind, 2);
    EXPECT_TRUE(controller->tag().isEmpty());

    show(12, 4); // "" while the lists show: they stay
    EXPECT_EQ(controller->view().screen, Screen::Lists);
    EXPECT_EQ(controller->view().board.nom, QStringLiteral("12  Vila, Carla"));
    EXPECT_EQ(surface.captures, 1);
    EXPECT_EQ(remote.focusBacks, 1);

    command("0");
    EXPECT_EQ(controller->view().screen, Screen::Scoreboard);
    EXPECT_TRUE(controller->tag().isEmpty());

    command("Whatever");
    EXPECT_EQ(controller->tag(), QStringLiteral("Whatever")) << "an unknown word stays";
    EXPECT_EQ(controller->view().screen, Screen::Scoreboard);

    // From the clock, "" comes back to the scoreboard.
    command("Time");
    ASSERT_EQ(controller->view().screen, Screen::Clock);
    show(10, 4);
    EXPECT_EQ(controller->view().screen, Screen::Scoreboard);

    // "8" stays and blacks the screen again at the next activation.
    command("8");
    EXPECT_EQ(controller->view().screen, Screen::Pictures);
    EXPECT_EQ(controller->tag(), QStringLiteral("8"));
    controller->press(QueuedKey::F2);
    controller->activate();
    EXPECT_EQ(controller->view().screen, Screen::Pictures);
}

TEST_F(DisplayControllerTest, TheWordOfTheFirstActivationIsSpentOnce)
{
    // Opened for the first time by a validation while it was closed: "0".
    command("0");
    EXPECT_EQ(controller->view().screen, Screen::Scoreboard);
    EXPECT_TRUE(controller->tag().isEmpty());
    command("2"); // the organizer's all-around ranking
    ASSERT_EQ(controller->view().screen, Screen::Lists);
    // Activated again with no word of its own: the lists stay.
    controller->activate();
    EXPECT_EQ(controller->view().screen, Screen::Lists);
}

TEST_F(DisplayControllerTest, AllCategoriesPageBackToTheirFirstPageAndACategoryGoesOn)
{
    db->exec(QStringLiteral("UPDATE gim SET Total = ' 45.000', RanTot = '1'"));
    controller->activate(); // the first activation reads the settings: categories go on
    controller->setListLayout(false, 1);
    remote.chosen = 1;
    command("2");
    remote.chosen = 0; // the organizer chooses "(All)"
    command("Cate");
    const DisplayView& v = controller->view();
    ASSERT_EQ(controller->categoryIndex(), 0);
    ASSERT_TRUE(v.list);
    ASSERT_EQ(v.list->rows.size(), 3u);
    controller->keyUp(vk::PgDn);
    controller->keyUp(vk::PgDn);
    ASSERT_EQ(v.listTop, 2);
    ASSERT_TRUE(controller->finalLlistat());
    controller->keyUp(vk::PgDn);
    EXPECT_EQ(v.listTop, 0) << "past its last page the list starts again";
    EXPECT_FALSE(controller->finalLlistat());
    EXPECT_EQ(controller->categoryIndex(), 0);

    // The automatic paging does the same.
    command("2");
    controller->keyDown(vk::Ctrl);
    controller->keyUp(vk::F3);
    controller->keyUp(vk::Ctrl);
    for (int tick = 0; tick < 3; ++tick)
        controller->pagingTick();
    EXPECT_EQ(v.listTop, 0);
    EXPECT_EQ(controller->categoryIndex(), 0);

    // A category goes on to the next one with results.
    remote.chosen = 2;
    command("Cate");
    ASSERT_EQ(v.list->rows.size(), 1u);
    controller->keyUp(vk::PgDn);
    EXPECT_EQ(controller->categoryIndex(), 1);
}

TEST_F(DisplayControllerTest, ThePagingPeriodIsTakenAsAsked)
{
    struct Case {
        const char* intervalAuto;
        int period;
    };
    // Whatever is no positive number of seconds pages every 10 seconds.
    const Case cases[] = {{"", 10000}, {"4", 4000}, {"70", 70000}, {"600", 600000},
                          {"0", 10000}, {"-3", 10000}, {"abc", 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intervalAuto);
        Settings::set(QStringLiteral("Pantalla"), QStringLiteral("IntervalAuto"), QString::fromLatin1(c.intervalAuto));
        controller->readSettings();
        controller->keyDown(vk::Ctrl);
        controller->keyUp(vk::F3);
        controller->keyUp(vk::Ctrl);
        EXPECT_EQ(controller->timerPeriod(DisplayTimer::Paging), c.period);
        controller->keyUp(vk::F2);
        EXPECT_EQ(controller->timerPeriod(DisplayTimer::Paging), 0);
    }
}

// The organizer's start-list mode ends the paging of a ranking screen: the timer stops and the
// lists stay where they are.
TEST_F(DisplayControllerTest, PagingStoppedByTheOrganizerStaysStopped)
{
    controller->keyDown(vk::Ctrl);
    controller->keyUp(vk::F3);
    controller->keyUp(vk::Ctrl);
    ASSERT_GT(controller->timerPeriod(DisplayTimer::Paging), 0);
    ASSERT_TRUE(controller->paginacioActiva());
    controller->stopPaging();
    EXPECT_EQ(controller->timerPeriod(DisplayTimer::Paging), 0);
    EXPECT_FALSE(controller->paginacioActiva());
    EXPECT_FALSE(controller->paginacioAutomatica());
    EXPECT_EQ(controller->view().screen, Screen::Lists);
}

TEST_F(DisplayControllerTest, TheTimingWordsShowTheSignalAndTheClockDigits)
{
    show(12, 4);
    command("Go");
    EXPECT_EQ(controller->view().goPicture, GoPicture::Go);
    EXPECT_TRUE(controller->view().goVisible);
    EXPECT_EQ(controller->view().time2[1], (LabelState{QStringLiteral("0"), true}));
    command("GoExercici");
    EXPECT_FALSE(controller->view().time2[1].visible);
    EXPECT_EQ(controller->view().time[0], (LabelState{QStringLiteral("0"), true}));
    EXPECT_TRUE(controller->view().time[3].visible);
    command("Stop");
    EXPECT_EQ(controller->view().goPicture, GoPicture::Stop);
    EXPECT_FALSE(controller->view().time[0].visible);
    command("Black");
    EXPECT_FALSE(controller->view().goVisible);

    // On vault the exercise has no clock.
    show(11, 1);
    command("GoExercici");
    EXPECT_TRUE(controller->view().goVisible);
    EXPECT_FALSE(controller->view().time[0].visible);
}

TEST_F(DisplayControllerTest, ASecondMonitorObeysOnlyTheQueuedKeys)
{
    surface.secondMonitor = true;
    show(10, 4);
    EXPECT_GE(surface.captures, 1) << "a presentation on a second monitor is captured";
    EXPECT_GE(remote.focusBacks, 1);

    controller->keyUp(vk::Esc);
    controller->keyUp(vk::Esc);
    EXPECT_EQ(surface.closes, 0);
    EXPECT_FALSE(controller->escPremut());
    controller->keyDown(vk::Ctrl);
    controller->keyUp(vk::Ctrl);
    EXPECT_TRUE(controller->paginacioAutomatica()) << "only the next activation clears it";
    controller->keyUp(vk::F1);
    EXPECT_EQ(controller->view().screen, Screen::Scoreboard);
    // A ranking key passes.
    controller->keyUp(vk::F3);
    EXPECT_EQ(controller->view().screen, Screen::Lists);

    // On the operator's own monitor two Esc close it, and any other key between them disarms.
    surface.secondMonitor = false;
    controller->keyUp(vk::Esc);
    controller->keyUp(0);
    controller->keyUp(vk::Esc);
    EXPECT_EQ(surface.closes, 0);
    controller->keyUp(vk::Esc);
    EXPECT_EQ(surface.closes, 1);
}

TEST_F(DisplayControllerTest, TheTrainingClockShowsTheCountdownLength)
{
    struct Case {
        int seconds;
        const char* first;
        bool firstShown;
        const char* second;
        bool centred;
    };
    const Case cases[] = {{45, "4", true, "5", false}, {5, "", false, "5", true}, {120, "1", true, "2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        remote.crono = c.seconds;
        show(10, 4);
        command("Time");
        const DisplayView& v = controller->view();
        EXPECT_EQ(v.screen, Screen::Clock);
        EXPECT_EQ(v.ent[0], (LabelState{QString::fromLatin1(c.first), c.firstShown}));
        EXPECT_EQ(v.ent[1], (LabelState{QString::fromLatin1(c.second), true}));
        EXPECT_EQ(v.entCentred, c.centred);
        EXPECT_FALSE(v.board.punts.visible) << "the score labels are hidden";
    }
    EXPECT_EQ(remote.countdownStarts, 3);
    // Another key while the second digit shows leaves the countdown alone.
    const int stops = remote.countdownStops;
    controller->character('7');
    EXPECT_EQ(remote.countdownStops, stops);
}

TEST_F(DisplayControllerTest, TheOperatorTypesANumberAndWalksTheOrderOfPassage)
{
    show(10, 4);
    type(QStringLiteral("12"));
    EXPECT_EQ(controller->txNum(), QStringLiteral("12")) << "the whole text was selected";
    controller->character(vk::Enter);
    EXPECT_EQ(controller->view().board.nom, QStringLiteral("12  Vila, Carla"));
    EXPECT_EQ(controller->view().lbSub, QStringLiteral("TERCERA"));

    controller->character('-');
    EXPECT_EQ(controller->view().board.nom, QStringLiteral("10  Puig, Anna"));
    EXPECT_EQ(controller->currentRow()->ordrepas, 3);
    controller->character('-');
    EXPECT_EQ(controller->currentRow()->ordrepas, 2);
    controller->character('+');
    controller->character('+');
    EXPECT_EQ(controller->currentRow()->ordrepas, 4);
    controller->character('+'); // the last performance
    EXPECT_EQ(controller->currentRow()->ordrepas, 4);

    // "/" goes on to her next apparatus.
    type(QStringLiteral("10"));
    controller->character(vk::Enter);
    EXPECT_EQ(controller->currentRow()->aparell, 1) << "her first row: the position of the walk is gone";
    EXPECT_EQ(controller->view().board.punts, LabelState{});
    controller->character('/');
    EXPECT_EQ(controller->currentRow()->aparell, 4);
    EXPECT_EQ(controller->view().board.punts.text, QStringLiteral("13.250"));

    // Digits do not reach the bib box while the lists show.
    controller->keyUp(vk::F3);
    type(QStringLiteral("5"));
    EXPECT_EQ(controller->txNum(), QStringLiteral("10"));
}

TEST_F(DisplayControllerTest, AHiddenApparatusIsPassedOver)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("OcultarSalt"), QStringLiteral("0"));
    controller->activate(); // the first activation reads the settings
    EXPECT_TRUE(controller->hiddenApparatus()[1]);
    type(QStringLiteral("10"));
    controller->character(vk::Enter);
    EXPECT_EQ(controller->currentRow()->aparell, 4);
    // Gymnast 11 competes on vault only: the search gives up and does not run again.
    type(QStringLiteral("11"));
    controller->character(vk::Enter);
    EXPECT_EQ(controller->modeNavegacio(), 4);
    // "+" from floor skips the hidden vault rows.
    type(QStringLiteral("10"));
    controller->character(vk::Enter);
    controller->character('+');
    EXPECT_EQ(controller->view().board.nom, QStringLiteral("12  Vila, Carla"));
}

// Once results changed since the last ranking run the stored ranks are old: the scoreboard
// shows her rank among the scores as they stand, by the ranking's rules, and writes nothing.
TEST_F(DisplayControllerTest, TheScoreboardsRankFollowsTheScoresWhileTheStoredRanksAreOld)
{
    auto set = [&](int dorsal, const char* floor, const char* rank) {
        db->exec(QStringLiteral("UPDATE gim SET Terra = ?, RanTer = ? WHERE Dorsal = ?"),
                 {QString::fromLatin1(floor), QString::fromLatin1(rank), dorsal});
    };
    set(10, "13.250", "1");
    set(12, "13.500", "2"); // validated since the last run
    set(11, "14.000", "1"); // another category
    enum class Mark { None, Follows, Behind }; // what the file says of its stored ranks
    struct Case {
        const char* what;
        int changed;
        bool perCategory;
        const char* rank;
        Mark mark = Mark::None;
    };
    const Case cases[] = {
        {"ranks up to date: the stored one", 0, true, "(1)"},
        {"results changed, per category", 1, true, "(2)"},
        {"results changed, the whole competition", 1, false, "(3)"},
        {"the file says its ranks follow the scores", 0, true, "(1)", Mark::Follows},
        {"the file says they are behind: another computer validated, or this one was killed", 0, true, "(2)",
         Mark::Behind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mark != Mark::None) {
            installRanksMark(*db);
            Transaction tx(*db);
            if (c.mark == Mark::Follows)
                markRanksCurrent(*db);
            else
                db->exec(QStringLiteral("UPDATE quorix_ranks SET ranks = 1"));
            tx.commit();
        }
        state().CanviResultats = c.changed;
        state().OpcioRanquinCat = c.perCategory;
        show(10, 4);
        ASSERT_EQ(controller->view().board.punts.text, QStringLiteral("13.250"));
        EXPECT_EQ(controller->view().board.ran.text, QString::fromLatin1(c.rank));
        EXPECT_EQ(state().CanviResultats, c.changed);
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT RanTer FROM gim WHERE Dorsal = 10")).toString(), QStringLiteral("1"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT RanTer FROM gim WHERE Dorsal = 12")).toString(), QStringLiteral("2"));
    EXPECT_TRUE(readRanksMark(*db)->ranksBehind) << "the display writes nothing";
}

namespace {

// The same display with a throw-away PostgreSQL cluster as this computer's server (skipped
// without the server's programs or Qt's driver).
class SharedDisplayTest : public ServerFixture<DisplayControllerTest> {};

} // namespace

// A display loaded on the file goes on showing the competition where it is once it moved onto
// the server: the score another computer validated there, not the file's old one.
TEST_F(SharedDisplayTest, AfterTheCompetitionMovesOntoTheServerTheDisplayShowsTheServersScores)
{
    show(10, 4);
    ASSERT_EQ(controller->view().board.punts.text, QStringLiteral("13.250"));

    SharedServerSettings settings;
    settings.address = cluster().address(serverApplicationName(QStringLiteral("CONTROL"), QStringLiteral("ANNA")));
    prompter.script({Answer::Yes});
    ASSERT_TRUE(startSharedCompetition(*db, file, settings));
    CompetitionPlace::announceMove();
    auto other = Database::openServer(
        cluster().address(serverApplicationName(QStringLiteral("TERRA"), QStringLiteral("JOAN"))), {}, file);
    other->exec(QStringLiteral("UPDATE Rot SET TOTAL = '14.100' WHERE Num = 10 AND Aparell = 4"));

    show(10, 4);
    EXPECT_EQ(controller->view().board.punts.text, QStringLiteral("14.100"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT TOTAL FROM Rot WHERE Num = 10 AND Aparell = 4")).toString(),
              QStringLiteral("13.250"));
}
