#include "network/countdown.h"

namespace kta {

int Countdown::lengthOf(int intervalMs)
{
    const int seconds = (intervalMs + 500) / 1000;
    return seconds < 1 ? 1 : seconds;
}

} // namespace kta
