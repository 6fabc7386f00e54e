#pragma once
// The beep of a refused key or value. A test counts them through BeepCount.

namespace kta {

void beep();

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
