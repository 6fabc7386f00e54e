// The timing of an exercise with a clock the test moves: stop and go, the time-go count and
// its colours, the exercise clock with its pauses, the training-time countdown.
#include "scoring/exercise_timing.h"

#include <gtest/gtest.h>

using namespace kta;

namespace {

class ManualClock : public MonotonicClock {
public:
    qint64 nowMs() const override { return now; }
    void advance(double seconds) { now += static_cast<qint64>(seconds * 1000); }
    qint64 now = 5'000'000;
};

DisplayTiming beamOf(int number)
{
    DisplayTiming d;
    d.number = number;
    d.aparell = 3;
    d.timeGoVisible = true;
    d.exerciseClockVisible = true;
    return d;
}

const QColor White(255, 255, 255);
const QColor Yellow(255, 255, 0);
const QColor Orange(255, 128, 0);
const QColor Red(255, 0, 0);

} // namespace

TEST(ExerciseTimingTest, StopGoAndTheExerciseFollowOnePress)
{
    ManualClock clock;
    ExerciseTiming t(clock);
    DisplayTiming d = beamOf(12);
    TimingCommand c = t.pressStep(d, true, true);
    EXPECT_TRUE(c.taken);
    EXPECT_EQ(c.word, QStringLiteral("Stop"));
    EXPECT_TRUE(c.handOff);
    EXPECT_EQ(timingStepCaption(t.step()), QStringLiteral("Go"));
    EXPECT_EQ(t.sequenciaNum(), 12);
    c = t.pressStep(d, true, true);
    EXPECT_EQ(c.word, QStringLiteral("Go"));
    EXPECT_TRUE(t.running());
    EXPECT_EQ(timingStepCaption(t.step()), QStringLiteral("Go exercise"));
    c = t.pressStep(d, true, true);
    EXPECT_EQ(c.word, QStringLiteral("GoExercici"));
    EXPECT_EQ(timingStepCaption(t.step()), QStringLiteral("End exercise"));
    c = t.pressStep(d, true, true);
    EXPECT_TRUE(c.taken);
    EXPECT_TRUE(c.word.isEmpty());
    EXPECT_FALSE(c.handOff);
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.step(), TimingStep::Stop);

    // Without the time-go count, Stop leads straight to the exercise.
    d.timeGoVisible = false;
    t.pressStep(d, true, true);
    EXPECT_EQ(t.step(), TimingStep::GoExercise);
}

TEST(ExerciseTimingTest, PressesThatAreNotTaken)
{
    ManualClock clock;
    ExerciseTiming t(clock);
    DisplayTiming d = beamOf(12);
    EXPECT_FALSE(t.pressStep(d, false, true).taken); // no jury
    EXPECT_FALSE(t.pressStep(d, true, false).taken); // no order of passage
    d.scoreShown = true;
    EXPECT_FALSE(t.pressStep(d, true, true).taken); // the score is on the display
    d.control = 2; // the first of two vaults is on the display: the second one can be timed
    EXPECT_TRUE(t.pressStep(d, true, true).taken);
    d = beamOf(12);
    t.pressStep(d, true, true); // Go: the sequence of 12 is under way
    EXPECT_FALSE(t.pressStep(beamOf(13), true, true).taken);
    EXPECT_FALSE(t.menu(TimingMenu::Go, beamOf(13), true, true).taken);
    // Reset ends it whoever is shown.
    TimingCommand c = t.menu(TimingMenu::Reset, beamOf(13), true, true);
    EXPECT_EQ(c.word, QStringLiteral("Black"));
    EXPECT_EQ(t.sequenciaNum(), 0);
    EXPECT_TRUE(t.pressStep(beamOf(13), true, true).taken);
}

