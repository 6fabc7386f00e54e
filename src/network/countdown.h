#pragma once
// The next-gymnast countdown of an apparatus computer, without a window: from the time elapsed
// on a monotonic clock, the tick counter (1 at the start, one more each second), the share of
// the bar it shows and when it is over. A late timer tick never stretches the countdown.

#include <QtGlobal>

namespace kta {

class Countdown {
public:
    // The countdown length for a timer interval in milliseconds: whole seconds, rounded, at
    // least 1.
    static int lengthOf(int intervalMs);

    explicit Countdown(int lengthSeconds) : length_(lengthSeconds < 1 ? 1 : lengthSeconds) {}

    int length() const { return length_; }
    int counter(qint64 elapsedMs) const { return 1 + static_cast<int>((elapsedMs < 0 ? 0 : elapsedMs) / 1000); }
    // The bar: counter x 100 / length, held at 100 in the last second.
    int percent(qint64 elapsedMs) const
    {
        const int c = counter(elapsedMs);
        return (c > length_ ? length_ : c) * 100 / length_;
    }
    // The box closes once the counter passes the length.
    bool over(qint64 elapsedMs) const { return counter(elapsedMs) > length_; }

private:
    int length_;
};

} // namespace kta
