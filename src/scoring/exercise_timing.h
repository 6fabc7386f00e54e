#pragma once
// The timing of each exercise as the public sees it on the display, without its buttons: the
// stop and go lights, the time-go count (the seconds a gymnast has to start, turning yellow,
// orange and red as the limit nears), the exercise clock with pause and resume, and the
// training-time countdown. Time comes from a monotonic clock that tests replace, so that a late
// tick, midnight or a change of the computer's time never moves a count.

#include <QColor>
#include <QElapsedTimer>
#include <QString>
#include <optional>

namespace kta {

class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual qint64 nowMs() const = 0;
};

class SteadyClock : public MonotonicClock {
public:
    SteadyClock() { timer_.start(); }
    qint64 nowMs() const override { return timer_.elapsed(); }

private:
    QElapsedTimer timer_;
};

// What the timing reads of the public display.
struct DisplayTiming {
    bool scoreboard = true;             // the display shows the scoreboard of a performance
    bool scoreShown = false;            // its score label is shown
    int number = 0;                     // the gymnast shown
    QString name;                       // its name label (her number and name)
    int aparell = 0;                    // her performance's apparatus
    int control = 0;                    // and its Control
    bool timeGoVisible = false;         // the time-go count is used
    bool exerciseClockVisible = false;  // the exercise clock is shown
    bool timeGoDigitsShown = false;     // the time-go digits are on the display now
    bool lastClockLabelVisible = false; // the exercise clock's last digit is on the display
    // The display shows its training clock, so a countdown that runs is seen; its own scoreboard
    // key brings the scoreboard back over a countdown that then goes on unseen.
    bool countdownShown = true;
    // The digit colours its layout sets: the time-go count's and the training clock's.
    QColor colorTimeGo = Qt::white;
    QColor colorCrono = Qt::white;
};

// Button 1's captions (the same in every language).
enum class TimingStep { Stop, Go, GoExercise, EndExercise };
QString timingStepCaption(TimingStep step);
// Button 2's caption: "Stop Time" while the clock runs, "Start Time" while it is paused.
QString pauseCaption(bool paused);
// Button 3's caption.
QString trainingCaption();

enum class TimingMenu { Stop, Go, GoExercise, EndExercise, Reset };

// What a press does with the display.
struct TimingCommand {
    bool taken = false;
    QString word;            // the command word sent to the display, empty for none
    bool hideScores = false; // the display's score labels are hidden first
    bool handOff = false;    // the display hand-off runs (focus, thumbnail, focus back)
    // The press took the display's gymnast as the one timed: the "back to the scoreboard"
    // button takes the display's name label as its caption.
    std::optional<QString> activeCaption;
    // The time-go digits take this colour now (button 1's "Go"; the menu leaves it to the
    // first tick).
    std::optional<QColor> goColour;
};

// One tick of the exercise clock or the time-go count.
struct ClockFace {
    enum class Kind { None, TimeGo, Exercise };
    Kind kind = Kind::None;
    // Time-go: the two digit labels (the first one only from 10 s on) and their colour.
    QString goTens, goUnits;
    bool goTensChanged = false;
    QColor colour;
    // Exercise clock: minutes, tens and units of the seconds.
    QString minutes, tens, units;
    bool stopped = false; // the time-go count reached its limit
};

// One tick of the training-time countdown.
struct CountdownFace {
    QString first; // first digit, empty with one digit left
    bool firstShown = false;
    QString second;
    QColor colour;
    int secondsLeft = 0;
};

class ExerciseTiming {
public:
    explicit ExerciseTiming(const MonotonicClock& clock) : clock_(clock) {}

    // The display's limits: the time-go seconds and the training time, 30 when not positive.
    void setLimits(int segonsTimeGo, int tempsCrono);
    // The display's digit colours (its layout's), taken before each press and tick.
    void setColours(const QColor& timeGo, const QColor& crono);

    TimingStep step() const { return step_; }
    bool paused() const { return paused_; }
    bool running() const { return running_; } // the clock timer ticks
    bool countdownRunning() const { return countdown_; }
    int sequenciaNum() const { return sequenciaNum_; }
    int aparellSequencia() const { return aparellSequencia_; }

    // Button 1 (its caption is the step), button 2 (pause and resume), button 3 (training
    // time) and the timing menu.
    TimingCommand pressStep(const DisplayTiming& display, bool hiHaJurat, bool hiHaOrdrePas);
    TimingCommand pressPause(const DisplayTiming& display, bool hiHaJurat, bool hiHaOrdrePas);
    TimingCommand pressTraining(const DisplayTiming& display);
    TimingCommand menu(TimingMenu entry, const DisplayTiming& display, bool hiHaJurat, bool hiHaOrdrePas);

    // The scoreboard shows another performance: the sequence is over.
    void clearSequence();

    // The clock timer's tick.
    ClockFace tick(const DisplayTiming& display);
    // The training-time countdown: started by the display's training screen, stopped by a
    // screen command; its tick.
    void startCountdown();
    void stopCountdown() { countdown_ = false; }
    CountdownFace countdownTick();

    // Whole seconds of the running count (without its pauses).
    qint64 elapsedSeconds() const;

private:
    bool displayGuard(const DisplayTiming& display) const;
    bool countdownInTheWay(const DisplayTiming& display) const;
    void startCount();
    void exerciseClock(const DisplayTiming& display);
    void takeSequence(const DisplayTiming& display, TimingCommand& command);

    const MonotonicClock& clock_;
    TimingStep step_ = TimingStep::Stop;
    bool paused_ = false;
    bool running_ = false;
    bool countdown_ = false;
    int sequenciaNum_ = 0;
    int aparellSequencia_ = 0;
    qint64 startMs_ = 0;
    // While paused: the elapsed time at the pause; while running: the time spent paused.
    qint64 pauseMs_ = 0;
    qint64 countdownStartMs_ = 0; // the start of the countdown's round under way
    int roundLength_ = 30;        // the length that round started with
    int segonsTimeGo_ = 30;
    int tempsCrono_ = 30;
    QColor colorTimeGo_ = Qt::white;
    QColor colorCrono_ = Qt::white;
    QString lastGoTens_;
};

} // namespace kta
