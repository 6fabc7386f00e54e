/*
 * Steps a gymnast's timing through Stop, Go, Go exercise and End exercise, and works out the
 * digits and colour to show at each clock tick. Presses and menu entries check the display's state
 * first, then change the step and hand back a TimingCommand; nothing is drawn or sent from here.
 * The time-go count and the exercise clock share one start time, one pause value and one running
 * flag, so they cannot run side by side. The training countdown keeps its own start and round
 * length.
 */
#include "scoring/exercise_timing.h"

#include <algorithm>

namespace kta {

namespace {

const QColor Yellow(255, 255, 0);
const QColor Orange(255, 128, 0);
const QColor Red(255, 0, 0);

} // namespace

// The caption names what the next press of button 1 will do, not what is under way: at Go the
// count has not started yet.
QString timingStepCaption(TimingStep step)
{
    switch (step) {
    case TimingStep::Go:
        return QStringLiteral("Go");
    case TimingStep::GoExercise:
        return QStringLiteral("Go exercise");
    case TimingStep::EndExercise:
        return QStringLiteral("End exercise");
    default:
        return QStringLiteral("Stop");
    }
}

QString pauseCaption(bool paused) { return paused ? QStringLiteral("Start Time") : QStringLiteral("Stop Time"); }

QString trainingCaption() { return QStringLiteral("  Training Time   "); }

void ExerciseTiming::setLimits(int segonsTimeGo, int tempsCrono)
{
    // Both limits stay above zero because tick and countdownTick divide by them. A countdown under
    // way keeps its roundLength_ until its round ends.
    segonsTimeGo_ = segonsTimeGo > 0 ? segonsTimeGo : 30;
    tempsCrono_ = tempsCrono > 0 ? tempsCrono : 30;
}

void ExerciseTiming::setColours(const QColor& timeGo, const QColor& crono)
{
    colorTimeGo_ = timeGo;
    colorCrono_ = crono;
}

bool ExerciseTiming::displayGuard(const DisplayTiming& d) const
{
    // A shown score blocks timing unless Control is 2: with a score shown, Control 1 gives false
    // and Control 2 gives true.
    return d.scoreboard && (!d.scoreShown || d.control == 2);
}

bool ExerciseTiming::countdownInTheWay(const DisplayTiming& d) const
{
    // The sequence buttons wait for a countdown the public sees; one left running unseen behind
    // the scoreboard ends at their press, so that the operator is never kept from timing.
    return countdown_ && d.countdownShown;
}

void ExerciseTiming::startCount()
{
    startMs_ = clock_.nowMs();
    pauseMs_ = 0;
    running_ = true;
    // Forgetting the last tens digit makes the first one of the new count, at 10 s, register as
    // changed.
    lastGoTens_.clear();
}

void ExerciseTiming::exerciseClock(const DisplayTiming& d)
{
    if (d.aparell == 1) {
        running_ = false; // no exercise clock on vault
        return;
    }
    startMs_ = clock_.nowMs();
    pauseMs_ = 0;
    running_ = d.exerciseClockVisible;
}

void ExerciseTiming::takeSequence(const DisplayTiming& d, TimingCommand& c)
{
    sequenciaNum_ = d.number;
    aparellSequencia_ = d.aparell;
    c.activeCaption = d.name;
}

TimingCommand ExerciseTiming::pressStep(const DisplayTiming& d, bool hiHaJurat, bool hiHaOrdrePas)
{
    TimingCommand c;
    // A sequence under way belongs to its gymnast: with 12 being timed at GoExercise, a press
    // while 15 is shown is refused, but at Stop it is accepted and 15 takes over.
    const bool otherSequence = sequenciaNum_ != 0 && sequenciaNum_ != d.number && step_ != TimingStep::Stop;
    if (!displayGuard(d) || !hiHaJurat || !hiHaOrdrePas || countdownInTheWay(d) || otherSequence)
        return c;
    c.taken = true;
    countdown_ = false;
    paused_ = false;
    c.hideScores = d.scoreShown;
    takeSequence(d, c);
    switch (step_) {
    case TimingStep::Stop:
        c.word = QStringLiteral("Stop");
        step_ = d.timeGoVisible ? TimingStep::Go : TimingStep::GoExercise;
        break;
    case TimingStep::Go:
        c.word = QStringLiteral("Go");
        c.goColour = colorTimeGo_;
        step_ = TimingStep::GoExercise;
        startCount();
        break;
    case TimingStep::GoExercise:
        c.word = QStringLiteral("GoExercici");
        step_ = TimingStep::EndExercise;
        exerciseClock(d);
        break;
    case TimingStep::EndExercise:
        step_ = TimingStep::Stop;
        running_ = false;
        return c; // no hand-off
    }
    c.handOff = true;
    return c;
}

TimingCommand ExerciseTiming::pressPause(const DisplayTiming& d, bool hiHaJurat, bool hiHaOrdrePas)
{
    TimingCommand c;
    if (!hiHaJurat || !hiHaOrdrePas || countdownInTheWay(d) || d.aparell == 1 || step_ != TimingStep::EndExercise)
        return c;
    c.taken = true;
    countdown_ = false;
    // One formula serves both directions. Paused 20 s after the start, pauseMs_ becomes 20000, the
    // elapsed time; resumed at 50 s it becomes 50000 - 20000 = 30000, the time spent paused;
    // paused again at 60 s it is 60000 - 30000 = 30000, the 30 s really run.
    pauseMs_ = (clock_.nowMs() - startMs_) - pauseMs_;
    if (!paused_) {
        paused_ = true;
        running_ = false;
    } else {
        paused_ = false;
        running_ = d.exerciseClockVisible;
    }
    return c;
}

TimingCommand ExerciseTiming::pressTraining(const DisplayTiming& d)
{
    TimingCommand c;
    if (running_ || d.lastClockLabelVisible)
        return c;
    c.taken = true;
    paused_ = false;
    c.word = QStringLiteral("Time");
    sequenciaNum_ = 0;
    c.handOff = true;
    return c;
}

TimingCommand ExerciseTiming::menu(TimingMenu entry, const DisplayTiming& d, bool hiHaJurat, bool hiHaOrdrePas)
{
    TimingCommand c;
    if (!hiHaJurat || !hiHaOrdrePas || !displayGuard(d))
        return c;
    // Unlike button 1, the menu compares the gymnast at every step, even Stop. The Stop and Reset
    // entries are exempt, so either can free the timing for another gymnast.
    const bool otherSequence = sequenciaNum_ != 0 && sequenciaNum_ != d.number;
    if ((entry == TimingMenu::Go || entry == TimingMenu::GoExercise || entry == TimingMenu::EndExercise) &&
        otherSequence)
        return c;
    c.taken = true;
    paused_ = false;
    c.hideScores = d.scoreShown;
    switch (entry) {
    case TimingMenu::Stop:
        step_ = TimingStep::Go;
        takeSequence(d, c);
        c.word = QStringLiteral("Stop");
        break;
    case TimingMenu::Go:
        takeSequence(d, c);
        step_ = TimingStep::GoExercise;
        c.word = QStringLiteral("Go");
        startCount();
        break;
    case TimingMenu::GoExercise:
        takeSequence(d, c);
        step_ = TimingStep::EndExercise;
        c.word = QStringLiteral("GoExercici");
        exerciseClock(d);
        break;
    case TimingMenu::EndExercise:
        takeSequence(d, c);
        step_ = TimingStep::Stop;
        running_ = false;
        break;
    case TimingMenu::Reset:
        step_ = TimingStep::Stop;
        sequenciaNum_ = 0;
        c.word = QStringLiteral("Black");
        running_ = false;
        break;
    }
    c.handOff = !c.word.isEmpty();
    return c;
}

void ExerciseTiming::clearSequence()
{
    step_ = TimingStep::Stop;
    sequenciaNum_ = 0;
    aparellSequencia_ = 0;
    running_ = false;
    paused_ = false;
}

qint64 ExerciseTiming::elapsedSeconds() const
{
    const qint64 ms = paused_ ? pauseMs_ : clock_.nowMs() - startMs_ - pauseMs_;
    return std::max<qint64>(0, ms / 1000);
}

ClockFace ExerciseTiming::tick(const DisplayTiming& d)
{
    ClockFace f;
    if (!running_)
        return f;
    const qint64 e = elapsedSeconds();
    if (d.timeGoDigitsShown) {
        f.kind = ClockFace::Kind::TimeGo;
        // The count stops once the limit is reached, whenever the tick comes.
        const qint64 shown = std::min<qint64>(e, segonsTimeGo_);
        // With a limit of 30, a tick at 31.4 s still gives a face showing 30 with stopped set; the
        // ticks after it return Kind::None because running_ is off.
        if (e >= segonsTimeGo_) {
            running_ = false;
            f.stopped = true;
        }
        f.goUnits = QString::number(shown % 10);
        if (shown >= 10) {
            f.goTens = QString::number(shown / 10);
            f.goTensChanged = f.goTens != lastGoTens_;
            lastGoTens_ = f.goTens;
        } else {
            f.goTens = lastGoTens_;
        }
        const qint64 p = 100 * shown / segonsTimeGo_;
        // Integer percentages of the limit: out of 30, 19 s is 63 and keeps the layout colour, 20
        // s is 66 and yellow, 25 s is 83 and orange, 30 s is 100 and red.
        f.colour = p <= 65 ? colorTimeGo_ : p <= 80 ? Yellow : p <= 99 ? Orange : Red;
        return f;
    }
    f.kind = ClockFace::Kind::Exercise;
    f.minutes = QString::number(e / 60);
    const qint64 s = e % 60;
    f.tens = QString::number(s / 10);
    f.units = QString::number(s % 10);
    return f;
}

void ExerciseTiming::startCountdown()
{
    countdown_ = true;
    countdownStartMs_ = clock_.nowMs();
    roundLength_ = tempsCrono_;
}

CountdownFace ExerciseTiming::countdownTick()
{
    CountdownFace f;
    // One second per tick from the length down to 0, then again from the length: the seconds
    // gone, rounded, so that a tick a little early or late shows where the countdown stands.
    // A length changed while it runs (the layout editor) takes over at the next round; the
    // round under way goes on down to 0.
    qint64 ticks = (clock_.nowMs() - countdownStartMs_ + 500) / 1000;
    // A round lasts one tick more than its length because 0 is shown too: with length 30, tick 31
    // moves the start on by 31000 ms and shows 30 again. Both must move by the old length before
    // the new one is taken. The loop catches up on several missed rounds.
    while (ticks > roundLength_) {
        countdownStartMs_ += (static_cast<qint64>(roundLength_) + 1) * 1000;
        ticks -= roundLength_ + 1;
        roundLength_ = tempsCrono_;
    }
    const qint64 left = roundLength_ - ticks;
    f.secondsLeft = static_cast<int>(left);
    const QString digits = QString::number(left).left(2);
    if (digits.size() == 2) {
        f.first = digits.left(1);
        f.firstShown = true;
        f.second = digits.mid(1, 1);
    } else {
        f.second = digits;
    }
    // The colour is the share left of the training time as it stands now.
    const qint64 p = 100 * left / tempsCrono_;
    // Out of 30, 11 left is 36 and keeps the layout colour, 10 is 33 and yellow, 5 is 16 and
    // orange, 0 is red.
    f.colour = p >= 35 ? colorCrono_ : p >= 20 ? Yellow : p >= 1 ? Orange : Red;
    return f;
}

} // namespace kta
