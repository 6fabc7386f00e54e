#include "passage/random_source.h"

#include <QDateTime>
#include <algorithm>

namespace kta {

int RandomSource::pick(int n)
{
    if (n < 1)
        return 0;
    return std::clamp(static_cast<int>(1 + static_cast<double>(n) * fraction()), 1, n);
}

double SeededRandom::fraction()
{
    return std::generate_canonical<double, 53>(engine_);
}

std::unique_ptr<RandomSource> clockRandom()
{
    return std::make_unique<SeededRandom>(static_cast<quint64>(QDateTime::currentMSecsSinceEpoch())
                                          ^ static_cast<quint64>(std::random_device{}()));
}

} // namespace kta
