#pragma once
// The program's beep: the system's, counted, so that a test can hear that one was given.

namespace kta {

void beep();
// How many beeps were given since the program started.
int beepsGiven();

// Counts the beeps heard while it lives (they still sound).
class BeepCount {
public:
    BeepCount();
    ~BeepCount();
    BeepCount(const BeepCount&) = delete;
    BeepCount& operator=(const BeepCount&) = delete;
    int heard() const { return heard_; }
    void clear() { heard_ = 0; }

private:
    friend void beep();
    BeepCount* outer_;
    int heard_ = 0;
};

} // namespace kta