TEST(ExerciseTimingTest, TheTimeGoCountTurnsColourAndStopsAtItsLimit)
{
    ManualClock clock;
    ExerciseTiming t(clock);
    t.setLimits(30, 30);
    t.setColours(White, White);
    DisplayTiming d = beamOf(12);
    t.pressStep(d, true, true);
    t.pressStep(d, true, true); // Go
    d.timeGoDigitsShown = true;
    struct Case {
        double at;
        const char* tens;
        const char* units;
        QColor colour;
        bool stopped;
    };
    const Case cases[] = {
        {0.3, "", "0", White, false},
        {9.0, "", "9", White, false},
        {19.5, "1", "9", White, false},
        {20.0, "2", "0", Yellow, false},
        {24.9, "2", "4", Yellow, false},
        {25.0, "2", "5", Orange, false},
        {29.99, "2", "9", Orange, false},
        // A late tick past the limit still stops the count, showing the limit in red.
        {31.7, "3", "0", Red, true},
    };
    const qint64 start = clock.now;
    for (const Case& c : cases) {
        clock.now = start + static_cast<qint64>(c.at * 1000);
        const ClockFace f = t.tick(d);
        EXPECT_EQ(f.kind, ClockFace::Kind::TimeGo) << c.at;
        EXPECT_EQ(f.goTens, QString::fromLatin1(c.tens)) << c.at;
        EXPECT_EQ(f.goUnits, QString::fromLatin1(c.units)) << c.at;
        EXPECT_EQ(f.colour, c.colour) << c.at;
        EXPECT_EQ(f.stopped, c.stopped) << c.at;
    }
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.tick(d).kind, ClockFace::Kind::None);
}

TEST(ExerciseTimingTest, ALimitOfAMinuteAndMore)
{
    ManualClock clock;
    ExerciseTiming t(clock);
    t.setLimits(90, 30);
    t.setColours(White, White);
    DisplayTiming d = beamOf(12);
    t.pressStep(d, true, true);
    t.pressStep(d, true, true);
    d.timeGoDigitsShown = true;
    clock.advance(70);
    ClockFace f = t.tick(d);
    EXPECT_EQ(f.goTens, QStringLiteral("7"));
    EXPECT_EQ(f.goUnits, QStringLiteral("0"));
    EXPECT_FALSE(f.stopped);     // 70 s is 10 s past a minute, not the limit
    EXPECT_EQ(f.colour, Yellow); // 77 %
    clock.advance(20);
    f = t.tick(d);
    EXPECT_TRUE(f.stopped);
    EXPECT_EQ(f.goTens, QStringLiteral("9"));
    EXPECT_EQ(f.colour, Red);
}

TEST(ExerciseTimingTest, TheExerciseClockPausesAndResumes)
{
    ManualClock clock;
    ExerciseTiming t(clock);
    DisplayTiming d = beamOf(12);
    d.timeGoVisible = false;
    t.pressStep(d, true, true); // Stop
    t.pressStep(d, true, true); // Go exercise
    ASSERT_TRUE(t.running());
    clock.advance(70.4);
    ClockFace f = t.tick(d);
    EXPECT_EQ(f.kind, ClockFace::Kind::Exercise);
    EXPECT_EQ(f.minutes + QLatin1Char(':') + f.tens + f.units, QStringLiteral("1:10"));
    EXPECT_TRUE(t.pressPause(d, true, true).taken);
    EXPECT_TRUE(t.paused());
    EXPECT_EQ(pauseCaption(t.paused()), QStringLiteral("Start Time"));
    clock.advance(20);
    EXPECT_EQ(t.elapsedSeconds(), 70);
    t.pressPause(d, true, true); // resumed: 1:10 again
    f = t.tick(d);
    EXPECT_EQ(f.minutes + QLatin1Char(':') + f.tens + f.units, QStringLiteral("1:10"));
    clock.advance(15);
    t.pressPause(d, true, true); // a second pause adds to the first
    clock.advance(100);
    t.pressPause(d, true, true);
    clock.advance(5);
    f = t.tick(d);
    EXPECT_EQ(f.minutes + QLatin1Char(':') + f.tens + f.units, QStringLiteral("1:30"));
}

TEST(ExerciseTimingTest, VaultHasNoExerciseClock)
{
    ManualClock clock;
    ExerciseTiming t(clock);
    DisplayTiming d = beamOf(12);
    d.aparell = 1;
    d.timeGoVisible = false;
    t.pressStep(d, true, true);
    const TimingCommand c = t.pressStep(d, true, true);
    EXPECT_EQ(c.word, QStringLiteral("GoExercici"));
    EXPECT_FALSE(t.running());
    EXPECT_FALSE(t.pressPause(d, true, true).taken);
}

TEST(ExerciseTimingTest, TheTrainingCountdownRestartsAndChangesColour)
{
    ManualClock clock;
    ExerciseTiming t(clock);
    t.setLimits(30, 20);
    t.setColours(White, White);
    DisplayTiming d = beamOf(12);
    const TimingCommand c = t.pressTraining(d);
    EXPECT_EQ(c.word, QStringLiteral("Time"));
    t.startCountdown();
    struct Case {
        double at;
        int left;
        const char* first;
        const char* second;
        QColor colour;
    };
    const Case cases[] = {
        {1.0, 19, "1", "9", White},
        {13.0, 7, "", "7", White},
        {14.0, 6, "", "6", Yellow},
        {16.0, 4, "", "4", Yellow},
        {17.0, 3, "", "3", Orange},
        {20.0, 0, "", "0", Red},
        {21.0, 20, "2", "0", White},
        // A late tick shows where the countdown stands, not one second less than before.
        {25.4, 16, "1", "6", White},
    };
    const qint64 start = clock.now;
    for (const Case& k : cases) {
        clock.now = start + static_cast<qint64>(k.at * 1000) - 3; // ticks come a little early
        const CountdownFace f = t.countdownTick();
        EXPECT_EQ(f.secondsLeft, k.left) << k.at;
        EXPECT_EQ(f.first, QString::fromLatin1(k.first)) << k.at;
        EXPECT_EQ(f.second, QString::fromLatin1(k.second)) << k.at;
        EXPECT_EQ(f.colour, k.colour) << k.at;
    }
    // While the countdown runs the sequence buttons wait.
    EXPECT_FALSE(t.pressStep(d, true, true).taken);
    t.stopCountdown();
    EXPECT_TRUE(t.pressStep(d, true, true).taken);
    // Not while an exercise clock runs.
    t.pressStep(d, true, true);
    t.pressStep(d, true, true);
    EXPECT_FALSE(t.pressTraining(d).taken);
}

// A countdown the public sees keeps the sequence buttons waiting; one left running unseen behind
// the scoreboard (brought back by the display's own key) ends at their press.
TEST(ExerciseTimingTest, OnlyACountdownOnShowKeepsTheSequenceButtonsWaiting)
{
    struct Case {
        bool pause; // the pause button, during an exercise; else the step button
        bool shown;
    };
    const Case cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    for (const Case& k : cases) {
        ManualClock clock;
        ExerciseTiming t(clock);
        DisplayTiming d = beamOf(12);
        if (k.pause)
            for (int i = 0; i < 3; ++i)
                t.pressStep(d, true, true); // up to "End exercise"
        const TimingStep before = t.step();
        t.startCountdown();
        d.countdownShown = k.shown;
        const TimingCommand c = k.pause ? t.pressPause(d, true, true) : t.pressStep(d, true, true);
        EXPECT_EQ(c.taken, !k.shown) << k.pause << k.shown;
        EXPECT_EQ(t.countdownRunning(), k.shown) << k.pause << k.shown;
        EXPECT_EQ(k.pause ? t.paused() : t.step() != before, !k.shown) << k.pause << k.shown;
    }
    // Refused for another reason, the press leaves the unseen countdown running.
    ManualClock clock;
    ExerciseTiming t(clock);
    DisplayTiming d = beamOf(12);
    d.countdownShown = false;
    t.startCountdown();
    EXPECT_FALSE(t.pressStep(d, false, true).taken);
    EXPECT_TRUE(t.countdownRunning());
}

// The layout editor changes the training time while the countdown runs: the round under way
// goes on down to 0, its colours measured against the new length, and the next round starts
// from the new length.
TEST(ExerciseTimingTest, ANewTrainingTimeTakesOverAtTheNextRound)
{
    struct Case {
        int length; // the training time set before the tick, 0: unchanged
        double at;
        int left;
        QColor colour;
    };
    const Case cases[] = {
        {0, 5.0, 15, White},
        {45, 6.0, 14, Yellow},
        {0, 14.0, 6, Orange},
        {0, 20.0, 0, Red},
        {0, 21.0, 45, White},
        {0, 25.4, 41, White},
        {10, 40.0, 26, White},
        {0, 66.0, 0, Red},
        {0, 67.0, 10, White},
        {0, 78.0, 10, White},
    };
    ManualClock clock;
    ExerciseTiming t(clock);
    t.setLimits(30, 20);
    t.setColours(White, White);
    t.startCountdown();
    const qint64 start = clock.now;
    for (const Case& k : cases) {
        if (k.length > 0)
            t.setLimits(30, k.length);
        clock.now = start + static_cast<qint64>(k.at * 1000) - 3;
        const CountdownFace f = t.countdownTick();
        EXPECT_EQ(f.secondsLeft, k.left) << k.at;
        EXPECT_EQ(f.colour, k.colour) << k.at;
    }
    // A countdown started again runs from the length of the moment.
    t.startCountdown();
    clock.advance(1.0);
    EXPECT_EQ(t.countdownTick().secondsLeft, 9);
}
